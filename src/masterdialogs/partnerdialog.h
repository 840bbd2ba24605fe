#pragma once
// The partner dialog: adds a partner to the publisher of ShareKey ("PUB^xxxxxx") or changes one
// ("PUB_CODE^CUST_CODE"); hands the saved CUST_CODE alone back in ShareKey. The order imports
// open it the same way to register a partner that an order names.
#include "bases/pattern/editdialog.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPAP0081F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0081F(QWidget* owner);

    mutable QString v_pub_code; // the publisher of ShareKey, for as long as the dialog is open
    mutable QString v_chk_code; // its partner-code prefix

    QDateEdit* dtm_start_date;
    QToolButton* Button1;  // address search of the business address
    QToolButton* Button2;  // address search of the receiving address
    QToolButton* btn_copy; // the copy from a representative partner
    pattern::LookupField* edt_grp_name;
    pattern::LookupField* edt_puch_name;

    QWidget* EditorOf(const QString& field) const;
    void Button1Click();
    void Button2Click();
    void CopyFromRepresentative();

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
    bool SaveInTransaction() const override { return inserting(); }

private:
    void SetEditorValue(const QString& field, const QString& value);
    QHash<QString, QWidget*> m_editors;
};

} // namespace dx
