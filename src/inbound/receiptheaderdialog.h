#pragma once
// The inbound receipt header dialog: a new receipt (its number and HEADER_ID from the server, in
// the transaction of the insert) or the kind, bindery and note of an existing one. An edit writes
// only those columns, so a confirmation or new totals written meanwhile stay as they are.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0011F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPBP0011F(QWidget* owner);

    QDateEdit* edt_trx_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    QComboBox* cmb_in_type;
    pattern::LookupField* edt_bind_name;
    QLineEdit* edt_comments;

    // The columns an edit writes besides the keys.
    static QStringList EditableColumns();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("PO_RCV_HDR"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^TRX_DATE^RCV_NUM"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }

private:
    bool m_pubGiven = false;
};

} // namespace dx
