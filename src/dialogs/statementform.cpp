/*
 * Lays out a two-copy A4 statement once, then refills and outputs it page by page.
 * PrintStatementForm cuts the global SalePaperList into row ranges with StatementFormPages, puts
 * each range on one TPBR0030F and has QuickRep1BeforePrint write the texts before the page goes to
 * a printer, a PDF file or a callback. Labels are made in the constructor and found again by name,
 * so the names used in buildCopy and in the fill must agree. The running totals live in the form
 * and grow with each fill, so every page has to be filled once and in order. ReadStatementRows
 * turns a query into the rows a caller can put in the list.
 */
#include "dialogs/statementform.h"

#include "core/dmf.h"
#include "platform/formatfloat.h"
#include "platform/middleware/query.h"
#include "platform/report/pdfblanks.h"
#include "platform/report/printers.h"

#include <QPainter>
#include <QPrinter>
#include <optional>
#include <stdexcept>

namespace dx {

namespace {
namespace text {
const QString title = QStringLiteral("거 래 명 세 서");
const QString supplierCopy = QStringLiteral("(공급자  보관용)");
const QString receiverCopy = QStringLiteral("(공급받는자  보관용)");
} // namespace text

const QString kFont = QStringLiteral("굴림");
const QString kQty = QStringLiteral("#,##0");
// Unlike kQty this pattern has no compulsory 0 digit, so the two treat a zero differently; keep
// them apart.
const QString kVat = QStringLiteral("#,###");
const QColor kShade(0xF2, 0xF2, 0xF2);

constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentreMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The line table of one copy, millimetres on the page.
constexpr double kLeftEdge = 8;
// The table is 202 - 8 = 194 mm wide, and the widths in kColumns add up to the same 194. Widening
// one column means narrowing another, or the cells leave the frame.
constexpr double kRightEdge = 202;
// Measured from a copy's top, the table ends at 49 + 5.5 + 14 * 4.6 + 2 * 5.2 = 129.3 mm and the
// signature boxes at 137.8. The upper copy thus ends at 143.8, above the cut line, and the lower
// one at 291.8 on a 297 mm sheet, which leaves little room for taller rows.
constexpr double kTableTop = 49;   // from the copy's top
constexpr double kHeadHeight = 5.5;
constexpr double kSlotHeight = 4.6;
constexpr double kTotalHeight = 5.2;
// The copies' tops; the cut line lies between them.
constexpr double kUpperTop = 6;
constexpr double kLowerTop = 154;
constexpr double kCutLine = 148.5;

// family is the middle part of a cell's label name: copy prefix, family, slot number, as in
// "A_PRICE3". It is a key and need not describe the content; the AUTHOR cells, for example,
// receive the barcode.
struct Column {
    const char* family;
    const char* head;
    double width;
    Qt::Alignment align;
    double points;
};
// The order matters beyond the look: buildCopy addresses columns 6, 7 and 8 by index to place the
// quantity, amount and tax totals.
const Column kColumns[] = {
    {"Qr_No", "NO", 8, kCentreMiddle, 8},
    {"G_FULLNAME", "도              서             명", 60, kLeftMiddle, 8},
    {"AUTHOR", "바 코 드", 28, kCentreMiddle, 8},
    {"PRICE", "정      가", 15, kRight, 9},
    {"RET_RATE", "%", 9, kCentreMiddle, 9},
    {"RET_PRICE", "단     가", 15, kRight, 9},
    {"RET_NUM", "수량", 12, kRight, 9},
    {"RET_AMT", "금       액", 26, kRight, 9},
    {"VAT_AMT", "부 가 세", 21, kRight, 9},
};

// Adds the widths of the columns before c to the table's left edge: column 0 starts at 8 and
// column 6 at 8 + 8 + 60 + 28 + 15 + 9 + 15 = 143.
double columnLeft(int c) {
    double x = kLeftEdge;
    for (int i = 0; i < c; ++i) x += kColumns[i].width;
    return x;
}

// A title printed underlined: the report's labels have no underline of their own.
void drawUnderlined(QPainter& painter, const ReportLabel& label, const QRectF& rect, QString& value) {
    QFont f = label.font();
    f.setUnderline(true);
    painter.setFont(f);
    painter.setPen(label.fontColor);
    painter.drawText(rect, int(label.alignment) | Qt::TextSingleLine, value);
    // value is the caller's string; emptying it leaves no text to be drawn a second time over the
    // underlined one.
    value.clear();
}

// The dotted cut line between the two copies.
void drawCutLine(QPainter& painter, const ReportLabel&, const QRectF& rect, QString& value) {
    QPen pen(Qt::black, mm(0.2), Qt::DotLine);
    painter.setPen(pen);
    // Drawn through the middle of the label's rectangle, which build() places 1 mm above and below
    // kCutLine, so the line falls exactly on 148.5 mm.
    painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
    value.clear();
}

QString amount(double v) {
    return FormatFloat(kQty, v);
}
QString vat(double v) {
    return FormatFloat(kVat, v);
}

} // namespace

TPBR0030F::TPBR0030F() {
    // Paper and band have the same size, so one band takes the whole sheet and label positions
    // count from the paper's corner.
    QuickRep1.paperMm = QSizeF(210, 297);
    QuickRep1.bandMm = QSizeF(210, 297);
    build();
}

// Adds a label to QuickRep1 and, when it has a name, files the pointer in byName_ for set() and
// label(). The form doesn't own the label, and it relies on the pointer staying good while more
// labels are added. A second label under the same name would replace the first in the index, and
// the first would no longer be filled.
ReportLabel* TPBR0030F::put(const QString& name, QRectF rect, double points, bool bold, Qt::Alignment align,
                            const QString& caption) {
    ReportLabel l;
    l.name = name;
    l.rectMm = rect;
    l.caption = caption;
    l.fontFamily = kFont;
    l.fontPoints = points;
    l.bold = bold;
    l.alignment = align;
    ReportLabel* p = QuickRep1.addLabel(std::move(l));
    if (!name.isEmpty()) byName_.insert(name, p);
    return p;
}

ReportLabel* TPBR0030F::label(const QString& name) const {
    return byName_.value(name, nullptr);
}

void TPBR0030F::set(const QString& name, const QString& value) {
    // A name that was not registered is passed over silently, so a mistyped name shows up as an
    // empty spot on the paper and not as an error.
    if (ReportLabel* l = label(name)) l->caption = value;
}

void TPBR0030F::build() {
    buildCopy(QStringLiteral("A_"), kUpperTop, text::supplierCopy);
    buildCopy(QStringLiteral("B_"), kLowerTop, text::receiverCopy);
    ReportLabel* cut = put({}, QRectF(2, kCutLine - 1, 206, 2), 9, false, kLeftMiddle, QStringLiteral("-"));
    cut->onPrint = drawCutLine;
}

// Builds one copy at the given top. Most names get the prefix p, but the title, barcode, contact
// and page labels have separate fixed names for the upper and lower copy, picked by upper; the
// fill has to address those one by one.
void TPBR0030F::buildCopy(const QString& p, double top, const QString& keepCaption) {
    FormReport& r = QuickRep1;
    const bool upper = p == u"A_";
    const auto n = [&p](const char* name) { return p + QString::fromLatin1(name); };

    // Shading of the odd slots goes first, so the text and the table's lines stay above it.
    const double slotsTop = top + kTableTop + kHeadHeight;
    // Shades slots 1, 3, 5 up to 13. The 0.15 mm inset on each side keeps the grey off the grid
    // lines.
    for (int s = 1; s <= kSlots; s += 2)
        put({}, QRectF(kLeftEdge + 0.15, slotsTop + (s - 1) * kSlotHeight + 0.15, kRightEdge - kLeftEdge - 0.3,
                       kSlotHeight - 0.3), 9, false, kLeftMiddle)
            ->color = kShade;

    // Title, barcode and the copy's caption.
    ReportLabel* title = put(upper ? QStringLiteral("QRLabel1") : QStringLiteral("QRLabel27"),
                             QRectF(60, top, 90, 10), 20, true, kCentreMiddle, text::title);
    // The hook receives the caption at print time, so a title changed by SetTitle is underlined
    // too.
    title->onPrint = drawUnderlined;
    (upper ? QRLabel1 : QRLabel27) = title;
    put(n("KEEP"), QRectF(150, top + 4, 52, 5), 9, false, kCentreMiddle, keepCaption);
    ReportBarcode* code = r.addBarcode({upper ? QStringLiteral("QrBarcode1") : QStringLiteral("QrBarcode2"),
                                        QRectF(kLeftEdge, top, 48, 9), {}, 0, true});
    (upper ? QrBarcode1 : QrBarcode2) = code;

    // Left block: date, number, partner, contact, note, page.
    const double y = top + 13;
    // Year, month and day are separate labels because the printed words for them stand between the
    // figures; the fill cuts the date string into the same three parts.
    put(n("YYYY"), QRectF(kLeftEdge, y, 12, 5), 10, true, kRight);
    put({}, QRectF(kLeftEdge + 12, y, 6, 5), 10, false, kCentreMiddle, QStringLiteral("년"));
    put(n("MM"), QRectF(kLeftEdge + 18, y, 7, 5), 10, true, kRight);
    put({}, QRectF(kLeftEdge + 25, y, 6, 5), 10, false, kCentreMiddle, QStringLiteral("월"));
    put(n("DD"), QRectF(kLeftEdge + 31, y, 7, 5), 10, true, kRight);
    put({}, QRectF(kLeftEdge + 38, y, 6, 5), 10, false, kCentreMiddle, QStringLiteral("일"));
    put({}, QRectF(kLeftEdge, y + 6, 14, 5), 9, false, kLeftMiddle, QStringLiteral("NO."));
    put(n("RET_NO"), QRectF(kLeftEdge + 14, y + 6, 78, 5), 10, true, kLeftMiddle);
    put({}, QRectF(kLeftEdge, y + 12, 14, 5), 9, false, kLeftMiddle, QStringLiteral("상   호:"));
    put(n("PCH_NAME"), QRectF(kLeftEdge + 14, y + 12, 78, 5), 11, true, kLeftMiddle);
    put(upper ? QStringLiteral("QRLabel57") : QStringLiteral("QRLabel59"), QRectF(kLeftEdge + 14, y + 18, 78, 4.5),
        8, false, kLeftMiddle);
    // Sits to the left of the contact line; the fill empties both this label and its twin in the
    // other copy.
    put(upper ? QStringLiteral("QRLabel58") : QStringLiteral("QRLabel60"), QRectF(kLeftEdge, y + 18, 14, 4.5), 8,
        false, kLeftMiddle);
    put({}, QRectF(kLeftEdge, y + 23.5, 14, 5), 9, false, kLeftMiddle, QStringLiteral("비   고: "));
    put(n("COMMENTS"), QRectF(kLeftEdge + 14, y + 23.5, 78, 5), 9, false, kLeftMiddle);
    put({}, QRectF(kLeftEdge, y + 29.5, 14, 5), 9, false, kLeftMiddle, QStringLiteral("Page : "));
    put(upper ? QStringLiteral("ql_page") : QStringLiteral("ql_page1"), QRectF(kLeftEdge + 14, y + 29.5, 30, 5), 9,
        true, kLeftMiddle);

    // Right block: the supplier.
    const double bx = 104;
    // The frame runs from top + 12 to top + 47, which leaves 2 mm to the table at top + 49.
    r.addFrame(QRectF(bx, y - 1, kRightEdge - bx, 35));
    put(n("Com_nm_lbl"), QRectF(bx + 2, y, kRightEdge - bx - 4, 7), 14, true, kCentreMiddle);
    put(n("Com_Addr_lbl"), QRectF(bx + 2, y + 7.5, kRightEdge - bx - 4, 4.5), 8, false, kLeftMiddle);
    const struct {
        const char* caption;
        const char* value;
    } rows[] = {{"사업자등록번호:", "Bus_nm_lbl"},
                {"대          표", "Pre_nm_lbl"},
                {"전          화", "Tel_no_lbl"},
                {"F     A     X", "Fax_no_lbl"}};
    for (int i = 0; i < 4; ++i) {
        // The fourth row starts at y + 12.5 + 3 * 5.3 = y + 28.4 and ends at y + 33.4, just inside
        // the frame's lower edge at y + 34. A fifth row would need a taller frame.
        const double ry = y + 12.5 + i * 5.3;
        put({}, QRectF(bx + 2, ry, 28, 5), 9, false, kLeftMiddle, QString::fromUtf8(rows[i].caption));
        put(n(rows[i].value), QRectF(bx + 31, ry, kRightEdge - bx - 33, 5), 9, true, kLeftMiddle);
    }

    // The line table: heads, 14 slots, subtotal and running total.
    const double tableTop = top + kTableTop;
    // For the upper copy the slots start at 60.5, the totals at 60.5 + 64.4 = 124.9, and the table
    // ends at 135.3.
    const double totalsTop = slotsTop + kSlots * kSlotHeight;
    const double tableBottom = totalsTop + 2 * kTotalHeight;
    r.addFrame(QRectF(kLeftEdge, tableTop, kRightEdge - kLeftEdge, tableBottom - tableTop));
    r.addLine({kLeftEdge, slotsTop}, {kRightEdge, slotsTop});
    r.addLine({kLeftEdge, totalsTop}, {kRightEdge, totalsTop});
    r.addLine({kLeftEdge, totalsTop + kTotalHeight}, {kRightEdge, totalsTop + kTotalHeight});
    // Draws the 13 lines between slots; the edges above the first and below the last slot are
    // already drawn.
    for (int s = 1; s < kSlots; ++s)
        r.addLine({kLeftEdge, slotsTop + s * kSlotHeight}, {kRightEdge, slotsTop + s * kSlotHeight});
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        const Column& col = kColumns[c];
        const double x = columnLeft(c);
        // The totals rows keep their word cell whole up to the quantity column.
        if (c > 0) r.addLine({x, tableTop}, {x, c >= 6 ? tableBottom : totalsTop});
        put({}, QRectF(x, tableTop, col.width, kHeadHeight), 9, true, kCentreMiddle, QString::fromUtf8(col.head));
        // Each cell is 0.6 mm narrower than its column on both sides, so right-aligned figures
        // don't touch the vertical lines.
        for (int s = 1; s <= kSlots; ++s)
            put(n(col.family) + QString::number(s),
                QRectF(x + 0.6, slotsTop + (s - 1) * kSlotHeight, col.width - 1.2, kSlotHeight), col.points, false,
                col.align);
    }
    const double wordsRight = columnLeft(6);
    const struct {
        const char* first;
        const char* second;
        const char* qty;
        const char* amt;
        const char* vat;
    } totals[] = {{"소", "계", "Qr_Tot_No", "Qr_Tot_RetAmt", "Qr_Tot_VatAmt"},
                  {"누", "계", "Total_No", "Total_RetAmt", "Total_VatAmt"}};
    for (int i = 0; i < 2; ++i) {
        const double ty = totalsTop + i * kTotalHeight;
        // The word cell spans 8 to 143 mm, so a quarter is 33.75; the two syllables are centred at
        // one and three quarters, 41.75 and 109.25, to look spread over the cell.
        const double quarter = (wordsRight - kLeftEdge) / 4;
        put({}, QRectF(kLeftEdge + quarter - 5, ty, 10, kTotalHeight), 10, true, kCentreMiddle,
            QString::fromUtf8(totals[i].first));
        put({}, QRectF(kLeftEdge + 3 * quarter - 5, ty, 10, kTotalHeight), 10, true, kCentreMiddle,
            QString::fromUtf8(totals[i].second));
        put(n(totals[i].qty), QRectF(columnLeft(6) + 0.6, ty, kColumns[6].width - 1.2, kTotalHeight), 9, true, kRight);
        put(n(totals[i].amt), QRectF(columnLeft(7) + 0.6, ty, kColumns[7].width - 1.2, kTotalHeight), 9, true, kRight);
        put(n(totals[i].vat), QRectF(columnLeft(8) + 0.6, ty, kColumns[8].width - 1.2, kTotalHeight), 9, true, kRight);
    }

