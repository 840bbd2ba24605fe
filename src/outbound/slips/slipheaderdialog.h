#pragma once
// The outbound slip header dialog: a new slip (its number and HEADER_ID from the server, in the
// transaction of the insert) or the editable columns of an existing one. An edit writes only what
// the dialog may change, so a confirmation or new totals written meanwhile stay as they are.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0031F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPBP0031F(QWidget* owner);

    QDateEdit* edt_trx_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    pattern::LookupField* edt_cust_name;
    QComboBox *cmb_out_type, *cmb_sel_type, *cmb_sal_type, *cmb_ord_type;
    QLineEdit* edt_comments;
    QWidget* pnl_delivery;
    QLineEdit *edt_deli_name, *edt_deli_tel, *edt_deli_hp, *edt_deli_post;
    pattern::LookupField* edt_deli_addr;

    // The columns an edit writes besides the keys.
    static QStringList EditableColumns();
    // SAL_TYPE of a slip from its partner's OUT_TYPE.
    static QString SalTypeOfPartner(const QString& partnerOutType);
    // DELI_GUBUN from SAL_TYPE at creation.
    static QString DeliGubun(const QString& salType);

    void PartnerPicked();
    void SearchEarlierReceiver(QLineEdit* field, const QString& column);
    void SearchAddress();
    void UpdateDeliveryPanel();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_TRX_HDR"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^TRX_DATE^TRX_NUM"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    bool m_pubGiven = false;
};

} // namespace dx
