/*
 * Lists outbound sales lines of a period, for one publisher or for the whole business group. The
 * constructor builds the criteria, Criteria gathers them into one structure, and BuildSearch hands
 * that structure to SalesLinesSql. Criteria reads the editors as they stand, so typed text has to
 * be committed first: SearchChecks does this for the quantity and BuildSearch for the dates. The
 * publisher column is switched on or off to suit the chosen scope.
 */
#include "statistics/salesscreen.h"

#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/registry.h"
#include "core/session.h"
#include "statistics/criteria.h"
#include "statistics/statisticstexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = statistics::texts;

TPCP0070F::TPCP0070F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0070F"));
    setWindowTitle(t::salesLinesCaption);

    edt_bar_code = AddText(t::barCode, "edt_bar_code");
    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    edt_cust_name = AddText(t::custName, "edt_cust_name");
    cmb_loc_gu = AddWarehouse(t::warehouse, true);
    cmb_chk = new QComboBox;
    cmb_chk->setObjectName(QStringLiteral("cmb_chk"));
    // The operator is both the shown text and the item's data, which Criteria reads. The first
    // one, ">", is current at the start, so an untouched screen sends ">" with 0.
    for (const QString& op : statistics::QtyOperators())
        cmb_chk->addItem(op, op);
    edt_qty = new QDoubleSpinBox;
    edt_qty->setObjectName(QStringLiteral("edt_qty"));
    edt_qty->setDecimals(0);
    // Negative numbers can be typed, and SearchChecks then refuses them with a message.
    edt_qty->setRange(-999999999, 999999999);
    edt_qty->setGroupSeparatorShown(true);
    edt_qty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edt_qty->setValue(0);
    AddCriterion(t::qtyChoice, {cmb_chk, edt_qty});
    books = AddBooks(t::bookName);
    // With a publisher its books are offered, without one every book of the group.
    books->requirePublisher = false;
    criteriaLayout()->addStretch();
}

void TPCP0070F::ScreenShow() {
    const bool staff = LoginDistYn == u"Y";
    if (staff) statistics::SelectValue(cmb_loc_gu, QStringLiteral("1"));
    // Before the first search the column shows only to staff with no publisher chosen; BuildSearch
    // sets it again from the publisher alone.
    SetColumnVisible(QStringLiteral("PUB_NAME"), staff && v_pub_code().isEmpty());
}

// An empty publisher code stands for the whole group, which is why the group code is passed in
// either case. Names and bar code go in as typed; SalesLinesSql trims and escapes them.
statistics::SalesLinesCriteria TPCP0070F::Criteria() const {
    statistics::SalesLinesCriteria c;
    c.grpCode = LoginGrpCode;
    c.pubCode = v_pub_code();
    c.fromDate = Ymd(dtm_fdate->date());
    c.toDate = Ymd(dtm_tdate->date());
    c.inGb = statistics::WarehouseValue(cmb_loc_gu);
    c.custName = edt_cust_name->text();
    c.barCode = edt_bar_code->text();
    c.codes = books->codesParam();
    c.qtyOperator = cmb_chk->currentData().toString();
    c.qty = edt_qty->value();
    return c;
}

bool TPCP0070F::SearchChecks() {
    edt_qty->interpretText();
    // Zero passes; only a quantity below it stops the search.
    if (edt_qty->value() < 0) {
        pattern::Inform(t::checkQty);
        return false;
    }
    return true;
}

void TPCP0070F::BuildSearch(mw::SqlRequest& sql) {
    // Must come before Criteria(), which reads the dates from the editors.
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = statistics::SalesLinesSql(Criteria());
    // The publisher column shows when the whole group is listed.
    SetColumnVisible(QStringLiteral("PUB_NAME"), v_pub_code().isEmpty());
}

// PUB_NAME is part of the list in either scope, because SetColumnVisible finds it by its field
// name. Only copies, converted copies and amount are summed; the footer of the converted copies
// keeps up to two decimals, since a conversion can give fractions.
QList<InquiryColumn> TPCP0070F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"출고일자", 80).centre().mask(QStringLiteral("9999-99-99")).count();
    c << Col("TRX_NUM", u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("CUST_CONVERT", u"거래처변환코드", 100).centre();
    c << Col("OUT_NAME", u"출고구분", 70).centre();
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("CONVERT_CODE", u"도서변환코드", 100).centre();
    c << Col("PRICE", u"정가", 70).right().format(fmtQtyZero);
    c << Col("QTY", u"부수", 60).right().format(fmtQtyZero).sum();
    c << Col("HWAN_QTY", u"환산부수", 70).right().format(inquiry::fmtRate).sum(QStringLiteral(",0.##"));
    c << Col("OUT_RATE", u"출고율", 60).right().format(QStringLiteral(",0.##(%).;-,0.##(%)."));
    c << Col("AMT", u"금액", 90).right().format(fmtQtyZero).sum();
    c << Col("COMMENTS", u"비 고", 150);
    c << Col("DELIVERY_NAME", u"받는사람", 90);
    c << Col("DELIVERY_TEL", u"연락처", 100);
    c << Col("DELIVERY_HP", u"핸드폰", 100);
    c << Col("DELIVERY_ADDR", u"주소", 250);
    return c;
}

QWidget* TPCP0070F::EscTarget() const {
    return books;
}

DX_REGISTER_SCREEN(TPCP0070F)

} // namespace dx
