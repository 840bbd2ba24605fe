#pragma once
// What the order intake wizard reads, checks and writes between its pages, without a window:
// the order list, the lines still to match and the candidate books, the slip lines, the checks
// before each page and before the save, and the values of a matched or re-rated line.
#include "core/commontexts.h"
#include "outbound/intake/orderintake.h"
#include "outbound/outboundtexts.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace dx::mw {
class Connection;
class Dataset;
class Query;
} // namespace dx::mw

namespace dx::orders {

namespace texts {
inline const QString wizardCaption = QStringLiteral("오더피아 주문등록");
inline const QString& choosePublisher = commontexts::choosePublisher;
inline const QString noOrder = QStringLiteral(" 처리할 주문 자료가 없습니다 ");
inline const QString notMatched = QStringLiteral(" 거래처가 미매칭된 자료입니다.!! ");
inline const QString custBlocked = QStringLiteral("선택된 거래처는 출고불가상태입니다.\n\n관리자에게 문의하세요.");
inline const QString alreadyMatched = QStringLiteral(" 이미 매칭된 자료입니다 ");
inline const QString unmatchedName = QStringLiteral("미매칭");
inline const QString enterBarcode = QStringLiteral(" 바코드를 입력하세요 ");
inline const QString enterTitle = QStringLiteral(" 도서명을 입력하세요 ");
inline const QString& chooseSalType = outboundtexts::chooseSalType;
inline const QString pastSaleDate = QStringLiteral(" 현재일자 이전일자로 매출등록할수 없습니다");
inline const QString& askRegister = outboundtexts::askRegisterBooks;
inline const QString registered = QStringLiteral(" 출고등록이 완료되었습니다.. 처음 화면으로 이동합니다 ");
inline const QString askCancel =
    QStringLiteral(" 작업을 취소하시겠습니까?\n\n 취소하시면 지금까지 처리한 작업은 무시됩니다..");
inline const QString bulkCaption = QStringLiteral("출고율변경");
inline const QString& bulkPrompt = commontexts::newRatePrompt;
inline const QString hint = QStringLiteral("오더피아 홈페이지 => 파일내리기 선택");
QString PriceQuestion(double orderPrice, double bookPrice);
QString AskDeleteLine(const QString& title);
} // namespace texts

// The order row the list's cursor is on.
struct OrderRow {
    OrderKey key;
    QString orderName, custName, matYn, compYn, comments;
};
std::optional<OrderRow> CurrentOrder(const mw::Dataset& orders);

// The orders of the publisher and order date (qr_main01); excludeDone leaves out those already
// turned into slips. CUST_NAME is "미매칭" for an orderer without partner.
void OpenOrders(mw::Query& q, const QString& pubCode, const QString& ordDate, bool excludeDone);
// The order's lines the server could not match (qr_main02). The columns the match does not
// write carry tag 1, so the generic write sets only price, rate, amount, flag and book.
void OpenLinesToMatch(mw::Query& q, const OrderKey& order);
// Books of the publisher whose barcode starts with the text, or whose title without blanks and
// upper-cased contains the text so treated (qr_main03).
void OpenCandidates(mw::Query& q, const QString& pubCode, const QString& text, bool byBarcode);
// The order's matched lines with what the slip needs of their books (qr_main04).
void OpenSlipLines(mw::Query& q, const OrderKey& order);

// Why the chosen order cannot go on to the book matching; empty when it can.
QString NextRefusal(mw::Connection& db, const std::optional<OrderRow>& order);

// Why the slip cannot be registered with these choices; empty when it can. The sale date counts
// against the workstation's date, not the server's.
QString RegisterRefusal(const QString& salType, const QDate& saleDate, const QDate& today);

// The amount of a line matched by hand: price x rate / 100 x copies, rounded once half to even;
// 0 when the rate is 0.
double MatchedAmount(double price, double qty, double outRate);

// The tax amount of a taxed line (FN_VAT_AMT).
double VatAmount(mw::Connection& db, double outPrice, double qty);

// Gives the current slip line the rate: unit price, amount and (for a taxed book) tax amount
// follow it. The values stay in the dataset.
void ApplyRate(mw::Dataset& lines, double outRate, const std::function<double(double, double)>& vat);

// The slip lines of the dataset in grid order.
std::vector<SlipLine> SlipLinesOf(mw::Dataset& lines);

// The distribution class the slip starts with: the partner's OUT_TYPE.
QString PartnerSalType(mw::Connection& db, const QString& pubCode, const QString& custCode);

} // namespace dx::orders
