// The statement print run: the checks of its line edits and dialogs, the statement drawn onto a
// PDF and read back element by element, the queued runs against the database, and the screen
// driven offscreen.
#include "outbound/fixture.h"

#include "core/fonts.h"
#include "core/gridstyles.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/printrun/batchinspectiondialog.h"
#include "outbound/printrun/linebookdialog.h"
#include "outbound/printrun/printrun.h"
#include "outbound/printrun/printrunscreen.h"
#include "outbound/printrun/slipinspectiondialog.h"
#include "outbound/printrun/slipnotedialog.h"
#include "outbound/printrun/statementcanvas.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"
#include "support/onmodal.h"
#include "support/serverclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>

namespace {

namespace pr = dx::outbound::printrun;
using dx::outbound::StatementSlip;

// A tool that cannot start or is still running after 30 seconds fails the test, but whatever
// output there is still goes back to the caller.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ---- checks without a database -------------------------------------------------------------------

struct TypedCase {
    // An empty refusal on a case that is not cancelled means the text is accepted, and only then
    // is the value compared.
    const char* typed;
    bool cancelled;
    const char* refusal;
    double value;
};

class Copies : public ::testing::TestWithParam<TypedCase> {};
TEST_P(Copies, AreParsedAsTheBoxSays) {
    const TypedCase& c = GetParam();
    const pr::Typed t = pr::ParseCopies(QString::fromUtf8(c.typed));
    EXPECT_EQ(t.cancelled, c.cancelled);
    EXPECT_EQ(t.refusal, QString::fromUtf8(c.refusal));
    if (!c.cancelled && !*c.refusal) { EXPECT_EQ(t.value, c.value); }
}
// 9999 is the highest number taken. The twenty-digit text does not fit a 64-bit integer and must
// still get the refusal for large numbers, not the one for text that is no number. An empty box
// and a single X both cancel without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Copies,
    ::testing::Values(TypedCase{"0012", false, "", 12}, TypedCase{"  7 ", false, "", 7}, TypedCase{"9999", false, "", 9999},
                      TypedCase{"10000", false, " 10000 부 이상은 입력할수 없습니다.", 0},
                      TypedCase{"0", false, " 수정할 부수는 0 보다 커야됩니다.", 0},
                      TypedCase{"1.5", false, " 숫자만 입력가능합니다.. 다시입력해주세요.!!", 0},
                      TypedCase{"", true, "", 0}, TypedCase{"X", true, "", 0},
                      TypedCase{"99999999999999999999", false, " 10000 부 이상은 입력할수 없습니다.", 0}));

struct RateCase {
    const char* typed;
    double current; // -1: every line, not compared
    const char* refusal;
};
class Rates : public ::testing::TestWithParam<RateCase> {};
TEST_P(Rates, AreCheckedInOrder) {
    const RateCase& c = GetParam();
    // A missing current rate switches off the comparison with it. That is why 65 is refused for a
    // line that already has 65 but accepted for a change of every line.
    const pr::Typed t = pr::ParseRate(QString::fromUtf8(c.typed),
                                      c.current < 0 ? std::nullopt : std::optional<double>(c.current));
    EXPECT_EQ(t.refusal, QString::fromUtf8(c.refusal)) << c.typed;
}
// The minus sign fails the check of the characters, so -5 is called not a number rather than out
// of range. 6.5.1 has only digits and points, passes that check and fails at the conversion. Both
// ends of the range, 0 and 100, are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, Rates,
                         ::testing::Values(RateCase{"0", 65, ""}, RateCase{"100", 65, ""}, RateCase{"62.5", 65, ""},
                                           RateCase{"100.5", 65, " 변경 출고율을 확인바랍니다."},
                                           RateCase{"-5", 65, " 숫자만 입력가능합니다.. 다시입력해주세요.!!"},
                                           RateCase{"65", 65, " 변경할 출고율이 현재 출고율과 같습니다."},
                                           RateCase{"65", -1, ""},
                                           RateCase{"6.5.1", 65, " '6.5.1' is not a valid floating point value"}));

TEST(LineGuards, FollowTheStatusLadder) {
    using A = pr::LineAction;
    // The first three flags say whether the statement is printed, the slip inspected and the slip
    // confirmed, as the four names show.
    const pr::SlipStatus confirmed{"N", "N", "Y", 0, {}, {}}, printed{"Y", "N", "Y", 0, {}, {}},
        inspected{"Y", "Y", "Y", 0, {}, {}}, unconfirmed{"N", "N", "N", 0, {}, {}};
    // The ladder differs by action. A rate is locked only between printing and inspection and
    // opens again afterwards, while copies and books stay locked once the slip is printed.
    // Deleting needs a confirmed slip, but a book may be added to one that is not confirmed.
    struct {
        A action;
        pr::SlipStatus status;
        const char* want;
    } cases[] = {
        {A::Delete, confirmed, ""},
        {A::Delete, unconfirmed, " 미확정된 전표입니다.. 처리할수 없습니다 "},
        {A::Delete, printed, " 명세서 출력된 전표입니다.. 삭제할수 없습니다 "},
        {A::DeleteSlip, inspected, " 검수완료된 전표입니다.. 삭제할수 없습니다 "},
        {A::Copies, printed, " 명세서 출력된 전표입니다.. 수정할수 없습니다 "},
        {A::Copies, inspected, " 검수완료된 전표입니다.. 수정할수 없습니다 "},
        {A::Rate, confirmed, ""},
        {A::Rate, printed, " 명세서 출력후 검수미완료된 전표입니다.. 수정할수 없습니다 "},
        {A::RateAll, inspected, ""},
        {A::BookChange, printed, " 명세서 출력된 전표입니다.. 도서를 수정할수 없습니다 "},
        {A::BookAdd, inspected, " 검수완료된 전표입니다.. 도서를 추가할수 없습니다 "},
        {A::BookAdd, unconfirmed, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pr::LineActionRefusal(c.action, c.status), QString::fromUtf8(c.want)) << char(c.action);
}

TEST(Inspection, ChecksLumpsThenBoxes) {
    struct {
        int lump;
        bool parcel;
        // The parcel check looks at the sum of the four boxes and comes before the check for
        // negatives. So -1 and 2, with sum 1, get as far as the refusal of negatives, but -1 and
        // 1, with sum 0, are refused as a parcel without a size.
        int boxes[4];
        const char* message;
        // The field is 0 for the lump count and for an accepted entry, 1 when the first box is
        // negative, and 3 when a parcel has no box at all.
        int field;
    } cases[] = {
        {1, true, {0, 0, 0, 0}, " 택배는 포장 사이즈값중 하나이상의 값을 입력하세요.!!", 3},
        {1, true, {0, 0, 1, 0}, "", 0},
        {1, false, {0, 0, 0, 0}, "", 0},
        {0, false, {0, 0, 0, 0}, " 덩이수를 확인하세요.!!", 0},
        {1, true, {-1, 2, 0, 0}, " 0 보다 작은수는 입력할수 없습니다", 1},
        {1, true, {-1, 1, 0, 0}, " 택배는 포장 사이즈값중 하나이상의 값을 입력하세요.!!", 3},
        {60, false, {0, 0, 0, 0}, "", 0},
    };
    for (const auto& c : cases) {
        const auto r = pr::CheckInspection(c.lump, c.parcel, c.boxes);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.field, c.field);
    }
}

