/*
 * Builds the SQL of the administration screens without running any of it: the request builders
 * return an mw::SqlRequest holding statement text and named values, and the caller executes it.
 * The text is put together from literals, while what a user types or picks goes in through bind.
 * Optional filters are appended together with their bind, so a placeholder and its value come or
 * go as a pair. The lists fetch code names through LookupJoin under the aliases L1 to L4. The
 * statements use PostgreSQL forms such as ::TEXT casts and IS DISTINCT FROM. The last functions
 * look at a manual's local path and at the first bytes of the file itself.
 */
#include "admin/adminsql.h"

#include "admin/admintexts.h"
#include "admin/menutree.h"
#include "bases/pattern/manuallink.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"

#include <QFile>
#include <QFileInfo>

namespace dx::admin {

namespace {

// A table name cannot be bound as a value, so MenuRowSql has to paste it into the statement.
// Choosing between two literals by a flag keeps outside text out of that spot.
QString menuTable(bool mobile) {
    return mobile ? QStringLiteral("MOBILE_MENU_MST") : QStringLiteral("DX_MENU_MST");
}

// Blank text becomes an invalid QVariant, the usual Qt form of SQL NULL; other text comes back
// trimmed. So "  ab " gives "ab" and "   " gives NULL. UserListSql depends on the NULL to switch
// its name filter off.
QVariant textOrNull(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// ---- menus ----

mw::SqlRequest MenuChildrenSql(bool mobile, const QString& parentTag) {
    // The handheld and desktop menus have different columns, so each branch brings its own select
    // list. Both call the table M, which lets the one WHERE and ORDER BY further down serve either
    // branch.
    mw::SqlRequest r;
    if (mobile)
        r.add(QStringLiteral(
            "SELECT M.MENU_TAG, M.MENU_NAME, M.MENU_LEVL, M.MENU_GRP, M.EXEC_USYN, M.MENU_CLASS, M.MENU_SORT,"
            " M.CTL_KEY, LEFT(L1.LOOKUP_NAME, 10) AS SCREEN_NAME, LEFT(L2.LOOKUP_NAME, 20) AS STYLE_NAME,"
            " LEFT(L3.LOOKUP_NAME, 10) AS TITLE_NAME, M.MMENU_CLASS, M.MUSE_YN"
            "  FROM MOBILE_MENU_MST M"))
            .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("ORIENT"), QStringLiteral("M.ORIENT")))
            .add(LookupJoin(QStringLiteral("L2"), QStringLiteral("STYLE"), QStringLiteral("M.STYLES")))
            .add(LookupJoin(QStringLiteral("L3"), QStringLiteral("TITLE"), QStringLiteral("M.TITLE")));
    else
        r.add(QStringLiteral("SELECT M.MENU_TAG, M.MENU_NAME, M.MENU_LEVL, M.MENU_GRP, M.EXEC_USYN, M.MDIF_USYN,"
                             " M.MENU_CLASS, M.MENU_SORT FROM DX_MENU_MST M"));
    // The tag breaks ties between equal sort numbers, so siblings keep the same order from one
    // load to the next.
    r.add(QStringLiteral(" WHERE M.MENU_GRP = :MENU_GRP ORDER BY M.MENU_SORT, M.MENU_TAG"));
    r.bind(QStringLiteral("MENU_GRP"), parentTag);
    return r;
}

mw::SqlRequest MenuRowSql(bool mobile, const QString& menuTag) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM %1 WHERE MENU_TAG = :MENU_TAG").arg(menuTable(mobile)));
    r.bind(QStringLiteral("MENU_TAG"), menuTag);
    return r;
}

mw::SqlRequest NewMenuTagSql(bool mobile, const QString& level) {
    mw::SqlRequest r(QStringLiteral("SELECT DX_MENU_NEW_TAG(:LEVL, :MOBILE)"));
    r.bind(QStringLiteral("LEVL"), level);
    r.bind(QStringLiteral("MOBILE"), mobile);
    return r;
}

