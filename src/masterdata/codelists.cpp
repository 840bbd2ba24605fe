/*
 * Runs several code lists that share one table from a single list screen and a single dialog. Each
 * concrete screen picks its Member by type code, and that entry supplies the captions, the code
 * width and the delete guard. The list passes a caret key of publisher and code to the dialog,
 * whose LoadSql splits it and remembers the publisher. On insert, BeforePost asks the server for
 * the next code and fills in the key fields before the row is posted.
 */
#include "masterdata/codelists.h"

#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <stdexcept>

namespace dx {

using namespace pattern;

namespace codelists {

// The list is built on the first call and never changes afterwards, so references to its entries
// stay valid while the program runs. The screens and dialogs rely on that by holding a reference
// instead of a copy.
const QList<Member>& Members() {
    static const QList<Member> members = {
        {QStringLiteral("TPAP0090F"), QStringLiteral("도서분류관리"), QStringLiteral("TPAP0091F"),
         QStringLiteral("도서분류관리"), QStringLiteral("BOOK_CLASS"), 3, QStringLiteral("분류명칭"),
         QStringLiteral("도서분류 등록"), QStringLiteral("도서분류 수정"), QStringLiteral(" 분류명칭을 입력하세요.!!"),
         {}, {}, {}},
        {QStringLiteral("TPAP0120F"), QStringLiteral("시리즈관리"), QStringLiteral("TPAP0121F"),
         QStringLiteral("시리즈관리"), QStringLiteral("BOOK_SERIES"), 4, QStringLiteral("시리즈명"),
         QStringLiteral("시리즈 등록"), QStringLiteral("시리즈 수정"), QStringLiteral(" 시리즈명을 입력하세요.!!"),
         QStringLiteral("DX_GOOD_MST"), QStringLiteral("SERIES_CODE"),
         QStringLiteral(" 도서정보에 값이 존재합니다. 삭제할수 없습니다")},
        {QStringLiteral("TPAP0160F"), QStringLiteral("신간구분관리"), QStringLiteral("TPAP0161F"),
         QStringLiteral("신간부수정보관리"), QStringLiteral("NEW_BOOK"), 4, QStringLiteral("구분명칭"),
         QStringLiteral("신간구분 등록"), QStringLiteral("신간구분 수정"), QStringLiteral(" 구분명칭을 입력하세요.!!"),
         {}, {}, {}},
        {QStringLiteral("TPAP0210F"), QStringLiteral("그룹 거래처관리"), QStringLiteral("TPAP0211F"),
         QStringLiteral("그룹거래처관리"), QStringLiteral("CUST_GRP"), 4, QStringLiteral("거래처명"),
         QStringLiteral("그룹거래처 등록"), QStringLiteral("그룹거래처 수정"),
         commontexts::needPartnerName, QStringLiteral("DX_CUST_MST"), QStringLiteral("CUST_GRP"),
         QStringLiteral(" 거래처정보에 값이 존재합니다. 삭제할수 없습니다")},
    };
    return members;
}

// Looks the entry up by exact, case-sensitive type code. An unknown code throws, because a
// reference cannot stand for "not found".
const Member& MemberOf(const QString& typeCode) {
    for (const Member& m : Members())
        if (m.typeCode == typeCode) return m;
    throw std::invalid_argument("unknown code list");
}

mw::SqlRequest SearchSql(const QString& pubCode, const QString& typeCode) {
    mw::SqlRequest sql(QStringLiteral("SELECT * FROM DX_ETC_MST WHERE TYPE_CODE = :TYPE_CODE AND PUB_CODE = :PUB_CODE"
                                  " ORDER BY ETC_CODE "));
    sql.bind(QStringLiteral("TYPE_CODE"), typeCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

mw::SqlRequest LoadSql(const QString& pubCode, const QString& typeCode, const QString& etcCode) {
    mw::SqlRequest sql(QStringLiteral("SELECT * FROM DX_ETC_MST WHERE TYPE_CODE = :TYPE_CODE AND PUB_CODE = :PUB_CODE"
                                  " AND ETC_CODE = :ETC_CODE"));
    sql.bind(QStringLiteral("TYPE_CODE"), typeCode)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("ETC_CODE"), etcCode);
    return sql;
}

// The width comes from the Member entry: 3 for BOOK_CLASS, 4 for the other lists. The result is a
// single value, which BeforePost reads with getSqlValue.
mw::SqlRequest NewCodeSql(const QString& pubCode, const QString& typeCode, int width) {
    mw::SqlRequest sql(QStringLiteral("SELECT FN_NEW_ETC_CODE(:PUB_CODE, :TYPE_CODE, :WIDTH)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("TYPE_CODE"), typeCode)
        .bind(QStringLiteral("WIDTH"), width);
    return sql;
}

// Counts the rows that still use the code. For a series, the statement reads SELECT COUNT(*) FROM
// DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND SERIES_CODE = :ETC_CODE. Table and column names
// cannot be bound as parameters, so they are put into the text, while the publisher and the code
// are bound. A member without a guard table gets an empty list.
QList<DeleteGuard> DeleteGuards(const Member& member, const QString& pubCode, const QString& etcCode) {
    if (member.guardTable.isEmpty()) return {};
    // Table and column are this unit's own names, never typed by a user.
    mw::SqlRequest sql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PUB_CODE = :PUB_CODE AND %2 = :ETC_CODE")
                       .arg(member.guardTable, member.guardColumn));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("ETC_CODE"), etcCode);
    return {{sql, member.guardMessage}};
}

} // namespace codelists

// ---- list --------------------------------------------------------------------------------------

TCodeListScreen::TCodeListScreen(QWidget* parent, const codelists::Member& member)
    : TListScreen(parent), m_member(member) {
    setObjectName(ScreenObjectName(member.listClass));
    setWindowTitle(member.listCaption);
    options.hideCriteriaForPublisherUser = true;
    options.searchAtOnceForPublisherUser = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = commontexts::choosePublisherBang;
    options.workingPopup = false;
    options.manualLink = false;
    // Book classes and new-book classes have no guard table, so their lists show no delete button;
    // DeleteTable returns an empty name for the same members.
    btn_del->setVisible(!member.guardTable.isEmpty());
    criteriaLayout()->addStretch();
}

// The type code is fixed by the member; the publisher is the only criterion that varies.
void TCodeListScreen::BuildSearch(mw::SqlRequest& sql) {
    sql = codelists::SearchSql(v_pub_code(), m_member.typeCode);
}

QList<ListColumn> TCodeListScreen::Columns() const {
    ListColumn code;
    code.fieldName = QStringLiteral("ETC_CODE");
    code.caption = QStringLiteral("코드");
    code.alignment = Qt::AlignCenter;
    code.width = 70;
    ListColumn name;
    name.fieldName = QStringLiteral("ETC_NAME");
    name.caption = m_member.nameCaption;
    name.width = 260;
    ListColumn use;
    use.fieldName = QStringLiteral("USE_YN");
    use.caption = QStringLiteral("사용유무");
    use.alignment = Qt::AlignCenter;
    use.checkBox = true;
    use.width = 70;
    return {code, name, use};
}

// The dialog takes the first two (publisher and code); the delete names all three.
QStringList TCodeListScreen::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("ETC_CODE"), QStringLiteral("TYPE_CODE")};
}

