#pragma once
// Inbound receipts in one go: a whole confirmed receipt built on one screen from scanned, searched
// or uploaded books, on the batch registration base. No partner, rate, price or stock box; the
// lines count copies by bundles.
#include "bases/batchscreen/batchscreen.h"

namespace dx {

// The receipt family of the batch screen.
batchbase::BatchFamily ReceiptBatchFamily();

class TPBP0020F : public batchbase::TBatchScreen {
    Q_OBJECT
public:
    explicit TPBP0020F(QWidget* parent = nullptr);

protected:
    QList<grid::GridColumn> LineColumns() const override;
    pattern::FindRequest BookLookup(const QString& text, bool barcode) const override;
    mw::SqlRequest UploadBookSql(const batchbase::UploadRow& row) const override;
    void NewRowValues(const batchbase::BookRow& book, batchbase::AddKind kind,
                      const batchbase::UploadRow* upload) override;
    void LineFieldLeft(const QString& column) override;
    QString RowRefusal(QLineEdit** focus) override;
    void BeforeRowPost() override;
    void InitEntryMember() override;
    QString Warehouse() const override;
    void HeaderLockChanged(bool unlock) override;
    QString HeaderRefusal(bool headerEnter, QWidget** focus) override;
    QWidget* NewRowFocus() override;
    void EntryFocus() override;
    void WireLookup(const batchbase::HeaderField& f, pattern::LookupField* field) override;
    void PublisherTaken() override;

private:
    void applyWarehouseRule();
    // The bundle values the quantity was last computed from.
    QHash<QString, QString> m_bundleSeen;
};

} // namespace dx
