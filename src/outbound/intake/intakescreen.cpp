#include "outbound/intake/intakescreen.h"

#include "bases/docscreen/doclogic.h"
#include "bases/docscreen/docscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/manuallink.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/keyvalues.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "outbound/intake/intakewizard.h"
#include "outbound/intake/intakewizardgrids.h"
#include "outbound/intake/orderermatchdialog.h"
#include "outbound/intake/orderfiledialog.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/storedproc.h"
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
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace t = orders::texts;
using pattern::LookupField;
using mw::SqlRequest;
using namespace orders::wizard;

// ---- construction --------------------------------------------------------------------------------

TPBP0060F::TPBP0060F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TPBP0060F"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t::wizardCaption);
    for (mw::Query* q : {&qr_main01, &qr_main02, &qr_main03, &qr_main04})
        if (DMF) q->setConnection(&DMF->Request1);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_open = WizardButton(ToolBar1, "btn_open", QStringLiteral("열기"), 0);
    btn_close = WizardButton(ToolBar1, "btn_close", QStringLiteral("  닫기  "), 0);
    bar->addWidget(btn_open);
    bar->addWidget(btn_close);
    bar->addStretch();

    NB = new QStackedWidget(this);
    NB->setObjectName(QStringLiteral("NB"));
    NB->addWidget(P01 = buildOrdersPage());
    NB->addWidget(P02 = buildOrderPage());
    NB->addWidget(P03 = buildMatchPage());
    NB->addWidget(P04 = buildSlipPage());
    P01->setObjectName(QStringLiteral("P01"));
    P02->setObjectName(QStringLiteral("P02"));
    P03->setObjectName(QStringLiteral("P03"));
    P04->setObjectName(QStringLiteral("P04"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(NB, 1);

    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, Guard([this] { Timer2Timer(); }));
    connect(btn_open, &QToolButton::clicked, this, Guard([this] {
                if (NB->currentWidget() == P01) btn_openClick();
            }));
    connect(btn_close, &QToolButton::clicked, this, [this] { close(); });
    wireLookup();
}

QWidget* TPBP0060F::buildOrdersPage() {
    auto* page = new QWidget(NB);
    auto* g = new QGridLayout;
    edt_pub_name = new LookupField(page);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    dtm_fdate = new QDateEdit(page);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    dtm_sale_date = new QDateEdit(page);
    dtm_sale_date->setObjectName(QStringLiteral("dtm_sale_date"));
    for (QDateEdit* d : {dtm_fdate, dtm_sale_date}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    chk_sale = new QCheckBox(QStringLiteral(" 매출반영된자료 제외"), page);
    chk_sale->setObjectName(QStringLiteral("chk_sale"));
    btn_orderpia = WizardButton(page, "btn_orderpia", QStringLiteral("오더피아"), 1);
    btn_excel = WizardButton(page, "btn_excel", QStringLiteral("Excel 자료"), 1);
    for (QToolButton* b : {btn_orderpia, btn_excel})
        b->setToolTip(t::hint);
    LinkLabel1 = new QLabel(page);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setText(QStringLiteral("사용설명서"));
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setVisible(false);
    LinkLabel1->setProperty("tag", 7);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] {
        if (!m_manualFile.isEmpty() && pattern::IsOpenableManual(m_manualFile))
            pattern::PatternServices().openDocument(m_manualFile);
    });
    g->addWidget(new QLabel(QStringLiteral("출판사"), page), 0, 0);
    g->addWidget(edt_pub_name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("주문일자"), page), 0, 2);
    g->addWidget(dtm_fdate, 0, 3);
    g->addWidget(chk_sale, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("매출일자"), page), 1, 2);
    g->addWidget(dtm_sale_date, 1, 3);
    g->addWidget(btn_orderpia, 1, 4);
    g->addWidget(btn_excel, 1, 5);
    g->addWidget(LinkLabel1, 0, 6);
    g->setColumnStretch(7, 1);

    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> cols{grid::MakeColumn("MAT_YN", QStringLiteral("매칭"), 40, c),
                                 grid::MakeColumn("ORD_DATE", QStringLiteral("주문일자"), 80, c),
                                 grid::MakeColumn("CUST_NAME", QStringLiteral(" 거래처명"), 160),
                                 grid::MakeColumn("ORDER_NAME", QStringLiteral("주문거래처명"), 160),
                                 grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 70, r, kWizardAmount),
                                 grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 90, r, kWizardAmount),
                                 grid::MakeColumn("COMP_YN", QStringLiteral("매출반영"), 60, c),
                                 grid::MakeColumn("COMMENTS", QStringLiteral("메모"), 200)};
    AddFooter(cols[1], SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(cols[4], SummaryKind::Sum, QStringLiteral(",0"));
    AddFooter(cols[5], SummaryKind::Sum, QStringLiteral(",0"));
    cols[5].visible = false;
    gr_main01 = MakeWizardGrid(page, "gr_main01", qr_main01, cols);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("거래처 매칭"));
    N1->setObjectName(QStringLiteral("N1"));
    view01()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view01(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(view01()->viewport()->mapToGlobal(p)); });
    connect(N1, &QAction::triggered, this, Guard([this] { N1Click(); }));

    btn_process = WizardButton(page, "btn_process", QStringLiteral("다 음"), 0);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btn_process);

    auto* v = new QVBoxLayout(page);
    v->addLayout(g);
    v->addWidget(gr_main01, 1);
    v->addLayout(bottom);
    connect(btn_orderpia, &QToolButton::clicked, this, Guard([this] { LoadFile(true); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { LoadFile(false); }));
    connect(btn_process, &QToolButton::clicked, this, Guard([this] { btn_processClick(); }));
    return page;
}

