/*
 * Turns a double into display text under a mask. formatFloat cuts the mask at its semicolons,
 * parses the first section and rounds the value by that section's decimals; only then does it
 * choose the section, so sign and zero are judged on the rounded digits. The number is handled as
 * strings of digits: roundDecimal delivers the whole and fractional parts without a sign, and
 * formatFloat trims, pads and groups them and puts prefix, minus and suffix around them.
 */
#include "platform/middleware/displayformat.h"

#include <QStringList>
#include <cmath>

namespace dx::mw {
namespace {

// Quote marks stay in the pieces, since parseSection needs them to tell literals from
// placeholders. The result has at least one element, so sections[0] exists.
QStringList splitSections(const QString& mask) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

struct Pattern {
    QString prefix, suffix;
    int minInt = 0;        // '0' placeholders before the decimal point
    int maxDecimals = 0;   // placeholders after it
    int minDecimals = 0;   // up to the last '0' after it
    bool grouping = false; // any ','
};

Pattern parseSection(const QString& s) {
    Pattern p;
    bool seenDigit = false, afterPoint = false;
    int decimalsSeen = 0;
    QString literalRun; // literals since the last placeholder
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literalRun += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            // Text before the first placeholder is the prefix: "[ ,0 ]" gives prefix "[ ",
            // grouping, minInt 1 and suffix " ]".
            if (!seenDigit) p.prefix = literalRun;
            literalRun.clear(); // literals between placeholders are not shown
            seenDigit = true;
            if (afterPoint) {
                ++decimalsSeen;
                p.maxDecimals = decimalsSeen;
                if (c == u'0') p.minDecimals = decimalsSeen;
            } else if (c == u'0') {
                ++p.minInt;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            p.grouping = true;
        } else {
            literalRun += c;
        }
    }
    if (seenDigit)
        p.suffix = literalRun;
    else
        p.prefix = literalRun;
    return p;
}

// |value| rounded half away from zero to `decimals` places, as its digits before and after the
// point. Works on the decimal text of 15 significant digits, so 2.675 rounds as written.
void roundDecimal(double value, int decimals, QString& intPart, QString& fracPart) {
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    QString digits = e.left(1) + e.mid(2, 14);
    const int exp = e.mid(17).toInt();
    int pointPos = exp + 1; // digits before the point
    // 0.005 has exp -3 and pointPos -2, so two zeros go in front and the point moves to the start
    // of "005...".
    if (pointPos < 0) {
        digits = QString(-pointPos, u'0') + digits;
        pointPos = 0;
    }
    // digits[keep] is read below and must exist, also for a value such as 1e20 with more than 15
    // digits before the point.
    if (digits.size() < pointPos + decimals + 1)
        digits += QString(pointPos + decimals + 1 - digits.size(), u'0');
    const int keep = pointPos + decimals;
    QString kept = digits.left(keep);
    // A carry runs left over nines: 99.95 to one decimal keeps "999", turns it into "000", then
    // gains a leading 1 and a moved point, giving "100" and "0".
    if (digits[keep] >= u'5') {
        int i = keep - 1;
        while (i >= 0 && kept[i] == u'9')
            kept[i--] = u'0';
        if (i >= 0)
            kept[i] = QChar(kept[i].unicode() + 1);
        else {
            kept.prepend(u'1');
            ++pointPos;
        }
    }
    intPart = kept.left(pointPos);
    fracPart = kept.mid(pointPos);
    while (intPart.size() > 1 && intPart[0] == u'0')
        intPart.remove(0, 1);
    // A whole part of zero is left empty, so only a '0' placeholder brings the digit back: 0.5 is
    // ".5" under "#.#" and "0.5" under "0.#".
    if (intPart == u"0") intPart.clear();
}

} // namespace

QString formatFloat(const QString& mask, double value) {
    if (mask.isEmpty()) return QString::number(value, 'g', 15);
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QStringList sections = splitSections(mask);
    auto sectionOr0 = [&](int i) {
        return i < sections.size() && !sections[i].isEmpty() ? sections[i] : sections[0];
    };

    // The section follows the value as rounded by the positive section's decimals.
    Pattern p = parseSection(sections[0]);
    QString intPart, fracPart;
    roundDecimal(value, p.maxDecimals, intPart, fracPart);
    // -0.004 under "0.00;(0.00);-" counts as zero here and takes the third section.
    const bool zero = intPart.isEmpty() && fracPart.count(u'0') == fracPart.size();
    const bool negative = value < 0 && !zero;
    bool sign = false;
    if (zero && sections.size() >= 3) {
        p = parseSection(sectionOr0(2));
    } else if (negative && sections.size() >= 2) {
        p = parseSection(sectionOr0(1));
        roundDecimal(value, p.maxDecimals, intPart, fracPart);
        // An empty second section borrows the first, so the minus is added here; a section that is
        // filled in writes its own sign.
        if (sections[1].isEmpty()) sign = true;
    } else if (negative) {
        sign = true;
    }
    // The zero section may have other decimals than the first, by which the parts were rounded.
    if (p.maxDecimals != fracPart.size()) roundDecimal(value, p.maxDecimals, intPart, fracPart);

    while (fracPart.size() > p.minDecimals && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (intPart.size() < p.minInt) intPart.prepend(QString(p.minInt - intPart.size(), u'0'));
    // Padding comes first, so the added zeros are grouped too: 12 under "0,000" gives "0,012".
    if (p.grouping) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString out = p.prefix;
    if (sign) out += u'-';
    out += intPart;
    if (!fracPart.isEmpty()) out += u'.' + fracPart;
    out += p.suffix;
    return out;
}

} // namespace dx::mw
