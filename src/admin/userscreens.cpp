/*
 * Lists a publisher's users and edits one of them in a dialog. The two screens are joined by a
 * caret-separated key: the first part is the user ID, from which the dialog loads its row, and the
 * second is the publisher, which a new user is given. Edits collect in the dialog's dataset
 * through the bound editors, pass the checks and go to SaveUser; the password alone is taken
 * straight from its editor. The login globals decide which columns, editors and publishers the
 * acting user sees.
 */
#include "admin/userscreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "admin/groupscreens.h"
#include "admin/users.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;

TPAP0050F::TPAP0050F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0050F"));
    setWindowTitle(admin::texts::userCaption);
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = commontexts::choosePublisherPlain;
    options.gridNeedsSearch = true;
    options.escapeKey = true;
    options.doubleClickEdits = true;
    // Neither deletion nor printing is offered; a user who leaves is given a leaving date in the
    // dialog instead.
    btn_del->setVisible(false);
    btn_print->setVisible(false);

    edt_hname = new QLineEdit(pnl_view);
    edt_hname->setObjectName(QStringLiteral("edt_hname"));
    cb_gub = new QComboBox(pnl_view);
    cb_gub->setObjectName(QStringLiteral("cb_gub"));
    // The search passes the item's data, not its caption, to UserListSql. Captions can be reworded
    // freely, but the codes "0", "1" and "2" must stay in step with that query.
    cb_gub->addItem(admin::texts::statusAll, QStringLiteral("0"));
    cb_gub->addItem(admin::texts::statusWorking, QStringLiteral("1"));
    cb_gub->addItem(admin::texts::statusRetired, QStringLiteral("2"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QStringLiteral("이름"), pnl_view));
    c->addWidget(edt_hname);
    c->addWidget(new QLabel(QStringLiteral("구분"), pnl_view));
    c->addWidget(cb_gub);
    c->addStretch();
}

void TPAP0050F::FormShowMember() {
    // Only the firm's supervisors choose another publisher; everyone starts with their own.
    pn_pub_name->setVisible(LoginDistYn == u"Y" && LoginSupYn == u"Y");
    // Code and name come from the login, so the field is marked as validated without a lookup.
    // This also happens when the panel is hidden, because the search and InsertKey still need a
    // publisher.
    edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
    edt_pub_name->setValidated(true);
}

QWidget* TPAP0050F::FirstCriterion() const {
    return edt_hname;
}

// The criteria are read at the moment of the search. The administrator's ID and whether the acting
// user is an administrator go along, so the statement can depend on who is asking.
void TPAP0050F::BuildSearch(mw::SqlRequest& sql) {
    sql = admin::UserListSql(v_pub_code(), edt_hname->text(), cb_gub->currentData().toString(),
                             AppSettings().adminUserId, IsAdministratorUser());
}

QList<ListColumn> TPAP0050F::Columns() const {
    auto col = [](const char* field, const QString& caption, int width, bool check = false) {
        ListColumn c{QString::fromLatin1(field), caption};
        c.width = width;
        c.checkBox = check;
        if (check) c.alignment = Qt::AlignCenter;
        return c;
    };
    QList<ListColumn> columns = {col("USER_ID", QStringLiteral("사원번호"), 80),
                                 col("USER_NAME", QStringLiteral(" 이 름 "), 100),
                                 col("PUB_NAME", QStringLiteral(" 출판사"), 140),
                                 col("AUTH_NAME", QStringLiteral("권한구분"), 90),
                                 col("JOIN_DATE", QStringLiteral("입사일"), 85),
                                 col("RET_DATE", QStringLiteral("퇴사일"), 85),
                                 col("RET_YN", QStringLiteral("퇴사여부"), 60, true)};
    // These two columns appear under the same LoginDistYn test that shows the store combo in the
    // dialog.
    if (LoginDistYn == u"Y") {
        columns << col("SUP_YN", QStringLiteral("슈퍼유져"), 60, true);
        columns << col("STORE_NAME", QStringLiteral("창고구분"), 80);
    }
    columns << col("MOD_NAME", QStringLiteral("처리사원"), 80) << col("MOD_DATE", QStringLiteral("처리일자"), 130);
    // The row count sits under USER_ID, which stays first whichever optional columns were added.
    columns.first().footerCount = QStringLiteral("[ ,0 ] 건");
    return columns;
}

// The order matters: the dialog takes part 1 of its key as the user ID and part 2 as the
// publisher, and InsertKey follows the same layout.
QStringList TPAP0050F::KeyFields() const {
    return {QStringLiteral("USER_ID"), QStringLiteral("PUB_CODE")};
}

