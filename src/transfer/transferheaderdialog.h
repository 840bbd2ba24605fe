#pragma once
// The transfer header dialog: a new transfer (its number and HEADER_ID from the server, in the
// transaction of the insert) or the billing class and note of an existing one. Kind, date,
// publisher and warehouse class never change here. A failed save leaves the dialog open with its
// values, to be corrected and saved again.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0101F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPBP0101F(QWidget* owner);

    QDateEdit* edt_mov_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    QComboBox* cmb_mov_type;
    QComboBox* cmb_bill_yn;
    QLineEdit* edt_comments;

    // The columns an edit writes besides the keys.
    static QStringList EditableColumns();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_MOVE_HDR"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^MOV_DATE^MOV_NUM"); }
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
