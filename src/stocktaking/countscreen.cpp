/*
 * Records a stock count: a scanned barcode or a searched book name becomes a row of quantity 1
 * that is written at once, and its quantity is then confirmed or corrected. Keys in the scan field
 * run through eventFilter, scanKey and Scan to ean_chk, which either sets the location or calls
 * FindBook; a book is accepted only once a location is entered. The dataset m_rows is the shared
 * state, and a change of its current row runs showCurrent to refresh the fields and the grid. A
 * row without a number has not been stored, so ConfirmQty and DeleteCurrent pass over it.
 */
#include "stocktaking/countscreen.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/typednumber.h"
#include "dialogs/calculator.h"
#include "platform/formatfloat.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/field.h"
#include "stocktaking/countstartdialog.h"
#include "stocktaking/stocktakingtexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace dx {

namespace t = stocktaking::texts;
using stocktaking::Grade;

namespace {

const QString kNum = QStringLiteral("TRX_NUM");
const QString kQtyFormat = QStringLiteral(",0.;-,0.");

// For the session's fixed data: it takes no focus, so Tab and clicks leave the scan field in
// charge.
QLineEdit* readOnlyField(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMinimumWidth(width);
    return e;
}

// The fields of the list's current row that show a count as read or typed: all but its number
// (field 0) and its write time (field 8).
void setCountFields(mw::Dataset& rows, const stocktaking::CountRow& r) {
    // The indexes follow the order of setFieldDefs in the constructor. Inserting a field there
    // shifts these and each other field(n) in the screen.
    rows.field(1).setValue(r.locCode);
    rows.field(2).setValue(r.bookName);
    rows.field(3).setValue(r.qty);
    rows.field(4).setValue(r.price);
    rows.field(5).setValue(r.silsaId);
    rows.field(6).setValue(r.barCode);
    rows.field(7).setValue(r.pubName);
    rows.field(9).setValue(r.goodCode);
}

// Sorting and filtering stay off because showCurrent uses the dataset's row index as the grid's
// row index.
grid::GridColumn countCol(const QString& field, const QString& caption, int width,
                     Qt::Alignment align = Qt::AlignLeft, const QString& format = {}) {
    grid::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.alignment = align | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.displayFormat = format;
    c.sorting = false;
    c.filtering = false;
    return c;
}

} // namespace

