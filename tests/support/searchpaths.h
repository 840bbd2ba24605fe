#pragma once
// The ways a user starts a list screen's search after typing a publisher's name into its field:
// Enter in the field, a click on 열기 with the focus still in it, and Tab out of the field before
// the click. A test runs each on a screen that is shown and active, its publisher field focused.
#include "bases/pattern/listscreen.h"
#include "bases/pattern/lookupfield.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <ostream>

namespace dxtest {

enum class SearchPath { Enter, Click, TabThenClick };

inline std::ostream& operator<<(std::ostream& out, SearchPath p) {
    return out << (p == SearchPath::Enter ? "Enter" : p == SearchPath::Click ? "Click" : "TabThenClick");
}

inline void searchBy(dx::pattern::TListScreen* screen, SearchPath path, const QString& publisher) {
    QLineEdit* field = screen->edt_pub_name->edit();
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // One key event per character, as a keyboard sends Hangul once it is composed.
    for (const QChar c : publisher) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    if (path == SearchPath::Enter) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        if (path == SearchPath::TabThenClick) QTest::keyClick(field, Qt::Key_Tab);
        QTest::mouseClick(screen->btn_open, Qt::LeftButton);
    }
    QApplication::processEvents();
}

// The key pressed where the focus is, as the user presses it.
inline void pressWhereTheFocusIs(dx::pattern::TListScreen* screen, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : screen, key);
    QApplication::processEvents();
}

} // namespace dxtest
