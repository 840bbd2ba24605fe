/*
 * Shows a partner or group ledger over a period, with a summary panel, note editing by keyboard,
 * and preview, print and PDF output. One base class serves three screens, and its Kind decides
 * captions, lookups, columns and which actions apply. A search passes SearchChecks and
 * BuildSearch; the model's reset then makes ShowSummary total the rows into m_summary, which
 * PrintData later reuses. Note dialogs exchange their keys through ShareMode and ShareKey. Loops
 * over the dataset move its current row, so each one puts it back afterwards.
 */
#include "inquiries/ledgerscreens.h"

#include "bases/pattern/lookupfield.h"
#include "bases/pattern/servertime.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/reportoutput.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTableView>
#include <QToolButton>

namespace dx {

using ledgers::Kind;
namespace lt = ledgers::texts;
using pattern::Inform;
using pattern::PatternServices;

namespace {

// The fixed English locale gives the same grouping on every machine: 1234567 becomes "1,234,567".
// Decimals are rounded away.
QString money(double v) {
    return QLocale(QLocale::English).toString(v, 'f', 0);
}

} // namespace

TLedgerScreen::TLedgerScreen(Kind kind, QWidget* parent) : TInquiryFrame(parent), m_kind(kind) {
    setWindowTitle(kind == Kind::Group ? lt::groupCaption : kind == Kind::Detailed ? lt::detailCaption : lt::partnerCaption);
    frame.sortingOff = true;
    frame.escapeAnyMode = true;
    frame.ledgerToolbar = true;
    frame.criteriaInRow = true;
    const PeriodEdits period = AddPeriod(QStringLiteral("조회일자"));
    dtm_fdate = period.from;
    dtm_tdate = period.to;
    edt_cust_name = AddLookupField(kind == Kind::Group ? QStringLiteral("그룹명") : QStringLiteral("거래처"),
                                   kind == Kind::Group ? "edt_grp_name" : "edt_cust_name");
    chk_jango = new QCheckBox(lt::noBalance, pnl_view);
    chk_jango->setObjectName(QStringLiteral("chk_jango"));
    criteriaLayout()->addWidget(chk_jango);
    criteriaLayout()->addStretch();

    // The lambdas call v_pub_code() when they run, not now, so a publisher changed later is
    // respected. The first resolver turns a code into a name, the second a name into a code.
    if (kind == Kind::Group) {
        edt_cust_name->setLookup([this](const QString& typed) { return ledgers::GroupLookup(v_pub_code(), typed); });
        edt_cust_name->setResolvers(
            [this](const QString& code) { return PatternServices().getSqlValue(ledgers::GroupNameSql(v_pub_code(), code)); },
            [this](const QString& name) { return PatternServices().getSqlValue(ledgers::GroupCodeSql(v_pub_code(), name)); });
    } else {
        edt_cust_name->setLookup([this](const QString& typed) { return ledgers::PartnerLookup(v_pub_code(), typed); });
        edt_cust_name->setResolvers(
            [this](const QString& code) { return PatternServices().getSqlValue(ledgers::PartnerNameSql(v_pub_code(), code)); },
            [this](const QString& name) { return PatternServices().getSqlValue(ledgers::PartnerCodeSql(v_pub_code(), name)); });
    }

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p = new QHBoxLayout(Panel2);
    // Makes one captioned, read-only amount box and returns it, so the order of the calls below is
    // the order on the panel.
    auto amount = [this, p](const char* name, const QString& caption) {
        auto* e = new QLineEdit(Panel2);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        p->addWidget(new QLabel(caption, Panel2));
        p->addWidget(e);
        return e;
    };
    edt_iw_amt = amount("edt_iw_amt", QStringLiteral("기초잔액"));
    edt_mc_amt = amount("edt_mc_amt", QStringLiteral("매출"));
    edt_bi_amt = amount("edt_bi_amt", QStringLiteral("반품"));
    edt_sun_amt = amount("edt_sun_amt", QStringLiteral("순매출"));
    edt_sg_amt = amount("edt_sg_amt", QStringLiteral("수금"));
    edt_ct_amt = amount("edt_ct_amt", QStringLiteral("조정금액"));
    edt_gm_Jan = amount("edt_gm_Jan", QStringLiteral("기말잔액"));
    lbl_hint = new QLabel(lt::noteHint, Panel2);
    lbl_hint->setStyleSheet(QStringLiteral("color: blue"));
    // The note methods refuse the group ledger, so their key hint is hidden there.
    lbl_hint->setVisible(kind != Kind::Group);
    p->addWidget(lbl_hint);
    p->addStretch();
    layout()->addWidget(Panel2);
    // Connected only after the seven boxes exist, because ShowSummary writes to all of them. The
    // direct call that follows fills them with zeros before the first search.
    connect(qr_main01().model(), &QAbstractItemModel::modelReset, this, [this] { ShowSummary(); });
    ShowSummary();
}

QString TLedgerScreen::v_cust_code() const {
    return edt_cust_name->code();
}

// Tests the resolved code, not the visible text: a name that has not been resolved to a code does
// not pass. On refusal the focus goes to the field to be filled.
bool TLedgerScreen::SearchChecks() {
    if (!Trim(v_cust_code()).isEmpty()) return true;
    Inform(m_kind == Kind::Group ? lt::chooseGroup : lt::choosePartner);
    FocusInto(edt_cust_name->edit());
    return false;
}

void TLedgerScreen::BuildSearch(mw::SqlRequest& sql) {
    sql = ledgers::SearchSql(m_kind, v_pub_code(), v_cust_code(), dtm_fdate->date(), dtm_tdate->date());
}

QList<inquiry::InquiryColumn> TLedgerScreen::InquiryColumns() const {
    return ledgers::Columns(m_kind);
}

QWidget* TLedgerScreen::EscTarget() const {
    return edt_cust_name->edit();
}

// With the publisher field hidden, input starts at the partner or group.
QWidget* TLedgerScreen::FirstCriterion() const {
    return pn_pub_name->isHidden() ? edt_cust_name->edit() : edt_pub_name->edit();
}

// Totals start from zero each time, so a closed or empty result shows zeros. For example, opening
// 1000, sales 500, returns 100, collections 300 and adjustment 50 give net sales of 400 and a
// closing balance of 1000 + 500 + 50 - 100 - 300 = 1150.
void TLedgerScreen::ShowSummary() {
    m_summary = {};
    pattern::PatternDataset& d = qr_main01();
    if (d.isOpen() && d.recordCount() > 0) {
        // Values are read through the current row, so the loop has to move it; the user's row is
        // restored at the end.
        const int keep = d.currentRow();
        for (int r = 0; r < d.recordCount(); ++r) {
            d.setCurrentRow(r);
            m_summary.iw += d.value(QStringLiteral("IW_AMT")).toDouble();
            m_summary.mc += d.value(QStringLiteral("MC_AMT")).toDouble();
            m_summary.bi += d.value(QStringLiteral("BI_AMT")).toDouble();
            m_summary.sg += d.value(QStringLiteral("SG_AMT")).toDouble();
            m_summary.ct += d.value(QStringLiteral("CT_AMT")).toDouble();
        }
        d.setCurrentRow(keep);
    }
    edt_iw_amt->setText(money(m_summary.iw));
    edt_mc_amt->setText(money(m_summary.mc));
    edt_bi_amt->setText(money(m_summary.bi));
    edt_sun_amt->setText(money(m_summary.sun()));
    edt_sg_amt->setText(money(m_summary.sg));
    edt_ct_amt->setText(money(m_summary.ct));
    edt_gm_Jan->setText(money(m_summary.gm()));
}

void TLedgerScreen::GridDoubleClick() {
    // Detailed rows already are the lines, so there is nothing further to open.
    if (m_kind == Kind::Detailed) return;
    const QString idx = CurrentValue(QStringLiteral("GUBN_IDX")).toString();
    // "11" and "12" have lines to show; a note, "41", does nothing here. LinesLookup relies on
    // this filter, since it treats every code but "12" as a slip.
    if (!idx.startsWith(u'1')) return;
    // Whatever the user picks is ignored: the list is for looking.
    PatternServices().showFindDialog(ledgers::LinesLookup(idx, v_pub_code(), CurrentValue(QStringLiteral("TRX_DATE")).toString(),
                                                          CurrentValue(QStringLiteral("TRX_NUM")).toString()));
}

// Notes follow the rights of screen PBP0180F, not those of the ledger itself. 1 asks for append, 2
// for edit, and any other number for delete. Without the data module the answer is no.
bool TLedgerScreen::NotesRight(int right) const {
    if (!DMF) return false;
    const ScreenRights r = ReadScreenRights(DMF->Request1, QStringLiteral("PBP0180F"), LoginAuthGub);
    return right == 1 ? r.append : right == 2 ? r.edit : r.del;
}

// False means the key was not handled, and ScreenKeyDown passes that on. Once the dialog has been
// opened the result is true, even if the user cancels it. The rights are tested last, so they are
// read only when the kind and the mode already allow a note.
bool TLedgerScreen::InsertNote() {
    if (m_kind == Kind::Group || !browsing() || !NotesRight(1)) return false;
    ShareMode = QStringLiteral("I");
    ShareKey = v_pub_code() + u'^' + Ymd(ServerDate()) + QStringLiteral("^99999^") + v_cust_code();
    if (RunRegisteredDialog(QStringLiteral("TPBP0181F"), this, QString()) != mrOk) return true;
    // After mrOk ShareKey describes the saved note: token 1 is its date, token 2 its number.
    const QString d = GetToken(ShareKey, 1), n = GetToken(ShareKey, 2);
    const QDate day = QDate::fromString(d, QStringLiteral("yyyyMMdd"));
    // A note dated outside the period widens it.
    if (d < Ymd(dtm_fdate->date())) dtm_fdate->setDate(day);
    if (d > Ymd(dtm_tdate->date())) dtm_tdate->setDate(day);
    OpenList();
    // The type code "41" is part of the key, so that a slip with the same date and number is not
    // selected instead.
    LocateKey({QStringLiteral("TRX_DATE"), QStringLiteral("TRX_NUM"), QStringLiteral("GUBN_IDX")}, d + u'^' + n + QStringLiteral("^41"));
    return true;
}

bool TLedgerScreen::EditNote() {
    // Only a note row, "41", can be edited; on other rows the key stays unhandled.
    if (m_kind == Kind::Group || !browsing() || CurrentValue(QStringLiteral("GUBN_IDX")).toString() != u"41" || !NotesRight(2))
        return false;
    ShareMode = QStringLiteral("U");
    // Unlike an insert, the key names an existing note by its own date and number.
    ShareKey = v_pub_code() + u'^' + CurrentValue(QStringLiteral("TRX_DATE")).toString() + u'^' +
               CurrentValue(QStringLiteral("TRX_NUM")).toString() + u'^' + v_cust_code();
    if (RunRegisteredDialog(QStringLiteral("TPBP0181F"), this, QString()) != mrOk) return true;
    // The row is refreshed in the result only.
    pattern::PatternDataset& d = qr_main01();
    d.edit();
    // The dialog has replaced ShareKey by now: token 3, which held the partner code on the way in,
    // comes back as the comment, and token 4 as the text for ITEM_NAME.
    d.setValue(QStringLiteral("COMMENTS"), GetToken(ShareKey, 3));
    d.setValue(QStringLiteral("ITEM_NAME"), GetToken(ShareKey, 4));
    d.post();
    return true;
}

bool TLedgerScreen::CancelNote() {
    if (m_kind == Kind::Group || !browsing() || CurrentValue(QStringLiteral("GUBN_IDX")).toString() != u"41" || !NotesRight(3))
        return false;
    // Declining still counts as handled, so the key goes no further.
    if (!pattern::Ask(lt::askDeleteNote)) return true;
    SaveErrYn = QStringLiteral("N");
    try {
        PatternServices().execSql(ledgers::CancelNoteSql(v_pub_code(), CurrentValue(QStringLiteral("TRX_DATE")).toString(),
                                                         CurrentValue(QStringLiteral("TRX_NUM")).toString()));
    } catch (const std::exception& e) {
        // On failure SaveErrYn stays "Y" and the early return keeps the row in the grid, as the
        // note was not cancelled.
        SaveErrYn = QStringLiteral("Y");
        Inform(commontexts::dataError + pattern::FailureText(e) + u')');
        return true;
    }
    // Notes carry no amounts: the totals and running balances stay right without a new search.
    qr_main01().deleteRecord();
    return true;
}

// Gathers everything the report needs into one value, so the report does not read the screen
// itself. The totals are taken from m_summary rather than added up again, so they equal those on
// the panel.
LedgerPrint TLedgerScreen::PrintData() const {
    LedgerPrint p;
    p.form = m_kind == Kind::Group ? LedgerForm::Group : m_kind == Kind::Detailed ? LedgerForm::Detailed : LedgerForm::Partner;
    p.pubName = edt_pub_name->edit()->text();
    p.partner = edt_cust_name->edit()->text();
    if (m_kind == Kind::Group) p.groupCode = v_cust_code();
    p.period = dtm_fdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ~ ") +
               dtm_tdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    p.userName = LoginUserName;
    p.printedAt = pattern::ServerNowText();
    p.hideBalance = chk_jango->isChecked();
    p.netSales = m_summary.sun();
    p.collected = m_summary.sg;
    p.adjusted = m_summary.ct;
    p.opening = m_summary.iw;
    p.closing = m_summary.gm();

    auto contact = PatternServices().newDataset();
    // Runs a query on each call. If no row is found, telephone, fax and address keep their
    // defaults.
    contact->open(ledgers::ContactSql(m_kind, v_pub_code(), v_cust_code()));
    if (contact->recordCount() > 0) {
        contact->setCurrentRow(0);
        p.tel = contact->value(QStringLiteral("TEL_NUM1")).toString();
        p.fax = contact->value(QStringLiteral("FAX")).toString();
        p.address = contact->value(QStringLiteral("ADDRESS")).toString();
    }

    // The rows exactly as the result holds them, in its order.
    pattern::PatternDataset& d = const_cast<TLedgerScreen*>(this)->qr_main01();
    // Without an open result the heading data is still returned, with no rows.
    if (!d.isOpen()) return p;
    const bool detailed = m_kind == Kind::Detailed;
    const int keep = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        auto v = [&d](const char* f) { return d.value(QString::fromLatin1(f)); };
        LedgerRow row;
        row.trxDate = v("TRX_DATE").toString();
        row.trxNum = v("TRX_NUM").toString();
        row.gubn = v("GUBN").toString();
        row.itemName = v("ITEM_NAME").toString();
        row.comments = v("COMMENTS").toString();
        // The quantity field follows the column layout of the kind, so a renamed field must change
        // here and in ledgers::Columns.
        row.qty = v(detailed ? "QTY" : "TOT_QTY").toDouble();
        row.outRate = v("OUT_RATE").toDouble();
        row.aa = v("AA_AMT").toDouble();
        row.bb = v("BB_AMT").toDouble();
        row.mc = v("MC_AMT").toDouble();
        row.bi = v("BI_AMT").toDouble();
        row.sg = v("SG_AMT").toDouble();
        row.ct = v("CT_AMT").toDouble();
        row.gm = v("GM_JAN").toDouble();
        p.rows.push_back(row);
    }
    d.setCurrentRow(keep);
    return p;
}

