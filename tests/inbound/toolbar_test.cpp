// The optional buttons of the document screens: each member shows the ones it asks for, and a
// member that asks for none shows none (so no button sits there doing nothing).
#include "fixture.h"

#include "inbound/receiptscreen.h"
#include "inbound/returnscreen.h"

#include <QToolButton>

using namespace ifx;

namespace {

template <class S>
QString shownOptional(S* screen) {
    QStringList on;
    for (QToolButton* b : {screen->btn_print, screen->btn_copy, screen->btn_select, screen->btn_allconf})
        if (b->isVisible()) on << b->objectName().mid(4);
    return on.join(u',');
}

class ReceiptToolbar : public ScreenTest<dx::TPBP0010F> {};
class ReturnToolbar : public ScreenTest<dx::TPBP0080F> {};

TEST_F(ReceiptToolbar, AMemberThatAsksForNoOptionalButtonShowsNone) {
    openScreen();
    EXPECT_EQ(shownOptional(screen), QString());
    search();
    EXPECT_EQ(shownOptional(screen), QString());
}

TEST_F(ReturnToolbar, TheStatementPrintIsTheOnlyOptionalButtonOfReturns) {
    openScreen();
    search();
    EXPECT_EQ(shownOptional(screen), QStringLiteral("print"));
}

} // namespace
