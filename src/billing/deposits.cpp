/*
 * Builds the SQL requests for deposits in DX_PAYMENT_TBL: the list, loading one, drawing a new
 * number, cancelling, and finding a publisher's code by name. The functions keep no state and run
 * nothing; each returns a request with its values bound, for the caller to execute. A deposit is
 * identified by publisher code, payment date and payment number together. Cancelling only sets
 * CANCEL_YN to 'Y', and the list and the load both skip such rows.
 */
#include "billing/deposits.h"

#include "core/caretlist.h"

namespace dx::billing {

// Both dates are included in the range, and the group is matched through the publisher, not the
// payment row.
mw::SqlRequest DepositListSql(const QString& grpCode, const QString& fromDate, const QString& toDate,
                              const QString& pubName) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.USER_NAME AS MOD_NAME"))
        .add(QStringLiteral("  FROM DX_PAYMENT_TBL A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_USER C ON C.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.PAY_DATE BETWEEN :F_DATE AND :T_DATE AND A.CANCEL_YN = 'N'"))
        .add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"))
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate)
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    // A blank name adds no condition. Otherwise the trimmed text matches anywhere in the name: "
    // abc " is bound as "%abc%".
    if (!pubName.trimmed().isEmpty())
        r.add(QStringLiteral("   AND B.PUB_NAME LIKE :PUB_NAME"))
            .bind(QStringLiteral("PUB_NAME"), QStringLiteral("%") + pubName.trimmed() + QStringLiteral("%"));
    r.add(QStringLiteral(" ORDER BY A.PAY_DATE, A.PUB_CODE, A.PAY_NUM"));
    return r;
}

// The share key carries publisher code, payment date and payment number in that order; whoever
// builds it must keep the order, or the lookup finds nothing or the wrong deposit.
mw::SqlRequest DepositLoadSql(const QString& shareKey) {
    mw::SqlRequest r(QStringLiteral("SELECT A.*, B.PUB_NAME FROM DX_PAYMENT_TBL A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"
                                    " WHERE A.PAY_DATE = :PAY_DATE AND A.PAY_NUM = :PAY_NUM AND A.PUB_CODE = :PUB_CODE"
                                    " AND A.CANCEL_YN = 'N'"));
    r.bind(QStringLiteral("PUB_CODE"), GetToken(shareKey, 1))
        .bind(QStringLiteral("PAY_DATE"), GetToken(shareKey, 2))
        .bind(QStringLiteral("PAY_NUM"), GetToken(shareKey, 3));
    return r;
}

mw::SqlRequest NewPayNumSql(const QString& pubCode, const QString& payDate) {
    mw::SqlRequest r(QStringLiteral("SELECT fn_new_pay_num(:PUB_CODE, :PAY_DATE)"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("PAY_DATE"), payDate);
    return r;
}

// The row stays in the table. A key that matches no deposit changes nothing, which shows only in
// the affected row count.
mw::SqlRequest CancelDepositSql(const QString& pubCode, const QString& payDate, const QString& payNum) {
    mw::SqlRequest r(QStringLiteral("UPDATE DX_PAYMENT_TBL SET CANCEL_YN = 'Y'"
                                    " WHERE PUB_CODE = :PUB_CODE AND PAY_DATE = :PAY_DATE AND PAY_NUM = :PAY_NUM"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("PAY_DATE"), payDate)
        .bind(QStringLiteral("PAY_NUM"), payNum);
    return r;
}

// The name must match in full after trimming. Should several publishers share it, the lowest code
// wins through ORDER BY and LIMIT 1; with none, the result is empty.
mw::SqlRequest DepositPublisherCodeSql(const QString& grpCode, const QString& pubName) {
    mw::SqlRequest r(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"
                                    " AND DIST_YN = 'N' ORDER BY PUB_CODE LIMIT 1"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("PUB_NAME"), pubName.trimmed());
    return r;
}

} // namespace dx::billing