TEST(BookDialog, ChecksAndRates) {
    // A choice that passes every check. Each case changes a copy of it, so a refusal can come only
    // from the values that case changed.
    const pr::BookChoice base{"001002", "A", "B1", "B2", 1, true};
    auto with = [&](auto change) {
        pr::BookChoice c = base;
        change(c);
        return pr::CheckBookChoice(c);
    };
    EXPECT_EQ(pr::CheckBookChoice(base), QString());
    EXPECT_EQ(with([](auto& c) { c.pubCode = "XXXXXX"; }), " 조건에 해당하는 데이타가 없습니다 ");
    EXPECT_EQ(with([](auto& c) { c.selType = "B"; c.replace = false; }), " 반품재고 출고자료른 처리할수 없습니다 ");
    EXPECT_EQ(with([](auto& c) { c.chosenBook.clear(); }), " 도서를 선택하세요. ");
    EXPECT_EQ(with([](auto& c) { c.qty = 0; }), " 부수를 확인하세요. ");
    // Replacing book B1 by B1 is refused, but the same pair is fine when a book is added, because
    // a slip may carry one book on two lines.
    EXPECT_EQ(with([](auto& c) { c.chosenBook = "B1"; }), " 변경할 상품과 기존상품이 동일합니다");
    EXPECT_EQ(with([](auto& c) { c.chosenBook = "B1"; c.replace = false; }), QString());
    EXPECT_EQ(pr::RateOf(6500, 10000), 65);
    // A list price of zero gives 100 instead of a division by zero.
    EXPECT_EQ(pr::RateOf(1234, 0), 100);
}

TEST(ListCells, DeliveryClassAndDate) {
    // 1, 2 and C lead to delivery class 1. The other values tried, the empty one among them, lead
    // to 2.
    for (const char* s : {"1", "C", "2"}) EXPECT_EQ(pr::DeliGubunFor(QString::fromLatin1(s)), "1") << s;
    for (const char* s : {"5", "3", ""}) EXPECT_EQ(pr::DeliGubunFor(QString::fromLatin1(s)), "2") << s;
    EXPECT_EQ(pr::InvDateRefusal(" "), " 배본일자를 입력하세요");
    // Eight digits are not enough: 20250132 has no such day and 20251301 no such month. Both get
    // the message for a wrong date, while a blank gets the one for a missing date.
    EXPECT_EQ(pr::InvDateRefusal("20250132"), " 배본일자를 확인하세요");
    EXPECT_EQ(pr::InvDateRefusal("20251301"), " 배본일자를 확인하세요");
    EXPECT_EQ(pr::InvDateRefusal("20250228"), QString());
    // Line numbers are text of four digits, and the leading zeros survive the step.
    EXPECT_EQ(pr::NextLineNum("0007"), "0008");
}

TEST(StatementText, NumbersPagesAndNotes) {
    // The number with its separators is padded on the left to the given width: nine characters
    // plus two blanks make eleven. A zero prints as blanks of the same width.
    EXPECT_EQ(dx::outbound::StatementNumber(1234567, 11), "  1,234,567");
    EXPECT_EQ(dx::outbound::StatementNumber(0, 5), "     ");
    // A sheet holds ten lines, and a slip without lines still counts as one page.
    EXPECT_EQ(dx::outbound::StatementPageCount(0), 1);
    EXPECT_EQ(dx::outbound::StatementPageCount(10), 1);
    EXPECT_EQ(dx::outbound::StatementPageCount(11), 2);
    dx::outbound::StatementMaster m;
    m.trxDate = "20250305";
    m.pubCode = "001002";
    m.trxNum = "0042";
    // Date, publisher and slip number are joined without separators, and the page follows a
    // hyphen, so each sheet of a slip has its own barcode.
    EXPECT_EQ(dx::outbound::StatementSlipBarcode(m, 2), "202503050010020042-2");
    m.salType = "5";
    // Comments made only of blanks count as none, so the receiver's text takes their place. The
    // VAT is added only when it is asked for and not zero, so the last case returns the bare
    // comment.
    m.comments = "  ";
    m.deliveryStr = "홍길동/02-1/서울";
    m.totVat = 1200;
    EXPECT_EQ(dx::outbound::StatementNote(m, false), "홍길동/02-1/서울");
    EXPECT_EQ(dx::outbound::StatementNote(m, true), "홍길동/02-1/서울  부가세(    1,200 )");
    m.comments = "오전 출고";
    m.totVat = 0;
    EXPECT_EQ(dx::outbound::StatementNote(m, true), "오전 출고");
}

// ---- with the database ---------------------------------------------------------------------------

const std::string kDay = "20250305";

std::string slipId(const std::string& num) {
    return ofx::hid(num, kDay);
}

// A confirmed slip of n lines (loaded as the cluster's superuser).
void confirmedSlip(const std::string& num, int lines, const std::string& extra = {}) {
    // Each line has two copies. The header's totals are summed from the lines, so they agree with
    // them. The extra text is placed inside the SET list and must therefore start with a comma.
    // With no lines the sums are NULL, but the aggregate still gives one row and the slip is
    // confirmed all the same.
    ofx::makeSlip(num, lines, 2, kDay);
    dxtest::superExec("UPDATE dx_trx_hdr h SET comp_yn = 'Y', tot_qty = t.q, tot_amt = t.a, tot_vat = 0" + extra +
                      " FROM (SELECT sum(qty) q, sum(amt) a FROM dx_trx_dtl WHERE header_id = '" + slipId(num) +
                      "') t WHERE h.header_id = '" + slipId(num) + "'");
}

void cleanDay() {
    // Both queue tables are emptied for every user, whereas slips are removed for the test day
    // only.
    dxtest::superExec("DELETE FROM print_slip; DELETE FROM print_slip_temp;"
                      "DELETE FROM dx_trx_dtl WHERE trx_date = '" + kDay + "'; DELETE FROM dx_trx_hdr WHERE trx_date = '" +
                      kDay + "'");
}

