/*
 * Drives three small modal dialogs from opening to close with simulated clicks and keys, and in
 * one test through a popup responder that answers instead of a user. prg_run returns only after
 * its dialog has been ended, so each interactive test first gives onModal the steps to carry out
 * and then calls prg_run. Values go in and out through reference arguments, so the tests check
 * both the result code and what became of the caller's strings. The popup responder and the
 * Login.ini path are shared by the whole process, so the tests that set them reset them before
 * they end.
 */
#include "core/loginini.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/gridchoicedialog.h"
#include "dialogs/messagedialog.h"
#include "dialogs/printersetup.h"

#include "support/onmodal.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace dx;
using dxtest::keyTarget;
using dxtest::onModal;

// A confirming button replaces the caller's key, while btn_cancel and Esc both give mrCancel and
// leave it alone. Clicking btn_updown, for example, returns mrOk and turns "keep" into "3".
TEST(TEXCELF, ChoiceGoesToShareKey) {
    struct Case {
        const char* button; // nullptr: Esc
        int result;
        QString shareKey;
    };
    const Case cases[] = {
        {"btn_up", mrOk, "1"},       {"btn_down", mrOk, "2"},
        {"btn_updown", mrOk, "3"},   {"btn_cancel", mrCancel, "keep"},
        {nullptr, mrCancel, "keep"},
    };
    QWidget screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Esc");
        TEXCELF dialog(&screen);
        // The starting value is none of the dialog's own answers, so finding it afterwards proves
        // that cancelling wrote nothing.
        QString shareKey = QStringLiteral("keep");
        // Queued before prg_run, because control does not come back to the test until one of these
        // inputs closes the dialog.
        onModal([&](QWidget* window) {
            if (c.button)
                QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(c.button)),
                                  Qt::LeftButton);
            else
                QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.prg_run(shareKey), c.result);
        EXPECT_EQ(shareKey, c.shareKey);
    }
}

