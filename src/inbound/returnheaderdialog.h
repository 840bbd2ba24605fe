#pragma once
// The customer return header dialog: a new return (its number and HEADER_ID from the server, in
// the transaction of the insert) or the kinds, dates, bundles and note of an existing one. An
// edit writes only those columns, so a confirmation or new totals written meanwhile stay as they
// are. A partner barred from returns is refused however it was chosen.
#include "bases/pattern/editdialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0081F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPBP0081F(QWidget* owner);

    QDateEdit* edt_ret_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    pattern::LookupField* edt_cust_name;
    QCheckBox* chk_unused;
    QComboBox *cmb_ret_type, *cmb_ret_gubun;
    QLineEdit *edt_rcv_date, *edt_inv_date, *edt_lump, *edt_comments;

    // The columns an edit writes besides the keys.
    static QStringList EditableColumns();
    // A pick of a partner: refused when it is barred from returns, else the delivery kind follows it.
    void PartnerPicked();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_RET_HDR"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^RET_DATE^RET_NUM"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }

private:
    // CUST_STATUS ^ OUT_TYPE ^ RET_REQ of the chosen partner.
    QString partnerFlags() const;
    bool m_pubGiven = false;
};

} // namespace dx
