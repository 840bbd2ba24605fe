// The grid over a real query: rows of 10 columns (default 100,000; the first argument gives another
// count) opened through the middleware into a dataset, shown in a grid with a screen's column set
// (captions, number masks, alignment), the default grid style and four footer summaries, and the
// first screen painted; beside the bare query through libpq. Medians of alternated runs. Then
// the grid's own steps over a model that holds nothing per row: show (the footer summaries are
// computed there), first paint, sort, filter and repaint.
// Connection: DORVEX_BENCH_DSN (a libpq connection string), else libpq's PG* variables.
#include "benchdb.h"
#include "benchmodel.h"
#include "core/common.h"
#include "goal.h"
#include "paint.h"
#include "platform/grid/grid.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

using dx::grid::GridColumn;
using dx::grid::SummaryKind;

GridColumn column(const char* field, const char* caption, int width, const char* mask = nullptr,
                  QList<dx::grid::SummaryItem> footer = {}) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    if (mask) {
        c.displayFormat = QString::fromLatin1(mask);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    c.footer = std::move(footer);
    return c;
}

// The columns as a list screen sets them over the rows' fields.
QList<GridColumn> screenColumns() {
    return {
        column("ID", "번호", 60, nullptr, {{SummaryKind::Count, QStringLiteral("[ ,0 ] 건"), {}}}),
        column("TITLE", "도서명", 200),
        column("QTY", "수량", 60, ",0", {{SummaryKind::Sum, QStringLiteral(",0"), {}}}),
        column("PRICE", "정가", 80, ",0.##", {{SummaryKind::Sum, QStringLiteral(",0"), {}}}),
        column("PUB_DATE", "발행일", 90),
        column("PUB_CODE", "출판사", 70),
        column("BIG", "금액", 100, ",0", {{SummaryKind::Sum, QStringLiteral(",0"), {}}}),
        column("RATE", "율", 60, ",0.###"),
        column("HASH", "코드", 220),
        column("MEMO", "비고", 120),
    };
}

double ms(QElapsedTimer& t) {
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

// The project side's own steps, each run's times kept to show their medians.
struct Steps {
    std::vector<double> open, show;
};

// Opening the query into a grid a screen has set up, up to the first screen painted.
double gridOverQuery(dx::mw::Connection& db, const std::string& sql, int& rows, bool& painted, Steps& steps) {
    dx::TCommon common;
    dx::mw::Query q(&db);
    q.setSql(QString::fromStdString(sql));
    dx::mw::DatasetModel model(&q);
    dx::grid::Grid grid;
    grid.view()->setModel(&model);
    grid.view()->setColumns(screenColumns());
    grid.view()->setFooterVisible(true);
    common.SetDefaultGridStyle(&grid);
    grid.resize(1200, 800);
    QElapsedTimer step;
    const double t = bench::timeMs([&] {
        step.start();
        q.open();
        dx::SetEmptyGridLook(&model, grid.view());
        steps.open.push_back(ms(step));
        grid.show();
        painted = bench::paintShown(grid.view()->viewport(), &grid);
        steps.show.push_back(ms(step));
    });
    rows = q.recordCount();
    return t;
}

double bareQuery(PGconn* conn, const std::string& sql, int& rows) {
    return bench::timeMs([&] {
        PGresult* r = PQexec(conn, sql.c_str());
        rows = PQntuples(r);
        PQclear(r);
    });
}

// The grid's own steps over rows it only asks for, printed as they come.
bool gridSteps(int rows) {
    dx::TCommon common;
    BenchModel model;
    dx::grid::Grid grid;
    dx::grid::GridView* view = grid.view();
    QList<GridColumn> cols;
    for (int c = 0; c < BenchModel::Columns; ++c) {
        GridColumn col;
        col.fieldName = QStringLiteral("F%1").arg(c);
        col.caption = QStringLiteral("열 %1").arg(c);
        if (c % 2) {
            col.displayFormat = QStringLiteral(",0.##.;-,0.##.");
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
            col.footer = {{SummaryKind::Sum, QStringLiteral(",0"), {}}};
        }
        cols << col;
    }
    cols[0].footer = {{SummaryKind::Count, QStringLiteral("[ ,0 ] 건"), {}}};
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
    view->sortByGridColumn(1, Qt::DescendingOrder);
    const double sort = ms(t);
    view->setFilterValues(0, {QStringLiteral("0-00001 도서")});
    QCoreApplication::processEvents();
    const double filter = ms(t);
    grid.grab();
    const double repaint = ms(t);

    std::printf("model of %d rows, %d columns (one run each):\n", rows, BenchModel::Columns);
    std::printf("  reset + bind                      %8.1f ms\n", load);
    std::printf("  show (with the footer summaries)  %8.1f ms  (sum %s)\n", show, qPrintable(footer));
    std::printf("  first screen painted              %8.1f ms\n", paint);
    std::printf("  sort by a number column           %8.1f ms\n", sort);
    std::printf("  value filter (%d rows left)       %8.1f ms\n", view->rowCount(), filter);
    std::printf("  repaint after filter              %8.1f ms\n", repaint);
    return !first.isNull();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = bench::rowsArg(argc, argv);
    if (!gridSteps(rows)) return 1;
    if (!benchdb::haveDsn()) {
        std::printf("(no database given: set DORVEX_BENCH_DSN to time the grid over a real query)\n");
        return 0;
    }
    const std::string sql = benchdb::tableSql(rows);
    dx::mw::Connection db;
    try {
        db.connect(benchdb::paramsFromDsn());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "connect: %s\n", e.what());
        return 1;
    }
    PGconn* conn = benchdb::connectBare();
    int gridRows = 0, bareRows = 0;
    bool painted = true;
    Steps steps;
    const bench::Pair t = bench::alternate(
        5,
        [&] {
            bool ok = false;
            const double v = gridOverQuery(db, sql, gridRows, ok, steps);
            painted = painted && ok;
            return v;
        },
        [&] { return bareQuery(conn, sql, bareRows); });
    // For comparison only: the same query read bare and converted to the same types as the
    // dataset holds (the work the data layer does before the grid sees a row).
    std::vector<double> converting;
    for (int i = 0; i < 5; ++i)
        converting.push_back(bench::timeMs([&] { benchdb::readBare(conn, sql); }));
    PQfinish(conn);
    std::printf("database, medians of 5 alternated runs:\n");
    std::printf(
        "  %d rows through the middleware into the styled grid with footers, first screen painted %8.1f ms\n",
        gridRows, t.project);
    std::printf("    of which: query into the dataset %.1f ms, show and first paint (with the footer "
                "summaries) %.1f ms\n",
                bench::median(steps.open), bench::median(steps.show));
    std::printf("  %d rows, the bare query through libpq %8.1f ms\n", bareRows, t.baseline);
    std::printf("  (the bare query converted to typed vectors, median of 5 runs after those: %.1f ms)\n",
                bench::median(converting));
    bench::atMost("grid first paint " + bench::rowsLabel(rows) + " rows", t.project, t.baseline, "ms", 1.5);
    const int goals = bench::printGoals();
    return painted ? goals : 1;
}
