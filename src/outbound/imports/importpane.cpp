/*
 * Runs an order import from file to database: chooseFile asks for a path, readFile loads it into
 * rows_ and the grid, and save checks and writes those rows. rows_ is what gets saved; the model
 * holds values built from it for display, so the unmatched filter narrows the view without leaving
 * rows out of a save. Owners steer a run through the hooks prepareRead, publisherRead and
 * prepareSave, and v_pub_code carries the publisher from a reading to the next save. ImportDialog
 * wraps a pane in a modal window and turns a committed save into mrOk.
 */
#include "outbound/imports/importpane.h"

#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "outbound/rowsmodel.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QToolBar>

namespace dx::imports {

namespace {

const QString kNumber = QStringLiteral(",0.;-,0.");

// The kind sets a column's model type, editor, format and visibility. Number is held as a double;
// the other three are strings, Hidden among them, which is why the hidden OUT_PRICE is text in the
// model.
enum Kind { Text, Check, Number, Hidden };

struct Col {
    const char* field;
    const char16_t* caption;
    Kind kind;
    int width;
};

// The grid of each layout, in column order.
const std::vector<Col>& columnsOf(Layout layout) {
    // The order of a table is used twice, for the model's fields and for the grid's columns, so a
    // column is added or moved in this one place. Hidden entries such as SLIP_NUM are filled by
    // setRows like the others but do not show.
    static const std::vector<Col> text = {{"ORD_DATE", u"주문일자", Text, 85},
                                          {"DORD_NO", u"주문번호", Text, 110},
                                          {"ORD_NO", u"주문번호", Hidden, 0},
                                          {"CHK_NO", u"CHK_NO", Hidden, 0},
                                          {"CUST_YN", u"거래처매칭", Check, 70},
                                          {"OLD_CODE", u"거래처코드", Text, 80},
                                          {"CUST_NAME", u"거래처명", Text, 160},
                                          {"BOOK_YN", u"도서매칭", Check, 60},
                                          {"BAR_CODE", u"바코드", Text, 110},
                                          {"BOOK_NAME", u"도서명", Text, 200},
                                          {"PRICE", u"정가", Number, 70},
                                          {"QTY", u"부수", Number, 60},
                                          {"OUT_RATE", u"출고율", Number, 55},
                                          {"AMT", u"금액", Number, 90},
                                          {"OUT_TYPE", u"결재구분", Text, 65},
                                          {"SAL_TYPE", u"출고구분", Text, 65},
                                          {"COMMENTS", u"비고", Text, 150},
                                          {"SLIP_NUM", u"전표번호", Hidden, 0},
                                          {"CUST_CODE", u"매칭거래처코드", Hidden, 0},
                                          {"GOOD_CODE", u"상품코드", Hidden, 0},
                                          {"OUT_PRICE", u"출고단가", Hidden, 0}};
    static const std::vector<Col> sheet = {{"DORD_NO", u"주문번호", Text, 130},
                                           {"ORD_NO", u"주문번호", Hidden, 0},
                                           {"BOOK_YN", u"도서매칭", Check, 60},
                                           {"BAR_CODE", u"바코드", Text, 110},
                                           {"BOOK_NAME", u"도서명", Text, 200},
                                           {"PRICE", u"정가", Number, 70},
                                           {"QTY", u"부수", Number, 60},
                                           {"ORD_TAK_NAME", u"수령인", Text, 80},
                                           {"ORD_TAK_HP", u"핸드폰", Text, 100},
                                           {"ORD_TAK_TEL", u"전화번호", Text, 100},
                                           {"ORD_TAK_POST", u"우편번호", Text, 65},
                                           {"ORD_BIGO", u"주소", Text, 250},
                                           {"SLIP_NUM", u"전표번호", Hidden, 0},
                                           {"GOOD_CODE", u"상품코드", Hidden, 0}};
    static const std::vector<Col> registration = {{"DORD_NO", u"주문번호", Text, 130},
                                                  {"TRX_DATE", u"출고일자", Text, 75},
                                                  {"ORD_NO", u"주문번호", Hidden, 0},
                                                  {"CUST_YN", u"거래처매칭", Check, 70},
                                                  {"OLD_CODE", u"거래처코드", Text, 80},
                                                  {"CUST_NAME", u"거래처명", Text, 150},
                                                  {"BOOK_YN", u"도서매칭", Check, 60},
                                                  {"BAR_CODE", u"품목코드", Text, 100},
                                                  {"BOOK_NAME", u"도서명", Text, 200},
                                                  {"PRICE", u"정가", Number, 70},
                                                  {"QTY", u"부수", Number, 60},
                                                  {"OUT_RATE", u"출고율", Number, 55},
                                                  {"AMT", u"금액", Number, 90},
                                                  {"SLIP_NUM", u"전표번호", Hidden, 0},
                                                  {"CUST_CODE", u"매칭거래처코드", Hidden, 0},
                                                  {"GOOD_CODE", u"상품코드", Hidden, 0},
                                                  {"OUT_PRICE", u"출고단가", Hidden, 0},
                                                  {"ORD_TAK_NAME", u"수령인", Text, 80},
                                                  {"ORD_TAK_HP", u"핸드폰", Text, 100},
                                                  {"ORD_TAK_TEL", u"전화번호", Text, 100},
                                                  {"ORD_TAK_POST", u"우편번호", Text, 65},
                                                  {"ORD_BIGO", u"주소", Text, 250},
                                                  {"COMMENTS", u"비고사항", Text, 150},
                                                  {"OUT_TYPE", u"매출구분", Hidden, 0},
                                                  {"DELIVERY_AMT", u"배송비", Number, 70}};
    switch (layout) {
    case Layout::OrderText:
        return text;
    case Layout::Registration:
        return registration;
    // A layout without a case of its own ends up here: BelkoSheet and ListedSheet do, and a new
    // one would until it gets a case and a table.
    default:
        return sheet;
    }
}

// The footer: the row count under the first column that shows it, sums of copies and amounts.
QString countField(Layout layout) {
    // The name has to exist in the layout's table, because buildColumns finds the column by
    // comparing names; a name that is not there would leave the grid without a count.
    switch (layout) {
    case Layout::OrderText:
        return QStringLiteral("ORD_DATE");
    case Layout::Registration:
        return QStringLiteral("OLD_CODE");
    default:
        return QStringLiteral("DORD_NO");
    }
}

} // namespace

// Builds the toolbar, an empty panel and the grid from the layout's table. The file and Excel
// buttons are wired here, while btnSave and btnClose are left to the owner, which decides what
// follows a save or a close. The hooks are still unset at this point and are tested when used, so
// the owner can assign them after construction.
ImportPane::ImportPane(Layout layout, const QString& fileCaption, QWidget* parent)
    : QWidget(parent), layout_(layout) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    bar = new QToolBar(this);
    btnFile = bar->addAction(fileCaption);
    btnSave =
        bar->addAction(layout == Layout::Registration ? QStringLiteral("저장") : QStringLiteral("  저장  "));
    btnExcel = bar->addAction(QStringLiteral("엑셀"));
    btnClose = bar->addAction(QStringLiteral("닫기"));
    root->addWidget(bar);
    panel = new QHBoxLayout;
    root->addLayout(panel);