// Counts direct children only, and only in the desktop table DX_MENU_MST; grandchildren do not add
// to the number.
mw::SqlRequest MenuHasChildrenSql(const QString& menuTag) {
    mw::SqlRequest r(QStringLiteral("SELECT COUNT(*) FROM DX_MENU_MST WHERE MENU_GRP = :MENU_TAG"));
    r.bind(QStringLiteral("MENU_TAG"), menuTag);
    return r;
}

QString ChildLevel(const QString& parentLevel) {
    bool ok = false;
    // Text that is not a number counts as level 0. So "2" gives "3", " 0 " gives "1", and "x"
    // gives "1" as well.
    const int level = parentLevel.trimmed().toInt(&ok);
    return QString::number((ok ? level : 0) + 1);
}

// ---- authority groups ----

mw::SqlRequest AuthGroupsSql(bool administrator) {
    mw::SqlRequest r(QStringLiteral("SELECT LOOKUP_CODE, LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = 'AUTH_GUB'"));
    // The base statement already has its WHERE, so this filter can be added with AND; it must stay
    // ahead of the ORDER BY.
    if (!administrator) r.add(QStringLiteral(" AND USE_YN = 'Y'"));
    r.add(QStringLiteral(" ORDER BY LOOKUP_CODE"));
    return r;
}

// ---- business groups and users ----

mw::SqlRequest GroupListSql() {
    return mw::SqlRequest(QStringLiteral("SELECT * FROM DX_PUB_GRP ORDER BY GRP_CODE"));
}

mw::SqlRequest GroupRowSql(const QString& grpCode) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM DX_PUB_GRP WHERE GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

mw::SqlRequest NewGroupCodeSql() {
    return mw::SqlRequest(QStringLiteral("SELECT DX_NEW_GRP_CODE()"));
}

