#pragma once
// The customer returns: inquiry and registration on the document base, with the partner change
// and the rate or unit-price change of confirmed returns, every line's rate at once (F5, in one
// transaction), and the default rate of a new line.
#include "bases/docscreen/docscreen.h"

#include <functional>

class QCheckBox;

namespace dx {

class TPBR0030F;

class TPBP0080F : public docbase::TDocScreen {
    Q_OBJECT
public:
    explicit TPBP0080F(QWidget* parent = nullptr);

    QCheckBox *chk_rate_table, *chk_post_at_scan, *chk_unused_books;

    // The line list's pop-up entries: 'R' rate, 'D' unit price.
    void ChangeOutRate(char kind);
    void ChangePartner();
    // F5 in the barcode field: every line of the document gets the typed rate; all or nothing.
    void ChangeAllRates();
    double lastRate() const { return last_rate; }
    // The return statement of a document on the statement form; printPage, when given, receives
    // each filled page in place of the printer.
    void PrintStatementReport(const QString& headerId, int printerIndex,
                              const std::function<void(TPBR0030F& form)>& printPage = {});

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
    QString LineEntryRefusal(QLineEdit** focus) override;
    void BeforeLinePost() override;
    bool MemberBarcodeKey(int key) override;
    void PrintDocument() override;
    void LineEntryStarted() override;
    void FormShowMember() override;
    QString InitialWarehouse(bool* locked) const override;
    bool WarehouseChoiceAllowed() const override;

private:
    double last_rate = 0;
};

} // namespace dx