    // The account line and the signature boxes under the table.
    const double sy = tableBottom + 1.5;
    // Ends at 102 mm, 2 mm before the signature boxes begin at bx.
    put(n("ACCO_NUMB"), QRectF(kLeftEdge, sy + 1, 94, 5), 9, true, kLeftMiddle);
    const char* signs[] = {"인   수   인", "검   수   인", "결       재", "비  고"};
    // Each box is (202 - 104) / 4 = 24.5 mm wide; the caption takes 13, which leaves 11.5 for the
    // signature.
    const double signWidth = (kRightEdge - bx) / 4;
    for (int i = 0; i < 4; ++i) {
        const double x = bx + i * signWidth;
        r.addFrame(QRectF(x, sy, signWidth, 7));
        put({}, QRectF(x, sy, 13, 7), 7, false, kCentreMiddle, QString::fromUtf8(signs[i]));
        r.addLine({x + 13, sy}, {x + 13, sy + 7});
    }
}

// One call lasts for the whole run, since the page fill doesn't touch the titles.
void TPBR0030F::SetTitle(const QString& title) {
    QRLabel1->caption = title;
    QRLabel27->caption = title;
}

// Without a data module or a matching publisher the result is a Supplier with empty strings, so
// the statement still prints, with a blank supplier block.
TPBR0030F::Supplier TPBR0030F::ReadSupplier(const QString& pubCode) {
    Supplier s;
    if (!DMF) return s;
    mw::Query q(&DMF->Request1);
    // The tax number is stored as plain digits and split 3-2-5, so 1234567890 prints as
    // 123-45-67890. The CASE is there because joining with a null ADDRESS2 gives null in standard
    // SQL and would lose the first part as well.
    q.setSql(QStringLiteral(
        "SELECT PUB_NAME, REP_NAME, TEL_NUM1, FAX_NUM, ACCO_NUMB,"
        "       CASE WHEN ADDRESS2 IS NULL THEN ADDRESS1 ELSE ADDRESS1 || ' ' || ADDRESS2 END ADDRESS,"
        "       SUBSTR(TAX_REG_NUM, 1, 3) || '-' || SUBSTR(TAX_REG_NUM, 4, 2) || '-' || SUBSTR(TAX_REG_NUM, 6, 5) TAX_NUM"
        "  FROM DX_PUB_MST WHERE PUB_CODE = :PUB_CODE"));
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.open();
    if (q.isEmpty()) return s;
    q.first();
    auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    s.name = f("PUB_NAME");
    s.rep = f("REP_NAME");
    s.tel = f("TEL_NUM1");
    s.fax = f("FAX_NUM");
    s.account = f("ACCO_NUMB");
    s.address = f("ADDRESS");
    s.taxNum = f("TAX_NUM");
    return s;
}

