/*
 * Edits one menu entry, for either the desktop or the mobile menu table, with one dialog class.
 * The flag m_mobile, fixed at construction, decides the editors, the table, the SQL and the
 * defaults. ShareKey carries the menu tag, the menu group and a level, in that order: loading uses
 * the first, a new entry takes its group from the second and derives its own level from the third.
 * The editors are bound to qr_main01, which the checks and BeforePost read and correct.
 */
#include "admin/menudialogs.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace dx {

using namespace pattern;

namespace {

// Class names are stored in capitals, whatever is typed.
QLineEdit* capitalsEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Setting the text inside the handler does not call it again, as textEdited reports only the
    // user's own editing. The cursor is put back because setText moves it to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const int at = e->cursorPosition();
        e->setText(text.toUpper());
        e->setCursorPosition(at);
    });
    return e;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* codeCombo(QWidget* parent, const char* name, const QString& type) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Without DMF the combo is created all the same but has no entries, so the form keeps its
    // layout.
    if (DMF) FillLookupImageCombo(type, c);
    return c;
}

} // namespace

// Builds the shared editors first and then those of one variant only. Code that touches
// chk_mdif_usyn, or the mobile editors such as cmb_orient, must test m_mobile first, because the
// other variant does not create them.
TMenuDialog::TMenuDialog(bool mobile, QWidget* owner) : TEditDialog(owner), m_mobile(mobile) {
    auto* form = new QFormLayout(body());
    edt_menu_grp = new QLineEdit(body());
    edt_menu_grp->setObjectName(QStringLiteral("edt_menu_grp"));
    edt_menu_grp->setReadOnly(true);
    edt_menu_name = new QLineEdit(body());
    edt_menu_name->setObjectName(QStringLiteral("edt_menu_name"));
    edt_menu_class = capitalsEdit(body(), "edt_menu_class");
    edt_menu_sort = new QSpinBox(body());
    edt_menu_sort->setObjectName(QStringLiteral("edt_menu_sort"));
    // 0 can be entered here but is refused by Checks, so the usable range is 1 to 9999.
    edt_menu_sort->setRange(0, 9999);
    chk_exec_usyn = check(body(), "chk_exec_usyn", QStringLiteral("실행여부"));
    form->addRow(QStringLiteral("메뉴그룹"), edt_menu_grp);
    form->addRow(QStringLiteral("메뉴명"), edt_menu_name);
    form->addRow(QStringLiteral("CLASS명"), edt_menu_class);
    form->addRow(QStringLiteral("정렬순서"), edt_menu_sort);
    form->addRow(QString(), chk_exec_usyn);
    Bind(edt_menu_grp, QStringLiteral("MENU_GRP"));
    Bind(edt_menu_name, QStringLiteral("MENU_NAME"));
    Bind(edt_menu_class, QStringLiteral("MENU_CLASS"));
    Bind(edt_menu_sort, QStringLiteral("MENU_SORT"));
    Bind(chk_exec_usyn, QStringLiteral("EXEC_USYN"));
    if (!mobile) {
        chk_mdif_usyn = check(body(), "chk_mdif_usyn", QStringLiteral("MDI구분"));
        form->addRow(QString(), chk_mdif_usyn);
        Bind(chk_mdif_usyn, QStringLiteral("MDIF_USYN"));
    } else {
        chk_ctl_key = check(body(), "chk_ctl_key", QStringLiteral("키보드제어"));
        cmb_orient = codeCombo(body(), "cmb_orient", QStringLiteral("ORIENT"));
        // The code type is STYLE while the bound field is STYLES; the two names are not
        // interchangeable.
        cmb_styles = codeCombo(body(), "cmb_styles", QStringLiteral("STYLE"));
        cmb_title = codeCombo(body(), "cmb_title", QStringLiteral("TITLE"));
        edt_mmenu_class = capitalsEdit(body(), "edt_mmenu_class");
        chk_muse_yn = check(body(), "chk_muse_yn", QStringLiteral("실행여부(웹)"));
        form->addRow(QString(), chk_ctl_key);
        form->addRow(QStringLiteral("화면구분"), cmb_orient);
        form->addRow(QStringLiteral("스타일"), cmb_styles);
        form->addRow(QStringLiteral("타이틀위치"), cmb_title);
        form->addRow(QStringLiteral("CLASS명(웹)"), edt_mmenu_class);
        form->addRow(QString(), chk_muse_yn);
        Bind(chk_ctl_key, QStringLiteral("CTL_KEY"));
        Bind(cmb_orient, QStringLiteral("ORIENT"));
        Bind(cmb_styles, QStringLiteral("STYLES"));
        Bind(cmb_title, QStringLiteral("TITLE"));
        Bind(edt_mmenu_class, QStringLiteral("MMENU_CLASS"));
        Bind(chk_muse_yn, QStringLiteral("MUSE_YN"));
    }
    setWindowTitle(admin::texts::menuInsertCaption);
}

