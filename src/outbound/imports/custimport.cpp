/*
 * Reads orders from a fixed-width text file or a workbook sheet, matches their partners and books
 * against the database, and saves them as slips. LoadImportFile picks the reader by layout; both
 * readers return rows flagged "Y" or "N" and count what they could not match instead of stopping.
 * CheckBeforeSave then refuses rows with an "N", and SaveImport writes the rest in one
 * transaction. The rows' order carries meaning between these steps: saving opens a new slip each
 * time the order number changes, so lines of one order must stand together.
 */
#include "outbound/imports/custimport.h"

#include "core/cp949.h"
#include "core/helpers.h"
#include "outbound/imports/linklines.h"
#include "outbound/orderprices.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"
#include "platform/workbook/workbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace dx::imports {

namespace {

// Row fields by grid column name.
using TextMember = QString Row::*;
using NumberMember = double Row::*;
// Maps grid column names to members of Row, so RowValue needs no chain of comparisons. A new text
// column needs an entry here, a numeric one in numberFields; without it RowValue returns an
// invalid QVariant.
const QHash<QString, TextMember>& textFields() {
    static const QHash<QString, TextMember> m = {
        {QStringLiteral("ORD_DATE"), &Row::ordDate},     {QStringLiteral("DORD_NO"), &Row::dordNo},
        {QStringLiteral("ORD_NO"), &Row::ordNo},         {QStringLiteral("CHK_NO"), &Row::chkNo},
        {QStringLiteral("CUST_YN"), &Row::custYn},       {QStringLiteral("OLD_CODE"), &Row::oldCode},
        {QStringLiteral("CUST_NAME"), &Row::custName},   {QStringLiteral("BOOK_YN"), &Row::bookYn},
        {QStringLiteral("BAR_CODE"), &Row::barCode},     {QStringLiteral("BOOK_NAME"), &Row::bookName},
        {QStringLiteral("OUT_TYPE"), &Row::outType},     {QStringLiteral("SAL_TYPE"), &Row::salType},
        {QStringLiteral("COMMENTS"), &Row::comments},    {QStringLiteral("SLIP_NUM"), &Row::slipNum},
        {QStringLiteral("CUST_CODE"), &Row::custCode},   {QStringLiteral("GOOD_CODE"), &Row::goodCode},
        {QStringLiteral("ORD_TAK_NAME"), &Row::takName}, {QStringLiteral("ORD_TAK_HP"), &Row::takHp},
        {QStringLiteral("ORD_TAK_TEL"), &Row::takTel},   {QStringLiteral("ORD_TAK_POST"), &Row::takPost},
        {QStringLiteral("ORD_BIGO"), &Row::bigo},        {QStringLiteral("TRX_DATE"), &Row::trxDate}};
    return m;
}
const QHash<QString, NumberMember>& numberFields() {
    static const QHash<QString, NumberMember> m = {
        {QStringLiteral("PRICE"), &Row::price},        {QStringLiteral("QTY"), &Row::qty},
        {QStringLiteral("OUT_RATE"), &Row::outRate},   {QStringLiteral("AMT"), &Row::amt},
        {QStringLiteral("OUT_PRICE"), &Row::outPrice}, {QStringLiteral("DELIVERY_AMT"), &Row::deliveryAmt}};
    return m;
}

// A bad field: the file, the row and the column, what is wrong and the value as read.
class BadInput : public std::exception {
public:
    // Thrown by refuse from deep inside a record and caught only in the two readers, which drop
    // the rows read so far and pass message() on. what() is a fixed text, so a handler that knows
    // just std::exception loses the details.
    explicit BadInput(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "bad input"; }

private:
    QString message_;
};

QString place(const QString& file, int row, const QString& column) {
    return QStringLiteral("%1 %2행 %3").arg(file).arg(row).arg(column);
}

[[noreturn]] void refuse(const QString& file, int row, const QString& column, const QString& what,
                         const QString& value) {
    throw BadInput(place(file, row, column) + QStringLiteral(": ") + what + QStringLiteral(" [ ") + value +
                   QStringLiteral(" ]"));
}

// Uses the C locale, so the decimal sign is a point whatever the user's settings. Group separators
// are rejected: "1,200" gives no number rather than 1200. Empty text, "inf" and "nan" give none
// either.
std::optional<double> toNumber(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A number field; whole: copies and line numbers take no fraction.
double number(const QString& text, bool whole, const QString& file, int row, const QString& column) {
    // refuse does not return, so v holds a value on the lines after this one.
    const auto v = toNumber(text);
    if (!v) refuse(file, row, column, QStringLiteral("숫자가 아닙니다"), text);
    // The test is on the value and not on its spelling: "2.0" passes as 2, while "2.5" is refused.
    if (whole && *v != std::floor(*v)) refuse(file, row, column, QStringLiteral("정수가 아닙니다"), text);
    return *v;
}

// Trimmed of blanks and control characters.
QString clean(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20)
        ++b;
    while (e > b && text[e - 1].unicode() <= 0x20)
        --e;
    return text.mid(b, e - b);
}

// The first row of a lookup that finds exactly one.
std::optional<QVariantList> exactlyOne(mw::Connection& db, const QString& sql,
                                       const QList<std::pair<QString, QVariant>>& params) {
    mw::Query q(&db);
    // Two rows are enough to tell one match from several. None and two both end in nullopt below,
    // so an ambiguous code counts as unmatched and no partner or book is picked at random.
    q.setSql(sql + QStringLiteral(" LIMIT 2"));
    for (const auto& p : params)
        q.addParam(p.first, p.second);
    q.open();
    if (q.recordCount() != 1) return std::nullopt;
    q.first();
    // Values are kept in SELECT order and the callers read them by index, so reordering the
    // columns of a query below also changes the callers.
    QVariantList row;
    for (int i = 0; i < q.fieldCount(); ++i)
        row << q.field(i).value();
    return row;
}

// A null HELD switches the last condition off and any publisher of the group may match; otherwise
// the file must belong to the held one. The cast gives PostgreSQL a type for the parameter, which
// IS NULL alone does not.
const QString kPubSql = QStringLiteral(
    "SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND OLD_CODE = :OLD_CODE"
    " AND (:HELD::varchar IS NULL OR PUB_CODE = :HELD)");
const QString kTextCustSql = QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE "
                                            "AND (OLD_CODE = :CODE OR CONVERT_CODE = :CODE)");
