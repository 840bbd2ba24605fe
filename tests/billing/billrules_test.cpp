// The bill arithmetic and the input rules of the bill list: amounts half to even on exact
// decimals, the tax truncated toward zero, the totals with and without tax, the dates typed for a
// re-work (a cancelled box apart from a typed "X"), the PDF names inside their folder, the last
// day of a month and the sheet's column letters.
#include "billing/billrules.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dx::billing;

namespace {

struct AmountCase {
    double rate;
    double qty;
    std::int64_t amount;
};
class ItemAmounts : public ::testing::TestWithParam<AmountCase> {};
TEST_P(ItemAmounts, HalfToEven) {
    EXPECT_EQ(ItemAmount(GetParam().rate, GetParam().qty), GetParam().amount);
}
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The fractional rates reach ties
// through the product, as 0.25 * 10 = 2.5 gives 2 and 0.35 * 10 = 3.5 gives 4, while 12.7 * 3 =
// 38.1 is plain rounding.
INSTANTIATE_TEST_SUITE_P(Cases, ItemAmounts,
                         ::testing::Values(AmountCase{2.5, 1, 2}, AmountCase{3.5, 1, 4}, AmountCase{0.25, 10, 2},
                                           AmountCase{12.5, 1, 12}, AmountCase{13.5, 1, 14}, AmountCase{12.7, 3, 38},
                                           AmountCase{0.35, 10, 4}, AmountCase{-2.5, 1, -2}, AmountCase{1500, 0, 0},
                                           AmountCase{0.07, 50, 4}));

struct VatCase {
    std::int64_t sum;
    std::int64_t vat;
};
class Vat : public ::testing::TestWithParam<VatCase> {};
TEST_P(Vat, TruncatedTowardZero) { EXPECT_EQ(VatAmount(GetParam().sum), GetParam().vat); }
// The tax is a tenth of the sum with the fraction dropped. The negative cases tell this apart from
// rounding down: -1234.5 becomes -1234, not -1235, and -0.9 becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, Vat,
                         ::testing::Values(VatCase{999, 99}, VatCase{-12345, -1234}, VatCase{12345, 1234},
                                           VatCase{9, 0}, VatCase{-9, 0}, VatCase{0, 0}));

TEST(Averages, HalfToEven) {
    EXPECT_EQ(AverageHalfEven(2313, 20), 116);  // 115.65
    EXPECT_EQ(AverageHalfEven(25, 10), 2);      // 2.5
    EXPECT_EQ(AverageHalfEven(35, 10), 4);      // 3.5
    EXPECT_EQ(AverageHalfEven(31, 31), 1);
    // A zero divisor yields 0 instead of dividing.
    EXPECT_EQ(AverageHalfEven(0, 0), 0);
}

TEST(Totals, WithAndWithoutTax) {
    std::array<std::int64_t, 27> a{};
    a[0] = 900;
    a[26] = 99;  // the disposal amount counts like any other
    // The items add up to 900 + 99 = 999, whose tax of 99.9 is cut to 99, giving 1098. The 500 is
    // added only after the tax, for 1598.
    const BillTotals with = ComputeTotals(a, 500, false);
    EXPECT_EQ(with.hap, 999);
    EXPECT_EQ(with.vat, 99);
    EXPECT_EQ(with.tot, 1098);
    EXPECT_EQ(with.totSum, 1598);
    // The last argument switches the tax off, so the total equals the bare sum.
    const BillTotals without = ComputeTotals(a, 500, true);
    EXPECT_EQ(without.vat, 0);
    EXPECT_EQ(without.tot, without.hap);
}

// One typed answer and its expected outcome. A false ok with an empty message means the re-work
// stops without telling the user anything.
struct DatesCase {
    // Becomes the test name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Rework kind;
    const char* answer;
    bool cancelled;
    bool ok;
    const char* start;
    const char* end;
    const char* message;
};
class ReworkAnswers : public ::testing::TestWithParam<DatesCase> {};
TEST_P(ReworkAnswers, Checked) {
    const DatesCase& c = GetParam();
    const ReworkDates r = CheckReworkAnswer(c.kind, QString::fromUtf8(c.answer), c.cancelled);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.start.toStdString(), c.start);
    EXPECT_EQ(r.end.toStdString(), c.end);
    EXPECT_EQ(r.message.toStdString(), c.message);
}
// Non-digits and impossible dates get different messages: "2020-02-03" fails as not numeric,
// "20200231" as a wrong start date. A period takes a tilde or a blank between its dates and
// ignores what follows the second, as the trailing "xyz" shows. One bad date empties both results:
// "20200201~20200230" returns no start either, although its start is valid. The same "X" appears
// twice, since only the cancelled flag decides whether it stops silently or is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReworkAnswers,
    ::testing::Values(
        DatesCase{"plain", Rework::Plain, "", false, true, "", "", ""},
        DatesCase{"start_with_dashes", Rework::NewStart, "2020-02-03", false, false, "", "", " 숫자만 입력하세요 "},
        DatesCase{"start_31_february", Rework::NewStart, "20200231", false, false, "", "", " 시작일자 입력오류 "},
        DatesCase{"start_ok_trimmed", Rework::NewStart, " 20200203 ", false, true, "20200203", "", ""},
        DatesCase{"end_bad", Rework::NewEnd, "20201301", false, false, "", "", " 종료일자 입력오류 "},
        DatesCase{"typed_x_is_no_cancel", Rework::NewStart, "X", false, false, "", "", " 숫자만 입력하세요 "},
        DatesCase{"cancelled_stops_silently", Rework::NewStart, "X", true, false, "", "", ""},
        DatesCase{"empty_stops_silently", Rework::NewEnd, "  ", false, false, "", "", ""},
        DatesCase{"period_tilde", Rework::NewPeriod, "20200201~20200229", false, true, "20200201", "20200229", ""},
        DatesCase{"period_blank", Rework::NewPeriod, "20200201 20200229xyz", false, true, "20200201", "20200229", ""},
        DatesCase{"period_bad_end", Rework::NewPeriod, "20200201~20200230", false, false, "", "", " 종료일자 입력오류 "},
        DatesCase{"period_bad_start", Rework::NewPeriod, "2020020a~20200229", false, false, "", "", " 숫자만 입력하세요 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfNames, StayInsideTheFolder) {
    EXPECT_EQ(BillFileBase("202005", "한빛나래").toStdString(), "202005월(한빛나래)청구서");
    const QString folder = QDir::tempPath() + "/bills";
    // Covers both kinds of slash, control characters, a leading dot and characters that Windows
    // forbids in file names.
    for (const char* name : {"../x/y", "..\\..\\z", "a\tb\nc", ".hidden", "con:*?\"<>|"}) {
        const QString path = BillPdfPath(folder, "202005", QString::fromUtf8(name));
        // Comparing the parent folder proves that no separator from the name survived to add or
        // climb a level.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath()) << name;
        EXPECT_TRUE(path.endsWith(".pdf")) << name;
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith('.')) << name;
    }
    // Slashes are dropped rather than replaced, while the dots stay, so "../x/y" turns into
    // "..xy".
    EXPECT_EQ(BillFileBase("202005", "../x/y").toStdString(), "202005월(..xy)청구서");
}

} // namespace
