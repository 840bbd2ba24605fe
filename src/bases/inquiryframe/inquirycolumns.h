#pragma once
// The columns of an inquiry grid, declared one line each:
//
//     Col("QTY_A", u"정품재고", 70).right().format(fmtQtyZero).sum()
//
// caption, width, alignment, display format, footer (row count, sum or a fixed text), hidden,
// a cell colour of the data module's styles, and a read-only editor for copying the text.
#include "platform/grid/gridtypes.h"

#include <QString>
#include <QStringView>

namespace dx::inquiry {

// The display formats the inquiries use.
inline const QString fmtQtyZero = QStringLiteral(",0.;-,0.");  // zero shown as 0
inline const QString fmtQtyBlank = QStringLiteral(",#.;-,#."); // zero shown blank
inline const QString fmtRate = QStringLiteral(",0.##.;-,0.##.");
inline const QString fmtSum = QStringLiteral(",0");
inline const QString fmtRowCount = QStringLiteral("[ ,0 ] 건");

struct InquiryColumn {
    grid::GridColumn column;
    QString editMask; // a text shown through a mask of 9s and literals ("9999-99-99")

    InquiryColumn& left() { return align(Qt::AlignLeft); }
    InquiryColumn& centre() { return align(Qt::AlignHCenter); }
    InquiryColumn& right() { return align(Qt::AlignRight); }
    InquiryColumn& align(Qt::Alignment horizontal) {
        column.alignment = horizontal | Qt::AlignVCenter;
        return *this;
    }
    InquiryColumn& format(const QString& displayFormat) {
        column.displayFormat = displayFormat;
        return *this;
    }
    // Footer: the row count ("[ ,0 ] 건"), the column's sum, or a fixed text.
    InquiryColumn& count(const QString& fmt = fmtRowCount) {
        column.footer.append({grid::SummaryKind::Count, fmt, {}});
        return *this;
    }
    InquiryColumn& sum(const QString& fmt = fmtSum) {
        column.footer.append({grid::SummaryKind::Sum, fmt, {}});
        return *this;
    }
    InquiryColumn& footerText(const QString& text) {
        column.footer.append({grid::SummaryKind::None, text, {}});
        return *this;
    }
    // A text shown through a mask: "20240115" under "9999-99-99" reads "2024-01-15".
    InquiryColumn& mask(const QString& textMask) {
        editMask = textMask;
        return *this;
    }
    InquiryColumn& hidden(bool on = true) {
        column.visible = !on;
        return *this;
    }
    InquiryColumn& checkBox() {
        column.editor = grid::EditorKind::CheckBox;
        return *this;
    }
    // The cells' look: a style of the data module (cx_ex2, cx_ex3 ...), its colour and font.
    InquiryColumn& style(const grid::CellStyle& cellStyle) {
        column.background = cellStyle.color;
        column.font = cellStyle.font;
        return *this;
    }
    // The cell can be focused and its text selected and copied; nothing can be changed.
    InquiryColumn& copyable() {
        column.editing = true;
        column.readOnly = true;
        return *this;
    }
};

inline InquiryColumn Col(const char* fieldName, QStringView caption, int width = 80) {
    InquiryColumn c;
    c.column.fieldName = QString::fromLatin1(fieldName);
    c.column.caption = caption.toString();
    c.column.width = width;
    c.column.headerAlignment = Qt::AlignCenter;
    return c;
}

} // namespace dx::inquiry