// Builds the screen and then starts the session, either with the context handed in or with the one
// chosen in the start dialog. With a context no dialog appears.
TCountScreen::TCountScreen(Grade grade, QWidget* parent, std::optional<stocktaking::CountContext> context)
    : QWidget(parent), m_grade(grade), m_rows(std::make_unique<mw::Dataset>()) {
    const bool good = grade == Grade::Good;
    setObjectName(good ? QStringLiteral("PEP0060F") : QStringLiteral("PEP0070F"));
    setWindowTitle(good ? t::countGood : t::countReturned);
    // An in-memory list, filled by act_qury10 and FindBook. The quantity field is named after the
    // grade, so code that serves both grades reads it as field(3).
    m_rows->setFieldDefs({{kNum, mw::FieldType::String, 5},
                          {QStringLiteral("LOC_CODE"), mw::FieldType::String, 20},
                          {QStringLiteral("BOOK_NAME"), mw::FieldType::String, 0},
                          {stocktaking::QtyColumn(grade), mw::FieldType::Float, 0},
                          {QStringLiteral("PRICE"), mw::FieldType::Float, 0},
                          {QStringLiteral("SILSA_ID"), mw::FieldType::String, 8},
                          {QStringLiteral("BAR_CODE"), mw::FieldType::String, 15},
                          {QStringLiteral("PUB_NAME"), mw::FieldType::String, 0},
                          {QStringLiteral("MOD_DATE"), mw::FieldType::DateTime, 0},
                          {QStringLiteral("GOOD_CODE"), mw::FieldType::String, 12}});
    m_rows->open();
    m_model = new mw::DatasetModel(m_rows.get(), this);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    btn_excel = new QToolButton(this);
    btn_excel->setObjectName(QStringLiteral("btn_excel"));
    btn_excel->setText(QStringLiteral("엑셀"));
    btn_excel->setFocusPolicy(Qt::NoFocus);
    btn_close = new QToolButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(QStringLiteral("  닫기  "));
    btn_close->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(btn_excel);
    bar->addWidget(btn_close);
    bar->addStretch();
    main->addLayout(bar);
    main->addWidget(buildTopPanel());
    main->addWidget(buildEntryPanel());

    auto* frame = new grid::Grid(this);
    frame->setObjectName(QStringLiteral("gr_main01"));
    gr_main01 = frame->view();
    gr_main01->setObjectName(QStringLiteral("gr_main01view"));
    gr_main01->setModel(m_model);
    gr_main01->setFooterVisible(true);
    gr_main01->setSortingEnabled(false);
    gr_main01->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows are moved from the scan field; the grid itself takes no focus.
    gr_main01->setFocusPolicy(Qt::NoFocus);
    QList<grid::GridColumn> cols = {
        countCol(kNum, QStringLiteral("순번"), 60, Qt::AlignHCenter),
        countCol(QStringLiteral("LOC_CODE"), QStringLiteral("위치번호"), 90, Qt::AlignHCenter),
        countCol(QStringLiteral("BOOK_NAME"), QStringLiteral("도서명"), 280),
        countCol(stocktaking::QtyColumn(grade), QStringLiteral("부수"), 70, Qt::AlignRight,
            QStringLiteral(",0.;-,0.")),
        countCol(QStringLiteral("PRICE"), QStringLiteral("정가"), 80, Qt::AlignRight, QStringLiteral(",0.;-,0.")),
        countCol(QStringLiteral("SILSA_ID"), QStringLiteral("실사ID"), 80, Qt::AlignHCenter),
        countCol(QStringLiteral("BAR_CODE"), QStringLiteral("바코드"), 120, Qt::AlignHCenter),
        countCol(QStringLiteral("PUB_NAME"), QStringLiteral("출판사"), 120),
        countCol(QStringLiteral("MOD_DATE"), QStringLiteral("수정일"), 140, Qt::AlignHCenter)};
    cols[0].footer = {{grid::SummaryKind::Count, QStringLiteral(",0"), {}}};
    cols[3].footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
    gr_main01->setColumns(cols);
    main->addWidget(frame, 1);

    connect(btn_excel, &QToolButton::clicked, this, Guard([this] {
                if (pattern::Ask(t::askExcel)) GridToExcel(gr_main01);
            }));
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
    // Connected only after the panels and the grid are built, since showCurrent writes to all of
    // them.
    connect(m_rows.get(), &mw::Dataset::currentRowChanged, this, [this] { showCurrent(); });

    if (context) {
        start(*context);
        return;
    }
    // The screen is not shown yet: the dialog centres on the main window.
    QWidget* owner = PopupMainForm();
    TPEP0061F dialog(grade, owner ? owner : this);
    if (dialog.prg_run() == QDialog::Accepted) {
        start(dialog.context());
        return;
    }
    // Cancelled: the screen closes itself at once.
    QTimer::singleShot(0, this, [this] { btn_close->click(); });
}

TCountScreen::~TCountScreen() = default;

QWidget* TCountScreen::buildTopPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl_view"));
    auto* l = new QHBoxLayout(panel);
    auto field = [&](const QString& caption, QLineEdit* e) {
        l->addWidget(new QLabel(caption, panel));
        l->addWidget(e);
    };
    edt_silsa_date = readOnlyField(panel, "edt_silsa_date", 90);
    edt_user_name = readOnlyField(panel, "edt_user_name", 90);
    edt_pub_code = readOnlyField(panel, "edt_pub_code", 140);
    edt_silsa_id = readOnlyField(panel, "edt_silsa_id", 90);
    field(QStringLiteral("실사일자"), edt_silsa_date);
    field(QStringLiteral("실사사원"), edt_user_name);
    field(QStringLiteral("출판사"), edt_pub_code);
    field(QStringLiteral("실사ID"), edt_silsa_id);
    la_grade = new QLabel(m_grade == Grade::Good ? t::labelGood : t::labelReturned, panel);
    la_grade->setObjectName(QStringLiteral("la_grade"));
    l->addWidget(la_grade);
    // Never shown: the label holds this computer's name for description() and DeleteCount.
    la_com_name = new QLabel(panel);
    la_com_name->setObjectName(QStringLiteral("la_com_name"));
    la_com_name->hide();
    l->addWidget(la_com_name);
    l->addStretch();
    return panel;
}

