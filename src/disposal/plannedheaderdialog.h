#pragma once
// The header dialog of a disposal-planned document.
#include "disposal/noteheaderdialog.h"

namespace dx {

class TPBP0201F : public disposal::TNoteHeaderDialog {
    Q_OBJECT
public:
    explicit TPBP0201F(QWidget* owner);
};

} // namespace dx
