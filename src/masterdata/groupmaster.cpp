/*
 * Turns a member description into a working list screen and edit dialog, so the group-wide masters
 * differ in data and not in code. The list runs SearchSql for the group's rows; the dialog builds
 * an editor for each field row, ties it to the dataset and loads one row through LoadSql. Both
 * keep a reference to the member, which must outlive them. Checks reads required values from the
 * dataset, and BeforePost fills in the group, the new code, the user stamps and the start date.
 * Editors are found again by field name, which is how checks, focus and the address search reach
 * them.
 */
#include "masterdata/groupmaster.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdialogs/addresssearch.h"
#include "masterdialogs/partners.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;
using groupmasters::FieldRow;

// ---- list --------------------------------------------------------------------------------------

TGroupMasterList::TGroupMasterList(QWidget* parent, const groupmasters::Member& member, const QString& className)
    : TListScreen(parent), m_member(member) {
    setObjectName(ScreenObjectName(className));
    setWindowTitle(member.listCaption);
    options.publisherCriterion = false;
    options.doubleClickEdits = member.deletes;
    options.deleteKey = member.deletes;
    options.escapeKey = true;

    edt_name = new QLineEdit(pnl_view);
    edt_name->setObjectName(QStringLiteral("edt_") + member.nameField.toLower());
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(member.nameLabel, pnl_view));
    c->addWidget(edt_name);
    c->addStretch();
}

void TGroupMasterList::FormShowMember() {
    btn_del->setVisible(m_member.deletes);
}

void TGroupMasterList::BuildSearch(mw::SqlRequest& sql) {
    // The filter text is passed on as typed; SearchSql trims it and leaves the condition out when
    // nothing remains.
    sql = groupmasters::SearchSql(m_member, LoginGrpCode, edt_name->text());
}

QList<ListColumn> TGroupMasterList::Columns() const {
    return m_member.columns;
}

QStringList TGroupMasterList::KeyFields() const {
    // The code alone is enough to open the dialog, because its LoadSql takes the group from the
    // session. The delete key has to name both columns.
    return {m_member.codeField};
}

QStringList TGroupMasterList::DeleteKeyFields() const {
    return {QStringLiteral("GRP_CODE"), m_member.codeField};
}

QString TGroupMasterList::LocateField() const {
    return m_member.codeField;
}

QString TGroupMasterList::InsertKey() const {
    return m_member.placeholder;
}

QString TGroupMasterList::DeleteTable() const {
    // A member that may not delete yields an empty table name, in step with its hidden button and
    // disabled key.
    return m_member.deletes ? m_member.table : QString();
}

QWidget* TGroupMasterList::FirstCriterion() const {
    return edt_name;
}

// ---- dialog ------------------------------------------------------------------------------------

TGroupMasterDialog::TGroupMasterDialog(QWidget* owner, const groupmasters::Member& member, const QString& className)
    : TEditDialog(owner), m_member(member) {
    setObjectName(className);
    setWindowTitle(member.dialogCaption);
    auto* grid = new QGridLayout(body());
    // More than 14 fields are split over two blocks of label, editor and zip button, in grid
    // columns 0 to 2 and 3 to 5. With 26 fields half is (26 + 1) / 2 = 13, so the fourteenth field
    // opens the right block. With 14 or fewer, half is the field count and the wrap comes after
    // the last field, where it has no effect.
    const int half = member.fields.size() > 14 ? (member.fields.size() + 1) / 2 : int(member.fields.size());
    int line = 0, col = 0;
    for (const FieldRow& r : member.fields) {
        QWidget* editor = nullptr;
        QString name = QStringLiteral("edt_") + r.field.toLower();
        switch (r.kind) {
        case FieldRow::Text:
        case FieldRow::Zip:
            editor = new QLineEdit(body());
            break;
        case FieldRow::Masked: {
            auto* e = new QLineEdit(body());
            e->setInputMask(r.arg);
            editor = e;
            break;
        }
        case FieldRow::Combo: {
            auto* combo = new QComboBox(body());
            if (DMF) FillLookupImageCombo(r.arg, combo);
            editor = combo;
            name = QStringLiteral("cmb_") + r.field.toLower();
            break;
        }
        case FieldRow::Lookup:
            // The pointer doubles as a flag: the wiring after the loop and DisplayOnlyFields act
            // on it only when a Lookup row has set it. dtm_start_date works the same way for
            // PrepareEditors and BeforePost.
            edt_puch_name = new LookupField(body());
            editor = edt_puch_name;
            name = QStringLiteral("edt_puch_name");
            break;
        case FieldRow::StartDate:
            dtm_start_date = new QDateEdit(body());
            dtm_start_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            dtm_start_date->setCalendarPopup(true);
            editor = dtm_start_date;
            name = QStringLiteral("dtm_start_date");
            break;
        }
        editor->setObjectName(name);
        editor->setEnabled(r.enabled);
        grid->addWidget(new QLabel(r.caption, body()), line, col);
        grid->addWidget(editor, line, col + 1);
        if (r.kind == FieldRow::Zip) {
            auto* button = new QToolButton(body());
            button->setText(partners::texts::zipButton);
            button->setObjectName(r.field == u"ZIP_CODE2" ? QStringLiteral("Button2") : QStringLiteral("Button1"));
            // The lambda holds its own copy of the row, so a click does not depend on the loop's
            // reference. The button stays usable when the zip editor is disabled, because
            // setEnabled was applied to the editor alone.
            connect(button, &QToolButton::clicked, this, [this, r] { AddressSearch(r); });
            grid->addWidget(button, line, col + 2);
        }
        if (++line >= half && col == 0) {
            line = 0;
            col = 3;
        }
        // The lookup is bound to two fields, the stored code and the name shown for it. The date
        // stays unbound: PrepareEditors turns the stored digits into a date and BeforePost turns
        // it back.
        if (r.kind == FieldRow::Lookup)
            BindLookup(edt_puch_name, QStringLiteral("BX_CUST"), QStringLiteral("PUCH_NAME"));
        else if (r.kind != FieldRow::StartDate)
            Bind(editor, r.field);
        m_editors.insert(r.field, editor);
    }
    if (edt_puch_name) {
        m_editors.insert(QStringLiteral("PUCH_NAME"), edt_puch_name);
        edt_puch_name->setLookup([](const QString& typed) { return partners::FirmLookup(LoginGrpCode, typed); });
        edt_puch_name->setResolvers(
            [](const QString& code) {
                return Trim(PatternServices().getSqlValue(partners::FirmNameSql(LoginGrpCode, code)));
            },
            [](const QString& name) {
                return PatternServices().getSqlValue(partners::FirmCodeSql(LoginGrpCode, name));
            });
        connect(edt_puch_name, &LookupField::picked, this, [this] { focusNextChild(); });
    }
}

