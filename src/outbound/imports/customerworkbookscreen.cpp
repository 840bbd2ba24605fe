/*
 * Loads an order workbook into a grid, shows which lines found their customer and book, and saves
 * the lines as outbound slips of the chosen publisher. The constructor builds the controls and
 * reads the publishers; the first show adds the grid columns and picks the login's publisher.
 * LoadOrderFile empties qr_lines and refills it through custorders, and btn_saveClick hands the
 * same rows, with the user's edits, to the save. For a line without a customer, btn_custClick
 * opens the partner dialog, which is told what to edit through the globals ShareMode and ShareKey.
 * Matches are made only while loading, so a partner entered there counts once the workbook is
 * loaded again.
 */
#include "outbound/imports/customerworkbookscreen.h"

#include "bases/batchscreen/batchscreen.h"
#include "bases/docscreen/docscreen.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "masterdialogs/partnerdialog.h"
#include "outbound/importgrid.h"
#include "outbound/imports/custorders.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/query.h"
#include "platform/workbook/workbookreader.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace ct = custorders::texts;
using outbound::ImportColumn;
using outbound::MatchColumn;

namespace {

// The dialog lives on the stack, so it is gone as soon as prg_run returns.
TPBP0220F::PartnerEditor realEditor() {
    return [](QWidget* owner) {
        TPAP0081F dialog(owner);
        if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
        dialog.prg_run();
    };
}
// A static inside the function is built at the first call, so it does not depend on the order in
// which files are initialised. All instances of the screen share it.
TPBP0220F::PartnerEditor& editor() {
    static TPBP0220F::PartnerEditor e = realEditor();
    return e;
}


} // namespace

// An empty function puts the real dialog back, which is how a replacement is undone. The setting
// holds for the whole program, not for one screen.
void TPBP0220F::SetPartnerEditor(PartnerEditor e) {
    editor() = e ? std::move(e) : realEditor();
}

