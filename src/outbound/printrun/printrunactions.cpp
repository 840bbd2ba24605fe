// The actions of the statement print run: printing, the statement and inspection steps, the
// list's own cells, the dialogs and the line edits.
#include "outbound/printrun/printrunscreen.h"
#include "outbound/printrun/printruntexts.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/popups.h"
#include "core/reportoutput.h"
#include "core/session.h"
#include "core/workingpopup.h"
#include "dialogs/gridchoicedialog.h"
#include "dialogs/printersetup.h"
#include "outbound/outboundtexts.h"
#include "outbound/printrun/batchinspectiondialog.h"
#include "outbound/printrun/linebookdialog.h"
#include "outbound/printrun/printrun.h"
#include "outbound/printrun/slipinspectiondialog.h"
#include "outbound/printrun/slipnotedialog.h"
#include "outbound/printrun/statementcanvas.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"

#include <QApplication>
#include <QPrinter>
#include <QTime>

namespace dx {

namespace pr = outbound::printrun;

namespace {

bool askYes(const QString& question) {
    return AskYesOnPlatformBox(question);
}

void inform(const QString& text) {
    ShowMsgBox(text, MsgInformation);
}

// The dialog lives on the stack and is gone when this returns, so callers read its results from
// shared values such as ShareKey rather than from the dialog object.
template <class Dialog> int runDialog(QWidget* owner) {
    Dialog dialog(owner);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    return dialog.prg_run();
}

QWidget* mainWindow() {
    return PopupMainForm();
}

} // namespace

// prt_idx is the remembered choice, -1 meaning none yet. The configured StmtPrinter is tried
// first, matched by the end of its name; the user is asked when it is empty or not found. A false
// return means the question was cancelled, and callers then stop without printing. Because the
// index is kept, a run over many slips asks once at most.
bool TPBP0070F::chooseStatementPrinter() {
    if (prt_idx != -1) return true;
    int found = StmtPrinter.isEmpty() ? -1 : FindPrinterBySuffix(StmtPrinter);
    if (found == -1) {
        std::optional<int> chosen;
        // When this hook is set it takes the place of the printer dialog; an empty answer from it
        // counts as a cancel.
        if (choosePrinter) {
            chosen = choosePrinter();
        } else if (const auto name = TPRTSETF::ChoosePrinterByDialog(this, StmtPrinter)) {
            chosen = printerIndexByName(*name);
        }
        if (!chosen) return false;
        found = *chosen;
    }
    prt_idx = found;
    return true;
}

// Prints one slip on a printer object of its own. A printer that cannot be selected is reported by
// throwing, which is how RunStatements learns that a slip failed and must not be marked as
// printed. The two slip messages were read when the screen was first shown, so a change to them on
// the server needs a reopened screen.
void TPBP0070F::printOne(const QString& headerId, int writeCnt) {
    QPrinter printer(QPrinter::HighResolution);
    if (!selectPrinterByIndex(printer, prt_idx)) throw ReportError("statement printer not found");
    // "발행" is the server's time, read once for each statement.
    outbound::StatementRun run{writeCnt, v_slip_msg, v_slip_msg2, DMF->GetServerDate()};
    outbound::PrintStatementSlip(printer, outbound::OpenStatementPrintData(headerId, LoginGrpCode), run);
    _mode = 10;
}

void TPBP0070F::btn_printClick() {
    const QString h = current("HEADER_ID");
    if (h.isEmpty()) return;
    // The count comes from the server and not from the list's row, which may be older than a print
    // made at another station.
    const auto s = pr::ReadStatus(h);
    if (!s) {
        inform(pr::texts::noRows);
        return;
    }
    if (s->prtCnt != 0) {
        if (!AskYesOnPlatformBox(pr::texts::askReprint, mtInformation, 1)) return;
    } else if (!askYes(pr::texts::askPrintStatement)) {
        return;
    }
    if (!chooseStatementPrinter()) return;
    Write_cnt = 1;
    // RunStatements gets printSlip directly here, so Write_cnt is set beforehand; in a run over
    // many slips a wrapper sets it for each one.
    const pr::RunResult r = pr::RunStatements(pr::RunKind::Single, {h}, printSlip);
    if (!r.printed.isEmpty()) {
        // The row takes the count the server now holds. Should the slip be gone by then, the
        // earlier count plus one stands in: 2 before the print becomes 3.
        const auto now = pr::ReadStatus(h);
        setRowValues({QStringLiteral("PRT_CNT"), QStringLiteral("JIP_YN")},
                     {now ? now->prtCnt : s->prtCnt + 1, now ? now->jipYn : QStringLiteral("Y")});
    } else {
        ShowMsgBox(pr::texts::statementNotPrinted, MsgError);
    }
}

// Runs over the whole list or the ticked rows. The ids are gathered before the question, so the
// run works on a fixed set even if the list's current row moves. With selectedOnly false, slips
// already printed are passed along too, and RunStatements skips them by their status: of 5 listed
// slips with 2 printed, the progress bar counts to 5 and result.printed holds 3.
void TPBP0070F::PrintRun(bool selectedOnly) {
    if (!qr_main01.isOpen() || qr_main01.isEmpty()) return;
    QStringList ids;
    // Field values can be read from the current row alone, so the loop moves through the dataset
    // and the old position is put back afterwards.
    const int at = qr_main01.currentRow();
    for (int r = 0; r < qr_main01.recordCount(); ++r) {
        qr_main01.moveTo(r);
        if (!selectedOnly || qr_main01.fieldByName(QStringLiteral("CHK_YN")).asString() == u"Y")
            ids << qr_main01.fieldByName(QStringLiteral("HEADER_ID")).asString();
    }
    qr_main01.moveTo(at);
    if (selectedOnly && ids.isEmpty()) {
        inform(commontexts::noneSelected);
        return;
    }
    if (!askYes(selectedOnly ? pr::texts::askPrintSelected : pr::texts::askPrintAll))
        return;
    if (!chooseStatementPrinter()) return;
    WorkingPopup working(WorkingPopup::WithBar);
    QWidget* main = mainWindow();
    // Events are processed during the run to keep the bar moving. With the main window disabled, a
    // click handled that way cannot start a second run or edit a slip underneath this one.
    if (main) main->setEnabled(false);
    SetWorkingProgress(0, ids.size());
    QApplication::processEvents();
    Write_cnt = 0;
    pr::RunResult result;
    {
        // The destructor does the clean-up, so the popup closes and the main window is enabled
        // again even when the run throws. It is declared after working and main, which it refers
        // to, and leaves scope before the messages below are shown.
        struct Restore {
            QWidget* main;
            WorkingPopup& working;
            ~Restore() {
                working.close();
                if (main) {
                    main->setEnabled(true);
                    main->activateWindow();
                }
            }
        } restore{main, working};
        pr::RunHooks hooks;
        hooks.pause = pause;
        // ids is captured by reference, which holds because the hooks do not outlive this block;
        // its size is the same total the bar was started with.
        hooks.progress = [&ids](int done) {
            SetWorkingProgress(done, ids.size());
            QApplication::processEvents();
        };
        result = pr::RunStatements(selectedOnly ? pr::RunKind::Selected : pr::RunKind::All, ids,
                                   [this](const QString& h, int n) {
                                       Write_cnt = n;
                                       printSlip(h, n);
                                   },
                                   hooks);
    }
    if (!result.queueError.isEmpty()) inform(result.queueError);
    // The list follows without a new query: the printed rows count once more and are printed.
    const int keep = qr_main01.currentRow();
    // locate makes each printed row current in turn, so repainting is held back until the user's
    // row is current again.
    view01()->setUpdatesEnabled(false);
    for (const QString& h : result.printed) {
        // A slip that is no longer in the list has no row to update and is passed over.
        if (!qr_main01.locate({QStringLiteral("HEADER_ID")}, {h})) continue;
        setRowValues({QStringLiteral("PRT_CNT"), QStringLiteral("JIP_YN")},
                     {qr_main01.fieldByName(QStringLiteral("PRT_CNT")).asFloat() + 1, QStringLiteral("Y")});
    }
    if (keep >= 0) qr_main01.moveTo(keep);
    view01()->setUpdatesEnabled(true);
    // Reported after the list has been brought up to date, so the rows behind the message already
    // show what was printed.
    if (result.failed > 0)
        ShowMsgBox(pr::texts::statementsNotPrinted.arg(result.failed), MsgError);
}

// Confirms with "Y" and cancels with "N". The checks run in a fixed order: an inspected slip is
// refused first, whichever way it is asked, and after that a step that would change nothing. The
// question is put only when these pass, and the row changes only after the server has answered
// "OK".
void TPBP0070F::SetStatement(const QString& jipYn) {
    const QString h = current("HEADER_ID");
    if (h.isEmpty()) return;
    const auto s = pr::ReadStatus(h);
    if (!s) {
        inform(pr::texts::noRows);
        return;
    }
    const bool confirm = jipYn == u"Y";
    if (s->endYn == u"Y") {
        inform(confirm ? pr::texts::inspectedNoConfirm : pr::texts::inspectedNoCancel);
        return;
    }
    if (confirm && s->jipYn == u"Y") {
        inform(pr::texts::statementDone);
        return;
    }
    if (!confirm && s->jipYn != u"Y") {
        inform(outboundtexts::statementNotPrinted);
        return;
    }
    const QString cust = current("CUST_NAME");
    if (!askYes((confirm ? pr::texts::askConfirmStatement : pr::texts::askCancelStatement).arg(cust)))
        return;
    // The server repeats the checks: another station may have moved the slip meanwhile.
    const QString msg = pr::SetStatement(h, jipYn);
    if (msg != u"OK") {
        inform(msg);
        return;
    }
    // Only the statement mark changes; the print count stays, as nothing was printed.
    setRowValues({QStringLiteral("JIP_YN")}, {jipYn});
}

// The opposite guard to SetStatement: here the slip must be inspected. On "OK" the row loses its
// inspection mark and its lump count together.
void TPBP0070F::CancelInspection() {
    const QString h = current("HEADER_ID");
    if (h.isEmpty()) return;
    const auto s = pr::ReadStatus(h);
    if (!s) {
        inform(pr::texts::noRows);
        return;
    }
    if (s->endYn != u"Y") {
        inform(pr::texts::notInspected);
        return;
    }
    if (!askYes(pr::texts::askCancelInspection.arg(current("CUST_NAME")))) return;
    const QString msg = pr::CancelInspection(h, LoginUserId);
    if (msg != u"OK") {
        inform(msg);
        return;
    }
    setRowValues({QStringLiteral("END_YN"), QStringLiteral("LUMP")}, {QStringLiteral("N"), 0});
}

// Opened by a double-click on the inspection cell. ShareKey carries data both ways: it goes in as
// header id and distribution class, such as "1001^02", and comes back as the lump count, so "3"
// puts 3 into LUMP.
void TPBP0070F::InspectCurrent() {
    if (current("END_YN") == u"Y") {
        inform(pr::texts::inspectedNoChange);
        return;
    }
    ShareKey = current("HEADER_ID") + u'^' + current("SAL_TYPE");
    if (runDialog<TPBP0074F>(this) != mrOk) return;
    // The row shows the inspection time the dialog wrote, which is the server's.
    const auto s = pr::ReadStatus(current("HEADER_ID"));
    setRowValues({QStringLiteral("END_YN"), QStringLiteral("LUMP"), QStringLiteral("END_DATE"), QStringLiteral("END_TIME")},
                 {QStringLiteral("Y"), ShareKey.toDouble(), s ? s->endDate : QString(), s ? s->endTime : QString()});
}

// The message takes the publisher code first, then phone and fax, which is why field 2 is passed
// before 0 and 1. Without a matching row nothing is shown.
void TPBP0070F::ShowPublisherInfo() {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT TEL_NUM1, FAX_NUM, PUB_CODE FROM DX_PUB_MST WHERE PUB_CODE = :P"));
    q.addParam(QStringLiteral("P"), current("PUB_CODE"));
    q.open();
    if (q.isEmpty()) return;
    inform(pr::texts::publisherInfo.arg(q.field(2).asString(), q.field(0).asString(), q.field(1).asString()));
}

// The partner is looked up by publisher and partner code together; the partner code alone is not
// enough for this query.
void TPBP0070F::ShowPartnerInfo() {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT COURSE_NO, TEL_NUM1, FAX FROM DX_CUST_MST WHERE PUB_CODE = :P AND CUST_CODE = :C"));
    q.addParam(QStringLiteral("P"), current("PUB_CODE"));
    q.addParam(QStringLiteral("C"), current("CUST_CODE"));
    q.open();
    if (q.isEmpty()) return;
    inform(pr::texts::partnerInfo.arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString()));
}

