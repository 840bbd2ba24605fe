#include "inquiries/stockmoves.h"

#include "inquiries/stocktexts.h"

namespace dx::inquiries {

namespace {

mw::SqlRequest Over(const QString& function, const QString& pubName, const StockMovesCriteria& c,
                    const QString& orderBy, const QString& columns = QStringLiteral("*")) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT %3 FROM %1(:%2, :LOC_GU, :F_DATE, :T_DATE, CAST(:CODES AS varchar[]), :USE_YN)")
                .arg(function, pubName, columns))
        .add(QStringLiteral(" ORDER BY ") + orderBy);
    sql.bind(pubName, c.pubCode)
        .bind(QStringLiteral("LOC_GU"), c.locGu)
        .bind(QStringLiteral("F_DATE"), c.fromDate)
        .bind(QStringLiteral("T_DATE"), c.toDate)
        .bind(QStringLiteral("CODES"), c.codes)
        .bind(QStringLiteral("USE_YN"), c.unusedOut ? QStringLiteral("Y") : QStringLiteral("N"));
    return sql;
}

} // namespace

// The rows of one book and price come together and in day order: the title shows on the first.
// Only what the grid shows and the detail's keys are read: a month of twenty books is a few
// hundred rows, and every value more is one more to send and to read.
mw::SqlRequest BookStockDaysSql(const StockMovesCriteria& c) {
    return Over(QStringLiteral("DX_BOOK_STOCK_DAYS"), QStringLiteral("P_PUB_CODE"), c,
                QStringLiteral("BOOK_NAME, PUB_CODE, GOOD_CODE, PRICE, LOC_GU, TRX_DATE"),
                QStringLiteral("PUB_CODE, LOC_GU, GOOD_CODE, TRX_DATE, R_CNT, DBAR_CODE, DBOOK_NAME, DPRICE, "
                               "DTRX_DATE, A_QTY_PRE, B_QTY_PRE, IPGO, CHULGO, BANPUM, MOV_GBA, MOV_GBB, MOV_GBC_A, "
                               "MOV_GBC_B, MOV_CHUL, A_QTY_CNT, B_QTY_CNT, DA_QTY_END, DB_QTY_END"));
}

mw::SqlRequest BookStockPeriodSql(const StockMovesCriteria& c) {
    return Over(QStringLiteral("DX_BOOK_STOCK_PERIOD"), QStringLiteral("PUB_CODE"), c,
                QStringLiteral("BOOK_NAME, PUB_CODE, GOOD_CODE, PRICE, LOC_GU"));
}

mw::SqlRequest BookStockDocsSql(const StockMovesCriteria& c) {
    return Over(QStringLiteral("DX_BOOK_STOCK_DOCS"), QStringLiteral("P_PUB_CODE"), c,
                QStringLiteral("BOOK_NAME, PUB_CODE, GOOD_CODE, PRICE, LOC_GU, R_CNT"));
}

pattern::FindRequest DayPartnersLookup(const QString& pubCode, const QString& locGu, const QString& goodCode,
                                       const QString& trxDate) {
    pattern::FindRequest r;
    r.fcId = texts::detailLayout;
    r.sql = QStringLiteral("SELECT CUST_NAME, MC_QTY, BP_QTY FROM DX_BOOK_DAY_PARTNERS(:PUB_CODE, :LOC_GU, :GOOD_CODE,"
                           " :TRX_DATE) ORDER BY CUST_NAME, CUST_CODE");
    r.returnFields = QStringLiteral("CUST_NAME");
    r.caption = texts::detailCaption;
    r.mode = QStringLiteral("Y");
    r.paramNames = QStringLiteral("PUB_CODE^LOC_GU^GOOD_CODE^TRX_DATE");
    r.paramValues = QStringList{pubCode, locGu, goodCode, trxDate}.join(u'^');
    r.paramCount = 4;
    return r;
}

} // namespace dx::inquiries
