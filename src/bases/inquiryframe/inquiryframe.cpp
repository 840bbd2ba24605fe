/*
 * Gives an inquiry screen its toolbar, criteria panel and grid on top of the list screen.
 * FormShowMember turns the options in frame and the declared columns into visible buttons and grid
 * columns, then calls ScreenShow. A search passes through BeforeSearch, which settles the
 * registered lookup fields before SearchChecks decides. Keys are offered to ScreenKeyDown first
 * and then to the frame's own Backspace, Esc and F8. The Add functions build the criteria, and
 * their date fields share one server date kept in m_serverToday.
 */
#include "bases/inquiryframe/inquiryframe.h"

#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/caretlist.h"
#include "core/guard.h"
#include "core/dmf.h"
#include "core/screenrights.h"
#include "dialogs/calendarmonth.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace dx::inquiry {

namespace {

// Places the new button directly before the given one. The bar must have a box layout, since the
// cast result is used without a test.
QToolButton* addButton(QWidget* bar, QToolButton* before, const char* name, const QString& caption,
                       const QString& hint, int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    pattern::SetTag(b, tag);
    auto* layout = qobject_cast<QBoxLayout*>(bar->layout());
    layout->insertWidget(layout->indexOf(before), b);
    return b;
}

// A null w, as when no widget has the focus, counts as outside; area must not be null.
bool inside(const QWidget* area, const QWidget* w) {
    return w && (w == area || area->isAncestorOf(w));
}

} // namespace

TInquiryFrame::TInquiryFrame(QWidget* parent) : pattern::TListScreen(parent) {
    options.manualLink = false; // the frame runs no timer
    options.escapeKey = false;  // Esc goes to the member's own field (EscTarget)
    options.doubleClickEdits = false;
    btn_loc = addButton(ToolBar1, btn_close, "btn_loc", texts::btnLoc, pattern::texts::hintBackspace, 0);
    btn_preview = addButton(ToolBar1, btn_print, "btn_preview", texts::btnPreview, texts::hintF8, 0);
    btn_pdf = addButton(ToolBar1, btn_all, "btn_pdf", texts::btnPdf, {}, 0);
    // Everything optional starts hidden. The frame options may still be set by a derived
    // constructor, which runs after this one, so FormShowMember decides what appears.
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all, btn_loc,
                           btn_preview, btn_pdf})
        b->setVisible(false);
    connect(btn_loc, &QToolButton::clicked, this, [this] { Guarded([this] { btn_locClick(); }); });
    connect(btn_preview, &QToolButton::clicked, this, [this] { Guarded([this] { btn_previewClick(); }); });
    connect(btn_pdf, &QToolButton::clicked, this, [this] { Guarded([this] { btn_pdfClick(); }); });
    // The list screen's export, replaced by one a member can widen (two grids, bands).
    disconnect(btn_excel, &QToolButton::clicked, this, nullptr);
    // Has to follow the disconnect, which drops the button's clicked connections to this object
    // and would take this one with it.
    connect(btn_excel, &QToolButton::clicked, this, [this] { btn_excelFrameClick(); });
    connect(gridView(), &QTableView::doubleClicked, this, [this] { Guarded([this] { GridDoubleClick(); }); });
}

TInquiryFrame::~TInquiryFrame() = default;

// Registers the field for the check in BeforeSearch; one that is not registered is searched with
// whatever code it holds. Only the pointer is kept, so the field must live as long as the screen
// can search.
void TInquiryFrame::AddLookup(pattern::LookupField* field) {
    m_lookups << field;
}

QList<pattern::ListColumn> TInquiryFrame::Columns() const {
    // The list screen lays out captions and widths; the rest of each column (sums, hidden
    // columns, colours, a copyable cell) follows in ApplyFrameColumns.
    QList<pattern::ListColumn> out;
    for (const InquiryColumn& c : InquiryColumns()) {
        pattern::ListColumn l;
        l.fieldName = c.column.fieldName;
        l.caption = c.column.caption;
        l.alignment = c.column.alignment;
        l.displayFormat = c.column.displayFormat;
        l.width = c.column.width;
        l.checkBox = c.column.editor == grid::EditorKind::CheckBox;
        l.editMask = c.editMask;
        out << l;
    }
    return out;
}

// Replaces the list screen's columns with the full declarations. This happens once: the flag keeps
// a later show from undoing what SetColumnVisible changed. The footer and the view's editing are
// turned on when at least one column asks for them.
void TInquiryFrame::ApplyFrameColumns() {
    if (m_frameColumnsApplied) return;
    m_frameColumnsApplied = true;
    QList<grid::GridColumn> columns;
    bool footer = false;
    bool editing = false;
    for (const InquiryColumn& c : InquiryColumns()) {
        grid::GridColumn g = c.column;
        if (frame.sortingOff) g.sorting = false;
        footer = footer || !g.footer.isEmpty();
        editing = editing || g.editing;
        columns << g;
    }
    gridView()->setColumns(columns);
    gridView()->setFooterVisible(footer);
    // The common grid style forbids editing; a copyable column needs the view's editing on.
    if (editing) gridView()->setEditingAllowed(true);
}

