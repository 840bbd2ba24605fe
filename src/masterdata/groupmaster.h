#pragma once
// The list screen and edit dialog of a group-wide master (see groupmasters.h): a name filter,
// the group's rows, and a dialog whose new rows get the group's next code from the server.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"
#include "masterdata/groupmasters.h"

#include <QHash>

class QDateEdit;
class QLineEdit;

namespace dx {

class TGroupMasterList : public pattern::TListScreen {
    Q_OBJECT
public:
    TGroupMasterList(QWidget* parent, const groupmasters::Member& member, const QString& className);

    QLineEdit* edt_name; // the name filter

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QStringList DeleteKeyFields() const override;
    QString LocateField() const override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override;
    QString DeleteTable() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;

    const groupmasters::Member& m_member;
};

class TGroupMasterDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    TGroupMasterDialog(QWidget* owner, const groupmasters::Member& member, const QString& className);

    QDateEdit* dtm_start_date = nullptr;  // binderies only
    pattern::LookupField* edt_puch_name = nullptr; // representative partners only

    QWidget* EditorOf(const QString& field) const { return m_editors.value(field.toUpper()); }
    void AddressSearch(const groupmasters::FieldRow& row);

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return m_member.insertCaption; }
    QString EditCaption() const override { return m_member.editCaption; }
    QString Table() const override { return m_member.table; }
    QString KeyNames() const override { return QStringLiteral("GRP_CODE^") + m_member.codeField; }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    // The code's allocation is locked until the new row is in.
    bool SaveInTransaction() const override { return inserting(); }

    const groupmasters::Member& m_member;

private:
    QHash<QString, QWidget*> m_editors;
};

} // namespace dx
