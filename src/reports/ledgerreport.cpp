/*
 * Builds the ledger as a BandReport whose bands are painted by callbacks. LedgerReport copies the
 * caller's data, has LedgerLines turn the rows into printed lines with month footers between them,
 * and picks the column table for the form. The header, detail, summary and page footer callbacks
 * then share those copies, so the captions, the rules and the cells all follow one table. The
 * three form functions only set the form and pass on to LedgerReport. LedgerPdfName stands apart
 * and builds a file name from the same kind of data.
 */
#include "reports/ledgerreport.h"
#include "reports/reportforms.h"

#include <QLocale>
#include <QPainter>

namespace dx {

namespace {

using reportforms::kFace;
// The width between the margins: 210 - 2 * 10 = 190 mm. Both tables in columnsOf add up to exactly
// this, so the last column rule falls on the right side of the frame. A change to one column's
// width has to be made good in another.
constexpr double kWidth = 210 - 2 * kLedgerMarginMm;

// "#,##0".
QString amount(double v) {
    // The fixed English locale gives comma grouping whatever the machine's own settings are:
    // 1234567 prints as "1,234,567".
    return QLocale(QLocale::English).toString(v, 'f', 0);
}
// The same with zero as an empty cell.
QString blankZeroAmount(double v) {
    // Only an exact zero is blanked; 0.4 still prints as "0".
    return v == 0 ? QString() : amount(v);
}
QString rate(double v) {
    if (v == 0) return {};
    QString s = QLocale(QLocale::English).toString(v, 'f', 2);
    // The test for a point ends the loop once the decimals are gone. "100.00" shrinks through
    // "100.0" and "100." to "100" and keeps its own zeros.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}
// Dashes a date by position, "20240131" to "2024-01-31". Text of another length comes back
// unchanged, and the characters are not checked to be digits.
QString day(const QString& ymd) {
    return ymd.size() == 8 ? ymd.left(4) + u'-' + ymd.mid(4, 2) + u'-' + ymd.mid(6, 2) : ymd;
}

// Ties a column of the table to its value in cell. A new field needs a case there, or its cells
// print empty.
enum class Field { Date, Num, Gubn, Item, Qty, Rate, Aa, Bb, Mc, Bi, Sg, Ct, Gm, Comments };

struct Column {
    Field field;
    const char16_t* caption;
    double widthMm;
    Qt::Alignment align;
    // Set for the long text columns, which the detail band prints at 7.5 points instead of 8.5.
    bool small = false;
};

// The table for a form, left to right. Detailed shows the rate, the adjustments and mc/bi as sales
// and returns; the other two forms share a table that takes these from aa/bb and adds the remarks.
std::vector<Column> columnsOf(LedgerForm form) {
    const Qt::Alignment l = Qt::AlignLeft | Qt::AlignVCenter, r = Qt::AlignRight | Qt::AlignVCenter,
                        c = Qt::AlignCenter;
    if (form == LedgerForm::Detailed)
        return {{Field::Date, u"거래일자", 18, c},   {Field::Num, u"순번", 10, c},    {Field::Gubn, u"구 분", 12, c},
                {Field::Item, u"도 서 명", 52, l, true}, {Field::Qty, u"부수", 12, r},  {Field::Rate, u"율(%)", 10, r},
                {Field::Mc, u"매 출", 16, r},         {Field::Bi, u"반 품", 15, r},    {Field::Sg, u"수 금", 15, r},
                {Field::Ct, u"조 정", 14, r},         {Field::Gm, u"잔 고", 16, r}};
    return {{Field::Date, u"거래일자", 18, c},     {Field::Num, u"순번", 10, c}, {Field::Gubn, u"구 분", 12, c},
            {Field::Item, u"도 서 명", 46, l, true}, {Field::Qty, u"부수", 11, r}, {Field::Aa, u"매 출", 18, r},
            {Field::Bb, u"반 품", 17, r},           {Field::Sg, u"수 금", 17, r}, {Field::Gm, u"잔 고", 19, r},
            {Field::Comments, u"적요사항", 22, l, true}};
}

QString cell(const LedgerRow& row, Field f) {
    switch (f) {
    case Field::Date: return day(row.trxDate);
    case Field::Num: return row.trxNum;
    case Field::Gubn: return row.gubn;
    case Field::Item: return row.itemName;
    case Field::Qty: return blankZeroAmount(row.qty);
    case Field::Rate: return rate(row.outRate);
    case Field::Aa: return blankZeroAmount(row.aa);
    case Field::Bb: return blankZeroAmount(row.bb);
    case Field::Mc: return blankZeroAmount(row.mc);
    case Field::Bi: return blankZeroAmount(row.bi);
    case Field::Sg: return blankZeroAmount(row.sg);
    case Field::Ct: return blankZeroAmount(row.ct);
    // The balance is printed even when it is zero, since an empty cell would look like a balance
    // left out.
    case Field::Gm: return amount(row.gm);
    case Field::Comments: return row.comments;
    }
    return {};
}

QString titleOf(LedgerForm form) {
    switch (form) {
    case LedgerForm::Group: return QStringLiteral("매 출 처 원 장(그룹)");
    case LedgerForm::Detailed: return QStringLiteral("매 출 처 원 장(상세)");
    // Partner takes the plain title below, which is also the result for a value outside the enum.
    case LedgerForm::Partner: break;
    }
    return QStringLiteral("매 출 처 원 장");
}

// Vertical rules between the columns and at both ends, from top to bottom of a band.
void columnRules(QPainter& p, const std::vector<Column>& cols, double top, double bottom) {
    // Starts at 0 because the callers have already moved the painter to the band's left edge.
    double x = 0;
    p.drawLine(QPointF(0, top), QPointF(0, bottom));
    for (const Column& c : cols) {
        x += mm(c.widthMm);
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
}

// Letters no file name may hold on the workstations the files go to, path separators included.
bool unsafeInFileName(QChar c) {
    // Format characters are invisible marks such as those that turn the writing direction; they
    // could make a name read differently from what it is.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return true;
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

// Drops the unwanted characters without a replacement, so "A/B" becomes "AB" and a name made only
// of them becomes empty.
QString cleanPart(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!unsafeInFileName(c)) out += c;
    return out;
}

} // namespace

// Walks the rows once with a running footer, which is emitted when the month changes and again at
// the end. The rows are not sorted here, so a month that comes back after another gets a second
// footer. No rows give no lines.
std::vector<LedgerLine> LedgerLines(const std::vector<LedgerRow>& rows) {
    std::vector<LedgerLine> out;
    int counter = 0;
    auto count = [&](LedgerLine& line) {
        ++counter;
        // The row index must be set before this runs, because a footer never gets a rule. With
        // three rows in January, the footer takes count 4 and the first February row takes count 5
        // and the rule.
        line.rule = line.row >= 0 && counter % 5 == 0;
    };
    LedgerLine footer;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LedgerRow& r = rows[i];
        const QString month = r.trxDate.left(6);
        // The finished month has to go out before the next statement resets the sums.
        if (i > 0 && month != footer.month) {
            count(footer);
            out.push_back(footer);
        }
        if (i == 0 || month != footer.month) footer = LedgerLine{-1, month, 0, 0, 0, false};
        LedgerLine line;
        line.row = int(i);
        count(line);
        out.push_back(line);
        // Net sales come from mc and bi in every form, also where the columns show aa and bb.
        // Sales of 1000 and returns of 200 add 800.
        footer.net += r.mc - r.bi;
        footer.ct += r.ct;
        footer.sg += r.sg;
    }
    // The last month has no following row to close it, so its footer is added here.
    if (!rows.empty()) {
        count(footer);
        out.push_back(footer);
    }
    return out;
}

// Expects six digits and keeps the month's leading zero: "202401" gives "2024년 01월 누계".
QString LedgerMonthCaption(const QString& yyyymm) {
    return yyyymm.left(4) + QStringLiteral("년 ") + yyyymm.mid(4, 2) + QStringLiteral("월 누계");
}

std::unique_ptr<BandReport> LedgerReport(const LedgerPrint& print) {
    auto r = std::make_unique<BandReport>();
    r->paperMm = {210, 297};
    r->marginsMm = {kLedgerMarginMm, kLedgerMarginMm, kLedgerMarginMm, kLedgerMarginMm};
    // The callbacks run after this function has returned, when the caller's print may be gone.
    // They therefore hold shared copies, and the row indexes in lines refer to data->rows.
    auto data = std::make_shared<LedgerPrint>(print);
    auto lines = std::make_shared<std::vector<LedgerLine>>(LedgerLines(data->rows));
    auto cols = std::make_shared<std::vector<Column>>(columnsOf(print.form));
    // Month footers are detail bands too, so the count is that of the lines and not of the rows.
    r->rowCount = int(lines->size());

    r->pageHeader.height = mm(kLedgerHeaderMm);
    r->pageHeader.draw = [data, cols](QPainter& p, const BandContext& c) {
        p.save();
        // Only x is moved. The y stays in page coordinates because the frame's sides run down to
        // 287 mm from the top of the paper, far below this band.
        p.translate(c.rect.left(), 0);
        const double y = c.rect.top();
        // The frame at the top, left and right of the page.
        const double bottom = mm(297 - kLedgerMarginMm);
        p.drawLine(QPointF(0, y), QPointF(mm(kWidth), y));
        p.drawLine(QPointF(0, y), QPointF(0, bottom));
        p.drawLine(QPointF(mm(kWidth), y), QPointF(mm(kWidth), bottom));

        p.setFont(reportFontPt(kFace, 14, true));
        p.drawText(QRectF(mm(2), y + mm(2), mm(70), mm(8)), Qt::AlignLeft | Qt::AlignVCenter, data->pubName);
        p.setFont(reportFontPt(kFace, 18, true));
        p.drawText(QRectF(0, y + mm(4), mm(kWidth), mm(10)), Qt::AlignCenter, titleOf(data->form));
        p.setFont(reportFontPt(kFace, 9));
        const double line = mm(5);
        double ly = y + mm(16);
        auto text = [&](double x, double w, const QString& s) {
            p.drawText(QRectF(mm(x), ly, mm(w), line), Qt::AlignLeft | Qt::AlignVCenter, s);
        };
        text(2, 110, QStringLiteral("거래처명: ") + data->partner);
        text(120, 68, QStringLiteral("[기 간] ") + data->period);
        ly += line;
        if (data->form == LedgerForm::Group) text(2, 110, QStringLiteral("코    드: ") + data->groupCode);
        else text(2, 110, data->address);
        text(120, 34, QStringLiteral("Tel. ") + data->tel);
        text(154, 34, QStringLiteral("Fax. ") + data->fax);

        // The column captions.
        const double top = y + mm(kLedgerHeaderMm - 7), h = mm(7);
        p.drawLine(QPointF(0, top), QPointF(mm(kWidth), top));
        p.drawLine(QPointF(0, top + h), QPointF(mm(kWidth), top + h));
        columnRules(p, *cols, top, top + h);
        p.setFont(reportFontPt(kFace, 9, true));
        double x = 0;
        for (const Column& col : *cols) {
            // A hidden balance leaves out the caption but keeps the column's width and rules, so
            // the layout is the same either way.
            if (!(col.field == Field::Gm && data->hideBalance))
                p.drawText(QRectF(x, top, mm(col.widthMm), h), Qt::AlignCenter, QString::fromUtf16(col.caption));
            x += mm(col.widthMm);
        }
        p.restore();
    };

    r->detail.height = mm(kLedgerRowMm);
    r->detail.draw = [data, cols, lines](QPainter& p, const BandContext& c) {
        const LedgerLine& line = (*lines)[size_t(c.row)];
        const double top = c.rect.top(), h = c.rect.height();
        p.save();
        p.translate(c.rect.left(), 0);
        // Has to be decided before the row is looked up, since a footer's -1 is no index into the
        // rows.
        if (line.row < 0) {
            // The month's footer, bold, across the page.
            p.setFont(reportFontPt(kFace, 9, true));
            p.drawLine(QPointF(0, top), QPointF(mm(kWidth), top));
            p.drawLine(QPointF(0, top + h), QPointF(mm(kWidth), top + h));
            p.drawText(QRectF(mm(2), top, mm(50), h), Qt::AlignLeft | Qt::AlignVCenter, LedgerMonthCaption(line.month));
            const QString sums = QStringLiteral("순매출 ") + amount(line.net) + QStringLiteral("원     조정 ") +
                                 amount(line.ct) + QStringLiteral("원     수금 ") + amount(line.sg) + QStringLiteral("원");
            p.drawText(QRectF(mm(52), top, mm(kWidth - 54), h), Qt::AlignRight | Qt::AlignVCenter, sums);
            p.restore();
            return;
        }
        const LedgerRow& row = data->rows[size_t(line.row)];
        columnRules(p, *cols, top, top + h);
        double x = 0;
        for (const Column& col : *cols) {
            if (!(col.field == Field::Gm && data->hideBalance)) {
                p.setFont(reportFontPt(kFace, col.small ? 7.5 : 8.5));
                // The text is inset by 0.8 mm on each side to keep it off the column rules.
                p.drawText(QRectF(x + mm(0.8), top, mm(col.widthMm - 1.6), h), col.align, cell(row, col.field));
            }
            x += mm(col.widthMm);
        }
        if (line.rule) p.drawLine(QPointF(0, top + h), QPointF(mm(kWidth), top + h));
        p.restore();
    };

    r->summary.height = mm(16);
    r->summary.draw = [data](QPainter& p, const BandContext& c) {
        p.save();
        p.translate(c.rect.left(), c.rect.top());
        p.drawLine(QPointF(0, 0), QPointF(mm(kWidth), 0));
        const double h = mm(6);
        // A pair is 24 mm of caption and 34 mm of amount, 58 mm in all. Starting at 4, 66 and 128,
        // the third ends at 186 of the 190 mm.
        auto pair = [&](double x, double y, const QString& caption, double value) {
            p.setFont(reportFontPt(kFace, 9, true));
            p.drawText(QRectF(mm(x), y, mm(24), h), Qt::AlignLeft | Qt::AlignVCenter, caption);
            p.setFont(reportFontPt(kFace, 9));
            p.drawText(QRectF(mm(x + 24), y, mm(34), h), Qt::AlignRight | Qt::AlignVCenter, amount(value));
        };
        // These totals are printed as the caller gives them; they are not added up from the rows.
        pair(4, mm(1), QStringLiteral("순매출금액"), data->netSales);
        pair(66, mm(1), QStringLiteral("수금금액"), data->collected);
        pair(128, mm(1), QStringLiteral("조정금액"), data->adjusted);
        if (!data->hideBalance) {
            pair(4, mm(8), QStringLiteral("기초잔고"), data->opening);
            pair(66, mm(8), QStringLiteral("기말잔고"), data->closing);
        }
        p.restore();
    };

    r->pageFooter.height = mm(8);
    r->pageFooter.draw = [data](QPainter& p, const BandContext& c) {
        p.save();
        p.translate(c.rect.left(), c.rect.top());
        const double h = c.rect.height();
        // The lower edge, which the header's frame leaves out.
        p.drawLine(QPointF(0, h), QPointF(mm(kWidth), h));
        p.setFont(reportFontPt(kFace, 8));
        p.drawText(QRectF(mm(2), 0, mm(80), h), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("[출력일자] ") + data->printedAt);
        p.drawText(QRectF(mm(84), 0, mm(60), h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("처리자 : ") + data->userName);
        // Pages are counted from 0 in the context and from 1 on paper.
        p.drawText(QRectF(mm(150), 0, mm(kWidth - 152), h), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(c.page + 1) + QStringLiteral(" Page"));
        p.restore();
    };
    return r;
}

// Works on a copy, so whatever form the caller had set is overridden here without touching the
// caller's data.
std::unique_ptr<BandReport> TPCR0010F(const LedgerPrint& print) {
    LedgerPrint p = print;
    p.form = LedgerForm::Partner;
    return LedgerReport(p);
}
std::unique_ptr<BandReport> TPCR0210F(const LedgerPrint& print) {
    LedgerPrint p = print;
    p.form = LedgerForm::Group;
    return LedgerReport(p);
}
std::unique_ptr<BandReport> TPCR0230F(const LedgerPrint& print) {
    LedgerPrint p = print;
    p.form = LedgerForm::Detailed;
    return LedgerReport(p);
}

// For "20240131" the plain form gives "2024-01-31일자=publisher(partner)매출처원장". The suffix opens
// with the bracket that closes the partner's name. The detailed form is called "도서별" here but "상세"
// in its printed title.
QString LedgerPdfName(LedgerForm form, const QString& toDateYmd, const QString& pubName, const QString& partner) {
    const QString suffix = form == LedgerForm::Group      ? QStringLiteral(")매출처원장(그룹)")
                           : form == LedgerForm::Detailed ? QStringLiteral(")매출처원장(도서별)")
                                                          : QStringLiteral(")매출처원장");
    // The date leads, so no name starts with a dot or is a folder's name.
    return day(toDateYmd) + QStringLiteral("일자=") + cleanPart(pubName) + u'(' + cleanPart(partner) + suffix;
}

} // namespace dx
