/*
 * Builds the form for one publisher record and moves its values between editors, dataset and
 * server. The constructor lays out three tables of fields and binds nearly every editor to its
 * column. The start date and the ordering-site password stay unbound: PrepareEditors fills them,
 * BeforePost writes the date back into the row, and AfterWrite sends the password separately. A
 * new record gets its code only in BeforePost, so SavedKey is meaningful for an insert from that
 * point on. Load, post and transaction are run by the base dialog.
 */
#include "masterdata/publisherdialog.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "masterdata/publishers.h"
#include "masterdialogs/addresssearch.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {

QLineEdit* textEdit(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TPAP0071F::TPAP0071F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0071F"));
    setWindowTitle(publishers::texts::dialogCaption);
    QWidget* b = body();

    // One line of the form. The position in its list becomes the grid row, so inserting an entry
    // moves the ones below it down.
    struct Row {
        const char* field;
        const char16_t* caption;
        int maxLength; // 0: a combo
    };
    const QList<Row> left = {
        {"PUB_CODE", u"코드", 6},          {"PUB_NAME", u"출판사명", 30},    {"PUB_NAME_ALT", u"표기명칭", 30},
        {"TAX_REG_NUM", u"사업자번호", 0}, {"REP_NAME", u"대표자", 20},      {"BIZ_TYPE", u"업태", 50},
        {"BIZ_CLASS", u"업종", 50},        {"TEL_NUM1", u"전화번호", 20},    {"TEL_NUM2", u"전화번호2", 20},
        {"FAX_NUM", u"FAX번호", 20},       {"ZIP_CODE", u"우편번호", 7},     {"ADDRESS1", u"주소", 60},
        {"ADDRESS2", u"", 60},             {"START_DATE", u"거래시작일", 0}, {"USE_YN", u"사용여부", 0},
        {"INTERFACE_YN", u"인터페이스", 0}, {"STORE_GB", u"창고구분", 0},    {"OLD_CODE", u"기존코드", 14},
    };
    const QList<Row> right = {
        {"EMAIL_ADDR", u"이메일주소", 50},   {"ACCOUNT_EMAIL", u"계산서이메일", 50}, {"ACCO_NUMB", u"계좌번호", 30},
        {"TEAMLEADER", u"팀장", 30},         {"TERMLEADER_HP", u"팀장연락처", 30},   {"CHARGE_NAME", u"담당자", 30},
        {"CHARGE_HP", u"담당자연락처", 30},  {"ORDER_NAME", u"주문담당", 30},       {"ORDER_HP", u"주문담당연락처", 30},
        {"INVOICE_MSG", u"송장메시지", 60},  {"ORD_ID", u"오더피아ID", 10},         {"ORD_PW", u"오더피아PW", 10},
        {"ETC", u"비 고", 240},
    };
    const QList<Row> statement = {
        {"PRT_PUB_NAME", u"출판사명", 30}, {"PRT_REG_NUM", u"사업자번호", 30}, {"PRT_REP_NAME", u"대표자명", 30},
        {"PRT_ADDRESS", u"주소", 100},     {"PRT_TEL", u"전화번호", 50},       {"PRT_FAX", u"팩스번호", 50},
    };

    auto* grid = new QGridLayout(b);
    // Creates the editors for one table, starting at grid column col. The tests on the field name
    // come before the test on maxLength, because START_DATE and TAX_REG_NUM also carry 0 there and
    // would otherwise become combos.
    auto place = [&](QWidget* parent, QGridLayout* layout, const QList<Row>& rows, int col) {
        for (int i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const QString field = QString::fromLatin1(r.field);
            QWidget* editor = nullptr;
            if (field == u"START_DATE") {
                dtm_start_date = new QDateEdit(parent);
                dtm_start_date->setObjectName(QStringLiteral("dtm_start_date"));
                dtm_start_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                dtm_start_date->setCalendarPopup(true);
                editor = dtm_start_date;
            } else if (field == u"TAX_REG_NUM") {
                auto* e = new QLineEdit(parent);
                // Each 9 stands for one digit, the hyphens are fixed, and an underscore marks a
                // position not yet filled.
                e->setInputMask(QStringLiteral("999-99-99999;_"));
                editor = e;
            } else if (r.maxLength == 0) {
                auto* combo = new QComboBox(parent);
                // Without DMF the combo stays empty. Only STORE_GB has a list of its own; the
                // remaining combos share the USE_YN list.
                if (DMF)
                    FillLookupImageCombo(field == u"STORE_GB" ? QStringLiteral("STORE_GB") : QStringLiteral("USE_YN"),
                                         combo);
                editor = combo;
            } else {
                editor = textEdit(parent, r.maxLength);
            }
            // The prefix follows the editor's class: STORE_GB becomes cmb_store_gb and PUB_NAME
            // becomes edt_pub_name.
            const QString prefix = qobject_cast<QComboBox*>(editor) ? QStringLiteral("cmb_") : QStringLiteral("edt_");
            if (editor != dtm_start_date) editor->setObjectName(prefix + field.toLower());
            // ADDRESS2 is entry 12 of the left table, so it lands in row 11, column 2, next to
            // ADDRESS1, and row 12 stays empty. It must therefore directly follow ADDRESS1 in the
            // list.
            if (field == u"ADDRESS2") {
                // Beside the address, with the search button in front of the post code.
                layout->addWidget(editor, i - 1, col + 2);
            } else {
                layout->addWidget(new QLabel(QString::fromUtf16(r.caption), parent), i, col);
                layout->addWidget(editor, i, col + 1);
            }
            if (field == u"ZIP_CODE") {
                Button1 = new QToolButton(parent);
                Button1->setObjectName(QStringLiteral("Button1"));
                Button1->setText(publishers::texts::zipButton);
                layout->addWidget(Button1, i, col + 2);
                // The post code cannot be typed; Button1Click fills it from the address search.
                editor->setEnabled(false);
            }
            // The code is assigned by the server during the save, so the user can only read it.
            if (field == u"PUB_CODE") editor->setEnabled(false);
            // The password is left unbound because the loaded row has no such column. The cast
            // holds because ORD_PW has a length above 0 and so was created as a line edit.
            if (field == u"ORD_PW") {
                edt_ord_pw = static_cast<QLineEdit*>(editor);
                edt_ord_pw->setEchoMode(QLineEdit::Password);
            } else if (field != u"START_DATE") {
                Bind(editor, field);
            }
            // The keys are upper-case column names, which is why EditorOf converts its argument
            // first.
            m_editors.insert(field, editor);
        }
    };
    place(b, grid, left, 0);
    auto* rightBox = new QWidget(b);
    auto* rightGrid = new QGridLayout(rightBox);
    rightGrid->setContentsMargins(0, 0, 0, 0);
    place(rightBox, rightGrid, right, 0);
    auto* statementBox = new QGroupBox(publishers::texts::statementHeading, rightBox);
    auto* statementGrid = new QGridLayout(statementBox);
    place(statementBox, statementGrid, statement, 0);
    // The right table has 13 entries in rows 0 to 12, so the statement box goes into row 13,
    // across all three columns.
    rightGrid->addWidget(statementBox, int(right.size()), 0, 1, 3);
    // The left table fills columns 0 to 2, so the right part starts at column 3. It spans 19 rows,
    // the 18 of the left table and the stretching row below them, so that its height does not pull
    // the left rows apart.
    grid->addWidget(rightBox, 0, 3, int(left.size()) + 1, 1, Qt::AlignTop);
    grid->setRowStretch(int(left.size()), 1);
    grid->setColumnMinimumWidth(1, 200);
    rightGrid->setColumnMinimumWidth(1, 220);
    // Button1 is created while the left table is placed, at its ZIP_CODE entry, so this has to
    // come after that call.
    connect(Button1, &QToolButton::clicked, this, &TPAP0071F::Button1Click);
}

