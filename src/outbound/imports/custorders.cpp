/*
 * Turns an order workbook into matched order lines, and the grid's rows into outbound slips.
 * ReadOrderBook parses the sheet and resolves customers and books with one query each; FillLines
 * copies the result into a dataset whose fields OpenLines defines. Fields such as ORD_NO,
 * CUST_CODE and GOOD_CODE carry the order number and the resolved codes on to the save.
 * SaveOrderBook owns the transaction and leaves the writing to writeAll, which makes a slip of
 * each run of rows with the same ORD_NO. The save does not look at the match flags, so
 * FirstUnmatched has to be asked beforehand.
 */
#include "outbound/imports/custorders.h"

#include "core/helpers.h"
#include "core/typednumber.h"
#include "outbound/imports/linklines.h"
#include "outbound/orderprices.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"
#include "platform/workbook/workbookreader.h"

#include <QHash>
#include <QSet>
#include <QtNumeric>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace dx::custorders {

namespace {

// Workbook columns, 0-based.
enum Col {
    // cOrdNo is column A and cQty, 10, is column K. Columns 4, 6, 13 and 14 are not read.
    cOrdNo = 0, cOldCode = 1, cCustName = 2, cDate = 3, cOutType = 5, cBarCode = 7, cBookName = 8,
    cPrice = 9, cQty = 10, cRate = 11, cAmt = 12, cTakName = 15, cTakHp = 16, cTakTel = 17, cTakPost = 18,
    cAddress = 19, cNote1 = 20, cNote2 = 21,
};

// The default count of 0 stands for a code that was not found: QHash::value returns such a Match,
// and it fails the count == 1 test just as a duplicate does.
struct Match {
    QString code;
    qint64 count = 0;
};

// code -> (the one match, how many rows carry it) for every code asked, in one query.
QHash<QString, Match> matches(mw::Connection& db, const QString& sql, const QString& pubCode, const QStringList& codes) {
    QHash<QString, Match> out;
    // With no codes to ask for, the query is skipped.
    if (codes.isEmpty()) return out;
    mw::Query q(&db);
    q.setSql(sql);
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("CODES"), codes);
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.insert(q.fieldByName(QStringLiteral("KEY_CODE")).asString(),
                   {q.fieldByName(QStringLiteral("MATCH_CODE")).asString(), q.fieldByName(QStringLiteral("N")).asInteger()});
    return out;
}

// MIN is there to give one code per group. It is used only when N is 1, where it is the one
// partner's code; two partners sharing an old code give N = 2, and the customer counts as
// unmatched instead of being picked by chance.
const QString partnerSql = QStringLiteral(
    "SELECT OLD_CODE AS KEY_CODE, MIN(CUST_CODE) AS MATCH_CODE, COUNT(*)::int AS N FROM DX_CUST_MST"
    " WHERE PUB_CODE = :PUB_CODE AND OLD_CODE = ANY(:CODES) GROUP BY OLD_CODE");
// The same rule for books: a barcode carried by two books of the publisher matches neither.
const QString bookSql = QStringLiteral(
    "SELECT BAR_CODE AS KEY_CODE, MIN(GOOD_CODE) AS MATCH_CODE, COUNT(*)::int AS N FROM DX_GOOD_MST"
    " WHERE PUB_CODE = :PUB_CODE AND BAR_CODE = ANY(:CODES) GROUP BY BAR_CODE");

// Gives -1 when the dataset has no field of that name.
int columnOf(const mw::Dataset& rows, const QString& name) {
    return int(rows.fieldNames().indexOf(name));
}

// A refusal comes back as text in ERR_MSG. Callers accept OK alone, so an empty text is a failure
// too.
QString errOf(mw::StoredProc& p) {
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

} // namespace

