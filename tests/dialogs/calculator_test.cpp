/*
 * Drives the calculator dialog with simulated key presses and mouse clicks, then checks what it
 * shows, what it selects and which result it leaves for its caller. Input is written as step
 * strings that run() replays on a fresh dialog, so no result carries over between cases. The memo
 * holds the wrapped lines, GetDisplayText() the same text unbroken, and Calc_qty the last stored
 * result, which can differ from both. The closing cases need exec(), so their steps run from a
 * timer inside its event loop.
 */
#include "dialogs/calculator.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Steps: "k:X" clicks the keypad key captioned X, "t:..." types the characters into the memo,
// "enter" and "bs" press Enter and Backspace in the memo.
void run(dx::TBCALCF& calc, const std::vector<std::string>& steps) {
    // A failed ASSERT_NE or FAIL leaves only run(); the calling test still goes on to its own
    // checks, with the remaining steps skipped.
    for (const std::string& step : steps) {
        if (step.rfind("k:", 0) == 0) {
            const QString caption = QString::fromStdString(step.substr(2));
            QPushButton* key = nullptr;
            for (QPushButton* b : calc.findChildren<QPushButton*>())
                if (b->text() == caption) key = b;
            ASSERT_NE(key, nullptr) << step;
            QTest::mouseClick(key, Qt::LeftButton);
        } else if (step.rfind("t:", 0) == 0) {
            QTest::keyClicks(calc.Memo, QString::fromStdString(step.substr(2)));
        } else if (step == "enter") {
            QTest::keyClick(calc.Memo, Qt::Key_Return);
        } else if (step == "bs") {
            QTest::keyClick(calc.Memo, Qt::Key_Backspace);
        } else {
            FAIL() << "unknown step " << step;
        }
    }
}

struct CalcCase {
    const char* name;
    std::vector<std::string> steps;
    const char* display;
    const char* selected;
    // The stored result outlives the display: after 2*3, Enter and 4 the display is "4" while this
    // is still "6". It is "0" when nothing has been evaluated.
    const char* calcQty;
};

TEST(Calculator, KeypadKeysAndDisplay) {
    // The keypad's X enters *, but a typed x is dropped, so "1a2 .(x*3b)" leaves 12*3. A result
    // has at most fifteen significant digits: 99999999*99999999 is 9999999800000001, sixteen
    // digits, and shows as 9.9999998E15. In the second-line fault, nineteen digits fill the first
    // line, so the selected "/" stands behind the break.
    const CalcCase cases[] = {
        {"keypad 12*3=", {"k:1", "k:2", "k:X", "k:3", "k:="}, "12*3=36", "36", "36"},
        {"a key after a result starts anew", {"k:1", "k:2", "k:X", "k:3", "k:=", "k:+"}, "+", "", "36"},
        {"= on a result does nothing", {"t:2*3", "k:=", "k:="}, "2*3=6", "6", "6"},
        {"Clear key", {"t:45", "k:Clear"}, "", "", "0"},
        {"key filter drops other characters", {"t:1a2 .(x*3b)", "enter"}, "12*3=36", "36", "36"},
        {"C clears", {"t:12*3C5"}, "5", "", "0"},
        {"c clears a result", {"t:7-9", "enter", "t:c"}, "", "", "-2"},
        {"typing after a result starts anew", {"t:2*3", "enter", "t:4"}, "4", "", "6"},
        {"backspace after a result clears", {"t:2*3", "enter", "bs"}, "", "", "6"},
        {"backspace edits", {"t:2*34", "bs", "enter"}, "2*3=6", "6", "6"},
        {"syntax error selects the fault", {"t:2**3", "enter"}, "2**3", "*", "0"},
        {"fault on the second line",
         {"t:1234567890123456789*/2", "enter"},
         "1234567890123456789*/2",
         "/",
         "0"},
        {"trailing operator", {"t:2+", "enter"}, "2+", "", "0"},
        {"division by zero keeps the last result", {"t:2*3", "enter", "t:1/0", "enter"}, "1/0", "", "6"},
        {"zero by zero", {"t:0/0", "k:="}, "0/0", "", "0"},
        {"fraction", {"t:7/2", "enter"}, "7/2=3.5", "3.5", "3.5"},
        {"fifteen digits",
         {"t:1/3", "enter"},
         "1/3=0.333333333333333",
         "0.333333333333333",
         "0.333333333333333"},
        {"large result",
         {"t:99999999*99999999", "enter"},
         "99999999*99999999=9.9999998E15",
         "9.9999998E15",
         "9.9999998E15"},
        {"negative result", {"t:5-8", "enter"}, "5-8=-3", "-3", "-3"},
        {"negative zero", {"t:0*-1", "enter"}, "0*-1=0", "0", "0"},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.name);
        dx::TBCALCF calc;
        calc.show();
        run(calc, c.steps);
        EXPECT_EQ(calc.GetDisplayText().toStdString(), c.display);
        // A selection across a line break holds a paragraph separator.
        EXPECT_EQ(calc.Memo->textCursor().selectedText().remove(QChar(0x2029)).toStdString(), c.selected);
        EXPECT_EQ(calc.Calc_qty.toStdString(), c.calcQty);
        // Neither a result nor a syntax error may close the dialog.
        EXPECT_TRUE(calc.isVisible());
    }
}

