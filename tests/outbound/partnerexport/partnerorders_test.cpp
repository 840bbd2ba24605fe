// The partner order export end to end: a second database of the test cluster stands in for the
// partner's, with its book, order and item tables, reached through the ODBC driver of this
// machine (unixODBC with the PostgreSQL driver) exactly as the screen reaches the partner.
#include "bases/batchscreen/batchscreen.h"
#include "core/popups.h"
#include "core/settings.h"
#include "outbound/partnerexport/partnerexportscreen.h"
#include "outbound/partnerexport/partnerorders.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"
#include "platform/workbook/workbookreader.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace po = dx::partnerorders;
namespace pt = dx::partnerorders::texts;

namespace {

// The seeded books, the settings and the reader calls all use this one publisher code, so a book
// under another code, such as the ZZ99 row, counts as missing.
const std::string kPartnerPub = "VB01";

// The partner's database and its login, made once for the program.
struct PartnerDb {
    // Database and role names derive from the test database's name, so runs against differently
    // named test databases do not collide. The password is 32 hexadecimal digits, which need no
    // escaping inside the quoted SQL literal below.
    std::string name = dxtest::dbName() + "_partner";
    std::string role = "partner_" + dxtest::dbName();
    std::string password = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    // The superuser's connection to the partner database. It seeds and clears the tables and reads
    // back what the export wrote, apart from the ODBC login under test.
    dx::mw::Connection super;

    // Leftovers of an aborted run are dropped first, and the database goes before the role,
    // because PostgreSQL refuses to drop a role that still owns a database.
    PartnerDb() {
        dxtest::superExec("DROP DATABASE IF EXISTS " + name);
        dxtest::superExec("DROP ROLE IF EXISTS " + role);
        dxtest::superExec("CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
        dxtest::superExec("CREATE DATABASE " + name + " OWNER " + role);
        dx::mw::ConnectParams p = dxtest::superParams();
        p.dbname = QString::fromStdString(name);
        super.connect(p);
        // The script is cut at each semicolon and run piece by piece, so no literal in it may
        // contain one. SET ROLE makes the partner's login the owner of the tables, which gives the
        // export its rights on them. Two book rows share barcode 9791100000035 at different
        // prices, and 9791100000042 belongs to ZZ99. The tests rely on both.
        for (const QString& sql : QStringLiteral(
            "SET ROLE %1;"
            "CREATE TABLE vlm_book (bok_code varchar(20), bok_chul varchar(10), bok_dan numeric(12));"
            "CREATE TABLE vlm_order (ord_no varchar(14) PRIMARY KEY, ord_po varchar(30), ord_ymd date NOT NULL,"
            " ord_seq int, ord_chul varchar(10), ord_sujum varchar(10), ord_bun varchar(10), ord_gubun varchar(10),"
            " ord_gulJae varchar(10), ord_wname varchar(20), ord_check varchar(10), ord_cymd date, ord_cname varchar(10),"
            " ord_bigo varchar(200), ord_singan varchar(10), ord_tak_tel varchar(30), ord_tak_name varchar(50),"
            " ord_hwamul varchar(10), ord_time varchar(8), ord_jego varchar(4), ord_sooname varchar(10),"
            " ord_gubun11 varchar(4), ord_incheck varchar(10), ord_bname varchar(10), ord_dam varchar(10),"
            " ord_tak_hp varchar(30), ord_insert timestamp, ord_update timestamp, ord_insu_chk varchar(1));"
            "CREATE TABLE vlm_oritm (ori_no varchar(14) REFERENCES vlm_order, ori_isbn varchar(20), ori_ryang numeric,"
            " ori_dan numeric, ori_yul numeric, ori_gum numeric, ori_cryang numeric, ori_insert timestamp);"
            "INSERT INTO vlm_book VALUES ('9791100000011', 'VB01', 9000), ('9791100000028', 'VB01', 12000),"
            " ('9791100000035', 'VB01', 5000), ('9791100000035', 'VB01', 5500), ('9791100000042', 'ZZ99', 8000);"
            "RESET ROLE").arg(QString::fromStdString(role)).split(u';'))
            super.exec(sql);
    }
    // Our own connection is closed first, and FORCE ends sessions that are still open on the
    // database. Errors are swallowed because an exception leaving a destructor would terminate the
    // program.
    ~PartnerDb() {
        super.disconnect();
        try {
            dxtest::superExec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
            dxtest::superExec("DROP ROLE IF EXISTS " + role);
        } catch (...) {
        }
    }
    // Gives the first column of the first row as text, or an empty string when the query returns
    // no row. The tests pass aggregates, which give exactly one row.
    std::string value(const QString& sql) {
        dx::mw::Query q(&super);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? std::string() : q.field(0).asString().toStdString();
    }
    // The ODBC string holds only driver, host, port and database. User and password travel in
    // their own settings, so a test can spoil the password alone.
    dx::Settings settings() const {
        dx::Settings s;
        s.partnerDataSource = QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3")
                                  .arg(QString::fromStdString(dxtest::tcpHost()))
                                  .arg(dxtest::tcpPort())
                                  .arg(QString::fromStdString(name));
        s.partnerUser = QString::fromStdString(role);
        s.partnerPassword = QString::fromStdString(password);
        s.partnerPubCode = QString::fromStdString(kPartnerPub);
        s.partnerStoreCode = QStringLiteral("S001");
        s.partnerRegistrant = QStringLiteral("dorvex");
        s.partnerStaffCode = QStringLiteral("D07");
        return s;
    }
};

PartnerDb& partner() {
    // Built on first use, so a run of the clock test alone creates no database. The destructor
    // drops everything at program exit.
    static PartnerDb db;
    return db;
}

using Cells = std::vector<std::vector<std::string>>;
// Order number, title, copies, receiver, post code, address, mobile, telephone, -, -, barcode.
std::vector<std::string> line(const std::string& ord, const std::string& bar, const std::string& qty) {
    // The receiver's data is the same on every line and comes back in the text the save test
    // expects. The quantity is passed as text so that a test can put a word where a number
    // belongs.
    return {ord, "책", qty, "김수령", "06000", "서울 중구", "010-9999-8888", "02-123-4567", "", "", bar};
}
// Row 1 holds the heading, so entry r of the list lands on sheet row r + 2 as a person counts
// them. Empty strings are not written, which leaves those cells truly blank. The file is complete
// on disk only after workbook_close, which also frees the workbook.
QString writeXlsx(const QString& path, const Cells& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 0, "주문번호", nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty()) worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), rows[r][c].c_str(), nullptr);
    workbook_close(wb);
    return path;
}