QWidget* TCountScreen::buildEntryPanel() {
    auto* panel = new QWidget(this);
    auto* l = new QHBoxLayout(panel);
    l->addWidget(new QLabel(QStringLiteral("도서검색"), panel));
    edt_ean = new QLineEdit(panel);
    edt_ean->setObjectName(QStringLiteral("edt_ean"));
    edt_ean->setMinimumWidth(180);
    // Input methods stay on here because Korean book names are typed in this field as well as
    // barcodes.
    edt_ean->setAttribute(Qt::WA_InputMethodEnabled, true);
    edt_ean->installEventFilter(this);
    l->addWidget(edt_ean);
    btn_find = new QToolButton(panel);
    btn_find->setObjectName(QStringLiteral("btn_find"));
    btn_find->setText(QStringLiteral("..."));
    btn_find->setFocusPolicy(Qt::NoFocus);
    connect(btn_find, &QToolButton::clicked, this, Guard([this] { NameSearch(); }));
    l->addWidget(btn_find);
    l->addWidget(new QLabel(QStringLiteral("위치번호"), panel));
    edt_loc_code = new QLineEdit(panel);
    edt_loc_code->setObjectName(QStringLiteral("edt_loc_code"));
    edt_loc_code->setMaximumWidth(110);
    edt_loc_code->setMaxLength(20);
    edt_loc_code->setAttribute(Qt::WA_InputMethodEnabled, false);
    // setText puts the cursor at the end, so its place is restored to allow typing in the middle.
    // textEdited fires for user edits only, so setText does not call this again.
    connect(edt_loc_code, &QLineEdit::textEdited, this, [this](const QString& s) {
        const int at = edt_loc_code->cursorPosition();
        edt_loc_code->setText(s.toUpper());
        edt_loc_code->setCursorPosition(at);
    });
    l->addWidget(edt_loc_code);
    chk_focus = new QCheckBox(t::searchAfterEntry, panel);
    chk_focus->setObjectName(QStringLiteral("chk_focus"));
    chk_focus->setFocusPolicy(Qt::NoFocus);
    l->addWidget(chk_focus);
    l->addWidget(new QLabel(QStringLiteral("부수"), panel));
    edt_qty = new QLineEdit(panel);
    edt_qty->setObjectName(QStringLiteral("edt_qty"));
    edt_qty->setMaximumWidth(70);
    edt_qty->setAlignment(Qt::AlignRight);
    edt_qty->installEventFilter(this);
    l->addWidget(edt_qty);
    l->addWidget(new QLabel(QStringLiteral("정가"), panel));
    edt_price = new QLineEdit(panel);
    edt_price->setObjectName(QStringLiteral("edt_price"));
    edt_price->setEnabled(false);
    edt_price->setMaximumWidth(80);
    edt_price->setAlignment(Qt::AlignRight);
    l->addWidget(edt_price);
    edt_book_name = new QLabel(panel);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_book_name->setMinimumWidth(220);
    l->addWidget(edt_book_name);
    edt_pub_name = new QLabel(panel);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    l->addWidget(edt_pub_name);
    btn_calc = new QPushButton(t::calculator, panel);
    btn_calc->setObjectName(QStringLiteral("btn_calc"));
    btn_calc->setFocusPolicy(Qt::NoFocus);
    // Enabled only while the quantity field has the focus on a stored row with a book code;
    // eventFilter switches it.
    btn_calc->setEnabled(false);
    connect(btn_calc, &QPushButton::clicked, this, Guard([this] { Calculator(); }));
    l->addWidget(btn_calc);
    l->addStretch();
    return panel;
}

// Takes over the session, fills the top panel and loads the counts made so far.
void TCountScreen::start(const stocktaking::CountContext& context) {
    m_context = context;
    // The screen's own grade wins over the one in the context, so the statements match the
    // quantity column.
    m_context.grade = m_grade;
    // A context that comes without crsYn is completed from the database before anything is read
    // with it.
    if (m_context.crsYn.isEmpty()) Guarded([this] { stocktaking::ReadIdTeam(m_context); });
    m_started = true;
    edt_silsa_date->setText(FormatYmd(m_context.date));
    edt_user_name->setText(m_context.userName);
    edt_pub_code->setText(m_context.pubName);
    edt_silsa_id->setText(m_context.silsaId);
    // Must come before the first write, as each insert, quantity change and delete passes this
    // name along.
    la_com_name->setText(GetHostNameByIP(GetLocalIP()));
    {
        // The popup lives until the block ends, so it spans the load and is gone before the focus
        // is set.
        const WorkingPopup working = pattern::ServicesWorking();
        Guarded([this] { act_qury10(); });
    }
    // Deferred to the event loop, because start() can run inside the constructor, before the
    // screen is shown.
    QTimer::singleShot(0, this, [this] { focusScan(); });
}

