// A statement print run of slips (default 500; the first argument gives another count) of ten
// lines each, every statement its own print job into a PDF file, through the canvas drawing of the
// print run; beside a bare QPdfWriter painting the same texts with the same fonts at the same
// places and the same three slip barcodes, one file per slip as well: the two files of a slip hold
// the same words in the same boxes and embed the same two faces. Time per slip (medians of
// alternated runs) and the peak memory of a whole run.
#include "core/fonts.h"
#include "goal.h"
#include "outbound/printrun/statementcanvas.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

// Prints the same made-up slips in two ways and compares time and peak memory for each slip count.
// The slips are built once, before any clock starts, and both runs only read them. projectRun
// hands each slip to the canvas, while bareRun draws every text itself at fixed places. Several
// texts in bareRun are literals that repeat figures set here (quantity 3, price 15,000, sums 30
// and 292,500), so a change to a figure here needs the same change there. Later rounds write to
// the same file names, p for the one side and b for the other.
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

// A new printer for each slip makes each one a separate document. The base run is built once, so
// all slips share one time stamp, and each gets its own copy in which only the count differs.
void projectRun(const std::vector<dx::outbound::StatementSlip>& slips, const QString& dir) {
    const dx::outbound::StatementRun base{1, QStringLiteral("반품은 사전 연락 후"), QStringLiteral("파손 도서는 3일 이내"),
                                          QDateTime::currentDateTime()};
    for (size_t i = 0; i < slips.size(); ++i) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir + QStringLiteral("/p%1.pdf").arg(i));
        dx::outbound::StatementRun run = base;
        // Counts from 1, the same number bareRun draws at the top of its slip.
        run.writeCnt = int(i) + 1;
        dx::outbound::PrintStatementSlip(printer, slips[i], run);
    }
}