QWidget* TPBP0060F::buildOrderPage() {
    auto* page = new QWidget(NB);
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    la_cust = new QLabel(page);
    la_cust->setObjectName(QStringLiteral("la_cust"));
    la_data = new QLabel(page);
    la_data->setObjectName(QStringLiteral("la_data"));
    for (QLabel* l : {la_cust, la_data})
        l->setFrameShape(QFrame::Panel);
    g->addWidget(new QLabel(QStringLiteral("선택한 거래처 :"), page), 0, 0);
    g->addWidget(la_cust, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("처리할 데이터 :"), page), 1, 0);
    g->addWidget(la_data, 1, 1);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    for (const char16_t* s : {u"거래처에서 발주한 정보를 가져왔습니다", u"매출전표에 등록하기 위해서는 상품 매칭을 처리해야 됩니다",
                              u"상품매칭을 처리하기 위해 [다음]을 클릭하십시요",
                              u"처음부처 다시 시작하시려면 [이전]을 클릭하세요."})
        v->addWidget(new QLabel(QString::fromUtf16(s), page));
    v->addStretch();
    btn_prev2 = WizardButton(page, "btn_prev2", QStringLiteral("<<   이전"), 1);
    btn_next = WizardButton(page, "btn_next", QStringLiteral("다음   >>"), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btn_prev2);
    bottom->addWidget(btn_next);
    v->addLayout(bottom);
    connect(btn_prev2, &QToolButton::clicked, this, [this] {
        showPage(P01);
        view01()->setFocus();
    });
    connect(btn_next, &QToolButton::clicked, this, Guard([this] { btn_nextClick(); }));
    return page;
}

