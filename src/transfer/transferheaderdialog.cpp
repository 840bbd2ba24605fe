/*
 * Extends the shared header dialog with the two choices a transfer needs, its kind and its billing
 * class. transferKind tells the base class which table, key columns and captions to use, and the
 * constructor fills both combo boxes and binds them to their columns. MemberChecks then refuses a
 * header while either has no selection. The kind is open only while a transfer is being inserted.
 */
#include "transfer/transferheaderdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "transfer/movedoc.h"
#include "transfer/transfertexts.h"

#include <QComboBox>
#include <QLineEdit>

namespace dx {

using namespace pattern;
namespace t = transfer::texts;

namespace {

docbase::HeaderDialogKind transferKind() {
    docbase::HeaderDialogKind k;
    k.kind = QStringLiteral("IG");
    k.table = QStringLiteral("DX_MOVE_HDR");
    k.dateColumn = QStringLiteral("MOV_DATE");
    k.numColumn = QStringLiteral("MOV_NUM");
    k.dateObject = "edt_mov_date";
    k.dateCaption = QStringLiteral("이관일자");
    k.inGbCaption = QStringLiteral("창고구분");
    k.title = t::dialog;
    k.insertCaption = t::dialogInsert;
    k.editCaption = t::dialogEdit;
    // For an existing transfer just these two columns may change; MemberEditors disables the kind
    // to match.
    k.editable = {QStringLiteral("BILL_YN"), QStringLiteral("COMMENTS")};
    return k;
}

} // namespace

TPBP0101F::TPBP0101F(QWidget* owner) : THeaderDialog(owner, transferKind()) {
    setObjectName(QStringLiteral("TPBP0101F"));
    resize(565, 256);
    cmb_mov_type = AddRow(QStringLiteral("이관구분"), new QComboBox(body()));
    cmb_mov_type->setObjectName(QStringLiteral("cmb_mov_type"));
    cmb_bill_yn = AddRow(QStringLiteral("청구구분"), new QComboBox(body()));
    cmb_bill_yn->setObjectName(QStringLiteral("cmb_bill_yn"));
    AddNoteRow();
    edt_comments->setMaxLength(100);

    if (DMF) {
        FillLookupImageCombo(LoginDistYn == u"Y" ? QStringLiteral("MOV_TYPE") : QStringLiteral("MOV_TYPE_P"),
                             cmb_mov_type);
        FillLookupImageCombo(QStringLiteral("BILL_YN"), cmb_bill_yn);
        // Filling a combo box can select its first item. Going back to -1 makes the user choose,
        // as MemberChecks tests for exactly that index.
        cmb_mov_type->setCurrentIndex(-1);
        cmb_bill_yn->setCurrentIndex(-1);
    }
    Bind(cmb_mov_type, QStringLiteral("MOV_TYPE"));
    Bind(cmb_bill_yn, QStringLiteral("BILL_YN"));

    // The user's choice of a kind sets the billing class, which stays free afterwards; loading
    // a transfer changes nothing.
    connect(cmb_mov_type, &QComboBox::activated, this, [this] {
        // Qt sends activated for a choice by the user, not for setCurrentIndex, so loaded values
        // do not come through here. If the rule's class is not in the list, findData gives -1 and
        // the present choice stays.
        const int i = cmb_bill_yn->findData(transfer::RuleOf(cmb_mov_type->currentData().toString()).billYn);
        if (i >= 0) cmb_bill_yn->setCurrentIndex(i);
    });
}

bool TPBP0101F::DateClosedFor(const docbase::DocKey& key) const {
    // Transfers ask the closing check whatever their warehouse class.
    return docbase::DateClosed(transfer::TransferFamily(true), key);
}

void TPBP0101F::MemberEditors() {
    cmb_mov_type->setEnabled(inserting());
}

QWidget* TPBP0101F::FirstAfterPublisher() const {
    return cmb_mov_type;
}

QList<CheckStep> TPBP0101F::MemberChecks() const {
    return {
        CheckStep::Refuse([this] { return cmb_mov_type->currentIndex() < 0; }, t::chooseMovType, cmb_mov_type),
        CheckStep::Refuse([this] { return cmb_bill_yn->currentIndex() < 0; }, t::chooseBillYn, cmb_bill_yn),
    };
}

} // namespace dx