class PartnerOrders : public ::testing::Test {
protected:
    void SetUp() override {
        // Items go before orders because ori_no references vlm_order. The two orders inserted next
        // have no ord_po, so the queries can tell them from exported ones. Their numbers set the
        // starting point: 02007 is the highest of 5 March 2024.
        partner().super.exec(QStringLiteral("DELETE FROM vlm_oritm"));
        partner().super.exec(QStringLiteral("DELETE FROM vlm_order"));
        partner().super.exec(QStringLiteral("INSERT INTO vlm_order (ord_no, ord_ymd) VALUES ('20240305-02007', '2024-03-05'),"
                                            " ('20240305-01009', '2024-03-05')"));
        dx::SetAppSettings(partner().settings());
        ASSERT_TRUE(session.reopen(po::ConfigFrom(dx::AppSettings())));
        // Every popup is answered Yes and its text kept, so no test waits for a person. The lambda
        // holds this fixture, so TearDown has to put the previous responder back.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrYes, {}};
        });
    }
    void TearDown() override {
        // Deleting a null pointer is harmless, so tests without a screen need nothing special. A
        // test whose screen deletes itself must set the pointer to null first, or it would be
        // deleted twice.
        delete screen;
        session.close();
        dx::batchbase::ResetUploadFileChooser();
        dx::SetPopupResponder(previous);
        dx::SetAppSettings({});
    }
    // Sends the rows through a real workbook and the real reader, looking up prices over the open
    // partner session. Each call overwrites the same file, so one test may read several times.
    po::ReadResult read(const Cells& rows) {
        return po::ReadOrders(session.database(), dx::workbook::ReadActiveSheet(writeXlsx(dir.filePath("o.xlsx"), rows)),
                              QString::fromStdString(kPartnerPub));
    }

    po::PartnerSession session;
    dx::TPBP9000F* screen = nullptr;
    dx::mw::Dataset rows;
    QTemporaryDir dir;
    QStringList said;
    dx::PopupResponder previous;
};

} // namespace

TEST(PartnerOrderTime, TwelveHourClock) {
    // Midnight's hour 0 is written as 12 AM and noon's hour stays 12 PM. From 13 on, 12 is taken
    // off, so 23:59 gives 11:59.
    EXPECT_EQ(po::OrderTime(QTime(0, 5)), u"AM 12:05");
    EXPECT_EQ(po::OrderTime(QTime(9, 7)), u"AM 09:07");
    EXPECT_EQ(po::OrderTime(QTime(12, 30)), u"PM 12:30");
    EXPECT_EQ(po::OrderTime(QTime(23, 59)), u"PM 11:59");
}

