/*
 * Feeds typed text to dx::ParseTypedNumber, one test for each row of a table, and compares the
 * optional double that comes back. The rows expect commas and blanks to be dropped wherever they
 * stand, so "1,2,3" reads as 123, and what is left to be one finite number from end to end;
 * otherwise there is no value.
 */
#include "core/typednumber.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct TypedCase {
    // Becomes the test's name, so it must be unique in the table and free of blanks and
    // punctuation.
    const char* name;
    QString text;
    std::optional<double> expect;
};

class TypedNumberTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedNumberTest, ReadsTheNumberOrSaysThereIsNone) {
    const std::optional<double> got = dx::ParseTypedNumber(GetParam().text);
    // Stops here on a mismatch, so the comparison below never reads an empty optional.
    ASSERT_EQ(got.has_value(), GetParam().expect.has_value()) << GetParam().text.toStdString();
    if (got) {
        EXPECT_DOUBLE_EQ(*got, *GetParam().expect);
    }
}

// "1.234,5" gives 1.2345 because only the comma goes and the point stays a decimal point. 400
// nines are close to 1e400, above the largest double of about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumberTest,
    ::testing::Values(
        // Group separators, wherever they stand.
        TypedCase{"Plain", "1234", 1234}, TypedCase{"Grouped", "1,234,567", 1234567},
        TypedCase{"GroupedDecimals", "12,345.67", 12345.67}, TypedCase{"LooseCommas", "1,2,3", 123},
        // Blanks around and inside.
        TypedCase{"Blanks", "  42 ", 42}, TypedCase{"BlankInside", "1 000", 1000},
        TypedCase{"Empty", "", std::nullopt}, TypedCase{"OnlyBlanks", "   ", std::nullopt},
        TypedCase{"OnlyComma", ",", std::nullopt},
        // Signs and points.
        TypedCase{"Minus", "-1,500", -1500}, TypedCase{"Plus", "+7", 7}, TypedCase{"Point", ".5", 0.5},
        TypedCase{"Zero", "0", 0}, TypedCase{"SignAlone", "-", std::nullopt},
        TypedCase{"TwoSigns", "--1", std::nullopt}, TypedCase{"TwoPoints", "1.2.3", std::nullopt},
        // Garbage.
        TypedCase{"Letters", "abc", std::nullopt}, TypedCase{"TrailingLetters", "12kg", std::nullopt},
        TypedCase{"Hangul", "십", std::nullopt}, TypedCase{"DecimalComma", "1.234,5", 1.2345},
        TypedCase{"Infinity", "inf", std::nullopt}, TypedCase{"NotANumber", "nan", std::nullopt},
        // Beyond a double.
        TypedCase{"Overflow", "1e400", std::nullopt},
        TypedCase{"LongOverflow", QString(400, u'9'), std::nullopt},
        TypedCase{"Large", "9,999,999,999", 9999999999.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
