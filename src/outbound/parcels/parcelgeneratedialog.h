#pragma once
// The parcel register's generation from the outbound slips of a date ("매출에서 가져오기"):
// ShareKey = the date "YYYYMMDD" on OK.
#include "outbound/datedialog.h"

class QCheckBox;

namespace dx {

class TPBP0142F : public DateAskDialog {
    Q_OBJECT
public:
    explicit TPBP0142F(QWidget* owner);

    QCheckBox* chk_end_yn; // "검수완료자료만"

    void OkClick() override;
};

} // namespace dx
