#pragma once
// Lookup-column layouts (FIND_COLUMN): the list by layout, and the dialog of one column. A new
// column gets the layout's next two-digit code; after it is saved the dialog opens again for the
// next column until the user cancels. The lookup dialogs read a layout each time they open, so a
// change here shows in the next lookup without a restart.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QComboBox;
class QLineEdit;

namespace dx {

class TPAP0030F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0030F(QWidget* parent = nullptr);

    QComboBox* cmb_fc_id;
    // Insert, then the next column of the same layout, until a dialog is cancelled.
    void InsertColumns();
    QString ChosenLayout() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList LocateFields() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override { return QStringLiteral("FIND_COLUMN"); }
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

class TPAP0031F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0031F(QWidget* owner);

    QLineEdit* edt_fc_id;
    QLineEdit* edt_fc_fieldname;
    QLineEdit* edt_fc_displayname;
    QLineEdit* edt_fc_width;
    QComboBox* cmb_fc_active;
    QComboBox* cmb_fc_alignment;
    QLineEdit* edt_fc_editmask;
    QLineEdit* edt_fc_program;
    QComboBox* combo_Column_type;
    QComboBox* combo_footer;
    QComboBox* combo_footertype;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("FIND_COLUMN"); }
    QString KeyNames() const override { return QStringLiteral("FC_ID^FC_CODE"); }
    QString SavedKey() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
};

} // namespace dx