// Replaces the list with the stored counts and makes the last one current.
void TCountScreen::act_qury10() {
    // Read before the list is closed, so a read that throws leaves the present rows alone.
    const std::vector<stocktaking::CountRow> rows = stocktaking::ReadCounts(m_context);
    m_rows->close();
    m_rows->open();
    for (const stocktaking::CountRow& r : rows) {
        m_rows->append();
        m_rows->field(0).setValue(r.trxNum);
        setCountFields(*m_rows, r);
        m_rows->field(8).setValue(r.modDate);
        m_rows->post();
    }
    m_rows->last();
    // The grid offers its empty new-item row only while there is no count. FindBook and
    // DeleteCurrent keep to the same rule.
    gr_main01->setNewItemRowVisible(m_rows->isEmpty());
    if (!m_rows->isEmpty()) gr_main01->setFocusedRow(m_rows->currentRow());
    showCurrent();
}

int TCountScreen::currentRow() const {
    return m_rows->isEmpty() ? -1 : m_rows->currentRow();
}

// Copies the current row to the entry fields, or blanks them when there is none. It overwrites a
// quantity still being typed, which is how an unconfirmed one is dropped.
void TCountScreen::showCurrent() {
    const bool any = !m_rows->isEmpty() && m_rows->currentRow() >= 0;
    auto s = [&](const char* f) {
        return any ? m_rows->fieldByName(QString::fromLatin1(f)).asString() : QString();
    };
    const double qty = any ? m_rows->field(3).asFloat() : 0;
    // Shown with its display format; typed in plain digits while the field has the focus.
    edt_qty->setText(!any ? QString() : edt_qty->hasFocus() ? QString::number(qty, 'f', 0) : FormatFloat(kQtyFormat, qty));
    edt_price->setText(any ? QString::number(m_rows->field(4).asFloat(), 'f', 0) : QString());
    edt_book_name->setText(s("BOOK_NAME"));
    edt_pub_name->setText(s("PUB_NAME"));
    if (any) gr_main01->setFocusedRow(m_rows->currentRow());
}

// The note stored with each insert and quantity change: login name, a blank, computer name.
QString TCountScreen::description() const {
    return LoginUserName + u' ' + la_com_name->text();
}

void TCountScreen::focusScan() {
    edt_ean->setFocus();
}

// Handles scans strictly one after another. ean_chk can open a message or the find dialog, whose
// event loop may deliver the next scan; that nested call only queues its text, and the outer loop
// takes it up when the first is done.
void TCountScreen::Scan(const QString& text) {
    m_queue.push_back(text);
    if (m_busy) return;
    m_busy = true;
    // Clears the flag on every way out. If an exception left it set, later scans would be queued
    // and never handled.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{m_busy};
    while (!m_queue.empty()) {
        const QString next = m_queue.front();
        // Taken off before it is handled, so a failing scan is not tried again.
        m_queue.pop_front();
        Guarded([&] { ean_chk(next); });
    }
}

// Tells a location from a book by ClassifyScan alone. A location only fills its field and applies
// to the books scanned after it, until another replaces it.
void TCountScreen::ean_chk(const QString& text) {
    if (stocktaking::ClassifyScan(text) == stocktaking::ScanKind::Location) {
        edt_loc_code->setText(text.trimmed().toUpper());
        edt_ean->clear();
        focusScan();
        return;
    }
    // scanKey has already cleared the scan field, so after this message the barcode has to be
    // scanned again.
    if (edt_loc_code->text().trimmed().isEmpty()) {
        pattern::Inform(t::enterLocation);
        edt_loc_code->setFocus();
        return;
    }
    FindBook(text.trimmed(), true);
}

void TCountScreen::NameSearch() {
    // DocName keeps the last name searched, so a search with an empty field repeats that one; only
    // when both are empty is the user asked for a name.
    if (!edt_ean->text().trimmed().isEmpty()) DocName = edt_ean->text().trimmed();
    if (DocName.isEmpty()) {
        pattern::Inform(t::enterBookName);
        focusScan();
        return;
    }
    if (edt_loc_code->text().trimmed().isEmpty()) {
        pattern::Inform(t::enterLocation);
        edt_loc_code->setFocus();
        return;
    }
    FindBook(DocName, false);
}

