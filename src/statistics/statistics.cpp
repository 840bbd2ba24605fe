/*
 * Builds the statements of the statistics screens and does the arithmetic of the ranking footer.
 * Nothing here runs a query: each builder takes the criteria, names a database function with
 * placeholders, fixes the row order and binds the values, and the caller executes the result. User
 * input reaches a statement as a bound value, with LIKE wildcards escaped where it is part of a
 * title, partner or bar code search. The share functions round in decimal steps, and
 * MakeRankingFooter combines them into the three footer lines.
 */
#include "statistics/statistics.h"

#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/session.h"
#include "statistics/statisticstexts.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace dx::statistics {

namespace {

// A "contains" pattern part as typed, its LIKE wildcards taken literally.
QString likePart(const QString& text) {
    return LikeEscape(Trim(text));
}

// Both arguments become part of the statement text, so callers pass fixed literals here and send
// values through bind.
mw::SqlRequest over(const QString& call, const QString& orderBy) {
    mw::SqlRequest sql(QStringLiteral("SELECT * FROM ") + call);
    if (!orderBy.isEmpty()) sql.add(QStringLiteral(" ORDER BY ") + orderBy);
    return sql;
}

// Binds what the book statistics share, the title part included. A statement without a :BOOK_NAME
// placeholder has to take that parameter out again.
void bindBookStats(mw::SqlRequest& sql, const BookStatsCriteria& c) {
    sql.bind(QStringLiteral("PUB_CODE"), c.pubCode)
        .bind(QStringLiteral("F_DATE"), c.fromDate)
        .bind(QStringLiteral("T_DATE"), c.toDate)
        .bind(QStringLiteral("IN_GB"), c.inGb)
        .bind(QStringLiteral("BOOK_NAME"), likePart(c.bookName));
}

// Binds only the four values common to the document lists; warehouse, names and types are added by
// each builder that has a placeholder for them.
void bindDocList(mw::SqlRequest& sql, const DocListCriteria& c) {
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode)
        .bind(QStringLiteral("PUB_CODE"), c.pubCode)
        .bind(QStringLiteral("F_DATE"), c.fromDate)
        .bind(QStringLiteral("T_DATE"), c.toDate);
}

} // namespace

// Serves both as the choices of the quantity box and as the list SalesLinesSql accepts, so a new
// operator has to be known to DX_SALES_LINES too.
QStringList QtyOperators() {
    return {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="),
            QStringLiteral("<>")};
}

mw::SqlRequest SalesLinesSql(const SalesLinesCriteria& c) {
    // The operator comes from the fixed list; anything else matches nothing on the server too.
    const QString op = QtyOperators().contains(c.qtyOperator) ? c.qtyOperator : QString();
    // The order keeps the lines of a slip together and in sequence. The casts give the code list
    // and the quantity the types the function is called with.
    mw::SqlRequest sql = over(QStringLiteral("DX_SALES_LINES(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :IN_GB, "
                                             ":CUST_NAME, :BAR_CODE, CAST(:CODES AS varchar[]), :QTY_OP, "
                                             "CAST(:QTY AS numeric))"),
                              QStringLiteral("TRX_DATE, TRX_NUM, PUB_CODE, LINE_NUM"));
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode)
        .bind(QStringLiteral("PUB_CODE"), c.pubCode)
        .bind(QStringLiteral("F_DATE"), c.fromDate)
        .bind(QStringLiteral("T_DATE"), c.toDate)
        .bind(QStringLiteral("IN_GB"), c.inGb)
        .bind(QStringLiteral("CUST_NAME"), likePart(c.custName))
        .bind(QStringLiteral("BAR_CODE"), likePart(c.barCode))
        .bind(QStringLiteral("CODES"), c.codes)
        .bind(QStringLiteral("QTY_OP"), op)
        .bind(QStringLiteral("QTY"), c.qty);
    return sql;
}

// Goes through the calendar, so month and year ends carry over: "20241231" gives "20250101". Text
// that is not a valid date gives an empty string.
QString DayAfter(const QString& ymd) {
    const QDate d = QDate::fromString(ymd, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.addDays(1).toString(QStringLiteral("yyyyMMdd")) : QString();
}

mw::SqlRequest BookSalesSql(const BookStatsCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_BOOK_SALES(:PUB_CODE, :F_DATE, :T_DATE, :CHK_DATE, :IN_GB, :BOOK_NAME)"),
                              QStringLiteral("MC_QTY DESC, BOOK_NAME, GOOD_CODE, PRICE"));
    bindBookStats(sql, c);
    // Only this statement takes a check date, the day after the period's end, so it is bound here
    // and not in bindBookStats.
    sql.bind(QStringLiteral("CHK_DATE"), DayAfter(c.toDate));
    return sql;
}

