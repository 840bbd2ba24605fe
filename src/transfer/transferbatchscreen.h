#pragma once
// The batch stock transfer: header fields, lines collected in the local row list (barcode, name,
// several books, set books, workbook upload), saved once as a confirmed transfer.
#include "bases/batchscreen/batchscreen.h"

class QComboBox;
class QLabel;

namespace dx {

batchbase::BatchFamily TransferBatchFamily(bool publisherUser);

class TPBP0110F : public batchbase::TBatchScreen {
    Q_OBJECT
public:
    explicit TPBP0110F(QWidget* parent = nullptr);

    QWidget* pnl_grade;
    QComboBox* cmb_grade;
    QLabel* lbl_set_hint;

    // The set-book lines of the dialog's answer join the row list.
    void AddSetBookLines(const QString& answer);

protected:
    QList<grid::GridColumn> LineColumns() const override;
    pattern::FindRequest BookLookup(const QString& text, bool barcode) const override;
    QString MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                        QString* values) const override;
    mw::SqlRequest UploadBookSql(const batchbase::UploadRow& row) const override;
    pattern::FindRequest PartnerLookup(const QString& typed) const override;
    void NewRowValues(const batchbase::BookRow& book, batchbase::AddKind kind,
                      const batchbase::UploadRow* upload) override;
    QString RowRefusal(QLineEdit** focus) override;
    void BeforeRowPost() override;
    void InitEntryMember() override;
    QString Warehouse() const override;
    void HeaderFieldChanged(const QString& param) override;
    void HeaderLockChanged(bool unlock) override;
    bool MemberBarcodeKey(int key) override;

private:
    void applyKindRule();
    void applyWarehouseLock();
};

} // namespace dx
