#pragma once
// Whether a text shows whole where it is drawn, in the font it is drawn in. Each digit of the text
// stands for any digit, so a value of the same length in the font's widest digit fits as well.
#include "platform/grid/gridview.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <gtest/gtest.h>

namespace dxtest {

inline int widestAdvance(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    int width = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        QString t = text;
        for (QChar& ch : t)
            if (ch.isDigit()) ch = QChar(d);
        width = std::max(width, fm.horizontalAdvance(t));
    }
    return width;
}

// A cell text (or, with footer, a footer text) of a grid column, with the 3 pixels the grid keeps
// on either side of it.
inline ::testing::AssertionResult FitsColumn(const dx::grid::GridView* view, int column, const QString& text,
                                             bool footer = false) {
    using dx::grid::StyleSlot;
    const QFont font = footer ? view->styleSlot(StyleSlot::Footer).font.value_or(view->font())
                              : view->styleSlot(StyleSlot::Content).font.value_or(view->font());
    const int need = widestAdvance(font, text) + 6;
    const int width = view->columnWidth(view->logicalOf(column));
    if (need <= width) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << need << " px, column "
                                         << view->column(column).fieldName.toStdString() << " has " << width;
}

// The text a combo box shows, within its edit field.
inline ::testing::AssertionResult FitsCombo(const QComboBox* box) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const QString text = box->currentText();
    int need = box->fontMetrics().horizontalAdvance(text);
    if (!box->itemIcon(box->currentIndex()).isNull()) need += box->iconSize().width() + 4;
    if (need <= field.width()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << need << " px, "
                                         << box->objectName().toStdString() << " shows " << field.width();
}

// The text a line edit shows, within the part of it that shows text: inside its frame and padding,
// its text margins (a drop button's room), the 2 pixels it keeps on either side and the cursor.
inline ::testing::AssertionResult FitsEdit(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect contents =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    const int room = contents.width() - 2 * 2 - 1;
    const QString text = e->displayText();
    const int need = widestAdvance(e->font(), text);
    if (need <= room) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << text.toStdString() << "\" needs " << need << " px, "
                                         << e->objectName().toStdString() << " shows " << room;
}

} // namespace dxtest
