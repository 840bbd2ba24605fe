#pragma once
// The closing screens: the data closing TPMP0010F (the month rows of a year, whose status is
// changed in the grid; "N" closes the month's documents and finishes it), the monthly stock closing TPMP0020F and the monthly ledger closing
// TPMP0030F (one pattern: list the closed month, "마감" closes it) and the opening balances
// TPMP0040F (every partner of the publisher with its balance of the month before the start, typed
// in the grid and saved in one transaction, then the start month closed).
#include "bases/inquiryframe/inquiryframe.h"
#include "bases/pattern/listscreen.h"
#include "closing/closings.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TCalendarMonth;

class TMonthCloseScreen : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TMonthCloseScreen(bool stock, QWidget* parent);

    TCalendarMonth* dtm_fdate;
    QComboBox* cmb_loc_gu = nullptr; // the stock closing's warehouse class
    QToolButton* btn_bach;

    void btn_bachClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;

private:
    bool m_stock;
};

class TPMP0010F : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    explicit TPMP0010F(QWidget* parent = nullptr);

    TCalendarMonth* dtm_fdate;
    QList<grid::ListItem> qr_mon; // the status codes

    // A month row's status chosen in the grid: the row written with who and when, and a month set
    // to "N" finished. False when the row could not be written (it keeps its status).
    bool StatusChanged(int row, const QString& status);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* FirstCriterion() const override;
    void ScreenShow() override;
    bool ScreenKeyDown(QKeyEvent* event) override;
};

class TPMP0020F : public TMonthCloseScreen {
    Q_OBJECT
public:
    explicit TPMP0020F(QWidget* parent = nullptr);
};

class TPMP0030F : public TMonthCloseScreen {
    Q_OBJECT
public:
    explicit TPMP0030F(QWidget* parent = nullptr);
};

class TPMP0040F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPMP0040F(QWidget* parent = nullptr);

    QDateEdit* dtm_fdate; // set by the program only
    QLineEdit* edt_cust_Name;

    // The opening date from the publisher's start date, then the search.
    void OpeningMonth();
    void btn_postClick() override;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    QString x_trx_date; // the date of the last search, "YYYYMMDD"
    QString m_openedFor; // the publisher the date was last set for
};

} // namespace dx
