#pragma once
// The outbound slips: inquiry and registration on the document base, with the changes of
// finished slips (rate, unit price, partner), the partner's contact box, the slip copy and the
// transaction statement.
#include "bases/docscreen/docscreen.h"
#include "outbound/slips/slips.h"

namespace dx {

class TPBP0030F : public docbase::TDocScreen {
    Q_OBJECT
public:
    explicit TPBP0030F(QWidget* parent = nullptr);

    // The line list's pop-up entries: kind 'R' rate, 'D' unit price, 'A' every line's rate.
    void ChangeOutRate(outbound::ChangeKind kind);
    void ChangePartner();
    void ShowPartnerContact();
    void PrintStatementReport(const QString& headerId);

protected:
    mw::SqlRequest ListSql(const docbase::Criteria& c) const override;
    mw::SqlRequest LinesSql(const docbase::DocKey& key) const override;
    QList<grid::GridColumn> HeaderColumns() const override;
    QList<grid::GridColumn> LineColumns() const override;
    QHash<QString, QString> Masks() const override;
    std::unique_ptr<docbase::THeaderDialog> CreateHeaderDialog() override;
    QStringList LineDisplayFields() const override;
    pattern::FindRequest BookLookup(const docbase::DocKey& key, const QString& text, bool barcode) const override;
    pattern::FindRequest SeriesLookup(const docbase::DocKey& key, const QString& text) const override;
    QString MultiLookup(const docbase::DocKey& key, const QString& text, const QString& seriesCode, QString* names,
                        QString* values) const override;
    void NewLineValues(const docbase::FoundBook& book) override;
    void LineFieldLeft(const QString& column) override;
    QString LineEntryRefusal(QLineEdit** focus) override;
    void BeforeLinePost() override;
    void PrintDocument() override;
    void CopyDocument() override;
    void HeaderDoubleClicked(const QString& field) override;
    void FormShowMember() override;
    QString InitialWarehouse(bool* locked) const override;
    bool WarehouseChoiceAllowed() const override;

private:
    void showDeliveryColumn(const QString& pubCode);
    int m_printerIndex = -1;
};

// What the statement printer does with the filled SalePaperList, page by page; the statement
// form's unit installs it. Without one the statement cannot be printed.
using StatementPrinter =
    std::function<void(int printerIndex, const std::vector<outbound::StatementPage>& pages)>;
void SetStatementPrinter(StatementPrinter printer);

} // namespace dx
