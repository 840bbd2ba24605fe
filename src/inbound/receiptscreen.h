#pragma once
// The inbound receipts: inquiry and registration on the document base, with lines counted in
// bundles and loose copies, confirmed from the line entry with F10.
#include "bases/docscreen/docscreen.h"

namespace dx {

class TPBP0010F : public docbase::TDocScreen {
    Q_OBJECT
public:
    explicit TPBP0010F(QWidget* parent = nullptr);

protected:
    mw::SqlRequest ListSql(const docbase::Criteria& c) const override;
    mw::SqlRequest LinesSql(const docbase::DocKey& key) const override;
    QList<grid::GridColumn> HeaderColumns() const override;
    QList<grid::GridColumn> LineColumns() const override;
    QHash<QString, QString> Masks() const override;
    std::unique_ptr<docbase::THeaderDialog> CreateHeaderDialog() override;
    QStringList LineDisplayFields() const override;
    pattern::FindRequest BookLookup(const docbase::DocKey& key, const QString& text, bool barcode) const override;
    void NewLineValues(const docbase::FoundBook& book) override;
    QWidget* NewLineFocus(const docbase::FoundBook& book) override;
    void LineFieldLeft(const QString& column) override;
    void BeforeLineChecks() override;
    QString LineEntryRefusal(QLineEdit** focus) override;
    void BeforeLinePost() override;
    void FormShowMember() override;
    QString InitialWarehouse(bool* locked) const override;

private:
    // A bundle field was typed in since the copies were last worked out.
    bool m_bundleTyped = false;
    void applyBundles();
};

} // namespace dx
