/*
 * Takes each scan from the input field to its written row and on to the close of the slip. Scan
 * notes it in the history and queues it; processScan runs it through ean_chk, which opens a slip,
 * looks up a book, changes copies or finishes, and then puts the outcome in the history. A book
 * goes through Chk_record to writeScan, and once no line is pending FinishInspection asks for the
 * bundles and resets the screen. Messages go through say or confirmMessage, because lastSaid_
 * supplies the history's outcome.
 */
#include "outbound/inspection/inspectionscreen.h"

#include "bases/docscreen/doclogic.h"
#include "core/common.h"
#include "core/exepath.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/lookupshared.h"
#include "dialogs/messagedialog.h"
#include "outbound/inspection/inspectionclosedialog.h"
#include "outbound/inspection/inspectiontexts.h"
#include "outbound/inspection/sliplabels.h"
#include "outbound/rowsmodel.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTime>

namespace dx {

namespace screentext = outbound::inspect::texts::screen;

using namespace outbound::inspect;
using outbound::RowsModel;

namespace {

// New entries go in at the top, so the rows beyond this number are cut from the bottom, oldest
// first.
constexpr int kHistoryRows = 200;

void playSound(const QString& file) {
    PlayWaveAsync(ExeDir() + QStringLiteral("/WAV/") + file);
}

} // namespace

// ---- scanning ----

void TPBP0130F::Scan(const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        // Every scan is in the history from its Enter on, with what became of it once processed.
        auto* item = new QListWidgetItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + u' ' + t +
                                         QStringLiteral("  …"));
        // A serial is kept instead of the item's pointer, because the trimming below may delete
        // the item before its scan is processed.
        item->setData(Qt::UserRole, ++historySerial_);
        lst_history->insertItem(0, item);
        while (lst_history->count() > kHistoryRows) delete lst_history->takeItem(lst_history->count() - 1);
        historyPending_.push_back(historySerial_);
    } else {
        // An empty Enter has no history row, but it still queues a 0 so that historyPending_ and
        // queue_ stay paired one to one.
        historyPending_.push_back(0);
    }
    // Comes last because the push may process the scan at once, and processScan takes its serial
    // from historyPending_.
    queue_.push(t);
}

// Returns nullptr for serial 0, an empty Enter, and for an entry already trimmed away; processScan
// then has no outcome to show.
QListWidgetItem* TPBP0130F::historyItem(int serial) const {
    for (int i = 0; serial && i < lst_history->count(); ++i)
        if (lst_history->item(i)->data(Qt::UserRole).toInt() == serial) return lst_history->item(i);
    return nullptr;
}

// The order of the outcomes matters: a successful write wins over any message, as the finish that
// follows it may have shown one of its own. Next come the last message, then a failure caught by
// Guarded, then what the kind of scan implies.
void TPBP0130F::processScan(const QString& t) {
    const int serial = historyPending_.empty() ? 0 : historyPending_.front();
    if (!historyPending_.empty()) historyPending_.pop_front();
    lastSaid_.clear();
    // Written is what the write itself reported: the scan that completes a slip is followed by
    // the finish, which empties the screen's scans.
    const int before = scanWrites_;
    const bool ok = Guarded([&] { ean_chk(t); });
    const bool written = scanWrites_ > before;
    QListWidgetItem* item = historyItem(serial);
    if (!item) return;
    QString outcome;
    if (written)
        outcome = screentext::historyWritten;
    else if (!lastSaid_.isEmpty())
        outcome = lastSaid_.simplified();
    else if (!ok)
        outcome = screentext::historyFailed;
    else if (ClassifyScan(t, true) == ScanKind::OpenSlip)
        outcome = slip_ ? slip_->slipNum : screentext::historyNotWritten;
    else if (ClassifyScan(t, true) == ScanKind::Copies)
        outcome = screentext::historyCopies;
    else
        outcome = screentext::historyNotWritten;
    // Takes off the one-character ellipsis that Scan put at the end and writes the outcome in its
    // place.
    item->setText(item->text().chopped(1) + outcome);
    if (!written && ClassifyScan(t, true) == ScanKind::Book) item->setForeground(Qt::red);
}

