// Customer order-file imports against this program's copy of the test database, as a staff member
// (VT0001, business group 001): files of each layout written here, read into rows, saved as
// slips; bad files refused with their place named; a failure rolls back the whole run; the
// dialogs of the statement screen keep a publisher's own user to that publisher.
#include "core/common.h"
#include "core/cp949.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/export/xlsxsheet.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "outbound/imports/custimport.h"
#include "outbound/imports/customerregistrationscreen.h"
#include "outbound/imports/educationworkbookdialog.h"
#include "outbound/imports/importpane.h"
#include "outbound/imports/orderimports.h"
#include "outbound/imports/ordertextdialog.h"
#include "outbound/imports/parcelworkbookdialog.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/storedproc.h"
#include "platform/workbook/workbookreader.h"
#include "orderfiles.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <chrono>
#include <thread>

using namespace dx;
using namespace dx::imports;

using namespace orderfiles;

namespace {

class Imports : public ::testing::Test {
protected:
    // Masters come first, then leftover slips go, then the login and the globals that the screens
    // read. The steps after the login rely on dm being connected.
    void SetUp() override {
        prepareMasters();
        cleanSlips();
        dxtest::loginAs(dm, "VT0001");
        DMF = &dm;
        CommonObj = &common;
        // Changes three fields of a copy and leaves the other settings alone. These codes decide
        // which publisher the belko layout reads for and which partners it knows.
        Settings s = AppSettings();
        s.belkoPubCode = QStringLiteral("001002");
        s.belkoSiteCustCode = QStringLiteral("00020001");
        s.belkoParcelCustCode = QStringLiteral("00020002");
        SetAppSettings(s);
        // Every question is answered yes, so a save is never held up by a prompt. The messages are
        // kept because the dialogs report their refusals through popups only.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrYes, {}};
        });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        SetPopupResponder(previous);
        DMF = nullptr;
        cleanSlips();
    }
    // Parses bytes directly under the fixed name order.txt, which is the name the error messages
    // must begin with. An empty held code leaves the publisher unrestricted.
    ReadResult readText(const QByteArray& content, const QString& held = {}) {
        ReadRequest rq;
        rq.fileName = QStringLiteral("order.txt");
        rq.grpCode = LoginGrpCode;
        rq.heldPub = held;
        return ReadOrderText(dm.Request1, rq, content);
    }
    // Goes through the file loader, unlike readText, so the workbook is really opened and the
    // layout alone decides how its columns are taken.
    ReadResult readSheet(Layout layout, const QString& path, const QString& pub = QStringLiteral("001002")) {
        ReadRequest rq;
        rq.layout = layout;
        rq.pubCode = pub;
        return LoadImportFile(dm.Request1, rq, path);
    }
    // Fills only what every layout shares. Partner, rate, outbound type, slip date and completion
    // flag differ by layout and are set by the test that needs them.
    SaveContext context(Layout layout) {
        SaveContext c;
        c.layout = layout;
        c.pubCode = QStringLiteral("001002");
        c.userId = LoginUserId;
        c.grpCode = LoginGrpCode;
        return c;
    }
    QString file(const char* name) { return dir.filePath(QString::fromLatin1(name)); }

    TDMF dm;
    TCommon common;
    QTemporaryDir dir;
    QStringList said;
    PopupResponder previous;
};

TEST_F(Imports, TextFileMergesRepeatedLinesAndMatchesExactlyOnce) {
    const ReadResult r = readText(twoOrders());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.pubCode, u"001002");
    EXPECT_EQ(r.unmatched, 0);
    ASSERT_EQ(r.rows.size(), 3u);
    const Row& merged = r.rows[0];
    // The order number is the key the saved slips are later looked up by, here without any leading
    // letter.
    EXPECT_EQ(merged.ordNo, u"20310301-0001");
    EXPECT_EQ(merged.ordDate, u"2031-03-01");
    EXPECT_EQ(merged.custCode, u"00020001");
    EXPECT_EQ(merged.goodCode, QString::fromStdString(book(3)));
    EXPECT_EQ(merged.outPrice, 812); // 812.5 to the even number
    EXPECT_EQ(merged.qty, 5);
    // The copies add up as 2 + 3 = 5 and the amount as 1624 + 2436 = 4060, which is again 5 x 812.
    EXPECT_EQ(merged.amt, 1624 + 3 * 812); // the second record's amount is not used
    EXPECT_EQ(merged.comments, u"첫 주문");
    EXPECT_EQ(merged.custName, u"한빛서점");
    EXPECT_EQ(r.rows[1].outRate, 60); // same book at another rate
    // Within one order only its first row shows the date; the following rows leave it blank.
    EXPECT_TRUE(r.rows[1].ordDate.isEmpty());
    EXPECT_EQ(r.rows[2].custCode, u"00020002");
    EXPECT_EQ(r.rows[2].outPrice, 0);
    // No ";": an empty note, the name from the area's second character.
    EXPECT_TRUE(r.rows[2].comments.isEmpty());
    EXPECT_EQ(r.rows[2].custName, u"모없음");
    // The same file in UTF-8 behind its byte-order mark reads alike.
    const ReadResult utf8 = readText("\xEF\xBB\xBF" + cp949::decode(twoOrders()).toUtf8());
    ASSERT_TRUE(utf8.ok) << utf8.message.toStdString();
    ASSERT_EQ(utf8.rows.size(), 3u);
    EXPECT_EQ(utf8.rows[0].custName, u"한빛서점");
    EXPECT_EQ(utf8.rows[0].amt, merged.amt);
}

