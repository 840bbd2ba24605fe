/*
 * Builds the inspection screen, shows its lists and turns keys, buttons and mouse actions into
 * operations. The state is in slip_, lists_, scans_ and scanRow_; the three RowsModel objects hold
 * copies of it for the grids, so the state is changed first and a show method called afterwards.
 * Typed or scanned text goes from the scan field through eventFilter and scanKey to Scan, and the
 * queue hands each text back to processScan. Opening a slip fills the fields, then the compare
 * lists, then the scan rows. The focus is led back to the scan field from the other controls,
 * because a barcode scanner types wherever the focus is.
 */
#include "outbound/inspection/inspectionscreen.h"

#include "bases/docscreen/docscreen.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "dialogs/lookupshared.h"
#include "dialogs/printersetup.h"
#include "outbound/inspection/combinedpackingdialog.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/inspection/labelreprintdialog.h"
#include "outbound/inspection/slipfinddialog.h"
#include "outbound/rowsmodel.h"
#include "platform/formatfloat.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/dxerror.h"

#include <QAbstractProxyModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolButton>

namespace dx {

namespace screentext = outbound::inspect::texts::screen;

using namespace outbound::inspect;
using outbound::RowsModel;

namespace {

// The order is a contract: the types given in the constructor, the values from
// CompareLine::listValues() and the columns in buildScanPanel go by the same positions. A field
// added in the middle shifts them all, and with them the footer sums, which address columns 3 to 5
// by number.
const QStringList kCompareFields = {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("PRICE"),
                                    QStringLiteral("ORD_QTY"),  QStringLiteral("SCAN_QTY"),  QStringLiteral("REM_QTY"),
                                    QStringLiteral("RELE_LOC"), QStringLiteral("GOOD_KEY")};
// Matched by position with the types of scanModel_ and with ScanRow::listValues(). LINE_NUM stays
// last because the scan grid hides its last column.
const QStringList kScanFields = {QStringLiteral("QTY"),       QStringLiteral("BAR_CODE"), QStringLiteral("DPRICE"),
                                 QStringLiteral("SCAN_YN"),   QStringLiteral("BOOK_NAME"), QStringLiteral("CRE_DATE"),
                                 QStringLiteral("LINE_NUM")};

QList<int> types(std::initializer_list<int> t) {
    return QList<int>(t);
}

// Sorting and filtering are off for each column, so the rows stay in the order of the vectors
// behind them. The row numbers used by showLineMove and by the current scan row rest on that.
grid::GridColumn col(const char* field, const QString& caption, int width, Qt::Alignment align = Qt::AlignLeft,
                     const QString& format = {}) {
    grid::GridColumn c = grid::MakeColumn(field, caption, width, align, format);
    c.sorting = false;
    c.filtering = false;
    return c;
}


// Without a focus policy the field can be entered neither by Tab nor by a click, so it never takes
// the focus from the scan field.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// The queue is given a callback into processScan, so a scan's work starts from the queue and not
// from the key handler. Nothing is read from the database here; the first showEvent does the reset
// and the lookups.
TPBP0130F::TPBP0130F(QWidget* parent)
    : QWidget(parent), queue_([this](const QString& t) { processScan(t); }) {
    setObjectName(QStringLiteral("PBP0130F"));
    setWindowTitle(screentext::caption);
    // The models must exist before buildScanPanel runs, since it sets them on the views and
    // captures them in its handlers.
    pendingModel_ = new RowsModel(kCompareFields,
                                  types({QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::Double,
                                         QMetaType::Double, QMetaType::Double, QMetaType::QString, QMetaType::QString}),
                                  this);
    doneModel_ = new RowsModel(kCompareFields,
                               types({QMetaType::QString, QMetaType::QString, QMetaType::Double, QMetaType::Double,
                                      QMetaType::Double, QMetaType::Double, QMetaType::QString, QMetaType::QString}),
                               this);
    scanModel_ = new RowsModel(kScanFields,
                               types({QMetaType::Double, QMetaType::QString, QMetaType::Double, QMetaType::QString,
                                      QMetaType::QString, QMetaType::QString, QMetaType::QString}),
                               this);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(buildToolBar());
    main->addWidget(buildSlipPanel());
    main->addWidget(buildScanPanel(), 1);

    // A single shot that puts the focus back after 100 ms. Calling start() while it runs begins
    // the 100 ms anew, so several triggers in a row end in one focus change.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { focusScan(); });
}

TPBP0130F::~TPBP0130F() = default;

QWidget* TPBP0130F::buildToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* l = new QHBoxLayout(bar);
    // Each button runs a member function inside Guard. The pointer "run" is captured by value
    // because the lambda's parameter is gone by the time the button is clicked.
    auto button = [&](const char* name, const QString& caption, void (TPBP0130F::*run)()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, Guard([this, run] { (this->*run)(); }));
        l->addWidget(b);
        return b;
    };
    btn_del_all = button("btn_del_all", QStringLiteral("전체삭제"), &TPBP0130F::DeleteAll);
    btn_del_all->setProperty("tag", 3);
    btn_pack = button("btn_pack", QStringLiteral("합포장[F3]"), &TPBP0130F::CombinedPacking);
    btn_label = button("btn_label", QStringLiteral("라벨출력[F4]"), &TPBP0130F::LabelReprint);
    btn_prtset = button("btn_prtset", QStringLiteral("프린터설정"), &TPBP0130F::PrinterSetup);
    btn_close = new QToolButton(bar);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(QStringLiteral("닫기"));
    btn_close->setFocusPolicy(Qt::NoFocus);
    // The screen closes, never the window it sits in.
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
    l->addWidget(btn_close);
    l->addStretch();
    return bar;
}

