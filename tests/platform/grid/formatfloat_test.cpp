/*
 * Checks number formatting by mask and the conversion of stored colours to QColor. Formatting is
 * tested in two ways: a table of masks with hand-written results, and a sweep that runs a second
 * formatter, kept in namespace plain, beside dx::FormatFloat over many masks and values and
 * demands identical text. Inside plain, a mask is split into sections, the value becomes decimal
 * digits, the digits are rounded to the places the chosen section allows, and only then are they
 * laid into the mask. The colour tests cover byte order, the marker values and lookup by name.
 */
#include <QGuiApplication>
#include <QPalette>

#include "platform/formatfloat.h"
#include "platform/tcolor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The mask and the expected text are UTF-8, since some masks hold Korean text. An empty expected
// string means that the mask shows nothing for that value.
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

// Halves round away from zero on the decimal digits, so 2.675 gives 2.68 although its nearest
// double lies slightly below 2.675. A value that rounds to zero loses its sign, as -0.001 does
// under 0.00. The empty mask prints the plain number, and 0.1 + 0.2 shows as 0.3 because only 15
// significant digits count.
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

// FormatFloat as it was before it kept masks parsed and read whole numbers without snprintf: one
// plain walk over the mask for every call. The two must agree to the last character.
namespace plain {

// The value as decimal digits: value = 0.<digits> x 10^point, no leading or trailing zeros.
struct Decimal {
    QByteArray digits;
    int point = 0;
    bool isZero() const { return digits.isEmpty(); }
};

// Takes a non-negative finite value. Zero is represented by an empty digit string, which isZero()
// relies on. 1234.5 gives digits 12345 with point 4.
Decimal toDecimal(double absValue) {
    Decimal d;
    if (absValue == 0) return d;
    char buf[40];
    // One digit before the point and 14 after make 15 significant digits, which drops binary
    // noise: 1.005 is stored slightly low but prints as 1.00500000000000, so it later rounds up to
    // 1.01.
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    const char* e = std::strchr(buf, 'e');
    // Picking out digits alone also skips the decimal separator, whichever character the C locale
    // uses for it.
    for (const char* p = buf; p != e; ++p)
        if (*p >= '0' && *p <= '9') d.digits.append(*p);
    // The exponent counts from after the first digit, while point counts from before it, hence the
    // extra one: 1.2345e+03 becomes 0.12345 x 10^4.
    d.point = std::atoi(e + 1) + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// Rounds half up on the magnitude and restores the form without trailing zeros. A result of zero
// ends as empty digits.
void roundTo(Decimal& d, int decimals) {
    // Index of the first digit to drop. For 2.675 with two decimals it is 1 + 2 = 3, the final 5.
    const int cut = d.point + decimals;
    if (cut >= d.digits.size()) return;
    // The first significant digit lies beyond the first dropped place, so the value is under half
    // a unit and becomes zero: 0.05 with no decimals has cut -1.
    if (cut < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits.at(cut) >= '5';
    d.digits.truncate(cut);
    if (up) {
        // Carry leftwards through the nines, then raise the first digit that is not a nine.
        int i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            // Either every kept digit was a nine or none was kept, so the number gains a leading
            // 1. 999.5 without decimals goes from 999 to 1000 with point 4, and 0.005 with two
            // decimals becomes digit 1 with point -1, which is 0.01.
            d.digits.prepend('1');
            ++d.point;
        }
    }
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
}

// Positions outside the stored digits read as zero. This supplies the stripped trailing zeros of
// 1000 as well as the zeros after the point in 0.05, where the index is negative.
char digitAt(const Decimal& d, int i) {
    return i >= 0 && i < d.digits.size() ? d.digits.at(i) : '0';
}

// Cuts the mask at semicolons outside quotes. The list holds at least one entry, even for an empty
// mask, and its views point into the mask's text, which must outlive them.
QList<QStringView> splitSections(QStringView mask) {
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // Inside quotes only the same quote character closes, so a semicolon there is text. A
        // quote left open runs to the end of the mask.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(mask.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.append(mask.mid(start));
    return sections;
}

struct SectionScan {
    int intPlaces = 0; // digit placeholders before the decimal point
    int decimals = 0;  // placeholders after it
    int minInt = 0;    // integer digits always shown
    int minDecimals = 0;
    bool thousands = false;
};

// Counts placeholders without looking at the value. For #,##0.### it finds four integer places,
// three decimals, one integer digit that must show and no required decimals.
SectionScan scan(QStringView s) {
    SectionScan r;
    int count = 0, decimalIndex = -1, firstZero = -1, lastZero = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            i = end < 0 ? s.size() : end;
        } else if (c == u'#') {
            ++count;
        } else if (c == u'0') {
            // The number of placeholders before the first zero; every integer place from there to
            // the point must show a digit.
            if (firstZero < 0) firstZero = count;
            ++count;
            lastZero = count;
        } else if (c == u'.') {
            // Only the first point splits the places; later ones, like the last in ,0.##. , change
            // nothing.
            if (decimalIndex < 0) decimalIndex = count;
        } else if (c == u',') {
            r.thousands = true;
        }
    }
    if (decimalIndex < 0) decimalIndex = count;
    r.intPlaces = decimalIndex;
    r.decimals = count - decimalIndex;
    // For 0000 this is 4 - 0, so 42 is padded to 0042. In #.## there is no zero, so 0.5 shows as
    // .5 without an integer digit.
    r.minInt = firstZero >= 0 ? qMax(0, decimalIndex - firstZero) : 0;
    r.minDecimals = qMax(0, lastZero - decimalIndex);
    return r;
}

