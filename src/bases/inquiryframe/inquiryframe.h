#pragma once
// The inquiry frame: every inquiry screen of the back office (ledgers, balances, stock and
// receipt/issue inquiries, statistics, status and slip lists) on one base. A member states its
// criteria, its SQL, its columns and footers, its checks before the search, where Esc goes and
// what its extra buttons do; the frame owns the toolbar and its rights, the mode and the buttons
// it enables, the search with its working pop-up and empty-grid look, the keys, the publisher
// panel (staff only) and the other lookup edits, and the Excel export.
//
// It is the list screen of the pattern without the edit dialog: criteria (mode 1000) offer only
// the search; browsing (10) offers export, print and the member's buttons, limited by the rights
// and by an empty result (a query not yet opened is not empty).
#include "bases/inquiryframe/inquirycolumns.h"
#include "bases/pattern/listscreen.h"

#include <QDate>
#include <QList>

#include <initializer_list>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace dx {
class TCalendarMonth;
}

namespace dx::inquiry {

class BookSelection;

class TInquiryFrame : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TInquiryFrame(QWidget* parent = nullptr);
    ~TInquiryFrame() override;

    // "위치관리" (Backspace): shown only where the member names it (FrameOptions::locCaption).
    QToolButton* btn_loc;
    // The ledgers' shorter toolbar: "화면" (F8) and "PDF", enabled with btn_print.
    QToolButton* btn_preview;
    QToolButton* btn_pdf;

    // The members' buttons; the frame calls them inside its exception boundary.
    virtual void btn_locClick() {}
    virtual void btn_previewClick() {}
    virtual void btn_pdfClick() {}
    // "엑셀": asks, then exports the grid, a banded one with its band row (members with two grids
    // override Export).
    void btn_excelFrameClick();

    // A search as Enter or "열기" runs it: the pending lookup edits are resolved first.
    void Search() { btn_openClick(); }

    // Shows or hides a column of the grid by its field (staff-only columns, a tick that shows the
    // converted figures).
    void SetColumnVisible(const QString& fieldName, bool visible);
    bool ColumnVisible(const QString& fieldName) const;

protected:
    struct FrameOptions {
        QString locCaption;         // not empty: btn_loc shown with this caption
        bool printButton = false;   // btn_print shown (Tag 5: the "all" right)
        bool ledgerToolbar = false; // btn_preview and btn_pdf shown beside btn_print
        bool sortingOff = false;    // the rows keep the query's order
        bool escapeAnyMode = false; // Esc goes to EscTarget in every mode, not only while browsing
        bool criteriaInRow = false; // the builder's captions and fields sit in the criteria row itself,
                                    // not in one box per criterion (widening edits share the row's room)
    };
    FrameOptions frame;

    // ---- what a member states ----
    // The grid, one line per column (see InquiryColumn).
    virtual QList<InquiryColumn> InquiryColumns() const = 0;
    // The member's checks before a search, after the lookup edits were resolved; a failed check
    // shows its message (Inform) and returns false, with the focus on the field it is about when
    // the screen has one.
    virtual bool SearchChecks() { return true; }
    // Where Esc puts the focus while browsing; null: Esc does nothing.
    virtual QWidget* EscTarget() const { return nullptr; }
    // A double-click on a grid row.
    virtual void GridDoubleClick() {}
    // Sees every key of the form first (the ledgers' reconciliation keys); true when it acted.
    virtual bool ScreenKeyDown(QKeyEvent* event) {
        Q_UNUSED(event);
        return false;
    }
    // The member's part of showing the screen, after the publisher panel and the columns and
    // before the focus moves (columns shown only to staff, grid editing of a column).
    virtual void ScreenShow() {}
    // The export behind "엑셀" after the question (default: the grid as it shows).
    virtual void Export();

    // A lookup edit of the criteria besides the publisher (partner, partner group, book,
    // firm-wide partner): a search resolves it first when its text changed since it was last
    // resolved, or when it holds the focus (Enter searches without leaving it).
    void AddLookup(pattern::LookupField* field);

    // ---- the criteria: each call adds a caption and its fields after the criteria before it
    // (the publisher panel first); the member adds its own fields and the closing stretch.
    // Dates and months are preset from ServerToday.
    // A criterion of the member's own fields.
    void AddCriterion(const QString& caption, std::initializer_list<QWidget*> fields);
    // "caption from ~ to" (dtm_fdate, dtm_tdate): from the first of the server's month to its day.
    struct PeriodEdits {
        QDateEdit* from;
        QDateEdit* to;
    };
    PeriodEdits AddPeriod(const QString& caption);
    // The same, both edits on one day: the server's day moved by offsetDays (yesterday: -1).
    PeriodEdits AddPeriodOfDay(const QString& caption, int offsetDays = 0);
    // One day (dtm_fdate unless named): the server's day moved by offsetDays.
    QDateEdit* AddDay(const QString& caption, int offsetDays = 0, const char* name = "dtm_fdate");
    // A month "YYYYMM" with its pop-up: the server's month, or monthsBack months before it (last
    // month: 1). MonthEdit makes one for a criterion of the member's (a range of months).
    TCalendarMonth* AddMonth(const QString& caption, const char* name, int monthsBack = 0);
    TCalendarMonth* MonthEdit(const char* name, int monthsBack = 0);
    // The warehouse classes (cmb_loc_gu; see WarehouseCombo), with "전체" first or without.
    QComboBox* AddWarehouse(const QString& caption, bool withAll);
    // A text typed as it is.
    QLineEdit* AddText(const QString& caption, const char* name);
    // A lookup edit (a partner, a group, a book), resolved before each search (AddLookup); the
    // member sets its lookup and resolvers.
    pattern::LookupField* AddLookupField(const QString& caption, const char* name);
    // The multi-book selection (BookSelection) of the frame's publisher.
    BookSelection* AddBooks(const QString& caption);

    // The server's day (never the workstation's), read once for the screen; invalid when it could
    // not be read (the failure has been shown once) or without a data module.
    QDate ServerToday();
    // The server's date now, read each time (the date of a document written today).
    static QDate ServerDate();
    static QDate FirstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }
    // "YYYYMMDD" of a date edit's date.
    static QString Ymd(const QDate& day) { return day.toString(QStringLiteral("yyyyMMdd")); }

    // The current row of qr_main01 (the grid's focused row), -1 when there is none.
    int CurrentRow() const;
    // The value of a field of the current row, empty when the result is empty or not yet open.
    QVariant CurrentValue(const QString& fieldName) const;

private:
    QList<pattern::ListColumn> Columns() const final;
    bool BeforeSearch() final;
    void FormShowMember() final;
    void UpdateButtonsMember() final;
    bool MemberKeyDown(QKeyEvent* event) final;
    void ApplyFrameColumns();

    QList<pattern::LookupField*> m_lookups;
    bool m_frameColumnsApplied = false;
    std::optional<QDate> m_serverToday;
};

} // namespace dx::inquiry
