#include "bases/docscreen/docscreen.h"

#include "bases/docscreen/lookupwiring.h"
#include "core/screenrights.h"

#include "bases/docscreen/doctexts.h"
#include "bases/pattern/keypreview.h"
#include "bases/pattern/listscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/manuallink.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/datafind.h"
#include "dialogs/datamulti.h"
#include "dialogs/gridchoicedialog.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/storedproc.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::docbase {

using pattern::FindRequest;
using pattern::LookupField;

// ---- the look-ups ----------------------------------------------------------------------------

namespace {

DocDialogs realDialogs() {
    DocDialogs d;
    d.find = [](const FindRequest& r) {
        return ShowFindDialog(r.fcId, r.sql, r.returnFields, r.caption, r.mode, r.paramNames, r.paramValues,
                              r.paramCount);
    };
    d.multi = [](const QString& sql, const QString& names, const QString& values, int count) {
        return ShowMultiDialog(QStringLiteral("GOOD_MST_VIEW_M"), sql, QStringLiteral("도서조회"),
                               QStringLiteral("QTY"), QStringLiteral("Y"), QStringLiteral("R"), names, values,
                               count);
    };
    return d;
}

DocDialogs& dialogsInForce() {
    static DocDialogs d = realDialogs();
    return d;
}

bool inside(const QWidget* area, const QWidget* w) {
    return w && (w == area || area->isAncestorOf(w));
}

QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption, const QString& hint, int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    b->setProperty("tag", tag);
    bar->layout()->addWidget(b);
    return b;
}

int tagOf(const QObject* o) {
    return o->property("tag").toInt();
}

QString ymd(const QDateEdit* e) {
    return e->date().toString(QStringLiteral("yyyyMMdd"));
}

QString numberText(double v, int decimals) {
    return QLocale::c().toString(v, 'f', decimals);
}

} // namespace

DocDialogs& Dialogs() {
    return dialogsInForce();
}
void SetDialogs(DocDialogs dialogs) {
    dialogsInForce() = std::move(dialogs);
}
void ResetDialogs() {
    dialogsInForce() = realDialogs();
}

std::optional<StockFigures> ReadStock(const QString& locGu, const QString& pubCode, const QString& goodCode,
                                      double price) {
    if (!DMF || goodCode.isEmpty()) return std::nullopt;
    mw::Query& q = DMF->qr_temp;
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(QStringLiteral("SELECT QTY_A, QTY_RSV, QTY_REM, QTY_B, QTY_D FROM "
                            "PKG_CURR_STOCK.FUN_CURR_STOCK(:LOC_GU, :PUB_CODE, :GOOD_CODE, :PRICE)"));
    q.addParam(QStringLiteral("LOC_GU"), locGu);
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.addParam(QStringLiteral("GOOD_CODE"), goodCode);
    q.addParam(QStringLiteral("PRICE"), price);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    StockFigures s;
    s.qtyA = q.field(0).asFloat();
    s.qtyRsv = q.field(1).asFloat();
    s.qtyRem = q.field(2).asFloat();
    s.qtyB = q.field(3).asFloat();
    s.qtyD = q.field(4).asFloat();
    return s;
}

// ---- the grids' model: masks, and the tick boxes of the header list ----------------------------

class DocModel : public QIdentityProxyModel, public ColumnTotals {
public:
    DocModel(mw::Dataset* data, QObject* parent) : QIdentityProxyModel(parent), m_data(data), m_source(data) {
        setSourceModel(&m_source);
    }
    QHash<QString, QString> masks;
    QString checkField; // the one field the user may change, locally
    std::function<bool()> tickAllowed; // of the current row, once it holds the tick

    QString fieldOf(int column) const {
        return QIdentityProxyModel::headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || masks.isEmpty()) return v;
        const auto it = masks.constFind(fieldOf(index.column()));
        return it == masks.constEnd() ? v : QVariant(pattern::ApplyTextMask(*it, v.toString()));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (!checkField.isEmpty() && fieldOf(index.column()) == checkField) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || checkField.isEmpty() || fieldOf(index.column()) != checkField) return false;
        // The tick stays in the client; it is never written anywhere.
        if (m_data->currentRow() != index.row()) m_data->moveTo(index.row());
        m_data->edit();
        m_data->fieldByName(checkField).setValue(value);
        if (value.toString() == u"Y" && tickAllowed && !tickAllowed())
            m_data->fieldByName(checkField).setValue(QStringLiteral("N"));
        m_data->post();
        emit dataChanged(index, index);
        return true;
    }
    // Rows and columns are the dataset's own, and the masks change only the display texts.
    bool addColumnTotal(int column, long double& sum, qint64& values) const override {
        return m_source.addColumnTotal(column, sum, values);
    }

private:
    mw::Dataset* m_data;
    mw::DatasetModel m_source;
};

// ---- construction --------------------------------------------------------------------------------

TDocScreen::TDocScreen(DocFamily family, QWidget* parent) : QWidget(parent), m_family(std::move(family)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_family.screenCaption);
    if (DMF) {
        qr_main01.setConnection(&DMF->Request1);
        qr_main02.setConnection(&DMF->Request1);
    }
    buildToolbar();
    buildCriteria();
    buildLists();
    buildEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(pnl_view);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(gr_main01);
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(pnl_entry);
    lowerLayout->addWidget(gr_main02, 1);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, Guard([this] { Timer1Timer(); }));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, Guard([this] { Timer2Timer(); }));

    qr_main02.setBeforePost([this](mw::Dataset& d) {
        if (d.state() == mw::DatasetState::Insert) {
            const DocKey k = currentKey();
            d.fieldByName(QStringLiteral("HEADER_ID")).setValue(k.headerId);
            d.fieldByName(m_family.dateColumn).setValue(k.date);
            d.fieldByName(m_family.numColumn).setValue(k.num);
            d.fieldByName(QStringLiteral("PUB_CODE")).setValue(k.pubCode);
            d.fieldByName(QStringLiteral("CANCEL_YN")).setValue(QStringLiteral("N"));
            d.fieldByName(QStringLiteral("LINE_NUM")).setValue(NextLineNum(k.headerId));
            d.fieldByName(QStringLiteral("CRE_EMP")).setValue(LoginUserId);
            if (mw::Field* g = d.findField(QStringLiteral("GRADE"))) g->setValue(QStringLiteral("A"));
            if (mw::Field* j = d.findField(QStringLiteral("JOB_GB"))) j->setValue(QStringLiteral("1"));
        }
        d.fieldByName(QStringLiteral("MOD_EMP")).setValue(LoginUserId);
        if (mw::Field* u = d.findField(QStringLiteral("USER_NAME"))) u->setValue(LoginUserName);
        BeforeLinePost();
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || now->window() != window() || inEntry()) return;
        if (inside(pnl_view, now) && !inside(pnl_view, old)) {
            setMode(1000);
        } else if (inside(view01, now) && !inside(view01, old)) {
            if (!Search_chk) {
                edt_fdate->setFocus();
                return;
            }
            setMode(10);
        } else if (inside(view02, now) && !inside(view02, old)) {
            if (!Search_chk) {
                edt_fdate->setFocus();
                return;
            }
            setMode(20);
        }
    });
    m_keys = new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        bool acted = false;
        Guarded([&] { acted = formKeyDown(e); });
        return acted;
    });
}

TDocScreen::~TDocScreen() {
    Timer1->stop();
    Timer2->stop();
    view01->setModel(nullptr);
    view02->setModel(nullptr);
}

