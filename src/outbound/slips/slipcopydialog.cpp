/*
 * Collects target partners for one confirmed slip and has the slip copied to them. prg_run takes
 * the slip id from ShareKey and LoadSource turns it into m_source, which SearchPartner and Save
 * both require. SearchPartner adds rows to gr_cust through AddTarget, and Save hands the codes of
 * those rows to CopySlip. The rows are the sole record of pending targets, so rows still listed
 * count as unsaved work when the dialog closes. The focus is kept on edt_cust_name, whose event
 * filter serves the keyboard.
 */
#include "outbound/slips/slipcopydialog.h"

#include "bases/docscreen/docscreen.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "outbound/slips/sliptexts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace t = outbound::texts;

namespace {

QLineEdit* readOnly(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// No focus on click: the shortcut keys are handled in the event filter of edt_cust_name, so a
// button that took the focus would cut them off until the field is entered again.
QToolButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}


} // namespace

TPBP0032F::TPBP0032F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0032F"));
    setWindowTitle(t::copyTitle);
    auto* bar = new QHBoxLayout;
    btn_alldel = button(this, "btn_alldel", QStringLiteral("전체삭제"));
    btn_save = button(this, "btn_save", QStringLiteral("저장"));
    btn_save->setToolTip(QStringLiteral("F10"));
    btn_close = button(this, "btn_close", QStringLiteral("닫기"));
    bar->addWidget(btn_alldel);
    bar->addWidget(btn_save);
    bar->addWidget(btn_close);
    bar->addStretch();

    auto* g = new QGridLayout;
    int row = 0;
    auto line = [&](const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(w, row++, 1);
    };
    edt_header_id = readOnly(this, "edt_header_id");
    edt_pub_name = readOnly(this, "edt_pub_name");
    edt_src_cust = readOnly(this, "edt_src_cust");
    edt_tot_qty = readOnly(this, "edt_tot_qty");
    edt_tot_amt = readOnly(this, "edt_tot_amt");
    line(QStringLiteral("원전표번호"), edt_header_id);
    line(QStringLiteral("출판사"), edt_pub_name);
    line(QStringLiteral("거래처명"), edt_src_cust);
    line(QStringLiteral("합계부수"), edt_tot_qty);
    line(QStringLiteral("합계금액"), edt_tot_amt);
    edt_trx_date = new QDateEdit(this);
    edt_trx_date->setObjectName(QStringLiteral("edt_trx_date"));
    edt_trx_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edt_trx_date->setCalendarPopup(true);
    edt_trx_date->setDate(QDate::currentDate());
    line(QStringLiteral("출고일자"), edt_trx_date);
    auto* entry = new QHBoxLayout;
    edt_cust_name = new QLineEdit(this);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    btn_find = button(this, "btn_find", QStringLiteral("..."));
    entry->addWidget(edt_cust_name);
    entry->addWidget(btn_find);
    g->addWidget(new QLabel(QStringLiteral("거래처명"), this), row, 0);
    g->addLayout(entry, row++, 1);

    gr_cust = new QTableWidget(0, 2, this);
    gr_cust->setObjectName(QStringLiteral("gr_cust"));
    gr_cust->setHorizontalHeaderLabels({QStringLiteral("코드"), QStringLiteral("거래처명")});
    gr_cust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_cust->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_cust->horizontalHeader()->setStretchLastSection(true);
    lbl_count = new QLabel(this);
    lbl_count->setObjectName(QStringLiteral("lbl_count"));
    auto* help = new QLabel(t::copyHelp, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(g);
    layout->addWidget(gr_cust, 1);
    layout->addWidget(lbl_count);
    layout->addWidget(help);
    updateCount();

    connect(btn_find, &QToolButton::clicked, this, Guard([this] { SearchPartner(); }));
    connect(btn_alldel, &QToolButton::clicked, this, Guard([this] { DeleteAll(); }));
    connect(btn_save, &QToolButton::clicked, this, Guard([this] { Save(); }));
    // Goes through reject() like Esc and the window's close button, so all three ask about rows
    // that are still listed.
    connect(btn_close, &QToolButton::clicked, this, [this] { reject(); });
    edt_cust_name->installEventFilter(this);
    gr_cust->installEventFilter(this);
    // The local date set above stands when there is no data module; otherwise the server's date
    // replaces it, so a wrong clock on the workstation does not date the copies.
    if (DMF)
        Guarded([this] { edt_trx_date->setDate(DMF->GetServerDate().date()); });
}

// The load must come before exec(), because a partner search overwrites ShareKey.
int TPBP0032F::prg_run() {
    Guarded([this] { LoadSource(ShareKey); });
    exec();
    return QDialog::Rejected;
}

// A slip that is unconfirmed, cancelled or not found leaves m_source empty; the fields are then
// blanked and both search and save stop at their first check. Targets of the slip shown before are
// dropped, as they belong to its publisher.
void TPBP0032F::LoadSource(const QString& headerId) {
    edt_header_id->setText(headerId);
    m_source = outbound::ReadCopySource(headerId);
    const QLocale c = QLocale::c();
    if (m_source) {
        edt_pub_name->setText(m_source->pubName);
        edt_src_cust->setText(m_source->custName);
        edt_tot_qty->setText(c.toString(m_source->totQty, 'f', 0));
        edt_tot_amt->setText(c.toString(m_source->totAmt, 'f', 0));
    } else {
        for (QLineEdit* e : {edt_header_id, edt_pub_name, edt_src_cust})
            e->clear();
        edt_tot_qty->setText(QStringLiteral("0"));
        edt_tot_amt->setText(QStringLiteral("0"));
    }
    gr_cust->setRowCount(0);
    updateCount();
}

