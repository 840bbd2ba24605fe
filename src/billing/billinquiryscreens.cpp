/*
 * Defines four inquiry screens on one common frame: the constructor sets the options and lays out
 * the criteria, BuildSearch turns the criteria into a request, and InquiryColumns says which
 * fields of the result the grid shows and how. The bill inquiry also colours its lines from two
 * hidden level columns of the result. The one-publisher ledger ties its searches to the look-up
 * field, so that the grid follows the publisher. The tax sheet reads its columns out of its own
 * query text and exports the rows as displayed, moving the dataset's cursor and putting it back.
 */
#include "billing/billinquiryscreens.h"

#include "bases/pattern/patternservices.h"
#include "billing/billcolumns.h"
#include "billing/billingtexts.h"
#include "billing/billsql.h"
#include "billing/taxsheet.h"
#include "core/commontexts.h"
#include "core/excelexport.h"
#include "core/gridstyles.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/tempfolder.h"
#include "core/workingpopup.h"
#include "dialogs/calendarmonth.h"
#include "platform/grid/displayorder.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractItemModel>
#include <stdexcept>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QToolButton>

namespace dx {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::fmtRate;
using inquiry::InquiryColumn;
namespace bt = billing::texts;

namespace {

// The ledger's publisher after a name that matched none: a code no publisher has.
constexpr char kNoPublisher[] = "xxxxx";

// Gives a right-aligned figure without a footer; a caller that wants a total under the grid adds
// sum() itself.
InquiryColumn amount(const char* field, QStringView caption, int width = 90) {
    return Col(field, caption, width).right().format(fmtQtyZero);
}

} // namespace

// ---- the bill inquiry --------------------------------------------------------------------------

TPDP0060F::TPDP0060F(QWidget* parent) : TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PDP0060F"));
    setWindowTitle(QStringLiteral("청구서조회"));
    options.publisherCriterion = false;
    // Subtotals and the total are ordinary rows of the result, so sorting by a column would tear
    // them away from the bills they add up.
    frame.sortingOff = true;
    // None of the screen's buttons carries a rights Tag.
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_print})
        pattern::SetTag(b, 0);
    // Last month to last month.
    frame.criteriaInRow = true;
    dtm_fdate = MonthEdit("dtm_fdate", 1);
    dtm_tdate = MonthEdit("dtm_tdate", 1);
    AddCriterion(QStringLiteral("조회년월"), {dtm_fdate, new QLabel(QStringLiteral("~")), dtm_tdate});
    edt_cust_name = AddText(QString::fromUtf16(bt::publisherName), "edt_cust_name");
    criteriaLayout()->addStretch();
}

void TPDP0060F::ScreenShow() {
    // LineStyle fetches the model anew at each call, so setting the rule once is enough for later
    // searches too.
    gridView()->setRowStyle([this](int row) { return LineStyle(row); });
}

// Takes a row of the source model, not a position on the screen. TGRD 3 decides first, whatever
// MGRD holds; TGRD 0 with MGRD 1 gives cx_subhap1, and TGRD 0 with MGRD 0 gives null, the plain
// look.
const grid::CellStyle* TPDP0060F::LineStyle(int row) const {
    const grid::GridView* v = gridView();
    const QAbstractItemModel* m = v->sourceModel();
    if (!m || row < 0 || row >= m->rowCount()) return nullptr;
    auto number = [&](const QString& field) {
        // The model is read by logical column, so the view's index is translated first. A column
        // that is not found yields -1, which matches none of the tests below and leaves the line
        // plain. RawValueRole gives the value before display formatting.
        const int column = v->logicalOf(v->columnIndex(field));
        return column < 0 ? -1 : m->index(row, column).data(RawValueRole).toInt();
    };
    const int tgrd = number(QStringLiteral("TGRD"));
    if (tgrd == 3) return &gridStyles().cx_priceback;
    if (tgrd == 0 && number(QStringLiteral("MGRD")) == 1) return &gridStyles().cx_subhap1;
    return nullptr;
}

