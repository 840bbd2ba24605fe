#pragma once
// Copies what a grid or a dataset holds into a workbook (.xlsx) and opens it with the desktop's
// default spreadsheet application. Every member writes the same sheet: a caption row in bold
// 굴림체 9, one row per row in display order (visible columns only, no gaps), then the footer rows.
// Strings stay text cells (codes keep their leading zeros), floating-point values become numbers
// rounded as the member's pattern shows them, carrying that number format, and the columns are
// fitted to their contents (with more than 26 visible columns only column A, as users know it). Rows are
// streamed to disk as they are written, so memory stays flat whatever the number of rows.
//
// A sheet holds at most 1,048,576 rows and 16,384 columns: a bigger export is refused with a
// message before anything is written. While a member runs, the working pop-up shows its progress.
#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace dx {
namespace grid {
class GridView;
}
namespace mw {
class Dataset;
}

// The workbook could not be written. No partial file is left behind. The reason is the writer's
// own (empty when the file could not be made at all), for callers that word the failure themselves.
class ExcelExportError : public std::runtime_error {
public:
    explicit ExcelExportError(const QString& message, QString reason = {})
        : std::runtime_error(message.toStdString()), reason_(std::move(reason)) {}
    QString message() const { return QString::fromStdString(what()); }
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The grid's rows into a new workbook, shown to the user. Captions and footer rows filled grey,
// floats as "#,##0.###".
void GridToExcel(grid::GridView* view);

// The grid's rows into the workbook fileName, shown to nobody: no fills, floats as whole numbers,
// one footer row of each column's first summary. The workbook format is .xlsx: a name ending in
// ".xls" (the older format's extension) or in no ".xlsx" is given the ".xlsx" extension. An existing
// file is replaced only once the new one is complete. Returns the path written; empty when the
// export was refused.
QString GridToExcelFile(grid::GridView* view, const QString& fileName);
// The name GridToExcelFile writes for fileName.
QString ExcelFileName(const QString& fileName);

// A master grid with its detail grid: the master's captions (filled) over the detail's, then each
// master row (filled) followed by the detail rows the screen shows for it, then the master's
// footer rows. Focuses every master row in turn, so the screen's master-detail link loads its
// details; the master stays on its last row.
void TwoGridsToExcel(grid::GridView* masterView, grid::GridView* detailView);

// A banded grid: with withBandRow 1, the band captions centred over their columns in row 1; the
// column captions in row 2; rows and footers below. Floats as whole numbers.
void BandedGridToExcel(grid::GridView* view, quint8 withBandRow);

// A grid whose rows are not a query's: a pending cell edit is posted first, and each column's
// value type decides how its cells are written.
void UnboundGridToExcel(grid::GridView* view);

// A workbook a screen wrote itself, handed to the desktop's spreadsheet application as the exports
// above hand theirs; when none can open it, says "Excel이 설치 되지 않았습니다." and names the file.
void ShowWorkbook(const QString& path);

// The visible fields of a dataset, record by record from the first (the cursor ends after the
// last). Floats as "#,###.###", so zero stays empty.
void DataSetToExcel(mw::Dataset* dataset);

} // namespace dx
