/*
 * Builds and runs the statement screen: a criteria panel above a slip list, with the lines of the
 * current slip below it. Opening fills the upper query, and each later change of its current row
 * starts a half-second timer that loads the lines, so quick scrolling does not query for every row
 * passed. What the user types or clicks in the list goes through the list model to the methods
 * that write to the server and then to the row. A mode number, 1000 for the criteria, 10 for the
 * slips and 20 for the lines, follows the keyboard focus and decides which buttons and keys work.
 * The line loader also returns to a remembered line after an edit, provided that the edit set its
 * flag before the reload.
 */
#include "outbound/printrun/printrunscreen.h"
#include "outbound/printrun/printruntexts.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/pattern/lookupfield.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "outbound/printrun/printrun.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

using pattern::FindRequest;
using pattern::LookupField;

namespace {

// Columns start without keyboard focus; buildGrids turns it on for the cells that need it.
grid::GridColumn col(const char* field, const QString& caption, int width, Qt::Alignment align = Qt::AlignLeft,
                     const QString& format = {}) {
    grid::GridColumn c = grid::MakeColumn(field, caption, width, align, format);
    c.focusing = false;
    return c;
}

// The check box governs how the value is drawn. Whether a click changes it is decided elsewhere,
// which is how JIP_YN and END_YN stay display-only.
grid::GridColumn check(const char* field, const QString& caption, int width) {
    grid::GridColumn c = col(field, caption, width, Qt::AlignHCenter);
    c.editor = grid::EditorKind::CheckBox;
    return c;
}

// Sets no mask itself: the date pattern is put on the dataset's fields in OpenSlipList, after the
// query is open.
grid::GridColumn masked(const char* field, const QString& caption, int width) {
    grid::GridColumn c = col(field, caption, width, Qt::AlignHCenter);
    return c;
}

// The tag is the button's right: 99 blocks it, as allowed() shows. A tag of 0 is not stored, and
// reading the missing property gives 0 again.
QToolButton* button(QWidget* parent, const char* name, const QString& caption, int tag) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (tag) b->setProperty("tag", tag);
    return b;
}

// Columns are recognised by field name and not by position, so their order can change without
// touching the handlers. The name is upper-cased because the comparisons use capitals.
QString fieldOf(const QAbstractItemModel* m, int column) {
    return m->headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper();
}

// The slip list over its dataset: the distribution date (and, while unlocked, the two class
// cells) can be typed, and the class cells show the names of their codes.
class SlipListModel : public QIdentityProxyModel {
public:
    SlipListModel(mw::Dataset* data, QObject* parent) : QIdentityProxyModel(parent), m_source(data) {
        setSourceModel(&m_source);
    }
    // Set by buildGrids. Returning false means the value was refused and the cell keeps its old
    // content.
    std::function<bool(int row, const QString& field, const QVariant& value)> typed;
    QMap<QString, QMap<QString, QString>> names; // field -> code -> name
    // Set together with the grid columns' own flags in setClassEditing; both have to agree.
    bool classEditing = false;

    // Only the displayed text is replaced. Other roles, editing among them, still get the stored
    // code, and a code without a known name is shown as it stands.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role == Qt::DisplayRole) {
            const auto n = names.find(fieldOf(this, index.column()));
            if (n != names.end()) return n->value(v.toString(), v.toString());
        }
        return v;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        const QString field = fieldOf(this, index.column());
        // The tick column is not included: it is switched by a click through ToggleTick and not by
        // an editor.
        if (field == u"INV_DATE" || (classEditing && (field == u"SAL_TYPE" || field == u"DELI_GUBUN")))
            f |= Qt::ItemIsEditable;
        return f;
    }
    // The value is not passed to the source model; the typed callback writes it to the dataset, or
    // refuses it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !typed) return false;
        if (!typed(index.row(), fieldOf(this, index.column()), value)) return false;
        // The whole row is announced as changed because one typed value can alter a second cell,
        // as SAL_TYPE does with DELI_GUBUN.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }

private:
    mw::DatasetModel m_source;
};

// Ties a grid to its query so that selecting a row also moves the query's current row. The query
// is held by reference and must live as long as the grid.
grid::Grid* makeGrid(QWidget* parent, const char* name, mw::Query& data, QAbstractItemModel* model,
                     const QList<grid::GridColumn>& columns) {
    auto* g = new grid::Grid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->view()->setModel(model);
    g->view()->setColumns(columns);
    g->view()->setFooterVisible(true);
    // Connected after setModel, since a view gets a new selection model with each model and an
    // earlier connection would listen to the old one.
    QObject::connect(g->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [&data](const QModelIndex& current) {
                         QModelIndex i = current;
                         // The view's index may belong to a proxy such as SlipListModel, so it is
                         // mapped down to the dataset's own model before its row number is used.
                         while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                             i = p->mapToSource(i);
                         // A move to the row that is already current is left out, so no needless
                         // row change starts another load of the lines.
                         if (i.isValid() && data.isOpen() && i.row() != data.currentRow()) data.moveTo(i.row());
                     });
    return g;
}

