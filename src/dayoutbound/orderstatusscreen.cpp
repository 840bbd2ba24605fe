/*
 * Shows a day's order and outbound figures per publisher and opens what lies behind one of them.
 * BuildSearch() makes the summary request and keeps its date in m_invDate; Searched() then totals
 * the rows and puts the processed share in the footer. A double click goes to DrillDown(): the
 * publisher's name opens the contact dialog, three of the quantities fill the second tab through
 * m_detail, and other cells do nothing. The dialog takes its publisher from the shared ShareKey,
 * which must be set before prg_run().
 */
#include "dayoutbound/orderstatusscreen.h"

#include "bases/pattern/patternservices.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "dayoutbound/dayouttexts.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QLocale>
#include <cmath>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace dx {

using inquiry::Col;
namespace t = dayoutbound::texts;

namespace {

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

void presetStore(QComboBox* c) {
    // findData() gives -1 for a department that is not in the list; the first entry is taken then.
    const int i = c->findData(LoginDeptCode);
    c->setCurrentIndex(i > 0 ? i : 0);
}

} // namespace

TPCP0040F::TPCP0040F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0040F"));
    setWindowTitle(t::orderStatusCaption);
    options.publisherCriterion = false;
    frame.sortingOff = false;

    dtm_date = new QDateEdit(pnl_view);
    dtm_date->setObjectName(QStringLiteral("dtm_date"));
    dtm_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm_date->setCalendarPopup(true);
    cmb_sal_type = combo(pnl_view, "cmb_sal_type");
    for (const auto& k : dayoutbound::DeliveryKinds()) cmb_sal_type->addItem(k.first, k.second);
    lbl_deli_gubun = new QLabel(QStringLiteral("배송구분"), pnl_view);
    cmb_deli_gubun = combo(pnl_view, "cmb_deli_gubun");
    cmb_store_gb = combo(pnl_view, "cmb_store_gb");
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("배본일자"), pnl_view));
    c->addWidget(dtm_date);
    c->addWidget(new QLabel(QStringLiteral("구분"), pnl_view));
    c->addWidget(cmb_sal_type);
    c->addWidget(lbl_deli_gubun);
    c->addWidget(cmb_deli_gubun);
    c->addWidget(new QLabel(QStringLiteral("창고구분"), pnl_view));
    c->addWidget(cmb_store_gb);
    c->addStretch();
    // Without DMF both lookup combos stay empty. Criteria() then reads empty strings from them,
    // which the SQL builder takes as no restriction.
    if (DMF) {
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("DELI_GUBUN"), cmb_deli_gubun);
        FillLookupImageComboAll(QStringLiteral("전체"), QStringLiteral("STORE_GB"), cmb_store_gb);
    }
    if (cmb_deli_gubun->count() > 0) cmb_deli_gubun->setCurrentIndex(0);
    presetStore(cmb_store_gb);
    // Connected only after the combos are filled: the first addItem() already changes the current
    // index and would call SalTypeChanged() before the other widgets exist. The constructor makes
    // that first call itself, at its end.
    connect(cmb_sal_type, &QComboBox::currentIndexChanged, this, [this] { SalTypeChanged(); });

    // The summary grid in the first tab, the drill-down in the second (hidden until used).
    pgc_main = new QTabWidget(this);
    pgc_main->setObjectName(QStringLiteral("pgc_main"));
    // replaceWidget() hands back the layout item that held the grid, and the caller owns it.
    // Deleting it frees the item alone; the grid lives on and becomes a child of the tab widget in
    // the next step.
    delete layout()->replaceWidget(gridControl(), pgc_main);
    pgc_main->addTab(gridControl(), t::tabSummary);
    gr_main02 = new grid::Grid(pgc_main);
    gr_main02->setObjectName(QStringLiteral("gr_main02"));
    m_detail = pattern::PatternServices().newDataset();
    gr_main02->view()->setModel(m_detail->model());
    QList<grid::GridColumn> detail;
    // The returned pointer refers to the last list element and is good only until the next dc()
    // call appends another, so it must be used at once, as for the footer of QTY.
    auto dc = [&](const char* f, const QString& cap, int w, Qt::Alignment a = Qt::AlignLeft, const QString& fmt = {}) {
        grid::GridColumn g = grid::MakeColumn(f, cap, w, a, fmt);
        // The rows make sense only in the order of the query, each slip row followed by its lines;
        // sorting by a column would tear them apart.
        g.sorting = false;
        detail << g;
        return &detail.last();
    };
    dc("DPUB_NAME", QStringLiteral("출판사"), 150);
    dc("REGION", QStringLiteral("지역"), 60);
    dc("CUST_NAME", QStringLiteral("거래처명"), 150);
    dc("BOOK_NAME", QStringLiteral("도 서 명"), 220);
    dc("QTY", QStringLiteral("수량"), 70, Qt::AlignRight, inquiry::fmtQtyZero)->footer.append({grid::SummaryKind::None, QStringLiteral("0"), {}});
    dc("DST_QTY", QStringLiteral("잔여재고"), 70, Qt::AlignRight, inquiry::fmtQtyBlank);
    dc("BAR_CODE", QStringLiteral("바코드"), 110, Qt::AlignHCenter);
    dc("COMMENTS", QStringLiteral(" 비 고"), 160);
    dc("END_NAME", QStringLiteral("처리구분"), 60, Qt::AlignHCenter);
    dc("SAL_NAME", QStringLiteral("배본구분"), 60, Qt::AlignHCenter);
    gr_main02->view()->setColumns(detail);
    gr_main02->view()->setFooterVisible(true);
    // Untitled for now: DrillDown() names the tab after the chosen figure before showing it.
    pgc_main->addTab(gr_main02, QString());
    pgc_main->setTabVisible(1, false);
    // Going back to the summary hides the detail tab, so the way to it is always a new drill-down.
    connect(pgc_main, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) pgc_main->setTabVisible(1, false);
    });

    // The cells that can take the focus are marked in the focused row by the colour alone: every
    // cell of the row keeps the grid's font.
    static const grid::CellStyle marked = [] {
        // Static because the style callback below returns a pointer to it, which has to outlive
        // the call. It is a copy, so resetting the font leaves the shared style as it was.
        grid::CellStyle s = gridStyles().cx_priceback;
        s.font.reset();
        return s;
    }();
    gridView()->setCellStyle([this](int, int column, bool focusedRow) -> const grid::CellStyle* {
        return focusedRow && gridView()->column(column).focusing ? &marked : nullptr;
    });

    connect(gridView(), &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        // The column's field is passed on unchecked; DrillDown() itself decides which fields
        // react.
        Guarded([&] { DrillDown(gridView()->column(index.column()).fieldName); });
    });

    const QDate today = ServerToday();
    // If the server's date can't be had, the edit keeps the date it was created with.
    if (today.isValid()) dtm_date->setDate(today);
    SalTypeChanged();
}

