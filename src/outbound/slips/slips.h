#pragma once
// Outbound slips without a window: the family as the document screen sees it, the slip list and
// line queries, the book look-ups of the line entry, the value rules of a line (rate, net price,
// amount, VAT), the checks of the rate and price changes, the statement rows and pages, and the
// slip copy. The screens TPBP0030F, TPBP0031F and TPBP0032F call these.
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"
#include "core/reportoutput.h"

#include <optional>
#include <vector>

namespace dx::outbound {

using docbase::Criteria;
using docbase::DocFamily;
using pattern::FindRequest;
using mw::SqlRequest;

// The settings of the outbound screen ([Outbound] in Dorvex.conf; none built in).
struct OutboundSettings {
    QStringList warehouseUsers;           // WarehouseUsers: may change the warehouse criterion
    QString unconfirmUser;                // UnconfirmUser: sees the selected un-confirmation
    QStringList deliveryChargePublishers; // DeliveryChargePublishers: the 배송비 column shows
    QString secondWarehousePublisher;     // SecondWarehousePublisher: slips in warehouse "2"
    QString freeCodePublisher;            // FreeCodePublisher: codes need not be digits
};
OutboundSettings LoadOutboundSettings(const QString& path = {});
const OutboundSettings& AppOutboundSettings();

// The outbound family (commands are added by the screen).
DocFamily OutboundFamily();

SqlRequest SlipListSql(const Criteria& criteria);
SqlRequest SlipLinesSql(const QString& pubCode, const QString& trxDate, const QString& trxNum);

// The book look-up of the line entry. barcode: a text shorter than 13 characters is a conversion
// code prefix, a longer one a barcode prefix (mode "N"); otherwise a name search (mode "S").
FindRequest BookFindRequest(const QString& view, const QString& grpCode, const QString& pubCode,
                            const QString& text, bool barcode);
// The several-books pick (by name, or by series when seriesCode is given).
SqlRequest MultiBookSql(const QString& view, bool bySeries);
FindRequest SeriesFindRequest(const QString& pubCode, const QString& text);
// The book view of a slip's warehouse class.
QString BookView(const QString& inGb);

// Rate of a new line: 0 for the kinds "04" and "06"; else the partner's rate for the book, and
// when that is 0 the partner's own rate.
double DefaultRate(const QString& outType, double bookRate, double partnerRate);
// PRICE x OUT_RATE / 100 rounded to a whole number, a half to the even neighbour; 0 at rate 0.
double NetPrice(double price, double rate);
// QTY x OUT_PRICE, not rounded.
double LineAmount(double qty, double outPrice);
// The VAT of a taxable line from the database's FN_VAT_AMT; 0 when not taxable.
double LineVat(const QString& taxYn, double outPrice, double qty);

// A value typed into the rate and price change boxes.
enum class ChangeKind { Rate = 'R', Price = 'D', AllRate = 'A' };
struct ChangeAnswer {
    bool cancelled = false; // empty answer or Cancel: stop silently
    QString refusal;        // not empty: show it and stop
    double value = 0;
};
ChangeAnswer ParseChangeAnswer(ChangeKind kind, const QString& typed, double currentRate, double price,
                               double currentOutPrice);
// Empty when a rate or price change may go on for a slip with these flags; else the refusal.
QString ChangeRefusal(const QString& compYn, const QString& jipYn, const QString& endYn);

// The statement of one slip: its rows, or the refusal to show.
struct StatementData {
    QString refusal;
    std::vector<TrSale_Paper> rows;
};
StatementData ReadStatement(const QString& headerId);
// The pages of a statement of n rows, 14 a page.
struct StatementPage {
    int prtMin = 0;
    int prtMax = -1;
    int cpage = 1;
    QString totGub; // "Y" on the last page
    bool operator==(const StatementPage&) const = default;
};
std::vector<StatementPage> StatementPages(int rows);

// The source of a slip copy: a confirmed, live slip, else nothing.
struct CopySource {
    QString headerId, pubCode, pubName, custCode, custName;
    double totQty = 0, totAmt = 0;
};
std::optional<CopySource> ReadCopySource(const QString& headerId);
// Copies the slip once per partner in one transaction; empty on success, else the message of the
// first failure (nothing is copied then).
QString CopySlip(const CopySource& source, const QStringList& custCodes, const QString& trxDate,
                 const QString& userId, const QString& grpCode);

} // namespace dx::outbound
