/*
 * Adds the note row to the header dialog and tests a document's date against a family whose
 * closing policy is set to Always.
 */
#include "disposal/noteheaderdialog.h"

#include "bases/docscreen/doclogic.h"

namespace dx::disposal {

TNoteHeaderDialog::TNoteHeaderDialog(QWidget* owner, docbase::HeaderDialogKind kind)
    : THeaderDialog(owner, std::move(kind)) {
    AddNoteRow();
}

bool TNoteHeaderDialog::DateClosedFor(const docbase::DocKey& key) const {
    docbase::DocFamily always;
    always.closing = docbase::ClosingPolicy::Always;
    return docbase::DateClosed(always, key);
}

} // namespace dx::disposal
