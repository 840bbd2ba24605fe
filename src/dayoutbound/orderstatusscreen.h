#pragma once
// "주문/출고 현황": the day's orders and outbound of every publisher of the group, the processed
// share in the footer, the slips and lines behind a figure in a second tab, and the publisher's
// contacts in a small dialog.
#include "bases/inquiryframe/inquiryframe.h"
#include "dayoutbound/orderstatus.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace dx {

namespace grid {
class Grid;
}

class TPCP0040F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPCP0040F(QWidget* parent = nullptr);
    ~TPCP0040F() override;

    QDateEdit* dtm_date;
    QComboBox* cmb_sal_type;
    QLabel* lbl_deli_gubun;
    QComboBox* cmb_deli_gubun;
    QComboBox* cmb_store_gb;
    QTabWidget* pgc_main;
    grid::Grid* gr_main02;

    dayoutbound::OrderStatusCriteria Criteria() const;
    // The text under "출판사명" after the last search.
    QString ProcessedShareText() const { return m_share; }
    // The drill-down of a cell of the summary grid, by the cell's field; others do nothing.
    void DrillDown(const QString& fieldName);
    pattern::PatternDataset& qr_main02() const { return *m_detail; }
    // The footer under "수량" of the detail list: the grand total.
    double DetailTotal() const { return m_detailTotal; }

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    void ScreenShow() override;
    void Export() override;
    void Searched() override;

private:
    void SalTypeChanged();
    QString m_invDate; // v_inv_date
    QString m_share;
    double m_detailTotal = 0;
    std::unique_ptr<pattern::PatternDataset> m_detail;
};

class TPCP0041F : public QDialog {
    Q_OBJECT
public:
    explicit TPCP0041F(QWidget* parent = nullptr);
    // Loads the publisher of ShareKey and shows the dialog modally.
    int prg_run();

    QLineEdit *edt_pub_name, *edt_tel_num1, *edt_fax_num, *edt_rep_name, *edt_teamleader, *edt_charge_name,
        *edt_order_name;
    void Load(const QString& pubCode);
    // Esc closes it with OK as well.
    void reject() override { accept(); }
};

} // namespace dx
