/*
 * A modal dialog that resolves a typed partner name to a code and has the ORDERPIA_MATCH_PRS
 * procedure tie that partner to the order. prg_run stores the order's key and blocks; custLookup
 * and custRecheck settle v_cust_code; btn_postClick asks, runs the procedure and passes the
 * partner back through ShareKey. m_custEdited links these steps: it marks a name typed since the
 * last lookup or recheck, so that leaving the field checks it once.
 */
#include "outbound/intake/orderermatchdialog.h"

#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/intake/partnerpick.h"
#include "platform/middleware/storedproc.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace {
const QString kNoCust = QStringLiteral(" 거래처를 선택하세요.");
}

TPBP0062F::TPBP0062F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PBP0062F"));
    setWindowTitle(QStringLiteral("오더피아 거래처 매칭"));
    resize(409, 219);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    btn_post = bar->addAction(QStringLiteral("  등록  "));
    btn_canc = bar->addAction(QStringLiteral("취소"));
    root->addWidget(bar);
    auto* form = new QFormLayout;
    edt_order_code = new QLineEdit(this);
    edt_order_code->setEnabled(false);
    edt_order_name = new QLineEdit(this);
    edt_order_name->setEnabled(false);
    auto* custBox = new QWidget(this);
    auto* custRow = new QHBoxLayout(custBox);
    custRow->setContentsMargins(0, 0, 0, 0);
    custRow->setSpacing(0);
    edt_cust_name = new QLineEdit(custBox);
    btn_cust = new QToolButton(custBox);
    btn_cust->setText(QStringLiteral("..."));
    custRow->addWidget(edt_cust_name);
    custRow->addWidget(btn_cust);
    edt_comments = new QLineEdit(this);
    edt_comments->setMaxLength(50);
    form->addRow(QStringLiteral("오더피아코드"), edt_order_code);
    form->addRow(QStringLiteral("오더피아거래처명"), edt_order_name);
    form->addRow(QStringLiteral("거래처"), custBox);
    form->addRow(QStringLiteral("비고사항"), edt_comments);
    root->addLayout(form);

    connect(btn_post, &QAction::triggered, this, Guard([this] { btn_postClick(); }));
    // Cancelling writes nothing to ShareKey, so it still holds what it held before.
    connect(btn_canc, &QAction::triggered, this, [this] { done(mrCancel); });
    connect(btn_cust, &QToolButton::clicked, this, Guard([this] { custLookup(); }));
    // textEdited fires for the user's typing but not for setText, so names filled in by a lookup
    // do not count as edits.
    connect(edt_cust_name, &QLineEdit::textEdited, this, [this] { m_custEdited = true; });
    edt_cust_name->installEventFilter(this);
    edt_comments->installEventFilter(this);
}

int TPBP0062F::prg_run() {
    return prg_run(GetToken(ShareKey, 1), GetToken(ShareKey, 2), GetToken(ShareKey, 3), GetToken(ShareKey, 4));
}

// The key must be stored before exec(), which returns only when done() closes the dialog;
// btn_postClick reads it in the meantime.
int TPBP0062F::prg_run(const QString& pubCode, const QString& ordDate, const QString& orderCode,
                       const QString& orderName) {
    v_pub_code = pubCode;
    v_ord_date = ordDate;
    v_order_code = orderCode;
    v_order_name = orderName;
    edt_order_code->setText(v_order_code);
    edt_order_name->setText(v_order_name);
    return exec();
}

// Starting in the partner field means that the first Enter runs a search there before anything is
// posted.
void TPBP0062F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edt_cust_name->setFocus();
}

// Handles both input fields. F1 and double click search only from the partner field, while Enter
// posts from either. Returning true consumes the event, so the dialog's own Enter handling does
// not run as well.
bool TPBP0062F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_cust_name) {
        if ((event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            || event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] { custLookup(); });
            return true;
        }
        // Not consumed: the line edit still needs the event to finish losing focus.
        if (event->type() == QEvent::FocusOut) Guarded([this] { custRecheck(); });
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { btn_postClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// When nothing is taken and the code stays empty, the stored partner is cleared too, so an earlier
// code cannot be posted under a different name.
void TPBP0062F::custLookup() {
    QString code, name = edt_cust_name->text();
    const bool taken = orders::PickPartner(v_pub_code, name, code, name);
    if (taken || code.isEmpty()) {
        v_cust_code = code;
        edt_cust_name->setText(name);
        // Cleared before the focus moves on, since that move sends a FocusOut which would
        // otherwise start custRecheck on a partner just picked.
        m_custEdited = false;
        if (taken) edt_comments->setFocus();
    }
}

// Without the flag, merely passing through the field would check an already settled partner again.
void TPBP0062F::custRecheck() {
    if (!m_custEdited) return;
    QString name = edt_cust_name->text();
    orders::RecheckPartner(v_pub_code, v_cust_code, name);
    edt_cust_name->setText(name);
    m_custEdited = false;
}

void TPBP0062F::btn_postClick() {
    // Enter in the partner field searches first: one fitting partner is taken at once.
    if (edt_cust_name->hasFocus()) {
        // A window opened by the lookup can take the focus from the field. With the flag down, the
        // resulting FocusOut does not start a recheck in the middle of the search.
        m_custEdited = false;
        custLookup();
    }
    // Reached in the same key press after a search, so a partner taken at once leads straight to
    // the question, and a search without result ends here.
    if (v_cust_code.isEmpty()) {
        ShowMsgBox(kNoCust, MsgInformation);
        return;
    }
    if (!AskYes(orders::texts::askMatchPartner.arg(edt_cust_name->text())))
        return;
    mw::StoredProc proc_match(&DMF->Request1, QStringLiteral("ORDERPIA_MATCH_PRS"));
    proc_match.addParam(QStringLiteral("P_PUB_CODE"), v_pub_code);
    proc_match.addParam(QStringLiteral("P_CUST_CODE"), v_cust_code);
    proc_match.addParam(QStringLiteral("P_ORDER_CODE"), v_order_code);
    proc_match.addParam(QStringLiteral("P_ORD_DATE"), v_ord_date);
    proc_match.addParam(QStringLiteral("P_COMMENTS"), edt_comments->text());
    proc_match.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    proc_match.execProc();
    // Anything other than exactly "OK", an empty text included, counts as a refusal: it is shown,
    // and the dialog stays open with its entries for another try.
    const QString err = proc_match.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (err != u"OK") {
        ShowMsgBox(err, MsgInformation);
        return;
    }
    // Replaces the order's tokens with the partner's, for example "00123^Name", and does so before
    // done() so that the result is ready when exec() returns.
    ShareKey = v_cust_code + u'^' + edt_cust_name->text();
    done(mrOk);
}

} // namespace dx