// The five fields are display only: OpenInspectionSlip fills them and ResetInspection clears them.
// A field added here has to be added in both places.
QWidget* TPBP0130F::buildSlipPanel() {
    auto* panel = new QWidget(this);
    auto* l = new QHBoxLayout(panel);
    auto field = [&](const QString& caption, QLineEdit* e, int width) {
        l->addWidget(new QLabel(caption, panel));
        e->setMinimumWidth(width);
        l->addWidget(e);
    };
    edt_slip_num = readOnlyField(panel, "edt_slip_num");
    edt_pub_name = readOnlyField(panel, "edt_pub_name");
    edt_cust_name = readOnlyField(panel, "edt_cust_name");
    edt_deli_name = readOnlyField(panel, "edt_deli_name");
    edt_end_name = readOnlyField(panel, "edt_end_name");
    field(QStringLiteral("전표번호"), edt_slip_num, 120);
    field(QStringLiteral("출판사명"), edt_pub_name, 140);
    field(QStringLiteral("거래처명"), edt_cust_name, 180);
    field(QStringLiteral("배본구분"), edt_deli_name, 60);
    field(QStringLiteral("검수구분"), edt_end_name, 50);
    l->addStretch();
    return panel;
}

// Two results: the frame, handed out through the pointer, goes into the layout, and the returned
// view takes the model, columns and signals. Editing in the cells is off, so a row changes only
// when its model is written.
grid::GridView* TPBP0130F::buildList(grid::Grid** frame, const QString& name) {
    auto* g = new grid::Grid(this);
    g->setObjectName(name);
    *frame = g;
    grid::GridView* v = g->view();
    v->setObjectName(name + QStringLiteral("view"));
    v->setFooterVisible(true);
    v->setSortingEnabled(false);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

QWidget* TPBP0130F::buildScanPanel() {
    auto* panel = new QWidget(this);
    auto* outer = new QHBoxLayout(panel);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 3);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("도서검색"), panel));
    edt_barcode = new QLineEdit(panel);
    edt_barcode->setObjectName(QStringLiteral("edt_barcode"));
    edt_barcode->setMinimumWidth(200);
    edt_barcode->setAttribute(Qt::WA_InputMethodEnabled, true);
    // The filter sees the keys before the line edit does, which lets scanKey take Enter, Delete
    // and the arrows for the screen.
    edt_barcode->installEventFilter(this);
    entry->addWidget(edt_barcode);
    btn_find = new QToolButton(panel);
    btn_find->setObjectName(QStringLiteral("btn_find"));
    btn_find->setText(QStringLiteral("..."));
    btn_find->setFocusPolicy(Qt::NoFocus);
    connect(btn_find, &QToolButton::clicked, this, Guard([this] { NameSearch(); }));
    entry->addWidget(btn_find);
    entry->addWidget(new QLabel(QStringLiteral("수량"), panel));
    edt_qty = readOnlyField(panel, "edt_qty");
    edt_qty->setMaximumWidth(60);
    entry->addWidget(edt_qty);
    entry->addWidget(new QLabel(QStringLiteral("[ 삭제 => Delete, F2 => 매출조회 ]"), panel));
    chk_fix = new QCheckBox(QStringLiteral("수량고정[F5]   수량수정[F9]"), panel);
    chk_fix->setObjectName(QStringLiteral("chk_fix"));
    chk_dung = new QCheckBox(QStringLiteral("덩이분리 사용[F6]"), panel);
    chk_dung->setObjectName(QStringLiteral("chk_dung"));
    chk_dung->setChecked(true);
    // The boxes can take the focus by a click; eventFilter notices it and sends the focus back to
    // the scan field.
    for (QCheckBox* c : {chk_fix, chk_dung}) {
        c->installEventFilter(this);
        entry->addWidget(c);
    }
    entry->addStretch();
    left->addLayout(entry);
    lst_history = new QListWidget(panel);
    lst_history->setObjectName(QStringLiteral("lst_history"));
    lst_history->setFocusPolicy(Qt::NoFocus);
    // Room for four lines of text in the current font plus 8 pixels, so the height follows the
    // font and the lists below keep the rest.
    lst_history->setFixedHeight(lst_history->fontMetrics().height() * 4 + 8);
    lst_history->setMaximumWidth(520);
    left->addWidget(lst_history);

    const QList<grid::GridColumn> compare = {
        col("BAR_CODE", QStringLiteral("바코드"), 120, Qt::AlignHCenter),
        col("BOOK_NAME", QStringLiteral("도서명"), 260),
        col("PRICE", QStringLiteral("정가"), 70, Qt::AlignRight, QStringLiteral(",0.")),
        col("ORD_QTY", QStringLiteral("주문"), 55, Qt::AlignRight, QStringLiteral(",#.")),
        col("SCAN_QTY", QStringLiteral("검수"), 55, Qt::AlignRight, QStringLiteral(",#.")),
        col("REM_QTY", QStringLiteral("잔여"), 55, Qt::AlignRight, QStringLiteral(",#.")),
        col("RELE_LOC", QStringLiteral("출고번지"), 80, Qt::AlignHCenter),
        col("GOOD_KEY", QStringLiteral("상품코드+정가"), 80)};
    grid::Grid* pendingFrame = nullptr;
    grid::Grid* doneFrame = nullptr;
    view_pending = buildList(&pendingFrame, QStringLiteral("gr_main02"));
    view_done = buildList(&doneFrame, QStringLiteral("gr_main03"));
    // Both lists show the same columns, as a line moves from one to the other. Each view gets its
    // own copy of the column list.
    for (auto [view, model] : {std::pair{view_pending, pendingModel_}, std::pair{view_done, doneModel_}}) {
        view->setModel(model);
        QList<grid::GridColumn> cols = compare;
        // GOOD_KEY stays in the model but is not shown.
        cols.last().visible = false;
        cols[0].footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0 ]건"), {}}};
        // Columns 3, 4 and 5 are ORD_QTY, SCAN_QTY and REM_QTY; each footer sums its own column.
        for (int i = 3; i <= 5; ++i) cols[i].footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
        view->setColumns(cols);
    }
    // A double click on the barcode cell (column 0) sends that barcode through Scan, the same way
    // as text entered in the field. Other columns and lines without a barcode do nothing.
    connect(view_pending, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != 0) return;
        const QString bar = pendingModel_->value(index.row(), QStringLiteral("BAR_CODE")).toString();
        if (!bar.isEmpty()) Scan(bar);
    });
    left->addWidget(pendingFrame, 1);
    left->addWidget(doneFrame, 1);

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 2);
    auto* totals = new QHBoxLayout;
    auto total = [&](const QString& caption, const char* name) {
        totals->addWidget(new QLabel(caption, panel));
        auto* l = new QLabel(QStringLiteral("0"), panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(60);
        totals->addWidget(l);
        return l;
    };
    lbl_ord_qty = total(QStringLiteral("주문수량"), "lbl_ord_qty");
    lbl_scan_qty = total(QStringLiteral("검수수량"), "lbl_scan_qty");
    lbl_rem_qty = total(QStringLiteral("잔여수량"), "lbl_rem_qty");
    btn_dung = new QPushButton(QStringLiteral("덩이분리(Insert)"), panel);
    btn_dung->setObjectName(QStringLiteral("btn_dung"));
    btn_dung->setFocusPolicy(Qt::NoFocus);
    connect(btn_dung, &QPushButton::clicked, this, Guard([this] { BundleSplit(); }));
    // Connected after chk_dung was set to checked, so the initial state is not passed on; it fits
    // because a new button is enabled. Starting with the box unchecked would need the button
    // disabled by hand.
    connect(chk_dung, &QCheckBox::toggled, btn_dung, &QPushButton::setEnabled);
    totals->addWidget(btn_dung);
    right->addLayout(totals);

    grid::Grid* scanFrame = nullptr;
    view_scan = buildList(&scanFrame, QStringLiteral("gr_main01"));
    view_scan->setModel(scanModel_);
    QList<grid::GridColumn> scanCols = {
        col("QTY", QStringLiteral("수량"), 50, Qt::AlignRight, QStringLiteral(",0")),
        col("BAR_CODE", QStringLiteral("바코드"), 120, Qt::AlignHCenter),
        col("DPRICE", QStringLiteral("정가"), 65, Qt::AlignRight, QStringLiteral(",0")),
        col("SCAN_YN", QStringLiteral("스캔"), 40, Qt::AlignHCenter),
        col("BOOK_NAME", QStringLiteral("도서명"), 200),
        col("CRE_DATE", QStringLiteral("처리시간"), 130, Qt::AlignHCenter),
        col("LINE_NUM", {}, 40)};
    // Addressed by position in the list above: 3 is SCAN_YN, 0 is QTY with the row count in its
    // footer, 5 is CRE_DATE and the last is LINE_NUM.
    scanCols[3].editor = grid::EditorKind::CheckBox;
    scanCols.last().visible = false;
    scanCols[0].footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"), QStringLiteral("LINE_NUM")}};
    // A slip holds at most 9,999 scan rows (four-digit line numbers): the count fits whole.
    scanCols[0].widest = QStringLiteral("[ 9,999 ]");
    scanCols[5].widest = QStringLiteral("2000-12-28 20:58:58");
    view_scan->setColumns(scanCols);
    // A bundle split row is known by its BAR_CODE, which holds the split text instead of a
    // barcode. Null means no special style for the row.
    view_scan->setRowStyle([this](int row) -> const grid::CellStyle* {
        return scanModel_->value(row, QStringLiteral("BAR_CODE")).toString() == screentext::split ? &gridStyles().cx_dung : nullptr;
    });
    view_scan->installEventFilter(this);
    // The row the user moves to in the list, by mouse or key, is the current scan row.
    connect(view_scan->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The view may show its rows through a proxy, while scanRow_ indexes scans_, so
                // the row is mapped to the source first. The range check drops an invalid index
                // and a row that has no entry in scans_, leaving scanRow_ as it was.
                const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view_scan->model());
                const int row = proxy ? proxy->mapToSource(current).row() : current.row();
                if (current.isValid() && row >= 0 && row < int(scans_.size())) scanRow_ = row;
            });
    view_scan->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_scan, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The pop-up acts on the row under the pointer.
        if (const QModelIndex pointed = view_scan->indexAt(at); pointed.isValid()) view_scan->setCurrentIndex(pointed);
        QMenu menu(this);
        QAction* change = menu.addAction(QStringLiteral("부수 수정"));
        QAction* remove = menu.addAction(QStringLiteral("도서 삭제"));
        // exec returns null when the menu is dismissed, and then neither branch runs.
        QAction* chosen = menu.exec(view_scan->viewport()->mapToGlobal(at));
        if (chosen == change) Guarded([this] { ChangeScanLine(false); });
        if (chosen == remove) Guarded([this] { ChangeScanLine(true); });
    });
    right->addWidget(scanFrame, 1);
    return panel;
}

