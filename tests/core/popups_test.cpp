/*
 * Drives the message box, the question helpers, the input box and the working pop-up the way a
 * user would. A modal call blocks, so a test first hands onModal a callback that inspects and
 * answers the window, then makes the call and checks what it returns. Other tests install a
 * responder, which answers in place of the boxes and must be put back afterwards. FMsg and
 * FWorking are globals that point at the live window and are null once it is gone, so a test that
 * shows a working pop-up also hides it before it ends.
 */
#include "core/popups.h"

#include "support/onmodal.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace dx;
using dxtest::keyTarget;
using dxtest::onModal;

namespace {

// The Alt keys are the mnemonics of the captions: Alt+O for &OK, Alt+Y and Alt+N for the two
// buttons of a question.
enum class Act { Enter, Esc, ClickOk, ClickCancel, AltO, AltY, AltN, Close };

// The two buttons are used by the click acts alone; keys go to the widget keyTarget picks for the
// window, and Close goes through the window itself as its title bar would.
void perform(QWidget* window, Act act, QPushButton* ok, QPushButton* cancel) {
    switch (act) {
    case Act::Enter:
        QTest::keyClick(keyTarget(window), Qt::Key_Return);
        break;
    case Act::Esc:
        QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        break;
    case Act::ClickOk:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case Act::ClickCancel:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case Act::AltO:
        QTest::keyClick(keyTarget(window), Qt::Key_O, Qt::AltModifier);
        break;
    case Act::AltY:
        QTest::keyClick(keyTarget(window), Qt::Key_Y, Qt::AltModifier);
        break;
    case Act::AltN:
        QTest::keyClick(keyTarget(window), Qt::Key_N, Qt::AltModifier);
        break;
    case Act::Close:
        window->close();
        break;
    }
}

// Counts by object name among the visible top-level windows instead of looking at FWorking, so a
// second pop-up the global no longer points to is still found.
int countWorkingPopups() {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("TFWorking") && top->isVisible()) ++count;
    return count;
}

} // namespace

TEST(ShowMsgBox, KeysAndButtonsGiveTheResult) {
    struct Case {
        int kind;
        Act act;
        int result;
    };
    // Esc means cancel even where OK is the one button offered. Kind 5 is none of the three named
    // kinds and takes Enter and Esc as the information box does. Enter is missing for the
    // question, which has its own test below.
    const Case cases[] = {
        {MsgInformation, Act::Enter, mrOk},
        {MsgInformation, Act::ClickOk, mrOk},
        {MsgInformation, Act::AltO, mrOk},
        {MsgInformation, Act::Esc, mrCancel},
        {MsgError, Act::Enter, mrOk},
        {MsgError, Act::ClickOk, mrOk},
        {MsgError, Act::Esc, mrCancel},
        {MsgQuestion, Act::ClickOk, mrOk},
        {MsgQuestion, Act::AltY, mrOk},
        {MsgQuestion, Act::ClickCancel, mrCancel},
        {MsgQuestion, Act::AltN, mrCancel},
        {MsgQuestion, Act::Esc, mrCancel},
        {5, Act::Enter, mrOk},
        {5, Act::Esc, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " act " << int(c.act));
        bool seenForm = false;
        // The callback reads FMsg when it runs, not when it is created, because FMsg points at the
        // form only while ShowMsgBox is blocking. seenForm also catches a callback that never ran.
        onModal([&](QWidget* window) {
            seenForm = FMsg == window;
            perform(window, c.act, FMsg->BtnOK, FMsg->BtnCancel);
        });
        EXPECT_EQ(ShowMsgBox(QStringLiteral("message"), c.kind, QStringLiteral("detail")), c.result);
        EXPECT_TRUE(seenForm);
        EXPECT_EQ(FMsg, nullptr);
    }
}

