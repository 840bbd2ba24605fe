#pragma once
// Business groups: the list of every group and the dialog that adds one (the next free code) or
// renames one. Only the administrator opens the screen, and only the administrator's role may
// write the table.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

#include <QLineEdit>

class QCheckBox;

namespace dx {

// The administrator user ID of the settings, compared exactly.
bool IsAdministratorUser();

class TGRP0010F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TGRP0010F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override { return QStringLiteral("999"); }
    QWidget* FirstCriterion() const override { return nullptr; }
    void FormShowMember() override;
};

class TGRP0011F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TGRP0011F(QWidget* owner);

    QLineEdit* edt_grp_code;
    QLineEdit* edt_grp_name;
    QCheckBox* chk_actvie;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_PUB_GRP"); }
    QString KeyNames() const override { return QStringLiteral("GRP_CODE"); }
    QString SavedKey() const override;
    QWidget* FirstEditor() const override { return edt_grp_name; }
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
    bool SaveInTransaction() const override { return true; }
};

} // namespace dx
