/*
 * Lays out a single A4 page from a table that pairs each printed label with the name of the column
 * holding its amount. RateCardGroups supplies that table, RateCardAmount turns a value into text,
 * and TPDR0010F walks the groups and looks each column up in the card's values. Adding a line to
 * the table is therefore enough to print it, as long as the card carries the column.
 */
#include "reports/ratecardreport.h"
#include "reports/reportforms.h"

#include "platform/formatfloat.h"

#include <QPainter>

namespace dx {

namespace {

using reportforms::kFace;

} // namespace

// Built on the first call and shared by reference afterwards. The order of the groups is part of
// the layout: TPDR0010F puts the first two in the left column and the others in the right one.
const std::vector<RateCardGroup>& RateCardGroups() {
    static const std::vector<RateCardGroup> groups = {
        {u"보관수수료", {{u"기본부수 :", "BILL_KP_QTY"}, {u"기본금액 :", "BILL_KP_AMT"}, {u"추가권당금액 :", "BILL_KP_OVER"}}},
        {u"관리대행료",
         {{u"기본부수 :", "BILL_MT_QTY"},
          {u"기본금액 :", "BILL_MT_AMT"},
          {u"추가권당금액 :", "BILL_MT_OVER"},
          {u"직송권당금액 :", "BILL_MT_JIK"},
          {u"출고종당금액 :", "BILL_MT_JONG"},
          {u"본사수거권당금액 :", "BILL_MT_SUGEO"}}},
        {u"반품관리수수료",
         {{u"반품입고종당금액 :", "BILL_BP_JONG"},
          {u"반품입고권당금액 :", "BILL_BP_QTY"},
          {u"시내권당금액 :", "BILL_BP_JIKJUB"},
          {u"지방덩이당금액 :", "BILL_BP_JIBANG"},
          {u"재생부수당금액 :", "BILL_BP_JAESENG"},
          {u"정반부수당금액 :", "BILL_BP_JUNGBAN"}}},
        {u"기타소요비",
         {{u"명세서장당금액 :", "BILL_ET_MYUNG"},
          {u"댐지덩이당금액 :", "BILL_ET_DAEMJI"},
          {u"박스덩이당금액  대 :", "BILL_ET_BOX1"},
          {u"중 :", "BILL_ET_BOX2"},
          {u"소 :", "BILL_ET_BOX3"},
          {u"극소 :", "BILL_ET_BOX4"},
          {u"라벨장당금액 :", "BILL_ET_LABEL"},
          {u"폐기권당금액 :", "BILL_ET_PAEGI"},
          {u"종료권당금액 :", "BILL_ET_END_CHULGO"},
          {u"프로그램비 :", "BILL_PROGRAM"}}},
        {u"",
         {{u"별도월청구 :", "BILL_ETC_WOL"}, {u"루마권당금액 :", "BILL_ET_LUMARIS"}, {u"랩핑부수당금액 :", "BILL_RAPPING"}}},
    };
    return groups;
}

// A value that is absent or not a number converts to 0 and prints as "0", while 1234567 prints as
// "1,234,567".
QString RateCardAmount(const QVariant& value) {
    return FormatFloat(QStringLiteral("#,##0"), value.toDouble());
}

std::unique_ptr<Report> TPDR0010F(const RateCardPrint& card) {
    // The draw function holds a shared copy, so the page can be painted after the caller's card is
    // gone.
    auto data = std::make_shared<RateCardPrint>(card);
    return std::make_unique<PagedReport>(QSizeF(210, 297), 1, [data](QPainter& p, int) {
        const double left = mm(20), width = mm(170), lh = mm(7);
        p.setPen(Qt::black);
        p.setFont(reportFontPt(kFace, 20, true));
        p.drawText(QRectF(left, mm(15), width, mm(14)), Qt::AlignCenter, QStringLiteral("출판사"));
        p.setFont(reportFontPt(kFace, 10));
        double y = mm(36);
        // Captures y by reference and moves it down one line per call, so the calls below print in
        // their own order.
        auto headLine = [&](const QString& label, const QString& value) {
            p.drawText(QRectF(left, y, mm(30), lh), Qt::AlignLeft | Qt::AlignVCenter, label);
            p.drawText(QRectF(left + mm(30), y, width - mm(30), lh), Qt::AlignLeft | Qt::AlignVCenter, value);
            y += lh;
        };
        headLine(QStringLiteral("출판사 :"), data->pubName);
        headLine(QStringLiteral("적용년월 :"), data->bilDate);
        headLine(QStringLiteral("청구유형 :"), data->gubunName);
        // The notes may run over several lines.
        p.drawText(QRectF(left, y, mm(30), lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("특이사항 :"));
        // Three lines of 7 mm starting 1.5 mm down end at y + 22.5 mm; y then advances 25 mm,
        // which leaves 2.5 mm before the groups.
        const QRectF notes(left + mm(30), y + mm(1.5), width - mm(30), lh * 3);
        p.drawText(notes, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, data->comments);
        y += lh * 3 + mm(4);

        // The groups in two columns: storage and handling on the left, returns and the rest on
        // the right, each line a label and its value right-aligned.
        const double colW = mm(80), valueW = mm(28);
        // Each column keeps its own running height, so a long group on one side does not push down
        // the other.
        double colY[2] = {y, y};
        int index = 0;
        for (const RateCardGroup& g : RateCardGroups()) {
            // The columns start at 20 mm and 110 mm and are 80 mm wide, so the right one ends at
            // 190 mm, the edge of the heading area.
            const int col = index < 2 ? 0 : 1;
            const double x = left + col * mm(90);
            double& gy = colY[col];
            const QString caption = QString::fromUtf16(g.caption);
            if (!caption.isEmpty()) {
                p.setFont(reportFontPt(kFace, 11, true));
                p.drawText(QRectF(x, gy, colW, lh), Qt::AlignLeft | Qt::AlignVCenter, caption);
                p.drawLine(QPointF(x, gy + lh), QPointF(x + colW, gy + lh));
                gy += lh + mm(1);
            }
            // Set again for each group because a caption leaves the bold 11 pt font behind.
            p.setFont(reportFontPt(kFace, 10));
            for (const RateCardLine& l : g.lines) {
                p.drawText(QRectF(x + mm(4), gy, colW - valueW - mm(4), lh), Qt::AlignRight | Qt::AlignVCenter,
                           QString::fromUtf16(l.label));
                // The hash lookup is case-sensitive and gives an invalid QVariant for a missing
                // column, which prints as "0".
                p.drawText(QRectF(x + colW - valueW, gy, valueW, lh), Qt::AlignRight | Qt::AlignVCenter,
                           RateCardAmount(data->values.value(QString::fromLatin1(l.field))));
                gy += lh;
            }
            gy += mm(5);
            ++index;
        }
    });
}

} // namespace dx