// A field name that matches no column adds nothing and raises no error, so a misspelt name shows
// up only as a missing sum.
void footer(QList<grid::GridColumn>& cols, const char* field, grid::SummaryKind kind, const QString& format) {
    for (auto& c : cols)
        if (c.fieldName == QLatin1String(field)) c.footer.append({kind, format, {}});
}

} // namespace

// The order of the steps matters: the menus attach to the views that buildGrids makes, the lookups
// are wired to the fields of buildCriteria, and the class names go into the list model.
TPBP0070F::TPBP0070F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PBP0070F"));
    // Closing destroys the screen, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("거래명세서 출력"));
    for (mw::Query* q : {&qr_main01, &qr_main02})
        if (DMF) q->setConnection(&DMF->Request1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildCriteria());
    buildGrids();
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(gr_main01);
    split->addWidget(gr_main02);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    buildMenus();
    wireLookups();
    if (CommonObj) CommonObj->SetDefaultGridStyle(gr_main02);

    // The timer is started only when it is not running, so a burst of moves does not push it back.
    // Moves at 0, 100 and 400 ms give one load at about 500 ms, for the row that is current by
    // then.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, Guard([this] { OpenSlipLines(); }));
    connect(&qr_main01, &mw::Dataset::currentRowChanged, this, [this] {
        // Set during the export of both grids, where waiting for the timer would pair a slip with
        // the lines of the one before it.
        if (m_directLines) {
            Guarded([this] { OpenSlipLines(); });
        } else if (!Timer1->isActive()) {
            Timer1->start();
        }
    });
    connect(&qr_main01, &mw::Dataset::rowChanged, this, [this] {
        // A row still being edited is left alone; the lines are reloaded once the dataset is back
        // in Browse.
        if (qr_main01.state() == mw::DatasetState::Browse && !Timer1->isActive()) Timer1->start();
    });

    const QDate today = ServerDay();
    dtm_fdate->setDate(today);
    dtm_tdate->setDate(today);
    // Each box gets an entry for all values in front. Index 0 is therefore the state without a
    // criterion, and OpenSlipList turns it into an empty value.
    for (const auto& [combo, type] : {std::pair{cmb_sal_type, "SAL_TYPE"}, {cmb_out_type, "OUT_TYPE"},
                                      {cmb_end_yn, "END_YN"}, {cmb_ord_type, "ORD_TYPE"},
                                      {cmb_deli_gubun, "DELI_GUBUN"}, {cmb_store_gb, "STORE_GB"}}) {
        if (DMF) FillLookupImageComboAll(QStringLiteral("전체"), QString::fromLatin1(type), combo);
        combo->setCurrentIndex(0);
    }
    // The warehouse starts at the user's own department. If the box has no entry for it, findData
    // gives -1 and nothing is selected; btn_openClick then asks for a warehouse before it queries.
    const int store = cmb_store_gb->findData(LoginDeptCode);
    cmb_store_gb->setCurrentIndex(store);
    if (DMF) {
        // The class cells show the names of their codes.
        auto* m = static_cast<SlipListModel*>(m_list);
        // The types carry the same names as the list's fields, so each can serve as the key in the
        // model's names map.
        for (const char* type : {"SAL_TYPE", "DELI_GUBUN"}) {
            mw::Query q(&DMF->Request1);
            q.setSql(QStringLiteral("SELECT LOOKUP_CODE, LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = :T ORDER BY LOOKUP_CODE"));
            q.addParam(QStringLiteral("T"), QString::fromLatin1(type));
            Guarded([&] {
                q.open();
                for (q.first(); !q.eof(); q.next())
                    m->names[QString::fromLatin1(type)][q.field(0).asString()] = q.field(1).asString();
            });
        }
    }
    // A local event loop instead of a sleep: painting and timers go on during the pause, while
    // keys and clicks are held back so that they cannot interfere with a running print. PrintRun
    // hands this function on to RunStatements.
    pause = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    // Single prints and runs both go through this member, so replacing it changes the output of
    // both.
    printSlip = [this](const QString& headerId, int writeCnt) { printOne(headerId, writeCnt); };
}