// Looks the book up by barcode or name part and adds the chosen one as a new count at the current
// location.
void TCountScreen::FindBook(const QString& text, bool barcode) {
    // Set before the dialog and compared after it: "ESC" there means the user left it, so the
    // message about an unknown barcode is held back.
    ShareKey = QStringLiteral("SEARCH");
    const QString answer = pattern::PatternServices().showFindDialog(
        stocktaking::BookRequest(LoginGrpCode, m_context.pubCode, text, barcode));
    LookupResult = answer;
    if (answer.isEmpty()) {
        if (barcode && ShareKey != QLatin1String("ESC")) pattern::Inform(t::noBookForBarcode);
        edt_ean->clear();
        focusScan();
        return;
    }
    stocktaking::CountRow row;
    // The answer is a caret list: part 1 is the book code, 2 the name, 3 the price and 6 the
    // barcode. A price that is no number becomes 0.
    row.goodCode = GetToken(answer, 1);
    row.bookName = GetToken(answer, 2);
    row.price = GetToken(answer, 3).toDouble();
    row.barCode = GetToken(answer, 6);
    row.locCode = edt_loc_code->text().trimmed().toUpper();
    row.pubName = m_context.pubName;
    row.silsaId = m_context.silsaId;
    // One scan counts one copy; a larger number is typed afterwards and stored by ConfirmQty.
    row.qty = 1;
    // The row shows as typed even when its write fails; it takes its number from the server.
    m_rows->append();
    setCountFields(*m_rows, row);
    m_rows->post();
    gr_main01->setNewItemRowVisible(false);
    edt_ean->clear();
    try {
        // The server assigns the number. If the insert throws, field 0 stays empty, which marks
        // the row as not stored.
        const QString num = stocktaking::InsertCount(m_context, row, description());
        if (afterCountWrite) afterCountWrite();
        m_rows->edit();
        m_rows->field(0).setValue(num);
        m_rows->field(8).setValue(DMF->GetServerDate());
        m_rows->post();
    } catch (const std::exception& e) {
        pattern::Inform(t::writeError.arg(pattern::FailureText(e)));
    }
    showCurrent();
    // With the box ticked, scans follow each other without a stop at the quantity. Otherwise the
    // quantity field gets the focus, and eventFilter sends it back to the scan field if the row
    // has no number.
    if (chk_focus->isChecked())
        focusScan();
    else
        edt_qty->setFocus();
}

// Stores the typed quantity for the current row. Both checks come first, then the database, then
// the row, so a refusal or a failed write leaves the row as it was.
void TCountScreen::ConfirmQty() {
    if (m_rows->isEmpty()) return;
    const QString num = m_rows->field(0).asString();
    if (num.isEmpty()) return;
    const QString refusal = stocktaking::QtyRefusal(edt_qty->text());
    if (!refusal.isEmpty()) {
        pattern::Inform(refusal);
        edt_qty->setFocus();
        return;
    }
    // The price is not typed here but comes from the row, so a refusal has no field to send the
    // user to.
    const QString priceRefusal = stocktaking::PriceRefusal(m_rows->field(4).value());
    if (!priceRefusal.isEmpty()) {
        pattern::Inform(priceRefusal);
        return;
    }
    // QtyRefusal let only a number through.
    const double qty = ParseTypedNumber(edt_qty->text()).value_or(0);
    try {
        stocktaking::UpdateCountQty(m_context, num, qty, description());
    } catch (const std::exception& e) {
        pattern::Inform(t::writeError.arg(pattern::FailureText(e)));
        return;
    }
    m_rows->edit();
    m_rows->field(3).setValue(qty);
    m_rows->field(8).setValue(DMF->GetServerDate());
    m_rows->post();
    // Moving to the scan field runs showCurrent, which by now reads the new quantity from the row.
    edt_ean->clear();
    focusScan();
}

// Deletes the current count after a question, in the database first. Rows without a number are
// skipped, as the server has nothing to delete for them.
void TCountScreen::DeleteCurrent() {
    if (m_rows->isEmpty() || m_rows->field(0).asString().isEmpty()) return;
    if (!pattern::Ask(t::askDeleteBook + m_rows->field(2).asString() + QStringLiteral("\r\r") +
                      t::askDeleteTail))
        return;
    const QString answer = stocktaking::DeleteCount(m_context.date, m_context.userName,
                                                    m_rows->field(0).asString(), la_com_name->text());
    // DeleteCount reports by text: any answer but "OK" is shown to the user and the row stays.
    if (answer != QLatin1String("OK")) {
        pattern::Inform(answer);
        return;
    }
    m_rows->deleteRecord();
    gr_main01->setNewItemRowVisible(m_rows->isEmpty());
    showCurrent();
    focusScan();
}

