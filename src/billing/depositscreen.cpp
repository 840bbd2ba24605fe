/*
 * Lists a login group's publisher deposits for a period and lets the user enter, change and
 * logically delete them. The list screen builds its search from the name and date criteria.
 * ShareMode and ShareKey tell the dialog what to open and must be set before prg_run(); after an
 * accepted insert ShareKey is read back as the new deposit's key. The dialog edits its qr_main01()
 * row, which Checks() tests and BeforePost() completes. Keys run "PUB_CODE^PAY_DATE^PAY_NUM"
 * throughout, so KeyFields(), SavedKey() and the token numbers must keep that order.
 */
#include "billing/depositscreen.h"

#include "billing/billingtexts.h"
#include "billing/deposits.h"
#include "billing/ratecards.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace bt = billing::texts;

namespace {

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}

// The form PAY_DATE is stored and queried in: 15 March 2024 gives "20240315", and such texts sort
// in date order.
QString ymd(const QDateEdit* e) {
    return e->date().toString(QStringLiteral("yyyyMMdd"));
}

ListColumn column(const char* field, const QString& caption, int width) {
    ListColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    return c;
}

} // namespace

TPDP0030F::TPDP0030F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PDP0030F"));
    setWindowTitle(QString::fromUtf16(bt::depositListCaption));
    options.publisherCriterion = false;
    options.escapeKey = true;
    options.deleteKey = true;
    for (QToolButton* b : {btn_post, btn_cancel, btn_print, btn_all})
        b->hide();
    // Inserts repeat and deletes are logical: this screen's own handlers take the two buttons.
    disconnect(btn_ins, &QToolButton::clicked, this, nullptr);
    // With a null slot, disconnect() drops the button's clicked connections to this object,
    // lambdas included. Both calls must therefore stay ahead of the connects below, or they would
    // cut the new handlers too.
    disconnect(btn_del, &QToolButton::clicked, this, nullptr);
    connect(btn_ins, &QToolButton::clicked, this, [this] { Guarded([this] { btn_insClick(); }); });
    connect(btn_del, &QToolButton::clicked, this, [this] { Guarded([this] { btn_delClick(); }); });

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    dtm_fdate = dateEdit(pnl_view, "dtm_fdate");
    dtm_tdate = dateEdit(pnl_view, "dtm_tdate");
    const QDate today = ServerDay();
    dtm_fdate->setDate(today);
    dtm_tdate->setDate(today);
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QString::fromUtf16(bt::publisherName), pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(QString::fromUtf16(bt::depositDate), pnl_view));
    c->addWidget(dtm_fdate);
    c->addWidget(new QLabel(QStringLiteral("~"), pnl_view));
    c->addWidget(dtm_tdate);
    c->addStretch();
}

void TPDP0030F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::DepositListSql(LoginGrpCode, ymd(dtm_fdate), ymd(dtm_tdate), edt_cust_name->text());
}

// PAY_DATE holds eight bare digits and the edit mask adds the dashes: 20240315 shows as
// 2024-03-15.
QList<ListColumn> TPDP0030F::Columns() const {
    ListColumn date = column("PAY_DATE", QStringLiteral("입금일자"), 90);
    date.editMask = QStringLiteral("9999-99-99");
    date.footerCount = QStringLiteral("[ ,0 ] 건");
    ListColumn amount = column("PAY_AMT", QStringLiteral("입금금액"), 110);
    amount.displayFormat = QStringLiteral(",0.;-,0.");
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    amount.footerSum = QStringLiteral(",0");
    return {date, column("PUB_NAME", QStringLiteral("출판사명"), 160), amount, column("COMMENTS", QStringLiteral("적요"), 260),
            column("MOD_NAME", QStringLiteral("처리사원"), 80), column("MOD_DATE", QStringLiteral("처리일자"), 140)};
}

QStringList TPDP0030F::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("PAY_DATE"), QStringLiteral("PAY_NUM")};
}

TEditDialog* TPDP0030F::CreateDialog() {
    return new TPDP0031F(this);
}

QWidget* TPDP0030F::FirstCriterion() const {
    return edt_cust_name;
}

// Repeats entry until the dialog is left without saving. Each round sets ShareMode and ShareKey
// again, since the round before left the saved deposit's key in ShareKey, and builds a fresh
// dialog so that no typed text carries over.
void TPDP0030F::btn_insClick() {
    for (;;) {
        ShareMode = QStringLiteral("I");
        ShareKey = InsertKey();
        TPDP0031F dialog(this);
        if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
        if (dialog.prg_run() != QDialog::Accepted) return;
        const QString saved = ShareKey;
        // Token 2 of the key is PAY_DATE. After "P0001^20240315^3" both criteria become
        // 2024-03-15, which narrows the period to the new deposit's day before the list is
        // reloaded; an unreadable date leaves the period alone.
        const QDate day = QDate::fromString(GetToken(saved, 2), QStringLiteral("yyyyMMdd"));
        if (day.isValid()) {
            if (ymd(dtm_tdate) != GetToken(saved, 2)) dtm_tdate->setDate(day);
            if (ymd(dtm_fdate) != GetToken(saved, 2)) dtm_fdate->setDate(day);
        }
        OpenList();
        LocateKey(KeyFields(), saved);
        UpdateButtons();
    }
}

void TPDP0030F::btn_delClick() {
    if (!HasCurrentKey()) return;
    if (!Ask(commontexts::askDelete)) return;
    PatternDataset& d = qr_main01();
    // The server is updated first: if that call throws, the row stays in the list. The key fields
    // have to be read before deleteRecord() takes the row away.
    PatternServices().execSql(billing::CancelDepositSql(d.value(QStringLiteral("PUB_CODE")).toString(),
                                                        d.value(QStringLiteral("PAY_DATE")).toString(),
                                                        d.value(QStringLiteral("PAY_NUM")).toString()));
    d.deleteRecord();
    UpdateButtons();
}

