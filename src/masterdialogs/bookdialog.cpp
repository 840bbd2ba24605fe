/*
 * Builds the book form from one table of rows and binds each editor to its column, then leaves
 * loading, checking and saving to TEditDialog, which calls the overrides here. LoadSql takes the
 * publisher out of the key and stores it in v_pub_code; the lookups, the insert defaults and
 * BeforePost read it from there, so a row must be loaded before they are used. Rules and
 * statements come from books, while this class supplies the values, the focus and the limits for
 * users who are not staff.
 */
#include "masterdialogs/bookdialog.h"

#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/session.h"
#include "masterdialogs/books.h"
#include "masterdialogs/bookstexts.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using namespace pattern;

namespace {

// StandardNotation keeps exponents out, and the C locale fixes the decimal point as a dot whatever
// the system language. The range lets negative numbers through, so the sign of the price and the
// bunch count is left to the save rules.
QLineEdit* numberEdit(QWidget* parent, int decimals) {
    auto* e = new QLineEdit(parent);
    auto* v = new QDoubleValidator(-1e12, 1e12, decimals, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLineEdit* textEdit(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

// The hint steers on-screen keyboards, while switching the input method off stops Hangul from
// being composed in a code field. Neither call filters pasted text.
void latinOnly(QLineEdit* e) {
    e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Racks are typed in capitals.
void capitals(QLineEdit* e) {
    // textEdited fires for typing but not for setText, so the handler does not call itself and
    // loaded text keeps its case. setText moves the cursor to the end, hence the saved position:
    // typing b inside A1 gives AB1 with the cursor still after the B.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int pos = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(pos);
    });
}

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

TPAP0061F::TPAP0061F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0061F"));
    setWindowTitle(books::texts::dialogCaption);
    QWidget* b = body();
    edt_good_code = textEdit(b, 12);
    edt_good_code->setReadOnly(true);
    edt_good_code->setFocusPolicy(Qt::NoFocus);
    edt_bar_code = textEdit(b, 15);
    latinOnly(edt_bar_code);
    edt_convert_code = textEdit(b, 15);
    edt_book_name = textEdit(b, 100);
    edt_author = textEdit(b, 30);
    edt_writer = textEdit(b, 30);
    edt_price = numberEdit(b, 0);
    edt_bunch_num = numberEdit(b, 0);
    edt_publish_date = new QLineEdit(b);
    // The mask keeps digits and dashes in place but would accept 2024-13-45; the save rule for
    // PUBLISH_DATE tests the date itself.
    edt_publish_date->setInputMask(QStringLiteral("9999-99-99;_"));
    // Converted copies per copy: below 1 as well as above.
    edt_change_num = numberEdit(b, 4);
    cmb_use_yn = new QComboBox(b);
    chk_tax_yn = new QCheckBox(books::texts::taxCheckCaption, b);
    cmb_good_type = new QComboBox(b);
    cmb_good_status = new QComboBox(b);
    edt_class_name = new LookupField(b);
    edt_series_name = new LookupField(b);
    edt_set_barcode = textEdit(b, 15);
    latinOnly(edt_set_barcode);
    cmb_bill_yn = new QComboBox(b);
    edt_rele_loc = textEdit(b, 10);
    edt_keep_loc = textEdit(b, 10);
    capitals(edt_rele_loc);
    capitals(edt_keep_loc);
    edt_book_width = numberEdit(b, 2);
    edt_book_length = numberEdit(b, 2);
    edt_book_height = numberEdit(b, 2);
    edt_book_weight = numberEdit(b, 2);
    cmb_stamp_yn = new QComboBox(b);
    edt_comments = textEdit(b, 50);

    // One row gives an editor its object name, caption, place, map key and binding, so these
    // cannot drift apart between separate lists.
    struct Row {
        const char* name;
        QWidget* editor;
        const char* field;
        const char16_t* caption;
    };
    // The class and series editors show names but stand under their code columns, since the code
    // is what the book row stores.
    const QList<Row> rows = {
        {"edt_good_code", edt_good_code, "GOOD_CODE", u"상품코드"},
        {"edt_bar_code", edt_bar_code, "BAR_CODE", u"바코드"},
        {"edt_convert_code", edt_convert_code, "CONVERT_CODE", u"변환코드"},
        {"edt_book_name", edt_book_name, "BOOK_NAME", u"도서명"},
        {"edt_author", edt_author, "AUTHOR", u"저자명"},
        {"edt_writer", edt_writer, "WRITER", u"역자명"},
        {"edt_price", edt_price, "PRICE", u"정가"},
        {"edt_bunch_num", edt_bunch_num, "BUNCH_NUM", u"속당부수"},
        {"edt_publish_date", edt_publish_date, "PUBLISH_DATE", u"발행일자"},
        {"edt_change_num", edt_change_num, "CHANGE_NUM", u"환산수량"},
        {"cmb_use_yn", cmb_use_yn, "USE_YN", u"사용여부"},
        {"chk_tax_yn", chk_tax_yn, "TAX_YN", u"과세여부"},
        {"cmb_good_type", cmb_good_type, "GOOD_TYPE", u"도서구분"},
        {"cmb_good_status", cmb_good_status, "GOOD_STATUS", u"도서상태"},
        {"edt_class_name", edt_class_name, "CLASS_CODE", u"상품분류"},
        {"edt_series_name", edt_series_name, "SERIES_CODE", u"시리즈명"},
        {"edt_set_barcode", edt_set_barcode, "SET_BARCODE", u"세트바코드"},
        {"cmb_bill_yn", cmb_bill_yn, "BILL_YN", u"청구구분"},
        {"edt_rele_loc", edt_rele_loc, "RELE_LOC", u"출고랙"},
        {"edt_keep_loc", edt_keep_loc, "KEEP_LOC", u"보관랙"},
        {"edt_book_width", edt_book_width, "BOOK_WIDTH", u"가로"},
        {"edt_book_length", edt_book_length, "BOOK_LENGTH", u"세로"},
        {"edt_book_height", edt_book_height, "BOOK_HEIGHT", u"높이"},
        {"edt_book_weight", edt_book_weight, "BOOK_WEIGHT", u"중량"},
        {"cmb_stamp_yn", cmb_stamp_yn, "STAMP_YN", u"인지구분"},
        {"edt_comments", edt_comments, "COMMENTS", u"비 고"},
    };
    auto* grid = new QGridLayout(b);
    // Rounds up, so an odd count puts the extra row on the left. The 26 rows give 27 / 2 = 13:
    // index 12 ends the left half, and index 13 starts the right half at row 0, column 2.
    const int half = int(rows.size() + 1) / 2;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        r.editor->setObjectName(QString::fromLatin1(r.name));
        const int row = i < half ? i : i - half;
        const int col = i < half ? 0 : 2;
        grid->addWidget(new QLabel(s(r.caption), b), row, col);
        grid->addWidget(r.editor, row, col + 1);
        m_editors.insert(QString::fromLatin1(r.field), r.editor);
    }
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnMinimumWidth(3, 220);

    for (const Row& r : rows) {
        if (auto* lookup = qobject_cast<LookupField*>(r.editor)) {
            // A lookup that is not the series one gets CLASS_NAME, so a third lookup would need
            // its own case here.
            const bool series = lookup == edt_series_name;
            BindLookup(lookup, QString::fromLatin1(r.field),
                       series ? QStringLiteral("SERIES_NAME") : QStringLiteral("CLASS_NAME"));
        } else if (r.editor == edt_price) {
            BindNumber(edt_price, QString::fromLatin1(r.field), 0);
        } else {
            Bind(r.editor, QString::fromLatin1(r.field));
        }
    }
    m_editors.insert(QStringLiteral("CLASS_NAME"), edt_class_name);
    m_editors.insert(QStringLiteral("SERIES_NAME"), edt_series_name);
    PairLookup(edt_class_name, books::bookClass);
    PairLookup(edt_series_name, books::bookSeries);
    FormCreate();
}

void TPAP0061F::FormCreate() {
    if (!DMF) return;
    FillLookupImageCombo(QStringLiteral("YN"), cmb_use_yn);
    FillLookupImageCombo(QStringLiteral("GOOD_TYPE"), cmb_good_type);
    FillLookupImageCombo(QStringLiteral("GOOD_STATUS"), cmb_good_status);
    FillLookupImageCombo(QStringLiteral("BILL_YN"), cmb_bill_yn);
    FillLookupImageCombo(QStringLiteral("STAMP_YN"), cmb_stamp_yn);
}

// The lambdas read v_pub_code when they run, because no publisher is known yet at construction.
// typeCode is copied into each, as the reference may be gone by then.
void TPAP0061F::PairLookup(LookupField* field, const QString& typeCode) {
    field->setLookup(
        [this, typeCode](const QString& typed) { return books::EtcLookup(v_pub_code, typeCode, typed); });
    field->setResolvers(
        [this, typeCode](const QString& code) {
            return PatternServices().getSqlValue(books::EtcNameSql(v_pub_code, typeCode, code));
        },
        [this, typeCode](const QString& name) {
            return PatternServices().getSqlValue(books::EtcCodeSql(v_pub_code, typeCode, name));
        });
    connect(field, &LookupField::picked, this, [this] { focusNextChild(); });
}

// Keys are stored in capitals, so the name is raised first; an unknown column gives null.
QWidget* TPAP0061F::EditorOf(const QString& field) const {
    return m_editors.value(field.toUpper());
}

mw::SqlRequest TPAP0061F::LoadSql(const QString& shareKey) const {
    // Allowed in a const method because the member is mutable. With an insert key such as
    // P1^xxxxxx the publisher is P1, and the filler goes to the query in place of a book code.
    v_pub_code = GetToken(shareKey, 1);
    return books::LoadSql(GetToken(shareKey, 1), GetToken(shareKey, 2));
}

QString TPAP0061F::InsertCaption() const {
    return books::texts::insertCaption;
}
QString TPAP0061F::EditCaption() const {
    return books::texts::editCaption;
}
QString TPAP0061F::Table() const {
    return books::goodTable;
}
QString TPAP0061F::KeyNames() const {
    return books::goodKeys;
}
QString TPAP0061F::SavedKey() const {
    return qr_main01().value(QStringLiteral("GOOD_CODE")).toString();
}
// These names come from the joined DX_ETC_MST rows of books::LoadSql, not from the book table, so
// they must stay out of the save.
QStringList TPAP0061F::DisplayOnlyFields() const {
    return {QStringLiteral("CLASS_NAME"), QStringLiteral("SERIES_NAME")};
}

// PRICE has no default, so a price left blank still raises the zero-price question. PRE_PRICE,
// SAFE_NUM and PUB_CODE have no editor on this form and get their starting values here.
void TPAP0061F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    const QList<QPair<const char*, QVariant>> defaults = {
        {"BUNCH_NUM", 0},   {"CHANGE_NUM", 1},    {"USE_YN", "Y"},          {"TAX_YN", "N"},
        {"GOOD_TYPE", "1"}, {"GOOD_STATUS", "1"}, {"BILL_YN", "Y"},         {"BOOK_WIDTH", 0},
        {"BOOK_LENGTH", 0}, {"BOOK_HEIGHT", 0},   {"BOOK_WEIGHT", 0},       {"STAMP_YN", "N"},
        {"PRE_PRICE", 0},   {"SAFE_NUM", 0},      {"PUB_CODE", v_pub_code},
    };
    for (const auto& [field, value] : defaults)
        d.setValue(QString::fromLatin1(field), value);
}