    QList<int> types;
    for (const Col& c : columnsOf(layout)) {
        fields_ << QString::fromLatin1(c.field);
        types << (c.kind == Number ? int(QMetaType::Double) : int(QMetaType::QString));
    }
    // MATCH_YN is not in the tables, yet the model has to carry it because showUnmatchedOnly
    // filters on it. It goes last here and last in buildColumns.
    fields_ << QStringLiteral("MATCH_YN");
    types << int(QMetaType::QString);
    model_ = new outbound::RowsModel(fields_, types, this);
    auto* g = new grid::Grid(this);
    g->setObjectName(QStringLiteral("gr_main01"));
    view = g->view();
    view->setObjectName(QStringLiteral("gr_main01TableView1"));
    view->setModel(model_);
    buildColumns();
    root->addWidget(g, 1);

    // A default by layout; an owner can replace it before the file dialog opens.
    fileFilter = layout == Layout::OrderText ? QStringLiteral("Text File (*.Txt *.txt *.TXT)")
                                             : QStringLiteral("Excel File (*.XLS *.XLSX *.xls *.xlsx)");
    connect(btnFile, &QAction::triggered, this, Guard([this] { chooseFile(); }));
    connect(btnExcel, &QAction::triggered, this, Guard([this] { exportRows(); }));
}

