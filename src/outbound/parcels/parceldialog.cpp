/*
 * Builds the entry form of one parcel and carries its values between the editors and the row in
 * qr_main01(). The constructor files the column editors in m_editors under their column names and
 * binds them from there; the checks, the box total and the lookups find them again through
 * EditorOf. Lookup picks and the address search fill the editors of one customer group at a time.
 * Checks reads what the editors show, while BeforePost works on the row and adds what no editor
 * supplies: the key, the box total and the employee stamps.
 */
#include "outbound/parcels/parceldialog.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "core/typednumber.h"
#include "masterdialogs/addresssearch.h"
#include "outbound/parcels/parcels.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {
// The order matters: position i is paired with caption i of the size list in the constructor and
// with boxes[i] of the entry that is checked, so DELI_BOX1 is 대 and DELI_BOX4 is 극소.
const QStringList kBoxes = {QStringLiteral("DELI_BOX1"), QStringLiteral("DELI_BOX2"), QStringLiteral("DELI_BOX3"),
                            QStringLiteral("DELI_BOX4")};
} // namespace

TPBP0141F::TPBP0141F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPBP0141F"));
    QWidget* b = body();
    auto* outer = new QVBoxLayout(b);

    // The column name serves twice: DELI_TOTEL names the widget edt_deli_totel and is the key in
    // m_editors. Pass it in capitals, because EditorOf looks up the upper-case form.
    auto line = [this](QWidget* parent, const char* field, int maxLength) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(field).toLower());
        e->setMaxLength(maxLength);
        m_editors.insert(QString::fromLatin1(field), e);
        return e;
    };
    auto label = [](QWidget* parent, const char16_t* caption) { return new QLabel(QString::fromUtf16(caption), parent); };
    auto zipButton = [](QWidget* parent, const char* name) {
        auto* t = new QToolButton(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setText(QStringLiteral("우편번호"));
        return t;
    };

    // 보내는 고객
    auto* from = new QGroupBox(QStringLiteral("보내는 고객"), b);
    auto* fg = new QGridLayout(from);
    edt_pub_name = new LookupField(from);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_pub_name->edit()->setMaxLength(30);
    // Filed under the name column so that a refusal about this field can find its editor; the
    // binding loop below skips it.
    m_editors.insert(QStringLiteral("DELI_TONAME"), edt_pub_name->edit());
    edt_pub_name->setLookup([](const QString& typed) { return parcels::PublisherLookup(LoginGrpCode, typed); });
    fg->addWidget(label(from, u"출판사"), 0, 0);
    fg->addWidget(edt_pub_name, 0, 1, 1, 2);
    fg->addWidget(label(from, u"전화번호"), 1, 0);
    fg->addWidget(line(from, "DELI_TOTEL", 20), 1, 1, 1, 2);
    btn_pub_zip = zipButton(from, "btn_pub_zip");
    fg->addWidget(btn_pub_zip, 2, 0);
    QLineEdit* pubPost = line(from, "DELI_TOPOST", 10);
    // Closed to typing only: setText still works, so a pick or the address search can fill the
    // postcode.
    pubPost->setReadOnly(true);
    fg->addWidget(pubPost, 2, 1);
    fg->addWidget(line(from, "DELI_TOJUSO", 150), 3, 0, 1, 3);
    fg->addWidget(label(from, u"접수일자"), 4, 0);
    edt_deli_ymd = new QDateEdit(from);
    edt_deli_ymd->setObjectName(QStringLiteral("edt_deli_ymd"));
    edt_deli_ymd->setCalendarPopup(true);
    edt_deli_ymd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    fg->addWidget(edt_deli_ymd, 4, 1);
    outer->addWidget(from);

    // 받는 고객
    auto* to = new QGroupBox(QStringLiteral("받는 고객"), b);
    auto* tg = new QGridLayout(to);
    edt_cust_name = new LookupField(to);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    edt_cust_name->edit()->setMaxLength(30);
    m_editors.insert(QStringLiteral("DELI_FRNAME"), edt_cust_name->edit());
    // The publisher code is read from the row at each search, not when the dialog is built, so the
    // partner search follows the publisher picked last.
    edt_cust_name->setLookup([this](const QString& typed) {
        return parcels::PartnerLookup(qr_main01().value(QStringLiteral("DELI_TOCODE")).toString(), typed);
    });
    tg->addWidget(label(to, u"거래처"), 0, 0);
    tg->addWidget(edt_cust_name, 0, 1, 1, 2);
    tg->addWidget(label(to, u"일반전화"), 1, 0);
    tg->addWidget(line(to, "DELI_FRTEL", 40), 1, 1, 1, 2);
    tg->addWidget(label(to, u"휴 대 폰"), 2, 0);
    tg->addWidget(line(to, "DELI_TPHP", 40), 2, 1, 1, 2);
    btn_cust_zip = zipButton(to, "btn_cust_zip");
    tg->addWidget(btn_cust_zip, 3, 0);
    QLineEdit* custPost = line(to, "DELI_FRPOST", 10);
    custPost->setReadOnly(true);
    tg->addWidget(custPost, 3, 1);
    tg->addWidget(line(to, "DELI_FRJUSO", 150), 4, 0, 1, 3);
    outer->addWidget(to);

    // 택배 내용
    auto* what = new QGroupBox(QStringLiteral("택배 내용"), b);
    auto* wg = new QGridLayout(what);
    cmb_guljae = new QComboBox(what);
    cmb_guljae->setObjectName(QStringLiteral("cmb_guljae"));
    // Without DMF the combo box stays empty, but it is still filed and bound.
    if (DMF) FillLookupImageCombo(QStringLiteral("DELI_GULJAE"), cmb_guljae);
    m_editors.insert(QStringLiteral("DELI_GULJAE"), cmb_guljae);
    wg->addWidget(label(what, u"결재방법"), 0, 0);
    wg->addWidget(cmb_guljae, 0, 1, 1, 3);
    wg->addWidget(label(what, u"화물내용"), 1, 0);
    wg->addWidget(line(what, "DELI_SEND", 30), 1, 1, 1, 3);
    wg->addWidget(label(what, u"발송수량"), 2, 0);
    wg->addWidget(line(what, "DELI_RYANG", 12), 2, 1);
    const char16_t* sizes[] = {u"대", u"중", u"소", u"극소"};
    // Two sizes share a grid row, each taking a caption and a field: i = 1 lands in row 3, columns
    // 2 and 3, and i = 2 in row 4, columns 0 and 1.
    for (int i = 0; i < 4; ++i) {
        wg->addWidget(label(what, sizes[i]), 3 + i / 2, (i % 2) * 2);
        QLineEdit* box = line(what, kBoxes[i].toLatin1().constData(), 6);
        wg->addWidget(box, 3 + i / 2, (i % 2) * 2 + 1);
        // textEdited fires for typing but not for setText, so filling a box field from code does
        // not start a new sum.
        connect(box, &QLineEdit::textEdited, this, &TPBP0141F::SumBoxes);
    }
    wg->addWidget(label(what, u"덩이합계"), 5, 0);
    QLineEdit* total = line(what, "DELI_BOX", 8);
    total->setReadOnly(true);
    wg->addWidget(total, 5, 1);
    wg->addWidget(label(what, u"특기사항"), 6, 0);
    wg->addWidget(line(what, "DELI_ETC", 30), 6, 1, 1, 3);
    wg->addWidget(label(what, u"비고"), 7, 0);
    wg->addWidget(line(what, "COMMENTS", 300), 7, 1, 1, 3);
    outer->addWidget(what);

    // Runs after all editors are filed; one added to m_editors later would stay unbound. The two
    // lookup edits are left out because BindLookup ties each to a code and a name column together.
    // The number columns all come from line(), which the cast to QLineEdit relies on.
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        if (it.value() == edt_pub_name->edit() || it.value() == edt_cust_name->edit()) continue;
        if (it.key() == u"DELI_RYANG" || it.key() == u"DELI_BOX" || kBoxes.contains(it.key()))
            BindNumber(static_cast<QLineEdit*>(it.value()), it.key(), 0);
        else
            Bind(it.value(), it.key());
    }
    BindLookup(edt_pub_name, QStringLiteral("DELI_TOCODE"), QStringLiteral("DELI_TONAME"));
    BindLookup(edt_cust_name, QStringLiteral("DELI_FRCODE"), QStringLiteral("DELI_FRNAME"));

    // The column order here has to match the order of the values in the lookup's answer, since
    // TakePicked pairs them by position. The partner's list has a sixth column, the mobile number.
    connect(edt_pub_name, &LookupField::picked, this, [this] {
        TakePicked(edt_pub_name, {QStringLiteral("DELI_TOCODE"), QStringLiteral("DELI_TONAME"), QStringLiteral("DELI_TOPOST"),
                                  QStringLiteral("DELI_TOTEL"), QStringLiteral("DELI_TOJUSO")});
    });
    connect(edt_cust_name, &LookupField::picked, this, [this] {
        TakePicked(edt_cust_name, {QStringLiteral("DELI_FRCODE"), QStringLiteral("DELI_FRNAME"), QStringLiteral("DELI_FRPOST"),
                                   QStringLiteral("DELI_FRTEL"), QStringLiteral("DELI_FRJUSO"), QStringLiteral("DELI_TPHP")});
    });
    connect(btn_pub_zip, &QToolButton::clicked, this,
            [this] { AskZip(QStringLiteral("DELI_TOPOST"), QStringLiteral("DELI_TOJUSO")); });
    connect(btn_cust_zip, &QToolButton::clicked, this,
            [this] { AskZip(QStringLiteral("DELI_FRPOST"), QStringLiteral("DELI_FRJUSO")); });
}

