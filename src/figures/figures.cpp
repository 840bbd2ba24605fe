/*
 * Builds the parameterised statements of the month and day figures and does the small computations
 * around them: month bounds, rounding, number texts, a file name and the summary's labels. Apart
 * from the daily sheet, the statements go through two private builders, BookTrx and Period.
 * Criteria are bound as parameters, while function names, orders and extra columns are put into
 * the SQL as text and must therefore stay constants of the code. Statements are only composed
 * here; running them is left to the caller.
 */
#include "figures/figures.h"

#include "figures/figurestexts.h"
#include "reports/dailyoutboundreport.h"

#include <QLocale>
#include <cmath>

namespace dx::figures {

namespace {

// A day "YYYYMMDD" of column `field` of X shown through the mask "9999-99-99".
QString Dashed(const char* field, const char* as) {
    // Only values of eight characters are cut up, 20240305 into 2024-03-05; other lengths and
    // nulls pass through as they are.
    return QStringLiteral("CASE WHEN length(X.%1) = 8 THEN substr(X.%1, 1, 4) || '-' || substr(X.%1, 5, 2) || '-' ||"
                          " substr(X.%1, 7, 2) ELSE X.%1 END AS %2")
        .arg(QString::fromLatin1(field), QString::fromLatin1(as));
}

// extra is a further select item, given without its leading comma, and comes on top of X.*; with
// an empty orderBy the statement gets no ORDER BY.
mw::SqlRequest BookTrx(const char* function, const BookTrxCriteria& c, const QString& orderBy,
                       const QString& extra = {}) {
    mw::SqlRequest sql;
    // The cast gives CODES its array type even when the bound value is null, where the type could
    // not be told from the value.
    sql.add(QStringLiteral("SELECT X.*%1 FROM %2(:PUB_CODE, :LOC_GU, :F_DATE, :T_DATE, CAST(:CODES AS varchar[]),"
                           " :USE_YN) X")
                .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, QString::fromLatin1(function)));
    if (!orderBy.isEmpty()) sql.add(QStringLiteral(" ORDER BY ") + orderBy);
    sql.bind(QStringLiteral("PUB_CODE"), c.pubCode)
        .bind(QStringLiteral("LOC_GU"), c.locGu)
        .bind(QStringLiteral("F_DATE"), c.from)
        .bind(QStringLiteral("T_DATE"), c.to)
        .bind(QStringLiteral("CODES"), c.codes)
        .bind(QStringLiteral("USE_YN"), c.unusedOut ? QStringLiteral("Y") : QStringLiteral("N"));
    return sql;
}

// The counterpart of BookTrx for functions that take just a publisher and two days; extra and
// orderBy follow the same rules.
mw::SqlRequest Period(const char* function, const QString& pubCode, const QString& fromDate, const QString& toDate,
                      const QString& orderBy, const QString& extra = {}) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT X.*%1 FROM %2(:PUB_CODE, :F_DATE, :T_DATE) X")
                .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, QString::fromLatin1(function)));
    if (!orderBy.isEmpty()) sql.add(QStringLiteral(" ORDER BY ") + orderBy);
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate);
    return sql;
}

} // namespace

// No order is asked for by the screen; the title order keeps a book's prices together.
mw::SqlRequest BookTrxPeriodSql(const BookTrxCriteria& c) {
    // DNEW_DATE is added beside the NEW_DATE that X.* already brings, so the undashed day stays
    // available.
    return BookTrx("DX_BOOK_TRX_PERIOD", c, QStringLiteral("X.BOOK_NAME, X.GOOD_CODE, X.PRICE"),
                   Dashed("NEW_DATE", "DNEW_DATE"));
}

// Each book's months, its subtotal, the grand total last.
mw::SqlRequest BookTrxMonthsSql(const BookTrxCriteria& c) {
    // Rows without a book sort behind all books and, within a book, rows without a price behind
    // its prices; R_CNT decides between rows equal in both.
    return BookTrx("DX_BOOK_TRX_MONTHS", c, QStringLiteral("X.GOOD_CODE NULLS LAST, X.PRICE NULLS LAST, X.R_CNT"));
}

mw::SqlRequest DailySheetSql(const QString& pubCode, const QString& locGu, const QString& day) {
    mw::SqlRequest sql(QStringLiteral("SELECT * FROM DX_BOOK_STOCK_DAILY(:P_PUB_CODE, :LOC_GU, :TRX_DATE)"));
    // The warehouse comes last in the order, which puts the rows of one book and price from
    // several warehouses next to each other.
    sql.add(QStringLiteral(" ORDER BY BOOK_NAME, GOOD_CODE, PRICE, LOC_GU"));
    sql.bind(QStringLiteral("P_PUB_CODE"), pubCode)
        .bind(QStringLiteral("LOC_GU"), locGu)
        .bind(QStringLiteral("TRX_DATE"), day);
    return sql;
}

