#pragma once
// Outbound inspection without a window: the slip header, the compare lines (ordered against
// scanned copies per book and price), the scan rows and their writes, what a scanned text means,
// and the queue that keeps scans arriving while an earlier one is still being written.
// TPBP0130F, its close dialog TPBP0131F and its slip lookup TPBP0134F call these.
#include "bases/pattern/patternservices.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace dx::outbound::inspect {

// The open slip as the screen shows it.
struct SlipHeader {
    QString headerId, pubCode, pubName, custName, salType;
    QString compYn, jipYn, endYn, cancelYn;
    QString deliName; // the first 4 characters of the SAL_TYPE name
    QString slipNum;  // date-number
    QString endName;  // "완료" when inspected
};
// The slip of the user's group, or nothing.
std::optional<SlipHeader> ReadSlipHeader(const QString& headerId, const QString& grpCode);

// The HEADER_ID a slip barcode names: "CH" and its first 18 characters.
QString HeaderIdOfBarcode(const QString& text);

// One book at one price of the slip.
struct CompareLine {
    QString pubCode, goodCode, barCode, bookName, releLoc;
    double price = 0;
    double ordQty = 0;
    double scanQty = 0;
    double remQty() const { return ordQty - scanQty; }
    QString key() const;
    // The line as the compare lists show it, in the order of their columns.
    QVariantList listValues() const {
        return {barCode, bookName, price, ordQty, scanQty, remQty(), releLoc, key()};
    }
};
// The match key of a book at a price: the code followed by the price as plain text.
QString MatchKey(const QString& goodCode, double price);
// The slip's compare lines from the database (remainingOnly: those with copies left).
std::vector<CompareLine> ReadCompareLines(const QString& headerId);
mw::SqlRequest CompareSql(const QString& headerId, bool remainingOnly);

// The compare lines split into the pending list (copies left, or too many) and the done list.
class CompareLists {
public:
    void load(std::vector<CompareLine> lines);
    void clear();
    const std::vector<CompareLine>& pending() const { return pending_; }
    const std::vector<CompareLine>& done() const { return done_; }
    // The line of a key, pending first; nullptr when the slip does not hold it.
    const CompareLine* find(const QString& key) const;
    // Adds copies (negative: takes them back) to the line of the key; the line moves between the
    // lists as its remaining copies reach or leave 0. False when there is no such line.
    bool add(const QString& key, double copies);
    // Where add() found the line and where it left it: in its place, or taken out of one list
    // and put last in the other.
    struct LineMove {
        bool fromPending = true;
        int from = -1;
        bool toPending = true;
        int to = -1;
    };
    // add() telling where the line went; nothing when there is no such line.
    std::optional<LineMove> addCopies(const QString& key, double copies);
    double ordered() const;
    double scanned() const;

private:
    std::vector<CompareLine> pending_;
    std::vector<CompareLine> done_;
};

// One row of the scan table as the scan list shows it.
struct ScanRow {
    QString headerId, lineNum, pubCode, goodCode;
    double price = 0;
    double qty = 0;
    double dungNum = 0;
    QString scanYn;
    QString barCode;  // "덩이분리" on a bundle split
    QString bookName;
    QString creDate;
    bool isSplit() const { return goodCode == u"X"; }
    // The row as the scan list shows it, in the order of its columns.
    QVariantList listValues() const {
        return {qty, barCode, isSplit() ? dungNum : price, scanYn, bookName, creDate, lineNum};
    }
};
std::vector<ScanRow> ReadScanRows(const QString& headerId);
// Writes a new scan row; the server numbers it and refuses it when the slip is inspected or the
// copies would pass the order (the exception carries the message to show). The row comes back
// with its line number and time.
ScanRow InsertScanRow(ScanRow row, const QString& userId);
// Readies a scan's look-ups on the session before the first scan (the screen calls it when it
// opens): each barcode look-up runs once, matching nothing, as the scans' kept statement.
void ReadyScanLookups(const QString& grpCode);
// Sets the copies of a scan row; the server checks as for an insert.
void UpdateScanQty(const QString& headerId, const QString& lineNum, double qty, const QString& userId);
void DeleteScanRow(const QString& headerId, const QString& lineNum);
void DeleteScanRows(const QString& headerId);
// The bundle split's copies and number from PKG_DUNG_NUM.FUN_DUNG_NUM.
std::pair<double, double> DungNum(const QString& headerId);
// END_YN of the slip as the database holds it now.
QString EndYnNow(const QString& headerId);

// What Enter in the scan field means.
enum class ScanKind { Finish, OpenSlip, Book, Copies };
ScanKind ClassifyScan(const QString& trimmed, bool hasCurrentRow);

// The over-count box's text.
QString OverCountText(const QString& bookName, double ordered, double scanned, double added);

// The book look-ups of a scan: by barcode (mode "N", caption "출고검수") or by name (mode "S").
// With a slip's header ID only the books and prices of that slip's lines are asked: a barcode of a
// book kept at several prices then answers with the price on the slip, without a pick list (a
// modal pick takes the scanner's next scan as its own Enter).
pattern::FindRequest BookScanRequest(const QString& grpCode, const QString& pubCode, const QString& text,
                                     bool byBarcode, const QString& slipHeaderId = {});
// The close dialog's checks, in order; empty when the counts may be saved, else the message and
// the field to focus ("lump", "box1".."box4").
struct CloseRefusal {
    QString message;
    QString field;
};
CloseRefusal CloseDialogRefusal(int lump, bool parcel, const int boxes[4]);

// Scans in the order they arrived. A scan that arrives while an earlier one is being processed
// (its write still pending) waits its turn; none is dropped and none runs into another.
class ScanQueue {
public:
    explicit ScanQueue(std::function<void(const QString&)> process) : process_(std::move(process)) {}
    void push(const QString& text);
    bool busy() const { return busy_; }
    int waiting() const { return int(queue_.size()); }

private:
    std::function<void(const QString&)> process_;
    std::deque<QString> queue_;
    bool busy_ = false;
};

} // namespace dx::outbound::inspect
