#pragma once
// The month's publisher bills: the list, the bill run, the re-work of one bill, one publisher's
// bill, the delete guarded by the deletion password, and the edit dialog of one bill.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"
#include "billing/billprint.h"
#include "billing/billrules.h"

#include <QHash>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace dx {

namespace grid {
class Grid;
}

class TPDP0021F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPDP0021F(QWidget* owner);

    QLineEdit* edt_pub_name;
    QLineEdit* edt_clos_mont;
    QCheckBox* chk_vat;
    grid::Grid* gr_main01; // the daily basis rows
    QLineEdit* editorOf(const QString& field) const { return m_editors.value(field); }

    // The amounts of the twenty pairs and the totals, from what the editors show now.
    void Recompute();

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_CHUNGGU_TBL"); }
    QString KeyNames() const override { return QStringLiteral("CLOS_MONT^PUB_CODE"); }
    QString SavedKey() const override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;

private:
    double Number(const QString& field) const;
    void SetNumber(const QString& field, std::int64_t value);
    void LoadDays();

    QHash<QString, QLineEdit*> m_editors;
    QStringList m_rates; // the rate fields, shown with the decimals they have
    std::unique_ptr<pattern::PatternDataset> m_days;
    bool m_recomputing = false;
};

} // namespace dx