// Lays digits that are already rounded to sc.decimals into the section. sc must come from scanning
// this same s, because the placeholder positions are worked out from its counts.
QString apply(QStringView s, const SectionScan& sc, const Decimal& d, bool minus) {
    QByteArray intDigits;
    for (int i = 0; i < d.point; ++i)
        intDigits.append(digitAt(d, i));
    while (intDigits.size() < sc.minInt)
        intDigits.prepend('0');
    QByteArray frac;
    for (int i = 0; i < sc.decimals; ++i)
        frac.append(digitAt(d, d.point + i));
    // Drops trailing zeros only down to the places the mask requires: 1234.5 keeps 50 under 0.00
    // but just 5 under 0.###.
    while (frac.size() > sc.minDecimals && frac.endsWith('0'))
        frac.chop(1);

    QString out;
    // The sign goes before all mask text, so -5 under [ ,0 ] reads -[ 5 ].
    if (minus) out += u'-';
    const int n = intDigits.size();
    auto emitDigit = [&](int idx) {
        out += QChar::fromLatin1(intDigits.at(idx));
        const int remaining = n - 1 - idx;
        // Groups are counted from the point, by how many integer digits still follow. The comma's
        // own position in the mask plays no part.
        if (sc.thousands && remaining > 0 && remaining % 3 == 0) out += u',';
    };
    int intPos = 0, fracPos = 0;
    bool inFrac = false, leadEmitted = false;
    // Writes, once, the digits that have no placeholder of their own. A zero or negative count
    // writes none.
    auto emitLead = [&](int upTo) {
        if (leadEmitted) return;
        leadEmitted = true;
        for (int i = 0; i < upTo; ++i)
            emitDigit(i);
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            out += s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            i = end < 0 ? s.size() : end;
        } else if (c == u'#' || c == u'0') {
            if (!inFrac) {
                // Surplus digits come out at the first placeholder: 1234567 under ,0 writes six
                // here and the seventh through the placeholder itself.
                emitLead(n - sc.intPlaces);
                const int k = sc.intPlaces - intPos; // this placeholder's place, counted from the point
                // With fewer digits than places, the leftmost placeholders print nothing: 5 under
                // #,##0 skips three and fills the last.
                if (k <= n) emitDigit(n - k);
                ++intPos;
            } else {
                if (fracPos < frac.size()) out += QChar::fromLatin1(frac.at(fracPos));
                ++fracPos;
            }
        } else if (c == u'.') {
            if (!inFrac) {
                emitLead(n); // a mask with no integer placeholders still shows the integer part
                inFrac = true;
                // Without decimals left to show the point is omitted, so 12 under ,0.##. is just
                // 12.
                if (!frac.isEmpty()) out += u'.';
            }
        } else if (c != u',') {
            out += c;
        }
    }
    return out;
}