// Qt sends a show event each time the widget becomes visible again. The shown_ flag limits the
// reset to the first time; otherwise hiding and showing the screen would empty an open slip.
void TPBP0130F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    Guarded([this] { ResetInspection(); });
    Guarded([] { ReadyScanLookups(LoginGrpCode); });
    Timer1->start();
}

void TPBP0130F::focusScan() {
    edt_barcode->setFocus(Qt::OtherFocusReason);
}

// ---- lists ----

void TPBP0130F::showLists() {
    // Refills both models completely from lists_, for when a slip is loaded or the lists are
    // cleared. A single changed line goes through showLineMove instead, which leaves the other
    // rows alone.
    auto rows = [](const std::vector<CompareLine>& lines) {
        std::vector<QVariantList> out;
        out.reserve(lines.size());
        for (const CompareLine& l : lines) out.push_back(l.listValues());
        return out;
    };
    pendingModel_->setRows(rows(lists_.pending()));
    doneModel_->setRows(rows(lists_.done()));
    showListsState();
}

// The one line a scan changed, in its place or moved to the end of the other list.
void TPBP0130F::showLineMove(const CompareLists::LineMove& m) {
    // To be called after lists_ has made the move: m.to is the line's index in the list as it is
    // now, m.from its row in the model that still shows the old state. For example, a line
    // completed at pending row 2 is taken from that row of pendingModel_ and appended to
    // doneModel_.
    RowsModel* from = m.fromPending ? pendingModel_ : doneModel_;
    RowsModel* to = m.toPending ? pendingModel_ : doneModel_;
    const CompareLine& line = (m.toPending ? lists_.pending() : lists_.done())[size_t(m.to)];
    if (from == to) {
        from->setRow(m.from, line.listValues());
    } else {
        from->takeRow(m.from);
        to->appendRow(line.listValues());
    }
    showListsState();
}