class PrintRun : public ::testing::Test {
protected:
    // The font substitutions are installed once for the whole suite, before anything is drawn or
    // measured.
    static void SetUpTestSuite() { dx::InstallFontSubstitutions(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Input boxes return the text in typed, and other popups get Yes unless their exact
        // message is listed in answerNo. Both members are read when the popup comes up, so a test
        // can change the answers halfway.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrNo : dx::mrYes, {}};
        });
        cleanDay();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        dx::CommonObj = &common;
        dx::LoginDeptCode = QStringLiteral("9");
    }
    void TearDown() override {
        // On a failure the popups seen so far are printed, since an unexpected refusal often
        // explains why a later check went wrong.
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes while the global objects it works with still stand. They are reset
        // afterwards.
        delete screen;
        screen = nullptr;
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        cleanDay();
    }

    static std::string status(const std::string& num) {
        // Three columns in one text: statement printed, inspected, number of prints. YN1 is a slip
        // printed once and not yet inspected.
        return dxtest::superValue("SELECT jip_yn || end_yn || prt_cnt FROM dx_trx_hdr WHERE header_id = '" + slipId(num) + "'");
    }
    // Draws the slip onto an A4 PDF the way the printer gets it.
    QString printToPdf(const std::string& num, const char* file, int writeCnt = 1) {
        // Loads the slip through the same function the tests use for their expected values. The
        // messages and the time of issue are fixed, so the text on the sheet is known in advance.
        const StatementSlip slip = dx::outbound::OpenStatementPrintData(QString::fromStdString(slipId(num)), "001");
        const QString path = dir.filePath(QString::fromLatin1(file));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Wider and taller than A4: the layout reaches 1 mm past an A4 sheet's foot (the slip form
        // leaves the paper to the printer's setting) and a long outbound kind past its right edge.
        printer.setPageSize(QPageSize(QSizeF(230, 305), QPageSize::Millimeter));
        printer.setOutputFileName(path);
        dx::outbound::PrintStatementSlip(printer, slip,
                                         {writeCnt, QStringLiteral("메시지 첫째"), QStringLiteral("메시지 둘째"),
                                          QDateTime(QDate(2025, 3, 5), QTime(9, 30, 0))});
        return path;
    }

    dx::TDMF dm;
    dx::TCommon common;
    dx::PopupResponder previous;
    QStringList said, answerNo;
    QString typed;
    QTemporaryDir dir;
    // Created by the tests that need it and deleted in TearDown.
    dx::TPBP0070F* screen = nullptr;
};

