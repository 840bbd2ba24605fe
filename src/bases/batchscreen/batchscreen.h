#pragma once
// The batch registration screen of a warehouse document family: the header fields at the top,
// the lines collected in a local row list (barcode, name search, multi-pick with quantities,
// series pick, workbook upload), the stock box, and one save that writes header, lines and
// confirmation in one transaction. Nothing reaches the database before the save. A member fills
// the family descriptor and states its look-ups, columns and value rules.
#include "bases/batchscreen/batchlogic.h"
#include "bases/docscreen/docscreen.h"
#include "bases/pattern/patternservices.h"
#include "platform/middleware/dataset.h"

#include "platform/grid/gridtypes.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
struct GridColumn;
} // namespace dx::grid

namespace dx::pattern {
class LookupField;
class KeyPreview;
} // namespace dx::pattern

namespace dx::batchbase {

// The file dialog of the upload; tests replace it. Empty: cancelled.
using UploadFileChooser = std::function<QString(QWidget* parent)>;
void SetUploadFileChooser(UploadFileChooser chooser);
// The upload workbook's path as the chooser answers it (empty after a cancel).
QString ChooseUploadFile(QWidget* parent);
void ResetUploadFileChooser();

enum class AddKind { Single, Multi, Upload };


class TBatchScreen : public QWidget {
    Q_OBJECT
public:
    TBatchScreen(BatchFamily family, QWidget* parent = nullptr);
    ~TBatchScreen() override;

    const BatchFamily& family() const { return m_family; }

    QWidget* ToolBar1;
    QToolButton *btn_del, *btn_save, *btn_excel, *btn_close, *btn_upload;
    QWidget *pnl_header, *pnl_deli;
    QLabel* lbl_partner_info; // beside the partner
    QLabel* LinkLabel1;
    QTimer *Timer1, *Timer2;
    grid::Grid* gr_main;
    grid::GridView* view;
    mw::Dataset qr_rows;      // the local row list
    mw::Dataset qr_unmatched; // upload rows without exactly one book
    QWidget* pnl_entry;
    QLineEdit* edt_barcode;
    QToolButton* btn_barcode; // the barcode field's button: a search by name
    QLabel* lbl_book_name;
    QHash<QString, QLineEdit*> lineEdits; // by column
    docbase::StockBox* grp_stock;

    // The header field widgets, by the procedure input they are sent as.
    QWidget* headerWidget(const QString& param) const { return m_widgets.value(param); }
    QComboBox* combo(const QString& param) const;
    QDateEdit* dateEdit(const QString& param) const;
    pattern::LookupField* lookup(const QString& param) const;
    QLineEdit* textEdit(const QString& param) const;
    // The value a field sends (code, date as YYYYMMDD, text).
    QString headerValue(const QString& param) const;
    void setHeaderValue(const QString& param, const QString& value);
    ProcInputs HeaderInputs() const;
    QString v_pub_code() const;
    QString v_cust_code() const;
    int keyStatus() const { return key_status; }
    bool headerLocked() const { return m_locked; }
    bool pendingRow() const;