int TPBP0130F::say(const QString& message, int kind) {
    // Noted before the box opens, so processScan finds the text however the box is left.
    lastSaid_ = message;
    return ShowMsgBox(message, kind);
}

void TPBP0130F::confirmMessage(const QString& message) {
    lastSaid_ = message;
    TERRMSGF box(PopupMainForm());
    box.msg_strS = message;
    box.prg_run();
}

void TPBP0130F::ean_chk(const QString& t) {
    switch (ClassifyScan(t, scanRow_ >= 0)) {
    case ScanKind::Finish:
        // Finishing by hand needs an uninspected slip with at least one scan and no pending line;
        // otherwise the Enter does nothing.
        if (slip_ && slip_->endYn == u"N" && lists_.pending().empty() && !scans_.empty()) FinishInspection();
        return;
    case ScanKind::OpenSlip:
        OpenInspectionSlip(HeaderIdOfBarcode(t));
        return;
    case ScanKind::Book:
        Chk_record(t, true);
        return;
    case ScanKind::Copies:
        // A split row has no order to check copies against, and 0, which toInt also gives for a
        // number too large for an int, changes nothing.
        if (scans_[size_t(scanRow_)].isSplit() || t.toInt() == 0) return;
        ChangeCopies(t.toInt());
        return;
    }
}

// False also when no slip is open, so a caller that needs a slip has to check for one itself, as
// Chk_record does.
bool TPBP0130F::inspectedRefusal(const QString& message) {
    if (!slip_ || slip_->endYn != u"Y") return false;
    say(message, MsgInformation);
    return true;
}

void TPBP0130F::Chk_record(const QString& t, bool byBarcode) {
    if (!slip_) {
        say(screentext::noSlip, MsgInformation);
        return;
    }
    if (inspectedRefusal(screentext::inspected)) return;
    // Set to a neutral value so that an ESC found after a look-up comes from that look-up. ESC
    // skips the wider search and the no-book message.
    ShareKey = QStringLiteral("SEARCH");
    // A barcode is looked for among the slip's own books first; only one that is not on the slip is
    // looked for among all the publisher's books (to tell "not on the slip" from "no such book").
    LookupResult.clear();
    if (byBarcode)
        LookupResult = pattern::PatternServices().showFindDialog(
            BookScanRequest(LoginGrpCode, slip_->pubCode, t, true, slip_->headerId));
    if (LookupResult.isEmpty() && ShareKey != u"ESC")
        LookupResult = pattern::PatternServices().showFindDialog(BookScanRequest(LoginGrpCode, slip_->pubCode, t, byBarcode));
    if (LookupResult.isEmpty()) {
        if (byBarcode && ShareKey != u"ESC") say(screentext::noBook, MsgInformation);
        return;
    }
    const QString goodCode = GetToken(LookupResult, 1);
    const QString bookName = GetToken(LookupResult, 2);
    const double price = GetToken(LookupResult, 3).toDouble();
    const QString barCode = GetToken(LookupResult, 6);
    // The price is part of the key, so a book found at a price the slip does not hold is treated
    // as not on the slip.
    const QString key = MatchKey(goodCode, price);
    const CompareLine* line = lists_.find(key);
    if (!line) {
        playSound(screentext::wavNotOnSlip);
        confirmMessage(screentext::notOnSlip);
        return;
    }
    // Reaching the order exactly is allowed: with 5 ordered and 4 scanned, 1 more passes, while
    // with 5 scanned it is refused before any write.
    if (line->ordQty < line->scanQty + qty_) {
        confirmMessage(OverCountText(bookName, line->ordQty, line->scanQty, qty_));
        return;
    }
    ScanRow row;
    row.headerId = slip_->headerId;
    row.pubCode = slip_->pubCode;
    row.goodCode = goodCode;
    row.price = price;
    row.qty = qty_;
    row.scanYn = byBarcode ? QStringLiteral("Y") : QStringLiteral("N");
    row.barCode = barCode;
    row.bookName = bookName;
    writeScan(row);
}