void TPBP0070F::btn_editClick() {
    const QString h = current("HEADER_ID");
    if (h.isEmpty()) return;
    const auto s = pr::ReadStatus(h);
    // Editing the note of an inspected slip is allowed, but needs an extra yes.
    if (s && s->endYn == u"Y" && !askYes(pr::texts::askEditInspectedNote)) return;
    ShareKey = h;
    if (runDialog<TPBP0071F>(this) != mrOk) return;
    // The dialog answers with values joined in ShareKey in exactly this order, counted from 1, so
    // COMMENTS is token 1 and OUT_NAME token 11. Changing the order here means changing it in the
    // dialog as well.
    const QStringList fields{QStringLiteral("COMMENTS"), QStringLiteral("DELIVERY_NAME"), QStringLiteral("DELIVERY_TEL"),
                             QStringLiteral("DELIVERY_HP"), QStringLiteral("DELIVERY_ADDR"), QStringLiteral("DELIVERY_POST"),
                             QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"), QStringLiteral("SAL_TYPE"),
                             QStringLiteral("OUT_TYPE"), QStringLiteral("OUT_NAME")};
    QVariantList values;
    for (int i = 1; i <= fields.size(); ++i) values << GetToken(ShareKey, i);
    setRowValues(fields, values);
    const QString filter = cmb_sal_type->currentIndex() <= 0 ? QString() : cmb_sal_type->currentData().toString();
    // Token 9 is the SAL_TYPE from the list above. When the list is filtered by distribution class
    // and the slip was moved to another one, its row no longer belongs here and is taken out.
    if (!filter.isEmpty() && filter != GetToken(ShareKey, 9)) qr_main01.deleteRecord();
}