QString StatementBarcode(const QString& saleNo, int page) {
    // Works on a copy because remove() changes the string in place. Number "123-0045" on page 2
    // gives "12300452", so each page of a document has its own code.
    return QString(saleNo).remove(u'-') + QString::number(page);
}

// Trimming serves only to tell whether a number is blank; what gets printed is the value as it
// came. Two blanks separate the parts.
QString StatementContactLine(const QString& tel, const QString& fax) {
    QString line;
    if (!tel.trimmed().isEmpty()) line = QStringLiteral("Tel. ") + tel;
    if (!fax.trimmed().isEmpty()) line += QStringLiteral("  Fax. ") + fax;
    return line;
}

void TPBR0030F::QuickRep1BeforePrint() {
    // Labels keep their text between pages, so every cell of both copies is emptied first.
    // Otherwise a short last page would still show lines of the page before it below its own.
    const QString copies[] = {QStringLiteral("A_"), QStringLiteral("B_")};
    for (const QString& p : copies)
        for (const Column& col : kColumns)
            for (int s = 1; s <= kSlots; ++s) set(p + QString::fromLatin1(col.family) + QString::number(s), {});

    // The header data come from the first row of the whole list, not of this page, so each page
    // carries the same header. An empty list gives a default row.
    const TrSale_Paper head = SalePaperList.empty() ? TrSale_Paper{} : SalePaperList.front();
    const Supplier sup = ReadSupplier(head.PUB_CODE);
    for (const QString& p : copies) {
        set(p + QStringLiteral("Com_nm_lbl"), sup.name);
        set(p + QStringLiteral("Bus_nm_lbl"), sup.taxNum);
        set(p + QStringLiteral("Pre_nm_lbl"), sup.rep);
        set(p + QStringLiteral("Com_Addr_lbl"), sup.address);
        set(p + QStringLiteral("Tel_no_lbl"), sup.tel);
        set(p + QStringLiteral("Fax_no_lbl"), sup.fax);
        set(p + QStringLiteral("ACCO_NUMB"),
            sup.account.trimmed().isEmpty() ? QString() : QStringLiteral("계좌번호 : ") + sup.account);
    }

    double qty = 0, amt = 0, tax = 0;
    // The range is clamped to the list and to the slots. With 30 rows page 3 has prt_Min 28 and
    // prt_Max 29, so k runs over 28 and 29 and fills slots 1 and 2. The initial prt_Max of -1
    // prints no lines.
    const int last = qMin(prt_Max, int(SalePaperList.size()) - 1);
    for (int k = qMax(prt_Min, 0), c = 1; k <= last && c <= kSlots; ++k, ++c) {
        const TrSale_Paper& row = SalePaperList[size_t(k)];
        const QString slot = QString::number(c);
        for (const QString& p : copies) {
            set(p + QStringLiteral("Qr_No") + slot, row.Qr_No);
            set(p + QStringLiteral("G_FULLNAME") + slot, row.G_FULLNAME);
            set(p + QStringLiteral("AUTHOR") + slot, row.BAR_CODE);
            set(p + QStringLiteral("PRICE") + slot, amount(row.PRICE));
            set(p + QStringLiteral("RET_RATE") + slot, amount(row.OUT_RATE));
            set(p + QStringLiteral("RET_PRICE") + slot, amount(row.OUT_PRICE));
            set(p + QStringLiteral("RET_NUM") + slot, amount(row.SALE_NUM));
            set(p + QStringLiteral("RET_AMT") + slot, amount(row.SALE_AMT));
            set(p + QStringLiteral("VAT_AMT") + slot, vat(row.VAT_AMT));
        }
        qty += row.SALE_NUM;
        amt += row.SALE_AMT;
        tax += row.VAT_AMT;
    }
    // Added on every call, so filling the same page twice, for instance by Print() and then
    // PrintOn(), counts its rows twice in the document's totals.
    hap_qty += qty;
    hap_amt += amt;
    hap_vat += tax;

    // Only the page marked "Y" shows the running totals; on the others those cells are set to
    // blank. The flag comes from the caller and isn't checked against the page numbers.
    const bool lastPage = Tot_gub == u"Y";
    const QString contact = StatementContactLine(head.Tel_No, head.Fax_No);
    const QString page = QString::number(prt_cpage) + QStringLiteral(" / ") + QString::number(prt_tPage);
    // The date labels take characters 0 to 3, 4 to 5 and 6 to 7 of SALE_Date, so it must arrive as
    // YYYYMMDD without separators. mid() past the end yields an empty string, so a missing date
    // prints blank.
    for (const QString& p : copies) {
        set(p + QStringLiteral("Qr_Tot_No"), amount(qty));
        set(p + QStringLiteral("Qr_Tot_RetAmt"), amount(amt));
        set(p + QStringLiteral("Qr_Tot_VatAmt"), vat(tax));
        set(p + QStringLiteral("Total_No"), lastPage ? amount(hap_qty) : QString());
        set(p + QStringLiteral("Total_RetAmt"), lastPage ? amount(hap_amt) : QString());
        set(p + QStringLiteral("Total_VatAmt"), lastPage ? vat(hap_vat) : QString());
        set(p + QStringLiteral("YYYY"), head.SALE_Date.mid(0, 4));
        set(p + QStringLiteral("MM"), head.SALE_Date.mid(4, 2));
        set(p + QStringLiteral("DD"), head.SALE_Date.mid(6, 2));
        set(p + QStringLiteral("RET_NO"), head.SALE_no);
        set(p + QStringLiteral("PCH_NAME"), head.CUST_Name);
        set(p + QStringLiteral("COMMENTS"), head.SLIP_BIGO);
    }
    set(QStringLiteral("ql_page"), page);
    set(QStringLiteral("ql_page1"), page);
    set(QStringLiteral("QRLabel57"), contact);
    set(QStringLiteral("QRLabel59"), contact);
    set(QStringLiteral("QRLabel58"), {});
    set(QStringLiteral("QRLabel60"), {});
    const QString code = StatementBarcode(head.SALE_no, prt_cpage);
    QrBarcode1->text = code;
    QrBarcode2->text = code;
}

