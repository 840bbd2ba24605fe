// The order file and order workbook readers (no database), and the staging of what they read
// into ORD_AUTO_HDR / ORD_AUTO_DTL against this program's copy of the test database as staff
// (VT0001).
#include "core/cp949.h"
#include "core/excelexport.h"
#include "outbound/intake/orderfile.h"
#include "outbound/qstringprint.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"
#include "platform/workbook/workbookreader.h"
#include "support/session.h"
#include "support/tablemodel.h"
#include "support/testdb.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace dx;
using dx::orders::OrderLine;

namespace {

// One record of the order file: every field at its byte position; raw puts bytes anywhere.
struct Rec {
    // The last field, the quantity, starts at byte 238 and is 4 bytes wide, so a full record ends
    // at byte 241.
    QByteArray line = QByteArray(241, ' ');
    Rec& put(int pos, const QByteArray& bytes) {
        // Positions count from 1 as in the file layout, hence the pos - 1. Bytes that would run
        // past the end first lengthen the line with blanks: 3 bytes put at 241 need 240 + 3 = 243,
        // so two blanks are added before the replace.
        if (line.size() < pos - 1 + bytes.size()) line.append(QByteArray(pos - 1 + bytes.size() - line.size(), ' '));
        line.replace(pos - 1, bytes.size(), bytes);
        return *this;
    }
    // The string passes through cp949::fit with the field's width and is then encoded, while put
    // writes its bytes untouched. A test that wants a character across a field edge therefore has
    // to use put.
    Rec& text(int pos, int width, const QString& s) { return put(pos, cp949::encode(cp949::fit(s, width))); }
};

QByteArray record(const QString& date, const QString& code, const QString& name, const QString& bar,
                  const QString& title, const QString& pub, const QString& author, const QString& price,
                  const QString& qty) {
    // Byte 1 and bytes 55 to 126 belong to no field written here and keep the blanks that Rec
    // starts with. The positions must agree with those ReadOrderText cuts at, since the tests
    // compare what comes back field by field.
    Rec r;
    r.text(2, 8, date).text(10, 15, code).text(25, 30, name).text(127, 13, bar).text(140, 45, title);
    r.text(185, 30, pub).text(215, 16, author).text(231, 7, price).text(238, 4, qty);
    return r.line;
}

QByteArray fileOf(const QList<QByteArray>& lines) {
    // The last record gets its line end too, and the reader must not take that for one more empty
    // record: two records are expected back as two lines. An empty entry in the list becomes a
    // line of zero bytes, which the EmptyLine case depends on.
    QByteArray out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Turns the outcome of a read into one string, so that a table of cases can compare it directly.
// An exception of another type passes through and fails the test by itself.
std::string readError(const QByteArray& content) {
    try {
        orders::ReadOrderText(content);
    } catch (const mw::DxError& e) {
        return e.message().toStdString();
    }
    // This text equals none of the expected messages, so a bad record that is accepted shows up as
    // a mismatch.
    return "(no error)";
}

// The first record fills the fields, the second leaves the optional ones blank and pads its
// numbers with blanks on either side.
TEST(OrderText, FieldsAreReadByBytePositionWithHangulAndTheirReplacements) {
    const auto lines = orders::ReadOrderText(fileOf({
        record("20301105", "OP100001", "한빛서점 본점", "9788912345678", "작은 책방의 하루", "푸른솔", "김작가",
               "12000", "3"),
        record("20301105", "OP100001", "한빛서점 본점", "", "", "", "", "  500", " 10 "),
    }));
    ASSERT_EQ(lines.size(), 2u);
    const OrderLine& a = lines[0];
    EXPECT_EQ(a.lineNo, 1);
    EXPECT_EQ(a.ordDate, u"20301105");
    EXPECT_EQ(a.orderCode, u"OP100001");
    EXPECT_EQ(a.orderName, u"한빛서점 본점");
    EXPECT_EQ(a.barCode, u"9788912345678");
    EXPECT_EQ(a.bookName, u"작은 책방의 하루");
    EXPECT_EQ(a.pubName, u"푸른솔");
    EXPECT_EQ(a.author, u"김작가");
    EXPECT_EQ(a.price, 12000);
    EXPECT_EQ(a.qty, 3);
    const OrderLine& b = lines[1];
    // A blank barcode is replaced by X and a blank publisher or author by a fixed Korean text,
    // whereas a blank title stays empty. Code that looks for books without a barcode has to
    // compare with X.
    EXPECT_EQ(b.barCode, u"X");
    EXPECT_EQ(b.bookName, u"");
    EXPECT_EQ(b.pubName, u"정보없음");
    EXPECT_EQ(b.author, u"정보없음");
    // "  500" and " 10 " show that blanks around a number are dropped before it is converted.
    EXPECT_EQ(b.price, 500);
    EXPECT_EQ(b.qty, 10);
}

// The title covers bytes 140 to 184 and the publisher starts at 185, so the syllable after the 44
// letters has its first byte in one field and its second in the other. Half a character cannot be
// decoded, and it must not take its neighbours with it.
TEST(OrderText, ACharacterCutByAFieldEdgeBelongsToNeitherFieldAndNothingShifts) {
    Rec r;
    r.text(2, 8, QStringLiteral("20301105")).text(10, 15, QStringLiteral("OP1")).text(25, 30, QStringLiteral("서점"));
    // Title: 44 one-byte letters, then a Hangul syllable on bytes 184-185 and the publisher after it.
    r.put(140, QByteArray(44, 'T') + cp949::encode(QStringLiteral("한")) + cp949::encode(QStringLiteral("출판사")));
    // Orderer name: 29 letters and a syllable on bytes 54-55, half in the unread gap.
    r.put(25, QByteArray(29, 'N') + cp949::encode(QStringLiteral("가")));
    // These fields are written at their regular positions after the two cut ones, so a reader that
    // loses or gains a byte at a cut would misread them.
    r.text(215, 16, QStringLiteral("저자")).text(231, 7, QStringLiteral("9000")).text(238, 4, QStringLiteral("2"));
    // The record is passed without a line end, so a last line that is not terminated has to be
    // read as well.
    const auto lines = orders::ReadOrderText(r.line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].bookName, QString(44, u'T'));
    // The publisher's field begins with the second byte of the cut syllable. That byte is dropped
    // and the name starts cleanly after it.
    EXPECT_EQ(lines[0].pubName, u"출판사");
    EXPECT_EQ(lines[0].orderName, QString(29, u'N'));
    EXPECT_EQ(lines[0].author, u"저자");
    EXPECT_EQ(lines[0].price, 9000);
    EXPECT_EQ(lines[0].qty, 2);
}

// In UTF-8 the four syllables of the orderer's name take 12 bytes in place of 8 and the title's
// single one 3 in place of 2, so the price begins five bytes later than in CP949, not counting the
// signature. The reader still has to find it at byte 231 of the CP949 layout.
TEST(OrderText, AFileWithAUnicodeSignatureIsReadInItsEncodingAtTheSamePositions) {
    const QByteArray cp = record("20301105", "OP2", "푸른서점", "978", "책", "", "", "100", "1");
    // The three leading bytes are the UTF-8 signature and must not count as part of the first
    // record. The line ends with a bare line feed here, unlike the CR LF of fileOf.
    const QByteArray utf8 = "\xEF\xBB\xBF" + cp949::decode(cp).toUtf8() + "\n";
    const auto lines = orders::ReadOrderText(utf8);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ordDate, u"20301105");
    EXPECT_EQ(lines[0].orderName, u"푸른서점");
    EXPECT_EQ(lines[0].price, 100);
}

