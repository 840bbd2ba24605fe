/*
 * Reads a slip from the database and draws it as a printed statement, each sheet holding a picking
 * part and two copies. OpenStatementPrintData fills a StatementSlip with the master row and its
 * lines; DrawStatement then walks the lines, drawing a header, the lines and a foot for each page.
 * PrintStatementSlip wraps that in a print job and sets the mapping mode and origin that the
 * coordinates rely on. Reading and drawing meet only in the StatementSlip, so drawing needs no
 * database.
 */
#include "outbound/printrun/statementcanvas.h"

#include "core/cp949.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/reportoutput.h"
#include "platform/formatfloat.h"
#include "platform/middleware/query.h"

#include <QPrinter>

#include <stdexcept>

namespace dx::outbound {

namespace {

const QString kFont = QStringLiteral("굴림체");

// The three parts of a sheet; the picking part is index 0.
enum Part { Picking, Copy1, Copy2 };

// Remembers the font last set on the canvas and changes it only when height or weight differs.
// Height starts at 0, so the first text sets a font. Text must go through this struct: a font set
// directly on the canvas would leave the remembered one out of step.
struct Painter {
    PrintCanvas& c;
    int height = 0;
    bool bold = false;
    void text(int x, int y, int h, bool b, const QString& s) {
        // Leaves before the font check, so an empty field costs no font change.
        if (s.isEmpty()) return;
        // Fitting a font to a cell height measures it; the runs of one size skip that.
        if (h != height || b != bold) {
            c.setFont(kFont, h, b);
            height = h;
            bold = b;
        }
        c.textOut(x, y, s);
    }
};

QString pageText(int page, int count) {
    // Page 1 of 3 gives "  1  /  3"; padding both numbers to three places keeps the width steady
    // up to 999 pages.
    return QString::number(page).rightJustified(3) + QStringLiteral("  /") + QString::number(count).rightJustified(3);
}

QString taxNumber(const QString& t) {
    // Groups the digits 3-2-5: "1234567890" becomes "123-45-67890".
    return t.mid(0, 3) + u'-' + t.mid(3, 2) + u'-' + t.mid(5, 5);
}

// Draws the top of all three parts for one page. Heights are negative and grow downwards, so the
// picking part comes first and the two copies lie below it.
void header(Painter& p, const StatementSlip& slip, const StatementRun& run, int page, int pages) {
    const StatementMaster& m = slip.master;
    const QString key = m.trxDate + u'-' + m.trxNum;
    const QString dotted = FormatYmdSep(m.trxDate, QStringLiteral(".")) + u'-' + m.trxNum;
    const QString cust = m.custName + u'/' + m.region;
    const QString pageStr = pageText(page, pages);
    const QString contact = QStringLiteral("TEL:") + m.pubTel + QStringLiteral("  FAX:") + m.pubFax;
    // Order type "2" prints its own fixed word in place of the outbound type's name.
    const QString outName = m.ordType == u"2" ? QStringLiteral("신간") : m.outName;
    // The page number is part of the barcode, so each page of a slip carries its own, while the
    // three parts of a page share one.
    const QString barcode = StatementSlipBarcode(m, page);

    // The picking part.
    p.text(10, 0, 50, true, key);
    p.text(580, -50, 40, false, m.pubCode);
    p.text(-20, -50, 40, false, pageStr);
    p.text(10, -100, 50, false, cust);
    p.text(1140, -15, 60, false, m.pubName);
    p.text(850, 0, 50, true, QString::number(run.writeCnt));
    // On pages after the first the distribution class sits 30 units lower, at -120 instead of -90.
    p.text(950, page == 1 ? -90 : -120, 50, true,
           m.deliGubun == u"1" ? QStringLiteral("누벨(") + m.salName + u')' : m.salName);
    p.text(1820, -100, 50, true, m.courseNo);
    p.text(1790, -160, 50, false, outName);
    p.text(130, -160, 40, false, StatementNote(m, false));
    p.c.drawCode128(QPoint(1820, -270), QPoint(1910, -790), barcode, 90);

    // The two copies differ only in their height on the sheet.
    for (const bool second : {false, true}) {
        // The second copy lies 970 to 980 units below the first, depending on the field. The
        // distance is not constant, so the pairs cannot be replaced by a single offset.
        p.text(330, second ? -2030 : -1055, 45, false, dotted);
        p.text(-20, second ? -1960 : -980, 40, false, pageStr);
        p.text(330, second ? -2090 : -1110, 50, false, cust);
        p.text(330, second ? -2150 : -1170, 35, false, m.telNum1);
        p.text(1150, second ? -2010 : -1040, 45, true, m.pubName);
        p.text(900, second ? -2030 : -1055, 50, false, m.salName);
        p.text(1750, second ? -1960 : -980, 50, true, m.courseNo);
        p.text(1790, second ? -2220 : -1250, 50, false, outName);
        p.text(1150, second ? -2060 : -1090, 30, false, m.repName);
        p.text(1150, second ? -2095 : -1125, 30, false, taxNumber(m.taxRegNum));
        p.text(1150, second ? -2135 : -1160, 25, false, m.address);
        p.text(1150, second ? -2170 : -1200, 35, true, contact);
        p.text(130, second ? -2230 : -1250, 40, false, StatementNote(m, true));
        if (second)
            p.c.drawCode128(QPoint(1760, -2310), QPoint(1870, -2830), barcode, 90);
        else
            p.c.drawCode128(QPoint(1760, -1340), QPoint(1870, -1850), barcode, 90);
    }
}

// Draws one line at position n, counted from 0 on the page, in all three parts. Picking rows are
// 50 units apart and copy rows 41: for n = 3 the picking row is at -420 and the copy rows at -1468
// and -2438.
void line(Painter& p, int n, const StatementLine& l) {
    const int y = -270 - 50 * n;
    // With no stock left in qtyA, the location is printed larger and bold so that it stands out to
    // the picker.
    const bool noStock = l.qtyA <= 0;
    p.text(-65, y, noStock ? 40 : 34, noStock, l.releLoc + u' ' + l.keepLoc);
    // The limit counts CP949 bytes, where a Hangul syllable takes two: 20 syllables are 40 bytes
    // and keep size 40, while 21 make 42 bytes and drop to size 32.
    p.text(270, y, cp949::byteLength(l.bookName) > 41 ? 32 : 40, false, l.bookName);
    p.text(1140, y, 40, false, StatementNumber(l.qty, 5));
    p.text(1280, y, 35, false, StatementNumber(l.price, 7));
    p.text(1425, y, 28, false, l.chkNum);
    p.text(1630, y, 28, false, PadString(l.chkStqty, u' ', 11, false));
    // Tax and remark share the last column; a line with a tax amount prints the tax, and its
    // remark is left out.
    const QString last = l.taxAmt != 0 ? QStringLiteral("부가세:") + StatementNumber(l.taxAmt, 8) : l.bigo;
    for (const int y0 : {-1345, -2315}) {
        const int yc = y0 - 41 * n;
        p.text(-45, yc, 32, false, l.barCode);
        p.text(220, yc, 32, false, l.bookName2);
        p.text(1000, yc, 32, false, StatementNumber(l.qty, 6));
        p.text(1100, yc, 32, false, StatementNumber(l.price, 10));
        p.text(1310, yc, 32, false, StatementNumber(l.outRate, 2));
        p.text(1370, yc, 32, false, StatementNumber(l.amt, 11));
        p.text(1570, yc, 32, false, last);
    }
}

// The block under the lines of a page: a full page with lines to follow (last == false), or the
// slip's closing block after its last line at position n.
void foot(Painter& p, const StatementSlip& slip, const StatementRun& run, bool last, int n, double sumQty,
          double sumAmt) {
    const StatementMaster& m = slip.master;
    const QString blank = QStringLiteral("--- 이하 여백 ---");
    // On the closing page the marker goes to position n, directly after the last line drawn, and
    // the end marks go to the foot. On a full page it goes to the fixed foot row instead.
    if (last) {
        p.text(270, -270 - 50 * n, 40, false, blank);
        p.text(220, -1340 - 41 * n, 32, false, blank);
        p.text(220, -2310 - 41 * n, 32, false, blank);
        p.text(890, -770, 40, true, QStringLiteral("*** 끝 ***"));
        p.text(750, -1750, 40, true, QStringLiteral("*** 끝 ***"));
        p.text(750, -2720, 40, true, QStringLiteral("*** 끝 ***"));
    } else {
        p.text(270, -770, 40, false, blank);
        p.text(220, -1750, 32, false, blank);
        p.text(220, -2720, 32, false, blank);
    }
    // Delivery kind "3" adds a fixed banner to the two copies, but not to the picking part.
    if (m.deliGubun == u"3") {
        p.text(100, -1770, 60, true, QStringLiteral("** 볼탄종합물류 **"));
        p.text(100, -2740, 60, true, QStringLiteral("** 볼탄종합물류 **"));
    }
    // These are the sums of the lines on this page alone; the totals of the whole slip follow one
    // row lower, taken from the master row. On a slip of one page the two rows normally agree.
    p.text(1120, -770, 40, true, StatementNumber(sumQty, 5));
    p.text(980, -1750, 40, true, StatementNumber(sumQty, 6));
    p.text(980, -2720, 40, true, StatementNumber(sumQty, 6));
    p.text(1320, -1750, 40, true, StatementNumber(sumAmt, 11));
    p.text(1320, -2720, 40, true, StatementNumber(sumAmt, 11));
    // The account number appears only on the closing page and only if it is not blank.
    if (last && !m.accoNumb.trimmed().isEmpty()) {
        const QString acc = QStringLiteral("계좌번호: ") + m.accoNumb.trimmed();
        p.text(-45, -1750, 30, false, acc);
        p.text(-45, -2720, 30, false, acc);
    }
    if (m.selType == u"B") p.text(0, -820, 70, true, QStringLiteral("반품재고 출고"));
    p.text(1120, -820, 40, true, StatementNumber(m.totQty, 5));
    p.text(980, -1791, 40, true, StatementNumber(m.totQty, 6));
    p.text(980, -2761, 40, true, StatementNumber(m.totQty, 6));
    // The time comes from the run, not from the clock, so all pages drawn with one run show the
    // same moment.
    p.text(1340, -820, 32, true, QStringLiteral("발행:") + run.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    p.text(1320, -1791, 40, true, StatementNumber(m.totAmt, 11));
    p.text(1320, -2761, 40, true, StatementNumber(m.totAmt, 11));
    if (last) {
        p.text(1540, -2843, 25, false, QStringLiteral("인수확인:인수도장.실명확인"));
        p.text(-45, -1832, 32, true, run.slipMsg2);
        p.text(-45, -2802, 32, true, run.slipMsg2);
        p.text(-45, -1873, 32, true, run.slipMsg);
        p.text(-45, -2843, 32, true, run.slipMsg);
    }
}

// Both queries of a slip go through here. It uses DMF without a check, so OpenStatementPrintData
// tests it first.
mw::Query& query(mw::Query& q, const QStringList& sql, const QString& headerId, const QString& grpCode) {
    q.setConnection(&DMF->Request1);
    q.setSql(sql);
    q.addParam(QStringLiteral("HEADER_ID"), headerId);
    q.addParam(QStringLiteral("GRP_CODE"), grpCode);
    q.open();
    return q;
}

} // namespace

int StatementPageCount(int lines) {
    // Rounds up: a page that is exactly full counts as one, and one line more makes two. A slip
    // without lines still has one page, which matches the header and foot DrawStatement draws for
    // it.
    return std::max(1, (lines + kStatementLinesPerPage - 1) / kStatementLinesPerPage);
}

QString StatementSlipBarcode(const StatementMaster& m, int page) {
    return m.trxDate + m.pubCode + m.trxNum + u'-' + QString::number(page);
}

// Groups the digits and pads on the left, so 1234 at width 6 becomes " 1,234". A number longer
// than the width is printed whole, not cut.
QString StatementNumber(double value, int width) {
    return FormatFloat(QStringLiteral(",#"), value).rightJustified(width);
}

// A parcel slip, class "5", with a blank note prints the receiver's details instead. The tax total
// is added only on request and when it is not zero; the copies ask for it, the picking part does
// not.
QString StatementNote(const StatementMaster& m, bool withVat) {
    QString note = m.salType == u"5" && m.comments.trimmed().isEmpty() ? m.deliveryStr : m.comments;
    if (withVat && m.totVat != 0) note += QStringLiteral("  부가세( ") + StatementNumber(m.totVat, 8) + QStringLiteral(" )");
    return note;
}

// Loads the slip in two steps, the master row and then its lines, and throws if there is no data
// module. The slip must be complete, not cancelled and belong to a publisher of grpCode. The
// publisher is joined strictly but the partner loosely, so a slip without a partner row is still
// found. DELIVERY_STR takes the mobile number when the telephone is blank.
StatementSlip OpenStatementPrintData(const QString& headerId, const QString& grpCode) {
    if (!DMF) throw std::runtime_error("no data module");
    StatementSlip slip;
    mw::Query qr_master;
    query(qr_master,
          {QStringLiteral("SELECT A.TRX_DATE, A.TRX_NUM, A.PUB_CODE, A.TOT_QTY, A.TOT_AMT, A.TOT_VAT, B.PUB_NAME, B.TAX_REG_NUM,"),
           QStringLiteral("       B.TEL_NUM1 AS PUB_TEL, B.FAX_NUM AS PUB_FAX, concat_ws(' ', B.ADDRESS1, B.ADDRESS2) AS ADDRESS,"),
           QStringLiteral("       B.REP_NAME, B.ACCO_NUMB, C.CUST_NAME, C.REGION, C.TEL_NUM1, C.COURSE_NO, A.COMMENTS, A.SAL_TYPE,"),
           QStringLiteral("       A.SEL_TYPE, A.DELI_GUBUN, A.ORD_TYPE,"),
           QStringLiteral("       concat(A.DELIVERY_NAME, '/', COALESCE(NULLIF(btrim(A.DELIVERY_TEL), ''), btrim(A.DELIVERY_HP)), '/',"),
           QStringLiteral("              btrim(A.DELIVERY_ADDR)) AS DELIVERY_STR,"),
           QStringLiteral("       substr(FN_LOOKUP_NAME('OUT_TYPE', A.OUT_TYPE, '2'), 1, 10) AS OUT_NAME,"),
           QStringLiteral("       substr(FN_LOOKUP_NAME('SAL_TYPE', A.SAL_TYPE, '2'), 1, 10) AS SAL_NAME"),
           QStringLiteral("  FROM DX_TRX_HDR A"),
           QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"),
           QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"),
           QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND A.CANCEL_YN = 'N' AND A.IN_GB = '1' AND A.COMP_YN = 'Y'"),
           QStringLiteral("   AND B.GRP_CODE = :GRP_CODE")},
          headerId, grpCode);
    // Nothing matched: the slip goes back without lines and without found being set, and the
    // second query is not run.
    if (qr_master.isEmpty()) return slip;
    StatementMaster& m = slip.master;
    auto s = [&](const char* f) { return qr_master.fieldByName(QString::fromLatin1(f)).asString(); };
    auto d = [&](const char* f) { return qr_master.fieldByName(QString::fromLatin1(f)).asFloat(); };
    m.found = true;
    m.trxDate = s("TRX_DATE");
    m.trxNum = s("TRX_NUM");
    m.pubCode = s("PUB_CODE");
    m.totQty = d("TOT_QTY");
    m.totAmt = d("TOT_AMT");
    m.totVat = d("TOT_VAT");
    m.pubName = s("PUB_NAME");
    m.taxRegNum = s("TAX_REG_NUM");
    m.pubTel = s("PUB_TEL");
    m.pubFax = s("PUB_FAX");
    m.address = s("ADDRESS");
    m.repName = s("REP_NAME");
    m.accoNumb = s("ACCO_NUMB");
    m.custName = s("CUST_NAME");
    m.region = s("REGION");
    m.telNum1 = s("TEL_NUM1");
    m.courseNo = s("COURSE_NO");
    m.comments = s("COMMENTS");
    m.salType = s("SAL_TYPE");
    m.selType = s("SEL_TYPE");
    m.deliGubun = s("DELI_GUBUN");
    m.ordType = s("ORD_TYPE");
    m.deliveryStr = s("DELIVERY_STR");
    m.outName = s("OUT_NAME");
    m.salName = s("SAL_NAME");

    // CHK_NUM reads bundle size, full bundles, loose copies: 45 copies in bundles of 20 give
    // "20:2:5". Without a bundle size the division is avoided and all copies count as loose,
    // "0:0:45". The goods row is matched on price as well as code, so it is the one for the price
    // on the slip line.
    mw::Query qr_print;
    // Picking order: characters 1-3 of the release location, then 6-7, then 5; then the name.
    query(qr_print,
          {QStringLiteral("SELECT A.QTY, A.PRICE, A.OUT_RATE, A.AMT, A.TAX_AMT, A.BIGO, B.BAR_CODE, B.BOOK_NAME,"),
           QStringLiteral("       B.BOOK_NAME AS BOOK_NAME2, B.RELE_LOC, substr(FN_KEEP_LOC(A.PUB_CODE, A.GOOD_CODE), 1, 20) AS KEEP_LOC,"),
           QStringLiteral("       B.QTY_A,"),
           QStringLiteral("       concat(COALESCE(B.BUNCH_NUM, 0), ':',"),
           QStringLiteral("              CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN 0 ELSE trunc(A.QTY / B.BUNCH_NUM) END, ':',"),
           QStringLiteral("              CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN A.QTY ELSE mod(A.QTY, B.BUNCH_NUM) END) AS CHK_NUM,"),
           QStringLiteral("       to_char(COALESCE(B.QTY_A, 0), 'FM999,999') || '/' ||"),
           QStringLiteral("       to_char(COALESCE(B.QTY_B, 0) - COALESCE(B.QTY_D, 0), 'FM999,999') AS CHK_STQTY"),
           QStringLiteral("  FROM DX_TRX_DTL A"),
           QStringLiteral("  JOIN DX_GOOD_MST_VIEW B ON B.GOOD_CODE = A.GOOD_CODE AND B.PUB_CODE = A.PUB_CODE AND B.PRICE = A.PRICE"),
           QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND A.CANCEL_YN = 'N'"),
           QStringLiteral(" ORDER BY substr(B.RELE_LOC, 1, 3), substr(B.RELE_LOC, 6, 2), substr(B.RELE_LOC, 5, 1), B.BOOK_NAME")},
          headerId, grpCode);
    // Lines are stored in the order of the query, and DrawStatement breaks pages in that same
    // order, so the sorting also decides which page a book is on.
    for (qr_print.first(); !qr_print.eof(); qr_print.next()) {
        auto ls = [&](const char* f) { return qr_print.fieldByName(QString::fromLatin1(f)).asString(); };
        auto ld = [&](const char* f) { return qr_print.fieldByName(QString::fromLatin1(f)).asFloat(); };
        StatementLine l;
        l.qty = ld("QTY");
        l.price = ld("PRICE");
        l.outRate = ld("OUT_RATE");
        l.amt = ld("AMT");
        l.taxAmt = ld("TAX_AMT");
        l.bigo = ls("BIGO");
        l.barCode = ls("BAR_CODE");
        l.bookName = ls("BOOK_NAME");
        l.bookName2 = ls("BOOK_NAME2");
        l.releLoc = ls("RELE_LOC");
        l.keepLoc = ls("KEEP_LOC");
        l.qtyA = ld("QTY_A");
        l.chkNum = ls("CHK_NUM");
        l.chkStqty = ls("CHK_STQTY");
        slip.lines.push_back(std::move(l));
    }
    return slip;
}

// Draws the whole slip on the canvas and calls newPage between sheets, which leaves the caller to
// decide what a new sheet is. The canvas must already have its mapping mode and origin.
void DrawStatement(PrintCanvas& canvas, const StatementSlip& slip, const StatementRun& run,
                   const std::function<void()>& newPage) {
    // A slip with a total quantity of 0, such as one that was not found, draws nothing.
    if (slip.master.totQty == 0) return;
    Painter p{canvas};
    const int pages = StatementPageCount(int(slip.lines.size()));
    int page = 1, n = 0;
    double sumQty = 0, sumAmt = 0;
    header(p, slip, run, page, pages);
    for (const StatementLine& l : slip.lines) {
        // The break waits until another line is there to draw. A slip that exactly fills a page
        // therefore ends with the closing foot on it, not with an extra page without lines.
        if (n == kStatementLinesPerPage) {
            foot(p, slip, run, false, n, sumQty, sumAmt);
            newPage();
            // Reset after the foot has used them, since they are sums per page.
            sumQty = sumAmt = 0;
            header(p, slip, run, ++page, pages);
            n = 0;
        }
        line(p, n, l);
        sumQty += l.qty;
        sumAmt += l.amt;
        ++n;
    }
    foot(p, slip, run, true, n, sumQty, sumAmt);
}

void PrintStatementSlip(QPrinter& printer, const StatementSlip& slip, const StatementRun& run) {
    printer.setPageOrientation(QPageLayout::Portrait);
    CanvasPrintJob job(printer);
    PrintCanvas& canvas = job.canvas();
    // The coordinates of the drawing are in this mode's units, tenths of a millimetre, with
    // negative heights running down the sheet. It has to be set before the origin, which is placed
    // in the same system.
    const PrintCanvas::MapMode oldMap = canvas.setMapMode(PrintCanvas::LoMetricMode);
    QPoint oldOrg;
    SetPrinterOrigin(canvas, kStatementOrigin, oldOrg);
    try {
        // Page breaks go to the job, which is declared above and so outlives the drawing.
        DrawStatement(canvas, slip, run, [&job] { job.newPage(); });
    } catch (...) {
        // On an exception the canvas gets its old origin and mode back while the job still exists;
        // the exception then goes on to the caller.
        canvas.setWindowOrigin(oldOrg);
        canvas.setMapMode(oldMap);
        throw;
    }
    canvas.setWindowOrigin(oldOrg);
    canvas.setMapMode(oldMap);
}

} // namespace dx::outbound