mw::SqlRequest DailyOutboundSql(const QString& pubCode, const QString& fromDate, const QString& toDate) {
    // Sorts by the raw TRX_DATE; the dashed DTRX_DATE is for display.
    return Period("DX_DAILY_OUTBOUND", pubCode, fromDate, toDate, QStringLiteral("X.TRX_DATE"),
                  Dashed("TRX_DATE", "DTRX_DATE"));
}

mw::SqlRequest DailyOutboundBooksSql(const QString& pubCode, const QString& fromDate, const QString& toDate) {
    return Period("DX_DAILY_OUTBOUND_BOOKS", pubCode, fromDate, toDate, QStringLiteral("X.BOOK_NAME, X.GOOD_CODE, X.PRICE"));
}

const QStringList& MonthMeasures() {
    static const QStringList m{QStringLiteral("IP_QTY"), QStringLiteral("MC_QTY"), QStringLiteral("MC_AMT"),
                               QStringLiteral("BP_QTY"), QStringLiteral("BP_AMT"), QStringLiteral("SUN_QTY"),
                               QStringLiteral("SUN_AMT")};
    return m;
}

std::optional<std::pair<QDate, QDate>> MonthPeriod(const QString& yyyymm) {
    if (yyyymm.size() != 6) return std::nullopt;
    // Adding day 01 lets the date parser judge the month: 202413 has the right length but gives no
    // valid date.
    const QDate first = QDate::fromString(yyyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (!first.isValid()) return std::nullopt;
    // A month on and a day back finds the month's length: 202402 goes to 2024-03-01 and ends at
    // 2024-02-29.
    return std::make_pair(first, first.addMonths(1).addDays(-1));
}

QString PrintPeriod(const QDate& from, const QDate& to) {
    return from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ~ ") + to.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Whole(double value) {
    // The fixed English locale keeps the comma as group separator whatever the machine's settings:
    // 1234567 becomes 1,234,567.
    return QLocale(QLocale::English).toString(value, 'f', 0);
}

QString Plain(double value) {
    // Fifteen significant digits hide the binary remainder, so 0.1 + 0.2 reads 0.3; from 1e15 on
    // the text changes to exponent form.
    return QString::number(value, 'g', 15);
}

// 5 over 2 days is 2.5 and gives 2, 7 over 2 days is 3.5 and gives 4. The added 0.0 turns a
// negative zero, as from -1 over 2 days, into a plain one.
QString DailyAverage(double sum, int days) {
    if (days <= 0) return Whole(0);
    // nearbyint rounds in the current mode, to the nearest with halves to even; a half arises only
    // for an even number of days, where the quotient is exact.
    return Whole(std::nearbyint(sum / days) + 0.0);
}

QString ImageFileName(const QString& yyyymm, const QString& publisher) {
    QString name = yyyymm + QStringLiteral("월(") + publisher + texts::imageNameTail;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Forbidden and control characters are dropped, not replaced. Runs of dots are then shortened
    // until no pair is left, which takes repeated passes: four dots become two, then one. No
    // extension is added.
    QString out;
    for (const QChar ch : name)
        if (!forbidden.contains(ch) && ch.unicode() >= 0x20) out += ch;
    while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("."));
    return out;
}

QString TotalOutboundLine(double converted, double direct) {
    // 120 and 20 read "120 - 20(직송) = 100". Each number is rounded by itself, so 10.4 and 2.6 show
    // 10, 3 and 8.
    if (direct == 0) return texts::totalOutbound + Whole(converted);
    return texts::totalOutbound + Whole(converted) + QStringLiteral(" - ") + Whole(direct) + texts::direct +
           Whole(converted - direct);
}

QHash<QString, QString> ConversionLabels(const QList<ConvertedBook>& books) {
    QHash<QString, QString> l;
    double qty = 0, hqty = 0;
    // The totals run over all books, including those beyond the last printed line.
    for (const ConvertedBook& b : books) {
        qty += b.qty;
        hqty += b.hqty;
    }
    const bool any = !books.isEmpty();
    l.insert(QStringLiteral("Qr_i_qty"), any ? texts::setCopies + Whole(qty) : QString());
    l.insert(QStringLiteral("Qr_h_qty"), any ? texts::convertedCopies + Whole(hqty) : QString());
    l.insert(QStringLiteral("Qr_h_cnt"), any ? texts::convertedTitles + Whole(double(books.size())) : QString());
    // Each line label gets an entry, empty when there is no book for it, so the keys are the same
    // for any number of books. A book with factor 3 and 10 copies reads "title #3: 10 -> 30".
    for (int i = 1; i <= kDailyOutboundBookLines; ++i) {
        QString line;
        if (i <= books.size()) {
            const ConvertedBook& b = books.at(i - 1);
            line = b.bookName + QStringLiteral(" #") + Plain(b.changeNum) + QStringLiteral(": ") + Plain(b.qty) +
                   QStringLiteral(" -> ") + Plain(b.hqty);
        }
        l.insert(QStringLiteral("Qr_hbook%1").arg(i), line);
    }
    return l;
}

} // namespace dx::figures