void TPAP0061F::PrepareEditors() {
    const bool staff = LoginDistYn == u"Y";
    edt_bar_code->setEnabled(inserting() || staff);
    // Disabled for non-staff even on insert, so a new book of theirs keeps the defaults:
    // CHANGE_NUM 1, BILL_YN Y, BUNCH_NUM 0. The casts give the braced list one common type.
    for (QWidget* w : {static_cast<QWidget*>(edt_change_num), static_cast<QWidget*>(cmb_bill_yn),
                       static_cast<QWidget*>(edt_bunch_num), static_cast<QWidget*>(edt_rele_loc),
                       static_cast<QWidget*>(edt_keep_loc)})
        w->setEnabled(staff);
    // A rack is typed up to ten characters, less than its column holds; a longer one stored
    // elsewhere still shows whole and survives the save.
    for (QLineEdit* rack : {edt_rele_loc, edt_keep_loc})
        rack->setMaxLength(std::max(10, int(rack->text().size())));
    // What a publisher's user may not change is not written back at all.
    if (!inserting() && !staff)
        for (const QString& f : books::StaffOnlyFields())
            qr_main01().setFieldTag(f, 1);
}

// On an edit the bar code may be disabled, while PrepareEditors leaves the comments editor alone
// for all users.
QWidget* TPAP0061F::FirstEditor() const {
    return inserting() ? static_cast<QWidget*>(edt_bar_code) : static_cast<QWidget*>(edt_comments);
}

