#pragma once
// Outbound inspection: the worker opens a slip by its statement's barcode and scans every book
// packed for it. Each scan is written at once and counted once the write succeeded; books not on
// the slip and copies beyond the order are refused; bundles are closed at any time; when nothing
// is left open the close dialog takes the bundles and boxes and the labels are printed.
// The screen is built and its lists shown in inspectionscreen.cpp, a scan goes its way in
// inspectionscan.cpp, and the scan list's lines are changed in inspectionlineedits.cpp.
#include "outbound/inspection/inspection.h"

#include <QWidget>

#include <deque>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx {

namespace outbound {
class RowsModel;
}

class TPBP0130F : public QWidget {
    Q_OBJECT
public:
    explicit TPBP0130F(QWidget* parent = nullptr);
    ~TPBP0130F() override;

    // Slip fields (read-only).
    QLineEdit* edt_slip_num;
    QLineEdit* edt_pub_name;
    QLineEdit* edt_cust_name;
    QLineEdit* edt_deli_name;
    QLineEdit* edt_end_name;
    // The scan field "도서검색", its name-search button and the scan quantity "수량".
    QLineEdit* edt_barcode;
    QToolButton* btn_find;
    QLineEdit* edt_qty;
    // The scans of the day so far, latest first, each with what became of it.
    QListWidget* lst_history;
    QCheckBox* chk_fix;  // fixed quantity
    QCheckBox* chk_dung; // bundle split on finish
    QPushButton* btn_dung;
    QLabel* lbl_ord_qty;
    QLabel* lbl_scan_qty;
    QLabel* lbl_rem_qty;
    grid::GridView* view_pending;
    grid::GridView* view_done;
    grid::GridView* view_scan;
    // Toolbar.
    QToolButton* btn_del_all;
    QToolButton* btn_pack;
    QToolButton* btn_label;
    QToolButton* btn_prtset;
    QToolButton* btn_close;
    QTimer* Timer1; // returns the focus to the scan field

    // The operations, as the keys and buttons run them.
    void ResetInspection();
    void OpenInspectionSlip(const QString& headerId);
    void LoadCompareLists(const QString& headerId);
    void act_qury(const QString& headerId);
    // Enter in the scan field: the text joins the queue of scans (see ScanQueue).
    void Scan(const QString& text);
    void ean_chk(const QString& text);
    void Chk_record(const QString& text, bool byBarcode);
    void ChangeCopies(int copies);
    void DeleteLastRow();
    void DeleteAll();
    void ChangeScanLine(bool deleteRow);
    void BundleSplit();
    void FinishInspection();
    void NameSearch();
    void TypeQuantity();
    void SlipLookup();
    void CombinedPacking();
    void LabelReprint();
    void PrinterSetup();

    // State the tests read.
    const std::optional<outbound::inspect::SlipHeader>& slip() const { return slip_; }
    const outbound::inspect::CompareLists& lists() const { return lists_; }
    const std::vector<outbound::inspect::ScanRow>& scans() const { return scans_; }
    int currentScanRow() const { return scanRow_; }
    void setCurrentScanRow(int row);
    double scanQty() const { return qty_; }
    int labelPrinterIndex() const { return labelPrinter_; }
    const outbound::inspect::ScanQueue& scanQueue() const { return queue_; }

    // Called between the write of a scan row and its counting (tests: a scan arriving meanwhile).
    std::function<void()> afterScanWrite;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildSlipPanel();
    QWidget* buildScanPanel();
    grid::GridView* buildList(grid::Grid** frame, const QString& name);
    void showLists();
    void showLineMove(const outbound::inspect::CompareLists::LineMove& move);
    void showListsState();
    void showScans();
    void showScansState();
    void showTotals();
    bool scanKey(QKeyEvent* key);
    bool inspectedRefusal(const QString& message);
    void writeScan(outbound::inspect::ScanRow row);
    void refusedWrite(const std::exception& e);
    void focusScan();
    void processScan(const QString& text);
    QListWidgetItem* historyItem(int serial) const;
    int say(const QString& message, int kind);
    void confirmMessage(const QString& message);

    std::optional<outbound::inspect::SlipHeader> slip_;
    outbound::inspect::CompareLists lists_;
    std::vector<outbound::inspect::ScanRow> scans_;
    int scanRow_ = -1;
    double qty_ = 1;
    QString searchName_;
    int labelPrinter_ = -1;
    outbound::inspect::ScanQueue queue_;
    std::deque<int> historyPending_; // the history rows of the scans waiting in the queue
    int historySerial_ = 0;
    int scanWrites_ = 0; // scan rows written so far
    QString lastSaid_;
    outbound::RowsModel* pendingModel_;
    outbound::RowsModel* doneModel_;
    outbound::RowsModel* scanModel_;
    bool shown_ = false;
};

} // namespace dx