// The inner join to DX_PUB_MST supplies PUB_NAME and drops a user whose PUB_CODE has no row there.
// JOIN_DT and RET_DT are selected twice, raw and as the formatted JOIN_DATE and RET_DATE, so a
// caller can both compute with and show them. MOD_NAME comes from a scalar subquery: it is NULL
// when the name is not found, and the user is still listed.
mw::SqlRequest UserListSql(const QString& pubCode, const QString& userName, const QString& status,
                       const QString& adminUserId, bool administrator) {
    mw::SqlRequest r(QStringLiteral(
        "SELECT U.USER_ID, U.USER_NAME, U.TEL_NUM, U.EMAIL, U.LEVEL1, U.LEVEL2, U.ALL_DATA, U.ACC_YN, U.USE_YN,"
        " U.SUP_YN, U.JOIN_DT, U.RET_DT, U.RET_YN, U.DEPT_CODE, U.AUTH_GUB, U.PUB_CODE, U.CRE_DATE, U.CRE_EMP,"
        " U.MOD_DATE, U.MOD_EMP, P.PUB_NAME,"
        " LEFT(FN_DAY_ADD_DOT(U.JOIN_DT), 10) AS JOIN_DATE, LEFT(FN_DAY_ADD_DOT(U.RET_DT), 10) AS RET_DATE,"
        " LEFT(L1.LOOKUP_NAME, 10) AS AUTH_NAME, LEFT(L2.LOOKUP_NAME, 10) AS STORE_NAME,"
        " LEFT((SELECT N.USER_NAME FROM DX_USER_NAMES N WHERE N.USER_ID = U.MOD_EMP), 10) AS MOD_NAME"
        "  FROM DX_USER U JOIN DX_PUB_MST P ON P.PUB_CODE = U.PUB_CODE"));
    r.add(LookupJoin(QStringLiteral("L1"), QStringLiteral("AUTH_GUB"), QStringLiteral("U.AUTH_GUB")));
    r.add(LookupJoin(QStringLiteral("L2"), QStringLiteral("STORE_GB"), QStringLiteral("U.DEPT_CODE")));
    r.add(QStringLiteral(
        " WHERE U.PUB_CODE = :PUB_CODE"
        "   AND U.USER_NAME LIKE CONCAT('%', :USER_NAME, '%')"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode);
    // The typed text goes through LikeEscape before the statement puts its own two wildcards
    // around it. With "ab" the pattern is '%ab%'. With nothing typed NULL is bound, which
    // PostgreSQL's CONCAT skips, so the pattern becomes '%%' and matches each USER_NAME that is
    // not NULL.
    r.bind(QStringLiteral("USER_NAME"), textOrNull(LikeEscape(userName.trimmed())));
    // The two status tests exclude each other. A status that is neither "1" nor "2" adds no
    // filter, so working and retired users are listed together.
    if (status == u"1") r.add(QStringLiteral("   AND U.RET_YN = 'N'"));
    if (status == u"2") r.add(QStringLiteral("   AND U.RET_YN = 'Y'"));
    if (!administrator) {
        // IS DISTINCT FROM compares NULL like an ordinary value. Should ADMIN_ID arrive as NULL, a
        // plain <> would be NULL for each row and empty the list, whereas this test keeps the
        // rows.
        r.add(QStringLiteral("   AND U.USER_ID IS DISTINCT FROM :ADMIN_ID"));
        r.bind(QStringLiteral("ADMIN_ID"), adminUserId);
    }
    r.add(QStringLiteral(" ORDER BY U.USER_ID"));
    return r;
}

mw::SqlRequest UserRowSql(const QString& userId) {
    // Every column but none that could hold a secret: the dialog shows the password field empty.
    mw::SqlRequest r(QStringLiteral(
        "SELECT USER_ID, USER_NAME, SUP_YN, JOIN_DT, RET_DT, RET_YN, DEPT_CODE, AUTH_GUB, PUB_CODE, LEVEL1, LEVEL2,"
        " ALL_DATA, USE_YN, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP FROM DX_USER WHERE USER_ID = :USER_ID"));
    r.bind(QStringLiteral("USER_ID"), userId);
    return r;
}

// Compares without regard to case or surrounding blanks, so " ab01 " is found when AB01 is
// registered. Two ids differing only in case therefore count as the same user.
mw::SqlRequest UserExistsSql(const QString& userId) {
    mw::SqlRequest r(QStringLiteral("SELECT COUNT(*) FROM DX_USER WHERE UPPER(USER_ID) = UPPER(:USER_ID)"));
    r.bind(QStringLiteral("USER_ID"), userId.trimmed());
    return r;
}

// Only "01" and "02" have a lookup type of their own; any other value reads the plain AUTH_GUB
// type.
QString AuthTypeFor(const QString& loginAuthGub) {
    if (loginAuthGub == u"01") return QStringLiteral("AUTH_GUB_01");
    if (loginAuthGub == u"02") return QStringLiteral("AUTH_GUB_02");
    return QStringLiteral("AUTH_GUB");
}

// ---- lookup columns ----

namespace {
// The head of ColumnListSql, put together once at program start. F.* brings the raw codes and the
// four joins set their names beside them. It stops after the last join without a WHERE, so the
// caller can go on with a WHERE or directly with ORDER BY. The line breaks keep one join from
// running into the next.
const QString columnSelect = QStringLiteral(
    "SELECT F.*, LEFT(L1.LOOKUP_NAME, 30) AS NACTIVE, LEFT(L2.LOOKUP_NAME, 30) AS ALIGN_NAME,"
    " LEFT(L3.LOOKUP_NAME, 30) AS TYPE_NAME, LEFT(L4.LOOKUP_NAME, 30) AS FOOTER_NAME"
    "  FROM FIND_COLUMN F\n") + LookupJoin(QStringLiteral("L1"), QStringLiteral("FC_ACTIVE"), QStringLiteral("F.FC_ACTIVE")) +
    u'\n' + LookupJoin(QStringLiteral("L2"), QStringLiteral("FC_ALIGNMENT"), QStringLiteral("F.FC_ALIGNMENT")) + u'\n' +
    LookupJoin(QStringLiteral("L3"), QStringLiteral("COLUMN_TYPE"), QStringLiteral("F.FC_COLUMNTYPE")) + u'\n' +
    LookupJoin(QStringLiteral("L4"), QStringLiteral("FC_FOOTER"), QStringLiteral("F.FC_FOOTERTYPE"));
}

mw::SqlRequest ColumnListSql(const QString& fcId) {
    mw::SqlRequest r(columnSelect);
    // The tree's top node carries a display text, not a layout id. It is compared with
    // texts::wholeTree here, so rewording that text changes which rows this query returns.
    if (!fcId.isEmpty() && fcId != texts::wholeTree) {
        r.add(QStringLiteral(" WHERE F.FC_ID = :FC_ID"));
        r.bind(QStringLiteral("FC_ID"), fcId);
    }
    r.add(QStringLiteral(" ORDER BY F.FC_ID, F.FC_CODE"));
    return r;
}

mw::SqlRequest ColumnRowSql(const QString& fcId, const QString& fcCode) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM FIND_COLUMN WHERE FC_ID = :FC_ID AND FC_CODE = :FC_CODE"));
    r.bind(QStringLiteral("FC_ID"), fcId);
    r.bind(QStringLiteral("FC_CODE"), fcCode);
    return r;
}

