#pragma once
// What the document header dialogs share: the saved document's key, the columns an edit leaves to
// their own writers, and the defaults a new header takes from the list it was opened from.
#include <QString>
#include <QStringList>

class QDateEdit;
class QGridLayout;
class QToolButton;
class QWidget;

namespace dx::pattern {
class PatternDataset;
}

namespace dx::docbase {

// "PUB_CODE^date^number" of the header in the dataset.
QString HeaderKey(const pattern::PatternDataset& d, const QString& dateColumn, const QString& numColumn);
// The columns an edit must not write: shown (always), and on an edit every column of the query but
// the publisher, the key columns and keep (the dialog's editable columns).
QStringList HeaderDisplayOnly(const pattern::PatternDataset& d, bool inserting, QStringList shown,
                              const QString& dateColumn, const QString& numColumn, const QStringList& keep);
// A new header's publisher (tokens 1 and 4 of the key the list opened the dialog with) and warehouse
// class (token 5); true when the list gave a publisher, which the dialog then locks.
bool HeaderInsertDefaults(pattern::PatternDataset& d, const QString& openKey);
// The header's date in grid row `row` of body: a date editor (objectName) with its calendar in column
// 1 and, in column 2, a "오늘" button (btn_today) that sets today's date.
QDateEdit* AddHeaderDate(QGridLayout* grid, int row, QWidget* body, const char* objectName, QToolButton** today);

} // namespace dx::docbase
