#include "statistics/doclistscreens.h"

#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/registry.h"
#include "core/session.h"
#include "statistics/criteria.h"
#include "statistics/statisticstexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = statistics::texts;

namespace {

const QString kDateMask = QStringLiteral("9999-99-99");

InquiryColumn Qty(const char* field, QStringView caption, int width = 70) {
    return Col(field, caption, width).right().format(fmtQtyZero);
}

} // namespace

namespace statistics {

TDocListScreen::TDocListScreen(QWidget* parent, const DocListKind& kind) : inquiry::TInquiryFrame(parent), m_kind(kind) {
    options.publisherCriterion = kind.publisher;
    QBoxLayout* criteria = criteriaLayout();
    // The title first: a publisher's user starts in it.
    if (kind.bookName) {
        edt_book_name = TextEdit("edt_book_name");
        criteria->addWidget(Labelled(pnl_view, t::bookName, {edt_book_name}));
    }
    dtm_fdate = DateEdit("dtm_fdate");
    if (kind.oneDay) {
        criteria->addWidget(Labelled(pnl_view, t::day, {dtm_fdate}));
    } else {
        dtm_tdate = DateEdit("dtm_tdate");
        criteria->addWidget(Labelled(pnl_view, t::period, {dtm_fdate, new QLabel(QStringLiteral("~")), dtm_tdate}));
    }
    if (kind.custName) {
        edt_cust_name = TextEdit("edt_cust_name");
        criteria->addWidget(Labelled(pnl_view, t::custName, {edt_cust_name}));
    }
    if (kind.warehouse) {
        cmb_loc_gu = WarehouseCombo(kind.warehouseAll);
        criteria->addWidget(Labelled(pnl_view, t::warehouse, {cmb_loc_gu}));
    }
    if (kind.inType) {
        cmb_in_type = new QComboBox;
        cmb_in_type->setObjectName(QStringLiteral("cmb_in_type"));
        if (DMF) FillLookupImageComboAll(t::all, QStringLiteral("IN_TYPE"), cmb_in_type);
        if (cmb_in_type->count() > 0) cmb_in_type->setCurrentIndex(0);
        criteria->addWidget(Labelled(pnl_view, t::inType, {cmb_in_type}));
    }
    if (kind.changeKind) {
        cmb_gub = new QComboBox;
        cmb_gub->setObjectName(QStringLiteral("cmb_gub"));
        cmb_gub->addItem(t::deleted, QStringLiteral("D"));
        cmb_gub->addItem(t::modified, QStringLiteral("U"));
        cmb_gub->setCurrentIndex(0);
        criteria->addWidget(Labelled(pnl_view, t::changeKind, {cmb_gub}));
    }
    criteria->addStretch();
    if (kind.monthToToday)
        PresetMonthToToday(dtm_fdate, dtm_tdate);
    else
        PresetDay(dtm_fdate, dtm_tdate, kind.dayOffset);
}

void TDocListScreen::ScreenShow() {
    const bool staff = LoginDistYn == u"Y";
    if (cmb_loc_gu) {
        if (m_kind.warehouseAll) {
            if (staff) SelectValue(cmb_loc_gu, QStringLiteral("1"));
        } else {
            cmb_loc_gu->setEnabled(!staff);
        }
    }
    if (m_kind.publisher) SetColumnVisible(QStringLiteral("PUB_NAME"), staff && v_pub_code().isEmpty());
}

DocListCriteria TDocListScreen::Criteria() const {
    DocListCriteria c;
    c.grpCode = LoginGrpCode;
    c.pubCode = m_kind.publisher ? v_pub_code() : QString();
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = dtm_tdate ? Ymd(dtm_tdate->date()) : c.fromDate;
    if (cmb_loc_gu)
        c.inGb = m_kind.warehouseAll ? WarehouseValue(cmb_loc_gu) : cmb_loc_gu->currentData().toString();
    if (edt_cust_name) c.custName = edt_cust_name->text();
    if (edt_book_name) c.bookName = edt_book_name->text();
    if (cmb_in_type) c.inType = WarehouseValue(cmb_in_type);
    if (cmb_gub) c.gub = cmb_gub->currentData().toString();
    return c;
}

void TDocListScreen::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    if (dtm_tdate) dtm_tdate->interpretText();
    const DocListCriteria c = Criteria();
    sql = ListSql(c);
    if (m_kind.publisher) SetColumnVisible(QStringLiteral("PUB_NAME"), c.pubCode.isEmpty());
}

QWidget* TDocListScreen::EscTarget() const {
    if (edt_book_name) return edt_book_name;
    return dtm_fdate;
}

} // namespace statistics

// ---- returns by period -------------------------------------------------------------------------

TPCP0090F::TPCP0090F(QWidget* parent) : statistics::TDocListScreen(parent, [] {
    statistics::DocListKind k;
    k.custName = true;
    return k;
}()) {
    setObjectName(QStringLiteral("TPCP0090F"));
    setWindowTitle(t::periodReturnsCaption);
}

mw::SqlRequest TPCP0090F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::PeriodReturnsSql(c);
}

QList<InquiryColumn> TPCP0090F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("RET_DATE", u"반품일자", 80).centre().mask(kDateMask).count();
    c << Col("INV_DATE", u"명세서일자", 80).centre().mask(kDateMask);
    c << Col("RET_NUM", u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Qty("PRICE", u"정가");
    c << Qty("QTY", u"부수", 60).sum();
    c << Qty("HQTY", u"환산부수").sum();
    c << Col("OUT_RATE", u"반품율", 60).right().format(QStringLiteral(",0.##(%).;-,0.##(%)."));
    c << Qty("AMT", u"금액", 90).sum();
    c << Col("COMMENTS", u"비 고", 150);
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    c << Col("BIGO", u"상세비고", 150);
    return c;
}