mw::SqlRequest LayoutIdsSql() {
    return mw::SqlRequest(QStringLiteral("SELECT DISTINCT FC_ID FROM FIND_COLUMN ORDER BY FC_ID"));
}

// The pattern is tested in WHERE, ahead of the aggregate, so the cast to INTEGER sees digits only.
// The maximum is numeric and gaps are not refilled: 01, 02 and 07 give 08. A layout without codes
// has MAX = NULL, which COALESCE turns into 0, giving 01.
mw::SqlRequest NextColumnCodeSql(const QString& fcId) {
    // Only two-digit codes count, so a stray code cannot break the numbering.
    mw::SqlRequest r(QStringLiteral(
        "SELECT LPAD((COALESCE(MAX(FC_CODE::INTEGER), 0) + 1)::TEXT, 2, '0') FROM FIND_COLUMN"
        " WHERE FC_ID = :FC_ID AND FC_CODE ~ '^[0-9]{1,2}$'"));
    r.bind(QStringLiteral("FC_ID"), fcId);
    return r;
}

// ---- common codes ----

mw::SqlRequest TypeListSql(const QString& name, const QString& code) {
    // Only types with TYPE_GUB '1' are listed. TPAP0041F::InsertDefaults writes that same value
    // into a new type, so the two have to change together.
    mw::SqlRequest r(QStringLiteral("SELECT TYPE_CODE, TYPE_NAME FROM DX_LOOKUP_TYPES WHERE TYPE_GUB = '1'"));
    // A blank criterion adds neither text nor bind. When both are filled in they are joined by
    // AND, so a type has to match the name and the code.
    if (!name.trimmed().isEmpty()) {
        r.add(QStringLiteral(" AND TYPE_NAME LIKE CONCAT('%', :TYPE_NAME, '%')"));
        r.bind(QStringLiteral("TYPE_NAME"), LikeEscape(name.trimmed()));
    }
    if (!code.trimmed().isEmpty()) {
        r.add(QStringLiteral(" AND TYPE_CODE LIKE CONCAT('%', :TYPE_CODE, '%')"));
        r.bind(QStringLiteral("TYPE_CODE"), LikeEscape(code.trimmed()));
    }
    r.add(QStringLiteral(" ORDER BY TYPE_CODE"));
    return r;
}

mw::SqlRequest CodeListSql(const QString& typeCode) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM DX_LOOKUPS WHERE TYPE_CODE = :TYPE_CODE ORDER BY SORT1, LOOKUP_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode);
    return r;
}