void TDocScreen::buildToolbar() {
    namespace t = texts;
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_open = makeButton(ToolBar1, "btn_open", t::btnOpen, QStringLiteral("Enter"), 0);
    btn_ins = makeButton(ToolBar1, "btn_ins", t::btnIns, QStringLiteral("Insert"), 1);
    btn_edit = makeButton(ToolBar1, "btn_edit", t::btnEdit, QStringLiteral("BackSpace"), 2);
    btn_del = makeButton(ToolBar1, "btn_del", t::btnDel, QStringLiteral("Delete"), 3);
    btn_post = makeButton(ToolBar1, "btn_post", t::btnPost, QStringLiteral("Enter"), 0);
    btn_cancel = makeButton(ToolBar1, "btn_cancel", t::btnCancel, {}, 0);
    btn_excel = makeButton(ToolBar1, "btn_excel", t::btnExcel, QStringLiteral("F7"), 0);
    btn_print = makeButton(ToolBar1, "btn_print", t::btnPrint, QStringLiteral("F9"), 5);
    btn_copy = makeButton(ToolBar1, "btn_copy", t::btnCopy, {}, 1);
    btn_select = makeButton(ToolBar1, "btn_select", t::btnSelect, {}, 0);
    btn_allconf = makeButton(ToolBar1, "btn_allconf", t::btnAllConf, {}, 0);
    btn_close = makeButton(ToolBar1, "btn_close", t::btnClose, {}, 0);
    bar->addStretch();
    connect(btn_open, &QToolButton::clicked, this, Guard([this] { btn_openClick(); }));
    connect(btn_ins, &QToolButton::clicked, this, Guard([this] { btn_insClick(); }));
    connect(btn_edit, &QToolButton::clicked, this, Guard([this] { btn_editClick(); }));
    connect(btn_del, &QToolButton::clicked, this, Guard([this] { btn_delClick(); }));
    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_cancel, &QToolButton::clicked, this, Guard([this] { btn_cancelClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_print, &QToolButton::clicked, this, Guard([this] { PrintDocument(); }));
    connect(btn_copy, &QToolButton::clicked, this, Guard([this] { CopyDocument(); }));
    connect(btn_select, &QToolButton::clicked, this, Guard([this] { btn_selectClick(); }));
    connect(btn_allconf, &QToolButton::clicked, this, Guard([this] { btn_allconfClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] {
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->close();
        else
            close();
    });
}

void TDocScreen::buildCriteria() {
    pnl_view = new QWidget(this);
    pnl_view->setObjectName(QStringLiteral("pnl_view"));
    auto* g = new QGridLayout(pnl_view);
    g->setContentsMargins(4, 2, 4, 2);
    auto dateEdit = [this](const char* name) {
        auto* e = new QDateEdit(pnl_view);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setDate(QDate::currentDate());
        return e;
    };
    edt_fdate = dateEdit("edt_fdate");
    edt_tdate = dateEdit("edt_tdate");
    g->addWidget(new QLabel(m_family.dateCaption, pnl_view), 0, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(edt_fdate);
    dates->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    dates->addWidget(edt_tdate);
    g->addLayout(dates, 0, 1);

    pn_pub_name = new QWidget(pnl_view);
    pn_pub_name->setObjectName(QStringLiteral("pn_pub_name"));
    auto* pl = new QHBoxLayout(pn_pub_name);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(texts::publisher, pn_pub_name));
    edt_pub_name = new LookupField(pn_pub_name);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    pl->addWidget(edt_pub_name);
    g->addWidget(pn_pub_name, 1, 0, 1, 2);

    cmb_in_gb = new QComboBox(pnl_view);
    cmb_in_gb->setObjectName(QStringLiteral("cmb_in_gb"));
    g->addWidget(new QLabel(m_family.warehouseCaption, pnl_view), 0, 2);
    g->addWidget(cmb_in_gb, 0, 3);
    int col = 4, row = 0;
    for (const CriterionCombo& c : m_family.criteria) {
        auto* combo = new QComboBox(pnl_view);
        combo->setObjectName(c.objectName);
        criteriaCombos.insert(c.column, combo);
        g->addWidget(new QLabel(c.caption, pnl_view), row, col);
        g->addWidget(combo, row, col + 1);
        if (++row == 2) {
            row = 0;
            col += 2;
        }
    }
    edt_cust_name = new LookupField(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    lbl_cust_name = new QLabel(texts::partner, pnl_view);
    g->addWidget(lbl_cust_name, 1, 2);
    g->addWidget(edt_cust_name, 1, 3);
    lbl_cust_name->setVisible(m_family.partnerCriterion);
    edt_cust_name->setVisible(m_family.partnerCriterion);

    LinkLabel1 = new QLabel(pnl_view);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setText(QStringLiteral("사용설명서"));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setVisible(false);
    LinkLabel1->setProperty("tag", 7);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] {
        if (!m_manualFile.isEmpty() && pattern::IsOpenableManual(m_manualFile))
            pattern::PatternServices().openDocument(m_manualFile);
    });
    g->addWidget(LinkLabel1, 0, col + 2);
    g->setColumnStretch(col + 3, 1);
    wireLookups();
}

grid::GridColumn DocColumn(const char* field, const QString& caption, int width, Qt::Alignment align,
                           const QString& format, grid::SummaryKind footer, const QString& footerFormat) {
    grid::GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    c.alignment = align | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.displayFormat = format;
    if (footer != grid::SummaryKind::None) c.footer.append({footer, footerFormat, {}});
    return c;
}

void TDocScreen::wireLookups() {
    WirePublisherLookup(edt_pub_name);
    WirePartnerLookup(edt_cust_name, [this] { return v_pub_code(); });
    // The partner look-up needs a publisher first.
    edt_cust_name->button()->disconnect();
    auto openCust = [this] {
        if (v_pub_code().isEmpty()) {
            ShowMsgBox(texts::choosePublisherDot, MsgInformation);
            if (!pn_pub_name->isHidden()) edt_pub_name->edit()->setFocus();
            return;
        }
        edt_cust_name->openLookup();
    };
    connect(edt_cust_name->button(), &QToolButton::clicked, this, Guard(openCust));
    edt_cust_name->edit()->installEventFilter(this);
    m_openCust = openCust;
}

void TDocScreen::buildLists() {
    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    view01 = gr_main01->view();
    view01->setObjectName(QStringLiteral("gr_main01DBTableView1"));
    m_model01 = new DocModel(&qr_main01, this);
    m_model01->checkField = QStringLiteral("CHK_YN");
    m_model01->tickAllowed = [this] { return HeaderTickAllowed(); };
    view01->setModel(m_model01);
    view01->setIndicatorWidth(20);
    view01->horizontalHeader()->setVisible(false);
    connect(view01->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                QModelIndex i = current;
                while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                    i = p->mapToSource(i);
                if (i.isValid() && qr_main01.isOpen() && i.row() != qr_main01.currentRow()) qr_main01.moveTo(i.row());
            });
    connect(&qr_main01, &mw::Dataset::currentRowChanged, this, [this] { headerRowChanged(); });
    connect(view01, &QTableView::doubleClicked, this, Guard([this](const QModelIndex& index) {
                QModelIndex i = index;
                while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                    i = p->mapToSource(i);
                HeaderDoubleClicked(m_model01->fieldOf(i.column()));
            }));

    gr_main02 = new grid::Grid(this);
    gr_main02->setObjectName(QStringLiteral("gr_main02"));
    view02 = gr_main02->view();
    view02->setObjectName(QStringLiteral("gr_main02DBTableView1"));
    m_model02 = new DocModel(&qr_main02, this);
    view02->setModel(m_model02);
    view02->setIndicatorWidth(20);
    view02->horizontalHeader()->setVisible(false);
    connect(view02->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                QModelIndex i = current;
                while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                    i = p->mapToSource(i);
                if (i.isValid() && qr_main02.isOpen() && qr_main02.state() == mw::DatasetState::Browse &&
                    i.row() != qr_main02.currentRow())
                    qr_main02.moveTo(i.row());
            });

    pm_header = new QMenu(this);
    pm_header->setObjectName(QStringLiteral("pm_header"));
    act_unconfirm = pm_header->addAction(texts::unconfirmCaption(m_family.stem));
    act_confirm = pm_header->addAction(texts::confirmCaption(m_family.stem));
    connect(act_confirm, &QAction::triggered, this, Guard([this] { ConfirmCurrent(QStringLiteral("Y")); }));
    connect(act_unconfirm, &QAction::triggered, this, Guard([this] { ConfirmCurrent(QStringLiteral("N")); }));
    for (const ExtraCommand& c : m_family.headerCommands) {
        QAction* a = pm_header->addAction(c.caption);
        a->setObjectName(c.objectName);
        connect(a, &QAction::triggered, this, Guard([run = c.run] { run(); }));
    }
    act_sel_unconfirm = pm_header->addAction(texts::selectedUnconfirmCaption(m_family.stem));
    connect(act_sel_unconfirm, &QAction::triggered, this, Guard([this] { SelectedUnconfirm(); }));
    view01->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view01, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pm_header->popup(view01->viewport()->mapToGlobal(p)); });

    pm_line = new QMenu(this);
    pm_line->setObjectName(QStringLiteral("pm_line"));
    for (const ExtraCommand& c : m_family.lineCommands) {
        QAction* a = pm_line->addAction(c.caption);
        a->setObjectName(c.objectName);
        connect(a, &QAction::triggered, this, Guard([run = c.run] { run(); }));
    }
    view02->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view02, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!pm_line->isEmpty()) pm_line->popup(view02->viewport()->mapToGlobal(p));
    });
}