TEST(Calculator, DisplayWrapsAfterNineteenCharacters) {
    const QString expr = QStringLiteral("1+2*3+4/5-6*7+8*9-10"); // 20 characters
    struct {
        const char* name;
        std::vector<std::string> steps;
        QStringList lines;
    } cases[] = {
        {"typed", {"t:" + expr.toStdString()}, {expr.left(19), expr.mid(19)}},
        {"keypad",
         {"k:1", "k:2", "k:3", "k:4", "k:5", "k:6", "k:7", "k:8", "k:9", "k:0",
          "k:1", "k:2", "k:3", "k:4", "k:5", "k:6", "k:7", "k:8", "k:9", "k:0"},
         {"1234567890123456789", "0"}},
        {"backspace rejoins the lines", {"t:" + expr.toStdString(), "bs"}, {expr.left(19)}},
        {"result over two lines",
         {"t:123456789*1000000", "enter"},
         {"123456789*1000000=1", "23456789000000"}},
    };
    // The line list proves where the breaks fall, and the joined text proves that GetDisplayText()
    // leaves them out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dx::TBCALCF calc;
        calc.show();
        run(calc, c.steps);
        EXPECT_EQ(calc.Memo->toPlainText().split(u'\n'), c.lines);
        EXPECT_EQ(calc.GetDisplayText(), c.lines.join(QString()));
    }
}

TEST(Calculator, TypingInsideAWrappedLineKeepsTheCaret) {
    dx::TBCALCF calc;
    calc.show();
    QTest::keyClicks(calc.Memo, QStringLiteral("1234567890123456789+1")); // 19 + 2
    QTextCursor cursor = calc.Memo->textCursor();
    cursor.setPosition(5); // after "12345"
    calc.Memo->setTextCursor(cursor);
    QTest::keyClicks(calc.Memo, QStringLiteral("-"));
    // The inserted minus makes the first line twenty characters long, so its last digit, 9, moves
    // down in front of "+1". The caret must stay right behind the minus, at 6, although the text
    // was wrapped again.
    EXPECT_EQ(calc.Memo->toPlainText(), QStringLiteral("12345-6789012345678\n9+1"));
    EXPECT_EQ(calc.Memo->textCursor().position(), 6);
    QTest::keyClick(calc.Memo, Qt::Key_Return);
    // 12345 - 67890123456789 + 1: the number split by the break is read as one.
    EXPECT_EQ(calc.Calc_qty, QStringLiteral("-67890123444443"));
}

struct CloseCase {
    const char* name;
    std::vector<std::string> steps;
    int closeKey; // Qt key pressed in the memo, or 0 to click the button named below
    const char* button;
    int result;
    const char* calcQty;
};

TEST(Calculator, ModalResult) {
    // Confirming stores 0 unless the display holds a finished result: 2*3 gives 6, but typing 5
    // afterwards and confirming returns "0". Cancelling leaves the stored 36 alone, so callers
    // must look at the dialog result first.
    const CloseCase cases[] = {
        {"= then confirm", {"k:1", "k:2", "k:X", "k:3", "k:="}, 0, "btn_conf", QDialog::Accepted, "36"},
        {"confirm without =", {"k:1", "k:2", "k:X", "k:3"}, 0, "btn_conf", QDialog::Accepted, "0"},
        {"edited after =", {"t:2*3", "enter", "t:5"}, 0, "btn_conf", QDialog::Accepted, "0"},
        {"Enter on a result confirms", {"t:12*3", "enter"}, Qt::Key_Return, nullptr, QDialog::Accepted, "36"},
        {"cancel button", {"t:12*3", "enter"}, 0, "btn_cancel", QDialog::Rejected, "36"},
        {"Esc cancels", {"t:4"}, Qt::Key_Escape, nullptr, QDialog::Rejected, "0"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        dx::TBCALCF calc;
        // exec() blocks, so the steps are queued beforehand and run once its event loop starts.
        // Capturing by reference works because calc and c outlive that loop.
        QTimer::singleShot(0, &calc, [&] {
            run(calc, c.steps);
            if (c.closeKey) {
                QTest::keyClick(calc.Memo, Qt::Key(c.closeKey));
            } else {
                QTest::mouseClick(calc.findChild<QPushButton*>(QString::fromLatin1(c.button)),
                                  Qt::LeftButton);
            }
            // Never hang the suite if the dialog did not close.
            if (calc.isVisible()) calc.done(-1);
        });
        EXPECT_EQ(calc.exec(), c.result);
        EXPECT_EQ(calc.Calc_qty.toStdString(), c.calcQty);
    }
}

} // namespace
