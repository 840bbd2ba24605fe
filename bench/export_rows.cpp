// Exports rows of 10 columns (default 100,000; the first argument gives another count) from a grid
// to a workbook file, beside bare libxlsxwriter writing the same cells (constant-memory mode, the
// same formats and column widths): median cells per second of alternated runs, and the peak memory
// each side's step takes.
#include "core/excelexport.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"
#include "goal.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int kColumns = 10;

// The rows, made once: even columns text (Korean in every cell), odd columns numbers with a
// fraction. The model answers from them as a query's model does from its dataset.
struct Rows {
    std::vector<std::vector<QString>> texts;   // by column / 2
    std::vector<std::vector<double>> numbers;  // by column / 2
    std::vector<std::vector<std::string>> utf8; // the texts as the bare writer holds them
    explicit Rows(int rows) : texts(kColumns / 2), numbers(kColumns / 2), utf8(kColumns / 2) {
        for (int c = 0; c < kColumns / 2; ++c) {
            texts[c].reserve(size_t(rows));
            numbers[c].reserve(size_t(rows));
            utf8[c].reserve(size_t(rows));
            for (qint64 r = 0; r < rows; ++r) {
                texts[c].push_back(QStringLiteral("%1-%2 도서").arg(2 * c).arg(r % 977, 5, 10, QLatin1Char('0')));
                utf8[c].push_back(texts[c].back().toStdString());
                numbers[c].push_back(double((r * 7919 + 2 * c + 1) % 100000) / 4.0);
            }
        }
    }
};

class RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(const Rows& rows) : rows_(rows) {}
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(rows_.texts[0].size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : kColumns; }
    QVariant value(int r, int c) const {
        if (c % 2 == 0) return rows_.texts[size_t(c / 2)][size_t(r)];
        return rows_.numbers[size_t(c / 2)][size_t(r)];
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
    const Rows& rows_;
};

// Half-width letters of a UTF-8 text: Hangul and the other wide scripts take two.
int units(const std::string& s) {
    int u = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp = b;
        int len = 1;
        if (b >= 0xF0) cp = b & 0x07, len = 4;
        else if (b >= 0xE0) cp = b & 0x0F, len = 3;
        else if (b >= 0xC0) cp = b & 0x1F, len = 2;
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        u += cp >= 0x1100 ? 2 : 1;
        i += size_t(len);
    }
    return u;
}

// Characters of a whole number shown as "#,##0".
int units(double whole) {
    long long n = std::llabs(static_cast<long long>(whole));
    int digits = 1;
    while (n >= 10) n /= 10, ++digits;
    return (whole < 0 ? 1 : 0) + digits + (digits - 1) / 3;
}

double fitted(int u) { return std::min(255.0, std::round((u * 6 + 9) / 7.0 * 100) / 100); }

// The same workbook as the grid's export to a file: a bold caption row, the rows with numbers
// rounded to whole ones under "#,##0", a bold (empty) footer row, the columns fitted.
bool bareWrite(const Rows& rows, const std::string& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const auto font = [wb](bool bold, const char* numFormat) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "굴림체");
        format_set_font_size(f, 9);
        if (bold) format_set_bold(f);
        if (numFormat) format_set_num_format(f, numFormat);
        return f;
    };
    lxw_format* caption = font(true, nullptr);
    lxw_format* plain = font(false, nullptr);
    lxw_format* whole = font(false, "#,##0");
    std::vector<int> width(kColumns, 0);
    for (int c = 0; c < kColumns; ++c) {
        const std::string t = QStringLiteral("열 %1").arg(c).toStdString();
        worksheet_write_string(ws, 0, lxw_col_t(c), t.c_str(), caption);
        width[size_t(c)] = units(t);
    }
    const int n = int(rows.texts[0].size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c % 2 == 0) {
                const std::string& t = rows.utf8[size_t(c / 2)][size_t(r)];
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), t.c_str(), plain);
                width[size_t(c)] = std::max(width[size_t(c)], units(t));
            } else {
                const double v = std::round(rows.numbers[size_t(c / 2)][size_t(r)]);
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v, whole);
                width[size_t(c)] = std::max(width[size_t(c)], units(v));
            }
        }
    }
    for (int c = 0; c < kColumns; ++c)
        worksheet_write_blank(ws, lxw_row_t(n + 1), lxw_col_t(c), caption);
    for (int c = 0; c < kColumns; ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), fitted(width[size_t(c)]), nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = bench::rowsArg(argc, argv);
    const int rounds = rows >= 500000 ? 3 : 5;
    QTemporaryDir dir;
    const Rows data(rows);
    RowsModel model(data);
    dx::grid::GridView view;
    view.setModel(&model);
    const QString projectFile = dir.filePath(QStringLiteral("project.xlsx"));
    const std::string bareFile = dir.filePath(QStringLiteral("bare.xlsx")).toStdString();
    const double cells = double(rows) * kColumns;

    const auto project = [&] {
        const double ms = bench::timeMs([&] {
            if (dx::GridToExcelFile(&view, projectFile).isEmpty()) std::exit(1);
        });
        return cells / (ms / 1e3);
    };
    const auto bare = [&] {
        const double ms = bench::timeMs([&] {
            if (!bareWrite(data, bareFile)) std::exit(1);
        });
        return cells / (ms / 1e3);
    };
    const bench::Pair speed = bench::alternate(rounds, project, bare);
    const double projectPeak = bench::peakOfStep([&](std::vector<double>&) { project(); });
    const double barePeak = bench::peakOfStep([&](std::vector<double>&) { bare(); });

    std::printf("%d rows x %d columns, median of %d alternated runs\n", rows, kColumns, rounds);
    std::printf("grid export to a file:   %10.0f cells/s, file %lld KB, step peak +%.1f MB\n", speed.project,
                QFile(projectFile).size() / 1024, projectPeak / 1e6);
    std::printf("bare libxlsxwriter:      %10.0f cells/s, file %lld KB, step peak +%.1f MB\n", speed.baseline,
                QFile(QString::fromStdString(bareFile)).size() / 1024, barePeak / 1e6);
    bench::atLeast("export " + bench::rowsLabel(rows) + " rows", speed.project, speed.baseline, "cells/s", 0.8);
    return bench::printGoals();
}