// Formatting for an empty mask: up to 15 significant digits, without grouping or trailing zeros.
QString general(double value) {
    const Decimal d = toDecimal(std::fabs(value));
    if (d.isZero()) return QStringLiteral("0");
    // Only numbers with at most 15 integer digits and at most three zeros after the point are
    // written out. 0.0001 has point -3 and stays plain; 1e-5 and 1e15 go to Qt's general format.
    if (d.point > 15 || d.point < -3) return QString::number(value, 'g', 15);
    QString out;
    if (value < 0) out += u'-';
    if (d.point <= 0) {
        out += QStringLiteral("0.") + QString(-d.point, u'0') + QString::fromLatin1(d.digits);
        return out;
    }
    for (int i = 0; i < d.point; ++i)
        out += QChar::fromLatin1(digitAt(d, i));
    if (d.digits.size() > d.point) out += u'.' + QString::fromLatin1(d.digits.mid(d.point));
    return out;
}

QString FormatFloat(const QString& mask, double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (mask.isEmpty()) return general(value);
    const QList<QStringView> sections = splitSections(mask);
    // Missing and empty sections both give a null view, which is why #,##0;; formats -5 with the
    // first section.
    auto sectionOr0 = [&](int i) {
        return i < sections.size() && !sections[i].isEmpty() ? sections[i] : QStringView();
    };

    const bool negative = value < 0;
    bool positiveSection = !(negative && !sectionOr0(1).isNull());
    QStringView s = positiveSection ? sections[0] : sectionOr0(1);
    SectionScan sc = scan(s);
    Decimal d = toDecimal(std::fabs(value));
    // Rounding must come before the zero test, as it can turn a small value into zero.
    roundTo(d, sc.decimals);
    if (d.isZero()) {
        // A value that shows as zero takes the zero section, and never a minus sign.
        if (!sectionOr0(2).isNull())
            s = sectionOr0(2);
        else if (!positiveSection)
            s = sections[0];
        // The section may have changed, so it is scanned again rather than reusing sc.
        return apply(s, scan(s), d, false);
    }
    // A negative section supplies its own sign or brackets, so a minus is added only when the
    // first section stands in for it.
    return apply(s, sc, d, negative && positiveSection);
}

} // namespace plain

