/*
 * Changes what has already been scanned: the copies of a row, the removal of one row or all, and
 * the bundle split. The database is written first and the screen follows only when that succeeds.
 * ChangeCopies and DeleteLastRow then adjust scans_ and lists_ in place, which must stay in step,
 * while DeleteAll and ChangeScanLine load the slip again. BundleSplit only builds a row and leaves
 * the rest to writeScan.
 */
#include "outbound/inspection/inspectionscreen.h"

#include "core/dmf.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/rowsmodel.h"
#include "platform/middleware/storedproc.h"

namespace dx {

namespace screentext = outbound::inspect::texts::screen;

using namespace outbound::inspect;
using outbound::RowsModel;

// ---- line edits ----

void TPBP0130F::ChangeCopies(int copies) {
    const ScanRow& row = scans_[size_t(scanRow_)];
    const QString key = MatchKey(row.goodCode, row.price);
    const CompareLine* line = lists_.find(key);
    if (!line) return;
    // Only the difference counts against the order. With 10 ordered, 6 scanned and 2 in this row,
    // typing 5 adds 3 and passes with 9; typing 7 adds 5 and is refused at 11.
    const double d = copies - row.qty;
    if (line->ordQty < line->scanQty + d) {
        confirmMessage(OverCountText(row.bookName, line->ordQty, line->scanQty, d));
        return;
    }
    try {
        UpdateScanQty(row.headerId, row.lineNum, copies, LoginUserId);
    } catch (const std::exception& e) {
        refusedWrite(e);
        return;
    }
    scans_[size_t(scanRow_)].qty = copies;
    lists_.add(key, d);
    showLists();
    showScans();
    // Raising a row can complete the slip just as a scan can, so the finish is started from here
    // too.
    if (lists_.pending().empty()) FinishInspection();
}

void TPBP0130F::DeleteLastRow() {
    if (scans_.empty()) return;
    setCurrentScanRow(int(scans_.size()) - 1);
    // A copy, because the row is still needed after pop_back has destroyed the original.
    const ScanRow row = scans_.back();
    if (row.barCode.isEmpty() && !row.isSplit()) return;
    // Asked of the database, not of slip_, since another station may have finished the slip
    // meanwhile.
    if (EndYnNow(row.headerId) == u"Y") {
        say(screentext::inspectedNoDelete, MsgInformation);
        return;
    }
    if (!AskYes(screentext::askDelete.arg(row.isSplit() ? screentext::split : row.bookName))) return;
    try {
        DeleteScanRow(row.headerId, row.lineNum);
    } catch (const std::exception& e) {
        say(screentext::writeError.arg(pattern::FailureText(e)), MsgError);
        return;
    }
    scans_.pop_back();
    // Becomes -1 when the last row is gone, which means no current row to ean_chk and
    // ChangeScanLine.
    scanRow_ = int(scans_.size()) - 1;
    // A split row never counted towards a compare line, so there is nothing to take back for it.
    if (!row.isSplit()) lists_.add(MatchKey(row.goodCode, row.price), -row.qty);
    showLists();
    showScans();
}

void TPBP0130F::DeleteAll() {
    if (scans_.empty() || !slip_) return;
    if (EndYnNow(slip_->headerId) == u"Y") {
        say(screentext::inspectedNoDelete, MsgInformation);
        return;
    }
    if (!AskYes(screentext::askDeleteAll)) return;
    try {
        DeleteScanRows(slip_->headerId);
    } catch (const std::exception& e) {
        say(screentext::writeError.arg(pattern::FailureText(e)), MsgError);
        return;
    }
    OpenInspectionSlip(slip_->headerId);
    focusScan();
}

void TPBP0130F::ChangeScanLine(bool deleteRow) {
    if (scans_.empty() || scanRow_ < 0) return;
    // Copied because act_qury below loads the scans again while the row's header ID is still in
    // use.
    const ScanRow row = scans_[size_t(scanRow_)];
    double copies = 0;
    if (deleteRow) {
        if (!AskYes(screentext::askDeleteLine)) return;
    } else {
        const QString typed = InputBoxEx(screentext::copiesCaption, screentext::copiesPrompt, {}, {});
        if (typed == u"X" || typed.trimmed().isEmpty()) return;
        const QString digits = QString(typed.trimmed()).remove(u'.');
        if (!IsDigits(digits)) {
            say(screentext::digitsOnly, MsgInformation);
            return;
        }
        copies = typed.trimmed().toDouble();
        if (copies <= 0) {
            say(screentext::badCopies, MsgInformation);
            return;
        }
        if (copies == row.qty) {
            say(screentext::sameCopies, MsgInformation);
            return;
        }
    }
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_TRX_CNF_CHANGE"));
    p.addParam(QStringLiteral("P_HEADER_ID"), row.headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), row.lineNum);
    p.addParam(QStringLiteral("P_JOB_GUB"), deleteRow ? QStringLiteral("D") : QStringLiteral("U"));
    p.addParam(QStringLiteral("P_QTY"), copies);
    p.execProc();
    const QString err = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (err != u"OK") {
        say(err, MsgInformation);
        return;
    }
    // The procedure names the line to stand on afterwards; it is looked up by number because row
    // positions may differ after the reload.
    const QString lineNum = p.paramByName(QStringLiteral("R_LINE_NUM")).toString();
    LoadCompareLists(row.headerId);
    act_qury(row.headerId);
    for (int i = 0; i < int(scans_.size()); ++i)
        if (scans_[size_t(i)].lineNum == lineNum) setCurrentScanRow(i);
}

void TPBP0130F::BundleSplit() {
    if (scans_.empty()) {
        say(screentext::noScans, MsgInformation);
        return;
    }
    // The split is appended after the last scan, so that row is made current before the checks;
    // two splits in a row are refused.
    setCurrentScanRow(int(scans_.size()) - 1);
    if (inspectedRefusal(screentext::inspected)) return;
    if (scans_.back().isSplit()) {
        say(screentext::lastIsSplit, MsgInformation);
        return;
    }
    const auto [copies, number] = DungNum(slip_->headerId);
    ScanRow row;
    row.headerId = slip_->headerId;
    row.pubCode = slip_->pubCode;
    // This code is what isSplit tests, and it keeps the row out of the compare lists in writeScan.
    row.goodCode = QStringLiteral("X");
    row.qty = copies;
    row.dungNum = number;
    row.scanYn = QStringLiteral("N");
    row.barCode = screentext::split;
    writeScan(row);
    focusScan();
}

} // namespace dx
