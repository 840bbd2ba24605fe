#pragma once
// The list screen of a master table: criteria panel, toolbar, grid, and the modal edit dialog that
// adds or changes one row. A member screen states only what varies: its criteria, its SQL, its
// columns, its keys and guards, its dialog. Everything else (modes, toolbar rights, keys, search,
// insert/edit hand-over, delete, export, the user-manual link) lives here.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patterndataset.h"
#include "core/screenrights.h"
#include "platform/middleware/sqlrequest.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx::pattern {

class TEditDialog;
class KeyPreview;
class ColumnCaptions;

// The Tag of a component: the right it needs, or kMissingRightTag when the user lacks that right.
int Tag(const QObject* component);
void SetTag(QObject* component, int tag);

// A grid column as a member declares it; the footer is a count (format, e.g. ",0" or
// "[ ,0 ] 건"), a sum or a fixed text. displayFormat is a number mask; editMask shows a text through a
// mask of 9s and literals ("9999-99-99").
struct ListColumn {
    QString fieldName{};
    QString caption{};
    QString footerCount{};
    QString footerText{};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool checkBox = false; // "Y" ticked
    QString displayFormat{};
    QString editMask{};
    int width = 80;
    // A column the screen opens for editing itself: the cell's editor is a number editor, and
    // what is typed reaches the screen's cell writer (see SetCellWriter).
    bool editing = false;
    // Not empty: the column's sum in the footer under this number mask (",0"). After the older
    // fields, so that the lists that name their columns' fields in order keep their meaning.
    QString footerSum{};
    // The band the column stands under: an index into the member's Bands(); -1 for none.
    int band = -1;
};

// A list column: the cells aligned (and centred vertically), an optional number format.
inline ListColumn MakeListColumn(const char* field, QStringView caption, int width, Qt::Alignment align = Qt::AlignLeft,
                                 const QString& format = {}) {
    ListColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption.toString();
    c.width = width;
    c.alignment = align | Qt::AlignVCenter;
    c.displayFormat = format;
    return c;
}

// text through a mask of 9s (one character each) and literals: "20240115" under "9999-99-99"
// gives "2024-01-15". An empty text stays empty; characters beyond the mask are dropped.
QString ApplyTextMask(const QString& mask, const QString& text);

// A query that refuses a delete when it finds something: its first value is a number above 0
// (a count, or 1 from a probe); message is shown and the delete stops.
struct DeleteGuard {
    mw::SqlRequest request;
    QString message;
};

class TListScreen : public QWidget {
    Q_OBJECT
public:
    explicit TListScreen(QWidget* parent = nullptr);
    ~TListScreen() override;

    // The components the main window's rights pass and the tests reach by name.
    QWidget* ToolBar1;
    QToolButton* btn_open;
    QToolButton* btn_ins;
    QToolButton* btn_edit;
    QToolButton* btn_del;
    QToolButton* btn_post;
    QToolButton* btn_cancel;
    QToolButton* btn_excel;
    QToolButton* btn_print;
    QToolButton* btn_all;
    QToolButton* btn_close;
    QWidget* pnl_view;    // the criteria panel
    QWidget* pn_pub_name; // the publisher criterion (label and field)
    LookupField* edt_pub_name;
    QLabel* LinkLabel1; // the user-manual link; its hint (tool tip) carries the menu tag
    QTimer* Timer2;

    QTableView* grid() const;
    grid::GridView* gridView() const { return m_grid; }
    grid::Grid* gridControl() const { return m_gridControl; }
    PatternDataset& qr_main01() const { return *m_data; }

    int mode() const { return _mode; }
    bool searched() const { return Search_chk; }
    QString v_pub_code() const { return edt_pub_name->code(); }
    int linkTicks() const { return link_cnt; }

    void OpenList();
    void UpdateButtons();

    void btn_openClick();
    void btn_insClick();
    void btn_editClick();
    void btn_delClick();
    void btn_excelClick();
    void btn_closeClick();
    virtual void btn_printClick() {}
    virtual void btn_allClick() {}
    // "저장" of the screens that write from the grid themselves (shown by such a member).
    virtual void btn_postClick() {}

    // Browsing: a search has moved the focus out of the criteria panel (mode a multiple of 10).
    bool browsing() const { return _mode % 10 == 0 && _mode != 1000; }

    void Timer2Timer();
    void LinkLabel1LinkClick();

protected:
    // What a member chooses; set in its constructor.
    struct Options {
        bool publisherCriterion = true;            // the publisher panel exists
        bool publisherNotDistributor = false;      // the re-check also asks DIST_YN = 'N'
        bool hideCriteriaForPublisherUser = false; // users with LoginDistYn other than "Y"...
        bool searchAtOnceForPublisherUser = false; // ...and their search runs on showing
        bool searchNeedsPublisher = false;         // Open without a publisher shows searchNeedsPublisherText
        QString searchNeedsPublisherText;
        bool workingPopup = true;
        bool manualLink = true;
        bool gridNeedsSearch = false; // entering the grid before a search returns to the criteria
        bool doubleClickEdits = false;
        bool deleteKey = false;
        bool escapeKey = false; // Esc focuses the first criterion
        // Ctrl+Enter, not Enter, searches while the criteria panel has the focus.
        bool ctrlEnterSearches = false;
        // The archive copy and the delete stand or fall together.
        bool deleteInTransaction = false;
    };
    Options options;

    // Criteria: add their widgets to this layout (the publisher panel is already first).
    QBoxLayout* criteriaLayout() const { return m_criteriaLayout; }