// The price is part of the match here, so a book whose price differs from the file's is unmatched.
// The two sheet queries match by code alone.
const QString kTextBookSql =
    QStringLiteral("SELECT GOOD_CODE FROM DX_GOOD_MST_VIEW WHERE PUB_CODE = :PUB_CODE AND PRICE = :PRICE"
                   " AND (BAR_CODE = :CODE OR CONVERT_CODE = :CODE)");
// Returns the price before the code, so GOOD_CODE has index 1 here and in kRegBookSql but index 0
// in kTextBookSql.
const QString kSheetBookSql = QStringLiteral("SELECT PRICE, GOOD_CODE FROM DX_GOOD_MST WHERE PUB_CODE = "
                                             ":PUB_CODE AND (BAR_CODE = :CODE OR CONVERT_CODE = :CODE)");
const QString kRegCustSql = QStringLiteral(
    "SELECT CUST_CODE, CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CONVERT_CODE = :CODE");
const QString kRegBookSql = QStringLiteral(
    "SELECT PRICE, GOOD_CODE FROM DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND CONVERT_CODE = :CODE");

// Turns an empty string into a null one, which kPubSql tests with IS NULL. An SQL comparison by =
// with NULL matches no row, so a blank code does not find records whose own code is blank.
QString emptyAsNull(const QString& s) {
    return s.isEmpty() ? QString() : s;
}

