/*
 * Shows a publisher's outbound figures day by day, with a second tab for the books counted in
 * converted copies, and turns both into a preview, a print or an image. BuildSearch stores the
 * publisher and the period text and closes the old books. When the main model resets with an open
 * result, AfterOpen loads the books and ComputeFooter works out the averages and two totals.
 * ReportData then gathers rows, footer texts and those stored values, so it depends on a completed
 * search.
 */
#include "figures/dailyoutboundscreen.h"

#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/servertime.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/reportoutput.h"
#include "dialogs/calendarmonth.h"
#include "dialogs/labelprinter.h"
#include "figures/figures.h"
#include "figures/figurestexts.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <tuple>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyBlank;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
namespace t = figures::texts;

namespace figures {

namespace {

QString askWithDialog(QWidget* parent, const QString& title, const QString& filter, const QString& proposed) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one; a cancelled dialog gives an empty string,
    // which btn_imageClick takes as a reason to stop.
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

SaveFileAsker& asker() {
    // The local static is created on first use and handed out by reference, so SetSaveFileAsker
    // can replace it at whatever moment it is called.
    static SaveFileAsker a = askWithDialog;
    return a;
}

} // namespace

QString AskSaveFile(QWidget* parent, const QString& title, const QString& filter, const QString& proposed) {
    return asker()(parent, title, filter, proposed);
}

SaveFileAsker SetSaveFileAsker(SaveFileAsker a) {
    SaveFileAsker previous = asker();
    // An empty function brings the standard dialog back, so AskSaveFile has something to call. The
    // previous asker is returned so that the caller can restore it later.
    asker() = a ? std::move(a) : SaveFileAsker(askWithDialog);
    return previous;
}

} // namespace figures

namespace {

struct Kind {
    const char* field; // the copies; the converted copies are the same name ending in _H
    const char16_t* caption;
};
// The order of these two tables sets the order of the grid columns and, through CopyBases, which
// report label a footer text goes to.
const Kind kDelivery[] = {{"CITY", u"시내"},   {"JIBANG", u"지방"}, {"HWAMUL", u"화물"}, {"DELIVERY", u"택배"},
                          {"JIKSONG", u"직송"}, {"JIKBAE", u"직배"}, {"JAEBON", u"제본"}, {"ETC", u"기타"}};
const Kind kSettlement[] = {{"TYPE_A", u"위탁"}, {"TYPE_B", u"현매"}, {"TYPE_C", u"매절"},
                            {"TYPE_D", u"기증"}, {"TYPE_E", u"납품"}, {"TYPE_ETC", u"기타"}};

// A copy column: its sum on line 1, the sum of its converted column on line 2.
InquiryColumn Copies(const QString& base, QStringView caption, int band) {
    // The field name is put together at run time, so Col gets an empty one and fieldName is set
    // afterwards: base CITY shows the field CITY_I.
    InquiryColumn c = Col("", caption, 55).right().format(fmtQtyBlank);
    c.column.fieldName = base + QStringLiteral("_I");
    c.column.band = band;
    c.column.footer.append({grid::SummaryKind::Sum, inquiry::fmtSum, {}});
    // This second footer line sums a different field from the one the column shows, CITY_H under
    // CITY_I. InquiryColumns adds those fields to the grid as hidden columns.
    c.column.footer.append({grid::SummaryKind::Sum, QStringLiteral("#,##0"), base + QStringLiteral("_H")});
    return c;
}

InquiryColumn Hidden(const QString& field) {
    InquiryColumn c = Col("", u"", 50).right().format(fmtQtyBlank).hidden();
    c.column.fieldName = field;
    c.column.band = 3;
    return c;
}

// The copy columns in the footer's order (the total, the delivery kinds, the settlement kinds).
QStringList CopyBases() {
    // The list has 1 + 8 + 6 = 15 entries. ReportData uses their positions to index the report's
    // two label lists, so an entry added or moved here needs the same change there.
    QStringList b{QStringLiteral("CHULGO")};
    for (const Kind& k : kDelivery)
        b << QString::fromLatin1(k.field);
    for (const Kind& k : kSettlement)
        b << QString::fromLatin1(k.field);
    return b;
}

} // namespace