    // ---- extension points ----
    // The search: base lines and one condition per criterion that is not empty, all bound.
    virtual void BuildSearch(mw::SqlRequest& sql) = 0;
    // Runs after the publisher check and before the search; false stops the search. A member
    // whose search needs a subject (a partner, a book, a class) re-checks its field here and, when
    // the subject is missing, shows its message, focuses the field and returns false.
    virtual bool BeforeSearch() { return true; }
    // The grid's columns, in order; none: every field as it comes.
    virtual QList<ListColumn> Columns() const { return {}; }
    // The captions of the bands over the columns, left to right (an empty one: a band without a
    // caption); each column names its band (ListColumn::band). None: the grid has no bands. A
    // banded list exports its band captions merged above the column captions.
    virtual QStringList Bands() const { return {}; }
    // The fields whose values, joined by "^", are the ShareKey of an edit (HasCurrentKey needs
    // each of them filled).
    virtual QStringList KeyFields() const { return {}; }
    // The key columns of the delete, when they differ from KeyFields (e.g. a code list edits by
    // PUB_CODE^ETC_CODE and deletes by PUB_CODE^TYPE_CODE^ETC_CODE); the values come from the row.
    virtual QStringList DeleteKeyFields() const { return KeyFields(); }
    // After a save the list is searched again and the row the dialog handed back in ShareKey is
    // made current: by LocateField alone (letter case ignored), or, where the saved key has several
    // fields ("SET_CODE^GOOD_CODE"), by LocateFields, field n matched against token n.
    virtual QString LocateField() const { return {}; }
    virtual QStringList LocateFields() const;
    // The member's dialog, owned by this screen; none: no insert or edit.
    virtual TEditDialog* CreateDialog() { return nullptr; }
    // Before an insert: false stops it (default: a publisher must be chosen).
    virtual bool CanInsert();
    // ShareKey of an insert (default: the publisher and a placeholder that matches no row).
    virtual QString InsertKey() const;
    // The table rows are deleted from; empty: no delete.
    virtual QString DeleteTable() const { return {}; }
    virtual QList<DeleteGuard> DeleteGuards() const { return {}; }
    // The delete of the current row after the question and the guards: the generic delete. A
    // member whose rows are cancelled rather than deleted replaces it; it sets SaveErrYn ("N" when
    // the row left the table, "Y" after a failure it reported), so only a row gone leaves the grid.
    virtual void DeleteRow(const QString& table, const QString& keyNames, const QStringList& keyValues);
    // After a search opened its rows and made the first one current, before the grid shows the
    // cursor (a ledger moves it to its last line, the balance of today).
    virtual void Searched() {}
    // After a saved insert, before the search that shows it (a member moves its period to the new
    // row's day, read from ShareKey).
    virtual void InsertSaved() {}
    // Whether the insert dialog opens again after a saved insert, until it is cancelled.
    virtual bool InsertAgain() const { return false; }
    // Run after the guards, before the delete; an exception stops the delete.
    virtual void ArchiveCopy() {}
    // The first criterion field (focused on showing and by Esc).
    virtual QWidget* FirstCriterion() const;
    // The member's part of showing the screen, before the focus moves.
    virtual void FormShowMember() {}
    // Runs at the end of UpdateButtons, after the mode's rules and before the missing-right pass
    // (so a button whose Tag is 99 stays disabled whatever the member decides). Example: a grid
    // editor enables btn_post while browsing a grid with rows.
    virtual void UpdateButtonsMember() {}
    // Sees every key of the form first; true when the member acted on it (the base then ignores
    // it). Use it for keys the table of the base lacks (F5, Esc to a subject field) or to swallow
    // one it has. KeyButton clicks a button only when it is shown and enabled, so a member that
    // hides btn_edit gets no edit from Backspace without any code.
    virtual bool MemberKeyDown(QKeyEvent* event) {
        Q_UNUSED(event);
        return false;
    }

    // Clicks the button when it is shown and enabled; true when it did.
    bool KeyButton(QToolButton* button);
    // Where a typed cell of an editing column goes: the dataset's row, the column's field and the
    // value (null when the cell was emptied); false refuses it and the cell keeps its value.
    using CellWriter = std::function<bool(int row, const QString& field, const QVariant& value)>;
    void SetCellWriter(CellWriter writer);

    // Moves the focus and the screen's mode with it, even while the window is not active.
    void FocusInto(QWidget* target);
    // A second grid of the screen (the detail under a master): the focus entering it after a
    // search browses in mode 20, which offers what 10 does; the main grid's result alone decides
    // what an empty result disables.
    void SetSecondGrid(QWidget* grid);

    bool HasCurrentKey() const;
    QString CurrentKey() const; // the key fields of the current row, joined by "^"
    // Makes the first row whose fields equal the "^"-joined values current (letter case ignored).
    bool LocateKey(const QStringList& fields, const QString& values);

    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool HasKeyIn(const QStringList& fields) const;
    void pnl_viewEnter();
    void gr_main01Enter();
    void gr_main02Enter();
    bool FormKeyDown(QKeyEvent* event);
    bool RunDialog(const QString& mode, const QString& key, bool* rowGone = nullptr);
    void LocateSaved();
    void ApplyColumns();
    void SyncGridToData();
    int SourceRow(const QModelIndex& viewIndex) const;
    void ShowManualLink(const QString& path);

    int _mode = 0;
    bool Search_chk = false;
    int link_cnt = 0;
    bool m_shown = false;
    bool m_syncing = false;
    bool m_columnsApplied = false;
    QString m_manualFile;

    grid::Grid* m_gridControl;
    grid::GridView* m_grid;
    QPointer<QWidget> m_secondGrid;
    std::unique_ptr<PatternDataset> m_data;
    ColumnCaptions* m_captions;
    QBoxLayout* m_criteriaLayout;
    KeyPreview* m_keys;
};

} // namespace dx::pattern