// A deliberate change to the formatting rules has to be made in plain as well, or this test fails
// for the masks it touches.
TEST(FormatFloat, AgreesWithThePlainWalkOverTheMask) {
    // The masks the screens, footers and exports write, those above, and the odd ones: quotes,
    // a quote left open, empty and extra sections, a second point, text between the digits, and
    // more characters than fit in a short buffer.
    const char* const shared[] = {",0",
                                  ",0.;-,0.",
                                  "[ ,0 ]",
                                  "[ ,0 ] 건",
                                  "#,##0",
                                  "[ ,0 ]건",
                                  ",0.##;-,0.##",
                                  ",#.;-,#.",
                                  "#,###",
                                  "0.00",
                                  ",0.##.;-,0.##.",
                                  ",0.##(%).;-,0.##(%).",
                                  ",#.",
                                  "#,##0.###",
                                  "##,###",
                                  ",0.",
                                  "#,##0.##",
                                  "#,###.###",
                                  "검색수: #,##0건",
                                  "[ ,0건 ]",
                                  "[ ,0]건",
                                  ",0.00",
                                  ",0.###(%).;-,0.###(%).",
                                  ",0.##",
                                  ",#.##.;-,0.##.",
                                  ",#.##.;-,#.##.",
                                  ",#",
                                  "#0.###(%)",
                                  "#,##0.##(%)",
                                  "0",
                                  "###",
                                  "",
                                  "#,##0.00",
                                  "더블클릭 => 수정",
                                  "#,##0;(#,##0);zero",
                                  "#,##0;;",
                                  "'#'0",
                                  "0000",
                                  "000",
                                  "0.00;(0.00);'zero'",
                                  "#,##0;-#,##0;''",
                                  "0'open",
                                  "\"x;y\"0;-0",
                                  "0;-0;z;more",
                                  ";-0",
                                  "';'0",
                                  ".00",
                                  ".",
                                  "#.##",
                                  "00.00.00",
                                  "0-0",
                                  "a0b0c",
                                  "0,0",
                                  ",",
                                  "'';''",
                                  "#,##0.0000000000000000"};
    std::vector<QString> masks(std::begin(shared), std::end(shared));
    masks.push_back(QString(70, u'0'));
    masks.push_back(QString(40, u'#') + QStringLiteral(".##"));
    std::vector<double> values = {0,
                                  1,
                                  7,
                                  999,
                                  1000,
                                  12345,
                                  999999999999999,
                                  1e15,
                                  1e16,
                                  0.5,
                                  0.005,
                                  1.005,
                                  12.345,
                                  0.4,
                                  123456.789,
                                  1e-5,
                                  9.5,
                                  99.995,
                                  2.675,
                                  1234567.891,
                                  4294967296,
                                  123456789012345,
                                  1234567890123456,
                                  1e14,
                                  1e300,
                                  DBL_MAX,
                                  5e-324};
    // The count is fixed beforehand, because the vector grows with each pass and a live size would
    // keep the loop running.
    for (std::size_t i = 0, n = values.size(); i < n; ++i)
        values.push_back(-values[i]); // -0.0 among them

    // The same masks once more as raw data over one buffer, overwritten by each in turn.
    std::vector<char16_t> raw(128);
    for (const QString& mask : masks) {
        ASSERT_LE(mask.size(), qsizetype(raw.size()));
        std::copy(mask.utf16(), mask.utf16() + mask.size(), raw.data());
        // fromRawData does not copy, so this string changes when the buffer is refilled. Parsed
        // masks remembered by address, or by a string still sharing this buffer, would be matched
        // against the wrong text.
        const QString overRaw = QString::fromRawData(reinterpret_cast<const QChar*>(raw.data()), mask.size());
        for (const double value : values) {
            const QString want = plain::FormatFloat(mask, value);
            for (const QString& asked : {overRaw, mask}) {
                const QString got = dx::FormatFloat(asked, value);
                const std::string where =
                    "mask " + mask.toStdString() + " value " + QString::number(value, 'g', 17).toStdString();
                EXPECT_EQ(got.toStdString(), want.toStdString()) << where;
                // The text comparison above cannot tell a null QString from an empty one, so that
                // is compared separately.
                EXPECT_EQ(got.isNull(), want.isNull()) << where;
            }
        }
    }
}

// A null variant yields empty text even though its type is numeric, and a string keeps its leading
// zeros instead of being read as a number.
TEST(FormatValue, NullIsEmptyAndTextStaysText) {
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(QMetaType(QMetaType::Double))), QString());
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(QStringLiteral("00123"))), QStringLiteral("00123"));
    EXPECT_EQ(dx::FormatValue("#,##0", QVariant(qlonglong(1234))), QStringLiteral("1,234"));
}

// The colour is stored with blue in the high byte and red in the low one: 0xB8C1C7 is red 199,
// green 193, blue 184.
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

// Marker values and unknown names both give an invalid QColor, which callers can test with
// isValid().
TEST(TColor, MarkersAndNames) {
    EXPECT_FALSE(dx::toQColor(dx::clDefault).isValid());
    EXPECT_FALSE(dx::toQColor(dx::clNone).isValid());
    EXPECT_EQ(dx::namedColor(u"clTeal"), QColor(0, 128, 128));
    // Compared with the current palette instead of fixed numbers, since the button colour depends
    // on the platform theme.
    EXPECT_EQ(dx::namedColor(u"clBtnFace"), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_FALSE(dx::namedColor(u"clNoSuch").isValid());
}

} // namespace