QWidget* TPBP0060F::buildMatchPage() {
    auto* page = new QWidget(NB);
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> lines{grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
                                  grid::MakeColumn("GOOD_DESC", QStringLiteral("도서명"), 220),
                                  grid::MakeColumn("PUB_NAME", QStringLiteral("출판사"), 100),
                                  grid::MakeColumn("AUTHOR", QStringLiteral("저자명"), 80),
                                  grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, kWizardAmount),
                                  grid::MakeColumn("QTY", QStringLiteral("주문부수"), 60, r, kWizardAmount)};
    AddFooter(lines[0], grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(lines[5], grid::SummaryKind::Sum, QStringLiteral(",0"));
    gr_main02 = MakeWizardGrid(page, "gr_main02", qr_main02, lines);
    connect(&qr_main02, &mw::Dataset::currentRowChanged, this, [this] { matchRowChanged(); });
    connect(&qr_main02, &mw::Dataset::rowsRemoved, this, [this] { matchRowChanged(); });

    QList<grid::GridColumn> books{grid::MakeColumn("GOOD_CODE", QStringLiteral("상품코드"), 100, c),
                                  grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
                                  grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
                                  grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, kWizardAmount),
                                  grid::MakeColumn("QTY", QStringLiteral("재고부수"), 70, r, kWizardAmount)};
    gr_main03 = MakeWizardGrid(page, "gr_main03", qr_main03, books);
    view03()->installEventFilter(this);

    edt_bookname = new QLineEdit(page);
    edt_bookname->setObjectName(QStringLiteral("edt_bookname"));
    edt_barcode = new QLineEdit(page);
    edt_barcode->setObjectName(QStringLiteral("edt_barcode"));
    edt_bookname->installEventFilter(this);
    btn_name_find = WizardButton(page, "btn_name_find", QStringLiteral("도서명검색"), 1);
    btn_bar_find = WizardButton(page, "btn_bar_find", QStringLiteral("바코드검색"), 1);
    btn_sel = WizardButton(page, "btn_sel", QStringLiteral("선택한 도서로 등록(F7)"), 1);
    btn_none = WizardButton(page, "btn_none", QStringLiteral("미보유 도서로 등록(F8)"), 1);
    btn_prev3 = WizardButton(page, "btn_prev3", QStringLiteral("<<   이전"), 1);
    btn_next3 = WizardButton(page, "btn_next3", QStringLiteral("다음   >>"), 1);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("도서명"), page));
    search->addWidget(edt_bookname, 2);
    search->addWidget(btn_name_find);
    search->addWidget(new QLabel(QStringLiteral("바코드"), page));
    search->addWidget(edt_barcode, 1);
    search->addWidget(btn_bar_find);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_sel);
    bottom->addWidget(btn_none);
    bottom->addStretch();
    bottom->addWidget(btn_prev3);
    bottom->addWidget(btn_next3);
    auto* v = new QVBoxLayout(page);
    v->addWidget(gr_main02, 1);
    v->addLayout(search);
    v->addWidget(gr_main03, 1);
    v->addLayout(bottom);

    connect(btn_bar_find, &QToolButton::clicked, this, Guard([this] { BarcodeSearch(); }));
    connect(btn_name_find, &QToolButton::clicked, this, Guard([this] { TitleSearch(); }));
    connect(btn_sel, &QToolButton::clicked, this, Guard([this] { btn_selClick(); }));
    connect(btn_none, &QToolButton::clicked, this, Guard([this] { btn_noneClick(); }));
    connect(btn_prev3, &QToolButton::clicked, this, [this] { showPage(P02); });
    connect(btn_next3, &QToolButton::clicked, this, Guard([this] { ShowSlipLines(); }));
    return page;
}

