// The publishers' status files: the daily text byte for byte (CP949, CR LF, the padded title),
// an empty day, the returns text read back by a CSV reader, the codes of the configured
// publisher, and the file names.
#include "fixture.h"

#include "core/cp949.h"
#include "dayoutbound/statusfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dx::dayoutbound;
using dofx::sx;

namespace {

// The SQL below spells the same day as 20370105, so both have to change together. The daily file
// names also depend on its weekday.
const QDate kDay(2037, 1, 5); // a Monday

// The two lines close the daily text. One test sets oldCodesPubCode on its own copy.
StatusSettings firm() {
    return {QStringLiteral("서울시 중구 세종대로 1"), QStringLiteral("전화 02-000-0000 팩스 02-000-0001"), {}};
}

// Gives the sections of the daily text something to print: two slips that count and one that
// doesn't, a deleted order line, a stock receipt and a return. The exact figures in the first test
// follow from these rows.
void dayOfDocuments() {
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    dofx::book("009901", 1, "가나다");
    // The price of 0 keeps 1,200 shipped copies out of the amount.
    dofx::book("009901", 2, "무가지", 0);
    // The header's totals follow its lines: the first slip's copies cost nothing.
    dofx::Slip s;
    // Each pair is a book number and a quantity, here 1,200 copies of the free book 2.
    dofx::slip(s, {{2, 1200}});
    s.num = 2;
    // The order type decides which figure the copies go to: these 5 appear under 신간, the 1,200 of
    // the first slip under 주문. At 10,000 each they make up the whole amount of 50,000.
    s.ordType = "2";
    dofx::slip(s, {{1, 5}});
    // A cancelled slip and one of the second warehouse count nowhere.
    s.num = 3;
    s.ordType = "1";
    s.totQty = 70;
    // With comp at N the 70 copies stay out of the sums, and the total remains 1,200 + 5 = 1,205.
    s.comp = "N";
    dofx::slip(s);
    // The amount of 0 shows how a line prints without one: nothing stands before 원, while the sums
    // at the top do print a 0.
    sx("INSERT INTO dx_trx_dtl_delete (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt, "
       "seq_gub) VALUES ('CH203701050099010001', '009901', '20370105', '0001', '0001', 'DOQT1', 10000, 2, 0, 'D')");
    sx("INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, tot_qty, comp_yn, cancel_yn)"
       " VALUES ('IB20370105009901', '009901', '20370105', '0001', '1', '1', 100, 'Y', 'N')");
    sx("INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code, qty, cancel_yn) VALUES "
       "('IB20370105009901', '009901', '20370105', '0001', '0001', 'DOQT1', 100, 'N')");
    // The invoice date is set one day before the return date so that the two can be told apart.
    // The returns section prints 2037-01-04, the invoice date.
    sx("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, comp_yn, cancel_yn,"
       " inv_date) VALUES ('BP20370105009901', '009901', '20370105', '0001', 'DQ01', '1', 3, 'Y', 'N', '20370104')");
}

// A small reader of comma-separated lines as a spreadsheet reads them: quoted fields with doubled
// quotes inside.
QStringList readCsvLine(const QString& line) {
    // Walks the line once with a flag for being inside quotes. There a comma is ordinary text;
    // outside it ends the field. The line "a""b",c gives a"b and c.
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first of the pair
            // would end the field. The length check keeps the look ahead inside the line.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. An empty line thus yields one empty
    // field.
    out << field;
    return out;
}

} // namespace

class StatusFiles : public dofx::DbTest {};