TPBP0220F::TPBP0220F(QWidget* parent) : QWidget(parent) {
    // Qt deletes the screen once it is closed, so it has to be created with new and not be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PBP0220F"));
    setWindowTitle(ct::caption);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    btn_file = outbound::ToolButton(bar, "btn_file", QStringLiteral("주문파일"));
    btn_save = outbound::ToolButton(bar, "btn_save", QStringLiteral("저장"));
    btn_excel = outbound::ToolButton(bar, "btn_excel", QStringLiteral("엑셀"));
    btn_close = outbound::ToolButton(bar, "btn_close", QStringLiteral("닫기"));
    barLayout->addStretch();

    auto* fields = new QWidget(this);
    auto* fl = new QHBoxLayout(fields);
    cmb_pub_code = new QComboBox(fields);
    cmb_pub_code->setObjectName(QStringLiteral("cmb_pub_code"));
    cmb_pub_code->setMinimumWidth(220);
    cmb_comp_yn = new QComboBox(fields);
    cmb_comp_yn->setObjectName(QStringLiteral("cmb_comp_yn"));
    // The item data, C or Y, is what the save receives as compYn; the captions are only shown. The
    // first item added becomes current, so C is the default.
    cmb_comp_yn->addItem(QStringLiteral("미확정"), QStringLiteral("C"));
    cmb_comp_yn->addItem(QStringLiteral("확정"), QStringLiteral("Y"));
    btn_cust = new QToolButton(fields);
    btn_cust->setObjectName(QStringLiteral("btn_cust"));
    btn_cust->setText(QStringLiteral("거래처매칭"));
    fl->addWidget(new QLabel(QStringLiteral("출판사"), fields));
    fl->addWidget(cmb_pub_code);
    fl->addWidget(new QLabel(QStringLiteral("확정구분"), fields));
    fl->addWidget(cmb_comp_yn);
    fl->addWidget(btn_cust);
    fl->addStretch();

    // Gives the dataset its fields but no rows, so the buttons work on an open, empty dataset
    // before any workbook is loaded.
    custorders::OpenLines(qr_lines);
    gr_main = new grid::Grid(this);
    gr_main->setObjectName(QStringLiteral("gr_main"));
    view = gr_main->view();
    // The save takes these cells as they stand; the matches and the values read stay as read.
    view->setModel(outbound::EditableRowsModel(&qr_lines,
                                               {QStringLiteral("DORD_NO"), QStringLiteral("TRX_DATE"),
                                                QStringLiteral("ORD_TAK_HP"), QStringLiteral("ORD_TAK_TEL"),
                                                QStringLiteral("ORD_TAK_POST"), QStringLiteral("ORD_BIGO"),
                                                QStringLiteral("COMMENTS")},
                                               this));
    // Switches editing on for the view as a whole. The seven fields named in the model above are
    // the same seven that showEvent marks editable; keep both lists in step when adding one.
    view->setEditingAllowed(true);
    view->horizontalHeader()->setSectionsMovable(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    layout->addWidget(gr_main, 1);

    // Filled at creation: a publisher list that cannot be read keeps the screen from opening.
    if (DMF) {
        // The name becomes the item's text and the code its data, which v_pub_code and the search
        // for the login's publisher in showEvent depend on.
        mw::Query q(&DMF->Request1);
        q.setSql(QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE PRT_GUB = '1' ORDER BY PUB_CODE"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            cmb_pub_code->addItem(q.fieldByName(QStringLiteral("PUB_NAME")).asString(),
                                  q.fieldByName(QStringLiteral("PUB_CODE")).asString());
        // The list opens at full length without scrolling; with no publishers read, 1 is passed
        // instead of 0.
        cmb_pub_code->setMaxVisibleItems(qMax(1, cmb_pub_code->count()));
    }

    connect(btn_file, &QToolButton::clicked, this, Guard([this] { btn_fileClick(); }));
    connect(btn_save, &QToolButton::clicked, this, Guard([this] { btn_saveClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_cust, &QToolButton::clicked, this, Guard([this] { btn_custClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
}

TPBP0220F::~TPBP0220F() {
    // qr_lines is a member and dies right after this body, while the view is a child widget that
    // the QWidget base deletes later. Taking the model off first keeps the view from reaching rows
    // that no longer exist.
    view->setModel(nullptr);
}

// Qt sends a show event each time the screen reappears. m_shown lets the setup run once, so later
// shows keep the columns and the chosen publisher.
void TPBP0220F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    QList<grid::GridColumn> cols;
    auto editable = [](grid::GridColumn c) {
        c.editing = true;
        return c;
    };
    cols << editable(ImportColumn("DORD_NO", QStringLiteral("주문번호"), 110))
         << editable(ImportColumn("TRX_DATE", QStringLiteral("출고일자"), 80))
         << MatchColumn("CUST_YN", QStringLiteral("거래처매칭"))
         << ImportColumn("OLD_CODE", QStringLiteral("거래처코드"), 90)
         << ImportColumn("CUST_NAME", QStringLiteral("거래처명"), 150)
         << MatchColumn("BOOK_YN", QStringLiteral("도서매칭"))
         << ImportColumn("BAR_CODE", QStringLiteral("품목코드"), 110)
         << ImportColumn("BOOK_NAME", QStringLiteral("도서명"), 200)
         << ImportColumn("PRICE", QStringLiteral("정가"), 70, true)
         << ImportColumn("QTY", QStringLiteral("부수"), 60, true)
         << ImportColumn("OUT_RATE", QStringLiteral("출고율"), 60, true)
         << ImportColumn("AMT", QStringLiteral("금액"), 80, true)
         << ImportColumn("ORD_TAK_NAME", QStringLiteral("수령인"), 80);
    for (const auto& [f, caption, w] : {std::tuple{"ORD_TAK_HP", "핸드폰", 100}, {"ORD_TAK_TEL", "전화번호", 100},
                                        {"ORD_TAK_POST", "우편번호", 70}, {"ORD_BIGO", "주소", 250},
                                        {"COMMENTS", "비고사항", 150}})
        cols << editable(ImportColumn(f, QString::fromUtf8(caption), w));
    // Hidden, yet it must be among the columns: LoadOrderFile filters the view by this column's
    // index.
    grid::GridColumn match = ImportColumn("MATCH_YN", QString(), 10);
    match.visible = false;
    cols << match;
    outbound::ImportFooters(cols, QStringLiteral("OLD_CODE"), {QStringLiteral("QTY"), QStringLiteral("AMT")});
    view->setColumns(cols);
    view->setFooterVisible(true);
    Guarded([this] {
        // findData gives -1 when the login's publisher is not in the list. Found at index 3, it is
        // selected and the box is locked; not found, the first publisher is selected and the box
        // stays open to choice; with an empty list nothing is selected.
        const int own = cmb_pub_code->findData(LoginPubCode);
        cmb_pub_code->setCurrentIndex(own >= 0 ? own : (cmb_pub_code->count() > 0 ? 0 : -1));
        cmb_pub_code->setEnabled(own < 0);
    });
}

// Empty when no publisher is selected, which btn_fileClick tests before it loads anything.
QString TPBP0220F::v_pub_code() const {
    return cmb_pub_code->currentIndex() < 0 ? QString() : cmb_pub_code->currentData().toString();
}

// The publisher comes first because customers and books are looked up among that publisher's own.
// Without a path it returns before LoadOrderFile, so the rows already loaded stay.
void TPBP0220F::btn_fileClick() {
    if (v_pub_code().isEmpty()) {
        ShowMsgBox(ct::choosePublisher, MsgInformation);
        return;
    }
    const QString path = batchbase::ChooseUploadFile(this);
    if (path.isEmpty()) return;
    view->clearFilters();
    LoadOrderFile(path);
}

// The old rows go before the sheet is read, so a load that ends early leaves an empty grid and not
// the orders of the previous workbook.
void TPBP0220F::LoadOrderFile(const QString& path) {
    custorders::OpenLines(qr_lines);
    view->clearFilters();
    const workbook::Sheet sheet = workbook::ReadActiveSheet(path);
    custorders::ReadResult read;
    {
        // The inner braces end the popup before any message box below is shown.
        const WorkingPopup working(WorkingPopup::NoBar);
        read = custorders::ReadOrderBook(DMF->Request1, sheet, v_pub_code());
    }
    // A bad row loads nothing, so that no part of a workbook can be saved as if it were whole.
    if (read.badRow > 0) {
        ShowMsgBox(ct::readError(read.badOrder), MsgError, ct::sheetRow(read.badRow));
        return;
    }
    custorders::FillLines(qr_lines, read.lines);
    if (read.unmatched > 0) {
        // Leaves only the lines lacking a customer or a book in view. The others remain in
        // qr_lines, and the save clears the filter before it checks the rows.
        view->setFilterValues(view->columnIndex(QStringLiteral("MATCH_YN")), {QStringLiteral("N")});
        ShowMsgBox(ct::unmatched, MsgInformation);
    }
}

// The row is a position in the dataset, so the filter has to go before it can be used as a
// position in the view.
void TPBP0220F::focusRow(int row) {
    view->clearFilters();
    if (row >= 0) view->setFocusedRow(row);
}

void TPBP0220F::btn_custClick() {
    const int row = view->focusedRow();
    if (qr_lines.isEmpty() || row < 0) {
        ShowMsgBox(ct::chooseLine, MsgInformation);
        return;
    }
    // The current cell belongs to the outermost proxy model, whose row numbers differ from the
    // dataset's while a filter is on. Each step maps it one model inwards: if the filter leaves
    // dataset rows 4 and 9, the second visible row ends up as 9, and the dataset is moved there
    // before CUST_YN is read.
    QModelIndex i = view->currentIndex();
    while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
        i = p->mapToSource(i);
    if (i.isValid()) qr_lines.moveTo(i.row());
    if (qr_lines.fieldByName(QStringLiteral("CUST_YN")).asString() == u"Y") {
        ShowMsgBox(ct::alreadyMatched, MsgInformation);
        return;
    }
    const QString name = InputBoxEx(ct::findCaption, ct::findPrompt, QString(), QString()).trimmed();
    // An empty answer and a lone X both end here, with no search and no dialog.
    if (name.isEmpty() || name == u"X") return;
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    // The doubled backslash is one backslash in the SQL. It is the escape character, so a % or _
    // in the name that has it in front is matched as itself and not as a wildcard.
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE"
                           " AND ACTIVE_FLAG = 'Y' AND CUST_NAME LIKE concat('%', :CUST_NAME, '%') ESCAPE '\\'");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    r.caption = ct::findCaption;
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    // Names and values are joined by ^ in the same order, and paramCount must equal their number.
    r.paramValues = v_pub_code() + u'^' + LikeEscape(name);
    r.paramCount = 2;
    const QString answer = docbase::Dialogs().find(r);
    if (answer.isEmpty()) {
        ShareMode = QStringLiteral("I");
        ShareKey = v_pub_code() + QStringLiteral("^xxxxxx");
    } else {
        ShareMode = QStringLiteral("U");
        ShareKey = v_pub_code() + u'^' + GetToken(answer, 1);
    }
    editor()(this);
}

void TPBP0220F::btn_saveClick() {
    // Posts a row still being edited, so that the value typed last is among the rows the save
    // reads.
    if (qr_lines.state() != mw::DatasetState::Browse) qr_lines.post();
    view->clearFilters();
    if (qr_lines.isEmpty()) {
        ShowMsgBox(ct::noLines, MsgInformation);
        return;
    }
    // Customers are checked over all rows before books are. A hit puts the focus on the first such
    // row and ends the save before the user is asked.
    if (const int row = custorders::FirstUnmatched(qr_lines, true); row >= 0) {
        ShowMsgBox(ct::custUnmatched, MsgInformation);
        focusRow(row);
        return;
    }
    if (const int row = custorders::FirstUnmatched(qr_lines, false); row >= 0) {
        ShowMsgBox(ct::bookUnmatched, MsgInformation);
        focusRow(row);
        return;
    }
    if (!AskYes(ct::askSave)) return;
    custorders::SaveResult r;
    {
        const WorkingPopup working(WorkingPopup::WithBar);
        r = custorders::SaveOrderBook(DMF->Request1, v_pub_code(), cmb_comp_yn->currentData().toString(), qr_lines,
                                      LoginUserId, LoginGrpCode,
                                      [](int done, int total) { SetWorkingProgress(done, total); });
    }
    // A failed save has been rolled back whole and the rows stay in the grid, so a date, for
    // instance, can be corrected and the save repeated.
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation, r.detail);
        return;
    }
    ShowMsgBox(ct::saved, MsgInformation);
    // Emptying the rows after a good save keeps a second click from writing the same orders again.
    custorders::OpenLines(qr_lines);
}

void TPBP0220F::btn_excelClick() {
    if (qr_lines.isEmpty()) return;
    if (!AskYes(ct::askExcel)) return;
    UnboundGridToExcel(view);
}

DX_REGISTER_SCREEN(TPBP0220F)

} // namespace dx
