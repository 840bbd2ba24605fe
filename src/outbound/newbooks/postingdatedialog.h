#pragma once
// The posting date of the new-book distribution ("매출반영일자"): today up to five days ahead;
// ShareKey = the date "YYYYMMDD" on OK.
#include "outbound/datedialog.h"

namespace dx {

class TPBP0192F : public DateAskDialog {
    Q_OBJECT
public:
    explicit TPBP0192F(QWidget* owner);
    void OkClick() override;
};

} // namespace dx