// Accepts the column name in either case and returns null when no editor is filed under it, as for
// DELI_YMD, whose date editor is kept apart.
QWidget* TPBP0141F::EditorOf(const QString& field) const {
    return m_editors.value(field.toUpper());
}

// Gives an empty text for a column without an editor and also for one whose editor is not a line
// edit, such as the DELI_GULJAE combo box.
QString TPBP0141F::text(const QString& field) const {
    if (auto* e = qobject_cast<QLineEdit*>(EditorOf(field))) return e->text();
    return {};
}

double TPBP0141F::number(const QString& field) const {
    // An empty box field, or one holding no number, counts no boxes.
    return ParseTypedNumber(text(field)).value_or(0);
}

// Refreshes only the total on display; BeforePost works out the stored one from the row. Boxes of
// 2, 1, blank and 0 show 3, and a sum of 1234 shows as 1,234.
void TPBP0141F::SumBoxes() {
    double sum = 0;
    for (const QString& f : kBoxes) sum += number(f);
    static_cast<QLineEdit*>(EditorOf(QStringLiteral("DELI_BOX")))->setText(QLocale(QLocale::English).toString(sum, 'f', 0));
}

// A pick fills the group's fields in the order of the lookup's answer (code and name are the
// lookup's own), then the focus moves on.
void TPBP0141F::TakePicked(LookupField* field, const QStringList& targets) {
    const QString answer = field->lastAnswer();
    // The code has no editor in m_editors, so it is put into the row directly.
    qr_main01().setValue(targets[0], GetToken(answer, 1));
    // Tokens count from 1 and targets from 0: targets[2], the postcode, takes token 3. Index 1 is
    // passed over because the lookup field already shows the name.
    for (int i = 2; i < targets.size(); ++i)
        if (auto* e = qobject_cast<QLineEdit*>(EditorOf(targets[i]))) e->setText(GetToken(answer, i + 1));
    focusNextChild();
}

