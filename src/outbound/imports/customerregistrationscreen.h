#pragma once
// The customer's outbound registrations: a workbook of order items with receivers and delivery
// charges, matched through the customer codes kept on partners and books, saved as parcel slips
// of the chosen publisher on the chosen date, confirmed or left entered. A screen of the menu.
#include "outbound/imports/importpane.h"

class QComboBox;
class QDateEdit;

namespace dx {

class TPBP0250F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0250F(QWidget* parent = nullptr);

    imports::ImportPane* pane;
    QAction* btn_file;
    QAction* btn_save;
    QAction* btn_excel;
    QAction* btn_close;
    QComboBox* cmb_pub_code;
    QComboBox* cmb_comp_yn;
    QDateEdit* dtm_fdate;

    void btn_saveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectLoginPublisher(bool lock);

    bool shown_ = false;
};

namespace imports {
// The publishers whose registrations are imported: PRT_GUB '2' of the business group.
std::vector<std::pair<QString, QString>> RegistrationPublishers(const QString& grpCode);
} // namespace imports

} // namespace dx