TEST(ShowMsgBox, EnterDoesNotAnswerAQuestion) {
    bool stillOpen = false;
    onModal([&](QWidget* window) {
        // Return and the keypad's Enter are separate keys in Qt, so both are tried. The closing
        // Esc is needed for ShowMsgBox to return, and it accounts for the mrCancel.
        QTest::keyClick(keyTarget(window), Qt::Key_Return);
        QTest::keyClick(keyTarget(window), Qt::Key_Enter);
        stillOpen = window->isVisible();
        QTest::keyClick(keyTarget(window), Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMsgBox(QStringLiteral("삭제하시겠습니까?"), MsgQuestion, QString()), mrCancel);
    EXPECT_TRUE(stillOpen);
}

// The one way a question is read: the real boxes' yes and no buttons, keys and closing, and a
// responder's answers, each give the answer they mean.
TEST(AskYes, EveryWayOfAnsweringGivesItsAnswer) {
    struct Case {
        Act act;
        bool yes;
    };
    for (const Case c : {Case{Act::ClickOk, true}, Case{Act::AltY, true}, Case{Act::ClickCancel, false},
                         Case{Act::AltN, false}, Case{Act::Esc, false}, Case{Act::Close, false}}) {
        SCOPED_TRACE(testing::Message() << "act " << int(c.act));
        onModal([&](QWidget* window) { perform(window, c.act, FMsg->BtnOK, FMsg->BtnCancel); });
        EXPECT_EQ(AskYes(QStringLiteral(" 검수데이타를 전체  삭제하시겠습니까?")), c.yes);
    }
    for (const bool yes : {true, false}) {
        onModal([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        });
        EXPECT_EQ(AskYesOnPlatformBox(QStringLiteral("재출력하시겠습니까?"), mtInformation, 1), yes);
    }
    int answer = mrNone;
    // The responder reads answer by reference, so changing the variable in the loop changes the
    // next reply. mrYes and mrOk both mean yes; the other values in the table, mrNone included,
    // mean no.
    const PopupResponder previous = SetPopupResponder([&](const PopupRequest&) { return PopupAnswer{answer, {}}; });
    for (const auto& [given, yes] : {std::pair{mrYes, true}, std::pair{mrOk, true}, std::pair{mrNo, false},
                                      std::pair{mrCancel, false}, std::pair{mrNone, false}}) {
        answer = given;
        EXPECT_EQ(AskYes(QStringLiteral("q")), yes) << given;
        EXPECT_EQ(AskYesOnPlatformBox(QStringLiteral("q")), yes) << given;
    }
    // The responder refers to a local of this test, so leaving it installed would let later
    // pop-ups read a dead variable.
    SetPopupResponder(previous);
}

TEST(ShowMsgBox, LookOfEachKind) {
    enum Banner { Design, Error, Question };
    struct Case {
        int kind;
        Banner banner;
        QString okCaption;
        bool noShown;
        bool okCentred;
        bool detailShown;
    };
    // Information and error boxes centre the OK button because it stands alone; the question keeps
    // it in its place to leave room for the other one. Kinds outside the three, 5 and -1, fall
    // back to the design banner, leave the button uncentred and drop the detail.
    const Case cases[] = {
        {MsgInformation, Design, QStringLiteral("&OK"), false, true, true},
        {MsgError, Error, QStringLiteral("&OK"), false, true, true},
        {MsgQuestion, Question, QStringLiteral("&YES"), true, false, true},
        {5, Design, QStringLiteral("&OK"), false, false, false},
        {-1, Design, QStringLiteral("&OK"), false, false, false},
    };
    // An unshown form gives the banner as designed, before a kind can change it. The QImage holds
    // its own data, so it outlives the temporary form.
    const QImage design = TFMsg().ImgMessage->pixmap().toImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        onModal([&](QWidget* window) {
            TFMsg* form = FMsg;
            const QImage shown = form->ImgMessage->pixmap().toImage();
            const QImage expected = c.banner == Design  ? design
                                    : c.banner == Error ? form->Image1.toImage()
                                                        : form->Image2.toImage();
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(form->LblMsgText->text(), QStringLiteral(" 데이타 저장중 에러가발생했습니다"));
            EXPECT_EQ(form->LblErrorMsg->text(), c.detailShown ? QStringLiteral("통신오류") : QString());
            EXPECT_EQ(form->BtnOK->text(), c.okCaption);
            EXPECT_EQ(form->BtnCancel->isVisible(), c.noShown);
            // Both halves are integer divisions: a form 401 wide with a button 75 wide would give
            // 200 - 37 = 163. The uncentred button stands at 83.
            const int centred = form->width() / 2 - form->BtnOK->width() / 2;
            EXPECT_EQ(form->BtnOK->x(), c.okCentred ? centred : 83);
            QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        });
        ShowMsgBox(QStringLiteral(" 데이타 저장중 에러가발생했습니다"), c.kind, QStringLiteral("통신오류"));
    }
}

// A carriage return breaks the message's line; a message of more lines than its place takes room
// from the detail below it, and both show whole.
TEST(ShowMsgBox, CarriageReturnsBreakTheLinesAndEveryLineShows) {
    struct Case {
        QString message, detail;
        int lines;
    };
    // A lone carriage return and a CR LF pair each make one break. The first message has two
    // returns in a row and so 3 lines with an empty one between; the last has three such pairs, 6
    // breaks, and so 7 lines.
    const Case cases[] = {
        {QStringLiteral(" 도서명 : 가나다\r\r 데이타를 삭제하시겠습니까?"), {}, 3},
        {QStringLiteral("코    드 : 001\r전화번호 : 02\r\n팩스번호 : 03"), QStringLiteral("통신오류"), 3},
        {QStringLiteral(" [ 가나다 ] 은 \r\r 재생불가처리 가능한부수가  : [ 3 ] 부 이고 \r\r 추가로 등록할부수는  : [ 5 ] 부 "
                        "입니다 \r\r 재생불가 등록을 허용하시겠습니까?"),
         {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        onModal([&](QWidget* window) {
            const QLabel* text = FMsg->LblMsgText;
            const QLabel* detail = FMsg->LblErrorMsg;
            EXPECT_EQ(text->text().count(u'\n'), c.lines - 1);
            EXPECT_FALSE(text->text().contains(u'\r'));
            const QRect r = text->contentsRect();
            // Lays the text out again with wrapping in the label's own rectangle; if the result is
            // taller than that rectangle, the label would cut lines off.
            EXPECT_LE(text->fontMetrics().boundingRect(r, int(text->alignment()) | Qt::TextWordWrap, text->text()).height(),
                      r.height());
            EXPECT_EQ(detail->text(), c.detail);
            EXPECT_GE(detail->y(), text->geometry().bottom());
            if (!c.detail.isEmpty()) { EXPECT_GE(detail->height(), detail->heightForWidth(detail->width())); }
            EXPECT_LE(detail->geometry().bottom(), FMsg->PnlButton->y());
            QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        });
        ShowMsgBox(c.message, MsgInformation, c.detail);
    }
}

TEST(MessageDlgDefault, DefaultIndexChoosesTheFocusedButton) {
    struct Case {
        int type;
        MsgDlgButtons buttons;
        int defaultIndex;
        QMessageBox::StandardButton focused;
        int onEnter;
        int onEsc;
    };
    // The index counts from 0 over the buttons shown: with Yes and No, 0 is Yes and 1 is No. It
    // decides what Enter answers but leaves Esc alone, which gives No for a Yes/No box, Cancel
    // where there is one, and Ok when that is the single button.
    const Case cases[] = {
        {mtConfirmation, mbYes | mbNo, 1, QMessageBox::No, mrNo, mrNo},
        {mtConfirmation, mbYes | mbNo, 0, QMessageBox::Yes, mrYes, mrNo},
        {mtInformation, mbYes | mbNo, 1, QMessageBox::No, mrNo, mrNo},
        // Without an icon the index still counts buttons only.
        {mtCustom, mbYes | mbNo, 0, QMessageBox::Yes, mrYes, mrNo},
        {mtWarning, mbYes | mbNo | mbCancel, 2, QMessageBox::Cancel, mrCancel, mrCancel},
        // An index past the buttons keeps the dialog's own default.
        {mtInformation, mbOK, 1, QMessageBox::Ok, mrOk, mrOk},
        {mtConfirmation, mbYes | mbNo, 5, QMessageBox::Yes, mrYes, mrNo},
    };
    for (const Case& c : cases) {
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "type " << c.type << " index " << c.defaultIndex << " enter " << enter);
            onModal([&](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                ASSERT_NE(box, nullptr);
                auto* focus = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                EXPECT_EQ(box->standardButton(focus), c.focused);
                QTest::keyClick(keyTarget(window), enter ? Qt::Key_Return : Qt::Key_Escape);
            });
            EXPECT_EQ(MessageDlgDefault(QStringLiteral(" 이미출력된전표입니다  재출력하시겠습니까?"), c.type,
                                        c.buttons, 0, c.defaultIndex),
                      enter ? c.onEnter : c.onEsc);
        }
    }
}

TEST(InputBoxEx, AnswersAndMasking) {
    const QString max255(255, QLatin1Char('a'));
    struct Case {
        QString passwordFlag;
        QString defaultText;
        QString typed;
        Act act;
        QString result;
        QString shown; // the box's display text just before the act
    };
    // X is the result of a cancelled box, whether by Esc, the button or closing, and the typed
    // text is dropped. A flag of Y masks only the display: pw12 shows as **** and comes back as
    // typed. Blanks around the text are kept, and the last case types 256 characters of which 255
    // fit.
    const Case cases[] = {
        {QStringLiteral("N"), QString(), QStringLiteral("  sinsa dong "), Act::Enter,
         QStringLiteral("  sinsa dong "), QStringLiteral("  sinsa dong ")},
        {QStringLiteral("N"), QString(), QString(), Act::ClickOk, QString(), QString()},
        {QString(), QStringLiteral("old"), QString(), Act::Enter, QStringLiteral("old"),
         QStringLiteral("old")},
        // The default text comes selected: typing replaces it.
        {QStringLiteral("N"), QStringLiteral("old"), QStringLiteral("new"), Act::ClickOk,
         QStringLiteral("new"), QStringLiteral("new")},
        {QStringLiteral("Y"), QString(), QStringLiteral("pw12"), Act::Enter, QStringLiteral("pw12"),
         QStringLiteral("****")},
        {QStringLiteral("N"), QString(), QStringLiteral("abc"), Act::Esc, QStringLiteral("X"),
         QStringLiteral("abc")},
        {QStringLiteral("N"), QString(), QStringLiteral("abc"), Act::ClickCancel, QStringLiteral("X"),
         QStringLiteral("abc")},
        {QStringLiteral("N"), QString(), QStringLiteral("abc"), Act::Close, QStringLiteral("X"),
         QStringLiteral("abc")},
        {QStringLiteral("N"), QString(), max255 + QStringLiteral("b"), Act::Enter, max255, max255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.passwordFlag.toStdString() << " act " << int(c.act));
        QString shown;
        QString caption;
        onModal([&](QWidget* window) {
            caption = window->windowTitle();
            auto* edit = window->findChild<QLineEdit*>(QStringLiteral("Edit"));
            ASSERT_NE(edit, nullptr);
            if (!c.typed.isEmpty()) QTest::keyClicks(edit, c.typed);
            // Taken before the act, since the act closes the box; displayText gives the mask
            // characters where text() would give the plain password.
            shown = edit->displayText();
            perform(window, c.act, window->findChild<QPushButton*>(QStringLiteral("OK")),
                    window->findChild<QPushButton*>(QStringLiteral("Cancel")));
        });
        EXPECT_EQ(InputBoxEx(QStringLiteral("주소조회"), QStringLiteral("검색명을 입력하세요 예)신사동"),
                             c.defaultText, c.passwordFlag),
                  c.result);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(caption, QStringLiteral("주소조회"));
    }
}

TEST(Popups, ResponderAnswersInsteadOfTheBoxes) {
    std::vector<PopupRequest> seen;
    PopupAnswer answer;
    // Copies each request and replies with whatever answer holds at that moment, so the calls
    // below need no window and can be checked together afterwards.
    const PopupResponder previous = SetPopupResponder([&](const PopupRequest& request) {
        seen.push_back(request);
        return answer;
    });

    answer = {mrCancel, {}};
    EXPECT_EQ(ShowMsgBox(QStringLiteral("저장하시겠습니까?"), MsgQuestion, QStringLiteral("d")), mrCancel);
    answer = {mrNo, {}};
    EXPECT_EQ(MessageDlgDefault(QStringLiteral("q"), mtConfirmation, mbYes | mbNo, 0, 1), mrNo);
    answer = {mrOk, QStringLiteral(" typed ")};
    EXPECT_EQ(
        InputBoxEx(QStringLiteral("수량수정"), QStringLiteral("수정할 수량을 입력하세요"), QString(), "N"),
        QStringLiteral(" typed "));
    answer = {mrCancel, QStringLiteral("ignored")};
    EXPECT_EQ(InputBoxEx(QStringLiteral("c"), QStringLiteral("p"), QString(), "N"), QStringLiteral("X"));
    SetPopupResponder(previous);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].routine, PopupRoutine::ShowMsgBox);
    EXPECT_EQ(seen[0].message, QStringLiteral("저장하시겠습니까?"));
    EXPECT_EQ(seen[0].detail, QStringLiteral("d"));
    EXPECT_EQ(seen[0].kind, MsgQuestion);
    EXPECT_EQ(seen[1].routine, PopupRoutine::MessageDlgDefault);
    EXPECT_EQ(seen[2].routine, PopupRoutine::InputBoxEx);
    EXPECT_EQ(seen[2].caption, QStringLiteral("수량수정"));
    EXPECT_EQ(seen[2].message, QStringLiteral("수정할 수량을 입력하세요"));
    // Holds because previous was empty, so this test relies on no responder being left behind by
    // an earlier one.
    EXPECT_FALSE(CurrentPopupResponder());
}

