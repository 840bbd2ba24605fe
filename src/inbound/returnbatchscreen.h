#pragma once
// Customer returns in one go: a whole confirmed return built on one screen from scanned, searched
// or uploaded books, on the batch registration base, with the rate of every row at once (F5) and
// the header kept across saves on request.
#include "bases/batchscreen/batchscreen.h"

class QCheckBox;

namespace dx {

// The returns family of the batch screen.
batchbase::BatchFamily ReturnBatchFamily();

class TPBP0090F : public batchbase::TBatchScreen {
    Q_OBJECT
public:
    explicit TPBP0090F(QWidget* parent = nullptr);

    QCheckBox *chk_keep_pub, *chk_unused_partners, *chk_keep_cust;
    QCheckBox *chk_post_at_scan, *chk_rate_table, *chk_unused_books, *chk_rate_over;
    double lastRate() const { return last_rate; }
    // F5: every row gets the typed rate and its unit price.
    void ChangeAllRates();

protected:
    QList<grid::GridColumn> LineColumns() const override;
    pattern::FindRequest BookLookup(const QString& text, bool barcode) const override;
    mw::SqlRequest UploadBookSql(const batchbase::UploadRow& row) const override;
    pattern::FindRequest PartnerLookup(const QString& typed) const override;
    bool PartnerTaken(const QString& answer) override;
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
    bool MemberBarcodeKey(int key) override;
    void EntryFocus() override;
    bool KeptOnReset(const batchbase::HeaderField& f) const override;

private:
    void applyWarehouseRule();
    double last_rate = 0;
};

} // namespace dx