// The lines of the order text file with the CP949 bytes of each; a byte-order mark names UTF-8
// or UTF-16 instead. A newline at the very end makes no further line.
struct TextLine {
    QString text;
    QByteArray bytes;
};
// Gives each line in two views, because some fields are cut by character and others by CP949 byte.
// A Hangul syllable is one character but two bytes: after ten of them, the next character is
// number 11 but starts at byte 21.
std::vector<TextLine> splitLines(const QByteArray& content) {
    std::vector<TextLine> out;
    const auto encoding = QStringConverter::encodingForData(content);
    QList<QByteArray> raw;
    if (encoding && *encoding != QStringConverter::System && *encoding != QStringConverter::Latin1) {
        QStringDecoder decode(*encoding);
        // Decoded as a whole before splitting, since in UTF-16 a newline takes two bytes and a
        // split of the raw bytes would tear characters apart.
        const QString all = decode(content);
        for (const QString& l : all.split(u'\n'))
            raw << cp949::encode(l);
    } else {
        raw = content.split('\n');
    }
    // Removes one empty piece only. A further blank line at the end stays and is refused by
    // ReadOrderText.
    if (!raw.isEmpty() && raw.last().isEmpty()) raw.removeLast();
    for (QByteArray& b : raw) {
        if (b.endsWith('\r')) b.chop(1);
        // The text is decoded from the same bytes even for a Unicode file, so both views show the
        // same content, including where CP949 had no code for a character.
        out.push_back({cp949::decode(b), b});
    }
    return out;
}

// Positions count from 1, as in the record description, so chars(line, 33, 9) covers columns 33 to
// 41. A line that ends earlier gives a shorter or empty field and no error.
QString chars(const QString& line, int pos, int width) {
    return clean(line.mid(pos - 1, width));
}
QString bytes(const QByteArray& line, int pos, int width) {
    return clean(cp949::field(line, pos, width));
}

// Tells the two record kinds apart: an order record has text in column 1, a book record starts
// with a blank.
bool blankStart(const QString& line) {
    return line.isEmpty() || line[0].unicode() <= 0x20;
}

} // namespace

QVariant RowValue(const Row& row, const QString& field) {
    // MATCH_YN has no member of its own; it is worked out from the row on each call, so it cannot
    // go stale.
    if (field == u"MATCH_YN") return row.matched() ? QStringLiteral("Y") : QStringLiteral("N");
    if (const auto t = textFields().constFind(field); t != textFields().constEnd()) return row.*(t.value());
    if (const auto n = numberFields().constFind(field); n != numberFields().constEnd())
        return row.*(n.value());
    return {};
}