// A cancelled search leaves both fields as they were. Both column names must belong to line edits,
// as the casts are unchecked.
void TPBP0141F::AskZip(const QString& zipField, const QString& addressField) {
    QString zip, address;
    if (!AskAddress(this, &zip, &address)) return;
    static_cast<QLineEdit*>(EditorOf(zipField))->setText(zip);
    static_cast<QLineEdit*>(EditorOf(addressField))->setText(address);
    EditorOf(addressField)->setFocus();
}

mw::SqlRequest TPBP0141F::LoadSql(const QString& shareKey) const {
    return parcels::LoadSql(LoginGrpCode, shareKey);
}
QString TPBP0141F::InsertCaption() const {
    return parcels::texts::insertCaption;
}
QString TPBP0141F::EditCaption() const {
    return parcels::texts::editCaption;
}
QString TPBP0141F::Table() const {
    return parcels::deliveryTable;
}
QString TPBP0141F::KeyNames() const {
    return parcels::deliveryKeys;
}
// A new row has its number and date only once BeforePost has set them, so the key is meaningful
// after the save.
QString TPBP0141F::SavedKey() const {
    return qr_main01().value(QStringLiteral("DELI_NO")).toString() + u'^' +
           qr_main01().value(QStringLiteral("DELI_YMD")).toString();
}

