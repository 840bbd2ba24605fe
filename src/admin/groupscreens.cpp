/*
 * Lists the business groups and adds or edits one of them, for the administrator alone. The list
 * screen checks the user when it is shown and either loads the list at once or closes itself. Its
 * dialog edits one row of qr_main01 through bound editors; the group code is not typed but set
 * just before a new row is posted, and SavedKey then returns it from the dataset.
 */
#include "admin/groupscreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "bases/pattern/patternservices.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;

// With no administrator set in the settings, nobody passes, not even a session whose LoginUserId
// is empty too.
bool IsAdministratorUser() {
    const QString admin = AppSettings().adminUserId;
    return !admin.isEmpty() && LoginUserId == admin;
}

TGRP0010F::TGRP0010F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("GRP0010F"));
    setWindowTitle(admin::texts::groupCaption);
    options.publisherCriterion = false;
    options.manualLink = false;
    options.ctrlEnterSearches = true;
    btn_del->setVisible(false);
    btn_excel->setVisible(false);
    criteriaLayout()->addStretch();
}

void TGRP0010F::FormShowMember() {
    // The main window gives this screen no rights pass: it opens for the administrator only.
    if (!IsAdministratorUser()) {
        Inform(admin::texts::adminOnly);
        // The close is queued, so it runs from the event loop after this method has returned and
        // not while the screen is still being shown. The return below keeps the list from being
        // loaded meanwhile.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // No search criteria exist here, so the list is opened without waiting for a click.
    btn_openClick();
}

void TGRP0010F::BuildSearch(mw::SqlRequest& sql) {
    sql = admin::GroupListSql();
}

QList<ListColumn> TGRP0010F::Columns() const {
    ListColumn code{QStringLiteral("GRP_CODE"), QStringLiteral("코드")};
    code.footerCount = QStringLiteral("[ ,0 ] 건");
    code.width = 70;
    ListColumn name{QStringLiteral("GRP_NAME"), QStringLiteral("그룹명")};
    name.width = 240;
    ListColumn active{QStringLiteral("ACTIVE_YN"), QStringLiteral("사용여부")};
    active.checkBox = true;
    active.alignment = Qt::AlignCenter;
    return {code, name, active};
}

QStringList TGRP0010F::KeyFields() const {
    return {QStringLiteral("GRP_CODE")};
}

QString TGRP0010F::LocateField() const {
    return QStringLiteral("GRP_CODE");
}

TEditDialog* TGRP0010F::CreateDialog() {
    return new TGRP0011F(this);
}

DX_REGISTER_SCREEN(TGRP0010F)

TGRP0011F::TGRP0011F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("GRP0011F"));
    setWindowTitle(admin::texts::groupDialogCaption);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto* form = new QFormLayout(body());
    edt_grp_code = new QLineEdit(body());
    edt_grp_code->setObjectName(QStringLiteral("edt_grp_code"));
    // Display only: a new group gets its code in BeforePost, and the code of an existing group is
    // its key.
    edt_grp_code->setEnabled(false);
    edt_grp_name = new QLineEdit(body());
    edt_grp_name->setObjectName(QStringLiteral("edt_grp_name"));
    chk_actvie = new QCheckBox(QStringLiteral("사용"), body());
    chk_actvie->setObjectName(QStringLiteral("chk_actvie"));
    form->addRow(QStringLiteral("그룹코드"), edt_grp_code);
    form->addRow(QStringLiteral("그룹명"), edt_grp_name);
    form->addRow(QString(), chk_actvie);
    Bind(edt_grp_code, QStringLiteral("GRP_CODE"));
    Bind(edt_grp_name, QStringLiteral("GRP_NAME"));
    Bind(chk_actvie, QStringLiteral("ACTIVE_YN"));
    resize(320, 161);
}

mw::SqlRequest TGRP0011F::LoadSql(const QString& shareKey) const {
    return admin::GroupRowSql(shareKey);
}
QString TGRP0011F::InsertCaption() const {
    return admin::texts::groupInsertCaption;
}
QString TGRP0011F::EditCaption() const {
    return admin::texts::groupEditCaption;
}
QString TGRP0011F::SavedKey() const {
    return qr_main01().value(QStringLiteral("GRP_CODE")).toString();
}

// A name made of blanks alone is refused like an empty one. The test reads the dataset at the
// moment the step runs.
QList<CheckStep> TGRP0011F::Checks() const {
    return {CheckStep::Refuse(
        [this] { return qr_main01().value(QStringLiteral("GRP_NAME")).toString().trimmed().isEmpty(); },
        admin::texts::checkGroupName, edt_grp_name)};
}

// A new row gets its code and creator here. MOD_EMP is set on both paths, so a new group starts
// with the same user as creator and last editor, and a later edit changes only MOD_EMP.
void TGRP0011F::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        // Allocated under the server's lock, inside the insert's transaction.
        d.setValue(QStringLiteral("GRP_CODE"), PatternServices().getSqlValue(admin::NewGroupCodeSql()));
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

} // namespace dx