void TDocScreen::buildEntry() {
    pnl_entry = new QFrame(this);
    pnl_entry->setObjectName(QStringLiteral("pnl_entry"));
    auto* g = new QGridLayout(pnl_entry);
    g->setContentsMargins(4, 2, 4, 2);
    g->addWidget(new QLabel(texts::bookSearch, pnl_entry), 0, 0);
    edt_barcode = new QLineEdit(pnl_entry);
    edt_barcode->setObjectName(QStringLiteral("edt_barcode"));
    g->addWidget(edt_barcode, 0, 1);
    lbl_book_name = new QLabel(pnl_entry);
    lbl_book_name->setObjectName(QStringLiteral("lbl_book_name"));
    g->addWidget(lbl_book_name, 0, 2, 1, 4);
    int col = 0;
    for (const LineField& f : m_family.lineFields) {
        auto* e = new QLineEdit(pnl_entry);
        e->setObjectName(f.objectName);
        e->setReadOnly(f.readOnly);
        if (f.readOnly) e->setFocusPolicy(Qt::NoFocus);
        if (f.decimals >= 0) e->setAlignment(Qt::AlignRight);
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        lineEdits.insert(f.column, e);
        g->addWidget(new QLabel(f.caption, pnl_entry), 1, col);
        g->addWidget(e, 1, col + 1);
        col += 2;
        e->installEventFilter(this);
    }
    auto* help = new QLabel(m_family.lineHelp, pnl_entry);
    help->setObjectName(QStringLiteral("lbl_help"));
    g->addWidget(help, 2, 0, 1, col);

    grp_stock = new QGroupBox(texts::stockGroup, pnl_entry);
    grp_stock->setObjectName(QStringLiteral("grp_stock"));
    auto* s = new QHBoxLayout(grp_stock);
    auto stockEdit = [this, s](const char* name, const QString& caption) {
        s->addWidget(new QLabel(caption, grp_stock));
        auto* e = new QLineEdit(grp_stock);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(70);
        s->addWidget(e);
        return e;
    };
    edt_qty_a = stockEdit("edt_qty_a", QStringLiteral("정품"));
    edt_qty_rsv = stockEdit("edt_qty_rsv", QStringLiteral("출고대기"));
    edt_qty_rem = stockEdit("edt_qty_rem", QStringLiteral("출고가능"));
    edt_qty_b = stockEdit("edt_qty_b", QStringLiteral("반품"));
    edt_qty_d = stockEdit("edt_qty_d", QStringLiteral("폐기예정"));
    g->addWidget(grp_stock, 0, col, 3, 1);
    g->setColumnStretch(col + 1, 1);
    grp_stock->setVisible(m_family.stockBox);
    pnl_entry->setVisible(false);
    edt_barcode->installEventFilter(this);
}

// ---- showing, modes and buttons ------------------------------------------------------------------

void TDocScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    Guarded([this] {
        if (DMF) {
            const QDate today = DMF->GetServerDate().date();
            edt_fdate->setDate(today);
            edt_tdate->setDate(today);
            if (m_family.warehouseAll)
                FillLookupImageComboAll(texts::all, QStringLiteral("IN_GB"), cmb_in_gb);
            else
                FillLookupImageCombo(QStringLiteral("IN_GB"), cmb_in_gb);
            for (const CriterionCombo& c : m_family.criteria) {
                QComboBox* combo = criteriaCombos.value(c.column);
                FillLookupImageComboAll(texts::all, c.lookupType, combo);
                combo->setCurrentIndex(0);
            }
        }
        const bool staff = LoginDistYn == u"Y";
        pn_pub_name->setVisible(staff);
        if (staff)
            edt_pub_name->setCodeAndText({}, {});
        else
            edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
        edt_pub_name->setValidated(true);
        bool locked = false;
        const QString wh = InitialWarehouse(&locked);
        const int i = cmb_in_gb->findData(wh);
        if (i >= 0) cmb_in_gb->setCurrentIndex(i);
        cmb_in_gb->setEnabled(!locked && WarehouseChoiceAllowed());
        applyColumns();
        FormShowMember();
        link_cnt = 0;
        Timer2->start();
        edt_fdate->setFocus();
        setMode(1000);
    });
}

QString TDocScreen::InitialWarehouse(bool* locked) const {
    *locked = false;
    return QStringLiteral("1");
}

void TDocScreen::applyColumns() {
    if (m_columnsApplied) return;
    m_columnsApplied = true;
    const QHash<QString, QString> masks = Masks();
    m_model01->masks = masks;
    m_model02->masks = masks;
    QList<grid::GridColumn> h = HeaderColumns(), l = LineColumns();
    view01->setColumns(h);
    view02->setColumns(l);
    view01->setFooterVisible(true);
    view02->setFooterVisible(true);
    view01->setEditingAllowed(true);
}

void TDocScreen::setMode(int mode) {
    _mode = mode;
    SetButtons();
}

