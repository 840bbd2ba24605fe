/*
 * Builds the partner edit form from one table of rows and moves values between its editors and the
 * dataset row qr_main01. The constructor creates, places and binds the editors and registers them
 * by column name, and the other methods reach them through EditorOf. LoadSql takes the publisher
 * out of the share key, and the group lookup, the defaults and the code allocation all depend on
 * it. PrepareEditors then fills what binding leaves out, Checks supplies the refusals, and
 * BeforePost completes the row before it is written. The first trading date is unbound, so
 * PrepareEditors and BeforePost carry it by hand.
 */
#include "masterdialogs/partnerdialog.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdialogs/addresssearch.h"
#include "masterdialogs/partners.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShortcut>
#include <QToolButton>

namespace dx {

using namespace pattern;
namespace pt = partners::texts;

namespace {

// The C locale fixes the decimal point as "." whatever the user's system uses, which matches the
// text PrepareEditors writes into these fields. Standard notation keeps exponents from being
// typed. With decimals 0 only whole numbers can be entered. The validator belongs to the editor
// and is deleted with it.
QLineEdit* figureEdit(QWidget* parent, int decimals) {
    auto* e = new QLineEdit(parent);
    auto* v = new QDoubleValidator(-1e12, 1e12, decimals, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TPAP0081F::TPAP0081F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0081F"));
    setWindowTitle(pt::dialogCaption);
    QWidget* b = body();

    enum Kind { Text, Combo, Check, Number, Date, Masked, Lookup };
    struct Row {
        const char* field;
        const char16_t* caption;
        Kind kind;
        int size;            // text: maximum length; number: decimals
        // Masked rows use this slot too, for their input mask; the remaining kinds leave it null.
        const char* lookup;  // combo: common-code type
    };
    // The order matters: it sets the position in the grid and the order in which the editors are
    // created. ADDRESS2 must come directly after ADDRESS1, because it is placed on the line just
    // filled.
    const QList<Row> rows = {
        {"CUST_CODE", u"코드", Text, 8, nullptr},
        {"CUST_NAME", u"거래처명", Text, 40, nullptr},
        {"CUST_NAME_ALT", u"약식상호", Text, 40, nullptr},
        {"CUST_TYPE", u"업체구분", Combo, 0, "CUST_TYPE"},
        {"CUST_STATUS", u"거래상태", Combo, 0, "CUST_STATUS"},
        {"ACTIVE_FLAG", u"사용여부", Combo, 0, "YN"},
        {"TAX_REG_NUM", u"사업자번호", Masked, 0, "999-99-99999;_"},
        {"REP_NAME", u"대표자", Text, 14, nullptr},
        {"BIZ_TYPE", u"업태", Text, 20, nullptr},
        {"BIZ_CLASS", u"종목", Text, 30, nullptr},
        {"ZIP_CODE", u"우편번호", Text, 7, nullptr},
        {"ADDRESS1", u"사업장주소", Text, 100, nullptr},
        {"ADDRESS2", u"", Text, 100, nullptr},
        {"TEL_NUM1", u"전화번호", Text, 20, nullptr},
        {"TEL_NUM2", u"전화번호2", Text, 30, nullptr},
        {"FAX", u"FAX번호", Text, 20, nullptr},
        {"EMAIL", u"이메일주소", Text, 50, nullptr},
        {"START_DATE", u"거래시작일", Date, 0, nullptr},
        {"END_DATE", u"거래종료일", Masked, 0, "9999-99-99;_"},
        {"OUT_TYPE", u"배본구분", Combo, 0, "COUT_TYPE"},
        {"DIRECT_GB", u"배본구분2", Combo, 0, "DIRECT_GB"},
        {"REGION", u"지역명", Text, 20, nullptr},
        {"COURSE_NO", u"코스번호", Text, 3, nullptr},
        {"LIMIT_AMT", u"한도금액", Number, 0, nullptr},
        {"DEPOSIT_AMT", u"보증금액", Number, 0, nullptr},
        {"SUKUM_DATE", u"수금일자", Combo, 0, "CLOSE_DATE"},
        {"CLOSE_DATE", u"마감일자", Combo, 0, "CLOSE_DATE"},
        {"OUT_RATE", u"대표출고율", Number, 2, nullptr},
        {"NEW_YN", u"신간배본", Check, 0, nullptr},
        {"RET_REQ", u"반품청구", Check, 0, nullptr},
        {"CONVERT_CODE", u"변환코드", Text, 20, nullptr},
        {"OLD_CODE", u"기존코드", Text, 10, nullptr},
        {"CUST_GRP", u"거래처그룹", Lookup, 0, nullptr},
        {"BX_CUST", u"볼탄거래처", Lookup, 0, nullptr},
        {"ACCO_NUMB", u"계좌번호", Text, 30, nullptr},
        {"ZIP_CODE2", u"우편번호2", Text, 7, nullptr},
        {"ADDR2", u"인수처주소", Text, 200, nullptr},
        {"COMMENTS", u"비 고", Text, 100, nullptr},
    };
    auto* grid = new QGridLayout(b);
    const int half = 19;
    int line = 0, col = 0;
    for (const Row& r : rows) {
        const QString field = QString::fromLatin1(r.field);
        QWidget* editor = nullptr;
        QString prefix = QStringLiteral("edt_");
        switch (r.kind) {
        case Text: {
            auto* e = new QLineEdit(b);
            e->setMaxLength(r.size);
            editor = e;
            break;
        }
        case Combo: {
            auto* combo = new QComboBox(b);
            // Without DMF the combo gets no entries here, and SetEditorValue would then find no
            // match for any code.
            if (DMF) FillLookupImageCombo(QString::fromLatin1(r.lookup), combo);
            editor = combo;
            prefix = QStringLiteral("cmb_");
            break;
        }
        case Check:
            editor = new QCheckBox(pt::checkCaption, b);
            prefix = QStringLiteral("chk_");
            break;
        case Number:
            editor = figureEdit(b, r.size);
            break;
        case Date:
            // There is one member for the date editor, so the table can hold a single Date row; a
            // second would replace this pointer.
            dtm_start_date = new QDateEdit(b);
            dtm_start_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            dtm_start_date->setCalendarPopup(true);
            editor = dtm_start_date;
            prefix = QStringLiteral("dtm_");
            break;
        case Masked: {
            auto* e = new QLineEdit(b);
            // In the mask each 9 demands a digit, and the character after the semicolon is shown
            // for positions still blank.
            e->setInputMask(QString::fromLatin1(r.lookup));
            editor = e;
            break;
        }
        case Lookup: {
            auto* l = new LookupField(b);
            // Any Lookup row other than CUST_GRP lands in edt_puch_name, so a third lookup needs
            // its own member and branch here.
            if (field == u"CUST_GRP")
                edt_grp_name = l;
            else
                edt_puch_name = l;
            editor = l;
            break;
        }
        }
        // A lookup stores a code but shows a name, so it has two columns. CUST_GRP pairs with
        // GRP_NAME and its editor is called "edt_grp_name"; for other rows both names are the
        // same, as in "cmb_cust_type" for CUST_TYPE.
        const QString nameField = field == u"CUST_GRP" ? QStringLiteral("GRP_NAME")
                                  : field == u"BX_CUST" ? QStringLiteral("PUCH_NAME")
                                                        : field;
        editor->setObjectName(prefix + nameField.toLower());
        // The second address lines break the usual label and editor pair. ADDRESS2 has no label
        // and sits to the right of ADDRESS1, so the line does not advance; ADDR2 has a label and
        // spans two columns.
        if (field == u"ADDRESS2" || field == u"ADDR2") {
            if (field == u"ADDRESS2") {
                grid->addWidget(editor, line - 1, col + 2);
            } else {
                grid->addWidget(new QLabel(QString::fromUtf16(r.caption) + pt::addr2Note, b), line, col);
                grid->addWidget(editor, line, col + 1, 1, 2);
                ++line;
            }
        } else {
            QString caption = QString::fromUtf16(r.caption);
            if (field == u"CUST_NAME_ALT") caption += u'\n' + pt::nameAltNote;
            grid->addWidget(new QLabel(caption, b), line, col);
            grid->addWidget(editor, line, col + 1);
            if (field == u"ZIP_CODE" || field == u"ZIP_CODE2") {
                auto* button = new QToolButton(b);
                button->setText(field == u"ZIP_CODE" ? pt::zipButton : pt::zipButton2);
                button->setObjectName(field == u"ZIP_CODE" ? QStringLiteral("Button1") : QStringLiteral("Button2"));
                (field == u"ZIP_CODE" ? Button1 : Button2) = button;
                grid->addWidget(button, line, col + 2);
                // The post code cannot be typed while disabled. The address search fills it from
                // code, which works on a disabled editor.
                editor->setEnabled(false);
            }
            ++line;
        }
        if (line >= half && col == 0) {
            line = 0;
            col = 3;
        }
        // Nobody types the partner code: BeforePost allocates it for a new partner, and for an
        // existing one it is part of the key.
        if (field == u"CUST_CODE") editor->setEnabled(false);
        if (r.kind == Lookup)
            BindLookup(static_cast<LookupField*>(editor), field, nameField);
        else if (r.kind != Date)
            Bind(editor, field);
        // Keys are upper case, as EditorOf expects. A lookup is registered under its code column
        // and its name column, so either finds the same widget.
        m_editors.insert(field, editor);
        if (nameField != field) m_editors.insert(nameField, editor);
    }
    btn_copy = new QToolButton(ToolBar1);
    btn_copy->setObjectName(QStringLiteral("btn_copy"));
    btn_copy->setText(pt::copyButton);
    btn_copy->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn_copy->setFocusPolicy(Qt::NoFocus);
    // The cast relies on the toolbar having a box layout; position 2 puts the button after the
    // first two items.
    static_cast<QBoxLayout*>(ToolBar1->layout())->insertWidget(2, btn_copy);
    connect(btn_copy, &QToolButton::clicked, this, &TPAP0081F::CopyFromRepresentative);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut belongs to the dialog and not to the button, so disabling the button does not
    // stop the key. Hence the test.
    connect(f5, &QShortcut::activated, this, [this] {
        if (btn_copy->isEnabled()) CopyFromRepresentative();
    });
    // Both buttons and both lookup fields are created by their rows in the loop, so this wiring
    // has to stay behind it.
    connect(Button1, &QToolButton::clicked, this, &TPAP0081F::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &TPAP0081F::Button2Click);

    // Groups belong to a publisher, firms to the user's login group. The lambda reads v_pub_code
    // when the lookup opens, not now, because LoadSql sets it later.
    edt_grp_name->setLookup([this](const QString& typed) { return partners::GroupLookup(v_pub_code, typed); });
    // The first resolver turns a code into its name, the second a name into its code. The
    // edt_puch_name pair below follows the same order.
    edt_grp_name->setResolvers(
        [this](const QString& code) {
            return Trim(PatternServices().getSqlValue(partners::GroupNameSql(v_pub_code, code)));
        },
        [this](const QString& name) {
            return PatternServices().getSqlValue(partners::GroupCodeSql(v_pub_code, name));
        });
    edt_puch_name->setLookup([](const QString& typed) { return partners::FirmLookup(LoginGrpCode, typed); });
    edt_puch_name->setResolvers(
        [](const QString& code) {
            return Trim(PatternServices().getSqlValue(partners::FirmNameSql(LoginGrpCode, code)));
        },
        [](const QString& name) {
            return PatternServices().getSqlValue(partners::FirmCodeSql(LoginGrpCode, name));
        });
    for (LookupField* l : {edt_grp_name, edt_puch_name})
        connect(l, &LookupField::picked, this, [this] { focusNextChild(); });
}

// Ignores the case of the name and returns null for a column without an editor. Callers that use
// the result directly must pass a column from the constructor's table.
QWidget* TPAP0081F::EditorOf(const QString& field) const {
    return m_editors.value(field.toUpper());
}

// A cancelled search leaves the fields as they were. Otherwise the focus goes to ADDRESS2, where
// the rest of the address is typed.
void TPAP0081F::Button1Click() {
    QString zip, address;
    if (!AskAddress(this, &zip, &address)) return;
    SetEditorValue(QStringLiteral("ZIP_CODE"), zip);
    SetEditorValue(QStringLiteral("ADDRESS1"), address);
    EditorOf(QStringLiteral("ADDRESS2"))->setFocus();
}

// The receiving address has a single field, so the focus returns to the one just filled.
void TPAP0081F::Button2Click() {
    QString zip, address;
    if (!AskAddress(this, &zip, &address)) return;
    SetEditorValue(QStringLiteral("ZIP_CODE2"), zip);
    SetEditorValue(QStringLiteral("ADDR2"), address);
    EditorOf(QStringLiteral("ADDR2"))->setFocus();
}

// Shows a value in the way its editor needs, chosen by the widget's type, so that copied columns
// can be handled in one loop.
void TPAP0081F::SetEditorValue(const QString& field, const QString& value) {
    QWidget* w = EditorOf(field);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A code missing from the list gives index -1, which leaves the combo without a selection.
        combo->setCurrentIndex(combo->findData(value));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(value == u"Y");
    } else if (w == edt_puch_name) {
        // The row gives only the code, so the name is fetched for display. A blank code clears
        // both without a query.
        const QString name =
            Trim(value).isEmpty() ? QString()
                                  : Trim(PatternServices().getSqlValue(partners::FirmNameSql(LoginGrpCode, value)));
        edt_puch_name->setCodeAndText(value, name);
        edt_puch_name->setValidated(true);
    } else {
        // Not edited here: the row takes it as it is.
        qr_main01().setValue(field, value);
    }
}

// Fills a new partner from a representative one: ask for a name, pick from the matches, load that
// row and copy the columns of CopiedColumns over what the form holds. A blank answer, "X", no pick
// or no row found ends it with nothing changed. A return inside the lambda leaves only the lambda.
void TPAP0081F::CopyFromRepresentative() {
    if (!inserting()) return;
    const QString name = InputBoxEx(pt::copyCaption, pt::copyPrompt, QString(), QString());
    if (Trim(name).isEmpty() || Trim(name) == u"X") return;
    Guarded([&] {
        const QString picked = PatternServices().showFindDialog(partners::RepresentativeLookup(LoginGrpCode, name));
        if (picked.isEmpty()) return;
        std::unique_ptr<PatternDataset> source = PatternServices().newDataset();
        source->open(partners::RepresentativeSql(LoginGrpCode, GetToken(picked, 1)));
        if (source->recordCount() == 0) return;
        for (const QString& f : partners::CopiedColumns())
            SetEditorValue(f, source->value(f).toString());
    });
}

// Besides building the query, this stores the publisher and its prefix in mutable members,
// although it is const. It has to run before InsertDefaults, the group lookup or BeforePost uses
// v_pub_code. The second part of the key is the partner code.
mw::SqlRequest TPAP0081F::LoadSql(const QString& shareKey) const {
    v_pub_code = GetToken(shareKey, 1);
    v_chk_code = partners::CodePrefix(v_pub_code);
    return partners::LoadSql(v_pub_code, GetToken(shareKey, 2), LoginGrpCode);
}

QString TPAP0081F::InsertCaption() const {
    return pt::insertCaption;
}
QString TPAP0081F::EditCaption() const {
    return pt::editCaption;
}
QString TPAP0081F::Table() const {
    return partners::custTable;
}
QString TPAP0081F::KeyNames() const {
    return partners::custKeys;
}
// Read from the row and not from the key the dialog was opened with, because a new partner has its
// code only after BeforePost.
QString TPAP0081F::SavedKey() const {
    return qr_main01().value(QStringLiteral("CUST_CODE")).toString();
}
// These names only accompany the codes in CUST_GRP and BX_CUST, which are what the partner stores.
QStringList TPAP0081F::DisplayOnlyFields() const {
    return {QStringLiteral("GRP_NAME"), QStringLiteral("PUCH_NAME")};
}

void TPAP0081F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    const QList<QPair<const char*, QVariant>> defaults = {
        {"ACTIVE_FLAG", "Y"}, {"CUST_STATUS", "1"}, {"NEW_YN", "Y"},  {"DIRECT_GB", "1"},
        {"RET_REQ", "N"},     {"LIMIT_AMT", 0},     {"DEPOSIT_AMT", 0}, {"OUT_RATE", 0},
        {"PUB_CODE", v_pub_code},
    };
    // The values go into the row, not into the editors. Amounts start as 0 instead of null, so
    // PrepareEditors shows "0" for them.
    for (const auto& [field, value] : defaults)
        d.setValue(QString::fromLatin1(field), value);
}

void TPAP0081F::PrepareEditors() {
    const QDate stored = QDate::fromString(qr_main01().value(QStringLiteral("START_DATE")).toString(),
                                           QStringLiteral("yyyyMMdd"));
    // A row without a valid first trading day shows today, which the save then writes.
    dtm_start_date->setDate(!inserting() && stored.isValid() ? stored : QDate::currentDate());
    // Amounts and rates in plain decimals ("8000000", never "8e+06"), as the editors take them.
    for (const char* f : {"LIMIT_AMT", "DEPOSIT_AMT", "OUT_RATE"}) {
        const QVariant v = qr_main01().value(QString::fromLatin1(f));
        // An empty amount stays an empty field and is not turned into 0.
        if (v.isNull() || v.toString().isEmpty()) continue;
        QString text = QLocale::c().toString(v.toDouble(), 'f', 2);
        // Drops trailing zeros, then the point: "62.50" becomes "62.5" and "8000000.00" becomes
        // "8000000". The test for a point ends the loop there, so the zeros of the whole number
        // stay.
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
        static_cast<QLineEdit*>(EditorOf(QString::fromLatin1(f)))->setText(text);
    }
    const bool staff = LoginDistYn == u"Y";
    // Applies to new partners too, but the tags below are set only for existing ones, so a new row
    // still writes what it holds in these columns. Each listed column needs an editor, as the
    // result of EditorOf is not tested.
    for (const QString& f : partners::StaffOnlyFields())
        EditorOf(f)->setEnabled(staff);
    btn_copy->setEnabled(inserting());
    // What a publisher's user may not change is not written back at all.
    if (!inserting() && !staff)
        for (const QString& f : partners::StaffOnlyFields())
            qr_main01().setFieldTag(f, 1);
}

// A new partner starts at the name, since the code field before it is disabled.
QWidget* TPAP0081F::FirstEditor() const {
    return EditorOf(inserting() ? QStringLiteral("CUST_NAME") : QStringLiteral("COMMENTS"));
}

// Turns each rule into a refusal, in the order of SaveRules, with the editor to focus. The values
// are read from the row when a test runs, not when the list is built, so each test sees the row as
// it is at that moment.
QList<CheckStep> TPAP0081F::Checks() const {
    auto values = [this] {
        const PatternDataset& d = qr_main01();
        partners::Values v;
        v.name = d.value(QStringLiteral("CUST_NAME")).toString();
        v.nameAlt = d.value(QStringLiteral("CUST_NAME_ALT")).toString();
        v.status = d.value(QStringLiteral("CUST_STATUS")).toString();
        v.outType = d.value(QStringLiteral("OUT_TYPE")).toString();
        v.custType = d.value(QStringLiteral("CUST_TYPE")).toString();
        v.endDate = d.value(QStringLiteral("END_DATE")).toString();
        return v;
    };
    QList<CheckStep> steps;
    for (const partners::SaveRule& rule : partners::SaveRules())
        steps << CheckStep::Refuse([values, test = rule.applies] { return test(values()); }, rule.message,
                                   EditorOf(rule.field));
    return steps;
}

// SaveInTransaction is true for the same inserting case in which the code is allocated here. The
// creator is set once, on insert; the last editor is set on each save.
void TPAP0081F::BeforePost() {
    PatternDataset& d = qr_main01();
    if (inserting()) {
        // A retried insert allocates again: the code of the failed attempt may be taken meanwhile.
        d.setValue(QStringLiteral("CUST_CODE"), PatternServices().getSqlValue(partners::NewCodeSql(v_pub_code)));
        d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    // Replaces whatever the row held, since the date editor is not bound. A date edit cannot be
    // blank, so a date is set each time: 5 March 2024 becomes "20240305", the form PrepareEditors
    // reads back.
    d.setValue(QStringLiteral("START_DATE"), dtm_start_date->date().toString(QStringLiteral("yyyyMMdd")));
}

} // namespace dx
