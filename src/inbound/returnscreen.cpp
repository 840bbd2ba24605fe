/*
 * Supplies the customer-return version of the document screen: its queries, columns, book lookup
 * and line-entry hooks. A scanned book gets its defaults in NewLineValues, its price, rate and
 * amount are kept in step by LineFieldLeft, and BeforeLinePost computes the stored amounts again.
 * The field last_rate carries the rate of one line to the next, so the hooks that set it decide
 * what a new line starts with. Bulk and single-line changes take separate routes: ChangeAllRates
 * saves the rows itself inside a transaction, while ChangeOutRate leaves the work to a stored
 * procedure and then refreshes the screen.
 */
#include "inbound/returnscreen.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/linevalues.h"
#include "core/caretlist.h"
#include "core/guard.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/exepath.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/labelprinter.h"
#include "dialogs/lookupshared.h"
#include "dialogs/statementform.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "inbound/returnheaderdialog.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/storedproc.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace docbase;
using namespace inbound;
namespace t = inbound::texts;

namespace {


// Shared by the count and money columns of both lists; the rate column uses "0.00" instead,
// because a rate can carry decimals.
const QString amount = QStringLiteral(",0.;-,0.");

} // namespace

// The family is built by a lambda that runs before the base class is constructed. At that point it
// may only store this inside the menu handlers; reading a member or calling a method of the screen
// there would touch an object that does not exist yet.
TPBP0080F::TPBP0080F(QWidget* parent) : TDocScreen([this] {
    DocFamily f = ReturnFamily();
    f.printButton = true;
    f.headerCommands = {{QStringLiteral("mi_partner"), t::menuPartner, [this] { ChangePartner(); }, {}}};
    // The letter passed here travels unchanged through ChangeOutRate to the procedure's P_GUB
    // parameter, so both ends must agree on 'R' and 'D'.
    f.lineCommands = {{QStringLiteral("mi_rate"), t::menuRate, [this] { ChangeOutRate('R'); }, {}},
                      {QStringLiteral("mi_price"), t::menuPrice, [this] { ChangeOutRate('D'); }, {}}};
    return f;
}(), parent) {
    setObjectName(QStringLiteral("PBP0080F"));
    btn_print->setText(t::printButton);
    auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption);
        c->setObjectName(QString::fromLatin1(name));
        // Click focus keeps the boxes out of the Tab order, and the handler below hands the focus
        // straight back to the barcode field, so the next scan lands there and not on a check box.
        // The clicked signal is not sent by setChecked, so a change made in code moves no focus.
        c->setFocusPolicy(Qt::ClickFocus);
        addEntryWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { edt_barcode->setFocus(); });
        return c;
    };
    chk_rate_table = check("chk_rate_table", t::rateFromTables);
    chk_post_at_scan = check("chk_post_at_scan", t::postAtScan);
    chk_unused_books = check("chk_unused_books", t::unusedBooks);
}

mw::SqlRequest TPBP0080F::ListSql(const Criteria& c) const {
    return ReturnListSql(c);
}

mw::SqlRequest TPBP0080F::LinesSql(const DocKey& key) const {
    return ReturnLinesSql(key.pubCode, key.date, key.num);
}

QList<grid::GridColumn> TPBP0080F::HeaderColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> cols{
        grid::MakeColumn("RET_DATE", QStringLiteral("반품일자"), 80, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]건")),
        grid::MakeColumn("RET_NUM", QStringLiteral("순번"), 50, c),
        grid::MakeColumn("PUB_NAME", QStringLiteral(" 출판사"), 110),
        grid::MakeColumn("CUST_CODE", QStringLiteral("코드"), 70, c),
        grid::MakeColumn("CUST_NAME", QStringLiteral("거래처명"), 150),
        grid::MakeColumn("REGION", QStringLiteral("지역"), 60),
        grid::MakeColumn("RET_NAME", QStringLiteral("반품구분"), 70),
        grid::MakeColumn("GUB_NAME", QStringLiteral("배송구분"), 70),
        grid::MakeColumn("COMP_YN", QStringLiteral("확정"), 40, c),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 70, r, amount, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("TOT_AMT", QStringLiteral("합계금액"), 90, r, amount, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("TOT_VAT", QStringLiteral("부가세"), 70, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("RCV_DATE", QStringLiteral("인수일자"), 80, c),
        grid::MakeColumn("INV_DATE", QStringLiteral("명세서일자"), 80, c),
        grid::MakeColumn("COMMENTS", QStringLiteral("비고"), 150),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
    // The loop makes the whole list read-only, the check box of COMP_YN included: it shows the
    // state but cannot be used to confirm a return.
    for (grid::GridColumn& g : cols) {
        if (g.fieldName == u"COMP_YN") g.editor = grid::EditorKind::CheckBox;
        g.editing = false;
    }
    return cols;
}

QList<grid::GridColumn> TPBP0080F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral(" 도서명"), 220),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, amount),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 60, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("OUT_RATE", QStringLiteral("반품율"), 60, r, QStringLiteral("0.00")),
        grid::MakeColumn("OUT_PRICE", QStringLiteral("반품단가"), 70, r, amount),
        grid::MakeColumn("AMT", QStringLiteral("금액"), 90, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("TAX_AMT", QStringLiteral("부가세"), 70, r, amount, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 70),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
        grid::MakeColumn("CONVERT_CODE", QStringLiteral("변환코드"), 90),
        grid::MakeColumn("BIGO", QStringLiteral("비고사항"), 150),
    };
}

