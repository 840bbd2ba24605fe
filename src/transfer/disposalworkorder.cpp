/*
 * Builds the disposal work order as a band report from a head and rows that were read beforehand;
 * nothing here queries the database. The page header draws the head's texts and the column frame,
 * the detail band draws one row, and the page footer adds up the copies of the rows on its page.
 * The draw callbacks are only stored here and run later, so they hold their own data: the head and
 * the print time by value, the rows through a shared pointer. Frame, rules and cells take their
 * edges from the one table kCols and so line up.
 */
#include "transfer/disposalworkorder.h"

#include "transfer/transfertexts.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

namespace dx {

namespace {

const QString kFace = QStringLiteral("굴림체");

// Rounds to whole numbers for display and groups in the English way whatever the system locale:
// 12345 gives "12,345".
QString thousands(double v) {
    return QLocale(QLocale::English).toString(v, 'f', 0);
}

// Left edges of the detail columns (mm from the print area's left edge) and the end.
constexpr double kCols[] = {0, 16, 32, 132, 139, 151, 163, 177, 190};

// Draws one text between edge col and edge col + 1, with 0.8 mm kept free on both sides so that it
// does not touch the rules. With nine edges, col may be 0 to 7; column 2 starts at 32.8 mm and is
// 98.4 mm wide. The single-line flag keeps a long title from wrapping.
void cell(QPainter& p, double top, double height, int col, const QString& text, Qt::Alignment align) {
    const QRectF r(mm(kCols[col] + 0.8), top, mm(kCols[col + 1] - kCols[col] - 1.6), height);
    p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

void rules(QPainter& p, double top, double height) {
    for (double x : kCols)
        p.drawLine(QPointF(mm(x), top), QPointF(mm(x), top + height));
}

} // namespace

std::unique_ptr<BandReport> TPBR0100F(const DisposalOrderHead& head, std::vector<transfer::DisposalRow> rows) {
    auto r = std::make_unique<BandReport>();
    r->paperMm = {210, 297};
    r->marginsMm = {5, 10, 5, 10};
    // The count must be taken before the next statement moves the vector away.
    r->rowCount = int(rows.size());
    // Detail and footer callbacks share this pointer, so the rows exist once and live as long as
    // either callback does.
    auto data = std::make_shared<std::vector<transfer::DisposalRow>>(std::move(rows));
    const QString printed = head.printedAt;

    r->pageHeader.height = mm(32);
    r->pageHeader.draw = [head](QPainter& p, const BandContext& c) {
        const double x = c.rect.left(), y = c.rect.top(), w = mm(kCols[8]);
        p.save();
        // Only the horizontal origin moves to the band's left edge; vertical positions stay
        // absolute, which is why y is added by hand below.
        p.translate(x, 0);
        p.setFont(reportFontPt(QStringLiteral("굴림"), 20, true));
        p.drawText(QRectF(0, y, w, mm(10)), Qt::AlignCenter, transfer::texts::workOrderTitle);
        p.setFont(reportFontPt(kFace, 10));
        // The text lines start at 13 and 19 mm. The column frame takes 26 to 32 mm and so ends
        // exactly at the band's height of 32 mm, where the first detail row joins it.
        const double line2 = y + mm(13), lh = mm(6);
        p.drawText(QRectF(0, line2, mm(22), lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("출판사명 :"));
        p.drawText(QRectF(0, line2 + lh, mm(22), lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("전표번호 :"));
        p.drawText(QRectF(mm(120), line2 + lh, mm(22), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("합계부수 :"));
        p.drawText(QRectF(mm(170), line2 + lh, mm(20), lh), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(c.page + 1) + QStringLiteral(" Page"));
        p.setFont(reportFontPt(kFace, 10, true));
        p.drawText(QRectF(mm(22), line2, mm(100), lh), Qt::AlignLeft | Qt::AlignVCenter, head.pubName);
        p.drawText(QRectF(mm(22), line2 + lh, mm(90), lh), Qt::AlignLeft | Qt::AlignVCenter, head.number);
        p.drawText(QRectF(mm(142), line2 + lh, mm(24), lh), Qt::AlignRight | Qt::AlignVCenter, thousands(head.totQty));
        // The framed column header.
        const double top = y + mm(26), h = mm(6);
        p.setFont(reportFontPt(kFace, 9, true));
        p.drawRect(QRectF(0, top, w, h));
        // Edges 1 and 3 get no rule here: one heading covers both shelf columns (0 to 32 mm) and
        // one covers title and grade (32 to 139 mm).
        for (double cx : {kCols[2], kCols[4], kCols[5], kCols[6], kCols[7]})
            p.drawLine(QPointF(mm(cx), top), QPointF(mm(cx), top + h));
        auto head1 = [&](double from, double to, const QString& t) {
            p.drawText(QRectF(mm(from), top, mm(to - from), h), Qt::AlignCenter, t);
        };
        head1(kCols[0], kCols[2], QStringLiteral("번 지"));
        head1(kCols[2], kCols[4], QStringLiteral("도 서 명"));
        head1(kCols[4], kCols[5], QStringLiteral("부 수"));
        head1(kCols[5], kCols[6], QStringLiteral("정 가"));
        head1(kCols[6], kCols[7], QStringLiteral("덩 이"));
        head1(kCols[7], kCols[8], QStringLiteral("재고"));
        p.restore();
    };

    r->detail.height = mm(5.6);
    r->detail.draw = [data](QPainter& p, const BandContext& c) {
        const transfer::DisposalRow& row = (*data)[size_t(c.row)];
        const double top = c.rect.top(), h = c.rect.height();
        p.save();
        p.translate(c.rect.left(), 0);
        rules(p, top, h);
        // A row draws only its bottom line; its top is the line of the row before or the header
        // frame.
        p.drawLine(QPointF(0, top + h), QPointF(mm(kCols[8]), top + h));
        p.setFont(reportFontPt(kFace, 9));
        cell(p, top, h, 0, row.releLoc, Qt::AlignHCenter);
        cell(p, top, h, 1, row.keepLoc, Qt::AlignHCenter);
        cell(p, top, h, 2, row.bookName, Qt::AlignLeft);
        cell(p, top, h, 4, thousands(row.qty), Qt::AlignRight);
        cell(p, top, h, 5, thousands(row.price), Qt::AlignRight);
        cell(p, top, h, 6, row.chkNum, Qt::AlignLeft);
        // Columns 3 and 7 are drawn last so that the font changes once; they are narrow for their
        // text, 7 mm and 13 mm.
        p.setFont(reportFontPt(kFace, 7));
        cell(p, top, h, 3, row.stName, Qt::AlignHCenter);
        cell(p, top, h, 7, row.chkStqty, Qt::AlignRight);
        p.restore();
    };

    r->pageFooter.height = mm(8);
    r->pageFooter.draw = [data, printed](QPainter& p, const BandContext& c) {
        double sum = 0;
        // Both bounds are inclusive: rows 0 to 39 add up 40 rows.
        for (int i = c.firstRow; i <= c.lastRow; ++i)
            sum += (*data)[size_t(i)].qty;
        p.save();
        p.translate(c.rect.left(), 0);
        const QRectF line(0, c.rect.top() + mm(1), mm(kCols[8]), mm(6));
        p.setFont(reportFontPt(kFace, 9));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("[출력일자] ") + printed);
        p.drawText(QRectF(mm(110), line.top(), mm(40), line.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("소 계 :"));
        p.setFont(reportFontPt(kFace, 9, true));
        // The width is 151 - 150 + 12 = 13 mm, so the sum's box runs from 150 mm, where the
        // label's box ends, to 163 mm.
        p.drawText(QRectF(mm(150), line.top(), mm(kCols[5] - 150 + 12), line.height()),
                   Qt::AlignRight | Qt::AlignVCenter, thousands(sum));
        p.restore();
    };
    return r;
}

} // namespace dx