void TDocScreen::SetButtons() {
    for (QToolButton* b : {btn_open, btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_excel, btn_print,
                           btn_copy, btn_select, btn_allconf})
        b->setEnabled(false);
    btn_close->setEnabled(true);
    pnl_entry->setVisible(false);
    pnl_view->setEnabled(true);
    gr_main01->setEnabled(true);
    gr_main02->setEnabled(true);
    const bool browse = browsing();
    if (_mode == 1000) btn_open->setEnabled(true);
    if (browse) {
        for (QToolButton* b : {btn_open, btn_ins, btn_edit, btn_del, btn_print})
            b->setEnabled(tagOf(b) != kMissingRightTag);
        btn_copy->setEnabled(tagOf(btn_ins) != kMissingRightTag && tagOf(btn_copy) != kMissingRightTag);
        btn_excel->setEnabled(true);
        btn_select->setEnabled(true);
        btn_allconf->setEnabled(true);
    }
    if (_mode != 1000 && _mode % 10 > 0) {
        btn_post->setEnabled(true);
        btn_cancel->setEnabled(true);
    }
    if (inEntry()) {
        btn_copy->setEnabled(false);
        btn_close->setEnabled(false);
        pnl_view->setEnabled(false);
        gr_main01->setEnabled(false);
        gr_main02->setEnabled(false);
        pnl_entry->setVisible(true);
    }
    const mw::Dataset& active = _mode == 20 ? static_cast<mw::Dataset&>(qr_main02) : qr_main01;
    if ((_mode == 10 || _mode == 20) && active.isOpen() && active.isEmpty())
        for (QToolButton* b : {btn_edit, btn_del, btn_excel, btn_print, btn_copy, btn_select, btn_allconf})
            b->setEnabled(false);
    SetMemberButtons();
    if (_mode == 20)
        view02->setFocus();
    else if (_mode % 10 == 2)
        edt_barcode->setFocus();
    else if (_mode % 10 == 3)
        if (QLineEdit* q = lineEdits.value(QStringLiteral("QTY"))) q->setFocus();
}

QString TDocScreen::v_pub_code() const {
    return edt_pub_name->code();
}
QString TDocScreen::v_cust_code() const {
    return edt_cust_name->text().isEmpty() ? QString() : edt_cust_name->code();
}

Criteria TDocScreen::criteria() const {
    Criteria c;
    c.fromDate = ymd(edt_fdate);
    c.toDate = ymd(edt_tdate);
    c.grpCode = LoginGrpCode;
    c.pubCode = v_pub_code();
    c.custCode = v_cust_code();
    c.inGb = cmb_in_gb->currentData().toString();
    for (auto it = criteriaCombos.constBegin(); it != criteriaCombos.constEnd(); ++it)
        c.combos.insert(it.key(), it.value()->currentData().toString());
    return c;
}

bool TDocScreen::hasCurrentHeader() const {
    return qr_main01.isOpen() && !qr_main01.isEmpty() && qr_main01.currentRow() >= 0;
}

DocKey TDocScreen::currentKey() const {
    DocKey k;
    if (!hasCurrentHeader()) return k;
    auto& q = const_cast<mw::Query&>(qr_main01);
    k.headerId = q.fieldByName(QStringLiteral("HEADER_ID")).asString();
    k.pubCode = q.fieldByName(QStringLiteral("PUB_CODE")).asString();
    k.date = q.fieldByName(m_family.dateColumn).asString();
    k.num = q.fieldByName(m_family.numColumn).asString();
    k.inGb = q.fieldByName(QStringLiteral("IN_GB")).asString();
    k.compYn = q.fieldByName(QStringLiteral("COMP_YN")).asString();
    return k;
}

void TDocScreen::focusHeaderList() {
    view01->setFocus();
    if (QApplication::focusWidget() != view01 && Search_chk) setMode(10);
}
void TDocScreen::focusLineList() {
    view02->setFocus();
    if (QApplication::focusWidget() != view02 && Search_chk) setMode(20);
}
void TDocScreen::focusCriteria() {
    edt_fdate->setFocus();
    if (QApplication::focusWidget() != edt_fdate) setMode(1000);
}

// ---- search and the lines ------------------------------------------------------------------------

void TDocScreen::btn_openClick() {
    if (tagOf(btn_open) == kMissingRightTag) {
        btn_open->setEnabled(false);
        return;
    }
    for (LookupField* f : {edt_pub_name, edt_cust_name})
        if (!f->validated()) f->recheck();
    Search_chk = true;
    m_onlyDocument = false;
    ShowWorking(QStringLiteral("N"));
    struct Hide {
        ~Hide() { HideWorking(); }
    } hide;
    _mode = 10;
    OpenList();
}

void TDocScreen::OpenList() {
    Timer1->stop();
    Criteria c = criteria();
    // Searched again in the line list right after a confirmation there: only that document.
    if (m_onlyDocument && _mode == 20 && qr_main02.isOpen() && !qr_main02.isEmpty() &&
        !lineValueText(m_family.dateColumn).isEmpty()) {
        c.onlyDate = lineValueText(m_family.dateColumn);
        c.onlyNum = lineValueText(m_family.numColumn);
    }
    m_onlyDocument = false;
    qr_main01.close();
    qr_main02.close();
    const mw::SqlRequest r = ListSql(c);
    qr_main01.clearSql();
    qr_main01.clearParams();
    qr_main01.setSql(r.lines);
    for (const auto& [n, v] : r.params)
        qr_main01.addParam(n, v);
    qr_main01.open();
    applyColumns();
    view01->horizontalHeader()->setVisible(true);
    view02->horizontalHeader()->setVisible(true);
    if (!qr_main01.isEmpty()) {
        qr_main01.first();
        view01->setFocusedRow(0);
    }
    SetEmptyGridLook(qr_main01.recordCount(), view01);
    OpenLines();
    focusHeaderList();
    SetButtons();
}

void TDocScreen::headerRowChanged() {
    if (m_immediateLines) {
        OpenLines();
        return;
    }
    if (!Timer1->isActive()) Timer1->start();
}

void TDocScreen::Timer1Timer() {
    Timer1->stop();
    OpenLines();
}

void TDocScreen::OpenLines() {
    qr_main02.close();
    if (!hasCurrentHeader()) {
        SetEmptyGridLook(0, view02);
        return;
    }
    const mw::SqlRequest r = LinesSql(currentKey());
    qr_main02.clearSql();
    qr_main02.clearParams();
    qr_main02.setSql(r.lines);
    for (const auto& [n, v] : r.params)
        qr_main02.addParam(n, v);
    qr_main02.open();
    for (const QString& f : LineDisplayFields())
        if (mw::Field* field = qr_main02.findField(f)) field->setTag(1);
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    if (qty_Update) {
        qty_Update = false;
        refocusLine(v_line_num);
    } else if (!qr_main02.isEmpty()) {
        qr_main02.first();
    }
}

void TDocScreen::refocusLine(const QString& lineNum) {
    if (!qr_main02.isOpen()) return;
    if (qr_main02.locate({QStringLiteral("LINE_NUM")}, {lineNum})) view02->setFocusedRow(qr_main02.currentRow());
}

void TDocScreen::locateHeader(const QString& pub, const QString& date, const QString& num) {
    if (!qr_main01.isOpen()) return;
    if (qr_main01.locate({QStringLiteral("PUB_CODE"), m_family.dateColumn, m_family.numColumn}, {pub, date, num}))
        view01->setFocusedRow(qr_main01.currentRow());
    Timer1->stop();
    OpenLines();
}

void TDocScreen::locateHeaderId(const QString& headerId) {
    if (!qr_main01.isOpen()) return;
    if (qr_main01.locate({QStringLiteral("HEADER_ID")}, {headerId})) view01->setFocusedRow(qr_main01.currentRow());
    Timer1->stop();
    OpenLines();
}

// ---- insert and edit ----------------------------------------------------------------------------