ReadResult ReadOrderText(mw::Connection& db, const ReadRequest& rq, const QByteArray& content,
                         const Progress& progress) {
    ReadResult r;
    const QString& file = rq.fileName;
    const std::vector<TextLine> lines = splitLines(content);
    if (lines.empty()) {
        r.message = file + QStringLiteral(":") + texts::noData;
        return r;
    }
    try {
        if (lines.size() < 5)
            throw BadInput(place(file, 5, QStringLiteral("14~20")) +
                           QStringLiteral(": 출판사코드 줄이 없습니다"));
        // Needed before any record, because the partner and book lookups below are limited to this
        // publisher.
        const QString oldPub = bytes(lines[4].bytes, 14, 7);
        const auto pub = exactlyOne(db, kPubSql,
                                    {{QStringLiteral("GRP_CODE"), rq.grpCode},
                                     {QStringLiteral("OLD_CODE"), emptyAsNull(oldPub)},
                                     {QStringLiteral("HELD"), emptyAsNull(rq.heldPub)}});
        if (!pub) {
            r.pubCode = QStringLiteral("xxxxx");
            r.message = texts::noPublisher;
            return r;
        }
        r.pubCode = pub->value(0).toString().trimmed();
        r.pubName = pub->value(1).toString().trimmed();

        std::optional<Row> header;
        for (size_t i = 6; i < lines.size(); ++i) {
            const int n = int(i) + 1;
            const TextLine& l = lines[i];
            if (clean(l.text).isEmpty())
                refuse(file, n, QStringLiteral("1"), QStringLiteral("빈 줄입니다"), QString());
            if (!blankStart(l.text)) {
                // The partner's old code takes columns 33 to 41, so a shorter record could cut it
                // and match a different partner.
                if (l.text.size() < 41)
                    refuse(file, n, QStringLiteral("1~41"), QStringLiteral("주문 레코드가 짧습니다"),
                           clean(l.text));
                Row h;
                // The two numbers overlap: chkNo is columns 1 to 15 and ordNo columns 2 to 15, so
                // ordNo is chkNo without its first character.
                h.chkNo = chars(l.text, 1, 15);
                h.ordNo = chars(l.text, 2, 14);
                h.ordDate = chars(l.text, 16, 10);
                h.slipDate = StripUpper(h.ordDate, QStringLiteral("-"));
                h.oldCode = chars(l.text, 33, 9);
                h.salType = bytes(l.bytes, 52, 4);
                h.outType = bytes(l.bytes, 57, 4);
                const QString area = cp949::field(l.bytes, 62, 200);
                // The area holds a remark and the partner's name, split by a semicolon and one
                // more character: "memo; shop" has semi at 4, so the remark is "memo" and the name
                // starts at 6 with "shop".
                const qsizetype semi = area.indexOf(u';');
                h.comments = clean(semi < 0 ? QString() : area.left(semi));
                h.custName = clean(area.mid(semi + 2, 50));
                const auto cust = exactlyOne(db, kTextCustSql,
                                             {{QStringLiteral("PUB_CODE"), r.pubCode},
                                              {QStringLiteral("CODE"), emptyAsNull(h.oldCode)}});
                h.custYn = cust ? QStringLiteral("Y") : QStringLiteral("N");
                h.custCode = cust ? cust->value(0).toString() : texts::custPlaceholder;
                // An unknown partner is counted once for its order record, however many book
                // records follow.
                if (!cust) ++r.unmatched;
                // Stays in force until the next order record, so each book record below belongs to
                // the last header read.
                header = h;
            } else {
                if (!header)
                    refuse(file, n, QStringLiteral("1"),
                           QStringLiteral("주문 레코드 없이 도서 레코드가 있습니다"), clean(l.text));
                const int lineNo =
                    int(number(chars(l.text, 1, 5), true, file, n, QStringLiteral("1~5(라인번호)")));
                const QString barCode = bytes(l.bytes, 6, 15);
                const double qty =
                    number(bytes(l.bytes, 23, 8), true, file, n, QStringLiteral("23~30(부수)"));
                const double price =
                    number(bytes(l.bytes, 31, 10), false, file, n, QStringLiteral("31~40(정가)"));
                const QString rateText = bytes(l.bytes, 41, 5);
                const double rate = number(rateText, false, file, n, QStringLiteral("41~45(출고율)"));
                const double amt =
                    number(bytes(l.bytes, 48, 11), false, file, n, QStringLiteral("48~58(금액)"));
                const auto book = exactlyOne(db, kTextBookSql,
                                             {{QStringLiteral("PUB_CODE"), r.pubCode},
                                              {QStringLiteral("PRICE"), price},
                                              {QStringLiteral("CODE"), emptyAsNull(barCode)}});
                if (!book) ++r.unmatched;
                // Repeated lines of one book at one price and rate in one order are one row; copies
                // at another price stay a row of their own. The key's parts are compared whole, so
                // that no code can stand for the start of a longer one.
                auto same = std::find_if(r.rows.begin(), r.rows.end(), [&](const Row& x) {
                    // The rate is compared as text, so "60" and "60.0" stay separate rows. Price
                    // and rate are equal in a match, so the existing row's net price also holds
                    // for the new copies.
                    return x.chkNo.compare(header->chkNo, Qt::CaseInsensitive) == 0 && x.price == price &&
                           x.barCode.compare(barCode, Qt::CaseInsensitive) == 0 &&
                           x.rateText.compare(rateText, Qt::CaseInsensitive) == 0;
                });
                if (same != r.rows.end()) {
                    // Two more copies on a row of 3 with a net price of 6000 make the quantity 5
                    // and add 12000 to the amount.
                    same->qty += qty;
                    same->amt += qty * same->outPrice;
                } else {
                    Row row = *header;
                    if (lineNo != 1) {
                        row.ordDate.clear();
                        row.dordNo.clear();
                    } else {
                        row.dordNo = header->ordNo;
                    }
                    row.bookYn = book ? QStringLiteral("Y") : QStringLiteral("N");
                    row.goodCode = book ? book->value(0).toString() : texts::bookPlaceholder;
                    row.barCode = barCode;
                    row.bookName = bytes(l.bytes, 82, 100);
                    row.price = price;
                    row.qty = qty;
                    row.outRate = rate;
                    row.amt = amt;
                    row.rateText = rateText;
                    row.slipNum = header->chkNo + barCode + rateText;
                    row.outPrice = orders::NetPrice(price, rate);
                    r.rows.push_back(row);
                }
            }
            if (progress) progress(int(i), int(lines.size()));
        }
    } catch (const BadInput& e) {
        // A file is taken whole or not at all, so rows read before the bad line must not stay.
        r.rows.clear();
        r.message = e.message();
        return r;
    }
    if (r.rows.empty()) {
        // The publisher line and nothing after it: no order was read.
        r.message = file + QStringLiteral(":") + texts::noData;
        return r;
    }
    // Brings the lines of one order together even if its records were spread over the file. Being
    // stable, the sort keeps the file's order within an order.
    std::stable_sort(r.rows.begin(), r.rows.end(),
                     [](const Row& a, const Row& b) { return a.chkNo < b.chkNo; });
    r.ok = true;
    return r;
}