void TPBP0070F::btn_excelClick() {
    TEXCELF dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    QString choice;
    if (dialog.prg_run(choice) != mrOk) return;
    if (choice == u"1") {
        GridToExcel(view01());
    } else if (choice == u"2") {
        GridToExcel(view02());
    } else if (choice == u"3") {
        // While the flag is set, a change of the current slip loads its lines at once instead of
        // through Timer1, so an export that moves from slip to slip finds the right lines in the
        // lower grid. The guard below clears the flag even if the export throws.
        m_directLines = true;
        struct Back {
            bool& flag;
            ~Back() { flag = false; }
        } back{m_directLines};
        TwoGridsToExcel(view01(), view02());
    }
    setFocus();
}

void TPBP0070F::btn_EnaAllClick() {
    runDialog<TPBP0077F>(this);
}

void TPBP0070F::btn_prtsetupClick() {
    TPRTSETF dialog(this);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    // Forgets the remembered printer, so the next print looks it up again from the settings.
    if (dialog.prg_run() == mrOk) prt_idx = -1;
}

// A value other than "Y", empty included, turns into "Y". PrintRun reads the ticks back from this
// field.
void TPBP0070F::ToggleTick(int row) {
    if (!qr_main01.isOpen() || row < 0 || row >= qr_main01.recordCount()) return;
    qr_main01.moveTo(row);
    setRowValues({QStringLiteral("CHK_YN")},
                 {qr_main01.fieldByName(QStringLiteral("CHK_YN")).asString() == u"Y" ? QStringLiteral("N") : QStringLiteral("Y")});
}