TPCP0190F::TPCP0190F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0190F"));
    setWindowTitle(t::dailyOutboundCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = inquiry::texts::choosePublisherBang;
    frame.printButton = true;
    frame.sortingOff = true;
    pattern::SetTag(btn_preview, 5);

    btn_image = new QToolButton(ToolBar1);
    btn_image->setObjectName(QStringLiteral("btn_image"));
    btn_image->setText(t::btnImage);
    btn_image->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_image->setFocusPolicy(Qt::NoFocus);
    if (auto* bar = qobject_cast<QBoxLayout*>(ToolBar1->layout())) bar->insertWidget(bar->indexOf(btn_close), btn_image);
    connect(btn_image, &QToolButton::clicked, this, [this] { Guarded([this] { btn_imageClick(); }); });
    // "이미지저장" is enabled exactly as "엑셀" is: while browsing a result that has rows.
    btn_excel->installEventFilter(this);
    // The event filter reports only later changes, so the starting state is copied once here.
    btn_image->setEnabled(btn_excel->isEnabled());

    // Last month.
    dtm_trx_mon = AddMonth(t::months, "dtm_trx_mon", 1);
    dtm_fdate = inquiry::DateEdit("dtm_fdate");
    dtm_tdate = inquiry::DateEdit("dtm_tdate");
    AddCriterion(t::span, {dtm_fdate, new QLabel(QStringLiteral("~")), dtm_tdate});
    criteriaLayout()->addStretch();
    // A valid month sets the period to its first and last day; other text leaves it alone.
    const auto followMonth = [this] {
        if (const auto p = figures::MonthPeriod(dtm_trx_mon->text())) {
            dtm_fdate->setDate(p->first);
            dtm_tdate->setDate(p->second);
        }
    };
    connect(dtm_trx_mon, &QLineEdit::textChanged, this, followMonth);
    // The month was filled in before the signal was connected, so the first period has to be set
    // by a direct call.
    followMonth();

    // The daily grid and the converted books, one tab each.
    m_books = pattern::PatternServices().newDataset();
    gr_main02 = new grid::Grid(this);
    gr_main02->setObjectName(QStringLiteral("gr_main02"));
    gr_main02DBTableView1 = gr_main02->view();
    gr_main02DBTableView1->setObjectName(QStringLiteral("gr_main02DBTableView1"));
    // The model is attached while the dataset has not been opened yet; AfterOpen later fills the
    // same dataset, so the view needs no new model for a search.
    gr_main02DBTableView1->setModel(m_books->model());
    QList<grid::GridColumn> books;
    for (InquiryColumn c : {Col("BAR_CODE", u"바코드", 120).centre().count(QStringLiteral("[ ,0 ]건")),
                            Col("BOOK_NAME", u"도 서 명", 260), Col("PRICE", u"정가", 80).right().format(fmtQtyZero),
                            Col("CHANGE_NUM", u"환산수량", 80).right().format(inquiry::fmtRate),
                            Col("QTY", u"정상매출", 80).right().format(fmtQtyZero).sum(),
                            Col("HQTY", u"환산매출", 80).right().format(fmtQtyZero).sum()})
        books << c.column;
    gr_main02DBTableView1->setColumns(books);
    gr_main02DBTableView1->setFooterVisible(true);
    // The focus in the converted books browses as in the daily grid (mode 20).
    SetSecondGrid(gr_main02DBTableView1);
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        // The grid's position is taken before it is removed, since indexOf could not find it
        // afterwards. The tab widget then takes that place, or the end of the layout if the grid
        // was not in it.
        const int at = box->indexOf(gridControl());
        box->removeWidget(gridControl());
        cxPageControl1->addTab(gridControl(), t::tabDaily);
        cxPageControl1->addTab(gr_main02, t::tabBooks);
        box->insertWidget(at < 0 ? box->count() : at, cxPageControl1, 1);
    }

    connect(qr_main01().model(), &QAbstractItemModel::modelReset, this, [this] {
        // Only a reset that leaves the dataset open brings the books and the footer; a reset on a
        // closed one is passed over.
        if (qr_main01().isOpen()) AfterOpen();
    });
}

TPCP0190F::~TPCP0190F() = default;

bool TPCP0190F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btn_excel && event->type() == QEvent::EnabledChange) btn_image->setEnabled(btn_excel->isEnabled());
    // The change is only observed here; the event goes on to the base filter, whose answer decides
    // whether the button still receives it.
    return inquiry::TInquiryFrame::eventFilter(watched, event);
}