QString TCodeListScreen::LocateField() const {
    return QStringLiteral("ETC_CODE");
}

// Follows the order of KeyFields, publisher first. For publisher 001 the key is 001^xxx, which
// TCodeListDialog::LoadSql splits into publisher 001 and code xxx; the real code is set later in
// BeforePost.
QString TCodeListScreen::InsertKey() const {
    return v_pub_code() + QStringLiteral("^xxx");
}

QString TCodeListScreen::DeleteTable() const {
    return m_member.guardTable.isEmpty() ? QString() : codelists::etcTable;
}

// Reads the current row, so the guard checks the code that is selected when the delete starts.
QList<DeleteGuard> TCodeListScreen::DeleteGuards() const {
    return codelists::DeleteGuards(m_member, qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                                   qr_main01().value(QStringLiteral("ETC_CODE")).toString());
}

// ---- dialog ------------------------------------------------------------------------------------

TCodeListDialog::TCodeListDialog(QWidget* owner, const codelists::Member& member)
    : TEditDialog(owner), m_member(member) {
    setObjectName(member.dialogClass);
    setWindowTitle(member.dialogCaption);
    QWidget* b = body();
    edt_etc_code = new QLineEdit(b);
    edt_etc_code->setObjectName(QStringLiteral("edt_etc_code"));
    // The code is shown but cannot be typed or reached with the keyboard, because the server
    // assigns it.
    edt_etc_code->setReadOnly(true);
    edt_etc_code->setFocusPolicy(Qt::NoFocus);
    edt_etc_name = new QLineEdit(b);
    edt_etc_name->setObjectName(QStringLiteral("edt_etc_name"));
    edt_etc_name->setMaxLength(240);
    chk_use_yn = new QCheckBox(QStringLiteral("(Y/N)"), b);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    auto* grid = new QGridLayout(b);
    grid->addWidget(new QLabel(QStringLiteral("코드"), b), 0, 0);
    grid->addWidget(edt_etc_code, 0, 1);
    grid->addWidget(new QLabel(member.nameCaption, b), 1, 0);
    grid->addWidget(edt_etc_name, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("사용여부"), b), 2, 0);
    grid->addWidget(chk_use_yn, 2, 1);
    grid->setColumnMinimumWidth(1, 260);
    // The names must match columns of the SELECT * in codelists::LoadSql.
    Bind(edt_etc_code, QStringLiteral("ETC_CODE"));
    Bind(edt_etc_name, QStringLiteral("ETC_NAME"));
    Bind(chk_use_yn, QStringLiteral("USE_YN"));
}