// Turns the layout's table into grid columns. Sorting is off so that the grid keeps the order of
// rows_, which lets save() use an index into rows_ as a grid row.
void ImportPane::buildColumns() {
    QList<grid::GridColumn> cols;
    const QString counted = countField(layout_);
    for (const Col& c : columnsOf(layout_)) {
        grid::GridColumn g;
        g.fieldName = QString::fromLatin1(c.field);
        g.caption = QString::fromUtf16(c.caption);
        g.width = c.width;
        g.visible = c.kind != Hidden;
        g.sorting = false;
        g.headerAlignment = Qt::AlignCenter;
        if (c.kind == Check) {
            g.editor = grid::EditorKind::CheckBox;
            g.alignment = Qt::AlignCenter;
        }
        if (c.kind == Number) {
            g.displayFormat = kNumber;
            g.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        if (g.fieldName == counted) g.footer = {{grid::SummaryKind::Count, QStringLiteral("[ ,0 ]건"), {}}};
        // The sheet layouts have no AMT, so QTY alone gets a sum there; DELIVERY_AMT of the
        // registration layout gets none.
        if (g.fieldName == u"QTY" || g.fieldName == u"AMT")
            g.footer = {{grid::SummaryKind::Sum, QStringLiteral(",0"), {}}};
        // The customer's codes can be selected and copied, never changed.
        if (layout_ == Layout::Registration && (g.fieldName == u"OLD_CODE" || g.fieldName == u"BAR_CODE")) {
            g.editing = true;
            g.readOnly = true;
        }
        cols << g;
    }
    grid::GridColumn match;
    match.fieldName = QStringLiteral("MATCH_YN");
    match.visible = false;
    cols << match;
    view->setColumns(cols);
    view->setFooterVisible(true);
    view->setEditingAllowed(layout_ == Layout::Registration);
}

// Takes over the rows and rebuilds the model's values from them. The values of a row follow
// fields_, the order the model was created with: in the text layout the first is ORD_DATE and the
// last MATCH_YN.
void ImportPane::setRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    std::vector<QVariantList> values;
    values.reserve(rows_.size());
    for (const Row& r : rows_) {
        QVariantList v;
        for (const QString& f : fields_)
            v << RowValue(r, f);
        values.push_back(std::move(v));
    }
    model_->setRows(std::move(values));
}

void ImportPane::clearRows() {
    // Filters go first, so that one left from an earlier file cannot hide rows of the next.
    view->clearFilters();
    setRows({});
}

void ImportPane::showUnmatchedOnly(bool on) {
    const int c = view->columnIndex(QStringLiteral("MATCH_YN"));
    // The empty list lifts the filter; it does not mean a filter that lets nothing through.
    view->setFilterValues(c, on ? QStringList{QStringLiteral("N")} : QStringList{});
}

// Calls prepareRead on a throwaway request, so that a refusal comes before the user has picked a
// file. The probe carries just the layout, and readFile calls the hook again for the real request,
// so a hook must stand being called twice for one file.
void ImportPane::chooseFile() {
    ReadRequest probe;
    probe.layout = layout_;
    if (prepareRead && !prepareRead(probe)) return;
    const QString path = QFileDialog::getOpenFileName(this, window()->windowTitle(), QString(), fileFilter);
    if (!path.isEmpty()) readFile(path);
}

