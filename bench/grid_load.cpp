// Loads 100,000 rows of 10 columns into a styled grid, shows it offscreen and paints the first screen,
// printing how long each step took. With a database (DORVEX_BENCH_DSN or PG* variables) it also
// opens the same number of rows through the middleware into the grid and prints that beside the
// bare query through libpq.
#include "benchdb.h"
#include "core/common.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/query.h"
#include "benchmodel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

double ms(QElapsedTimer& t) {
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

// The grid over a query of the server: open through the middleware into the dataset, bind the
// model, show and paint the first screen; then the bare query through libpq for comparison.
int fromDatabase() {
    dx::mw::Connection db;
    try {
        db.connect(benchdb::paramsFromDsn());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "connect: %s\n", e.what());
        return 1;
    }
    dx::mw::Query q(&db);
    q.setSql(QString::fromLatin1(benchdb::kRowsSql));
    dx::mw::DatasetModel model(&q);
    dx::grid::Grid grid;
    grid.view()->setModel(&model);
    grid.view()->setFooterVisible(true);
    grid.resize(1200, 800);
    QElapsedTimer t;
    t.start();
    q.open();
    dx::SetEmptyGridLook(&model, grid.view());
    grid.show();
    QCoreApplication::processEvents();
    const QPixmap shot = grid.grab();
    const double total = ms(t);

    PGconn* conn = PQconnectdb(benchdb::dsn());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq connect: %s", PQerrorMessage(conn));
        return 1;
    }
    t.restart();
    PGresult* r = PQexec(conn, benchdb::kRowsSql);
    const int bareRows = PQntuples(r);
    const double bare = ms(t);
    PQclear(r);
    PQfinish(conn);
    std::printf("database: %d rows through the middleware into the grid, first screen painted %8.1f ms\n",
                q.recordCount(), total);
    std::printf("database: %d rows, bare query through libpq                              %8.1f ms\n",
                bareRows, bare);
    std::printf("ratio grid / bare query: %.2f\n", total / bare);
    return shot.isNull() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    dx::TCommon common;
    BenchModel model;
    dx::grid::Grid grid;
    dx::grid::GridView* view = grid.view();
    QList<dx::grid::GridColumn> cols;
    for (int c = 0; c < BenchModel::Columns; ++c) {
        dx::grid::GridColumn col;
        col.fieldName = QStringLiteral("F%1").arg(c);
        col.caption = QStringLiteral("열 %1").arg(c);
        if (c % 2) {
            col.displayFormat = QStringLiteral(",0.##.;-,0.##.");
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            col.footer = {{dx::grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
        }
        cols << col;
    }
    cols[0].footer = {{dx::grid::SummaryKind::Count, QStringLiteral("[ ,0 ] 건"), {}}};
    view->setModel(&model);
    view->setColumns(cols);
    view->setFooterVisible(true);
    common.SetDefaultGridStyle(&grid);
    grid.resize(1200, 800);

    QElapsedTimer t;
    t.start();
    model.load(rows);
    dx::SetEmptyGridLook(&model, view);
    const double load = ms(t);
    grid.show();
    QCoreApplication::processEvents();
    const double show = ms(t);
    const QPixmap first = grid.grab();
    const double paint = ms(t);
    const QString footer = view->footerText(1, 0).value_or(QString());
    const double summary = ms(t);
    view->sortByGridColumn(1, Qt::DescendingOrder);
    const double sort = ms(t);
    view->setFilterValues(0, {QStringLiteral("0-00001 도서")});
    QCoreApplication::processEvents();
    const double filter = ms(t);
    grid.grab();
    const double repaint = ms(t);

    std::printf("rows %d, columns %d\n", rows, BenchModel::Columns);
    std::printf("load (reset + bind + summaries)  %8.1f ms\n", load);
    std::printf("show                             %8.1f ms\n", show);
    std::printf("first screen painted (grab)      %8.1f ms\n", paint);
    std::printf("footer read after paint          %8.3f ms  (sum %s)\n", summary, qPrintable(footer));
    std::printf("sort by a number column          %8.1f ms\n", sort);
    std::printf("value filter (%d rows left)      %8.1f ms\n", view->rowCount(), filter);
    std::printf("repaint after filter             %8.1f ms\n", repaint);
    if (first.isNull()) return 1;
    if (benchdb::haveDsn()) return fromDatabase();
    std::printf("(no database given: set DORVEX_BENCH_DSN to time the grid over a real query)\n");
    return 0;
}
