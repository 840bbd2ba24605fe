/*
 * Tests the month field, its year and month popup, and the date check IsDateText(). The field
 * keeps six digits, yyyyMM, but displays them with a dash, and leaving it or pressing Enter
 * replaces an unusable month with the current one. Clicking its button opens a popup on the
 * field's month; a double-click on a month writes back, while closing it any other way tested here
 * leaves the text alone. Host supplies an active window with a second field, and closed popups are
 * flushed by hand before the next step relies on their being gone.
 */
#include "dialogs/calendarmonth.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString currentMonth() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMM"));
}

// A window holding the month edit and a second field to move the focus to.
struct Host {
    // The two fields are created without a parent; adding them to the window's layout makes the
    // window their owner, so they are deleted with it.
    QWidget window;
    dx::TCalendarMonth* edit = new dx::TCalendarMonth;
    QLineEdit* other = new QLineEdit;

    Host() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(200, 120);
        window.show();
        window.activateWindow();
        // Focus changes reach widgets only in an active window, so the focus tests depend on this
        // wait. It is an EXPECT because an ASSERT, which returns, does not compile in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    dx::Tcal* openPopup() {
        QTest::mouseClick(edit->FButtons, Qt::LeftButton);
        dx::Tcal* popup = edit->FButtons->FForm;
        // Callers must still check for null, since a failed EXPECT does not stop the test.
        EXPECT_NE(popup, nullptr);
        if (popup) {
            EXPECT_TRUE(popup->isVisible());
        }
        return popup;
    }

    void typeMonth(const QString& digits) {
        edit->setFocus();
        edit->clear();
        // Puts the digits in from the first place of the field.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, digits);
    }
};

QString selectedMonth(dx::Tcal* popup) {
    const auto items = popup->StringGrid1->selectedItems();
    // No selection or several selected cells give an empty string, which matches no expected
    // month.
    return items.size() == 1 ? items.front()->text() : QString();
}

void dropClosedPopups() {
    // Deferred deletions wait for the event loop, which these tests do not return to between
    // cases. They are sent here by hand; without it a QPointer to a closed popup would still be
    // set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(IsDateText, Dates) {
    // 2024 is a leap year and 2023 is not, hence the two answers for 29 February. Eight characters
    // are not enough: a minus sign or year 0 is refused, yet a blank in place of the month's
    // leading zero, as in "2024 301", is accepted.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"20240301", true},  {"20240229", true}, {"20230229", false}, {"20241301", false},
        {"20240001", false}, {"202403", false},  {"", false},         {"2024a301", false},
        {"00000101", false}, {"2024 301", true}, {"-0010301", false}, {"19000101", true},
        {"99991231", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dx::IsDateText(QString::fromLatin1(c.text)), c.valid);
    }
}

TEST(CalendarMonth, LeavingTheFieldNormalisesTheMonth) {
    const QString now = currentMonth();
    // Month 13, month 00 and a missing month all turn into the current month; 190001 and 250012
    // are kept as they are.
    const struct {
        const char* typed;
        QString expected;
    } cases[] = {
        {"202413", now},      {"", now},
        {"2024", now},        {"202400", now},
        {"202403", "202403"}, {"190001", "190001"},
        {"250012", "250012"},
    };
    Host host;
    for (bool byEnter : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (byEnter ? " (Enter)" : " (focus)"));
            host.typeMonth(QString::fromLatin1(c.typed));
            if (byEnter) {
                QTest::keyClick(host.edit, Qt::Key_Return);
            } else {
                host.other->setFocus();
                // Without a real focus change the normalising would not be put to the test.
                ASSERT_TRUE(host.other->hasFocus());
            }
            EXPECT_EQ(host.edit->text(), c.expected);
            EXPECT_EQ(host.edit->property("text").toString(), c.expected); // what editor bindings read
            // For example, text "202403" is displayed as "2024-03".
            EXPECT_EQ(host.edit->displayText(), c.expected.left(4) + u'-' + c.expected.mid(4));
        }
    }
}