struct BadRecord {
    // Becomes the suffix of the test's name, so it may hold only characters that are valid in an
    // identifier.
    const char* name;
    QByteArray line;
    // The complete text including its leading blank, because the comparison is exact.
    const char* message;
};

// Carries no state of its own; it exists so that the test below can be instantiated with a
// BadRecord.
class OrderTextBad : public ::testing::TestWithParam<BadRecord> {};

TEST_P(OrderTextBad, IsReportedWithItsLineNumber) {
    const QByteArray good = record("20301105", "OP1", "서점", "978", "책", "", "", "100", "1");
    EXPECT_EQ(readError(fileOf({good, good, GetParam().line})), GetParam().message);
}

// The cases differ from the good record in one respect. A price of "1,000" is refused because of
// its comma, a blank quantity is an error and not zero, and byte 0xFF cannot start a CP949
// character, so its position 30 is reported. The orderer code of 11 characters fits its 15-byte
// field but exceeds the limit of 8, which shows that the limit is checked apart from the field
// width.
INSTANTIATE_TEST_SUITE_P(
    Records, OrderTextBad,
    ::testing::Values(
        BadRecord{"ShortLine", record("20301105", "OP1", "서점", "978", "책", "", "", "100", "1").left(200),
                  " 3번째 줄: 자료가 짧습니다 (200바이트)"},
        BadRecord{"EmptyLine", QByteArray(), " 3번째 줄: 자료가 짧습니다 (0바이트)"},
        BadRecord{"PriceNotANumber", record("20301105", "OP1", "서점", "978", "책", "", "", "1,000", "1"),
                  " 3번째 줄: 정가가 숫자가 아닙니다 [ 1,000 ]"},
        BadRecord{"EmptyQuantity", record("20301105", "OP1", "서점", "978", "책", "", "", "100", ""),
                  " 3번째 줄: 수량이 숫자가 아닙니다 [  ]"},
        BadRecord{"InvalidByte", Rec().put(1, record("20301105", "OP1", "서점", "978", "책", "", "", "100", "1"))
                                     .put(30, QByteArray("\xFF", 1))
                                     .line,
                  " 3번째 줄: 잘못된 문자가 있습니다 (30번째 바이트)"},
        BadRecord{"OrdererCodeTooLong", record("20301105", "OP123456789", "서점", "978", "책", "", "", "100", "1"),
                  " 3번째 줄: 주문처코드가 8자를 넘습니다 [ OP123456789 ]"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- workbooks ------------------------------------------------------------------------------

QString writeXlsx(const QString& path) {
    // Builds the workbook that both the reading test and the staging test use, so a changed cell
    // changes the expectations of both.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    // A decoy: a reader that takes the first sheet instead of the active one finds this text and
    // no order.
    lxw_worksheet* first = workbook_add_worksheet(wb, "표지");
    worksheet_write_string(first, 0, 0, "not this sheet", nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "주문");
    // Without this call the library leaves the first sheet active, and the decoy would be the one
    // to read.
    worksheet_activate(ws);
    const char* heads[] = {"바코드", "도서명", "정가", "수량"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, c, heads[c], nullptr);
    worksheet_write_number(ws, 1, 0, 9788912345678.0, nullptr); // a barcode kept as a number
    worksheet_write_string(ws, 1, 1, "작은 책방의 하루", nullptr);
    worksheet_write_number(ws, 1, 2, 12000, nullptr);
    worksheet_write_number(ws, 1, 3, 5, nullptr);
    // The blanks around the digits have to be trimmed by the reader. This row has no price and no
    // quantity cell, which must read as 0.
    worksheet_write_string(ws, 2, 0, " 8801234567890 ", nullptr);
    worksheet_write_string(ws, 2, 1, "둘째 책", nullptr);
    // The barcode cell of this row is left out, so reading stops here although the title is
    // filled.
    worksheet_write_string(ws, 3, 1, "below the first empty barcode", nullptr);
    // A barcode below the gap. It must not come back, or the reader would be skipping empty rows
    // instead of stopping at the first one.
    worksheet_write_number(ws, 4, 0, 1111, nullptr);
    // The file is written to disk at this point, so the path can be read only after the close.
    workbook_close(wb);
    return path;
}

TEST(OrderSheet, TheActiveSheetIsReadUpToTheFirstEmptyBarcodeWithPlainDigitsAndEmptyNumbersZero) {
    QTemporaryDir dir;
    // The second argument selects the workbook reader; the same call is used by the staging tests.
    const auto lines = orders::LoadOrderFile(writeXlsx(dir.filePath(QStringLiteral("order.xlsx"))), true);
    ASSERT_EQ(lines.size(), 2u);
    // Line numbers are the rows of the sheet counted from 1 with the heading included, so the
    // first order line is 2.
    EXPECT_EQ(lines[0].lineNo, 2);
    // The cell holds a double. Formatted with Qt's default of six digits it would come out as
    // 9.78891e+12, which is no barcode.
    EXPECT_EQ(lines[0].barCode, u"9788912345678");
    EXPECT_EQ(lines[0].bookName, u"작은 책방의 하루");
    EXPECT_EQ(lines[0].price, 12000);
    EXPECT_EQ(lines[0].qty, 5);
    EXPECT_EQ(lines[1].barCode, u"8801234567890");
    EXPECT_EQ(lines[1].price, 0);
    EXPECT_EQ(lines[1].qty, 0);
}

TEST(OrderSheet, ANumberThatIsNotOneIsAnErrorOfItsRowAndAnEmptySecondRowReadsNothing) {
    // The rows are handed over without a file, heading first. Row 2 is correct, so the error has
    // to come from the price in row 3.
    std::vector<QStringList> rows = {{"h"}, {"978", "책", "12000", "5"}, {"979", "책", "만원", "1"}};
    try {
        orders::ReadOrderSheet(rows);
        // Reached when the read throws nothing, which would otherwise let the test pass without
        // checking the message.
        FAIL() << "no error";
    } catch (const mw::DxError& e) {
        EXPECT_EQ(e.message(), QStringLiteral(" Excel자료 등록 오류 (3번째 행: 정가가 숫자가 아닙니다 [ 만원 ])"));
    }
    // The barcode in the second row is a single blank and counts as empty, so reading ends before
    // the valid barcode in the third row. The result is an empty list and no error.
    EXPECT_TRUE(orders::ReadOrderSheet({{"h"}, {" ", "책"}, {"978"}}).empty());
}

TEST(OrderSheet, NumbersAreWrittenWithoutExponentOrTrailingZeros) {
    EXPECT_EQ(workbook::NumberText(9788912345678.0), u"9788912345678");
    // Sixteen digits, where a general number format tends to switch to an exponent.
    EXPECT_EQ(workbook::NumberText(1e15), u"1000000000000000");
    EXPECT_EQ(workbook::NumberText(12.5), u"12.5");
    EXPECT_EQ(workbook::NumberText(-3), u"-3");
}

// The spreadsheet export streams its rows, so its text cells are inline strings, not shared ones.
TEST(OrderSheet, AListExportedToAWorkbookReadsBackCellForCell) {
    // A null that still carries its column type, as a database column without a value would. It
    // has to be exported as an empty cell.
    const auto null = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };
    // The values are picked for what an export could damage: leading zeros that a numeric cell
    // would lose, leading blanks, characters that XML must escape, a null and a negative number.
    dxtest::TableModel model(
        {{"BAR_CODE", QMetaType::QString},
         {"BOOK_NAME", QMetaType::QString},
         {"QTY", QMetaType::LongLong},
         {"MEMO", QMetaType::QString}},
        {{QStringLiteral("0088"), QStringLiteral("작은 책방의 하루"), qlonglong(12),
          QStringLiteral("  A&B <신간>")},
         {QStringLiteral("979"), null(QMetaType::QString), qlonglong(-3), QStringLiteral("끝")}});
    grid::GridView view;
    view.setModel(&model);
    QList<grid::GridColumn> columns;
    for (const char* name : {"BAR_CODE", "BOOK_NAME", "QTY", "MEMO"}) {
        grid::GridColumn c;
        c.fieldName = QString::fromLatin1(name);
        c.caption = QStringLiteral("열 ") + c.fieldName;
        columns.append(c);
    }
    view.setColumns(columns);
    QTemporaryDir dir;
    // GridToExcelFile returns what the reader takes as its path, so the exported file goes
    // straight back in. The file name is Korean on purpose of the path handling in both
    // directions.
    const workbook::Sheet sheet =
        workbook::ReadActiveSheet(GridToExcelFile(&view, dir.filePath(QStringLiteral("목록.xlsx"))));
    const std::vector<QStringList> expected = {
        {"열 BAR_CODE", "열 BOOK_NAME", "열 QTY", "열 MEMO"},
        {"0088", "작은 책방의 하루", "12", "  A&B <신간>"},
        {"979", "", "-3", "끝"},
    };
    // The export may hold further rows, so the test asks for at least three and compares those.
    // The assertion stops the test before cells are read from a sheet that is too short.
    ASSERT_GE(sheet.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(sheet.cell(r, c), expected[r][c]) << "row " << r << ", column " << c;
}

TEST(OrderSheet, AStreamedWorkbookKeepsTheRunsOfARichTextTogether) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rich.xlsx"));
    lxw_workbook_options options{};
    // In this mode the library writes strings into the cells instead of a shared table. It also
    // flushes rows as it goes, so cells have to be written in row order, as below.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_rich_string_tuple plain{nullptr, const_cast<char*>("도서 ")};
    lxw_rich_string_tuple strong{bold, const_cast<char*>("&굵게")};
    lxw_rich_string_tuple tail{nullptr, const_cast<char*>(" 끝 ")};
    // The library finds the end of the runs by the closing null pointer.
    lxw_rich_string_tuple* runs[] = {&plain, &strong, &tail, nullptr};
    worksheet_write_number(ws, 0, 0, 7, nullptr);
    worksheet_write_rich_string(ws, 0, 2, runs, nullptr);
    worksheet_write_string(ws, 1, 1, "둘째", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const workbook::Sheet sheet = workbook::ReadActiveSheet(path);
    // The three runs join into one text with their blanks and the ampersand kept. Column B of the
    // first row was not written and reads as an empty string, and the second row ends at its last
    // cell, so rows may differ in length.
    EXPECT_EQ(sheet.rows, (std::vector<QStringList>{{"7", "", "도서 &굵게 끝 "}, {"", "둘째"}}));
}

// A workbook put together by hand: the active sheet is the second, its part found through the
// relationships, with references written as other writers write them.
TEST(OrderSheet, InlineStringsOfTheActiveSheetAreReadWhereverTheirCellsAre) {
    const char* const rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    const char* const sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // The workbook part names no active tab, so the selection is found in the tabSelected of
    // b.xml. The relationships are listed in another order than the sheets and one target starts
    // with "./", so sheets must be matched by id and paths normalised. In b.xml the references
    // contain dollar signs, one cell has none and takes the column after C, and the phonetic text
    // in rPh is not part of the cell's value.
    const std::pair<QString, QByteArray> parts[] = {
        {"_rels/.rels", R"(@RELS<Relationship Id="rId1" Type="@R/officeDocument" Target="xl/workbook.xml"/>
                           </Relationships>)"},
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
                               xmlns:r="@R"><sheets><sheet name="표지" sheetId="1" r:id="rId1"/>
                               <sheet name="주문 &amp; 반품" sheetId="2" r:id="rId7"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(@RELS<Relationship Id="rId7" Type="@R/worksheet" Target="worksheets/b.xml"/>
            <Relationship Id="rId1" Type="@R/worksheet" Target="./worksheets/a.xml"/></Relationships>)"},
        {"xl/worksheets/a.xml",
         R"(@SHEET<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>not this</t></is></c></row>
            </sheetData></worksheet>)"},
        {"xl/worksheets/b.xml",
         R"(@SHEET<sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>
            <sheetData><row r="1"><c r="$A$1" t="inlineStr"><is><t xml:space="preserve"> a &lt;b&gt; &amp; c </t>
            </is></c><c r="$C1"><v>5</v></c><c t="inlineStr"><is><r><t>책</t></r><r><rPr><b/></rPr>
            <t xml:space="preserve"> 방</t></r><rPh sb="0" eb="1"><t>チェク</t></rPh></is></c></row>
            <row r="3"><c r="B$3" t="inlineStr"><is><t>셋째</t></is></c></row></sheetData></worksheet>)"},
    };
    QTemporaryDir dir;
    for (const auto& [name, xml] : parts) {
        // Creates the folders of the part before its file is opened, since QFile does not create
        // them.
        QDir(dir.path()).mkpath(QFileInfo(name).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The order of the replacements matters: @R is also the start of @RELS, so replacing it
        // first would leave a stray "ELS" and break the relationship parts. Each file is closed at
        // the end of its round, before zip reads it.
        f.write(QByteArray(xml)
                    .replace("@RELS", rels)
                    .replace("@SHEET", sheet)
                    .replace("@R", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
    }
    const QString path = dir.filePath(QStringLiteral("hand.xlsx"));
    QProcess zip;
    // Run from the temporary folder so that the names in the archive start with _rels and xl, the
    // way the parts refer to each other.
    zip.setWorkingDirectory(dir.path());
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-qXr"), path, QStringLiteral("_rels"), QStringLiteral("xl")});
    // Also fails when zip cannot be started, so the test needs that program on the machine.
    ASSERT_TRUE(zip.waitForFinished() && zip.exitCode() == 0) << zip.readAllStandardError().toStdString();
    // Row 2 does not occur in the sheet data and comes back as an empty row, which keeps row 3 at
    // its own index. In the same way the absent B1 becomes an empty string before the 5.
    EXPECT_EQ(workbook::ReadActiveSheet(path).rows,
              (std::vector<QStringList>{{" a <b> & c ", "", "5", "책 방"}, {}, {"", "셋째"}}));
}

TEST(OrderSheet, AFileThatIsNoWorkbookIsRefusedByName) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("plain.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just text");
    // Flushes the text to disk; the reader opens the file by name and would otherwise find it
    // empty.
    f.close();
    EXPECT_THROW(workbook::ReadActiveSheet(f.fileName()), mw::DxError);
}

} // namespace

// ---- staging --------------------------------------------------------------------------------

namespace {

std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}

// gtest makes a new fixture object for each test, so a test may change target without affecting
// the next. The tables are shared and have to be emptied around each test instead.
class Staging : public ::testing::Test {
protected:
    void SetUp() override {
        // The demo's staged orders stay out of the way.
        dxtest::superExec("DELETE FROM ord_auto_hdr");
        dxtest::connectAs(db, "VT0001");
        target.pubCode = QStringLiteral("001002");
        target.userId = QStringLiteral("VT0001");
    }
    void TearDown() override { dxtest::superExec("DELETE FROM ord_auto_hdr"); }

    orders::StageResult stage(const QList<QByteArray>& records) {
        // The records go through the real text reader, so these tests cover the way from the
        // file's bytes to the staged rows.
        return orders::StageOrders(db, target, orders::ReadOrderText(fileOf(records)));
    }
    static QByteArray line(const QString& code, const QString& name, const QString& bar, const QString& qty,
                           const QString& date = QStringLiteral("20301105")) {
        // Every line costs 1000, so an order's expected amount is its quantity times 1000. The
        // title is derived from the barcode, and publisher and author are left blank.
        return record(date, code, name, bar, QStringLiteral("책 ") + bar, QString(), QString(), QStringLiteral("1000"),
                      qty);
    }
    // line_num:bar_code:qty of an order's lines, in line order.
    static std::string lines(const std::string& custCode, const std::string& orderCode) {
        return sv("SELECT string_agg(line_num || ':' || bar_code || ':' || qty, ' ' ORDER BY line_num) FROM ord_auto_dtl"
                  " WHERE cust_code = '" + custCode + "' AND order_code = '" + orderCode + "'");
    }

    mw::Connection db;
    orders::StageTarget target;
};

// The records of OP100001 are interrupted by another order and one of them spells the orderer's
// name differently. They still have to end up in one order, numbered in the sequence of the file.
TEST_F(Staging, OrdersGetTheirPartnerAndAnOrdererMetAgainAddsItsLines) {
    int calls = 0;
    const auto r = orders::StageOrders(
        db, target,
        orders::ReadOrderText(fileOf({line("OP100001", "한빛서점", "A1", "1"), line("OP100001", "한빛서점", "A2", "2"),
                                      line("ZZ0001", "새서점", "B1", "3"), line("OP100001", "한빛서점 본점", "A3", "4"),
                                      line("OP100001", "한빛서점", "A4", "5")})),
        [&](int done, int total) {
            ++calls;
            // Progress is reported once per record: done runs from 1 to 5 while total stays 5.
            EXPECT_EQ(total, 5);
            EXPECT_EQ(done, calls);
        });
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.processed, 5);
    EXPECT_EQ(r.firstDate, u"20301105");
    EXPECT_EQ(lines("00020001", "OP100001"), "1:A1:1 2:A2:2 3:A3:4 4:A4:5");
    // The quantities 1, 2, 4 and 5 add up to 12, which at 1000 apiece gives 12000.
    EXPECT_EQ(sv("SELECT tot_qty || '/' || tot_amt || '/' || mat_yn || '/' || comments FROM ord_auto_hdr"
                 " WHERE order_code = 'OP100001'"),
              "12/12000/Y/본점 주문");
    // An orderer code without a partner is not an error: the order is staged under the code
    // 99999999 and its mat_yn is N.
    EXPECT_EQ(lines("99999999", "ZZ0001"), "1:B1:3");
    EXPECT_EQ(sv("SELECT mat_yn || '/' || coalesce(comments, '-') || '/' || order_name FROM ord_auto_hdr"
                 " WHERE order_code = 'ZZ0001'"),
              "N/-/새서점");

    // The same file again stages the same lines once.
    ASSERT_TRUE(stage({line("OP100001", "한빛서점", "A1", "1"), line("ZZ0001", "새서점", "B1", "3")}).ok);
    // This file holds one line of the order where four were staged before. The single line left
    // shows that an order staged again is replaced and not extended.
    EXPECT_EQ(lines("00020001", "OP100001"), "1:A1:1");
}

TEST_F(Staging, AFailedRunLeavesWhatWasStagedBeforeItAsItWas) {
    ASSERT_TRUE(stage({line("OP100001", "한빛서점", "A1", "1"), line("OP100002", "둘째서점", "C1", "2")}).ok);
    // The first order would be cleared and restaged; the second order's date does not exist.
    const auto r = stage({line("OP100001", "한빛서점", "A9", "9"), line("OP100002", "둘째서점", "C9", "9", "20301341")});
    // Month 13 and day 41 are refused when the second order is reached, after the first one has
    // been handled.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u" 주문일자를 확인하세요 [ 20301341 ] ");
    // A9 must not be visible: the changes to the first order are undone together with the failed
    // one, so a run counts as a whole or not at all.
    EXPECT_EQ(lines("00020001", "OP100001"), "1:A1:1");
    EXPECT_EQ(lines("00020002", "OP100002"), "1:C1:2");
}

TEST_F(Staging, AnOrderAlreadyTurnedIntoASlipIsSkippedSilently) {
    ASSERT_TRUE(stage({line("OP100001", "한빛서점", "A1", "1")}).ok);
    // Sets the mark that a registered order carries, without going through the registration
    // itself.
    dxtest::superExec("UPDATE ord_auto_hdr SET comp_yn = 'Y'");
    const auto r = stage({line("OP100001", "한빛서점", "A8", "8"), line("OP100005", "다섯째", "E1", "1")});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The skipped record is counted as processed, so this number does not tell how many lines were
    // stored.
    EXPECT_EQ(r.processed, 2);
    EXPECT_EQ(lines("00020001", "OP100001"), "1:A1:1");
    EXPECT_EQ(lines("00020005", "OP100005"), "1:E1:1");
}

TEST_F(Staging, AnEmptyFileStagesNothingAndSaysSo) {
    // Empty content gives an empty list without an exception, and it is StageOrders that turns it
    // into a message. A blank line inside a file is different: there the reader itself throws.
    const auto r = orders::StageOrders(db, target, orders::ReadOrderText(QByteArray()));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, orders::texts::noData);
}

TEST_F(Staging, AWorkbookIsOneOrderOfTheChosenPartnerDateAndPublisher) {
    QTemporaryDir dir;
    // A sheet has columns for barcode, title, price and quantity only. Date, partner and publisher
    // therefore have to be set in the target before staging.
    target.sheet = true;
    target.sheetDate = QStringLiteral("20301104");
    target.sheetCustCode = QStringLiteral("00020003");
    target.sheetCustName = QStringLiteral("셋째서점");
    target.pubName = QStringLiteral("한빛나래출판");
    const auto r =
        orders::StageOrders(db, target, orders::LoadOrderFile(writeXlsx(dir.filePath(QStringLiteral("o.xlsx"))), true));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The date comes from the target, as the sheet has none.
    EXPECT_EQ(r.firstDate, u"20301104");
    // The order gets the code 1 and each line the target's publisher and a fixed author text. The
    // second line keeps price and quantity 0, so zeros do not prevent staging.
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || bar_code || ':' || good_desc || ':' || pub_name || ':' || author"
                 " || ':' || price || ':' || qty, ' ' ORDER BY line_num) FROM ord_auto_dtl"
                 " WHERE ord_date = '20301104' AND cust_code = '00020003' AND order_code = '1'"),
              "1:9788912345678:작은 책방의 하루:한빛나래출판:편집부:12000:5 2:8801234567890:둘째 책:한빛나래출판:편집부:0:0");
    // The partner was chosen beforehand, so the order counts as matched.
    EXPECT_EQ(sv("SELECT order_name || '/' || mat_yn FROM ord_auto_hdr WHERE order_code = '1'"), "셋째서점/Y");
    // A workbook of which no line was read stages nothing and says so.
    const auto empty = orders::StageOrders(db, target, {});
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message, orders::texts::noData);
}