void TPBR0030F::Print() {
    QuickRep1BeforePrint();
    QuickRep1.Print();
}

void TPBR0030F::PrintOn(QPrinter& printer) {
    QuickRep1BeforePrint();
    QuickRep1.PrintOn(printer);
}

// Splits the rows into inclusive index ranges: 30 rows give 0-13, 14-27 and 28-29, while 28 rows
// give two full pages and no empty third. No rows give no pages.
std::vector<StatementFormPage> StatementFormPages(int rows) {
    std::vector<StatementFormPage> pages;
    if (rows <= 0) return pages;
    const int k = TPBR0030F::kSlots;
    const int total = rows / k + (rows % k != 0 ? 1 : 0);
    for (int p = 0; p < total; ++p) {
        StatementFormPage s;
        const bool last = p == total - 1;
        s.prtMin = k * p;
        s.prtMax = last && rows % k != 0 ? k * p + rows % k - 1 : k * p + k - 1;
        s.totGub = last ? QStringLiteral("Y") : QStringLiteral("N");
        s.cpage = p + 1;
        pages.push_back(s);
    }
    return pages;
}

// Unlike ReadSupplier this throws without a data module, so a caller can tell that case from a
// document without lines.
StatementRows ReadStatementRows(const QString& sql, const QString& headerId, const QString& dateColumn) {
    StatementRows out;
    if (!DMF) throw std::runtime_error("no data module");
    mw::Query& q = DMF->qr_temp;
    // qr_temp is shared through the data module, so its old SQL and parameters are dropped before
    // the new ones go in. A caller must not be in the middle of reading from it.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(sql);
    q.addParam(QStringLiteral("HEADER_ID"), headerId);
    q.open();
    int i = 0;
    for (q.first(); !q.eof(); q.next()) {
        auto s = [&](const QString& f) { return q.fieldByName(f).asString(); };
        auto n = [&](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asFloat(); };
        // Takes the first non-empty status met; later rows don't change it.
        if (out.compYn.isEmpty()) out.compYn = s(QStringLiteral("COMP_YN"));
        TrSale_Paper p;
        // Lines are numbered 1, 2, 3 in the order the query returns them, whatever LINE_NUM says,
        // so the query's ORDER BY decides the printed numbers.
        p.Qr_No = QString::number(++i);
        p.SALE_no = s(QStringLiteral("SLIP_NUM"));
        p.G_FULLNAME = s(QStringLiteral("BOOK_NAME"));
        p.BAR_CODE = s(QStringLiteral("BAR_CODE"));
        p.PRICE = n("PRICE");
        p.OUT_RATE = n("OUT_RATE");
        p.OUT_PRICE = n("OUT_PRICE");
        p.SALE_NUM = n("QTY");
        p.SALE_AMT = n("AMT");
        p.VAT_AMT = n("TAX_AMT");
        p.SALE_Date = s(dateColumn);
        p.CUST_Name = s(QStringLiteral("CUST_NAME"));
        p.Tel_No = s(QStringLiteral("TEL_NUM1"));
        p.Fax_No = s(QStringLiteral("FAX"));
        p.SLIP_BIGO = s(QStringLiteral("COMMENTS"));
        p.PUB_CODE = s(QStringLiteral("PUB_CODE"));
        out.rows.push_back(p);
    }
    q.close();
    return out;
}

