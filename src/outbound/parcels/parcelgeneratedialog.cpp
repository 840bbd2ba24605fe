/*
 * Generates parcel rows for a chosen date once the user confirms, optionally with the 검수완료자료만 box
 * passed on as a filter. The dialog closes only when the generation answers OK.
 */
#include "outbound/parcels/parcelgeneratedialog.h"

#include "bases/pattern/patternservices.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/parcels/parcels.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>

namespace dx {

TPBP0142F::TPBP0142F(QWidget* owner)
    : DateAskDialog(owner, parcels::texts::generateCaption, QStringLiteral("배본일자"), QStringLiteral("  가져오기  "),
                    QStringLiteral(" 닫기 ")) {
    setObjectName(QStringLiteral("TPBP0142F"));
    chk_end_yn = new QCheckBox(QStringLiteral("검수완료자료만"), this);
    chk_end_yn->setObjectName(QStringLiteral("chk_end_yn"));
    body()->addWidget(chk_end_yn);
}

void TPBP0142F::OkClick() {
    if (!pattern::Ask(parcels::texts::askGenerate)) return;
    ShareKey = edt_date->date().toString(QStringLiteral("yyyyMMdd"));
    parcels::Generated g;
    {
        // The inner block ends the popup's life before a message appears, so it covers the
        // generation alone.
        const WorkingPopup working = pattern::ServicesWorking();
        g = parcels::Generate(LoginGrpCode, edt_date->date(), chk_end_yn->isChecked(), LoginUserId);
    }
    // Any answer but OK, an empty one included, is shown and keeps the dialog open for another
    // try.
    if (g.errMsg != u"OK") {
        pattern::Inform(g.errMsg);
        return;
    }
    pattern::Inform(parcels::GeneratedText(g.count));
    accept();
}

} // namespace dx
