// The document screen's window: the toolbar, the search criteria, the two lists and the entry panel.
#include "bases/docscreen/docscreen.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/docscreen/screenparts.h"
#include "bases/docscreen/stockbox.h"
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
#include "core/screenrights.h"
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
using namespace parts;

// ---- the grids' model: masks, and the tick boxes of the header list ----------------------------

class DocModel : public QIdentityProxyModel, public ColumnTotals {
public:
    // The dataset is wrapped in a table model held by value. That member is built after the base
    // class, so it can be given to the proxy only here in the body.
    DocModel(mw::Dataset* data, QObject* parent) : QIdentityProxyModel(parent), m_data(data), m_source(data) {
        setSourceModel(&m_source);
    }
    // Keyed by field name in upper case, because fieldOf() upper-cases what it looks up; a key
    // with lower-case letters would never match.
    QHash<QString, QString> masks;
    QString checkField; // the one field the user may change, locally
    std::function<bool()> tickAllowed; // of the current row, once it holds the tick

    // Asks the base class for the header under FieldNameRole, so the answer is the dataset's field
    // name and not the caption on screen.
    QString fieldOf(int column) const {
        return QIdentityProxyModel::headerData(column, Qt::Horizontal, FieldNameRole).toString().toUpper();
    }
    // Masks touch the display role alone. Editing, sorting or exporting through another role still
    // gets the raw value.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || masks.isEmpty()) return v;
        const auto it = masks.constFind(fieldOf(index.column()));
        return it == masks.constEnd() ? v : QVariant(pattern::ApplyTextMask(*it, v.toString()));
    }
    // Adds the editable flag to the tick column, whatever the source model says; for other columns
    // the source's flags pass through unchanged.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (!checkField.isEmpty() && fieldOf(index.column()) == checkField) f |= Qt::ItemIsEditable;
        return f;
    }
    // Runs in a fixed order: make the row current, store the value, ask tickAllowed, then post.
    // tickAllowed takes no argument and judges the current row, so it must come after both the
    // move and the store. A refused "Y" ends up as "N" in the same edit, and the method still
    // returns true.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || checkField.isEmpty() || fieldOf(index.column()) != checkField) return false;
        // The tick stays in the client; it is never written anywhere.
        if (m_data->currentRow() != index.row()) m_data->moveTo(index.row());
        m_data->edit();
        m_data->fieldByName(checkField).setValue(value);
        if (value.toString() == u"Y" && tickAllowed && !tickAllowed())
            m_data->fieldByName(checkField).setValue(QStringLiteral("N"));
        m_data->post();
        // Sent after a refused tick too, so the cell is redrawn from the "N" that was stored and
        // not left showing the user's click.
        emit dataChanged(index, index);
        return true;
    }
    // Rows and columns are the dataset's own, and the masks change only the display texts.
    bool addColumnTotal(int column, long double& sum, qint64& values) const override {
        return m_source.addColumnTotal(column, sum, values);
    }

private:
    // Not owned: the dataset belongs to the caller and must outlive this model.
    mw::Dataset* m_data;
    mw::DatasetModel m_source;
};

// ---- construction --------------------------------------------------------------------------------

