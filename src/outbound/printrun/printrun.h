#pragma once
// The statement print run without a window: the slip list and lines queries, the status read and
// steps of a slip (printed, statement confirmed or cancelled, inspection cancelled), the list's
// own cell writes, the queued run over many slips, and the checks and server calls of the line
// edits. TPBP0070F and its dialogs call these.
#include "platform/middleware/sqlrequest.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace dx::outbound::printrun {

using mw::SqlRequest;

// The criteria panel's values; "0" or empty: the criterion is not set.
struct Criteria {
    QString fromDate, toDate; // "YYYYMMDD"
    bool byInvDate = false;   // "배본일자 적용"
    QString grpCode;
    QString pubCode, custCode, goodCode;
    QString salType, ordType, endYn, outType, deliGubun, storeGb;
    bool includePrinted = false; // "출력자료포함"
    QString trxNum;              // as typed; padded to 4 on the server
};
SqlRequest SlipListSql(const Criteria& c);
SqlRequest SlipLinesSql(const QString& pubCode, const QString& trxDate, const QString& trxNum);

// The status of a slip as the server holds it now.
struct SlipStatus {
    QString jipYn, endYn, compYn;
    double prtCnt = 0;
    QString endDate, endTime; // the inspection's "YYYYMMDD" and "HH:MM:SS", empty before it
};
std::optional<SlipStatus> ReadStatus(const QString& headerId);

// Statement confirmed ("Y") or cancelled ("N") by hand: "OK" or the refusal.
QString SetStatement(const QString& headerId, const QString& jipYn);
// The inspection taken back by the server: "OK" or the refusal.
QString CancelInspection(const QString& headerId, const QString& userId);

// The delivery class that follows a distribution class.
QString DeliGubunFor(const QString& salType);
// The list's own cells: each writes only its own columns.
void WriteClasses(const QString& headerId, const QString& salType, const QString& deliGubun);
void WriteDeliGubun(const QString& headerId, const QString& deliGubun);
// Empty when the distribution date may be written; else the message.
QString InvDateRefusal(const QString& typed);
void WriteInvDate(const QString& headerId, const QString& invDate);

// The print of one slip's statement; throws when it could not be printed. writeCnt numbers the
// statements of a run from 1.
using SlipPrinter = std::function<void(const QString& headerId, int writeCnt)>;
enum class RunKind {
    Single,   // the current slip, whatever its status; no queue
    All,      // every listed slip still unprinted and uninspected; queued
    Selected, // every ticked slip whatever its status; queued
};
struct RunResult {
    QStringList printed; // in print order
    int skipped = 0;     // not printed because of their status (or gone)
    int failed = 0;      // the print or its record failed: nothing was marked for them
    QString queueError;  // the queue could not be reset (the run went on)
};
struct RunHooks {
    std::function<void(int done)> progress;
    std::function<void(int ms)> pause; // the pauses before and after each statement
};
// Each slip: its status is read under a row lock, the statement printed and the print recorded
// (count raised on the server, marked printed, queued) in one transaction, so a failed print marks
// nothing and a second station printing the same slip waits and then sees it printed.
RunResult RunStatements(RunKind kind, const QStringList& headerIds, const SlipPrinter& print,
                        const RunHooks& hooks = {});

// The line edits of the list's lower grid.
enum class LineAction { Delete = 'D', DeleteSlip = 'X', Copies = 'U', Rate = 'R', RateAll = 'A', BookChange = 'B', BookAdd = 'I' };
// The refusal of the action for a slip in this status (empty: it may go on).
QString LineActionRefusal(LineAction action, const SlipStatus& status);

// A value typed into the copies or the rate box.
struct Typed {
    bool cancelled = false; // cancel or empty: end silently
    QString refusal;        // show and end
    double value = 0;
};
Typed ParseCopies(const QString& typed);
// compareWith: the line's rate for a one-line change, none for every line.
Typed ParseRate(const QString& typed, std::optional<double> compareWith);

// What a line procedure answered.
struct LineResult {
    QString errMsg;
    double totQty = 0, totAmt = 0, totVat = 0;
    bool ok() const { return errMsg == u"OK"; }
};
LineResult DeleteLine(const QString& headerId, const QString& lineNum, const QString& reason, const QString& userId);
QString DeleteSlip(const QString& headerId, const QString& grpCode, const QString& userId);
LineResult ChangeCopies(const QString& headerId, const QString& lineNum, int qty, const QString& userId);
LineResult ChangeRate(const QString& headerId, const QString& lineNum, double rate, const QString& userId);
LineResult ChangeRateAll(const QString& headerId, double rate, const QString& userId);

// The line number after the slip's last line, 4 digits.
QString NextLineNum(const QString& lastLine);

// The book lookup field's re-check: the name of a book of the group, the code of an exact name.
QString BookNameOf(const QString& grpCode, const QString& goodCode);
QString BookCodeOf(const QString& grpCode, const QString& bookName);

// The two message lines of the group's statements (COMMENTS, COMMENTS2); empty without a row.
QPair<QString, QString> ReadSlipMessages(const QString& grpCode);

// The batch inspection's list and its one update.
struct BatchCriteria {
    QString pubCode, trxDate, fnum, tnum;
};
SqlRequest BatchListSql(const BatchCriteria& c);
int BatchInspect(const BatchCriteria& c, const QString& endDate, int box);

} // namespace dx::outbound::printrun

namespace dx::outbound::printrun {

// The inspection dialog's checks, in order: empty when the counts may be saved, else the message
// and the field to focus (0 the lumps, 1..4 the boxes).
struct InspectRefusal {
    QString message;
    int field = 0;
};
InspectRefusal CheckInspection(int lump, bool parcel, const int boxes[4]);
// DX_TRX_HDR_CHECK: "OK" or the refusal.
QString RecordInspection(const QString& headerId, int lump, const int boxes[4], const QString& userId);

// The book dialog's values. The net unit price follows the rate (half to even), the rate follows
// the net unit price (100 for a zero list price).
double RateOf(double outPrice, double price);
// Its checks before the question: empty when it may go on.
struct BookChoice {
    QString pubCode, selType, presentBook, chosenBook;
    double qty = 0;
    bool replace = false;
};
QString CheckBookChoice(const BookChoice& c);
// DX_TRX_DTL_BOOK_PRS.
LineResult SaveBook(const QString& headerId, const QString& lineNum, const QString& job, const QString& goodCode,
                    double qty, double rate, double outPrice, double price, const QString& userId,
                    const QString& grpCode);

} // namespace dx::outbound::printrun
