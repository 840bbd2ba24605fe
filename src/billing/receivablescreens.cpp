/*
 * Implements one list screen and one entry dialog, both steered by the EntryKind given to their
 * constructors; the small subclasses only choose the kind and the object name. The list passes its
 * criteria to SearchSql, opens the dialog of its kind and turns a delete into a cancel. In the
 * dialog, LoadSql splits the share key and keeps the publisher, and for notes the partner, in
 * v_pub_code and v_cust_code; defaults, lookups and saving read them, so it must run before those.
 * BeforePost completes the row, and both AfterWrite and the list's DeleteRow end in
 * AfterEntryWritten.
 */
#include "billing/receivablescreens.h"

#include "bases/pattern/patternservices.h"
#include "core/commontexts.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;
namespace rt = receivables::texts;
using receivables::Kind;

namespace {

// The editor starts on Qt's default date, so the caller must set one: the list does so in its
// constructor, the dialog only in PrepareEditors.
QDateEdit* dayEdit(QWidget* parent, const char* name) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// Keys and bound dates are eight digits without dashes, so an editor's displayed text will not do.
// An invalid date gives an empty string.
QString ymd(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// A null field comes back as an empty string, so callers cannot tell null from blank.
QString value(const PatternDataset& d, const QString& field) {
    return d.value(field).toString();
}

} // namespace

// ---- list --------------------------------------------------------------------------------------

TEntryList::TEntryList(const receivables::EntryKind& k, QWidget* parent) : TListScreen(parent), kind(k) {
    setWindowTitle(kind.listCaption);
    // SearchSql filters on exactly one PUB_CODE, so a search without a publisher has no meaning
    // here.
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = rt::choosePublisher;
    options.deleteKey = true;

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    dtm_fdate = dayEdit(pnl_view, "dtm_fdate");
    dtm_tdate = dayEdit(pnl_view, "dtm_tdate");
    // The period starts on the server's today, never the workstation's.
    const QDate today = ServerDay();
    dtm_fdate->setDate(today);
    dtm_tdate->setDate(today);
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(rt::partnerLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(rt::periodLabel, pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addStretch();
}

// Assigns the whole request, so whatever sql held before the call is dropped.
void TEntryList::BuildSearch(mw::SqlRequest& sql) {
    sql = receivables::SearchSql(kind, v_pub_code(), edt_cust_name->text(), dtm_fdate->date(), dtm_tdate->date());
}

QList<ListColumn> TEntryList::Columns() const {
    return receivables::ListColumns(kind);
}

// DeleteRow reads the key values by position in this order, so the two must change together.
QStringList TEntryList::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), kind.dateField, kind.numField};
}

// Leaves out the publisher: date and number are the first two parts of what TEntryDialog::SavedKey
// returns, in the same order.
QStringList TEntryList::LocateFields() const {
    return {kind.dateField, kind.numField};
}

QString TEntryList::DeleteTable() const {
    return kind.table;
}

// Entries are cancelled, never deleted; a cancelled collection or adjustment of a past month
// closes the partner's month again.
void TEntryList::DeleteRow(const QString& table, const QString& keyNames, const QStringList& keyValues) {
    // CancelSql takes the table and key columns from kind, so of the arguments only the key values
    // count.
    Q_UNUSED(table);
    Q_UNUSED(keyNames);
    // value() gives an empty string for a missing position instead of failing.
    const QString pub = keyValues.value(0), date = keyValues.value(1), num = keyValues.value(2);
    // The partner is not part of the key, so it is taken from the current row, and before the
    // cancel while that row is still at hand.
    const QString cust = value(qr_main01(), QStringLiteral("CUST_CODE"));
    try {
        PatternServices().execSql(receivables::CancelSql(kind, pub, date, num));
        SaveErrYn = QStringLiteral("N");
    } catch (const std::exception& e) {
        // Returning here keeps the month from being closed again for an entry that was not
        // cancelled.
        SaveErrYn = QStringLiteral("Y");
        Inform(commontexts::dataError + FailureText(e) + u')');
        return;
    }
    // Stands outside the try and after the flag: a failed re-close leaves SaveErrYn at N, because
    // the cancel itself went through.
    receivables::AfterEntryWritten(kind, date, pub, cust);
}