namespace {

// Counts in letters without a zero, hence the minus 1 in both steps: 0 gives "A", 21 gives "V",
// and 26 gives "AA". The suffix is part of the result.
QString columnName(int column) { // 0-based
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QStringLiteral("열");
}

} // namespace

// Handles the registration layout and the two plain sheet layouts in one loop over the rows after
// the heading. A change in the key column starts a new order. Plain sheets take the price from the
// book master, registration sheets take it from the sheet and also look up a partner per order.
ReadResult ReadOrderSheet(mw::Connection& db, const ReadRequest& rq, const workbook::Sheet& sheet,
                          const Progress& progress) {
    ReadResult r;
    r.caption = QStringLiteral("오류");
    const QString& file = rq.fileName;
    const bool registration = rq.layout == Layout::Registration;
    const int keyColumn = registration ? 2 : 0;
    // The highest column read below: cell(22) for registration, cell(11) otherwise. Reading a
    // further column means raising this number.
    const int needed = registration ? 22 : 11;
    // Rows can differ in length, so the widest one decides whether the sheet has the right layout.
    int widest = 0;
    for (const QStringList& cells : sheet.rows)
        widest = std::max(widest, int(cells.size()));
    if (sheet.rowCount() < 2 || sheet.cell(1, keyColumn).trimmed().isEmpty()) {
        r.message = file + QStringLiteral(":") + texts::noData;
        return r;
    }
    if (widest < needed) {
        // The message template has its own column suffix, so chopped(1) takes off the one from
        // columnName: "V열" becomes "V".
        r.message = file + QStringLiteral(": 열 수가 맞지 않습니다 (%1 열까지 있어야 하는데 %2 열입니다)")
                               .arg(columnName(needed - 1).chopped(1))
                               .arg(widest);
        return r;
    }
    // Declared outside the try block so that the handler can name the order at which reading
    // stopped.
    QString current;
    QString previous = QStringLiteral("xxxx");
    int lineCounter = 0;
    std::optional<QVariantList> cust;
    try {
        for (int i = 1; i < sheet.rowCount(); ++i) {
            const int n = i + 1;
            // Takes a column number from 1, while columnName counts from 0. That is why cell(3) is
            // reported as columnName(2), column C.
            auto cell = [&](int c) { return sheet.cell(i, c - 1).trimmed(); };
            current = cell(keyColumn + 1);
            // The first row without an order number ends the data; rows after it are not read even
            // if they are filled.
            if (current.isEmpty()) break;
            if (current != previous) {
                lineCounter = 0;
                previous = current;
                if (registration) {
                    // Looked up on the first row of an order only, and the answer serves its
                    // remaining rows. The partner code in column 21 of those later rows does not
                    // change the match.
                    cust = exactlyOne(db, kRegCustSql,
                                      {{QStringLiteral("PUB_CODE"), rq.pubCode},
                                       {QStringLiteral("CODE"), emptyAsNull(cell(21))}});
                    if (!cust) ++r.unmatched;
                }
            }
            ++lineCounter;
            Row row;
            row.ordNo = current;
            if (lineCounter == 1) row.dordNo = current;
            if (!registration) {
                row.bookName = cell(2);
                row.qty = number(cell(3), true, file, n, columnName(2) + QStringLiteral("(부수)"));
                row.takName = cell(4);
                row.takPost = cell(5);
                row.bigo = cell(6);
                row.takHp = cell(7);
                row.takTel = cell(8);
                row.barCode = cell(11);
                row.slipNum = current + row.barCode;
                const auto book = exactlyOne(db, kSheetBookSql,
                                             {{QStringLiteral("PUB_CODE"), rq.pubCode},
                                              {QStringLiteral("CODE"), emptyAsNull(row.barCode)}});
                row.bookYn = book ? QStringLiteral("Y") : QStringLiteral("N");
                // An unmatched book gets price 0 and an empty code here; its "N" flag is what
                // stops the save.
                row.price = book ? book->value(0).toDouble() : 0;
                row.goodCode = book ? book->value(1).toString() : QString();
                if (!book) ++r.unmatched;
            } else {
                // This value is for the grid. saveAll does not read it and dates registration
                // slips by the context's slipDate.
                if (lineCounter == 1) row.trxDate = current.left(8);
                row.custYn = cust ? QStringLiteral("Y") : QStringLiteral("N");
                row.custCode = cust ? cust->value(0).toString() : texts::custPlaceholder;
                row.custName = cust ? cust->value(1).toString() : QString();
                row.oldCode = cell(21);
                row.bookName = cell(5);
                row.barCode = cell(6);
                const double price =
                    number(cell(12), false, file, n, columnName(11) + QStringLiteral("(정가)"));
                row.qty = number(cell(13), true, file, n, columnName(12) + QStringLiteral("(부수)"));
                row.amt = row.qty * price;
                row.takName = cell(14);
                row.takPost = cell(15);
                row.bigo = cell(16);
                row.takTel = cell(18);
                row.takHp = cell(19);
                row.comments = cell(20);
                const QString charge = cell(22);
                // A blank charge means none. The other numeric cells have no such exception:
                // blank, they are refused as not a number.
                row.deliveryAmt = charge.isEmpty() ? 0
                                                   : number(charge, false, file, n,
                                                            columnName(21) + QStringLiteral("(배송비)"));
                row.outType = QStringLiteral("01");
                const auto book = exactlyOne(db, kRegBookSql,
                                             {{QStringLiteral("PUB_CODE"), rq.pubCode},
                                              {QStringLiteral("CODE"), emptyAsNull(row.barCode)}});
                row.bookYn = book ? QStringLiteral("Y") : QStringLiteral("N");
                row.goodCode = book ? book->value(1).toString() : QString();
                row.price = book ? price : 0;
                row.outRate = book ? 100 : 0;
                // The slip's amounts follow the net unit price: at rate 100 it is the price.
                row.outPrice = book ? price : 0;
                if (!book) ++r.unmatched;
            }
            r.rows.push_back(row);
            if (progress) progress(i, sheet.rowCount() - 1);
        }
    } catch (const BadInput& e) {
        r.rows.clear();
        r.message = texts::sheetError.arg(current) + u'\n' + e.message();
        return r;
    }
    // Puts the lines of each order together for saveAll. Registration rows keep the sheet's order,
    // so there an order number that returns after another one opens a further slip.
    if (!registration)
        std::stable_sort(r.rows.begin(), r.rows.end(),
                         [](const Row& a, const Row& b) { return a.ordNo < b.ordNo; });
    r.ok = true;
    return r;
}

