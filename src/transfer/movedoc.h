#pragma once
// Stock transfers without a window: the family as the document screen sees it, its list and line
// queries, the book look-ups of the line entry, the rules each kind of transfer attaches to its
// lines, the set-book expansion and the rows of the disposal work order. The screens TPBP0100F,
// TPBP0101F, TPBP0102F and TPBP0110F and the report TPBR0100F call these.
#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"

#include <QList>
#include <vector>

namespace dx::transfer {

using docbase::Criteria;
using docbase::DocFamily;
using pattern::FindRequest;
using mw::SqlRequest;

// publisherUser: the kinds of the criteria come from MOV_TYPE_P.
DocFamily TransferFamily(bool publisherUser);
// Publisher users see only transfers of kinds "2" and "5"; the billing class is not a filter.
SqlRequest TransferListSql(const Criteria& criteria, bool publisherUser);
SqlRequest TransferLinesSql(const QString& pubCode, const QString& movDate, const QString& movNum);
// The book look-up of a line: a barcode prefix (mode "N") or a name without blanks (mode "S"),
// in the book view of the warehouse class; books not in use are found too.
FindRequest TransferBookRequest(const QString& inGb, const QString& grpCode, const QString& pubCode,
                                const QString& text, bool barcode);
// The several-books pick by name (blanks kept), with the quantity column SEL_QTY.
QString TransferMultiSql(const QString& inGb);

// What a kind of transfer does to its lines.
struct KindRule {
    bool gradeShown = false;   // the grade choice is offered
    QString grade;             // the grade of a new line (the default of the choice)
    bool priceEditable = false;
    QString billYn;            // BILL_YN when the kind is chosen
    bool negativeQty = false;  // typed quantities may be negative
};
KindRule RuleOf(const QString& movType);

// The checks of a typed line: empty when it may be saved; which says the field to focus
// ("QTY" or "PRICE").
QString LineRefusal(const QString& movType, double qty, double price, QString* which);

// ---- set books ----
// One line of an expansion, before the book view filled it.
struct SetLine {
    QString gub; // "M" the set, "D" a component
    QString goodCode;
    double qty = 0;
};
// The dialog's answer "set code ^ work kind ^ copies"; copies must be a whole number.
struct SetAnswer {
    QString setCode;
    QString work; // "1" assembling, "2" taking apart
    qint64 copies = 0;
};
// Throws std::invalid_argument when the copies are not a whole number.
SetAnswer ParseSetAnswer(const QString& answer);
SqlRequest SetLinesSql(const QString& pubCode, const SetAnswer& answer);
std::vector<SetLine> ReadSetLines(const QString& pubCode, const SetAnswer& answer);
// The book of a set line: the price variant with the most good stock, the dearer one on a tie.
SqlRequest SetBookSql(const QString& grpCode, const QString& pubCode, const QString& goodCode);
struct SetBook {
    QString goodCode, barCode, bookName, relLoc; // all empty when the view does not list the book
    double price = 0;
};
SetBook ReadSetBook(const QString& grpCode, const QString& pubCode, const QString& goodCode);

// ---- the disposal work order ----
struct DisposalRow {
    QString releLoc, keepLoc, bookName, stName, chkNum, chkStqty;
    double qty = 0, price = 0;
};
SqlRequest DisposalRowsSql(const QString& headerId);
std::vector<DisposalRow> ReadDisposalRows(const QString& headerId);

} // namespace dx::transfer
