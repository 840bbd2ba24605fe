#pragma once
// The stock transfers: inquiry and registration on the document base. The kind of a transfer
// decides the grade and price of its lines; adjustments expand set books (F5); disposals print
// as a work order.
#include "bases/docscreen/docscreen.h"

class QComboBox;
class QLabel;

namespace dx {

class BandReport;

class TPBP0100F : public docbase::TDocScreen {
    Q_OBJECT
public:
    explicit TPBP0100F(QWidget* parent = nullptr);

    QToolButton* btn_preview;
    QWidget* pnl_grade;
    QComboBox* cmb_grade;
    QLabel* lbl_set_hint;

    // The set-book lines of the dialog's answer, written at once in one transaction.
    void AddSetBookLines(const QString& answer);
    // "P" preview, anything else print.
    void PrintDisposalOrder(const QString& kind);
    // The work order of the focused transfer (none when it is not a disposal).
    std::unique_ptr<BandReport> DisposalOrder();
    QString headerMovType() const;

protected:
    mw::SqlRequest ListSql(const docbase::Criteria& c) const override;
    mw::SqlRequest LinesSql(const docbase::DocKey& key) const override;
    QList<grid::GridColumn> HeaderColumns() const override;
    QList<grid::GridColumn> LineColumns() const override;
    QHash<QString, QString> Masks() const override;
    std::unique_ptr<docbase::THeaderDialog> CreateHeaderDialog() override;
    QStringList LineDisplayFields() const override;
    pattern::FindRequest BookLookup(const docbase::DocKey& key, const QString& text, bool barcode) const override;
    QString MultiLookup(const docbase::DocKey& key, const QString& text, const QString& seriesCode, QString* names,
                        QString* values) const override;
    bool MemberBarcodeKey(int key) override;
    void LineEntryStarted() override;
    void LineEditStarted() override;
    QString LineEntryRefusal(QLineEdit** focus) override;
    void BeforeLinePost() override;
    void PrintDocument() override;
    void FormShowMember() override;
    QString InitialWarehouse(bool* locked) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyKindRule();
    void runSetDialog();
};

} // namespace dx
