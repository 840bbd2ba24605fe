#include "platform/formatfloat.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dx {
namespace {

// The value as decimal digits: value = 0.<digits> x 10^point, no leading or trailing zeros.
struct Decimal {
    char digits[16]; // "%.14e" gives 15 significant digits, and rounding never adds one
    int size = 0;
    int point = 0;
    bool isZero() const { return size == 0; }
};

Decimal toDecimal(double absValue) {
    Decimal d;
    if (absValue == 0) return d;
    if (absValue < 1e15) {
        // A whole number below 10^15 has at most 15 digits, all of which "%.14e" would give
        // exactly: they come straight from the integer.
        const std::uint64_t n = static_cast<std::uint64_t>(absValue);
        if (static_cast<double>(n) == absValue) {
            int len = 1;
            for (std::uint64_t ten = 10; len < 15 && n >= ten; ten *= 10)
                ++len;
            std::uint64_t rest = n;
            for (int i = len - 1; i >= 0; --i, rest /= 10)
                d.digits[i] = char('0' + rest % 10);
            d.point = d.size = len;
            while (d.digits[d.size - 1] == '0')
                --d.size;
            return d;
        }
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p != e && d.size < int(sizeof d.digits); ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.size++] = *p;
    d.point = std::atoi(e + 1) + 1;
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
    return d;
}

void roundTo(Decimal& d, int decimals) {
    const int cut = d.point + decimals;
    if (cut >= d.size) return;
    if (cut < 0) {
        d.size = 0;
        return;
    }
    const bool up = d.digits[cut] >= '5';
    d.size = cut;
    if (up) {
        int i = d.size - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            std::memmove(d.digits + 1, d.digits, d.size);
            d.digits[0] = '1';
            ++d.size;
            ++d.point;
        }
    }
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
}

char digitAt(const Decimal& d, int i) {
    return i >= 0 && i < d.size ? d.digits[i] : '0';
}

// Only the first three sections (positive;negative;zero) are ever used; the third ends at the
// next ';' when there is one.
constexpr int kSections = 3;

int splitSections(QStringView mask, QStringView (&sections)[kSections]) {
    int count = 0;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections[count++] = mask.mid(start, i - start);
            if (count == kSections) return count;
            start = i + 1;
        }
    }
    sections[count++] = mask.mid(start);
    return count;
}

// What a stretch of a section shows, in the order apply meets it: text as it stands, integer or
// decimal placeholders (counted from the first of their kind), or the decimal point.
struct Run {
    enum Kind : quint8 { Text, Int, Point, Frac };
    Kind kind;
    int from;  // Text: where the text starts in the section; Int, Frac: the first placeholder's number
    int count; // characters or placeholders
};

struct SectionScan {
    int intPlaces = 0; // digit placeholders before the decimal point
    int decimals = 0;  // placeholders after it
    int minInt = 0;    // integer digits always shown
    int minDecimals = 0;
    bool thousands = false;
    QList<Run> runs; // the section as apply walks it; the commas show nothing of their own
};

