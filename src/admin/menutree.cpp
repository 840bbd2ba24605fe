/*
 * Builds the recursive query that reads a menu table from the root down, and decides from a map of
 * parents whether one entry may move under another.
 */
#include "admin/menutree.h"

namespace dx::admin {

// Rows go no deeper than 10 below the root, which also ends a loop in MENU_GRP. A root of level 0
// and sort 0 with a child of level 1 and sort 5 gives the child "000>105"; a sort of 123 is cut to
// 12. The executable filter applies after the walk, so folders still lead to their entries.
QString MenuTreeSql(bool mobile, bool executableOnly) {
    const QString table = mobile ? QStringLiteral("MOBILE_MENU_MST") : QStringLiteral("DX_MENU_MST");
    return QStringLiteral(
               "WITH RECURSIVE T (MENU_TAG, SORT_DATA, MENU_DATA, DEPTH) AS ("
               " SELECT M.MENU_TAG, (M.MENU_LEVL || SUBSTR(LPAD(COALESCE(M.MENU_SORT, 0)::TEXT, 2, '0'), 1, 2))::TEXT,"
               "        ''::TEXT, 0"
               "   FROM %1 M WHERE M.MENU_TAG = '00000'"
               " UNION ALL"
               " SELECT C.MENU_TAG,"
               "        T.SORT_DATA || '>' || C.MENU_LEVL || SUBSTR(LPAD(COALESCE(C.MENU_SORT, 0)::TEXT, 2, '0'), 1, 2),"
               "        CASE WHEN T.MENU_DATA = '' THEN COALESCE(C.MENU_NAME, '')"
               "             ELSE T.MENU_DATA || '>' || COALESCE(C.MENU_NAME, '') END,"
               "        T.DEPTH + 1"
               "   FROM %1 C JOIN T ON C.MENU_GRP = T.MENU_TAG WHERE T.DEPTH < 10)"
               " SELECT M.MENU_TAG, M.MENU_NAME, M.MENU_LEVL, M.MENU_GRP, M.EXEC_USYN, M.MENU_CLASS, M.MENU_SORT,"
               "        T.SORT_DATA, LEFT(T.MENU_DATA, 300) AS MENU_DATA"
               "   FROM T JOIN %1 M ON M.MENU_TAG = T.MENU_TAG%2"
               "  ORDER BY T.SORT_DATA, M.MENU_TAG")
        .arg(table, executableOnly ? QStringLiteral(" WHERE M.EXEC_USYN = 'Y'") : QString());
}

bool MenuDropAllowed(const QHash<QString, QString>& parentOf, const QString& dragged, const QString& target) {
    if (dragged.isEmpty() || target.isEmpty() || dragged == menuRoot || dragged == target) return false;
    if (!parentOf.contains(dragged) || !parentOf.contains(target)) return false;
    // Walk up from the target: meeting the dragged entry means the target lies in its subtree.
    QString at = target;
    // If 10001 is the parent of 20005, dropping 10001 on 20005 meets 10001 at the second step and
    // is refused. The limit of 64 ends the walk should the parents form a loop.
    for (int guard = 0; guard < 64 && !at.isEmpty(); ++guard) {
        if (at == dragged) return false;
        at = parentOf.value(at);
    }
    return true;
}

} // namespace dx::admin
