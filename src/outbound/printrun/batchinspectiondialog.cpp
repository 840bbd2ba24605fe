/*
 * Searches one publisher's slips by date and number range, shows them in a grid and inspects the
 * whole result in one step. prg_run sets the dates to the server's day and fills the publisher box
 * before it runs the dialog. A search keeps its criteria in last_ and sets searched_; the
 * inspection hands those kept criteria to BatchInspect, not the rows selected in the grid, so a
 * search has to come first. The delivery date and the parcel size are no part of the search and
 * are read at the moment of inspecting.
 */
#include "outbound/printrun/batchinspectiondialog.h"
#include "outbound/printrun/printruntexts.h"

#include "bases/docscreen/docscreen.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace {


// The parent owns the button. The name is read as Latin-1, so it has to stay plain ASCII, while
// the caption may be Korean.
QToolButton* tool(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

bool yes(const QString& q) {
    return AskYesOnPlatformBox(q);
}

} // namespace

// Builds the widgets, puts the grid over qr_main01 and links the signals, but runs no query.
// Without DMF the query is left with no connection set.
TPBP0077F::TPBP0077F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0077F"));
    setWindowTitle(QStringLiteral("일괄검수"));
    resize(760, 480);
    if (DMF) qr_main01.setConnection(&DMF->Request1);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_open = tool(this, "btn_open", QStringLiteral("열기"));
    btn_post = tool(this, "btn_post", QStringLiteral("일괄검수"));
    btn_excel = tool(this, "btn_excel", QStringLiteral("엑셀"));
    btn_canc = tool(this, "btn_canc", QStringLiteral("닫기"));
    for (QToolButton* b : {btn_open, btn_post, btn_excel, btn_canc}) bar->addWidget(b);
    bar->addStretch();
    main->addLayout(bar);
    auto* g = new QGridLayout;
    cmb_pub_code = new QComboBox(this);
    cmb_pub_code->setObjectName(QStringLiteral("cmb_pub_code"));
    dtm_fdate = new QDateEdit(this);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    dtm_end_date = new QDateEdit(this);
    dtm_end_date->setObjectName(QStringLiteral("dtm_end_date"));
    for (QDateEdit* d : {dtm_fdate, dtm_end_date}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    edt_fnum = new QLineEdit(this);
    edt_fnum->setObjectName(QStringLiteral("edt_fnum"));
    edt_tnum = new QLineEdit(this);
    edt_tnum->setObjectName(QStringLiteral("edt_tnum"));
    cmb_gub = new QComboBox(this);
    cmb_gub->setObjectName(QStringLiteral("cmb_gub"));
    // The number beside each caption is the item's data, and BatchInspect receives that number,
    // not the caption. The first item added to an empty combo box becomes current, so 극소 with 4 is
    // preselected.
    for (const auto& [caption, size] : {std::pair{QStringLiteral("극소"), 4}, {QStringLiteral("소"), 3},
                                        {QStringLiteral("중"), 2}, {QStringLiteral("대"), 1}})
        cmb_gub->addItem(caption, size);
    auto* range = new QHBoxLayout;
    range->addWidget(edt_fnum);
    range->addWidget(new QLabel(QStringLiteral("~"), this));
    range->addWidget(edt_tnum);
    g->addWidget(new QLabel(QStringLiteral("출판사"), this), 0, 0);
    g->addWidget(cmb_pub_code, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("출고일자"), this), 0, 2);
    g->addWidget(dtm_fdate, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("전표번호"), this), 0, 4);
    g->addLayout(range, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("배송일자"), this), 1, 2);
    g->addWidget(dtm_end_date, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("택배구분"), this), 1, 4);
    g->addWidget(cmb_gub, 1, 5);
    main->addLayout(g);

    QList<grid::GridColumn> cols{
        grid::MakeColumn("TRX_DATE", QStringLiteral("매출일자"), 85, Qt::AlignHCenter),
        grid::MakeColumn("TRX_NUM", QStringLiteral("순번"), 50, Qt::AlignHCenter),
        grid::MakeColumn("CUST_NAME", QStringLiteral("거래처명"), 160),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 70, Qt::AlignRight, QStringLiteral(",0")),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 90, Qt::AlignRight, QStringLiteral(",0")),
        grid::MakeColumn("JIP_YN", QStringLiteral("명세서"), 50, Qt::AlignHCenter),
        grid::MakeColumn("END_YN", QStringLiteral("검수"), 45, Qt::AlignHCenter),
        grid::MakeColumn("M_CNT", QStringLiteral("비고건수"), 60, Qt::AlignRight),
        grid::MakeColumn("COMMENTS", QStringLiteral("비고사항"), 160)};
    // Footers and editors are attached by position in cols: 0 counts the rows, 3 and 4 sum
    // quantity and amount, 5 and 6 become check boxes. Adding or moving a column above means
    // changing these indexes too.
    cols[0].footer.append({grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"), {}});
    cols[3].footer.append({grid::SummaryKind::Sum, QStringLiteral(",0"), {}});
    cols[4].footer.append({grid::SummaryKind::Sum, QStringLiteral(",0"), {}});
    for (int i : {5, 6}) cols[i].editor = grid::EditorKind::CheckBox;
    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    gr_main01->view()->setModel(new mw::DatasetModel(&qr_main01, this));
    gr_main01->view()->setColumns(cols);
    gr_main01->view()->setFooterVisible(true);
    // The grid stays out of the focus order until a search has run; btn_openClick then gives it
    // focus.
    gr_main01->view()->setFocusPolicy(Qt::NoFocus);
    main->addWidget(gr_main01, 1);

    // A new slip date overwrites the delivery date, so a differing delivery date has to be entered
    // after the slip date. The link runs one way: changing the delivery date leaves the slip date
    // alone.
    connect(dtm_fdate, &QDateEdit::dateChanged, dtm_end_date, &QDateEdit::setDate);
    connect(btn_open, &QToolButton::clicked, this, Guard([this] { btn_openClick(); }));
    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_canc, &QToolButton::clicked, this, &QDialog::reject);
}