TEST_F(Imports, TextFileMergeComparesWholeFieldsNotAPrefix) {
    // Book "8800000000012" at rate "6" and book "880000000001" at rate "26" spell the same
    // characters one after the other, and the same book at rate "2" spells their start: three rows.
    const QByteArray content = textFile(
        {header(QStringLiteral("A20310301-0003"), QStringLiteral("2031-03-01"), QStringLiteral("C00000001"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral(";서점")),
         rec("1", "8800000000012", "1", "3000", "6", "180"),
         rec("2", "880000000001", "1", "3000", "26", "780"),
         rec("3", "880000000001", "1", "3000", "2", "60")});
    const ReadResult r = readText(content);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Joined without a separator, the first two rows both spell 88000000000126 and the third
    // spells 88000000000012 followed by 2, that is 8800000000012 cut at another place. Comparing
    // the fields one by one keeps them apart.
    ASSERT_EQ(r.rows.size(), 3u);
    // A wrong merge would also show as a row of two copies, since each record has one.
    for (const Row& row : r.rows)
        EXPECT_EQ(row.qty, 1);
    EXPECT_EQ(r.rows[1].goodCode, QString::fromStdString(book(8)));
}

TEST_F(Imports, TextFileLeavesAmbiguousAndMismatchedRowsUnmatched) {
    const QByteArray content = textFile(
        {header(QStringLiteral("A20310301-0004"), QStringLiteral("2031-03-01"), QStringLiteral("C00000003"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral(";서점")),
         rec("1", "8800000000035", "1", "1300", "65", "845"),
         rec("2", "8800000000011", "1", "12000", "65", "7800")});
    const ReadResult r = readText(content);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.size(), 2u);
    // The customer is counted once for the order although both rows carry the flag. That makes 1
    // customer + 1 book = 2, not 3.
    EXPECT_EQ(r.unmatched, 2); // once for the customer, once for the book of another price
    for (const Row& row : r.rows) {
        EXPECT_EQ(row.custYn, u"N");
        EXPECT_EQ(row.custCode, texts::custPlaceholder);
    }
    // The barcode 8800000000035 is on file at another price than 1300. For this layout the price
    // must agree as well as the barcode, otherwise the book is left open.
    EXPECT_EQ(r.rows[0].bookYn, u"N");
    EXPECT_EQ(r.rows[0].goodCode, texts::bookPlaceholder);
    EXPECT_EQ(r.rows[1].bookYn, u"Y");
    // Both a customer and a book are missing here; the check names the customer first.
    EXPECT_EQ(CheckBeforeSave(r.rows, Layout::OrderText).message, texts::custMissing);
}

TEST_F(Imports, TextFileOfAnotherPublisherIsRefusedToItsOwnUser) {
    const ReadResult other = readText(twoOrders(), QStringLiteral("001003"));
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.message, texts::noPublisher);
    // A refused file leaves a marker in place of the publisher code, so the code of the other
    // publisher does not reach the caller.
    EXPECT_EQ(other.pubCode, u"xxxxx");
    EXPECT_TRUE(readText(twoOrders(), QStringLiteral("001002")).ok);
    // Six lines: the publisher is found and there is nothing to read, which is said.
    const ReadResult six = readText(textFile({}));
    EXPECT_FALSE(six.ok);
    EXPECT_EQ(six.pubCode, u"001002");
    // The publisher is known before the rows are looked at, which is why its code is filled in
    // although the reading fails.
    EXPECT_EQ(six.message, QStringLiteral("order.txt:") + texts::noData);
    EXPECT_TRUE(six.rows.empty());
}

// One refused text file. The place is a fragment the message must contain; for the empty file it
// is the message for no data, as there is no row to name.
struct BadText {
    const char* name;
    QByteArray content;
    const char* place; // the row and column named
};

class BadTextFiles : public Imports, public ::testing::WithParamInterface<BadText> {};

TEST_P(BadTextFiles, AreRefusedNamingFileRowAndColumnKeepingNoRow) {
    const ReadResult r = readText(GetParam().content);
    EXPECT_FALSE(r.ok);
    // The bad record follows a good one in the cases built by withHeader, so this shows that rows
    // already read are thrown away.
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.message.startsWith(u"order.txt")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(GetParam().place))) << r.message.toStdString();
}