// The list then shows exactly the day of the new entry.
void TEntryList::InsertSaved() {
    // Here the key starts with the date, as in 20240305^12, so token 1 is the day; in the key that
    // LoadSql receives, token 1 is the publisher.
    const QDate day = QDate::fromString(GetToken(ShareKey, 1), QStringLiteral("yyyyMMdd"));
    // A key without a readable date leaves the period as the user set it.
    if (!day.isValid()) return;
    if (dtm_tdate->date() != day) dtm_tdate->setDate(day);
    if (dtm_fdate->date() != day) dtm_fdate->setDate(day);
}

// isHidden() tells whether the panel was hidden explicitly; isVisible() would also be false while
// the screen itself is not yet shown. The cast gives both branches a common pointer type.
QWidget* TEntryList::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(edt_cust_name) : edt_pub_name->edit();
}

// True means the key is used up here; other keys, and Esc outside browsing, are reported as not
// handled.
bool TEntryList::MemberKeyDown(QKeyEvent* event) {
    // Esc while browsing: back to the partner-name filter.
    if (event->key() == Qt::Key_Escape && browsing()) {
        FocusInto(edt_cust_name);
        return true;
    }
    return false;
}

// The switch has no default, and Note leaves it for the last return, so a kind added without a
// case would open the note dialog.
TEditDialog* TEntryList::CreateDialog() {
    switch (kind.kind) {
    case Kind::Collection:
        return new TPBP0161F(this);
    case Kind::Adjustment:
        return new TPBP0171F(this);
    case Kind::Note:
        break;
    }
    return new TPBP0181F(this);
}

// The list screens' object names drop the leading T of the class, while the dialogs' names keep
// it.
TPBP0160F::TPBP0160F(QWidget* parent) : TEntryList(receivables::Collections(), parent) {
    setObjectName(QStringLiteral("PBP0160F"));
}
TPBP0170F::TPBP0170F(QWidget* parent) : TEntryList(receivables::Adjustments(), parent) {
    setObjectName(QStringLiteral("PBP0170F"));
}
TPBP0180F::TPBP0180F(QWidget* parent) : TEntryList(receivables::Notes(), parent) {
    setObjectName(QStringLiteral("PBP0180F"));
}

// ---- dialog ------------------------------------------------------------------------------------

