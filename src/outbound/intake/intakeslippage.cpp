/*
 * Prepares the outbound slip of the current order and registers it. ShowSlipLines loads the
 * order's lines into qr_main04 and presets the header fields; after that the user may change
 * rates, one line at a time or in bulk, and delete lines. Every rate change goes through
 * SetLineRate, which works on the current record, so the dataset has to stand on the right row
 * first. btn_compClick gathers header and lines, hands them to RegisterSlip in one call and marks
 * the order in qr_main01 when it succeeds. The order's key still comes from that list, and the
 * sale date from the field on P01.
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
#include "core/guard.h"
#include "core/helpers.h"
#include "core/keyvalues.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "core/workingpopup.h"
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

// ---- P04: the slip ---------------------------------------------------------------------------------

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
    // For display only: the partner was settled on P01 and is part of the order's key.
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
    // The footer indexes follow the column list: 0 is BAR_CODE, 3 is QTY and 5 is AMT.
    AddFooter(cols[0], grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(cols[3], grid::SummaryKind::Sum, QStringLiteral(",0"));
    AddFooter(cols[5], grid::SummaryKind::Sum, QStringLiteral(",0"));
    for (grid::GridColumn& k : cols) {
        // The rate is the one column that can be edited or focused, so the keyboard stays in it
        // from line to line.
        k.editing = k.fieldName == u"OUT_RATE";
        k.focusing = k.editing;
    }
    WizardModel* model = nullptr;
    gr_Main04 = MakeWizardGrid(page, "gr_Main04", qr_main04, cols, &model);
    // The model made with the grid reports a typed rate through this callback, and SetLineRate
    // applies it to the line. The callback can be set only after MakeWizardGrid has filled in the
    // model pointer.
    model->rateTyped = [this](double rate) { Guarded([this, rate] { SetLineRate(rate); }); };
    PopupMenu2 = new QMenu(this);
    N2 = PopupMenu2->addAction(QStringLiteral("출고율 일괄변경"));
    N2->setObjectName(QStringLiteral("N2"));
    view04()->setContextMenuPolicy(Qt::CustomContextMenu);
    // As on P01, the position is relative to the viewport and must be mapped from there.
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

void TPBP0060F::ShowSlipLines() {
    // Reached from P03 when its lines are done, and directly from P02 when there was nothing to
    // match by hand.
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    orders::OpenSlipLines(qr_main04, order->key);
    showPage(P04);
    // The column is looked up by field name, so it is still found if the columns are put in
    // another order.
    const int rate = view04()->columnIndex(QStringLiteral("OUT_RATE"));
    if (!qr_main04.isEmpty()) {
        qr_main04.first();
        view04()->setFocusedRow(0);
        // Puts the cursor in the rate cell of the first line, so that a rate can be typed straight
        // away. An empty slip has no such cell, hence the check above.
        view04()->setCurrentIndex(view04()->model()->index(0, rate));
    }
    view04()->setEditingAllowed(true);
    // findData returns -1 for a code the combo does not hold, which clears the selection instead
    // of keeping the one from the previous order.
    auto choose = [](QComboBox* combo, const QString& code) { combo->setCurrentIndex(combo->findData(code)); };
    // These choices are set anew each time the page opens: two fixed codes, and for cmb_sal_type
    // the value kept for this publisher and partner.
    choose(cmb_out_type, QStringLiteral("01"));
    choose(cmb_sel_type, QStringLiteral("A"));
    choose(cmb_sal_type, orders::PartnerSalType(DMF->Request1, order->key.pubCode, order->key.custCode));
    edt_comments->setText(order->comments);
    edt_cust_name->setText(order->custName);
}

void TPBP0060F::SetLineRate(double rate) {
    // ApplyRate gets the tax calculation as a function, so it can ask for the amount with the net
    // and quantity it has worked out, while the database request stays on this side.
    orders::ApplyRate(qr_main04, rate, [](double net, double qty) { return orders::VatAmount(DMF->Request1, net, qty); });
}

void TPBP0060F::N2Click() {
    if (!qr_main04.isOpen() || qr_main04.isEmpty()) return;
    // The answer has three outcomes: a message means the input was refused, change false means
    // there is nothing to do, and otherwise rate holds the new value for the lines.
    const orders::BulkRate b = orders::ParseBulkRate(InputBoxEx(t::bulkCaption, t::bulkPrompt, QString(), QString()));
    if (!b.message.isEmpty()) {
        ShowMsgBox(b.message, MsgInformation);
        return;
    }
    if (!b.change) return;
    // SetLineRate changes the current record only, so the loop walks the dataset and then returns
    // to where the user was. With three lines and the second one current, it visits rows 0, 1 and
    // 2 and goes back to row 1.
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
    // The values must stand in the same order as the column names passed to DeleteRecordValues
    // below, with LINE_NUM last in both.
    for (const char* k : {"PUB_CODE", "ORD_DATE", "CUST_CODE", "ORDER_CODE", "LINE_NUM"})
        keys << qr_main04.fieldByName(QString::fromLatin1(k)).asString();
    // The order code comes from the imported file and may hold any character: the keys go as a list.
    DeleteRecordValues(*DMF, QStringLiteral("ORD_AUTO_DTL"),
                       QStringLiteral("PUB_CODE^ORD_DATE^CUST_CODE^ORDER_CODE^LINE_NUM"), keys);
    // N means the server has deleted the line; only then does it leave the grid, so a failed
    // delete stays visible.
    if (SaveErrYn == u"N") qr_main04.deleteRecord();
}

void TPBP0060F::btn_cancClick() {
    if (!AskYes(t::askCancel)) return;
    // Only the page changes. Matches already written to the order lines are kept, and the order
    // can be taken up again from the list.
    showPage(P01);
}

void TPBP0060F::btn_compClick() {
    // A rate still being edited is posted first, so that the slip is built from what the screen
    // shows.
    if (qr_main04.state() != mw::DatasetState::Browse && qr_main04.isOpen()) qr_main04.post();
    if (!qr_main04.isOpen() || qr_main04.isEmpty()) return;
    if (!AskYes(t::askRegister)) return;
    // With no entry selected the code is passed as an empty text, which leaves it to
    // RegisterRefusal to judge.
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
    // The lines are copied out of the dataset before the registration starts, so RegisterSlip
    // works on plain values and not on the grid's data.
    const std::vector<orders::SlipLine> lines = orders::SlipLinesOf(qr_main04);
    orders::RegisterResult r;
    {
        const WorkingPopup working;
        // The grid is not repainted while the registration runs. The catch below lets control
        // reach the line that turns painting on again when RegisterSlip throws a standard
        // exception.
        gr_Main04->setUpdatesEnabled(false);
        try {
            r = orders::RegisterSlip(DMF->Request1, order->key, h, lines, LoginUserId, LoginGrpCode);
        } catch (const std::exception&) {
            // After an exception r was never assigned, so only the message is set here and the
            // test of r.ok rests on the value it was created with.
            r.message = orders::texts::registerError;
        }
    }
    gr_Main04->setUpdatesEnabled(true);
    // On a refusal the page stays open with the lines and header as entered, so the user can
    // correct them and try again.
    if (!r.ok) {
        ShowMsgBox(r.message, MsgInformation);
        return;
    }
    ShowMsgBox(t::registered, MsgInformation);
    // The row in the order list is marked by hand, so it shows as registered without the list
    // being read again, which would also lose the current row.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("COMP_YN")).setValue(QStringLiteral("Y"));
    qr_main01.post();
    showPage(P01);
    view01()->setFocus();
}

} // namespace dx
