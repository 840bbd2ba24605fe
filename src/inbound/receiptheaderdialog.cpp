/*
 * Edits the header of one inbound receipt in the shared header dialog. receiptKind tells the base
 * which table, key columns and captions to use; the constructor adds and binds the kind and
 * bindery rows, and the overrides supply the bindery's name on loading, the closing rule and the
 * checks.
 */
#include "inbound/receiptheaderdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/session.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "platform/middleware/query.h"

#include <QComboBox>
#include <QLabel>

namespace dx {

using namespace pattern;
namespace t = inbound::texts;

namespace {

docbase::HeaderDialogKind receiptKind() {
    docbase::HeaderDialogKind k;
    k.kind = QStringLiteral("IB");
    k.table = QStringLiteral("PO_RCV_HDR");
    k.dateColumn = QStringLiteral("TRX_DATE");
    k.numColumn = QStringLiteral("RCV_NUM");
    k.dateObject = "edt_trx_date";
    k.dateCaption = QStringLiteral("입고일자");
    k.inGbCaption = QStringLiteral("입고창고");
    k.title = t::receiptDialog;
    k.insertCaption = t::receiptInsert;
    k.editCaption = t::receiptEdit;
    k.editable = {QStringLiteral("IN_TYPE"), QStringLiteral("BIND_CODE"), QStringLiteral("COMMENTS")};
    // The prefix B is the alias AddLoadJoins gives the bindery table; rename both or neither.
    k.joined = {QStringLiteral("B.BIND_NAME")};
    k.zeros << QStringLiteral("TOT_VAT");
    return k;
}

} // namespace

TPBP0011F::TPBP0011F(QWidget* owner) : THeaderDialog(owner, receiptKind()) {
    setObjectName(QStringLiteral("TPBP0011F"));
    cmb_in_type = AddRow(QStringLiteral("입고구분"), new QComboBox(body()));
    cmb_in_type->setObjectName(QStringLiteral("cmb_in_type"));
    edt_bind_name = AddRow(QStringLiteral("제본소"), new LookupField(body()));
    edt_bind_name->setObjectName(QStringLiteral("edt_bind_name"));
    AddNoteRow();

    if (DMF) {
        FillLookupImageCombo(QStringLiteral("IN_TYPE"), cmb_in_type);
        // Leaves a new receipt without a kind, so the first of MemberChecks catches a kind that
        // was never chosen.
        cmb_in_type->setCurrentIndex(-1);
    }
    Bind(cmb_in_type, QStringLiteral("IN_TYPE"));
    BindLookup(edt_bind_name, QStringLiteral("BIND_CODE"), QStringLiteral("BIND_NAME"));
    inbound::WireBinderyLookup(edt_bind_name);
    connect(edt_bind_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

// A left join, with the group test inside its condition, keeps a receipt that has no bindery
// loadable; its name then comes back null.
void TPBP0011F::AddLoadJoins(mw::SqlRequest& r) const {
    r.add(QStringLiteral("  LEFT JOIN DX_BIND_MST B ON B.BIND_CODE = A.BIND_CODE AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("GRP_CODE"), LoginGrpCode);
}

// For other warehouses the closing is not even looked up, as the first test already answers false.
bool TPBP0011F::DateClosedFor(const docbase::DocKey& key) const {
    // Only the good-stock warehouse is under the closing.
    return key.inGb == u"1" && docbase::DateClosed(inbound::ReceiptFamily(), key);
}

QWidget* TPBP0011F::FirstAfterPublisher() const {
    return cmb_in_type;
}

// The order matters: the kind must be chosen before its data is judged. Kind "1" with a blank
// bindery is refused, and return kinds are refused last.
QList<CheckStep> TPBP0011F::MemberChecks() const {
    return {
        CheckStep::Refuse([this] { return cmb_in_type->currentIndex() < 0; }, t::chooseInType, cmb_in_type),
        CheckStep::Refuse(
            [this] {
                return cmb_in_type->currentData().toString() == u"1" && edt_bind_name->text().trimmed().isEmpty();
            },
            t::checkBindery, edt_bind_name->edit()),
        CheckStep::Refuse([this] { return inbound::IsReturnKind(cmb_in_type->currentData().toString()); },
                          t::returnsElsewhere, cmb_in_type),
    };
}

} // namespace dx
