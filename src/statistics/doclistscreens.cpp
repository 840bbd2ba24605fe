/*
 * One screen class serves six document lists, each described by a DocListForm with its code,
 * caption, SQL function, column function and a set of flags. The table is built once, and a static
 * initializer registers a screen for each entry. The TDocListScreen constructor creates just the
 * criteria the flags ask for, so the later methods test a control or its flag before using it. On
 * a search, BuildSearch gathers the fields into a DocListCriteria and hands it to the form's SQL
 * function.
 */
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
#include <QLineEdit>

namespace dx::statistics {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;

namespace {

const QString kDocListDateMask = QStringLiteral("9999-99-99");

// Has no total of its own; callers add sum() where one makes sense, so PRICE goes without.
InquiryColumn docListQty(const char* field, QStringView caption, int width = 70) {
    return Col(field, caption, width).right().format(fmtQtyZero);
}

// ---- the lists' grids ----

QList<InquiryColumn> returnsColumns() {
    QList<InquiryColumn> c;
    c << Col("RET_DATE", u"반품일자", 80).centre().mask(kDocListDateMask).count();
    c << Col("INV_DATE", u"명세서일자", 80).centre().mask(kDocListDateMask);
    c << Col("RET_NUM", u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << docListQty("PRICE", u"정가");
    c << docListQty("QTY", u"부수", 60).sum();
    c << docListQty("HQTY", u"환산부수").sum();
    c << Col("OUT_RATE", u"반품율", 60).right().format(QStringLiteral(",0.##(%).;-,0.##(%)."));
    c << docListQty("AMT", u"금액", 90).sum();
    c << Col("COMMENTS", u"비 고", 150);
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    c << Col("BIGO", u"상세비고", 150);
    return c;
}

QList<InquiryColumn> inboundColumns() {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"입고일자", 80).centre().mask(kDocListDateMask).count();
    c << Col("TYPE_NAME", u"입고구분", 80).centre();
    c << Col("RCV_NUM", u"순번", 45).centre().hidden();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("RELE_LOC", u"출고랙", 80).centre();
    c << docListQty("PRICE", u"정가");
    c << docListQty("QTY", u"부수", 60).sum();
    c << docListQty("HWAN_QTY", u"환산부수").sum();
    c << Col("COMMENTS", u"비 고", 150);
    return c;
}

QList<InquiryColumn> lineChangesColumns() {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"주문일자", 80).centre().mask(kDocListDateMask).count();
    c << Col("TRX_NUM", u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("CUST_NAME", u"거래처명", 150);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << docListQty("PRICE", u"정가");
    c << docListQty("QTY", u"부수", 60).sum();
    c << docListQty("AMT", u"금액", 90).sum();
    // ApplyChoiceColumns shows either this column or R_QTY, depending on whether deleted or
    // modified lines are chosen.
    c << Col("CANCEL_REASON", u"삭제이유", 180);
    c << docListQty("R_QTY", u"수정부수").sum();
    return c;
}

QList<InquiryColumn> noOrdersColumns() {
    QList<InquiryColumn> c;
    c << Col("PUB_CODE", u"코드", 80).centre().count();
    c << Col("PUB_NAME", u"출판사명", 200);
    c << Col("TEL_NUM1", u"전화번호", 120);
    return c;
}

// Recycling and wrapping: one movement document each.
QList<InquiryColumn> moveColumns(const char* dateField, QStringView dateCaption, const char* numField) {
    // The callers supply what differs: MOV_DATE and MOV_NUM for recycling, TRX_DATE and TRX_NUM
    // for wrapping.
    QList<InquiryColumn> c;
    c << Col(dateField, dateCaption, 80).centre().mask(kDocListDateMask).count();
    c << Col(numField, u"전표번호", 60).centre();
    c << Col("LINE_NUM", u"순번", 45).centre();
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("BAR_CODE", u"바코드", 110).centre();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << docListQty("PRICE", u"정가");
    c << docListQty("QTY", u"부수", 60).sum();
    c << docListQty("HQTY", u"환산부수").sum();
    c << Col("COMMENTS", u"비 고", 150);
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    return c;
}

// Each form starts from the defaults of its kind and sets just the flags in which it differs, so
// changing a default affects the forms that do not set that flag.
QList<DocListForm> makeDocListForms() {
    QList<DocListForm> forms;

    // The caption is held by address and read when a screen is constructed. The columns are
    // likewise a function, called when the screen asks for them.
    DocListForm returns{"TPCP0090F", &texts::periodReturnsCaption, {}, PeriodReturnsSql, returnsColumns};
    returns.kind.custName = true;
    forms << returns;

    DocListForm inbound{"TPCP0110F", &texts::periodInboundCaption, {}, PeriodInboundSql, inboundColumns};
    inbound.kind.inType = true;
    forms << inbound;

    // The last two values name the columns tied to the choice of deleted or modified lines; the
    // other forms leave them out.
    DocListForm changes{"TPCP0160F", &texts::lineChangesCaption, {}, LineChangesSql, lineChangesColumns,
                        "CANCEL_REASON", "R_QTY"};
    changes.kind.bookName = false;
    changes.kind.warehouse = false;
    changes.kind.changeKind = true;
    changes.kind.monthToToday = false;
    // Used because monthToToday is off: the constructor then calls AddPeriodOfDay with this offset
    // instead of AddPeriod.
    changes.kind.dayOffset = -1;
    forms << changes;

    // NoOrdersSql takes a group and one date, so the lambda adapts it to the common signature.
    DocListForm noOrders{"TPCP0180F", &texts::noOrdersCaption, {},
                         [](const DocListCriteria& c) { return NoOrdersSql(c.grpCode, c.fromDate); }, noOrdersColumns};
    noOrders.kind.publisher = false;
    noOrders.kind.bookName = false;
    noOrders.kind.warehouse = false;
    // The constructor tests this before monthToToday, and the form gets one date field with no end
    // date.
    noOrders.kind.oneDay = true;
    noOrders.kind.monthToToday = false;
    forms << noOrders;

    // Recycling and wrapping keep the first warehouse class for staff.
    DocListForm recycling{"TPCP0250F", &texts::periodRecyclingCaption, {}, PeriodRecyclingSql,
                          [] { return moveColumns("MOV_DATE", u"재생일자", "MOV_NUM"); }};
    recycling.kind.warehouseAll = false;
    forms << recycling;

    DocListForm wrapping{"TPCP0310F", &texts::periodWrappingCaption, {}, PeriodWrappingSql,
                         [] { return moveColumns("TRX_DATE", u"처리일자", "TRX_NUM"); }};
    wrapping.kind.warehouseAll = false;
    forms << wrapping;

    return forms;
}

// Every list under its form code, as the menu opens screens.
const bool docListFormsRegistered = [] {
    // Runs during static initialization. The inner lambda refers to the list's element itself,
    // which is sound because DocListForms returns a static list that stays in place after it is
    // built.
    for (const DocListForm& form : DocListForms())
        RegisterScreenClass(QString::fromLatin1(form.formCode),
                            [&form](QWidget* parent) -> QWidget* { return new TDocListScreen(form, parent); });
    return true;
}();

} // namespace

// A static inside the function is built on first use, so the registration above can call it
// without depending on initialization order. References and pointers to its entries stay valid
// while the program runs.
const QList<DocListForm>& DocListForms() {
    static const QList<DocListForm> forms = makeDocListForms();
    return forms;
}

// The code must match exactly, including case and the leading T; an unknown code gives null.
const DocListForm* FindDocListForm(QStringView formCode) {
    for (const DocListForm& form : DocListForms())
        if (formCode == QLatin1StringView(form.formCode)) return &form;
    return nullptr;
}

TDocListScreen::TDocListScreen(const DocListForm& form, QWidget* parent) : inquiry::TInquiryFrame(parent), m_form(form) {
    setObjectName(ScreenObjectName(QString::fromLatin1(form.formCode)));
    setWindowTitle(*form.caption);
    const DocListKind& kind = form.kind;
    options.publisherCriterion = kind.publisher;
    // The title first: a publisher's user starts in it.
    if (kind.bookName) edt_book_name = AddText(texts::bookName, "edt_book_name");
    // A one-day form sets just dtm_fdate, and Criteria then uses that date for both ends of the
    // period.
    if (kind.oneDay) {
        dtm_fdate = AddDay(texts::day, kind.dayOffset);
    } else {
        const PeriodEdits period = kind.monthToToday ? AddPeriod(texts::period) : AddPeriodOfDay(texts::period, kind.dayOffset);
        dtm_fdate = period.from;
        dtm_tdate = period.to;
    }
    if (kind.custName) edt_cust_name = AddText(texts::custName, "edt_cust_name");
    if (kind.warehouse) cmb_loc_gu = AddWarehouse(texts::warehouse, kind.warehouseAll);
    if (kind.inType) {
        cmb_in_type = new QComboBox;
        cmb_in_type->setObjectName(QStringLiteral("cmb_in_type"));
        // Without DMF the combo stays empty, which is why the count is checked before the first
        // entry is selected.
        if (DMF) FillLookupImageComboAll(texts::all, QStringLiteral("IN_TYPE"), cmb_in_type);
        if (cmb_in_type->count() > 0) cmb_in_type->setCurrentIndex(0);
        AddCriterion(texts::inType, {cmb_in_type});
    }
    if (kind.changeKind) {
        cmb_gub = new QComboBox;
        cmb_gub->setObjectName(QStringLiteral("cmb_gub"));
        // The item data "D" or "U" goes into the criteria as gub and also decides which column
        // ApplyChoiceColumns shows.
        cmb_gub->addItem(texts::deleted, QStringLiteral("D"));
        cmb_gub->addItem(texts::modified, QStringLiteral("U"));
        cmb_gub->setCurrentIndex(0);
        AddCriterion(texts::changeKind, {cmb_gub});
    }
    criteriaLayout()->addStretch();
    // Connected after the combo is filled, so adding the items and selecting the first does not
    // set off a search.
    if (cmb_gub)
        connect(cmb_gub, &QComboBox::currentIndexChanged, this, [this] {
            // After a search the list follows the choice at once.
            if (searched()) Search();
            // Runs even when nothing has been searched yet, so the columns agree with the choice
            // before the first result.
            ApplyChoiceColumns();
        });
}

// Exactly one of the two columns is visible at a time: "D" shows deletedOnly and hides
// modifiedOnly, "U" the reverse. Forms without the choice return at once.
void TDocListScreen::ApplyChoiceColumns() {
    if (!cmb_gub) return;
    const bool deleted = cmb_gub->currentData().toString() == u"D";
    if (m_form.deletedOnly) SetColumnVisible(QString::fromLatin1(m_form.deletedOnly), deleted);
    if (m_form.modifiedOnly) SetColumnVisible(QString::fromLatin1(m_form.modifiedOnly), !deleted);
}

void TDocListScreen::ScreenShow() {
    const bool staff = LoginDistYn == u"Y";
    if (cmb_loc_gu) {
        // Staff get class "1" preset where the list offers all warehouses; otherwise the combo is
        // locked for them and open to other users.
        if (m_form.kind.warehouseAll) {
            if (staff) SelectValue(cmb_loc_gu, QStringLiteral("1"));
        } else {
            cmb_loc_gu->setEnabled(!staff);
        }
    }
    // Once a publisher is given, the column would repeat the same name on each row. BuildSearch
    // settles this again for each search.
    if (m_form.kind.publisher) SetColumnVisible(QStringLiteral("PUB_NAME"), staff && v_pub_code().isEmpty());
    ApplyChoiceColumns();
}

DocListCriteria TDocListScreen::Criteria() const {
    DocListCriteria c;
    c.grpCode = LoginGrpCode;
    c.pubCode = m_form.kind.publisher ? v_pub_code() : QString();
    c.fromDate = Ymd(dtm_fdate->date());
    // With no end field the start date stands for both ends, so a one-day list yields fromDate
    // equal to toDate.
    c.toDate = dtm_tdate ? Ymd(dtm_tdate->date()) : c.fromDate;
    if (cmb_loc_gu)
        c.inGb = m_form.kind.warehouseAll ? WarehouseValue(cmb_loc_gu) : cmb_loc_gu->currentData().toString();
    if (edt_cust_name) c.custName = edt_cust_name->text();
    if (edt_book_name) c.bookName = edt_book_name->text();
    // Read through the same helper as the warehouse combo, since this one also begins with an
    // entry for all.
    if (cmb_in_type) c.inType = WarehouseValue(cmb_in_type);
    if (cmb_gub) c.gub = cmb_gub->currentData().toString();
    return c;
}

// The typed dates must be parsed before Criteria reads them.
void TDocListScreen::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    if (dtm_tdate) dtm_tdate->interpretText();
    const DocListCriteria c = Criteria();
    sql = m_form.sql(c);
    // Decided from the criteria just used, so the column matches the list being loaded. A form
    // without a publisher criterion keeps its PUB_NAME column.
    if (m_form.kind.publisher) SetColumnVisible(QStringLiteral("PUB_NAME"), c.pubCode.isEmpty());
}

QList<InquiryColumn> TDocListScreen::InquiryColumns() const {
    return m_form.columns();
}

// Falls back to the start date, which exists in every form because both branches of the
// constructor set it.
QWidget* TDocListScreen::EscTarget() const {
    if (edt_book_name) return edt_book_name;
    return dtm_fdate;
}

} // namespace dx::statistics
