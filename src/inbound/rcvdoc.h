#pragma once
// Inbound receipts and customer returns without a window: the two families as the document
// screen sees them, their list and line queries, the book look-ups of the line entry, the bundle
// rule of a receipt line, the delivery kind a return takes from its partner and the checks of the
// typed rates and unit prices of returns. The screens TPBP0010F, TPBP0011F, TPBP0080F and
// TPBP0081F call these.
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"

namespace dx::pattern {
class LookupField;
}

namespace dx::inbound {

using docbase::Criteria;
using docbase::DocFamily;
using pattern::FindRequest;
using mw::SqlRequest;

// ---- inbound receipts ----
DocFamily ReceiptFamily();
SqlRequest ReceiptListSql(const Criteria& criteria);
SqlRequest ReceiptLinesSql(const QString& pubCode, const QString& trxDate, const QString& rcvNum);
// The book look-up of a receipt line: a barcode prefix (mode "N") or a name without blanks
// (mode "S"), in the book view of the receipt's warehouse class.
FindRequest ReceiptBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                               const QString& text, bool barcode);
// Copies of a line from its bundles: DUNG x DUNG_QTY + BAR_QTY.
double BundleQty(double dung, double dungQty, double barQty);
// The bindery look-up of a receipt header: active binderies of the user's business group by a
// part of the name; a typed name is resolved by the exact name.
void WireBinderyLookup(pattern::LookupField* field);
// The kinds a receipt may not take: they are returns.
bool IsReturnKind(const QString& inType);

// ---- customer returns ----
DocFamily ReturnFamily();
SqlRequest ReturnListSql(const Criteria& criteria);
SqlRequest ReturnLinesSql(const QString& pubCode, const QString& retDate, const QString& retNum);
// The book look-up of a return line: a text shorter than 13 characters is a conversion code
// prefix, a longer one a barcode prefix (mode "N"); otherwise a name search (mode "S"). Books no
// longer in use are offered too when unused is set.
FindRequest ReturnBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                              const QString& text, bool barcode, bool unused);
// The return statement of one document into SalePaperList: empty on success, else the refusal
// (no line, or not confirmed). The unit price printed is recomputed from rate and list price.
QString ReadReturnStatement(const QString& headerId);
// The partner look-up of a return header: the publisher's partners by a part of the name (those
// no longer in use too when unused is set); it answers CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE^RET_REQ.
FindRequest ReturnPartnerRequest(const QString& pubCode, bool unused, const QString& typed);
// A partner of CUST_STATUS "3" takes no returns.
inline bool PartnerRefusesReturns(const QString& custStatus) {
    return custStatus == u"3";
}
// RET_GUBUN of a new return from its partner's OUT_TYPE and RET_REQ.
QString RetGubunOfPartner(const QString& outType, const QString& retReq);

// A value typed into one of the rate boxes of the returns screen.
struct TypedValue {
    bool cancelled = false; // empty answer or Cancel: stop silently
    QString refusal;        // not empty: show it and stop
    double value = 0;
};
// F5, every line's rate: whole numbers 0 to 100.
TypedValue ParseBulkRate(const QString& typed);
// The rate ('R', decimals allowed) or unit price ('D', whole numbers up to the list price) of
// one line of a confirmed return.
TypedValue ParseLineChange(char kind, const QString& typed, double currentRate, double price,
                           double currentOutPrice);

} // namespace dx::inbound

namespace dx::inbound {

// The settings of the returns screen ([Returns] in Dorvex.conf; none built in).
struct ReturnSettings {
    QString secondWarehousePublisher; // SecondWarehousePublisher: its returns lie in warehouse "2"
};
ReturnSettings LoadReturnSettings(const QString& path = {});
const ReturnSettings& AppReturnSettings();

} // namespace dx::inbound
