/*
 * Lists the orderer codes of one publisher's partners and opens a dialog to add or change one.
 * List and dialog talk through caret-joined keys: the list passes publisher, partner, order code
 * and publisher name, and the dialog's LoadSql splits them into members that its lookups,
 * duplicate check and posting rely on. LoadSql must therefore run before those. After saving, the
 * dialog hands back partner and order code, by which the list finds the row again. The SQL itself
 * comes from the orderpia functions.
 */
#include "masterdata/orderercodescreens.h"

#include "core/caretlist.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/orderpia.h"
#include "masterdata/rategrids.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;
namespace ot = orderpia::texts;

// ---- list --------------------------------------------------------------------------------------

TPAP0140F::TPAP0140F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0140F"));
    setWindowTitle(ot::listCaption);
    options.hideCriteriaForPublisherUser = true;
    options.searchAtOnceForPublisherUser = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = ot::choosePublisher;
    options.deleteKey = true;
    options.escapeKey = true;

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_order_code = new QLineEdit(pnl_view);
    edt_order_code->setObjectName(QStringLiteral("edt_order_code"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(ot::custLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(ot::orderLabel, pnl_view));
    c->addWidget(edt_order_code);
    c->addStretch();
}

void TPAP0140F::BuildSearch(mw::SqlRequest& sql) {
    sql = orderpia::SearchSql(v_pub_code(), edt_cust_name->text(), edt_order_code->text());
}

QList<ListColumn> TPAP0140F::Columns() const {
    return orderpia::ListColumns();
}

// The order is a contract with TPAP0141F::LoadSql, which reads these values as tokens 1 to 4.
QStringList TPAP0140F::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("CUST_CODE"), QStringLiteral("ORDER_CODE"),
            QStringLiteral("PUB_NAME")};
}

// PUB_NAME is left out because it is joined in from the publisher master and is no column of the
// table deleted from.
QStringList TPAP0140F::DeleteKeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("CUST_CODE"), QStringLiteral("ORDER_CODE")};
}

// Same fields in the same order as TPAP0141F::SavedKey. The publisher is not needed, since a
// search lists the rows of one publisher only.
QStringList TPAP0140F::LocateFields() const {
    return {QStringLiteral("CUST_CODE"), QStringLiteral("ORDER_CODE")};
}

// Has the same four tokens as an edit key, with xxx in place of the partner and order code.
// Publisher 12 named Alpha gives "12^xxx^xxx^Alpha", from which the dialog takes the publisher's
// code and name.
QString TPAP0140F::InsertKey() const {
    return v_pub_code() + QStringLiteral("^xxx^xxx^") + edt_pub_name->text();
}

TEditDialog* TPAP0140F::CreateDialog() {
    return new TPAP0141F(this);
}

QString TPAP0140F::DeleteTable() const {
    return orderpia::table;
}

// isHidden reports an explicit hide even before the window is on screen, where isVisible would
// still be false for every child. With the publisher panel hidden, the partner name is the first
// field that can take the focus.
QWidget* TPAP0140F::FirstCriterion() const {
    return pn_pub_name->isHidden() ? static_cast<QWidget*>(edt_cust_name) : edt_pub_name->edit();
}

// ---- dialog ------------------------------------------------------------------------------------

TPAP0141F::TPAP0141F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0141F"));
    setWindowTitle(ot::dialogCaption);
    auto* form = new QFormLayout(body());
    edt_pub_name = new QLineEdit(body());
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    // Shown for information only: it is not bound to the dataset, and PrepareEditors fills it.
    edt_pub_name->setEnabled(false);
    edt_cust_name = new LookupField(body());
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_order_code = new QLineEdit(body());
    edt_order_code->setObjectName(QStringLiteral("edt_order_code"));
    edt_comments = new QLineEdit(body());
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    form->addRow(QStringLiteral("출판사명"), edt_pub_name);
    form->addRow(QStringLiteral("거래처명"), edt_cust_name);
    form->addRow(QStringLiteral("오더피아코드"), edt_order_code);
    form->addRow(QStringLiteral("비고사항"), edt_comments);

    BindLookup(edt_cust_name, QStringLiteral("CUST_CODE"), QStringLiteral("CUST_NAME"));
    Bind(edt_order_code, QStringLiteral("ORDER_CODE"));
    Bind(edt_comments, QStringLiteral("COMMENTS"));
    // Any partner status is accepted: the lookup lists active partners, a typed name any partner.
    edt_cust_name->setLookup([this](const QString& typed) { return rategrids::PartnerLookup(v_pub_code, typed); });
    // The lambdas read v_pub_code when they are called, not when they are set up here, because the
    // member stays empty until LoadSql has split the key. Codes and names are looked up within
    // that publisher.
    edt_cust_name->setResolvers(
        [this](const QString& code) {
            return Trim(PatternServices().getSqlValue(rategrids::PartnerNameSql(v_pub_code, code)));
        },
        [this](const QString& name) {
            return PatternServices().getSqlValue(rategrids::PartnerCodeSql(v_pub_code, name));
        });
    connect(edt_cust_name, &LookupField::picked, this, [this] { focusNextChild(); });
}