TEST(Working, BarShownOnlyForY) {
    struct Case {
        QString withBar;
        int height;
    };
    const Case cases[] = {{"Y", 98}, {"N", 76}, {"", 76}, {"y", 76}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withBar.toStdString());
        ShowWorking(c.withBar);
        ASSERT_NE(FWorking, nullptr);
        EXPECT_TRUE(FWorking->isVisible());
        EXPECT_EQ(FWorking->height(), c.height);
        // The bar counts as shown when its bottom edge lies inside the window; the window of
        // height 76 ends above that edge.
        const bool barVisible = FWorking->pgb->geometry().bottom() < FWorking->height();
        EXPECT_EQ(barVisible, c.height == 98);
        HideWorking();
    }
}

TEST(Working, ShowTwiceLeavesOneAndHideTwiceIsHarmless) {
    ShowWorking("Y");
    ShowWorking("N");
    EXPECT_EQ(countWorkingPopups(), 1);
    EXPECT_EQ(FWorking->height(), 76);
    HideWorking();
    HideWorking();
    EXPECT_EQ(FWorking, nullptr);
    EXPECT_EQ(countWorkingPopups(), 0);
}

TEST(Working, ProgressFollowsTheCaller) {
    SetWorkingProgress(3, 10); // without a pop-up: nothing to drive, no harm
    ShowWorking("Y");
    struct Step {
        double position, maximum, minimum;
        int value, max;
    };
    // Position and maximum go to the bar as they are, not as a percentage. 300 of 250 is held at
    // 250, and 2.6 is rounded to 3.
    const Step steps[] = {{0, 250, 0, 0, 250},
                          {125, 250, 0, 125, 250},
                          {250, 250, 0, 250, 250},
                          {300, 250, 0, 250, 250},
                          {2.6, 4, 1, 3, 4}};
    for (const Step& s : steps) {
        SetWorkingProgress(s.position, s.maximum, s.minimum);
        EXPECT_EQ(FWorking->pgb->value(), s.value);
        EXPECT_EQ(FWorking->pgb->maximum(), s.max);
    }
    HideWorking();
    // The next work starts with an empty bar, whatever the last one left.
    ShowWorking("Y");
    EXPECT_EQ(FWorking->pgb->value(), 0);
    EXPECT_EQ(FWorking->pgb->maximum(), 100);
    HideWorking();
}