// What follows any change of the compare lists: the empty row stands in for a list without lines,
// the last done line gets the focus, as lines arrive at the end, and the totals are written again.
void TPBP0130F::showListsState() {
    view_pending->setNewItemRowVisible(lists_.pending().empty());
    view_done->setNewItemRowVisible(lists_.done().empty());
    if (!lists_.done().empty()) view_done->setFocusedRow(int(lists_.done().size()) - 1);
    showTotals();
}

void TPBP0130F::showScans() {
    std::vector<QVariantList> out;
    out.reserve(scans_.size());
    for (const ScanRow& r : scans_) out.push_back(r.listValues());
    scanModel_->setRows(std::move(out));
    showScansState();
}

// Pulls the current row back into range after rows have gone: with scanRow_ 4 and four rows left
// it becomes 3, and with none left -1, where no row is focused.
void TPBP0130F::showScansState() {
    view_scan->setNewItemRowVisible(scans_.empty());
    if (scanRow_ >= int(scans_.size())) scanRow_ = int(scans_.size()) - 1;
    if (scanRow_ >= 0) view_scan->setFocusedRow(scanRow_);
}

// The remainder is calculated here and not stored: 10 ordered and 4 scanned show 6. The scan
// quantity is refreshed as well, so a change of qty_ needs only this call.
void TPBP0130F::showTotals() {
    const double ord = lists_.ordered();
    const double scanned = lists_.scanned();
    const QString mask = QStringLiteral("#,##0");
    lbl_ord_qty->setText(FormatFloat(mask, ord));
    lbl_scan_qty->setText(FormatFloat(mask, scanned));
    lbl_rem_qty->setText(FormatFloat(mask, ord - scanned));
    edt_qty->setText(QString::number(qty_));
}