mw::SqlRequest BookSalesPartnersSql(const BookStatsCriteria& c, const QString& goodCode) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_BOOK_SALES_PARTNERS(:PUB_CODE, :GOOD_CODE, :F_DATE, :T_DATE, :IN_GB)"),
             QStringLiteral("MC_QTY DESC, CUST_NAME, CUST_CODE"));
    bindBookStats(sql, c);
    // The partners are looked up by book code, and this call has no :BOOK_NAME; the parameter
    // bound by bindBookStats is removed so that parameters and placeholders match.
    sql.params.removeIf([](const auto& p) { return p.first == u"BOOK_NAME"; });
    sql.bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

mw::SqlRequest BookReturnsSql(const BookStatsCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_BOOK_RETURNS(:PUB_CODE, :F_DATE, :T_DATE, :IN_GB, :BOOK_NAME)"),
                              QStringLiteral("MC_QTY DESC, BOOK_NAME, GOOD_CODE, PRICE"));
    bindBookStats(sql, c);
    return sql;
}

// The returns counterpart of BookSalesPartnersSql: the shared criteria without the title part,
// plus the code of the chosen book.
mw::SqlRequest BookReturnsPartnersSql(const BookStatsCriteria& c, const QString& goodCode) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_BOOK_RETURNS_PARTNERS(:PUB_CODE, :GOOD_CODE, :F_DATE, :T_DATE, :IN_GB)"),
             QStringLiteral("MC_QTY DESC, CUST_NAME, CUST_CODE"));
    bindBookStats(sql, c);
    sql.params.removeIf([](const auto& p) { return p.first == u"BOOK_NAME"; });
    sql.bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

mw::SqlRequest BookRecyclingSql(const BookStatsCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_BOOK_RECYCLING(:PUB_CODE, :F_DATE, :T_DATE, :IN_GB, :BOOK_NAME)"),
                              QStringLiteral("JS_QTY DESC, BOOK_NAME, GOOD_CODE, PRICE"));
    bindBookStats(sql, c);
    return sql;
}

// One book's recycling by day, largest quantity first. The "1" in the order is the first output
// column, the formatted day; as YYYY-MM-DD it sorts by calendar, so equal quantities follow in
// date order.
mw::SqlRequest BookRecyclingDaysSql(const BookStatsCriteria& c, const QString& goodCode) {
    // The day as the grid shows it, YYYY-MM-DD.
    mw::SqlRequest sql(QStringLiteral(
        "SELECT to_char(to_date(MOV_DATE, 'YYYYMMDD'), 'YYYY-MM-DD') AS MOV_DATE, JS_QTY"
        "  FROM DX_BOOK_RECYCLING_DAYS(:PUB_CODE, :GOOD_CODE, :F_DATE, :T_DATE, :IN_GB) ORDER BY JS_QTY DESC, 1"));
    bindBookStats(sql, c);
    sql.params.removeIf([](const auto& p) { return p.first == u"BOOK_NAME"; });
    sql.bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

// Covers the whole business group: there is no publisher, warehouse or title to narrow it.
mw::SqlRequest Class2OutboundSql(const QString& grpCode, const QString& fromDate, const QString& toDate) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_CLASS2_OUTBOUND(:GRP_CODE, :F_DATE, :T_DATE)"), QStringLiteral("GRP_ID, TRX_DATE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate);
    return sql;
}

mw::SqlRequest Class2PartnersSql(const QString& grpCode, const QString& fromDate, const QString& toDate) {
    mw::SqlRequest sql = over(QStringLiteral("DX_CLASS2_OUTBOUND_PARTNERS(:GRP_CODE, :F_DATE, :T_DATE)"),
                              QStringLiteral("TQTY DESC, PUB_NAME, CUST_NAME, CUST_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate);
    return sql;
}

// Of the optional criteria this list uses warehouse, partner name and title; the inbound type and
// the change kind are ignored even if set.
mw::SqlRequest PeriodReturnsSql(const DocListCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_PERIOD_RETURNS(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :IN_GB, "
                                             ":CUST_NAME, :BOOK_NAME)"),
                              QStringLiteral("RET_DATE, PUB_CODE, RET_NUM, LINE_NUM"));
    bindDocList(sql, c);
    sql.bind(QStringLiteral("IN_GB"), c.inGb)
        .bind(QStringLiteral("CUST_NAME"), likePart(c.custName))
        .bind(QStringLiteral("BOOK_NAME"), likePart(c.bookName));
    return sql;
}

// Filters by inbound type where the returns list filters by partner name.
mw::SqlRequest PeriodInboundSql(const DocListCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_PERIOD_INBOUND(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :IN_GB, "
                                             ":IN_TYPE, :BOOK_NAME)"),
                              QStringLiteral("TRX_DATE, PUB_CODE, RCV_NUM, LINE_NUM"));
    bindDocList(sql, c);
    sql.bind(QStringLiteral("IN_GB"), c.inGb)
        .bind(QStringLiteral("IN_TYPE"), c.inType)
        .bind(QStringLiteral("BOOK_NAME"), likePart(c.bookName));
    return sql;
}

