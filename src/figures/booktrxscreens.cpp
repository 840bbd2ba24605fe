/*
 * Two search screens over one publisher's book movements, one by days and one by months, sit on a
 * shared base that lays out the criteria. A search calls BuildSearch, which takes Criteria, which
 * in turn asks the concrete screen's Period for the two bounds and hands the struct to that
 * screen's SQL builder. The base constructor has to finish before InsertPeriod is called, because
 * the period is placed relative to the warehouse and the unused-books check made there. The day
 * screen lets the grid sum its columns; the month screen takes its total from the result itself.
 */
#include "figures/booktrxscreens.h"

#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/patternservices.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/registry.h"
#include "dialogs/calendarmonth.h"
#include "figures/figurestexts.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <tuple>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyBlank;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = figures::texts;

namespace {

// The seven measures of both screens.
QList<InquiryColumn> Measures(bool sums) {
    QList<InquiryColumn> c;
    c << Col("IP_QTY", u"입고부수", 70);
    c << Col("MC_QTY", u"출고부수", 70);
    c << Col("MC_AMT", u"출고금액", 90);
    c << Col("BP_QTY", u"반품부수", 70);
    c << Col("BP_AMT", u"반품금액", 90);
    c << Col("SUN_QTY", u"순매출부수", 80);
    c << Col("SUN_AMT", u"순매출금액", 100);
    for (InquiryColumn& m : c) {
        m.right().format(fmtQtyBlank);
        // The monthly result carries its own subtotal rows, so a grid sum there would count the
        // same copies twice; that screen passes false and fills the footer itself.
        if (sums) m.sum();
    }
    return c;
}

} // namespace

namespace figures {

BookTrxScreen::BookTrxScreen(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisher;
    cmb_loc_gu = AddWarehouse(t::warehouse, true);
    // The first warehouse class, after "전체".
    if (cmb_loc_gu->count() > 1) cmb_loc_gu->setCurrentIndex(1);
    chk_use_yn = new QCheckBox(t::unusedOut);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    criteriaLayout()->addWidget(chk_use_yn);
    books = AddBooks(t::bookName);
    criteriaLayout()->addStretch();
}

void BookTrxScreen::InsertPeriod(QWidget* box, QWidget* from, QWidget* to) {
    // After the warehouse, before the unused-books check, on the screen and in the tab order.
    QWidget* warehouse = cmb_loc_gu;
    // The combo may sit inside a captioned box, so the walk climbs to the ancestor that is a
    // direct item of the criteria layout. If it reaches the top without finding one, indexOf gives
    // -1 and the box lands at position 0.
    while (criteriaLayout()->indexOf(warehouse) < 0 && warehouse->parentWidget())
        warehouse = warehouse->parentWidget();
    criteriaLayout()->insertWidget(criteriaLayout()->indexOf(warehouse) + 1, box);
    // setTabOrder puts its second widget right after its first, so the chain has to be built from
    // left to right.
    QWidget::setTabOrder(cmb_loc_gu, from);
    QWidget::setTabOrder(from, to);
    QWidget::setTabOrder(to, chk_use_yn);
}

BookTrxCriteria BookTrxScreen::Criteria() const {
    BookTrxCriteria c;
    c.pubCode = v_pub_code();
    c.locGu = cmb_loc_gu->currentData().toString();
    // Period is pure virtual in this class, so Criteria must not be called from the base
    // constructor.
    std::tie(c.from, c.to) = Period();
    c.codes = books->codesParam();
    c.unusedOut = chk_use_yn->isChecked();
    return c;
}

} // namespace figures

// ---- by period ---------------------------------------------------------------------------------

TPCP0130F::TPCP0130F(QWidget* parent) : figures::BookTrxScreen(parent) {
    setObjectName(QStringLiteral("PCP0130F"));
    setWindowTitle(t::periodCaption);
    dtm_fdate = inquiry::DateEdit("dtm_fdate");
    dtm_tdate = inquiry::DateEdit("dtm_tdate");
    InsertPeriod(inquiry::Labelled(pnl_view, t::period, {dtm_fdate, new QLabel(QStringLiteral("~")), dtm_tdate}), dtm_fdate,
                 dtm_tdate);
    // Without a valid server date both edits keep the date they were created with. For 17 May the
    // period becomes 1 May to 17 May.
    const QDate today = ServerToday();
    if (today.isValid()) {
        dtm_fdate->setDate(FirstOfMonth(today));
        dtm_tdate->setDate(today);
    }
}

std::pair<QString, QString> TPCP0130F::Period() const {
    return {Ymd(dtm_fdate->date()), Ymd(dtm_tdate->date())};
}

void TPCP0130F::BuildSearch(mw::SqlRequest& sql) {
    // Text still being typed is not yet in date(); interpretText commits it, so a search started
    // while the edit has the focus uses what the user sees.
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = figures::BookTrxPeriodSql(Criteria());
}

QList<InquiryColumn> TPCP0130F::InquiryColumns() const {
    QList<InquiryColumn> c;
    // The barcode can be focused and its text copied; nothing can be changed.
    c << Col("BAR_CODE", u"바코드", 110).centre().count(QStringLiteral("[ ,0 ]건")).copyable();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("PRICE", u"정가", 70).right().format(fmtQtyZero);
    c << Col("DNEW_DATE", u"발행일자", 80).centre();
    c << Col("IW_QTY", u"이월재고", 70).right().format(fmtQtyZero).sum();
    c << Measures(true);
    c << Col("IP_HAP", u"입고누계", 80).right().format(fmtQtyZero).sum();
    c << Col("MC_HAP", u"출고누계", 80).right().format(fmtQtyZero).sum();
    c << Col("BP_HAP", u"반품누계", 80).right().format(fmtQtyZero).sum();
    c << Col("GW_QTY", u"기말재고", 70).right().format(fmtQtyZero).sum();
    return c;
}