namespace {
// A screen with a button, an edit box and a window shortcut, as the work's caller would have.
struct Screen {
    // Owns the widgets and the action the pointers below refer to, through Qt's parent links, so
    // they stay valid as long as the Screen does.
    QMainWindow window;
    QPushButton* button;
    QLineEdit* edit;
    QAction* action;
    int clicks = 0;
    int triggers = 0;

    Screen() {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        button = new QPushButton(QStringLiteral("조회"));
        edit = new QLineEdit;
        layout->addWidget(button);
        layout->addWidget(edit);
        window.setCentralWidget(central);
        action = new QAction(&window);
        action->setShortcut(Qt::Key_F2);
        // The shortcut works only once the action is added to a widget; being the window's child
        // is not enough.
        window.addAction(action);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(action, &QAction::triggered, [this] { ++triggers; });
        window.show();
        window.activateWindow();
        // Window shortcuts fire only in the active window, so a test must not go on before this
        // holds.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    // Clicks, types and presses the shortcut; answers whether any of it arrived.
    bool takesInput() {
        // Counts are compared with those at the start and the edit is cleared, so the method can
        // be called again and again and reports only the input of this call.
        const int clicksBefore = clicks, triggersBefore = triggers;
        edit->clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QTest::keyClick(edit, Qt::Key_F2);
        const bool clicked = clicks > clicksBefore, typed = !edit->text().isEmpty(),
                   triggered = triggers > triggersBefore;
        // The three kinds of input must agree: a hold that stopped clicks but let the shortcut
        // through fails here, whichever answer the caller expects.
        EXPECT_TRUE(clicked == typed && typed == triggered)
            << "clicked " << clicked << " typed " << typed << " triggered " << triggered;
        return clicked || typed || triggered;
    }
};
} // namespace

TEST(Working, InputToOtherWindowsIsHeldWhileUp) {
    Screen screen;
    // Proves that input arrives without the pop-up; otherwise the checks for held input could pass
    // for the wrong reason.
    ASSERT_TRUE(screen.takesInput());

    ShowWorking("Y");
    EXPECT_FALSE(screen.takesInput());
    SetWorkingProgress(1, 2);
    EXPECT_FALSE(screen.takesInput());

    // A box shown during the work still takes its answer.
    onModal([](QWidget* window) { QTest::keyClick(keyTarget(window), Qt::Key_Return); });
    EXPECT_EQ(ShowMsgBox(QStringLiteral("통신오류"), MsgError, QString()), mrOk);
    EXPECT_FALSE(screen.takesInput());

    // Waiting inside the work (a nested event loop) does not end the hold.
    QEventLoop wait;
    QTimer::singleShot(30, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_FALSE(screen.takesInput());

    HideWorking();
    screen.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
    EXPECT_TRUE(screen.takesInput());
}

TEST(Working, ForgottenPopupReleasesInputOnceIdle) {
    Screen screen;
    // The work runs from the event loop and returns without HideWorking.
    QEventLoop loop;
    // Run from a timer, ShowWorking returns to the event loop, and the loop going on from there is
    // what has to release the input. In the test above it is called from the test body, and the
    // nested loop opened later must not release anything.
    QTimer::singleShot(0, [] { ShowWorking("N"); });
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_NE(FWorking, nullptr);
    // The offscreen platform activates every window it shows; a desktop keeps the screen active.
    screen.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
    EXPECT_TRUE(screen.takesInput());
    HideWorking();
}
