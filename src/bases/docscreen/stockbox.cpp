/*
 * Lays out five read-only edits in one row and fills or empties them together. The constructor has
 * to create all five, since clear and setFigures use the pointers without a test. A cleared box is
 * blank, which keeps it apart from a stock of zero, shown as 0.
 */
#include "bases/docscreen/stockbox.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/screenparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx::docbase {

StockBox::StockBox(QWidget* parent) : QGroupBox(texts::stockGroup, parent) {
    setObjectName(QStringLiteral("grp_stock"));
    auto* s = new QHBoxLayout(this);
    // Adds a caption and then its edit, so the order of the calls below is the order in the row.
    auto stockEdit = [this, s](const char* name, const QString& caption) {
        s->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(70);
        s->addWidget(e);
        return e;
    };
    edt_qty_a = stockEdit("edt_qty_a", QStringLiteral("정품"));
    edt_qty_rsv = stockEdit("edt_qty_rsv", QStringLiteral("출고대기"));
    edt_qty_rem = stockEdit("edt_qty_rem", QStringLiteral("출고가능"));
    edt_qty_b = stockEdit("edt_qty_b", QStringLiteral("반품"));
    edt_qty_d = stockEdit("edt_qty_d", QStringLiteral("폐기예정"));
}

void StockBox::clear() {
    for (QLineEdit* e : {edt_qty_a, edt_qty_rsv, edt_qty_rem, edt_qty_b, edt_qty_d})
        e->clear();
}

void StockBox::setFigures(const StockFigures& s) {
    // No decimals are kept: a figure of 12.6 would read 13.
    edt_qty_a->setText(parts::numberText(s.qtyA, 0));
    edt_qty_rsv->setText(parts::numberText(s.qtyRsv, 0));
    edt_qty_rem->setText(parts::numberText(s.qtyRem, 0));
    edt_qty_b->setText(parts::numberText(s.qtyB, 0));
    edt_qty_d->setText(parts::numberText(s.qtyD, 0));
}

} // namespace dx::docbase
