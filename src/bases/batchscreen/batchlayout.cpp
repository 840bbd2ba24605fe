// The batch screen's window: the toolbar, the header fields, the entry panel and the grid of rows.
#include "bases/batchscreen/batchscreen.h"

#include "bases/batchscreen/batchtexts.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/docscreen/screenparts.h"
#include "bases/docscreen/stockbox.h"
#include "bases/pattern/keypreview.h"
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
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/dxerror.h"
#include "platform/workbook/workbookreader.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::batchbase {

using docbase::Dialogs;
using pattern::FindRequest;
using pattern::LookupField;
namespace dt = docbase::texts;
namespace t = texts;
using docbase::parts::inside;
using docbase::parts::makeButton;

// ---- construction --------------------------------------------------------------------------------

TBatchScreen::TBatchScreen(BatchFamily family, QWidget* parent) : QWidget(parent), m_family(std::move(family)) {
    // The screen deletes itself when closed, so it has to be created with new, and a pointer kept
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_family.screenCaption);
    // The builders come first because the layout, the timers and the focus handler below use the
    // widgets they create.
    buildToolbar();
    buildHeader();
    buildEntry();
    buildGrid();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(pnl_header);
    layout->addWidget(pnl_deli);
    layout->addWidget(pnl_entry);
    layout->addWidget(gr_main, 1);

    // Started when the focus enters the grid: 100 ms later the focus goes back to the barcode
    // field and the stock is queried. A new start while it runs begins the wait again, so quick
    // changes lead to one query.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, Guard([this] {
                edt_barcode->setFocus();
                stock_qury();
            }));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, Guard([this] { Timer2Timer(); }));

    OpenRowList(qr_rows, m_family);
    // The flag says whether the upload layout has a rate column: rate -1 gives false, column 4
    // gives true.
    OpenUnmatchedList(qr_unmatched, m_family.upload.rate >= 0);
    // Stamps each row with the user and the server's time as it is posted. USER_NAME is filled
    // only where the family's row list has that field. BeforeRowPost comes last, so it finds the
    // stamps already set.
    qr_rows.setBeforePost([this](mw::Dataset& d) {
        d.fieldByName(QStringLiteral("MOD_EMP")).setValue(LoginUserId);
        if (DMF) d.fieldByName(QStringLiteral("MOD_DATE")).setValue(DMF->GetServerDate());
        if (mw::Field* u = d.findField(QStringLiteral("USER_NAME"))) u->setValue(LoginUserName);
        BeforeRowPost();
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The signal covers the whole application; a change to another window, or to no widget at
        // all, leaves the mode and the grid as they are.
        if (!now || now->window() != window()) return;
        if (now == edt_barcode && old != edt_barcode) {
            Guarded([this] { BarcodeEntered(); });
            _mode = 12;
        } else if (inside(pnl_header, now) || inside(pnl_deli, now)) {
            _mode = 10;
        } else if (inside(view, now)) {
            Timer1->start();
        }
        // The grid follows the list only while the line entry is not in use.
        view->setEnabled(!inside(pnl_entry, now) || now == edt_barcode);
    });
    m_keys = new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        bool acted = false;
        Guarded([&] { acted = formKeyDown(e); });
        return acted;
    });
}

// Members such as qr_rows are destroyed before QWidget's destructor deletes the child widgets. The
// timers are stopped and the view is parted from its model first, so that nothing reads the row
// list in between.
TBatchScreen::~TBatchScreen() {
    Timer1->stop();
    Timer2->stop();
    view->setModel(nullptr);
}