// A word of the PDF with its box in tenths of a millimetre from the paper's corner.
struct Word {
    int page;
    double x, top, bottom;
    QString text;
};
std::vector<Word> pdfWords(const QString& file) {
    std::vector<Word> words;
    // With -bbox the tool writes each word with its box in points, measured from the top left
    // corner of the page.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    const QRegularExpression page(QStringLiteral("<page "));
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // The text before the first page tag is part 0 and holds no words, so the pages count from 1.
    // One inch is 72 points or 254 tenths of a millimetre, so 72 points become 254.
    int p = 0;
    for (const QString& part : html.split(page)) {
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            const double k = 254.0 / 72; // points to tenths of a millimetre
            words.push_back({p, m.captured(1).toDouble() * k, m.captured(2).toDouble() * k, m.captured(3).toDouble() * k,
                             m.captured(4)});
        }
        ++p;
    }
    return words;
}
// The run of words on one line of the page that reads t (blanks left out) and starts nearest to
// the logical point (x, y); its first word.
const Word* near(const std::vector<Word>& words, int page, const QString& t, double x, double y) {
    const Word* best = nullptr;
    double bestD = 1e9;
    for (const Word& w : words) {
        // Any word that begins the wanted text may start a run. Those that do not complete it are
        // dropped further down.
        if (w.page != page || w.text.isEmpty() || !t.startsWith(w.text)) continue;
        // The words after it on its line, left to right.
        std::vector<const Word*> line;
        for (const Word& o : words)
            if (o.page == page && o.x > w.x && std::abs(o.top - w.top) <= 15) line.push_back(&o);
        std::sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x < b->x; });
        QString read = w.text;
        // The words are joined from left to right as long as the result is still a beginning of
        // the wanted text. A foreign word in between ends the run, so a text broken up by
        // something else is not found.
        for (size_t j = 0; read.size() < t.size() && j < line.size() && t.startsWith(read + line[j]->text); ++j)
            read += line[j]->text;
        if (read != t) continue;
        // The layout's origin lies 19 mm from the left edge and 13 mm from the top, and its y
        // grows upwards. The point (10, -100) is therefore at 200 and 230 tenths of a millimetre
        // on the paper.
        const double d = std::abs(w.x - (190 + x)) + std::abs(w.top - (130 - y));
        if (d < bestD) {
            bestD = d;
            best = &w;
        }
    }
    // Null when the page does not carry the text, which is also how the tests check that something
    // is absent.
    return best;
}
// The point lies within 2.5 mm of where the slip layout puts it (the word box starts at the glyphs, the cell
// a little above them).
::testing::AssertionResult at(const std::vector<Word>& words, int page, const QString& t, double x, double y) {
    // Blanks are taken out of the wanted text because the PDF yields separate words, which are
    // joined without any.
    const Word* w = near(words, page, QString(t).remove(u' '), x, y);
    if (!w) return ::testing::AssertionFailure() << t.toStdString() << " not on page " << page;
    const double dx = w->x - (190 + x), dy = w->top - (130 - y);
    if (std::abs(dx) > 25 || std::abs(dy) > 25)
        return ::testing::AssertionFailure() << t.toStdString() << " off by " << dx << ", " << dy << " (0.1 mm)";
    return ::testing::AssertionSuccess();
}
TEST_F(PrintRun, StatementOfElevenLinesOnTwoSheets) {
    // Eleven lines are one more than a sheet holds. With two copies each, the slip's total is 22
    // and the first sheet's is 20.
    confirmedSlip("0042", 11, ", deli_gubun = '1', sal_type = '1', comments = '오전 출고', sel_type = 'B'");
    dxtest::superExec("UPDATE dx_pub_mst SET acco_numb = '국민 123-45' WHERE pub_code = '001002'");
    const QString file = printToPdf("0042", "eleven.pdf", 3);
    // When this variable is set, the PDF is also copied there to be looked at. The checks do not
    // depend on it.
    const QString shots = qEnvironmentVariable("DORVEX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile::copy(file, shots + QStringLiteral("/statement.pdf"));
    }
    const auto words = pdfWords(file);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 2) << "two sheets";
    // The expected names and locations are read from the same data the print used, so the test
    // checks where they stand without repeating the contents of the tables.
    const StatementSlip slip = dx::outbound::OpenStatementPrintData(QString::fromStdString(slipId("0042")), "001");
    ASSERT_EQ(slip.lines.size(), 11u);
    const auto& m = slip.master;

    // The header of the picking part and of both copies, on each sheet. The PDF's words carry
    // no blanks; a right-aligned number's word starts where its padded text starts.
    for (int page : {1, 2}) {
        // The page text carries the number of sheets, so the total must be known before the first
        // sheet is drawn.
        const QString pages = QStringLiteral("%1/2").arg(page);
        EXPECT_TRUE(at(words, page, "20250305-0042", 10, 0));
        EXPECT_TRUE(at(words, page, "001002", 580, -50));
        EXPECT_TRUE(at(words, page, "3", 850, 0)) << "the run's statement number";
        EXPECT_TRUE(at(words, page, "2025.03.05-0042", 330, -1055));
        EXPECT_TRUE(at(words, page, "2025.03.05-0042", 330, -2030));
        EXPECT_TRUE(at(words, page, m.pubName, 1140, -15));
        EXPECT_TRUE(at(words, page, m.pubName, 1150, -1040));
        EXPECT_TRUE(at(words, page, m.pubName, 1150, -2010));
        EXPECT_TRUE(at(words, page, "누벨(" + m.salName + ")", 950, page == 1 ? -90 : -120)) << "3 mm lower later";
        EXPECT_TRUE(at(words, page, m.custName + "/" + m.region, 10, -100));
        EXPECT_TRUE(at(words, page, m.custName + "/" + m.region, 330, -1110));
        EXPECT_TRUE(at(words, page, m.custName + "/" + m.region, 330, -2090));
        EXPECT_TRUE(at(words, page, m.salName, 900, -1055));
        EXPECT_TRUE(at(words, page, m.courseNo, 1820, -100));
        EXPECT_TRUE(at(words, page, m.courseNo, 1750, -1960));
        EXPECT_TRUE(at(words, page, m.outName, 1790, -2220));
        for (const int y : {-160, -1250, -2230}) EXPECT_TRUE(at(words, page, "오전출고", 130, y));
        for (const int y : {-50, -980, -1960}) EXPECT_TRUE(at(words, page, pages, -20, y)) << "page text";
    }
    // Lines: ten on the first sheet, one on the second, in the picking part and both copies. The
    // copies stand right-aligned in their cells: a point is where the first digit lands.
    for (int i = 0; i < 11; ++i) {
        const auto& l = slip.lines[size_t(i)];
        // The eleventh line, i = 10, starts again at the top of the second sheet with n = 0. Rows
        // are 5 mm apart in the picking part and 4.1 mm in the copies, so the tenth line lies at
        // -270 - 450 = -720 above and at -1345 - 369 = -1714 in the first copy.
        const int page = i < 10 ? 1 : 2, n = i % 10;
        EXPECT_TRUE(at(words, page, l.releLoc + l.keepLoc, -65, -270 - 50 * n));
        EXPECT_TRUE(at(words, page, QString(l.bookName).remove(u' '), 270, -270 - 50 * n));
        EXPECT_TRUE(at(words, page, "2", 1179, -270 - 50 * n));
        EXPECT_TRUE(at(words, page, l.barCode, -45, -1345 - 41 * n));
        EXPECT_TRUE(at(words, page, l.barCode, -45, -2315 - 41 * n));
        EXPECT_TRUE(at(words, page, "65", 1310, -2315 - 41 * n));
    }
    // The page-end block of the full sheet and the closing block of the last one.
    EXPECT_TRUE(at(words, 1, "---이하여백---", 270, -770));
    EXPECT_TRUE(at(words, 1, "---이하여백---", 220, -1750));
    EXPECT_TRUE(at(words, 1, "20", 1149, -770)) << "the first sheet's copies: 10 lines of 2";
    EXPECT_TRUE(at(words, 1, "20", 1019, -1750));
    EXPECT_TRUE(at(words, 1, "20", 1019, -2720));
    EXPECT_TRUE(at(words, 1, "22", 1149, -820)) << "the slip's copies";
    EXPECT_TRUE(at(words, 1, "22", 1019, -1791));
    EXPECT_TRUE(at(words, 1, "반품재고출고", 0, -820));
    EXPECT_TRUE(at(words, 1, "발행:2025-03-0509:30:00", 1340, -820));
    EXPECT_FALSE(near(words, 1, "***끝***", 890, -770)) << "the end mark only on the last sheet";
    EXPECT_TRUE(at(words, 2, "2", 1159, -770)) << "the last sheet's copies";
    EXPECT_TRUE(at(words, 2, "---이하여백---", 270, -320));
    EXPECT_TRUE(at(words, 2, "---이하여백---", 220, -1381));
    EXPECT_TRUE(at(words, 2, "---이하여백---", 220, -2351));
    EXPECT_TRUE(at(words, 2, "***끝***", 890, -770));
    EXPECT_TRUE(at(words, 2, "***끝***", 750, -1750));
    EXPECT_TRUE(at(words, 2, "***끝***", 750, -2720));
    // The slip's total of 22 is printed on both sheets, while the sheet's own total changes from
    // 20 to 2.
    EXPECT_TRUE(at(words, 2, "22", 1149, -820));
    EXPECT_TRUE(at(words, 2, "인수확인:인수도장.실명확인", 1540, -2843));
    EXPECT_TRUE(at(words, 2, "계좌번호:국민123-45", -45, -1750));
    EXPECT_TRUE(at(words, 2, "계좌번호:국민123-45", -45, -2720));
    EXPECT_TRUE(at(words, 2, "메시지둘째", -45, -1832));
    EXPECT_TRUE(at(words, 2, "메시지첫째", -45, -1873));
    EXPECT_TRUE(at(words, 2, "메시지첫째", -45, -2843));
    EXPECT_FALSE(near(words, 1, "인수확인:인수도장.실명확인", 1540, -2843)) << "only on the last sheet";
    EXPECT_FALSE(near(words, 1, "**볼탄종합물류**", 100, -1770)) << "the firm's footer is for class 3 only";
    if (HasFailure())
        for (const Word& w : words)
            std::fprintf(stderr, "word %d %.0f %.0f [%s]\n", w.page, w.x - 190, 130 - w.top, w.text.toUtf8().constData());

    // The slip barcode of each part, read by a scanner from a 300 dpi picture of the sheet.
    const QString prefix = dir.filePath(QStringLiteral("sheet"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), file, prefix});
    for (int page : {1, 2}) {
        QImage sheet(prefix + QStringLiteral("-%1.png").arg(page));
        ASSERT_FALSE(sheet.isNull());
        // Picture dots for each tenth of a millimetre at 300 dpi, about 1.18.
        const double dots = 300 / 254.0;
        // The corners are in layout coordinates, where the lower edge has the smaller y. The
        // rectangle is therefore upside down for Qt and used only to carry four numbers. Turning y
        // round makes it a normal one: -270 and -790 become 400 and 920 on the paper.
        for (const QRect r : {QRect(QPoint(1820, -270), QPoint(1910, -790)), QRect(QPoint(1760, -1340), QPoint(1870, -1850)),
                              QRect(QPoint(1760, -2310), QPoint(1870, -2830))}) {
            const QRectF paper(QPointF(190 + r.left(), 130 - r.top()), QPointF(190 + r.right(), 130 - r.bottom()));
            const QRect crop = QRectF(paper.topLeft() * dots, paper.bottomRight() * dots).normalized().toAlignedRect();
            // A white margin of 60 dots on each side gives the scanner the quiet zone that a
            // barcode needs.
            QImage padded(crop.width() + 120, crop.height() + 120, QImage::Format_RGB32);
            padded.fill(Qt::white);
            // The painter is a temporary and ends with this statement, so the drawing is finished
            // before the picture is saved.
            QPainter(&padded).drawImage(60, 60, sheet.copy(crop));
            const QString png = dir.filePath(QStringLiteral("code%1-%2.png").arg(page).arg(r.top()));
            ASSERT_TRUE(padded.save(png));
            // In raw mode the tool prints only the decoded text, without the name of the barcode
            // type. The last digit must be the sheet's own page.
            EXPECT_EQ(run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png}).trimmed(),
                      QStringLiteral("202503050010020042-%1").arg(page));
        }
    }
}

