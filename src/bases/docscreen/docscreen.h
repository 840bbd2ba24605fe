#pragma once
#include "bases/docscreen/lookupwiring.h"
// The inquiry-and-registration screen of a warehouse document family: criteria panel, header
// list with footer sums and check boxes, the line list of the focused document (read again
// 500 ms after the focus moves), line entry by barcode, conversion code or name with the stock
// box, the modal header dialog, delete as cancel or delete, and the confirmation runs through
// the family's procedure. A member fills the family descriptor and states its queries, columns,
// dialog and line rules; modes, buttons, keys, guards and saves are here.
#include "bases/docscreen/docfamily.h"
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"
#include "platform/grid/gridtypes.h"
#include "platform/middleware/query.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class QAction;

namespace dx::grid {
class Grid;
class GridView;
struct GridColumn;
} // namespace dx::grid

namespace dx::pattern {
class LookupField;
class KeyPreview;
} // namespace dx::pattern

namespace dx::docbase {

class THeaderDialog;

class StockBox;

class DocModel;

// The look-ups the screen opens; tests replace them.
struct DocDialogs {
    std::function<QString(const pattern::FindRequest&)> find;
    // The several-books pick over the family's layout and job: "X" when nothing was chosen; the
    // rows stay in DMF->qr_multi.
    std::function<QString(const MultiPickLayout& layout, const QString& sql, const QString& paramNames,
                          const QString& paramValues, int count)>
        multi;
};
DocDialogs& Dialogs();
void SetDialogs(DocDialogs dialogs);
void ResetDialogs();

// A book the line entry found.
struct FoundBook {
    QString goodCode, bookName, relLoc, barCode, taxYn;
    QString answer; // every field the look-up returned, "^"-joined
    double price = 0;
    double bunchNum = 0;
    double rate = -1; // the partner rate of a multi-pick row; -1: the member's default
};

// What the stock box shows; nothing when the keys match no balance.
struct StockFigures {
    double qtyA = 0, qtyRsv = 0, qtyRem = 0, qtyB = 0, qtyD = 0;
};
std::optional<StockFigures> ReadStock(const QString& locGu, const QString& pubCode, const QString& goodCode,
                                      double price);

class TDocScreen : public QWidget {
    Q_OBJECT
public:
    TDocScreen(DocFamily family, QWidget* parent = nullptr);
    ~TDocScreen() override;

    const DocFamily& family() const { return m_family; }

    QWidget* ToolBar1;
    QToolButton *btn_open, *btn_ins, *btn_edit, *btn_del, *btn_post, *btn_cancel, *btn_excel, *btn_print,
        *btn_copy, *btn_select, *btn_allconf, *btn_close;
    QWidget* pnl_view;
    QDateEdit *edt_fdate, *edt_tdate;
    pattern::LookupField* edt_pub_name;
    QWidget* pn_pub_name;
    pattern::LookupField* edt_cust_name;
    QComboBox* cmb_in_gb;
    QHash<QString, QComboBox*> criteriaCombos; // by column
    QLabel* LinkLabel1;
    QLabel* lbl_cust_name;
    QTimer *Timer1, *Timer2;
    grid::Grid *gr_main01, *gr_main02;
    grid::GridView *view01, *view02;
    mw::Query qr_main01, qr_main02;
    QWidget* pnl_entry;
    QLineEdit* edt_barcode;
    QToolButton* btn_barcode; // the barcode field's button: a search by name
    QLabel* lbl_book_name;
    QHash<QString, QLineEdit*> lineEdits; // by column
    StockBox* grp_stock;
    QMenu *pm_header, *pm_line;
    QAction *act_confirm, *act_unconfirm, *act_sel_unconfirm;

    int mode() const { return _mode; }
    bool searched() const { return Search_chk; }
    bool browsing() const { return _mode % 10 == 0 && _mode != 1000; }
    QString v_pub_code() const;
    QString v_cust_code() const;
    Criteria criteria() const;
    DocKey currentKey() const;
    bool hasCurrentHeader() const;

    // The toolbar and the commands, as the buttons and keys run them.
    void btn_openClick();
    void btn_insClick();
    void btn_editClick();
    void btn_delClick();
    void btn_postClick();
    void btn_cancelClick();
    void btn_excelClick();
    void btn_selectClick();
    void btn_allconfClick();
    void SelectedUnconfirm();
    void ConfirmCurrent(const QString& compYn);
    void FinishUnconfirmed();
    // F10 of a family that confirms from the line entry.
    void ConfirmFromEntry();
    void OpenList();
    void OpenLines();
    void SetButtons();
    void setMode(int mode);
    // The book entry of the barcode field: kind 1 barcode or name, 2 several by name, 3 series.
    void EnterBarcode();
    void AddBookToSlip(const QString& text, bool barcode);
    void AddSeveralBooks(int keyStatus);
    // The searches by name of the barcode field: 1 one book (F1, the field's button, a
    // double-click), 2 several books (F2), 3 several books of a series (F3); none while a line is
    // being added or changed.
    void NameSearch(int status);
    void DeleteCurrentLine(bool ask);
    // Enter in a field of the line-entry panel.
    void LineEnter();
    bool SaveLine();
    void ShowStock();
    void Timer1Timer();
    void Timer2Timer();
    void focusHeaderList();
    void focusLineList();
    void focusCriteria();

protected:
    // Moves the current document to another partner of its publisher: asks for a name, picks the
    // partner through the lookup, writes it with the family's header procedure (P_HEADER_ID,
    // P_CUST_CODE, P_EMP_NO; ERR_MSG "OK") and shows it in the list.
    void ChangeHeaderPartner(const QString& caption, const QString& prompt, const QString& procName);

