#pragma once
// The workbook writer behind the spreadsheet exports: the cells a value becomes, and one
// worksheet written to disk. For the exports' own sources and the sheets written to a fixed form.
#include "core/excelexport.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace dx::xlsx {

inline constexpr qint64 kMaxRows = 1048576;
inline constexpr qint64 kMaxColumns = 16384;

// How each member shows a floating-point value.
inline const QString kPatternGrid = QStringLiteral("#,##0.###");
inline const QString kPatternWhole = QStringLiteral("#,##0");
inline const QString kPatternDataset = QStringLiteral("#,###.###"); // zero gives the empty text

enum Style { Plain = 0, Bold = 1, Fill = 2, Centre = 4 };

enum class NumFmt { None, Whole, Decimals, Date, DateTime, Count };

// "엑셀 파일을 만들 수 없습니다. (reason)"
QString CannotWrite(const QString& reason);

struct Cell {
    enum Kind { Blank, Text, Number, Boolean, DateTime } kind = Blank;
    QString shown; // the text as it appears (what the width is fitted to)
    int units = -1; // its width in half-width letters when known without the text (numbers)
    double number = 0;
    NumFmt format = NumFmt::None;
    QDateTime when;
};

Cell textCell(const QString& value);

// How a member shows floating-point values: one of the masks above, read once.
struct FloatMask {
    QString pattern;
    int decimals = 0;       // "###" after the point
    bool zeroEmpty = false; // "#,###" shows no digit for a zero integer part, and zero as nothing
};

FloatMask floatMask(const QString& pattern);

// A floating-point value rounded as the mask shows it (halves away from zero, on the value's 15
// significant digits), worked out on the number itself. The few values whose rounding the 15-digit
// cut could decide either way (just below a half, or too large) go the way of the text.
Cell floatCell(double value, const FloatMask& mask);

// A footer text: a summary that shows a plain number becomes that number, any other text stays
// text (as the spreadsheet reads typed input).
Cell footerCell(const std::optional<QString>& text);

// A stored value by its type: text stays text, floats follow the pattern, the rest is itself.
Cell valueCell(const QVariant& raw, int type, const FloatMask& floatMask);

// How a sheet is written: the cells' font (empty: the exports' own), and whether the rows are
// streamed to disk as they come (texts written in their cells) or kept until the end (texts in one
// table of the workbook's strings, as a form that is read by another program may expect).
struct SheetOptions {
    QString fontName;
    bool streamed = true;
};

// One worksheet written row by row. Rows must be written in order. Until finish() has succeeded
// the file is not a workbook; a writer destroyed before that removes it.
class SheetWriter {
public:
    explicit SheetWriter(const QString& path, const SheetOptions& options = {});
    ~SheetWriter() { abandon(); }
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The range whose columns are fitted: from row fromRow down, the first `columns` columns;
    // beyond the grid exports' column limit only when everyColumn is set.
    void setFit(int fromRow, int columns, bool everyColumn = false);

    void write(int row, int column, const Cell& cell, int style);

    // A caption over several columns, merged into one cell; merged cells take no part in the fit.
    void merge(int row, int firstColumn, int lastColumn, const QString& caption, int style);

    // Fits the columns and closes the workbook.
    void finish();

private:
    static QByteArray utf8(const QString& text);

    void check(lxw_error e);

    // The text into text_ as UTF-8, cut to what a cell holds; answers its width in half-width
    // letters (as displayUnits counts them) in the same pass.
    int encode(const QString& text);

    void measure(int row, int column, int units);

    lxw_format* format(int style, NumFmt numFmt);

    void abandon();

    QString path_;
    QByteArray fontName_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    bool closed_ = false;
    // Formats by style and number format, each made once.
    lxw_format* formats_[16 << 4] = {};
    std::string text_; // the text cell being written, as UTF-8
    int fitFromRow_ = 0;
    int fitColumns_ = 0;
    bool fitEveryColumn_ = false;
    std::vector<int> widths_; // widest text per column, in half-width letters
    int firstCellUnits_ = 0;
};

} // namespace dx::xlsx
