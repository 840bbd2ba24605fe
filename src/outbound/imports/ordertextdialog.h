#pragma once
// The order text file import: one publisher's orders of many customers, read into rows, matched
// and saved as confirmed outbound slips. The partner and book buttons open the master dialogs so
// that a missing customer code can be registered before the file is read again.
#include "outbound/imports/importpane.h"

class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0072F : public imports::ImportDialog {
    Q_OBJECT
public:
    TPBP0072F(QWidget* owner, const QString& heldPub = {});

    QLineEdit* edt_Pub_name;
    QToolButton* btn_cust;
    QToolButton* btn_good;

    void btn_custClick();
    void btn_goodClick();
};

} // namespace dx