void TDocScreen::btn_insClick() {
    if (_mode == 10) {
        const QString wh = cmb_in_gb->currentData().toString();
        if (wh.isEmpty() || wh == u"0") {
            ShowMsgBox(texts::chooseWarehouse(m_family.stem), MsgInformation);
            cmb_in_gb->setFocus();
            return;
        }
        if (PublisherUserRefused(m_family, wh, wh)) {
            ShowMsgBox(texts::publisherUserRefused, MsgInformation);
            return;
        }
        ShareMode = QStringLiteral("I");
        ShareKey = v_pub_code() + u'^' + ymd(edt_fdate) + QStringLiteral("^xxxx^") + edt_pub_name->text() + u'^' + wh;
        if (!RunHeaderDialog()) return;
        const QString pub = GetToken(ShareKey, 1), date = GetToken(ShareKey, 2), num = GetToken(ShareKey, 3);
        const QDate d = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
        if (ymd(edt_tdate) != date) edt_tdate->setDate(d);
        if (ymd(edt_fdate) != date) edt_fdate->setDate(d);
        OpenList();
        locateHeader(pub, date, num);
        if (hasCurrentHeader() && currentKey().num == num) {
            _mode = 20;
            btn_insClick();
        }
        return;
    }
    if (_mode == 20) {
        if (!hasCurrentHeader()) return;
        const DocKey k = currentKey();
        if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
            ShowMsgBox(texts::publisherUserRefused, MsgInformation);
            return;
        }
        const QString refusal = LineChangeRefusal(m_family, k, LineOp::Add);
        if (!refusal.isEmpty()) {
            ShowMsgBox(refusal, MsgInformation);
            return;
        }
        setMode(22);
        if (!qr_main02.isEmpty()) {
            qr_main02.last();
            view02->setFocusedRow(qr_main02.currentRow());
        }
        LinesToEdits();
        ShowStock();
        LineEntryStarted();
    }
}

void TDocScreen::btn_editClick() {
    if (!hasCurrentHeader()) return;
    const DocKey k = currentKey();
    if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    if (_mode == 10) {
        if (DateClosed(m_family, k)) {
            ShowMsgBox(texts::closedDate, MsgInformation);
            return;
        }
        ShareMode = QStringLiteral("U");
        ShareKey = k.pubCode + u'^' + k.date + u'^' + k.num + u'^' +
                   qr_main01.fieldByName(QStringLiteral("PUB_NAME")).asString() + u'^' + k.inGb;
        if (!RunHeaderDialog()) return;
        OpenList();
        locateHeader(GetToken(ShareKey, 1), GetToken(ShareKey, 2), GetToken(ShareKey, 3));
        return;
    }
    if (_mode == 20) {
        if (qr_main02.isEmpty()) return;
        const QString refusal = LineChangeRefusal(m_family, k, LineOp::Edit);
        if (!refusal.isEmpty()) {
            ShowMsgBox(refusal, MsgInformation);
            return;
        }
        setMode(23);
        qr_main02.edit();
        LinesToEdits();
        ShowStock();
        LineEditStarted();
    }
}

// ---- the line entry -------------------------------------------------------------------------------

QString TDocScreen::lineValueText(const QString& column) const {
    auto& q = const_cast<mw::Query&>(qr_main02);
    if (!q.isOpen()) return {};
    mw::Field* f = q.findField(column);
    return f ? f->asString() : QString();
}

void TDocScreen::setLineValue(const QString& column, const QVariant& value) {
    if (mw::Field* f = qr_main02.findField(column)) f->setValue(value);
}

void TDocScreen::LinesToEdits() {
    const bool row = qr_main02.isOpen() && (!qr_main02.isEmpty() || qr_main02.state() == mw::DatasetState::Insert);
    for (const LineField& lf : m_family.lineFields) {
        QLineEdit* e = lineEdits.value(lf.column);
        if (!row) {
            e->clear();
            continue;
        }
        mw::Field* f = qr_main02.findField(lf.column);
        if (!f || f->isNull()) {
            e->clear();
        } else if (lf.decimals >= 0) {
            e->setText(numberText(f->asFloat(), lf.decimals));
        } else {
            e->setText(f->asString());
        }
    }
    lbl_book_name->setText(row ? lineValueText(QStringLiteral("BOOK_NAME")) : QString());
}

void TDocScreen::EditsToLine() {
    for (const LineField& lf : m_family.lineFields) {
        if (lf.readOnly) continue;
        const QString text = lineEdits.value(lf.column)->text().trimmed();
        if (lf.decimals >= 0) {
            bool ok = false;
            const double v = QLocale::c().toDouble(QString(text).remove(u','), &ok);
            setLineValue(lf.column, ok ? QVariant(v) : QVariant());
        } else {
            setLineValue(lf.column, text.isEmpty() ? QVariant() : QVariant(text));
        }
    }
}