void TPCP0190F::BuildSearch(mw::SqlRequest& sql) {
    // Commits dates still being typed, because both the print period and the query below read
    // date().
    dtm_fdate->interpretText();
    dtm_tdate->interpretText();
    v_print_date = figures::PrintPeriod(dtm_fdate->date(), dtm_tdate->date());
    // Code and name are kept as they were at the search, so the report heading names the publisher
    // whose rows are shown even if the field is edited afterwards.
    m_pubCode = v_pub_code();
    m_pubName = edt_pub_name->text();
    cxPageControl1->setCurrentIndex(0);
    // The books of the previous search are closed now, so they do not stand beside a new daily
    // result while it loads.
    m_books->close();
    sql = figures::DailyOutboundSql(m_pubCode, Ymd(dtm_fdate->date()), Ymd(dtm_tdate->date()));
}

void TPCP0190F::AfterOpen() {
    // Uses the publisher stored by BuildSearch, not the field, so the books belong to the same
    // publisher as the daily rows.
    m_books->open(figures::DailyOutboundBooksSql(m_pubCode, Ymd(dtm_fdate->date()), Ymd(dtm_tdate->date())));
    pattern::PatternServices().setEmptyGridLook(gr_main02DBTableView1, m_books->recordCount() == 0);
    ComputeFooter();
}

QList<InquiryColumn> TPCP0190F::InquiryColumns() const {
    QList<InquiryColumn> c;
    InquiryColumn day = Col("DTRX_DATE", u"출고일자", 80).centre();
    // Band numbers are positions in the list ScreenShow passes to setBands: 1 is the delivery
    // group, 2 the settlement group, and 0 and 3 have no caption.
    day.column.band = 0;
    // The two captions name the footer lines in the order Copies fills them, plain copies first
    // and converted copies second.
    day.footerText(t::plainTotal).footerText(t::convertedTotal);
    c << day;
    c << Copies(QStringLiteral("CHULGO"), u"출고합계", 0);
    for (const Kind& k : kDelivery)
        c << Copies(QString::fromLatin1(k.field), k.caption, 1);
    for (const Kind& k : kSettlement)
        c << Copies(QString::fromLatin1(k.field), k.caption, 2);
    for (auto [field, caption] : {std::pair{"MC_AMT", u"출고금액"}, {"MC_PRICE", u"정가금액"}}) {
        InquiryColumn a = Col(field, caption, 90).right().format(fmtQtyBlank).sum();
        a.column.band = 3;
        c << a;
    }
    // The averages are the screen's; the value has no converted line.
    for (auto [field, caption, lines] : {std::tuple{"A_QTY_DAY_I", u"정품재고", 2}, {"B_QTY_DAY_I", u"반품재고", 2},
                                         {"A_QTY_DAY_T", u"재고금액", 1}}) {
        InquiryColumn s = Col(field, caption, 90).right().format(fmtQtyBlank);
        s.column.band = 3;
        // Reserves empty footer cells for ComputeFooter. SetFooterText writes only to lines that
        // exist, so without them the averages would be dropped silently.
        for (int i = 0; i < lines; ++i)
            s.footerText(QString());
        c << s;
    }
    for (const QString& b : CopyBases())
        c << Hidden(b + QStringLiteral("_H"));
    for (const char* f : {"A_QTY_DAY_H", "A_QTY_DAY_J", "B_QTY_DAY_H", "B_QTY_DAY_J"})
        c << Hidden(QString::fromLatin1(f));
    return c;
}

void TPCP0190F::ScreenShow() {
    cxPageControl1->setCurrentIndex(0);
    // "화면" goes with "인쇄" (its right, Tag 5); it has no key.
    btn_preview->setVisible(true);
    // The tab and the preview button are set again on each call, while the bands are given to the
    // grid only the first time.
    if (m_bandsSet) return;
    m_bandsSet = true;
    gridView()->setBands({grid::GridBand{QString()}, grid::GridBand{QStringLiteral("배본구분")},
                          grid::GridBand{QStringLiteral("결재구분")}, grid::GridBand{QString()}});
}

