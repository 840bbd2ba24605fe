/*
 * Asks for a keyword, runs the address dialog with it and splits the answer, which the dialog
 * leaves in the global ShareKey as post code, caret, address.
 */
#include "masterdialogs/addresssearch.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/roadaddress.h"

namespace dx {

bool AskAddress(QWidget* owner, QString* zip, QString* address) {
    const QString keyword = InputBoxEx(commontexts::addressSearchCaption, commontexts::addressSearchPrompt,
                                       QString(), QString());
    // An X alone counts as cancelled, so it never reaches the search.
    if (Trim(keyword).isEmpty() || keyword == u"X") return false;
    TFJUSO dialog(owner);
    pattern::PatternServices().setDefaultStyle(&dialog);
    if (dialog.prg_run(keyword) != mrOk) return false;
    *zip = GetToken(ShareKey, 1);
    *address = GetToken(ShareKey, 2);
    return true;
}

} // namespace dx
