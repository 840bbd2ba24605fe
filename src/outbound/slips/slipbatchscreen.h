#pragma once
// Outbound registration in one go: a whole confirmed outbound slip built on one screen from
// scanned, picked or uploaded books, on the batch registration base.
#include "bases/batchscreen/batchscreen.h"

namespace dx {

// The outbound family of the batch screen.
batchbase::BatchFamily OutboundBatchFamily();

class TPBP0040F : public batchbase::TBatchScreen {
    Q_OBJECT
public:
    explicit TPBP0040F(QWidget* parent = nullptr);

    double v_out_rate() const { return m_outRate; }
    // F1 in 고객명, 일반전화 or 핸드폰: the parcel slips of the last 180 days by that field.
    void DeliverySearch(const QString& param);
    void AddressSearch();

    QToolButton* btn_deli_addr; // the button of 주소: the address search

protected:
    QList<grid::GridColumn> LineColumns() const override;
    pattern::FindRequest BookLookup(const QString& text, bool barcode) const override;
    pattern::FindRequest SeriesLookup(const QString& text) const override;
    QString MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                        QString* values) const override;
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
    void HeaderFieldChanged(const QString& param) override;
    void HeaderLockChanged(bool unlock) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWarehouseRule();
    double m_outRate = 0;
};

// SAL_TYPE of a new slip from the partner's OUT_TYPE.
QString SalTypeOfPartner(const QString& partnerOutType);

} // namespace dx
