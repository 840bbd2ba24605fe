/*
 * Asks for a date in a small modal dialog and hands it back through the shared ShareKey. prg_run
 * sets today's date and runs the dialog; the OK button and the Enter key both go through
 * btn_okClick, which checks the date before closing. Callers should read ShareKey only after mrOk,
 * since cancelling leaves it as it was.
 */
#include "disposal/disposaldatedialog.h"

#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "disposal/disposaldoc.h"
#include "disposal/disposaltexts.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace t = disposal::texts;

TPBP0202F::TPBP0202F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0202F"));
    setWindowTitle(t::dateDialog);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_ok = new QToolButton(this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setText(t::btnOk);
    btn_close = new QToolButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(t::btnShut);
    bar->addWidget(btn_ok);
    bar->addWidget(btn_close);
    bar->addStretch();
    layout->addLayout(bar);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(t::dateCaption, this);
    edt_date = new QDateEdit(this);
    edt_date->setObjectName(QStringLiteral("edt_date"));
    edt_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edt_date->setCalendarPopup(true);
    QFont big = edt_date->font();
    big.setPixelSize(16);
    edt_date->setFont(big);
    caption->setFont(big);
    btn_today = new QToolButton(this);
    btn_today->setObjectName(QStringLiteral("btn_today"));
    btn_today->setText(QStringLiteral("오늘"));
    row->addWidget(caption);
    row->addWidget(edt_date, 1);
    row->addWidget(btn_today);
    layout->addLayout(row);

    connect(btn_today, &QToolButton::clicked, this, [this] { edt_date->setDate(QDate::currentDate()); });
    connect(btn_ok, &QToolButton::clicked, this, Guard([this] { btn_okClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { done(mrCancel); });
}

int TPBP0202F::prg_run() {
    // Set on each run, so a date picked in an earlier run of the same dialog is not offered again.
    edt_date->setDate(QDate::currentDate());
    CenterPopup(this, parentWidget() ? parentWidget()->window() : nullptr);
    return exec();
}

void TPBP0202F::btn_okClick() {
    // Today is read again at the click, so a dialog left open past midnight is checked against the
    // new day. A refused date keeps the dialog open with the focus on the field.
    const QString refusal = disposal::DisposalDateRefusal(edt_date->date(), QDate::currentDate());
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        edt_date->setFocus();
        return;
    }
    ShareKey = edt_date->date().toString(QStringLiteral("yyyyMMdd"));
    done(mrOk);
}

// Enter and Escape are handled before QDialog sees them, so Enter gets the same check as the
// button and Escape closes with mrCancel.
void TPBP0202F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { btn_okClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