QByteArray withHeader(const QByteArray& record) {
    return textFile(
        {header(QStringLiteral("A20310301-0009"), QStringLiteral("2031-03-01"), QStringLiteral("C00000001"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral(";서점")),
         rec("1", "8800000000035", "1", "1250", "65", "812"), record});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTextFiles,
    ::testing::Values(BadText{"empty", QByteArray(), "처리할 데이타가 없습니다"},
                      BadText{"four_lines", QByteArray("a\r\nb\r\nc\r\nd\r\n"), "5행"},
                      BadText{"fraction_of_copies",
                              withHeader(rec("2", "8800000000011", "1.5", "12000", "65", "1")),
                              "9행 23~30(부수): 정수가 아닙니다 [ 1.5 ]"},
                      BadText{"letters_in_price",
                              withHeader(rec("2", "8800000000011", "1", "12O00", "65", "1")),
                              "9행 31~40(정가): 숫자가 아닙니다 [ 12O00 ]"},
                      BadText{"empty_line", withHeader(QByteArray()), "9행"},
                      BadText{"line_before_header",
                              textFile({rec("1", "8800000000035", "1", "1250", "65", "812")}), "7행"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Imports, TextFileSavesOneConfirmedSlipPerOrderWithTheClassCodes) {
    const ReadResult r = readText(twoOrders());
    ASSERT_TRUE(r.ok);
    const SaveResult s = SaveImport(dm.Request1, r.rows, context(Layout::OrderText));
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 2);
    // The class texts of the file are stored as codes: both slips have sales class 5, the outbound
    // types are 02 and 01. The flag Y shows they are confirmed by the save itself.
    EXPECT_EQ(
        sv("SELECT string_agg(pub_ordno || ':' || cust_code || ':' || sal_type || ':' || out_type || ':' ||"
           " comp_yn, ',' ORDER BY pub_ordno) FROM dx_trx_hdr WHERE trx_date = '20310301'"),
        "20310301-0001:00020001:5:02:Y,20310301-0002:00020002:5:01:Y");
    // The merged record is one detail line of 5 copies; the same book at the other rate stays a
    // second line at 750.
    EXPECT_EQ(
        sv("SELECT string_agg(d.line_num || ':' || d.qty::int || ':' || d.out_price::int, ',' ORDER BY "
           "d.line_num)"
           " FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id) WHERE h.pub_ordno = '20310301-0001'"),
        "0001:5:812,0002:1:750");
}

TEST_F(Imports, AFailureLateInTheRunLeavesNothingOfIt) {
    // Not const, because the rows are altered between reading and saving to play a change made by
    // somebody else.
    ReadResult r = readText(twoOrders());
    ASSERT_TRUE(r.ok);
    // The second order's book vanishes between the reading and the save: the first slip, already
    // made and confirmed in the run, goes too.
    r.rows.back().goodCode = QStringLiteral("010029999999");
    const SaveResult s = SaveImport(dm.Request1, r.rows, context(Layout::OrderText));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains(u"도서정보가 없습니다")) << s.message.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20310301'"), 0);
    // The rollback must also end the transaction, since the second save of this test uses the same
    // connection.
    EXPECT_FALSE(dm.Request1.inTransaction());
    // An unknown class text of the file is refused by the server the same way.
    r = readText(twoOrders());
    r.rows.back().salType = QStringLiteral("비행");
    const SaveResult t = SaveImport(dm.Request1, r.rows, context(Layout::OrderText));
    EXPECT_TRUE(t.message.contains(u"출고구분을 확인하세요")) << t.message.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20310301'"), 0);
}

TEST_F(Imports, EducationPublisherWorkbookGroupsOrdersAndPricesByTheChosenPartner) {
    // The orders are interleaved and B1 comes first, so both the regrouping and the sorting by
    // order number can be seen. The row without an order number hides C1 behind it.
    const QString path = writeBook(file("belko.xlsx"), 11,
                                   {sheetRow("20310302-B1", 3, "8800000000011"),
                                    sheetRow("20310302-A1", 1, "8800000000028"),
                                    sheetRow("20310302-B1", 2, "8800000000011"),
                                    sheetRow("20310302-A1", 1, "8800000000028"),
                                    {QString(), QString(), 1.0},
                                    sheetRow("20310302-C1", 1, "8800000000011")});
    const ReadResult r = readSheet(Layout::BelkoSheet, path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Reading stops at the empty order number; one order's rows come together, not merged.
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].ordNo, u"20310302-A1");
    EXPECT_EQ(r.rows[1].ordNo, u"20310302-A1");
    // This field is filled on a row whose order number differs from the row above it in the sheet.
    // Both A1 rows follow a B1 row, so both have it, even though they stand together after the
    // sorting.
    EXPECT_FALSE(r.rows[0].dordNo.isEmpty());
    EXPECT_FALSE(r.rows[1].dordNo.isEmpty()); // a separate run in the worksheet
    EXPECT_EQ(r.rows[2].price, 12000);
    EXPECT_EQ(r.rows[2].takName, u"홍길동");
    SaveContext c = context(Layout::BelkoSheet);
    c.custCode = QStringLiteral("00020001");
    // The rate depends on whether the chosen partner is the site's partner given as second
    // argument. Here the two are equal, which gives 90.
    c.rate = BelkoRate(c.custCode, QStringLiteral("00020001"));
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 2);
    // B1 works out as 12000 x 90% = 10800 a copy, so 3 copies make 32400 and 2 make 21600. The two
    // equal A1 rows stay two lines of one copy each.
    EXPECT_EQ(
        sv("SELECT string_agg(d.qty::int || ':' || d.out_rate::int || ':' || d.out_price::int || ':' || "
           "d.amt::int,"
           " ',' ORDER BY h.pub_ordno, d.line_num) FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)"
           " WHERE h.trx_date = '20310302'"),
        "1:90:10000:10000,1:90:10000:10000,3:90:10800:32400,2:90:10800:21600");
    // DISTINCT leaves a single value only if both slips agree in outbound type 02, class 5 and
    // receiver.
    EXPECT_EQ(sv("SELECT string_agg(DISTINCT out_type || sal_type || delivery_name, ',') FROM dx_trx_hdr"
                 " WHERE trx_date = '20310302'"),
              "025홍길동");
}