TEST_F(PartnerOrders, ReadingPricesEachBarcodeFromThePartnerAndSortsByOrderNumber) {
    // Seven rows go in and five lines come out: the row with a blank order number ends the
    // reading, so 20240307-Z after it is not read. Two lines are missing, one because its barcode
    // has two prices, one because the book is another publisher's.
    const auto r = read({line("20240306-X", "9791100000011", "1"), line("20240305-A", "9791100000028", "2"),
                         line("20240305-A", "9791100000035", "1"),  // two rows in the partner's table
                         line("20240305-B", "9791100000042", "1"),  // another publisher's book only
                         line("20240305-A", "9791100000011", "3"),  // not adjacent, same order
                         line("", "9791100000011", "1"), line("20240307-Z", "9791100000011", "1")});
    ASSERT_EQ(r.badRow, 0);
    ASSERT_EQ(r.lines.size(), 5u);
    EXPECT_EQ(r.missing, 2);
    QStringList order;
    for (const auto& l : r.lines) order << l.ordNo + u':' + l.bookYn + u':' + QString::number(l.price);
    // Sorting keeps the file's order within one order number: the three lines of 20240305-A stay
    // at 12000, 0 and 9000 although the last stood apart from the others. A missing book gets N
    // and price 0.
    EXPECT_EQ(order.join(u' '), QStringLiteral("20240305-A:Y:12000 20240305-A:N:0 20240305-A:Y:9000 20240305-B:N:0 "
                                               "20240306-X:Y:9000"));
    // The bad row is counted as on the sheet: the heading is row 1, so the second line, whose
    // quantity is a word, is row 3.
    EXPECT_EQ(read({line("20240305-A", "9791100000011", "1"), line("20240305-A", "9791100000011", "셋")}).badRow, 3);
}

TEST_F(PartnerOrders, ASaveWritesOrdersWithTheNextSequenceOfTheirDateAndAnItemPerLine) {
    // Three orders on two dates, out of sequence, with one order split over two rows that are not
    // adjacent. It must come out as one order with two items.
    const auto r = read({line("20240305-B", "9791100000011", "1"), line("20240305-A", "9791100000028", "2"),
                         line("20240306-X", "9791100000011", "4"), line("20240305-A", "9791100000011", "3")});
    po::FillLines(rows, r.lines);
    const auto s = po::SaveOrders(session.database(), rows, po::ConfigFrom(dx::AppSettings()), QTime(14, 5));
    ASSERT_TRUE(s.ok) << s.detail.toStdString();
    // The sequence goes on from 02007, so A gets 02008 and B gets 02009. The seeded 01009 does not
    // raise it, though its last three digits are higher. 6 March has no orders yet and starts at
    // 02001.
    EXPECT_EQ(s.orderNumbers, QStringList({"20240305-02008", "20240305-02009", "20240306-02001"}));
    auto& p = partner();
    // Joining a NULL with || gives NULL, and string_agg leaves NULLs out, so an order with any of
    // these columns unset would vanish from the text and fail the comparison.
    EXPECT_EQ(p.value("SELECT string_agg(ord_no || '=' || ord_po || ':' || ord_ymd || ':' || ord_chul || ord_sujum ||"
                      " ord_wname || ord_dam || ':' || ord_time || ':' || ord_tak_name || ord_tak_hp || ord_tak_tel ||"
                      " ord_bigo || ':' || ord_gubun || ord_check || ord_incheck, ' ' ORDER BY ord_no)"
                      " FROM vlm_order WHERE ord_po IS NOT NULL"),
              "20240305-02008=20240305-A:2024-03-05:VB01S001dorvexD07:PM 02:05:김수령010-9999-888802-123-4567서울 중구:택배미처리내-01 "
              "20240305-02009=20240305-B:2024-03-05:VB01S001dorvexD07:PM 02:05:김수령010-9999-888802-123-4567서울 중구:택배미처리내-01 "
              "20240306-02001=20240306-X:2024-03-06:VB01S001dorvexD07:PM 02:05:김수령010-9999-888802-123-4567서울 중구:택배미처리내-01");
    EXPECT_EQ(p.value("SELECT string_agg(ori_no || ':' || ori_isbn || 'x' || ori_ryang::int || '@' || ori_dan::int, ' '"
                      " ORDER BY ori_no, ori_isbn) FROM vlm_oritm"),
              "20240305-02008:9791100000011x3@9000 20240305-02008:9791100000028x2@12000 "
              "20240305-02009:9791100000011x1@9000 20240306-02001:9791100000011x4@9000");
    EXPECT_EQ(p.value("SELECT count(*) FROM vlm_order WHERE ord_insert IS NULL AND ord_po IS NOT NULL"), "0");
}

