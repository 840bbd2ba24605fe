/*
 * Builds the SQL for a user's print queue and for its history, and changes the statement flag of
 * queued slips. Both list queries join the slip header, publisher and customer in the same way and
 * share one column list, so the two screens show the same slip data. SetStatementFlag works slip
 * by slip from the values the list held, checks the queue again in the statement itself, and
 * returns counts instead of throwing when a statement fails.
 */
#include "outbound/printrun/printqueue.h"

#include "bases/docscreen/doclogic.h"

namespace dx::outbound {

using mw::SqlRequest;

namespace {
// Used by both queries, so each has to keep the aliases B for the slip header, C for the publisher
// and D for the customer.
const QString kColumns = QStringLiteral(
    "       C.PUB_NAME, D.CUST_NAME, B.TOT_QTY, B.TOT_AMT, B.JIP_YN, B.END_YN, B.COMP_YN, B.TRX_DATE, B.TRX_NUM");
} // namespace

SqlRequest PrintQueueSql(const QString& userId) {
    SqlRequest q;
    // The numbering uses the same order as the final ORDER BY, so R_NO runs 1, 2, 3 down the list;
    // HEADER_ID settles rows with an equal CRE_DATE.
    q.add(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY A.CRE_DATE, A.HEADER_ID) R_NO, 'N'::varchar CHK_YN,"))
        .add(QStringLiteral("       A.EMP_NO, A.HEADER_ID, A.CRE_DATE,"))
        .add(kColumns)
        .add(QStringLiteral("  FROM PRINT_SLIP A"))
        .add(QStringLiteral("  JOIN DX_TRX_HDR B ON B.HEADER_ID = A.HEADER_ID"))
        .add(QStringLiteral("  JOIN DX_PUB_MST C ON C.PUB_CODE = B.PUB_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST D ON D.PUB_CODE = B.PUB_CODE AND D.CUST_CODE = B.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.EMP_NO = :EMP_NO"))
        .add(QStringLiteral(" ORDER BY A.CRE_DATE, A.HEADER_ID"));
    q.bind(QStringLiteral("EMP_NO"), userId);
    return q;
}

SqlRequest PrintHistorySql(const QString& grpCode, const QDate& day) {
    SqlRequest q;
    // The publisher join also limits the rows to the group. Customer and user names come by LEFT
    // JOIN, so a row without either still appears.
    q.add(QStringLiteral("SELECT A.PRT_DATE, A.EMP_NO, A.HEADER_ID, A.CRE_DATE, E.USER_NAME,"))
        .add(kColumns)
        .add(QStringLiteral("  FROM PRINT_SLIP_TEMP A"))
        .add(QStringLiteral("  JOIN DX_TRX_HDR B ON B.HEADER_ID = A.HEADER_ID"))
        .add(QStringLiteral("  JOIN DX_PUB_MST C ON C.PUB_CODE = B.PUB_CODE AND C.GRP_CODE = :GRP_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST D ON D.PUB_CODE = B.PUB_CODE AND D.CUST_CODE = B.CUST_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES E ON E.USER_ID = A.EMP_NO"))
        .add(QStringLiteral(" WHERE A.CRE_DATE >= CAST(:F_DATE AS date) AND A.CRE_DATE < CAST(:E_DATE AS date)"))
        .add(QStringLiteral(" ORDER BY A.CRE_DATE"));
    q.bind(QStringLiteral("GRP_CODE"), grpCode);
    q.bind(QStringLiteral("F_DATE"), day.toString(Qt::ISODate));
    // For 5 March the bounds are 5 March and 6 March, so a row of 23:59:59 on the 5th is in and
    // one of 00:00 on the 6th is not.
    q.bind(QStringLiteral("E_DATE"), day.addDays(1).toString(Qt::ISODate));
    return q;
}

FlagResult SetStatementFlag(const QList<QueuedSlip>& slips, const QString& flag, const QString& userId) {
    FlagResult r;
    for (const QueuedSlip& s : slips) {
        // A slip that already shows the wanted flag costs no statement.
        if (s.jipYn == flag) {
            ++r.skipped;
            continue;
        }
        SqlRequest u(QStringLiteral("UPDATE DX_TRX_HDR SET JIP_YN = :JIP_YN WHERE HEADER_ID = :HEADER_ID"));
        // The queue may have changed since the list was loaded; a slip no longer in it matches no
        // row and counts as skipped below.
        u.add(QStringLiteral("   AND EXISTS (SELECT 1 FROM PRINT_SLIP P WHERE P.EMP_NO = :EMP_NO AND P.HEADER_ID = :HEADER_ID)"));
        u.bind(QStringLiteral("JIP_YN"), flag);
        u.bind(QStringLiteral("HEADER_ID"), s.headerId);
        u.bind(QStringLiteral("EMP_NO"), userId);
        try {
            if (docbase::Exec(u) > 0)
                ++r.changed;
            else
                ++r.skipped;
        } catch (const std::exception&) {
            ++r.failed;
        }
    }
    return r;
}

} // namespace dx::outbound