void TPDP0060F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::BillInquirySql(dtm_fdate->text(), dtm_tdate->text(), LoginGrpCode, edt_cust_name->text());
}

QList<InquiryColumn> TPDP0060F::InquiryColumns() const {
    QList<InquiryColumn> c;
    c << Col("DPUB_CODE", u"코드", 60) << Col("DPUB_NAME", u"출판사명", 140) << Col("DTAX_REG_NUM", u"사업자번호", 100)
      << Col("DCLOS_MONT", u"청구년월", 70).centre() << Col("START_DATE", u"시작일", 80) << Col("END_DATE", u"종료일", 80);
    // The figures as the bill list shows them, without the wrapping family.
    for (const billing::BillColumn& b : billing::BillFigureColumns(false)) {
        // Kept in a variable because Col takes a plain char pointer, which must stay valid during
        // the call.
        const QByteArray field = b.field.toLatin1();
        InquiryColumn col = Col(field.constData(), b.caption, b.width);
        if (b.kind == billing::BillColumn::FineRate)
            col.right().format(fmtRate);
        else if (b.kind == billing::BillColumn::Number)
            col.right().format(fmtQtyZero);
        // A column that is neither a fine rate nor a number arrives here with no format and no
        // right alignment, as text.
        c << col;
    }
    // Never shown, but LineStyle finds both by field name, so without them the subtotals and the
    // total would lose their colours.
    c << Col("MGRD", u"MGRD", 10).hidden() << Col("TGRD", u"TGRD", 10).hidden();
    return c;
}

QWidget* TPDP0060F::EscTarget() const {
    return edt_cust_name;
}

QWidget* TPDP0060F::FirstCriterion() const {
    return dtm_fdate;
}

// ---- one publisher's ledger --------------------------------------------------------------------

TPDP0040F::TPDP0040F(QWidget* parent) : TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PDP0040F"));
    setWindowTitle(QStringLiteral("원장조회"));
    options.publisherCriterion = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = commontexts::choosePublisherBang;
    // A publisher picked from the look-up is searched at once.
    connect(edt_pub_name, &pattern::LookupField::picked, this, [this] {
        edt_pub_name->setValidated(true);
        Search();
    });
    // Leaving the field with a name that is no publisher empties it and the grid.
    connect(edt_pub_name, &pattern::LookupField::rechecked, this, [this] {
        // A code still present means the name was recognised, and the lines in the grid may stay.
        if (!edt_pub_name->code().isEmpty()) return;
        // This code is not empty, so it meets the demand for a publisher, and as no publisher has
        // it the search brings back no lines. That is how the grid gets emptied.
        edt_pub_name->setCode(QString::fromLatin1(kNoPublisher));
        // A search that resolved the field goes on by itself.
        if (!edt_pub_name->edit()->hasFocus()) Search();
    });
}

void TPDP0040F::ScreenShow() {
    // The publisher panel shows for every user and starts empty.
    pn_pub_name->setVisible(true);
    // Code and text are cleared together, so that no code stays behind an empty name; the field
    // then counts as validated, since there is nothing to look up.
    edt_pub_name->setCodeAndText(QString(), QString());
    edt_pub_name->setValidated(true);
}

void TPDP0040F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::PublisherLedgerSql(v_pub_code());
}

QList<InquiryColumn> TPDP0040F::InquiryColumns() const {
    // The two amounts are summed, the balance is not: each line shows the balance as it stood
    // there, and adding those up would mean nothing.
    return {Col("TRX_DATE", u"일자", 90).centre().count(), Col("GUBN_IDX", u"GUBN_IDX", 10).hidden(),
            Col("GUB_NAME", u"구분", 60).centre(), Col("COMMENTS", u"적요", 240),
            amount("MC_AMT", u"매출액", 110).sum(), amount("SG_AMT", u"입금액", 110).sum(),
            amount("GM_JAN", u"현잔액", 120)};
}

