/*
 * Maps a class name to its import dialog, runs the dialog and hands back the result, with mrCancel
 * for a name it does not know. The three names are also entered in the dialog registry during
 * static initialisation, so openers need not include the dialog classes.
 */
#include "outbound/imports/orderimports.h"

#include "core/common.h"
#include "core/popups.h"
#include "core/registry.h"
#include "outbound/imports/educationworkbookdialog.h"
#include "outbound/imports/ordertextdialog.h"
#include "outbound/imports/parcelworkbookdialog.h"

#include <memory>

namespace dx {

int RunOrderImport(const QString& className, QWidget* owner, const QString& heldPub) {
    std::unique_ptr<imports::ImportDialog> dialog;
    if (className == u"TPBP0072F") {
        dialog = std::make_unique<TPBP0072F>(owner, heldPub);
    } else if (className == u"TPBP0073F") {
        dialog = std::make_unique<TPBP0073F>(owner, heldPub);
    } else if (className == u"TPBP0076F") {
        auto listed = std::make_unique<TPBP0076F>(owner, heldPub);
        // Asked while the pointer still has its concrete type, since ImportDialog has no
        // created(); on false the dialog is dropped without being shown.
        if (!listed->created()) return mrCancel;
        dialog = std::move(listed);
    } else {
        return mrCancel;
    }
    if (CommonObj) CommonObj->SetDefaultStyle(dialog.get());
    return dialog->prg_run();
}

namespace {
const bool registered = [] {
    for (const char* name : {"TPBP0072F", "TPBP0073F", "TPBP0076F"}) {
        const QString className = QString::fromLatin1(name);
        // className is captured by value because the callback outlives the loop.
        RegisterDialogClass(className, [className](QWidget* owner, const QString& heldPub) {
            return RunOrderImport(className, owner, heldPub);
        });
    }
    return true;
}();
} // namespace

} // namespace dx