TEntryDialog::TEntryDialog(const receivables::EntryKind& k, QWidget* owner) : TEditDialog(owner), kind(k) {
    // Editors are created with body() as parent, so Qt deletes them with the dialog. Rows appear
    // in the order of the addRow calls.
    auto* form = new QFormLayout(body());
    const bool coll = kind.kind == Kind::Collection;
    dtm_date = dayEdit(body(), coll ? "dtm_coll_date" : kind.kind == Kind::Adjustment ? "dtm_ctrl_date" : "dtm_cont_date");
    edt_cust_name = new LookupField(body());
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    cmb_gb = new QComboBox(body());
    cmb_gb->setObjectName(coll ? QStringLiteral("cmb_coll_gb")
                               : kind.kind == Kind::Adjustment ? QStringLiteral("cmb_ctrl_gb") : QStringLiteral("cmb_cont_gb"));
    // The name is the visible text and the code the item data; readers must pick the right one, as
    // SavedKey takes the text of this combo.
    for (const auto& [code, name] : receivables::CodeList(kind.gbType))
        cmb_gb->addItem(name, code);
    // Filling an empty combo selects its first item. Going back to -1 is what lets Checks notice
    // that no class was chosen.
    cmb_gb->setCurrentIndex(-1);
    form->addRow(kind.dateCaption, dtm_date);
    form->addRow(QStringLiteral("거래처명"), edt_cust_name);
    form->addRow(kind.gbCaption, cmb_gb);
    Bind(cmb_gb, kind.gbField);
    BindLookup(edt_cust_name, QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"));
    // Only collections get this combo, which is why BillFieldsFollowType tests the pointer first.
    if (coll) {
        cmb_coll_type = new QComboBox(body());
        cmb_coll_type->setObjectName(QStringLiteral("cmb_coll_type"));
        for (const auto& [code, name] : receivables::CodeList(QStringLiteral("COLL_TYPE")))
            cmb_coll_type->addItem(name, code);
        form->addRow(QStringLiteral("결재구분"), cmb_coll_type);
        Bind(cmb_coll_type, QStringLiteral("COLL_TYPE"));
        // Connected after the items are in: the first addItem already changes the index, and the
        // handler would touch bill editors that are created further down.
        connect(cmb_coll_type, &QComboBox::currentIndexChanged, this, [this] { BillFieldsFollowType(); });
    }
    if (!kind.amountField.isEmpty()) {
        edt_amt = new QLineEdit(body());
        edt_amt->setObjectName(coll ? QStringLiteral("edt_coll_amt") : QStringLiteral("edt_ctrl_amt"));
        form->addRow(coll ? QStringLiteral("수금금액") : QStringLiteral("조정금액"), edt_amt);
        BindNumber(edt_amt, kind.amountField, 0);
    }
    auto line = [this, form](const char* name, const QString& caption, const char* field) {
        auto* e = new QLineEdit(body());
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        Bind(e, QString::fromLatin1(field));
        return e;
    };
    if (coll) {
        edt_receipt_name = line("edt_receipt_name", QStringLiteral("입금자"), "RECEIPT_NAME");
        edt_note_no = line("edt_note_no", QStringLiteral("어음번호"), "NOTE_NO");
        edt_issuer = line("edt_issuer", QStringLiteral("발행인"), "ISSUER");
        edt_pay_bank = line("edt_pay_bank", QStringLiteral("지급은행"), "PAY_BANK");
        edt_issue_date = line("edt_issue_date", QStringLiteral("발행일자"), "ISSUE_DATE");
        edt_maturity_date = line("edt_maturity_date", QStringLiteral("만기일자"), "MATURITY_DATE");
        // With this mask an empty editor's text() is "--", not an empty string; the date test in
        // Checks strips the dashes for that reason.
        edt_issue_date->setInputMask(QStringLiteral("9999-99-99;_"));
        edt_maturity_date->setInputMask(QStringLiteral("9999-99-99;_"));
    }
    edt_comments = line("edt_comments", QStringLiteral("비고사항"), "COMMENTS");

    // The lambdas read v_pub_code when they run, not now: it is filled only once LoadSql has split
    // the share key.
    edt_cust_name->setLookup([this](const QString& typed) { return receivables::PartnerLookup(v_pub_code, typed); });
    edt_cust_name->setResolvers(
        [this](const QString& code) { return Trim(PatternServices().getSqlValue(receivables::PartnerNameSql(v_pub_code, code))); },
        [this](const QString& name) { return PatternServices().getSqlValue(receivables::PartnerCodeSql(v_pub_code, name)); });
    connect(edt_cust_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

// The share key is publisher^date^number, as P01^20240305^12, and a note may carry a partner as
// fourth part. Though const, this sets the two fields that the later steps depend on; for the
// other kinds the partner is cleared.
mw::SqlRequest TEntryDialog::LoadSql(const QString& shareKey) const {
    v_pub_code = GetToken(shareKey, 1);
    v_cust_code = kind.kind == Kind::Note ? GetToken(shareKey, 4) : QString();
    return receivables::LoadSql(kind, v_pub_code, GetToken(shareKey, 2), GetToken(shareKey, 3));
}

// Starts with the date, without the publisher. A note adds the class name as displayed and the
// comments, giving date^number^class^comments.
QString TEntryDialog::SavedKey() const {
    const QString key = value(qr_main01(), kind.dateField) + u'^' + value(qr_main01(), kind.numField);
    if (kind.kind != Kind::Note) return key;
    return key + u'^' + cmb_gb->currentText() + u'^' + value(qr_main01(), QStringLiteral("COMMENTS"));
}

// Type 2 is not a bill by IsBill, so a new collection opens with the bill fields disabled. An
// adjustment gets no default class, and Checks then insists on a choice.
void TEntryDialog::InsertDefaults() {
    PatternDataset& d = qr_main01();
    if (kind.kind == Kind::Collection) {
        d.setValue(QStringLiteral("COLL_GB"), QStringLiteral("1"));
        d.setValue(QStringLiteral("COLL_TYPE"), QStringLiteral("2"));
    } else if (kind.kind == Kind::Note) {
        d.setValue(QStringLiteral("CONT_GB"), QStringLiteral("1"));
        if (!Trim(v_cust_code).isEmpty()) {
            // A note from a ledger belongs to the ledger's partner.
            d.setValue(QStringLiteral("CUST_CODE"), v_cust_code);
            // The name has to be set along with the code, since the partner check refuses a row in
            // which either is blank.
            d.setValue(QStringLiteral("CUST_NAME"),
                       Trim(PatternServices().getSqlValue(receivables::PartnerNameSql(v_pub_code, v_cust_code))));
        }
    }
}

void TEntryDialog::PrepareEditors() {
    // A new entry is dated today by the workstation's clock; an entry keeps its date and partner.
    dtm_date->setDate(inserting() ? QDate::currentDate()
                                  : QDate::fromString(value(qr_main01(), kind.dateField), QStringLiteral("yyyyMMdd")));
    // The date is part of the key, and BeforePost writes it only for a new entry, so a change made
    // while editing would not be stored.
    dtm_date->setEnabled(inserting());
    // A note opened with a partner in its key keeps that partner even while inserting.
    edt_cust_name->setEnabled(inserting() && (kind.kind != Kind::Note || Trim(v_cust_code).isEmpty()));
    // Called directly because the combo signals only a changed index; a row with the type already
    // selected would leave the fields as they were.
    BillFieldsFollowType();
}

// Picks an editor that can take the focus: when editing, date and partner are disabled, and so is
// the partner of a note that was opened for one.
QWidget* TEntryDialog::FirstEditor() const {
    if (!inserting()) return edt_comments;
    if (kind.kind == Kind::Note && !Trim(v_cust_code).isEmpty()) return cmb_gb;
    return edt_cust_name->edit();
}

// edt_pay_bank is not in the list, so the paying bank stays open for every type.
void TEntryDialog::BillFieldsFollowType() {
    if (!cmb_coll_type) return;
    const bool bill = receivables::IsBill(cmb_coll_type->currentData().toString());
    for (QWidget* w : {static_cast<QWidget*>(edt_note_no), static_cast<QWidget*>(edt_issuer),
                       static_cast<QWidget*>(edt_issue_date), static_cast<QWidget*>(edt_maturity_date)})
        w->setEnabled(bill);
}

// Builds the steps without running them; the lambdas read the row and editors when they are
// called. The partner step comes first for every kind.
QList<CheckStep> TEntryDialog::Checks() const {
    // Both are needed: a typed name that was not resolved has a name but no code.
    const auto noPartner = [this] { return Trim(value(qr_main01(), QStringLiteral("CUST_NAME"))).isEmpty() ||
                                           Trim(edt_cust_name->code()).isEmpty(); };
    QList<CheckStep> steps{CheckStep::Refuse(noPartner, rt::checkPartner, edt_cust_name->edit())};
    // A blank date passes, so bill dates are optional. text() returns a copy, so removing the
    // dashes leaves the editor alone: 2024-03-05 is tested as 20240305.
    const auto badDate = [](QLineEdit* e) {
        const QString t = e->text().remove(u'-').trimmed();
        return !t.isEmpty() && !IsValidYmd(t);
    };
    switch (kind.kind) {
    case Kind::Collection:
        // An empty amount converts to 0 and is refused too, while a negative one passes. The date
        // steps look only at enabled editors, so leftovers in a disabled field cannot block the
        // save.
        steps << CheckStep::Refuse([this] { return qr_main01().value(kind.amountField).toDouble() == 0; },
                                   rt::checkCollAmount, edt_amt)
              << CheckStep::Refuse([this, badDate] { return edt_issue_date->isEnabled() && badDate(edt_issue_date); },
                                   rt::checkIssueDate, edt_issue_date)
              << CheckStep::Refuse([this, badDate] { return edt_maturity_date->isEnabled() && badDate(edt_maturity_date); },
                                   rt::checkMaturityDate, edt_maturity_date);
        break;
    case Kind::Adjustment:
        steps << CheckStep::Refuse([this] { return cmb_gb->currentIndex() < 0; }, rt::chooseCtrlGb, cmb_gb)
              << CheckStep::Refuse([this] { return qr_main01().value(kind.amountField).toDouble() == 0; },
                                   rt::checkCtrlAmount, edt_amt);
        break;
    case Kind::Note:
        // A note has no amount, so its comments are what must be filled in.
        steps << CheckStep::Refuse([this] { return cmb_gb->currentIndex() < 0; }, rt::chooseContGb, cmb_gb)
              << CheckStep::Refuse([this] { return Trim(edt_comments->text()).isEmpty(); }, rt::needComments,
                                   edt_comments);
        break;
    }
    return steps;
}

void TEntryDialog::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        // One string serves both the row and the number request, so the number is drawn for the
        // very date that is stored.
        const QString date = ymd(dtm_date->date());
        d.setValue(kind.dateField, date);
        d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
        // Drawn again at every save: a number another station took meanwhile is refused by the
        // server and the next save takes the next one.
        d.setValue(kind.numField, PatternServices().getSqlValue(receivables::NextNumberSql(kind, date, v_pub_code)));
        // SearchSql and LoadSql accept only 'N', so without this value the new entry would not
        // show up in either.
        d.setValue(QStringLiteral("CANCEL_YN"), QStringLiteral("N"));
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    // Disabling an editor does not empty it. An entry changed from type 3 to type 2 would
    // otherwise keep its bill dates; the note number and issuer are left as they are.
    if (kind.kind == Kind::Collection && !receivables::IsBill(value(d, QStringLiteral("COLL_TYPE")))) {
        d.setValue(QStringLiteral("ISSUE_DATE"), QVariant());
        d.setValue(QStringLiteral("MATURITY_DATE"), QVariant());
    }
}

// Takes date and partner from the row just written, so an edited entry is judged by its stored
// date.
void TEntryDialog::AfterWrite() {
    receivables::AfterEntryWritten(kind, value(qr_main01(), kind.dateField), v_pub_code,
                                   value(qr_main01(), QStringLiteral("CUST_CODE")));
}

TPBP0161F::TPBP0161F(QWidget* owner) : TEntryDialog(receivables::Collections(), owner) {
    setObjectName(QStringLiteral("TPBP0161F"));
}
TPBP0171F::TPBP0171F(QWidget* owner) : TEntryDialog(receivables::Adjustments(), owner) {
    setObjectName(QStringLiteral("TPBP0171F"));
}
TPBP0181F::TPBP0181F(QWidget* owner) : TEntryDialog(receivables::Notes(), owner) {
    setObjectName(QStringLiteral("TPBP0181F"));
}

DX_REGISTER_SCREEN(TPBP0160F)
DX_REGISTER_SCREEN(TPBP0170F)
DX_REGISTER_SCREEN(TPBP0180F)

// The ledgers open the reconciliation dialog by its class name with ShareMode and ShareKey set;
// the argument is unused.
namespace {
// The constant exists for its initialiser, which registers the dialog during static
// initialisation. The dialog lives on the stack and is gone when the call returns, so the caller
// gets only a result code: accepted gives mrOk, anything else mrCancel.
const bool registeredNoteDialog = RegisterDialogClass(QStringLiteral("TPBP0181F"), [](QWidget* owner, const QString&) {
    TPBP0181F dialog(owner);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    return dialog.prg_run() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
});
} // namespace

} // namespace dx
