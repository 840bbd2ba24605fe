/*
 * Runs dx::FormatFloat over a table of mask, value and expected text, one parameterised test per
 * row. Both strings are compared as std::string, and a mismatch prints the mask and the value.
 */
#include "platform/formatfloat.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QString mask;
    double value;
    QString text;
};

class MaskCases : public ::testing::TestWithParam<Case> {};

TEST_P(MaskCases, FollowsTheMask) {
    const Case& c = GetParam();
    EXPECT_EQ(dx::FormatFloat(c.mask, c.value).toStdString(), c.text.toStdString())
        << c.mask.toStdString() << " " << c.value;
}

// Halves round away from zero (65.5 gives 66, -65.5 gives -66), and -0.4 loses its minus sign when
// it rounds to 0. The double nearest 2.675 lies just below it, yet 2.68 is expected, so rounding
// must follow the decimal digits.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskCases,
    ::testing::Values(
        Case{"#,##0", 1234567.5, "1,234,568"}, Case{"#,##0", 65.5, "66"}, Case{"#,##0", -65.5, "-66"},
        Case{"#,##0", 999.5, "1,000"}, Case{"#,##0", 0.4, "0"}, Case{"#,##0", -0.4, "0"},
        Case{"#,##0.###", 1234.5, "1,234.5"}, Case{"#,##0.###", 2.0004, "2"}, Case{"#,##0.00", 2.675, "2.68"},
        Case{"#,##0.00", 1234, "1,234.00"}, Case{",0.;-,0.", 0, "0"}, Case{",0.;-,0.", -1234, "-1,234"},
        Case{",#.;-,#.", 0, ""}, Case{",#.;-,#.", 1234, "1,234"}, Case{",0.##.;-,0.##.", 12.345, "12.35"},
        Case{",0.##.;-,0.##.", 12, "12"}, Case{"#,###", 0, ""}, Case{"[ ,0 ]", 1234, "[ 1,234 ]"},
        Case{QString::fromUtf8("검색수: #,##0건"), 1500, QString::fromUtf8("검색수: 1,500건")},
        Case{"0.00;(0.00);'zero'", -3.14159, "(3.14)"}, Case{"0.00;(0.00);'zero'", 0, "zero"},
        Case{"000", 7, "007"}, Case{"", 12.5, "12.5"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