TPCP0040F::~TPCP0040F() = default;

void TPCP0040F::SalTypeChanged() {
    // Choosing another kind drops the earlier delivery class, so none stays selected in the combo
    // while it is hidden.
    if (cmb_deli_gubun->count() > 0) cmb_deli_gubun->setCurrentIndex(0);
    const bool city = cmb_sal_type->currentData().toString() == u"1";
    lbl_deli_gubun->setVisible(city);
    cmb_deli_gubun->setVisible(city);
}

// Reads the controls as they stand at the call. BuildSearch() and DrillDown() replace the date
// with m_invDate, so a date edited after the search does not reach the drill-down.
dayoutbound::OrderStatusCriteria TPCP0040F::Criteria() const {
    dayoutbound::OrderStatusCriteria c;
    c.grpCode = LoginGrpCode;
    c.invDate = Ymd(dtm_date->date());
    c.kind = cmb_sal_type->currentData().toString();
    c.deliGubun = cmb_deli_gubun->currentData().toString();
    c.storeGb = cmb_store_gb->currentData().toString();
    return c;
}

void TPCP0040F::BuildSearch(mw::SqlRequest& sql) {
    pgc_main->setCurrentIndex(0);
    pgc_main->setTabVisible(1, false);
    // Kept for DrillDown(), whose slips must be of the same day as the figures in the summary.
    m_invDate = Ymd(dtm_date->date());
    dayoutbound::OrderStatusCriteria c = Criteria();
    c.invDate = m_invDate;
    sql = dayoutbound::OrderSummarySql(c);
}