// Returns null for a column without an editor, so callers that go through general column lists
// must test the result.
QWidget* TPAP0071F::EditorOf(const QString& field) const {
    return m_editors.value(field.toUpper());
}

void TPAP0071F::Button1Click() {
    QString zip, address;
    // A cancelled search leaves the post code and the address as they were.
    if (!AskAddress(this, &zip, &address)) return;
    static_cast<QLineEdit*>(EditorOf(QStringLiteral("ZIP_CODE")))->setText(zip);
    static_cast<QLineEdit*>(EditorOf(QStringLiteral("ADDRESS1")))->setText(address);
    // The search delivers no second address line, so the focus moves there for the user to
    // complete it.
    EditorOf(QStringLiteral("ADDRESS2"))->setFocus();
}

mw::SqlRequest TPAP0071F::LoadSql(const QString& shareKey) const {
    return publishers::LoadSql(shareKey);
}

QString TPAP0071F::InsertCaption() const {
    return publishers::texts::insertCaption;
}
QString TPAP0071F::EditCaption() const {
    return publishers::texts::editCaption;
}
QString TPAP0071F::Table() const {
    return publishers::pubTable;
}
QString TPAP0071F::KeyNames() const {
    return publishers::pubKeys;
}
// Read from the row, not from the key the dialog was opened with, so after an insert it gives the
// newly allocated code.
QString TPAP0071F::SavedKey() const {
    return qr_main01().value(QStringLiteral("PUB_CODE")).toString();
}

