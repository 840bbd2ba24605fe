#include "core/excelexport.h"

#include "core/common.h"
#include "core/popups.h"
#include "platform/desktopapp.h"
#include "core/tempfolder.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dataset.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace dx {
namespace {

namespace text {
const QString noSpreadsheet = QStringLiteral("Excel이 설치 되지 않았습니다.");
const QString tooManyRows =
    QStringLiteral("엑셀 한 시트에 쓸 수 있는 행 수(1,048,576행)를 넘어 엑셀로 변환할 수 없습니다.");
const QString rowCount = QStringLiteral("변환할 행 수: %1행");
const QString rowCountAtLeast = QStringLiteral("변환할 행 수: %1행 이상");
const QString tooManyColumns =
    QStringLiteral("엑셀 한 시트에 쓸 수 있는 열 수(16,384열)를 넘어 엑셀로 변환할 수 없습니다.");
const QString columnCount = QStringLiteral("변환할 열 수: %1열");
const QString cannotWrite = QStringLiteral("엑셀 파일을 만들 수 없습니다. (%1)");
const QString savedAt = QStringLiteral("저장된 파일: %1");
} // namespace text

constexpr qint64 kMaxRows = 1048576;
constexpr qint64 kMaxColumns = 16384;
constexpr int kMaxTextLength = 32767; // characters a cell holds
// The widths are fitted only while the selection reaches the last column, which it did for up
// to 26 visible columns; with more, only column A is fitted.
constexpr int kFitColumnLimit = 26;
const char* const kFontName = "굴림체";
constexpr double kFontSize = 9;
constexpr lxw_color_t kCaptionFill = 0xC0C0C0; // colour index 15 of the classic palette

// How each member shows a floating-point value.
const QString kPatternGrid = QStringLiteral("#,##0.###");
const QString kPatternWhole = QStringLiteral("#,##0");
const QString kPatternDataset = QStringLiteral("#,###.###"); // zero gives the empty text

enum Style { Plain = 0, Bold = 1, Fill = 2, Centre = 4 };

enum class NumFmt { None, Whole, Decimals, Date, DateTime, Count };
const char* const kNumFormats[] = {nullptr, "#,##0", "#,##0.###", "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss"};

struct Cell {
    enum Kind { Blank, Text, Number, Boolean, DateTime } kind = Blank;
    QString shown; // the text as it appears (what the width is fitted to)
    int units = -1; // its width in half-width letters when known without the text (numbers)
    double number = 0;
    NumFmt format = NumFmt::None;
    QDateTime when;
};

Cell textCell(const QString& value) {
    if (value.isEmpty()) return {};
    Cell c;
    c.kind = Cell::Text;
    c.shown = value;
    return c;
}

// A formatted number text ("1,234.568", "-12", ".5") as the number it stands for, in the format
// that shows it so; nothing when the text is not such a number.
std::optional<Cell> numberFromText(const QString& shown) {
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d+)?$"));
    if (shown.isEmpty() || shown == QLatin1String("-") || !number.match(shown).hasMatch())
        return std::nullopt;
    QString plain = shown;
    plain.remove(u',');
    bool ok = false;
    const double n = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    Cell c;
    c.kind = Cell::Number;
    c.number = n;
    c.shown = shown;
    c.format = std::floor(n) == n ? NumFmt::Whole : NumFmt::Decimals;
    return c;
}

// How a member shows floating-point values: one of the masks above, read once.
struct FloatMask {
    QString pattern;
    int decimals = 0;       // "###" after the point
    bool zeroEmpty = false; // "#,###" shows no digit for a zero integer part, and zero as nothing
};

