#include "masterdialogs/addresssearch.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/roadaddress.h"

namespace dx {

bool AskAddress(QWidget* owner, QString* zip, QString* address) {
    const QString keyword = InputBoxEx(QStringLiteral("주소조회"), QStringLiteral("검색명을 입력하세요 예)신사동"),
                                       QString(), QString());
    if (Trim(keyword).isEmpty() || keyword == u"X") return false;
    TFJUSO dialog(owner);
    pattern::PatternServices().setDefaultStyle(&dialog);
    if (dialog.prg_run(keyword) != mrOk) return false;
    *zip = GetToken(ShareKey, 1);
    *address = GetToken(ShareKey, 2);
    return true;
}

} // namespace dx