void TPCP0040F::Searched() {
    double ordered = 0, added = 0, processed = 0;
    const int rows = qr_main01().isOpen() ? qr_main01().recordCount() : 0;
    // Reading a value means moving the dataset's current row, so the row is remembered here and
    // restored after the loop; if none was current, the first becomes so.
    const int current = qr_main01().currentRow();
    for (int r = 0; r < rows; ++r) {
        qr_main01().setCurrentRow(r);
        ordered += qr_main01().value(QStringLiteral("ORD_QTY")).toDouble();
        added += qr_main01().value(QStringLiteral("NEW_QTY")).toDouble();
        processed += qr_main01().value(QStringLiteral("PRS_QTY")).toDouble();
    }
    if (rows > 0) qr_main01().setCurrentRow(current >= 0 ? current : 0);
    // Computed from the totals, not averaged over the rows: 10 of 10 and 0 of 30 give 10 / 40,
    // that is 25 percent, not 50. Without rows the text is empty, which also clears the share of
    // an earlier search.
    m_share = rows > 0 ? dayoutbound::ProcessedShare(processed, ordered, added) : QString();
    const int index = gridView()->columnIndex(QStringLiteral("PUB_NAME"));
    if (index < 0) return;
    grid::GridColumn col = gridView()->column(index);
    col.footer = {{grid::SummaryKind::None, m_share, {}}};
    gridView()->setColumn(index, col);
}

QList<inquiry::InquiryColumn> TPCP0040F::InquiryColumns() const {
    using inquiry::fmtQtyZero;
    QList<inquiry::InquiryColumn> c;
    // Takes the focus away from columns that open nothing. The four left without it, PUB_NAME,
    // ORD_QTY, PRS_QTY and MI_QTY, are the ones DrillDown() answers to, so both places have to
    // change together.
    auto fixed = [](inquiry::InquiryColumn col) {
        col.column.focusing = false;
        return col;
    };
    c << fixed(Col("PUB_CODE", u"코드", 70).centre().count());
    // The empty footer is filled by Searched(), which finds this column by its field name.
    c << Col("PUB_NAME", u"출판사명", 180).footerText(QString());
    c << fixed(Col("JONG_QTY", u"종수", 60).right().format(fmtQtyZero));
    c << fixed(Col("TOT_QTY", u"총주문수량", 90).right().format(fmtQtyZero).sum());
    c << Col("ORD_QTY", u"주문수량", 90).right().format(fmtQtyZero).sum();
    c << fixed(Col("NEW_QTY", u"신간수량", 90).right().format(fmtQtyZero).sum());
    c << Col("PRS_QTY", u"처리수량", 90).right().format(fmtQtyZero).sum();
    c << Col("MI_QTY", u"잔여수량", 90).right().format(fmtQtyZero).sum();
    return c;
}

void TPCP0040F::ScreenShow() {
    pgc_main->setCurrentIndex(0);
    pgc_main->setTabVisible(1, false);
}

void TPCP0040F::DrillDown(const QString& fieldName) {
    const QString pubCode = CurrentValue(QStringLiteral("PUB_CODE")).toString();
    // No publisher code means there is nothing to look up, as with an empty list.
    if (pubCode.trimmed().isEmpty()) return;
    if (fieldName.compare(QStringLiteral("PUB_NAME"), Qt::CaseInsensitive) == 0) {
        // Set before prg_run(), which loads the publisher from it. The dialog can live on the
        // stack because prg_run() returns only once it is closed.
        ShareKey = pubCode;
        TPCP0041F dialog(this);
        pattern::PatternServices().setDefaultStyle(&dialog);
        dialog.prg_run();
        return;
    }
    // Left unset here: each branch either assigns it or returns before the query is built.
    dayoutbound::DrillKind kind;
    QString caption;
    if (fieldName.compare(QStringLiteral("ORD_QTY"), Qt::CaseInsensitive) == 0) {
        kind = dayoutbound::DrillKind::All;
        caption = t::tabOrdered;
    } else if (fieldName.compare(QStringLiteral("PRS_QTY"), Qt::CaseInsensitive) == 0) {
        kind = dayoutbound::DrillKind::Processed;
        caption = t::tabProcessed;
    } else if (fieldName.compare(QStringLiteral("MI_QTY"), Qt::CaseInsensitive) == 0) {
        kind = dayoutbound::DrillKind::Remaining;
        caption = t::tabRemaining;
    } else {
        return;
    }
    dayoutbound::OrderStatusCriteria c = Criteria();
    c.invDate = m_invDate;
    m_detail->open(dayoutbound::OrderDetailSql(c, pubCode, kind));
    // The last row is the grand total: it goes into the footer, not the list.
    m_detailTotal = 0;
    // Relies on OrderDetailSql() sorting the grand total last. Its quantity has to be read before
    // the row is deleted, and if it was the only row, the list ends up empty and no row is made
    // current.
    if (m_detail->recordCount() > 0) {
        m_detail->setCurrentRow(m_detail->recordCount() - 1);
        m_detailTotal = std::round(m_detail->value(QStringLiteral("QTY")).toDouble());
        m_detail->deleteRecord();
        if (m_detail->recordCount() > 0) m_detail->setCurrentRow(0);
    }
    grid::GridView* view = gr_main02->view();
    const int qty = view->columnIndex(QStringLiteral("QTY"));
    grid::GridColumn col = view->column(qty);
    // Formatted in the English locale whatever the user's own is, so 12345 reads "12,345". The
    // total was rounded before, so the cast to an integer cuts nothing off.
    col.footer = {{grid::SummaryKind::None, QLocale(QLocale::English).toString(static_cast<qlonglong>(m_detailTotal)), {}}};
    view->setColumn(qty, col);
    pgc_main->setTabText(1, caption);
    pgc_main->setTabVisible(1, true);
    pgc_main->setCurrentIndex(1);
    // Counted after the total row is gone, so a result holding that row alone is treated as empty.
    pattern::PatternServices().setEmptyGridLook(view, m_detail->recordCount() == 0);
    view->setFocus();
}