// The same order saved by openpyxl (.xlsx) and by xlwt (.xls), each behind a decoy first sheet
// with another book: the active sheet's lines are staged.
TEST_F(Staging, WorkbooksOfOtherProgramsStageTheirActiveSheet) {
    target.sheet = true;
    target.sheetDate = QStringLiteral("20301104");
    target.sheetCustCode = QStringLiteral("00020003");
    target.sheetCustName = QStringLiteral("셋째서점");
    target.pubName = QStringLiteral("한빛나래출판");
    // Both rounds stage the same date, partner and order code. The second replaces the first,
    // which is why the same two lines are expected both times.
    for (const char* name : {"site.xlsx", "site.xls"}) {
        // The folder is taken from the environment, so the test depends on that variable being set
        // by whoever runs it.
        const QString path =
            QDir(qEnvironmentVariable("DORVEX_WORKBOOK_FIXTURES")).filePath(QStringLiteral("screens/") + QString::fromLatin1(name));
        const auto r = orders::StageOrders(db, target, orders::LoadOrderFile(path, true));
        ASSERT_TRUE(r.ok) << name << ": " << r.message.toStdString();
        EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || bar_code || ':' || good_desc || ':' || price || ':' || qty,"
                     " ' ' ORDER BY line_num) FROM ord_auto_dtl"
                     " WHERE ord_date = '20301104' AND cust_code = '00020003' AND order_code = '1'"),
                  "1:9788912345678:작은 책방의 하루:12000:5 2:8801234567890:둘째 책:0:0")
            << name;
    }
}

} // namespace
