#pragma once
// New-book distribution: the books planned for one publisher over a range of distribution
// dates (upper grid) and, for the focused book, every partner that takes new titles with its
// planned copies and rate (lower grid, edited in place and saved in one transaction). A book is
// added through TPBP0191F; "매출등록" posts the plans of the dates as sales on a date chosen in
// TPBP0192F. Posted rows are never changed or deleted.
#include "bases/pattern/listscreen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace dx {

class TPBP0190F;

// The lower grid: a list of its own inside the screen, searched for the upper grid's book.
class TPBP0190Lines : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0190Lines(TPBP0190F* owner);

    bool WriteCell(int row, const QString& field, const QVariant& value);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    void FormShowMember() override;

private:
    TPBP0190F* m_owner;
};

class TPBP0190F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0190F(QWidget* parent = nullptr);

    QDateEdit* edt_fr_date;   // "배본일자" from
    QDateEdit* edt_to_date;   // to
    QComboBox* cmb_conf_yn;   // "조회구분"
    QToolButton* btn_sale;    // "매출등록"
    QPushButton* btn_save;    // "저  장"
    QCheckBox* chk_qty;       // "부수 있는거래처만 조회"
    QCheckBox* chk_conf;      // "매출 미반영 거래처만 조회"
    TPBP0190Lines* lines;
    QTimer* Timer1;           // reloads the lower grid after the upper row moved

    // The focused book of the upper grid (empty without one).
    QString bookPub() const;
    QString bookDate() const;
    QString bookCode() const;
    QVariant bookPrice() const;
    bool lowerFocused() const { return m_lowerFocused; }

    void LoadLines();
    void btn_insertClick();
    void btn_deleteClick();
    void btn_saleClick();
    void btn_saveClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    void Relocate(const QString& trxDate, const QString& goodCode);
    bool m_lowerFocused = false;
};

} // namespace dx