void ImportPane::readFile(const QString& path) {
    ReadRequest rq;
    rq.layout = layout_;
    rq.grpCode = LoginGrpCode;
    // A refusal leaves the earlier file's rows in place, since nothing has been cleared yet. The
    // pane shows no message here, so telling the user is up to the hook.
    if (prepareRead && !prepareRead(rq)) return;
    clearRows();
    ReadResult r;
    {
        // The inner block limits the popup's life to the loading, so it is gone before a message
        // box comes up.
        const WorkingPopup working(WorkingPopup::WithBar);
        r = LoadImportFile(DMF->Request1, rq, path,
                           [](int done, int total) { SetWorkingProgress(done, total); });
    }
    // For the text layout the publisher comes out of the reading; for the others it is the one
    // prepareRead put into the request. This happens before the check of r.ok, so a failed reading
    // also replaces v_pub_code, while the rows are already emptied.
    if (layout_ == Layout::OrderText) {
        v_pub_code = r.pubCode;
        if (publisherRead) publisherRead(r.pubName);
    } else {
        v_pub_code = rq.pubCode;
    }
    if (!r.ok) {
        // A caption in the result marks the message as an error; without one it is shown as
        // information.
        ShowMsgBox(r.message, r.caption.isEmpty() ? MsgInformation : MsgError);
        return;
    }
    setRows(std::move(r.rows));
    // The filter goes on before the message, so that the rows in question are already picked out
    // when the user reads it. rows_ keeps the full set: of 10 rows with 2 marked N the grid shows
    // 2, and a save still checks all 10.
    if (r.unmatched > 0) {
        showUnmatchedOnly(true);
        const bool sheet = layout_ == Layout::BelkoSheet || layout_ == Layout::ListedSheet;
        ShowMsgBox(sheet                             ? texts::unmatchedBooks
                   : layout_ == Layout::Registration ? texts::unmatchedRowsSheet
                                                     : texts::unmatchedRows,
                   MsgInformation);
    }
}

// Goes through check, question, hook and write, and stops with false at the first that fails,
// keeping the rows. The filter is lifted at the start because refusal.row is used as a grid row,
// which fits only while the grid shows the full set.
bool ImportPane::save() {
    showUnmatchedOnly(false);
    const Refusal refusal = CheckBeforeSave(rows_, layout_);
    if (!refusal.message.isEmpty()) {
        ShowMsgBox(refusal.message, MsgInformation);
        // A negative row means that the refusal points to no particular row.
        if (refusal.row >= 0) view->setFocusedRow(refusal.row);
        return false;
    }
    if (!AskYes(askSave)) return false;
    SaveContext c;
    c.layout = layout_;
    c.pubCode = v_pub_code;
    c.userId = LoginUserId;
    c.grpCode = LoginGrpCode;
    // Called after the context is filled, so the hook can replace the values above as well as add
    // its own, such as the partner code.
    if (prepareSave && !prepareSave(c)) return false;
    SaveResult r;
    {
        const WorkingPopup working(WorkingPopup::WithBar);
        r = SaveImport(DMF->Request1, rows_, c, [](int done, int total) { SetWorkingProgress(done, total); });
    }
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation, r.detail);
        return false;
    }
    ShowMsgBox(texts::saved, MsgInformation);
    // rows_ is not emptied here: ImportDialog closes on true, but an owner that stays open still
    // holds the saved rows.
    return true;
}

void ImportPane::exportRows() {
    if (rows_.empty()) return;
    if (AskYes(commontexts::askExcel)) UnboundGridToExcel(view);
}

} // namespace dx::imports

#include <QKeyEvent>

namespace dx::imports {

// The window flags ask for a title bar without a close button, so the dialog is left through the
// toolbar or the keys. The pane is a child of the dialog and goes with it, and so do hooks that
// capture the dialog.
ImportDialog::ImportDialog(Layout layout, const QString& fileCaption, QWidget* owner, const QString& heldPub)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), heldPub_(heldPub) {
    resize(1000, 600);
    auto* root = new QVBoxLayout(this);
    pane = new ImportPane(layout, fileCaption, this);
    root->addWidget(pane);
    connect(pane->btnSave, &QAction::triggered, this, Guard([this] { btn_postClick(); }));
    connect(pane->btnClose, &QAction::triggered, this, [this] { done(mrCancel); });
}

int ImportDialog::prg_run() {
    CenterPopup(this, parentWidget() ? parentWidget() : PopupMainForm());
    // Whatever else exec() returns counts as a cancel, so callers have just two results to handle.
    return exec() == mrOk ? mrOk : mrCancel;
}

void ImportDialog::btn_postClick() {
    if (pane->save()) done(mrOk);
}

// Enter is used up here and not passed on, so QDialog does not press a default button with it.
// This way round the toolbar action also misses the Guard of its connection, hence Guarded around
// the call.
void ImportDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { btn_postClick(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx::imports