void PrintStatementForm(int printerIndex, const QString& title,
                        const std::function<void(TPBR0030F& form)>& printPage) {
    TPBR0030F form;
    form.QuickRep1.PrinterIndex = printerIndex;
    form.hap_qty = 0;
    form.hap_amt = 0;
    if (!title.isEmpty()) form.SetTitle(title);
    // With an empty SalePaperList there are no pages, the loop below does not run and nothing is
    // printed.
    const auto pages = StatementFormPages(int(SalePaperList.size()));
    form.prt_tPage = int(pages.size());
    // Into a PDF file the statement's pages go as one file, as they come out of a printer as one
    // stack.
    std::optional<QPrinter> file;
    // Declared after file so that it is destroyed first: if a page throws, the painter ends before
    // the printer it draws on goes away.
    QPainter painter;
    // A callback takes precedence: when printPage is given no file is opened, even if the index
    // stands for one.
    if (!printPage && isFileDestination(printerIndex)) {
        file.emplace(QPrinter::HighResolution);
        selectPrinterByIndex(*file, printerIndex);
        // The layout is measured from the paper's edge, so the printer's origin must be the
        // sheet's corner and not the margin.
        file->setFullPage(true);
    }
    bool first = true;
    for (const StatementFormPage& p : pages) {
        form.prt_Min = p.prtMin;
        form.prt_Max = p.prtMax;
        form.prt_cpage = p.cpage;
        form.Tot_gub = p.totGub;
        if (printPage) {
            form.QuickRep1BeforePrint();
            printPage(form);
        } else if (file) {
            form.QuickRep1BeforePrint();
            file->setPageLayout(pageLayoutForMm(form.QuickRep1.pageSizeMm()));
            // begin() opens the document and its first page, so it runs once; later statement
            // pages only start a new sheet in the same file.
            if (first) {
                if (!painter.begin(&*file)) throwCannotPrint(file->outputFileName());
            } else {
                file->newPage();
            }
            for (int i = 0; i < form.QuickRep1.pageCount(); ++i) {
                if (i > 0) file->newPage();
                renderReportPage(form.QuickRep1, painter, i);
            }
        } else {
            // Print() fills the page itself; calling QuickRep1BeforePrint here as well would
            // double the running totals.
            form.Print();
        }
        first = false;
    }
    // The painter is active only if the file branch drew a page. end() completes the PDF, so the
    // step that works on the finished file has to follow it.
    if (painter.isActive()) {
        painter.end();
        restorePrintedPdfBlanks(*file);
    }
}

} // namespace dx