// Shared path of preview, print and PDF. The data is collected and the report built first; then
// criteria and grid are disabled while output runs, and enabled again whether it returns or
// throws. The exception goes on to the caller. Output has finished when this returns, so callbacks
// may capture the caller's locals by reference.
void TLedgerScreen::WithReport(const std::function<void(const BandReport&)>& output) {
    pattern::PatternDataset& d = qr_main01();
    const int keep = d.isOpen() ? d.currentRow() : -1;
    const std::unique_ptr<BandReport> report = LedgerReport(PrintData());
    pnl_view->setEnabled(false);
    gridView()->setEnabled(false);
    auto restore = [&] {
        pnl_view->setEnabled(true);
        gridView()->setEnabled(true);
        // The row is restored only if it still exists: with 12 kept and 10 rows left, the position
        // is not touched. A closed dataset gives -1 and is skipped too.
        if (keep >= 0 && keep < d.recordCount()) d.setCurrentRow(keep);
    };
    try {
        output(*report);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TLedgerScreen::btn_previewClick() {
    // A direct call is refused as well while the button is disabled; printing and PDF do the same.
    if (!btn_preview->isEnabled()) return;
    WithReport([this](const BandReport& report) { previewReport(report, this, lt::partnerCaption); });
}

void TLedgerScreen::btn_printClick() {
    if (!btn_print->isEnabled()) return;
    const int printer = prnt_dg(this);
    // A negative index ends the action before any report is built.
    if (printer < 0) return;
    WithReport([printer](const BandReport& report) {
        QPrinter device;
        // Thrown inside the callback, so WithReport enables the screen again before the error
        // travels on.
        if (!selectPrinterByIndex(device, printer)) throw ReportError(QStringLiteral("선택한 프린터를 찾을 수 없습니다.").toStdString());
        printReport(report, device);
    });
}

void TLedgerScreen::btn_pdfClick() {
    if (!btn_pdf->isEnabled()) return;
    const QString proposed =
        LedgerPdfName(m_kind == Kind::Group ? LedgerForm::Group : m_kind == Kind::Detailed ? LedgerForm::Detailed : LedgerForm::Partner,
                      Ymd(dtm_tdate->date()), edt_pub_name->edit()->text(), edt_cust_name->edit()->text()) +
        QStringLiteral(".pdf");
    // When choosePdfFile is set it replaces the file dialog and receives the same proposed name.
    // An empty answer from either one cancels.
    QString file = choosePdfFile ? choosePdfFile(proposed)
                                       : QFileDialog::getSaveFileName(this, commontexts::pdfFilePrompt, proposed,
                                                                      QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty()) return;
    // "ledger" becomes "ledger.pdf", while "ledger.PDF" is kept as it is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    // The file is replaced only once the new one is complete: a failed write keeps the old one.
    const WorkingPopup working = pattern::ServicesWorking();
    WithReport([&file](const BandReport& report) { QuickRepToPdf(report, file, 85, true); });
}

bool TLedgerScreen::ScreenKeyDown(QKeyEvent* event) {
    // Any modifier leaves the key to others, so Shift+Insert or Ctrl+Delete never touches a note.
    if (event->modifiers() != Qt::NoModifier) return false;
    switch (event->key()) {
    case Qt::Key_Insert:
        return InsertNote();
    case Qt::Key_Backspace:
        return EditNote();
    case Qt::Key_Delete:
        return CancelNote();
    default:
        return false;
    }
}

// The three screens differ only in the Kind they pass and in their object name; the behaviour
// itself is in TLedgerScreen.
TPCP0010F::TPCP0010F(QWidget* parent) : TLedgerScreen(Kind::Partner, parent) {
    setObjectName(QStringLiteral("PCP0010F"));
}
TPCP0210F::TPCP0210F(QWidget* parent) : TLedgerScreen(Kind::Group, parent) {
    setObjectName(QStringLiteral("PCP0210F"));
}
TPCP0230F::TPCP0230F(QWidget* parent) : TLedgerScreen(Kind::Detailed, parent) {
    setObjectName(QStringLiteral("PCP0230F"));
}

DX_REGISTER_SCREEN(TPCP0010F)
DX_REGISTER_SCREEN(TPCP0210F)
DX_REGISTER_SCREEN(TPCP0230F)

} // namespace dx
