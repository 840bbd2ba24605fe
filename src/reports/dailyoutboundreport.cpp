/*
 * Draws a publisher's outbound figures by day as a landscape banded report: a two-row heading, one
 * ruled row per day and a summary of two total lines with further counts below. A single list of
 * column widths drives the three bands, which keeps their rules aligned. Day figures are matched
 * to columns by position, while the summary prints ready texts looked up by label name and adds
 * nothing up itself. The callbacks hold their own copy of the data and widths, so they do not
 * depend on the caller's object.
 */
#include "reports/dailyoutboundreport.h"
#include "reports/reportforms.h"

#include <QLocale>
#include <QPainter>

namespace dx {

namespace {

using reportforms::kFace;

// Column widths in millimetres: the day, the total, eight delivery kinds, six settlement kinds,
// two amounts, the good and returned stock and the stock value.
constexpr double kDay = 12, kTotal = 14, kKind = 11, kAmount = 20, kStock = 15, kValue = 22;
// These counts set the widths, the group captions and the rules of the heading, so they must equal
// the lengths of deliveryCaptions and settlementCaptions.
constexpr int kDeliveryKinds = 8, kSettlementKinds = 6;

// Gives 2 + 14 + 5 = 21 columns: the day followed by one for each of the twenty entries of
// DailyOutboundFields.
std::vector<double> columnWidths() {
    std::vector<double> w{kDay, kTotal};
    for (int i = 0; i < kDeliveryKinds + kSettlementKinds; ++i)
        w.push_back(kKind);
    w.insert(w.end(), {kAmount, kAmount, kStock, kStock, kValue});
    return w;
}

// For the columns above: 12 + 14 + 14 * 11 + 2 * 20 + 2 * 15 + 22 = 272 mm, within the 277 mm left
// between the margins.
double widthOf(const std::vector<double>& w) {
    double s = 0;
    for (double x : w)
        s += x;
    return s;
}

// "#,###" (zero blank) and "#,##0".
using reportforms::blankZero;
// Rounds to a whole number and keeps a zero visible as "0", which is why the stock columns use it
// instead of blankZero.
QString wholeFigure(double v) {
    return QLocale(QLocale::English).toString(v, 'f', 0);
}

// Same order as the fields CITY_I to ETC_I; a swap here would put a caption over another kind's
// figures.
const QStringList& deliveryCaptions() {
    static const QStringList c{QStringLiteral("시내"), QStringLiteral("지방"), QStringLiteral("화물"),
                               QStringLiteral("택배"), QStringLiteral("직송"), QStringLiteral("직배"),
                               QStringLiteral("제본"), QStringLiteral("기타")};
    return c;
}
// Follows the delivery captions directly in the heading, over the fields TYPE_A_I to TYPE_ETC_I.
const QStringList& settlementCaptions() {
    static const QStringList c{QStringLiteral("위탁"), QStringLiteral("현매"), QStringLiteral("매절"),
                               QStringLiteral("기증"), QStringLiteral("납품"), QStringLiteral("기타")};
    return c;
}

} // namespace

// The order is fixed by the drawing code: entry f goes to column f + 1, 15 and 16 are treated as
// the amounts, and from 17 on as the stock columns. Inserting a field means moving those numbers
// as well as the widths and captions.
const std::vector<QString>& DailyOutboundFields() {
    static const std::vector<QString> f = {
        QStringLiteral("CHULGO_I"),   QStringLiteral("CITY_I"),     QStringLiteral("JIBANG_I"),
        QStringLiteral("HWAMUL_I"),   QStringLiteral("DELIVERY_I"), QStringLiteral("JIKSONG_I"),
        QStringLiteral("JIKBAE_I"),   QStringLiteral("JAEBON_I"),   QStringLiteral("ETC_I"),
        QStringLiteral("TYPE_A_I"),   QStringLiteral("TYPE_B_I"),   QStringLiteral("TYPE_C_I"),
        QStringLiteral("TYPE_D_I"),   QStringLiteral("TYPE_E_I"),   QStringLiteral("TYPE_ETC_I"),
        QStringLiteral("MC_AMT"),     QStringLiteral("MC_PRICE"),   QStringLiteral("A_QTY_DAY_I"),
        QStringLiteral("B_QTY_DAY_I"), QStringLiteral("A_QTY_DAY_T")};
    return f;
}

// The first total line, one name for the outbound total and fourteen for the kinds. Names are
// looked up exactly as written, so "QR_type_a_i" needs a key with the same capitals.
const QStringList& DailyOutboundPlainLabels() {
    static const QStringList l{
        QStringLiteral("Qr_Chulgo_i"),  QStringLiteral("Qr_city_i"),   QStringLiteral("Qr_jibang_i"),
        QStringLiteral("Qr_hwamul_i"),  QStringLiteral("Qr_delivery_i"), QStringLiteral("Qr_jiksong_i"),
        QStringLiteral("Qr_jikbae_i"),  QStringLiteral("Qr_jaebon_i"), QStringLiteral("Qr_etc_i"),
        QStringLiteral("QR_type_a_i"),  QStringLiteral("Qr_type_b_i"), QStringLiteral("Qr_type_c_i"),
        QStringLiteral("Qr_type_d_i"),  QStringLiteral("Qr_type_e_i"), QStringLiteral("Qr_type_etc_i")};
    return l;
}

// The second total line, read with the index of the plain list: it must be at least as long, and
// name i must belong to the same column in both.
const QStringList& DailyOutboundConvertedLabels() {
    static const QStringList l{
        QStringLiteral("Qr_Chulgo_h"),  QStringLiteral("Qr_city_h"),   QStringLiteral("Qr_jibang_h"),
        QStringLiteral("Qr_hwamul_h"),  QStringLiteral("Qr_delivery_h"), QStringLiteral("Qr_jiksong_h"),
        QStringLiteral("Qr_jikbae_h"),  QStringLiteral("Qr_jaebon_h"), QStringLiteral("Qr_etc_h"),
        QStringLiteral("Qr_type_a_h"),  QStringLiteral("Qr_type_b_h"), QStringLiteral("Qr_type_c_h"),
        QStringLiteral("Qr_type_d_h"),  QStringLiteral("Qr_type_e_h"), QStringLiteral("Qr_type_etc_h")};
    return l;
}

// The input is copied once into a shared object; widths and tableWidth are captured by value, as
// the locals are gone by the time the bands are drawn.
std::unique_ptr<BandReport> TPCR0190F(const DailyOutboundPrint& print) {
    auto r = std::make_unique<BandReport>();
    r->paperMm = {297, 210};
    r->marginsMm = {10, 10, 10, 10};
    auto data = std::make_shared<DailyOutboundPrint>(print);
    // The detail band is drawn once per day, and with no days the report has no detail rows.
    r->rowCount = int(data->days.size());
    const std::vector<double> widths = columnWidths();
    const double tableWidth = widthOf(widths);

    // The heading starts at 25 mm and its two rows of 5.5 end at 36, exactly the band's height, so
    // its frame also serves as the top line of a day row directly beneath.
    r->pageHeader.height = mm(36);
    r->pageHeader.draw = [data, widths, tableWidth](QPainter& p, const BandContext& c) {
        p.save();
        p.translate(c.rect.left(), 0);
        const double y = c.rect.top();
        p.setFont(reportFontPt(kFace, 20, true));
        p.drawText(QRectF(0, y, mm(tableWidth), mm(11)), Qt::AlignCenter, QStringLiteral("출판사 일자별 출고현황"));
        p.setFont(reportFontPt(kFace, 9, true));
        p.drawText(QRectF(0, y + mm(13), mm(150), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("출판사명 : ") + data->pubName);
        p.drawText(QRectF(0, y + mm(18), mm(150), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("조회기간 : ") + data->period);
        p.setFont(reportFontPt(kFace, 8));
        // This 80 mm box ends at the table's right edge, not at the paper's margin, which lies 5
        // mm further.
        p.drawText(QRectF(mm(tableWidth - 80), y + mm(18), mm(80), mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("인쇄일자:") + data->printedAt);

        // Two heading rows: the group captions over the kinds, every other caption over both.
        const double top = y + mm(25), h = mm(5.5);
        p.setFont(reportFontPt(kFace, 8, true));
        p.drawRect(QRectF(0, top, mm(tableWidth), 2 * h));
        // The captions must come to 21 as well, 2 + 8 + 6 + 5, since the loop below runs over the
        // widths and reads a caption for each.
        QStringList captions{QStringLiteral("일자"), QStringLiteral("출고계")};
        captions << deliveryCaptions() << settlementCaptions();
        captions << QStringLiteral("출고금액") << QStringLiteral("정가금액") << QStringLiteral("정품재고")
                 << QStringLiteral("반품재고") << QStringLiteral("재고금액");
        double x = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            // True for columns 2 to 15, whose captions sit in the lower row under a group caption.
            const bool kind = i >= 2 && i < size_t(2 + kDeliveryKinds + kSettlementKinds);
            // Rules between kinds start at the middle so that they do not cross the group
            // captions. Columns 2 and 10 open a group and get a full-height rule, as do the
            // columns outside the groups; column 0 needs none because of the frame.
            if (i > 0) p.drawLine(QPointF(mm(x), kind && i != 2 && i != size_t(2 + kDeliveryKinds) ? top + h : top),
                                  QPointF(mm(x), top + 2 * h));
            p.drawText(QRectF(mm(x), kind ? top + h : top, mm(widths[i]), kind ? h : 2 * h), Qt::AlignCenter,
                       captions.at(int(i)));
            x += widths[i];
        }
        // The groups begin at 12 + 14 = 26 mm. The rule under them runs to 26 + 14 * 11 = 180,
        // where the first amount column starts.
        const double groupLeft = kDay + kTotal;
        p.drawLine(QPointF(mm(groupLeft), top + h),
                   QPointF(mm(groupLeft + kKind * (kDeliveryKinds + kSettlementKinds)), top + h));
        // Each group caption is centred over its own kinds: 88 mm for the eight delivery kinds,
        // then 66 mm for the six settlement kinds.
        p.drawText(QRectF(mm(groupLeft), top, mm(kKind * kDeliveryKinds), h), Qt::AlignCenter,
                   QStringLiteral("배 본 구 분"));
        p.drawText(QRectF(mm(groupLeft + kKind * kDeliveryKinds), top, mm(kKind * kSettlementKinds), h),
                   Qt::AlignCenter, QStringLiteral("결 재 구 분"));
        p.restore();
    };

    r->detail.height = mm(5);
    r->detail.draw = [data, widths, tableWidth](QPainter& p, const BandContext& c) {
        const DailyOutboundDay& day = data->days[size_t(c.row)];
        const double top = c.rect.top(), h = c.rect.height();
        p.save();
        p.translate(c.rect.left(), 0);
        // Only the left and bottom edges are drawn here; the top comes from the row or heading
        // above, and the loop adds the right edge of each column.
        p.drawLine(QPointF(0, top), QPointF(0, top + h));
        p.drawLine(QPointF(0, top + h), QPointF(mm(tableWidth), top + h));
        double x = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            // w is already in report units while x stays in millimetres, hence mm(x) + w below.
            const double w = mm(widths[i]);
            // Drawn before the value is looked at, so a day with too few values still gets its
            // complete grid and just leaves the cells blank.
            p.drawLine(QPointF(mm(x) + w, top), QPointF(mm(x) + w, top + h));
            if (i == 0) {
                p.setFont(reportFontPt(kFace, 8));
                p.drawText(QRectF(mm(x), top, w, h), Qt::AlignCenter, day.mmdd);
            } else if (i - 1 < day.values.size()) {
                // Column 0 holds the date, so values lag the columns by one: column 16 shows
                // values[15], the first amount.
                const size_t f = i - 1;
                // The amounts in a smaller type; the stock columns show their zeros.
                p.setFont(reportFontPt(kFace, f == 15 || f == 16 ? 7 : 8));
                // From index 17 a zero is information, an empty stock, and is printed; in the
                // earlier columns it is left blank.
                const QString text = f >= 17 ? wholeFigure(day.values[f]) : blankZero(day.values[f]);
                p.drawText(QRectF(mm(x), top, w - mm(0.8), h), Qt::AlignRight | Qt::AlignVCenter, text);
            }
            x += widths[i];
        }
        p.restore();
    };

    r->summary.height = mm(62);
    r->summary.draw = [data, widths, tableWidth](QPainter& p, const BandContext& c) {
        // A label that was not supplied comes back as empty text and leaves its place blank.
        const auto label = [&](const QString& name) { return data->labels.value(name); };
        p.save();
        // Unlike the other two bands, this one also shifts vertically, so y counts from 0 at the
        // band's top.
        p.translate(c.rect.left(), c.rect.top());
        const double h = mm(5.5);
        p.drawRect(QRectF(0, 0, mm(tableWidth), 2 * h));
        // The rule between the two lines leaves out the amounts, which span both.
        const double amountsLeft = widthOf(widths) - kValue - 2 * kStock - 2 * kAmount;
        // amountsLeft is 272 - 22 - 30 - 40 = 180 mm. The rule therefore runs from 0 to 180 and
        // again from 220 to 272, leaving the two amount cells undivided.
        p.drawLine(QPointF(0, h), QPointF(mm(amountsLeft), h));
        p.drawLine(QPointF(mm(amountsLeft + 2 * kAmount), h), QPointF(mm(tableWidth), h));
        p.setFont(reportFontPt(kFace, 8, true));
        p.drawText(QRectF(0, 0, mm(kDay), h), Qt::AlignCenter, QStringLiteral("일반합계"));
        p.drawText(QRectF(0, h, mm(kDay), h), Qt::AlignCenter, QStringLiteral("환산합계"));
        const QStringList& plain = DailyOutboundPlainLabels();
        const QStringList& converted = DailyOutboundConvertedLabels();
        double x = kDay;
        // Starts after the day column, so label i takes the width of column i + 1. After the
        // fifteen labels x stands at 12 + 14 + 14 * 11 = 180, where the amounts begin.
        for (int i = 0; i < plain.size(); ++i) {
            const double w = widths[size_t(i) + 1];
            p.drawLine(QPointF(mm(x), 0), QPointF(mm(x), 2 * h));
            p.drawText(QRectF(mm(x), 0, mm(w - 0.8), h), Qt::AlignRight | Qt::AlignVCenter, label(plain.at(i)));
            p.drawText(QRectF(mm(x), h, mm(w - 0.8), h), Qt::AlignRight | Qt::AlignVCenter, label(converted.at(i)));
            x += w;
        }
        // The two amounts span both lines; the stock averages of both lines, the value only on line 1.
        p.setFont(reportFontPt(kFace, 7, true));
        // The cell is two lines high and the text is centred vertically in it. x carries on from
        // the loop before and reaches 220.
        for (const char* name : {"Qr_mc_amt", "Qr_mc_price"}) {
            p.drawLine(QPointF(mm(x), 0), QPointF(mm(x), 2 * h));
            p.drawText(QRectF(mm(x), 0, mm(kAmount - 0.8), 2 * h), Qt::AlignRight | Qt::AlignVCenter,
                       label(QString::fromLatin1(name)));
            x += kAmount;
        }
        p.setFont(reportFontPt(kFace, 8, true));
        // Upper and lower label of the last three columns; a null second name leaves the lower
        // cell empty.
        const std::pair<const char*, const char*> stock[] = {
            {"Qr_a_qty_i", "Qr_a_qty_h"}, {"Qr_b_qty_i", "Qr_b_qty_h"}, {"Qr_a_qty_day_t", nullptr}};
        for (size_t i = 0; i < 3; ++i) {
            const double w = i < 2 ? kStock : kValue;
            p.drawLine(QPointF(mm(x), 0), QPointF(mm(x), 2 * h));
            p.drawText(QRectF(mm(x), 0, mm(w - 0.8), h), Qt::AlignRight | Qt::AlignVCenter,
                       label(QString::fromLatin1(stock[i].first)));
            if (stock[i].second)
                p.drawText(QRectF(mm(x), h, mm(w - 0.8), h), Qt::AlignRight | Qt::AlignVCenter,
                           label(QString::fromLatin1(stock[i].second)));
            x += w;
        }

        // The converted books: the three counts at the left, the book lines in three columns.
        const double top = 2 * h + mm(4), lh = mm(4.3);
        p.setFont(reportFontPt(kFace, 8));
        const char* counts[] = {"Qr_i_qty", "Qr_h_qty", "Qr_h_cnt"};
        for (int i = 0; i < 3; ++i)
            p.drawText(QRectF(0, top + i * lh, mm(45), lh), Qt::AlignLeft | Qt::AlignVCenter,
                       label(QString::fromLatin1(counts[i])));
        // Label numbers at which the columns start, the fourth being the end: 1 to 5, 6 to 12 and
        // 13 to 19. The columns begin at 48, 123 and 198 mm, and the last one, 74 wide, ends at
        // 272 with the table.
        const int firstOfColumn[] = {1, 6, 13, 20};
        for (int col = 0; col < 3; ++col)
            for (int n = firstOfColumn[col]; n < firstOfColumn[col + 1]; ++n)
                p.drawText(QRectF(mm(48 + col * 75), top + (n - firstOfColumn[col]) * lh, mm(74), lh),
                           Qt::AlignLeft | Qt::AlignVCenter, label(QStringLiteral("Qr_hbook%1").arg(n)));
        // Placed from the band's bottom, at 62 - 8 = 54 mm. The seven book lines end at 15 + 7 *
        // 4.3 = 45.1, so a longer column or a lower band would have to keep that distance.
        p.setFont(reportFontPt(kFace, 11, true));
        p.drawText(QRectF(0, c.rect.height() - mm(8), mm(tableWidth), mm(7)), Qt::AlignLeft | Qt::AlignVCenter,
                   label(QStringLiteral("Qr_tot_qty")));
        p.restore();
    };
    return r;
}

} // namespace dx
