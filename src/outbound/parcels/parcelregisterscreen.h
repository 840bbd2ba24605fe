#pragma once
// The parcel register of one receipt date of the user's business group: typed consignments, the
// generation from the day's outbound slips, delete and export.
#include "bases/pattern/listscreen.h"

class QDateEdit;
class QToolButton;

namespace dx {

class TPBP0140F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0140F(QWidget* parent = nullptr);

    QDateEdit* edt_deli_ymd; // "접수일자"
    QToolButton* btn_import; // "가져오기"

    void btn_importClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList DeleteKeyFields() const override;
    // The dialog answers "DELI_NO^DELI_YMD": the saved row is found by both.
    QStringList LocateFields() const override { return {QStringLiteral("DELI_NO"), QStringLiteral("DELI_YMD")}; }
    pattern::TEditDialog* CreateDialog() override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override { return QStringLiteral("xxxxx"); }
    QString DeleteTable() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
};

} // namespace dx
