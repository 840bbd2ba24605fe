/*
 * Feeds expression texts to TParser and checks its value, its normalised source text and the
 * position it reports for an error. One table holds the cases and one loop runs them, each with a
 * parser of its own; a second test reuses one parser, to show what an empty text leaves behind
 * from a failed run.
 */
#include "dialogs/parser.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    long double value;  // when ok
    int errorPos;       // when not ok
    const char* source; // the items' text back, when ok and given
};

constexpr long double inf = INFINITY;

// Error positions count characters from 0, blanks included, and name the first one that doesn't
// fit: 2+ x gives 3. A text that stops too early gives its length: 2+ gives 2. One sign may follow
// an operator, so in 5---3 the third minus, at 3, is the fault.
const ParseCase parseCases[] = {
    // values and precedence
    {"2+3*4", true, 14, 0, "2+3*4"},
    {"(1+2)*3", true, 9, 0, nullptr},
    {"8/2/2", true, 2, 0, nullptr},
    {"2-3-4", true, -5, 0, nullptr},
    {"1+2*3-4/2", true, 5, 0, nullptr},
    {"10-2*3*2", true, -2, 0, nullptr},
    {"2*(3+4)*5", true, 70, 0, nullptr},
    {"2.5*4", true, 10, 0, nullptr},
    {"2.", true, 2, 0, "2."},
    {"2*PI", true, 6.2831853071795864769L, 0, "2*PI"},
    {"  12 *\t3\r\n", true, 36, 0, "12*3"},
    {"   ", true, 0, 0, ""},
    // signs
    {"-3+2", true, -1, 0, nullptr},
    {"2*-3", true, -6, 0, nullptr},
    {"-2*-3", true, 6, 0, nullptr},
    {"5--3", true, 8, 0, nullptr},
    {"5-+3", true, 2, 0, nullptr},
    {"+5", true, 5, 0, nullptr},
    {"-(2+3)", true, -5, 0, nullptr},
    {"5---3", false, 0, 3, nullptr},
    {"--3", false, 0, 1, nullptr},
    {"2*/3", false, 0, 2, nullptr},
    {"*2", false, 0, 0, nullptr},
    {"2+", false, 0, 2, nullptr},
    {"2+ x", false, 0, 3, nullptr},
    {"2+x", false, 0, 2, nullptr},
    // numbers
    {"2..5", false, 0, 2, nullptr},
    {".5", false, 0, 0, nullptr},
    {"2 3", false, 0, 2, nullptr},
    {"3PI", false, 0, 1, nullptr},
    // fences
    {"( 1 + 2 )", true, 3, 0, "(1+2)"},
    {"((2))", true, 2, 0, "((2))"},
    {"()", false, 0, 1, nullptr},
    {"( )", false, 0, 2, nullptr},
    {"2(3)", false, 0, 1, nullptr},
    {"(1+2", false, 0, 4, nullptr},
    {"(1+)", false, 0, 3, nullptr},
    // functions
    {"sin(0)", true, 0, 0, "SIN(0)"},
    {"cos ( pi )", true, -1, 0, "COS(PI)"},
    {"Tan(PI/4)", true, 1, 0, "TAN(PI/4)"},
    {"2*sin(pi/2)", true, 2, 0, nullptr},
    {"sin 0", false, 0, 4, nullptr},
    {"sin()", false, 0, 4, nullptr},
    {"sin(2 3)", false, 0, 6, nullptr},
    // a division by zero is well formed; the value is not finite
    {"1/0", true, inf, 0, nullptr},
    {"-1/0", true, -inf, 0, nullptr},
};

TEST(Parser, ValuesAndErrorPositions) {
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(c.text);
        dx::TParser parser;
        const bool ok = parser.Parse(QString::fromLatin1(c.text));
        ASSERT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(parser.ErrorPos(), 0);
            // An infinite value is compared directly, because inf minus inf is NaN and no
            // tolerance would accept it.
            if (std::isinf(c.value)) {
                EXPECT_EQ(parser.Value(), c.value);
            } else {
                EXPECT_NEAR(double(parser.Value()), double(c.value), 1e-12);
            }
            // A null source means the text isn't checked, while an empty one is a real
            // expectation, as for blanks alone.
            if (c.source) {
                EXPECT_EQ(parser.SourceCode().toStdString(), c.source);
            }
        } else {
            EXPECT_EQ(parser.ErrorPos(), c.errorPos);
            EXPECT_EQ(parser.Value(), 0);
        }
    }
}

// The position isn't reset for an empty text: 2, from the stray * in 1+*, is still there after the
// second call, so the returned bool has to be read first. Blanks alone are another matter: they
// parse as 0.
TEST(Parser, EmptyTextFailsAndKeepsErrorPos) {
    dx::TParser parser;
    ASSERT_FALSE(parser.Parse(QStringLiteral("1+*")));
    ASSERT_EQ(parser.ErrorPos(), 2);
    EXPECT_FALSE(parser.Parse(QString()));
    EXPECT_EQ(parser.ErrorPos(), 2);
    EXPECT_EQ(parser.Value(), 0);
}

} // namespace