TEST_F(PrintRun, StatementDetailsOfOneSheet) {
    // The telephone number is a single blank and the address ends in one. The receiver's text must
    // skip the empty number, use the mobile number and trim the address, which gives the three
    // parts checked below.
    confirmedSlip("0043", 3, ", deli_gubun = '3', sal_type = '5', comments = NULL, delivery_name = '홍길동',"
                             " delivery_tel = ' ', delivery_hp = '010-1', delivery_addr = '서울 '");
    dxtest::superExec("UPDATE dx_trx_dtl SET tax_amt = 300 WHERE header_id = '" + slipId("0043") + "' AND line_num = '0001';"
                      "UPDATE dx_trx_dtl SET bigo = '파본주의' WHERE header_id = '" + slipId("0043") + "' AND line_num = '0002';"
                      "UPDATE dx_trx_hdr SET tot_vat = 300 WHERE header_id = '" + slipId("0043") + "'");
    const auto words = pdfWords(printToPdf("0043", "three.pdf"));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().page, 1);
    EXPECT_TRUE(at(words, 1, "홍길동/010-1/서울", 130, -160)) << "a parcel slip without a note prints its receiver";
    // The picking part shows the receiver alone. Only the two copies add the VAT, here 300.
    EXPECT_TRUE(at(words, 1, "홍길동/010-1/서울부가세(300)", 130, -1250)) << "the copies' note carries the VAT";
    EXPECT_TRUE(at(words, 1, "홍길동/010-1/서울부가세(300)", 130, -2230));
    const StatementSlip slip = dx::outbound::OpenStatementPrintData(QString::fromStdString(slipId("0043")), "001");
    // The lines are found by their content, not by position, because the statement's order need
    // not be that of the line numbers. The row of the match gives the expected height.
    for (int i = 0; i < int(slip.lines.size()); ++i) {
        if (slip.lines[size_t(i)].taxAmt != 0) { EXPECT_TRUE(at(words, 1, "부가세:300", 1570, -1345 - 41 * i)); }
        if (slip.lines[size_t(i)].bigo == u"파본주의") {
            EXPECT_TRUE(at(words, 1, "파본주의", 1570, -2315 - 41 * i));
        }
    }
    EXPECT_TRUE(at(words, 1, "**볼탄종합물류**", 100, -1770)) << "the firm's footer on both copies";
    EXPECT_TRUE(at(words, 1, "**볼탄종합물류**", 100, -2740));
    // Three lines of 5 mm push the mark down by 150 tenths.
    EXPECT_TRUE(at(words, 1, "---이하여백---", 270, -270 - 150)) << "the closing block after the third line";
    EXPECT_TRUE(at(words, 1, "1/1", -20, -50));
    if (HasFailure())
        for (const Word& w : words)
            std::fprintf(stderr, "word %d %.0f %.0f [%s]\n", w.page, w.x - 190, 130 - w.top, w.text.toUtf8().constData());
}

TEST_F(PrintRun, NothingIsDrawnForASlipWithoutCopies) {
    confirmedSlip("0044", 0);
    // The page count of an empty slip is still one, so the blank result comes from the drawing
    // itself leaving the slip out.
    const auto words = pdfWords(printToPdf("0044", "empty.pdf"));
    EXPECT_TRUE(words.empty());
}