void TPCP0040F::Export() {
    // The visible tab decides what is exported: the drill-down list, or the summary through the
    // base class.
    if (pgc_main->currentIndex() == 1)
        pattern::PatternServices().gridToExcel(gr_main02->view());
    else
        TInquiryFrame::Export();
}

TPCP0041F::TPCP0041F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPCP0041F"));
    setWindowTitle(t::contactsCaption);
    auto* form = new QFormLayout(this);
    // Adds one read-only row to the form; the order of the calls is the order on the dialog.
    auto field = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        form->addRow(caption, e);
        return e;
    };
    edt_pub_name = field("edt_pub_name", QStringLiteral("출판사"));
    edt_tel_num1 = field("edt_tel_num1", QStringLiteral("전화번호"));
    edt_fax_num = field("edt_fax_num", QStringLiteral("팩스번호"));
    edt_rep_name = field("edt_rep_name", QStringLiteral("회사대표"));
    edt_teamleader = field("edt_teamleader", QStringLiteral("영업팀장"));
    edt_charge_name = field("edt_charge_name", QStringLiteral("영업담당"));
    edt_order_name = field("edt_order_name", QStringLiteral("주문담당"));
    auto* close = new QPushButton(t::btnCloseDialog, this);
    close->setObjectName(QStringLiteral("btn_close"));
    close->setDefault(true);
    form->addRow(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TPCP0041F::Load(const QString& pubCode) {
    auto data = pattern::PatternServices().newDataset();
    mw::SqlRequest sql(QStringLiteral("SELECT PUB_NAME, TEL_NUM1, FAX_NUM, REP_NAME, CHARGE_NAME, ORDER_NAME, TEAMLEADER"
                                      "  FROM DX_PUB_MST WHERE PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    data->open(sql);
    // Gives an empty string when the publisher isn't found, so texts left from an earlier load are
    // cleared, not kept.
    auto v = [&](const char* f) { return data->recordCount() > 0 ? data->value(QString::fromLatin1(f)).toString() : QString(); };
    edt_pub_name->setText(v("PUB_NAME"));
    edt_tel_num1->setText(v("TEL_NUM1"));
    edt_fax_num->setText(v("FAX_NUM"));
    edt_rep_name->setText(v("REP_NAME"));
    edt_teamleader->setText(v("TEAMLEADER"));
    edt_charge_name->setText(v("CHARGE_NAME"));
    edt_order_name->setText(v("ORDER_NAME"));
}

int TPCP0041F::prg_run() {
    Load(ShareKey);
    // Puts the dialog's centre on that of the parent's window: with the centre at (600, 400) and a
    // dialog of 300 x 200, whose rect() centre is (149, 99), the corner goes to (451, 301).
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    return exec();
}

DX_REGISTER_SCREEN(TPCP0040F)

} // namespace dx