QWidget* TPBP0060F::buildSlipPage() {
    auto* page = new QWidget(NB);
    cmb_out_type = new QComboBox(page);
    cmb_out_type->setObjectName(QStringLiteral("cmb_out_type"));
    cmb_sal_type = new QComboBox(page);
    cmb_sal_type->setObjectName(QStringLiteral("cmb_sal_type"));
    cmb_sel_type = new QComboBox(page);
    cmb_sel_type->setObjectName(QStringLiteral("cmb_sel_type"));
    edt_comments = new QLineEdit(page);
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    edt_comments->setMaxLength(100);
    edt_cust_name = new QLineEdit(page);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_cust_name->setReadOnly(true);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("거래처명"), page), 0, 0);
    g->addWidget(edt_cust_name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("출고구분"), page), 0, 2);
    g->addWidget(cmb_out_type, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("배본구분"), page), 0, 4);
    g->addWidget(cmb_sal_type, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("재고구분"), page), 0, 6);
    g->addWidget(cmb_sel_type, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("비고사항"), page), 1, 0);
    g->addWidget(edt_comments, 1, 1, 1, 7);

    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> cols{
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("GOOD_DESC", QStringLiteral("도서명"), 240),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, kWizardAmount),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, kWizardAmount),
        grid::MakeColumn("OUT_RATE", QStringLiteral("출고율"), 60, r, QStringLiteral("0.##")),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, kWizardAmount)};
    AddFooter(cols[0], grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(cols[3], grid::SummaryKind::Sum, QStringLiteral(",0"));
    AddFooter(cols[5], grid::SummaryKind::Sum, QStringLiteral(",0"));
    for (grid::GridColumn& k : cols) {
        k.editing = k.fieldName == u"OUT_RATE";
        k.focusing = k.editing;
    }
    WizardModel* model = nullptr;
    gr_Main04 = MakeWizardGrid(page, "gr_Main04", qr_main04, cols, &model);
    model->rateTyped = [this](double rate) { Guarded([this, rate] { SetLineRate(rate); }); };
    PopupMenu2 = new QMenu(this);
    N2 = PopupMenu2->addAction(QStringLiteral("출고율 일괄변경"));
    N2->setObjectName(QStringLiteral("N2"));
    view04()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view04(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(view04()->viewport()->mapToGlobal(p)); });
    connect(N2, &QAction::triggered, this, Guard([this] { N2Click(); }));

    btn_del = WizardButton(page, "btn_del", QStringLiteral("삭 제"), 1);
    btn_canc = WizardButton(page, "btn_canc", QStringLiteral("취 소"), 1);
    btn_comp = WizardButton(page, "btn_comp", QStringLiteral("매출 등록"), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_del);
    bottom->addStretch();
    bottom->addWidget(btn_canc);
    bottom->addWidget(btn_comp);
    auto* v = new QVBoxLayout(page);
    v->addLayout(g);
    v->addWidget(gr_Main04, 1);
    v->addLayout(bottom);
    connect(btn_del, &QToolButton::clicked, this, Guard([this] { btn_delClick(); }));
    connect(btn_canc, &QToolButton::clicked, this, Guard([this] { btn_cancClick(); }));
    connect(btn_comp, &QToolButton::clicked, this, Guard([this] { btn_compClick(); }));
    return page;
}