void TPBP0130F::writeScan(ScanRow row) {
    ScanRow written;
    try {
        written = InsertScanRow(row, LoginUserId);
    } catch (const std::exception& e) {
        refusedWrite(e);
        return;
    }
    // Counted as soon as the insert has succeeded, so the history calls the scan written even if a
    // later step here fails.
    ++scanWrites_;
    // The barcode and name are carried over from the row handed in, so the list shows what the
    // look-up or BundleSplit supplied.
    written.barCode = row.barCode;
    written.bookName = row.bookName;
    if (afterScanWrite) afterScanWrite();
    // The written row and the line it counts for are shown as they are; nothing is read again.
    scans_.push_back(written);
    scanRow_ = int(scans_.size()) - 1;
    std::optional<CompareLists::LineMove> moved;
    if (!written.isSplit()) {
        moved = lists_.addCopies(MatchKey(written.goodCode, written.price), written.qty);
        // A preset number of copies holds for one book only, unless chk_fix keeps it for the next
        // ones.
        if (!chk_fix->isChecked()) qty_ = 1;
    }
    // A move touches just the one line in the lists; a split has none, so only their state is
    // refreshed.
    if (moved)
        showLineMove(*moved);
    else
        showListsState();
    scanModel_->appendRow(written.listValues());
    showScansState();
    // Splits are left out because FinishInspection itself calls BundleSplit, whose write would
    // otherwise start the finish a second time.
    if (!written.isSplit() && lists_.pending().empty()) FinishInspection();
}

// A write the server refused: its message is shown, and what this screen counted is read again,
// since another station may have scanned the same slip meanwhile.
void TPBP0130F::refusedWrite(const std::exception& e) {
    const QString message = pattern::FailureText(e);
    if (message.contains(outbound::inspect::texts::overOrder))
        confirmMessage(message);
    else
        say(screentext::writeError.arg(message), MsgError);
    if (slip_) {
        const QString id = slip_->headerId;
        // Refreshed so that the next scan is stopped by inspectedRefusal if another station has
        // finished the slip.
        slip_->endYn = EndYnNow(id);
        LoadCompareLists(id);
        act_qury(id);
    }
}

void TPBP0130F::FinishInspection() {
    if (!slip_) return;
    // A copy, since a refused split write below can change slip_ while the header is still needed
    // for the dialog and the labels.
    const SlipHeader h = *slip_;
    pattern::FindRequest left;
    const mw::SqlRequest sql = CompareSql(h.headerId, true);
    // The database has the last word: if it still holds lines with copies left, they are listed
    // and the slip stays open, even though the screen shows none pending.
    if (!docbase::Value(sql).isEmpty()) {
        left.fcId = QStringLiteral("DX_TRX_CNF");
        left.sql = sql.text();
        left.returnFields = QStringLiteral("GOOD_CODE");
        left.caption = QStringLiteral("검수조회");
        left.mode = QStringLiteral("Y");
        left.paramNames = QStringLiteral("HEADER_ID");
        left.paramValues = h.headerId;
        left.paramCount = 1;
        pattern::PatternServices().showFindDialog(left);
        return;
    }
    QString bundles = QStringLiteral("1");
    if (chk_dung->isChecked()) {
        BundleSplit();
        // The current row is the split just written, or the one that already ended the list; a
        // split numbered 3 proposes 3 bundles in place of 1.
        if (scanRow_ >= 0) bundles = QString::number(scans_[size_t(scanRow_)].dungNum);
    }
    playSound(screentext::wavDone);
    ShareKey = h.headerId + u'^' + h.salType + u'^' + bundles;
    {
        TPBP0131F dialog(this);
        if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
        dialog.prg_run();
    }
    // prg_run has replaced the request in ShareKey with its answer by now, so Y here means
    // recorded and labels wanted.
    if (ShareKey == u"Y") outbound::labels::PrintSlipLabels(h.headerId, labelPrinter_, this);
    ResetInspection();
}

} // namespace dx