    // ---- what a member states ----
    virtual mw::SqlRequest ListSql(const Criteria& c) const = 0;
    virtual mw::SqlRequest LinesSql(const DocKey& key) const = 0;
    virtual QList<grid::GridColumn> HeaderColumns() const = 0;
    virtual QList<grid::GridColumn> LineColumns() const = 0;
    // Text masks of columns ("9999-99-99"), by field name.
    virtual QHash<QString, QString> Masks() const { return {}; }
    // The member's header dialog.
    virtual std::unique_ptr<THeaderDialog> CreateHeaderDialog() = 0;
    // Runs the header dialog for mode ("I" new, "U" edit) and key (PUB_CODE^date^number^publisher
    // name^warehouse class); the saved key (PUB_CODE^date^number) after a save, else nothing.
    std::optional<QString> RunHeaderDialog(const QString& mode, const QString& key);
    // Fields of the line list joined from other tables (never written).
    virtual QStringList LineDisplayFields() const { return {}; }
    // The single-book look-up (barcode, conversion code or name), the series pick and the
    // several-books query (with its "^"-joined parameter names and values).
    virtual pattern::FindRequest BookLookup(const DocKey& key, const QString& text, bool barcode) const = 0;
    virtual pattern::FindRequest SeriesLookup(const DocKey& key, const QString& text) const;
    virtual QString MultiLookup(const DocKey& key, const QString& text, const QString& seriesCode, QString* names,
                                QString* values) const;
    // The values of a new line from a found book (rate, price...).
    virtual void NewLineValues(const FoundBook& book) { Q_UNUSED(book); }
    // A line-entry field was left: recompute what depends on it.
    virtual void LineFieldLeft(const QString& column) { Q_UNUSED(column); }
    // A book the look-up found, before it is matched with the lines; false drops it.
    virtual bool AcceptFoundBook(const FoundBook& book) { Q_UNUSED(book); return true; }
    // Enter in the entry panel after the checks passed: false keeps the line unsaved.
    virtual bool LineEntryAllowed() { return true; }
    // After the base set its buttons for the mode: the member's own buttons.
    virtual void SetMemberButtons() {}
    // Whether the current header row may keep a tick in its selection box.
    virtual bool HeaderTickAllowed() { return true; }
    // Where the focus goes once a new line holds its book (the quantity unless stated).
    virtual QWidget* NewLineFocus(const FoundBook& book);
    // Enter in the entry panel, after the typed values were taken and before the checks.
    virtual void BeforeLineChecks() {}
    // A key in the barcode field that the base does not handle; true when the member did.
    virtual bool MemberBarcodeKey(int key) { Q_UNUSED(key); return false; }
    // Line entry began on the focused document (mode 22).
    virtual void LineEntryStarted() {}
    // Editing of the focused line began (mode 23).
    virtual void LineEditStarted() {}
    // The checks of Enter in the entry panel; empty: save.
    virtual QString LineEntryRefusal(QLineEdit** focus) { Q_UNUSED(focus); return {}; }
    // Before any line is written: the member's computed columns (amount, tax).
    virtual void BeforeLinePost() {}
    virtual void PrintDocument() {}
    virtual void CopyDocument() {}
    virtual void HeaderDoubleClicked(const QString& field) { Q_UNUSED(field); }
    virtual void FormShowMember() {}
    // Which warehouse class the criterion starts with, and whether it can be changed.
    virtual QString InitialWarehouse(bool* locked) const;
    virtual bool WarehouseChoiceAllowed() const { return true; }

    // Helpers for members.
    void LinesToEdits();
    void EditsToLine();
    QString lineValueText(const QString& column) const;
    void setLineValue(const QString& column, const QVariant& value);
    void refocusLine(const QString& lineNum);
    bool inEntry() const { return _mode % 10 == 2 || _mode % 10 == 3; }
    // A toolbar button of the member, placed before 닫기.
    QToolButton* addToolButton(const char* name, const QString& caption, const QString& hint = {}, int tag = 0);
    // A check box or other control of the member under the entry fields.
    void addEntryWidget(QWidget* widget);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildCriteria();
    void buildLists();
    void buildEntry();
    void wireLookups();
    void applyColumns();
    bool formKeyDown(QKeyEvent* event);
    bool barcodeKey(QKeyEvent* event);
    bool keyButton(QToolButton* b);
    void headerRowChanged();
    void locateHeader(const QString& pub, const QString& date, const QString& num);
    void locateHeaderId(const QString& headerId);
    void confirmRun(BatchKind kind);
    void clearStock();
    void dropUnsavedLine();
    bool runBatchUi(const QStringList& ids, const QString& compYn, int* failed);

    DocFamily m_family;
    int _mode = 0;
    bool Search_chk = false;
    int key_status = 1;
    QString DocName;
    bool qty_Update = false;
    QString v_line_num;
    int link_cnt = 0;
    bool m_shown = false;
    bool m_immediateLines = false;
    bool m_columnsApplied = false;
    bool m_onlyDocument = false;
    QHBoxLayout* m_entryExtras = nullptr;
    QString m_manualFile;
    DocModel* m_model01;
    DocModel* m_model02;
    pattern::KeyPreview* m_keys;
    std::function<void()> m_openCust;
};

} // namespace dx::docbase