TEST_F(PartnerOrders, AFailureMidRunLeavesNothingInThePartnersTables) {
    // The third number has no date in its first eight characters, and it sorts last because the
    // digit 0 comes before the letter A. The failure therefore strikes after other orders were
    // written.
    const auto r = read({line("20240305-A", "9791100000011", "1"), line("20240305-B", "9791100000028", "2"),
                         line("2024AB-C", "9791100000011", "1")});
    po::FillLines(rows, r.lines);
    // The first two orders are written before the third, which has no date, is refused.
    const auto s = po::SaveOrders(session.database(), rows, po::ConfigFrom(dx::AppSettings()), QTime(9, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.detail.contains(QStringLiteral("2024AB-C")));
    // The two orders left are those SetUp inserted, so the orders written before the refusal were
    // rolled back.
    EXPECT_EQ(partner().value("SELECT count(*) FROM vlm_order"), "2");
    EXPECT_EQ(partner().value("SELECT count(*) FROM vlm_oritm"), "0");
    // The session is usable again at once.
    po::FillLines(rows, {r.lines[0]});
    EXPECT_TRUE(po::SaveOrders(session.database(), rows, po::ConfigFrom(dx::AppSettings()), QTime(9, 0)).ok);
}

TEST_F(PartnerOrders, TheScreenRefusesToLoadWithoutTheSessionAndToSaveMissingBooks) {
    const QString path = writeXlsx(dir.filePath("s.xlsx"), {line("20240305-A", "9791100000011", "1"),
                                                            line("20240305-A", "9791100000035", "1")});
    // Takes the place of the file dialog, which would block the test. TearDown restores the real
    // chooser.
    dx::batchbase::SetUploadFileChooser([path](QWidget*) { return path; });
    dx::Settings bad = partner().settings();
    bad.partnerPassword = QStringLiteral("wrong");
    dx::SetAppSettings(bad);
    screen = new dx::TPBP9000F;
    screen->show();
    EXPECT_FALSE(screen->connected());
    screen->ToolButton1Click();
    EXPECT_EQ(said.last(), pt::notConnected);
    // The screen deletes itself when closed, so the pointer is cleared to keep TearDown from
    // deleting it again. The second screen has that attribute switched off and is left to
    // TearDown.
    screen->close();
    screen = nullptr;

    dx::SetAppSettings(partner().settings());
    screen = new dx::TPBP9000F;
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->show();
    ASSERT_TRUE(screen->connected());
    screen->ToolButton1Click();
    EXPECT_EQ(said.last(), pt::booksMissing);
    // The order's two lines show as a single row at first. After the refused save the focus is on
    // row 1, a row that did not exist while the count was 1.
    EXPECT_EQ(screen->view->rowCount(), 1);
    screen->btn_postClick();
    EXPECT_EQ(said.last(), pt::bookMissingSave);
    EXPECT_EQ(screen->view->focusedRow(), 1);
    EXPECT_EQ(partner().value("SELECT count(*) FROM vlm_oritm"), "0");
}

// The same lines are saved twice, over two separate sessions, one after the other. The second save
// must see the first one's committed order and take 02009. It also shows that an order number of
// the shop's file may be exported twice.
TEST_F(PartnerOrders, TwoStationsSavingOneAfterTheOtherNeverReuseANumber) {
    po::PartnerSession other;
    ASSERT_TRUE(other.reopen(po::ConfigFrom(dx::AppSettings())));
    const auto r = read({line("20240305-A", "9791100000011", "1")});
    po::FillLines(rows, r.lines);
    const auto first = po::SaveOrders(session.database(), rows, po::ConfigFrom(dx::AppSettings()), QTime(9, 0));
    const auto second = po::SaveOrders(other.database(), rows, po::ConfigFrom(dx::AppSettings()), QTime(9, 1));
    ASSERT_TRUE(first.ok && second.ok) << first.detail.toStdString() << second.detail.toStdString();
    EXPECT_EQ(first.orderNumbers + second.orderNumbers, QStringList({"20240305-02008", "20240305-02009"}));
}
