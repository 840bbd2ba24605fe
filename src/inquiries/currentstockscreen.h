#pragma once
// "현재고조회": the books of the group with their stock at the moment of the search, one row per
// book and price, with their racks; staff open the rack dialog from a row.
#include "bases/inquiryframe/inquiryframe.h"
#include "inquiries/currentstock.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

namespace dx {

class TPCP0020F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0020F(QWidget* parent = nullptr);

    QLineEdit* edt_book_name;
    QComboBox* cmb_chk;
    QDoubleSpinBox* edt_qty;
    QComboBox* cmb_loc_gu;
    QCheckBox* chk_use_yn;
    QCheckBox* chk_price;
    QCheckBox* chk_stock;

    // What the criteria say now (the search, and the tests, read it).
    inquiries::CurrentStockCriteria Criteria() const;

    // "위치관리", a double-click on a row, Backspace while browsing.
    void btn_locClick() override;
    // The grid row takes the racks the dialog saved (its rack list), without a new search.
    void TakeRacks(const QString& rackList);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    bool SearchChecks() override;
    QWidget* EscTarget() const override;
    void GridDoubleClick() override { btn_locClick(); }
    void ScreenShow() override;
};

} // namespace dx
