/*
 * Lists the staged orders of one publisher and lets the user choose the one the rest of the wizard
 * works on. A publisher has to be settled first, which recheckPublisher enforces for both opening
 * the list and loading a file. The current row of qr_main01 then carries the choice: the other
 * pages derive the order's key from it, so this dataset must stay open and on its row while they
 * run. Orders without a partner are tied to one through a dialog, and btn_processClick decides
 * whether the current order may go on to P02.
 */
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

// ---- P01: the orders -----------------------------------------------------------------------------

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
    // Stays hidden until Timer2Timer has found a manual and turned the text into a link.
    LinkLabel1->setVisible(false);
    LinkLabel1->setProperty("tag", 7);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] {
        // The document opened is the path kept in m_manualFile, not the address the label passes
        // with the signal, and it must also pass IsOpenableManual.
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
    // The footer indexes follow the column list: 1 is ORD_DATE, 4 is TOT_QTY and 5 is TOT_AMT.
    AddFooter(cols[1], SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(cols[4], SummaryKind::Sum, QStringLiteral(",0"));
    AddFooter(cols[5], SummaryKind::Sum, QStringLiteral(",0"));
    // The amount column is hidden but remains in the list, so the indexes of the columns after it
    // do not shift.
    cols[5].visible = false;
    gr_main01 = MakeWizardGrid(page, "gr_main01", qr_main01, cols);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("거래처 매칭"));
    N1->setObjectName(QStringLiteral("N1"));
    view01()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the viewport, not to the whole view with its headers,
    // so it is the viewport that maps it to the screen.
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
    // The flag tells LoadFile which kind of file is meant: true for the order site, false for a
    // plain Excel file.
    connect(btn_orderpia, &QToolButton::clicked, this, Guard([this] { LoadFile(true); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { LoadFile(false); }));
    connect(btn_process, &QToolButton::clicked, this, Guard([this] { btn_processClick(); }));
    return page;
}

bool TPBP0060F::recheckPublisher() {
    // A name typed but not yet confirmed is resolved now, so that the code tested below belongs to
    // the text on the screen. A disabled field holds the publisher of the login and needs no
    // check.
    if (edt_pub_name->isEnabled() && !edt_pub_name->validated()) edt_pub_name->recheck();
    if (!v_pub_code().isEmpty()) return true;
    ShowMsgBox(t::choosePublisher, MsgInformation);
    // A disabled field cannot be corrected by the user, so focus goes there only when it accepts
    // input.
    if (edt_pub_name->isEnabled()) edt_pub_name->edit()->setFocus();
    return false;
}

void TPBP0060F::btn_openClick() {
    if (!recheckPublisher()) return;
    // The date goes to the query as eight digits without separators, unlike the dashed form shown
    // in the field.
    orders::OpenOrders(qr_main01, v_pub_code(), dtm_fdate->date().toString(QStringLiteral("yyyyMMdd")),
                       chk_sale->isChecked());
    if (!qr_main01.isEmpty()) {
        // Dataset and grid are put on the first row together, because CurrentOrder reads the
        // dataset while the user sees the focus of the grid.
        qr_main01.first();
        view01()->setFocusedRow(0);
    }
    if (DMF) DMF->SetEmptyGridLook(qr_main01, view01());
    view01()->setFocus();
}

void TPBP0060F::LoadFile(bool orderSite) {
    if (!recheckPublisher()) return;
    // prg_run takes no arguments, so the mode and the publisher are placed in the shared ShareMode
    // and ShareKey before the reader is started. ShareKey carries code and name joined by a caret.
    ShareMode = orderSite ? QStringLiteral("I") : QStringLiteral("U");
    ShareKey = v_pub_code() + u'^' + edt_pub_name->text();
    TPBP0061F reader(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&reader);
    if (reader.prg_run() != mrOk) return;
    // The reader has replaced the content of ShareKey with the order date of the loaded file. A
    // text that is no valid date gives an invalid QDate, which the date field ignores, keeping its
    // old value.
    dtm_fdate->setDate(QDate::fromString(ShareKey, QStringLiteral("yyyyMMdd")));
    // Reopens the list for that date so that the newly loaded orders appear.
    btn_openClick();
}

void TPBP0060F::N1Click() {
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    // An order already tied to a partner is refused here, before the dialog can move it again.
    if (order->matYn == u"Y") {
        ShowMsgBox(t::alreadyMatched, MsgInformation);
        return;
    }
    // The imported order code and name may hold a caret: they go to the dialog as they are.
    TPBP0062F dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    // Anything but mrOk leaves the row as it was.
    if (dialog.prg_run(order->key.pubCode, order->key.ordDate, order->key.orderCode, order->orderName) != mrOk) return;
    // The dialog's procedure has moved the order; the row follows on the screen only.
    qr_main01.edit();
    // ShareKey now holds the dialog's answer, the partner's code first and the name second.
    // CUST_CODE is part of the key that CurrentOrder takes from this row, so without the new code
    // the later pages would look for the order under its former partner.
    qr_main01.fieldByName(QStringLiteral("CUST_CODE")).setValue(GetToken(ShareKey, 1));
    qr_main01.fieldByName(QStringLiteral("CUST_NAME")).setValue(GetToken(ShareKey, 2));
    qr_main01.fieldByName(QStringLiteral("MAT_YN")).setValue(QStringLiteral("Y"));
    qr_main01.post();
}

void TPBP0060F::btn_processClick() {
    const auto order = orders::CurrentOrder(qr_main01);
    // An empty text means the order may proceed. The lines below use order without testing it, so
    // they rely on NextRefusal returning a text when no order is current.
    const QString refusal = orders::NextRefusal(DMF->Request1, order);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        return;
    }
    // Filled before the page is shown, since P02 does not read the order itself until its Next
    // button is pressed.
    la_cust->setText(u' ' + order->custName);
    la_data->setText(orders::OrderDayText(order->key.ordDate));
    showPage(P02);
}

} // namespace dx
