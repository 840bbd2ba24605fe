#pragma once
// The publisher dialog: adds a publisher to the user's business group (ShareKey "xxxxx") or
// changes one (ShareKey = PUB_CODE); hands the saved PUB_CODE back in ShareKey. The ordering-site
// password is shown masked and written only when it was changed.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {

class TPAP0071F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0071F(QWidget* owner);

    QDateEdit* dtm_start_date;
    QToolButton* Button1; // the address search
    QLineEdit* edt_ord_pw;

    // The editor of a column (for the checks' focus and the tests).
    QWidget* EditorOf(const QString& field) const;
    void Button1Click();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }
    void AfterWrite() override;

private:
    QHash<QString, QWidget*> m_editors;
    QString m_storedPassword; // as loaded: the password is written only when it differs
};

} // namespace dx
