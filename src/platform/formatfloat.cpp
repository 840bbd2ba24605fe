#include "platform/formatfloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dx {
namespace {

// The value as decimal digits: value = 0.<digits> x 10^point, no leading or trailing zeros.
struct Decimal {
    QByteArray digits;
    int point = 0;
    bool isZero() const { return digits.isEmpty(); }
};

Decimal toDecimal(double absValue) {
    Decimal d;
    if (absValue == 0) return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p != e; ++p)
        if (*p >= '0' && *p <= '9') d.digits.append(*p);
    d.point = std::atoi(e + 1) + 1;
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

void roundTo(Decimal& d, int decimals) {
    const int cut = d.point + decimals;
    if (cut >= d.digits.size()) return;
    if (cut < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits.at(cut) >= '5';
    d.digits.truncate(cut);
    if (up) {
        int i = d.digits.size() - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            d.digits.prepend('1');
            ++d.point;
        }
    }
    while (d.digits.endsWith('0'))
        d.digits.chop(1);
}

char digitAt(const Decimal& d, int i) {
    return i >= 0 && i < d.digits.size() ? d.digits.at(i) : '0';
}

QList<QStringView> splitSections(QStringView mask) {
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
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
            if (firstZero < 0) firstZero = count;
            ++count;
            lastZero = count;
        } else if (c == u'.') {
            if (decimalIndex < 0) decimalIndex = count;
        } else if (c == u',') {
            r.thousands = true;
        }
    }
    if (decimalIndex < 0) decimalIndex = count;
    r.intPlaces = decimalIndex;
    r.decimals = count - decimalIndex;
    r.minInt = firstZero >= 0 ? qMax(0, decimalIndex - firstZero) : 0;
    r.minDecimals = qMax(0, lastZero - decimalIndex);
    return r;
}

QString apply(QStringView s, const SectionScan& sc, const Decimal& d, bool minus) {
    QByteArray intDigits;
    for (int i = 0; i < d.point; ++i)
        intDigits.append(digitAt(d, i));
    while (intDigits.size() < sc.minInt)
        intDigits.prepend('0');
    QByteArray frac;
    for (int i = 0; i < sc.decimals; ++i)
        frac.append(digitAt(d, d.point + i));
    while (frac.size() > sc.minDecimals && frac.endsWith('0'))
        frac.chop(1);

    QString out;
    if (minus) out += u'-';
    const int n = intDigits.size();
    auto emitDigit = [&](int idx) {
        out += QChar::fromLatin1(intDigits.at(idx));
        const int remaining = n - 1 - idx;
        if (sc.thousands && remaining > 0 && remaining % 3 == 0) out += u',';
    };
    int intPos = 0, fracPos = 0;
    bool inFrac = false, leadEmitted = false;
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
                emitLead(n - sc.intPlaces);
                const int k = sc.intPlaces - intPos; // this placeholder's place, counted from the point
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
                if (!frac.isEmpty()) out += u'.';
            }
        } else if (c != u',') {
            out += c;
        }
    }
    return out;
}

QString general(double value) {
    const Decimal d = toDecimal(std::fabs(value));
    if (d.isZero()) return QStringLiteral("0");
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

} // namespace

QString FormatFloat(const QString& mask, double value) {
    if (!std::isfinite(value)) return QString::number(value);
    if (mask.isEmpty()) return general(value);
    const QList<QStringView> sections = splitSections(mask);
    auto sectionOr0 = [&](int i) {
        return i < sections.size() && !sections[i].isEmpty() ? sections[i] : QStringView();
    };

    const bool negative = value < 0;
    bool positiveSection = !(negative && !sectionOr0(1).isNull());
    QStringView s = positiveSection ? sections[0] : sectionOr0(1);
    SectionScan sc = scan(s);
    Decimal d = toDecimal(std::fabs(value));
    roundTo(d, sc.decimals);
    if (d.isZero()) {
        // A value that shows as zero takes the zero section, and never a minus sign.
        if (!sectionOr0(2).isNull())
            s = sectionOr0(2);
        else if (!positiveSection)
            s = sections[0];
        return apply(s, scan(s), d, false);
    }
    return apply(s, sc, d, negative && positiveSection);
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