QList<CheckStep> TPAP0061F::Checks() const {
    // Reads the row afresh each time a rule is tested, so a correction made after a refused save
    // is seen. The steps hold copies of this reader and of their test, but they still need the
    // dialog to be alive.
    auto values = [this] {
        const PatternDataset& d = qr_main01();
        books::BookValues v;
        v.barCode = d.value(QStringLiteral("BAR_CODE")).toString();
        v.bookName = d.value(QStringLiteral("BOOK_NAME")).toString();
        v.price = d.value(QStringLiteral("PRICE")).toString();
        v.bunchNum = d.value(QStringLiteral("BUNCH_NUM")).toString();
        v.publishDate = d.value(QStringLiteral("PUBLISH_DATE")).toString();
        return v;
    };
    QList<CheckStep> steps;
    for (const books::SaveRule& rule : books::SaveRules()) {
        auto applies = [values, test = rule.applies] { return test(values()); };
        QWidget* focus = EditorOf(rule.field);
        steps << (rule.question ? CheckStep::Question(applies, rule.message, focus)
                                : CheckStep::Refuse(applies, rule.message, focus));
    }
    return steps;
}

// Asks instead of refusing, so a bar code already in use can still be accepted. The lambda borrows
// barCode by reference, so the step has to be run before this method returns.
bool TPAP0061F::DuplicateCheck() {
    const QString barCode = qr_main01().value(QStringLiteral("BAR_CODE")).toString();
    return RunStep(CheckStep::Question(
        [&] { return PatternServices().getSqlValue(books::BarcodeTakenSql(barCode)).toInt() > 0; },
        books::texts::askKnownBarCode, edt_bar_code));
}

void TPAP0061F::BeforePost() {
    PatternDataset& d = qr_main01();
    // A retried insert allocates again: the code of the failed attempt may be taken meanwhile.
    if (inserting()) {
        d.setValue(QStringLiteral("GOOD_CODE"), PatternServices().getSqlValue(books::NewCodeSql(v_pub_code)));
        d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
        d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    } else {
        d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    }
}

} // namespace dx