void TGroupMasterDialog::AddressSearch(const FieldRow& row) {
    QString zip, address;
    if (!AskAddress(this, &zip, &address)) return;
    // The casts hold as long as a Zip row's arg names a field edited by a plain line edit, and
    // next must name a field that has an editor.
    static_cast<QLineEdit*>(EditorOf(row.field))->setText(zip);
    static_cast<QLineEdit*>(EditorOf(row.arg))->setText(address);
    EditorOf(row.next)->setFocus();
}

mw::SqlRequest TGroupMasterDialog::LoadSql(const QString& shareKey) const {
    return groupmasters::LoadSql(m_member, LoginGrpCode, shareKey);
}

QString TGroupMasterDialog::SavedKey() const {
    return qr_main01().value(m_member.codeField).toString();
}

QStringList TGroupMasterDialog::DisplayOnlyFields() const {
    if (edt_puch_name) return {QStringLiteral("PUCH_NAME")};
    return {};
}

void TGroupMasterDialog::InsertDefaults() {
    // Defaults go into the dataset and not the widgets, which also covers fields without an
    // editor, such as NEW_YN of a representative partner.
    for (const auto& [field, value] : m_member.defaults)
        qr_main01().setValue(field, value);
}

void TGroupMasterDialog::PrepareEditors() {
    if (!dtm_start_date) return;
    // A bindery without a valid first trading day shows today, which the save then writes.
    const QDate stored = QDate::fromString(qr_main01().value(QStringLiteral("START_DATE")).toString(),
                                           QStringLiteral("yyyyMMdd"));
    // An empty or impossible value parses to an invalid date: 20240305 is shown as stored, while
    // 20241301 falls back to today.
    dtm_start_date->setDate(!inserting() && stored.isValid() ? stored : QDate::currentDate());
}

QWidget* TGroupMasterDialog::FirstEditor() const {
    // A new row starts at its name, since the code is disabled and comes from the server. An
    // existing row starts at COMMENTS, so a member's field list needs a row of that name.
    return EditorOf(inserting() ? m_member.nameField : QStringLiteral("COMMENTS"));
}

QList<CheckStep> TGroupMasterDialog::Checks() const {
    QList<CheckStep> steps;
    // The field name is copied into the lambda, because the check runs after this loop has ended.
    for (const groupmasters::Required& r : m_member.required)
        steps << CheckStep::Refuse(
            [this, field = r.field] { return Trim(qr_main01().value(field).toString()).isEmpty(); }, r.message,
            EditorOf(r.field));
    return steps;
}

void TGroupMasterDialog::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        d.setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
        // A retried insert allocates again: the code of the failed attempt may be taken meanwhile.
        d.setValue(m_member.codeField, PatternServices().getSqlValue(groupmasters::NewCodeSql(m_member, LoginGrpCode)));
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    // SearchSql joins on MOD_EMP, so this stamp also decides whether the saved row appears in the
    // list.
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    if (dtm_start_date)
        d.setValue(QStringLiteral("START_DATE"), dtm_start_date->date().toString(QStringLiteral("yyyyMMdd")));
}

} // namespace dx