// Clicks are wired to the matching methods here, while the enabled state is set in UpdateButtons.
// Tags given here are the rights that those methods test.
QWidget* TPBP0070F::buildToolBar() {
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_open = button(ToolBar1, "btn_open", QStringLiteral("   열기   "), 0);
    btn_edit = button(ToolBar1, "btn_edit", QStringLiteral("비고수정"), 2);
    btn_delete = button(ToolBar1, "btn_delete", QStringLiteral("삭제"), 3);
    // Not shown to the user, but it must exist: EditSlipLine and ChangeSlipBook read its tag as
    // the right to edit lines.
    btn_delete->hide();
    btn_excel = button(ToolBar1, "btn_excel", QStringLiteral("엑셀"), 0);
    btn_print = button(ToolBar1, "btn_print", QStringLiteral("명세서출력"), 5);
    btn_print_all = button(ToolBar1, "btn_print_all", QStringLiteral("전체출력"), 5);
    btn_print_sel = button(ToolBar1, "btn_print_sel", QStringLiteral("선택출력"), 5);
    btn_upload = button(ToolBar1, "btn_upload", QStringLiteral("주문등록"), 0);
    btn_belko = button(ToolBar1, "btn_belko", QStringLiteral("벨코주문"), 0);
    btn_excelUpload = button(ToolBar1, "btn_excelUpload", QStringLiteral("엑셀주문"), 0);
    btn_prtsetup = button(ToolBar1, "btn_prtsetup", QStringLiteral("프린터설정"), 0);
    btn_EnaAll = button(ToolBar1, "btn_EnaAll", QStringLiteral("일괄검수"), 0);
    btn_close = button(ToolBar1, "btn_close", QStringLiteral("닫기"), 0);
    for (QToolButton* b : {btn_open, btn_edit, btn_delete, btn_excel, btn_print, btn_print_all, btn_print_sel, btn_upload,
                           btn_belko, btn_excelUpload, btn_prtsetup, btn_EnaAll, btn_close})
        bar->addWidget(b);
    bar->addStretch();
    connect(btn_open, &QToolButton::clicked, this, Guard([this] { btn_openClick(); }));
    connect(btn_edit, &QToolButton::clicked, this, Guard([this] { btn_editClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_print, &QToolButton::clicked, this, Guard([this] { btn_printClick(); }));
    connect(btn_print_all, &QToolButton::clicked, this, Guard([this] { PrintRun(false); }));
    connect(btn_print_sel, &QToolButton::clicked, this, Guard([this] { PrintRun(true); }));
    connect(btn_upload, &QToolButton::clicked, this, Guard([this] { OpenImport(ImportOrders); }));
    connect(btn_belko, &QToolButton::clicked, this, Guard([this] { OpenImport(ImportBelko); }));
    connect(btn_excelUpload, &QToolButton::clicked, this, Guard([this] { OpenImport(ImportWorkbook); }));
    connect(btn_prtsetup, &QToolButton::clicked, this, Guard([this] { btn_prtsetupClick(); }));
    connect(btn_EnaAll, &QToolButton::clicked, this, Guard([this] { btn_EnaAllClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { close(); });
    return ToolBar1;
}

QWidget* TPBP0070F::buildCriteria() {
    pnl_view = new QWidget(this);
    pnl_view->setObjectName(QStringLiteral("pnl_view"));
    auto* g = new QGridLayout(pnl_view);
    g->setContentsMargins(4, 2, 4, 2);
    // Each criteria field gets its name and this screen as event filter; a field added without it
    // would neither switch the mode to 1000 on focus nor open the list on Enter.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        w->installEventFilter(this);
        return w;
    };
    dtm_fdate = named(new QDateEdit(pnl_view), "dtm_fdate");
    dtm_tdate = named(new QDateEdit(pnl_view), "dtm_tdate");
    for (QDateEdit* d : {dtm_fdate, dtm_tdate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    chk_deli = named(new QCheckBox(QStringLiteral("배본일자 적용"), pnl_view), "chk_deli");
    // Label and field share one panel, so that showEvent can hide both in one step for users tied
    // to a publisher.
    pn_pub_name = new QWidget(pnl_view);
    auto* pl = new QHBoxLayout(pn_pub_name);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(QStringLiteral("출 판 사"), pn_pub_name));
    edt_pub_name = named(new LookupField(pn_pub_name), "edt_pub_name");
    pl->addWidget(edt_pub_name);
    edt_cust_name = named(new LookupField(pnl_view), "edt_cust_name");
    edt_TRX_NUM = named(new QLineEdit(pnl_view), "edt_TRX_NUM");
    edt_TRX_NUM->setMaxLength(4);
    chk_jip_yn = named(new QCheckBox(QStringLiteral("출력자료포함"), pnl_view), "chk_jip_yn");
    cmb_sal_type = named(new QComboBox(pnl_view), "cmb_sal_type");
    cmb_out_type = named(new QComboBox(pnl_view), "cmb_out_type");
    cmb_end_yn = named(new QComboBox(pnl_view), "cmb_end_yn");
    cmb_ord_type = named(new QComboBox(pnl_view), "cmb_ord_type");
    cmb_deli_gubun = named(new QComboBox(pnl_view), "cmb_deli_gubun");
    cmb_store_gb = named(new QComboBox(pnl_view), "cmb_store_gb");
    edt_book_Name = named(new LookupField(pnl_view), "edt_book_Name");
    chk_update = named(new QCheckBox(QStringLiteral("배본,배송 수정"), pnl_view), "chk_update");
    connect(chk_update, &QCheckBox::toggled, this, [this](bool on) { setClassEditing(on); });

    auto* range = new QHBoxLayout;
    range->addWidget(dtm_fdate);
    range->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    range->addWidget(dtm_tdate);
    int c = 0;
    // Places a label in column c and its field in the next one. c is captured by reference, so
    // each assignment below moves the following pairs: with c at 4 the label is in column 4 and
    // the field in 5.
    auto put = [&](int row, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, pnl_view), row, c);
        g->addWidget(w, row, c + 1);
    };
    g->addWidget(new QLabel(QStringLiteral("출고일자"), pnl_view), 0, 0);
    g->addLayout(range, 0, 1);
    g->addWidget(chk_deli, 1, 1);
    c = 2;
    g->addWidget(pn_pub_name, 0, 2, 1, 2);
    put(1, QStringLiteral("거래처"), edt_cust_name);
    c = 4;
    put(0, QStringLiteral("전표번호"), edt_TRX_NUM);
    g->addWidget(chk_jip_yn, 1, 5);
    c = 6;
    put(0, QStringLiteral("배본구분"), cmb_sal_type);
    put(1, QStringLiteral("출고구분"), cmb_out_type);
    c = 8;
    put(0, QStringLiteral("검수구분"), cmb_end_yn);
    put(1, QStringLiteral("주문구분"), cmb_ord_type);
    c = 10;
    put(0, QStringLiteral("배송구분"), cmb_deli_gubun);
    put(1, QStringLiteral("창고구분"), cmb_store_gb);
    c = 12;
    put(0, QStringLiteral("도서명"), edt_book_Name);
    g->addWidget(chk_update, 1, 13);
    g->setColumnStretch(14, 1);
    return pnl_view;
}

// Creates both grids with their columns, sums, edit rights and click handlers. The upper one goes
// through SlipListModel because its cells can be typed into; the lower one shows its dataset
// directly.
void TPBP0070F::buildGrids() {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    const QString qty = QStringLiteral(",0.;-,0."), box = QStringLiteral(",#.;-,#.");
    QList<grid::GridColumn> slips{
        masked("TRX_DATE", QStringLiteral("출고일자"), 85), col("TRX_NUM", QStringLiteral("전표번호"), 60, c),
        col("PUB_NAME", QStringLiteral(" 출판사"), 110), check("CHK_YN", QStringLiteral("선택"), 40),
        col("CUST_CODE", QStringLiteral("코드"), 70, c), col("CUST_NAME", QStringLiteral("거래처명"), 150),
        col("OUT_NAME", QStringLiteral("출고구분"), 70, c), col("TOT_QTY", QStringLiteral("합계부수"), 70, r, qty),
        col("HWAN_QTY", QStringLiteral("환산수량"), 70, r, qty), col("TOT_AMT", QStringLiteral("합계금액"), 90, r, qty),
        check("JIP_YN", QStringLiteral("명세서"), 50), check("END_YN", QStringLiteral("검수"), 45),
        col("ORD_NAME", QStringLiteral("주문구분"), 70, c), masked("INV_DATE", QStringLiteral("배본일자"), 85),
        masked("END_DATE", QStringLiteral("검수일자"), 85), col("END_TIME", QStringLiteral("검수시간"), 70, c),
        col("LUMP", QStringLiteral("덩이수"), 50, r, qty), col("PRT_CNT", QStringLiteral("출력건수"), 60, r),
        col("SAL_TYPE", QStringLiteral("배본구분"), 80), col("DELI_GUBUN", QStringLiteral("배송"), 70),
        col("COMMENTS", QStringLiteral("비고"), 160), col("DELI_BOXNUM1", QStringLiteral("대"), 40, r, box),
        col("DELI_BOXNUM2", QStringLiteral("중"), 40, r, box), col("DELI_BOXNUM3", QStringLiteral("소"), 40, r, box),
        col("DELI_BOXNUM4", QStringLiteral("극소"), 40, r, box), col("PUB_ORDNO", QStringLiteral("출판사주문번호"), 100),
        col("DELIVERY_NAME", QStringLiteral("수취인"), 80), col("DELIVERY_TEL", QStringLiteral("수취인연락처"), 100),
        col("DELIVERY_HP", QStringLiteral("수취인핸드폰"), 100), col("DELIVERY_POST", QStringLiteral("우편번호"), 60, c),
        col("DELIVERY_ADDR", QStringLiteral("주소"), 220), col("HEADER_ID", QStringLiteral("HEADER_ID"), 10)};
    // Hides HEADER_ID, which therefore has to stay the last entry; a column added behind it would
    // be hidden in its place.
    slips.last().visible = false;
    for (auto& s : slips) {
        const QString f = s.fieldName;
        // The two class columns are not listed here, as they become editable only through the
        // check box of the criteria panel.
        if (f == u"CHK_YN" || f == u"INV_DATE") s.editing = true;
        if (f == u"INV_DATE") s.editorStyle = gridStyles().cx_edit;
        // Besides the editable cells these are the ones with a double-click action, so the user
        // can reach them and see them marked.
        if (f == u"CHK_YN" || f == u"INV_DATE" || f == u"PUB_NAME" || f == u"CUST_NAME" || f == u"END_YN")
            s.focusing = true;
    }
    footer(slips, "TRX_DATE", SummaryKind::Count, QStringLiteral("[ ,0 ]건"));
    for (const char* f : {"TOT_QTY", "HWAN_QTY", "TOT_AMT", "LUMP", "DELI_BOXNUM1", "DELI_BOXNUM2", "DELI_BOXNUM3", "DELI_BOXNUM4"})
        footer(slips, f, SummaryKind::Sum, QStringLiteral(",0"));
    auto* model = new SlipListModel(&qr_main01, this);
    // Connects typing in the list with the server: the model passes row, field and value, and
    // CellTyped decides whether they are taken.
    model->typed = [this](int row, const QString& field, const QVariant& v) { return CellTyped(row, field, v); };
    m_list = model;
    gr_main01 = makeGrid(this, "gr_main01", qr_main01, model, slips);
    view01()->setEditingAllowed(true);
    // The cells with a double-click of their own are marked in the focused row.
    view01()->setCellStyle([this](int, int column, bool focusedRow) -> const grid::CellStyle* {
        if (!focusedRow) return nullptr;
        const QString f = view01()->column(column).fieldName;
        return f == u"PUB_NAME" || f == u"CUST_NAME" || f == u"END_YN" ? &gridStyles().cx_priceback : nullptr;
    });

    QList<grid::GridColumn> lines{
        col("LINE_NUM", QStringLiteral("순번"), 45, c), col("BAR_CODE", QStringLiteral("바코드"), 110, c),
        col("BOOK_NAME", QStringLiteral(" 도서명"), 240), col("PRICE", QStringLiteral("정가"), 70, r, qty),
        col("QTY", QStringLiteral("부수"), 60, r, qty), col("HQTY", QStringLiteral("환산수량"), 70, r, qty),
        col("OUT_RATE", QStringLiteral("출고율"), 60, r, QStringLiteral("0.00")), col("AMT", QStringLiteral("금액"), 90, r, qty),
        col("RELE_LOC", QStringLiteral("출고랙"), 70, c), col("KEEP_LOC", QStringLiteral("보관랙"), 70, c),
        col("BIGO", QStringLiteral("비고사항"), 140), col("QTY_A", QStringLiteral("정품재고"), 70, r, qty),
        col("QTY_B", QStringLiteral("반품재고"), 70, r, qty), col("QTY_D", QStringLiteral("재생불가"), 70, r, qty)};
    // Cells can be focused but not edited; changes to a line go through the context menu, where
    // the slip's status is checked first.
    for (auto& l : lines) l.focusing = true;
    footer(lines, "LINE_NUM", SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    for (const char* f : {"QTY", "HQTY", "AMT"}) footer(lines, f, SummaryKind::Sum, QStringLiteral(",0"));
    gr_main02 = makeGrid(this, "gr_main02", qr_main02, new mw::DatasetModel(&qr_main02, this), lines);
    // Needed for the modes 10 and 20 and for the Escape and F7 keys, which eventFilter handles.
    for (grid::GridView* v : {view01(), view02()}) v->installEventFilter(this);
    // A single click anywhere in the tick cell switches it, with no editor opened.
    connect(view01(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (fieldOf(i.model(), i.column()) == u"CHK_YN") Guarded([this, i] { ToggleTick(i.row()); });
    });
    // The field name is taken before the guarded part, so the handler does not depend on the index
    // once a dialog or message is open.
    connect(view01(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        const QString f = fieldOf(i.model(), i.column());
        Guarded([this, f] {
            // Without a current slip current() gives an empty text, and a double-click then does
            // nothing.
            if (current("PUB_CODE").isEmpty()) return;
            if (f == u"PUB_NAME") ShowPublisherInfo();
            else if (f == u"CUST_NAME") ShowPartnerInfo();
            else if (f == u"END_YN") InspectCurrent();
        });
    });
}

// The upper menu changes the state of a slip, the lower one its lines. The entries stay enabled
// whatever the slip's status; the called methods check it on the server and give the reason for a
// refusal.
void TPBP0070F::buildMenus() {
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("명세서 취소"));
    a1 = PopupMenu1->addAction(QStringLiteral("명세서 확정"));
    N2 = PopupMenu1->addAction(QStringLiteral("검수 취소"));
    PopupMenu2 = new QMenu(this);
    T1 = PopupMenu2->addAction(QStringLiteral("삭제"));
    N7 = PopupMenu2->addAction(QStringLiteral("전체삭제"));
    N3 = PopupMenu2->addAction(QStringLiteral("부수 수정"));
    N4 = PopupMenu2->addAction(QStringLiteral("도서 변경"));
    N5 = PopupMenu2->addAction(QStringLiteral("도서 추가"));
    N6 = PopupMenu2->addAction(QStringLiteral("출고율 변경"));
    N8 = PopupMenu2->addAction(QStringLiteral("출고율 일괄변경"));
    const std::pair<QAction*, const char*> names[] = {{N1, "N1"}, {a1, "a1"}, {N2, "N2"}, {T1, "T1"}, {N7, "N7"},
                                                      {N3, "N3"}, {N4, "N4"}, {N5, "N5"}, {N6, "N6"}, {N8, "N8"}};
    for (const auto& [a, n] : names) a->setObjectName(QString::fromLatin1(n));
    connect(N1, &QAction::triggered, this, Guard([this] { SetStatement(QStringLiteral("N")); }));
    connect(a1, &QAction::triggered, this, Guard([this] { SetStatement(QStringLiteral("Y")); }));
    connect(N2, &QAction::triggered, this, Guard([this] { CancelInspection(); }));
    // The letters passed on are the values of LineAction: D for the line, X for the slip, U for
    // copies, R for one rate and A for the rates of all lines.
    connect(T1, &QAction::triggered, this, Guard([this] { EditSlipLine(u'D'); }));
    connect(N7, &QAction::triggered, this, Guard([this] { EditSlipLine(u'X'); }));
    connect(N3, &QAction::triggered, this, Guard([this] { EditSlipLine(u'U'); }));
    connect(N6, &QAction::triggered, this, Guard([this] { EditSlipLine(u'R'); }));
    connect(N8, &QAction::triggered, this, Guard([this] { EditSlipLine(u'A'); }));
    // Here "U" means changing the book of a line, unlike the "U" of EditSlipLine, which changes
    // the copies; the two methods read their letters separately.
    connect(N4, &QAction::triggered, this, Guard([this] { ChangeSlipBook(QStringLiteral("U")); }));
    connect(N5, &QAction::triggered, this, Guard([this] { ChangeSlipBook(QStringLiteral("I")); }));
    for (auto [view, menu] : {std::pair{view01(), PopupMenu1}, {view02(), PopupMenu2}}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position reported by a scrolling view is relative to its viewport, so it is mapped
        // from there; from the view itself the menu would be off by the height of the header.
        connect(view, &QWidget::customContextMenuRequested, this,
                [view, menu](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
    }
}

void TPBP0070F::wireLookups() {
    docbase::WirePublisherLookup(edt_pub_name);
    // The publisher is asked for at the time of the lookup, so a later change of the publisher
    // field is followed.
    docbase::WirePartnerLookup(edt_cust_name, [this] { return edt_pub_name->code(); });
    // Removes what the wiring attached to the button, so that the check for a chosen publisher
    // comes first. The new handler must therefore open the lookup itself.
    edt_cust_name->button()->disconnect();
    connect(edt_cust_name->button(), &QToolButton::clicked, this, Guard([this] {
                if (edt_pub_name->code().isEmpty()) {
                    ShowMsgBox(commontexts::choosePublisherDot, MsgInformation);
                    // For a user tied to one publisher the field is hidden and cannot take the
                    // focus.
                    if (!pn_pub_name->isHidden()) edt_pub_name->edit()->setFocus();
                    return;
                }
                edt_cust_name->openLookup();
            }));
    edt_book_Name->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("GOOD_MST_VIEW");
        r.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                               " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
                               " WHERE GRP_CODE = :GRP_CODE AND USE_YN = 'Y'"
                               " AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%') ORDER BY BOOK_NAME");
        r.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^QTY_A");
        r.caption = QStringLiteral("도서조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^BOOK_NAME");
        // Typed text is upper-cased and stripped of spaces, as the query does with BOOK_NAME, so
        // "deep sea" looks for "DEEPSEA" and finds the title however it is spaced. The values
        // stand in the order of paramNames, and paramCount has to match both.
        r.paramValues = LoginGrpCode + u'^' + typed.trimmed().toUpper().remove(u' ');
        r.paramCount = 2;
        return r;
    });
    // The first function gives the name for a code, the second the code for an exact name; both
    // search only within the user's group.
    edt_book_Name->setResolvers(
        [](const QString& code) {
            return outbound::printrun::BookNameOf(LoginGrpCode, code);
        },
        [](const QString& name) { return outbound::printrun::BookCodeOf(LoginGrpCode, name); });
}

grid::GridView* TPBP0070F::view01() const {
    return gr_main01->view();
}
grid::GridView* TPBP0070F::view02() const {
    return gr_main02->view();
}

// The part below the m_shown test runs once; showing the screen again keeps the criteria the user
// has set.
void TPBP0070F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // The user's own publisher is filled in first and cleared again for a distribution user, who
    // picks one freely. For the others the panel is hidden but keeps the code, which the partner
    // lookup needs.
    edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
    if (LoginDistYn != u"Y") {
        pn_pub_name->hide();
        const int i = view01()->columnIndex(QStringLiteral("PUB_NAME"));
        if (i >= 0) {
            // column() is changed as a copy and handed back with setColumn, which makes the view
            // take it over.
            grid::GridColumn c = view01()->column(i);
            c.visible = false;
            view01()->setColumn(i, c);
        }
    } else {
        edt_pub_name->setCodeAndText({}, {});
    }
    // Other users keep the warehouse chosen in the constructor.
    cmb_store_gb->setEnabled(LoginSupYn == u"Y");
    Guarded([this] {
        // Read once and kept for all statements printed from this screen, so a run does not query
        // them for each slip.
        const auto msgs = outbound::printrun::ReadSlipMessages(LoginGrpCode);
        v_slip_msg = msgs.first;
        v_slip_msg2 = msgs.second;
    });
    setMode(1000);
    dtm_fdate->setFocus();
}

