/*
 * Asks for a set book, a kind of work and a number of copies, and exchanges data with its caller
 * through ShareKey. The constructor takes the publisher code from it, and a confirmed OK replaces
 * it with "set code^work^copies", the form ParseSetAnswer reads. Cancelling writes no answer, so
 * the caller must check the result of prg_run before it parses the key. The button and the Enter
 * key both end in btn_okClick, which holds all the checks.
 */
#include "transfer/setbookdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/pattern/keypreview.h"
#include "bases/pattern/lookupfield.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "transfer/transfertexts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dx {

namespace t = transfer::texts;
using pattern::FindRequest;
using mw::SqlRequest;

TPBP0102F::TPBP0102F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0102F"));
    setWindowTitle(t::setDialog);
    resize(441, 185);
    // Read at construction, so the caller must set the key before it creates the dialog, not just
    // before prg_run.
    v_pub_code = ShareKey;
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("작업구분"), this), 0, 0);
    cmb_work = new QComboBox(this);
    cmb_work->setObjectName(QStringLiteral("cmb_work"));
    cmb_work->addItem(t::assemble, QStringLiteral("1"));
    cmb_work->addItem(t::takeApart, QStringLiteral("2"));
    g->addWidget(cmb_work, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("세트도서"), this), 1, 0);
    edt_set_name = new pattern::LookupField(this);
    edt_set_name->setObjectName(QStringLiteral("edt_set_name"));
    g->addWidget(edt_set_name, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("처리부수"), this), 2, 0);
    edt_qty = new QDoubleSpinBox(this);
    edt_qty->setObjectName(QStringLiteral("edt_qty"));
    // Zero and negative numbers can be typed; btn_okClick refuses them with a message. The upper
    // limit lies well within what ParseSetAnswer accepts.
    edt_qty->setRange(-1e9, 1e9);
    edt_qty->setDecimals(0);
    edt_qty->setGroupSeparatorShown(true);
    edt_qty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    g->addWidget(edt_qty, 2, 1);
    btn_ok = new QPushButton(QStringLiteral("확  인"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_cancel = new QPushButton(QStringLiteral("취  소"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Enter is handled by the key preview below; otherwise QDialog could make one of these buttons
    // the target of that key.
    btn_ok->setAutoDefault(false);
    btn_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    g->addLayout(buttons, 3, 0, 1, 2);
    connect(btn_ok, &QPushButton::clicked, this, [this] { btn_okClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The look-up functions capture this copy and so stay with the publisher the dialog was opened
    // for.
    const QString pub = v_pub_code;
    edt_set_name->setLookup([pub](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("SET_BOOK");
        r.caption = t::setLookup;
        r.mode = QStringLiteral("S");
        r.sql = QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                               " AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y'"
                               " AND ETC_NAME LIKE concat('%', :ETC_NAME, '%')");
        r.returnFields = QStringLiteral("ETC_CODE^ETC_NAME");
        r.paramNames = QStringLiteral("PUB_CODE^ETC_NAME");
        // Values stand in the same order as the names, joined by the same separator, and their
        // number must equal paramCount. The typed text is escaped because it goes into a LIKE
        // pattern.
        r.paramValues = pub + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    // The first function turns a code into its name, the second a name into its code. Both compare
    // exactly, unlike the look-up, which finds parts of names, and both accept only sets in use.
    edt_set_name->setResolvers(
        [pub](const QString& code) {
            SqlRequest q(QStringLiteral("SELECT ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                        " AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y' AND ETC_CODE = :ETC_CODE"));
            q.bind(QStringLiteral("PUB_CODE"), pub).bind(QStringLiteral("ETC_CODE"), code);
            return docbase::Value(q);
        },
        [pub](const QString& name) {
            SqlRequest q(QStringLiteral("SELECT ETC_CODE FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                        " AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y' AND ETC_NAME = :ETC_NAME"));
            q.bind(QStringLiteral("PUB_CODE"), pub).bind(QStringLiteral("ETC_NAME"), name);
            return docbase::Value(q);
        });
    connect(edt_set_name, &pattern::LookupField::picked, this, [this] { edt_qty->setFocus(); });

    // Returning true reports the key as handled; the other keys return false and go on to the
    // focused field.
    m_keys = new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btn_okClick();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    });
}

// Opens on taking apart, although assembling is first in the list, and overrides any choice made
// before the call. Returns the dialog code of exec, QDialog::Accepted only after a confirmed OK.
int TPBP0102F::prg_run() {
    cmb_work->setCurrentIndex(cmb_work->findData(QStringLiteral("2")));
    return exec();
}

void TPBP0102F::btn_okClick() {
    // Enter can arrive while the name is still being edited. The recheck brings code and text
    // together first; otherwise a code from an earlier pick could be sent with a newly typed name.
    if (edt_set_name->edit()->hasFocus() || !edt_set_name->validated()) edt_set_name->recheck();
    if (edt_set_name->code().isEmpty() || edt_set_name->text().trimmed().isEmpty()) {
        ShowMsgBox(t::chooseSet, MsgInformation);
        edt_set_name->edit()->setFocus();
        return;
    }
    // Takes over digits still standing in the editor, so that value() below is what the user sees.
    edt_qty->interpretText();
    if (edt_qty->value() <= 0) {
        ShowMsgBox(t::setQtyPositive, MsgInformation);
        edt_qty->setFocus();
        return;
    }
    // Answering no keeps the dialog open with its entries.
    if (!AskYes(t::askSetWork(edt_set_name->text(), cmb_work->currentText()))) return;
    // Written only after every check has passed, for example "S01^2^10". The conversion to qint64
    // matters: as a double, 1000000 would be written as "1e+06".
    ShareKey = edt_set_name->code() + u'^' + cmb_work->currentData().toString() + u'^' +
               QString::number(qint64(edt_qty->value()));
    accept();
}

} // namespace dx