QHash<QString, QString> TPBP0080F::Masks() const {
    return {{QStringLiteral("RET_DATE"), QStringLiteral("9999-99-99")},
            {QStringLiteral("RCV_DATE"), QStringLiteral("9999-99-99")},
            {QStringLiteral("INV_DATE"), QStringLiteral("9999-99-99")}};
}

std::unique_ptr<docbase::THeaderDialog> TPBP0080F::CreateHeaderDialog() {
    return std::make_unique<TPBP0081F>(this);
}

QStringList TPBP0080F::LineDisplayFields() const {
    return {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("USER_NAME"),
            QStringLiteral("CONVERT_CODE")};
}

pattern::FindRequest TPBP0080F::BookLookup(const DocKey& key, const QString& text, bool barcode) const {
    // The box is read at each lookup, so ticking it takes effect from the next book searched,
    // without reopening the document.
    return ReturnBookRequest(key.inGb, LoginGrpCode, key.pubCode, text, barcode, chk_unused_books->isChecked());
}

void TPBP0080F::LineEntryStarted() {
    // The current line's rate becomes the starting value for the next new line; a document without
    // lines starts from 0.
    last_rate = qr_main02.isEmpty() ? 0 : qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
}

// The rate starts as last_rate and is replaced only when the table box is ticked and the lookup
// gives something other than 0. With last_rate 65, a table rate of 60 gives 60, while a table
// answer of 0 leaves 65. The unit price is then derived from the rate chosen, so it has to be set
// after it.
void TPBP0080F::NewLineValues(const FoundBook& book) {
    double rate = last_rate;
    if (chk_rate_table->isChecked()) {
        const double onFile = DMF->GetOutRate(qr_main01.fieldByName(QStringLiteral("PUB_CODE")).asString(),
                                              qr_main01.fieldByName(QStringLiteral("CUST_CODE")).asString(),
                                              book.goodCode);
        if (onFile != 0) rate = onFile;
    }
    setLineValue(QStringLiteral("LOC_CODE"), QStringLiteral("999999"));
    setLineValue(QStringLiteral("OUT_RATE"), rate);
    setLineValue(QStringLiteral("OUT_PRICE"), NetPrice(book.price, rate));
    // An out-of-print book is announced by its sound, when the workstation has it.
    if (GetToken(book.answer, 8) == u"3")
        PlayWaveAsync(QDir(ExeDir()).filePath(QStringLiteral("WAV/절판.wav")));
}

// With post-at-scan off the base decides where the focus goes. With it on, the line is saved at
// once with quantity 1 and the cursor returns to an empty barcode field, so a run of books can be
// scanned without touching the keyboard.
QWidget* TPBP0080F::NewLineFocus(const FoundBook& book) {
    if (!chk_post_at_scan->isChecked()) return TDocScreen::NewLineFocus(book);
    setLineValue(QStringLiteral("QTY"), 1);
    // Taken while the new row is still the current one, so that the next scanned line starts from
    // the same rate.
    last_rate = qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
    SaveLine();
    LinesToEdits();
    edt_barcode->clear();
    return edt_barcode;
}

// Rate and unit price determine each other through the list price. The else-if recalculates only
// the field the user did not type in; deriving both could overwrite the typed value with a rounded
// one.
void TPBP0080F::LineFieldLeft(const QString& column) {
    const double price = qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat();
    if (column == u"OUT_RATE")
        setLineValue(QStringLiteral("OUT_PRICE"), NetPrice(price, qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat()));
    else if (column == u"OUT_PRICE")
        setLineValue(QStringLiteral("OUT_RATE"), Percent(price, qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat()));
    // This has to follow the step above: after a rate change the amount must use the newly derived
    // OUT_PRICE, not the former one. A change of QTY skips that step and comes straight here.
    if (column == u"QTY" || column == u"OUT_RATE" || column == u"OUT_PRICE")
        setLineValue(QStringLiteral("AMT"), LineAmount(qr_main02.fieldByName(QStringLiteral("QTY")).asFloat(),
                                                       qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat()));
}