// Receives a value typed into the list from SlipListModel and returns true only when it was taken
// over. The server is written before the row, so a write that throws leaves the old value on
// display.
bool TPBP0070F::CellTyped(int row, const QString& field, const QVariant& value) {
    if (!qr_main01.isOpen() || row < 0 || row >= qr_main01.recordCount()) return false;
    qr_main01.moveTo(row);
    const QString h = current("HEADER_ID");
    const QString v = value.toString().trimmed();
    if (field == u"INV_DATE") {
        // Dashes are dropped before the check, so "2024-03-05" is checked and stored as
        // "20240305".
        const QString typed = QString(v).remove(u'-');
        const QString refusal = pr::InvDateRefusal(typed);
        if (!refusal.isEmpty()) {
            inform(refusal);
            return false;
        }
        pr::WriteInvDate(h, typed);
        setRowValues({QStringLiteral("INV_DATE")}, {typed});
        return true;
    }
    if (field == u"SAL_TYPE") {
        // The delivery class follows the distribution class, so one typed value changes two cells,
        // and both are written together.
        const QString deli = pr::DeliGubunFor(v);
        pr::WriteClasses(h, v, deli);
        setRowValues({QStringLiteral("SAL_TYPE"), QStringLiteral("DELI_GUBUN")}, {v, deli});
        return true;
    }
    if (field == u"DELI_GUBUN") {
        pr::WriteDeliGubun(h, v);
        setRowValues({QStringLiteral("DELI_GUBUN")}, {v});
        return true;
    }
    return false;
}