void TPDP0040F::Searched() {
    // Rows count from zero, so 12 lines put the cursor on row 11. An empty result is skipped, as
    // it would ask for row -1.
    if (qr_main01().recordCount() > 0) qr_main01().setCurrentRow(qr_main01().recordCount() - 1);
}

QWidget* TPDP0040F::EscTarget() const {
    return edt_pub_name;
}

// ---- the period ledger -------------------------------------------------------------------------

TPDP0070F::TPDP0070F(QWidget* parent) : TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PDP0070F"));
    setWindowTitle(QStringLiteral("기간별 거래원장"));
    options.publisherCriterion = false;
    // Last month to last month.
    frame.criteriaInRow = true;
    dtm_fdate = MonthEdit("dtm_fdate", 1);
    dtm_tdate = MonthEdit("dtm_tdate", 1);
    AddCriterion(QStringLiteral("조회년월"), {dtm_fdate, new QLabel(QStringLiteral("~")), dtm_tdate});
    edt_cust_name = AddText(QString::fromUtf16(bt::publisherName), "edt_cust_name");
    chk_use_yn = new QCheckBox(QStringLiteral("거래종료출판사 제외"), pnl_view);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    criteriaLayout()->addWidget(chk_use_yn);
    criteriaLayout()->addStretch();
}

void TPDP0070F::BuildSearch(mw::SqlRequest& sql) {
    // The box is read only here and this class connects nothing to it, so ticking it takes effect
    // with the next search.
    sql = billing::PeriodLedgerSql(dtm_fdate->text(), dtm_tdate->text(), LoginGrpCode, edt_cust_name->text(),
                                   chk_use_yn->isChecked());
}

QList<InquiryColumn> TPDP0070F::InquiryColumns() const {
    // The lines stand for different publishers here, so unlike in the one-publisher ledger the
    // balances can be summed too.
    return {Col("PUB_CODE", u"코드", 70).count(QStringLiteral("[ ,0 ]건")), Col("PUB_NAME", u"출판사명", 160),
            amount("CURR_LEFT", u"기초잔액", 120).sum(), amount("MC_AMT", u"매출금액", 120).sum(),
            amount("SG_AMT", u"수금금액", 120).sum(), amount("GM_JAN", u"기말잔액", 120).sum()};
}

QWidget* TPDP0070F::EscTarget() const {
    return edt_cust_name;
}

QWidget* TPDP0070F::FirstCriterion() const {
    return dtm_fdate;
}

// ---- the tax-invoice sheet ---------------------------------------------------------------------

TPDP0050F::TPDP0050F(QWidget* parent) : TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PDP0050F"));
    setWindowTitle(QStringLiteral("세금계산서 양식관리"));
    options.publisherCriterion = false;
    // Last month.
    frame.criteriaInRow = true;
    dtm_fdate = AddMonth(QStringLiteral("조회년월"), "dtm_fdate", 1);
    criteriaLayout()->addStretch();
}

void TPDP0050F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::TaxSheetSql(dtm_fdate->text(), LoginGrpCode);
}