// Besides group, publisher and period only the change kind counts; warehouse and names in the
// criteria have no effect here.
mw::SqlRequest LineChangesSql(const DocListCriteria& c) {
    mw::SqlRequest sql = over(QStringLiteral("DX_SLIP_LINE_CHANGES(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :SEQ_GUB)"),
                              QStringLiteral("TRX_DATE, PUB_CODE, TRX_NUM, LINE_NUM"));
    bindDocList(sql, c);
    sql.bind(QStringLiteral("SEQ_GUB"), c.gub);
    return sql;
}

// Takes a single day instead of a period, so it does not go through bindDocList.
mw::SqlRequest NoOrdersSql(const QString& grpCode, const QString& day) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_PUBS_WITHOUT_ORDERS(:GRP_CODE, :TRX_DATE)"), QStringLiteral("PUB_NAME, PUB_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("TRX_DATE"), day);
    return sql;
}

mw::SqlRequest PeriodRecyclingSql(const DocListCriteria& c) {
    mw::SqlRequest sql = over(
        QStringLiteral("DX_PERIOD_RECYCLING(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :IN_GB, :BOOK_NAME)"),
        QStringLiteral("MOV_DATE, PUB_CODE, MOV_NUM, LINE_NUM"));
    bindDocList(sql, c);
    sql.bind(QStringLiteral("IN_GB"), c.inGb).bind(QStringLiteral("BOOK_NAME"), likePart(c.bookName));
    return sql;
}

mw::SqlRequest PeriodWrappingSql(const DocListCriteria& c) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_PERIOD_WRAPPING(:GRP_CODE, :PUB_CODE, :F_DATE, :T_DATE, :IN_GB, :BOOK_NAME)"),
             QStringLiteral("TRX_DATE, PUB_CODE, TRX_NUM, LINE_NUM"));
    bindDocList(sql, c);
    sql.bind(QStringLiteral("IN_GB"), c.inGb).bind(QStringLiteral("BOOK_NAME"), likePart(c.bookName));
    return sql;
}