QWidget* TPCP0130F::EscTarget() const {
    return dtm_fdate;
}

DX_REGISTER_SCREEN(TPCP0130F)

// ---- by month ----------------------------------------------------------------------------------

TPCP0140F::TPCP0140F(QWidget* parent) : figures::BookTrxScreen(parent) {
    setObjectName(QStringLiteral("PCP0140F"));
    setWindowTitle(t::monthsCaption);
    frame.sortingOff = true; // each book's months, its subtotal, then the next book
    // The server's month.
    dtm_fmon = MonthEdit("dtm_fmon");
    dtm_tmon = MonthEdit("dtm_tmon");
    InsertPeriod(inquiry::Labelled(pnl_view, t::months, {dtm_fmon, new QLabel(QStringLiteral("~")), dtm_tmon}), dtm_fmon,
                 dtm_tmon);
    // After each search: the grand total leaves the rows for the footer.
    connect(qr_main01().model(), &QAbstractItemModel::modelReset, this, [this] {
        // The open check keeps the reset of a closed dataset away from TotalIntoFooter, which
        // reads and deletes a row.
        if (qr_main01().isOpen()) Guarded([this] { TotalIntoFooter(); });
    });
}

std::pair<QString, QString> TPCP0140F::Period() const {
    // The text goes into the criteria as it stands, without conversion, so both fields must hold
    // the "YYYYMM" form.
    return {dtm_fmon->text(), dtm_tmon->text()};
}

void TPCP0140F::BuildSearch(mw::SqlRequest& sql) {
    sql = figures::BookTrxMonthsSql(Criteria());
}

QList<InquiryColumn> TPCP0140F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DBAR_CODE", u"바코드", 110).centre();
    c << Col("DBOOK_NAME", u"도서명", 220);
    c << Col("DPRICE", u"정가", 70).right();
    c << Col("DNEW_DATE", u"신간일자", 80).centre();
    c << Col("DTRX_MON", u"년월", 70).centre();
    QList<InquiryColumn> m = Measures(false);
    // The screen fills these footer cells itself; the grid sums nothing.
    for (InquiryColumn& x : m)
        x.footerText(QStringLiteral("0"));
    c << m;
    return c;
}

void TPCP0140F::ScreenShow() {
    // A subtotal row in the data module's style cx_subhap1.
    gridView()->setRowStyle([this](int row) -> const grid::CellStyle* {
        const grid::GridView* v = gridView();
        const QAbstractItemModel* m = v->sourceModel();
        // columnIndex gives the place in the view and logicalOf turns it into the model's column,
        // which index() needs. Looking it up on each call keeps the style right if the columns are
        // rearranged.
        const int column = v->logicalOf(v->columnIndex(QStringLiteral("DTRX_MON")));
        if (!m || column < 0 || row < 0 || row >= m->rowCount()) return nullptr;
        // The raw value is compared, not the displayed text; a null style leaves the row with its
        // normal look.
        return m->index(row, column).data(RawValueRole).toString() == t::subtotal ? &gridStyles().cx_subhap1 : nullptr;
    });
}

void TPCP0140F::TotalIntoFooter() {
    pattern::PatternDataset& d = qr_main01();
    // An empty result has no total row to remove, so zeros replace the totals left by the previous
    // search.
    if (d.recordCount() == 0) {
        SetFooter(QStringList(figures::MonthMeasures().size(), QStringLiteral("0")));
        return;
    }
    // The total must be the current row both for value() and for deleteRecord, and it has to be
    // read before it is deleted. With 13 rows, row 12 is read and removed, 12 rows remain and the
    // cursor returns to row 0.
    d.setCurrentRow(d.recordCount() - 1);
    QStringList texts;
    for (const QString& f : figures::MonthMeasures())
        texts << FormatFloat(QStringLiteral("#,##0"), d.value(f).toDouble());
    d.deleteRecord();
    if (d.recordCount() > 0) d.setCurrentRow(0);
    SetFooter(texts);
}

void TPCP0140F::SetFooter(const QStringList& texts) {
    const QStringList& fields = figures::MonthMeasures();
    for (int i = 0; i < fields.size(); ++i) {
        const int index = gridView()->columnIndex(fields.at(i));
        if (index < 0) continue;
        // column() is worked on as a local copy, so the change takes effect only through
        // setColumn. Texts are matched to MonthMeasures by position, and a missing one becomes an
        // empty string.
        grid::GridColumn c = gridView()->column(index);
        if (c.footer.isEmpty()) continue;
        c.footer[0].format = texts.value(i);
        gridView()->setColumn(index, c);
    }
}

QStringList TPCP0140F::FooterTexts() const {
    QStringList out;
    for (const QString& f : figures::MonthMeasures()) {
        const int index = gridView()->columnIndex(f);
        // A missing column still adds an empty entry, so the positions stay in step with
        // MonthMeasures.
        out << (index < 0 ? QString() : gridView()->footerText(index, 0).value_or(QString()));
    }
    return out;
}

QWidget* TPCP0140F::EscTarget() const {
    return dtm_fmon;
}

DX_REGISTER_SCREEN(TPCP0140F)

} // namespace dx