QList<InquiryColumn> TPDP0050F::InquiryColumns() const {
    // The columns carry the sheet's own headings, as the query names them.
    QList<InquiryColumn> c;
    // Only the text of this request is read and it is not run, so the empty month and group do no
    // harm.
    const mw::SqlRequest probe = billing::TaxSheetSql(QString(), QString());
    static const QStringList numbers = {QStringLiteral("공급가액"), QStringLiteral("세액"), QStringLiteral("공급가액1"),
                                        QStringLiteral("세액1")};
    const QString text = probe.text();
    int at = 0;
    // The search text is five characters long, so the alias starts at at + 5. If it is found at
    // 100 and the closing quote is at 107, the alias is the 107 - 100 - 5 = 2 characters from 105.
    // A query column whose alias is not written exactly as AS, one blank and a quoted name gets no
    // grid column.
    while ((at = text.indexOf(QStringLiteral(" AS \""), at)) >= 0) {
        const int end = text.indexOf(u'"', at + 5);
        const QString alias = text.mid(at + 5, end - at - 5);
        // The next search starts at the closing quote, so the same alias is not found twice.
        at = end;
        InquiryColumn col;
        col.column.fieldName = alias;
        col.column.caption = alias;
        col.column.width = 90;
        col.column.headerAlignment = Qt::AlignCenter;
        if (numbers.contains(alias)) col.right().format(fmtQtyZero);
        if (alias == u"공급자상호") col.count();
        // The comparison is exact: 공급가액1 and 세액1 are formatted as numbers above but get no total.
        if (alias == u"공급가액" || alias == u"세액") col.sum();
        c << col;
    }
    return c;
}

QWidget* TPDP0050F::EscTarget() const {
    return dtm_fdate;
}

QWidget* TPDP0050F::FirstCriterion() const {
    return dtm_fdate;
}

void TPDP0050F::ExportTaxSheet(const QString& file) {
    // The visible columns and the rows as the grid shows them, sorted or filtered by the user.
    pattern::PatternDataset& d = qr_main01();
    const grid::GridView* view = gridView();
    // The two lists run in parallel, in the order of the visible columns; each row below is filled
    // in the order of fields, so its values stand under the right headings.
    QStringList headings, fields;
    for (int col : view->visibleColumns()) {
        fields << view->column(col).fieldName;
        headings << view->column(col).caption;
    }
    QList<QVariantList> rows;
    // The dataset gives values of its current row only, so the loop has to move the cursor. The
    // user's row is noted here and restored after it.
    const int current = d.currentRow();
    for (const int r : grid::RowsAsShown(view)) {
        d.setCurrentRow(r);
        QVariantList row;
        for (const QString& f : fields)
            row << d.value(f);
        rows << row;
    }
    d.setCurrentRow(current);
    // Captured by value in the progress callback, which reports the rows done against this fixed
    // number.
    const auto total = rows.size();
    billing::WriteTaxSheet(file, headings, rows, AppSettings().taxSheetFont,
                           [total](qsizetype done) { SetWorkingProgress(double(done), double(total)); });
}

void TPDP0050F::Export() {
    // A fresh file of this user's in the temporary folder, never a name another user could have
    // laid there first.
    const QString folder = TempFolder();
    if (folder.isEmpty()) throw std::runtime_error("no temporary folder can be written");
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, so two exports
    // of one month do not overwrite each other.
    QTemporaryFile file(folder + QStringLiteral("/세금계산서_%1_XXXXXX.xlsx").arg(dtm_fdate->text()));
    // The file must outlive this object, because the workbook is shown from it at the end. From
    // here on, removing it after a failure is up to this method.
    file.setAutoRemove(false);
    if (!file.open()) throw std::runtime_error(file.errorString().toStdString());
    // The final name exists only once open has created the file. It is closed again right after,
    // so that the writer can open the path itself.
    const QString path = file.fileName();
    file.close();
    {
        WorkingPopup working(WorkingPopup::WithBar);
        SetWorkingProgress(0, double(gridView()->rowCount()));
        try {
            ExportTaxSheet(path);
        } catch (...) {
            // The popup goes before the exception travels on, so it does not stay up over the
            // error message. The unfinished file is removed as well, and the bare throw passes on
            // the original exception.
            working.close();
            QFile::remove(path);
            throw;
        }
    }
    // Reached only after a complete write, with the working popup already closed by the end of the
    // block above.
    ShowWorkbook(path);
}

DX_REGISTER_SCREEN(TPDP0060F)
DX_REGISTER_SCREEN(TPDP0040F)
DX_REGISTER_SCREEN(TPDP0070F)
DX_REGISTER_SCREEN(TPDP0050F)

} // namespace dx