// Works in two passes. The first reads the sheet and gathers the codes; the second, after the two
// queries, puts the matches into the lines. Between them custCode holds the customer's old code.
ReadResult ReadOrderBook(mw::Connection& db, const workbook::Sheet& sheet, const QString& pubCode) {
    ReadResult r;
    auto cell = [&](int row, int col) { return sheet.cell(row, col).trimmed(); };
    QSet<QString> oldCodes, barCodes;
    // A filler that differs from the first order number, so that the first line read opens an
    // order.
    QString current = QStringLiteral("xxxx");
    QString orderDate, orderOld;
    // Index 0 is the heading row. Index 1 is row 2 of the sheet, hence the + 1 in sheetRow.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        OrderLine l;
        l.sheetRow = row + 1;
        l.ordNo = cell(row, cOrdNo);
        if (l.ordNo.isEmpty()) break;
        l.oldCode = cell(row, cOldCode);
        // This test stands before the order change below, so a skipped row never opens an order;
        // the next row with a customer code does.
        if (l.oldCode.isEmpty()) continue;
        // Only neighbouring rows form an order: the numbers A, A, B, A give three orders, the last
        // with its own date and customer. A date written yyyy/mm/dd becomes yyyymmdd.
        if (l.ordNo != current) {
            current = l.ordNo;
            l.firstOfOrder = true;
            orderDate = cell(row, cDate).remove(u'/');
            orderOld = l.oldCode;
        }
        // Every line of an order goes to the customer of its first line.
        l.trxDate = orderDate;
        // The name, like oldCode, is the line's own, so the grid may show another customer on a
        // later line while the match follows the order's first line.
        l.custName = cell(row, cCustName);
        l.barCode = cell(row, cBarCode);
        l.bookName = cell(row, cBookName);
        l.outType = cell(row, cOutType);
        l.takName = cell(row, cTakName);
        l.takHp = cell(row, cTakHp);
        l.takTel = cell(row, cTakTel);
        l.takPost = cell(row, cTakPost);
        l.address = cell(row, cAddress);
        l.comments = cell(row, cNote1) + u' ' + cell(row, cNote2);
        const auto qty = ParseTypedNumber(cell(row, cQty));
        const auto amt = ParseTypedNumber(cell(row, cAmt));
        const auto price = ParseTypedNumber(cell(row, cPrice));
        const auto rate = ParseTypedNumber(cell(row, cRate));
        // Every line needs a readable quantity and amount, whether or not its book is known. The
        // first that lacks one ends the reading.
        if (!qty || !amt) {
            r.badRow = l.sheetRow;
            r.badOrder = current;
            break;
        }
        l.qty = *qty;
        l.amt = *amt;
        // The price and rate are checked once the book is known to match.
        l.price = price.value_or(qQNaN());
        // NaN marks a price or rate that could not be read, since 0 may be a real value. The
        // second pass either rejects it or sets it to 0, so no NaN is left in the lines returned.
        l.outRate = rate.value_or(qQNaN());
        // The sets ask for each code once, however many lines carry it. The customer added is that
        // of the order's first line, the same one stored in custCode below.
        oldCodes.insert(orderOld);
        barCodes.insert(l.barCode);
        l.custCode = orderOld; // resolved below
        r.lines.push_back(std::move(l));
    }
    if (r.badRow > 0) {
        // Drops the lines read before the bad row, and returns before any query is run.
        r.lines.clear();
        return r;
    }

    const auto partners = matches(db, partnerSql, pubCode, QStringList(oldCodes.begin(), oldCodes.end()));
    const auto books = matches(db, bookSql, pubCode, QStringList(barCodes.begin(), barCodes.end()));
    for (OrderLine& l : r.lines) {
        const Match p = partners.value(l.custCode);
        if (p.count == 1) {
            l.custYn = QStringLiteral("Y");
            l.custCode = p.code;
        } else {
            // Counted once an order: an order of three lines with an unknown customer and two
            // unknown books adds 1 + 2 = 3 to unmatched.
            l.custCode = texts::unmatchedCust;
            if (l.firstOfOrder) ++r.unmatched;
        }
        const Match b = books.value(l.barCode);
        if (b.count == 1) {
            // Only a matched book needs its price, rate and copies. A quantity of 0 has to be
            // caught here because the amount is divided by it below.
            if (std::isnan(l.price) || std::isnan(l.outRate) || l.qty == 0) {
                r.badRow = l.sheetRow;
                r.badOrder = l.ordNo;
                r.lines.clear();
                return r;
            }
            l.bookYn = QStringLiteral("Y");
            l.goodCode = b.code;
            // The unit price comes from the amount and not from price and rate: an amount of 27000
            // for 3 copies gives 9000.
            l.outPrice = orders::RoundHalfEven(l.amt / l.qty);
        } else {
            l.goodCode.clear();
            // Clears the figures of a line without a book, including any NaN left by the first
            // pass.
            l.price = l.outRate = l.outPrice = 0;
            ++r.unmatched;
        }
    }
    return r;
}

// Closes the dataset, defines its fields and opens it without rows. It serves both to set the
// dataset up and to empty it.
void OpenLines(mw::Dataset& rows) {
    using T = mw::FieldType;
    rows.close();
    std::vector<mw::FieldDef> defs;
    for (const char* s : {"DORD_NO", "TRX_DATE", "CUST_YN", "OLD_CODE", "CUST_NAME", "BOOK_YN", "BAR_CODE",
                          "BOOK_NAME"})
        defs.push_back({QString::fromLatin1(s), T::String, 0});
    for (const char* n : {"PRICE", "QTY", "OUT_RATE", "AMT"})
        defs.push_back({QString::fromLatin1(n), T::Float, 0});
    for (const char* s : {"ORD_TAK_NAME", "ORD_TAK_HP", "ORD_TAK_TEL", "ORD_TAK_POST", "ORD_BIGO", "COMMENTS",
                          "ORD_NO", "CUST_CODE", "GOOD_CODE"})
        defs.push_back({QString::fromLatin1(s), T::String, 0});
    defs.push_back({QStringLiteral("OUT_PRICE"), T::Float, 0});
    defs.push_back({QStringLiteral("OUT_TYPE"), T::String, 0});
    defs.push_back({QStringLiteral("SHEET_ROW"), T::Integer, 0});
    // "N" when the customer or the book did not match: what the grid is filtered by.
    defs.push_back({QStringLiteral("MATCH_YN"), T::String, 0});
    rows.setFieldDefs(defs);
    rows.open();
}