// Besides building the query this stores the key parts, which is why the members are mutable in a
// const method. For a new record the xxx tokens go into the query as they are.
mw::SqlRequest TPAP0141F::LoadSql(const QString& shareKey) const {
    v_pub_code = GetToken(shareKey, 1);
    v_cust_code = GetToken(shareKey, 2);
    v_order_code = GetToken(shareKey, 3);
    v_pub_name = GetToken(shareKey, 4);
    return orderpia::LoadSql(v_pub_code, v_cust_code, v_order_code);
}

QString TPAP0141F::InsertCaption() const {
    return ot::insertCaption;
}
QString TPAP0141F::EditCaption() const {
    return ot::editCaption;
}
QString TPAP0141F::Table() const {
    return orderpia::table;
}
QString TPAP0141F::KeyNames() const {
    return orderpia::keys;
}
// Read from the dataset rather than from v_cust_code and v_order_code, which still hold xxx after
// an insert.
QString TPAP0141F::SavedKey() const {
    return qr_main01().value(QStringLiteral("CUST_CODE")).toString() + u'^' +
           qr_main01().value(QStringLiteral("ORDER_CODE")).toString();
}
// Both names come from joins in orderpia::LoadSql and are no columns of ORDERPIA_MATCH, so they
// must not be written with the record.
QStringList TPAP0141F::DisplayOnlyFields() const {
    return {QStringLiteral("PUB_NAME"), QStringLiteral("CUST_NAME")};
}

// A new record has no loaded row to take the publisher name from, so it comes from the key.
// Partner and order code are part of the record's key and can be entered only while inserting; a
// change reaches just the note.
void TPAP0141F::PrepareEditors() {
    edt_pub_name->setText(inserting() ? v_pub_name : qr_main01().value(QStringLiteral("PUB_NAME")).toString());
    edt_cust_name->setEnabled(inserting());
    edt_order_code->setEnabled(inserting());
}

QWidget* TPAP0141F::FirstEditor() const {
    return inserting() ? static_cast<QWidget*>(edt_cust_name->edit()) : edt_comments;
}

// The partner needs both a name and a code, so a typed name that led to no code is refused. The
// order code is tested as it stands in the dataset, with blanks counting as empty.
QList<CheckStep> TPAP0141F::Checks() const {
    return {
        CheckStep::Refuse(
            [this] { return Trim(edt_cust_name->text()).isEmpty() || Trim(edt_cust_name->code()).isEmpty(); },
            ot::needPartner, edt_cust_name->edit()),
        CheckStep::Refuse([this] { return Trim(qr_main01().value(QStringLiteral("ORDER_CODE")).toString()).isEmpty(); },
                          ot::needOrderCode, edt_order_code),
    };
}

// An empty answer means the key is free and saving may go on. The order code is trimmed as
// BeforePost will store it, so " A12 " is found to clash with an existing "A12".
bool TPAP0141F::DuplicateCheck() {
    const QString found = PatternServices().getSqlValue(
        orderpia::ExistsSql(v_pub_code, qr_main01().value(QStringLiteral("CUST_CODE")).toString(),
                            Trim(qr_main01().value(QStringLiteral("ORDER_CODE")).toString())));
    if (found.isEmpty()) return true;
    Inform(ot::duplicate);
    return false;
}

// No editor supplies the publisher, so it is set here. A new record gets both CRE_EMP and MOD_EMP,
// and the list's search needs a user name for each to show the row. A change updates MOD_EMP
// alone.
void TPAP0141F::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
        // The file reader and the list's filter match the whole code.
        d.setValue(QStringLiteral("ORDER_CODE"), Trim(d.value(QStringLiteral("ORDER_CODE")).toString()));
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

DX_REGISTER_SCREEN(TPAP0140F)

} // namespace dx
