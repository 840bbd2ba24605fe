// A customer order workbook of 5,000 lines (50 orders of 100 lines) read, matched and saved as
// slips through the link procedures in one transaction, as a staff user, beside a bare COPY of
// the same header and line rows into the slip tables (as the superuser).
#include "goal.h"
#include "stockbench.h"

#include "outbound/imports/custorders.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dataset.h"
#include "platform/workbook/workbookreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <xlsxwriter.h>

namespace {

// Turns one set of order lines into a workbook file and into two tab-separated COPY texts, so both
// timed sides store the same orders. The setup comes first: a customer row gets the code the
// workbook uses, and bar codes are collected from the demo books before writeBook runs. Two
// lambdas then store the orders by turns, each deleting the rows of kDate after its clock has
// stopped, so that no run meets the rows of an earlier one. Session s does the setup and the
// clearing, while db and bare carry the timed work.
const std::string kDate = "20491231";
const int kPerOrder = 100;

// The workbook and the COPY rows of the same lines: books of the publisher by turns.
QString writeBook(const QString& path, int lines, const std::vector<std::pair<std::string, std::string>>& books,
                  std::string& hdr, std::string& dtl) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // Row 0 is the title row and gets only its first cell; the order lines start at row i + 1.
    worksheet_write_string(ws, 0, 0, "주문번호", nullptr);
    for (int i = 0; i < lines; ++i) {
        const int order = i / kPerOrder;
        const std::string ord = "BW" + std::to_string(100000 + order);
        const auto& [bar, good] = books[size_t(i) % books.size()];
        // Adding 10000 and dropping the first digit pads with zeros: order 7 becomes 10007, then
        // 0007. This gives distinct numbers up to order 9999.
        const std::string num = std::to_string(10000 + order).substr(1);
        // The position in the array is the column, so the empty strings hold places and must stay.
        // The amounts agree with the COPY text below: 60 percent of 12000 is 7200, and three
        // copies make 21600.
        const std::string cells[22] = {ord, "BENCH-1", "벤치서점", "2049/12/31", "", "01", "", bar, "벤치 도서",
                                       "12000", "3", "60", "21600", "", "", "홍길동", "010-1234-5678",
                                       "02-123-4567", "06000", "서울 중구 벤치로 1", "메모", ""};
        for (int c = 0; c < 22; ++c)
            if (!cells[c].empty()) worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), cells[c].c_str(), nullptr);
        // Every line of an order builds the same 20-character id, which ties its COPY rows to
        // their header row.
        const std::string hid = "CH" + kDate + "001002" + num;
        // One header row for each order, made at its first line. The fields must stand in the
        // order of the column list in main's COPY.
        if (i % kPerOrder == 0)
            hdr += hid + "\t001002\t" + kDate + "\t" + num + "\t00020001\t1\t1\t01\t5\t1\tA\tC\tN\tN\tN\t" + ord +
                   "\t홍길동\t02-123-4567\t010-1234-5678\t서울 중구 벤치로 1\t06000\n";
        char line[8];
        std::snprintf(line, sizeof line, "%04d", i % kPerOrder + 1);
        dtl += hid + "\t001002\t" + kDate + "\t" + num + "\t" + line + "\t" + good +
               "\t999999\t12000\t3\t60\t7200\t21600\tN\t0\tN\tA\t1\n";
    }
    // The file is written to disk only by this call, which also frees the workbook.
    workbook_close(wb);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    const int lines = bench::rowsArg(argc, argv, 5000);
    stockbench::Session s;
    // Lines are deleted before their headers. The date keeps the deletes to the benchmark's own
    // rows.
    const std::string clear = "DELETE FROM dx_trx_dtl WHERE trx_date = '" + kDate + "';"
                              "DELETE FROM dx_trx_hdr WHERE trx_date = '" + kDate + "'";
    try {
        s.exec(clear);
        // The workbook names its customer only as BENCH-1, while the COPY text carries 00020001
        // directly; this links the two.
        s.exec("UPDATE dx_cust_mst SET old_code = 'BENCH-1' WHERE pub_code = '001002' AND cust_code = '00020001'");
        std::vector<std::pair<std::string, std::string>> books;
        for (int n = 1; n <= 20; ++n) {
            char good[24];
            std::snprintf(good, sizeof good, "01002%07d", n);
            const std::string bar =
                s.value("SELECT bar_code FROM dx_good_mst WHERE pub_code = '001002' AND good_code = $1", good);
            // A book without a bar code is left out, so the list may hold fewer than 20.
            if (!bar.empty()) books.emplace_back(bar, good);
        }
        if (books.empty()) throw std::runtime_error("no demo books of 001002");
        QTemporaryDir dir;
        std::string hdr, dtl;
        const QString path = writeBook(dir.filePath(QStringLiteral("orders.xlsx")), lines, books, hdr, dtl);
        dx::mw::Connection db;
        db.connect(benchdb::paramsFromDsn());
        // Only db changes its user; s keeps its own rights for the clearing.
        db.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        PGconn* bare = benchdb::connectBare();
        dx::mw::Dataset rows;
        const auto pair = bench::alternate(
            3,
            [&] {
                const double ms = bench::timeMs([&] {
                    const auto read = dx::custorders::ReadOrderBook(db, dx::workbook::ReadActiveSheet(path),
                                                                    QStringLiteral("001002"));
                    // A partly matched workbook would save fewer rows than the COPY and make the
                    // comparison meaningless, so the run stops here.
                    if (read.badRow || read.unmatched) throw std::runtime_error("the workbook did not match");
                    dx::custorders::FillLines(rows, read.lines);
                    const auto r = dx::custorders::SaveOrderBook(db, QStringLiteral("001002"), QStringLiteral("C"), rows,
                                                                 QStringLiteral("VT0001"), QStringLiteral("001"));
                    if (!r.ok) throw std::runtime_error("save: " + (r.message + r.detail).toStdString());
                });
                // Cleared outside the timed part, so the delete does not count.
                s.exec(clear);
                return ms;
            },
            [&] {
                const double ms = bench::timeMs([&] {
                    // Both COPYs share one transaction, so this side too pays for a single commit.
                    benchdb::execOrDie(bare, "BEGIN");
                    benchdb::copyIn(bare, "COPY dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, "
                                          "trx_type_id, out_type, sal_type, ord_type, sel_type, comp_yn, jip_yn, end_yn, "
                                          "cancel_yn, pub_ordno, delivery_name, delivery_tel, delivery_hp, "
                                          "delivery_addr, delivery_post) FROM STDIN", hdr);
                    benchdb::copyIn(bare, "COPY dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, "
                                          "loc_code, price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, "
                                          "grade, job_gb) FROM STDIN", dtl);
                    benchdb::execOrDie(bare, "COMMIT");
                });
                // The next COPY sends the same ids again, so these rows have to be gone by then.
                s.exec(clear);
                return ms;
            });
        PQfinish(bare);
        s.exec("UPDATE dx_cust_mst SET old_code = NULL WHERE old_code = 'BENCH-1'");
        std::printf("order workbook of %d lines read and saved as slips: %.1f ms, bare COPY of the rows: %.1f ms\n", lines,
                    pair.project, pair.baseline);
        // A budget: measured 3.7 to 4.8 on a shared, loaded machine, with half again as margin.
        bench::atMost("order_workbook_" + bench::rowsLabel(lines), pair.project, pair.baseline, "ms", 7);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // A run that threw midway may have left committed rows behind, as its own clearing was
        // skipped.
        s.exec(clear);
        return 1;
    }
    return bench::printGoals();
}
