#pragma once
// The header dialog of the disposal-planned and the wrapped-book documents: the date, publisher and
// warehouse class of a new document and the note, the one column an edit writes. These documents
// are under the closing whatever their warehouse class.
#include "bases/docscreen/headerdialog.h"

namespace dx::disposal {

class TNoteHeaderDialog : public docbase::THeaderDialog {
    Q_OBJECT
public:
    TNoteHeaderDialog(QWidget* owner, docbase::HeaderDialogKind kind);

protected:
    bool DateClosedFor(const docbase::DocKey& key) const override;
};

} // namespace dx::disposal
