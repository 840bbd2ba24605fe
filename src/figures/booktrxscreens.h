#pragma once
// Book transactions for one publisher and optionally one warehouse: by period, with the opening
// and closing good stock and the cumulative receipts, outbound and returns since the records began
// ("기간별 도서거래현황"), and by month with a subtotal per book and the grand total in the footer
// ("월별 도서거래현황"). Both take the multi-book selection.
#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/inquiryframe.h"
#include "figures/figures.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace dx {

class TCalendarMonth;

namespace figures {

class BookTrxScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    QComboBox* cmb_loc_gu;
    QCheckBox* chk_use_yn;
    inquiry::BookSelection* books;

    // The criteria with the member's period.
    BookTrxCriteria Criteria() const;

protected:
    explicit BookTrxScreen(QWidget* parent);
    // The member's period, "YYYYMMDD" days or "YYYYMM" months.
    virtual std::pair<QString, QString> Period() const = 0;
    // The period's fields go first in the criteria panel, after the publisher.
    void InsertPeriod(QWidget* box, QWidget* from, QWidget* to);
};

} // namespace figures

class TPCP0130F : public figures::BookTrxScreen {
    Q_OBJECT
public:
    explicit TPCP0130F(QWidget* parent = nullptr);
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    std::pair<QString, QString> Period() const override;
};

class TPCP0140F : public figures::BookTrxScreen {
    Q_OBJECT
public:
    explicit TPCP0140F(QWidget* parent = nullptr);
    TCalendarMonth* dtm_fmon;
    TCalendarMonth* dtm_tmon;

    // The footer's seven cells as shown.
    QStringList FooterTexts() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;
    std::pair<QString, QString> Period() const override;

private:
    // The grand total, the result's last row, moves into the footer and leaves the rows.
    void TotalIntoFooter();
    void SetFooter(const QStringList& texts);
};

} // namespace dx
