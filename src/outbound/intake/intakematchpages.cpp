/*
 * Runs the book matching for the order that is current in qr_main01, in two steps. On P02 the Next
 * button has a server procedure match the order, and the lines left over are opened in qr_main02
 * for P03. There the user searches candidate books into qr_main03 and either takes one, which is
 * written to the order line, or passes the line over. Both actions drop the line from qr_main02,
 * so that list is the work still to do, and emptying it opens the way to the slip page. Both
 * builders need NB to exist, because it is the parent of their pages.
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

// ---- P02 and P03: the book matching --------------------------------------------------------------

QWidget* TPBP0060F::buildOrderPage() {
    auto* page = new QWidget(NB);
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    // The two value labels start empty; btn_processClick fills them from the chosen order just
    // before it shows this page.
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
    // Footers are attached by position in the list: 0 is BAR_CODE and 5 is QTY. A column inserted
    // before either one moves the footer to the wrong column unless the index is changed too.
    AddFooter(lines[0], grid::SummaryKind::Count, QStringLiteral("[ ,0 ]"));
    AddFooter(lines[5], grid::SummaryKind::Sum, QStringLiteral(",0"));
    gr_main02 = MakeWizardGrid(page, "gr_main02", qr_main02, lines);
    connect(&qr_main02, &mw::Dataset::currentRowChanged, this, [this] { matchRowChanged(); });
    // When a line is removed, another one can slide into the same row number, so removals refresh
    // the search boxes as well as row changes. The removal of the last line is also what lets
    // btn_next3 be enabled.
    connect(&qr_main02, &mw::Dataset::rowsRemoved, this, [this] { matchRowChanged(); });

    QList<grid::GridColumn> books{grid::MakeColumn("GOOD_CODE", QStringLiteral("상품코드"), 100, c),
                                  grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
                                  grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
                                  grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, kWizardAmount),
                                  grid::MakeColumn("QTY", QStringLiteral("재고부수"), 70, r, kWizardAmount)};
    gr_main03 = MakeWizardGrid(page, "gr_main03", qr_main03, books);
    // eventFilter takes F7 and F8 from this grid as shortcuts for btn_sel and btn_none. The grid
    // has to be made first, since view03() goes through gr_main03.
    view03()->installEventFilter(this);

    edt_bookname = new QLineEdit(page);
    edt_bookname->setObjectName(QStringLiteral("edt_bookname"));
    edt_barcode = new QLineEdit(page);
    edt_barcode->setObjectName(QStringLiteral("edt_barcode"));
    // Enter in the title box starts TitleSearch through eventFilter.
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
    // Going back loses no chosen book, because btn_selClick writes each choice to the order line
    // as it is made.
    connect(btn_prev3, &QToolButton::clicked, this, [this] { showPage(P02); });
    connect(btn_next3, &QToolButton::clicked, this, Guard([this] { ShowSlipLines(); }));
    return page;
}

void TPBP0060F::btn_nextClick() {
    const auto order = orders::CurrentOrder(qr_main01);
    if (!order) return;
    QString err;
    {
        // The inner block limits the life of the working popup to the procedure call, so it is
        // gone before a message box or the next page appears.
        const WorkingPopup working;
        mw::StoredProc match(&DMF->Request1, QStringLiteral("ORD_AUTO_DTL_GOOD_MATCH"));
        match.addParam(QStringLiteral("P_PUB_CODE"), order->key.pubCode);
        match.addParam(QStringLiteral("P_CUST_CODE"), order->key.custCode);
        match.addParam(QStringLiteral("P_ORDER_CODE"), order->key.orderCode);
        match.addParam(QStringLiteral("P_ORD_DATE"), order->key.ordDate);
        match.execProc();
        err = match.paramByName(QStringLiteral("ERR_MSG")).toString();
    }
    // The procedure answers with the text OK on success; any other text is shown to the user as it
    // came, and the wizard stays on P02.
    if (err != u"OK") {
        ShowMsgBox(err, MsgInformation);
        return;
    }
    orders::OpenLinesToMatch(qr_main02, order->key);
    // Candidates found for an earlier line or order must not stay selectable against the new
    // lines.
    qr_main03.close();
    // With nothing left to match by hand, P03 is skipped and the slip page opens at once.
    if (qr_main02.isEmpty()) {
        ShowSlipLines();
        return;
    }
    qr_main02.first();
    view02()->setFocusedRow(0);
    // Called directly so that the search boxes are filled even if first() did not change the
    // current row.
    matchRowChanged();
    // Disabled after the list has been opened and positioned, because matchRowChanged enables this
    // button whenever it runs on a closed or empty list. From here on it comes back only through
    // enableMatchNext.
    btn_next3->setEnabled(false);
    showPage(P03);
    edt_barcode->setFocus();
}

void TPBP0060F::matchRowChanged() {
    // A closed or empty list means no line is waiting, so Next is released and the search boxes
    // keep their last text. Otherwise the boxes take the barcode and title of the current line,
    // ready for a search.
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) {
        enableMatchNext();
        return;
    }
    edt_barcode->setText(qr_main02.fieldByName(QStringLiteral("BAR_CODE")).asString());
    edt_bookname->setText(qr_main02.fieldByName(QStringLiteral("GOOD_DESC")).asString());
}

void TPBP0060F::enableMatchNext() {
    // Being finished is not enough: a user whose right to this button is missing still finds it
    // disabled.
    btn_next3->setEnabled(allowed(btn_next3));
}

void TPBP0060F::BarcodeSearch() {
    if (Trim(edt_barcode->text()).isEmpty()) {
        ShowMsgBox(t::enterBarcode, MsgInformation);
        return;
    }
    const auto order = orders::CurrentOrder(qr_main01);
    // The last argument picks the kind of search, true for barcode and false for title. Trimming
    // serves only the blank check above; the text is passed on as typed. Without a current order
    // the publisher code is empty.
    orders::OpenCandidates(qr_main03, order ? order->key.pubCode : QString(), edt_barcode->text(), true);
    if (DMF) DMF->SetEmptyGridLook(qr_main03, view03());
    // Focus moves to the candidates because F7 and F8 are handled only while that grid has it.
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
    // Needs a current line on both sides, the order line to fill and the book to fill it with.
    if (!qr_main02.isOpen() || qr_main02.isEmpty() || !qr_main03.isOpen() || qr_main03.isEmpty()) return;
    double price = qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat();
    const double bookPrice = qr_main03.fieldByName(QStringLiteral("PRICE")).asFloat();
    // The book's price wins, but only with the user's consent. With 12000 on the order and 13000
    // on the book, yes stores the line at 13000, and no leaves before anything is changed. Equal
    // prices raise no question.
    if (price != bookPrice) {
        if (!AskYes(t::PriceQuestion(price, bookPrice))) return;
        price = bookPrice;
    }
    const QString goodCode = qr_main03.fieldByName(QStringLiteral("GOOD_CODE")).asString();
    // The rate depends on publisher, partner and book together, so it can be fetched only once the
    // book is known. It is read before edit() so that a failure here leaves the line untouched.
    const double rate = DMF->GetOutRate(qr_main02.fieldByName(QStringLiteral("PUB_CODE")).asString(),
                                        qr_main02.fieldByName(QStringLiteral("CUST_CODE")).asString(), goodCode);
    const double qty = qr_main02.fieldByName(QStringLiteral("QTY")).asFloat();
    qr_main02.edit();
    qr_main02.fieldByName(QStringLiteral("PRICE")).setValue(price);
    qr_main02.fieldByName(QStringLiteral("MAT_YN")).setValue(QStringLiteral("Y"));
    qr_main02.fieldByName(QStringLiteral("GOOD_CODE")).setValue(goodCode);
    qr_main02.fieldByName(QStringLiteral("OUT_RATE")).setValue(rate);
    // Uses the price settled above, so the amount agrees with the PRICE stored in the same record.
    qr_main02.fieldByName(QStringLiteral("AMT")).setValue(orders::MatchedAmount(price, qty, rate));
    qr_main02.post();
    // The caret-joined names are the key columns that identify the order line in ORD_AUTO_DTL.
    DMF->UpdateRecordSql(qr_main02, QStringLiteral("ORD_AUTO_DTL"),
                         QStringLiteral("PUB_CODE^ORD_DATE^CUST_CODE^ORDER_CODE^LINE_NUM"));
    // SaveErrYn is the shared result flag of the save, and N means it went through. On anything
    // else the posted values exist only in the dataset, so the list is read again and the line is
    // not removed.
    if (SaveErrYn != u"N") {
        // The line stays to be matched as it was read.
        orders::OpenLinesToMatch(qr_main02, orders::CurrentOrder(qr_main01)->key);
        return;
    }
    // The line leaves the list only after its save succeeded. With two lines open, the first
    // choice brings up the second line, and the second choice empties the list and releases Next.
    qr_main02.deleteRecord();
    qr_main03.close();
    matchRowChanged();
}

void TPBP0060F::btn_noneClick() {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    // Passing a line over writes no match to it: MAT_YN, GOOD_CODE and the rate stay as they were,
    // and the line just leaves the list of work.
    qr_main02.deleteRecord();
    qr_main03.close();
    matchRowChanged();
}

} // namespace dx