QString TPAP0050F::LocateField() const {
    return QStringLiteral("USER_ID");
}

TEditDialog* TPAP0050F::CreateDialog() {
    return new TPAP0051F(this);
}

// A new user has no ID yet, so a placeholder keeps the publisher in second place: with publisher
// "P01" the key is "XXXXX^P01", and PrepareEditors reads "P01" from it.
QString TPAP0050F::InsertKey() const {
    return QStringLiteral("XXXXX^") + v_pub_code();
}

DX_REGISTER_SCREEN(TPAP0050F)

// ---- dialog ----

TPAP0051F::TPAP0051F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("PAP0051F"));
    setWindowTitle(admin::texts::userDialogCaption);
    // Without the title bar's close button, the dialog is left through its own controls.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto* form = new QFormLayout(body());
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(body());
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt_user_id = edit("edt_user_id");
    edt_user_name = edit("edt_user_name");
    edt_pass_no = edit("edt_pass_no");
    edt_pass_no->setEchoMode(QLineEdit::Password);
    edt_pass_no->setMaxLength(15);
    cmb_auth_gub = new QComboBox(body());
    cmb_auth_gub->setObjectName(QStringLiteral("cmb_auth_gub"));
    edt_join_dt = edit("edt_join_dt");
    edt_ret_dt = edit("edt_ret_dt");
    // The mask permits digits and shows the dashes as fixed text. The row's field holds the digits
    // alone, for example "20240315", the form InsertDefaults writes.
    for (QLineEdit* d : {edt_join_dt, edt_ret_dt})
        d->setInputMask(QStringLiteral("9999-99-99;_"));
    chk_sup_yn = new QCheckBox(body());
    chk_sup_yn->setObjectName(QStringLiteral("chk_sup_yn"));
    cmb_dept_code = new QComboBox(body());
    cmb_dept_code->setObjectName(QStringLiteral("cmb_dept_code"));
    lbl_sup_yn = new QLabel(QStringLiteral("슈퍼유저"), body());
    lbl_dept_code = new QLabel(QStringLiteral("창고구분"), body());
    form->addRow(QStringLiteral("사원번호"), edt_user_id);
    form->addRow(QStringLiteral("이름"), edt_user_name);
    form->addRow(QStringLiteral("비밀번호"), edt_pass_no);
    form->addRow(QStringLiteral("권한구분"), cmb_auth_gub);
    form->addRow(QStringLiteral("입 사 일"), edt_join_dt);
    form->addRow(QStringLiteral("퇴 사 일"), edt_ret_dt);
    form->addRow(lbl_sup_yn, chk_sup_yn);
    form->addRow(lbl_dept_code, cmb_dept_code);
    // The password editor is deliberately absent from these bindings: its text never enters the
    // dataset and WriteRecord reads it directly.
    Bind(edt_user_id, QStringLiteral("USER_ID"));
    Bind(edt_user_name, QStringLiteral("USER_NAME"));
    Bind(cmb_auth_gub, QStringLiteral("AUTH_GUB"));
    Bind(edt_join_dt, QStringLiteral("JOIN_DT"));
    Bind(edt_ret_dt, QStringLiteral("RET_DT"));
    Bind(chk_sup_yn, QStringLiteral("SUP_YN"));
    Bind(cmb_dept_code, QStringLiteral("DEPT_CODE"));
    // The lookups need the data module; without it the dialog still opens, with both combos empty.
    // The authority types on offer depend on the acting user's own type.
    if (DMF) {
        FillLookupImageCombo(admin::AuthTypeFor(LoginAuthGub), cmb_auth_gub);
        FillLookupImageCombo(QStringLiteral("STORE_GB"), cmb_dept_code);
    }
    resize(388, 282);
}

mw::SqlRequest TPAP0051F::LoadSql(const QString& shareKey) const {
    return admin::UserRowSql(GetToken(shareKey, 1));
}
QString TPAP0051F::InsertCaption() const {
    return admin::texts::userInsertCaption;
}
QString TPAP0051F::EditCaption() const {
    return admin::texts::userEditCaption;
}
// Taken from the row and not from ShareKey, which for a new user holds only the placeholder.
QString TPAP0051F::SavedKey() const {
    return qr_main01().value(QStringLiteral("USER_ID")).toString();
}