void TPCP0190F::SetFooterText(const QString& field, int footerRow, const QString& text) {
    const int index = gridView()->columnIndex(field);
    if (index < 0) return;
    grid::GridColumn c = gridView()->column(index);
    // A line the column does not have is ignored, and an unchanged text returns early so the grid
    // is not given the same column again. Otherwise the local copy is changed and handed back
    // through setColumn.
    if (footerRow >= int(c.footer.size()) || c.footer[footerRow].format == text) return;
    c.footer[footerRow].format = text;
    gridView()->setColumn(index, c);
}

QString TPCP0190F::FooterText(const QString& field, int footerRow) const {
    const int index = gridView()->columnIndex(field);
    if (index < 0) return {};
    // Reads the text the grid displays, so the report repeats the footer's sums and averages
    // instead of working them out a second time.
    return gridView()->footerText(index, footerRow).value_or(QString());
}

void TPCP0190F::ComputeFooter() {
    pattern::PatternDataset& d = qr_main01();
    const int n = d.recordCount();
    // The positions in this list matter below: 0 to 4 are averaged for the footer, 5 and 6 become
    // the two totals of the report's outbound line. A new field belongs at the end.
    const QStringList fields{QStringLiteral("A_QTY_DAY_I"), QStringLiteral("B_QTY_DAY_I"), QStringLiteral("A_QTY_DAY_T"),
                             QStringLiteral("A_QTY_DAY_H"), QStringLiteral("B_QTY_DAY_H"), QStringLiteral("CHULGO_H"),
                             QStringLiteral("JIKSONG_H")};
    QList<double> sums(fields.size(), 0.0);
    // Values can be read only from the current row, so the loop moves the cursor; the user's row
    // is remembered and put back, unless there was none.
    const int current = d.currentRow();
    for (int r = 0; r < n; ++r) {
        d.setCurrentRow(r);
        for (int i = 0; i < fields.size(); ++i)
            sums[i] += d.value(fields.at(i)).toDouble();
    }
    if (current >= 0 && current < n) d.setCurrentRow(current);
    v_tot_qty = sums[5];
    v_jiksong_qty = sums[6];
    // Each average over the days of the period, days without movement included, rounded on its own.
    const auto average = [&](int i) { return n > 0 ? figures::DailyAverage(sums[i], n) : QString(); };
    SetFooterText(QStringLiteral("A_QTY_DAY_I"), 0, average(0));
    SetFooterText(QStringLiteral("B_QTY_DAY_I"), 0, average(1));
    SetFooterText(QStringLiteral("A_QTY_DAY_T"), 0, average(2));
    // The converted averages go on the second footer line of the visible stock columns: index 3,
    // A_QTY_DAY_H, appears under A_QTY_DAY_I.
    SetFooterText(QStringLiteral("A_QTY_DAY_I"), 1, average(3));
    SetFooterText(QStringLiteral("B_QTY_DAY_I"), 1, average(4));
}

