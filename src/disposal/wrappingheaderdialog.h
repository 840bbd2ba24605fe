#pragma once
// The header dialog of a wrapped-book document.
#include "disposal/noteheaderdialog.h"

namespace dx {

class TPBP0241F : public disposal::TNoteHeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0241F(QWidget* owner);
};

} // namespace dx
