#include "dialogs/labelforms.h"

#include <QFontMetricsF>
#include <QPainter>

namespace dx {

namespace {
namespace text {
const QString labelCaption = QStringLiteral("라벨출력");
const QString locationCaption = QStringLiteral("위치번호출력");
} // namespace text

// The workstation fonts the labels were designed in; core/fonts.h maps them to Nanum families.
const QString kMagic = QStringLiteral("LAB매직");
const QString kSturdy = QStringLiteral("LAB튼튼");
const QString kHeadline = QStringLiteral("HY헤드라인M");
const QString kGulim = QStringLiteral("굴림체");

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr bool kBold = true;
constexpr bool kWraps = true;

// The 106 x 76 mm label stock of the label printer, fed from its form bin.
void setUpLabelStock(FormReport& r) {
    r.paperMm = QSizeF(106, 76);
    r.marginsMm = QMarginsF(2, 1, 3, 1);
    r.bandMm = QSizeF(102.1, 73.0);
    r.paperSource = QPrinter::FormSource;
}

ReportLabel* place(FormReport& r, const char* name, QRectF rect, const QString& family, double points,
                   bool bold, Qt::Alignment align, bool wraps = false, const QString& caption = {}) {
    ReportLabel l;
    l.name = QString::fromLatin1(name);
    l.rectMm = rect;
    l.caption = caption;
    l.fontFamily = family;
    l.fontPoints = points;
    l.bold = bold;
    l.alignment = align;
    l.wordWrap = wraps;
    return r.addLabel(std::move(l));
}

// Printed captions stacked in a narrow column, one letter each: "BOX", "QTY".
void stack(FormReport& r, double left, double top, double bottom, const QString& letters, double points) {
    const double step = letters.size() > 1 ? (bottom - top) / double(letters.size() - 1) : 0;
    for (int i = 0; i < letters.size(); ++i)
        place(r, "", QRectF(left, top + i * step, 3.5, 4.0), kGulim, points, kBold, kLeft, false,
              letters.mid(i, 1));
}

constexpr double kFrameLeft = 0.3;
constexpr double kFrameTop = 0.8;
constexpr double kFrameHeight = 72.2;
constexpr double kFrameBottom = kFrameTop + kFrameHeight;
} // namespace

TBoxLabelForm::TBoxLabelForm(double frameWidthMm) {
    FormReport& r = QuickRep1;
    setUpLabelStock(r);
    const double right = kFrameLeft + frameWidthMm;
    r.addFrame(QRectF(kFrameLeft, kFrameTop, frameWidthMm, kFrameHeight));
    // The lines both layouts draw; each adds the ones around its name and box number.
    r.addLine({kFrameLeft, 30.2}, {right, 30.2});
    r.addLine({kFrameLeft, 34.7}, {29.7, 34.7});
    r.addLine({kFrameLeft, 49.7}, {right, 49.7});
    r.addLine({25.4, 61.4}, {right, 61.4});
    r.addLine({4.2, 30.2}, {4.2, 49.7});
    r.addLine({29.6, 30.2}, {29.6, 49.7});
    r.addLine({25.1, 49.7}, {25.1, kFrameBottom});
    r.addLine({29.6, 49.7}, {29.6, 61.4});
    r.addLine({49.7, 49.7}, {49.7, 61.4});

    // Placed with the TFLabelNew layout; TFLabel moves and resizes some of them.
    ql_cust_name = place(r, "ql_cust_name", {0.8, 1.3, 99.7, 20.9}, kMagic, 56, false, kLeft, kWraps);
    ql_hp = place(r, "ql_hp", {1.6, 22.2, 65.1, 7.7}, kHeadline, 20, kBold, kLeft);
    ql_page_no = place(r, "ql_page_no", {76.2, 22.2, 16.1, 7.7}, kHeadline, 20, kBold, kCentre);
    place(r, "", {1.3, 30.7, 3.5, 4.0}, kGulim, 9, kBold, kLeft, false, QStringLiteral("T"));
    ql_tel_num = place(r, "ql_tel_num", {4.8, 31.0, 24.6, 3.4}, kGulim, 8, kBold, kLeft);
    stack(r, 1.3, 37.0, 43.1, QStringLiteral("B0X"), 9);
    ql_lump = place(r, "ql_lump", {5.3, 35.7, 23.3, 13.0}, kHeadline, 36, kBold, kCentre);
    ql_pub_name = place(r, "ql_pub_name", {30.4, 30.7, 70.1, 18.8}, kMagic, 52, false, kLeft, kWraps);
    ql_course_no = place(r, "ql_course_no", {0.8, 51.1, 23.8, 21.4}, kMagic, 58, false, kCentre);
    stack(r, 26.5, 50.3, 57.7, QStringLiteral("QTY"), 8);
    ql_qty = place(r, "ql_qty", {30.2, 52.9, 19.1, 6.1}, kHeadline, 16, kBold, kCentre);
    ql_slip_num = place(r, "ql_slip_num", {51.6, 54.2, 47.9, 4.5}, kMagic, 12, kBold, kCentre);
    ql_comments = place(r, "ql_comments", {26.2, 62.2, 73.6, 10.1}, kMagic, 14, kBold, kLeft, kWraps);
    // The sizes come from a table by the text's length, which cannot know a font's widths: a
    // receiver or publisher cut at the box's edge sends a parcel astray, so what does not fit is
    // drawn smaller until it shows whole.
    for (ReportLabel* l : {ql_cust_name, ql_hp, ql_page_no, ql_tel_num, ql_lump, ql_pub_name, ql_course_no, ql_qty,
                           ql_slip_num, ql_comments})
        l->shrinkToFit = true;
}

TFLabelNew::TFLabelNew() : TBoxLabelForm(100.8), Caption(text::labelCaption) {
    const double right = kFrameLeft + 100.8;
    QuickRep1.addLine({kFrameLeft, 21.7}, {right, 21.7});
    QuickRep1.addLine({68.3, 21.7}, {68.3, 30.2});
}

TFLabel::TFLabel() : TBoxLabelForm(87.8) {
    const double right = kFrameLeft + 87.8;
    FormReport& r = QuickRep1;
    r.addLine({kFrameLeft, 21.7}, {68.3, 21.7});
    r.addLine({68.3, kFrameTop}, {68.3, 30.2});
    r.addLine({68.3, 19.6}, {right, 19.6});

    auto restyle = [](ReportLabel* l, QRectF rect, const QString& family, double points) {
        l->rectMm = rect;
        l->fontFamily = family;
        l->fontPoints = points;
        l->bold = true;
    };
    restyle(ql_cust_name, {0.8, 0.5, 66.4, 20.1}, kHeadline, 48);
    restyle(ql_course_no, {68.8, 5.6, 18.8, 11.1}, kHeadline, 28);
    restyle(ql_page_no, {69.8, 20.4, 16.1, 9.5}, kHeadline, 26);
    restyle(ql_pub_name, {30.4, 30.7, 56.6, 18.0}, kHeadline, 26);
    restyle(ql_comments, {26.2, 62.2, 60.9, 9.3}, kGulim, 10);
    restyle(ql_slip_num, ql_slip_num->rectMm, kGulim, 9);

    psQrBarcode1 = r.addBarcode({QStringLiteral("psQrBarcode1"), {88.6, 14.0, 9.8, 47.1}, {}, 270, true});
    psQrBarcode2 = r.addBarcode({QStringLiteral("psQrBarcode2"), {2.1, 51.3, 22.2, 17.2}, {}, 0, true});
}

TFLocPrt::TFLocPrt() : Caption(text::locationCaption) {
    setUpLabelStock(QuickRep1);
    ql_loc_name = place(QuickRep1, "ql_loc_name", {2.6, 9.0, 97.6, 55.0}, kSturdy, 150, kBold, kCentre);
    ql_loc_name->onPrint = &TFLocPrt::ql_loc_namePrint;
}

double TFLocPrt::GetTextExtentPoint32Width(const QPainter& dc, const QString& text) {
    return QFontMetricsF(dc.font()).horizontalAdvance(text);
}

void TFLocPrt::ql_loc_namePrint(QPainter& painter, const ReportLabel& label, const QRectF& rect,
                                QString& value) {
    painter.setFont(label.font());
    const double measured = GetTextExtentPoint32Width(painter, value);
    const double scale = measured > 0 ? rect.width() / measured : 1.0;
    if (!value.isEmpty()) {
        // Scaling about the label's corner, not the page's, keeps the text inside the label at
        // every scale.
        painter.translate(rect.topLeft());
        painter.scale(scale, 1.0);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.drawText(QPointF(0, QFontMetricsF(painter.font()).ascent()), value);
    }
    value.clear();
}

TFLocation3::TFLocation3() {
    FormReport& r = QuickRep1;
    r.paperMm = QSizeF(40, 20);
    r.marginsMm = QMarginsF(2, 0, 0, 2);
    r.bandMm = QSizeF(40.0, 16.9);
    psQrBarcode1 = r.addBarcode({QStringLiteral("psQrBarcode1"), {2.1, 1.3, 37.0, 9.5}, {}, 0, true});
    ql_loc_code = place(r, "ql_loc_code", {1.9, 11.9, 31.8, 4.2}, kHeadline, 11, false, kCentre);
}

} // namespace dx
