#pragma once
// The program's own message, input and please-wait pop-ups. Screens use these instead of plain
// platform boxes; they hold no business logic, callers decide the texts and what an answer means.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <functional>

class QFontMetrics;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace dx {

// Modal results as callers compare them (the values the screens were written against).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// Kinds of ShowMsgBox; any other value shows the form as designed, without detail.
enum MsgBoxKind : int { MsgInformation = 0, MsgError = 1, MsgQuestion = 2 };

// ---------------------------------------------------------------------------------------------
// Test hook. While a responder is set, ShowMsgBox, MessageDlgDefault, InputBoxEx and the modal
// boxes TEXCELF and TERRMSGF show nothing: they hand the request to the responder and take its
// answer. Tests set one to answer boxes automatically and to record what the program said:
//
//     std::vector<dx::PopupRequest> seen;
//     auto previous = dx::SetPopupResponder([&](const dx::PopupRequest& r) {
//         seen.push_back(r);
//         return dx::PopupAnswer{dx::mrYes, {}};
//     });
//     ... run the code under test ...
//     dx::SetPopupResponder(previous);
//
// An empty responder (the default) shows the real boxes.
enum class PopupRoutine { ShowMsgBox, MessageDlgDefault, InputBoxEx, ExcelOptions, ConfirmMessage };

struct PopupRequest {
    PopupRoutine routine = PopupRoutine::ShowMsgBox;
    QString message; // the message, InputBoxEx's prompt, TERRMSGF's msg_strS
    QString detail;  // ShowMsgBox's detail, InputBoxEx's default text
    QString caption; // InputBoxEx's caption
    int kind = 0;    // ShowMsgBox's kind, MessageDlgDefault's dialog type
};

struct PopupAnswer {
    int result = mrOk; // the modal result the box returns
    QString text;      // InputBoxEx: the typed text (used on mrOk); TEXCELF: the choice "1".."3"
};

using PopupResponder = std::function<PopupAnswer(const PopupRequest&)>;

// Sets the responder (empty: real boxes) and returns the one it replaces.
PopupResponder SetPopupResponder(PopupResponder responder);
// The responder in force, empty when real boxes are shown (for the dialogs of other units).
const PopupResponder& CurrentPopupResponder();

// The window pop-ups centre on: the application's visible main window, else none (the screen).
QWidget* PopupMainForm();
void CenterPopup(QWidget* popup, QWidget* on);

// ---------------------------------------------------------------------------------------------
// The borderless dark message form.
class TFMsg : public QDialog {
    Q_OBJECT
public:
    explicit TFMsg(QWidget* parent = nullptr);

    QFrame* PnlMessage = nullptr;
    QLabel* ImgMessage = nullptr; // the banner; its design picture is the information banner
    QLabel* LblMsgText = nullptr;
    QLabel* LblErrorMsg = nullptr;
    QFrame* PnlButton = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPixmap Image1; // error banner
    QPixmap Image2; // question banner

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The message form while ShowMsgBox runs, else null.
extern TFMsg* FMsg;

int ShowMsgBox(const QString& message, int kind, const QString& detail = QString());

// A question the user answers yes or no, on the program's question form (ShowMsgBox's
// MsgQuestion): true for yes. The one way a question's answer is read, so that no caller compares
// modal results of its own. A responder's mrYes or mrOk is yes, anything else no.
bool AskYes(const QString& question, const QString& detail = QString());

// ---------------------------------------------------------------------------------------------
// The platform's standard message dialog with a chosen default button.
enum MsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
using MsgDlgButtons = unsigned; // an or-ed set of MsgDlgBtn

// defaultIndex counts the chosen buttons from 0 in the order of MsgDlgBtn; an index outside them
// keeps the dialog's own default. helpCtx is not used.
int MessageDlgDefault(const QString& message, int dlgType, MsgDlgButtons buttons, int helpCtx,
                      int defaultIndex);
// The same question on the platform's box with Yes and No, the default button chosen as above
// (0 Yes, 1 No); true for yes.
bool AskYesOnPlatformBox(const QString& question, int dlgType = mtConfirmation, int defaultIndex = 0);

// ---------------------------------------------------------------------------------------------
// A one-line prompt. Answers the text exactly as typed on OK and "X" on cancel or close.
QString InputBoxEx(const QString& caption, const QString& prompt, const QString& defaultText,
                   const QString& passwordFlag);

// Average width of the letters A-Z a-z and the character height of the font being measured.
QSize GetAveCharSize(const QFontMetrics& canvas);

// ---------------------------------------------------------------------------------------------
// The please-wait pop-up. It is not modal, but while it is up the user's input to every other
// window is dropped, since the one connection must not be asked for a second operation while the
// first one processes events; a modal box opened during the work still takes input. Should a
// caller forget HideWorking, input returns as soon as the program is idle again.
class TFWorking : public QWidget {
    Q_OBJECT
public:
    explicit TFWorking(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QProgressBar* pgb = nullptr;
};

// The pop-up from ShowWorking to HideWorking, else null.
extern TFWorking* FWorking;

// withBar "Y" shows the progress bar; any other text shows the pop-up without it.
void ShowWorking(const QString& withBar);
void HideWorking();
// Drives the bar (range minimum..maximum, position clamped into it) and processes pending events
// so that the bar moves. Does nothing but process events while no pop-up is shown.
void SetWorkingProgress(double position, double maximum, double minimum = 0);

} // namespace dx