QStringList TPBP0141F::DisplayOnlyFields() const {
    // Freight amounts belong to billing; this dialog never writes them.
    return {QStringLiteral("DELI_UOONIM1"), QStringLiteral("DELI_UOONIM2"), QStringLiteral("DELI_UOONIM3"),
            QStringLiteral("DELI_UOONIMH")};
}

void TPBP0141F::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("DELI_GULJAE"), QStringLiteral("3"));
}

// A new row, or a stored date that does not parse, shows today. For an existing row that is
// display only: the editor is disabled and BeforePost writes DELI_YMD on insert alone, so the
// stored date stays.
void TPBP0141F::PrepareEditors() {
    const QDate stored = QDate::fromString(qr_main01().value(QStringLiteral("DELI_YMD")).toString(), QStringLiteral("yyyyMMdd"));
    edt_deli_ymd->setDate(!inserting() && stored.isValid() ? stored : QDate::currentDate());
    edt_deli_ymd->setEnabled(inserting());
}

// A new parcel starts at the publisher, a change at the remarks.
QWidget* TPBP0141F::FirstEditor() const {
    return inserting() ? edt_pub_name->edit() : EditorOf(QStringLiteral("DELI_ETC"));
}

QList<CheckStep> TPBP0141F::Checks() const {
    // Asked after the editors went into the row: the first refusal, with the field it concerns.
    parcels::Entry e;
    e.pubName = edt_pub_name->text();
    e.pubTel = text(QStringLiteral("DELI_TOTEL"));
    e.pubAddress = text(QStringLiteral("DELI_TOJUSO"));
    e.custName = edt_cust_name->text();
    e.custHp = text(QStringLiteral("DELI_TPHP"));
    e.custAddress = text(QStringLiteral("DELI_FRJUSO"));
    e.copies = number(QStringLiteral("DELI_RYANG"));
    for (int i = 0; i < 4; ++i) e.boxes[i] = number(kBoxes[i]);
    e.contents = text(QStringLiteral("DELI_SEND"));
    const parcels::Refusal r = parcels::CheckEntry(e);
    if (r.message.isEmpty()) return {};
    // CheckEntry has already decided, hence the condition that is always true. The field it names
    // selects the editor handed over with the message.
    return {CheckStep::Refuse([] { return true; }, r.message, EditorOf(r.field))};
}

// Totals the row's own values, so DELI_BOX agrees with the four stored counts whatever the total
// field shows; an empty count adds 0. The date is fixed before the number because the number is
// requested for that same day. The creator is stamped on insert only, the modifier on each save.
void TPBP0141F::BeforePost() {
    PatternDataset& d = qr_main01();
    double sum = 0;
    for (const QString& f : kBoxes) sum += d.value(f).toDouble();
    d.setValue(QStringLiteral("DELI_BOX"), sum);
    if (inserting()) {
        const QString ymd = edt_deli_ymd->date().toString(QStringLiteral("yyyyMMdd"));
        d.setValue(QStringLiteral("DELI_YMD"), ymd);
        // Allocated again on a retried insert: the number of a failed attempt may be taken since.
        d.setValue(QStringLiteral("DELI_NO"), PatternServices().getSqlValue(parcels::NewNumberSql(LoginGrpCode, ymd)));
        d.setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

} // namespace dx
