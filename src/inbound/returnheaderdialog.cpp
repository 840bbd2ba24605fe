/*
 * Edits the header of a single return: returnKind describes table and columns to the base, and the
 * constructor builds the editors and binds them to the record. Partner and publisher belong
 * together, so the partner's searches read the publisher's code at the moment they run, and a new
 * publisher empties the partner. Picking a partner tests whether it takes returns and proposes a
 * delivery kind. MemberChecks tests again before saving, because a name can also be typed. New
 * returns start from MemberDefaults, while MemberEditors restricts what can change on existing
 * ones.
 */
#include "inbound/returnheaderdialog.h"

#include "bases/docscreen/doclogic.h"
#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/lookupwiring.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/session.h"
#include "core/typednumber.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "platform/middleware/query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace t = inbound::texts;

namespace {

QString field(const PatternDataset& d, const char* name) {
    return d.value(QString::fromLatin1(name)).toString();
}

// A masked date keeps its hyphens in text() even when nothing was typed, so an untouched field
// reads as "--". Taking them out makes the test for empty work and leaves bare digits for
// IsValidYmd.
QString unmasked(const QLineEdit* e) {
    return QString(e->text()).remove(u'-').trimmed();
}

docbase::HeaderDialogKind returnKind() {
    docbase::HeaderDialogKind k;
    k.kind = QStringLiteral("BP");
    k.table = QStringLiteral("DX_RET_HDR");
    k.dateColumn = QStringLiteral("RET_DATE");
    k.numColumn = QStringLiteral("RET_NUM");
    k.dateObject = "edt_ret_date";
    k.dateCaption = QStringLiteral("반품일자");
    k.inGbCaption = QStringLiteral("창고구분");
    k.title = t::returnDialog;
    k.insertCaption = t::returnInsert;
    k.editCaption = t::returnEdit;
    // The partner is absent from this list, in line with MemberEditors, which closes its field
    // once the return exists.
    k.editable = {QStringLiteral("RET_TYPE"), QStringLiteral("RET_GUBUN"), QStringLiteral("RCV_DATE"),
                  QStringLiteral("INV_DATE"), QStringLiteral("LUMP"),      QStringLiteral("COMMENTS")};
    // B is the alias given to the partner table in AddLoadJoins; the two must stay in step.
    k.joined = {QStringLiteral("B.CUST_NAME")};
    k.flagsNo = {QStringLiteral("TAX_YN")};
    k.zeros << QStringLiteral("TOT_VAT");
    return k;
}

} // namespace

