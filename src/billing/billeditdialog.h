#pragma once
// The edit dialog of one publisher's bill of a month: the charges as rate, count and amount, the
// amounts and totals computed as they are typed, the tax left out on request, and the month's
// daily basis rows under them.
#include "bases/pattern/editdialog.h"

#include <QHash>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLineEdit;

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