void TPBP0060F::wireLookup() {
    edt_pub_name->setLookup([](const QString& typed) {
        pattern::FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE");
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = QStringLiteral("출판사조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    edt_pub_name->setResolvers(
        [](const QString& code) {
            SqlRequest q(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return docbase::Value(q);
        },
        [](const QString& name) {
            SqlRequest q(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return docbase::Value(q);
        });
    connect(edt_pub_name, &LookupField::picked, this, Guard([this] { btn_openClick(); }));
}

grid::GridView* TPBP0060F::view01() const {
    return gr_main01->view();
}
grid::GridView* TPBP0060F::view02() const {
    return gr_main02->view();
}
grid::GridView* TPBP0060F::view03() const {
    return gr_main03->view();
}
grid::GridView* TPBP0060F::view04() const {
    return gr_Main04->view();
}

QString TPBP0060F::v_pub_code() const {
    return edt_pub_name->code();
}

bool TPBP0060F::allowed(QToolButton* b) const {
    return ComponentTag(b) != kMissingRightTag;
}

void TPBP0060F::showPage(QWidget* page) {
    NB->setCurrentWidget(page);
}

// ---- showing -------------------------------------------------------------------------------------

void TPBP0060F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    Guarded([this] {
        if (DMF) {
            const QDate today = DMF->GetServerDate().date();
            dtm_fdate->setDate(today.addDays(-1));
            dtm_sale_date->setDate(today);
            FillLookupImageComboAll({}, QStringLiteral("OUT_TYPE"), cmb_out_type);
            FillLookupImageComboAll({}, QStringLiteral("SAL_TYPE"), cmb_sal_type);
            FillLookupImageComboAll({}, QStringLiteral("SEL_TYPE"), cmb_sel_type);
        }
        const bool staff = LoginDistYn == u"Y";
        if (staff)
            edt_pub_name->setCodeAndText({}, {});
        else
            edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
        edt_pub_name->setEnabled(staff);
        showPage(P01);
        link_cnt = 0;
        Timer2->start();
    });
}

void TPBP0060F::Timer2Timer() {
    const QString menuTag = Trim(LinkLabel1->toolTip());
    if (!menuTag.isEmpty()) {
        Timer2->stop();
        const QString file = pattern::FindManual(menuTag);
        if (!file.isEmpty()) {
            m_manualFile = file;
            LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(file.toHtmlEscaped(), QStringLiteral("사용설명서")));
            LinkLabel1->setVisible(true);
        }
    }
    if (++link_cnt >= 10) Timer2->stop();
}

bool TPBP0060F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == view03() && (key == Qt::Key_F7 || key == Qt::Key_F8)) {
            QToolButton* b = key == Qt::Key_F7 ? btn_sel : btn_none;
            if (b->isEnabled()) Guarded([this, key] { key == Qt::Key_F7 ? btn_selClick() : btn_noneClick(); });
            return true;
        }
        if (watched == edt_bookname && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !Trim(edt_bookname->text()).isEmpty()) {
            Guarded([this] { TitleSearch(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- P01: the orders -----------------------------------------------------------------------------

bool TPBP0060F::recheckPublisher() {
    if (edt_pub_name->isEnabled() && !edt_pub_name->validated()) edt_pub_name->recheck();
    if (!v_pub_code().isEmpty()) return true;
    ShowMsgBox(t::choosePublisher, MsgInformation);
    if (edt_pub_name->isEnabled()) edt_pub_name->edit()->setFocus();
    return false;
}

void TPBP0060F::btn_openClick() {
    if (!recheckPublisher()) return;
    orders::OpenOrders(qr_main01, v_pub_code(), dtm_fdate->date().toString(QStringLiteral("yyyyMMdd")),
                       chk_sale->isChecked());
    if (!qr_main01.isEmpty()) {
        qr_main01.first();
        view01()->setFocusedRow(0);
    }
    if (DMF) DMF->SetEmptyGridLook(qr_main01, view01());
    view01()->setFocus();
}

void TPBP0060F::LoadFile(bool orderSite) {
    if (!recheckPublisher()) return;
    ShareMode = orderSite ? QStringLiteral("I") : QStringLiteral("U");
    ShareKey = v_pub_code() + u'^' + edt_pub_name->text();
    TPBP0061F reader(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&reader);
    if (reader.prg_run() != mrOk) return;
    dtm_fdate->setDate(QDate::fromString(ShareKey, QStringLiteral("yyyyMMdd")));
    btn_openClick();
}

void TPBP0060F::N1Click() {
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    if (order->matYn == u"Y") {
        ShowMsgBox(t::alreadyMatched, MsgInformation);
        return;
    }
    // The imported order code and name may hold a caret: they go to the dialog as they are.
    TPBP0062F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    if (dialog.prg_run(order->key.pubCode, order->key.ordDate, order->key.orderCode, order->orderName) != mrOk) return;
    // The dialog's procedure has moved the order; the row follows on the screen only.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("CUST_CODE")).setValue(GetToken(ShareKey, 1));
    qr_main01.fieldByName(QStringLiteral("CUST_NAME")).setValue(GetToken(ShareKey, 2));
    qr_main01.fieldByName(QStringLiteral("MAT_YN")).setValue(QStringLiteral("Y"));
    qr_main01.post();
}

void TPBP0060F::btn_processClick() {
    const auto order = orders::CurrentOrder(qr_main01);
    const QString refusal = orders::NextRefusal(DMF->Request1, order);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        return;
    }
    la_cust->setText(u' ' + order->custName);
    la_data->setText(orders::OrderDayText(order->key.ordDate));
    showPage(P02);
}

// ---- P02 and P03: the book matching --------------------------------------------------------------

void TPBP0060F::btn_nextClick() {
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    ShowWorking(QStringLiteral("N"));
    QString err;
    try {
        mw::StoredProc match(&DMF->Request1, QStringLiteral("ORD_AUTO_DTL_GOOD_MATCH"));
        match.addParam(QStringLiteral("P_PUB_CODE"), order->key.pubCode);
        match.addParam(QStringLiteral("P_CUST_CODE"), order->key.custCode);
        match.addParam(QStringLiteral("P_ORDER_CODE"), order->key.orderCode);
        match.addParam(QStringLiteral("P_ORD_DATE"), order->key.ordDate);
        match.execProc();
        err = match.paramByName(QStringLiteral("ERR_MSG")).toString();
    } catch (...) {
        HideWorking();
        throw;
    }
    HideWorking();
    if (err != u"OK") {
        ShowMsgBox(err, MsgInformation);
        return;
    }
    orders::OpenLinesToMatch(qr_main02, order->key);
    qr_main03.close();
    if (qr_main02.isEmpty()) {
        ShowSlipLines();
        return;
    }
    qr_main02.first();
    view02()->setFocusedRow(0);
    matchRowChanged();
    btn_next3->setEnabled(false);
    showPage(P03);
    edt_barcode->setFocus();
}

void TPBP0060F::matchRowChanged() {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) {
        enableMatchNext();
        return;
    }
    edt_barcode->setText(qr_main02.fieldByName(QStringLiteral("BAR_CODE")).asString());
    edt_bookname->setText(qr_main02.fieldByName(QStringLiteral("GOOD_DESC")).asString());
}

void TPBP0060F::enableMatchNext() {
    btn_next3->setEnabled(allowed(btn_next3));
}

void TPBP0060F::BarcodeSearch() {
    if (Trim(edt_barcode->text()).isEmpty()) {
        ShowMsgBox(t::enterBarcode, MsgInformation);
        return;
    }
    const auto order = orders::CurrentOrder(qr_main01);
    orders::OpenCandidates(qr_main03, order ? order->key.pubCode : QString(), edt_barcode->text(), true);
    if (DMF) DMF->SetEmptyGridLook(qr_main03, view03());
    view03()->setFocus();
}

void TPBP0060F::TitleSearch() {
    if (Trim(edt_bookname->text()).isEmpty()) {
        ShowMsgBox(t::enterTitle, MsgInformation);
        return;
    }
    const auto order = orders::CurrentOrder(qr_main01);
    orders::OpenCandidates(qr_main03, order ? order->key.pubCode : QString(), edt_bookname->text(), false);
    if (DMF) DMF->SetEmptyGridLook(qr_main03, view03());
    view03()->setFocus();
}

void TPBP0060F::btn_selClick() {
    if (!qr_main02.isOpen() || qr_main02.isEmpty() || !qr_main03.isOpen() || qr_main03.isEmpty()) return;
    double price = qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat();
    const double bookPrice = qr_main03.fieldByName(QStringLiteral("PRICE")).asFloat();
    if (price != bookPrice) {
        if (!AskYes(t::PriceQuestion(price, bookPrice))) return;
        price = bookPrice;
    }
    const QString goodCode = qr_main03.fieldByName(QStringLiteral("GOOD_CODE")).asString();
    const double rate = DMF->GetOutRate(qr_main02.fieldByName(QStringLiteral("PUB_CODE")).asString(),
                                        qr_main02.fieldByName(QStringLiteral("CUST_CODE")).asString(), goodCode);
    const double qty = qr_main02.fieldByName(QStringLiteral("QTY")).asFloat();
    qr_main02.edit();
    qr_main02.fieldByName(QStringLiteral("PRICE")).setValue(price);
    qr_main02.fieldByName(QStringLiteral("MAT_YN")).setValue(QStringLiteral("Y"));
    qr_main02.fieldByName(QStringLiteral("GOOD_CODE")).setValue(goodCode);
    qr_main02.fieldByName(QStringLiteral("OUT_RATE")).setValue(rate);
    qr_main02.fieldByName(QStringLiteral("AMT")).setValue(orders::MatchedAmount(price, qty, rate));
    qr_main02.post();
    DMF->UpdateRecordSql(qr_main02, QStringLiteral("ORD_AUTO_DTL"),
                         QStringLiteral("PUB_CODE^ORD_DATE^CUST_CODE^ORDER_CODE^LINE_NUM"));
    if (SaveErrYn != u"N") {
        // The line stays to be matched as it was read.
        orders::OpenLinesToMatch(qr_main02, orders::CurrentOrder(qr_main01)->key);
        return;
    }
    qr_main02.deleteRecord();
    qr_main03.close();
    matchRowChanged();
}

void TPBP0060F::btn_noneClick() {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    qr_main02.deleteRecord();
    qr_main03.close();
    matchRowChanged();
}

// ---- P04: the slip ---------------------------------------------------------------------------------

void TPBP0060F::ShowSlipLines() {
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    orders::OpenSlipLines(qr_main04, order->key);
    showPage(P04);
    const int rate = view04()->columnIndex(QStringLiteral("OUT_RATE"));
    if (!qr_main04.isEmpty()) {
        qr_main04.first();
        view04()->setFocusedRow(0);
        view04()->setCurrentIndex(view04()->model()->index(0, rate));
    }
    view04()->setEditingAllowed(true);
    auto choose = [](QComboBox* combo, const QString& code) { combo->setCurrentIndex(combo->findData(code)); };
    choose(cmb_out_type, QStringLiteral("01"));
    choose(cmb_sel_type, QStringLiteral("A"));
    choose(cmb_sal_type, orders::PartnerSalType(DMF->Request1, order->key.pubCode, order->key.custCode));
    edt_comments->setText(order->comments);
    edt_cust_name->setText(order->custName);
}

void TPBP0060F::SetLineRate(double rate) {
    orders::ApplyRate(qr_main04, rate, [](double net, double qty) { return orders::VatAmount(DMF->Request1, net, qty); });
}

void TPBP0060F::N2Click() {
    if (!qr_main04.isOpen() || qr_main04.isEmpty()) return;
    const orders::BulkRate b = orders::ParseBulkRate(InputBoxEx(t::bulkCaption, t::bulkPrompt, QString(), QString()));
    if (!b.message.isEmpty()) {
        ShowMsgBox(b.message, MsgInformation);
        return;
    }
    if (!b.change) return;
    const int keep = qr_main04.currentRow();
    for (int r = 0; r < qr_main04.recordCount(); ++r) {
        qr_main04.moveTo(r);
        SetLineRate(b.rate);
    }
    qr_main04.moveTo(keep);
    view04()->viewport()->update();
}

void TPBP0060F::btn_delClick() {
    if (!qr_main04.isOpen() || qr_main04.isEmpty()) return;
    if (!AskYes(t::AskDeleteLine(qr_main04.fieldByName(QStringLiteral("GOOD_DESC")).asString())))
        return;
    QStringList keys;
    for (const char* k : {"PUB_CODE", "ORD_DATE", "CUST_CODE", "ORDER_CODE", "LINE_NUM"})
        keys << qr_main04.fieldByName(QString::fromLatin1(k)).asString();
    // The order code comes from the imported file and may hold any character: the keys go as a list.
    DeleteRecordValues(*DMF, QStringLiteral("ORD_AUTO_DTL"),
                       QStringLiteral("PUB_CODE^ORD_DATE^CUST_CODE^ORDER_CODE^LINE_NUM"), keys);
    if (SaveErrYn == u"N") qr_main04.deleteRecord();
}

void TPBP0060F::btn_cancClick() {
    if (!AskYes(t::askCancel)) return;
    showPage(P01);
}

void TPBP0060F::btn_compClick() {
    if (qr_main04.state() != mw::DatasetState::Browse && qr_main04.isOpen()) qr_main04.post();
    if (!qr_main04.isOpen() || qr_main04.isEmpty()) return;
    if (!AskYes(t::askRegister)) return;
    const QString salType = cmb_sal_type->currentIndex() < 0 ? QString() : cmb_sal_type->currentData().toString();
    const QString refusal = orders::RegisterRefusal(salType, dtm_sale_date->date(), QDate::currentDate());
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        return;
    }
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    orders::SlipHeader h;
    h.saleDate = dtm_sale_date->date().toString(QStringLiteral("yyyyMMdd"));
    h.outType = cmb_out_type->currentData().toString();
    h.salType = salType;
    h.selType = cmb_sel_type->currentData().toString();
    h.comments = edt_comments->text();
    const std::vector<orders::SlipLine> lines = orders::SlipLinesOf(qr_main04);
    orders::RegisterResult r;
    ShowWorking(QStringLiteral("N"));
    gr_Main04->setUpdatesEnabled(false);
    try {
        r = orders::RegisterSlip(DMF->Request1, order->key, h, lines, LoginUserId, LoginGrpCode);
    } catch (const std::exception&) {
        r.message = orders::texts::registerError;
    }
    HideWorking();
    gr_Main04->setUpdatesEnabled(true);
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation);
        return;
    }
    ShowMsgBox(t::registered, MsgInformation);
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("COMP_YN")).setValue(QStringLiteral("Y"));
    qr_main01.post();
    showPage(P01);
    view01()->setFocus();
}

DX_REGISTER_SCREEN(TPBP0060F)

} // namespace dx
