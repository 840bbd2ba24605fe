/*
 * Builds a banded A4 report: the page header carries the title, group, IDs and column captions,
 * the detail band one book line, and the footer the print time and page number. All column
 * positions come from kCols, so captions, ruling and cell text stay aligned when an edge is moved.
 * The draw functions run after TeamCountSheet has returned, so they hold copies or shared data and
 * no references to its arguments.
 */
#include "reports/teamcountsheet.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

namespace dx {

namespace {

const QString kFace = QStringLiteral("굴림체");

// Rounds to a whole number and prints zero as "0", unlike blankZero in reportforms.h.
QString thousands(double v) {
    return QLocale(QLocale::English).toString(v, 'f', 0);
}

// Left edges of the columns (mm from the print area's left edge) and the end.
constexpr double kCols[] = {0, 24, 92, 122, 140, 157, 174, 190};

// Insets the text 0.8 mm from both rules: column 1 runs from 24 to 92 mm, so its text gets 66.4 mm
// from 24.8 mm on. It reads the next edge too, so col may be 6 at most.
void cell(QPainter& p, double top, double height, int col, const QString& text, Qt::Alignment align) {
    const QRectF r(mm(kCols[col] + 0.8), top, mm(kCols[col + 1] - kCols[col] - 1.6), height);
    p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

} // namespace

std::unique_ptr<BandReport> TeamCountSheet(const TeamSheetHead& head, std::vector<TeamSheetRow> rows) {
    auto r = std::make_unique<BandReport>();
    r->paperMm = {210, 297};
    r->marginsMm = {10, 10, 10, 10};
    // Must be read before the rows are moved into the shared vector on the next line.
    r->rowCount = int(rows.size());
    auto data = std::make_shared<std::vector<TeamSheetRow>>(std::move(rows));
    const QString printed = head.printedAt;

    r->pageHeader.height = mm(34);
    r->pageHeader.draw = [head](QPainter& p, const BandContext& c) {
        const double y = c.rect.top(), w = mm(kCols[7]);
        p.save();
        // Shifts only horizontally: x counts from the print area's left edge, while y stays the
        // band's own position. The save and restore keep the shift from the other bands.
        p.translate(c.rect.left(), 0);
        p.setFont(reportFontPt(QStringLiteral("굴림"), 18, true));
        p.drawText(QRectF(0, y, w, mm(10)), Qt::AlignCenter, head.title);
        p.setFont(reportFontPt(kFace, 10));
        // Down the 34 mm band: title 0 to 10, group and IDs 13 to 19, rule at 20, caption box 27
        // to 33.
        const double line = y + mm(13), lh = mm(6);
        p.drawText(QRectF(0, line, mm(90), lh), Qt::AlignLeft | Qt::AlignVCenter, head.groupName);
        p.drawText(QRectF(mm(100), line, mm(45), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("A조 => ") + head.id1);
        p.drawText(QRectF(mm(145), line, mm(45), lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("B조 => ") + head.id2);
        p.drawLine(QPointF(0, line + lh + mm(1)), QPointF(w, line + lh + mm(1)));
        const double top = y + mm(27), h = mm(6);
        p.setFont(reportFontPt(kFace, 9, true));
        p.drawRect(QRectF(0, top, w, h));
        const QStringList caps = {QStringLiteral("위치번호"), QStringLiteral("도서명"),
                                  QStringLiteral("출판사"),   QStringLiteral("정가"),
                                  QStringLiteral("A조부수"),  QStringLiteral("B조부수"),
                                  QStringLiteral("비고")};
        for (int i = 0; i < 7; ++i) {
            if (i > 0) p.drawLine(QPointF(mm(kCols[i]), top), QPointF(mm(kCols[i]), top + h));
            p.drawText(QRectF(mm(kCols[i]), top, mm(kCols[i + 1] - kCols[i]), h), Qt::AlignCenter, caps[i]);
        }
        p.restore();
    };

    r->detail.height = mm(6);
    // Copied out because the detail function needs just this flag from the head.
    const bool withCounts = head.withCounts;
    r->detail.draw = [data, withCounts](QPainter& p, const BandContext& c) {
        const TeamSheetRow& row = (*data)[size_t(c.row)];
        const double top = c.rect.top(), h = c.rect.height();
        p.save();
        p.translate(c.rect.left(), 0);
        // Draws all eight edges, the outer two included.
        for (double x : kCols)
            p.drawLine(QPointF(mm(x), top), QPointF(mm(x), top + h));
        p.drawLine(QPointF(0, top + h), QPointF(mm(kCols[7]), top + h));
        p.setFont(reportFontPt(kFace, 9));
        cell(p, top, h, 0, row.locCode, Qt::AlignHCenter);
        cell(p, top, h, 1, row.bookName, Qt::AlignLeft);
        cell(p, top, h, 2, row.pubName, Qt::AlignLeft);
        cell(p, top, h, 3, thousands(row.price), Qt::AlignRight);
        // Without counts the two cells keep their ruling but get no text; the remarks column is
        // left blank in both cases.
        if (withCounts) {
            cell(p, top, h, 4, thousands(row.aQty), Qt::AlignRight);
            cell(p, top, h, 5, thousands(row.bQty), Qt::AlignRight);
        }
        p.restore();
    };

    r->pageFooter.height = mm(8);
    r->pageFooter.draw = [printed](QPainter& p, const BandContext& c) {
        p.save();
        p.translate(c.rect.left(), 0);
        const QRectF line(0, c.rect.top() + mm(1), mm(kCols[7]), mm(6));
        p.setFont(reportFontPt(kFace, 9));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, printed);
        // The page index starts at zero, so the first page prints as 1.
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(c.page + 1) + QStringLiteral("(Page)"));
        p.restore();
    };
    return r;
}

} // namespace dx
