#pragma once
// The period document lists of the business group (or of one publisher): returns, inbound
// receipts, outbound lines deleted or changed, recycling and wrapping, one grid row per line; and
// the publishers without a confirmed outbound slip on a day.
#include "bases/inquiryframe/inquiryframe.h"
#include "statistics/statistics.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx {

namespace statistics {

// What a list offers besides its period.
struct DocListKind {
    bool publisher = true;        // the publisher panel (staff only)
    bool bookName = true;         // "도서명"
    bool custName = false;        // "거래처명"
    bool warehouse = true;        // "창고구분"
    bool warehouseAll = true;     // ...with "전체" first (staff start on class "1"); otherwise staff keep the first class
    bool inType = false;          // "입고구분"
    bool changeKind = false;      // "조회구분" 삭제/수정
    bool oneDay = false;          // "조회일자" alone
    int dayOffset = 0;            // the preset day (from the server's today) of a one-day or changed-lines period
    bool monthToToday = true;     // the preset period: the first of the month to today
};

class TDocListScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    QLineEdit* edt_book_name = nullptr;
    QLineEdit* edt_cust_name = nullptr;
    QDateEdit* dtm_fdate = nullptr;
    QDateEdit* dtm_tdate = nullptr;
    QComboBox* cmb_loc_gu = nullptr;
    QComboBox* cmb_in_type = nullptr;
    QComboBox* cmb_gub = nullptr;

    DocListCriteria Criteria() const;

protected:
    TDocListScreen(QWidget* parent, const DocListKind& kind);
    void BuildSearch(mw::SqlRequest& sql) override;
    // The member's statement for the criteria.
    virtual mw::SqlRequest ListSql(const DocListCriteria& c) const = 0;
    QWidget* EscTarget() const override;
    void ScreenShow() override;

    DocListKind m_kind;
};

} // namespace statistics

class TPCP0090F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0090F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

class TPCP0110F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0110F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

class TPCP0160F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0160F(QWidget* parent = nullptr);
    // The columns of the current choice: the reason of a delete, the copies after a change.
    void ApplyChoiceColumns();

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    void ScreenShow() override;
};

class TPCP0180F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0180F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

class TPCP0250F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0250F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

class TPCP0310F : public statistics::TDocListScreen {
    Q_OBJECT
public:
    explicit TPCP0310F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const statistics::DocListCriteria& c) const override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
};

} // namespace dx