// Out of range rows are clamped, so stepping past the last row stays on it. With no rows the
// current row is -1, which the key handling reads as "none".
void TPBP0130F::setCurrentScanRow(int row) {
    if (scans_.empty()) {
        scanRow_ = -1;
        return;
    }
    scanRow_ = qBound(0, row, int(scans_.size()) - 1);
    view_scan->setFocusedRow(scanRow_);
}

// ---- opening and reset ----

void TPBP0130F::ResetInspection() {
    // Returns the screen to having no slip open. The state is emptied first because the show
    // methods at the end read it; qty_ too must be set before them, as showLists ends in
    // showTotals, which writes the quantity field. The last searched name and the history list are
    // kept.
    slip_.reset();
    for (QLineEdit* e : {edt_slip_num, edt_pub_name, edt_cust_name, edt_deli_name, edt_end_name}) e->clear();
    qty_ = 1;
    lists_.clear();
    scans_.clear();
    scanRow_ = -1;
    showLists();
    showScans();
}

// Both refusals return before anything is changed, so the slip that was open stays on the screen
// untouched. The header must be found for the user's LoginGrpCode, and a slip with jipYn "N" is
// turned away.
void TPBP0130F::OpenInspectionSlip(const QString& headerId) {
    const std::optional<SlipHeader> h = ReadSlipHeader(headerId, LoginGrpCode);
    if (!h) {
        say(screentext::noSlip, MsgInformation);
        return;
    }
    if (h->jipYn == u"N") {
        say(screentext::notPrinted, MsgInformation);
        return;
    }
    slip_ = h;
    edt_slip_num->setText(h->slipNum);
    edt_pub_name->setText(h->pubName);
    edt_cust_name->setText(h->custName);
    edt_deli_name->setText(h->deliName);
    edt_end_name->setText(h->endName);
    LoadCompareLists(h->headerId);
    act_qury(h->headerId);
}