ReadResult LoadImportFile(mw::Connection& db, const ReadRequest& rq, const QString& path,
                          const Progress& progress) {
    // Works on a copy, because the file name may have to be filled in from the path for the
    // messages.
    ReadRequest named = rq;
    if (named.fileName.isEmpty()) named.fileName = QFileInfo(path).fileName();
    if (rq.layout == Layout::OrderText) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            ReadResult r;
            r.message = named.fileName + QStringLiteral(": ") + f.errorString();
            return r;
        }
        return ReadOrderText(db, named, f.readAll(), progress);
    }
    workbook::Sheet sheet;
    // Only the reading of the workbook is covered. A database error in either reader goes on to
    // the caller as an exception.
    try {
        sheet = workbook::ReadActiveSheet(path);
    } catch (const mw::DxError& e) {
        ReadResult r;
        r.message = e.message();
        return r;
    }
    return ReadOrderSheet(db, named, sheet, progress);
}

// Checks all partners before any book and returns the index of the first row at fault, so the
// caller can go to it; -1 means no particular row. An empty Refusal lets the save go on. The plain
// sheets skip the partner check because their partner comes from SaveContext.
Refusal CheckBeforeSave(const std::vector<Row>& rows, Layout layout) {
    if (rows.empty()) return {texts::noRows, -1};
    const bool registration = layout == Layout::Registration;
    if (layout == Layout::OrderText || registration) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].custYn == u"N")
                return {registration ? texts::custUnmatched : texts::custMissing, int(i)};
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].bookYn == u"N") return {registration ? texts::bookUnmatched : texts::bookMissing, int(i)};
    return {};
}