DailyOutboundPrint TPCP0190F::ReportData() const {
    DailyOutboundPrint p;
    // Code 0012 with the name ABC gives "(0012)ABC".
    p.pubName = QStringLiteral("(") + m_pubCode + QStringLiteral(")") + m_pubName;
    p.period = v_print_date;
    p.printedAt = pattern::ServerNowText();
    pattern::PatternDataset& d = qr_main01();
    if (d.isOpen()) {
        // Reading the rows moves the grid's cursor, so it is put back after the loop and printing
        // leaves the user's selection where it was.
        const int current = d.currentRow();
        for (int r = 0; r < d.recordCount(); ++r) {
            d.setCurrentRow(r);
            DailyOutboundDay day;
            day.mmdd = d.value(QStringLiteral("DISP_MMDD")).toString();
            // The numbers are stored by position without their field names, so whoever reads them
            // must follow the order of DailyOutboundFields.
            for (const QString& f : DailyOutboundFields())
                day.values.push_back(d.value(f).toDouble());
            p.days.push_back(day);
        }
        if (current >= 0) d.setCurrentRow(current);
    }
    const QStringList bases = CopyBases();
    for (int i = 0; i < bases.size(); ++i) {
        p.labels.insert(DailyOutboundPlainLabels().at(i), FooterText(bases.at(i) + QStringLiteral("_I"), 0));
        p.labels.insert(DailyOutboundConvertedLabels().at(i), FooterText(bases.at(i) + QStringLiteral("_I"), 1));
    }
    p.labels.insert(QStringLiteral("Qr_a_qty_i"), FooterText(QStringLiteral("A_QTY_DAY_I"), 0));
    p.labels.insert(QStringLiteral("Qr_b_qty_i"), FooterText(QStringLiteral("B_QTY_DAY_I"), 0));
    p.labels.insert(QStringLiteral("Qr_a_qty_day_t"), FooterText(QStringLiteral("A_QTY_DAY_T"), 0));
    p.labels.insert(QStringLiteral("Qr_a_qty_h"), FooterText(QStringLiteral("A_QTY_DAY_I"), 1));
    p.labels.insert(QStringLiteral("Qr_b_qty_h"), FooterText(QStringLiteral("B_QTY_DAY_I"), 1));
    p.labels.insert(QStringLiteral("Qr_mc_amt"), FooterText(QStringLiteral("MC_AMT"), 0));
    p.labels.insert(QStringLiteral("Qr_mc_price"), FooterText(QStringLiteral("MC_PRICE"), 0));
    QList<figures::ConvertedBook> books;
    pattern::PatternDataset& b = *m_books;
    // If the books are not open the list stays empty, and ConversionLabels is still called with
    // it.
    if (b.isOpen()) {
        const int current = b.currentRow();
        for (int r = 0; r < b.recordCount(); ++r) {
            b.setCurrentRow(r);
            books << figures::ConvertedBook{b.value(QStringLiteral("BOOK_NAME")).toString(),
                                            b.value(QStringLiteral("CHANGE_NUM")).toDouble(),
                                            b.value(QStringLiteral("QTY")).toDouble(),
                                            b.value(QStringLiteral("HQTY")).toDouble()};
        }
        if (current >= 0) b.setCurrentRow(current);
    }
    const QHash<QString, QString> conversion = figures::ConversionLabels(books);
    for (auto it = conversion.begin(); it != conversion.end(); ++it)
        p.labels.insert(it.key(), it.value());
    // Both totals are the ones ComputeFooter left after the last search; they are not summed again
    // here.
    p.labels.insert(QStringLiteral("Qr_tot_qty"), figures::TotalOutboundLine(v_tot_qty, v_jiksong_qty));
    return p;
}

void TPCP0190F::PrintBillingReport(const QString& how) {
    // Without a date in the current row there is nothing to print, so the method ends before the
    // printer dialog appears.
    if (CurrentValue(QStringLiteral("TRX_DATE")).toString().isEmpty()) return;
    const int printer = prnt_dg(this);
    // A negative index ends the job before the report data is gathered. The dialog comes first for
    // the preview too.
    if (printer < 0) return;
    const std::unique_ptr<BandReport> report = TPCR0190F(ReportData());
    // The preview returns before a QPrinter is set up; a value other than "V" goes on to the
    // chosen printer.
    if (how == u"V") {
        previewReport(*report, this, t::reportCaption);
        return;
    }
    QPrinter device;
    // If the chosen printer cannot be selected, the method ends without output instead of printing
    // to the default device.
    if (!selectPrinterByIndex(device, printer)) return;
    printReport(*report, device);
}

void TPCP0190F::btn_previewClick() {
    PrintBillingReport(QStringLiteral("V"));
}

void TPCP0190F::btn_printClick() {
    PrintBillingReport(QStringLiteral("P"));
}

void TPCP0190F::btn_imageClick() {
    const QString proposed = figures::ImageFileName(dtm_trx_mon->text(), edt_pub_name->text());
    // The file name is asked for before the report is built, so cancelling costs no pass over the
    // rows.
    const QString file = figures::AskSaveFile(this, t::imageTitle, t::imageFilter, proposed);
    if (file.isEmpty()) return;
    // The file is written under a temporary name and takes the chosen one only when complete.
    QuickRepToWmf(*TPCR0190F(ReportData()), file);
}

void TPCP0190F::Export() {
    // The export follows the visible tab. The daily grid has bands above its columns and takes the
    // banded export; the converted books have none and take the plain one.
    if (cxPageControl1->currentIndex() == 0)
        BandedGridToExcel(gridView(), 1);
    else
        GridToExcel(gr_main02DBTableView1);
}

QWidget* TPCP0190F::EscTarget() const {
    return dtm_trx_mon;
}

DX_REGISTER_SCREEN(TPCP0190F)

} // namespace dx