// The key holds the publisher, then the code: 001^0007 loads code 0007 of publisher 001. The
// publisher is also kept in v_pub_code, since a new row has none of its own yet when BeforePost
// needs it. The cast is there because the overridden method is const.
mw::SqlRequest TCodeListDialog::LoadSql(const QString& shareKey) const {
    const_cast<TCodeListDialog*>(this)->v_pub_code = GetToken(shareKey, 1);
    return codelists::LoadSql(GetToken(shareKey, 1), m_member.typeCode, GetToken(shareKey, 2));
}

// For a new row this is the code set by BeforePost. It is the bare code, matching the list's
// LocateField.
QString TCodeListDialog::SavedKey() const {
    return qr_main01().value(QStringLiteral("ETC_CODE")).toString();
}

void TCodeListDialog::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("USE_YN"), QStringLiteral("Y"));
}

QWidget* TCodeListDialog::FirstEditor() const {
    return edt_etc_name;
}

// A name made only of blanks counts as empty and is refused with the member's own text.
QList<CheckStep> TCodeListDialog::Checks() const {
    return {CheckStep::Refuse([this] { return Trim(edt_etc_name->text()).isEmpty(); }, m_member.emptyName,
                              edt_etc_name)};
}

// Only a new row needs a code and key values; an edited row keeps the ones it was loaded with. The
// code is fetched first, so an exhausted list throws before a field is set.
void TCodeListDialog::BeforePost() {
    if (!inserting()) return;
    PatternDataset& d = qr_main01();
    const QString code =
        PatternServices().getSqlValue(codelists::NewCodeSql(v_pub_code, m_member.typeCode, m_member.width));
    // A full list gets no code at all rather than one that is already taken.
    if (Trim(code).isEmpty()) throw std::runtime_error(codelists::codesUsedUp.toStdString());
    d.setValue(QStringLiteral("ETC_CODE"), code);
    d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
    d.setValue(QStringLiteral("TYPE_CODE"), m_member.typeCode);
    // The dialog has no editors for these two columns, so a new row starts with zero in both.
    d.setValue(QStringLiteral("GROUP1"), 0);
    d.setValue(QStringLiteral("SORT1"), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

// Defines the constructors, CreateDialog and the registration for one pair. Type must equal a
// typeCode in Members(): a misspelt one still compiles, and MemberOf throws only when the screen
// or dialog is constructed.
#define DX_CODE_LIST_DEFINE(List, Dialog, Type)                                                               \
    List::List(QWidget* parent) : TCodeListScreen(parent, codelists::MemberOf(QStringLiteral(Type))) {}       \
    Dialog::Dialog(QWidget* owner) : TCodeListDialog(owner, codelists::MemberOf(QStringLiteral(Type))) {}    \
    TEditDialog* List::CreateDialog() { return new Dialog(this); }                                           \
    DX_REGISTER_SCREEN(List)

DX_CODE_LIST_DEFINE(TPAP0090F, TPAP0091F, "BOOK_CLASS")
DX_CODE_LIST_DEFINE(TPAP0120F, TPAP0121F, "BOOK_SERIES")
DX_CODE_LIST_DEFINE(TPAP0160F, TPAP0161F, "NEW_BOOK")
DX_CODE_LIST_DEFINE(TPAP0210F, TPAP0211F, "CUST_GRP")

} // namespace dx
