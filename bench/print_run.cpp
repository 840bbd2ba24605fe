// A statement print run of slips (default 500; the first argument gives another count) of ten
// lines each, every statement its own print job into a PDF file, through the canvas drawing of the
// print run; beside a bare QPdfWriter painting the same texts with the same fonts at the same
// places and the same three slip barcodes, one file per slip as well. Time per slip (medians of alternated runs) and the peak
// memory of a whole run.
#include "core/fonts.h"
#include "goal.h"
#include "outbound/statementcanvas.h"
#include "platform/report/barcode.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

dx::outbound::StatementSlip slipNo(int i) {
    dx::outbound::StatementSlip s;
    auto& m = s.master;
    m.found = true;
    m.trxDate = QStringLiteral("20250305");
    m.trxNum = QStringLiteral("%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    m.pubCode = QStringLiteral("001002");
    m.pubName = QStringLiteral("한빛나래출판");
    m.custName = QStringLiteral("영풍서점 종로점");
    m.region = QStringLiteral("종로");
    m.salName = QStringLiteral("직배");
    m.outName = QStringLiteral("일반출고");
    m.comments = QStringLiteral("오전 출고");
    m.address = QStringLiteral("서울특별시 마포구 양화로 45");
    m.taxRegNum = QStringLiteral("1058112345");
    m.deliGubun = QStringLiteral("1");
    for (int l = 0; l < 10; ++l) {
        dx::outbound::StatementLine line;
        line.releLoc = QStringLiteral("A01-%1").arg(l, 2, 10, QLatin1Char('0'));
        line.keepLoc = QStringLiteral("K01");
        line.bookName = line.bookName2 = QStringLiteral("바다의 여행 제%1권").arg(l + 1);
        line.barCode = QStringLiteral("97911520000%1").arg(l, 2, 10, QLatin1Char('0'));
        line.chkNum = QStringLiteral("20:0:3");
        line.chkStqty = QStringLiteral("120/4");
        line.qty = 3;
        line.price = 15000;
        line.outRate = 65;
        line.amt = 3 * 9750;
        line.qtyA = 120;
        m.totQty += line.qty;
        m.totAmt += line.amt;
        s.lines.push_back(line);
    }
    return s;
}

void projectRun(const std::vector<dx::outbound::StatementSlip>& slips, const QString& dir) {
    const dx::outbound::StatementRun base{1, QStringLiteral("반품은 사전 연락 후"), QStringLiteral("파손 도서는 3일 이내"),
                                          QDateTime::currentDateTime()};
    for (size_t i = 0; i < slips.size(); ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir + QStringLiteral("/p%1.pdf").arg(i));
        dx::outbound::StatementRun run = base;
        run.writeCnt = int(i) + 1;
        dx::outbound::PrintStatementSlip(printer, slips[i], run);
    }
}

// The same texts, one font per element as the canvas sets them, drawn straight at their places.
void bareRun(const std::vector<dx::outbound::StatementSlip>& slips, const QString& dir) {
    for (size_t i = 0; i < slips.size(); ++i) {
        QPdfWriter writer(dir + QStringLiteral("/b%1.pdf").arg(i));
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.scale(writer.logicalDpiX() / 254.0, writer.logicalDpiY() / 254.0);
        auto text = [&p](double x, double y, int h, bool bold, const QString& s) {
            QFont f(QStringLiteral("굴림체"));
            f.setPixelSize(h);
            f.setBold(bold);
            p.setFont(f);
            p.drawText(QPointF(190 + x, 130 - y + QFontMetricsF(f).ascent()), s);
        };
        const auto& m = slips[i].master;
        for (int part = 0; part < 3; ++part) {
            const int dy = part * -975;
            text(10, dy, 50, true, m.trxDate + u'-' + m.trxNum);
            text(580, dy - 50, 40, false, m.pubCode);
            text(-20, dy - 50, 40, false, QStringLiteral("  1  /  1"));
            text(10, dy - 100, 50, false, m.custName + u'/' + m.region);
            text(1140, dy - 15, 60, false, m.pubName);
            text(950, dy - 90, 50, true, m.salName);
            text(1790, dy - 160, 50, false, m.outName);
            text(130, dy - 160, 40, false, m.comments);
            text(1150, dy - 1160, 25, false, m.address);
            text(1150, dy - 1125, 30, false, m.taxRegNum);
            for (int n = 0; n < int(slips[i].lines.size()); ++n) {
                const auto& l = slips[i].lines[size_t(n)];
                const int y = dy - 270 - 50 * n;
                text(-65, y, 34, false, l.releLoc + u' ' + l.keepLoc);
                text(270, y, 40, false, l.bookName);
                text(1140, y, 40, false, QStringLiteral("    3"));
                text(1280, y, 35, false, QStringLiteral(" 15,000"));
                text(1425, y, 28, false, l.chkNum);
                text(1630, y, 28, false, l.chkStqty);
                text(1370, y, 32, false, QStringLiteral("     29,250"));
            }
            text(270, dy - 770, 40, false, QStringLiteral("--- 이하 여백 ---"));
            text(890, dy - 770, 40, true, QStringLiteral("*** 끝 ***"));
            text(1120, dy - 770, 40, true, QStringLiteral("   30"));
            text(1120, dy - 820, 40, true, QStringLiteral("   30"));
            dx::drawCode128(p, QRectF(QPointF(190 + 1760, 130 + 1340 - dy), QPointF(190 + 1870, 130 + 1850 - dy)),
                            m.trxDate + m.pubCode + m.trxNum + QStringLiteral("-1"), 90);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    dx::InstallFontSubstitutions();
    const int slips = bench::rowsArg(argc, argv, 500);
    std::vector<dx::outbound::StatementSlip> data;
    for (int i = 0; i < slips; ++i) data.push_back(slipNo(i + 1));
    QTemporaryDir dir;
    const int rounds = 3;
    const bench::Pair t = bench::alternate(
        rounds, [&] { return bench::timeMs([&] { projectRun(data, dir.path()); }); },
        [&] { return bench::timeMs([&] { bareRun(data, dir.path()); }); });
    const double projectMem = bench::peakOfStep([&](std::vector<double>&) { projectRun(data, dir.path()); });
    const double bareMem = bench::peakOfStep([&](std::vector<double>&) { bareRun(data, dir.path()); });
    std::printf("%d statements of 10 lines, one PDF print job each, median of %d alternated runs\n", slips, rounds);
    std::printf("print run canvas:  %8.2f ms a slip, peak %8.1f MB\n", t.project / slips, projectMem / 1048576);
    std::printf("bare QPdfWriter:   %8.2f ms a slip, peak %8.1f MB\n", t.baseline / slips, bareMem / 1048576);
    const std::string n = bench::rowsLabel(slips);
    bench::atMost("print run " + n + " slips, time a slip", t.project / slips, t.baseline / slips, "ms", 1.5);
    bench::atMost("print run " + n + " slips, peak memory", projectMem / 1048576, std::max(bareMem, 1.0) / 1048576, "MB", 1.5);
    bench::printGoals();
    return 0;
}
