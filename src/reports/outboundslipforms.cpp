/*
 * Lays out two fixed paper forms and fills them one page at a time. Each constructor places the
 * frames, the fixed captions and the empty labels, and keeps pointers to the labels that change.
 * SetPage then rewrites those labels for the rows of one PageSlice, so one form object can serve
 * page after page. PageSlices cuts a group into such slices, and its rowsPerPage should match the
 * form's kRows, as rows beyond that are not printed.
 */
#include "reports/outboundslipforms.h"

#include "platform/formatfloat.h"

namespace dx {
namespace {

const QString font = QStringLiteral("굴림체");
const QString whole = QStringLiteral("#,##0");

// Adds a label, vertically centred, and returns the form's pointer to it. The constructors keep
// the pointers of the changing labels, and SetPage later writes through them, so the labels must
// stay where they are while the form lives.
ReportLabel* place(FormReport& r, QRectF rect, const QString& caption, double points = 9, bool bold = false,
                   Qt::Alignment align = Qt::AlignLeft) {
    ReportLabel l;
    l.rectMm = rect;
    l.caption = caption;
    l.fontFamily = font;
    l.fontPoints = points;
    l.bold = bold;
    l.alignment = align | Qt::AlignVCenter;
    return r.addLabel(std::move(l));
}

// Turns "20240131" into "2024-01-31"; text that is not eight characters long is passed through.
QString ymdDashed(const QString& ymd) {
    return ymd.size() == 8 ? ymd.left(4) + u'-' + ymd.mid(4, 2) + u'-' + ymd.mid(6, 2) : ymd;
}

} // namespace

// Rounds the page count up and clips the last page. For 85 rows at 40 a page, (85 + 39) / 40 gives
// 3 pages: rows 0 to 39, 40 to 79 and 80 to 84. The early return also keeps a rowsPerPage of zero
// out of the division.
QList<PageSlice> PageSlices(int n, int rowsPerPage) {
    QList<PageSlice> pages;
    if (n < 1 || rowsPerPage < 1) return pages;
    const int total = (n + rowsPerPage - 1) / rowsPerPage;
    for (int k = 1; k <= total; ++k)
        pages << PageSlice{(k - 1) * rowsPerPage, std::min(k * rowsPerPage, n) - 1, k, total};
    return pages;
}

// Positions are in millimetres within the 208 x 145 band that the 1 mm margins leave. Every entry
// of rows_ gets its labels here, which SetPage relies on when it writes to them without a check.
TPCR0170F::TPCR0170F() {
    paperMm = QSizeF(210, 147);
    marginsMm = QMarginsF(1, 1, 1, 1);
    bandMm = QSizeF(208, 145);
    paperSource = QPrinter::FormSource;

    place(*this, {0, 3, 208, 10}, QStringLiteral("출   고   증"), 18, true, Qt::AlignHCenter);
    place(*this, {4, 16, 22, 5}, QStringLiteral("발 행 일 : "));
    date_ = place(*this, {26, 16, 90, 5}, {});
    place(*this, {4, 22, 22, 5}, QStringLiteral("거 래 처 : "));
    pubName_ = place(*this, {26, 22, 120, 5}, {}, 10, true);
    place(*this, {170, 22, 14, 5}, QStringLiteral("Page : "));
    page_ = place(*this, {184, 22, 20, 5}, {});

    // Two halves of 20 rows: No, region, partner, copies, boxes.
    const double widths[] = {10, 22, 38, 14, 14};
    const QString heads[] = {QStringLiteral("No"), QStringLiteral("지  역"), QStringLiteral("거 래 처 명"),
                             QStringLiteral("부 수"), QStringLiteral("BOX")};
    const double top = 29, head = 5, rowH = 4.6;
    for (int half = 0; half < 2; ++half) {
        // A half is 98 mm wide, so a step of 102 leaves a gap of 4 mm: the halves cover 4 to 102
        // and 106 to 204.
        const double left = 4 + half * 102;
        double x = left;
        for (int c = 0; c < 5; ++c) {
            addFrame({x, top, widths[c], head});
            place(*this, {x, top, widths[c], head}, heads[c], 9, true, Qt::AlignHCenter);
            x += widths[c];
        }
        // After the caption loop x is the half's right edge; the frame and the row lines below
        // depend on that.
        addFrame({left, top + head, x - left, rowH * 20});
        for (int i = 0; i < 20; ++i) {
            const double y = top + head + i * rowH;
            // The first row needs no line above it, because the frame already draws that edge.
            if (i > 0) addLine({left, y}, {x, y});
            // The left half holds rows 0 to 19 and the right half 20 to 39, so the list runs down
            // the left side first.
            Row& r = rows_[half * 20 + i];
            double cx = left;
            // Figures end 1 mm before the column's right edge, while the texts start 1 mm after
            // its left edge, so neighbours do not touch the frame lines.
            r.no = place(*this, {cx, y, widths[0] - 1, rowH}, {}, 8, false, Qt::AlignRight);
            cx += widths[0];
            r.region = place(*this, {cx + 1, y, widths[1] - 1, rowH}, {}, 8);
            cx += widths[1];
            r.custName = place(*this, {cx + 1, y, widths[2] - 1, rowH}, {}, 8);
            cx += widths[2];
            r.qty = place(*this, {cx, y, widths[3] - 1, rowH}, {}, 8, false, Qt::AlignRight);
            cx += widths[3];
            r.lump = place(*this, {cx, y, widths[4] - 1, rowH}, {}, 8, false, Qt::AlignRight);
        }
    }
    // The rows end at 29 + 5 + 20 * 4.6 = 126 mm, so the foot stands at 129 and fits the 145 mm
    // band.
    const double foot = top + head + 20 * rowH + 3;
    place(*this, {4, foot, 110, 5}, QStringLiteral("본 출고증은 영수증과 동일하니 필히 보관하십시요."));
    place(*this, {130, foot, 24, 5}, QStringLiteral("소   계 : "), 9, true);
    totQty_ = place(*this, {154, foot, 22, 5}, {}, 9, true, Qt::AlignRight);
    totLump_ = place(*this, {180, foot, 22, 5}, {}, 9, true, Qt::AlignRight);
}

void TPCR0170F::SetPage(const std::vector<SlipPaperRow>& rows, const PageSlice& slice) {
    // All 40 rows are emptied first. Otherwise a last page of 5 rows would still show 35 rows of
    // the page before.
    for (Row& r : rows_)
        for (ReportLabel* l : {r.no, r.region, r.custName, r.qty, r.lump}) l->caption.clear();
    double qty = 0, lump = 0;
    int line = 0;
    // Stops at the end of the slice, of the data or of the form, whichever comes first.
    for (int i = slice.prt_Min; i <= slice.prt_Max && i < static_cast<int>(rows.size()) && line < kRows; ++i, ++line) {
        const SlipPaperRow& s = rows[static_cast<size_t>(i)];
        Row& r = rows_[static_cast<size_t>(line)];
        r.no->caption = s.pNo;
        r.region->caption = s.pRegion;
        r.custName->caption = s.pCustName;
        r.qty->caption = FormatFloat(whole, s.pQty);
        r.lump->caption = FormatFloat(whole, s.pLump);
        // The sums cover this page only; nothing is carried over from earlier pages.
        qty += s.pQty;
        lump += s.pLump;
    }
    // The heading comes from the first row of the whole list, not of the slice, so the rows handed
    // in should belong to one publisher and period. An empty list gives an empty heading and zero
    // sums.
    const SlipPaperRow first = rows.empty() ? SlipPaperRow{} : rows.front();
    date_->caption = first.pTrxDate;
    pubName_->caption = u'[' + first.pPubCode + QStringLiteral("] ") + first.pPubName;
    page_->caption = QString::number(slice.prt_cpage);
    totQty_->caption = FormatFloat(whole, qty);
    totLump_->caption = FormatFloat(whole, lump);
}

// Both copies share one page. The dividing line is at half of the 283 mm band, and the second copy
// starts 2 mm below it.
TPCR0300F::TPCR0300F() {
    paperMm = QSizeF(210, 297);
    marginsMm = QMarginsF(7, 7, 7, 7);
    bandMm = QSizeF(196, 283);
    paperSource = QPrinter::FormSource;
    BuildCopy(copies_[0], 0, QStringLiteral("(거래처보관용)"));
    addLine({0, 141.5}, {196, 141.5});
    BuildCopy(copies_[1], 143.5, QStringLiteral("(배송사보관용)"));
}

// Builds one copy with every y counted from top. It ends at top + 136.4 mm, so the first stays
// above the line at 141.5 and the second, from 143.5, ends at 279.9 of the 283 mm.
void TPCR0300F::BuildCopy(Copy& copy, double top, const QString& copyLabel) {
    place(*this, {0, top + 2, 196, 9}, QStringLiteral("인  수  증"), 16, true, Qt::AlignHCenter);
    place(*this, {130, top + 4, 40, 6}, copyLabel, 9);
    place(*this, {0, top + 4, 40, 6}, QStringLiteral("볼탄종합물류"), 10, true);
    place(*this, {0, top + 13, 20, 5}, QStringLiteral("배 본 일 : "));
    copy.date = place(*this, {20, top + 13, 40, 5}, {});
    copy.custName = place(*this, {0, top + 19, 150, 7}, {}, 13, true);
    copy.tel = place(*this, {0, top + 27, 150, 5}, {});
    copy.address = place(*this, {0, top + 32, 160, 5}, {});
    place(*this, {164, top + 32, 14, 5}, QStringLiteral("Page : "));
    copy.page = place(*this, {178, top + 32, 18, 5}, {});

    const double widths[] = {10, 50, 18, 18};
    const QString heads[] = {QStringLiteral("No"), QStringLiteral("거 래 처"), QStringLiteral("부 수"),
                             QStringLiteral("BOX")};
    const double tableTop = top + 38, head = 5, rowH = 4.3;
    for (int half = 0; half < 2; ++half) {
        // Gives 0 and 100: each half is 96 mm wide, with a gap of 4 mm, and the right one ends at
        // the band's 196.
        const double left = half * 98 + (half ? 2 : 0);
        double x = left;
        for (int c = 0; c < 4; ++c) {
            addFrame({x, tableTop, widths[c], head});
            place(*this, {x, tableTop, widths[c], head}, heads[c], 9, true, Qt::AlignHCenter);
            x += widths[c];
        }
        addFrame({left, tableTop + head, x - left, rowH * 18});
        for (int i = 0; i < 18; ++i) {
            const double y = tableTop + head + i * rowH;
            if (i > 0) addLine({left, y}, {x, y});
            // Runs down the left half first, rows 0 to 17, then the right half, rows 18 to 35.
            Row& r = copy.rows[static_cast<size_t>(half * 18 + i)];
            r.no = place(*this, {left, y, widths[0] - 1, rowH}, {}, 8, false, Qt::AlignRight);
            r.pubName = place(*this, {left + widths[0] + 1, y, widths[1] - 1, rowH}, {}, 8);
            r.qty = place(*this, {left + widths[0] + widths[1], y, widths[2] - 1, rowH}, {}, 8, false, Qt::AlignRight);
            r.box = place(*this, {left + widths[0] + widths[1] + widths[2], y, widths[3] - 1, rowH}, {}, 8, false,
                          Qt::AlignRight);
        }
    }
    // The receiver signs in the box at the left; the page's sums stand at the right.
    const double foot = tableTop + head + 18 * rowH + 2;
    addFrame({0, foot, 96, 14});
    place(*this, {2, foot + 1, 30, 5}, QStringLiteral("확인자서명"), 9, true);
    addFrame({100, foot, 96, 14});
    place(*this, {102, foot + 4, 30, 6}, QStringLiteral("소        계"), 10, true);
    copy.totQty = place(*this, {134, foot + 4, 28, 6}, {}, 10, true, Qt::AlignRight);
    copy.totBox = place(*this, {164, foot + 4, 28, 6}, {}, 10, true, Qt::AlignRight);
}

// Writes the same slice into both copies, again clearing the rows first and taking the heading
// from the first row of the list.
void TPCR0300F::SetPage(const std::vector<ReceiptPaperRow>& rows, const PageSlice& slice) {
    const ReceiptPaperRow first = rows.empty() ? ReceiptPaperRow{} : rows.front();
    for (Copy& copy : copies_) {
        for (Row& r : copy.rows)
            for (ReportLabel* l : {r.no, r.pubName, r.qty, r.box}) l->caption.clear();
        // Declared inside the loop so that each copy starts from zero. Rows of 10 and 5 give 15 on
        // both copies; sums kept across the loop would show 30 on the second.
        double qty = 0, box = 0;
        int line = 0;
        for (int i = slice.prt_Min; i <= slice.prt_Max && i < static_cast<int>(rows.size()) && line < kRows;
             ++i, ++line) {
            const ReceiptPaperRow& s = rows[static_cast<size_t>(i)];
            Row& r = copy.rows[static_cast<size_t>(line)];
            r.no->caption = s.pNo;
            // The names cross over here: the row's pCustName goes into the table, and pPubName
            // goes into the heading below.
            r.pubName->caption = s.pCustName;
            r.qty->caption = FormatFloat(whole, s.pQty);
            r.box->caption = FormatFloat(whole, s.pLump);
            qty += s.pQty;
            box += s.pLump;
        }
        // This date arrives as YYYYMMDD and is dashed here, whereas the slip form prints its
        // pTrxDate as it comes.
        copy.date->caption = ymdDashed(first.pTrxDate);
        copy.custName->caption = first.pPubName + u'/' + first.pRegion;
        copy.tel->caption = first.pTel;
        copy.address->caption = first.pAddress;
        copy.page->caption = QString::number(slice.prt_cpage);
        copy.totQty->caption = FormatFloat(whole, qty);
        copy.totBox->caption = FormatFloat(whole, box);
    }
}

} // namespace dx
