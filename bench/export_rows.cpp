// Exports 50,000 and then 200,000 rows of 10 columns from a grid to a workbook file, printing rows
// per second and the process's peak memory after each run: streaming keeps the peak flat.
#include "core/excelexport.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Rows made up on demand, so the source itself holds nothing per row.
class BenchModel : public QAbstractTableModel {
public:
    static constexpr int Columns = 10;
    void load(int rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Columns; }
    QVariant value(int r, int c) const {
        if (c % 2 == 0) return QStringLiteral("%1-%2 도서").arg(c).arg(r % 977, 5, 10, QLatin1Char('0'));
        return double((r * 7919 + c) % 100000) / 4.0;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::DisplayRole) return value(i.row(), i.column()).toString();
        if (role == dx::RawValueRole || role == Qt::EditRole) return value(i.row(), i.column());
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole) return QStringLiteral("열 %1").arg(s);
        if (role == dx::FieldNameRole) return QStringLiteral("F%1").arg(s);
        if (role == dx::FieldTypeRole) return int(s % 2 == 0 ? QMetaType::QString : QMetaType::Double);
        return {};
    }

private:
    int rows_ = 0;
};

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