TPBP0081F::TPBP0081F(QWidget* owner) : THeaderDialog(owner, returnKind()) {
    setObjectName(QStringLiteral("TPBP0081F"));
    setMinimumWidth(400);
    QWidget* b = body();
    edt_cust_name = new LookupField(b);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    AddEditorRow(QStringLiteral("거래처"), edt_cust_name, 1);
    chk_unused = new QCheckBox(t::unusedPartners, b);
    chk_unused->setObjectName(QStringLiteral("chk_unused"));
    // The box is put into the grid by hand and not through AddRow, so skipRow has to account for
    // its row before the next editor is placed.
    grid()->addWidget(chk_unused, nextRow(), 2);
    skipRow();
    auto combo = [&](const char* name, const QString& caption) {
        auto* c = AddRow(caption, new QComboBox(b));
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    cmb_ret_type = combo("cmb_ret_type", QStringLiteral("반품구분"));
    cmb_ret_gubun = combo("cmb_ret_gubun", QStringLiteral("배송구분"));
    auto text = [&](const char* name, const QString& caption) {
        auto* e = AddRow(caption, new QLineEdit(b));
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt_rcv_date = text("edt_rcv_date", QStringLiteral("인수일자"));
    edt_inv_date = text("edt_inv_date", QStringLiteral("명세서일자"));
    for (QLineEdit* e : {edt_rcv_date, edt_inv_date})
        e->setInputMask(QStringLiteral("9999-99-99"));
    edt_lump = text("edt_lump", QStringLiteral("덩이수"));
    AddNoteRow();

    // Without the data module the lists stay empty but the dialog can still be built. Filled
    // combos are set back to no selection, so that MemberChecks can tell a missing choice from a
    // first entry nobody picked.
    if (DMF) {
        FillLookupImageCombo(QStringLiteral("RET_TYPE"), cmb_ret_type);
        FillLookupImageCombo(QStringLiteral("RET_GUBUN"), cmb_ret_gubun);
        cmb_ret_type->setCurrentIndex(-1);
        cmb_ret_gubun->setCurrentIndex(-1);
    }

    BindLookup(edt_cust_name, QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"));
    Bind(cmb_ret_type, QStringLiteral("RET_TYPE"));
    Bind(cmb_ret_gubun, QStringLiteral("RET_GUBUN"));
    Bind(edt_rcv_date, QStringLiteral("RCV_DATE"));
    Bind(edt_inv_date, QStringLiteral("INV_DATE"));
    BindNumber(edt_lump, QStringLiteral("LUMP"), 0);

    // A publisher typed or picked anew lets go of the partner of the one before.
    docbase::WirePublisherLookup(edt_pub_name, [this] { edt_cust_name->setCodeAndText({}, {}); });
    connect(edt_pub_name, &LookupField::picked, this, [this] { edt_cust_name->setCodeAndText({}, {}); });
    // Publisher and check box are read when the search runs, not now, so the partners offered fit
    // the publisher shown at that time.
    edt_cust_name->setLookup([this](const QString& typed) {
        return inbound::ReturnPartnerRequest(edt_pub_name->code(), chk_unused->isChecked(), typed);
    });
    // The first resolver turns a code into a name, the second an exact name into a code. Both are
    // limited to the current publisher, because a partner is identified by publisher and code
    // together, as in the join of AddLoadJoins.
    edt_cust_name->setResolvers(
        [this](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
            q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_CODE"), code);
            return docbase::Value(q);
        },
        [this](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
            q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_NAME"), name);
            return docbase::Value(q);
        });
    connect(edt_cust_name, &LookupField::picked, this, [this] { Guarded([&] { PartnerPicked(); }); });
}

// A left join, so a return whose partner record is missing still loads, just without a name. The
// leading blanks keep the clause apart from the text before it.
void TPBP0081F::AddLoadJoins(mw::SqlRequest& r) const {
    r.add(QStringLiteral("  LEFT JOIN DX_CUST_MST B ON B.CUST_CODE = A.CUST_CODE AND B.PUB_CODE = A.PUB_CODE"));
}

// Only warehouse 1 is subject to closing; for others the answer is false and the closing is not
// even looked up.
bool TPBP0081F::DateClosedFor(const docbase::DocKey& key) const {
    return key.inGb == u"1" && docbase::DateClosed(inbound::ReturnFamily(), key);
}

// The delivery kind and the statement date get no default: the first is proposed by PartnerPicked,
// the second is left to the clerk. A lump of 1 already meets the limits in MemberChecks.
void TPBP0081F::MemberDefaults(PatternDataset& d) {
    d.setValue(QStringLiteral("RET_TYPE"), QStringLiteral("1"));
    // The receipt date is the workstation's day, as the clerk sees it.
    d.setValue(QStringLiteral("RCV_DATE"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    d.setValue(QStringLiteral("LUMP"), 1);
}

// The partner can be chosen only while the return is new. The return type stays open longer, until
// COMP_YN of the loaded record is Y.
void TPBP0081F::MemberEditors() {
    edt_cust_name->setEnabled(inserting());
    chk_unused->setEnabled(inserting());
    cmb_ret_type->setEnabled(inserting() || field(qr_main01(), "COMP_YN") != u"Y");
}

QWidget* TPBP0081F::FirstAfterPublisher() const {
    return edt_cust_name->edit();
}

// Fetches three columns as one text that GetToken splits at the carets. COALESCE is needed because
// joining with a null would make the whole text null; with only OUT_TYPE filled as 2 the result is
// "^2^", and the positions still hold.
QString TPBP0081F::partnerFlags() const {
    mw::SqlRequest q(QStringLiteral("SELECT COALESCE(CUST_STATUS, '') || '^' || COALESCE(OUT_TYPE, '') || '^' ||"
                                " COALESCE(RET_REQ, '') FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    q.bind(QStringLiteral("PUB_CODE"), edt_pub_name->code()).bind(QStringLiteral("CUST_CODE"), edt_cust_name->code());
    return docbase::Value(q);
}

// A partner that takes no returns is removed again and the cursor goes back to its field, so the
// early return must come before the focus moves on. Otherwise a delivery kind is preselected if
// the combo lists it. The token positions are those of partnerFlags and differ from the ones in
// the batch screen.
void TPBP0081F::PartnerPicked() {
    const QString v = partnerFlags();
    if (inbound::PartnerRefusesReturns(GetToken(v, 1))) {
        Inform(t::partnerNoReturns);
        edt_cust_name->setCodeAndText({}, {});
        edt_cust_name->edit()->setFocus();
        return;
    }
    const int i = cmb_ret_gubun->findData(inbound::RetGubunOfPartner(GetToken(v, 2), GetToken(v, 3)));
    if (i >= 0) cmb_ret_gubun->setCurrentIndex(i);
    focusNextChild();
}

// The conditions are evaluated when a step runs, not when the list is built, so they see the
// current input. Emptiness is listed before validity, which gives a blank date the request to
// enter one and not the message about a wrong one. The partner's status is queried only for a new
// return, since the partner of an existing one is fixed.
QList<CheckStep> TPBP0081F::MemberChecks() const {
    return {
        CheckStep::Refuse([this] { return edt_cust_name->text().trimmed().isEmpty(); }, t::choosePartner,
                          edt_cust_name->edit()),
        // A partner typed by its name is held to the same bar as a picked one.
        CheckStep::Refuse([this] { return inserting() && GetToken(partnerFlags(), 1) == u"3"; },
                          t::partnerNoReturns, edt_cust_name->edit()),
        CheckStep::Refuse([this] { return cmb_ret_type->currentIndex() < 0; }, t::chooseRetType,
                          cmb_ret_type),
        CheckStep::Refuse([this] { return cmb_ret_gubun->currentIndex() < 0; }, t::chooseRetGubun,
                          cmb_ret_gubun),
        CheckStep::Refuse([this] { return unmasked(edt_rcv_date).isEmpty(); }, t::enterRcvDate, edt_rcv_date),
        CheckStep::Refuse([this] { return unmasked(edt_inv_date).isEmpty(); }, t::enterInvDate, edt_inv_date),
        CheckStep::Refuse(
            [this] {
                // Text that is not a number gives no value and is refused like one out of range. 0
                // and 101 fail, 1 and 100 pass.
                const std::optional<double> lump = ParseTypedNumber(edt_lump->text());
                return !lump || *lump <= 0 || *lump > 100;
            },
            t::checkLump, edt_lump),
        CheckStep::Refuse([this] { return !IsValidYmd(unmasked(edt_rcv_date)); }, t::checkRcvDate,
                          edt_rcv_date),
        CheckStep::Refuse([this] { return !IsValidYmd(unmasked(edt_inv_date)); }, t::checkInvDate,
                          edt_inv_date),
    };
}

} // namespace dx
