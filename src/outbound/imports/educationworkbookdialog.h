#pragma once
// The education publisher's order workbook: web-shop and parcel orders of the publisher named by
// the settings, booked to one of its two partners chosen before the save.
#include "outbound/imports/importpane.h"

class QComboBox;
class QLineEdit;

namespace dx {

class TPBP0073F : public imports::ImportDialog {
    Q_OBJECT
public:
    TPBP0073F(QWidget* owner, const QString& heldPub = {});

    QLineEdit* edt_Pub_name;
    QComboBox* cmb_cust_code;
};

} // namespace dx