// Defaults go into the dataset, so they are saved even when their editor is hidden or disabled, as
// the supervisor box is for anyone but an administrator.
void TPAP0051F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("SUP_YN"), QStringLiteral("N"));
    d.setValue(QStringLiteral("JOIN_DT"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    d.setValue(QStringLiteral("AUTH_GUB"), LoginDistYn == u"Y" ? QStringLiteral("01") : QStringLiteral("02"));
}

// Sets up what depends on the key, the mode and the acting user. Hiding an editor does not drop
// its value: WriteRecord reads the dataset, so SUP_YN and DEPT_CODE are written back as they stand
// there.
void TPAP0051F::PrepareEditors() {
    x_pub_code = GetToken(ShareKey, 2);
    edt_pass_no->clear();
    // The ID is the key of the update and the base of the login role's name, so it can be typed
    // only for a new user.
    edt_user_id->setEnabled(inserting());
    cmb_auth_gub->setEnabled(LoginSupYn == u"Y");
    const bool admin = IsAdministratorUser();
    chk_sup_yn->setVisible(admin);
    lbl_sup_yn->setVisible(admin);
    const bool staff = LoginDistYn == u"Y";
    cmb_dept_code->setVisible(staff);
    lbl_dept_code->setVisible(staff);
}

// On a change the ID editor is disabled and could not take the focus.
QWidget* TPAP0051F::FirstEditor() const {
    return inserting() ? edt_user_id : edt_user_name;
}

// The steps run after this method has returned, so each keeps its own copy of the small reader,
// which captures only the dialog and fetches the value current at that time. The order runs from
// the ID to the dates. The joining date is required, while the leaving date may be blank but must
// be a valid date once filled.
QList<CheckStep> TPAP0051F::Checks() const {
    auto field = [this](const char* name) { return qr_main01().value(QString::fromLatin1(name)).toString().trimmed(); };
    return {
        CheckStep::Refuse([field] { return field("USER_ID").isEmpty(); }, admin::texts::checkUserId, edt_user_id),
        // A new user's ID is looked up before the rest of the row is looked at.
        CheckStep::Refuse(
            [this, field] {
                // The mode is tested first: on a change the user's own row would count as a
                // duplicate, and the query is not even sent.
                return inserting() &&
                       PatternServices().getSqlValue(admin::UserExistsSql(field("USER_ID"))).toInt() > 0;
            },
            admin::texts::duplicateUserId, edt_user_id),
        CheckStep::Refuse([field] { return field("USER_NAME").isEmpty(); }, admin::texts::checkUserName,
                          edt_user_name),
        // A change may leave the password as it is; a new user needs one.
        CheckStep::Refuse([this] { return inserting() && edt_pass_no->text().trimmed().isEmpty(); },
                          admin::texts::checkPassword, edt_pass_no),
        CheckStep::Refuse([field] { return field("AUTH_GUB").isEmpty(); }, admin::texts::chooseAuth, cmb_auth_gub),
        CheckStep::Refuse([field] { return !IsValidYmd(field("JOIN_DT")); }, admin::texts::checkJoinDate,
                          edt_join_dt),
        CheckStep::Refuse([field] { return !field("RET_DT").isEmpty() && !IsValidYmd(field("RET_DT")); },
                          admin::texts::checkRetDate, edt_ret_dt),
    };
}

// Replaces a plain post of the dataset, because the row and the login role's password must be
// written together by SaveUser.
void TPAP0051F::WriteRecord() {
    const PatternDataset& d = qr_main01();
    auto field = [&d](const char* name) { return d.value(QString::fromLatin1(name)).toString().trimmed(); };
    admin::UserRow user;
    user.userId = field("USER_ID");
    user.userName = field("USER_NAME");
    // A new row takes the publisher from the key, where InsertKey put it; an existing row keeps
    // its own.
    user.pubCode = inserting() ? x_pub_code : field("PUB_CODE");
    user.authGub = field("AUTH_GUB");
    user.joinDt = field("JOIN_DT");
    user.retDt = field("RET_DT");
    user.supYn = field("SUP_YN").isEmpty() ? QStringLiteral("N") : field("SUP_YN");
    user.deptCode = field("DEPT_CODE");
    try {
        admin::SaveUser(DMF->Request1, user, edt_pass_no->text(), inserting(), LoginUserId);
        // Reached only when SaveUser returned without an exception. A failure sets "Y" and is
        // shown to the user here, so it does not travel further up.
        SaveErrYn = QStringLiteral("N");
    } catch (const std::exception& e) {
        SaveErrYn = QStringLiteral("Y");
        Inform(admin::texts::writeError + FailureText(e) + u')');
    }
    // The password has done its work; it is not kept in the dialog.
    edt_pass_no->clear();
}

} // namespace dx