// Columns are applied before ScreenShow, so a screen can hide or show some of them there without
// being overwritten. Print appears for either option, preview and PDF only with the ledger
// toolbar.
void TInquiryFrame::FormShowMember() {
    btn_loc->setVisible(!frame.locCaption.isEmpty());
    if (!frame.locCaption.isEmpty()) btn_loc->setText(frame.locCaption);
    btn_print->setVisible(frame.printButton || frame.ledgerToolbar);
    btn_preview->setVisible(frame.ledgerToolbar);
    btn_pdf->setVisible(frame.ledgerToolbar);
    ApplyFrameColumns();
    ScreenShow();
}

// Works on a copy of the column, which takes effect only when it is set back. An unknown field
// name or an unchanged state leaves the grid alone.
void TInquiryFrame::SetColumnVisible(const QString& fieldName, bool visible) {
    const int index = gridView()->columnIndex(fieldName);
    if (index < 0) return;
    grid::GridColumn c = gridView()->column(index);
    if (c.visible == visible) return;
    c.visible = visible;
    gridView()->setColumn(index, c);
}

bool TInquiryFrame::ColumnVisible(const QString& fieldName) const {
    const int index = gridView()->columnIndex(fieldName);
    return index >= 0 && gridView()->column(index).visible;
}

bool TInquiryFrame::BeforeSearch() {
    // Enter searches without leaving the edit it was pressed in: a text typed and not yet
    // confirmed is resolved (or cleared) before the search, not searched with a stale code.
    for (pattern::LookupField* field : m_lookups)
        if (!field->isHidden() && (!field->validated() || field->edit()->hasFocus())) {
            // A focused field may still count as validated from an earlier text, so the mark is
            // removed first to have recheck look at it again. Fields hidden on purpose are
            // skipped.
            field->setValidated(false);
            field->recheck();
        }
    // Runs last, so the checks see the codes as resolved above.
    return SearchChecks();
}

void TInquiryFrame::UpdateButtonsMember() {
    const bool browsing = this->browsing();
    // Only a result that is open and has no rows counts as empty. With the query still closed,
    // btn_loc stays enabled while browsing.
    const bool emptyResult = (mode() == 10 || mode() == 20) && qr_main01().isOpen() && qr_main01().recordCount() == 0;
    btn_loc->setEnabled(browsing && !emptyResult);
    // Preview and PDF go with print: its right (Tag 5) and the result.
    btn_preview->setEnabled(btn_print->isEnabled());
    btn_pdf->setEnabled(btn_preview->isEnabled());
}

// Returns true when the key was used. ScreenKeyDown comes first, so a screen can give a key its
// own meaning, even with Ctrl or Alt held; the frame's keys ignore those combinations, so
// Ctrl+Backspace is not taken as Backspace.
bool TInquiryFrame::MemberKeyDown(QKeyEvent* event) {
    if (ScreenKeyDown(event)) return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    QWidget* focus = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Backspace:
        // A criterion field keeps its Backspace; while browsing it opens the member's action.
        if (inside(pnl_view, focus) || !browsing()) return false;
        KeyButton(btn_loc);
        return true;
    case Qt::Key_Escape: {
        QWidget* target = EscTarget();
        // Esc is left unhandled without a target, and outside browsing unless escapeAnyMode is
        // set.
        if (!target || (!browsing() && !frame.escapeAnyMode)) return false;
        FocusInto(target);
        return true;
    }
    case Qt::Key_F8:
        // The tests run from left to right, so the button is pressed only with the ledger toolbar
        // and while browsing. Unlike Backspace, the key counts as used only if KeyButton says so.
        return frame.ledgerToolbar && browsing() && KeyButton(btn_preview);
    default:
        return false;
    }
}

void TInquiryFrame::btn_excelFrameClick() {
    if (pattern::Ask(pattern::texts::askExcel)) Guarded([this] { Export(); });
    // Runs whatever the answer was, and after the export, to bring the screen's window back to the
    // front.
    activateWindow();
}

void TInquiryFrame::Export() {
    pattern::PatternServices().gridToExcel(grid());
}

// By default caption and fields share a box of their own; with criteriaInRow they go straight into
// the panel's row. Either way they get a parent here, so callers can pass widgets created without
// one.
void TInquiryFrame::AddCriterion(const QString& caption, std::initializer_list<QWidget*> fields) {
    QBoxLayout* row = criteriaLayout();
    if (!frame.criteriaInRow) {
        row->addWidget(Labelled(pnl_view, caption, fields));
        return;
    }
    row->addWidget(new QLabel(caption, pnl_view));
    for (QWidget* f : fields)
        row->addWidget(f);
}

