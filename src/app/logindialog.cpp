/*
 * Draws the login window, collects the ID and password in capitals, and runs the login on the
 * connection passed in by the caller. OK, or Enter in the password field, leads through
 * btn_okClick to Login_check, which calls LoginCheck and then ApplyLogin on the same connection.
 * The dialog is accepted only after both have succeeded; a refusal or a server error leaves it
 * open for another try.
 */
#include "app/logindialog.h"

#include "app/login.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace dx {
namespace {
namespace text {
const QString caption = QStringLiteral("로그인");
const QString title = QStringLiteral("영업관리");
const QString userLabel = QStringLiteral("사원번호");
const QString passwordLabel = QStringLiteral("비밀번호");
const QString ok = QStringLiteral("확 인");
const QString cancel = QStringLiteral("취 소");
} // namespace text
} // namespace

// Listens to textEdited, which setText does not emit, so the correction cannot trigger itself and
// text set by code keeps its case.
void MakeUpperCaseInput(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString upper = typed.toUpper();
        if (upper == typed) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        // setText moves the cursor to the end. Typing b between A and C gives AbC with the cursor
        // at 2; without this line it would jump to 3.
        edit->setCursorPosition(cursor);
    });
}

TFLogin::TFLogin(mw::Connection& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(text::caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 300);
    setAttribute(Qt::WA_DeleteOnClose, false);

    QFont fieldFont(QStringLiteral("굴림체"));
    fieldFont.setPixelSize(19);
    fieldFont.setBold(true);

    auto* userLabel = new QLabel(text::userLabel, this);
    auto* passwordLabel = new QLabel(text::passwordLabel, this);
    for (QLabel* l : {userLabel, passwordLabel})
        l->setProperty("loginLabel", true);
    userLabel->setGeometry(60, 120, 90, 32);
    passwordLabel->setGeometry(60, 166, 90, 32);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // "*"
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setFont(fieldFont);
        MakeUpperCaseInput(e);
        // The filter sends Enter from both fields to eventFilter before the line edits handle it.
        e->installEventFilter(this);
    }
    Edit1->setGeometry(150, 120, 190, 32);
    Edit2->setGeometry(150, 166, 190, 32);

    btn_ok = new QPushButton(text::ok, this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_cancel = new QPushButton(text::cancel, this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    for (QPushButton* b : {btn_ok, btn_cancel}) {
        b->setFlat(true);
        // An auto-default button would be pressed by Enter in a field; here eventFilter alone
        // decides what Enter does.
        b->setAutoDefault(false);
    }
    btn_ok->setGeometry(110, 226, 86, 36);
    btn_cancel->setGeometry(206, 226, 86, 36);
    connect(btn_ok, &QPushButton::clicked, this, Guard([this] { btn_okClick(); }));
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, btn_ok);
    setTabOrder(btn_ok, btn_cancel);
}

void TFLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the free screen area: on 1920 by 1080 at the origin, (959, 539) less (199, 149)
    // puts the corner at (760, 390).
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // Runs at each showing and replaces whatever ID was typed before. With an ID present the focus
    // goes straight to the password.
    Edit1->setText(IniUserId);
    (Edit1->text().isEmpty() ? Edit1 : Edit2)->setFocus();
}

void TFLogin::paintEvent(QPaintEvent*) {
    // The background picture: a sapphire band with the program's name above a light panel.
    QPainter p(this);
    QLinearGradient band(0, 0, 0, 96);
    band.setColorAt(0, QColor(0x2C, 0x4A, 0x6E));
    band.setColorAt(1, QColor(0x4F, 0x74, 0x9A));
    p.fillRect(QRect(0, 0, width(), 96), band);
    QLinearGradient body(0, 96, 0, height());
    body.setColorAt(0, QColor(0xE9, 0xEE, 0xF3));
    body.setColorAt(1, QColor(0xC9, 0xD4, 0xDF));
    p.fillRect(QRect(0, 96, width(), height() - 96), body);
    p.setPen(QColor(0x1E, 0x33, 0x4D));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the right
    // and bottom edges need the -1 to stay inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("맑은 고딕"));
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, width(), 96), Qt::AlignCenter, text::title);
}

// Returning true consumes the key, so the dialog's own Enter handling never sees it. Key_Return is
// the main key, Key_Enter the one on the keypad.
bool TFLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1) {
                // Nobody is connected before the login, so a typed name cannot be looked up: the
                // user types the ID, and Enter moves on to the password.
                Edit2->setFocus();
                return true;
            }
            if (watched == Edit2) {
                btn_okClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Trimming serves only this test; Login_check passes the field on as typed. A blank ID is stopped
// here without reaching the server.
void TFLogin::btn_okClick() {
    if (Edit1->text().trimmed().isEmpty()) {
        ShowMsgBox(LoginRefusalText(LoginRefusal::EmptyId), MsgInformation);
        Edit1->setFocus();
        return;
    }
    Login_check();
}

// Ends in one of three ways: accepted, a server error that clears only the password, or a refusal
// handled below the try block.
void TFLogin::Login_check() {
    LoginUserRow row;
    LoginRefusal refusal;
    try {
        refusal = LoginCheck(m_db, Edit1->text(), Edit2->text(), &row);
        if (refusal == LoginRefusal::None) {
            // Needs the row LoginCheck has filled and the role session it has left open. If this
            // throws, accept is not reached and the catch below shows the error.
            ApplyLogin(m_db, row, Edit1->text());
            accept();
            return;
        }
    } catch (const mw::DxError& e) {
        // The server's own words; the dialog stays for another try.
        Edit2->clear();
        ShowMsgBox(e.message(), MsgError);
        Edit2->setFocus();
        return;
    }
    // Here the ID itself is at fault, so both fields are emptied. By LoginCheck's contract an
    // unknown ID arrives as WrongPassword and takes the path below.
    if (refusal == LoginRefusal::EmptyId || refusal == LoginRefusal::UnknownId) {
        ShowMsgBox(LoginRefusalText(refusal), MsgInformation);
        Edit1->clear();
        Edit2->clear();
        Edit1->setFocus();
        return;
    }
    // The remaining refusals keep the ID and ask only for the password again.
    ShowMsgBox(LoginRefusalText(refusal), MsgInformation);
    Edit2->clear();
    Edit2->setFocus();
}

} // namespace dx
