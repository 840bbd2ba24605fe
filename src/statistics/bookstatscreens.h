#pragma once
// Book statistics with a breakdown of the current row: sales by book ("도서별 매출현황"), returns
// by book ("도서별 반품현황") and recycling by book ("도서별 재생현황") for one publisher, each
// with its partners or days; and outbound by distribution class 2 of the business group by day
// ("배본구분2 출고현황") with the partners behind a day or the period.
#include "statistics/masterdetail.h"
#include "statistics/statistics.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx {

namespace statistics {

// The criteria of the three per-book screens: publisher, title part, period, warehouse.
class TBookStatsScreen : public TMasterDetailScreen {
    Q_OBJECT
public:
    QLineEdit* edt_book_name;
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;
    QComboBox* cmb_loc_gu;

    // What the criteria say now.
    BookStatsCriteria Criteria() const;

protected:
    // withAll: the warehouse combo starts with "전체" and staff start on class "1"; otherwise
    // staff keep the first class (the combo is disabled for them).
    TBookStatsScreen(QWidget* parent, bool withAll);
    QWidget* EscTarget() const override;
    void ScreenShow() override;
    // The criteria of the last search, which the detail loads read.
    BookStatsCriteria searched_;
    // Takes the criteria of a search (dates posted first).
    void TakeCriteria();

private:
    bool m_withAll;
};

} // namespace statistics

class TPCP0080F : public statistics::TBookStatsScreen {
    Q_OBJECT
public:
    explicit TPCP0080F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QList<inquiry::InquiryColumn> DetailColumns() const override;
    mw::SqlRequest DetailSql() override;
};

class TPCP0100F : public statistics::TBookStatsScreen {
    Q_OBJECT
public:
    explicit TPCP0100F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QList<inquiry::InquiryColumn> DetailColumns() const override;
    mw::SqlRequest DetailSql() override;
};

class TPCP0260F : public statistics::TBookStatsScreen {
    Q_OBJECT
public:
    explicit TPCP0260F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QList<inquiry::InquiryColumn> DetailColumns() const override;
    mw::SqlRequest DetailSql() override;
};

class TPCP0270F : public statistics::TMasterDetailScreen {
    Q_OBJECT
public:
    explicit TPCP0270F(QWidget* parent = nullptr);
    QDateEdit* dtm_fdate;
    QDateEdit* dtm_tdate;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QList<inquiry::InquiryColumn> DetailColumns() const override;
    mw::SqlRequest DetailSql() override;
    QWidget* EscTarget() const override;
};

} // namespace dx
