// Exports 50,000 and then 200,000 rows of 10 columns from a grid to a workbook file, printing rows
// per second and the process's peak memory after each run: streaming keeps the peak flat.
#include "core/excelexport.h"
#include "platform/grid/gridview.h"
#include "benchmodel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchModel model;
    dx::grid::GridView view;
    view.setModel(&model);
    std::printf("peak memory before: %ld KB\n", peakKb());
    for (int rows : {50000, 200000}) {
        model.load(rows);
        QElapsedTimer t;
        t.start();
        const QString file = dx::GridToExcelFile(&view, dir.filePath(QStringLiteral("rows%1.xls").arg(rows)));
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("%7d rows: %6.2f s, %8.0f rows/s, file %lld KB, peak memory %ld KB\n", rows, s, rows / s,
                    QFileInfo(file).size() / 1024, peakKb());
    }
    return 0;
}
