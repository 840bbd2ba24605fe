/*
 * Takes the posting date for planned books and closes with OK only when PostingDateRefusal returns
 * an empty text; otherwise the refusal is shown and the dialog stays open.
 */
#include "outbound/newbooks/postingdatedialog.h"

#include "bases/pattern/patternservices.h"
#include "core/session.h"
#include "outbound/newbooks/newbooks.h"

#include <QDateEdit>

namespace dx {

TPBP0192F::TPBP0192F(QWidget* owner)
    : DateAskDialog(owner, newbook::texts::postCaption, QStringLiteral("매출일자"), QStringLiteral("  확인   "),
                    QStringLiteral(" 닫기 ")) {
    setObjectName(QStringLiteral("TPBP0192F"));
}

void TPBP0192F::OkClick() {
    const QString refusal = newbook::PostingDateRefusal(edt_date->date(), QDate::currentDate());
    if (!refusal.isEmpty()) {
        pattern::Inform(refusal);
        return;
    }
    // A refused date has returned above and never reaches ShareKey.
    ShareKey = edt_date->date().toString(QStringLiteral("yyyyMMdd"));
    accept();
}

} // namespace dx