TEST_F(StatusFiles, DailyTextIsByteForByteTheDayInCp949) {
    dayOfDocuments();
    const QStringList lines = DailyStatusLines(dm.Request1, QStringLiteral("009901"), kDay, firm());
    const QString title = QStringLiteral("가나다") + QString(54, u' '); // six bytes of Hangul, 60 in all
    // The lines carry no line ends, and {} stands for a blank line. Order, blanks and punctuation
    // all count, since the list is compared as a whole.
    const QStringList expected{
        QStringLiteral("<< 당일출고자료내역 >>"),
        QStringLiteral("출고수량 합계: 1,205, 주문: 1,200, 신간: 5, 본사: 0, 매절: 0, 택배: 0, 기타: 0"),
        QStringLiteral("출고금액 합계: 50,000"),
        QStringLiteral("정품입고 합계: 100"),
        QStringLiteral("반품입고 합계: 3"),
        {},
        QStringLiteral("<< 당일주문삭제내역 >>"),
        QStringLiteral("주문번호: PO0001, 순번: 0001, 거래처: 한빛서점, => 가나다 → 2부,원"),
        {},
        QStringLiteral("<< 기타전달사항내역 >>"),
        QStringLiteral(" 전달사항 없음"),
        {},
        QStringLiteral("<< 정품입고자료내역 >>"),
        QStringLiteral("제본입고 BC1 ") + title + QStringLiteral(" → 100"),
        {},
        QStringLiteral("<< 반품입고자료내역 >>"),
        QStringLiteral("2037-01-04 한빛서점/서울 → 3"),
        {},
        QStringLiteral("<< 주문출고자료내역 >>"),
        QStringLiteral("한빛서점/서울  → 1,200부, 원"),
        {},
        QStringLiteral("한빛서점/서울  → 5부, 50,000원"),
        {},
        {},
        QStringLiteral("항상 귀사와 함께하는 [볼탄종합물류] 가 되겠습니다. 감사합니다."),
        firm().firmAddressLine,
        firm().firmPhoneLine};
    EXPECT_EQ(lines, expected);

    // TextFileBytes joins the lines with CR LF, adds one at the end and encodes the result.
    const QByteArray bytes = TextFileBytes(lines);
    EXPECT_EQ(bytes, dx::cp949::encode(expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_TRUE(bytes.endsWith(dx::cp949::encode(firm().firmPhoneLine) + "\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // The title's field is 60 CP949 bytes: 가나다 is two bytes a syllable.
    EXPECT_TRUE(bytes.contains(" BC1 \xB0\xA1\xB3\xAA\xB4\xD9" + QByteArray(54, ' ') + " \xA1\xE6 100\r\n"));
}

TEST_F(StatusFiles, EmptyDayGivesTheWholeTextWithZeroSums) {
    dofx::publisher("009901", "가람출판");
    const QStringList lines = DailyStatusLines(dm.Request1, QStringLiteral("009901"), kDay, firm());
    // value() returns an empty string past the end, so a text that is too short fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(lines.value(1), QStringLiteral("출고수량 합계: 0, 주문: 0, 신간: 0, 본사: 0, 매절: 0, 택배: 0, 기타: 0"));
    EXPECT_EQ(lines.value(2), QStringLiteral("출고금액 합계: 0"));
    EXPECT_EQ(lines.value(3), QStringLiteral("정품입고 합계: 0"));
    EXPECT_EQ(lines.value(4), QStringLiteral("반품입고 합계: 0"));
    // A section without rows keeps its place with a line saying so. The blank in front belongs to
    // four of these texts as well as to the fifth, and contains() compares whole lines.
    for (const char* empty : {" 삭제내역 없음", " 전달사항 없음", " 정품입고내역없음", " 반품입고내역없음", " 주문출고내역없음"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(empty))) << empty;
    EXPECT_EQ(lines.last(), firm().firmPhoneLine);
}

TEST_F(StatusFiles, ReturnsTextKeepsItsColumnsForACsvReader) {
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "서점,본점", "부산");
    // The comma and quotes in the title, like the comma in the partner's name, would shift the
    // columns if the fields were not quoted and the inner quotes doubled.
    dofx::book("009901", 1, "책, 그리고 \"삶\"", 12000);
    sx("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, comp_yn, cancel_yn,"
       " inv_date) VALUES ('BP20370105009901', '009901', '20370105', '0001', 'DQ01', '1', 1000, 'Y', 'N', '20370103')");
    // 12,000 times 1,000 at 65.5 percent is 7,860,000. The rate comes out as 66, rounded to a
    // whole number.
    sx("INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, price, qty, out_rate, amt,"
       " cancel_yn) VALUES ('BP20370105009901', '009901', '20370105', '0001', '0001', 'DOQT1', 12000, 1000, 65.5,"
       " 7860000, 'N')");
    int rows = 0;
    const QStringList lines =
        ReturnsTextLines(dm.Request1, ReturnsSql(QStringLiteral("009901"), kDay.addDays(-5), kDay, firm()), &rows);
    // rows counts the data rows only, while the lines also include the heading: 1 against 2.
    ASSERT_EQ(rows, 1);
    ASSERT_EQ(lines.size(), 2);
    // The heading must have as many columns as the data.
    EXPECT_EQ(readCsvLine(lines[0]).size(), 11);
    const QStringList f = readCsvLine(lines[1]);
    ASSERT_EQ(f.size(), 11) << lines[1].toStdString();
    // The return date comes before the invoice date, and the store and its region share one
    // column.
    EXPECT_EQ(f, (QStringList{QStringLiteral("1"), QStringLiteral("2037-01-05"), QStringLiteral("2037-01-03"),
                              QStringLiteral("CVDQ01"), QStringLiteral("서점,본점/부산"), QStringLiteral("BC1"),
                              QStringLiteral("책, 그리고 \"삶\""), QStringLiteral("12,000"), QStringLiteral("1,000"),
                              QStringLiteral("66"), QStringLiteral("7,860,000")}));
    // Fields that were always quoted stay so.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",\"12,000\",")));
}

TEST_F(StatusFiles, ConfiguredPublisherSendsOldCodesAndBarcodes) {
    dofx::publisher("009901", "가람출판");
    dofx::partner("009901", "DQ01", "한빛서점", "서울");
    dofx::book("009901", 1, "가나다");
    sx("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, comp_yn, cancel_yn,"
       " inv_date) VALUES ('BP20370105009901', '009901', '20370105', '0001', 'DQ01', '1', 1, 'Y', 'N', '20370105')");
    sx("INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code, price, qty, amt,"
       " cancel_yn) VALUES ('BP20370105009901', '009901', '20370105', '0001', '0001', 'DOQT1', 10000, 1, 10000, 'N')");
    // Each case holds the configured publisher and the store and book codes expected. The query is
    // for 009901 both times: when the setting names it, the old code and the barcode are sent,
    // otherwise the usual codes.
    for (const auto& [configured, store, bookCode] :
         {std::tuple{"009901", "OLDDQ01", "880001"}, std::tuple{"001002", "CVDQ01", "BC1"}}) {
        StatusSettings s = firm();
        s.oldCodesPubCode = QString::fromLatin1(configured);
        const QStringList f = readCsvLine(ReturnsTextLines(dm.Request1, ReturnsSql(QStringLiteral("009901"), kDay, kDay, s)).value(1));
        EXPECT_EQ(f.value(3), QString::fromLatin1(store)) << configured;
        EXPECT_EQ(f.value(5), QString::fromLatin1(bookCode)) << configured;
    }
}

TEST(StatusFileNames, NamesCarryTheDayAndNoPath) {
    // The weekday is worked out from the date and written in Korean: the 5th is a Monday, the 4th
    // a Sunday.
    EXPECT_EQ(DailyFileName(QStringLiteral("가람출판"), QDate(2037, 1, 5)),
              QStringLiteral("가람출판 2037-01-05 월요일 일일거래현황.TXT"));
    EXPECT_EQ(DailyFileName(QStringLiteral("가람출판"), QDate(2037, 1, 4)),
              QStringLiteral("가람출판 2037-01-04 일요일 일일거래현황.TXT"));
    EXPECT_EQ(ReturnsTextFileName(QStringLiteral("가람"), QDate(2037, 1, 1), QDate(2037, 1, 5)),
              QStringLiteral("가람 2037-01-01~2037-01-05 반품자료.TXT"));
    EXPECT_EQ(ReturnsWorkbookFileName(QStringLiteral("가람"), QDate(2037, 1, 1), QDate(2037, 1, 5)),
              QStringLiteral("가람 2037-01-01~2037-01-05 반품자료.xlsx"));
    // A pair of dots and each character unfit for a file name become one underscore apiece, so
    // ../../etc/x turns into ____etc_x. Single dots and blanks at the ends are dropped. Since ".."
    // gives "_", the pair is replaced before the ends are trimmed.
    for (const auto& [name, part] : {std::pair{"../../etc/x", "____etc_x"}, std::pair{"a/b\\c", "a_b_c"},
                                     std::pair{"..", "_"}, std::pair{" .가람. ", "가람"}, std::pair{"A:B*?", "A_B__"}})
        EXPECT_EQ(FileNamePart(QString::fromUtf8(name)), QString::fromUtf8(part)) << name;
}

TEST(StatusTextFile, WrittenInCp949WithOneFinalLineEnd) {
    QTemporaryDir dir;
    // Neither of the two folder levels exists yet, so writing has to create both.
    const QString folder = dir.filePath(QStringLiteral("new/folder"));
    // A character CP949 lacks becomes "?", as the one codec does everywhere.
    const QByteArray bytes = TextFileBytes({QStringLiteral("\n  가 \u1E01"), QString(), QStringLiteral("끝 \r\n")});
    // Blanks and line ends are cut from the ends of the whole text, not of each line: the daily
    // text keeps the blank before 전달사항 없음. The empty middle line stays, and one CR LF closes the
    // text.
    EXPECT_EQ(bytes, QByteArray("\xB0\xA1 ?\r\n\r\n\xB3\xA1\r\n"));
    // The result is an error text, empty when the writing succeeded.
    ASSERT_TRUE(WriteTextFile(folder, QStringLiteral("x.TXT"), bytes).isEmpty());
    ASSERT_TRUE(WriteTextFile(folder, QStringLiteral("x.TXT"), bytes).isEmpty()); // overwritten
    QFile f(QDir(folder).filePath(QStringLiteral("x.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After two writes the file holds the bytes once, so the second replaced the first and didn't
    // append. Binary reading leaves the CR LF pairs as they are.
    EXPECT_EQ(f.readAll(), bytes);
}