void TDocScreen::EnterBarcode() {
    const QString text = edt_barcode->text().trimmed();
    if (text.isEmpty()) return;
    const QString pub = currentKey().pubCode;
    if (m_family.digitsOnlyCodes && !m_family.freeCodePublishers.contains(pub) && !IsDigits(text)) {
        ShowMsgBox(m_family.badCodeMessage.isEmpty() ? texts::badBarcode : m_family.badCodeMessage, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    key_status = 1;
    AddBookToSlip(text, true);
}

void TDocScreen::AddBookToSlip(const QString& text, bool barcode) {
    ShareSql.clear();
    ShareKey = QStringLiteral("SEARCH");
    if (qr_main02.state() != mw::DatasetState::Browse && qr_main02.isOpen()) dropUnsavedLine();
    FoundBook b;
    {
        const DocKey k = currentKey();
        const FindRequest r = BookLookup(k, text, barcode);
        const QString answer = Dialogs().find(r);
        if (answer.isEmpty()) {
            if (barcode && ShareKey != u"ESC") ShowMsgBox(texts::noBook, MsgInformation);
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
        b.answer = answer;
        b.goodCode = GetToken(answer, 1);
        b.bookName = GetToken(answer, 2);
        b.price = GetToken(answer, 3).toDouble();
        b.bunchNum = GetToken(answer, 4).toDouble();
        b.relLoc = GetToken(answer, 5);
        b.barCode = GetToken(answer, 6);
        b.taxYn = GetToken(answer, 7);
    }
    if (!AcceptFoundBook(b)) {
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    if (m_family.duplicates == DuplicatePolicy::Refuse && FindSameCode(qr_main02, b.goodCode) >= 0) {
        ShowMsgBox(m_family.duplicateRefusal, MsgInformation);
        edt_barcode->clear();
        edt_barcode->setFocus();
        return;
    }
    const int same = FindSameBook(qr_main02, b.goodCode, b.price);
    const bool ask = m_family.duplicates == DuplicatePolicy::AskAddOne ||
                     m_family.duplicates == DuplicatePolicy::AskAddOneOnly;
    if (same >= 0 && ask) {
        const int answer = ShowMsgBox(m_family.duplicateQuestion ? m_family.duplicateQuestion(b.bookName)
                                                                 : texts::alreadyOnDocument(b.bookName, m_family.stem),
                                      MsgQuestion);
        if (answer == mrOk || answer == mrYes) {
            qr_main02.moveTo(same);
            view02->setFocusedRow(same);
            qr_main02.edit();
            setLineValue(QStringLiteral("QTY"), qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() + 1);
            SaveLine();
            edt_barcode->clear();
            edt_barcode->setFocus();
            ShowStock();
            return;
        }
        if (m_family.duplicates == DuplicatePolicy::AskAddOneOnly) {
            edt_barcode->clear();
            edt_barcode->setFocus();
            return;
        }
    }
    qr_main02.append();
    setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode);
    setLineValue(QStringLiteral("LOC_CODE"), b.relLoc.isEmpty() ? QStringLiteral("999999") : b.relLoc);
    setLineValue(QStringLiteral("PRICE"), b.price);
    setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
    setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
    setLineValue(QStringLiteral("TAX_YN"), b.taxYn);
    NewLineValues(b);
    LinesToEdits();
    edt_barcode->clear();
    ShowStock();
    if (QWidget* next = NewLineFocus(b)) next->setFocus();
}

QWidget* TDocScreen::NewLineFocus(const FoundBook& book) {
    Q_UNUSED(book);
    return lineEdits.value(QStringLiteral("QTY"));
}

QToolButton* TDocScreen::addToolButton(const char* name, const QString& caption, const QString& hint, int tag) {
    QToolButton* b = makeButton(ToolBar1, name, caption, hint, tag);
    auto* bar = static_cast<QHBoxLayout*>(ToolBar1->layout());
    bar->removeWidget(b);
    bar->insertWidget(bar->indexOf(btn_close), b);
    return b;
}

void TDocScreen::addEntryWidget(QWidget* widget) {
    auto* g = static_cast<QGridLayout*>(pnl_entry->layout());
    if (!m_entryExtras) {
        m_entryExtras = new QHBoxLayout;
        g->addLayout(m_entryExtras, 3, 0, 1, g->columnCount());
    }
    widget->setParent(pnl_entry);
    m_entryExtras->addWidget(widget);
}

void TDocScreen::AddSeveralBooks(int keyStatus) {
    const DocKey k = currentKey();
    QString seriesCode;
    if (keyStatus == 3) {
        const QString answer = Dialogs().find(SeriesLookup(k, DocName));
        if (answer.isEmpty()) return;
        seriesCode = GetToken(answer, 1);
    }
    QString names, values;
    const QString sql = MultiLookup(k, DocName, seriesCode, &names, &values);
    const QString answer = Dialogs().multi(sql, names, values, TokenCount(names));
    if (answer == u"X") {
        edt_barcode->clear();
        return;
    }
    mw::Query& picked = DMF->qr_multi;
    ShowWorking(QStringLiteral("N"));
    struct Hide {
        ~Hide() { HideWorking(); }
    } hide;
    DMF->Request1.startTransaction();
    bool ok = true;
    try {
        for (picked.first(); !picked.eof(); picked.next()) {
            const double qty = picked.fieldByName(QStringLiteral("SEL_QTY")).asFloat();
            if (qty == 0 || (qty < 0 && !m_family.multiPickNegative)) continue;
            FoundBook b;
            b.goodCode = picked.fieldByName(QStringLiteral("GOOD_CODE")).asString();
            b.bookName = picked.fieldByName(QStringLiteral("BOOK_NAME")).asString();
            b.price = picked.fieldByName(QStringLiteral("PRICE")).asFloat();
            b.relLoc = picked.fieldByName(QStringLiteral("RELE_LOC")).asString();
            b.barCode = picked.fieldByName(QStringLiteral("BAR_CODE")).asString();
            b.taxYn = picked.fieldByName(QStringLiteral("TAX_YN")).asString();
            if (mw::Field* r = picked.findField(QStringLiteral("SEL_RATE"))) b.rate = r->asFloat();
            const int same = FindSameBook(qr_main02, b.goodCode, b.price);
            if (same >= 0) {
                qr_main02.moveTo(same);
                qr_main02.edit();
                setLineValue(QStringLiteral("QTY"), qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() + qty);
            } else {
                qr_main02.append();
                setLineValue(QStringLiteral("GOOD_CODE"), b.goodCode);
                setLineValue(QStringLiteral("LOC_CODE"), b.relLoc.isEmpty() ? QStringLiteral("999999") : b.relLoc);
                setLineValue(QStringLiteral("PRICE"), b.price);
                setLineValue(QStringLiteral("BOOK_NAME"), b.bookName);
                setLineValue(QStringLiteral("BAR_CODE"), b.barCode);
                setLineValue(QStringLiteral("TAX_YN"), b.taxYn);
                NewLineValues(b);
                setLineValue(QStringLiteral("QTY"), qty);
            }
            if (!SaveLine()) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        DMF->Request1.rollBack();
        ShowMsgBox(texts::dataError + QString::fromUtf8(e.what()) + u')', MsgError);
        OpenLines();
        edt_barcode->clear();
        return;
    }
    if (ok) {
        DMF->Request1.commit();
    } else {
        DMF->Request1.rollBack();
    }
    // A rolled-back pick leaves nothing on the slip, so the list shows what the database holds.
    OpenLines();
    if (!qr_main02.isEmpty()) qr_main02.last();
    edt_barcode->clear();
    edt_barcode->setFocus();
    ShowStock();
}

FindRequest TDocScreen::SeriesLookup(const DocKey& key, const QString& text) const {
    Q_UNUSED(key);
    Q_UNUSED(text);
    return {};
}

QString TDocScreen::MultiLookup(const DocKey& key, const QString& text, const QString& seriesCode,
                                QString* names, QString* values) const {
    Q_UNUSED(key);
    Q_UNUSED(text);
    Q_UNUSED(seriesCode);
    Q_UNUSED(names);
    Q_UNUSED(values);
    return {};
}

void TDocScreen::dropUnsavedLine() {
    if (qr_main02.state() == mw::DatasetState::Insert || qr_main02.state() == mw::DatasetState::Edit)
        qr_main02.cancel();
}

bool TDocScreen::SaveLine() {
    const bool inserting = qr_main02.state() == mw::DatasetState::Insert;
    const bool own = !DMF->Request1.inTransaction();
    SaveErrYn = QStringLiteral("N");
    if (own) DMF->Request1.startTransaction();
    try {
        if (inserting)
            DMF->InsertRecordSql(qr_main02, m_family.lineTable, m_family.lineKeys());
        else {
            mw::Field& cd = qr_main02.fieldByName(QStringLiteral("CRE_DATE"));
            mw::Field& ce = qr_main02.fieldByName(QStringLiteral("CRE_EMP"));
            cd.setTag(1);
            ce.setTag(1);
            DMF->UpdateRecordSql(qr_main02, m_family.lineTable, m_family.lineKeys());
            cd.setTag(0);
            ce.setTag(0);
        }
    } catch (...) {
        if (own && DMF->Request1.inTransaction()) DMF->Request1.rollBack();
        if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
        throw;
    }
    if (SaveErrYn == u"Y") {
        if (own) DMF->Request1.rollBack();
        if (inserting) {
            if (qr_main02.state() == mw::DatasetState::Browse)
                qr_main02.deleteRecord();
            else
                qr_main02.cancel();
        } else if (own) {
            OpenLines();
        }
        return false;
    }
    if (own) DMF->Request1.commit();
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    view02->setFocusedRow(qr_main02.currentRow());
    return true;
}

void TDocScreen::LineEnter() {
    const bool hasBook = qr_main02.isOpen() && !lineValueText(QStringLiteral("GOOD_CODE")).isEmpty() &&
                         (qr_main02.state() != mw::DatasetState::Browse || _mode == 23);
    if (!hasBook) {
        edt_barcode->setFocus();
        return;
    }
    QLineEdit* qty = lineEdits.value(QStringLiteral("QTY"));
    if (qty) qty->setFocus();
    if (qr_main02.state() == mw::DatasetState::Browse) qr_main02.edit();
    EditsToLine();
    BeforeLineChecks();
    LinesToEdits();
    QLineEdit* focus = qty;
    if (qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() == 0) {
        ShowMsgBox(texts::qtyCheck, MsgInformation);
        if (qty) qty->setFocus();
        return;
    }
    const QString refusal = LineEntryRefusal(&focus);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        if (focus) focus->setFocus();
        return;
    }
    if (!LineEntryAllowed()) return;
    btn_postClick();
}

void TDocScreen::btn_postClick() {
    switch (_mode) {
    case 22: {
        if (qr_main02.state() == mw::DatasetState::Browse) return;
        EditsToLine();
        SaveLine();
        edt_barcode->clear();
        edt_barcode->setFocus();
        ShowStock();
        break;
    }
    case 23:
        if (qr_main02.state() == mw::DatasetState::Browse) qr_main02.edit();
        EditsToLine();
        SaveLine();
        setMode(22);
        break;
    default:
        break;
    }
}

void TDocScreen::btn_cancelClick() {
    dropUnsavedLine();
    setMode(_mode - _mode % 10);
    LinesToEdits();
}

void TDocScreen::DeleteCurrentLine(bool ask) {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    if (ask) {
        const int a = ShowMsgBox(texts::askDelete, MsgQuestion);
        if (a != mrOk && a != mrYes) return;
    }
    dropUnsavedLine();
    const QString line = lineValueText(QStringLiteral("LINE_NUM"));
    if (!CancelLine(m_family, currentKey(), line, LoginUserId)) return;
    qr_main02.deleteRecord();
    SetEmptyGridLook(qr_main02.recordCount(), view02);
    if (qr_main02.isEmpty())
        clearStock();
    else
        ShowStock();
    LinesToEdits();
}

// ---- delete ------------------------------------------------------------------------------------

void TDocScreen::btn_delClick() {
    if (!hasCurrentHeader()) return;
    const DocKey k = currentKey();
    // The closed date is told first, then the publisher-user refusal, then the status.
    if (DateClosed(m_family, k)) {
        ShowMsgBox(texts::closedDateDelete, MsgInformation);
        return;
    }
    if (PublisherUserRefused(m_family, k.inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    if (_mode == 20 && qr_main02.isEmpty()) return;
    if (StatusNow(m_family, k) == u"Y") {
        ShowMsgBox(texts::confirmedNoDelete(m_family.stem), MsgInformation);
        return;
    }
    const int a = ShowMsgBox(texts::askDelete, MsgQuestion);
    if (a != mrOk && a != mrYes) return;
    const int base = _mode;
    _mode = base + 4;
    if (_mode == 14) {
        const DeleteOutcome o = DeleteDocument(m_family, k, LoginUserId);
        if (o != DeleteOutcome::Failed) {
            qr_main01.deleteRecord();
            SetEmptyGridLook(qr_main01.recordCount(), view01);
            Timer1->stop();
            OpenLines();
        }
        _mode = 10;
        focusHeaderList();
    } else if (_mode == 24) {
        const QString line = lineValueText(QStringLiteral("LINE_NUM"));
        if (CancelLine(m_family, k, line, LoginUserId)) {
            qr_main02.deleteRecord();
            SetEmptyGridLook(qr_main02.recordCount(), view02);
            if (qr_main02.isEmpty()) clearStock();
        }
        _mode = 20;
        focusLineList();
    }
    SetButtons();
}

// ---- confirmation -------------------------------------------------------------------------------

void TDocScreen::ConfirmCurrent(const QString& compYn) {
    if (!hasCurrentHeader()) return;
    if (PublisherUserRefused(m_family, currentKey().inGb, cmb_in_gb->currentData().toString())) {
        ShowMsgBox(texts::publisherUserRefused, MsgInformation);
        return;
    }
    const QString q = compYn == u"Y" ? texts::askConfirm(m_family.askStem()) : texts::askUnconfirm(m_family.askStem());
    const int a = ShowMsgBox(q, MsgQuestion);
    if (a != mrOk && a != mrYes) return;
    QString answer;
    {
        ShowWorking(QStringLiteral("N"));
        struct Hide {
            ~Hide() { HideWorking(); }
        } hide;
        answer = RunConfirm(m_family, currentKey().headerId, compYn, LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("COMP_YN")).setValue(compYn);
    qr_main01.post();
}

void TDocScreen::FinishUnconfirmed() {
    if (!m_family.finishUnconfirmed || !hasCurrentHeader() || qr_main02.isEmpty()) return;
    const int a = ShowMsgBox(texts::askFinish, MsgQuestion);
    if (a != mrOk && a != mrYes) return;
    const QString id = currentKey().headerId;
    QString answer;
    {
        ShowWorking(QStringLiteral("N"));
        struct Hide {
            ~Hide() { HideWorking(); }
        } hide;
        answer = RunConfirm(m_family, id, QStringLiteral("C"), LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    dropUnsavedLine();
    setMode(20);
    OpenList();
    locateHeaderId(id);
    _mode = 10;
    btn_insClick();
}

void TDocScreen::ConfirmFromEntry() {
    if (!m_family.f10Confirms || !hasCurrentHeader() || qr_main02.isEmpty()) return;
    const int a = ShowMsgBox(texts::askEntryConfirm(m_family.askStem()), MsgQuestion);
    if (a != mrOk && a != mrYes) return;
    QString answer;
    {
        ShowWorking(QStringLiteral("N"));
        struct Hide {
            ~Hide() { HideWorking(); }
        } hide;
        answer = RunConfirm(m_family, currentKey().headerId, QStringLiteral("Y"), LoginGrpCode, LoginUserId);
    }
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    dropUnsavedLine();
    setMode(20);
    m_onlyDocument = true;
    OpenList();
    focusLineList();
    setMode(20);
}

bool TDocScreen::runBatchUi(const QStringList& ids, const QString& compYn, int* failed) {
    ShowWorking(QStringLiteral("Y"));
    struct Hide {
        ~Hide() { HideWorking(); }
    } hide;
    const BatchResult r = ConfirmEach(m_family, ids, compYn, LoginGrpCode, LoginUserId,
                                      [&](int n) { SetWorkingProgress(n, ids.size()); });
    *failed = r.failed;
    return true;
}

void TDocScreen::btn_selectClick() {
    confirmRun(BatchKind::SelectedConfirm);
}
void TDocScreen::btn_allconfClick() {
    confirmRun(BatchKind::AllConfirm);
}
void TDocScreen::SelectedUnconfirm() {
    confirmRun(BatchKind::SelectedUnconfirm);
}

void TDocScreen::confirmRun(BatchKind kind) {
    if (!qr_main01.isOpen() || qr_main01.isEmpty()) return;
    if (kind != BatchKind::AllConfirm && !AnyTicked(qr_main01)) {
        ShowMsgBox(texts::noneSelected, MsgInformation);
        return;
    }
    const QString question = kind == BatchKind::SelectedConfirm ? texts::askSelectedConfirm
                             : kind == BatchKind::AllConfirm    ? texts::askAllConfirm
                                                                : texts::askSelectedUnconfirm(m_family.stem);
    const int a = ShowMsgBox(question, MsgQuestion);
    if (a == mrNo || a == mrCancel) return;
    const QStringList ids = BatchTargets(qr_main01, kind);
    int failed = 0;
    runBatchUi(ids, kind == BatchKind::SelectedUnconfirm ? QStringLiteral("N") : QStringLiteral("Y"), &failed);
    if (failed > 0)
        ShowMsgBox(kind == BatchKind::SelectedConfirm ? texts::selectedFailures(failed)
                   : kind == BatchKind::AllConfirm    ? texts::allFailures(failed)
                                                      : texts::unconfirmFailures(failed),
                   MsgInformation);
    OpenList();
}

// ---- stock box, export, manual ------------------------------------------------------------------

void TDocScreen::clearStock() {
    for (QLineEdit* e : {edt_qty_a, edt_qty_rsv, edt_qty_rem, edt_qty_b, edt_qty_d})
        e->clear();
}

void TDocScreen::ShowStock() {
    if (!m_family.stockBox) return;
    clearStock();
    if (!qr_main02.isOpen() || (qr_main02.isEmpty() && qr_main02.state() != mw::DatasetState::Insert)) return;
    const auto s = ReadStock(currentKey().inGb, currentKey().pubCode, lineValueText(QStringLiteral("GOOD_CODE")),
                             qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat());
    if (!s) return;
    edt_qty_a->setText(numberText(s->qtyA, 0));
    edt_qty_rsv->setText(numberText(s->qtyRsv, 0));
    edt_qty_rem->setText(numberText(s->qtyRem, 0));
    edt_qty_b->setText(numberText(s->qtyB, 0));
    edt_qty_d->setText(numberText(s->qtyD, 0));
}

void TDocScreen::btn_excelClick() {
    TEXCELF dialog(this);
    QString choice;
    if (dialog.prg_run(choice) != mrOk) return;
    if (choice == u"1") {
        GridToExcel(view01);
    } else if (choice == u"2") {
        GridToExcel(view02);
    } else if (choice == u"3") {
        m_immediateLines = true;
        struct Restore {
            bool& flag;
            ~Restore() { flag = false; }
        } restore{m_immediateLines};
        TwoGridsToExcel(view01, view02);
    }
    setFocus();
}

void TDocScreen::Timer2Timer() {
    const QString menuTag = Trim(LinkLabel1->toolTip());
    if (!menuTag.isEmpty()) {
        Timer2->stop();
        try {
            mw::SqlRequest q(QStringLiteral("SELECT OLD_PRG_NAME FROM DX_DEPT_MST WHERE MENU_TAG = :MENU_TAG"));
            q.bind(QStringLiteral("MENU_TAG"), menuTag);
            const QString name = Trim(Value(q));
            MakeFolderPath(pattern::ManualFolder());
            const QString local = pattern::ManualFilePath(name);
            bool have = !local.isEmpty() && QFileInfo::exists(local);
            if (!have && !local.isEmpty()) {
                QString answer;
                have = DMF && DMF->Request1.sendMsgToServer(QStringLiteral("Excel"), name, answer) &&
                       DMF->DownloadServerFile(name, local);
            }
            if (have && pattern::IsOpenableManual(local)) {
                m_manualFile = local;
                LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(local.toHtmlEscaped(), QStringLiteral("사용설명서")));
                LinkLabel1->setVisible(true);
            }
        } catch (const std::exception&) {
        }
    }
    if (++link_cnt >= 10) Timer2->stop();
}

bool TDocScreen::barcodeKey(QKeyEvent* e) {
    const int key = e->key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_mode == 22) EnterBarcode();
        return true;
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3: {
        if (key != Qt::Key_F1 && !m_family.multiPick) return true;
        if (qr_main02.isOpen() && qr_main02.state() != mw::DatasetState::Browse) return true;
        const QString typed = edt_barcode->text().trimmed();
        if (!typed.isEmpty() || !m_family.emptyNameRepeats) DocName = typed;
        key_status = key == Qt::Key_F1 ? 1 : key == Qt::Key_F2 ? 2 : 3;
        if (key_status == 1)
            AddBookToSlip(DocName, false);
        else
            AddSeveralBooks(key_status);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (qr_main02.isOpen() && !qr_main02.isEmpty() && qr_main02.state() == mw::DatasetState::Browse) {
            if (key == Qt::Key_Up)
                qr_main02.prior();
            else
                qr_main02.next();
            view02->setFocusedRow(qr_main02.currentRow());
            LinesToEdits();
            ShowStock();
        }
        return true;
    case Qt::Key_Delete:
        DeleteCurrentLine(true);
        return true;
    case Qt::Key_F10:
        if (qr_main02.isOpen() && !qr_main02.isEmpty()) {
            if (m_family.f10Confirms)
                ConfirmFromEntry();
            else
                FinishUnconfirmed();
        }
        return true;
    default:
        return MemberBarcodeKey(key);
    }
}

bool TDocScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && inEntry() &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        auto* k = static_cast<QKeyEvent*>(event);
        bool acted = false;
        if (watched == edt_barcode) {
            Guarded([&] { acted = barcodeKey(k); });
            if (acted) return true;
        } else if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            for (QLineEdit* le : lineEdits)
                if (watched == le) {
                    Guarded([this] { LineEnter(); });
                    return true;
                }
    }
    if (watched == edt_cust_name->edit()) {
        const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        if (f1 || event->type() == QEvent::MouseButtonDblClick) {
            Guarded(m_openCust);
            return true;
        }
        return false;
    }
    if (watched == edt_barcode && event->type() == QEvent::FocusIn && _mode == 22 && qr_main02.isOpen()) {
        // An unsaved new line keeps the user in its fields; a line being changed is let go.
        if (qr_main02.state() == mw::DatasetState::Insert) {
            if (QLineEdit* q = lineEdits.value(QStringLiteral("QTY")))
                QTimer::singleShot(0, q, [q] { q->setFocus(); });
        } else if (qr_main02.state() == mw::DatasetState::Edit) {
            qr_main02.cancel();
            LinesToEdits();
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut && inEntry())
        for (auto it = lineEdits.constBegin(); it != lineEdits.constEnd(); ++it)
            if (watched == it.value() && !it.value()->isReadOnly() && qr_main02.isOpen() &&
                qr_main02.state() != mw::DatasetState::Browse) {
                Guarded([&] {
                    EditsToLine();
                    LineFieldLeft(it.key());
                    LinesToEdits();
                });
                break;
            }
    return QWidget::eventFilter(watched, event);
}

// ---- keys ---------------------------------------------------------------------------------------

bool TDocScreen::keyButton(QToolButton* b) {
    if (!b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
}

bool TDocScreen::formKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods) return false;
    QWidget* focus = QApplication::focusWidget();
    const bool browse = browsing();
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    if (inEntry()) {
        if (key == Qt::Key_Escape) {
            btn_cancelClick();
            return true;
        }
        // The entry fields take their own keys (eventFilter), whoever has the focus.
        return false;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((_mode == 1000 || _mode == 10) && !inside(edt_cust_name, focus) && !inside(edt_pub_name, focus))
            return keyButton(btn_open);
        if (_mode == 1000 || _mode == 10) return keyButton(btn_open);
        return false;
    case Qt::Key_Backspace:
        if (inside(pnl_view, focus)) return false;
        return browse && keyButton(btn_edit);
    case Qt::Key_Insert:
        return browse && keyButton(btn_ins);
    case Qt::Key_Delete:
        if (inside(pnl_view, focus)) return false;
        return browse && keyButton(btn_del);
    case Qt::Key_F7:
        return browse && keyButton(btn_excel);
    case Qt::Key_F9:
        return browse && keyButton(btn_print);
    case Qt::Key_Escape:
        if (_mode == 10) {
            focusCriteria();
            return true;
        }
        if (_mode == 20) {
            focusHeaderList();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TDocScreen::ChangeHeaderPartner(const QString& caption, const QString& prompt, const QString& procName) {
    if (!hasCurrentHeader() || currentKey().pubCode.isEmpty()) return;
    const QString typed = InputBoxEx(caption, prompt, QString(), QString());
    if (typed.trimmed().isEmpty() || typed == u"X") return;
    const DocKey k = currentKey();
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.caption = caption;
    r.mode = QStringLiteral("S");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%') ORDER BY CUST_NAME");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    r.paramValues = k.pubCode + u'^' + LikeEscape(typed.trimmed());
    r.paramCount = 2;
    const QString answer = Dialogs().find(r);
    if (answer.isEmpty()) return;
    mw::StoredProc p(&DMF->Request1, procName);
    p.addParam(QStringLiteral("P_HEADER_ID"), k.headerId);
    p.addParam(QStringLiteral("P_CUST_CODE"), GetToken(answer, 1));
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    p.execProc();
    const QString msg = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (msg != u"OK") {
        ShowMsgBox(msg, MsgInformation);
        return;
    }
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("CUST_CODE")).setValue(GetToken(answer, 1));
    qr_main01.fieldByName(QStringLiteral("CUST_NAME")).setValue(GetToken(answer, 2));
    qr_main01.post();
}

} // namespace dx::docbase
