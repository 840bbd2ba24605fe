#include "inquiries/stockmoves.h"

#include "inquiries/stocktexts.h"

namespace dx::inquiries {

namespace {

mw::SqlRequest Over(const QString& function, const QString& pubName, const StockMovesCriteria& c,
                    const QString& orderBy) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT * FROM %1(:%2, :LOC_GU, :F_DATE, :T_DATE, CAST(:CODES AS varchar[]), :USE_YN)")
                .arg(function, pubName))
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
mw::SqlRequest BookStockDaysSql(const StockMovesCriteria& c) {
    return Over(QStringLiteral("DX_BOOK_STOCK_DAYS"), QStringLiteral("P_PUB_CODE"), c,
                QStringLiteral("BOOK_NAME, PUB_CODE, GOOD_CODE, PRICE, LOC_GU, TRX_DATE"));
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
