#pragma once
// A customer firm's order workbook turned into outbound slips: the 22-column workbook read into
// order lines with the customer matched to a partner of the publisher (by the partner's old
// code) and each book by its barcode, and the save that writes every order as one slip through
// the link procedures inside one transaction.
#include "core/commontexts.h"
#include "outbound/imports/importtexts.h"
#include "outbound/outboundtexts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dx::mw {
class Connection;
class Dataset;
} // namespace dx::mw

namespace dx::workbook {
struct Sheet;
}

namespace dx::custorders {

namespace texts {
inline const QString caption = QStringLiteral("벨코아이 출고등록");
inline const QString& choosePublisher = commontexts::selectPublisher;
inline QString readError(const QString& orderNo) {
    return QStringLiteral(" Excel자료 등록 오류 [ ") + orderNo + QStringLiteral(" ] ");
}
inline QString sheetRow(int row) {
    return QStringLiteral("%1번째 행").arg(row);
}
inline const QString& unmatched = imports::texts::unmatchedRowsSheet;
inline const QString& chooseLine = imports::texts::chooseCustLine;
inline const QString& alreadyMatched = imports::texts::custAlreadyMatched;
inline const QString findCaption = QStringLiteral("거래처조회");
inline const QString& findPrompt = commontexts::partnerNamePrompt;
inline const QString& noLines = outboundtexts::noLinesToSave;
inline const QString& custUnmatched = imports::texts::custUnmatched;
inline const QString& bookUnmatched = imports::texts::bookUnmatched;
inline const QString& askSave = imports::texts::askOutbound;
inline QString badDate(const QString& date) {
    return QStringLiteral(" 출고일자 확인요망 [ ") + date + QStringLiteral(" ] ");
}
inline const QString& saveError = commontexts::saveFailed;
inline const QString& saved = outboundtexts::savedDot;
inline const QString& askExcel = commontexts::askExcel;
inline const QString unmatchedCust = QStringLiteral("99999999");
} // namespace texts

// One workbook line with its matches.
struct OrderLine {
    int sheetRow = 0; // 1-based
    bool firstOfOrder = false;
    QString ordNo, trxDate, oldCode, custName, barCode, bookName, outType;
    QString takName, takHp, takTel, takPost, address, comments;
    QString custYn = QStringLiteral("N"), custCode = texts::unmatchedCust;
    QString bookYn = QStringLiteral("N"), goodCode;
    double price = 0, qty = 0, outRate = 0, amt = 0, outPrice = 0;
};

struct ReadResult {
    std::vector<OrderLine> lines;
    int unmatched = 0; // unmatched customers (once an order) and books (once a line)
    // The first row that could not be read: a number that is none, or a matched book with no
    // copies. Nothing is loaded then.
    int badRow = 0;
    QString badOrder;
};

// Rows 2 up to the first with a blank order number; a row with a blank customer code is skipped.
// The publisher's partners and books are read once for the whole workbook.
ReadResult ReadOrderBook(mw::Connection& db, const workbook::Sheet& sheet, const QString& pubCode);

// The grid's rows: their fields, and the lines put into them.
void OpenLines(mw::Dataset& rows);
void FillLines(mw::Dataset& rows, const std::vector<OrderLine>& lines);

struct SaveResult {
    bool ok = false;
    QString message; // what to show after a failure
    QString detail;  // the error text under the save error
    int slips = 0;
    QStringList headerIds;
};

// Writes every order of the rows, in row order, as one slip: a slip starts where ORD_NO changes
// and takes the date, partner, outbound kind, notes and receiver of its first row; it is closed by
// the confirming procedure with compYn ("C" entry finished, "Y" confirmed). One transaction on db:
// the first refusal or failure rolls every slip back. The rows are never changed.
SaveResult SaveOrderBook(mw::Connection& db, const QString& pubCode, const QString& compYn, const mw::Dataset& rows,
                         const QString& userId, const QString& grpCode,
                         const std::function<void(int done, int total)>& progress = {});

// The first row whose customer (custColumn true) or book did not match; -1 when none.
int FirstUnmatched(const mw::Dataset& rows, bool custColumn);

} // namespace dx::custorders
