#include "core/excelexport.h"

#include "core/common.h"
#include "core/excelrows.h"
#include "core/popups.h"
#include "core/tempfolder.h"
#include "core/workingpopup.h"
#include "core/xlsxsheet.h"
#include "platform/desktopapp.h"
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

using namespace xlsx;

namespace text {
const QString noSpreadsheet = QStringLiteral("Excel이 설치 되지 않았습니다.");
const QString tooManyRows =
    QStringLiteral("엑셀 한 시트에 쓸 수 있는 행 수(1,048,576행)를 넘어 엑셀로 변환할 수 없습니다.");
const QString rowCount = QStringLiteral("변환할 행 수: %1행");
const QString rowCountAtLeast = QStringLiteral("변환할 행 수: %1행 이상");
const QString tooManyColumns =
    QStringLiteral("엑셀 한 시트에 쓸 수 있는 열 수(16,384열)를 넘어 엑셀로 변환할 수 없습니다.");
const QString columnCount = QStringLiteral("변환할 열 수: %1열");
const QString savedAt = QStringLiteral("저장된 파일: %1");
} // namespace text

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

// What a member writes. Answers 0 when it wrote everything, or the number of rows it reached when
// the sheet turned out too small (only the two-grid export cannot know that beforehand).
using SheetBody = std::function<qint64(SheetWriter&)>;

// Writes the workbook at path; false when the body found the sheet too small (the file is removed
// and the user told).
bool writeWorkbook(const QString& path, int progressMaximum, const SheetBody& body) {
    qint64 overflow = 0;
    {
        // The pop-up with its bar, from the first row to the end, whatever happens.
        const WorkingPopup working(WorkingPopup::WithBar);
        SetWorkingProgress(0, progressMaximum);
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
    if (folder.isEmpty()) throw ExcelExportError(CannotWrite(QStringLiteral("TMPDIR")));
    QTemporaryFile file(folder + u'/' + kShownPrefix + QStringLiteral("XXXXXX") + kShownSuffix);
    file.setAutoRemove(false);
    if (!file.open()) throw ExcelExportError(CannotWrite(file.errorString()));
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

// A cell editor still open in the view: its text goes into the model first.
void postPendingEdit(grid::GridView* view) {
    if (QWidget* editor = view->indexWidget(view->currentIndex())) {
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        if (!view->isPersistentEditorOpen(view->currentIndex()))
            QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor));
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

void ShowWorkbook(const QString& path) {
    showWorkbook(path);
}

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
        throw ExcelExportError(CannotWrite(target + QStringLiteral(": ") + file.errorString()));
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
        throw ExcelExportError(CannotWrite(target + QStringLiteral(": ") + reason));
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
