#include "core/xlsxsheet.h"

#include "core/typednumber.h"
#include "platform/formatfloat.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace dx::xlsx {

namespace {

constexpr int kMaxTextLength = 32767; // characters a cell holds
// The widths are fitted only while the selection reaches the last column, which it did for up
// to 26 visible columns; with more, only column A is fitted.
constexpr int kFitColumnLimit = 26;
const char* const kFontName = "굴림체";
constexpr double kFontSize = 9;
constexpr lxw_color_t kCaptionFill = 0xC0C0C0; // colour index 15 of the classic palette

const char* const kNumFormats[] = {nullptr, "#,##0", "#,##0.###", "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss"};

// A formatted number text ("1,234.568", "-12", ".5") as the number it stands for, in the format
// that shows it so; nothing when the text is not such a number.
std::optional<Cell> numberFromText(const QString& shown) {
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d+)?$"));
    if (shown.isEmpty() || shown == QLatin1String("-") || !number.match(shown).hasMatch())
        return std::nullopt;
    const std::optional<double> parsed = ParseTypedNumber(shown);
    if (!parsed) return std::nullopt;
    const double n = *parsed;
    Cell c;
    c.kind = Cell::Number;
    c.number = n;
    c.shown = shown;
    c.format = std::floor(n) == n ? NumFmt::Whole : NumFmt::Decimals;
    return c;
}

// The mask's text read back as a number (the general route, for what the numeric one leaves).
Cell floatCellByText(double value, const QString& pattern) {
    const QString shown = FormatFloat(pattern, value);
    if (std::optional<Cell> c = numberFromText(shown)) return *c;
    return textCell(shown);
}

int decimalDigits(quint64 n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// Width of a text in half-width letters: Hangul and the other wide scripts take two.
int displayUnits(const QString& text) {
    int units = 0;
    for (QChar ch : text) {
        if (ch.isLowSurrogate()) continue;
        units += ch.unicode() >= 0x1100 ? 2 : 1;
    }
    return units;
}

// Column width (in the workbook's digit widths) that fits a text of 굴림체 9, as the spreadsheet's
// own fit does: 6 pixels a half-width letter, a little margin, 7 pixels a width unit.
double fittedWidth(int units) {
    return qMin(255.0, std::round((units * 6 + 9) / 7.0 * 100) / 100);
}

} // namespace

QString CannotWrite(const QString& reason) {
    return QStringLiteral("엑셀 파일을 만들 수 없습니다. (%1)").arg(reason);
}

Cell textCell(const QString& value) {
    if (value.isEmpty()) return {};
    Cell c;
    c.kind = Cell::Text;
    c.shown = value;
    return c;
}

FloatMask floatMask(const QString& pattern) {
    FloatMask m;
    m.pattern = pattern;
    const qsizetype point = pattern.indexOf(u'.');
    m.decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    m.zeroEmpty = !pattern.contains(u'0');
    return m;
}

// A floating-point value rounded as the mask shows it (halves away from zero, on the value's 15
// significant digits), worked out on the number itself. The few values whose rounding the 15-digit
// cut could decide either way (just below a half, or too large) go the way of the text.
Cell floatCell(double value, const FloatMask& mask) {
    static constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (!std::isfinite(value) || mask.decimals > 9) return floatCellByText(value, mask.pattern);
    const double scale = kPow10[mask.decimals];
    const double x = std::fabs(value) * scale;
    if (x >= 1e13) return floatCellByText(value, mask.pattern);
    double whole = std::floor(x);
    const double frac = x - whole;
    // The 15-digit text of a value within half its last digit of a half is that half, which rounds
    // away from zero; x's own error is far below that digit.
    if (frac >= 0.5 - x * 0.3e-15) whole += 1;
    else if (frac >= 0.5 - x * 0.6e-14) return floatCellByText(value, mask.pattern);
    Cell c;
    if (whole == 0) {
        if (mask.zeroEmpty) return c;
        c.kind = Cell::Number;
        c.number = 0;
        c.format = NumFmt::Whole;
        c.units = 1;
        return c;
    }
    const auto scaled = quint64(whole);
    const auto unit = quint64(scale);
    const quint64 integer = scaled / unit;
    quint64 fraction = scaled % unit;
    int places = mask.decimals;
    while (places > 0 && fraction % 10 == 0 && fraction != 0) {
        fraction /= 10;
        --places;
    }
    if (fraction == 0) places = 0;
    const int intDigits = integer == 0 ? (mask.zeroEmpty ? 0 : 1) : decimalDigits(integer);
    c.kind = Cell::Number;
    c.number = (value < 0 ? -whole : whole) / scale;
    c.format = places == 0 ? NumFmt::Whole : NumFmt::Decimals;
    c.units = (value < 0 ? 1 : 0) + intDigits + (integer == 0 ? 0 : (intDigits - 1) / 3) + (places ? places + 1 : 0);
    return c;
}

