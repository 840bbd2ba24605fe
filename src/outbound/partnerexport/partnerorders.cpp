/*
 * Reads customer orders from a workbook sheet, checks their books against the partner's database
 * and writes them there as orders with items. ReadOrders turns the sheet into lines sorted by
 * order number, FillLines puts them into a dataset, and SaveOrders writes that dataset in one
 * transaction. Both FillLines and writeAll recognise a new order by a change of number from one
 * row to the next, so the sorting must come before them. Database errors inside the helpers are
 * thrown as exceptions; SaveOrders turns them into a result, while ReadOrders lets them through.
 * PartnerSession owns the named connection used for all of this.
 */
#include "outbound/partnerexport/partnerorders.h"

#include "core/settings.h"
#include "core/typednumber.h"
#include "platform/middleware/dataset.h"
#include "platform/workbook/workbookreader.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <stdexcept>

namespace dx::partnerorders {

namespace {

// Column positions count from 0, so the bar code at 10 is the eleventh column. Positions 8 and 9
// are not read.
enum Col { cOrdNo = 0, cBookName = 1, cQty = 2, cTakName = 3, cTakPost = 4, cAddress = 5, cTakHp = 6, cTakTel = 7,
           cBarCode = 10 };

// The database's text travels as UTF-8 in the exception, and SaveOrders decodes it the same way
// for the user.
[[noreturn]] void fail(const QSqlQuery& q) {
    throw std::runtime_error(q.lastError().text().toStdString());
}

QSqlQuery prepared(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.prepare(sql)) fail(q);
    return q;
}

void run(QSqlQuery& q) {
    if (!q.exec()) fail(q);
}

// The placeholders are positional: the values array in writeAll must follow this column order,
// leaving out the literal 0 and the two timestamps.
const QString orderSql = QStringLiteral(
    "INSERT INTO VLM_ORDER (ORD_NO, ORD_PO, ORD_YMD, ORD_SEQ, ORD_CHUL, ORD_SUJUM, ORD_BUN, ORD_GUBUN, ORD_GULJAE,"
    " ORD_WNAME, ORD_CHECK, ORD_CYMD, ORD_CNAME, ORD_BIGO, ORD_SINGAN, ORD_TAK_TEL, ORD_TAK_NAME, ORD_HWAMUL, ORD_TIME,"
    " ORD_JEGO, ORD_SOONAME, ORD_GUBUN11, ORD_INCHECK, ORD_BNAME, ORD_DAM, ORD_TAK_HP, ORD_INSERT, ORD_UPDATE,"
    " ORD_INSU_CHK) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
    " CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, ?)");
const QString itemSql = QStringLiteral(
    "INSERT INTO VLM_ORITM (ORI_NO, ORI_ISBN, ORI_RYANG, ORI_DAN, ORI_YUL, ORI_GUM, ORI_CRYANG, ORI_INSERT)"
    " VALUES (?, ?, ?, ?, 0, 0, 0, CURRENT_TIMESTAMP)");

} // namespace

// Only the driver has a default. An empty data source is passed on as it is, and reopen then
// reports that there is no connection.
PartnerConfig ConfigFrom(const Settings& s) {
    PartnerConfig c;
    c.driver = s.partnerDriver.isEmpty() ? QStringLiteral("QODBC") : s.partnerDriver;
    c.dataSource = s.partnerDataSource;
    c.user = s.partnerUser;
    c.password = s.partnerPassword;
    c.pubCode = s.partnerPubCode;
    c.storeCode = s.partnerStoreCode;
    c.registrant = s.partnerRegistrant;
    c.staffCode = s.partnerStaffCode;
    return c;
}

// Qt keeps connections in one table by name, so a random name lets several sessions exist without
// replacing each other's connection.
PartnerSession::PartnerSession() : m_name(QStringLiteral("partner-") + QUuid::createUuid().toString(QUuid::Id128)) {}

PartnerSession::~PartnerSession() {
    close();
}