DX_REGISTER_SCREEN(TPCP0090F)

// ---- inbound by period -------------------------------------------------------------------------

TPCP0110F::TPCP0110F(QWidget* parent) : statistics::TDocListScreen(parent, [] {
    statistics::DocListKind k;
    k.inType = true;
    return k;
}()) {
    setObjectName(QStringLiteral("TPCP0110F"));
    setWindowTitle(t::periodInboundCaption);
}

mw::SqlRequest TPCP0110F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::PeriodInboundSql(c);
}

QList<InquiryColumn> TPCP0110F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"입고일자", 80).centre().mask(kDateMask).count();
    c << Col("TYPE_NAME", u"입고구분", 80).centre();
    c << Col("RCV_NUM", u"순번", 45).centre().hidden();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("RELE_LOC", u"출고랙", 80).centre();
    c << Qty("PRICE", u"정가");
    c << Qty("QTY", u"부수", 60).sum();
    c << Qty("HWAN_QTY", u"환산부수").sum();
    c << Col("COMMENTS", u"비 고", 150);
    return c;
}

DX_REGISTER_SCREEN(TPCP0110F)

// ---- deleted and modified outbound lines -------------------------------------------------------

TPCP0160F::TPCP0160F(QWidget* parent) : statistics::TDocListScreen(parent, [] {
    statistics::DocListKind k;
    k.bookName = false;
    k.warehouse = false;
    k.changeKind = true;
    k.monthToToday = false;
    k.dayOffset = -1;
    return k;
}()) {
    setObjectName(QStringLiteral("TPCP0160F"));
    setWindowTitle(t::lineChangesCaption);
    connect(cmb_gub, &QComboBox::currentIndexChanged, this, [this] {
        // After a search the list follows the choice at once.
        if (searched()) Search();
        ApplyChoiceColumns();
    });
}

void TPCP0160F::ApplyChoiceColumns() {
    const bool deleted = cmb_gub->currentData().toString() == u"D";
    SetColumnVisible(QStringLiteral("CANCEL_REASON"), deleted);
    SetColumnVisible(QStringLiteral("R_QTY"), !deleted);
}

void TPCP0160F::ScreenShow() {
    statistics::TDocListScreen::ScreenShow();
    ApplyChoiceColumns();
}

mw::SqlRequest TPCP0160F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::LineChangesSql(c);
}

QList<InquiryColumn> TPCP0160F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"주문일자", 80).centre().mask(kDateMask).count();
    c << Col("TRX_NUM", u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Qty("PRICE", u"정가");
    c << Qty("QTY", u"부수", 60).sum();
    c << Qty("AMT", u"금액", 90).sum();
    c << Col("CANCEL_REASON", u"삭제이유", 180);
    c << Qty("R_QTY", u"수정부수").sum();
    return c;
}

DX_REGISTER_SCREEN(TPCP0160F)

// ---- publishers without orders on a day --------------------------------------------------------

TPCP0180F::TPCP0180F(QWidget* parent) : statistics::TDocListScreen(parent, [] {
    statistics::DocListKind k;
    k.publisher = false;
    k.bookName = false;
    k.warehouse = false;
    k.oneDay = true;
    k.monthToToday = false;
    return k;
}()) {
    setObjectName(QStringLiteral("TPCP0180F"));
    setWindowTitle(t::noOrdersCaption);
}

mw::SqlRequest TPCP0180F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::NoOrdersSql(c.grpCode, c.fromDate);
}

QList<InquiryColumn> TPCP0180F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("PUB_CODE", u"코드", 80).centre().count();
    c << Col("PUB_NAME", u"출판사명", 200);
    c << Col("TEL_NUM1", u"전화번호", 120);
    return c;
}

DX_REGISTER_SCREEN(TPCP0180F)

// ---- recycling and wrapping by period ----------------------------------------------------------

namespace {

statistics::DocListKind FirstClassOnly() {
    statistics::DocListKind k;
    k.warehouseAll = false;
    return k;
}

QList<InquiryColumn> MoveColumns(const char* dateField, QStringView dateCaption, const char* numField) {
    QList<InquiryColumn> c;
    c << Col(dateField, dateCaption, 80).centre().mask(kDateMask).count();
    c << Col(numField, u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Qty("PRICE", u"정가");
    c << Qty("QTY", u"부수", 60).sum();
    c << Qty("HQTY", u"환산부수").sum();
    c << Col("COMMENTS", u"비 고", 150);
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    return c;
}

} // namespace

TPCP0250F::TPCP0250F(QWidget* parent) : statistics::TDocListScreen(parent, FirstClassOnly()) {
    setObjectName(QStringLiteral("TPCP0250F"));
    setWindowTitle(t::periodRecyclingCaption);
}

mw::SqlRequest TPCP0250F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::PeriodRecyclingSql(c);
}

QList<InquiryColumn> TPCP0250F::InquiryColumns() const {
    return MoveColumns("MOV_DATE", u"재생일자", "MOV_NUM");
}

DX_REGISTER_SCREEN(TPCP0250F)

TPCP0310F::TPCP0310F(QWidget* parent) : statistics::TDocListScreen(parent, FirstClassOnly()) {
    setObjectName(QStringLiteral("TPCP0310F"));
    setWindowTitle(t::periodWrappingCaption);
}

mw::SqlRequest TPCP0310F::ListSql(const statistics::DocListCriteria& c) const {
    return statistics::PeriodWrappingSql(c);
}

QList<InquiryColumn> TPCP0310F::InquiryColumns() const {
    return MoveColumns("TRX_DATE", u"처리일자", "TRX_NUM");
}

DX_REGISTER_SCREEN(TPCP0310F)

} // namespace dx