TEST_F(PrintRun, QueuedRunsMarkOnlyWhatWasPrinted) {
    for (const char* n : {"0001", "0002", "0003", "0004"}) confirmedSlip(n, 2);
    // 0002 counts as printed once and 0003 as inspected but not printed, so the run over all slips
    // has a separate reason to pass over each. The CHOLD row stands for the queue of an earlier
    // run.
    dxtest::superExec("UPDATE dx_trx_hdr SET jip_yn = 'Y', prt_cnt = 1 WHERE header_id = '" + slipId("0002") + "';"
                      "UPDATE dx_trx_hdr SET end_yn = 'Y' WHERE header_id = '" + slipId("0003") + "';"
                      "INSERT INTO print_slip (emp_no, header_id, cre_date) VALUES ('VT0001', 'CHOLD', LOCALTIMESTAMP(0))");
    const QStringList all{QString::fromStdString(slipId("0001")), QString::fromStdString(slipId("0002")),
                          QString::fromStdString(slipId("0003")), QString::fromStdString(slipId("0004"))};
    QStringList drawn;
    QList<int> numbers;
    // The fourth slip's print fails: nothing is marked for it.
    auto printer = [&](const QString& h, int n) {
        if (h == all[3]) throw std::runtime_error("paper jam");
        drawn << h;
        numbers << n;
    };
    // Of four slips one is printed, two are skipped and one fails. The exception from the printer
    // ends up in the failed count and does not leave the function.
    const pr::RunResult r = pr::RunStatements(pr::RunKind::All, all, printer);
    EXPECT_EQ(drawn, QStringList{all[0]});
    EXPECT_EQ(numbers, QList<int>{1});
    EXPECT_EQ(r.printed, QStringList{all[0]});
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(status("0001"), "YN1");
    // The slip that failed keeps its flags and its print count, so a later run takes it again.
    EXPECT_EQ(status("0004"), "NN0");
    // The new queue holds only what was really printed: neither skipped nor failed slips are in
    // it.
    EXPECT_EQ(ofx::sv("SELECT string_agg(header_id, ',') FROM print_slip WHERE emp_no = 'VT0001'"), slipId("0001"));
    EXPECT_EQ(ofx::sv("SELECT count(*) FROM print_slip_temp WHERE header_id = 'CHOLD'"), "1") << "the old queue archived";

    // The selected run prints printed and inspected slips again.
    drawn.clear();
    // The selected run raises the print count of 0002 from 1 to 2. 0003 gets its printed flag and
    // keeps its inspection, hence YY1.
    const pr::RunResult s = pr::RunStatements(pr::RunKind::Selected, {all[1], all[2]}, printer);
    EXPECT_EQ(s.printed.size(), 2);
    EXPECT_EQ(status("0002"), "YN2");
    EXPECT_EQ(status("0003"), "YY1");
    // Each run replaces the user's queue, so 0001 of the run before is no longer in it.
    EXPECT_EQ(ofx::sv("SELECT string_agg(header_id, ',' ORDER BY header_id) FROM print_slip WHERE emp_no = 'VT0001'"),
              slipId("0002") + "," + slipId("0003"));

    // Every slip printed already: nothing printed, the queue still archived and emptied.
    drawn.clear();
    const pr::RunResult none = pr::RunStatements(pr::RunKind::All, {all[0], all[1]}, printer);
    EXPECT_TRUE(drawn.isEmpty());
    EXPECT_EQ(none.skipped, 2);
    EXPECT_EQ(ofx::sv("SELECT count(*) FROM print_slip WHERE emp_no = 'VT0001'"), "0");
}

TEST_F(PrintRun, BatchListCountsDistinctNotes) {
    for (const char* n : {"0001", "0002", "0003", "0004"}) confirmedSlip(n, 1);
    // 0001 and 0002 share a note and 0003 has none. 0004 is marked printed and so falls out of the
    // list, which leaves three rows.
    dxtest::superExec("UPDATE dx_trx_hdr SET comments = '오전' WHERE header_id IN ('" + slipId("0001") + "', '" + slipId("0002") +
                      "'); UPDATE dx_trx_hdr SET jip_yn = 'Y' WHERE header_id = '" + slipId("0004") + "'");
    // Gives the number of slips listed and the count of different notes, which is read from the
    // first row. The range is typed as 1 to 4 and still has to match numbers stored with leading
    // zeros.
    auto notes = [&] {
        dx::mw::Query q(&dm.Request1);
        const auto r = pr::BatchListSql({"001002", QString::fromStdString(kDay), "1", "4"});
        q.setSql(r.lines);
        for (const auto& p : r.params) q.addParam(p.first, p.second);
        q.open();
        return std::pair{q.recordCount(), q.fieldByName("M_CNT").asInteger()};
    };
    EXPECT_EQ(notes(), (std::pair{3, qint64(1)})) << "the same note twice and one slip without: one note";
    dxtest::superExec("UPDATE dx_trx_hdr SET comments = '오후' WHERE header_id = '" + slipId("0003") + "'");
    EXPECT_EQ(notes(), (std::pair{3, qint64(2)})) << "two different notes";
    // The three listed slips are inspected with box size 3 and the date of the next day. The text
    // read below is one box, one lump and then that date: 1, 1, 20250306.
    EXPECT_EQ(pr::BatchInspect({"001002", QString::fromStdString(kDay), "1", "4"}, "20250306", 3), 3);
    // Inspecting also sets the printed flag, but the print count stays 0 because nothing went to a
    // printer.
    EXPECT_EQ(status("0001"), "YY0");
    EXPECT_EQ(ofx::sv("SELECT deli_boxnum3::text || lump || end_date FROM dx_trx_hdr WHERE header_id = '" + slipId("0002") + "'"),
              "1120250306");
    EXPECT_EQ(status("0004"), "YN0") << "a printed slip is left alone";
}

// ---- the screen ----------------------------------------------------------------------------------

TEST_F(PrintRun, TheFocusedSlipsActionCellsAndTheOpenDeliveryDateShowTheirStyles) {
    for (const char* n : {"0001", "0002"}) confirmedSlip(n, 1);
    screen = new dx::TPBP0070F;
    common.SetDefaultStyle(screen);
    screen->resize(1400, 820);
    screen->show();
    QApplication::setActiveWindow(screen);
    // The styles under test depend on the focus, so the window has to be active before any cell is
    // looked at.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    screen->dtm_fdate->setDate(QDate(2025, 3, 5));
    screen->dtm_tdate->setDate(QDate(2025, 3, 5));
    screen->cmb_store_gb->setCurrentIndex(0);
    screen->btn_openClick();
    dx::grid::GridView* v = screen->view01();
    ASSERT_EQ(v->rowCount(), 2);
    const QColor marked = dx::gridStyles().cx_priceback.color;
    for (int row : {0, 1}) {
        // Each row gets the focus in turn. The three action columns carry the colour on that row
        // alone, and the other row must show it nowhere, which would catch a style left behind
        // when the focus moves.
        v->setFocusedRow(row);
        for (int c : v->visibleColumns()) {
            const QString f = v->column(c).fieldName;
            const bool action = f == u"PUB_NAME" || f == u"CUST_NAME" || f == u"END_YN";
            EXPECT_EQ(v->cellLook(row, c).color == marked, action) << row << " " << f.toStdString();
            EXPECT_NE(v->cellLook(1 - row, c).color, marked) << 1 - row << " " << f.toStdString();
        }
    }
    // The column's place in the view is turned into the model's column number, since the two can
    // differ when columns are hidden or moved.
    const QModelIndex date = v->model()->index(v->currentIndex().row(), v->logicalOf(v->columnIndex(QStringLiteral("INV_DATE"))));
    v->setFocus();
    v->setCurrentIndex(date);
    static_cast<QAbstractItemView*>(v)->edit(date);
    // An open cell editor is a child of the viewport, so this finds the line edit that was just
    // opened.
    auto* editor = v->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->palette().color(QPalette::Base), dx::gridStyles().cx_edit.color);
}