TDocScreen::TDocScreen(DocFamily family, QWidget* parent) : QWidget(parent), m_family(std::move(family)) {
    // Closing the window destroys this object, so no pointer to the screen may be used after it
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_family.screenCaption);
    // Without a data module the queries stay unconnected, but the window is still built in full.
    if (DMF) {
        qr_main01.setConnection(&DMF->Request1);
        qr_main02.setConnection(&DMF->Request1);
    }
    // The four build steps create the widgets that the layout below places, so they have to run
    // before it.
    buildToolbar();
    buildCriteria();
    buildLists();
    buildEntry();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(pnl_view);
    // The header list fills the upper half. The lower half stacks the entry panel over the line
    // list, and equal stretch factors share extra height between the halves.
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
    // Fires once, half a second after a start, and a restart before then begins the wait anew.
    // Timer2 below repeats every second until stopped. Neither is started here.
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, Guard([this] { Timer1Timer(); }));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, Guard([this] { Timer2Timer(); }));

    // Runs before a line is written. A new line takes its keys from the current header, so the
    // header list must still stand on the document the line belongs to. An edited line keeps its
    // keys and gets only the modifier fields.
    qr_main02.setBeforePost([this](mw::Dataset& d) {
        if (d.state() == mw::DatasetState::Insert) {
            const DocKey k = currentKey();
            d.fieldByName(QStringLiteral("HEADER_ID")).setValue(k.headerId);
            d.fieldByName(m_family.dateColumn).setValue(k.date);
            d.fieldByName(m_family.numColumn).setValue(k.num);
            d.fieldByName(QStringLiteral("PUB_CODE")).setValue(k.pubCode);
            d.fieldByName(QStringLiteral("CANCEL_YN")).setValue(QStringLiteral("N"));
            // The number is fetched at the moment of posting, so a line that is begun and then
            // abandoned never asks for one.
            d.fieldByName(QStringLiteral("LINE_NUM")).setValue(NextLineNum(k.headerId));
            d.fieldByName(QStringLiteral("CRE_EMP")).setValue(LoginUserId);
            // findField() is used because not every line query carries these two columns. Where
            // they exist, the fixed values overwrite anything set on the new line before the post.
            if (mw::Field* g = d.findField(QStringLiteral("GRADE"))) g->setValue(QStringLiteral("A"));
            if (mw::Field* j = d.findField(QStringLiteral("JOB_GB"))) j->setValue(QStringLiteral("1"));
        }
        d.fieldByName(QStringLiteral("MOD_EMP")).setValue(LoginUserId);
        if (mw::Field* u = d.findField(QStringLiteral("USER_NAME"))) u->setValue(LoginUserName);
        // Called last, so the hook sees the keys and defaults already filled in and can still
        // replace them.
        BeforeLinePost();
    });

    // Switches the mode when focus crosses into another area: 1000 for the criteria, 10 for the
    // header list, 20 for the lines. Moves within one area are ignored through the test on the old
    // widget, and nothing changes while a line is being entered or when focus goes to another
    // window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!now || now->window() != window() || inEntry()) return;
        if (inside(pnl_view, now) && !inside(pnl_view, old)) {
            setMode(1000);
        } else if (inside(view01, now) && !inside(view01, old)) {
            // Until Search_chk is set the lists can't be entered. Sending focus to the first date
            // raises this signal again, and that nested call sets mode 1000, so the method returns
            // without setting a mode itself.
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
    // acted is false until formKeyDown() returns, so a key whose handler throws is reported as not
    // handled.
    m_keys = new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        bool acted = false;
        Guarded([&] { acted = formKeyDown(e); });
        return acted;
    });
}

// Child widgets and models are deleted by the base class, after the datasets held as members are
// gone. Detaching the views first keeps them from reading a model whose dataset no longer exists.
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
    // Buttons a family doesn't use are created and hidden, not left out, so code that enables or
    // disables them needs no null test.
    btn_print->setVisible(m_family.printButton);
    btn_copy->setVisible(m_family.copyButton);
    btn_select->setVisible(m_family.batchConfirmButtons);
    btn_allconf->setVisible(m_family.batchConfirmButtons);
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
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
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
        // Both ends of the range start on today, so an untouched search covers a single day.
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

    // Label and field share a panel of their own so that they can be hidden together; the partner
    // look-up tests this panel before it moves focus here.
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
    // The family's criteria fill the grid downwards, two to a pair of columns. The first goes to
    // row 0, column 4, the second to row 1, column 4, and the third starts again at row 0, column
    // 6.
    int col = 4, row = 0;
    for (const CriterionCombo& c : m_family.criteria) {
        auto* combo = new QComboBox(pnl_view);
        combo->setObjectName(c.objectName);
        // The column name is the key, the same name AddCriteria() uses to look up a chosen value;
        // two criteria on one column would leave only the later combo in the map.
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
    // The partner field is created for every family and hidden where it isn't a criterion, so
    // wireLookups() can rely on it.
    lbl_cust_name->setVisible(m_family.partnerCriterion);
    edt_cust_name->setVisible(m_family.partnerCriterion);

    LinkLabel1 = new QLabel(pnl_view);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setText(QStringLiteral("사용설명서"));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setVisible(false);
    LinkLabel1->setProperty("tag", 7);
    // The link does nothing unless a manual file is set and IsOpenableManual() accepts it; the
    // link's own target is not used.
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] {
        if (!m_manualFile.isEmpty() && pattern::IsOpenableManual(m_manualFile))
            pattern::PatternServices().openDocument(m_manualFile);
    });
    // Two columns on is free whether the last pair was filled or not: with two or three criteria
    // col ends at 6 and the link goes to column 8.
    g->addWidget(LinkLabel1, 0, col + 2);
    g->setColumnStretch(col + 3, 1);
    wireLookups();
}

