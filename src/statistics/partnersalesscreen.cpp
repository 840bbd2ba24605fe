/*
 * Shows one book's sales to partners over a period, with subtotal and grand-total rows that arrive
 * from the database among the ordinary rows. The constructor lays out the criteria and wires the
 * book field, whose lookup and resolvers query within the publisher chosen at that moment. A
 * search needs a book code, which SearchChecks demands; BuildSearch then turns the criteria into
 * one statement. The total rows are recognised by the text in their DTRX_DATE cell, which picks
 * their style.
 */
#include "statistics/partnersalesscreen.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/gridstyles.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/gridview.h"
#include "statistics/criteria.h"
#include "statistics/statistics.h"
#include "statistics/statisticstexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = statistics::texts;

TPCP0280F::TPCP0280F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0280F"));
    setWindowTitle(t::partnerSalesCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisherBang;
    // The total rows stay where the database put them.
    frame.sortingOff = true;

    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    cmb_loc_gu = AddWarehouse(t::warehouse, true);
    edt_book_name = AddLookupField(t::bookName, "edt_book_name");
    edt_book_name->edit()->setAttribute(Qt::WA_InputMethodEnabled, true);
    criteriaLayout()->addStretch();

    edt_book_name->setLookup([this](const QString& typed) {
        // The books are the publisher's: without one the lookup says so and opens nothing (the
        // field shows what it throws as an information box).
        if (v_pub_code().isEmpty()) throw std::runtime_error(inquiry::texts::choosePublisherBang.toStdString());
        return statistics::BookLookup(v_pub_code(), typed);
    });
    // One resolver turns a code into its title, the other a title into its code. Both read the
    // publisher at each call, so a later change of publisher applies to the next resolve.
    edt_book_name->setResolvers(
        [this](const QString& code) {
            return pattern::PatternServices().getSqlValue(statistics::BookNameSql(v_pub_code(), code));
        },
        [this](const QString& name) {
            return pattern::PatternServices().getSqlValue(statistics::BookCodeSql(v_pub_code(), name));
        });

    // The subtotal and total rows in the data module's styles.
    statistics::StyleRowsBy(gridView(), qr_main01().model(), QStringLiteral("DTRX_DATE"),
                            [](const QString& v) -> const grid::CellStyle* {
                                // In a total row DTRX_DATE holds one of these two captions instead
                                // of a date; a dated row matches neither and gets null.
                                if (v == t::subtotal) return &gridStyles().cx_ex3;
                                if (v == t::grandTotal) return &gridStyles().cx_priceback;
                                return nullptr;
                            });
}

QString TPCP0280F::v_good_code() const {
    return edt_book_name->code();
}

void TPCP0280F::ScreenShow() {
    if (LoginDistYn == u"Y") statistics::SelectValue(cmb_loc_gu, QStringLiteral("1"));
}

bool TPCP0280F::SearchChecks() {
    // The check is on the code because the statement binds the code and not the title.
    if (!Trim(v_good_code()).isEmpty()) return true;
    pattern::Inform(t::chooseBook);
    FocusInto(edt_book_name->edit());
    return false;
}

void TPCP0280F::BuildSearch(mw::SqlRequest& sql) {
    // Takes over a date still being typed; otherwise date() could return the value from before the
    // edit.
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = statistics::PartnerSalesSql(v_pub_code(), v_good_code(), Ymd(dtm_fdate->date()), Ymd(dtm_tdate->date()),
                                      statistics::WarehouseValue(cmb_loc_gu));
}

// No column carries a footer sum: a sale is already in its own row, in its partner's subtotal and
// in the grand total, so a sum would count it three times.
QList<InquiryColumn> TPCP0280F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DCUST_CODE", u"코드", 90).centre();
    c << Col("DCUST_NAME", u"거래처명", 200);
    c << Col("DTRX_DATE", u"매출일자", 100).centre();
    c << Col("PRICE", u"정가", 80).right().format(fmtQtyZero);
    c << Col("OUT_RATE", u"출고율", 70).right().format(inquiry::fmtRate);
    c << Col("TQTY", u"부수", 80).right().format(fmtQtyZero);
    c << Col("TAMT", u"금액", 100).right().format(fmtQtyZero);
    return c;
}

QWidget* TPCP0280F::EscTarget() const {
    return edt_book_name->edit();
}

DX_REGISTER_SCREEN(TPCP0280F)

} // namespace dx