TEST_F(PrintRun, ScreenPrintsStepsAndEditsLines) {
    for (const char* n : {"0001", "0002", "0003"}) confirmedSlip(n, 3);
    screen = new dx::TPBP0070F;
    common.SetDefaultStyle(screen);
    screen->resize(1400, 820);
    screen->show();
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // The pauses of a run are replaced by nothing, printing by a list of slip ids, and the printer
    // dialog by a fixed answer. An empty answer in place of the number means that the dialog was
    // cancelled.
    screen->pause = [](int) {};
    QStringList printed;
    screen->printSlip = [&](const QString& h, int) { printed << h; };
    screen->choosePrinter = [] { return std::optional<int>(0); };
    screen->dtm_fdate->setDate(QDate(2025, 3, 5));
    screen->dtm_tdate->setDate(QDate(2025, 3, 5));
    screen->cmb_store_gb->setCurrentIndex(0);
    screen->btn_openClick();
    ASSERT_EQ(screen->qr_main01.recordCount(), 3);
    EXPECT_EQ(screen->mode(), 10);
    EXPECT_EQ(screen->qr_main02.recordCount(), 3) << "the lines of the first slip";

    // A cancelled print dialog stops the run before anything is printed or written.
    dxtest::superExec("INSERT INTO print_slip (emp_no, header_id, cre_date) VALUES ('VT0001', 'CHOLD', LOCALTIMESTAMP(0))");
    screen->choosePrinter = [] { return std::optional<int>(); };
    screen->PrintRun(false);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(status("0001"), "NN0");
    EXPECT_EQ(ofx::sv("SELECT count(*) FROM print_slip WHERE header_id = 'CHOLD'"), "1") << "the queue untouched";
    screen->choosePrinter = [] { return std::optional<int>(0); };

    // Typing 2 as slip number finds slip 0002.
    screen->edt_TRX_NUM->setText(QStringLiteral("2"));
    screen->btn_openClick();
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);
    screen->edt_TRX_NUM->clear();
    screen->btn_openClick();

    // The single print: a first print asks the plain question and marks the row.
    screen->qr_main01.moveTo(0);
    screen->btn_printClick();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(status("0001"), "YN1");
    EXPECT_EQ(screen->qr_main01.fieldByName("JIP_YN").asString(), "Y");
    // A reprint answered No changes nothing.
    answerNo << QStringLiteral(" 이미출력된전표입니다  재출력하시겠습니까?");
    screen->btn_printClick();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(status("0001"), "YN1");

    // The statement steps: cancel keeps the count; confirm on a printed slip is refused.
    said.clear();
    screen->a1->trigger();
    EXPECT_TRUE(said.contains(QStringLiteral(" 명세서 처리된 전표입니다")));
    // Cancelling takes back the flag but not the count, so YN1 becomes NN1. The following steps
    // depend on this state: the slip counts as unprinted and its lines may be edited again.
    screen->N1->trigger();
    EXPECT_EQ(status("0001"), "NN1");
    EXPECT_EQ(screen->qr_main01.fieldByName("JIP_YN").asString(), "N");
    // A reprint after the cancel counts but leaves the statement unprinted, due in the next run.
    answerNo.clear();
    screen->btn_printClick();
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(status("0001"), "NN2");
    EXPECT_EQ(screen->qr_main01.fieldByName("JIP_YN").asString(), "N");
    EXPECT_EQ(screen->qr_main01.fieldByName("PRT_CNT").asInteger(), 2);

    // The selected run over ticked rows, the list updated without a new query.
    screen->ToggleTick(1);
    screen->ToggleTick(2);
    printed.clear();
    screen->btn_print_sel->setEnabled(true);
    screen->PrintRun(true);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(status("0002"), "YN1");
    screen->qr_main01.moveTo(1);
    EXPECT_EQ(screen->qr_main01.fieldByName("PRT_CNT").asInteger(), 1);

    // The distribution class written with the delivery class that follows it, and nothing else.
    dxtest::superExec("UPDATE dx_trx_hdr SET comments = 'elsewhere' WHERE header_id = '" + slipId("0003") + "'");
    // Typing into the list's cells is tried with this box ticked.
    screen->chk_update->setChecked(true);
    // C brings delivery class 1 with it. The comment was changed in the database after the list
    // was loaded, so writing the whole row back from the list would have destroyed it.
    ASSERT_TRUE(screen->CellTyped(2, "SAL_TYPE", "C"));
    EXPECT_EQ(ofx::sv("SELECT sal_type || deli_gubun || comments FROM dx_trx_hdr WHERE header_id = '" + slipId("0003") + "'"),
              "C1elsewhere");
    // The month 13 is refused and the call says so by its result. The next date is typed with
    // hyphens and stored as eight plain digits.
    EXPECT_FALSE(screen->CellTyped(2, "INV_DATE", "20251305"));
    EXPECT_TRUE(said.contains(QStringLiteral(" 배본일자를 확인하세요")));
    EXPECT_TRUE(screen->CellTyped(2, "INV_DATE", "2025-03-09"));
    EXPECT_EQ(ofx::sv("SELECT inv_date FROM dx_trx_hdr WHERE header_id = '" + slipId("0003") + "'"), "20250309");

    // Line edits: on a printed slip copies are refused; without the delete right nothing happens.
    screen->qr_main01.moveTo(1);
    screen->OpenSlipLines();
    said.clear();
    typed = QStringLiteral("5");
    screen->EditSlipLine(u'U');
    EXPECT_TRUE(said.contains(QStringLiteral(" 명세서 출력된 전표입니다.. 수정할수 없습니다 ")));
    screen->qr_main01.moveTo(0);
    screen->OpenSlipLines();
    // Tag 99 on the delete button stands for a user without the right. The edit then stops without
    // a message, and tag 3 lets it through again.
    screen->btn_delete->setProperty("tag", 99);
    said.clear();
    screen->EditSlipLine(u'U');
    EXPECT_TRUE(said.isEmpty());
    screen->btn_delete->setProperty("tag", 3);
    screen->qr_main02.moveTo(1);
    // The second line goes from 2 to 5 copies, so the slip's total of 3 lines with 2 each rises
    // from 6 to 9.
    screen->EditSlipLine(u'U');
    EXPECT_EQ(ofx::sv("SELECT qty || '/' || (SELECT tot_qty FROM dx_trx_hdr WHERE header_id = '" + slipId("0001") +
                      "') FROM dx_trx_dtl WHERE header_id = '" + slipId("0001") + "' AND line_num = '0002'"),
              "5/9");
    EXPECT_EQ(screen->qr_main01.fieldByName("TOT_QTY").asInteger(), 9) << "the list row takes the new totals";
    screen->OpenSlipLines();
    EXPECT_EQ(screen->qr_main02.fieldByName("LINE_NUM").asString(), "0002") << "the cursor back on the changed line";
    // Deleting a line without a reason is refused even after the Yes.
    typed.clear();
    said.clear();
    screen->EditSlipLine(u'D');
    EXPECT_TRUE(said.contains(QStringLiteral(" 삭제내용을 입력바랍니다 ")));
    EXPECT_EQ(screen->qr_main02.recordCount(), 3);

    // The pictures are taken only when the variable names a folder. This part comes last because
    // it changes the slips' flags.
    QString folder = qEnvironmentVariable("DORVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        screen->qr_main01.moveTo(0);
        screen->OpenSlipLines();
        QTest::qWait(100);
        EXPECT_TRUE(screen->grab().save(folder + QStringLiteral("/pbp0070f.png")));
        auto shoot = [&](QDialog& d, const char* file) {
            common.SetDefaultStyle(&d);
            d.show();
            QTest::qWait(50);
            EXPECT_TRUE(d.grab().save(folder + u'/' + QString::fromLatin1(file)));
            d.close();
        };
        const QString h = QString::fromStdString(slipId("0001"));
        dx::TPBP0071F notes(screen);
        notes.Load(h);
        shoot(notes, "pbp0071f.png");
        dx::TPBP0074F inspect(screen);
        shoot(inspect, "pbp0074f.png");
        dx::TPBP0075F book(screen);
        book.Load(h, QStringLiteral("0001"));
        shoot(book, "pbp0075f.png");
        dx::TPBP0077F batch(screen);
        batch.FillPublishers();
        batch.dtm_fdate->setDate(QDate(2025, 3, 5));
        batch.edt_fnum->setText(QStringLiteral("1"));
        batch.edt_tnum->setText(QStringLiteral("9999"));
        // The batch list leaves printed slips out, so they are set back to unprinted to give the
        // picture some rows.
        dxtest::superExec("UPDATE dx_trx_hdr SET jip_yn = 'N' WHERE trx_date = '" + kDay + "'");
        batch.btn_openClick();
        shoot(batch, "pbp0077f.png");
    }
}