// Accepts 0 and 100 themselves and refuses anything outside, such as 100.5. An empty result means
// accepted, and focus is written only on a refusal. last_rate is updated after the check, so a
// refused rate is never carried to the next line.
QString TPBP0080F::LineEntryRefusal(QLineEdit** focus) {
    const double rate = qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat();
    if (rate < 0 || rate > 100) {
        *focus = lineEdits.value(QStringLiteral("OUT_RATE"));
        return docbase::texts::rateCheck(family().stem);
    }
    last_rate = rate;
    return {};
}

// GRADE and JOB_GB are set on insert only, so editing an existing line keeps what it has. The
// amount and tax are computed from the row's own quantity and unit price on each post, so they do
// not depend on LineFieldLeft having run; ChangeAllRates, for one, sets just the rate and the unit
// price.
void TPBP0080F::BeforeLinePost() {
    auto& d = qr_main02;
    if (d.state() == mw::DatasetState::Insert) {
        d.fieldByName(QStringLiteral("GRADE")).setValue(QStringLiteral("B"));
        d.fieldByName(QStringLiteral("JOB_GB")).setValue(QVariant());
    }
    const double qty = d.fieldByName(QStringLiteral("QTY")).asFloat();
    const double outPrice = d.fieldByName(QStringLiteral("OUT_PRICE")).asFloat();
    d.fieldByName(QStringLiteral("AMT")).setValue(LineAmount(qty, outPrice));
    d.fieldByName(QStringLiteral("TAX_AMT"))
        .setValue(LineVat(d.fieldByName(QStringLiteral("TAX_YN")).asString(), outPrice, qty));
}

bool TPBP0080F::MemberBarcodeKey(int key) {
    // True tells the caller that the key has been used; other keys are left to it.
    if (key != Qt::Key_F5) return false;
    ChangeAllRates();
    return true;
}

void TPBP0080F::ChangeAllRates() {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    const TypedValue v = ParseBulkRate(InputBoxEx(t::bulkCaption, t::bulkPrompt, QString(), QString()));
    if (v.cancelled) return;
    if (!v.refusal.isEmpty()) {
        ShowMsgBox(v.refusal, MsgInformation);
        return;
    }
    // An unfinished entry is thrown away before the loop, which moves through the rows and opens
    // each one for editing itself.
    if (qr_main02.state() != mw::DatasetState::Browse) qr_main02.cancel();
    // Every line or none: a line refused half-way leaves the document as it was.
    bool ok = true;
    DMF->Request1.startTransaction();
    try {
        // The loop ends at the first line that SaveLine refuses. With three lines and the second
        // refused, the third is not touched and the rollback below undoes the first.
        for (int row = 0; row < qr_main02.recordCount() && ok; ++row) {
            qr_main02.moveTo(row);
            qr_main02.edit();
            setLineValue(QStringLiteral("OUT_RATE"), v.value);
            setLineValue(QStringLiteral("OUT_PRICE"), NetPrice(qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat(), v.value));
            ok = SaveLine();
        }
    } catch (...) {
        // The failure may already have ended the transaction, hence the test. The lines are read
        // again before the exception goes on, because the rows in memory may already show the new
        // rate.
        if (DMF->Request1.inTransaction()) DMF->Request1.rollBack();
        OpenLines();
        throw;
    }
    if (ok)
        DMF->Request1.commit();
    else
        DMF->Request1.rollBack();
    // Needed after a rollback as much as after a commit: the dataset was edited row by row and
    // would otherwise go on showing rates that were not stored.
    OpenLines();
    if (!qr_main02.isEmpty()) qr_main02.last();
    LinesToEdits();
    edt_barcode->setFocus();
}

