#pragma once
// Count entry: the counting employee scans a location, then the barcode of every book found
// there; each scan is written at once as one entry of quantity 1, whose quantity is then
// corrected. Scans are keyboard-wedge input: one arriving while the previous one is being written
// waits its turn and is never dropped or merged. One class for both grades; TPEP0060F counts good
// stock, TPEP0070F returned stock.
#include "stocktaking/stocktaking.h"

#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace dx {

namespace grid {
class GridView;
}
namespace mw {
class Dataset;
class DatasetModel;
} // namespace mw

class TCountScreen : public QWidget {
    Q_OBJECT
public:
    // Without a context the start dialog is shown first; its cancel closes the screen.
    TCountScreen(stocktaking::Grade grade, QWidget* parent, std::optional<stocktaking::CountContext> context);
    ~TCountScreen() override;

    // Top panel (read only).
    QLineEdit* edt_silsa_date;
    QLineEdit* edt_user_name;
    QLineEdit* edt_pub_code;
    QLineEdit* edt_silsa_id;
    QLabel* la_com_name; // hidden: the workstation's host name
    QLabel* la_grade;
    // Entry panel.
    QLineEdit* edt_ean; // the scan field
    QToolButton* btn_find;
    QLineEdit* edt_loc_code;
    QCheckBox* chk_focus; // "등록후 도서검색"
    QLineEdit* edt_qty;
    QLineEdit* edt_price;
    QLabel* edt_book_name;
    QLabel* edt_pub_name;
    QPushButton* btn_calc;
    grid::GridView* gr_main01;
    QToolButton* btn_excel;
    QToolButton* btn_close;

    const stocktaking::CountContext& context() const { return m_context; }
    bool started() const { return m_started; }
    mw::Dataset& qr_main01() const { return *m_rows; }

    // Enter in the scan field: the text waits its turn behind the scans being written.
    void Scan(const QString& text);
    void ean_chk(const QString& text);
    void FindBook(const QString& text, bool barcode);
    void NameSearch();
    void ConfirmQty();
    void DeleteCurrent();
    void Calculator();
    void act_qury10();
    void MoveRows(int delta);
    int currentRow() const;
    int waitingScans() const { return int(m_queue.size()); }

    // Called between the write of a new entry and its showing (tests: a scan arriving meanwhile).
    std::function<void()> afterCountWrite;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopPanel();
    QWidget* buildEntryPanel();
    void start(const stocktaking::CountContext& context);
    void showCurrent();
    bool scanKey(QKeyEvent* key);
    QString description() const;
    void focusScan();

    stocktaking::Grade m_grade;
    stocktaking::CountContext m_context;
    bool m_started = false;
    QString DocName; // the last name searched on this screen
    std::unique_ptr<mw::Dataset> m_rows;
    mw::DatasetModel* m_model;
    std::deque<QString> m_queue;
    bool m_busy = false;
};

class TPEP0060F : public TCountScreen {
    Q_OBJECT
public:
    explicit TPEP0060F(QWidget* parent = nullptr, std::optional<stocktaking::CountContext> context = {});
};

class TPEP0070F : public TCountScreen {
    Q_OBJECT
public:
    explicit TPEP0070F(QWidget* parent = nullptr, std::optional<stocktaking::CountContext> context = {});
};

} // namespace dx
