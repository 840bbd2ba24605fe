/*
 * Builds a modal dialog around one date, preset to today, and runs it. A click on btn_ok and the
 * Enter key both reach the subclass's OkClick through a guard, while Esc and btn_close reject.
 * OkClick has to close the dialog itself; until it does, the dialog stays open.
 */
#include "outbound/datedialog.h"

#include "core/guard.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dx {

DateAskDialog::DateAskDialog(QWidget* owner, const QString& caption, const QString& dateLabel, const QString& okText,
                             const QString& closeText)
    : QDialog(owner) {
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(dateLabel, this));
    edt_date = new QDateEdit(QDate::currentDate(), this);
    edt_date->setObjectName(QStringLiteral("edt_date"));
    edt_date->setCalendarPopup(true);
    edt_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    row->addWidget(edt_date);
    row->addStretch();
    outer->addLayout(row);
    // Starts empty between the date row and the buttons; a subclass adds its own widgets through
    // body().
    m_body = new QVBoxLayout;
    outer->addLayout(m_body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_ok = new QPushButton(okText, this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    // Push buttons in a QDialog are auto-default, so Enter would click whichever has the focus,
    // even btn_close. Switched off, Enter reaches keyPressEvent instead.
    btn_ok->setAutoDefault(false);
    btn_close = new QPushButton(closeText, this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_close);
    outer->addLayout(buttons);
    connect(btn_ok, &QPushButton::clicked, this, Guard([this] { OkClick(); }));
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
}

int DateAskDialog::prg_run() {
    return exec();
}

void DateAskDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { OkClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
