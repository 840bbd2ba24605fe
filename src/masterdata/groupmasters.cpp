/*
 * Describes the three group-wide masters as data and builds the SQL that their shared screens run.
 * Each builder fills a Member with its table, texts, list columns, dialog fields and required
 * fields, and an accessor hands out one lasting instance. List columns name fields of SearchSql's
 * result and dialog fields those of LoadSql's, so a change to a query has to be matched in these
 * tables. The table name matters beyond the query text: BA_CUST_MST switches on extra joins, and
 * NewCodeSql passes the name to the server function that allocates codes.
 */
#include "masterdata/groupmasters.h"

#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "masterdata/publishers.h"

namespace dx::groupmasters {

using pattern::ListColumn;
using mw::SqlRequest;

namespace {

const auto left = Qt::AlignLeft | Qt::AlignVCenter;
const auto centre = Qt::AlignCenter;
const auto right = Qt::AlignRight | Qt::AlignVCenter;

// One line of a column table. The pointers refer to string literals, which live as long as the
// program, so copying an entry is harmless.
struct C {
    const char* field;
    const char16_t* caption;
    Qt::Alignment align;
    int width;
};

// Expands the short entries into full list columns. Check boxes, masks and number formats are
// chosen by field name, so a field looks the same in each master that lists it, and a new date or
// amount column needs its name added here.
QList<ListColumn> columns(const QList<C>& plain, bool doubleClickHint) {
    QList<ListColumn> cols;
    for (const C& c : plain) {
        ListColumn l;
        l.fieldName = QString::fromLatin1(c.field);
        l.caption = QString::fromUtf16(c.caption);
        l.alignment = c.align;
        l.width = c.width;
        if (l.fieldName == u"ACTIVE_FLAG" || l.fieldName == u"NEW_YN") l.checkBox = true;
        if (l.fieldName == u"TAX_REG_NUM") l.editMask = QStringLiteral("999-99-99999");
        // The dialog saves START_DATE as eight digits without separators, such as 20240305, which
        // fill the eight digit places of this mask.
        if (l.fieldName == u"START_DATE" || l.fieldName == u"END_DATE") l.editMask = QStringLiteral("9999-99-99");
        if (l.fieldName == u"LIMIT_AMT" || l.fieldName == u"DEPOSIT_AMT") l.displayFormat = QStringLiteral(",0");
        if (l.fieldName == u"OUT_RATE") l.displayFormat = QStringLiteral("0.##");
        cols << l;
    }
    // The row count sits under the first column, so plain must not be empty. With the hint it
    // needs at least three entries; index 2 is the name column of the one list that asks for it.
    cols.first().footerCount = QStringLiteral(",0");
    if (doubleClickHint) cols[2].footerText = QStringLiteral("더블클릭 => 수정");
    return cols;
}

FieldRow text(const char* field, const char16_t* caption, bool enabled = true) {
    return {QString::fromLatin1(field), QString::fromUtf16(caption), FieldRow::Text, {}, enabled, {}};
}
// The lookup type is given separately because it can differ from the field: OUT_TYPE is filled
// from COUT_TYPE, and a bindery's ACTIVE_FLAG from USE_YN.
FieldRow combo(const char* field, const char16_t* caption, const char* type) {
    return {QString::fromLatin1(field), QString::fromUtf16(caption), FieldRow::Combo, QString::fromLatin1(type), true, {}};
}
// The mask is in Qt's input mask syntax. In 999-99-99999;_ each 9 demands a digit, the dashes are
// fixed, and the character after the semicolon shows the places still blank, so typing 1234567890
// gives 123-45-67890.
FieldRow masked(const char* field, const char16_t* caption, const char* mask) {
    return {QString::fromLatin1(field), QString::fromUtf16(caption), FieldRow::Masked, QString::fromLatin1(mask), true, {}};
}
// With enabled false the zip code cannot be typed and changes through the address search alone.
// The search fills the field named by address, then moves the focus to next, which may be the same
// field.
FieldRow zip(const char* field, const char16_t* caption, bool enabled, const char* address, const char* next) {
    return {QString::fromLatin1(field), QString::fromUtf16(caption), FieldRow::Zip, QString::fromLatin1(address),
            enabled, QString::fromLatin1(next)};
}

Member representative() {
    Member m;
    m.table = QStringLiteral("BA_CUST_MST");
    m.codeField = QStringLiteral("CUST_CODE");
    m.nameField = QStringLiteral("CUST_NAME");
    m.placeholder = QStringLiteral("xxxxxx");
    m.listCaption = QStringLiteral("대표거래처관리");
    m.dialogCaption = QStringLiteral("거래처등록");
    m.insertCaption = QStringLiteral("거래처 등록");
    m.editCaption = QStringLiteral("거래처 수정");
    m.nameLabel = QStringLiteral("거래처명");
    m.deletes = true;
    // STATUS_NAME, TYPE_NAME, DELI_NAME and DIRECT_NAME are aliases that SearchSql selects for
    // this table alone. ADDRESS is its alias for ADDRESS1 and ADDRESS2 with a space between, and
    // USER_NAME belongs to the last modifier.
    m.columns = columns(
        {
            {"CUST_CODE", u"코드", centre, 70},         {"OLD_CODE", u"기존코드", centre, 70},
            {"CUST_NAME", u"거래처명", left, 160},      {"CUST_NAME_ALT", u"약식상호(사업자등록증상호)", left, 140},
            {"ACTIVE_FLAG", u"거래여부", centre, 60},   {"STATUS_NAME", u"거래상태", left, 70},
            {"TYPE_NAME", u"판매형태", left, 70},       {"DELI_NAME", u"배본구분", left, 70},
            {"DIRECT_NAME", u"배본구분2", left, 70},    {"NEW_YN", u"신간배본", centre, 60},
            {"REGION", u"지역명", left, 70},            {"COURSE_NO", u"코스번호", centre, 60},
            {"OUT_RATE", u"대표출고율", right, 70},     {"TAX_REG_NUM", u"사업자번호", centre, 100},
            {"REP_NAME", u"대표자명", left, 80},        {"TEL_NUM1", u"전화번호1", left, 100},
            {"TEL_NUM2", u"전화번호2", left, 100},      {"FAX", u"팩스번호", left, 100},
            {"ACCO_NUMB", u"계좌번호", left, 120},      {"START_DATE", u"거래시작일", centre, 80},
            {"END_DATE", u"거래종료일", centre, 80},    {"HP_NUM", u"핸드폰번호", left, 100},
            {"EMAIL", u"이메일주소", left, 140},        {"SUKUM_DATE", u"수금일", centre, 50},
            {"CLOSE_DATE", u"마감일", centre, 50},      {"LIMIT_AMT", u"한도금액", right, 90},
            {"DEPOSIT_AMT", u"보증금액", right, 90},    {"COMMENTS", u"비고", left, 150},
            {"BIZ_TYPE", u"업태", left, 70},            {"BIZ_CLASS", u"종목", left, 70},
            {"ZIP_CODE", u"우편번호", centre, 60},      {"ADDRESS", u"사업장주소", left, 240},
            {"ZIP_CODE2", u"우편번호2", centre, 60},    {"ADDR2", u"인수처주소(기타)", left, 200},
            {"USER_NAME", u"처리사원", left, 70},       {"MOD_DATE", u"처리일자", centre, 130},
        },
        true);
    // The order here is the order on screen. These 26 fields split into 13 and 13, so ADDRESS1
    // ends the left block and ADDRESS2 opens the right one; a 27th field would make the left block
    // 14 long and pull ADDRESS2 across.
    m.fields = {
        text("CUST_CODE", u"코드", false),
        text("CUST_NAME", u"거래처명"),
        text("CUST_NAME_ALT", u"약식상호\n(사업자등록증상호)"),
        masked("TAX_REG_NUM", u"사업자번호", "999-99-99999;_"),
        text("REP_NAME", u"대표자"),
        text("BIZ_TYPE", u"업태"),
        text("BIZ_CLASS", u"종목"),
        text("TEL_NUM1", u"전화번호"),
        text("TEL_NUM2", u"전화번호2"),
        text("FAX", u"FAX번호"),
        text("REGION", u"지역명"),
        zip("ZIP_CODE", u"우편번호", false, "ADDRESS1", "ADDRESS2"),
        text("ADDRESS1", u"사업장주소"),
        text("ADDRESS2", u""),
        text("EMAIL", u"이메일주소"),
        combo("CUST_STATUS", u"거래상태", "CUST_STATUS"),
        combo("OUT_TYPE", u"배본구분", "COUT_TYPE"),
        combo("CUST_TYPE", u"업체구분", "CUST_TYPE"),
        text("COURSE_NO", u"코스번호"),
        text("ACCO_NUMB", u"계좌번호"),
        zip("ZIP_CODE2", u"우편번호2", false, "ADDR2", "ADDR2"),
        text("ADDR2", u"인수처주소(기타)"),
        combo("DIRECT_GB", u"배본구분2", "DIRECT_GB"),
        {QStringLiteral("BX_CUST"), QStringLiteral("볼탄거래처"), FieldRow::Lookup, {}, true, {}},
        text("OLD_CODE", u"기존코드"),
        text("COMMENTS", u"비 고"),
    };
    // CUST_STATUS also has a default, but OUT_TYPE and CUST_TYPE have none, so the user has to
    // choose both on a new row.
    m.required = {
        {QStringLiteral("CUST_NAME"), commontexts::needPartnerName},
        {QStringLiteral("CUST_NAME_ALT"), commontexts::needShortName},
        {QStringLiteral("CUST_STATUS"), commontexts::needPartnerStatus},
        {QStringLiteral("OUT_TYPE"), commontexts::needOutType},
        {QStringLiteral("CUST_TYPE"), commontexts::needPartnerType},
    };
    // ACTIVE_FLAG and NEW_YN have no editor in this dialog, so a row created here gets them from
    // these defaults.
    m.defaults = {{QStringLiteral("ACTIVE_FLAG"), QStringLiteral("Y")},
                  {QStringLiteral("CUST_STATUS"), QStringLiteral("1")},
                  {QStringLiteral("NEW_YN"), QStringLiteral("Y")},
                  {QStringLiteral("DIRECT_GB"), QStringLiteral("1")}};
    return m;
}

// The partners that BX_CUST of a representative partner points to. The deletes flag stays false,
// so the list offers neither deletion nor double-click editing, and a new row has no defaults.
Member firmWide() {
    Member m;
    m.table = QStringLiteral("DX_CUST_GRP");
    m.codeField = QStringLiteral("PUCH_CODE");
    m.nameField = QStringLiteral("PUCH_NAME");
    m.placeholder = QStringLiteral("xxxxx");
    m.listCaption = QStringLiteral("볼탄 거래처관리");
    m.dialogCaption = QStringLiteral("볼탄거래처등록");
    m.insertCaption = QStringLiteral("볼탄거래처 등록");
    m.editCaption = QStringLiteral("볼탄거래처 수정");
    m.nameLabel = QStringLiteral("거래처명");
    m.columns = columns(
        {
            {"PUCH_CODE", u"코드", centre, 70}, {"PUCH_NAME", u"거래처명", left, 180},
            {"REGION", u"지역", left, 80},     {"TEL_NUM1", u"전화번호", left, 100},
            {"FAX", u"팩스번호", left, 100},   {"ADDRESS", u"주소", left, 260},
            {"COMMENTS", u"비고", left, 160},  {"USER_NAME", u"처리사원", left, 70},
            {"MOD_DATE", u"처리일자", centre, 130},
        },
        false);
    m.fields = {
        text("PUCH_CODE", u"코드", false),
        text("PUCH_NAME", u"거래처명"),
        text("REGION", u"지역"),
        text("TEL_NUM1", u"전화번호"),
        text("FAX", u"FAX번호"),
        zip("ZIP_CODE", u"우편번호", true, "ADDRESS1", "ADDRESS2"),
        text("ADDRESS1", u"주소"),
        text("ADDRESS2", u""),
        text("COMMENTS", u"비 고"),
    };
    m.required = {{QStringLiteral("PUCH_NAME"), commontexts::needPartnerName}};
    return m;
}

// Like the firm-wide partners, binderies cannot be deleted from the list; ACTIVE_FLAG, editable in
// the dialog, marks whether one is in use.
Member bindery() {
    Member m;
    m.table = QStringLiteral("DX_BIND_MST");
    m.codeField = QStringLiteral("BIND_CODE");
    m.nameField = QStringLiteral("BIND_NAME");
    m.placeholder = QStringLiteral("xxxxx");
    m.listCaption = QStringLiteral("제본소관리");
    m.dialogCaption = QStringLiteral("제본소등록");
    m.insertCaption = QStringLiteral("제본소 등록");
    m.editCaption = QStringLiteral("제본소 수정");
    m.nameLabel = QStringLiteral("제본소명");
    m.columns = columns(
        {
            {"BIND_CODE", u"코드", centre, 70},         {"BIND_NAME", u"제본소명", left, 160},
            {"ACTIVE_FLAG", u"거래여부", centre, 60},   {"TAX_REG_NUM", u"사업자번호", centre, 100},
            {"REP_NAME", u"대표자명", left, 80},        {"TEL_NUM1", u"전화번호1", left, 100},
            {"FAX", u"팩스번호", left, 100},            {"START_DATE", u"거래시작일", centre, 80},
            {"ZIP_CODE", u"우편번호", centre, 60},      {"ADDRESS", u"주소", left, 240},
            {"COMMENTS", u"비고", left, 150},           {"USER_NAME", u"처리사원", left, 70},
            {"MOD_DATE", u"처리일자", centre, 130},
        },
        false);
    // The StartDate row is what gives this dialog its date editor and the special load and save of
    // START_DATE. Fourteen fields still fit in one block; a fifteenth would split the dialog into
    // 8 and 7.
    m.fields = {
        text("BIND_CODE", u"코드", false),
        text("BIND_NAME", u"제본소명"),
        text("BIND_NAME_ALT", u"표기명칭"),
        masked("TAX_REG_NUM", u"사업자번호", "999-99-99999;_"),
        text("REP_NAME", u"대표자"),
        text("TEL_NUM1", u"전화번호"),
        text("FAX", u"팩스번호"),
        combo("ACTIVE_FLAG", u"사용여부", "USE_YN"),
        {QStringLiteral("START_DATE"), QStringLiteral("거래시작일"), FieldRow::StartDate, {}, true, {}},
        zip("ZIP_CODE", u"우편번호", false, "ADDRESS1", "ADDRESS2"),
        text("ADDRESS1", u"주소", false),
        text("ADDRESS2", u""),
        text("OLD_CODE", u"기존코드", false),
        text("COMMENTS", u"비 고"),
    };
    m.required = {{QStringLiteral("BIND_NAME"), QStringLiteral(" 제본소명을 입력하세요.!!")},
                  {QStringLiteral("BIND_NAME_ALT"), publishers::texts::needNameAlt}};
    m.defaults = {{QStringLiteral("ACTIVE_FLAG"), QStringLiteral("Y")}};
    return m;
}

} // namespace

// Built on the first call and then shared. Screens keep a reference to the result, so the
// accessors must go on returning a static object and never a temporary.
const Member& Representative() {
    static const Member m = representative();
    return m;
}
const Member& FirmWide() {
    static const Member m = firmWide();
    return m;
}
const Member& Bindery() {
    static const Member m = bindery();
    return m;
}

SqlRequest SearchSql(const Member& m, const QString& grpCode, const QString& name) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.USER_NAME, A.ADDRESS1 || ' ' || A.ADDRESS2 AS ADDRESS"));
    // The lookup names exist for this one table, whose rows hold the four codes they translate.
    // The aliases L1 to L4 selected here must match the joins added after FROM.
    const bool names = m.table == u"BA_CUST_MST";
    if (names)
        sql.add(QStringLiteral("     , SUBSTR(L1.LOOKUP_NAME, 1, 10) AS STATUS_NAME"))
            .add(QStringLiteral("     , SUBSTR(L2.LOOKUP_NAME, 1, 10) AS DELI_NAME"))
            .add(QStringLiteral("     , SUBSTR(L3.LOOKUP_NAME, 1, 10) AS TYPE_NAME"))
            .add(QStringLiteral("     , SUBSTR(L4.LOOKUP_NAME, 1, 10) AS DIRECT_NAME"));
    // The table and name column come from the fixed members above, never from input.
    sql.add(QStringLiteral("  FROM ") + m.table + QStringLiteral(" A"));
    // These joins have to come before the comma that adds DX_USER_NAMES. JOIN binds more tightly
    // than a comma in SQL, so a join placed after B could not refer to A.
    if (names)
        sql.add(LookupJoin(QStringLiteral("L1"), QStringLiteral("CUST_STATUS"), QStringLiteral("A.CUST_STATUS")))
            .add(LookupJoin(QStringLiteral("L2"), QStringLiteral("DELI_GUBUN"), QStringLiteral("A.DELI_GUBUN")))
            .add(LookupJoin(QStringLiteral("L3"), QStringLiteral("CUST_TYPE"), QStringLiteral("A.CUST_TYPE")))
            .add(LookupJoin(QStringLiteral("L4"), QStringLiteral("DIRECT_GB"), QStringLiteral("A.DIRECT_GB")));
    sql.add(QStringLiteral("     , DX_USER_NAMES B"))
        .add(QStringLiteral(" WHERE A.MOD_EMP = B.USER_ID"))
        .add(QStringLiteral("   AND A.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode);
    // A blank name adds no condition and lists the whole group. Otherwise " Kim " is trimmed and
    // bound as %Kim%; the percent signs are added after LikeEscape, so that they remain wildcards.
    if (!Trim(name).isEmpty()) {
        sql.add(QStringLiteral("   AND A.") + m.nameField + QStringLiteral(" LIKE :NAME"));
        sql.bind(QStringLiteral("NAME"), u'%' + LikeEscape(Trim(name)) + u'%');
    }
    return sql;
}

// A representative partner also needs PUCH_NAME for its lookup editor. The left join keeps
// partners whose BX_CUST is blank or matches no firm-wide partner; their PUCH_NAME is then null.
// The group is bound once though the text uses it twice.
SqlRequest LoadSql(const Member& m, const QString& grpCode, const QString& code) {
    SqlRequest sql;
    if (m.table == u"BA_CUST_MST") {
        sql.add(QStringLiteral("SELECT A.*, C.PUCH_NAME"))
            .add(QStringLiteral("  FROM BA_CUST_MST A"))
            .add(QStringLiteral("  LEFT JOIN DX_CUST_GRP C ON C.GRP_CODE = :GRP_CODE AND C.PUCH_CODE = A.BX_CUST"))
            .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE AND A.CUST_CODE = :CODE"));
    } else {
        sql.add(QStringLiteral("SELECT A.* FROM ") + m.table + QStringLiteral(" A"))
            .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE AND A.") + m.codeField + QStringLiteral(" = :CODE"));
    }
    sql.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("CODE"), code);
    return sql;
}

// The dialog runs this from BeforePost, inside the transaction that inserts the row. Running it
// outside that transaction would release the lock early and let another insert work from the same
// state.
SqlRequest NewCodeSql(const Member& m, const QString& grpCode) {
    SqlRequest sql(QStringLiteral("SELECT FN_NEW_GRP_SERIAL(:TABLE_NAME, :GRP_CODE)"));
    sql.bind(QStringLiteral("TABLE_NAME"), m.table).bind(QStringLiteral("GRP_CODE"), grpCode);
    return sql;
}

} // namespace dx::groupmasters