TEST_F(Imports, ParcelPartnerAndListedPublishersSaveNoRate) {
    const QString path = writeBook(file("p.xlsx"), 11, {sheetRow("20310303-P1", 2, "8800000000011")});
    const ReadResult r = readSheet(Layout::BelkoSheet, path);
    ASSERT_TRUE(r.ok);
    SaveContext c = context(Layout::BelkoSheet);
    c.custCode = QStringLiteral("00020002");
    // The parcel partner differs from the site partner, so no rate is given and the slip is saved
    // with rate, unit price and amount all 0.
    c.rate = BelkoRate(c.custCode, QStringLiteral("00020001"));
    ASSERT_TRUE(SaveImport(dm.Request1, r.rows, c).ok);
    EXPECT_EQ(sv("SELECT d.out_rate::int || ':' || d.out_price::int || ':' || d.amt::int FROM dx_trx_dtl d"
                 " WHERE d.trx_date = '20310303'"),
              "0:0:0");
}

TEST_F(Imports, ABookFoundTwiceStaysUnmatched) {
    // Barcode of one book, converted code of another.
    const QString path = writeBook(file("two.xlsx"), 11, {sheetRow("20310304-T1", 1, "8800000000042")});
    const ReadResult r = readSheet(Layout::BelkoSheet, path);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.size(), 1u);
    // With two candidates neither is chosen and the code stays empty. The save check then refuses
    // the row instead of booking a book picked by chance.
    EXPECT_EQ(r.rows[0].bookYn, u"N");
    EXPECT_TRUE(r.rows[0].goodCode.isEmpty());
    EXPECT_EQ(CheckBeforeSave(r.rows, Layout::BelkoSheet).message, texts::bookMissing);
}

// One refused workbook: the layout it is read as, the number of columns the sheet is given, its
// rows and the fragment expected in the message.
struct BadBook {
    const char* name;
    Layout layout;
    int width;
    std::vector<std::vector<QVariant>> rows;
    const char* place;
};

class BadWorkbooks : public Imports, public ::testing::WithParamInterface<BadBook> {};

// One file name serves all cases, as each test has a temporary directory of its own. The message
// must name that file along with the place.
TEST_P(BadWorkbooks, AreRefusedNamingFileRowAndColumnKeepingNoRow) {
    const QString path = writeBook(file("bad.xlsx"), GetParam().width, GetParam().rows);
    const ReadResult r = readSheet(GetParam().layout, path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.message.contains(u"bad.xlsx")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(GetParam().place))) << r.message.toStdString();
}

