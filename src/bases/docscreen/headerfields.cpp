/*
 * Helpers the header dialogs call to build the key, sort out unwritable columns, fill a new header
 * and place the date row. They work only on the dataset or grid passed in and keep no state
 * between calls.
 */
#include "bases/docscreen/headerfields.h"

#include "bases/pattern/patterndataset.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/session.h"
#include "platform/middleware/query.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QToolButton>

namespace dx::docbase {

using pattern::PatternDataset;

QString HeaderKey(const PatternDataset& d, const QString& dateColumn, const QString& numColumn) {
    return d.value(QStringLiteral("PUB_CODE")).toString() + u'^' + d.value(dateColumn).toString() + u'^' +
           d.value(numColumn).toString();
}

QStringList HeaderDisplayOnly(const PatternDataset& d, bool inserting, QStringList shown,
                              const QString& dateColumn, const QString& numColumn, const QStringList& keep) {
    if (inserting) return shown;
    // The cast only satisfies QueryOf's parameter; just the field names are read. Without a query
    // only the shown names come back.
    mw::Query* q = pattern::QueryOf(const_cast<PatternDataset&>(d));
    if (!q) return shown;
    const QStringList kept = keep + QStringList{QStringLiteral("PUB_CODE"), dateColumn, numColumn};
    for (const QString& f : q->fieldNames())
        if (!kept.contains(f.toUpper())) shown << f;
    return shown;
}

bool HeaderInsertDefaults(PatternDataset& d, const QString& openKey) {
    const QString pub = GetToken(openKey, 1);
    if (!pub.isEmpty()) {
        d.setValue(QStringLiteral("PUB_CODE"), pub);
        d.setValue(QStringLiteral("PUB_NAME"), GetToken(openKey, 4));
    }
    // The warehouse class is set even when its token is empty, unlike the publisher.
    d.setValue(QStringLiteral("IN_GB"), GetToken(openKey, 5));
    return !pub.isEmpty();
}

QDateEdit* AddHeaderDate(QGridLayout* grid, int row, QWidget* body, const char* objectName, QToolButton** today) {
    auto* date = new QDateEdit(body);
    date->setObjectName(QString::fromLatin1(objectName));
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    auto* button = new QToolButton(body);
    button->setObjectName(QStringLiteral("btn_today"));
    button->setText(QStringLiteral("오늘"));
    // Today is read at the click, so a dialog left open past midnight still gets the right day.
    QObject::connect(button, &QToolButton::clicked, date, [date] { date->setDate(QDate::currentDate()); });
    grid->addWidget(date, row, 1);
    grid->addWidget(button, row, 2);
    *today = button;
    return date;
}

} // namespace dx::docbase