mw::SqlRequest TMenuDialog::LoadSql(const QString& shareKey) const {
    return admin::MenuRowSql(m_mobile, GetToken(shareKey, 1));
}
QString TMenuDialog::InsertCaption() const {
    return admin::texts::menuInsertCaption;
}
QString TMenuDialog::EditCaption() const {
    return admin::texts::menuEditCaption;
}
QString TMenuDialog::Table() const {
    return m_mobile ? QStringLiteral("MOBILE_MENU_MST") : QStringLiteral("DX_MENU_MST");
}
QString TMenuDialog::KeyNames() const {
    return QStringLiteral("MENU_TAG");
}
// The group is added to the key although KeyNames has the tag alone. The order is that of
// ShareKey, so token 1 of a saved key can go straight into LoadSql.
QString TMenuDialog::SavedKey() const {
    return qr_main01().value(QStringLiteral("MENU_TAG")).toString() + u'^' +
           qr_main01().value(QStringLiteral("MENU_GRP")).toString();
}

// A new desktop entry starts as not executable and can be saved without a class name. A mobile
// entry starts as executable, so Checks asks for a class unless the user clears the box.
void TMenuDialog::InsertDefaults() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("MENU_GRP"), GetToken(ShareKey, 2));
    if (m_mobile) {
        d.setValue(QStringLiteral("EXEC_USYN"), QStringLiteral("Y"));
        d.setValue(QStringLiteral("ORIENT"), QStringLiteral("P"));
        d.setValue(QStringLiteral("MUSE_YN"), QStringLiteral("N"));
    } else {
        d.setValue(QStringLiteral("EXEC_USYN"), QStringLiteral("N"));
        d.setValue(QStringLiteral("MDIF_USYN"), QStringLiteral("N"));
    }
}

QWidget* TMenuDialog::FirstEditor() const {
    return edt_menu_name;
}

QList<CheckStep> TMenuDialog::Checks() const {
    // Reads a field trimmed. The steps below hold their own copy of this lambda, so they still
    // work after Checks has returned.
    auto field = [this](const char* name) { return qr_main01().value(QString::fromLatin1(name)).toString().trimmed(); };
    QList<CheckStep> steps;
    steps << CheckStep::Refuse([field] { return field("EXEC_USYN") == u"Y" && field("MENU_CLASS").isEmpty(); },
                               admin::texts::needClass, edt_menu_class);
    steps << CheckStep::Refuse([field] { return field("MENU_NAME").isEmpty(); }, admin::texts::checkMenuName,
                               edt_menu_name);
    // A sort order that is null or not a number also converts to 0 and is refused.
    steps << CheckStep::Refuse([this] { return qr_main01().value(QStringLiteral("MENU_SORT")).toInt() == 0; },
                               admin::texts::checkSort, edt_menu_sort);
    if (!m_mobile)
        steps << CheckStep::Refuse(
            [this, field] {
                // A new entry has no tag yet and so no children to look for. On edit the database
                // is asked only when the entry is marked executable: an entry with two children
                // cannot be made executable, but its name can be changed while the box stays
                // clear.
                if (inserting() || field("EXEC_USYN") != u"Y") return false;
                return PatternServices().getSqlValue(admin::MenuHasChildrenSql(field("MENU_TAG"))).toInt() > 0;
            },
            admin::texts::hasChildren, chk_exec_usyn);
    return steps;
}

// Puts the row in its final form before posting. An entry that is not executable loses its class
// name: with EXEC_USYN at N, a class typed earlier is stored as null.
void TMenuDialog::BeforePost() {
    PatternDataset& d = qr_main01();
    if (d.value(QStringLiteral("EXEC_USYN")).toString() != u"Y") d.setValue(QStringLiteral("MENU_CLASS"), QVariant());
    if (inserting()) {
        // Token 3 is the level from which ChildLevel derives that of the new entry. The tag is
        // requested for this new level, so the level has to be worked out first.
        const QString level = admin::ChildLevel(GetToken(ShareKey, 3));
        const QString tag = PatternServices().getSqlValue(admin::NewMenuTagSql(m_mobile, level));
        // The tag is the row's key, so an empty answer stops the save with an exception before any
        // of the key fields below are set.
        if (tag.isEmpty()) throw mw::DxError(admin::texts::noMenuTag);
        d.setValue(QStringLiteral("MENU_LEVL"), level);
        d.setValue(QStringLiteral("MENU_TAG"), tag);
        // Set again from ShareKey, so the stored group is the one the dialog was opened for,
        // whatever the dataset holds by now.
        d.setValue(QStringLiteral("MENU_GRP"), GetToken(ShareKey, 2));
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    // Outside the branch, so new and edited entries both record the user; CRE_EMP is left alone on
    // edit.
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

} // namespace dx