void TBatchScreen::buildToolbar() {
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_del = makeButton(ToolBar1, "btn_del", t::btnDelAll, {}, 3);
    btn_save = makeButton(ToolBar1, "btn_save", t::btnSave, QStringLiteral("F10"), 0);
    btn_excel = makeButton(ToolBar1, "btn_excel", t::btnExcel, QStringLiteral("F7"), 0);
    btn_close = makeButton(ToolBar1, "btn_close", t::btnClose, {}, 0);
    // The stretch takes the spare width and keeps the buttons together at the left.
    bar->addStretch();
    connect(btn_del, &QToolButton::clicked, this, Guard([this] { btn_delClick(); }));
    connect(btn_save, &QToolButton::clicked, this, Guard([this] { btn_saveClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
}

// Makes one input for each header field of the family, chosen by its kind, and files it under its
// procedure parameter in m_widgets and m_fields, which is how it is found later. wireLookups comes
// last because it needs the look-up fields registered.
void TBatchScreen::buildHeader() {
    pnl_header = new QWidget(this);
    pnl_header->setObjectName(QStringLiteral("pnl_header"));
    auto* g = new QGridLayout(pnl_header);
    g->setContentsMargins(4, 2, 4, 2);
    auto* dg = new QGroupBox(t::deliveryGroup, this);
    pnl_deli = dg;
    pnl_deli->setObjectName(QStringLiteral("pnl_deli"));
    auto* dl = new QGridLayout(pnl_deli);
    dl->setContentsMargins(4, 2, 4, 2);
    // Made before the loop because the Partner field, wherever it comes in the list, takes the
    // label into its own box.
    lbl_partner_info = new QLabel(pnl_header);
    lbl_partner_info->setObjectName(QStringLiteral("lbl_partner_info"));
    // A field takes two columns, caption and input, so the column counters move by 2. The header
    // wraps at 8 (four fields a row), the delivery panel at 6 (three), each with counters of its
    // own: the fifth plain header field lands at row 1, column 0.
    int row = 0, col = 0, drow = 0, dcol = 0;
    for (const HeaderField& f : m_family.headerFields) {
        QWidget* parent = f.delivery ? pnl_deli : pnl_header;
        QWidget* w = nullptr;
        switch (f.kind) {
        case HeaderKind::Date: {
            auto* e = new QDateEdit(parent);
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setDate(QDate::currentDate());
            w = e;
            break;
        }
        case HeaderKind::Publisher:
        case HeaderKind::Partner:
        case HeaderKind::Lookup:
            w = new LookupField(parent);
            break;
        case HeaderKind::DateText: {
            auto* e = new QLineEdit(parent);
            // With this mask a blank field reads as "--", not as empty text, so a test for
            // emptiness has to disregard the hyphens.
            e->setInputMask(QStringLiteral("9999-99-99"));
            w = e;
            break;
        }
        case HeaderKind::Number: {
            auto* e = new QLineEdit(parent);
            // The validator still lets the field be empty or hold a lone minus while typing, so
            // the text need not be a number at any given moment. The field owns the validator.
            e->setValidator(new QIntValidator(-999999, 999999, e));
            e->setAlignment(Qt::AlignRight);
            w = e;
            break;
        }
        case HeaderKind::Combo: {
            auto* c = new QComboBox(parent);
            // This signal also comes when code changes the index, for instance when the first item
            // enters an empty combo, so HeaderFieldChanged runs then too. The parameter name is
            // copied because the lambda outlives the loop.
            connect(c, &QComboBox::currentIndexChanged, this,
                    Guard([this, p = f.param] { HeaderFieldChanged(p); }));
            w = c;
            break;
        }
        case HeaderKind::Text: {
            auto* e = new QLineEdit(parent);
            // 0 means no limit of the family's own; Qt's default then applies.
            if (f.maxLength > 0) e->setMaxLength(f.maxLength);
            w = e;
            break;
        }
        }
        w->setObjectName(f.objectName);
        m_widgets.insert(f.param, w);
        m_fields.insert(f.param, f);
        auto* label = new QLabel(f.caption, parent);
        if (f.delivery) {
            dl->addWidget(label, drow, dcol);
            dl->addWidget(w, drow, dcol + 1);
            if ((dcol += 2) >= 6) {
                dcol = 0;
                ++drow;
            }
            continue;
        }
        g->addWidget(label, row, col);
        // The partner's box spans three columns to make room for the info label, so it uses up two
        // fields' width: starting at column 4 it fills 5 to 7, and the counter reaches 8 and
        // wraps.
        if (f.kind == HeaderKind::Partner) {
            auto* box = new QHBoxLayout;
            box->addWidget(w, 1);
            box->addWidget(lbl_partner_info, 1);
            g->addLayout(box, row, col + 1, 1, 3);
            col += 2;
        } else {
            g->addWidget(w, row, col + 1);
        }
        if ((col += 2) >= 8) {
            col = 0;
            ++row;
        }
    }
    LinkLabel1 = new QLabel(pnl_header);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setTextFormat(Qt::RichText);
    // Hidden here; a click on the link opens the manual only if a file is set and IsOpenableManual
    // accepts it.
    LinkLabel1->setVisible(false);
    LinkLabel1->setProperty("tag", 7);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] {
        if (!m_manualFile.isEmpty() && pattern::IsOpenableManual(m_manualFile))
            pattern::PatternServices().openDocument(m_manualFile);
    });
    g->addWidget(LinkLabel1, 0, 9);
    // Column 9 lies to the right of the four caption and input pairs and takes the spare width, so
    // the inputs keep together.
    g->setColumnStretch(9, 1);
    m_headerChecks = new QHBoxLayout;
    m_headerChecks->addStretch();
    // row is either the last row in use or, right after a wrap, the next empty one, so row + 1 is
    // below the fields in both cases: seven plain fields put the checks in row 2, eight in row 3.
    g->addLayout(m_headerChecks, row + 1, 0, 1, 9);
    // The delivery fields exist and are registered even while their panel is hidden.
    pnl_deli->setVisible(false);
    wireLookups();
}

// Connects the look-up fields by kind: Lookup is left to WireLookup, Publisher uses the shared
// wiring and Partner gets a pick of its own. Fields for which lookup returns nothing are passed
// over.
void TBatchScreen::wireLookups() {
    for (const HeaderField& f : m_family.headerFields) {
        LookupField* l = lookup(f.param);
        if (!l) continue;
        if (f.kind == HeaderKind::Lookup) {
            WireLookup(f, l);
            connect(l, &LookupField::picked, this, [this, l] { focusAfter(l); });
            continue;
        }
        if (f.kind == HeaderKind::Publisher) {
            // A change of publisher, by pick or by the exit check of a retyped name, drops the
            // partner, which belongs to the publisher it was taken for.
            docbase::WirePublisherLookup(l, {}, [this] { dropPartner(); });
            // The partner is dropped first, so PublisherTaken does not meet one of the previous
            // publisher. PublisherTaken follows only a pick, not a retyped name.
            connect(l, &LookupField::picked, this, [this] {
                dropPartner();
                PublisherTaken();
            });
        } else {
            l->setLookup([this](const QString& typed) { return PartnerLookup(typed); });
            // The first resolver turns a code into a name, the second a name into a code. Both
            // search within one publisher and ask v_pub_code() at each call, so a change of
            // publisher needs no new wiring.
            l->setResolvers(
                [this](const QString& code) {
                    mw::SqlRequest q(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
                    q.bind(QStringLiteral("PUB_CODE"), v_pub_code()).bind(QStringLiteral("CUST_CODE"), code);
                    return docbase::Value(q);
                },
                [this](const QString& name) {
                    mw::SqlRequest q(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
                    q.bind(QStringLiteral("PUB_CODE"), v_pub_code()).bind(QStringLiteral("CUST_NAME"), name);
                    return docbase::Value(q);
                });
            // The partner pick goes through the member, which may refuse the partner.
            l->button()->disconnect();
            // Connected after the disconnect, which would cut this handler as well. It does the
            // whole pick: check the publisher, ask the dialog, let PartnerTaken decide, then fill
            // the field.
            connect(l->button(), &QToolButton::clicked, this, Guard([this, l] {
                        if (v_pub_code().isEmpty()) {
                            ShowMsgBox(dt::choosePublisherDot, MsgInformation);
                            // The focus moves only to a publisher field that exists and is
                            // visible.
                            if (LookupField* p = lookup(QStringLiteral("P_PUB_CODE")); p && p->isVisible())
                                p->edit()->setFocus();
                            return;
                        }
                        const QString answer = Dialogs().find(PartnerLookup(l->text().trimmed()));
                        // An empty answer leaves the partner as it was.
                        if (answer.isEmpty()) return;
                        if (!PartnerTaken(answer)) {
                            // A refused partner leaves the field empty, so the previous one does
                            // not stay either.
                            l->setCodeAndText({}, {});
                            setFocus();
                            return;
                        }
                        // The first token of the answer is the code, the second the text shown.
                        l->setCodeAndText(GetToken(answer, 1), GetToken(answer, 2));
                        l->setValidated(true);
                        focusAfter(l);
                    }));
            l->edit()->installEventFilter(this);
        }
    }
}

// Needs the row of checks that buildHeader or buildEntry creates, so it can be called only after
// them.
QCheckBox* TBatchScreen::addCheck(bool inHeader, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, inHeader ? pnl_header : pnl_entry);
    c->setObjectName(QString::fromLatin1(name));
    // Tab passes over the box, which keeps keyboard entry among the input fields.
    c->setFocusPolicy(Qt::ClickFocus);
    QHBoxLayout* row = inHeader ? m_headerChecks : m_entryChecks;
    // With only the stretch in the row the count is 1 and the index 0; the next box gets index 1,
    // so the boxes stand in the order of the calls.
    row->insertWidget(row->count() - 1, c); // before the closing stretch
    // clicked comes from the user's action and not from setChecked, so setting a box in code does
    // not move the focus.
    connect(c, &QCheckBox::clicked, this, [this] { edt_barcode->setFocus(); });
    return c;
}

void TBatchScreen::buildEntry() {
    pnl_entry = new QFrame(this);
    pnl_entry->setObjectName(QStringLiteral("pnl_entry"));
    auto* g = new QGridLayout(pnl_entry);
    g->setContentsMargins(4, 2, 4, 2);
    g->addWidget(new QLabel(dt::bookSearch, pnl_entry), 0, 0);
    edt_barcode = new QLineEdit(pnl_entry);
    edt_barcode->setObjectName(QStringLiteral("edt_barcode"));
    g->addWidget(edt_barcode, 0, 1);
    lbl_book_name = new QLabel(pnl_entry);
    lbl_book_name->setObjectName(QStringLiteral("lbl_book_name"));
    g->addWidget(lbl_book_name, 0, 2, 1, 4);
    btn_upload = new QToolButton(pnl_entry);
    btn_upload->setObjectName(QStringLiteral("btn_upload"));
    btn_upload->setText(t::btnUpload);
    // If a click gave this button the focus, the focus handler would take it for line entry and
    // disable the grid.
    btn_upload->setFocusPolicy(Qt::NoFocus);
    connect(btn_upload, &QToolButton::clicked, this, Guard([this] { btn_uploadClick(); }));
    g->addWidget(btn_upload, 0, 6);
    int col = 0;
    // The line fields share row 1 and are filed in lineEdits under their row-list column, which
    // ties each input to the field it edits.
    for (const docbase::LineField& f : m_family.lineFields) {
        auto* e = new QLineEdit(pnl_entry);
        e->setObjectName(f.objectName);
        e->setReadOnly(f.readOnly);
        // A read-only field is left out of the tab order, so Enter and Tab entry does not stop
        // where nothing can be typed.
        if (f.readOnly) e->setFocusPolicy(Qt::NoFocus);
        // Zero or more decimals marks a number, aligned right; a negative count marks text.
        if (f.decimals >= 0) e->setAlignment(Qt::AlignRight);
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        lineEdits.insert(f.column, e);
        g->addWidget(new QLabel(f.caption, pnl_entry), 1, col);
        g->addWidget(e, 1, col + 1);
        col += 2;
        e->installEventFilter(this);
    }
    auto* help = new QLabel(m_family.lineHelp.isEmpty() ? t::keysHelp : m_family.lineHelp, pnl_entry);
    help->setObjectName(QStringLiteral("lbl_help"));
    // col is twice the number of line fields, so three fields give a span of 6. The lower limit of
    // 2 keeps the span valid for a family without line fields.
    g->addWidget(help, 2, 0, 1, std::max(col, 2));
    auto* order = new QLabel(m_family.upload.label, pnl_entry);
    order->setObjectName(QStringLiteral("lbl_upload_order"));
    g->addWidget(order, 3, 0, 1, std::max(col, 2));
    m_entryChecks = new QHBoxLayout;
    m_entryChecks->addStretch();
    g->addLayout(m_entryChecks, 4, 0, 1, std::max(col, 2));

    grp_stock = new docbase::StockBox(pnl_entry);
    g->addWidget(grp_stock, 0, col + 1, 4, 1);
    g->setColumnStretch(col + 2, 1);
    // The box is made for every family and merely hidden where it is not wanted, so grp_stock is
    // never null after this.
    grp_stock->setVisible(m_family.stockBox);
    edt_barcode->installEventFilter(this);
    btn_barcode = pattern::AttachFieldButton(edt_barcode, "btn_barcode");
    connect(btn_barcode, &QToolButton::clicked, this, Guard([this] {
                key_status = 1;
                searchByKey();
            }));
}

void TBatchScreen::buildGrid() {
    gr_main = new grid::Grid(this);
    gr_main->setObjectName(QStringLiteral("gr_main"));
    view = gr_main->view();
    view->setObjectName(QStringLiteral("gr_mainDBTableView1"));
    view->setModel(new mw::DatasetModel(&qr_rows, this));
    view->setIndicatorWidth(20);
    view->horizontalHeader()->setVisible(false);
    // Connected after setModel, because a view gets a new selection model with each model and a
    // connection to the earlier one would stay silent.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        QModelIndex i = current;
        // The view may show the rows through proxies that sort or filter, so the index is mapped
        // down to the dataset's own model: the third row on screen may be row 7 of the list.
        while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model()))
            i = p->mapToSource(i);
        // The list follows the selection only in Browse state, so a row being edited or inserted
        // is not left by a click. The comparison with the current row stops the handler from
        // moving to where the list already stands. The move precedes RowToEdits, which thus runs
        // with the chosen row current.
        if (i.isValid() && qr_rows.state() == mw::DatasetState::Browse && i.row() != qr_rows.currentRow()) {
            qr_rows.moveTo(i.row());
            RowToEdits();
        }
    });
}

} // namespace dx::batchbase