// ---- the dialog --------------------------------------------------------------------------------

TPDP0031F::TPDP0031F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPDP0031F"));
    auto* grid = new QGridLayout(body());
    // Not bound to PAY_DATE: PrepareEditors() fills this editor, and BeforePost() copies it to the
    // row on an insert.
    dtm_pay_date = dateEdit(body(), "dtm_pay_date");
    edt_pub_name = new LookupField(body());
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    // Offers publishers whose name contains the typed text, with no USE_YN test, so those no
    // longer trading can be found as well. The values in paramValues follow the order of
    // paramNames, joined by '^', and paramCount must equal their number.
    edt_pub_name->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE");
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' ORDER BY PUB_NAME");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = QString::fromUtf16(bt::publisherLookupCaption);
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    edt_pub_name->setResolvers(
        [](const QString& code) { return Trim(PatternServices().getSqlValue(billing::PublisherNameSql(LoginGrpCode, code))); },
        [](const QString& name) {
            return PatternServices().getSqlValue(billing::DepositPublisherCodeSql(LoginGrpCode, name));
        });
    connect(edt_pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
    edt_pay_amt = new QLineEdit(body());
    edt_pay_amt->setObjectName(QStringLiteral("edt_pay_amt"));
    edt_pay_amt->setAlignment(Qt::AlignRight);
    edt_comments = new QLineEdit(body());
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    int row = 0;
    for (const auto& [caption, editor] : {std::pair<const char16_t*, QWidget*>{u"입금일자", dtm_pay_date},
                                          {u"출판사명", edt_pub_name},
                                          {u"입금금액", edt_pay_amt},
                                          {u"적요사항", edt_comments}}) {
        grid->addWidget(new QLabel(QString::fromUtf16(caption), body()), row, 0);
        grid->addWidget(editor, row++, 1);
    }
    BindLookup(edt_pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    BindNumber(edt_pay_amt, QStringLiteral("PAY_AMT"), 0);
    Bind(edt_comments, QStringLiteral("COMMENTS"));
}

mw::SqlRequest TPDP0031F::LoadSql(const QString& shareKey) const {
    return billing::DepositLoadSql(shareKey);
}

QString TPDP0031F::InsertCaption() const {
    return QString::fromUtf16(bt::depositInsertCaption);
}

QString TPDP0031F::EditCaption() const {
    return QString::fromUtf16(bt::depositEditCaption);
}

// On an insert the date and the number enter the row in BeforePost(), so the key is complete no
// earlier than that.
QString TPDP0031F::SavedKey() const {
    const PatternDataset& d = qr_main01();
    return d.value(QStringLiteral("PUB_CODE")).toString() + u'^' + d.value(QStringLiteral("PAY_DATE")).toString() + u'^' +
           d.value(QStringLiteral("PAY_NUM")).toString();
}

void TPDP0031F::PrepareEditors() {
    const QDate stored = QDate::fromString(qr_main01().value(QStringLiteral("PAY_DATE")).toString(), QStringLiteral("yyyyMMdd"));
    // An edit shows the stored date; an insert, or a stored text that is no valid date, shows
    // today. On an edit this is display alone, because BeforePost() then leaves PAY_DATE
    // untouched.
    dtm_pay_date->setDate(!inserting() && stored.isValid() ? stored : QDate::currentDate());
    // The date is part of the key: a deposit keeps the date it was entered with.
    dtm_pay_date->setEnabled(inserting());
}

// An insert starts at the publisher, as the date is already filled in; an edit starts at the
// notes. The cast gives both branches the type QWidget*.
QWidget* TPDP0031F::FirstEditor() const {
    return inserting() ? static_cast<QWidget*>(edt_pub_name) : edt_comments;
}

// The conditions read the row, not the editors, and each step names the field it concerns. The
// publisher's name and code must both be present. An amount that is empty or not a number converts
// to 0 and is refused like a typed 0; a negative one passes.
QList<CheckStep> TPDP0031F::Checks() const {
    return {
        CheckStep::Refuse([this] { return Trim(qr_main01().value(QStringLiteral("PUB_NAME")).toString()).isEmpty()
                                          || Trim(qr_main01().value(QStringLiteral("PUB_CODE")).toString()).isEmpty(); },
                          commontexts::checkPublisher, edt_pub_name),
        CheckStep::Refuse([this] { return qr_main01().value(QStringLiteral("PAY_AMT")).toDouble() == 0; },
                          QString::fromUtf16(bt::checkAmount), edt_pay_amt),
        CheckStep::Refuse([this] { return Trim(qr_main01().value(QStringLiteral("COMMENTS")).toString()).isEmpty(); },
                          QString::fromUtf16(bt::checkComments), edt_comments),
    };
}

void TPDP0031F::BeforePost() {
    PatternDataset& d = qr_main01();
    // The key is made here on an insert: the date comes from the unbound editor, then the number
    // is drawn for that publisher and day, so PUB_CODE must already be in the row.
    // SaveInTransaction() keeps the draw and the insert together; apart, two users could draw the
    // same number.
    if (inserting()) {
        const QString day = ymd(dtm_pay_date);
        d.setValue(QStringLiteral("PAY_DATE"), day);
        d.setValue(QStringLiteral("PAY_NUM"),
                   PatternServices().getSqlValue(billing::NewPayNumSql(d.value(QStringLiteral("PUB_CODE")).toString(), day)));
        d.setValue(QStringLiteral("CANCEL_YN"), QStringLiteral("N"));
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

DX_REGISTER_SCREEN(TPDP0030F)

} // namespace dx
