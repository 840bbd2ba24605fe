/*
 * Builds the SQL requests and rule tables for publisher records, without running any of them.
 * RowColumns is the common base: the list query and the single-record query both select it, so a
 * row has the same stored columns in either place. The list query adds computed columns, which
 * ListColumns then refers to by name. The rule tables name the columns that must be filled and
 * those reserved for staff, and the dialog turns them into checks and disabled editors. The
 * ordering-site password travels through two requests of its own.
 */
#include "masterdata/publishers.h"

#include "core/caretlist.h"
#include "core/lookupjoin.h"
#include "masterdialogs/bookstexts.h"

namespace dx::publishers {

using pattern::ListColumn;
using mw::SqlRequest;

// A column bound to an editor in the dialog has to be listed here, or the loaded row would not
// carry it. ORD_ID is present, while ORD_PW is left out on purpose, and adding it would put the
// password into both queries. The list is built once, on first use.
const QStringList& RowColumns() {
    static const QStringList columns = {
        "PUB_CODE",     "GRP_CODE",     "PUB_NAME",      "PUB_NAME_ALT", "TAX_REG_NUM",  "REG_NUM",
        "REP_NAME",     "BIZ_TYPE",     "BIZ_CLASS",     "TEL_NUM1",     "TEL_NUM2",     "FAX_NUM",
        "ZIP_CODE",     "ADDRESS1",     "ADDRESS2",      "START_DATE",   "USE_YN",       "INTERFACE_YN",
        "STORE_GB",     "DIST_YN",      "OLD_CODE",      "EMAIL_ADDR",   "ACCOUNT_EMAIL", "ACCO_NUMB",
        "TEAMLEADER",   "TERMLEADER_HP", "CHARGE_NAME",  "CHARGE_HP",    "ORDER_NAME",   "ORDER_HP",
        "ETC",          "PRT_PUB_NAME", "PRT_REG_NUM",   "PRT_REP_NAME", "PRT_ADDRESS",  "PRT_TEL",
        "PRT_FAX",      "INVOICE_MSG",  "ORD_ID",        "PRT_GUB",      "BATCH_YN",     "CRE_DATE",
        "CRE_EMP",      "MOD_DATE",     "MOD_EMP"};
    return columns;
}

namespace {

// Puts the alias in front of each column, so A gives A.PUB_CODE, A.GRP_CODE and so on. Without it,
// names that also occur in a joined table would be ambiguous.
QString prefixed(const QString& alias) {
    QStringList out;
    for (const QString& c : RowColumns())
        out << alias + u'.' + c;
    return out.join(QStringLiteral(", "));
}

} // namespace

SqlRequest SearchSql(const QString& grpCode, const QString& name, const QString& storeGb) {
    SqlRequest sql;
    // The lookup for the store name stands directly after DX_PUB_MST A, before the comma that
    // brings in B, because it refers to A.STORE_GB. The aliases USER_NAME, ADDRESS and STORE_NAME
    // are used as field names by ListColumns.
    sql.add(QStringLiteral("SELECT ") + prefixed(QStringLiteral("A")) + u',')
        .add(QStringLiteral("       B.USER_NAME, A.ADDRESS1 || ' ' || A.ADDRESS2 AS ADDRESS,"))
        .add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) AS STORE_NAME"))
        .add(QStringLiteral("  FROM DX_PUB_MST A"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("STORE_GB"), QStringLiteral("A.STORE_GB")))
        .add(QStringLiteral("     , DX_USER_NAMES B"))
        .add(QStringLiteral(" WHERE A.MOD_EMP = B.USER_ID"))
        .add(QStringLiteral("   AND A.GRP_CODE = :GRP_CODE"))
        .add(QStringLiteral("   AND A.DIST_YN = 'N'"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode);
    // Each optional filter adds its condition and its bound value together, so the request does
    // not carry a value without a placeholder. A name typed with blanks around it, such as Book,
    // is searched as %Book%.
    if (!Trim(name).isEmpty()) {
        sql.add(QStringLiteral("   AND A.PUB_NAME LIKE :PUB_NAME"));
        sql.bind(QStringLiteral("PUB_NAME"), u'%' + Trim(name) + u'%');
    }
    if (!storeGb.isEmpty() && storeGb != u"0") {
        sql.add(QStringLiteral("   AND A.STORE_GB = :STORE_GB"));
        sql.bind(QStringLiteral("STORE_GB"), storeGb);
    }
    return sql;
}

QList<ListColumn> ListColumns() {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    struct C {
        const char* field;
        const char16_t* caption;
        Qt::Alignment align;
        int width;
    };
    // The order here is the order on screen. ADDRESS, STORE_NAME and USER_NAME are not columns of
    // the table but results of SearchSql, so renaming one there means renaming it here.
    const QList<C> plain = {
        {"PUB_CODE", u"코드", centre, 60},          {"PUB_NAME", u"출판사명", left, 140},
        {"USE_YN", u"거래여부", centre, 60},        {"STORE_NAME", u"창고구분", left, 80},
        {"TAX_REG_NUM", u"사업자번호", centre, 100}, {"REP_NAME", u"대표자명", left, 80},
        {"TEL_NUM1", u"전화번호1", left, 100},      {"TEL_NUM2", u"전화번호2", left, 100},
        {"FAX_NUM", u"팩스번호", left, 100},        {"ACCO_NUMB", u"계좌번호", left, 120},
        {"START_DATE", u"거래시작일", centre, 80},  {"INTERFACE_YN", u"인터페이스", centre, 60},
        {"TEAMLEADER", u"팀장", left, 70},          {"TERMLEADER_HP", u"팀장연락처", left, 100},
        {"CHARGE_NAME", u"담당자", left, 70},       {"CHARGE_HP", u"담당자연락처", left, 100},
        {"ORDER_NAME", u"주문담당자", left, 70},    {"ORDER_HP", u"주문담당연락처", left, 100},
        {"ETC", u"비고", left, 150},                {"BIZ_TYPE", u"업태", left, 70},
        {"BIZ_CLASS", u"업종", left, 70},           {"ZIP_CODE", u"우편번호", centre, 60},
        {"ADDRESS", u"주소", left, 240},            {"EMAIL_ADDR", u"이메일", left, 150},
        {"ACCOUNT_EMAIL", u"계산서이메일", left, 150}, {"USER_NAME", u"처리사원", left, 70},
        {"MOD_DATE", u"처리일자", centre, 130},
    };
    QList<ListColumn> cols;
    for (const C& c : plain) {
        ListColumn l;
        l.fieldName = QString::fromLatin1(c.field);
        l.caption = QString::fromUtf16(c.caption);
        l.alignment = c.align;
        l.width = c.width;
        if (l.fieldName == u"USE_YN" || l.fieldName == u"INTERFACE_YN") l.checkBox = true;
        // The groups of 3, 2 and 5 digits match the input mask of the dialog's editor.
        if (l.fieldName == u"TAX_REG_NUM") l.editMask = QStringLiteral("999-99-99999");
        // The dialog stores this date as eight digits without separators, so 20240305 is laid out
        // as 2024-03-05.
        if (l.fieldName == u"START_DATE") l.editMask = QStringLiteral("9999-99-99");
        cols << l;
    }
    // The two footers are attached by position, the count to PUB_CODE and the hint to PUB_NAME.
    // Reordering the table above would move them to other columns.
    cols.first().footerCount = QStringLiteral(",0");
    cols[1].footerText = books::texts::footerDoubleClick;
    return cols;
}

// Selects by PUB_CODE alone, without the group and DIST_YN conditions of the list, and without
// joins, so the row holds only stored columns.
SqlRequest LoadSql(const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT ") + prefixed(QStringLiteral("A")) +
                   QStringLiteral(" FROM DX_PUB_MST A WHERE A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// Although it reads like a plain query, running it takes a lock, so it belongs inside the save's
// transaction, where the dialog's BeforePost calls it.
SqlRequest NewCodeSql(const QString& grpCode) {
    SqlRequest sql(QStringLiteral("SELECT FN_NEW_PUB_CODE(:GRP_CODE)"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode);
    return sql;
}

SqlRequest OrderPasswordSql(const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT DX_PUB_ORD_PW(:PUB_CODE)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// This SELECT is run for its effect: the server function stores the password, and the dialog
// executes it without reading a result. Both values are bound, so characters such as quotes need
// no escaping.
SqlRequest SetOrderPasswordSql(const QString& pubCode, const QString& password) {
    SqlRequest sql(QStringLiteral("SELECT DX_PUB_ORD_PW_SET(:PUB_CODE, :ORD_PW)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("ORD_PW"), password);
    return sql;
}

// The order of the entries is the order of the dialog's checks, so the store class is tested
// before the name. Each field needs an editor in the dialog, which receives the focus on a
// refusal.
const QList<Required>& RequiredFields() {
    static const QList<Required> fields = {
        {QStringLiteral("STORE_GB"), texts::needStore},
        {QStringLiteral("PUB_NAME"), texts::needName},
        {QStringLiteral("PUB_NAME_ALT"), texts::needNameAlt},
        {QStringLiteral("TAX_REG_NUM"), texts::needTaxRegNum},
        {QStringLiteral("REP_NAME"), texts::needRepName},
    };
    return fields;
}

// Blanks alone do not count as input, so a name made up of spaces is refused like an empty one.
bool IsMissing(const QString& field, const QString& value) {
    QString v = Trim(value);
    if (field == u"TAX_REG_NUM") v.remove(u' ');
    return v.isEmpty();
}

// The dialog uses each name twice, to find an editor and to tag the dataset column, so the
// spelling must match RowColumns.
const QStringList& StaffOnlyFields() {
    static const QStringList fields = {"GRP_CODE", "DIST_YN", "USE_YN",  "INTERFACE_YN", "STORE_GB",
                                       "OLD_CODE", "REG_NUM", "PRT_GUB", "BATCH_YN"};
    return fields;
}

} // namespace dx::publishers
