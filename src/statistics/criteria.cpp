#include "statistics/criteria.h"

#include "bases/pattern/patternservices.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/sqlrequest.h"
#include "platform/modelroles.h"
#include "statistics/statisticstexts.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx::statistics {

namespace {

QDate serverToday() {
    const QString day = pattern::PatternServices().getSqlValue(
        mw::SqlRequest(QStringLiteral("SELECT to_char(LOCALTIMESTAMP(0), 'YYYYMMDD')")));
    return QDate::fromString(day, QStringLiteral("yyyyMMdd"));
}

} // namespace



QLineEdit* TextEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* WarehouseCombo(bool withAll) {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("cmb_loc_gu"));
    if (DMF) FillLookupImageComboAll(withAll ? texts::all : QString(), QStringLiteral("IN_GB"), c);
    if (c->count() > 0) c->setCurrentIndex(0);
    return c;
}

QString WarehouseValue(const QComboBox* combo) {
    const QString v = combo->currentData().toString();
    return v == u"0" ? QString() : v;
}

void SelectValue(QComboBox* combo, const QString& code) {
    const int i = combo->findData(code);
    if (i >= 0) combo->setCurrentIndex(i);
}

void PresetMonthToToday(QDateEdit* from, QDateEdit* to) {
    Guarded([&] {
        const QDate today = serverToday();
        if (!today.isValid()) return;
        from->setDate(QDate(today.year(), today.month(), 1));
        to->setDate(today);
    });
}

void PresetDay(QDateEdit* from, QDateEdit* to, int offsetDays) {
    Guarded([&] {
        const QDate today = serverToday();
        if (!today.isValid()) return;
        from->setDate(today.addDays(offsetDays));
        if (to) to->setDate(today.addDays(offsetDays));
    });
}

void StyleRowsBy(grid::GridView* view, const QAbstractItemModel* model, const QString& field,
                 std::function<const grid::CellStyle*(const QString& value)> styleOf) {
    view->setRowStyle([model, field, styleOf](int row) -> const grid::CellStyle* {
        for (int col = 0; col < model->columnCount(); ++col)
            if (model->headerData(col, Qt::Horizontal, FieldNameRole).toString().compare(field, Qt::CaseInsensitive) == 0)
                return styleOf(model->index(row, col).data(RawValueRole).toString());
        return nullptr;
    });
}

} // namespace dx::statistics