// A footer text: a summary that shows a plain number becomes that number, any other text stays
// text (as the spreadsheet reads typed input).
Cell footerCell(const std::optional<QString>& text) {
    if (!text) return {};
    if (std::optional<Cell> c = numberFromText(*text)) return *c;
    return textCell(*text);
}

// A stored value by its type: text stays text, floats follow the pattern, the rest is itself.
Cell valueCell(const QVariant& raw, int type, const FloatMask& floatMask) {
    if (!raw.isValid() || raw.isNull()) return {};
    if (type == QMetaType::UnknownType) type = raw.metaType().id();
    Cell c;
    switch (type) {
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray:
        return textCell(raw.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return floatCell(raw.toDouble(), floatMask);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        c.kind = Cell::Number;
        c.number = raw.toDouble();
        bool isSigned = false;
        const qlonglong n = raw.toLongLong(&isSigned);
        if (isSigned) {
            c.units = (n < 0 ? 1 : 0) + decimalDigits(n < 0 ? 0 - quint64(n) : quint64(n));
        } else {
            c.shown = raw.toString();
        }
        return c;
    }
    case QMetaType::Bool:
        c.kind = Cell::Boolean;
        c.number = raw.toBool() ? 1 : 0;
        c.shown = raw.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return c;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const bool dateOnly = type == QMetaType::QDate;
        const QDateTime when = dateOnly ? raw.toDate().startOfDay() : raw.toDateTime();
        // The spreadsheet counts days from 1900; other dates can only be text.
        if (!when.isValid() || when.date().year() < 1900 || when.date().year() > 9999)
            return textCell(raw.toString());
        c.kind = Cell::DateTime;
        c.when = when;
        c.format = dateOnly ? NumFmt::Date : NumFmt::DateTime;
        c.shown =
            when.toString(dateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return c;
    }
    default:
        return textCell(raw.toString());
    }
}

SheetWriter::SheetWriter(const QString& path, const SheetOptions& options)
    : path_(path), fontName_(options.fontName.isEmpty() ? QByteArray(kFontName) : options.fontName.toUtf8()) {
    lxw_workbook_options lxw{};
    lxw.constant_memory = options.streamed ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(path);
    workbook_ = workbook_new_opt(name.constData(), &lxw);
    if (workbook_) sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_) {
        abandon();
        throw ExcelExportError(CannotWrite(path));
    }
}

void SheetWriter::setFit(int fromRow, int columns, bool everyColumn) {
    fitFromRow_ = fromRow;
    fitColumns_ = columns;
    fitEveryColumn_ = everyColumn;
}

void SheetWriter::write(int row, int column, const Cell& cell, int style) {
    lxw_format* f = format(style, cell.format);
    lxw_error e = LXW_NO_ERROR;
    switch (cell.kind) {
    case Cell::Blank:
        e = worksheet_write_blank(sheet_, row, column, f);
        break;
    case Cell::Text: {
        const int units = encode(cell.shown);
        e = worksheet_write_string(sheet_, row, column, text_.c_str(), f);
        check(e);
        if (row >= fitFromRow_) measure(row, column, units);
        return;
    }
    case Cell::Number:
        e = worksheet_write_number(sheet_, row, column, cell.number, f);
        break;
    case Cell::Boolean:
        e = worksheet_write_boolean(sheet_, row, column, cell.number != 0, f);
        break;
    case Cell::DateTime: {
        const QDate d = cell.when.date();
        const QTime t = cell.when.time();
        lxw_datetime dt{d.year(), d.month(),  d.day(),
                        t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        e = worksheet_write_datetime(sheet_, row, column, &dt, f);
        break;
    }
    }
    check(e);
    if (row < fitFromRow_) return;
    if (cell.units >= 0) measure(row, column, cell.units);
    else if (!cell.shown.isEmpty()) measure(row, column, displayUnits(cell.shown));
}

void SheetWriter::merge(int row, int firstColumn, int lastColumn, const QString& caption, int style) {
    if (lastColumn <= firstColumn) {
        check(worksheet_write_string(sheet_, row, firstColumn, utf8(caption).constData(),
                                     format(style, NumFmt::None)));
        return;
    }
    check(worksheet_merge_range(sheet_, row, firstColumn, row, lastColumn, utf8(caption).constData(),
                                format(style, NumFmt::None)));
}

void SheetWriter::finish() {
    if (fitEveryColumn_ || fitColumns_ <= kFitColumnLimit) {
        for (int c = 0; c < qMin(fitColumns_, int(widths_.size())); ++c)
            if (widths_[c] > 0)
                check(worksheet_set_column(sheet_, c, c, fittedWidth(widths_[c]), nullptr));
    } else if (firstCellUnits_ > 0) {
        check(worksheet_set_column(sheet_, 0, 0, fittedWidth(firstCellUnits_), nullptr));
    }
    lxw_workbook* wb = workbook_;
    workbook_ = nullptr;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        QFile::remove(path_);
        const QString reason = QString::fromUtf8(lxw_strerror(e));
        throw ExcelExportError(CannotWrite(reason), reason);
    }
    closed_ = true;
}

