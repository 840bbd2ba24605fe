#pragma once
// The entry dialog of the menu screens. ShareKey in: the entry's tag ("99999" for a new one),
// the parent's tag and the parent's level, joined by "^"; out after a save: MENU_TAG "^" MENU_GRP.
// A new entry's tag is its level's digit and the level's next serial, allocated by the server in
// the transaction that inserts the row.
#include "bases/pattern/editdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace dx {

class TMenuDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    TMenuDialog(bool mobile, QWidget* owner);

    QLineEdit* edt_menu_grp;
    QLineEdit* edt_menu_name;
    QLineEdit* edt_menu_class;
    QSpinBox* edt_menu_sort;
    QCheckBox* chk_exec_usyn;
    QCheckBox* chk_mdif_usyn = nullptr; // desktop
    QCheckBox* chk_ctl_key = nullptr;   // handheld from here on
    QComboBox* cmb_orient = nullptr;
    QComboBox* cmb_styles = nullptr;
    QComboBox* cmb_title = nullptr;
    QLineEdit* edt_mmenu_class = nullptr;
    QCheckBox* chk_muse_yn = nullptr;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    void InsertDefaults() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }

private:
    bool m_mobile;
};

class TPAP0011F : public TMenuDialog {
    Q_OBJECT
public:
    explicit TPAP0011F(QWidget* owner) : TMenuDialog(false, owner) { setObjectName(QStringLiteral("PAP0011F")); }
};

class TPAP0101F : public TMenuDialog {
    Q_OBJECT
public:
    explicit TPAP0101F(QWidget* owner) : TMenuDialog(true, owner) { setObjectName(QStringLiteral("PAP0101F")); }
};

} // namespace dx
