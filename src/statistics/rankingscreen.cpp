/*
 * Ranks a publisher's books by outbound copies and puts a three-line footer under them. The search
 * statement returns the ranked rows, each carrying the totals of the whole as well. When the model
 * resets, ShowFooter asks Footer to add up the rows and read the totals, and writes the results
 * into the footer cells that InquiryColumns laid out. Those two must therefore agree on the number
 * and order of footer lines.
 */
#include "statistics/rankingscreen.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/gridview.h"
#include "statistics/criteria.h"
#include "statistics/statisticstexts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <cmath>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyBlank;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = statistics::texts;

namespace {

// Rounds to a whole number, halves away from zero, and groups by thousands with commas whatever
// the system locale: 1234567.5 becomes "1,234,568".
QString whole(double v) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(std::llround(v)));
}

} // namespace

TPCP0150F::TPCP0150F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0150F"));
    setWindowTitle(t::rankingCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisher;
    options.publisherNotDistributor = true;
    // The rows keep their ranks' order.
    frame.sortingOff = true;

    cmb_loc_gu = AddWarehouse(t::warehouse, true);
    // The first warehouse class, after "전체".
    if (cmb_loc_gu->count() > 1) cmb_loc_gu->setCurrentIndex(1);
    const PeriodEdits period = AddPeriod(t::period);
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    edt_sunbun = new QSpinBox;
    edt_sunbun->setObjectName(QStringLiteral("edt_sunbun"));
    // The range lets zero and negative numbers in, so that SearchChecks can refuse them with a
    // message.
    edt_sunbun->setRange(-999999, 999999);
    edt_sunbun->setValue(100);
    edt_sunbun->setButtonSymbols(QAbstractSpinBox::NoButtons);
    AddCriterion(t::rank, {edt_sunbun});
    criteriaLayout()->addStretch();
    // The footer texts depend on the loaded rows, so they are rewritten at each model reset,
    // including one that leaves no rows.
    connect(qr_main01().model(), &QAbstractItemModel::modelReset, this, [this] { ShowFooter(); });
}

bool TPCP0150F::SearchChecks() {
    // Commits a number still being typed, so that the check here and the value bound in
    // BuildSearch are what the user sees.
    edt_sunbun->interpretText();
    if (edt_sunbun->value() > 0) return true;
    pattern::Inform(t::checkRank);
    FocusInto(edt_sunbun);
    return false;
}

void TPCP0150F::BuildSearch(mw::SqlRequest& sql) {
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    sql = statistics::RankingSql(v_pub_code(), Ymd(dtm_fdate->date()), Ymd(dtm_tdate->date()),
                                 statistics::WarehouseValue(cmb_loc_gu), edt_sunbun->value());
}

QList<InquiryColumn> TPCP0150F::InquiryColumns() const {
    // Three footer lines: the ranked rows, the rest, the whole (the last two follow each search).
    auto three = [](InquiryColumn c) { return c.sum().footerText({}).footerText({}); };
    QList<InquiryColumn> c;
    c << Col("SUNBUN", u"순위", 50).centre();
    c << Col("BAR_CODE", u"바코드", 110).centre().copyable();
    c << Col("BOOK_NAME", u"도서명", 220);
    c << Col("PRICE", u"정가", 80).right().format(fmtQtyZero).footerText(t::rankSubtotal).footerText(t::rankOthers)
             .footerText(t::rankTotal);
    // A share cannot be summed over rows, so all three lines start blank and ShowFooter fills
    // them, the first included.
    c << Col("SALE_RATE", u"판매점유율", 80).right().format(QStringLiteral(",0.###(%).;-,0.###(%)."))
             .footerText({}).footerText({}).footerText({});
    c << three(Col("MC_QTY", u"출고부수", 80).right().format(fmtQtyZero));
    c << three(Col("MC_AMT", u"출고금액", 100).right().format(fmtQtyZero));
    c << three(Col("MC_PRICE", u"정가판매금액", 100).right().format(fmtQtyZero));
    c << three(Col("SUB_AMT", u"정가대비차액", 100).right().format(fmtQtyZero));
    c << Col("DISP_RATE", u"정가대비할인율", 90).right().format(QStringLiteral(",0.##(%).;-,0.##(%)."));
    c << three(Col("BP_QTY", u"반품부수", 70).right().format(fmtQtyBlank));
    c << three(Col("BP_AMT", u"반품금액", 90).right().format(fmtQtyBlank));
    // Fields of the statement that the user does not see; the field name itself serves as the
    // title.
    for (const char* f : {"PUB_CODE", "GOOD_CODE", "TMC_QTY", "TMC_AMT", "TMC_PRICE", "TBP_QTY", "TBP_AMT", "TSUB_AMT"})
        c << Col(f, QString::fromLatin1(f)).hidden();
    return c;
}

QWidget* TPCP0150F::EscTarget() const {
    return dtm_fdate;
}

// Adds up the six summed fields by walking the dataset's current row over all rows. Although
// const, it moves that row while it runs and puts it back afterwards.
statistics::RankingFooter TPCP0150F::Footer() const {
    pattern::PatternDataset& d = qr_main01();
    double shown[6] = {};
    double totals[6] = {};
    const int rows = d.isOpen() ? d.recordCount() : 0;
    const int before = d.currentRow();
    for (int r = 0; r < rows; ++r) {
        d.setCurrentRow(r);
        for (int i = 0; i < 6; ++i) {
            shown[i] += d.value(QString::fromLatin1(statistics::kRankingSums[i])).toDouble();
            // The totals are the same on every row: the first row's are read.
            if (r == 0) totals[i] = d.value(QString::fromLatin1(statistics::kRankingTotals[i])).toDouble();
        }
    }
    if (before >= 0 && before < rows) d.setCurrentRow(before);
    // Without rows there is nowhere to read the totals from; null says so and leaves the rest and
    // the shares unset.
    return statistics::MakeRankingFooter(shown, rows > 0 ? &totals : nullptr);
}

void TPCP0150F::ShowFooter() {
    const statistics::RankingFooter f = Footer();
    // With rows the total share always has a text, even "0(%)", so an empty one means there are no
    // rows and the footer lines are blanked.
    const bool any = !f.totalShare.isEmpty();
    // Writes texts into a column's footer from line "from" on, stopping at the lines the column
    // has. The column is a copy, so it must be set back to take effect.
    auto setTexts = [this](const char* field, const QStringList& texts, int from) {
        const int index = gridView()->columnIndex(QString::fromLatin1(field));
        if (index < 0) return;
        grid::GridColumn c = gridView()->column(index);
        for (int i = 0; i < texts.size() && from + i < c.footer.size(); ++i)
            c.footer[from + i].format = texts[i];
        gridView()->setColumn(index, c);
    };
    for (int i = 0; i < 6; ++i)
        setTexts(statistics::kRankingSums[i],
                 {any ? whole(f.others[i]) : QString(), any ? whole(f.totals[i]) : QString()}, 1);
    setTexts("SALE_RATE", {f.shownShare, f.othersShare, f.totalShare}, 0);
}

DX_REGISTER_SCREEN(TPCP0150F)

} // namespace dx