// Turns focus changes into modes and handles the keys that depend on them. Returning true keeps a
// key from the widget it was meant for.
bool TPBP0070F::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && w) {
        if (w == view01() || w == view02()) {
            // Before the first query the grids have nothing to offer, so the focus goes back to
            // the first date. This is put off until the event loop runs again, because the focus
            // change to the grid is still under way here.
            if (!Search_chk) {
                QTimer::singleShot(0, dtm_fdate, [this] { dtm_fdate->setFocus(); });
                return false;
            }
            setMode(w == view01() ? 10 : 20);
        } else if (pnl_view->isAncestorOf(w)) {
            setMode(1000);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter opens the list from the criteria fields only; in the grids the key keeps its
        // normal effect.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && _mode == 1000) {
            Guarded([this] { btn_openClick(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Escape goes back one step, from the lines to the slips or from the slips to the
            // dates. The test for 10 has to come first: focusing the upper grid sets _mode to 10
            // at once, and with the tests swapped one key press would run through to the dates.
            if (_mode == 10) dtm_fdate->setFocus();
            if (_mode == 20) view01()->setFocus();
            return _mode == 10 || _mode == 20;
        }
        // Follows the button's state, so the key cannot export a list for which the button is
        // disabled.
        if (k->key() == Qt::Key_F7 && (_mode == 10 || _mode == 20) && btn_excel->isEnabled()) {
            Guarded([this] { btn_excelClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPBP0070F::setMode(int mode) {
    _mode = mode;
    UpdateButtons();
}

bool TPBP0070F::allowed(const QToolButton* b) const {
    return b->property("tag").toInt() != 99;
}

// Everything except close is switched off first and then enabled by mode, so an unknown mode
// leaves only close usable. With mode 10 and an empty slip list, open is the one button of the
// group that stays on.
void TPBP0070F::UpdateButtons() {
    const QList<QToolButton*> browse{btn_open, btn_excel, btn_print, btn_print_all, btn_print_sel, btn_edit};
    for (QToolButton* b : browse) b->setEnabled(false);
    btn_close->setEnabled(true);
    if (_mode == 1000) btn_open->setEnabled(allowed(btn_open));
    if (_mode == 10 || _mode == 20) {
        for (QToolButton* b : browse) b->setEnabled(allowed(b));
        // The grid with the focus decides: in mode 20 an empty line list also switches off
        // printing.
        mw::Query& active = _mode == 10 ? qr_main01 : qr_main02;
        if (active.isOpen() && active.isEmpty())
            for (QToolButton* b : {btn_excel, btn_print, btn_print_all, btn_print_sel, btn_edit}) b->setEnabled(false);
    }
}

// The model must report the cells as editable and the view's columns must allow editing and focus,
// so both are changed together.
void TPBP0070F::setClassEditing(bool on) {
    static_cast<SlipListModel*>(m_list)->classEditing = on;
    for (const char* f : {"SAL_TYPE", "DELI_GUBUN"}) {
        const int i = view01()->columnIndex(QString::fromLatin1(f));
        if (i < 0) continue;
        grid::GridColumn c = view01()->column(i);
        c.editing = on;
        c.focusing = on;
        view01()->setColumn(i, c);
    }
}

// Gives an empty text for a closed query, a missing row or an unknown field alike. Callers use an
// empty HEADER_ID as the sign that no slip is selected.
QString TPBP0070F::current(const char* field) const {
    if (!qr_main01.isOpen() || qr_main01.currentRow() < 0) return {};
    // findField is not callable on a const query; the cast is for reading only.
    auto& q = const_cast<mw::Query&>(qr_main01);
    mw::Field* f = q.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

QString TPBP0070F::currentLine(const char* field) const {
    if (!qr_main02.isOpen() || qr_main02.currentRow() < 0) return {};
    auto& q = const_cast<mw::Query&>(qr_main02);
    mw::Field* f = q.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

// Writes to the current row of the upper list, so the caller has to move there first. Fields and
// values are paired by position, and a field missing from the query is passed over. The edit ends
// with post, after which the lines may be loaded again.
void TPBP0070F::setRowValues(const QStringList& fields, const QVariantList& values) {
    qr_main01.edit();
    for (int i = 0; i < fields.size(); ++i)
        if (mw::Field* f = qr_main01.findField(fields[i])) f->setValue(values.value(i));
    qr_main01.post();
}

void TPBP0070F::btn_openClick() {
    if (btn_open->property("tag").toInt() == 99) {
        btn_open->setEnabled(false);
        return;
    }
    // Opening with Enter does not take the focus out of the field, so text typed there may not
    // have been turned into its code yet. The field holding the focus is rechecked before its code
    // is read.
    for (LookupField* f : {edt_pub_name, edt_cust_name, edt_book_Name})
        if (f->isAncestorOf(QApplication::focusWidget())) f->recheck();
    // Nothing selected is different from the entry for all warehouses: -1 stops here, 0 queries
    // without this criterion.
    if (cmb_store_gb->currentIndex() < 0) {
        ShowMsgBox(outbound::printrun::texts::chooseWarehouse, MsgInformation);
        return;
    }
    // Set before the query, because OpenSlipList focuses the upper grid and eventFilter would
    // otherwise send the focus back to the dates.
    Search_chk = true;
    const WorkingPopup working(WorkingPopup::NoBar);
    setMode(10);
    OpenSlipList();
}

void TPBP0070F::OpenSlipList() {
    outbound::printrun::Criteria c;
    c.fromDate = dtm_fdate->date().toString(QStringLiteral("yyyyMMdd"));
    c.toDate = dtm_tdate->date().toString(QStringLiteral("yyyyMMdd"));
    c.byInvDate = chk_deli->isChecked();
    c.grpCode = LoginGrpCode;
    // A user who is not a distribution user gets the login's own publisher whatever the field
    // holds, so the list cannot show other publishers' slips.
    c.pubCode = LoginDistYn == u"Y" ? edt_pub_name->code() : LoginPubCode;
    c.custCode = edt_cust_name->code();
    c.goodCode = edt_book_Name->code();
    // The first entry and an empty selection both mean no criterion.
    auto v = [](QComboBox* b) { return b->currentIndex() <= 0 ? QString() : b->currentData().toString(); };
    c.salType = v(cmb_sal_type);
    c.ordType = v(cmb_ord_type);
    c.endYn = v(cmb_end_yn);
    c.outType = v(cmb_out_type);
    c.deliGubun = v(cmb_deli_gubun);
    c.storeGb = v(cmb_store_gb);
    c.includePrinted = chk_jip_yn->isChecked();
    c.trxNum = edt_TRX_NUM->text();
    const mw::SqlRequest r = outbound::printrun::SlipListSql(c);
    // The query is closed and its old parameters are cleared before the new ones are added, so no
    // value of the previous search stays behind.
    qr_main01.close();
    qr_main01.setSql(r.lines);
    qr_main01.clearParams();
    for (const auto& p : r.params) qr_main01.addParam(p.first, p.second);
    qr_main01.open();
    // Dates are held as eight digits and shown with dashes; this is done after open, on the fields
    // of the result. CellTyped takes the dashes out again.
    for (const char* f : {"TRX_DATE", "INV_DATE", "END_DATE"})
        if (mw::Field* field = qr_main01.findField(QString::fromLatin1(f)))
            SetFieldFormat(qr_main01, field->name(), QStringLiteral("9999-99-99;0;_"));
    qr_main01.first();
    SetEmptyGridLook(view01()->model(), view01());
    view01()->setFocus();
    setMode(10);
    // Loads the lines of the first slip at once instead of waiting for the timer that the row
    // change may have started.
    OpenSlipLines();
}

// Loads the lines of whichever slip is current now. With an empty list the three keys are empty
// texts, and the query still runs, so lines of an earlier slip do not stay on display.
void TPBP0070F::OpenSlipLines() {
    // A pending timer would only load the same lines a second time.
    Timer1->stop();
    const mw::SqlRequest r =
        outbound::printrun::SlipLinesSql(current("PUB_CODE"), current("TRX_DATE"), current("TRX_NUM"));
    qr_main02.close();
    qr_main02.setSql(r.lines);
    qr_main02.clearParams();
    for (const auto& p : r.params) qr_main02.addParam(p.first, p.second);
    qr_main02.open();
    SetEmptyGridLook(view02()->model(), view02());
    // After an edit the cursor goes back to the line in v_line_num; without this the reload would
    // lose the user's place. The flag is cleared first, so it holds for one load, and later moves
    // between slips do not look for that number.
    if (qty_update) {
        qty_update = false;
        LocateRecord(qr_main02, QStringLiteral("LINE_NUM"), v_line_num, 1);
        view02()->setCurrentIndex(view02()->model()->index(qr_main02.currentRow(), 0));
    }
    UpdateButtons();
}

// Saved orders may be new slips, so the list is queried again with the criteria as they stand.
void TPBP0070F::ImportSaved() {
    btn_openClick();
}

void TPBP0070F::OpenImport(int which) {
    // Indexed by the import constants, so the names have to stay in the order of those values; the
    // range test below keeps other numbers out.
    static const char* const classes[] = {"TPBP0072F", "TPBP0073F", "TPBP0076F"};
    if (which < ImportOrders || which > ImportWorkbook) return;
    // The dialog gets the user's own publisher, or an empty text for a distribution user, who is
    // not tied to one.
    const QString held = LoginDistYn == u"Y" ? QString() : LoginPubCode;
    const QString className = QString::fromLatin1(classes[which]);
    // A set runImport replaces the registered dialog. Either way the list is reloaded only on
    // mrOk.
    const int result = runImport ? runImport(className, held) : RunRegisteredDialog(className, this, held);
    if (result == mrOk) ImportSaved();
}

DX_REGISTER_SCREEN(TPBP0070F)

} // namespace dx
