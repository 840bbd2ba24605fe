#include <QGuiApplication>
#include <QPalette>

#include "platform/formatfloat.h"
#include "platform/tcolor.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

class FormatFloatTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatFloatTest, Formats) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(dx::FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
        << "mask " << c.mask << " value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FormatFloatTest,
    ::testing::Values(MaskCase{"#,##0", 1234567.891, "1,234,568"}, MaskCase{"#,##0", 999.5, "1,000"},
                      MaskCase{"#,##0", 1234567890123.0, "1,234,567,890,123"},
                      MaskCase{"#,##0.00", 1234.5, "1,234.50"}, MaskCase{"#,##0.00", -1234.567, "-1,234.57"},
                      MaskCase{"#,##0.00", 0.005, "0.01"}, MaskCase{"#,##0.00", 2.675, "2.68"},
                      MaskCase{"#,##0.###", 1234.5678, "1,234.568"}, MaskCase{"#,##0.###", 1234.0, "1,234"},
                      MaskCase{"#,###.###", 0.0, ""}, MaskCase{",0", 1234567, "1,234,567"},
                      MaskCase{",0", 0.0, "0"}, MaskCase{",#", 0.0, ""}, MaskCase{",#", 98765, "98,765"},
                      MaskCase{",0.;-,0.", -1500, "-1,500"}, MaskCase{",0.;-,0.", 2.5, "3"},
                      MaskCase{",0.##.;-,0.##.", 12.345, "12.35"}, MaskCase{",0.##.;-,0.##.", 12.3, "12.3"},
                      MaskCase{",0.##.;-,0.##.", 12, "12"}, MaskCase{",0.##.;-,0.##.", -0.5, "-0.5"},
                      MaskCase{"[ ,0 ] 건", 12345, "[ 12,345 ] 건"}, MaskCase{"[ ,0]건", 7, "[ 7]건"},
                      MaskCase{"더블클릭 => 수정", 5, "더블클릭 => 수정"},
                      MaskCase{"#,##0;(#,##0);zero", -5, "(5)"}, MaskCase{"#,##0;(#,##0);zero", 0.0, "zero"},
                      MaskCase{"#,##0;;", -5, "-5"}, MaskCase{"'#'0", 5, "#5"}, MaskCase{"0000", 42, "0042"},
                      MaskCase{"0.00", -0.001, "0.00"}, MaskCase{"", 1234.5, "1234.5"},
                      MaskCase{"", -0.25, "-0.25"}, MaskCase{"", 0.0, "0"}, MaskCase{"", 0.1 + 0.2, "0.3"}));

TEST(FormatValue, NullIsEmptyAndTextStaysText) {
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(QMetaType(QMetaType::Double))), QString());
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(QStringLiteral("00123"))), QStringLiteral("00123"));
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(qlonglong(1234))), QStringLiteral("1,234"));
}

struct ColorCase {
    dx::TColor color;
    int r, g, b;
};

class TColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(TColorTest, StoredBgrBecomesRgb) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(dx::toQColor(c.color), QColor(c.r, c.g, c.b)) << std::hex << c.color;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TColorTest,
    ::testing::Values(ColorCase{0xC0C0C0, 192, 192, 192}, ColorCase{0xB8C1C7, 199, 193, 184},
                      ColorCase{15395562, 234, 234, 234}, ColorCase{11319229, 189, 183, 172},
                      ColorCase{14548957, 221, 255, 221}, ColorCase{7303167, 255, 111, 111},
                      ColorCase{10928895, 255, 194, 166}, ColorCase{dx::clTeal, 0, 128, 128},
                      ColorCase{dx::clNavy, 0, 0, 128}, ColorCase{dx::clRed, 255, 0, 0},
                      ColorCase{dx::clMoneyGreen, 192, 220, 192}));

TEST(TColor, MarkersAndNames) {
    EXPECT_FALSE(dx::toQColor(dx::clDefault).isValid());
    EXPECT_FALSE(dx::toQColor(dx::clNone).isValid());
    EXPECT_EQ(dx::namedColor(u"clTeal"), QColor(0, 128, 128));
    EXPECT_EQ(dx::namedColor(u"clBtnFace"), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_FALSE(dx::namedColor(u"clNoSuch").isValid());
}

} // namespace
