#pragma once
// Receipts and issues by book for one publisher, one warehouse and a period: by day with the
// partners behind a day ("도서별 수불현황"), by period with the closing stock and its value
// ("기간별 재고현황"), and by document with the partners ("도서별 수불현황(거래처별)"). They share
// the criteria panel, the multi-book selection and the movement model.
#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/inquiryframe.h"
#include "inquiries/stockmoves.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace dx {

namespace inquiries {

class StockMovesScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    QComboBox* cmb_loc_gu;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QCheckBox* chk_use_yn;
    inquiry::BookSelection* books;
    QLabel* lbl_formula_a;
    QLabel* lbl_formula_b;

    StockMovesCriteria Criteria() const;

protected:
    explicit StockMovesScreen(QWidget* parent);
    QWidget* EscTarget() const override;
};

} // namespace inquiries

class TPCP0050F : public inquiries::StockMovesScreen {
    Q_OBJECT
public:
    explicit TPCP0050F(QWidget* parent = nullptr);
    // The partners behind the current row's day (not on a book's first row).
    void GridDoubleClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

class TPCP0030F : public inquiries::StockMovesScreen {
    Q_OBJECT
public:
    explicit TPCP0030F(QWidget* parent = nullptr);
    QCheckBox* chk_change;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    void ScreenShow() override;
};

class TPCP0290F : public inquiries::StockMovesScreen {
    Q_OBJECT
public:
    explicit TPCP0290F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

} // namespace dx
