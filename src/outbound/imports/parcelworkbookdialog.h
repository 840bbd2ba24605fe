#pragma once
// The parcel-order workbook of a listed publisher (EXCEL_ORDER_MST): the workbook of the
// education publisher's layout, booked to the publisher's listed partner in the chosen class.
#include "outbound/imports/importpane.h"

class QComboBox;

namespace dx {

namespace imports {
// The listed publishers of the group (only heldPub when it is set): code and name.
std::vector<std::pair<QString, QString>> ListedPublishers(const QString& grpCode, const QString& heldPub);
// The partner that receives a listed publisher's slips; empty when none is listed.
QString ListedPartner(const QString& pubCode);
} // namespace imports

class TPBP0076F : public imports::ImportDialog {
    Q_OBJECT
public:
    TPBP0076F(QWidget* owner, const QString& heldPub = {});

    QComboBox* cmb_pub_code;
    QComboBox* cmb_out_type;
    QString v_cust_code;

    // False when the publisher list could not be read: the dialog does not open.
    bool created() const { return created_; }

private:
    bool created_ = false;
};

} // namespace dx