QByteArray SheetWriter::utf8(const QString& text) {
    if (text.size() <= kMaxTextLength) return text.toUtf8();
    // Longer texts would be refused by the spreadsheet; keep what a cell can hold.
    const QList<uint> ucs = text.toUcs4();
    if (ucs.size() <= kMaxTextLength) return text.toUtf8();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), kMaxTextLength).toUtf8();
}

void SheetWriter::check(lxw_error e) {
    if (e == LXW_NO_ERROR) return;
    const QString reason = QString::fromUtf8(lxw_strerror(e));
    throw ExcelExportError(CannotWrite(reason), reason);
}

int SheetWriter::encode(const QString& text) {
    text_.clear();
    int units = 0, characters = 0;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end && characters < kMaxTextLength) {
        char32_t ch = *p++;
        if (QChar::isHighSurrogate(ch) && p < end && QChar::isLowSurrogate(*p))
            ch = QChar::surrogateToUcs4(char16_t(ch), *p++);
        else if (QChar::isSurrogate(ch)) {
            // A lone half of a pair, written as the UTF-8 conversion writes it.
            units += QChar::isLowSurrogate(ch) ? 0 : 2;
            ch = 0xFFFD;
            units -= 2;
        }
        ++characters;
        units += ch >= 0x1100 ? 2 : 1;
        if (ch < 0x80) {
            text_ += char(ch);
        } else if (ch < 0x800) {
            text_ += char(0xC0 | (ch >> 6));
            text_ += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            text_ += char(0xE0 | (ch >> 12));
            text_ += char(0x80 | ((ch >> 6) & 0x3F));
            text_ += char(0x80 | (ch & 0x3F));
        } else {
            text_ += char(0xF0 | (ch >> 18));
            text_ += char(0x80 | ((ch >> 12) & 0x3F));
            text_ += char(0x80 | ((ch >> 6) & 0x3F));
            text_ += char(0x80 | (ch & 0x3F));
        }
    }
    // The fit counts the whole text, as it did before the cut.
    while (p < end) {
        char16_t ch = *p++;
        if (QChar::isLowSurrogate(ch)) continue;
        units += ch >= 0x1100 ? 2 : 1;
    }
    return units;
}

void SheetWriter::measure(int row, int column, int units) {
    if (column >= int(widths_.size())) widths_.resize(column + 1, 0);
    widths_[column] = qMax(widths_[column], units);
    if (row == fitFromRow_ && column == 0) firstCellUnits_ = units;
}

lxw_format* SheetWriter::format(int style, NumFmt numFmt) {
    const int key = style | (int(numFmt) << 4);
    if (lxw_format* f = formats_[key]) return f;
    lxw_format* f = workbook_add_format(workbook_);
    format_set_font_name(f, fontName_.constData());
    format_set_font_size(f, kFontSize);
    if (style & Bold) format_set_bold(f);
    if (style & Fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, kCaptionFill);
    }
    if (style & Centre) format_set_align(f, LXW_ALIGN_CENTER);
    if (const char* nf = kNumFormats[int(numFmt)]) format_set_num_format(f, nf);
    formats_[key] = f;
    return f;
}

void SheetWriter::abandon() {
    if (workbook_) {
        lxw_workbook_free(workbook_);
        workbook_ = nullptr;
    }
    if (!closed_) QFile::remove(path_);
}

} // namespace dx::xlsx
