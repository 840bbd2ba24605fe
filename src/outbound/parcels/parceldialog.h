#pragma once
// The parcel entry dialog: a new consignment ("xxxxx") or a change of one (ShareKey = DELI_NO);
// hands DELI_NO^DELI_YMD of the saved row back in ShareKey. A new row's number is allocated on
// the server in the transaction that inserts it.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPBP0141F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPBP0141F(QWidget* owner);

    pattern::LookupField* edt_pub_name;  // "출판사"
    pattern::LookupField* edt_cust_name; // "거래처"
    QDateEdit* edt_deli_ymd;             // "접수일자"
    QComboBox* cmb_guljae;               // "결재방법"
    QToolButton* btn_pub_zip;
    QToolButton* btn_cust_zip;

    // The editor of a column (for the checks' focus and the tests).
    QWidget* EditorOf(const QString& field) const;
    void SumBoxes();
    void AskZip(const QString& zipField, const QString& addressField);

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }

private:
    QString text(const QString& field) const;
    double number(const QString& field) const;
    void TakePicked(pattern::LookupField* field, const QStringList& targets);

    QHash<QString, QWidget*> m_editors;
};

} // namespace dx
