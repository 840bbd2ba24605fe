/*
 * Builds the publisher's bill as a banded A4 report: a header band with the daily table's
 * captions, one detail band per day line, and a summary band with the charges, totals and closing
 * lines. The three draw callbacks share one private copy of the input, so they can run after the
 * builder has returned. The caption, field and width lists of the daily table match by position,
 * and a change to one must be carried to the others. Charges are looked up by field name in the
 * bill row; subtotals and totals arrive there ready and are not summed here.
 */
#include "reports/billreport.h"
#include "reports/reportforms.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace dx {

namespace {

using reportforms::kFace;

// "#,###": whole numbers with separators, zero as an empty cell.
using reportforms::blankZero;

// "#,##0" and "#,##0.##".
QString amount(const QVariant& v) {
    // The English locale fixes the comma as separator whatever the system's language. Decimals are
    // rounded away, and an absent field, an invalid QVariant, counts as 0 and prints "0".
    return QLocale(QLocale::English).toString(v.toDouble(), 'f', 0);
}

// Formats with two decimals, then strips from the right: 1234.5 gives "1,234.50" and ends as
// "1,234.5"; 100 goes "100.00", "100.0", "100.", "100".
QString rate(const QVariant& v) {
    QString s = QLocale(QLocale::English).toString(v.toDouble(), 'f', 2);
    // The test for a point ends the stripping once the decimals are gone; without it "100" would
    // go on to "1".
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

// The daily table: the day column and fourteen figures over 190 mm, the last (the stock's worth,
// eight digits in bold) wider than the copies (six digits in bold).
constexpr double kDayCol = 14;
// Must stay the width of the last column alone, since figureLeft steps by kFigureCol up to that
// column's left edge.
constexpr double kAmountCol = 17;
// The remaining width shared by the thirteen equal columns: (190 - 14 - 17) / 13, about 12.23 mm.
constexpr double kFigureCol = (190.0 - kDayCol - kAmountCol) / 13;

// Left edge of figure column i in millimetres from the table's left: 14 for the first, 14 + 13 *
// 12.23 = 173 for the last, whose 17 mm then end at 190.
double figureLeft(size_t i) { return kDayCol + kFigureCol * double(i); }

// A text in its cell; a text wider than the cell is drawn smaller rather than cut.
void drawFitted(QPainter& p, const QRectF& cell, Qt::Alignment align, const QString& text) {
    // Kept for two uses: the lower limit of the shrinking and the font put back at the end. The
    // loop needs a font with a pixel size; one set in points reports -1 and would be drawn
    // unshrunk. With size 25 the limit is 25 / 2 = 12 in whole numbers, and the loop stops there
    // even if the text is still wider.
    const QFont base = p.font();
    QFont f = base;
    // Report fonts are sized in report units (a tenth of a millimetre): a unit at a time, down to
    // half the size.
    while (QFontMetricsF(f).horizontalAdvance(text) > cell.width() && f.pixelSize() > base.pixelSize() / 2)
        f.setPixelSize(f.pixelSize() - 1);
    // The reduced font applies to this text alone; restoring the base font lets the next cell
    // start again at full size.
    p.setFont(f);
    p.drawText(cell, align | Qt::AlignVCenter, text);
    p.setFont(base);
}

// A figure right-aligned in its cell.
void drawFigure(QPainter& p, const QRectF& cell, const QString& text) {
    // The cell passed in should already be narrowed by the caller's right padding, because the
    // fitting measures against its full width.
    drawFitted(p, cell, Qt::AlignRight, text);
}

} // namespace

// Fourteen widths that sum to 13 * 12.23 + 17 = 176 mm, which with the 14 mm day column fills the
// 190 mm table.
std::vector<double> BillDayColumnWidthsMm() {
    std::vector<double> w(14, kFigureCol);
    w.back() = kAmountCol;
    return w;
}

// Built once on the first call and returned by reference. The header loop takes its column count
// from this list and indexes the widths with it, so it must not grow past fourteen entries unless
// the widths grow too.
const std::vector<QString>& BillDayColumns() {
    static const std::vector<QString> c = {
        QStringLiteral("출고계"),   QStringLiteral("일반출고"), QStringLiteral("직송출고"), QStringLiteral("비청구출고"),
        QStringLiteral("정품재고"), QStringLiteral("반품재고"), QStringLiteral("박스"),     QStringLiteral("명세서"),
        QStringLiteral("댐지"),     QStringLiteral("시내반품"), QStringLiteral("반품입고"), QStringLiteral("재생"),
        QStringLiteral("본사수거"), QStringLiteral("재고금액")};
    return c;
}

// Entry i belongs under caption i. STOCK_HAP_AMT has to stay last, because the last column is the
// one given the extra width.
const std::vector<QString>& BillDayFields() {
    static const std::vector<QString> f = {
        QStringLiteral("TOT_CHUL"),  QStringLiteral("CHULGO_H"),  QStringLiteral("JIKSONG_H"), QStringLiteral("CH_ETC_H"),
        QStringLiteral("STOCK_A_H"), QStringLiteral("STOCK_B_H"), QStringLiteral("TOT_BOX"),   QStringLiteral("BL_MYUNG"),
        QStringLiteral("BL_DAEMJI"), QStringLiteral("BP_DNTN_H"), QStringLiteral("BP_GENE_H"), QStringLiteral("JAESENG"),
        QStringLiteral("SUGEO_IBGO"), QStringLiteral("STOCK_HAP_AMT")};
    return f;
}

// Copies the input into a shared object that the callbacks hold, so the caller may change or drop
// its own BillPrint while the report is still being drawn.
std::unique_ptr<BandReport> TPDR0020F(const BillPrint& bill) {
    auto r = std::make_unique<BandReport>();
    // 210 mm less two margins of 10 leaves the 190 mm that the tables and text lines below are
    // measured against.
    r->paperMm = {210, 297};
    r->marginsMm = {10, 10, 10, 10};
    auto data = std::make_shared<BillPrint>(bill);
    // One detail band per entry of days, the total line included when it is among them; the row
    // number is later used directly as the index.
    r->rowCount = int(data->days.size());

    // The caption row runs from 30 to 38 mm, which leaves 2 mm of this band below it.
    r->pageHeader.height = mm(40);
    r->pageHeader.draw = [data](QPainter& p, const BandContext& c) {
        p.save();
        // Shifts only horizontally: x is then counted from the band's left edge, while y still
        // starts from the band's own top on the page.
        p.translate(c.rect.left(), 0);
        const double y = c.rect.top();
        p.setFont(reportFontPt(kFace, 20, true));
        p.drawText(QRectF(0, y, mm(190), mm(12)), Qt::AlignCenter, QStringLiteral("청  구  서"));
        p.setFont(reportFontPt(kFace, 10));
        p.drawText(QRectF(0, y + mm(15), mm(120), mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("출판사명 : ") + data->pubName);
        p.drawText(QRectF(0, y + mm(21), mm(120), mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("청구기간 : ") + data->period);
        p.drawText(QRectF(mm(110), y + mm(21), mm(80), mm(6)), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("인쇄일자:") + data->printedAt);
        // The payment day stands on the publisher's line at the right; the underline is set on a
        // separate font object, so it ends with the next setFont.
        QFont bold = reportFontPt(kFace, 11, true);
        bold.setUnderline(true);
        p.setFont(bold);
        p.drawText(QRectF(mm(130), y + mm(15), mm(60), mm(6)), Qt::AlignRight | Qt::AlignVCenter, data->guljae);
        p.setFont(reportFontPt(kFace, 7, true));
        const double top = y + mm(30), h = mm(8);
        p.drawRect(QRectF(0, top, mm(190), h));
        p.drawText(QRectF(0, top, mm(kDayCol), h), Qt::AlignCenter, QStringLiteral("일자"));
        const auto& cols = BillDayColumns();
        const std::vector<double> widths = BillDayColumnWidthsMm();
        // One rule at the left of each figure column is enough: the first also closes the day
        // column, and the frame supplies the right edge.
        for (size_t i = 0; i < cols.size(); ++i) {
            const double x = mm(figureLeft(i));
            p.drawLine(QPointF(x, top), QPointF(x, top + h));
            p.drawText(QRectF(x, top, mm(widths[i]), h), Qt::AlignCenter | Qt::TextWordWrap, cols[i]);
        }
        p.restore();
    };

    r->detail.height = mm(5);
    r->detail.draw = [data](QPainter& p, const BandContext& c) {
        const BillDayLine& line = data->days[size_t(c.row)];
        const double top = c.rect.top(), h = c.rect.height();
        p.save();
        // The fill has to come before the frame and the texts, or it would paint over them.
        p.translate(c.rect.left(), 0);
        // The total line is grey, every day line white.
        p.fillRect(QRectF(0, top, mm(190), h), line.total ? QColor(216, 216, 216) : QColor(Qt::white));
        p.drawRect(QRectF(0, top, mm(190), h));
        p.setFont(reportFontPt(kFace, 7, line.total));
        p.drawText(QRectF(0, top, mm(kDayCol), h), Qt::AlignCenter, line.label);
        const std::vector<double> widths = BillDayColumnWidthsMm();
        // Bounded by the values and by the fourteen widths: a short line leaves its remaining
        // cells without rule or figure, and surplus values are ignored.
        for (size_t i = 0; i < line.values.size() && i < 14; ++i) {
            const double x = mm(figureLeft(i));
            p.drawLine(QPointF(x, top), QPointF(x, top + h));
            // The 0.8 mm taken off the width keeps right-aligned figures clear of the next rule.
            // Zeros go through blankZero here, unlike the charges below, which print "0".
            drawFigure(p, QRectF(x, top, mm(widths[i] - 0.8), h), blankZero(line.values[i]));
        }
        p.restore();
    };

    r->summary.height = mm(150);
    r->summary.draw = [data](QPainter& p, const BandContext& c) {
        // A field absent from the row yields an invalid QVariant, so it shows as "0" through
        // amount and as empty text through toString.
        const auto v = [&](const char* f) { return data->bill.value(QString::fromLatin1(f)); };
        p.save();
        p.translate(c.rect.left(), c.rect.top() + mm(4));
        const double lh = mm(5.2);
        // The two half-tables: item, class, rate, quantity, amount.
        const double colW[] = {20, 22, 16, 16, 20};
        // Draws one half-table from its left edge, given in millimetres, and returns the y below
        // its last row in report units, ready for comparison with the other half. The columns add
        // up to 94 mm.
        auto table = [&](double left, const std::vector<std::vector<QString>>& lines) {
            p.setFont(reportFontPt(kFace, 8, true));
            double y = 0;
            const char16_t* heads[] = {u"항목", u"분류", u"단가", u"내역", u"금액"};
            double x = left;
            for (int i = 0; i < 5; ++i) {
                p.drawRect(QRectF(mm(x), y, mm(colW[i]), lh));
                p.drawText(QRectF(mm(x), y, mm(colW[i]), lh), Qt::AlignCenter, QString::fromUtf16(heads[i]));
                x += colW[i];
            }
            y += lh;
            // Each line must hold five texts, as the cells are read by index without a check.
            for (const auto& l : lines) {
                // A leading space in the second cell is the mark of a subtotal and turns the row
                // bold; a class caption that began with a space would be taken for one.
                const bool subtotal = l[1].startsWith(u' ');
                p.setFont(reportFontPt(kFace, 8, subtotal));
                x = left;
                for (int i = 0; i < 5; ++i) {
                    p.drawRect(QRectF(mm(x), y, mm(colW[i]), lh));
                    // The box line's three rates and quantities ("1,100/900/700") may be wider
                    // than a figure: drawn smaller, never cut.
                    drawFitted(p, QRectF(mm(x + 0.6), y, mm(colW[i] - 1.2), lh), i >= 2 ? Qt::AlignRight : Qt::AlignLeft,
                               l[size_t(i)]);
                    x += colW[i];
                }
                y += lh;
            }
            return y;
        };
        const QString sub = QStringLiteral(" 소             계");
        // Turns field names into one row. A null rate or quantity name leaves that cell empty,
        // whereas a named field with no value prints "0"; the amount's name is required.
        // twoDecimals sends the rate through rate(), so 12.5 keeps its decimal instead of being
        // rounded.
        auto fam = [&](const char* item, const char* cls, const char* rateF, const char* qtyF, const char* amtF,
                       bool twoDecimals = false) {
            return std::vector<QString>{QString::fromUtf8(item), QString::fromUtf8(cls),
                                        rateF ? (twoDecimals ? rate(v(rateF)) : amount(v(rateF))) : QString(),
                                        qtyF ? amount(v(qtyF)) : QString(), amount(v(amtF))};
        };
        // The last row uses the memo text as its item, so its caption comes from the data.
        const double leftEnd = table(0, {
            fam("보관", "기본", nullptr, "CH_KP_QTY", "CH_KP_AMT"),
            fam("수수료", "초과", "CH_KP_OVER", "CH_KP_OV_QTY", "CH_KP_OV_AMT", true),
            {QString(), sub, QString(), QString(), amount(v("KP_HAP_AMT"))},
            fam("관리배송", "기본", nullptr, "CH_MT_QTY", "CH_MT_AMT"),
            fam("대행료", "초과", "CH_MT_OVER", "CH_MT_OV_QTY", "CH_MT_OV_AMT"),
            fam("", "직송", "CH_MT_JIK", "CH_MT_JIK_QTY", "CH_MT_JIK_AMT"),
            fam("", "출고종수", "CH_MT_JONG", "CH_MT_JONG_QTY", "CH_MT_JONG_AMT"),
            fam("", "본사수거", "CH_MT_SUGEO", "CH_MT_SUGEO_QTY", "CH_MT_SUGEO_AMT"),
            {QString(), sub, QString(), QString(), amount(v("MT_HAP_AMT"))},
            fam("발송비", "택배", nullptr, "CH_TAKBAE", "CH_TAKBAE_AMT"),
            fam("", "용차,퀵", nullptr, "CH_YOUNG", "CH_YOUNG_AMT"),
            fam("", "화물", nullptr, "CH_HWAMUL", "CH_HWAMUL_AMT"),
            {QString(), sub, QString(), QString(), amount(v("SEND_HAP_AMT"))},
            {v("CH_OTHER_MEMO").toString(), QString(), QString(), QString(), amount(v("CH_OTHER_AMT"))},
        });
        // Starts at 96 mm: 94 for the left half plus a gap of 2, ending at 190. The box row takes
        // its rate and quantity as ready text, because several numbers joined by slashes cannot
        // pass through amount.
        const double rightEnd = table(96, {
            fam("반품관리", "입고부수", "CH_BP_QTY", "CH_BP_QTY_QTY", "CH_BP_QTY_AMT"),
            fam("수수료", "입고종수", "CH_BP_JONG", "CH_BP_JONG_QTY", "CH_BP_JONG_AMT"),
            fam("", "재생", "CH_BP_JAESENG", "CH_BP_JAESENG_QTY", "CH_BP_JAESENG_AMT"),
            {QString(), sub, QString(), QString(), amount(v("BP_HAP_AMT"))},
            fam("", "시내반품운송비", "CH_BP_JIKJUB", "CH_BP_JIKJUB_QTY", "CH_BP_JIKJUB_AMT"),
            fam("", "지방반품도착비", "CH_BP_JIBANG", "CH_BP_JIBANG_QTY", "CH_BP_JIBANG_AMT"),
            {QString(), sub, QString(), QString(), amount(v("BP_HAP_AMT2"))},
            fam("기 타", "명세서", "CH_ET_MYUNG", "CH_ET_MYUNG_QTY", "CH_ET_MYUNG_AMT"),
            fam("소요비", "댐지", "CH_ET_DAEMJI", "CH_ET_DAEMJI_QTY", "CH_ET_DAEMJI_AMT"),
            {QString(), QStringLiteral("박스"), v("DISP_BOX").toString(), v("DISP_QTY").toString(), amount(v("BOX_TOT_AMT"))},
            fam("", "라벨", "CH_ET_LABEL", "CH_ET_LABEL_QTY", "CH_ET_LABEL_AMT"),
            fam("", "루마", "CH_ET_LUMARIS", "CH_ET_LUMARIS_QTY", "CH_ET_LUMARIS_AMT"),
            fam("", "랩핑", "CH_BP_RAPPING", "CH_BP_RAPPING_QTY", "CH_BP_RAPPING_AMT"),
            fam("", "폐기", "CH_ET_PAEGI", "CH_ET_PAEGI_QTY", "CH_ET_PAEGI_AMT"),
            fam("", "프로그램비", nullptr, nullptr, "CH_PROGRAM"),
            {QString(), sub, QString(), QString(), amount(v("ET_HAP_AMT"))},
        });
        // The totals, bold.
        double y = std::max(leftEnd, rightEnd) + mm(4);
        // y now lies 4 mm below the longer half. With sixteen rows and a heading on the right
        // against fourteen and a heading on the left, that is 17 * 5.2 + 4 = 92.4 mm.
        p.setFont(reportFontPt(kFace, 10, true));
        // Printed in the given order under the right half-table: captions from 96 mm, amounts
        // ending at 190.
        for (const auto& [caption, field] : std::vector<std::pair<QString, const char*>>{
                 {QStringLiteral("당월합계"), "CH_HAP_AMT"},
                 {QStringLiteral("부가세"), "CH_VAT_AMT"},
                 {QStringLiteral("당월총계"), "CH_TOT_AMT"},
                 {QStringLiteral("전월미수"), "CH_MISU_AMT"},
                 {QStringLiteral("청구누계"), "CH_TOT_SUM"}}) {
            p.drawText(QRectF(mm(96), y, mm(40), lh), Qt::AlignLeft | Qt::AlignVCenter, caption);
            p.drawText(QRectF(mm(136), y, mm(54), lh), Qt::AlignRight | Qt::AlignVCenter, amount(v(field)));
            y += lh;
        }
        // The closing lines.
        y += mm(4);
        p.setFont(reportFontPt(kFace, 10));
        p.drawText(QRectF(0, y, mm(190), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("상기와 같이 청구합니다.   ") + data->lastDate);
        y += lh;
        p.drawText(QRectF(0, y, mm(190), lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("송금계좌 ") + data->bankAccount);
        y += lh;
        p.drawText(QRectF(0, y, mm(190), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("문의 : 전산 주문담당자에게 해주세요"));
        y += lh + mm(2);
        p.setFont(reportFontPt(kFace, 16, true));
        // The firm and its head share one 9 mm row, split at 120 mm, so y moves on once for both.
        p.drawText(QRectF(0, y, mm(120), mm(9)), Qt::AlignLeft | Qt::AlignVCenter, data->firmName);
        p.setFont(reportFontPt(kFace, 10));
        p.drawText(QRectF(mm(120), y, mm(70), mm(9)), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("대표 ") + data->headName);
        y += mm(9);
        p.drawText(QRectF(0, y, mm(190), lh), Qt::AlignLeft | Qt::AlignVCenter, data->address);
        p.restore();
    };
    return r;
}

} // namespace dx