void TPAP0071F::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("USE_YN"), QStringLiteral("Y"));
    qr_main01().setValue(QStringLiteral("INTERFACE_YN"), QStringLiteral("N"));
}

void TPAP0071F::PrepareEditors() {
    // The column holds the date as eight digits: 20240305 is read as 5 March 2024, and text that
    // does not fit the pattern gives an invalid date.
    const QDate stored = QDate::fromString(qr_main01().value(QStringLiteral("START_DATE")).toString(),
                                           QStringLiteral("yyyyMMdd"));
    // A row without a valid first trading day shows today, which the save then writes.
    dtm_start_date->setDate(!inserting() && stored.isValid() ? stored : QDate::currentDate());
    // Cleared first so that an insert or a failed read compares against an empty password and not
    // against one from an earlier record.
    m_storedPassword.clear();
    if (!inserting()) {
        // Users the server does not let read it see an empty field; it stays as stored unless typed.
        try {
            m_storedPassword = PatternServices().getSqlValue(
                publishers::OrderPasswordSql(qr_main01().value(QStringLiteral("PUB_CODE")).toString()));
        } catch (const std::exception&) {
        }
    }
    edt_ord_pw->setText(m_storedPassword);
    const bool staff = LoginDistYn == u"Y";
    // Some of these columns, such as GRP_CODE and BATCH_YN, have no editor, hence the null test.
    // Disabling editors would not cover them, so for other users each column is tagged in the
    // dataset too.
    for (const QString& f : publishers::StaffOnlyFields()) {
        if (QWidget* w = EditorOf(f)) w->setEnabled(staff);
        if (!staff) qr_main01().setFieldTag(f, 1);
    }
}

QWidget* TPAP0071F::FirstEditor() const {
    // PUB_CODE is disabled, so a new record starts at the name instead.
    return EditorOf(inserting() ? QStringLiteral("PUB_NAME") : QStringLiteral("ETC"));
}

QList<CheckStep> TPAP0071F::Checks() const {
    QList<CheckStep> steps;
    // The steps keep the order of RequiredFields. Each one reads the row when the check runs, not
    // when the list is built, so it sees what the user has entered by then.
    for (const publishers::Required& r : publishers::RequiredFields())
        steps << CheckStep::Refuse(
            [this, field = r.field] {
                return publishers::IsMissing(field, qr_main01().value(field).toString());
            },
            r.message, EditorOf(r.field));
    return steps;
}

void TPAP0071F::BeforePost() {
    PatternDataset& d = qr_main01();
    // The code is fetched here and not when the dialog opens, because the allocation locks the
    // group until the transaction ends. DIST_YN is set to N because the publishers list selects
    // only such rows.
    if (inserting()) {
        // A retried insert allocates again: the code of the failed attempt may be taken meanwhile.
        d.setValue(QStringLiteral("PUB_CODE"), PatternServices().getSqlValue(publishers::NewCodeSql(LoginGrpCode)));
        d.setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
        d.setValue(QStringLiteral("DIST_YN"), QStringLiteral("N"));
    }
    // The modifier is stamped on every save, inserts included. The list joins MOD_EMP to the user
    // names and would not show a row without a match.
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    d.setValue(QStringLiteral("START_DATE"), dtm_start_date->date().toString(QStringLiteral("yyyyMMdd")));
}

void TPAP0071F::AfterWrite() {
    // Clearing a password that had been shown counts as a change and writes an empty one, whereas
    // leaving the field empty on a new record writes nothing.
    if (edt_ord_pw->text() == m_storedPassword) return;
    // By now the row has been written and SavedKey holds its code, so the same call serves new and
    // existing publishers.
    PatternServices().execSql(publishers::SetOrderPasswordSql(SavedKey(), edt_ord_pw->text()));
}

} // namespace dx