// The statement's texts, each in the font the canvas asks for (the same family list, size and
// weight), drawn straight at their places: the picking part on top, the two copies below, the
// slip's barcode on each. The slips here fill one sheet, so this is the whole of what the canvas
// draws for them.
void bareRun(const std::vector<dx::outbound::StatementSlip>& slips, const QString& dir) {
    // Taken once for the whole run, as projectRun does with its base.
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (size_t i = 0; i < slips.size(); ++i) {
        QPdfWriter writer(dir + QStringLiteral("/b%1.pdf").arg(i));
        // 1200 dpi is also what QPrinter's high resolution mode uses for PDF, so both sides work
        // on the same grid. It has to be set before the painter starts.
        writer.setResolution(1200);
        // Zero margins put the origin at the corner of the paper, so the offsets below count from
        // the edge.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // Declared after the writer and so destroyed before it, which ends the painting and
        // completes the file while the writer still exists.
        QPainter p(&writer);
        // An inch is 254 tenths of a millimetre, so from here on one unit is 0.1 mm and an A4 page
        // measures 2100 by 2970.
        p.scale(writer.logicalDpiX() / 254.0, writer.logicalDpiY() / 254.0);
        // Each font made and measured once a file, set only when it changes.
        std::map<std::pair<int, bool>, std::pair<QFont, double>> fonts;
        // No text has height 0, so the first one always sets its font.
        std::pair<int, bool> current{0, false};
        // Places are given with y falling down the page, so y is subtracted: -1055 lands at 130 +
        // 1055 = 1185, or 118.5 mm from the top. The ascent is added because drawText wants the
        // baseline, while y means the top of the text.
        auto text = [&](double x, double y, int h, bool bold, const QString& s) {
            auto it = fonts.find({h, bold});
            if (it == fonts.end()) {
                // The pixel size whose text cell is h high, as the canvas sizes its fonts.
                const double cell = QFontMetricsF(dx::reportFont(QStringLiteral("굴림체"), 1000, bold)).height();
                const QFont f = dx::reportFont(QStringLiteral("굴림체"), h * 1000 / cell, bold);
                it = fonts.emplace(std::pair{h, bold}, std::pair{f, QFontMetricsF(f).ascent()}).first;
            }
            if (current != it->first) {
                p.setFont(it->second.first);
                current = it->first;
            }
            p.drawText(QPointF(190 + x, 130 - y + it->second.second), s);
        };
        // Uses the same offsets and flipped y as text. The first code runs from (2010, 400) to
        // (2100, 920), so it stands 9 mm wide and 52 mm high.
        auto code = [&p](QPoint a, QPoint b, const QString& s) {
            dx::drawCode128(p, QRectF(QPointF(190 + a.x(), 130 - a.y()), QPointF(190 + b.x(), 130 - b.y())).normalized(),
                            s, 90);
        };
        const auto& m = slips[i].master;
        const QString key = m.trxDate + u'-' + m.trxNum;
        // 20250305 with number 0007 becomes 2025.03.05-0007.
        const QString dotted = m.trxDate.left(4) + u'.' + m.trxDate.mid(4, 2) + u'.' + m.trxDate.mid(6, 2) + u'-' + m.trxNum;
        const QString cust = m.custName + u'/' + m.region;
        const QString pages = QStringLiteral("  1  /  1");
        // For slip 7 this gives 202503050010020007-1; all three codes on the sheet carry it.
        const QString barcode = m.trxDate + m.pubCode + m.trxNum + QStringLiteral("-1");
        // Splits the ten digits 3-2-5: 1058112345 becomes 105-81-12345.
        const QString tax = m.taxRegNum.left(3) + u'-' + m.taxRegNum.mid(3, 2) + u'-' + m.taxRegNum.mid(5, 5);
        text(10, 0, 50, true, key);
        text(580, -50, 40, false, m.pubCode);
        text(-20, -50, 40, false, pages);
        text(10, -100, 50, false, cust);
        text(1140, -15, 60, false, m.pubName);
        text(850, 0, 50, true, QString::number(int(i) + 1));
        text(950, -90, 50, true, QStringLiteral("누벨(") + m.salName + u')');
        text(1790, -160, 50, false, m.outName);
        text(130, -160, 40, false, m.comments);
        code({1820, -270}, {1910, -790}, barcode);
        // The second copy sits about 97 mm lower, but not by one fixed shift: the date moves by
        // 975 units and the page number by 980. That is why each text names both places.
        for (const bool second : {false, true}) {
            text(330, second ? -2030 : -1055, 45, false, dotted);
            text(-20, second ? -1960 : -980, 40, false, pages);
            text(330, second ? -2090 : -1110, 50, false, cust);
            text(1150, second ? -2010 : -1040, 45, true, m.pubName);
            text(900, second ? -2030 : -1055, 50, false, m.salName);
            text(1790, second ? -2220 : -1250, 50, false, m.outName);
            text(1150, second ? -2095 : -1125, 30, false, tax);
            text(1150, second ? -2135 : -1160, 25, false, m.address);
            // slipNo sets no telephone or fax number, so the labels stand alone.
            text(1150, second ? -2170 : -1200, 35, true, QStringLiteral("TEL:  FAX:"));
            text(130, second ? -2230 : -1250, 40, false, m.comments);
            if (second)
                code({1760, -2310}, {1870, -2830}, barcode);
            else
                code({1760, -1340}, {1870, -1850}, barcode);
        }
        for (int n = 0; n < int(slips[i].lines.size()); ++n) {
            const auto& l = slips[i].lines[size_t(n)];
            // The tenth line lands at -720, one step of 50 above the closing row at -770. An
            // eleventh would run into it.
            const int y = -270 - 50 * n;
            text(-65, y, 34, false, l.releLoc + u' ' + l.keepLoc);
            text(270, y, 40, false, l.bookName);
            // The leading spaces fill the column to a fixed width, so in a fixed-pitch font the
            // digits line up on the right, above the sums padded to the same width.
            text(1140, y, 40, false, QStringLiteral("    3"));
            text(1280, y, 35, false, QStringLiteral(" 15,000"));
            text(1425, y, 28, false, l.chkNum);
            text(1630, y, 28, false, QStringLiteral("      ") + l.chkStqty);
            // Both copies list the lines at a tighter step of 41, so the tenth ends at -1714 and
            // -2684, clear of the closing rows at -1750 and -2720.
            for (const int y0 : {-1345, -2315}) {
                const int yc = y0 - 41 * n;
                text(-45, yc, 32, false, l.barCode);
                text(220, yc, 32, false, l.bookName2);
                text(1000, yc, 32, false, QStringLiteral("     3"));
                text(1100, yc, 32, false, QStringLiteral("    15,000"));
                text(1310, yc, 32, false, QStringLiteral("65"));
                text(1370, yc, 32, false, QStringLiteral("     29,250"));
            }
        }
        const QString blank = QStringLiteral("--- 이하 여백 ---"), end = QStringLiteral("*** 끝 ***");
        // The 5 and 6 are the padded widths: five characters in the picking part, six in the
        // copies.
        const QString sumQty5 = QStringLiteral("   30"), sumQty6 = QStringLiteral("    30");
        const QString sumAmt = QStringLiteral("    292,500");
        text(270, -770, 40, false, blank);
        text(220, -1750, 32, false, blank);
        text(220, -2720, 32, false, blank);
        text(890, -770, 40, true, end);
        text(750, -1750, 40, true, end);
        text(750, -2720, 40, true, end);
        text(1120, -770, 40, true, sumQty5);
        text(980, -1750, 40, true, sumQty6);
        text(980, -2720, 40, true, sumQty6);
        text(1320, -1750, 40, true, sumAmt);
        text(1320, -2720, 40, true, sumAmt);
        // The same sums again one row lower, by 50 units in the picking part and 41 in the copies.
        text(1120, -820, 40, true, sumQty5);
        text(980, -1791, 40, true, sumQty6);
        text(980, -2761, 40, true, sumQty6);
        text(1340, -820, 32, true, QStringLiteral("발행:") + printed);
        text(1320, -1791, 40, true, sumAmt);
        text(1320, -2761, 40, true, sumAmt);
        text(1540, -2843, 25, false, QStringLiteral("인수확인:인수도장.실명확인"));
        // The notes do move by one fixed shift, 97 mm from the first copy to the second.
        for (const int dy : {0, -970}) {
            text(-45, -1832 + dy, 32, true, QStringLiteral("파손 도서는 3일 이내"));
            text(-45, -1873 + dy, 32, true, QStringLiteral("반품은 사전 연락 후"));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Has to come before any font is made, so that both sides resolve the family names alike.
    dx::InstallFontSubstitutions();
    const int slips = bench::rowsArg(argc, argv, 500);
    std::vector<dx::outbound::StatementSlip> data;
    for (int i = 0; i < slips; ++i) data.push_back(slipNo(i + 1));
    QTemporaryDir dir;
    const int rounds = 3;
    const bench::Pair t = bench::alternate(
        rounds, [&] { return bench::timeMs([&] { projectRun(data, dir.path()); }); },
        [&] { return bench::timeMs([&] { bareRun(data, dir.path()); }); });
    // Memory is taken in separate runs after the timing, so measuring it cannot slow the timed
    // rounds.
    const double projectMem = bench::peakOfStep([&](std::vector<double>&) { projectRun(data, dir.path()); });
    const double bareMem = bench::peakOfStep([&](std::vector<double>&) { bareRun(data, dir.path()); });
    std::printf("%d statements of 10 lines, one PDF print job each, median of %d alternated runs\n", slips, rounds);
    std::printf("print run canvas:  %8.2f ms a slip, peak %8.1f MB\n", t.project / slips, projectMem / 1048576);
    std::printf("bare QPdfWriter:   %8.2f ms a slip, peak %8.1f MB\n", t.baseline / slips, bareMem / 1048576);
    const std::string n = bench::rowsLabel(slips);
    bench::atMost("print run " + n + " slips, time a slip", t.project / slips, t.baseline / slips, "ms", 1.5);
    // The floor of one byte keeps the baseline above zero when the bare run shows no growth in
    // memory.
    bench::atMost("print run " + n + " slips, peak memory", projectMem / 1048576, std::max(bareMem, 1.0) / 1048576, "MB", 1.5);
    return bench::printGoals();
}