void TPBP0032F::SearchPartner() {
    if (!m_source || m_source->pubCode.isEmpty()) {
        ShowMsgBox(t::copyCheckPublisher, MsgInformation);
        edt_cust_name->setFocus();
        return;
    }
    const QString typed = edt_cust_name->text().trimmed();
    // An empty field repeats the last name searched, so several partners can be picked from one
    // search text although the field is cleared after each search.
    if (!typed.isEmpty()) m_lastName = typed;
    if (m_lastName.isEmpty()) {
        ShowMsgBox(t::copyNeedName, MsgInformation);
        return;
    }
    ShareKey = QStringLiteral("SEARCH");
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.caption = QStringLiteral("거래처조회");
    r.mode = QStringLiteral("S");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    r.paramValues = m_source->pubCode + u'^' + m_lastName;
    r.paramCount = 2;
    const QString answer = docbase::Dialogs().find(r);
    // Tokens count from 1 in the order of returnFields: an answer of 100^ABC adds code 100 with
    // the name ABC. An empty answer adds nothing.
    if (!answer.isEmpty()) AddTarget(GetToken(answer, 1), GetToken(answer, 2));
    edt_cust_name->clear();
    edt_cust_name->setFocus();
}

// Makes the new row current, so Delete acts on the partner just added. Codes are not compared with
// the rows already there, so a partner picked twice is listed and copied twice.
void TPBP0032F::AddTarget(const QString& code, const QString& name) {
    const int row = gr_cust->rowCount();
    gr_cust->insertRow(row);
    auto* c = new QTableWidgetItem(code);
    c->setTextAlignment(Qt::AlignCenter);
    gr_cust->setItem(row, 0, c);
    gr_cust->setItem(row, 1, new QTableWidgetItem(name));
    gr_cust->setCurrentCell(row, 0);
    updateCount();
}

void TPBP0032F::DeleteCurrent() {
    const int row = gr_cust->currentRow();
    if (row < 0) return;
    if (!AskYes(commontexts::askDeleteSelected)) return;
    gr_cust->removeRow(row);
    updateCount();
}

void TPBP0032F::DeleteAll() {
    if (gr_cust->rowCount() == 0) return;
    if (!AskYes(t::copyAskDeleteAll)) return;
    gr_cust->setRowCount(0);
    updateCount();
    edt_cust_name->setFocus();
}

// AddTarget fills column 0 of each row it inserts, which is what lets item() be used here without
// a null check.
QStringList TPBP0032F::targets() const {
    QStringList out;
    for (int r = 0; r < gr_cust->rowCount(); ++r)
        out << gr_cust->item(r, 0)->text();
    return out;
}

// After success the rows are removed, so a second F10 copies nothing and closing asks nothing.
// After a failure they stay, and since CopySlip undoes the whole run, saving again does not
// duplicate the partners that had gone through.
void TPBP0032F::Save() {
    if (gr_cust->rowCount() == 0 || !m_source) return;
    if (!AskYes(t::copyAskSave)) return;
    QString failure;
    {
        // The inner block ends the popup's life before a message box opens.
        const WorkingPopup working(WorkingPopup::NoBar);
        try {
            failure = outbound::CopySlip(*m_source, targets(), edt_trx_date->date().toString(QStringLiteral("yyyyMMdd")),
                                         LoginUserId, LoginGrpCode);
        } catch (const std::exception&) {
            failure = t::copyError;
        }
    }
    if (!failure.isEmpty()) {
        ShowMsgBox(failure, MsgInformation);
        return;
    }
    ShowMsgBox(t::copyDone, MsgInformation);
    gr_cust->setRowCount(0);
    updateCount();
}

void TPBP0032F::reject() {
    if (gr_cust->rowCount() > 0 && !AskYes(t::copyAskClose)) return;
    QDialog::reject();
}

void TPBP0032F::updateCount() {
    lbl_count->setText(QStringLiteral("[ %1 ]").arg(QLocale::c().toString(gr_cust->rowCount())));
}

bool TPBP0032F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == gr_cust && event->type() == QEvent::FocusIn) {
        // The delay lets a mouse click select its row before the focus goes back to the name
        // field. The field is the timer's context object, so the call is dropped if the dialog is
        // destroyed meanwhile.
        QTimer::singleShot(100, edt_cust_name, [this] { edt_cust_name->setFocus(); });
        return false;
    }
    if (watched == edt_cust_name) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] { SearchPartner(); });
            return true;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_F1:
            Guarded([this] { SearchPartner(); });
            return true;
        case Qt::Key_F10:
            Guarded([this] { Save(); });
            return true;
        case Qt::Key_Delete:
            DeleteCurrent();
            return true;
        case Qt::Key_Up:
            if (gr_cust->currentRow() > 0) gr_cust->setCurrentCell(gr_cust->currentRow() - 1, 0);
            return true;
        case Qt::Key_Down:
            // With no current row, currentRow() is -1, so Down selects row 0 when there is one. On
            // the last of 3 rows, 2 + 1 is not below 3 and the selection stays.
            if (gr_cust->currentRow() + 1 < gr_cust->rowCount()) gr_cust->setCurrentCell(gr_cust->currentRow() + 1, 0);
            return true;
        // Swallowed, so Enter in the name field reaches neither the line edit nor the dialog.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dx