void FillLines(mw::Dataset& rows, const std::vector<OrderLine>& lines) {
    OpenLines(rows);
    // Each field looked up by its name once, not at every cell.
    std::unordered_map<std::string_view, mw::Field*> fields;
    auto set = [&](const char* name, const QVariant& v) {
        // A reference into the map: the slot is null at a field's first use and is filled by the
        // next line. The string_view keys point to string literals, so they outlive the map.
        mw::Field*& f = fields[name];
        if (!f) f = &rows.fieldByName(QString::fromLatin1(name));
        f->setValue(v);
    };
    for (const OrderLine& l : lines) {
        rows.append();
        // Number and date appear on the order's first row only, which makes the orders easy to
        // tell apart in the grid. ORD_NO is set on every row below, and the save groups by that.
        if (l.firstOfOrder) {
            set("DORD_NO", l.ordNo);
            set("TRX_DATE", l.trxDate);
        }
        set("CUST_YN", l.custYn);
        set("OLD_CODE", l.oldCode);
        set("CUST_NAME", l.custName);
        set("BOOK_YN", l.bookYn);
        set("BAR_CODE", l.barCode);
        set("BOOK_NAME", l.bookName);
        set("PRICE", l.price);
        set("QTY", l.qty);
        set("OUT_RATE", l.outRate);
        set("AMT", l.amt);
        set("ORD_TAK_NAME", l.takName);
        set("ORD_TAK_HP", l.takHp);
        set("ORD_TAK_TEL", l.takTel);
        set("ORD_TAK_POST", l.takPost);
        set("ORD_BIGO", l.address);
        set("COMMENTS", l.comments);
        set("ORD_NO", l.ordNo);
        set("CUST_CODE", l.custCode);
        set("GOOD_CODE", l.goodCode);
        set("OUT_PRICE", l.outPrice);
        set("OUT_TYPE", l.outType);
        set("SHEET_ROW", l.sheetRow);
        set("MATCH_YN", l.custYn == u"Y" && l.bookYn == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"));
        rows.post();
    }
    // Appending leaves the dataset on its last row, so it is moved back to the top.
    rows.first();
}

// The result is a 0-based position among all rows, whatever the grid filters. Any value but Y, an
// empty one included, counts as unmatched.
int FirstUnmatched(const mw::Dataset& rows, bool custColumn) {
    const int c = columnOf(rows, custColumn ? QStringLiteral("CUST_YN") : QStringLiteral("BOOK_YN"));
    for (int i = 0; i < rows.recordCount(); ++i)
        if (rows.valueAt(i, c).toString() != u"Y") return i;
    return -1;
}

namespace {

// Stops at the first refusal and returns it in message with ok still false. It neither commits nor
// rolls back; slips already written are left for SaveOrderBook to undo.
SaveResult writeAll(mw::Connection& db, const QString& pubCode, const QString& compYn, const mw::Dataset& rows,
                    const QString& userId, const QString& grpCode, const std::function<void(int, int)>& progress) {
    SaveResult r;
    const QStringList names = rows.fieldNames();
    auto v = [&](int row, const char* name) { return rows.valueAt(row, int(names.indexOf(QString::fromLatin1(name)))); };
    auto s = [&](int row, const char* name) { return v(row, name).toString(); };
    QString headerId, trxNum, trxDate;
    // Takes headerId by reference, so it closes the slip opened last and has to run before the
    // next header replaces that id.
    auto close = [&]() {
        mw::StoredProc comp(&db, QStringLiteral("DX_TRX_HDR_COMP_TR"));
        comp.addParam(QStringLiteral("P_HEADER_ID"), headerId);
        comp.addParam(QStringLiteral("P_EMP_NO"), userId);
        comp.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
        comp.addParam(QStringLiteral("P_COMP_YN"), compYn);
        return errOf(comp);
    };
    // The value x means that no slip is open yet, so the first row has nothing to finish.
    QString previous = QStringLiteral("x");
    const int total = rows.recordCount();
    // A slip's lines go to the server together once the slip is complete.
    orders::SlipLines lines(db);
    // Order matters: the lines are written, then the slip is closed, then progress is told, each
    // only if the step before gave OK. With orders of 2 and 3 rows, progress gets 2 of 5 and then
    // 5 of 5.
    auto finish = [&](int done) {
        QString err = lines.write();
        if (err == u"OK") err = close();
        if (err == u"OK" && progress) progress(done, total);
        return err;
    };
    for (int i = 0; i < total; ++i) {
        // A slip is finished when the first row of the next order is met, and only then is the new
        // header inserted.
        if (s(i, "ORD_NO") != previous) {
            if (previous != u"x")
                if (const QString err = finish(i); err != u"OK") {
                    r.message = err;
                    return r;
                }
            previous = s(i, "ORD_NO");
            // The date can be edited in the grid, so slashes are removed again and the result must
            // be eight characters that form a real date.
            trxDate = s(i, "TRX_DATE").remove(u'/');
            if (trxDate.size() != 8 || !IsValidYmd(trxDate)) {
                r.message = texts::badDate(trxDate);
                return r;
            }
            // The header takes its values from the order's first row; what later rows hold in
            // these fields is not used.
            mw::StoredProc hdr(&db, QStringLiteral("DX_TRX_HDR_LINK_INS"));
            hdr.addParam(QStringLiteral("P_TRX_DATE"), trxDate);
            hdr.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
            hdr.addParam(QStringLiteral("P_ORDER_NO"), previous);
            hdr.addParam(QStringLiteral("P_CUST_CODE"), s(i, "CUST_CODE"));
            hdr.addParam(QStringLiteral("P_OUT_TYPE"), s(i, "OUT_TYPE"));
            hdr.addParam(QStringLiteral("P_SAL_TYPE"), QStringLiteral("택배"));
            hdr.addParam(QStringLiteral("P_COMMENTS"), s(i, "COMMENTS"));
            hdr.addParam(QStringLiteral("P_DELI_NAME"), s(i, "ORD_TAK_NAME"));
            hdr.addParam(QStringLiteral("P_DELI_TEL"), s(i, "ORD_TAK_TEL"));
            hdr.addParam(QStringLiteral("P_DELI_HP"), s(i, "ORD_TAK_HP"));
            hdr.addParam(QStringLiteral("P_DELI_ADDR"), s(i, "ORD_BIGO"));
            hdr.addParam(QStringLiteral("P_DELI_POST"), s(i, "ORD_TAK_POST"));
            hdr.addParam(QStringLiteral("P_EMP_NO"), userId);
            if (const QString err = errOf(hdr); err != u"OK") {
                r.message = err;
                return r;
            }
            // The procedure hands out the slip's number and id. The lines need both, and closing
            // the slip needs the id.
            trxNum = hdr.paramByName(QStringLiteral("R_TRX_NUM")).toString();
            headerId = hdr.paramByName(QStringLiteral("R_HEADER_ID")).toString();
            r.headerIds << headerId;
            lines.start(headerId, pubCode, trxDate, trxNum, userId);
        }
        lines.add(s(i, "GOOD_CODE"), v(i, "PRICE").toDouble(), v(i, "QTY").toDouble(), v(i, "OUT_RATE").toDouble(),
                  v(i, "AMT").toDouble(), v(i, "OUT_PRICE").toDouble());
    }
    // No further row follows the last slip to trigger its finish, so it is done here. With no rows
    // at all the result is ok with 0 slips.
    if (total > 0)
        if (const QString err = finish(total); err != u"OK") {
            r.message = err;
            return r;
        }
    r.slips = int(r.headerIds.size());
    r.ok = true;
    return r;
}

} // namespace

SaveResult SaveOrderBook(mw::Connection& db, const QString& pubCode, const QString& compYn, const mw::Dataset& rows,
                         const QString& userId, const QString& grpCode, const std::function<void(int, int)>& progress) {
    // Discards a transaction still open on the connection, so the commit below covers these slips
    // alone. A caller must not have unsaved work of its own on db.
    if (db.inTransaction()) db.rollBack();
    db.startTransaction();
    SaveResult r;
    try {
        r = writeAll(db, pubCode, compYn, rows, userId, grpCode, progress);
    } catch (const std::exception& e) {
        // The failure may already have ended the transaction, so it is rolled back only if still
        // open. A fresh result is returned, so ids of slips that were undone do not get out.
        if (db.inTransaction()) db.rollBack();
        SaveResult failed;
        failed.message = texts::saveError;
        failed.detail = QString::fromUtf8(e.what());
        return failed;
    }
    // A refusal arrives as a result, not as an exception. Its message is kept, but the header ids
    // are dropped because the rollback has removed those slips.
    if (!r.ok) {
        db.rollBack();
        r.headerIds.clear();
        return r;
    }
    db.commit();
    return r;
}

} // namespace dx::custorders