// The old connection is dropped first because addDatabase would replace one of the same name while
// it may still be in use. When open fails, the name stays registered but isOpen is false, and the
// next close removes it.
bool PartnerSession::reopen(const PartnerConfig& config) {
    close();
    if (config.dataSource.isEmpty() || !QSqlDatabase::isDriverAvailable(config.driver)) return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(config.driver, m_name);
    db.setDatabaseName(config.dataSource);
    db.setUserName(config.user);
    db.setPassword(config.password);
    return db.open();
}

void PartnerSession::close() {
    if (!QSqlDatabase::contains(m_name)) return;
    {
        // The handle lives in its own block because removeDatabase must run when no QSqlDatabase
        // copy is left. The argument false keeps the lookup from opening a closed connection just
        // to close it.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool PartnerSession::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

// The connection is returned in its present state and is not opened here, so callers check for a
// successful reopen first.
QSqlDatabase PartnerSession::database() const {
    return QSqlDatabase::database(m_name, false);
}

ReadResult ReadOrders(QSqlDatabase db, const workbook::Sheet& sheet, const QString& partnerPubCode) {
    ReadResult r;
    QSqlQuery book = prepared(db, QStringLiteral("SELECT BOK_DAN FROM VLM_BOOK WHERE BOK_CODE = ? AND BOK_CHUL = ?"));
    // Row 0 is taken as the heading and skipped.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        auto cell = [&](int c) { return sheet.cell(row, c).trimmed(); };
        OrderLine l;
        l.sheetRow = row + 1;
        l.ordNo = cell(cOrdNo);
        // The first row without an order number ends the data, and rows below it are not read. The
        // test stands before the quantity check, so blank rows at the end are not reported as bad.
        if (l.ordNo.isEmpty()) break;
        // A quantity that is not a number stops the reading. The lines gathered so far are
        // dropped, so the caller never gets part of a file.
        const auto qty = ParseTypedNumber(cell(cQty));
        if (!qty) {
            r.badRow = l.sheetRow;
            r.badOrder = l.ordNo;
            r.lines.clear();
            return r;
        }
        l.qty = *qty;
        l.barCode = cell(cBarCode);
        l.bookName = cell(cBookName);
        l.takName = cell(cTakName);
        l.takHp = cell(cTakHp);
        l.takTel = cell(cTakTel);
        l.takPost = cell(cTakPost);
        l.address = cell(cAddress);
        book.bindValue(0, l.barCode);
        book.bindValue(1, partnerPubCode);
        run(book);
        // A book counts as matched only when exactly one row is found. With none or several, the
        // price is not taken over and the line is added to missing, but it stays in the result.
        int found = 0;
        double price = 0;
        while (book.next()) {
            ++found;
            price = book.value(0).toDouble();
        }
        // Releases the result set so that the prepared query can be bound and run again for the
        // next line.
        book.finish();
        if (found == 1) {
            l.bookYn = QStringLiteral("Y");
            l.price = price;
        } else {
            ++r.missing;
        }
        r.lines.push_back(std::move(l));
    }
    // Brings the lines of an order together and keeps their sheet order within it. For numbers B,
    // A, B the result is A, B, B; unsorted, B would be written as two orders.
    std::stable_sort(r.lines.begin(), r.lines.end(),
                     [](const OrderLine& a, const OrderLine& b) { return a.ordNo < b.ordNo; });
    return r;
}

// Closing and defining the fields anew leaves an open dataset without rows, so this serves both as
// set-up and as the way to clear the lines.
void OpenLines(mw::Dataset& rows) {
    using T = mw::FieldType;
    rows.close();
    std::vector<mw::FieldDef> defs;
    for (const char* s : {"DORD_NO", "ORD_NO", "BOOK_YN", "BAR_CODE", "BOOK_NAME"})
        defs.push_back({QString::fromLatin1(s), T::String, 0});
    defs.push_back({QStringLiteral("PRICE"), T::Float, 0});
    defs.push_back({QStringLiteral("QTY"), T::Float, 0});
    for (const char* s : {"ORD_TAK_NAME", "ORD_TAK_HP", "ORD_TAK_TEL", "ORD_TAK_POST", "ORD_BIGO", "SLIP_NUM"})
        defs.push_back({QString::fromLatin1(s), T::String, 0});
    rows.setFieldDefs(defs);
    rows.open();
}

void FillLines(mw::Dataset& rows, const std::vector<OrderLine>& lines) {
    OpenLines(rows);
    auto set = [&](const char* name, const QVariant& v) { rows.fieldByName(QString::fromLatin1(name)).setValue(v); };
    QString previous;
    bool first = true;
    for (const OrderLine& l : lines) {
        rows.append();
        // DORD_NO is filled only on an order's first line: numbers A, A, B show as A, empty, B.
        // ORD_NO below holds the number on every line, and the save reads that one.
        if (first || l.ordNo != previous) set("DORD_NO", l.ordNo);
        first = false;
        previous = l.ordNo;
        set("ORD_NO", l.ordNo);
        set("BOOK_YN", l.bookYn);
        set("BAR_CODE", l.barCode);
        set("BOOK_NAME", l.bookName);
        set("PRICE", l.price);
        set("QTY", l.qty);
        set("ORD_TAK_NAME", l.takName);
        set("ORD_TAK_HP", l.takHp);
        set("ORD_TAK_TEL", l.takTel);
        set("ORD_TAK_POST", l.takPost);
        set("ORD_BIGO", l.address);
        set("SLIP_NUM", l.ordNo + l.barCode);
        rows.post();
    }
    rows.first();
}

// Any value but "Y" counts as missing, an empty one included. The result is -1 when all lines are
// matched and also when there are no rows, so the caller tests for emptiness separately.
int FirstMissing(const mw::Dataset& rows) {
    const int c = int(rows.fieldNames().indexOf(QStringLiteral("BOOK_YN")));
    for (int i = 0; i < rows.recordCount(); ++i)
        if (rows.valueAt(i, c).toString() != u"Y") return i;
    return -1;
}

// Hours 0 and 12 both become 12: 00:05 gives "AM 12:05", 12:00 gives "PM 12:00" and 13:07 gives
// "PM 01:07".
QString OrderTime(const QTime& time) {
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return (time.hour() < 12 ? QStringLiteral("AM ") : QStringLiteral("PM ")) +
           QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
}

namespace {

// The next number of the customer order's date, read inside the save's transaction.
QString nextOrderNo(QSqlDatabase db, const QString& prefix) {
    // The prefix is eight date digits plus "-02", eleven characters, and the sequence follows from
    // position 11. The zero padding makes the text maximum the highest number.
    QSqlQuery q = prepared(db, QStringLiteral("SELECT MAX(ORD_NO) FROM VLM_ORDER WHERE SUBSTR(ORD_NO, 1, 11) = ?"));
    q.bindValue(0, prefix);
    run(q);
    int seq = 1;
    // MAX returns a row holding NULL when nothing matches, hence the NULL test, and the sequence
    // then starts at 001. After a number ending in -02007 the next one ends in -02008. Orders
    // inserted earlier in the same transaction are seen, so two orders of one date get different
    // numbers.
    if (q.next() && !q.value(0).isNull()) seq = q.value(0).toString().mid(11, 3).toInt() + 1;
    return prefix + QStringLiteral("%1").arg(seq, 3, 10, QChar(u'0'));
}

// Walks the rows once, inserting an order whenever ORD_NO changes and an item for every row.
// Errors are thrown and the transaction is left to SaveOrders.
QStringList writeAll(QSqlDatabase db, const mw::Dataset& rows, const PartnerConfig& c, const QTime& now,
                     const std::function<void(int, int)>& progress) {
    const QStringList names = rows.fieldNames();
    auto s = [&](int row, const char* name) {
        return rows.valueAt(row, int(names.indexOf(QString::fromLatin1(name)))).toString();
    };
    QSqlQuery order = prepared(db, orderSql);
    QSqlQuery item = prepared(db, itemSql);
    QStringList numbers;
    // The start value differs from any number that begins with a date, so the first row opens an
    // order.
    QString previous = QStringLiteral("x"), number;
    const int total = rows.recordCount();
    for (int i = 0; i < total; ++i) {
        const QString ordNo = s(i, "ORD_NO");
        if (ordNo != previous) {
            previous = ordNo;
            // The order's date is the first eight characters of the customer's number; anything
            // else is refused before a row is written.
            const QDate date = QDate::fromString(ordNo.left(8), QStringLiteral("yyyyMMdd"));
            // The exception also undoes orders this run has already inserted, because SaveOrders
            // rolls back when it catches it.
            if (ordNo.size() < 8 || !date.isValid())
                throw std::runtime_error(QStringLiteral("ORD_YMD [ %1 ]").arg(ordNo).toStdString());
            number = nextOrderNo(db, ordNo.left(8) + QStringLiteral("-02"));
            // The address, phone numbers and recipient are taken from the order's first row; its
            // later rows supply only items. The partner's number goes to ORD_NO and the customer's
            // own number to ORD_PO.
            const QVariant values[] = {number, ordNo, date, c.pubCode, c.storeCode, QStringLiteral("관리"),
                                       QStringLiteral("택배"), QStringLiteral("외상"), c.registrant,
                                       QStringLiteral("미처리"), date, QStringLiteral("일반"), s(i, "ORD_BIGO"),
                                       QStringLiteral("주문"), s(i, "ORD_TAK_TEL"), s(i, "ORD_TAK_NAME"),
                                       QStringLiteral("일반"), OrderTime(now), QStringLiteral("유"),
                                       QStringLiteral("0"), QStringLiteral("유"), QStringLiteral("내-01"),
                                       QStringLiteral("별도"), c.staffCode, s(i, "ORD_TAK_HP"), QStringLiteral("0")};
            for (int v = 0; v < int(std::size(values)); ++v)
                order.bindValue(v, values[v]);
            run(order);
            numbers << number;
        }
        // The number is kept from the last order inserted, which ties the following rows to it.
        item.bindValue(0, number);
        item.bindValue(1, s(i, "BAR_CODE"));
        item.bindValue(2, rows.valueAt(i, int(names.indexOf(QStringLiteral("QTY")))).toDouble());
        item.bindValue(3, rows.valueAt(i, int(names.indexOf(QStringLiteral("PRICE")))).toDouble());
        run(item);
        // Progress counts rows, not orders, and an empty callback is skipped.
        if (progress) progress(i + 1, total);
    }
    return numbers;
}

} // namespace

SaveResult SaveOrders(QSqlDatabase db, const mw::Dataset& rows, const PartnerConfig& config, const QTime& now,
                      const std::function<void(int, int)>& progress) {
    SaveResult r;
    // Ends a transaction that may still be open on this connection, so that the new one covers
    // exactly this save. The result is ignored because having nothing to roll back is normal.
    db.rollback();
    if (!db.transaction()) {
        r.detail = db.lastError().text();
        return r;
    }
    try {
        r.orderNumbers = writeAll(db, rows, config, now, progress);
    } catch (const std::exception& e) {
        db.rollback();
        // The numbers are cleared because the orders they name no longer exist after the rollback.
        r.orderNumbers.clear();
        r.detail = QString::fromUtf8(e.what());
        return r;
    }
    // A failed commit is handled like a failed insert. The error text is read before the rollback,
    // which could replace it.
    if (!db.commit()) {
        r.detail = db.lastError().text();
        db.rollback();
        r.orderNumbers.clear();
        return r;
    }
    // Set only after the commit, so ok means that all orders and items are stored.
    r.ok = true;
    return r;
}

} // namespace dx::partnerorders