// T.* also carries TYPE_GUB, which InsertDefaults fills for a new type. The four NULL columns are
// cast because a bare NULL has no type of its own; the dialog names the same four in
// DisplayOnlyFields.
mw::SqlRequest TypeRowSql(const QString& typeCode) {
    // The code's columns come along empty, so the one dialog of types and codes binds them all.
    mw::SqlRequest r(QStringLiteral(
        "SELECT T.*, NULL::VARCHAR AS LOOKUP_CODE, NULL::VARCHAR AS LOOKUP_NAME, NULL::VARCHAR AS USE_YN,"
        " NULL::NUMERIC AS SORT1 FROM DX_LOOKUP_TYPES T WHERE T.TYPE_CODE = :TYPE_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode);
    return r;
}

// The join brings TYPE_NAME along for display next to the code's own columns. Being an inner join,
// it returns nothing for a code whose type row is missing.
mw::SqlRequest CodeRowSql(const QString& typeCode, const QString& lookupCode) {
    mw::SqlRequest r(QStringLiteral(
        "SELECT L.*, T.TYPE_NAME FROM DX_LOOKUPS L JOIN DX_LOOKUP_TYPES T ON T.TYPE_CODE = L.TYPE_CODE"
        " WHERE L.TYPE_CODE = :TYPE_CODE AND L.LOOKUP_CODE = :LOOKUP_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode);
    r.bind(QStringLiteral("LOOKUP_CODE"), lookupCode);
    return r;
}

// The typed code is trimmed first, so "A01 " is reported as a duplicate of A01. The comparison
// respects case.
mw::SqlRequest TypeExistsSql(const QString& typeCode) {
    mw::SqlRequest r(QStringLiteral("SELECT COUNT(*) FROM DX_LOOKUP_TYPES WHERE TYPE_CODE = :TYPE_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode.trimmed());
    return r;
}

// A code is unique within its type only: 01 may stand under A01 and under B01, and just the pair
// is counted.
mw::SqlRequest CodeExistsSql(const QString& typeCode, const QString& lookupCode) {
    mw::SqlRequest r(QStringLiteral(
        "SELECT COUNT(*) FROM DX_LOOKUPS WHERE TYPE_CODE = :TYPE_CODE AND LOOKUP_CODE = :LOOKUP_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode.trimmed());
    r.bind(QStringLiteral("LOOKUP_CODE"), lookupCode.trimmed());
    return r;
}

mw::SqlRequest TypeNameSql(const QString& typeCode) {
    mw::SqlRequest r(QStringLiteral("SELECT TYPE_NAME FROM DX_LOOKUP_TYPES WHERE TYPE_CODE = :TYPE_CODE"));
    r.bind(QStringLiteral("TYPE_CODE"), typeCode);
    return r;
}

// ---- schedule ----

mw::SqlRequest ScheduleListSql(const QString& fromTag, const QString& name) {
    // Walks the menu tree down from one entry, gathering a readable path and a sort key. A level 0
    // start has an empty path, so paths begin with the first level. With a root of sort 0, a level
    // 1 child "Sales" of sort 3 gets 000>103, and its level 2 child "Orders" of sort 12 gets
    // Sales>Orders and 000>103>212. The ::TEXT casts give both halves of the recursion the same
    // column types, as PostgreSQL demands. DEPTH < 10 ends the walk even if menus point at each
    // other in a circle.
    mw::SqlRequest r(QStringLiteral(
        "WITH RECURSIVE T (MENU_TAG, MENU_DATA, SORT_DATA, DEPTH) AS ("
        " SELECT M.MENU_TAG, CASE WHEN M.MENU_LEVL = '0' THEN '' ELSE COALESCE(M.MENU_NAME, '') END::TEXT,"
        "        (M.MENU_LEVL || SUBSTR(LPAD(COALESCE(M.MENU_SORT, 0)::TEXT, 2, '0'), 1, 2))::TEXT, 0"
        "   FROM DX_MENU_MST M WHERE M.MENU_TAG = :MENU_TAG"
        " UNION ALL"
        " SELECT C.MENU_TAG, CASE WHEN T.MENU_DATA = '' THEN COALESCE(C.MENU_NAME, '')"
        "                         ELSE T.MENU_DATA || '>' || COALESCE(C.MENU_NAME, '') END,"
        "        T.SORT_DATA || '>' || C.MENU_LEVL || SUBSTR(LPAD(COALESCE(C.MENU_SORT, 0)::TEXT, 2, '0'), 1, 2),"
        "        T.DEPTH + 1"
        "   FROM DX_MENU_MST C JOIN T ON C.MENU_GRP = T.MENU_TAG WHERE T.DEPTH < 10)"
        " SELECT M.MENU_TAG, M.MENU_NAME, LEFT(T.MENU_DATA, 300) AS MENU_DATA, M.MENU_CLASS, D.OLD_PRG_NAME,"
        "        D.DEPT_NAME, FN_DAY_ADD_DOT(D.SCHE_DATE) AS SCHE_DAY, FN_DAY_ADD_DOT(D.DEPT_DATE) AS DEPT_DAY,"
        "        FN_DAY_ADD_DOT(D.COMP_DATE) AS COMP_DAY"
        "   FROM T JOIN DX_MENU_MST M ON M.MENU_TAG = T.MENU_TAG"
        "   LEFT JOIN DX_DEPT_MST D ON D.MENU_TAG = M.MENU_TAG"
        "  WHERE M.EXEC_USYN = 'Y'"));
    // An empty start means the whole tree from menuRoot. With another start the path begins at
    // that entry, not at its parents.
    r.bind(QStringLiteral("MENU_TAG"), fromTag.isEmpty() ? menuRoot : fromTag);
    // Like the EXEC_USYN test, the name is filtered after the recursion. Filtering inside it would
    // cut off a folder that does not match, and with it the matching menus below.
    if (!name.trimmed().isEmpty()) {
        r.add(QStringLiteral("    AND M.MENU_NAME LIKE CONCAT('%', :NAME, '%')"));
        r.bind(QStringLiteral("NAME"), LikeEscape(name.trimmed()));
    }
    // A parent's key is the beginning of its children's keys, so a branch stays together and
    // follows the sort numbers level by level.
    r.add(QStringLiteral("  ORDER BY T.SORT_DATA, M.MENU_TAG"));
    return r;
}

mw::SqlRequest ScheduleRowSql(const QString& menuTag) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM DX_DEPT_MST WHERE MENU_TAG = :MENU_TAG"));
    r.bind(QStringLiteral("MENU_TAG"), menuTag);
    return r;
}

mw::SqlRequest FirstLevelMenusSql() {
    return mw::SqlRequest(QStringLiteral(
        "SELECT TRIM(MENU_TAG) AS MENU_TAG, TRIM(MENU_NAME) AS MENU_NAME FROM DX_MENU_MST WHERE MENU_LEVL = '1'"
        " ORDER BY MENU_SORT, MENU_TAG"));
}

// Both parts of the key are trimmed, since a stray blank in either would make the equality test
// miss the row.
mw::SqlRequest OrderScanSql(const QString& ordNo, const QString& ordGubun) {
    mw::SqlRequest r(QStringLiteral(
        "SELECT ORD_SCAN FROM VLM_ORDER_FILE WHERE ORD_NO = :ORD_NO AND ORD_GUBUN = :ORD_GUBUN"));
    r.bind(QStringLiteral("ORD_NO"), ordNo.trimmed());
    r.bind(QStringLiteral("ORD_GUBUN"), ordGubun.trimmed());
    return r;
}

// "/docs/plan.pdf" gives "plan.pdf". A path that ends in a slash has no file-name part and gives
// an empty name, which ManualUploadRefusal turns down.
QString ManualFileName(const QString& localPath) {
    return QFileInfo(localPath.trimmed()).fileName();
}

QString ManualUploadRefusal(const QString& localPath) {
    // The checks run from cheap to costly: the name itself, then its document type, and the file
    // is opened last. The first refusal is the one returned.
    const QString name = ManualFileName(localPath);
    // The schedule row keeps 30 characters of the name; the link opens only what it can name.
    if (name.isEmpty() || name.size() > 30 || name.contains(u'\\') || name.startsWith(u'.'))
        return texts::badFileName;
    if (!pattern::IsManualFileName(name)) return texts::notDocument;
    const QFileInfo info(localPath.trimmed());
    // A program renamed to look like a document is still a program.
    QFile file(info.filePath());
    if (file.open(QIODevice::ReadOnly)) {
        // Four bytes are enough for the longest marker below. A shorter file yields fewer bytes,
        // and startsWith then fails to match instead of reading past the end.
        const QByteArray head = file.read(4);
        // The ELF marker is written as two literals because a \x escape takes in every hex digit
        // that follows: in one piece, the E would become part of the number.
        if (head.startsWith("\x7f" "ELF") || head.startsWith("MZ") || head.startsWith("#!")) return texts::notDocument;
    }
    return {};
}

} // namespace dx::admin