// Refills the publisher box with the name as the text and the code as the item data, which is what
// the search reads. On a failed query it shows the error itself and returns false, leaving the box
// as it was. No matching publisher still counts as success.
bool TPBP0077F::FillPublishers() {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT btrim(PUB_CODE), btrim(PUB_NAME) FROM DX_PUB_MST"
                            " WHERE BATCH_YN = 'Y' AND GRP_CODE = :G AND USE_YN = 'Y' ORDER BY PUB_CODE"));
    q.addParam(QStringLiteral("G"), LoginGrpCode);
    try {
        q.open();
    } catch (const std::exception&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return false;
    }
    cmb_pub_code->clear();
    for (q.first(); !q.eof(); q.next()) cmb_pub_code->addItem(q.field(1).asString(), q.field(0).asString());
    // Lets the drop-down show all publishers without scrolling; an empty list still asks for one
    // row.
    cmb_pub_code->setMaxVisibleItems(std::max(1, cmb_pub_code->count()));
    // With no publisher the index is -1, which btn_openClick refuses.
    cmb_pub_code->setCurrentIndex(cmb_pub_code->count() > 0 ? 0 : -1);
    return true;
}

// Returns mrCancel only when the publishers could not be read. Once the dialog has been shown the
// result is mrOk however it was closed, so it does not tell the caller whether anything was
// inspected.
int TPBP0077F::prg_run() {
    const QDate today = ServerDay();
    dtm_fdate->setDate(today);
    // Setting the slip date normally carries over to this field, but dateChanged does not fire
    // when the date is unchanged, so it is set here as well.
    dtm_end_date->setDate(today);
    if (!FillPublishers()) return mrCancel;
    CenterPopup(this, PopupMainForm());
    cmb_pub_code->setFocus();
    exec();
    return mrOk;
}

// Refuses in field order, publisher, first number, last number, and puts the focus on the field
// that is missing. Only blanks are caught here; whether the range makes sense is not checked.
void TPBP0077F::btn_openClick() {
    if (cmb_pub_code->currentIndex() < 0) {
        ShowMsgBox(commontexts::selectPublisher, MsgInformation);
        cmb_pub_code->setFocus();
        return;
    }
    if (edt_fnum->text().trimmed().isEmpty()) {
        ShowMsgBox(outbound::printrun::texts::enterFirstSlip, MsgInformation);
        edt_fnum->setFocus();
        return;
    }
    if (edt_tnum->text().trimmed().isEmpty()) {
        ShowMsgBox(outbound::printrun::texts::enterLastSlip, MsgInformation);
        edt_tnum->setFocus();
        return;
    }
    const WorkingPopup working(WorkingPopup::NoBar);
    // Kept for btn_postClick, so that editing the fields after a search does not change which
    // slips get inspected. The date goes in as eight digits, for example 20240305.
    last_ = {cmb_pub_code->currentData().toString(), dtm_fdate->date().toString(QStringLiteral("yyyyMMdd")),
             edt_fnum->text(), edt_tnum->text()};
    const mw::SqlRequest r = outbound::printrun::BatchListSql(last_);
    // The old result is closed and its parameters dropped before the new ones go in, since this
    // one query object serves each search.
    qr_main01.close();
    qr_main01.setSql(r.lines);
    qr_main01.clearParams();
    for (const auto& p : r.params) qr_main01.addParam(p.first, p.second);
    qr_main01.open();
    if (mw::Field* f = qr_main01.findField(QStringLiteral("TRX_DATE")))
        SetFieldFormat(qr_main01, f->name(), QStringLiteral("9999-99-99;0;_"));
    searched_ = true;
    SetEmptyGridLook(gr_main01->view()->model(), gr_main01->view());
    gr_main01->view()->setFocusPolicy(Qt::StrongFocus);
    gr_main01->view()->setFocus();
}

// Inspects the slips of the last search after a confirmation. A failure is shown and ends the
// method before the new search, so the list stays on screen as it was.
void TPBP0077F::btn_postClick() {
    // searched_ is tested first, so the query is not asked for its rows before it has ever been
    // opened.
    if (!searched_ || qr_main01.isEmpty()) {
        ShowMsgBox(outbound::printrun::texts::nothingToProcess, MsgInformation);
        return;
    }
    // The grid may have moved the cursor, so it goes back to the first row, whose M_CNT decides
    // for the whole list: 0 or 1 goes on, 2 stops with a message.
    qr_main01.first();
    if (qr_main01.fieldByName(QStringLiteral("M_CNT")).asFloat() > 1) {
        ShowMsgBox(outbound::printrun::texts::severalNotes, MsgInformation);
        return;
    }
    if (!yes(outbound::printrun::texts::askBatchInspect)) return;
    try {
        outbound::printrun::BatchInspect(last_, dtm_end_date->date().toString(QStringLiteral("yyyyMMdd")),
                                         cmb_gub->currentData().toInt());
    } catch (const std::exception&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return;
    }
    ShowMsgBox(outbound::printrun::texts::batchInspected, MsgInformation);
    // Searches again with what the fields hold now, which also replaces last_.
    btn_openClick();
}

void TPBP0077F::btn_excelClick() {
    if (yes(commontexts::askExcel)) GridToExcel(gr_main01->view());
}

// Enter that the focused widget leaves unhandled starts a search, never the inspection. Other keys
// go to QDialog, where Escape closes the dialog.
void TPBP0077F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { btn_openClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