// A sheet of 6 columns is refused for its width before any cell counts. The fractional copies are
// reported by order number, the unreadable price by row and column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWorkbooks,
    ::testing::Values(BadBook{"no_rows", Layout::BelkoSheet, 11, {}, "처리할 데이타가 없습니다"},
                      BadBook{"too_few_columns",
                              Layout::BelkoSheet,
                              6,
                              {{QStringLiteral("20310305-X"), QStringLiteral("책"), 1.0}},
                              "열 수가 맞지 않습니다"},
                      BadBook{"fraction_of_copies",
                              Layout::BelkoSheet,
                              11,
                              {sheetRow("20310305-X", 1, "8800000000011"),
                               sheetRow("20310305-Y", 2.5, "8800000000011")},
                              "[ 20310305-Y ]"},
                      BadBook{"letters_in_price",
                              Layout::Registration,
                              22,
                              {regRow("20310305-R", "MR-001", 1000, 1, "MC-1", QVariant()),
                               [] {
                                   // The helper takes a numeric price, so the row is built with 0
                                   // and the cell is then replaced by text.
                                   auto r = regRow("20310305-R", "MR-001", 0, 1, "MC-1", QVariant());
                                   // Index 11 is the twelfth column, L. The text has the letter O
                                   // twice, and as the second data row under the heading it is row
                                   // 3 in the message.
                                   r[11] = QStringLiteral("1,2OO");
                                   return r;
                               }()},
                              "3행 L열(정가): 숫자가 아닙니다 [ 1,2OO ]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Imports, AFileThatIsNoWorkbookIsRefusedByName) {
    QFile f(file("notes.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing flushes the text to disk before the loader opens the same path.
    f.close();
    const ReadResult r = readSheet(Layout::BelkoSheet, f.fileName());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(u"notes.xlsx")) << r.message.toStdString();
}

TEST_F(Imports, RegistrationsBecomeSlipsOfTheRunDateWithTheFirstRowsPartnerAndCharge) {
    // Order 1 appears in rows 1, 2 and 4 with order 2 between them, and its second row names
    // another partner and another charge. These rows test the split into slips and the first row's
    // precedence together.
    const QString path =
        writeBook(file("reg.xlsx"), 22,
                  {regRow("20310306-1", "MR-001", 12000, 2, "MC-1", 3000.0),
                   regRow("20310306-1", "MR-002", 11111, 1, "MC-2", 2500.0), // saved under MC-1's partner
                   regRow("20310306-2", "MR-001", 12000, 1, "MC-2", QVariant()),
                   regRow("20310306-1", "MR-002", 11111, 3, "MC-1", 1000.0)}); // a second slip of order 1
    const ReadResult r = readSheet(Layout::Registration, path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 4u);
    // The row keeps its own converted code MC-2 for display, while the partner to be booked is the
    // one found for MC-1 in the order's first row.
    EXPECT_EQ(r.rows[1].oldCode, u"MC-2");
    EXPECT_EQ(r.rows[1].custCode, u"00020005");
    EXPECT_EQ(r.rows[0].trxDate, u"20310306");
    EXPECT_TRUE(r.rows[1].trxDate.isEmpty());
    EXPECT_EQ(r.rows[0].amt, 24000);
    SaveContext c = context(Layout::Registration);
    // The slips are dated by the run, not by the sheet: the rows say 20310306 and the slips are
    // looked up under 20310310.
    c.slipDate = QStringLiteral("20310310");
    c.compYn = QStringLiteral("C");
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 3);
    // The first slip sums 2 x 12000 + 11111 = 35111 and is charged 3000, not 3000 + 2500. A blank
    // charge is saved as 0. The last slip has 3 x 11111 = 33333.
    EXPECT_EQ(
        sv("SELECT string_agg(pub_ordno || ':' || cust_code || ':' || delivery_amt::int || ':' || comp_yn || "
           "':' ||"
           " (SELECT sum(d.amt)::int FROM dx_trx_dtl d WHERE d.header_id = h.header_id), ',' ORDER BY "
           "trx_num)"
           " FROM dx_trx_hdr h WHERE trx_date = '20310310'"),
        "20310306-1:00020005:3000:C:35111,20310306-2:00020006:0:C:12000,20310306-1:00020005:1000:C:33333");
}

TEST_F(Imports, RegistrationItemsMatchOnlyByTheirConvertedCode) {
    const QString path =
        writeBook(file("reg2.xlsx"), 22, {regRow("20310307-1", "MR-003", 5000, 1, "MC-9", QVariant())});
    const ReadResult r = readSheet(Layout::Registration, path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows[0].bookYn, u"N"); // MR-003 is a barcode only
    // The price 5000 of the sheet is not kept for an item without a book.
    EXPECT_EQ(r.rows[0].price, 0);
    EXPECT_EQ(r.rows[0].custYn, u"N");
    // Neither MC-9 nor the item is matched, and the partner is what the check reports first.
    EXPECT_EQ(CheckBeforeSave(r.rows, Layout::Registration).message, texts::custUnmatched);
}

TEST_F(Imports, RegistrationDateOutsideTheYearsRefusesTheRunAtItsFirstSlip) {
    const QString path =
        writeBook(file("reg3.xlsx"), 22, {regRow("20310308-1", "MR-001", 12000, 1, "MC-1", 0.0)});
    const ReadResult r = readSheet(Layout::Registration, path);
    // The reading succeeds because the slip date is not part of the workbook; it is checked when
    // the save makes its first slip.
    ASSERT_TRUE(r.ok);
    SaveContext c = context(Layout::Registration);
    // A real calendar day, so the refusal comes from the year and not from a malformed date.
    c.slipDate = QStringLiteral("20510101");
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, texts::badSlipDate.arg(QStringLiteral("20510101")));
    EXPECT_EQ(count("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20510101'"), 0);
}

// The workbooks of each screen saved by openpyxl (.xlsx) and by xlwt (.xls, its second sheet
// active), behind a decoy first sheet of the same layout: read and saved end to end.
QString screenFixture(const QString& name) {
    // The directory comes from the environment, so the tests built on it need
    // DORVEX_WORKBOOK_FIXTURES set to the folder that holds screens.
    return QDir(qEnvironmentVariable("DORVEX_WORKBOOK_FIXTURES")).filePath(QStringLiteral("screens/") + name);
}

// The parameter is the file extension. Each test thus runs once on a file from each writer and
// must get the same slips from both.
class OtherWriters : public Imports, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherWriters, EducationPublisherWorkbookSavesTheActiveSheet) {
    const ReadResult r =
        readSheet(Layout::BelkoSheet, screenFixture(QStringLiteral("belko.") + QString::fromLatin1(GetParam())));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.unmatched, 0);
    // The decoy sheet has the same layout, so a wrong choice of sheet would still read without
    // error. Only the order numbers and values tell the two apart.
    EXPECT_EQ(r.rows[0].ordNo, u"20310330-A1");
    EXPECT_EQ(r.rows[0].takPost, u"04001"); // text that looks like a number stays as written
    SaveContext c = context(Layout::BelkoSheet);
    c.custCode = QStringLiteral("00020001");
    c.rate = BelkoRate(c.custCode, QStringLiteral("00020001"));
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 2);
    // At 90 percent a book of 12000 costs 10800, so B1 has 2 x 10800 = 21600 and then 10800 for
    // one copy.
    EXPECT_EQ(sv("SELECT string_agg(h.pub_ordno || ':' || d.qty::int || ':' || d.out_price::int || ':' || d.amt::int,"
                 " ',' ORDER BY h.pub_ordno, d.line_num) FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)"
                 " WHERE h.trx_date = '20310330'"),
              "20310330-A1:1:10000:10000,20310330-B1:2:10800:21600,20310330-B1:1:10800:10800");
}

