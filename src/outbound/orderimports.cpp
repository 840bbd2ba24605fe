/*
 * Builds the import dialog that belongs to a class name, styles it and returns the result of its
 * run; an unknown name gives mrCancel.
 */
#include "outbound/orderimports.h"

#include "core/common.h"
#include "core/popups.h"
#include "outbound/tpbp0072f.h"
#include "outbound/tpbp0073f.h"
#include "outbound/tpbp0076f.h"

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
        // A dialog that reports itself not created is destroyed here by its unique_ptr, without
        // being styled or run.
        if (!listed->created()) return mrCancel;
        dialog = std::move(listed);
    } else {
        return mrCancel;
    }
    if (CommonObj) CommonObj->SetDefaultStyle(dialog.get());
    return dialog->prg_run();
}

} // namespace dx
