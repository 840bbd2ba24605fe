#pragma once
// Whether a screen's criteria stand in the given order, left to right on the screen and in the
// order Tab walks through them.
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>

namespace dxtest {

inline ::testing::AssertionResult InOrder(QWidget* screen, std::initializer_list<QWidget*> fields) {
    QWidget* before = nullptr;
    for (QWidget* f : fields) {
        if (before) {
            const int x0 = before->mapTo(screen, QPoint(0, 0)).x(), x1 = f->mapTo(screen, QPoint(0, 0)).x();
            if (x0 >= x1)
                return ::testing::AssertionFailure() << f->objectName().toStdString() << " is drawn at " << x1
                                                     << ", not right of " << before->objectName().toStdString()
                                                     << " at " << x0;
            // Tab from the one before reaches this field before any later one.
            bool reached = false;
            for (QWidget* w = before->nextInFocusChain(); w != before; w = w->nextInFocusChain()) {
                if (w == f || f->isAncestorOf(w)) {
                    reached = true;
                    break;
                }
                bool later = false;
                for (QWidget* g : fields)
                    if (g != f && g != before && (w == g || g->isAncestorOf(w))) later = true;
                if (later) break;
            }
            if (!reached)
                return ::testing::AssertionFailure() << "Tab from " << before->objectName().toStdString()
                                                     << " does not come to " << f->objectName().toStdString()
                                                     << " first";
        }
        before = f;
    }
    return ::testing::AssertionSuccess();
}

} // namespace dxtest