TEST(CalendarMonth, PopupOpensOnTheEditsMonth) {
    const QDate today = QDate::currentDate();
    const struct {
        const char* text;
        QString year;
        QString month;
    } cases[] = {
        {"202403", "2024년", "3"},
        {"199912", "1999년", "12"},
        {"", QString::number(today.year()) + "년", QString::number(today.month())},
        {"202413", QString::number(today.year()) + "년", QString::number(today.month())},
    };
    Host host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // setText() does not normalise, so "202413" is still in the field when the popup opens and
        // the popup itself has to fall back to today.
        host.edit->setText(QString::fromLatin1(c.text));
        dx::Tcal* popup = host.openPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Year_level->text(), c.year);
        EXPECT_EQ(selectedMonth(popup), c.month);
        EXPECT_EQ(popup->geometry().topLeft(), host.edit->mapToGlobal(QPoint(0, host.edit->height())));
        popup->close();
        dropClosedPopups();
    }
}

TEST(CalendarMonth, YearButtonsStopAtTheLimits) {
    // Clicks past a limit have no effect: from 1901, three clicks back reach 1900 with the first
    // and stay there.
    const struct {
        const char* text;
        bool next;
        int clicks;
        const char* shown;
    } cases[] = {
        {"190005", false, 1, "1900년"}, {"190105", false, 3, "1900년"}, {"250001", true, 1, "2500년"},
        {"249912", true, 2, "2500년"},  {"202006", false, 2, "2018년"}, {"202006", true, 2, "2022년"},
    };
    Host host;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.next ? " next" : " previous"));
        host.edit->setText(QString::fromLatin1(c.text));
        dx::Tcal* popup = host.openPopup();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(c.next ? popup->SpeedButton2 : popup->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(popup->Year_level->text(), QString::fromUtf8(c.shown));
        popup->close();
        dropClosedPopups();
        // Paging through the years alone must not write to the field: 202006 stays although the
        // popup showed 2018.
        EXPECT_EQ(host.edit->text(), QString::fromLatin1(c.text));
    }
}

TEST(CalendarMonth, DoubleClickWritesTheMonth) {
    const struct {
        const char* text;
        int yearsBack;
        int month;
        const char* expected;
    } cases[] = {
        {"202403", 1, 11, "202311"},
        {"202403", 0, 3, "202403"},
        {"190001", 0, 1, "190001"},
        {"", 0, 12, nullptr}, // this year's December
    };
    Host host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.edit->setText(QString::fromLatin1(c.text));
        // QPointer turns null when the popup is destroyed, which is how the check below sees that
        // the double-click closed it.
        QPointer<dx::Tcal> popup = host.openPopup();
        ASSERT_TRUE(popup);
        for (int i = 0; i < c.yearsBack; ++i)
            QTest::mouseClick(popup->SpeedButton1, Qt::LeftButton);
        QTableWidget* grid = popup->StringGrid1;
        // The grid has three months to a row: month 11 is at row 10 / 3 = 3, column 10 % 3 = 1.
        QTableWidgetItem* cell = grid->item((c.month - 1) / 3, (c.month - 1) % 3);
        ASSERT_EQ(cell->text(), QString::number(c.month));
        // Item views take mouse input on their viewport, and visualItemRect() is in the viewport's
        // coordinates.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
        dropClosedPopups();
        EXPECT_FALSE(popup);
        const QString expected = c.expected ? QString::fromLatin1(c.expected)
                                            : QString::number(QDate::currentDate().year()) + "12";
        EXPECT_EQ(host.edit->text(), expected);
    }
}

TEST(CalendarMonth, OutsideClickClosesThePopupUnchanged) {
    Host host;
    for (const char* text : {"202403", ""}) {
        SCOPED_TRACE(text);
        host.edit->setText(QString::fromLatin1(text));
        QPointer<dx::Tcal> popup = host.openPopup();
        ASSERT_TRUE(popup);
        // Change the shown year, then click in the host window below both fields.
        QTest::mouseClick(popup->SpeedButton1, Qt::LeftButton);
        const QPoint outside(100, host.window.height() - 5);
        // If the popup covered this point, the click would land inside it and prove nothing.
        ASSERT_FALSE(popup->geometry().contains(host.window.mapToGlobal(outside)));
        // Sent to the window handle, the click passes through Qt's window-level dispatch, where
        // open popups are considered; sent straight to a widget it would skip that.
        QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, {}, outside);
        dropClosedPopups();
        EXPECT_FALSE(popup);
        EXPECT_EQ(host.edit->text(), QString::fromLatin1(text));
    }
}

} // namespace
