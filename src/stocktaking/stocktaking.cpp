/*
 * Holds the SQL and the input rules of stock-taking. Functions here run a request on the shared
 * session and return plain values, hand a finished SqlRequest back for the caller to run, or check
 * typed input without touching the database. Counts are rows of SILSA_STOCK_INVENT with one
 * quantity column per grade, system stock is in SILSA_STOCK_CONTROL, and each publisher's date and
 * status are in SILSA_STOCK_VERSION. Refusals are texts that are empty when the input is accepted;
 * corrections of a single row throw unless exactly one row changed; procedure calls return the
 * server's answer.
 */
#include "stocktaking/stocktaking.h"

#include "core/dmf.h"
#include "core/helpers.h"
#include "core/typednumber.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"
#include "stocktaking/stocktakingtexts.h"

#include <cmath>
#include <stdexcept>

namespace dx::stocktaking {

namespace {

// The connection belongs to the data module and is only borrowed. Without a data module the caller
// gets an exception instead of a null access.
mw::Connection& db() {
    if (!DMF) throw std::runtime_error("no data module");
    return DMF->Request1;
}

// A query of its own on the session, opened on the request.
struct Rows {
    // The result lives as long as this object, so values must be read before it goes out of scope.
    mw::Query q{&db()};
    explicit Rows(const SqlRequest& r) {
        q.setSql(r.lines);
        // Values travel as named parameters, apart from the SQL text, so a quote in a name needs
        // no escaping.
        for (const auto& [name, value] : r.params)
            q.addParam(name, value);
        q.open();
    }
    // Both readers take the current row; callers position with first() and next() beforehand.
    QString s(const char* field) { return q.fieldByName(QString::fromLatin1(field)).asString(); }
    double f(const char* field) { return q.fieldByName(QString::fromLatin1(field)).asFloat(); }
};

// For statements that return no rows. The result is the number of rows touched, which the
// single-row writers compare with 1.
int exec(const SqlRequest& r) {
    mw::Query q(&db());
    q.setSql(r.lines);
    for (const auto& [name, value] : r.params)
        q.addParam(name, value);
    return q.execSql();
}

// The output parameter has its value only after the procedure has run. The results screen takes
// "OK" as success and shows any other text to the user.
QString procAnswer(mw::StoredProc& p) {
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

// The grade's quantity column: one of two fixed names, never a caller's text.
QString qtyOf(Grade g, const QString& alias = {}) {
    return (alias.isEmpty() ? QString() : alias + u'.') + QtyColumn(g);
}

} // namespace

// ---- the start dialog ----

std::vector<Choice> OpenDates(const QString& grpCode) {
    SqlRequest r;
    // DISTINCT, because several publishers can be open on the same date. TRX_DATE is the value to
    // pass on, SHOW_DATE the text to display; as year-month-day text the dates sort newest first.
    r.add(QStringLiteral("SELECT DISTINCT V.TRX_DATE, FN_DAY_ADD_DOT(V.TRX_DATE) AS SHOW_DATE"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_VERSION V JOIN DX_PUB_MST P ON P.PUB_CODE = V.PUB_CODE"));
    r.add(QStringLiteral(" WHERE V.STATUS = 'Y' AND V.TRX_DATE IS NOT NULL AND P.GRP_CODE = :GRP_CODE"));
    r.add(QStringLiteral(" ORDER BY V.TRX_DATE DESC"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    Rows rows(r);
    std::vector<Choice> out;
    for (rows.q.first(); !rows.q.eof(); rows.q.next())
        out.push_back({rows.s("TRX_DATE"), rows.s("SHOW_DATE")});
    return out;
}

// Expects a raw date as OpenDates returns it, not the display text. The publisher code as second
// sort key keeps publishers of the same name in a fixed order.
std::vector<Choice> OpenPublishers(const QString& grpCode, const QString& date) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT V.PUB_CODE, P.PUB_NAME"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_VERSION V JOIN DX_PUB_MST P ON P.PUB_CODE = V.PUB_CODE"));
    r.add(QStringLiteral(" WHERE V.STATUS = 'Y' AND V.TRX_DATE = :TRX_DATE AND P.GRP_CODE = :GRP_CODE"));
    r.add(QStringLiteral(" ORDER BY P.PUB_NAME, V.PUB_CODE"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("GRP_CODE"), grpCode);
    Rows rows(r);
    std::vector<Choice> out;
    for (rows.q.first(); !rows.q.eof(); rows.q.next())
        out.push_back({rows.s("PUB_CODE"), rows.s("PUB_NAME")});
    return out;
}

// Lists the IDs that match grade, team and SUP_YN together; no match gives an empty list.
QStringList CountIds(Grade grade, const QString& team, const QString& supYn) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT USER_NAME FROM SILSA_USER"));
    r.add(QStringLiteral(" WHERE ST_GRADE = :ST_GRADE AND CROSS_GUB = :CROSS_GUB AND SUP_YN = :SUP_YN"));
    r.add(QStringLiteral(" ORDER BY SORT_NUM, USER_NAME"));
    r.bind(QStringLiteral("ST_GRADE"), Letter(grade)).bind(QStringLiteral("CROSS_GUB"), team);
    r.bind(QStringLiteral("SUP_YN"), supYn);
    Rows rows(r);
    QStringList out;
    for (rows.q.first(); !rows.q.eof(); rows.q.next())
        out << rows.s("USER_NAME");
    return out;
}

// Fills the team fields from context.silsaId, which must be set first. InsertCount later writes
// both fields into each count.
void ReadIdTeam(CountContext& context) {
    SqlRequest r(QStringLiteral("SELECT SUP_YN, CRS_VALUE FROM SILSA_USER WHERE USER_NAME = :USER_NAME"));
    r.bind(QStringLiteral("USER_NAME"), context.silsaId);
    Rows rows(r);
    // An unknown ID clears the team, so the values of a previously chosen ID cannot end up on new
    // counts.
    if (rows.q.isEmpty()) {
        context.crsYn.clear();
        context.crsValue = 0;
        return;
    }
    rows.q.first();
    context.crsYn = rows.s("SUP_YN");
    context.crsValue = rows.f("CRS_VALUE");
}

// ---- count entry ----

ScanKind ClassifyScan(const QString& text) {
    // Text of at most ten characters with something other than digits in it is a location, the
    // rest a barcode: "A-01-02" is a location, while "12345" and "9788912345678" are barcodes. A
    // text of eleven characters is a barcode even with letters in it.
    const QString t = text.trimmed();
    return t.size() <= 10 && !IsDigits(t) ? ScanKind::Location : ScanKind::Barcode;
}

// Text that is no number is refused with the same message as one out of range: "30000" passes,
// "30001", "0" and "2.5" do not.
QString QtyRefusal(const QString& typed) {
    const std::optional<double> q = ParseTypedNumber(typed);
    // Counted copies are whole and at least one; 30000 is the most one entry takes.
    if (!q || *q < 1 || *q > 30000 || *q != std::floor(*q)) return texts::checkQty;
    return {};
}

QString PriceRefusal(const QVariant& price) {
    // The null test has to come first: a null of a numeric type converts to 0 without an error and
    // would pass as a price of zero, which is allowed.
    if (price.isNull() || price.toString().trimmed().isEmpty()) return texts::checkPrice;
    bool ok = false;
    const double p = price.toDouble(&ok);
    if (!ok || p < 0 || p > 10000000) return texts::checkPrice;
    return {};
}

// Has to stay in step with the upper(replace(...)) in BookRequest, where the result is compared:
// "The Book" becomes "THEBOOK" on both sides.
QString NormalizedName(const QString& typed) {
    QString t = typed;
    t.remove(u' ');
    return t.toUpper();
}

// Reads the counts one user entered under one ID on one date, in the order of their numbers. A row
// whose quantity for this grade is zero is left out, although it still exists in the table.
std::vector<CountRow> ReadCounts(const CountContext& c) {
    SqlRequest r;
    r.add(QStringLiteral(
        "SELECT I.TRX_NUM, I.LOC_CODE, I.GOOD_CODE, I.BAR_CODE, I.PRICE, I.SILSA_ID, I.MOD_DATE,"));
    // The alias gives both grades the same field name, so the reading loop below need not know the
    // grade.
    r.add(QStringLiteral("       ") + qtyOf(c.grade, QStringLiteral("I")) + QStringLiteral(" AS QTY,"));
    r.add(QStringLiteral("       G.BOOK_NAME, P.PUB_NAME"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_INVENT I"));
    // Left joins keep a count whose book or publisher is not in the master tables; it then comes
    // without a name.
    r.add(
        QStringLiteral("  LEFT JOIN DX_GOOD_MST G ON G.PUB_CODE = I.PUB_CODE AND G.GOOD_CODE = I.GOOD_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST P ON P.PUB_CODE = I.PUB_CODE"));
    r.add(QStringLiteral(
        " WHERE I.TRX_DATE = :TRX_DATE AND I.USER_NAME = :USER_NAME AND I.SILSA_ID = :SILSA_ID"));
    r.add(QStringLiteral("   AND ") + qtyOf(c.grade, QStringLiteral("I")) + QStringLiteral(" <> 0"));
    r.add(QStringLiteral(" ORDER BY I.TRX_NUM"));
    r.bind(QStringLiteral("TRX_DATE"), c.date).bind(QStringLiteral("USER_NAME"), c.userName);
    r.bind(QStringLiteral("SILSA_ID"), c.silsaId);
    Rows rows(r);
    std::vector<CountRow> out;
    out.reserve(size_t(rows.q.recordCount()));
    for (rows.q.first(); !rows.q.eof(); rows.q.next()) {
        CountRow row;
        row.trxNum = rows.s("TRX_NUM");
        row.locCode = rows.s("LOC_CODE");
        row.goodCode = rows.s("GOOD_CODE");
        row.barCode = rows.s("BAR_CODE");
        row.bookName = rows.s("BOOK_NAME");
        row.pubName = rows.s("PUB_NAME");
        row.silsaId = rows.s("SILSA_ID");
        row.qty = rows.f("QTY");
        row.price = rows.f("PRICE");
        row.modDate = rows.q.fieldByName(QStringLiteral("MOD_DATE")).asDateTime();
        out.push_back(row);
    }
    return out;
}

// Describes a book search within one publisher for the search window to run. A barcode matches
// from its start, so its first digits are enough; a name matches anywhere in the title.
pattern::FindRequest BookRequest(const QString& grpCode, const QString& pubCode, const QString& text,
                                 bool barcode) {
    pattern::FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    QStringList sql = {
        QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"),
        QStringLiteral("       COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN"),
        QStringLiteral("  FROM DX_GOOD_MST_VIEW"),
        QStringLiteral(" WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'")};
    if (barcode)
        sql << QStringLiteral("   AND BAR_CODE LIKE concat(:BAR_CODE, '%')");
    else
        sql << QStringLiteral("   AND upper(replace(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')");
    sql << QStringLiteral(" ORDER BY BOOK_NAME, PRICE");
    f.sql = sql.join(u'\n');
    // Lists joined with "^" go by position. The names and values below must have the same order
    // and number, three in both modes, which is also what paramCount states.
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    f.caption = texts::bookSearch;
    f.mode = barcode ? QStringLiteral("N") : QStringLiteral("S");
    f.paramNames = barcode ? QStringLiteral("GRP_CODE^PUB_CODE^BAR_CODE")
                           : QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // A typed name is matched as the column is: without blanks and in upper case.
    f.paramValues = grpCode + u'^' + pubCode + u'^' + (barcode ? text.trimmed() : NormalizedName(text));
    f.paramCount = 3;
    return f;
}

// Stores one count and returns the number it was stored under. The ID's team is written into the
// row, so a later change to the ID leaves existing counts as they are.
QString InsertCount(const CountContext& c, const CountRow& row, const QString& description) {
    SqlRequest r;
    r.add(QStringLiteral(
        "INSERT INTO SILSA_STOCK_INVENT (TRX_DATE, USER_NAME, TRX_NUM, PUB_CODE, GOOD_CODE, BAR_CODE,"));
    r.add(QStringLiteral(
        "       LOC_CODE, PRICE, A_QTY, B_QTY, SET_YN, CRS_YN, CRS_VALUE, SILSA_ID, DESCRIPTION)"));
    r.add(QStringLiteral(
        "VALUES (:TRX_DATE, :USER_NAME, '00000', :PUB_CODE, :GOOD_CODE, :BAR_CODE, upper(:LOC_CODE),"));
    r.add(QStringLiteral(
        "        :PRICE, :A_QTY, :B_QTY, 'N', :CRS_YN, :CRS_VALUE, :SILSA_ID, left(:DESCRIPTION, 100))"));
    // The statement sends '00000' as the number and reads back what the row really holds, so the
    // caller must use this result to address the row later.
    r.add(QStringLiteral("RETURNING TRX_NUM"));
    // A missing, zero or negative quantity is taken as one copy.
    const double qty = row.qty > 0 ? row.qty : 1;
    r.bind(QStringLiteral("TRX_DATE"), c.date).bind(QStringLiteral("USER_NAME"), c.userName);
    r.bind(QStringLiteral("PUB_CODE"), c.pubCode).bind(QStringLiteral("GOOD_CODE"), row.goodCode);
    r.bind(QStringLiteral("BAR_CODE"), row.barCode).bind(QStringLiteral("LOC_CODE"), row.locCode.trimmed());
    r.bind(QStringLiteral("PRICE"), row.price);
    // Both columns are written: three good copies give A_QTY 3 and B_QTY 0. The "<> 0" tests
    // elsewhere then show the row under its own grade alone.
    r.bind(QStringLiteral("A_QTY"), c.grade == Grade::Good ? qty : 0.0);
    r.bind(QStringLiteral("B_QTY"), c.grade == Grade::Returned ? qty : 0.0);
    r.bind(QStringLiteral("CRS_YN"), c.crsYn).bind(QStringLiteral("CRS_VALUE"), c.crsValue);
    r.bind(QStringLiteral("SILSA_ID"), c.silsaId).bind(QStringLiteral("DESCRIPTION"), description);
    // Opened as a query rather than executed, because RETURNING delivers a row.
    Rows rows(r);
    rows.q.first();
    return rows.s("TRX_NUM");
}

// Date, user name and number together address a count. The quantity is not checked here: zero is
// stored as given and takes the row out of the lists without deleting it.
void UpdateCountQty(const CountContext& c, const QString& trxNum, double qty, const QString& description) {
    SqlRequest r;
    r.add(QStringLiteral("UPDATE SILSA_STOCK_INVENT SET ") + qtyOf(c.grade) +
          QStringLiteral(" = :QTY, DESCRIPTION = left(:DESCRIPTION, 100)"));
    r.add(QStringLiteral(" WHERE TRX_DATE = :TRX_DATE AND USER_NAME = :USER_NAME AND TRX_NUM = :TRX_NUM"));
    r.bind(QStringLiteral("QTY"), qty).bind(QStringLiteral("DESCRIPTION"), description);
    r.bind(QStringLiteral("TRX_DATE"), c.date).bind(QStringLiteral("USER_NAME"), c.userName);
    r.bind(QStringLiteral("TRX_NUM"), trxNum);
    // Zero rows means the count is no longer there, for example because it was deleted elsewhere.
    // The exception carries the row's number.
    if (exec(r) != 1) throw std::runtime_error(trxNum.toStdString());
}

// Deletes through a server procedure. Its refusal comes back as text for the caller to test,
// unlike UpdateCountQty, which throws.
QString DeleteCount(const QString& date, const QString& userName, const QString& trxNum,
                    const QString& modelName) {
    mw::StoredProc p(&db(), QStringLiteral("SILSA_STOCK_INVENT_DEL_PRS"));
    p.addParam(QStringLiteral("P_TRX_DATE"), date);
    p.addParam(QStringLiteral("P_USER_NAME"), userName);
    p.addParam(QStringLiteral("P_TRX_NUM"), trxNum);
    p.addParam(QStringLiteral("P_MODEL_NAME"), modelName);
    return procAnswer(p);
}

// ---- counts by team and the edit dialog ----

std::vector<TeamItem> TeamItems(Grade grade, const QString& date, const QString& pubCode, bool cross) {
    // Offers what can be compared: team values when cross is set, otherwise single IDs. Both
    // branches return the same two fields and share the parameters bound after them, so the
    // reading loop serves both.
    SqlRequest r;
    if (cross) {
        // The good-stock screen names its quantity column "C", the returned-stock one "B"; the
        // fifth letter is the grade of the IDs.
        r.add(QStringLiteral("SELECT CRS_VALUE::text AS ITEM_VALUE,"));
        r.add(QStringLiteral(
            "       FN_SILSA_USERID(:TRX_DATE, :PUB_CODE, :QTY_GRADE, CRS_VALUE, :ID_GRADE) AS ITEM_TEXT"));
        // The inner query reduces the counts to distinct team values first, so the naming function
        // is called for each value instead of for each count.
        r.add(QStringLiteral("  FROM (SELECT DISTINCT CRS_VALUE FROM SILSA_STOCK_INVENT"));
        r.add(
            QStringLiteral("         WHERE TRX_DATE = :TRX_DATE AND PUB_CODE = :PUB_CODE AND CRS_YN = 'Y'"));
        r.add(QStringLiteral("           AND ") + qtyOf(grade) + QStringLiteral(" <> 0) X"));
        r.add(QStringLiteral(" ORDER BY CRS_VALUE"));
        r.bind(QStringLiteral("QTY_GRADE"), grade == Grade::Good ? QStringLiteral("C") : QStringLiteral("B"));
        r.bind(QStringLiteral("ID_GRADE"), Letter(grade));
    } else {
        r.add(QStringLiteral("SELECT SILSA_ID AS ITEM_VALUE, SILSA_ID AS ITEM_TEXT FROM SILSA_STOCK_INVENT"));
        r.add(QStringLiteral(" WHERE TRX_DATE = :TRX_DATE AND PUB_CODE = :PUB_CODE AND CRS_YN = 'N'"));
        r.add(QStringLiteral("   AND ") + qtyOf(grade) + QStringLiteral(" <> 0"));
        r.add(QStringLiteral(" GROUP BY SILSA_ID, CRS_VALUE ORDER BY SILSA_ID"));
    }
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    Rows rows(r);
    std::vector<TeamItem> out;
    for (rows.q.first(); !rows.q.eof(); rows.q.next())
        out.push_back({rows.s("ITEM_VALUE"), rows.s("ITEM_TEXT")});
    return out;
}

// Sets the counts of two IDs side by side. Each half of the union fills one quantity and puts 0 in
// the other, and the outer sum folds them: 5 copies by the first ID and 3 by the second arrive as
// (5, 0) and (0, 3) and leave as 5 and 3. A book just one of them counted stays, with 0 on the
// other side.
SqlRequest TeamCountsSql(Grade grade, const QString& date, const QString& pubCode, const QString& id1,
                         const QString& id2, bool differOnly) {
    const QString q = qtyOf(grade);
    SqlRequest r;
    r.add(QStringLiteral(
        "SELECT X.LOC_CODE, X.PUB_CODE, X.GOOD_CODE, X.PRICE, X.CRS_YN, G.BAR_CODE, G.BOOK_NAME,"));
    r.add(QStringLiteral("       P.PUB_NAME, sum(X.AQTY) AS AQTY, sum(X.BQTY) AS BQTY"));
    r.add(QStringLiteral("  FROM (SELECT LOC_CODE, PUB_CODE, GOOD_CODE, PRICE, CRS_YN, sum(") + q +
          QStringLiteral(") AS AQTY, 0 AS BQTY"));
    r.add(QStringLiteral(
        "          FROM SILSA_STOCK_INVENT WHERE TRX_DATE = :TRX_DATE AND PUB_CODE = :PUB_CODE"));
    r.add(QStringLiteral("           AND SILSA_ID = :SILSA_ID1 AND ") + q + QStringLiteral(" <> 0"));
    // Location, price and CRS_YN belong to the key, so counts that differ in one of them remain
    // separate rows and are not compared with each other.
    r.add(QStringLiteral("         GROUP BY LOC_CODE, PUB_CODE, GOOD_CODE, PRICE, CRS_YN"));
    r.add(QStringLiteral("        UNION ALL"));
    // A union matches columns by position and takes its names from the first half, so the 0 must
    // come before the sum here.
    r.add(QStringLiteral("        SELECT LOC_CODE, PUB_CODE, GOOD_CODE, PRICE, CRS_YN, 0, sum(") + q +
          QStringLiteral(")"));
    r.add(QStringLiteral(
        "          FROM SILSA_STOCK_INVENT WHERE TRX_DATE = :TRX_DATE AND PUB_CODE = :PUB_CODE"));
    r.add(QStringLiteral("           AND SILSA_ID = :SILSA_ID2 AND ") + q + QStringLiteral(" <> 0"));
    r.add(QStringLiteral("         GROUP BY LOC_CODE, PUB_CODE, GOOD_CODE, PRICE, CRS_YN) X"));
    // Inner joins, unlike in ReadCounts: a count whose book is missing from the master does not
    // appear in the comparison.
    r.add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.GOOD_CODE = X.GOOD_CODE AND G.PUB_CODE = X.PUB_CODE"));
    r.add(QStringLiteral("  JOIN DX_PUB_MST P ON P.PUB_CODE = X.PUB_CODE"));
    r.add(QStringLiteral(" GROUP BY X.LOC_CODE, X.PUB_CODE, X.GOOD_CODE, X.PRICE, X.CRS_YN, G.BAR_CODE, "
                         "G.BOOK_NAME, P.PUB_NAME"));
    // Tests the folded sums, so it has to be HAVING: 5 against 5 is dropped, 5 against 3 or 5
    // against 0 stays.
    if (differOnly) r.add(QStringLiteral("HAVING sum(X.AQTY) <> sum(X.BQTY)"));
    // The server function supplies the order of the locations; the later keys settle ties, so the
    // order does not change between searches.
    r.add(QStringLiteral(" ORDER BY FN_SILSA_LOC_SORT(X.LOC_CODE), G.BOOK_NAME, X.LOC_CODE, X.PRICE"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("SILSA_ID1"), id1).bind(QStringLiteral("SILSA_ID2"), id2);
    return r;
}

// Lists the single entries behind one book of one ID. Location and price are not asked for, so the
// list covers every place where that ID counted the book. It includes the date, user name and
// number CorrectEntry needs to address a row.
SqlRequest TeamEntriesSql(Grade grade, const QString& date, const QString& pubCode, const QString& silsaId,
                          const QString& goodCode) {
    SqlRequest r;
    r.add(QStringLiteral(
        "SELECT I.TRX_DATE, I.USER_NAME, I.TRX_NUM, I.PUB_CODE, I.GOOD_CODE, I.BAR_CODE, I.LOC_CODE,"));
    r.add(QStringLiteral(
        "       I.PRICE, I.A_QTY, I.B_QTY, I.CRS_YN, I.CRS_VALUE, I.SILSA_ID, I.DESCRIPTION,"));
    r.add(QStringLiteral("       G.BOOK_NAME, P.PUB_NAME"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_INVENT I"));
    r.add(
        QStringLiteral("  LEFT JOIN DX_GOOD_MST G ON G.PUB_CODE = I.PUB_CODE AND G.GOOD_CODE = I.GOOD_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_PUB_MST P ON P.PUB_CODE = I.PUB_CODE"));
    r.add(QStringLiteral(
        " WHERE I.TRX_DATE = :TRX_DATE AND I.PUB_CODE = :PUB_CODE AND I.SILSA_ID = :SILSA_ID"));
    r.add(QStringLiteral("   AND I.GOOD_CODE = :GOOD_CODE AND ") + qtyOf(grade, QStringLiteral("I")) +
          QStringLiteral(" <> 0"));
    r.add(QStringLiteral(" ORDER BY I.USER_NAME, I.TRX_NUM"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("SILSA_ID"), silsaId).bind(QStringLiteral("GOOD_CODE"), goodCode);
    return r;
}

// Corrects the place and quantity of one entry. The location is trimmed and put in upper case as
// in InsertCount; otherwise the same place typed in two ways would form two groups in the
// comparison.
void CorrectEntry(Grade grade, const QString& date, const QString& userName, const QString& trxNum,
                  const QString& locCode, const QVariant& qty) {
    SqlRequest r;
    r.add(QStringLiteral("UPDATE SILSA_STOCK_INVENT SET LOC_CODE = upper(:LOC_CODE), ") + qtyOf(grade) +
          QStringLiteral(" = COALESCE(:QTY, 0)"));
    r.add(QStringLiteral(" WHERE TRX_DATE = :TRX_DATE AND USER_NAME = :USER_NAME AND TRX_NUM = :TRX_NUM"));
    r.bind(QStringLiteral("LOC_CODE"), locCode.trimmed());
    // An emptied cell goes as null and COALESCE stores it as 0, so the entry leaves the lists
    // while its row remains.
    r.bind(QStringLiteral("QTY"),
           qty.isNull() || qty.toString().isEmpty() ? QVariant() : QVariant(qty.toDouble()));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("USER_NAME"), userName);
    r.bind(QStringLiteral("TRX_NUM"), trxNum);
    // Date, user name and number must meet exactly one entry; an entry that has vanished in the
    // meantime raises an exception instead of being passed over.
    if (exec(r) != 1) throw std::runtime_error(trxNum.toStdString());
}

// Adds a count under the target ID from the values of another one and leaves the source as it is.
// The copy is marked CRS_YN 'Y', so TeamItems finds it by its team value and not among the single
// IDs.
void CopySilsaStock(Grade grade, const CopySource& s, const QString& targetId) {
    SqlRequest r;
    r.add(QStringLiteral(
        "INSERT INTO SILSA_STOCK_INVENT (TRX_DATE, USER_NAME, TRX_NUM, PUB_CODE, GOOD_CODE, LOC_CODE,"));
    r.add(QStringLiteral("       PRICE, ") + qtyOf(grade) +
          QStringLiteral(", CRS_VALUE, DESCRIPTION, CRS_YN, SET_YN, SILSA_ID)"));
    r.add(QStringLiteral(
        "VALUES (:TRX_DATE, :USER_NAME, '00000', :PUB_CODE, :GOOD_CODE, :LOC_CODE, :PRICE, :QTY,"));
    r.add(QStringLiteral("        :CRS_VALUE, left(:DESCRIPTION, 100), 'Y', 'N', :SILSA_ID)"));
    // A fixed text takes the place of a user name, so this column tells copied rows from entered
    // ones.
    r.bind(QStringLiteral("TRX_DATE"), s.date).bind(QStringLiteral("USER_NAME"), texts::copiedUserName);
    r.bind(QStringLiteral("PUB_CODE"), s.pubCode).bind(QStringLiteral("GOOD_CODE"), s.goodCode);
    // Fractions are cut off, not rounded: 1500.9 is stored as 1500. The same goes for the quantity
    // and the team value below.
    r.bind(QStringLiteral("LOC_CODE"), s.locCode).bind(QStringLiteral("PRICE"), std::trunc(s.price));
    r.bind(QStringLiteral("QTY"), std::trunc(s.qty))
        .bind(QStringLiteral("CRS_VALUE"), std::trunc(s.crsValue));
    r.bind(QStringLiteral("DESCRIPTION"), s.description).bind(QStringLiteral("SILSA_ID"), targetId);
    exec(r);
}

// ---- results and the adjustment ----

std::vector<Choice> SessionDates(const QString& pubCode) {
    // The dates come from the counts themselves, so a date stays available after its status is
    // closed. The grade is not considered: a date may be offered although that grade has no
    // counts, which HasCounts finds out before an adjustment.
    SqlRequest r;
    r.add(QStringLiteral("SELECT DISTINCT TRX_DATE FROM SILSA_STOCK_INVENT WHERE PUB_CODE = :PUB_CODE"));
    r.add(QStringLiteral(" ORDER BY TRX_DATE DESC"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode);
    Rows rows(r);
    std::vector<Choice> out;
    for (rows.q.first(); !rows.q.eof(); rows.q.next()) {
        const QString d = rows.s("TRX_DATE");
        // The raw date is kept as the value and "2024-03-10" is made of "20240310" for display.
        out.push_back({d, FormatYmdSep(d, QStringLiteral("-"))});
    }
    return out;
}

// One row per result line, with its locations and their quantities packed into two JSON texts. The
// lists run in parallel: the nth quantity belongs to the nth location.
SqlRequest ResultsSql(Grade grade, const QString& date, const QString& pubCode, const QString& sort,
                      double chkQty) {
    SqlRequest r;
    r.add(
        QStringLiteral("SELECT PUB_NAME, BAR_CODE, BOOK_NAME, ST_QTY, SB_QTY, PUB_CODE, GOOD_CODE, PRICE,"));
    r.add(QStringLiteral(
        "       array_to_json(LOC_CODES)::text AS LOCS, array_to_json(LOC_QTYS)::text AS QTYS, SL_QTY"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_RESULT(:TRX_DATE, :PUB_CODE, :GRADE, :SORT_GUB, :CHK_QTY)"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("GRADE"), Letter(grade)).bind(QStringLiteral("SORT_GUB"), sort);
    // Zero or less means no threshold and goes as null. The null keeps the type double, so the
    // server still knows which kind of argument it receives.
    r.bind(QStringLiteral("CHK_QTY"), chkQty > 0 ? QVariant(chkQty) : QVariant(QMetaType(QMetaType::Double)));
    return r;
}

// Finds the longest location list of the result: lists of 2, 5 and 3 places give 5. PostgreSQL
// returns null for the length of an empty array and for a maximum over no rows, and COALESCE makes
// that 0. The sort code has no influence on a maximum, so it is fixed.
int PairsNeeded(Grade grade, const QString& date, const QString& pubCode) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT COALESCE(max(array_length(LOC_CODES, 1)), 0) AS PAIRS"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_RESULT(:TRX_DATE, :PUB_CODE, :GRADE, '1', NULL)"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("GRADE"), Letter(grade));
    Rows rows(r);
    rows.q.first();
    return int(rows.f("PAIRS"));
}

// Delivers the same result as ResultsSql, with each list entry in a column of its own, ready for
// the grid. The number of pairs should come from PairsNeeded for the same grade, date and
// publisher, because places beyond it are not selected.
SqlRequest ResultsPivotSql(Grade grade, const QString& date, const QString& pubCode, const QString& sort,
                           double chkQty, int pairs) {
    SqlRequest r = ResultsSql(grade, date, pubCode, sort, chkQty);
    // Only the text is replaced; the bound values stay. The new statement must therefore keep
    // using the same five parameter names.
    r.lines.clear();
    r.add(
        QStringLiteral("SELECT PUB_NAME, BAR_CODE, BOOK_NAME, ST_QTY, SB_QTY, PUB_CODE, GOOD_CODE, PRICE,"));
    // The pair numbers and the column names are the only text made here, from numbers alone.
    for (int n = 1; n <= pairs; ++n) {
        // For n = 2 this reads LOC_CODES[2] and LOC_QTYS[2]. PostgreSQL counts array places from 1
        // and gives null beyond the end, so a book with fewer places shows an empty location and 0
        // copies. The quotes keep the names exactly as the grid looks them up.
        const QString k = QString::number(n);
        r.add(QStringLiteral("       LOC_CODES[") + k + QStringLiteral("] AS \"") + texts::locationPrefix +
              k + QStringLiteral("\", COALESCE(LOC_QTYS[") + k + QStringLiteral("], 0) AS \"") +
              texts::copiesPrefix + k + QStringLiteral("\","));
    }
    // Stands last because every pair ends with a comma; with no pairs at all the list is still
    // complete.
    r.add(QStringLiteral("       SL_QTY"));
    r.add(QStringLiteral("  FROM SILSA_STOCK_RESULT(:TRX_DATE, :PUB_CODE, :GRADE, :SORT_GUB, :CHK_QTY)"));
    return r;
}

// Looks for counts of this grade made under IDs whose ST_YN is 'Y', the same condition
// ReadBookedAdjustment uses. Counts by other IDs alone give false.
bool HasCounts(Grade grade, const QString& date, const QString& pubCode) {
    SqlRequest r;
    r.add(QStringLiteral("SELECT count(*) FROM SILSA_STOCK_INVENT I"));
    r.add(QStringLiteral(" WHERE I.TRX_DATE = :TRX_DATE AND I.PUB_CODE = :PUB_CODE AND ") +
          qtyOf(grade, QStringLiteral("I")) + QStringLiteral(" <> 0"));
    r.add(QStringLiteral(
        "   AND EXISTS (SELECT 1 FROM SILSA_USER U WHERE U.USER_NAME = I.SILSA_ID AND U.ST_YN = 'Y')"));
    r.bind(QStringLiteral("TRX_DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    Rows rows(r);
    rows.q.first();
    // PostgreSQL names an unaliased count(*) "count", which is the field read here.
    return rows.f("COUNT") > 0;
}

// Takes no grade, so both results screens make the same call for a publisher and date.
QString RecordSystemStock(const QString& date, const QString& pubCode) {
    mw::StoredProc p(&db(), QStringLiteral("SILSA_STOCK_CONTROL_INS"));
    p.addParam(QStringLiteral("P_TRX_DATE"), date);
    p.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
    return procAnswer(p);
}

// Two dates go in and their names are easily confused: P_SILSA_DATE is the stock-taking date the
// counts are stored under, while P_TRX_DATE is the date to book on. In the tables of this file
// TRX_DATE means the former.
QString CompleteAdjustment(Grade grade, const QString& silsaDate, const QString& pubCode,
                           const QString& adjDate, const QString& empNo, const QString& grpCode) {
    mw::StoredProc p(&db(), QStringLiteral("SILSA_STOCK_COMPLETE"));
    p.addParam(QStringLiteral("P_SILSA_DATE"), silsaDate);
    p.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
    p.addParam(QStringLiteral("P_GRADE"), Letter(grade));
    p.addParam(QStringLiteral("P_TRX_DATE"), adjDate);
    p.addParam(QStringLiteral("P_EMP_NO"), empNo);
    p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    return procAnswer(p);
}

// Compares what the counts and the recorded stock call for with what was booked, line by line for
// book and price. With 12 counted and 10 recorded, SHOWN holds +2; a booking of 2 agrees, one of 3
// counts as a deviation and makes asShown false.
BookedAdjustment ReadBookedAdjustment(Grade grade, const QString& silsaDate, const QString& pubCode) {
    SqlRequest r;
    r.add(QStringLiteral("WITH SHOWN AS ("));
    r.add(QStringLiteral("  SELECT X.GOOD_CODE, X.PRICE, sum(X.QTY) AS QTY FROM ("));
    // A count without a price is put under price 0; a null would form a group of its own and match
    // no line in the join below.
    r.add(QStringLiteral("    SELECT I.GOOD_CODE, COALESCE(I.PRICE, 0) AS PRICE, ") + qtyOf(grade, QStringLiteral("I")) +
          QStringLiteral(" AS QTY FROM SILSA_STOCK_INVENT I"));
    r.add(QStringLiteral("     WHERE I.TRX_DATE = :TRX_DATE AND I.PUB_CODE = :PUB_CODE AND I.GOOD_CODE IS NOT NULL"));
    r.add(QStringLiteral("       AND ") + qtyOf(grade, QStringLiteral("I")) + QStringLiteral(" <> 0"));
    r.add(QStringLiteral(
        "       AND EXISTS (SELECT 1 FROM SILSA_USER U WHERE U.USER_NAME = I.SILSA_ID AND U.ST_YN = 'Y')"));
    r.add(QStringLiteral("    UNION ALL"));
    // Recorded stock enters with a minus sign, so one sum yields counted minus recorded, and a
    // book nobody counted comes out as its full negative quantity.
    r.add(QStringLiteral("    SELECT C.GOOD_CODE, C.PRICE, -") + qtyOf(grade, QStringLiteral("C")) +
          QStringLiteral(" FROM SILSA_STOCK_CONTROL C"));
    r.add(QStringLiteral("     WHERE C.TRX_DATE = :TRX_DATE AND C.PUB_CODE = :PUB_CODE AND ") +
          qtyOf(grade, QStringLiteral("C")) + QStringLiteral(" <> 0) X"));
    // Books whose count equals the recorded stock need no booking and drop out here.
    r.add(QStringLiteral("   GROUP BY X.GOOD_CODE, X.PRICE HAVING sum(X.QTY) <> 0),"));
    r.add(QStringLiteral("DONE AS (SELECT * FROM SILSA_STOCK_COMPLETE K"));
    r.add(QStringLiteral("  WHERE K.TRX_DATE = :TRX_DATE AND K.PUB_CODE = :PUB_CODE AND K.GRADE = :GRADE),"));
    r.add(QStringLiteral("BOOKED AS ("));
    r.add(QStringLiteral("  SELECT D.GOOD_CODE, D.PRICE, sum(D.QTY) AS QTY FROM DX_MOVE_DTL D"));
    // One adjustment can consist of several movements; their lines are added up for each book and
    // price before comparing.
    r.add(QStringLiteral("    JOIN DONE K ON D.HEADER_ID = ANY (K.HEADER_IDS)"));
    r.add(QStringLiteral("   GROUP BY D.GOOD_CODE, D.PRICE)"));
    // Used as single values, so there may be at most one completion for a date, publisher and
    // grade; PostgreSQL rejects a subquery with more rows here.
    r.add(QStringLiteral("SELECT (SELECT LINE_CNT FROM DONE) AS LINE_CNT, (SELECT ADJ_QTY FROM DONE) AS ADJ_QTY,"));
    // The full join also keeps lines found on one side alone, and COALESCE compares the missing
    // side as 0. A booked line that was never shown thus counts just like a shown one that was not
    // booked.
    r.add(QStringLiteral("       (SELECT count(*) FROM SHOWN S FULL JOIN BOOKED B"));
    r.add(QStringLiteral("           ON B.GOOD_CODE = S.GOOD_CODE AND B.PRICE = S.PRICE"));
    r.add(QStringLiteral("         WHERE COALESCE(S.QTY, 0) <> COALESCE(B.QTY, 0)) AS OFF_CNT"));
    r.bind(QStringLiteral("TRX_DATE"), silsaDate).bind(QStringLiteral("PUB_CODE"), pubCode);
    r.bind(QStringLiteral("GRADE"), Letter(grade));
    Rows rows(r);
    rows.q.first();
    BookedAdjustment b;
    b.lines = int(rows.f("LINE_CNT"));
    b.qty = rows.f("ADJ_QTY");
    b.asShown = rows.f("OFF_CNT") == 0;
    return b;
}

QString AdjustDateRefusal(const QString& silsaDate, const QString& adjDate) {
    // Plain text comparison works as a date comparison as long as both are eight digits in year,
    // month, day order. The same day is allowed.
    return adjDate < silsaDate ? texts::beforeDate : QString();
}

// ---- the dates screen ----

SqlRequest DatesSql(const QString& grpCode, const QString& pubName) {
    SqlRequest r;
    // Starts from the publishers, so one without a version row is listed too, with an empty date
    // and status 'N'. DATA_GUB tells whether saving that row has to insert ('I') or update ('U').
    r.add(QStringLiteral("SELECT P.PUB_CODE, P.PUB_NAME, V.TRX_DATE, COALESCE(V.STATUS, 'N') AS STATUS,"));
    r.add(QStringLiteral("       CASE WHEN V.PUB_CODE IS NULL THEN 'I' ELSE 'U' END AS DATA_GUB"));
    r.add(QStringLiteral("  FROM DX_PUB_MST P LEFT JOIN SILSA_STOCK_VERSION V ON V.PUB_CODE = P.PUB_CODE"));
    r.add(QStringLiteral(" WHERE P.GRP_CODE = :GRP_CODE AND P.DIST_YN = 'N' AND P.USE_YN = 'Y'"));
    // The condition and its parameter are added together, so the statement never names a value
    // that was not bound. A blank name lists the whole group.
    if (!pubName.trimmed().isEmpty()) {
        r.add(QStringLiteral("   AND P.PUB_NAME LIKE concat('%', :PUB_NAME, '%')"));
        r.bind(QStringLiteral("PUB_NAME"), pubName.trimmed());
    }
    r.add(QStringLiteral(" ORDER BY P.PUB_NAME"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

QString DateRefusal(const QString& date) {
    // Blank input is caught first to get a message of its own, apart from the one for an
    // impossible date.
    if (date.trimmed().isEmpty()) return texts::enterDate;
    if (!IsValidYmd(date)) return texts::checkDate;
    return {};
}

// Writes a publisher's date and status. The insert flag must match the table: an update for a
// publisher without a row touches nothing and ends in the exception below.
void SaveVersion(const QString& pubCode, const QString& date, const QString& status, bool insert) {
    SqlRequest r;
    if (insert) {
        r.add(QStringLiteral(
            "INSERT INTO SILSA_STOCK_VERSION (PUB_CODE, TRX_DATE, STATUS, MOD_DATE, MOD_EMP)"));
        r.add(QStringLiteral("VALUES (:PUB_CODE, :TRX_DATE, COALESCE(:STATUS, 'N'), LOCALTIMESTAMP(0), "
                             "DX_SESSION_USER_ID())"));
    } else {
        r.add(QStringLiteral(
            "UPDATE SILSA_STOCK_VERSION SET TRX_DATE = :TRX_DATE, STATUS = COALESCE(:STATUS, 'N'),"));
        r.add(QStringLiteral("       MOD_DATE = LOCALTIMESTAMP(0), MOD_EMP = DX_SESSION_USER_ID()"));
        // The publisher alone is the key, so a new date replaces the former one instead of being
        // kept beside it.
        r.add(QStringLiteral(" WHERE PUB_CODE = :PUB_CODE"));
    }
    // Both statements use the same three parameters, so they are bound once for either branch.
    r.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("TRX_DATE"), date);
    r.bind(QStringLiteral("STATUS"), status);
    if (exec(r) != 1) throw std::runtime_error(pubCode.toStdString());
}

} // namespace dx::stocktaking
