/*
 * Collects the settings a stock count runs under in one modal dialog and hands them over as a
 * count context. The lists depend on each other: the date decides which publishers are offered,
 * while grade, team and kind decide the count IDs. Changing one of those choices refills the
 * dependent list, so a stale choice cannot remain in it. The context is filled only on
 * confirmation, after every field has passed its check, so a caller should read it only when the
 * dialog was accepted.
 */
#include "stocktaking/countstartdialog.h"

#include "bases/pattern/keypreview.h"
#include "bases/pattern/patternservices.h"
#include "core/guard.h"
#include "core/session.h"
#include "stocktaking/stocktakingtexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dx {

namespace t = stocktaking::texts;
using stocktaking::Choice;

TPEP0061F::TPEP0061F(stocktaking::Grade grade, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPEP0061F"));
    setWindowTitle(t::startDialog);
    // Must be set before the first FillIds, which reads the grade from the context.
    m_context.grade = grade;
    auto* g = new QGridLayout(this);
    auto combo = [&](const char* name, const QString& caption, int row) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(180);
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(c, row, 1);
        return c;
    };
    cmb_trx_date = combo("cmb_trx_date", QStringLiteral("실사일자"), 0);
    cmb_pub_code = combo("cmb_pub_code", QStringLiteral("출판사"), 1);
    cmb_cross = combo("cmb_cross", QStringLiteral("실사구분"), 2);
    cmb_gub = combo("cmb_gub", QStringLiteral("조구분"), 3);
    cmb_id = combo("cmb_id", QStringLiteral("실사ID"), 4);
    edt_name = new QLineEdit(this);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_name->setAttribute(Qt::WA_InputMethodEnabled, true);
    g->addWidget(new QLabel(QStringLiteral("실사사원"), this), 5, 0);
    g->addWidget(edt_name, 5, 1);
    btn_ok = new QPushButton(QStringLiteral("확 인"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_cancel = new QPushButton(QStringLiteral("취 소"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_ok->setAutoDefault(false);
    btn_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    g->addLayout(buttons, 6, 0, 1, 2);

    // These items go in before the signals are connected, so adding them does not start FillIds.
    // Qt makes the first item current, so the first ID list is requested with team "A" and kind
    // "Y".
    cmb_cross->addItem(t::kindCross, QStringLiteral("Y"));
    cmb_cross->addItem(t::kindNormal, QStringLiteral("N"));
    cmb_gub->addItem(t::teamA, QStringLiteral("A"));
    cmb_gub->addItem(t::teamB, QStringLiteral("B"));

    connect(btn_ok, &QPushButton::clicked, this, Guard([this] { btn_okClick(); }));
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A date changed refills the publishers; the kind or the team refills the IDs.
    connect(cmb_trx_date, &QComboBox::currentIndexChanged, this, Guard([this] { FillPublishers(); }));
    connect(cmb_cross, &QComboBox::currentIndexChanged, this, Guard([this] { FillIds(); }));
    connect(cmb_gub, &QComboBox::currentIndexChanged, this, Guard([this] { FillIds(); }));

    // Enter and Escape go through click(), so they take the same path as the mouse, including the
    // checks in btn_okClick.
    m_keys = new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btn_ok->click();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            btn_cancel->click();
            return true;
        }
        return false;
    });
}

int TPEP0061F::prg_run() {
    Guarded([this] { FillDates(); });
    // The IDs need a call of their own here, as FillDates leads only to FillPublishers.
    Guarded([this] { FillIds(); });
    edt_name->setText(LoginUserName);
    return exec();
}

void TPEP0061F::FillDates() {
    // Clearing and refilling would change the current index several times and query the publishers
    // each time. With the signals blocked, the explicit call at the end loads them once.
    const QSignalBlocker quiet(cmb_trx_date);
    cmb_trx_date->clear();
    for (const Choice& c : stocktaking::OpenDates(LoginGrpCode))
        cmb_trx_date->addItem(c.text, c.value);
    cmb_trx_date->setCurrentIndex(cmb_trx_date->count() > 0 ? 0 : -1);
    FillPublishers();
}

void TPEP0061F::FillPublishers() {
    cmb_pub_code->clear();
    const QString date = cmb_trx_date->currentData().toString();
    // With no open date there is no current data, and the publisher list stays empty.
    if (date.isEmpty()) return;
    for (const Choice& c : stocktaking::OpenPublishers(LoginGrpCode, date))
        cmb_pub_code->addItem(c.text, c.value);
    cmb_pub_code->setCurrentIndex(cmb_pub_code->count() > 0 ? 0 : -1);
}

void TPEP0061F::FillIds() {
    cmb_id->clear();
    for (const QString& id : stocktaking::CountIds(m_context.grade, cmb_gub->currentData().toString(),
                                                   cmb_cross->currentData().toString()))
        cmb_id->addItem(id, id);
    // The popup shows all IDs without scrolling; the lower bound of 1 covers an empty list.
    cmb_id->setMaxVisibleItems(qMax(1, cmb_id->count()));
    // Qt selects the first item added to an empty combo box. Resetting to -1 forces a deliberate
    // choice, because btn_okClick refuses a missing ID.
    cmb_id->setCurrentIndex(-1);
}

// Checks run in the order of the fields on screen, and the first failure shows its message, moves
// the focus there and leaves the dialog open.
void TPEP0061F::btn_okClick() {
    auto refuse = [](const QString& text, QWidget* focus) {
        pattern::Inform(text);
        focus->setFocus();
    };
    if (cmb_trx_date->currentIndex() < 0) return refuse(t::chooseDate, cmb_trx_date);
    if (cmb_pub_code->currentIndex() < 0) return refuse(t::choosePublisher, cmb_pub_code);
    if (cmb_id->currentIndex() < 0) return refuse(t::chooseId, cmb_id);
    if (edt_name->text().trimmed().isEmpty()) return refuse(t::enterName, edt_name);
    m_context.date = cmb_trx_date->currentData().toString();
    m_context.pubCode = cmb_pub_code->currentData().toString();
    m_context.pubName = cmb_pub_code->currentText();
    m_context.silsaId = cmb_id->currentData().toString();
    m_context.userName = edt_name->text().trimmed();
    // Runs after the ID has been stored, since it works on the context itself. If it throws,
    // accept() is not reached and the dialog stays open.
    stocktaking::ReadIdTeam(m_context);
    accept();
}

} // namespace dx