void TDocScreen::wireLookups() {
    WirePublisherLookup(edt_pub_name);
    // The publisher is passed as a function, so the look-up can read the one chosen at that moment
    // and not the one set when the screen was built.
    WirePartnerLookup(edt_cust_name, [this] { return v_pub_code(); });
    // The partner look-up needs a publisher first.
    edt_cust_name->button()->disconnect();
    // Takes the place of the click handler that the wiring installed and the disconnect removed.
    // With no publisher it shows a message and opens nothing; focus moves to the publisher field
    // only if its panel isn't hidden.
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
    // Kept in a member so that the same publisher check can be run without a click on the button.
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
    // The model has to be set before selectionModel() is used below: Qt gives a view a new
    // selection model with each setModel(), and connections to the old one would go quiet.
    view01->setModel(m_model01);
    view01->setIndicatorWidth(20);
    view01->horizontalHeader()->setVisible(false);
    connect(view01->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The view may sort or filter through proxies, so its row need not be the
                // dataset's row. Mapping down through every proxy, DocModel included, gives the
                // dataset row: after a sort, the top row on screen may be dataset row 5.
                QModelIndex i = current;
                while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                    i = p->mapToSource(i);
                // Comparing with the current row stops the view and the dataset from setting each
                // other off again.
                if (i.isValid() && qr_main01.isOpen() && i.row() != qr_main01.currentRow()) qr_main01.moveTo(i.row());
            });
    // Tied to the dataset and not to the view, so it also runs when code moves the row without a
    // click.
    connect(&qr_main01, &mw::Dataset::currentRowChanged, this, [this] { headerRowChanged(); });
    connect(view01, &QTableView::doubleClicked, this, Guard([this](const QModelIndex& index) {
                QModelIndex i = index;
                while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
                    i = p->mapToSource(i);
                // The walk above ends below DocModel, but an identity proxy keeps column numbers,
                // so fieldOf() can take the source column as it is.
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
                // The lines follow a click only while browsing. During an insert or edit the
                // dataset stays on the line being worked on, whatever row is selected.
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
        // The command's function is copied into the handler, so the handler doesn't depend on the
        // loop's reference or on later changes to the family's list.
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
        // A family without line commands gets no menu at all, where an empty popup would otherwise
        // open.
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
    // Each field takes two columns of row 1, label then edit. Three fields leave col at 6, so the
    // help text spans columns 0 to 5 and the stock box starts at column 6.
    for (const LineField& f : m_family.lineFields) {
        auto* e = new QLineEdit(pnl_entry);
        e->setObjectName(f.objectName);
        e->setReadOnly(f.readOnly);
        // A read-only field accepts no focus, so Tab and mouse clicks pass it by during entry.
        if (f.readOnly) e->setFocusPolicy(Qt::NoFocus);
        // Zero or more decimals mark a number and align it right; a negative value leaves the text
        // on the left.
        if (f.decimals >= 0) e->setAlignment(Qt::AlignRight);
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        lineEdits.insert(f.column, e);
        g->addWidget(new QLabel(f.caption, pnl_entry), 1, col);
        g->addWidget(e, 1, col + 1);
        col += 2;
        // Key presses and focus changes in the field pass through this screen's eventFilter()
        // before the field sees them.
        e->installEventFilter(this);
    }
    auto* help = new QLabel(m_family.lineHelp, pnl_entry);
    help->setObjectName(QStringLiteral("lbl_help"));
    g->addWidget(help, 2, 0, 1, col);

    grp_stock = new StockBox(pnl_entry);
    g->addWidget(grp_stock, 0, col, 3, 1);
    g->setColumnStretch(col + 1, 1);
    grp_stock->setVisible(m_family.stockBox);
    pnl_entry->setVisible(false);
    edt_barcode->installEventFilter(this);
    btn_barcode = pattern::AttachFieldButton(edt_barcode, "btn_barcode");
    // The button can be clicked whenever it is visible, so the handler itself checks that a line
    // is being entered.
    connect(btn_barcode, &QToolButton::clicked, this, Guard([this] {
                if (inEntry()) NameSearch(1);
            }));
}

// Sets up masks, columns and footers on the first call only. Later calls return at once, so a
// change in what Masks() or the column methods give has no effect after that.
void TDocScreen::applyColumns() {
    if (m_columnsApplied) return;
    m_columnsApplied = true;
    const QHash<QString, QString> masks = Masks();
    // Masks go in before the columns, so the cells are already masked when the views first draw
    // them.
    m_model01->masks = masks;
    m_model02->masks = masks;
    QList<grid::GridColumn> h = HeaderColumns(), l = LineColumns();
    view01->setColumns(h);
    view02->setColumns(l);
    view01->setFooterVisible(true);
    view02->setFooterVisible(true);
    // Editing is opened for the whole view, but DocModel::setData() turns away every column except
    // CHK_YN.
    view01->setEditingAllowed(true);
}

} // namespace dx::docbase
