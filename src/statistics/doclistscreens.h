#pragma once
// The period document lists of the business group (or of one publisher): returns, inbound
// receipts, outbound lines deleted or changed, recycling and wrapping, one grid row per line; and
// the publishers without a confirmed outbound slip on a day. They are one screen: each list is a
// form of it (DocListForms), registered under its form code ("TPCP0090F"), and a form states only
// what differs (its caption, criteria, statement and columns).
#include "bases/inquiryframe/inquiryframe.h"
#include "statistics/statistics.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace dx::statistics {

// What a list offers besides its period.
struct DocListKind {
    bool publisher = true;        // the publisher panel (staff only)
    bool bookName = true;         // "도서명"
    bool custName = false;        // "거래처명"
    bool warehouse = true;        // "창고구분"
    bool warehouseAll = true;     // ...with "전체" first (staff start on class "1"); otherwise staff keep the first class
    bool inType = false;          // "입고구분"
    bool changeKind = false;      // "조회구분" 삭제/수정: the columns follow the choice (DocListForm::deletedOnly/modifiedOnly)
    bool oneDay = false;          // "조회일자" alone
    int dayOffset = 0;            // the preset day (from the server's today) of a one-day or changed-lines period
    bool monthToToday = true;     // the preset period: the first of the month to today
};

// One list: its form code and caption, its criteria, the statement for them and its grid.
struct DocListForm {
    const char* formCode;
    const QString* caption;
    DocListKind kind;
    mw::SqlRequest (*sql)(const DocListCriteria& c);
    QList<inquiry::InquiryColumn> (*columns)();
    // A changed-lines list: the column shown only for deleted lines and the one only for changed.
    const char* deletedOnly = nullptr;
    const char* modifiedOnly = nullptr;
};

// Every list, in the order of their form codes.
const QList<DocListForm>& DocListForms();
// The list of a form code; null when there is none.
const DocListForm* FindDocListForm(QStringView formCode);

class TDocListScreen : public inquiry::TInquiryFrame {
    Q_OBJECT
public:
    // The screen of one list; its object name is the form code.
    explicit TDocListScreen(const DocListForm& form, QWidget* parent = nullptr);

    QLineEdit* edt_book_name = nullptr;
    QLineEdit* edt_cust_name = nullptr;
    QDateEdit* dtm_fdate = nullptr;
    QDateEdit* dtm_tdate = nullptr;
    QComboBox* cmb_loc_gu = nullptr;
    QComboBox* cmb_in_type = nullptr;
    QComboBox* cmb_gub = nullptr;

    const DocListForm& form() const { return m_form; }
    DocListCriteria Criteria() const;
    // A changed-lines list: the columns of the current choice (the reason of a delete, the copies
    // after a change).
    void ApplyChoiceColumns();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<inquiry::InquiryColumn> InquiryColumns() const override;
    QWidget* EscTarget() const override;
    void ScreenShow() override;

private:
    const DocListForm& m_form;
};

} // namespace dx::statistics
