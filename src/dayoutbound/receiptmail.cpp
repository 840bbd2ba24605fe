/*
 * Builds the request for the delivery receipts of a period and settles where their workbook is
 * stored and what it is called. The criteria choose which date column the period applies to and
 * whether sales class and store class narrow the list. The three functions share no state, so the
 * caller joins folder and name into a path and creates the folder.
 */
#include "dayoutbound/receiptmail.h"

#include "dayoutbound/statusfiles.h"

#include <QDir>
#include <QStandardPaths>

namespace dx::dayoutbound {

mw::SqlRequest ReceiptMailSql(const ReceiptMailCriteria& c) {
    mw::SqlRequest sql;
    // BETWEEN includes both ends, so equal from and to dates select that single day.
    sql.add(QStringLiteral("SELECT A.TRX_DATE, A.PUB_CODE, B.OLD_CODE AS PUB_OLD, A.CUST_CODE, C.OLD_CODE, B.PUB_NAME,"))
        .add(QStringLiteral("       C.REGION, C.CUST_NAME, concat(A.TRX_DATE, '-', A.TRX_NUM) AS SLIP_NUM, A.TOT_QTY,"))
        .add(QStringLiteral("       A.LUMP, FN_HWAN_QTY(A.HEADER_ID) AS HWNA_QTY"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(c.bySlipDate ? QStringLiteral(" WHERE A.TRX_DATE BETWEEN :F_DATE AND :T_DATE")
                          : QStringLiteral(" WHERE A.INV_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral("   AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N' AND A.IN_GB = '1'"))
        .add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE AND A.DELI_GUBUN = :DELI_GUBUN"));
    sql.bind(QStringLiteral("F_DATE"), c.fromDate);
    sql.bind(QStringLiteral("T_DATE"), c.toDate);
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    sql.bind(QStringLiteral("DELI_GUBUN"), c.deliGubun);
    // Unlike the store class, an open sales class is not unrestricted: it falls back to the fixed
    // list in the else branch.
    if (!c.salType.trimmed().isEmpty() && c.salType != u"0") {
        sql.add(QStringLiteral("   AND A.SAL_TYPE = :SAL_TYPE"));
        sql.bind(QStringLiteral("SAL_TYPE"), c.salType);
    } else {
        sql.add(QStringLiteral("   AND A.SAL_TYPE IN ('1', '2', 'C')"));
    }
    if (!c.storeGb.trimmed().isEmpty() && c.storeGb != u"0") {
        sql.add(QStringLiteral("   AND B.STORE_GB = :STORE_GB"));
        sql.bind(QStringLiteral("STORE_GB"), c.storeGb);
    }
    sql.add(QStringLiteral(" ORDER BY A.TRX_DATE, B.PUB_NAME, A.TRX_NUM"));
    return sql;
}

QString ReceiptWorkbookFolder() {
    // Only composes the path; the folder may not exist yet.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("Download"));
}

QString ReceiptWorkbookName(const QDate& from, const QString& salName) {
    // The to-date is not part of the name, so two periods with the same start and class get the
    // same one. The class name goes through FileNamePart() because it is display text.
    return QStringLiteral("볼탄종합물류") + from.toString(QStringLiteral("yyyy-MM-dd")) + u'(' + FileNamePart(salName) +
           QStringLiteral(")인수증자료.xlsx");
}

} // namespace dx::dayoutbound