// The totals belong to the slip, so they go to the upper list's row even though a line was edited.
void TPBP0070F::takeTotals(double qty, double amt, double vat) {
    setRowValues({QStringLiteral("TOT_QTY"), QStringLiteral("TOT_AMT"), QStringLiteral("TOT_VAT")}, {qty, amt, vat});
}

// The action letter is the value of a LineAction. btn_delete is hidden, yet its tag still carries
// the right to edit: any tag other than 3 ends this silently. The status is read from the server
// before any question, and a successful change leaves new totals in the slip's row.
void TPBP0070F::EditSlipLine(QChar action) {
    if (!qr_main02.isOpen() || qr_main02.currentRow() < 0) return;
    if (btn_delete->property("tag").toInt() != 3) return;
    const QString h = currentLine("HEADER_ID");
    const auto s = pr::ReadStatus(h);
    if (!s) return;
    const auto act = static_cast<pr::LineAction>(action.toLatin1());
    const QString refusal = pr::LineActionRefusal(act, *s);
    if (!refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    const QString line = currentLine("LINE_NUM");
    pr::LineResult r;
    switch (act) {
    case pr::LineAction::Delete: {
        if (!askYes(pr::texts::askDeleteBook.arg(currentLine("BOOK_NAME")))) return;
        const QString reason = InputBoxEx(pr::texts::deleteReasonCaption, pr::texts::deleteReasonPrompt, {}, {});
        // The answer "X" counts as no reason, just like blanks; a deletion needs a real text.
        if (reason == u"X" || reason.trimmed().isEmpty()) {
            inform(pr::texts::enterDeleteReason);
            return;
        }
        r = pr::DeleteLine(h, line, reason.trimmed(), LoginUserId);
        // A refusal leaves the switch for the shared message at the end. A success returns from
        // here, since the deleted line cannot be found again after a reload and qty_update must
        // stay unset.
        if (!r.ok()) break;
        qr_main02.deleteRecord();
        takeTotals(r.totQty, r.totAmt, r.totVat);
        return;
    }
    case pr::LineAction::DeleteSlip: {
        if (!askYes(pr::texts::askDeletePartner.arg(current("CUST_NAME")))) return;
        const QString msg = pr::DeleteSlip(h, LoginGrpCode, LoginUserId);
        if (msg != u"OK") {
            inform(msg);
            return;
        }
        qr_main01.deleteRecord();
        return;
    }
    case pr::LineAction::Copies: {
        // Remembered so that the reload after the change can return to this line.
        v_line_num = line;
        const QString typed = InputBoxEx(pr::texts::quantityCaption, pr::texts::quantityPrompt, {}, {});
        const pr::Typed t = pr::ParseCopies(typed);
        if (t.cancelled) return;
        if (!t.refusal.isEmpty()) {
            inform(t.refusal);
            return;
        }
        r = pr::ChangeCopies(h, line, int(t.value), LoginUserId);
        break;
    }
    case pr::LineAction::Rate:
    case pr::LineAction::RateAll: {
        const bool one = act == pr::LineAction::Rate;
        const QString typed = InputBoxEx(pr::texts::rateCaption, outboundtexts::ratePrompt, {}, {});
        // The current rate is handed over for comparison only when one line changes; for the whole
        // slip the lines may differ, so there is nothing to compare with.
        const pr::Typed t = pr::ParseRate(typed, one ? std::optional<double>(currentLine("OUT_RATE").toDouble()) : std::nullopt);
        if (t.cancelled) return;
        if (!t.refusal.isEmpty()) {
            inform(t.refusal);
            return;
        }
        v_line_num = line;
        r = one ? pr::ChangeRate(h, line, t.value, LoginUserId) : pr::ChangeRateAll(h, t.value, LoginUserId);
        break;
    }
    default:
        return;
    }
    if (!r.ok()) {
        inform(r.errMsg);
        return;
    }
    // Set before the totals are posted, because changing the slip's row can start the reload that
    // reads this flag.
    qty_update = true;
    takeTotals(r.totQty, r.totAmt, r.totVat);
}

// Mode "I" adds a book and other modes change the current one. The right to edit is tested before
// the cursor moves, so a user without it sees no jump to the last line.
void TPBP0070F::ChangeSlipBook(const QString& mode) {
    if (!qr_main02.isOpen() || qr_main02.currentRow() < 0) return;
    if (btn_delete->property("tag").toInt() != 3) return;
    const bool add = mode == u"I";
    if (add) {
        // A new line is numbered after the last one, so the last line is made current first:
        // "0007" gives "0008". v_line_num then names the line that the reload has to select.
        qr_main02.last();
        view02()->setCurrentIndex(view02()->model()->index(qr_main02.currentRow(), 0));
        v_line_num = pr::NextLineNum(currentLine("LINE_NUM"));
    } else {
        v_line_num = currentLine("LINE_NUM");
    }
    const auto s = pr::ReadStatus(currentLine("HEADER_ID"));
    if (!s) return;
    const QString refusal = pr::LineActionRefusal(add ? pr::LineAction::BookAdd : pr::LineAction::BookChange, *s);
    if (!refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    ShareMode = mode;
    // In both modes the key holds the current line's number; when adding, that is the last
    // existing line and not the new one.
    ShareKey = current("HEADER_ID") + u'^' + currentLine("LINE_NUM");
    if (runDialog<TPBP0075F>(this) != mrOk) return;
    qty_update = true;
    // On mrOk the dialog has replaced the key by the slip's new quantity, amount and tax, in this
    // order.
    takeTotals(GetToken(ShareKey, 1).toDouble(), GetToken(ShareKey, 2).toDouble(), GetToken(ShareKey, 3).toDouble());
}

} // namespace dx