void TPBP0130F::LoadCompareLists(const QString& headerId) {
    lists_.load(ReadCompareLines(headerId));
    showLists();
}

// Reads the scan rows afresh and makes the last one current. scanRow_ is set before showScans
// because that call focuses it; with no rows it becomes -1.
void TPBP0130F::act_qury(const QString& headerId) {
    scans_ = ReadScanRows(headerId);
    scanRow_ = int(scans_.size()) - 1;
    showScans();
}

// Enter in the scan field itself does not arrive here, since eventFilter has already consumed it.
void TPBP0130F::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere else on the screen brings the user back to the scan field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusScan();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- other keys ----

void TPBP0130F::NameSearch() {
    // A name in the field replaces the remembered one; an empty field repeats the last search. So
    // after searching a name once, F1 on the empty field looks for the same name again.
    if (!edt_barcode->text().trimmed().isEmpty()) searchName_ = edt_barcode->text().trimmed();
    edt_barcode->clear();
    if (searchName_.isEmpty()) {
        say(screentext::noName, MsgInformation);
        focusScan();
        return;
    }
    Chk_record(searchName_, false);
    focusScan();
}

// Sets the quantity for scans by hand. An empty answer or "X" leaves it unchanged without a
// message; other input has to be digits and at least 1.
void TPBP0130F::TypeQuantity() {
    const QString typed = InputBoxEx(screentext::qtyCaption, screentext::qtyPrompt, {}, {});
    if (typed.isEmpty() || typed == u"X") return;
    if (!IsDigits(typed.trimmed())) {
        say(screentext::qtyDigits, MsgInformation);
        return;
    }
    // toInt gives 0 for a number too large for int, so such input is refused by the check below
    // just like a typed 0.
    const int q = typed.trimmed().toInt();
    if (q < 1) {
        say(screentext::qtyPositive, MsgInformation);
        return;
    }
    qty_ = q;
    showTotals();
}