// Presets the period to run from FirstOfMonth of the server date to that date. Without a valid
// date both edits keep their initial value.
TInquiryFrame::PeriodEdits TInquiryFrame::AddPeriod(const QString& caption) {
    const PeriodEdits p{DateEdit("dtm_fdate"), DateEdit("dtm_tdate")};
    AddCriterion(caption, {p.from, new QLabel(QStringLiteral("~")), p.to});
    const QDate today = ServerToday();
    if (today.isValid()) {
        p.from->setDate(FirstOfMonth(today));
        p.to->setDate(today);
    }
    return p;
}

// Both ends get the same day: with offset -1 on 2024-03-01 they are 2024-02-29. The object names
// are those of AddPeriod.
TInquiryFrame::PeriodEdits TInquiryFrame::AddPeriodOfDay(const QString& caption, int offsetDays) {
    const PeriodEdits p{DateEdit("dtm_fdate"), DateEdit("dtm_tdate")};
    AddCriterion(caption, {p.from, new QLabel(QStringLiteral("~")), p.to});
    const QDate today = ServerToday();
    if (today.isValid()) {
        p.from->setDate(today.addDays(offsetDays));
        p.to->setDate(today.addDays(offsetDays));
    }
    return p;
}

QDateEdit* TInquiryFrame::AddDay(const QString& caption, int offsetDays, const char* name) {
    QDateEdit* day = DateEdit(name);
    AddCriterion(caption, {day});
    const QDate today = ServerToday();
    if (today.isValid()) day->setDate(today.addDays(offsetDays));
    return day;
}

TCalendarMonth* TInquiryFrame::AddMonth(const QString& caption, const char* name, int monthsBack) {
    TCalendarMonth* month = MonthEdit(name, monthsBack);
    AddCriterion(caption, {month});
    return month;
}

// monthsBack counts backwards, unlike offsetDays: on 2024-01-31 a value of 2 gives 202311. The
// widget is not placed yet, so it can also be passed to AddCriterion beside other fields.
TCalendarMonth* TInquiryFrame::MonthEdit(const char* name, int monthsBack) {
    auto* month = new TCalendarMonth;
    month->setObjectName(QString::fromLatin1(name));
    const QDate today = ServerToday();
    if (today.isValid()) month->setText(today.addMonths(-monthsBack).toString(QStringLiteral("yyyyMM")));
    return month;
}

QComboBox* TInquiryFrame::AddWarehouse(const QString& caption, bool withAll) {
    QComboBox* combo = WarehouseCombo(withAll);
    AddCriterion(caption, {combo});
    return combo;
}

QLineEdit* TInquiryFrame::AddText(const QString& caption, const char* name) {
    QLineEdit* edit = TextEdit(name);
    AddCriterion(caption, {edit});
    return edit;
}

// Also registers the field for the check before a search; its lookup and resolvers still have to
// be set by the caller.
pattern::LookupField* TInquiryFrame::AddLookupField(const QString& caption, const char* name) {
    auto* field = new pattern::LookupField;
    field->setObjectName(QString::fromLatin1(name));
    AddCriterion(caption, {field});
    AddLookup(field);
    return field;
}

BookSelection* TInquiryFrame::AddBooks(const QString& caption) {
    auto* books = new BookSelection;
    books->setObjectName(QStringLiteral("books"));
    // Read at each pick, so a publisher changed later is followed.
    books->publisher = [this] { return v_pub_code(); };
    AddCriterion(caption, {books});
    return books;
}

QDate TInquiryFrame::ServerToday() {
    if (!m_serverToday) {
        // Stored before the call, so a failed read is remembered as an invalid date and not
        // repeated for each criterion. A good date is kept as well, even past midnight; ServerDate
        // asks again each time.
        m_serverToday = QDate();
        if (DMF) Guarded([this] { m_serverToday = DMF->GetServerDate().date(); });
    }
    return *m_serverToday;
}

QDate TInquiryFrame::ServerDate() {
    return DMF ? DMF->GetServerDate().date() : QDate();
}

// Gives -1 for a closed or empty result, which CurrentValue relies on to return an invalid value
// instead of reading a row that is not there.
int TInquiryFrame::CurrentRow() const {
    if (!qr_main01().isOpen() || qr_main01().recordCount() == 0) return -1;
    return qr_main01().currentRow();
}

QVariant TInquiryFrame::CurrentValue(const QString& fieldName) const {
    if (CurrentRow() < 0) return {};
    return qr_main01().value(fieldName);
}

} // namespace dx::inquiry