// Gives 90 only when the partner is the site's configured one. Two empty codes are equal but still
// give 0, so a missing setting grants no rate.
double BelkoRate(const QString& custCode, const QString& siteCustCode) {
    return !custCode.isEmpty() && custCode == siteCustCode ? 90 : 0;
}

namespace {

// The procedures report failure in ERR_MSG rather than by an exception alone. Callers must compare
// the text with "OK"; anything else is an error to show.
QString call(mw::StoredProc& p) {
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

struct LineValues {
    double price, qty, rate, amt, outPrice;
};

LineValues lineValues(const Row& row, const SaveContext& c) {
    switch (c.layout) {
    case Layout::BelkoSheet: {
        // Rate 0 means no rate applies, so net price and amount are both sent as 0. With a net
        // price of 9000, 3 copies give an amount of 27000.
        const double net = c.rate == 0 ? 0 : orders::NetPrice(row.price, c.rate);
        return {row.price, row.qty, c.rate, net * row.qty, net};
    }
    case Layout::ListedSheet:
        // Only price and quantity are sent for a listed sheet; rate, amount and net price go as 0.
        return {row.price, row.qty, 0, 0, 0};
    default:
        return {row.price, row.qty, row.outRate, row.amt, row.outPrice};
    }
}

// The whole run; the caller rolls back unless it returns ok.
SaveResult saveAll(mw::Connection& db, const std::vector<Row>& rows, const SaveContext& c,
                   const Progress& progress) {
    // Walks the rows once, with a header at each new order number and a confirm for the slip
    // before it. For orders A, A, B: header A, two lines, confirm A at index 2, header B, one
    // line, confirm B after the loop. Each failure returns at once and leaves the rollback to
    // SaveImport.
    SaveResult r;
    const bool registration = c.layout == Layout::Registration;
    const bool sheet = c.layout == Layout::BelkoSheet || c.layout == Layout::ListedSheet;
    mw::StoredProc hdr(&db, registration ? QStringLiteral("DX_TRX_HDR_LINK_INS_NEW")
                                         : QStringLiteral("DX_TRX_HDR_LINK_INS"));
    mw::StoredProc comp(&db, QStringLiteral("DX_TRX_HDR_COMP_TR"));
    // "x" marks that no slip is open yet, so the first order is not preceded by a confirm.
    QString previous = QStringLiteral("x"), headerId, trxNum, trxDate;
    // A slip's lines go to the server together once the slip is complete.
    orders::SlipLines lines(db);
    auto confirm = [&](size_t done) {
        // The lines must be on the server before the completing procedure runs for their header.
        if (const QString err = lines.write(); err != u"OK") return err;
        comp.clearParams();
        comp.addParam(QStringLiteral("P_HEADER_ID"), headerId);
        comp.addParam(QStringLiteral("P_EMP_NO"), c.userId);
        comp.addParam(QStringLiteral("P_GRP_CODE"), c.grpCode);
        comp.addParam(QStringLiteral("P_COMP_YN"), c.compYn);
        const QString err = call(comp);
        // Reported only when a slip is complete, so done counts rows up to the end of that slip.
        if (err == u"OK" && progress) progress(int(done), int(rows.size()));
        return err;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QString ordNo = row.ordNo.trimmed();
        if (ordNo != previous) {
            if (previous != u"x") {
                // Must come before the new header is created: confirm uses headerId and the
                // collected lines, and both are replaced below.
                if (const QString err = confirm(i); err != u"OK") return {false, err, {}, r.slips};
            }
            previous = ordNo;
            // The slip date has three sources: the context for registration, the first 8
            // characters of the order number for the plain sheets, and the order record for the
            // text file.
            trxDate = registration ? c.slipDate : sheet ? ordNo.left(8) : row.slipDate;
            if (registration && !IsValidYmd(trxDate))
                return {false, texts::badSlipDate.arg(trxDate), {}, r.slips};
            // hdr is reused for each slip, so the parameters of the one before must be cleared.
            hdr.clearParams();
            hdr.addParam(QStringLiteral("P_TRX_DATE"), trxDate);
            hdr.addParam(QStringLiteral("P_PUB_CODE"), c.pubCode);
            hdr.addParam(QStringLiteral("P_ORDER_NO"), ordNo);
            // Header values come from the order's first row; what later rows say about partner,
            // receiver or comments is not sent. A plain sheet has one partner for the whole file.
            hdr.addParam(QStringLiteral("P_CUST_CODE"), sheet ? c.custCode : row.custCode);
            hdr.addParam(QStringLiteral("P_OUT_TYPE"), c.layout == Layout::BelkoSheet ? QStringLiteral("위탁")
                                                       : c.layout == Layout::ListedSheet ? c.outType
                                                                                         : row.outType);
            hdr.addParam(QStringLiteral("P_SAL_TYPE"),
                         c.layout == Layout::OrderText ? row.salType : QStringLiteral("택배"));
            hdr.addParam(QStringLiteral("P_COMMENTS"), sheet ? QString() : row.comments);
            // The text layout carries no receiver, so its delivery fields are sent empty.
            const bool deli = c.layout != Layout::OrderText;
            hdr.addParam(QStringLiteral("P_DELI_NAME"), deli ? row.takName : QString());
            hdr.addParam(QStringLiteral("P_DELI_TEL"), deli ? row.takTel : QString());
            hdr.addParam(QStringLiteral("P_DELI_HP"), deli ? row.takHp : QString());
            hdr.addParam(QStringLiteral("P_DELI_ADDR"), deli ? row.bigo : QString());
            hdr.addParam(QStringLiteral("P_DELI_POST"), deli ? row.takPost : QString());
            hdr.addParam(QStringLiteral("P_EMP_NO"), c.userId);
            if (registration) hdr.addParam(QStringLiteral("P_DELIVERY_AMT"), row.deliveryAmt);
            // Checked before the results are read, since the slip number and header id count only
            // after an "OK".
            if (const QString err = call(hdr); err != u"OK") return {false, err, {}, r.slips};
            trxNum = hdr.paramByName(QStringLiteral("R_TRX_NUM")).toString();
            headerId = hdr.paramByName(QStringLiteral("R_HEADER_ID")).toString();
            ++r.slips;
            lines.start(headerId, c.pubCode, trxDate, trxNum, c.userId);
        }
        const LineValues v = lineValues(row, c);
        lines.add(row.goodCode, v.price, v.qty, v.rate, v.amt, v.outPrice);
    }
    // No change of order number follows the last slip, so it is confirmed here. Without this its
    // lines would not be written. With no rows at all nothing is confirmed and the result is ok
    // with 0 slips.
    if (previous != u"x") {
        if (const QString err = confirm(rows.size()); err != u"OK") return {false, err, {}, r.slips};
    }
    r.ok = true;
    return r;
}

} // namespace

SaveResult SaveImport(mw::Connection& db, const std::vector<Row>& rows, const SaveContext& context,
                      const Progress& progress) {
    // A transaction left open on this connection is undone first, together with its unsaved
    // changes, so that the commit below covers this import alone. Callers must commit their own
    // work before they come here.
    if (db.inTransaction()) db.rollBack();
    db.startTransaction();
    SaveResult r;
    try {
        r = saveAll(db, rows, context, progress);
    } catch (const mw::DxError& e) {
        // A database error becomes a result with its message as detail. Any other exception is
        // passed on, but only after the rollback, so the connection is not left inside the
        // transaction.
        db.rollBack();
        return {false, texts::saveError, e.message(), 0};
    } catch (...) {
        db.rollBack();
        throw;
    }
    if (!r.ok) {
        db.rollBack();
        // Slips counted before the failure were just rolled back, so the caller must not be told
        // of them.
        r.slips = 0;
        return r;
    }
    db.commit();
    return r;
}

} // namespace dx::imports