SectionScan scan(QStringView s) {
    SectionScan r;
    auto addRun = [&r](Run::Kind kind, int from, int count) {
        if (count == 0) return;
        if (!r.runs.isEmpty()) {
            Run& last = r.runs.back();
            if (last.kind == kind && last.from + last.count == from && kind != Run::Point) {
                last.count += count;
                return;
            }
        }
        r.runs.append(Run{kind, from, count});
    };
    int count = 0, decimalIndex = -1, firstZero = -1, lastZero = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            addRun(Run::Text, int(i + 1), int((end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == u'#' || c == u'0') {
            if (c == u'0') {
                if (firstZero < 0) firstZero = count;
                lastZero = count + 1;
            }
            if (decimalIndex < 0)
                addRun(Run::Int, count, 1);
            else
                addRun(Run::Frac, count - decimalIndex, 1);
            ++count;
        } else if (c == u'.') {
            if (decimalIndex < 0) {
                decimalIndex = count;
                addRun(Run::Point, 0, 1);
            }
        } else if (c == u',') {
            r.thousands = true;
        } else {
            addRun(Run::Text, int(i), 1);
        }
    }
    if (decimalIndex < 0) decimalIndex = count;
    r.intPlaces = decimalIndex;
    r.decimals = count - decimalIndex;
    r.minInt = firstZero >= 0 ? qMax(0, decimalIndex - firstZero) : 0;
    r.minDecimals = qMax(0, lastZero - decimalIndex);
    return r;
}

// A mask cut into its sections, each with its scan. The sections point into text, which is the
// mask's own buffer or a copy of it.
struct ParsedMask {
    QString text;
    QStringView sections[kSections];
    SectionScan scans[kSections];
    int count = 0;
};

// A grid paints the same few masks over and over, column after column: each thread keeps the
// last ones parsed. The search starts at the last one used, so masks asked in turn are found
// at the next entry.
const ParsedMask& parsedMask(const QString& mask) {
    constexpr int kKept = 16;
    struct Kept {
        ParsedMask masks[kKept];
        int last = 0;
        int next = 0;
    };
    thread_local Kept kept;
    for (int k = 0, i = kept.last; k < kKept; ++k, i = (i + 1) % kKept) {
        const QString& text = kept.masks[i].text;
        if (text.size() != mask.size()) continue;
        // The mask's own buffer, which stays as it is while it is shared, or the same characters.
        if ((text.isSharedWith(mask) && text.constData() == mask.constData()) || QStringView(text) == mask) {
            kept.last = i;
            return kept.masks[i];
        }
    }
    ParsedMask& m = kept.masks[kept.next];
    kept.last = kept.next;
    kept.next = (kept.next + 1) % kKept;
    m.text = mask;
    if (!m.text.isSharedWith(mask)) // raw data, which could change under the parse: a copy of its own
        m.text = QString(mask.constData(), mask.size());
    m.count = splitSections(m.text, m.sections);
    for (int i = 0; i < m.count; ++i)
        m.scans[i] = scan(m.sections[i]);
    return m;
}

QString apply(QStringView s, const SectionScan& sc, const Decimal& d, bool minus) {
    // The integer digits are the value's, led by zeros up to the mask's minimum; the decimals
    // are the mask's places less the trailing zeros it does not require.
    const int valueInt = qMax(d.point, 0);
    const int n = qMax(valueInt, sc.minInt);
    const int pad = n - valueInt;
    int fracSize = sc.decimals;
    while (fracSize > sc.minDecimals && digitAt(d, d.point + fracSize - 1) == '0')
        --fracSize;

    // Each mask character gives at most one character of its own, and the integer digits a
    // comma every third.
    QVarLengthArray<char16_t, 64> buf(1 + s.size() + n + n / 3 + fracSize);
    char16_t* out = buf.data();
    if (minus) *out++ = u'-';
    auto emitDigit = [&](int idx) {
        *out++ = char16_t(idx < pad ? '0' : digitAt(d, idx - pad));
        const int remaining = n - 1 - idx;
        if (sc.thousands && remaining > 0 && remaining % 3 == 0) *out++ = u',';
    };
    bool leadEmitted = false;
    auto emitLead = [&](int upTo) {
        if (leadEmitted) return;
        leadEmitted = true;
        for (int i = 0; i < upTo; ++i)
            emitDigit(i);
    };
    for (const Run& r : sc.runs) {
        switch (r.kind) {
        case Run::Text:
            out = std::copy(s.utf16() + r.from, s.utf16() + r.from + r.count, out);
            break;
        case Run::Int: {
            emitLead(n - sc.intPlaces);
            // Placeholder number p stands for the digit n - (intPlaces - p), the one at its place
            // counted from the point; those left of the value's first digit show nothing.
            const int first = n - sc.intPlaces + r.from;
            for (int idx = qMax(first, 0); idx < first + r.count; ++idx)
                emitDigit(idx);
            break;
        }
        case Run::Point:
            emitLead(n); // a mask with no integer placeholders still shows the integer part
            if (fracSize > 0) *out++ = u'.';
            break;
        case Run::Frac:
            for (int fracPos = r.from; fracPos < r.from + r.count && fracPos < fracSize; ++fracPos)
                *out++ = char16_t(digitAt(d, d.point + fracPos));
            break;
        }
    }
    // Nothing shown is the null string, as it always was.
    const qsizetype size = out - buf.data();
    return size == 0 ? QString() : QString(reinterpret_cast<const QChar*>(buf.data()), size);
}

QString general(double value) {
    const Decimal d = toDecimal(std::fabs(value));
    if (d.isZero()) return QStringLiteral("0");
    if (d.point > 15 || d.point < -3) return QString::number(value, 'g', 15);
    QString out;
    if (value < 0) out += u'-';
    if (d.point <= 0) {
        out += QStringLiteral("0.") + QString(-d.point, u'0') + QString::fromLatin1(d.digits, d.size);
        return out;
    }
    for (int i = 0; i < d.point; ++i)
        out += QChar::fromLatin1(digitAt(d, i));
    if (d.size > d.point) out += u'.' + QString::fromLatin1(d.digits + d.point, d.size - d.point);
    return out;
}

} // namespace

QString FormatFloat(const QString& mask, double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (mask.isEmpty()) return general(value);
    const ParsedMask& m = parsedMask(mask);
    auto hasSection = [&](int i) { return i < m.count && !m.sections[i].isEmpty(); };

    const bool negative = value < 0;
    bool positiveSection = !(negative && hasSection(1));
    int s = positiveSection ? 0 : 1;
    Decimal d = toDecimal(std::fabs(value));
    roundTo(d, m.scans[s].decimals);
    if (d.isZero()) {
        // A value that shows as zero takes the zero section, and never a minus sign.
        if (hasSection(2))
            s = 2;
        else if (!positiveSection)
            s = 0;
        return apply(m.sections[s], m.scans[s], d, false);
    }
    return apply(m.sections[s], m.scans[s], d, negative && positiveSection);
}

bool isNumericVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString FormatValue(const QString& mask, const QVariant& value) {
    if (value.isNull()) return QString();
    if (isNumericVariant(value)) return FormatFloat(mask, value.toDouble());
    return value.toString();
}

} // namespace dx