void TCountScreen::Calculator() {
    // F2 reaches this without the button, so the button's state is tested here to hold for both
    // ways in.
    if (!btn_calc->isEnabled()) return;
    TBCALCF calc;
    if (calc.exec() != QDialog::Accepted) return;
    // Only fills the field, rounded to a whole number; Enter is still needed to store it.
    edt_qty->setText(QString::number(calc.Calc_qty.toDouble(), 'f', 0));
    edt_qty->setFocus();
    edt_qty->end(false);
}

void TCountScreen::MoveRows(int delta) {
    if (m_rows->isEmpty()) return;
    // Clamped to the list's ends: in 30 rows, 11 down from row 25 gives 36 and lands on 29, and 11
    // up from row 5 gives -6 and lands on 0.
    m_rows->moveTo(qBound(0, m_rows->currentRow() + delta, m_rows->recordCount() - 1));
    showCurrent();
}

// Returns true for the keys it handles, so the line edit does not see them; that is why Delete
// removes a count here and not a character.
bool TCountScreen::scanKey(QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString text = edt_ean->text();
        // Emptied before Scan, so characters of a next scan that arrive during a dialog do not
        // join this text.
        edt_ean->clear();
        Scan(text);
        return true;
    }
    case Qt::Key_PageUp:
        MoveRows(-11);
        return true;
    case Qt::Key_PageDown:
        MoveRows(11);
        return true;
    case Qt::Key_Up:
        MoveRows(-1);
        return true;
    case Qt::Key_Down:
        MoveRows(1);
        return true;
    case Qt::Key_Delete:
        Guarded([this] { DeleteCurrent(); });
        return true;
    case Qt::Key_F1:
        Guarded([this] { NameSearch(); });
        return true;
    default:
        return false;
    }
}

// Serves the scan and the quantity field. The actions are wrapped in Guarded here, since events do
// not pass through the Guard used for the buttons' signals.
bool TCountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_ean) {
        if (event->type() == QEvent::KeyPress) return scanKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] { NameSearch(); });
            return true;
        }
        // Entering the scan field drops a quantity typed but not confirmed.
        if (event->type() == QEvent::FocusIn) showCurrent();
        return false;
    }
    if (watched == edt_qty) {
        if (event->type() == QEvent::FocusIn) {
            if (m_rows->isEmpty() || m_rows->field(0).asString().isEmpty()) {
                // Without a stored row there is no quantity to confirm. The focus goes back by
                // timer, once the present focus change is over.
                QTimer::singleShot(0, this, [this] { focusScan(); });
                return false;
            }
            btn_calc->setEnabled(!m_rows->field(9).asString().isEmpty());
            // Plain digits while editing: "1,250" becomes "1250", and leaving the field puts the
            // separator back.
            edt_qty->setText(QString(edt_qty->text()).remove(u','));
        } else if (event->type() == QEvent::FocusOut) {
            btn_calc->setEnabled(false);
            // Text that is no number stays as typed. If the focus goes to the scan field,
            // showCurrent then replaces it with the row's quantity.
            if (const std::optional<double> typed = ParseTypedNumber(edt_qty->text()))
                edt_qty->setText(FormatFloat(kQtyFormat, *typed));
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Guarded([this] { ConfirmQty(); });
                // Enter ends here, so the line edit and the widgets around it do not act on it as
                // well.
                return true;
            }
            if (k->key() == Qt::Key_F2) {
                Guarded([this] { Calculator(); });
                return true;
            }
        }
    }
    return false;
}

// Each grade has a registered class of its own that only fixes the grade; the behaviour is all in
// TCountScreen.
TPEP0060F::TPEP0060F(QWidget* parent, std::optional<stocktaking::CountContext> context)
    : TCountScreen(Grade::Good, parent, std::move(context)) {}

TPEP0070F::TPEP0070F(QWidget* parent, std::optional<stocktaking::CountContext> context)
    : TCountScreen(Grade::Returned, parent, std::move(context)) {}

DX_REGISTER_SCREEN(TPEP0060F)
DX_REGISTER_SCREEN(TPEP0070F)

} // namespace dx