// The key picked in the dialog is passed on in the global ShareKey and goes through Scan, so a
// slip found by lookup takes the same route as a scanned one. It is read only after mrOk.
void TPBP0130F::SlipLookup() {
    TPBP0134F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    if (dialog.prg_run() == mrOk) Scan(ShareKey);
}

void TPBP0130F::CombinedPacking() {
    TPBP0132F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    dialog.prg_run();
}

void TPBP0130F::LabelReprint() {
    TPBP0133F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    dialog.prg_run();
}

// After the settings were confirmed the printer index goes back to its initial -1, so an index
// from before the change is not used further.
void TPBP0130F::PrinterSetup() {
    TPRTSETF dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    if (dialog.prg_run() == mrOk) labelPrinter_ = -1;
}

// Returns true for a key the screen has taken, which then never reaches the line edit, and false
// for ordinary typing.
bool TPBP0130F::scanKey(QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The text is taken and the field emptied before Scan runs. Clearing afterwards could wipe
        // out characters of the next barcode that came in meanwhile.
        const QString t = edt_barcode->text();
        edt_barcode->clear();
        Scan(t);
        return true;
    }
    // Up and Down move the current row of the scan list while the focus stays in the scan field.
    // Without a current row (-1) they do nothing.
    case Qt::Key_Up:
        if (scanRow_ > 0) setCurrentScanRow(scanRow_ - 1);
        return true;
    case Qt::Key_Down:
        if (scanRow_ >= 0) setCurrentScanRow(scanRow_ + 1);
        return true;
    case Qt::Key_Insert:
        // Follows the button's state, which chk_dung controls. The key is consumed even when the
        // split is switched off.
        if (btn_dung->isEnabled()) Guarded([this] { BundleSplit(); });
        return true;
    // Delete acts on the scan rows, not on the text in the field; Backspace still edits the text.
    case Qt::Key_Delete:
        Guarded([this] { DeleteLastRow(); });
        return true;
    case Qt::Key_F1:
        Guarded([this] { NameSearch(); });
        return true;
    case Qt::Key_F2:
        Guarded([this] { SlipLookup(); });
        return true;
    case Qt::Key_F3:
        Guarded([this] { CombinedPacking(); });
        return true;
    case Qt::Key_F4:
        Guarded([this] { LabelReprint(); });
        return true;
    case Qt::Key_F5:
        chk_fix->toggle();
        return true;
    case Qt::Key_F6:
        // toggle() sends the toggled signal, so btn_dung is switched together with the box.
        chk_dung->toggle();
        return true;
    case Qt::Key_F9:
        Guarded([this] { TypeQuantity(); });
        return true;
    default:
        return false;
    }
}

// Watches the scan field, the two check boxes and the scan grid. Only events of the scan field are
// ever consumed; for the others the focus is noted and the event passes on.
bool TPBP0130F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_barcode) {
        if (event->type() == QEvent::KeyPress) return scanKey(static_cast<QKeyEvent*>(event));
        // A double click in the scan field does the same as F1.
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guarded([this] { NameSearch(); });
            return true;
        }
        return false;
    }
    // The focus is not moved inside the FocusIn event but afterwards. The check boxes give it back
    // as soon as the event loop runs again, the scan grid after Timer1's 100 ms.
    if (event->type() == QEvent::FocusIn) {
        if (watched == view_scan)
            Timer1->start();
        else
            QTimer::singleShot(0, this, [this] { focusScan(); });
    }
    return false;
}

DX_REGISTER_SCREEN(TPBP0130F)

} // namespace dx