// The screen switches sorting off, so this order is what the user sees, with the subtotal and
// total rows placed by it.
mw::SqlRequest PartnerSalesSql(const QString& pubCode, const QString& goodCode, const QString& fromDate,
                               const QString& toDate, const QString& inGb) {
    mw::SqlRequest sql =
        over(QStringLiteral("DX_BOOK_PARTNER_SALES(:PUB_CODE, :GOOD_CODE, :F_DATE, :T_DATE, :IN_GB)"),
             QStringLiteral("GRP, CUST_NAME, CUST_CODE, GRP1, TRX_DATE, PRICE, OUT_RATE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("GOOD_CODE"), goodCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate)
        .bind(QStringLiteral("IN_GB"), inGb);
    return sql;
}

// Describes the book search window: statement, returned fields and parameters. Names and values
// are two lists joined by "^" that are matched by position, so a new parameter has to be added to
// both at the same place and counted in paramCount.
pattern::FindRequest BookLookup(const QString& pubCode, const QString& typed) {
    pattern::FindRequest r;
    r.fcId = texts::bookLookupLayout;
    r.caption = texts::bookLookupCaption;
    r.sql = QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
        " COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
        " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
        "   AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%') ORDER BY BOOK_NAME, GOOD_CODE, PRICE");
    r.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // The title column is compared without its blanks and upper-cased: so is the typed part, so
    // that a title typed as it is printed is found.
    QString part = LikeEscape(Trim(typed)).toUpper();
    // With the blanks gone and the letters raised, "Le Petit" becomes "LEPETIT" and meets the
    // title in the form the statement gives it.
    part.remove(u' ');
    r.paramValues = QStringList{LoginGrpCode, pubCode, part}.join(u'^');
    r.paramCount = 3;
    return r;
}

// The publisher is part of the condition, so a code is resolved only among that publisher's books.
mw::SqlRequest BookNameSql(const QString& pubCode, const QString& goodCode) {
    mw::SqlRequest s(QStringLiteral("SELECT BOOK_NAME FROM DX_GOOD_MST WHERE GOOD_CODE = :GOOD_CODE AND PUB_CODE = :PUB_CODE"));
    s.bind(QStringLiteral("GOOD_CODE"), goodCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    return s;
}

// The title has to match exactly. If several books share it, the lowest code is taken, so the same
// title gives the same book each time.
mw::SqlRequest BookCodeSql(const QString& pubCode, const QString& bookName) {
    mw::SqlRequest s(QStringLiteral("SELECT GOOD_CODE FROM DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND BOOK_NAME = :BOOK_NAME"
                                    " ORDER BY GOOD_CODE LIMIT 1"));
    s.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("BOOK_NAME"), bookName);
    return s;
}

mw::SqlRequest RankingSql(const QString& pubCode, const QString& fromDate, const QString& toDate, const QString& locGu,
                          int ranks) {
    mw::SqlRequest sql = over(QStringLiteral("DX_OUTBOUND_RANKING(:PUB_CODE, :F_DATE, :T_DATE, :LOC_GU, "
                                             "CAST(:SUNBUN AS integer))"),
                              QStringLiteral("SUNBUN"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate)
        .bind(QStringLiteral("LOC_GU"), locGu)
        .bind(QStringLiteral("SUNBUN"), ranks);
    return sql;
}

// The share of part in whole, in per cent rounded to three decimals, ties to the even digit. A
// zero whole gives 0 instead of a division by zero. For 1 of 3 the integer path computes 100000 /
// 3 = 33333 remainder 1, which is 33.333.
double ShareOf(double part, double whole) {
    if (part == 0 || whole == 0) return 0;
    // Whole copies (the usual case) give an exact quotient, so a tie is a true tie.
    if (std::trunc(part) == part && std::trunc(whole) == whole && std::fabs(part) < 9e12 && std::fabs(whole) < 9e12) {
        // The limit of 9e12 above keeps this product within 9e17, well inside the range of a
        // 64-bit integer.
        const long long num = static_cast<long long>(part) * 100000; // per cent with three decimals
        const long long den = static_cast<long long>(whole);
        long long q = num / den;
        const long long r = num % den;
        // Twice the remainder is compared with the divisor, which tests for a half without leaving
        // integers. Both are made positive first, because the remainder takes the sign of the
        // dividend.
        const long long twice = 2 * (r < 0 ? -r : r);
        const long long d = den < 0 ? -den : den;
        // The sign is taken from the operands because the quotient may already be 0: -1 of 150000
        // gives q = 0 with remainder -100000, and has to round to -1, that is -0.001.
        const bool negative = (num < 0) != (den < 0);
        // Division cut towards zero, so rounding moves away from zero. On a tie only an odd q
        // moves: 1 of 64 is 1562.5 and stays 1562 (1.562), 3 of 64 is 4687.5 and becomes 4688
        // (4.688).
        if (twice > d || (twice == d && (q % 2 != 0))) q += negative ? -1 : 1;
        return static_cast<double>(q) / 1000.0;
    }
    return std::nearbyint(part / whole * 100000.0) / 1000.0; // the current rounding mode: to even
}

// Writes a share without trailing zeros: 12.5 becomes "12.5(%)" and 100 becomes "100(%)".
QString ShareText(double share) {
    QString t = QString::number(share, 'f', 3);
    // Zeros are cut only behind a decimal point; otherwise 100 would shrink to 1.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // A tiny negative share can round to minus zero, which would otherwise show its sign.
    if (t == u"-0") t = QStringLiteral("0");
    return t + QStringLiteral("(%)");
}

// Works out the three footer lines from the sums of the ranked rows and the totals of the whole;
// the rest is their difference. With 70 ranked copies of 100 the rest is 30, and the shares are
// "70(%)", "30(%)" and "100(%)".
RankingFooter MakeRankingFooter(const double (&shown)[6], const double (*totals)[6]) {
    RankingFooter f;
    for (int i = 0; i < 6; ++i)
        f.shown[i] = shown[i];
    // Null totals mean no rows. The share texts then stay empty, which the ranking screen takes as
    // the sign to blank its footer.
    if (!totals) return f;
    for (int i = 0; i < 6; ++i) {
        f.totals[i] = (*totals)[i];
        f.others[i] = (*totals)[i] - shown[i];
    }
    // The shares rest on the first of the six figures alone, so the order of the arrays matters.
    f.shownShare = ShareText(ShareOf(shown[0], f.totals[0]));
    f.othersShare = ShareText(ShareOf(f.others[0], f.totals[0]));
    // Computed rather than fixed at 100, so that a total of zero reads "0(%)".
    f.totalShare = ShareText(ShareOf(f.totals[0], f.totals[0]));
    return f;
}

} // namespace dx::statistics
