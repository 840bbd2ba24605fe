/*
 * Lets the logged-in user replace the password. Showing the dialog fills in the user's ID and
 * name; posting then checks the three entries, asks for confirmation and writes the new password
 * over the session's connection. The post button and the Enter key both lead to btn_postClick,
 * while the cancel button and Escape reject the dialog. It closes as accepted only after a
 * successful write; a refusal, a database error or a declined question leaves it open for another
 * try.
 */
#include "app/passworddialog.h"

#include "app/login.h"
#include "app/logindialog.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dx {
namespace {
namespace passwordText {
const QString caption = QStringLiteral("비밀번호변경");
const QString post = QStringLiteral("  확인  ");
const QString cancel = QStringLiteral("취소");
const QString userId = QStringLiteral("사원번호");
const QString userName = QStringLiteral("사원성명");
const QString oldPassword = QStringLiteral("변경전 비밀번호");
const QString newPassword = QStringLiteral("변경할 비밀번호");
const QString confirmation = QStringLiteral("비밀번호 확인");
const QString ask = QStringLiteral(" 비밀번호를 변경하시겠습니까?");
const QString changed = QStringLiteral(" 비밀번호가 변경되었습니다.!!");
const QString failed = QStringLiteral(" 비밀번호 변경에러.!!");
const QString writeError = QStringLiteral("데이타처리에러!! (");
} // namespace passwordText

// Limit in characters for the fields made in the constructor, except the name, which gets its own.
constexpr int kPasswordLength = 8;
} // namespace

// The connection is kept by reference and must outlive the dialog. The widgets are children of the
// dialog, so Qt deletes them with it.
TPASWORDF::TPASWORDF(mw::Connection& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("PASWORDF"));
    setWindowTitle(passwordText::caption);

    btn_post = new QPushButton(passwordText::post, this);
    btn_post->setObjectName(QStringLiteral("btn_post"));
    btn_canc = new QPushButton(passwordText::cancel, this);
    btn_canc->setObjectName(QStringLiteral("btn_canc"));
    SetComponentTag(btn_canc, 4);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
    // the focused one. Here keyPressEvent decides what Enter does.
    for (QPushButton* b : {btn_post, btn_canc})
        b->setAutoDefault(false);
    connect(btn_post, &QPushButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QPushButton::clicked, this, &QDialog::reject);

    auto field = [this](const char* name, bool secret, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(kPasswordLength);
        e->setReadOnly(readOnly);
        if (secret) {
            e->setEchoMode(QLineEdit::Password);
            e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
        }
        MakeUpperCaseInput(e);
        return e;
    };
    edt_username = field("edt_username", false, true);
    edt_description = field("edt_description", false, true);
    // QLineEdit cuts text set by code at its maximum length too, so with the common limit of 8 a
    // longer name would be shown shortened.
    edt_description->setMaxLength(30);
    edt_password = field("edt_password", true, false);
    edt_newpassword = field("edt_newpassword", true, false);
    edt_comppassword = field("edt_comppassword", true, false);

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(btn_post);
    toolbar->addWidget(btn_canc);
    toolbar->addStretch();
    auto* form = new QFormLayout;
    form->addRow(passwordText::userId, edt_username);
    form->addRow(passwordText::userName, edt_description);
    form->addRow(passwordText::oldPassword, edt_password);
    form->addRow(passwordText::newPassword, edt_newpassword);
    form->addRow(passwordText::confirmation, edt_comppassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(form);
}

// Runs at each showing. If the query fails or finds no row, the ID and name fields are simply not
// filled; the change still works, because the check and the write take LoginUserId and not the
// field's text.
void TPASWORDF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    mw::Query q(&m_db);
    q.setSql(QStringLiteral("SELECT user_id, user_name FROM dx_user WHERE user_id = :USER_ID"));
    q.addParam(QStringLiteral("USER_ID"), LoginUserId);
    try {
        q.open();
        if (q.recordCount() > 0) {
            edt_username->setText(q.fieldByName(QStringLiteral("USER_ID")).asString());
            edt_description->setText(q.fieldByName(QStringLiteral("USER_NAME")).asString());
        }
    } catch (const mw::DxError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
    }
    edt_password->setFocus();
}

// A line edit passes Enter on to its parent, so Enter submits from whichever field has the focus.
// Keys not handled here must go to the base class to keep their usual effect.
void TPASWORDF::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn_postClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The check comes before the question, so the user is not asked to confirm a change that would be
// refused. When the check throws, refusal has no value, so that path must return before it is
// read.
void TPASWORDF::btn_postClick() {
    PasswordRefusal refusal;
    try {
        refusal = CheckPasswordChange(ServerConnectParams(), LoginUserId, edt_password->text(),
                                      edt_newpassword->text(), edt_comppassword->text());
    } catch (const mw::DxError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return;
    }
    if (refusal != PasswordRefusal::None) {
        ShowMsgBox(PasswordRefusalText(refusal), MsgInformation);
        // Puts the cursor where the correction is needed: a wrong old password or an empty new one
        // selects its own field, and the remaining refusals go to the confirmation.
        QLineEdit* focus = refusal == PasswordRefusal::OldPassword ? edt_password
                           : refusal == PasswordRefusal::NewEmpty  ? edt_newpassword
                                                                   : edt_comppassword;
        focus->setFocus();
        return;
    }
    if (!AskYesOnPlatformBox(passwordText::ask)) return;
    try {
        SetOwnPassword(m_db, LoginUserId, edt_newpassword->text());
    } catch (const mw::DxError&) {
        // Two messages on purpose of content: the first carries the cause, with the closing
        // bracket matching the one opened in writeError, the second says that the change failed.
        ShowMsgBox(passwordText::writeError + FailureText(std::current_exception()) + u')', MsgError);
        ShowMsgBox(passwordText::failed, MsgInformation);
        edt_newpassword->setFocus();
        return;
    }
    ShowMsgBox(passwordText::changed, MsgInformation);
    accept();
}

} // namespace dx