TEST_P(OtherWriters, ListedPublisherWorkbookSavesTheActiveSheet) {
    // The same workbook as in the test before, read under the other layout. The difference lies in
    // the save, which takes no rate here.
    const ReadResult r =
        readSheet(Layout::ListedSheet, screenFixture(QStringLiteral("belko.") + QString::fromLatin1(GetParam())));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    SaveContext c = context(Layout::ListedSheet);
    // Partner and outbound type are chosen by the user and not read from the rows, so the context
    // has to carry them.
    c.custCode = QStringLiteral("00020001");
    c.outType = QStringLiteral("01");
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 2);
    // All amounts are 0 because the context was given no rate, while the copies are saved as read.
    EXPECT_EQ(sv("SELECT string_agg(h.pub_ordno || ':' || h.cust_code || ':' || d.qty::int || ':' || d.amt::int,"
                 " ',' ORDER BY h.pub_ordno, d.line_num) FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)"
                 " WHERE h.trx_date = '20310330'"),
              "20310330-A1:00020001:1:0,20310330-B1:00020001:2:0,20310330-B1:00020001:1:0");
}

TEST_P(OtherWriters, RegistrationWorkbookSavesTheActiveSheet) {
    const ReadResult r = readSheet(Layout::Registration,
                                   screenFixture(QStringLiteral("registration.") + QString::fromLatin1(GetParam())));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.unmatched, 0);
    SaveContext c = context(Layout::Registration);
    c.slipDate = QStringLiteral("20310331");
    c.compYn = QStringLiteral("C");
    const SaveResult s = SaveImport(dm.Request1, r.rows, c);
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 2);
    // The lines are checked inside each slip in line order. The first slip holds both books of its
    // order and the charge 3000, the second has no charge.
    EXPECT_EQ(
        sv("SELECT string_agg(pub_ordno || ':' || cust_code || ':' || delivery_amt::int || ':' ||"
           " (SELECT string_agg(d.qty::int || 'x' || d.out_price::int, '+' ORDER BY d.line_num) FROM dx_trx_dtl d"
           " WHERE d.header_id = h.header_id), ',' ORDER BY trx_num) FROM dx_trx_hdr h WHERE trx_date = '20310331'"),
        "20310331-1:00020005:3000:2x12000+1x11111,20310331-2:00020006:0:1x12000");
}