// "\r", "\r\n" and "\n" each count as one line break, and a break at the very end adds no empty
// line. So "a\r\rb\r\n" shows as "a", an empty line and "b": three lines, not four.
TEST(TERRMSGF, MessageShowsLineByLine) {
    struct Case {
        QString message;
        QStringList lines;
        bool byButton;
    };
    const Case cases[] = {
        {QStringLiteral("출고정보에 없는 도서입니다 확인바랍니다..!!!"),
         {QStringLiteral("출고정보에 없는 도서입니다 확인바랍니다..!!!")},
         true},
        {QStringLiteral("주문부수 : 3\r검수부수 : 4\r\n추가부수 : 1\n확인바랍니다"),
         {QStringLiteral("주문부수 : 3"), QStringLiteral("검수부수 : 4"), QStringLiteral("추가부수 : 1"),
          QStringLiteral("확인바랍니다")},
         false},
        {QStringLiteral("a\r\rb\r\n"), {QStringLiteral("a"), QString(), QStringLiteral("b")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TERRMSGF box;
        // The text is an input of prg_run, so it has to be in place before the call.
        box.msg_strS = c.message;
        // Filled while the box is open and compared after it closes, so the checks see what the
        // user would have seen.
        QStringList shown;
        bool readOnly = false;
        onModal([&](QWidget* window) {
            shown = box.cx_msg->toPlainText().split(QLatin1Char('\n'));
            readOnly = box.cx_msg->isReadOnly();
            if (c.byButton)
                QTest::mouseClick(box.btn_conf, Qt::LeftButton);
            else
                QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        });
        box.prg_run();
        EXPECT_EQ(shown, c.lines);
        EXPECT_TRUE(readOnly);
        EXPECT_FALSE(box.isVisible());
    }
}

// With a responder installed, prg_run takes its result from the returned PopupAnswer, so no
// onModal steps are needed here. Each request is recorded to show which routine asked and with
// what text.
TEST(SmallDialogs, ResponderAnswersTheBoxes) {
    std::vector<PopupRequest> seen;
    PopupAnswer answer{mrOk, QStringLiteral("3")};
    // The responder captures seen and answer by reference. Assigning to answer later changes the
    // next reply without installing a new responder, and the responder must be removed before
    // those locals go out of scope.
    const PopupResponder previous = SetPopupResponder([&](const PopupRequest& request) {
        seen.push_back(request);
        return answer;
    });
    QString shareKey = QStringLiteral("keep");
    TEXCELF options;
    EXPECT_EQ(options.prg_run(shareKey), mrOk);
    EXPECT_EQ(shareKey, QStringLiteral("3"));
    // The cancelled answer carries the text "1", yet shareKey stays "3": the text counts only
    // together with mrOk.
    answer = {mrCancel, QStringLiteral("1")};
    EXPECT_EQ(options.prg_run(shareKey), mrCancel);
    EXPECT_EQ(shareKey, QStringLiteral("3"));
    TERRMSGF box;
    box.msg_strS = QStringLiteral("확인바랍니다");
    box.prg_run();
    // Put back before the ASSERT below, which leaves the test at once on failure and would
    // otherwise skip this call.
    SetPopupResponder(previous);

    // Two requests from the options dialog and one from the message box. The size is asserted
    // because the next lines index into the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].routine, PopupRoutine::ExcelOptions);
    EXPECT_EQ(seen[2].routine, PopupRoutine::ConfirmMessage);
    EXPECT_EQ(seen[2].message, QStringLiteral("확인바랍니다"));
}

namespace {
// User actions in TPRTSETF, kept as data so that a case can list them in order.
enum class Step { StatementButton, LabelButton, Enter, SaveButton, Esc, CancelButton };
// One captured setting. The defaulted comparison lets whole vectors be compared, so the order and
// number of writes count as well as their content.
struct Write {
    QString section, key, value;
    bool operator==(const Write&) const = default;
};
} // namespace

// Runs the printer dialog with both outside effects replaced: settings go into a vector and the
// print dialog's answers come from the case. A save writes both names, PRT_NAME before PRT_SLIP,
// even if neither changed; a cancel writes nothing.
TEST(TPRTSETF, ChooseReleaseSaveAndCancel) {
    struct Case {
        const char* name;
        QString stmt, label;
        std::vector<Step> steps;                     // the last one ends the dialog
        // A nullopt entry stands for a print dialog that the user cancelled. Releasing a printer
        // asks nothing, so a case that only releases has an empty list.
        std::vector<std::optional<QString>> chooser; // answers of the print dialog, in turn
        QString shownStmt, shownLabel;               // button captions on opening
        int result;
        QString stmtAfter, labelAfter;
        std::vector<Write> writes;
    };
    const QString set = QStringLiteral("설정"), release = QStringLiteral("해제");
    // In the Esc case the first statement click releases PRN-A, the second asks and gets PRN-B,
    // and the label click gets LBL-2. Esc then drops all of it: no writes, and the names are
    // "PRN-A" and "" as before.
    const Case cases[] = {
        {"choose a label printer, save by Enter",
         "\\\\srv\\PRN-A",
         "",
         {Step::LabelButton, Step::Enter},
         {QStringLiteral("LBL-1")},
         release,
         set,
         mrOk,
         "\\\\srv\\PRN-A",
         "LBL-1",
         {{"SET", "PRT_NAME", "\\\\srv\\PRN-A"}, {"SET", "PRT_SLIP", "LBL-1"}}},
        {"release the label printer and save stores it empty",
         "PRN-A",
         "LBL-1",
         {Step::LabelButton, Step::SaveButton},
         {},
         release,
         release,
         mrOk,
         "PRN-A",
         "",
         {{"SET", "PRT_NAME", "PRN-A"}, {"SET", "PRT_SLIP", ""}}},
        {"a cancelled print dialog changes nothing",
         "",
         "",
         {Step::StatementButton, Step::SaveButton},
         {std::nullopt},
         set,
         set,
         mrOk,
         "",
         "",
         {{"SET", "PRT_NAME", ""}, {"SET", "PRT_SLIP", ""}}},
        {"cancel by Esc keeps the old names",
         "PRN-A",
         "",
         {Step::StatementButton, Step::StatementButton, Step::LabelButton, Step::Esc},
         {QStringLiteral("PRN-B"), QStringLiteral("LBL-2")},
         release,
         set,
         mrCancel,
         "PRN-A",
         "",
         {}},
        {"cancel by button keeps the old names",
         "PRN-A",
         "LBL-1",
         {Step::LabelButton, Step::CancelButton},
         {},
         release,
         release,
         mrCancel,
         "PRN-A",
         "LBL-1",
         {}},
        {"a blank stored name counts as none", "  ", "", {Step::Esc}, {}, set, set, mrCancel, "  ", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Write> writes;
        size_t asked = 0;
        QWidget screen;
        TPRTSETF dialog(
            &screen,
            [&](const QString& s, const QString& k, const QString& v) {
                writes.push_back({s, k, v});
            },
            [&](QWidget*, const QString&) -> std::optional<QString> {
                // asked moves on only when an answer is handed out. Once the list is used up,
                // further questions get nullopt, the same as a cancelled print dialog.
                return asked < c.chooser.size() ? c.chooser[asked++] : std::nullopt;
            });
        // Working copies, since prg_run may change its arguments and the case has to keep the
        // starting names.
        QString stmt = c.stmt, label = c.label;
        QString shownStmt, shownLabel;
        onModal([&](QWidget* window) {
            // Captions are read before the first step, because a click on either button changes
            // its caption.
            shownStmt = dialog.BtnLocPrn->text();
            shownLabel = dialog.Btn_Paper->text();
            // The field shows the stored name as it is, even the two blanks of the last case,
            // although the button there reads "설정" as if no name were stored.
            EXPECT_EQ(dialog.edt_printer->text(), c.stmt);
            EXPECT_EQ(dialog.edt_paper->text(), c.label);
            for (Step step : c.steps) {
                switch (step) {
                case Step::StatementButton:
                    QTest::mouseClick(dialog.BtnLocPrn, Qt::LeftButton);
                    break;
                case Step::LabelButton:
                    QTest::mouseClick(dialog.Btn_Paper, Qt::LeftButton);
                    break;
                case Step::Enter:
                    QTest::keyClick(keyTarget(window), Qt::Key_Return);
                    break;
                case Step::SaveButton:
                    QTest::mouseClick(dialog.btn_post, Qt::LeftButton);
                    break;
                case Step::Esc:
                    QTest::keyClick(keyTarget(window), Qt::Key_Escape);
                    break;
                case Step::CancelButton:
                    QTest::mouseClick(dialog.btn_canc, Qt::LeftButton);
                    break;
                }
            }
        });
        EXPECT_EQ(dialog.prg_run(stmt, label), c.result);
        EXPECT_EQ(shownStmt, c.shownStmt);
        EXPECT_EQ(shownLabel, c.shownLabel);
        EXPECT_EQ(stmt, c.stmtAfter);
        EXPECT_EQ(label, c.labelAfter);
        EXPECT_EQ(writes, c.writes);
        // Every prepared answer must have been used, which shows that the intended clicks really
        // opened the print dialog.
        EXPECT_EQ(asked, c.chooser.size());
    }
}

TEST(TPRTSETF, ButtonStateFollowsTheField) {
    // Choosing turns "설정" into "해제"; "해제" empties the field and turns back.
    TPRTSETF dialog(nullptr, {}, [](QWidget*, const QString&) { return std::optional<QString>("LBL-9"); });
    QString stmt, label;
    onModal([&](QWidget*) {
        // The tag follows the caption: 1 goes with "설정", where a click asks for a printer, and 2
        // with "해제", where a click empties the field.
        EXPECT_EQ(dialog.Btn_Paper->property("tag").toInt(), 1);
        dialog.Btn_PaperClick();
        EXPECT_EQ(dialog.edt_paper->text(), QStringLiteral("LBL-9"));
        EXPECT_EQ(dialog.Btn_Paper->text(), QStringLiteral("해제"));
        EXPECT_EQ(dialog.Btn_Paper->property("tag").toInt(), 2);
        dialog.Btn_PaperClick();
        EXPECT_EQ(dialog.edt_paper->text(), QString());
        EXPECT_EQ(dialog.Btn_Paper->text(), QStringLiteral("설정"));
        EXPECT_EQ(dialog.Btn_Paper->property("tag").toInt(), 1);
        // Ends the dialog; without it prg_run below would not return.
        dialog.btn_cancClick();
    });
    EXPECT_EQ(dialog.prg_run(stmt, label), mrCancel);
}

// Uses the prg_run without arguments and an empty writer, so the dialog works on the StmtPrinter
// and LabelPrinter globals and on Login.ini itself.
TEST(TPRTSETF, KeepsTheWorkstationPrintersInLoginIniAndTheSession) {
    struct Case {
        const char* name;
        bool save;
        QString stmtAfter, labelAfter; // in the globals and in Login.ini
    };
    const Case cases[] = {
        {"save", true, "PRN-A", "LBL-1"},
        {"cancel", false, "PRN-OLD", "LBL-OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Points the settings at a file in a temporary directory, so each case starts from its own
        // Login.ini.
        SetLoginIniPath(dir.filePath(QStringLiteral("Login.ini")));
        IniWriteString(QStringLiteral("SET"), QStringLiteral("PRT_NAME"), QStringLiteral("PRN-OLD"));
        IniWriteString(QStringLiteral("SET"), QStringLiteral("PRT_SLIP"), QStringLiteral("LBL-OLD"));
        IniWriteString(QStringLiteral("LOGIN"), QStringLiteral("USERID"), QStringLiteral("admin"));
        // Loads the old names just written into the globals, which the dialog then starts from.
        ReadLoginIni();
        // Taken in the order of the choosing clicks, statement first and label second. takeFirst
        // needs a non-empty list, so there must be one entry for each time a printer is chosen.
        QStringList answers = {QStringLiteral("PRN-A"), QStringLiteral("LBL-1")};
        QWidget screen;
        TPRTSETF dialog(&screen, {}, [&](QWidget*, const QString&) {
            return std::optional<QString>(answers.takeFirst());
        });
        onModal([&](QWidget*) {
            dialog.BtnLocPrnClick(); // "해제": the old name goes
            dialog.BtnLocPrnClick(); // "설정": PRN-A
            dialog.Btn_PaperClick();
            dialog.Btn_PaperClick();
            if (c.save)
                dialog.btn_postClick();
            else
                dialog.btn_cancClick();
        });
        EXPECT_EQ(dialog.prg_run(), c.save ? mrOk : mrCancel);
        EXPECT_EQ(StmtPrinter, c.stmtAfter);
        EXPECT_EQ(LabelPrinter, c.labelAfter);
        // The checks above cover the globals in memory. Reading the file again overwrites them, so
        // the same checks now prove what Login.ini holds.
        ReadLoginIni();
        EXPECT_EQ(StmtPrinter, c.stmtAfter);
        EXPECT_EQ(LabelPrinter, c.labelAfter);
        // Saving the printers must leave the other sections of the file as they were.
        EXPECT_EQ(IniReadString(QStringLiteral("LOGIN"), QStringLiteral("USERID")), QStringLiteral("admin"));
        SetLoginIniPath({});
    }
}