    // The operations, as the keys and buttons run them.
    // headerEnter: Enter in the header panel, whose checks a member may word differently.
    bool Chk_header(bool headerEnter = false);
    void ean_chk();
    void Chk_record(const QString& text, const QString& kind);
    void Focus_change(bool unlock);
    void Init_entry();
    void act_qury10();
    void stock_qury();
    void btn_uploadClick();
    void UploadFile(const QString& path);
    void btn_saveClick();
    void btn_delClick();
    void btn_excelClick();
    // Enter in the line-entry panel: checks and posts the current row; false when refused.
    bool LineEnter();
    // Focus comes back to the barcode field: a pending row is dropped.
    void BarcodeEntered();
    void DeleteCurrentRow();
    void MoveRow(int step);
    void Timer2Timer();

protected:
    // ---- what a member states ----
    virtual QList<grid::GridColumn> LineColumns() const = 0;
    virtual pattern::FindRequest BookLookup(const QString& text, bool barcode) const = 0;
    virtual pattern::FindRequest SeriesLookup(const QString& text) const { Q_UNUSED(text); return {}; }
    // The several-books query with its "^"-joined parameter names and values.
    virtual QString MultiLookup(const QString& text, const QString& seriesCode, QString* names,
                                QString* values) const;
    // The books an upload row names (barcode prefix and price).
    virtual mw::SqlRequest UploadBookSql(const UploadRow& row) const = 0;
    // The partner look-up, and what happens when one is taken (false: refused, nothing set).
    virtual pattern::FindRequest PartnerLookup(const QString& typed) const {
        Q_UNUSED(typed);
        return {};
    }
    virtual bool PartnerTaken(const QString& answer) { Q_UNUSED(answer); return true; }
    // The values of a new row from its book (rate, unit price) and, for uploads, the workbook row.
    virtual void NewRowValues(const BookRow& book, AddKind kind, const UploadRow* upload) = 0;
    // A line-entry field was left: recompute what depends on it.
    virtual void LineFieldLeft(const QString& column) { Q_UNUSED(column); }
    // The checks of Enter after the quantity; empty: post.
    virtual QString RowRefusal(QLineEdit** focus) { Q_UNUSED(focus); return {}; }
    // Before any row is posted: the member's computed columns.
    virtual void BeforeRowPost() {}
    // After the header's reset: what the member sets on top (warehouse, kinds).
    virtual void InitEntryMember() {}
    // The warehouse class the book look-ups and the stock box use.
    virtual QString Warehouse() const { return QStringLiteral("1"); }
    virtual void HeaderFieldChanged(const QString& param) { Q_UNUSED(param); }
    // After the header was locked or unlocked: the member's own enabling rules.
    virtual void HeaderLockChanged(bool unlock) { Q_UNUSED(unlock); }
    // The header checks after the required fields; empty: passed. focus: the field to go to.
    virtual QString HeaderRefusal(bool headerEnter, QWidget** focus) {
        Q_UNUSED(headerEnter);
        Q_UNUSED(focus);
        return {};
    }
    // A book was added by a scan or a search: where the focus goes (the quantity by default).
    virtual QWidget* NewRowFocus();
    // A key in the barcode field that the member handles (true: handled).
    virtual bool MemberBarcodeKey(int key) { Q_UNUSED(key); return false; }
    // Where the focus goes after the header's reset.
    virtual void EntryFocus();
    // Whether a field keeps its value on a reset.
    virtual bool KeptOnReset(const HeaderField& f) const { return f.keep && m_initDone; }
    // A look-up field of kind Lookup, to be given its look-up.
    virtual void WireLookup(const HeaderField& f, pattern::LookupField* field) { Q_UNUSED(f); Q_UNUSED(field); }
    // After a publisher was picked (the partner is cleared then): where the focus goes.
    virtual void PublisherTaken();
    // Publisher users may not choose the publisher.
    bool staff() const;
    // The header was reset before (after a save, not when the screen opened).
    bool initDone() const { return m_initDone; }
    // A check box in the header panel or under the line entry; a click sends the focus to the
    // barcode field.
    QCheckBox* addCheck(bool inHeader, const char* name, const QString& caption);
    void postRow();
    void focusAfter(QWidget* w);
    // Empties the partner field and its information line.
    void dropPartner();

    // Helpers for members.
    QString rowText(const QString& column) const;
    double rowNumber(const QString& column) const;
    void setRowValue(const QString& column, const QVariant& value);
    void RowToEdits();
    void EditsToRow();
    QString BookView() const;
    // Appends a posted row of the book with these copies, as a several-books pick does (the
    // header stays unlocked).
    void AppendBookRow(const BookRow& book, double qty);
    // A widget of the member in the line-entry panel, under the fields.
    void addEntryWidget(QWidget* widget);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildHeader();
    void buildEntry();
    void buildGrid();
    void wireLookups();
    bool formKeyDown(QKeyEvent* event);
    bool barcodeKey(QKeyEvent* event);
    void searchByKey();
    void addMultiPick(const QString& text, const QString& seriesCode);
    void appendBook(const BookRow& book, AddKind kind, const UploadRow* upload);
    void clearStock();
    void refreshLook();

    BatchFamily m_family;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, HeaderField> m_fields;
    int key_status = 1;
    QString DocName; // the last name searched
    int _mode = 1000;
    bool m_locked = false;
    bool m_initDone = false;
    QHBoxLayout* m_headerChecks = nullptr;
    QHBoxLayout* m_entryChecks = nullptr;
    bool m_shown = false;
    bool m_columnsApplied = false;
    int link_cnt = 0;
    QString m_manualFile;
    pattern::KeyPreview* m_keys = nullptr;
};

} // namespace dx::batchbase