// The extension doubles as the test's name, which works because it has only letters.
INSTANTIATE_TEST_SUITE_P(Files, OtherWriters, ::testing::Values("xlsx", "xls"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Imports, TextFileKeepsCopiesOfAnotherPriceInARowOfTheirOwn) {
    const QByteArray content = textFile(
        {header(QStringLiteral("A20310301-0005"), QStringLiteral("2031-03-01"), QStringLiteral("C00000001"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral(";서점")),
         rec("1", "8800000000011", "2", "12000", "65", "15600"),
         rec("2", "8800000000011", "1", "13500", "65", "8775")});
    ReadResult r = readText(content);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The price is part of what makes two records the same line. Barcode and rate agree here, but
    // 12000 and 13500 must not be added into one row of 3 copies.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].qty, 2);
    EXPECT_EQ(r.rows[0].price, 12000);
    EXPECT_EQ(r.rows[0].amt, 15600);
    EXPECT_EQ(r.rows[1].qty, 1);
    EXPECT_EQ(r.rows[1].price, 13500);
    EXPECT_EQ(r.rows[1].amt, 8775);
    // The book is on file at 12,000 only; the second row is taken as that book here to be saved.
    EXPECT_EQ(r.rows[1].bookYn, u"N");
    // The flag and the code have to be set together: the flag lets the row through the save and
    // the code is what gets booked.
    r.rows[1].bookYn = QStringLiteral("Y");
    r.rows[1].goodCode = r.rows[0].goodCode;
    const SaveResult s = SaveImport(dm.Request1, r.rows, context(Layout::OrderText));
    ASSERT_TRUE(s.ok) << s.message.toStdString() << s.detail.toStdString();
    EXPECT_EQ(s.slips, 1);
    // The save keeps the row's own price of 13500 although the book is on file at 12000, and the
    // amount is 13500 x 65% = 8775.
    EXPECT_EQ(sv("SELECT string_agg(d.line_num || ':' || d.qty::int || ':' || d.price::int || ':' || d.amt::int, ','"
                 " ORDER BY d.line_num) FROM dx_trx_dtl d JOIN dx_trx_hdr h USING (header_id)"
                 " WHERE h.pub_ordno = '20310301-0005'"),
              "0001:2:12000:15600,0002:1:13500:8775");
}

TEST_F(Imports, TwoStationsSavingAtOnceGetSlipsOfTheirOwn) {
    // Station A has made a slip of the day and not committed; station B's whole run waits for the
    // day's numbering and then takes the next number.
    mw::Connection a;
    dxtest::connectAs(a, "VT0001");
    // The transaction stays open until the commit below, so the slip number taken in it is held
    // back from the other station all that time.
    a.startTransaction();
    // The header procedure is called directly, as SaveImport would commit on its own and leave
    // nothing open to wait for.
    mw::StoredProc hdr(&a, QStringLiteral("DX_TRX_HDR_LINK_INS"));
    const QStringList names = {"P_TRX_DATE",  "P_PUB_CODE",  "P_ORDER_NO",  "P_CUST_CODE", "P_OUT_TYPE",
                               "P_SAL_TYPE",  "P_COMMENTS",  "P_DELI_NAME", "P_DELI_TEL",  "P_DELI_HP",
                               "P_DELI_ADDR", "P_DELI_POST", "P_EMP_NO"};
    const QStringList values = {"20310320", "001002", "A-1", "00020001", "01", "택배",  "",
                                "",         "",       "",    "",         "",   "VT0001"};
    // The two lists are parallel, 13 names and 13 values, so an entry added to one needs its
    // partner at the same position in the other.
    for (int i = 0; i < names.size(); ++i)
        hdr.addParam(names[i], values[i]);
    hdr.execProc();
    ASSERT_EQ(hdr.paramByName(QStringLiteral("ERR_MSG")).toString(), u"OK");

    Row row;
    // No date is set on the row or in the context; the slip's day, 20310320, comes from the start
    // of the order number. It has to be station A's day for the two to meet.
    row.ordNo = QStringLiteral("20310320-B");
    row.bookYn = QStringLiteral("Y");
    row.goodCode = QString::fromStdString(book(1));
    row.price = 12000;
    row.qty = 1;
    SaveContext c = context(Layout::ListedSheet);
    c.custCode = QStringLiteral("00020001");
    c.outType = QStringLiteral("01");
    // Written by the thread and read by the test, without a lock. That is sound only because the
    // test does not touch it before the join.
    SaveResult b;
    std::thread station([&] {
        // Station B opens a connection of its own within its thread, as two stations would. On
        // station A's connection it would be inside the same transaction and would not wait.
        mw::Connection other;
        dxtest::connectAs(other, "VT0001");
        b = SaveImport(other, {row}, c);
    });
    // Gives station B time to run into the wait before A commits. Should B be slower, it still
    // takes the second number, so the result does not depend on the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    a.commit();
    // Joined before any assertion on the result, since a fatal assertion would otherwise leave the
    // test with the thread still running.
    station.join();
    ASSERT_TRUE(b.ok) << b.message.toStdString() << b.detail.toStdString();
    EXPECT_EQ(sv("SELECT string_agg(trx_num || ':' || pub_ordno, ',' ORDER BY trx_num) FROM dx_trx_hdr"
                 " WHERE trx_date = '20310320'"),
              "0001:A-1,0002:20310320-B");
}

// The dialogs, offscreen.

TEST_F(Imports, TheUnmatchedListAloneShowsAndOpensAsAWorkbook) {
    QFile f(file("order.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first record matches; the second has the price 99 for a book on file at another one, so
    // exactly one line is unmatched.
    f.write(textFile(
        {header(QStringLiteral("A20310301-0001"), QStringLiteral("2031-03-01"), QStringLiteral("C00000001"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral(";서점")),
         rec("1", "8800000000035", "2", "1250", "65", "1624"),
         rec("2", "8800000000011", "1", "99", "65", "64")}));
    f.close();
    TPBP0072F dialog(nullptr);
    dialog.pane->readFile(f.fileName());
    EXPECT_EQ(dialog.edt_Pub_name->text().isEmpty(), false);
    EXPECT_TRUE(said.contains(texts::unmatchedRows));
    // The matched line is hidden by the filter after the reading, and the export below writes what
    // the grid shows rather than what was read.
    EXPECT_EQ(dialog.pane->view->rowCount(), 1);
    const QString written = GridToExcelFile(dialog.pane->view, file("unmatched.xlsx"));
    ASSERT_FALSE(written.isEmpty());
    const dxtest::XlsxSheet sheet(written);
    QStringList cells;
    for (int r = 0; r < sheet.rowCount(); ++r)
        cells << sheet.values(r, 40);
    // The barcode is exported as text with an apostrophe in front, so the spreadsheet does not
    // turn the long number into a rounded value.
    EXPECT_TRUE(cells.contains(QStringLiteral("'8800000000011"))) << cells.join(u'|').toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("'8800000000035")));
    // The save refuses and shows every row again, the first unmatched one focused.
    said.clear();
    // The messages were cleared just before, so the refusal found next can only come from this
    // click. It also lifts the filter, and the focus goes to index 1, the unmatched second record.
    dialog.btn_postClick();
    EXPECT_TRUE(said.contains(texts::bookMissing));
    EXPECT_EQ(dialog.pane->view->rowCount(), 2);
    EXPECT_EQ(dialog.pane->view->focusedRow(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dx_trx_hdr WHERE trx_date LIKE '2031%'"), 0);
}

TEST_F(Imports, StatementDialogsHoldAPublishersOwnUserToThatPublisher) {
    TPBP0076F staff(nullptr);
    ASSERT_TRUE(staff.created());
    // Without a held publisher the list offers both publishers; with one, as in the next dialog,
    // the list is cut down to that single entry.
    EXPECT_EQ(staff.cmb_pub_code->count(), 2);
    TPBP0076F own(nullptr, QStringLiteral("001003"));
    ASSERT_EQ(own.cmb_pub_code->count(), 1);
    EXPECT_EQ(own.cmb_pub_code->currentData().toString(), u"001003");

    const QString path = writeBook(file("held.xlsx"), 11, {sheetRow("20310311-H1", 1, "8800000000011")});
    // The belko layout reads for the publisher in the settings, 001002. A user held to 001003 is
    // refused although the workbook itself is good.
    TPBP0073F belko(nullptr, QStringLiteral("001003"));
    belko.pane->readFile(path);
    EXPECT_TRUE(said.contains(texts::noPublisher));
    EXPECT_EQ(belko.pane->view->rowCount(), 0);

    QFile f(file("order.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(twoOrders());
    f.close();
    TPBP0072F text(nullptr, QStringLiteral("001003"));
    text.pane->readFile(f.fileName());
    // The text file names its publisher itself, so here the refusal comes from the content. The
    // pane shows the marker and keeps no rows.
    EXPECT_EQ(text.pane->v_pub_code, u"xxxxx");
    EXPECT_EQ(text.pane->view->rowCount(), 0);
}

TEST_F(Imports, ListedWorkbookSavesToThePublisherReadAndItsPartnerInTheChosenClass) {
    const QString path = writeBook(file("listed.xlsx"), 11, {sheetRow("20310312-L1", 2, "8800000000011")});
    TPBP0076F dialog(nullptr);
    dialog.cmb_pub_code->setCurrentIndex(dialog.cmb_pub_code->findData(QStringLiteral("001002")));
    dialog.pane->readFile(path);
    ASSERT_EQ(dialog.pane->view->rowCount(), 1);
    // The choice is changed after the reading. The slip must still go to 001002, since the rows
    // were matched against that publisher's books.
    dialog.cmb_pub_code->setCurrentIndex(dialog.cmb_pub_code->findData(QStringLiteral("001003")));
    dialog.cmb_out_type->setCurrentIndex(dialog.cmb_out_type->findData(QStringLiteral("04")));
    dialog.btn_postClick();
    // A successful save closes the dialog with OK, which tells the caller that there are new
    // slips.
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(sv("SELECT pub_code || ':' || cust_code || ':' || out_type || ':' || comp_yn FROM dx_trx_hdr"
                 " WHERE trx_date = '20310312'"),
              "001002:00020001:04:Y");
    // Rate and amount are 0 as for every save of this layout in these tests, whatever outbound
    // type is chosen.
    EXPECT_EQ(sv("SELECT out_rate::int || ':' || amt::int FROM dx_trx_dtl WHERE trx_date = '20310312'"),
              "0:0");
}

TEST_F(Imports, RegistrationScreenLocksTheUsersOwnPublisherAndStaysOpenAfterSaving) {
    // The screen takes the user's publisher from this global when it is built, so it is set before
    // each of the two screens is made.
    LoginPubCode = QStringLiteral("001003");
    TPBP0250F own;
    own.show();
    EXPECT_EQ(own.cmb_pub_code->currentData().toString(), u"001003");
    // A publisher's own user sees the code chosen and cannot change it. With 001001 below the list
    // is open again.
    EXPECT_FALSE(own.cmb_pub_code->isEnabled());
    LoginPubCode = QStringLiteral("001001");
    TPBP0250F screen;
    screen.show();
    EXPECT_TRUE(screen.cmb_pub_code->isEnabled());
    EXPECT_EQ(screen.cmb_comp_yn->currentData().toString(), u"C");
    screen.cmb_pub_code->setCurrentIndex(screen.cmb_pub_code->findData(QStringLiteral("001002")));
    // The list starts on C; index 1 is the other flag, and the slip saved with Y proves that the
    // screen's choice reaches the save.
    screen.cmb_comp_yn->setCurrentIndex(1);
    screen.dtm_fdate->setDate(QDate(2031, 3, 13));
    screen.pane->readFile(
        writeBook(file("r.xlsx"), 22, {regRow("20310313-1", "MR-001", 12000, 1, "MC-1", 0.0)}));
    ASSERT_EQ(screen.pane->rows().size(), 1u);
    screen.btn_saveClick();
    // The rows are cleared after saving, so a second click cannot book the same workbook again,
    // and the screen stays ready for the next file.
    EXPECT_EQ(screen.pane->rows().size(), 0u);
    EXPECT_EQ(sv("SELECT comp_yn FROM dx_trx_hdr WHERE trx_date = '20310313'"), "Y");
}

TEST_F(Imports, EachDialogOpensModallyByItsClassNameAndAnUnknownNameIsCancelled) {
    for (const char* name : {"TPBP0072F", "TPBP0073F", "TPBP0076F"}) {
        QString opened;
        // Set up before the dialog is run, because that call blocks until the window closes. The
        // handler notes the window's name and then closes it with Escape.
        dxtest::onModal([&](QWidget* w) {
            opened = w->objectName();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(RunRegisteredDialog(QString::fromLatin1(name), nullptr, {}), mrCancel);
        // Equal names show that the registry built the requested class and gave the window that
        // class name as its object name.
        EXPECT_EQ(opened, QString::fromLatin1(name));
    }
    // No handler is set up for this call, so an unknown name has to return by itself without
    // opening a window.
    EXPECT_EQ(RunOrderImport(QStringLiteral("TPBP0099F"), nullptr, {}), mrCancel);
}

} // namespace