FloatMask floatMask(const QString& pattern) {
    FloatMask m;
    m.pattern = pattern;
    const qsizetype point = pattern.indexOf(u'.');
    m.decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    m.zeroEmpty = !pattern.contains(u'0');
    return m;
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

// One worksheet streamed to disk row by row. Rows must be written in order. Until finish() has
// succeeded the file is not a workbook; a writer destroyed before that removes it.
class SheetWriter {
public:
    explicit SheetWriter(const QString& path) : path_(path) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray name = QFile::encodeName(path);
        workbook_ = workbook_new_opt(name.constData(), &options);
        if (workbook_) sheet_ = workbook_add_worksheet(workbook_, nullptr);
        if (!sheet_) {
            abandon();
            throw ExcelExportError(text::cannotWrite.arg(path));
        }
    }
    ~SheetWriter() { abandon(); }
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The range whose columns are fitted: from row fromRow down, the first `columns` columns.
    void setFit(int fromRow, int columns) {
        fitFromRow_ = fromRow;
        fitColumns_ = columns;
    }

    void write(int row, int column, const Cell& cell, int style) {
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

    // A caption over several columns, merged into one cell; merged cells take no part in the fit.
    void merge(int row, int firstColumn, int lastColumn, const QString& caption, int style) {
        if (lastColumn <= firstColumn) {
            check(worksheet_write_string(sheet_, row, firstColumn, utf8(caption).constData(),
                                         format(style, NumFmt::None)));
            return;
        }
        check(worksheet_merge_range(sheet_, row, firstColumn, row, lastColumn, utf8(caption).constData(),
                                    format(style, NumFmt::None)));
    }

    // Fits the columns and closes the workbook.
    void finish() {
        if (fitColumns_ <= kFitColumnLimit) {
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
            throw ExcelExportError(text::cannotWrite.arg(QString::fromUtf8(lxw_strerror(e))));
        }
        closed_ = true;
    }

private:
    static QByteArray utf8(const QString& text) {
        if (text.size() <= kMaxTextLength) return text.toUtf8();
        // Longer texts would be refused by the spreadsheet; keep what a cell can hold.
        const QList<uint> ucs = text.toUcs4();
        if (ucs.size() <= kMaxTextLength) return text.toUtf8();
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), kMaxTextLength).toUtf8();
    }

    void check(lxw_error e) {
        if (e != LXW_NO_ERROR)
            throw ExcelExportError(text::cannotWrite.arg(QString::fromUtf8(lxw_strerror(e))));
    }

    // The text into text_ as UTF-8, cut to what a cell holds; answers its width in half-width
    // letters (as displayUnits counts them) in the same pass.
    int encode(const QString& text) {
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

    void measure(int row, int column, int units) {
        if (column >= int(widths_.size())) widths_.resize(column + 1, 0);
        widths_[column] = qMax(widths_[column], units);
        if (row == fitFromRow_ && column == 0) firstCellUnits_ = units;
    }

    lxw_format* format(int style, NumFmt numFmt) {
        const int key = style | (int(numFmt) << 4);
        if (lxw_format* f = formats_[key]) return f;
        lxw_format* f = workbook_add_format(workbook_);
        format_set_font_name(f, kFontName);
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

    void abandon() {
        if (workbook_) {
            lxw_workbook_free(workbook_);
            workbook_ = nullptr;
        }
        if (!closed_) QFile::remove(path_);
    }

    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    bool closed_ = false;
    // Formats by style and number format, each made once.
    lxw_format* formats_[16 << 4] = {};
    std::string text_; // the text cell being written, as UTF-8
    int fitFromRow_ = 0;
    int fitColumns_ = 0;
    std::vector<int> widths_; // widest text per column, in half-width letters
    int firstCellUnits_ = 0;
};

// ---------------------------------------------------------------------------------------------

QString grouped(qint64 n) {
    return FormatFloat(kPatternWhole, double(n));
}

// False (after telling the user) when the sheet cannot hold the export.
bool fitsOneSheet(qint64 rows, qint64 columns) {
    if (rows > kMaxRows) {
        ShowMsgBox(text::tooManyRows, MsgError, text::rowCount.arg(grouped(rows)));
        return false;
    }
    if (columns > kMaxColumns) {
        ShowMsgBox(text::tooManyColumns, MsgError, text::columnCount.arg(grouped(columns)));
        return false;
    }
    return true;
}

// The working pop-up's bar, moved a few times a second: every move lets the window events in,
// which costs more than writing a row.
class Progress {
public:
    explicit Progress(qint64 maximum) : maximum_(maximum) { clock_.start(); }
    void set(qint64 position) {
        if (position < maximum_ && clock_.elapsed() < kIntervalMs) return;
        clock_.restart();
        SetWorkingProgress(double(position), double(maximum_));
    }

private:
    static constexpr qint64 kIntervalMs = 200;
    qint64 maximum_;
    QElapsedTimer clock_;
};

// The working pop-up with its bar, from the first row to the end, whatever happens.
class WorkingScope {
public:
    explicit WorkingScope(int maximum) {
        ShowWorking(QStringLiteral("Y"));
        SetWorkingProgress(0, maximum);
    }
    ~WorkingScope() { HideWorking(); }
};

// What a member writes. Answers 0 when it wrote everything, or the number of rows it reached when
// the sheet turned out too small (only the two-grid export cannot know that beforehand).
using SheetBody = std::function<qint64(SheetWriter&)>;

// Writes the workbook at path; false when the body found the sheet too small (the file is removed
// and the user told).
bool writeWorkbook(const QString& path, int progressMaximum, const SheetBody& body) {
    qint64 overflow = 0;
    {
        WorkingScope working(progressMaximum);
        SheetWriter sheet(path);
        overflow = body(sheet);
        if (!overflow) sheet.finish();
    }
    if (overflow) {
        ShowMsgBox(text::tooManyRows, MsgError, text::rowCountAtLeast.arg(grouped(overflow)));
        return false;
    }
    return true;
}

// Workbooks shown to the user live in the temporary folder under this pattern.
const QString kShownPrefix = QStringLiteral("Dorvex-");
const QString kShownSuffix = QStringLiteral(".xlsx");
// Files of this user from before this run started belong to earlier runs.
const QDateTime kRunStarted = QDateTime::currentDateTimeUtc();

// Removes the shown workbooks that earlier runs left in the temporary folder.
void removeEarlierWorkbooks() {
    QDir dir(TempFolder());
    const QFileInfoList files =
        dir.entryInfoList({kShownPrefix + QStringLiteral("??????") + kShownSuffix}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& f : files)
        if (f.ownerId() == ::getuid() && f.lastModified().toUTC() < kRunStarted) QFile::remove(f.absoluteFilePath());
}

// Hands the workbook to the desktop; when nothing can open it, says so and where it was saved.
void showWorkbook(const QString& path) {
    if (!DesktopCanOpen(path) || !openWithDefaultApp(path))
        ShowMsgBox(text::noSpreadsheet, MsgError, text::savedAt.arg(QDir::toNativeSeparators(path)));
}

// A new workbook for the user: written under a fresh name in the temporary folder and handed to
// the desktop's spreadsheet application.
void writeAndShow(int progressMaximum, const SheetBody& body) {
    removeEarlierWorkbooks();
    const QString folder = TempFolder();
    if (folder.isEmpty()) throw ExcelExportError(text::cannotWrite.arg(QStringLiteral("TMPDIR")));
    QTemporaryFile file(folder + u'/' + kShownPrefix + QStringLiteral("XXXXXX") + kShownSuffix);
    file.setAutoRemove(false);
    if (!file.open()) throw ExcelExportError(text::cannotWrite.arg(file.errorString()));
    const QString path = file.fileName();
    file.close();
    try {
        if (!writeWorkbook(path, progressMaximum, body)) {
            QFile::remove(path);
            return;
        }
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    showWorkbook(path);
}

// ---------------------------------------------------------------------------------------------

void writeCaptions(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, const QList<int>& columns,
                   int style) {
    for (int i = 0; i < columns.size(); ++i)
        sheet.write(sheetRow, i, textCell(view.column(columns[i]).caption), style);
}

// The view's columns as a row is written: which ones, with each value type read once.
struct RowPlan {
    QList<int> columns;
    std::vector<int> types;
    FloatMask floats;
    RowPlan(const grid::GridContent& view, const QList<int>& visible, const QString& floatPattern)
        : columns(visible), floats(floatMask(floatPattern)) {
        for (int c : columns)
            types.push_back(view.valueType(c));
    }
};

void writeRow(SheetWriter& sheet, int sheetRow, const grid::GridContent& view, int row, const RowPlan& plan,
              int style) {
    for (int i = 0; i < plan.columns.size(); ++i)
        sheet.write(sheetRow, i, valueCell(view.rawValue(row, plan.columns[i]), plan.types[size_t(i)], plan.floats),
                    style);
}

// The footer rows as the view shows them; a column without a summary on a row stays empty.
int writeFooterRows(SheetWriter& sheet, int sheetRow, const grid::GridContent& view,
                    const QList<int>& columns, int style) {
    const int rows = view.footerRowCount();
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns.size(); ++i)
            sheet.write(sheetRow + r, i, footerCell(FindFooterCellViewInfo(view, columns[i], r)), style);
    return rows;
}

// A cell editor still open in the view: its text goes into the model first.
void postPendingEdit(grid::GridView* view) {
    if (QWidget* editor = view->indexWidget(view->currentIndex())) {
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        if (!view->isPersistentEditorOpen(view->currentIndex()))
            QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    }
}

// A single view: caption row, rows, then the footer rows the caller chooses.
struct ViewLayout {
    int captionStyle = Bold;
    int rowStyle = Plain;
    int footerStyle = Bold;
    QString floatPattern = kPatternGrid;
    enum Footer { None, AsShown, FirstSummary } footer = AsShown;
};

qint64 footerRowsOf(const grid::GridContent& view, ViewLayout::Footer footer) {
    switch (footer) {
    case ViewLayout::AsShown:
        return view.footerRowCount();
    case ViewLayout::FirstSummary:
        return 1;
    default:
        return 0;
    }
}

SheetBody viewBody(const grid::GridContent& view, const ViewLayout& layout) {
    return [&view, layout](SheetWriter& sheet) -> qint64 {
        const QList<int> columns = view.visibleColumns();
        const int rows = view.rowCount();
        sheet.setFit(0, int(columns.size()));
        writeCaptions(sheet, 0, view, columns, layout.captionStyle);
        const RowPlan plan(view, columns, layout.floatPattern);
        Progress progress(rows);
        for (int i = 0; i < rows; ++i) {
            writeRow(sheet, i + 1, view, i, plan, layout.rowStyle);
            progress.set(i + 2);
        }
        if (layout.footer == ViewLayout::AsShown) {
            writeFooterRows(sheet, rows + 1, view, columns, layout.footerStyle);
        } else if (layout.footer == ViewLayout::FirstSummary) {
            for (int i = 0; i < columns.size(); ++i) {
                const int c = columns[i];
                const std::optional<QString> t =
                    view.column(c).footer.isEmpty() ? std::nullopt : view.footerText(c, 0);
                sheet.write(rows + 1, i, footerCell(t), layout.footerStyle);
            }
        }
        return 0;
    };
}

void showView(const grid::GridContent& view, const ViewLayout& layout) {
    const qint64 rows = 1 + qint64(view.rowCount()) + footerRowsOf(view, layout.footer);
    if (!fitsOneSheet(rows, view.visibleColumns().size())) return;
    writeAndShow(view.rowCount(), viewBody(view, layout));
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// ---------------------------------------------------------------------------------------------

void GridToExcel(grid::GridView* view) {
    if (!view) return;
    ViewLayout layout;
    layout.captionStyle = layout.footerStyle = Bold | Fill;
    showView(*view, layout);
}

QString ExcelFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return fileName;
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return fileName.left(fileName.size() - suffix.size()) + QStringLiteral("xlsx");
    return fileName + QStringLiteral(".xlsx");
}

QString GridToExcelFile(grid::GridView* view, const QString& fileName) {
    if (!view) return {};
    ViewLayout layout;
    layout.floatPattern = kPatternWhole;
    layout.footer = ViewLayout::FirstSummary;
    const qint64 rows = 1 + qint64(view->rowCount()) + 1;
    if (!fitsOneSheet(rows, view->visibleColumns().size())) return {};

    const QString target = ExcelFileName(fileName);
    // Written beside the target and moved over it once complete, so a failure leaves any earlier
    // file as it was.
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        throw ExcelExportError(text::cannotWrite.arg(target + QStringLiteral(": ") + file.errorString()));
    const QString temp = file.fileName();
    file.close();
    try {
        if (!writeWorkbook(temp, view->rowCount(), viewBody(*view, layout))) return {};
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    ::chmod(QFile::encodeName(temp).constData(), 0666 & ~currentUmask());
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        throw ExcelExportError(text::cannotWrite.arg(target + QStringLiteral(": ") + reason));
    }
    return target;
}

void TwoGridsToExcel(grid::GridView* masterView, grid::GridView* detailView) {
    if (!masterView || !detailView) return;
    const grid::GridContent& master = *masterView;
    const grid::GridContent& detail = *detailView;
    const QList<int> masterColumns = master.visibleColumns();
    const QList<int> detailColumns = detail.visibleColumns();
    const int masterRows = master.rowCount();
    const qint64 footers = master.footerRowCount();
    // The detail rows are known only once each master row is focused; those are checked as they come.
    if (!fitsOneSheet(2 + masterRows + footers, qMax(masterColumns.size(), detailColumns.size()))) return;

    writeAndShow(masterRows, [&](SheetWriter& sheet) -> qint64 {
        sheet.setFit(0, int(masterColumns.size()));
        writeCaptions(sheet, 0, master, masterColumns, Bold | Fill);
        writeCaptions(sheet, 1, detail, detailColumns, Bold);
        qint64 row = 2;
        const RowPlan masterPlan(master, masterColumns, kPatternWhole);
        Progress progress(masterRows);
        for (int i = 0; i < masterRows; ++i) {
            masterView->setFocusedRow(i);
            const int details = detail.rowCount();
            if (row + 1 + details + footers > kMaxRows) return row + 1 + details + footers;
            writeRow(sheet, int(row++), master, i, masterPlan, Bold | Fill);
            // The detail grid may change its columns with each master row.
            const RowPlan detailPlan(detail, detailColumns, kPatternWhole);
            for (int j = 0; j < details; ++j)
                writeRow(sheet, int(row++), detail, j, detailPlan, Plain);
            progress.set(i + 1);
        }
        writeFooterRows(sheet, int(row), master, masterColumns, Bold | Fill);
        return 0;
    });
}

void BandedGridToExcel(grid::GridView* view, quint8 withBandRow) {
    if (!view) return;
    const grid::GridContent& v = *view;
    const QList<int> columns = v.visibleColumns();
    const int rows = v.rowCount();
    if (!fitsOneSheet(2 + qint64(rows) + v.footerRowCount(), columns.size())) return;

    writeAndShow(rows, [&](SheetWriter& sheet) -> qint64 {
        // The band row is left out of the fit: its captions span several columns.
        sheet.setFit(1, int(columns.size()));
        if (withBandRow == 1) {
            int first = 0;
            for (int b = 0; b < v.bandCount(); ++b) {
                if (!v.band(b).visible) continue;
                const int count = int(v.bandColumns(b).size());
                if (count == 0) continue;
                sheet.merge(0, first, first + count - 1, v.band(b).caption, Bold | Centre);
                first += count;
            }
        }
        writeCaptions(sheet, 1, v, columns, Bold);
        const RowPlan plan(v, columns, kPatternWhole);
        Progress progress(rows);
        for (int i = 0; i < rows; ++i) {
            writeRow(sheet, i + 2, v, i, plan, Plain);
            progress.set(i + 3);
        }
        writeFooterRows(sheet, rows + 2, v, columns, Bold);
        return 0;
    });
}

void UnboundGridToExcel(grid::GridView* view) {
    if (!view) return;
    postPendingEdit(view);
    ViewLayout layout;
    layout.footer = ViewLayout::None;
    showView(*view, layout);
}

void DataSetToExcel(mw::Dataset* dataset) {
    if (!dataset || !dataset->isOpen()) return;
    std::vector<mw::Field*> fields;
    for (int i = 0; i < dataset->fieldCount(); ++i)
        if (dataset->field(i).visible()) fields.push_back(&dataset->field(i));
    const int records = dataset->recordCount();
    if (!fitsOneSheet(1 + qint64(records), qint64(fields.size()))) return;

    writeAndShow(records, [&](SheetWriter& sheet) -> qint64 {
        sheet.setFit(0, int(fields.size()));
        for (size_t i = 0; i < fields.size(); ++i)
            sheet.write(0, int(i), textCell(fields[i]->name()), Bold);
        int row = 1;
        const FloatMask floats = floatMask(kPatternDataset);
        Progress progress(records);
        dataset->first();
        while (!dataset->eof()) {
            for (size_t i = 0; i < fields.size(); ++i) {
                const mw::Field& f = *fields[i];
                Cell cell;
                if (f.dataType() == mw::FieldType::String)
                    cell = textCell(f.asString());
                else if (f.dataType() == mw::FieldType::Float)
                    cell = floatCell(f.asFloat(), floats);
                else
                    cell = valueCell(f.value(), f.metaType(), floats);
                sheet.write(row, int(i), cell, Plain);
            }
            progress.set(row + 1);
            ++row;
            dataset->next();
        }
        return 0;
    });
}

} // namespace dx