// Changes one line of a confirmed return. The status is read from the database and not from the
// list, which may have been loaded before someone else confirmed or deleted the document.
void TPBP0080F::ChangeOutRate(char kind) {
    if (!qr_main02.isOpen() || qr_main02.isEmpty()) return;
    const QString headerId = lineValueText(QStringLiteral("HEADER_ID"));
    if (headerId.isEmpty()) return;
    mw::SqlRequest q(QStringLiteral("SELECT COMP_YN || '^' || CANCEL_YN FROM DX_RET_HDR WHERE HEADER_ID = :HEADER_ID"));
    q.bind(QStringLiteral("HEADER_ID"), headerId);
    const QString flags = Value(q);
    // The answer has the form COMP_YN^CANCEL_YN: "Y^N" passes both tests, "N^N" stops as
    // unconfirmed. Deletion is tested first, so a document both confirmed and deleted gets the
    // message about deletion.
    if (GetToken(flags, 2) == u"Y") {
        ShowMsgBox(t::deletedDocument, MsgInformation);
        return;
    }
    if (GetToken(flags, 1) != u"Y") {
        ShowMsgBox(t::unconfirmedNoChange, MsgInformation);
        return;
    }
    const QString typed = kind == 'R' ? InputBoxEx(t::rateCaption, t::ratePrompt, QString(), QString())
                                      : InputBoxEx(t::priceCaption, t::pricePrompt, QString(), QString());
    const TypedValue v = ParseLineChange(kind, typed, qr_main02.fieldByName(QStringLiteral("OUT_RATE")).asFloat(),
                                         qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat(),
                                         qr_main02.fieldByName(QStringLiteral("OUT_PRICE")).asFloat());
    if (v.cancelled) return;
    if (!v.refusal.isEmpty()) {
        ShowMsgBox(v.refusal, MsgInformation);
        return;
    }
    // Kept now because OpenLines reloads the rows; refocusLine needs the number to return to the
    // same line.
    const QString line = lineValueText(QStringLiteral("LINE_NUM"));
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_RET_DTL_RATE_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), line);
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    // Only the value that matches the kind is passed and the other is 0. P_GUB tells the procedure
    // which one counts, so a typed 0 stays distinct from a value not given.
    p.addParam(QStringLiteral("P_OUT_RATE"), kind == 'R' ? v.value : 0.0);
    p.addParam(QStringLiteral("P_OUT_PRICE"), kind == 'D' ? v.value : 0.0);
    p.addParam(QStringLiteral("P_GUB"), QString(QChar::fromLatin1(kind)));
    p.execProc();
    const QString answer = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    // Any answer but OK is shown as it stands, and neither the totals nor the lines on the screen
    // are changed.
    if (answer != u"OK") {
        ShowMsgBox(answer, MsgInformation);
        return;
    }
    // The totals returned by the procedure go straight into the current header row, which spares a
    // new search and keeps the user's place in the list.
    qr_main01.edit();
    qr_main01.fieldByName(QStringLiteral("TOT_QTY")).setValue(p.paramByName(QStringLiteral("R_TOT_QTY")));
    qr_main01.fieldByName(QStringLiteral("TOT_AMT")).setValue(p.paramByName(QStringLiteral("R_TOT_AMT")));
    qr_main01.fieldByName(QStringLiteral("TOT_VAT")).setValue(p.paramByName(QStringLiteral("R_TOT_VAT")));
    qr_main01.post();
    OpenLines();
    refocusLine(line);
}

void TPBP0080F::PrintDocument() {
    if (!hasCurrentHeader() || currentKey().headerId.isEmpty()) return;
    if (!AskYes(t::askPrint)) return;
    const int printer = prnt_dg(this);
    // A negative index means that no printer was chosen, and the command ends quietly.
    if (printer < 0) return;
    PrintStatementReport(currentKey().headerId, printer);
}

void TPBP0080F::PrintStatementReport(const QString& headerId, int printerIndex,
                                     const std::function<void(TPBR0030F& form)>& printPage) {
    const QString refusal = ReadReturnStatement(headerId);
    if (!refusal.isEmpty()) {
        ShowMsgBox(refusal, MsgInformation);
        return;
    }
    try {
        // A ReportError is turned into a message here, so control still reaches the clearing of
        // SalePaperList below. The list lives outside this class, and what is left in it could
        // reach the next print.
        PrintStatementForm(printerIndex, t::statementTitle, printPage);
    } catch (const ReportError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
    }
    SalePaperList.clear();
}

void TPBP0080F::ChangePartner() {
    ChangeHeaderPartner(t::partnerCaption, t::partnerPrompt, QStringLiteral("DX_RET_HDR_UPDATE_PRS"));
}

void TPBP0080F::FormShowMember() {
    // Other logins than distribution ones do not see the publisher column. The column is changed
    // as a copy, so it has to be handed back through setColumn to take effect.
    if (LoginDistYn != u"Y") {
        const int i = view01->columnIndex(QStringLiteral("PUB_NAME"));
        if (i >= 0) {
            grid::GridColumn c = view01->column(i);
            c.visible = false;
            view01->setColumn(i, c);
        }
    }
    act_sel_unconfirm->setVisible(false);
}

QString TPBP0080F::InitialWarehouse(bool* locked) const {
    *locked = false;
    const QString second = AppReturnSettings().secondWarehousePublisher;
    // The test for an empty setting comes first: without it, an unset second-warehouse publisher
    // would match a screen with no publisher chosen and select warehouse 2.
    return !second.isEmpty() && v_pub_code() == second ? QStringLiteral("2") : QStringLiteral("1");
}

// Logins that are not distribution ones may choose freely; among distribution logins only the
// configured administrator may. With no administrator configured none of them may, even if the
// login id were empty too.
bool TPBP0080F::WarehouseChoiceAllowed() const {
    if (LoginDistYn != u"Y") return true;
    const QString admin = AppSettings().adminUserId;
    return !admin.isEmpty() && LoginUserId == admin;
}

DX_REGISTER_SCREEN(TPBP0080F)

} // namespace dx