// The statement's "발행" and the inspection time the list shows are the server's, whatever the
// workstation's clock says.
TEST_F(PrintRun, TheStatementAndTheInspectionShowTheServersTime) {
    confirmedSlip("0001", 3, ", sal_type = '1'");
    // The same connection is handed to the time checks further down, so the times are judged
    // against the clock of this session.
    dxtest::FarServerClock(dm.Request1);
    screen = new dx::TPBP0070F;
    common.SetDefaultStyle(screen);
    screen->resize(1400, 820);
    screen->show();
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // The choice of printer points to a PDF file. Unlike in the test before, the printing function
    // is not replaced here, so the real statement is drawn and can be read.
    const int destination = dx::fileDestinationIndex(dir.filePath(QStringLiteral("statement.pdf")));
    screen->choosePrinter = [destination] { return std::optional<int>(destination); };
    screen->dtm_fdate->setDate(QDate(2025, 3, 5));
    screen->dtm_tdate->setDate(QDate(2025, 3, 5));
    screen->cmb_store_gb->setCurrentIndex(0);
    screen->btn_openClick();
    ASSERT_EQ(screen->qr_main01.recordCount(), 1);

    screen->btn_printClick();
    const QStringList files = dx::fileDestinationFiles(destination);
    ASSERT_EQ(files.size(), 1);
    const QString text = run(QStringLiteral("pdftotext"), {files[0], QStringLiteral("-")});
    // The label and the time may come out of the PDF with blanks or a line break between them,
    // which the pattern allows.
    const QRegularExpressionMatch issued =
        QRegularExpression(QStringLiteral("발행:\\s*(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)")).match(text);
    ASSERT_TRUE(issued.hasMatch()) << text.toStdString();
    EXPECT_TRUE(dxtest::IsServerTime(issued.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"), dm.Request1));

    // The print took the inspection back; the dialog inspects the slip again with two lumps.
    ASSERT_EQ(screen->qr_main01.fieldByName("END_YN").asString(), "N");
    // Set up before the dialog is opened, because the next call does not return until the dialog
    // is closed.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<dx::TPBP0074F*>(w);
        ASSERT_NE(d, nullptr);
        d->edt_lump->setValue(2);
        d->btn_label->click();
    });
    screen->InspectCurrent();
    EXPECT_EQ(screen->qr_main01.fieldByName("END_YN").asString(), "Y");
    const QString date = screen->qr_main01.fieldByName("END_DATE").asString();
    const QString time = screen->qr_main01.fieldByName("END_TIME").asString();
    // The list's row and the table must agree to the second. A row filled from a second reading of
    // the clock could differ from what was stored.
    EXPECT_EQ((date + u'|' + time).toStdString(),
              ofx::sv("SELECT end_date || '|' || end_time FROM dx_trx_hdr WHERE header_id = '" + slipId("0001") + "'"))
        << "the row shows what the dialog wrote";
    EXPECT_TRUE(dxtest::IsServerTime(date + u' ' + time, QStringLiteral("yyyyMMdd HH:mm:ss"), dm.Request1));
}

TEST_F(PrintRun, ImportButtonsAskForTheirDialogsByClassNameWithTheHeldPublisher) {
    screen = new dx::TPBP0070F;
    QStringList asked;
    // Records the request and answers with a cancel, so no dialog opens and nothing is imported.
    screen->runImport = [&](const QString& className, const QString& heldPub) {
        asked << className + "/" + heldPub;
        return static_cast<int>(dx::mrCancel);
    };
    EXPECT_EQ(screen->btn_upload->text(), "주문등록");
    EXPECT_EQ(screen->btn_belko->text(), "벨코주문");
    EXPECT_EQ(screen->btn_excelUpload->text(), "엑셀주문");
    screen->btn_upload->click();
    screen->btn_belko->click();
    screen->btn_excelUpload->click();
    // A login of the distribution side holds no publisher and passes an empty code. Any other
    // login passes its own publisher.
    const QString held = dx::LoginDistYn == u"Y" ? QString() : dx::LoginPubCode;
    EXPECT_EQ(asked, (QStringList{"TPBP0072F/" + held, "TPBP0073F/" + held, "TPBP0076F/" + held}));
}

} // namespace
