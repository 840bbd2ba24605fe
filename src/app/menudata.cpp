/*
 * Builds the SQL for the menu tree and the favourites and turns the results into MenuRow lists in
 * the order the database returns them. Both readers share one column list and one row reader, so a
 * new column has to go into the list, the reader and MenuRow together. A favourite is a flag on
 * the user's own rights row, which is why marking and unmarking are updates of that row. Callers'
 * values reach the server as bound parameters, not as part of the SQL text.
 */
#include "app/menudata.h"

#include "core/helpers.h"
#include "platform/middleware/query.h"

namespace dx {
namespace {

// Each query using this list must give dx_menu_mst the alias m. The queries sort by m.menu_sort,
// the table's own column, not by the text made here.
const char* const kMenuColumns =
    "m.menu_tag, m.menu_name, m.menu_levl, m.menu_grp, m.menu_class, m.exec_usyn,"
    " m.menu_sort::varchar AS menu_sort, m.mdif_usyn";

// Expects an opened query; an empty result gives an empty list. MenuRow is filled by position, so
// the order of these names must match the order of its fields.
std::vector<MenuRow> readRows(mw::Query& q) {
    std::vector<MenuRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) {
        auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
        rows.push_back({f("MENU_TAG"), f("MENU_NAME"), f("MENU_LEVL"), f("MENU_GRP"), f("MENU_CLASS"),
                        f("EXEC_USYN"), f("MENU_SORT"), f("MDIF_USYN")});
    }
    return rows;
}

} // namespace

// The start set holds the entries that pass the rights and search conditions; the up set then
// climbs from them through menu_grp. With entry C in group B and B in group A, the result holds A,
// B and C. Groups come in through their entries alone, so they need neither a rights row of their
// own nor a name that matches the search.
std::vector<MenuRow> ReadMenuRows(mw::Connection& db, const QString& authGroup, const QString& searchText,
                                  const QString& level1) {
    mw::Query q(&db);
    q.addSql(QStringLiteral("WITH RECURSIVE start AS ("));
    q.addSql(QStringLiteral(
        "  SELECT m.menu_tag FROM dx_menu_mst m JOIN dx_role_user r ON r.menu_tag = m.menu_tag"));
    q.addSql(QStringLiteral("   WHERE r.emp_no = :EMP_NO AND r.resp_show = 'Y' AND m.exec_usyn = 'Y'"
                            "     AND m.menu_class IS NOT NULL"));
    if (level1 == QLatin1String("0")) {
        q.addSql(QStringLiteral("     AND m.menu_tag <> :HIDDEN_TAG"));
        q.addParam(QStringLiteral("HIDDEN_TAG"), kLevel1HiddenMenuTag);
    }
    // Trimmed first, so a text of blanks counts as no search and adds no condition.
    const QString search = searchText.trimmed();
    if (!search.isEmpty()) {
        q.addSql(QStringLiteral("     AND m.menu_name LIKE concat('%', CAST(:SEARCH AS varchar), '%')"));
        q.addParam(QStringLiteral("SEARCH"), LikeEscape(search));
    }
    // UNION, not UNION ALL: a loop in the hierarchy ends the walk instead of running forever.
    q.addSql(QStringLiteral("), up (menu_tag) AS ("
                            "  SELECT menu_tag FROM start"
                            "  UNION"
                            "  SELECT m.menu_grp FROM dx_menu_mst m JOIN up ON m.menu_tag = up.menu_tag"
                            "   WHERE m.menu_grp IS NOT NULL)"));
    q.addSql(QStringLiteral("SELECT ") + QString::fromLatin1(kMenuColumns));
    // COALESCE keeps rows whose level is null: a bare comparison of null with '0' would not be
    // true and would drop them.
    q.addSql(QStringLiteral("  FROM dx_menu_mst m WHERE m.menu_tag IN (SELECT menu_tag FROM up)"
                            "   AND COALESCE(m.menu_levl, '') <> '0'"
                            " ORDER BY m.menu_levl, m.menu_sort, m.menu_tag"));
    q.addParam(QStringLiteral("EMP_NO"), authGroup);
    q.open();
    return readRows(q);
}

// A flat list without the ancestor groups. The flag alone is not enough: the user's row must also
// have resp_show 'Y' and the entry must still be executable.
std::vector<MenuRow> ReadFavorites(mw::Connection& db, const QString& userId) {
    mw::Query q(&db);
    q.setSql(QStringLiteral("SELECT ") + QString::fromLatin1(kMenuColumns) +
             QStringLiteral("  FROM dx_menu_mst m JOIN dx_role_user r ON r.menu_tag = m.menu_tag"
                            " WHERE r.emp_no = :EMP_NO AND r.resp_show = 'Y' AND r.resp_hot = 'Y'"
                            "   AND m.exec_usyn = 'Y' AND m.menu_class IS NOT NULL"
                            " ORDER BY m.menu_levl, m.menu_sort, m.menu_tag"));
    q.addParam(QStringLiteral("EMP_NO"), userId);
    q.open();
    return readRows(q);
}

void AddFavorite(mw::Connection& db, const QString& userId, const QString& authGroup,
                 const QString& menuTag) {
    mw::Query q(&db);
    q.setSql(QStringLiteral("UPDATE dx_role_user SET resp_hot = 'Y'"
                            " WHERE emp_no = :USER_ID AND menu_tag = :MENU_TAG"));
    q.addParam(QStringLiteral("USER_ID"), userId);
    q.addParam(QStringLiteral("MENU_TAG"), menuTag);
    // No row changed means the user has none for this tag yet, so one is copied from the group's
    // row.
    if (q.execSql() > 0) return;
    // Another session of the same user may have made the row meanwhile: the key keeps it single.
    q.setSql(QStringLiteral(
        "INSERT INTO dx_role_user (emp_no, menu_tag, resp_show, resp_append, resp_edit, resp_delete, "
        "resp_filter,"
        "                          resp_print, resp_all, resp_bnch, resp_hot, cre_date, cre_emp, mod_date, "
        "mod_emp)"
        " SELECT :USER_ID, g.menu_tag, g.resp_show, g.resp_append, g.resp_edit, g.resp_delete, g.resp_filter,"
        "        g.resp_print, g.resp_all, g.resp_bnch, 'Y', LOCALTIMESTAMP(0), :USER_ID, LOCALTIMESTAMP(0), "
        ":USER_ID"
        "   FROM dx_role_user g WHERE g.emp_no = :AUTH_GUB AND g.menu_tag = :MENU_TAG"
        " ON CONFLICT (emp_no, menu_tag) DO UPDATE SET resp_hot = 'Y'"));
    // The insert also uses USER_ID and MENU_TAG, which were bound for the update above; just the
    // group is new.
    q.addParam(QStringLiteral("AUTH_GUB"), authGroup);
    q.execSql();
}

// The row stays, because it carries the user's rights columns as well. Without a row the update
// changes nothing, and a later AddFavorite finds an existing row with its first statement.
void RemoveFavorite(mw::Connection& db, const QString& userId, const QString& menuTag) {
    mw::Query q(&db);
    q.setSql(QStringLiteral("UPDATE dx_role_user SET resp_hot = 'N'"
                            " WHERE emp_no = :USER_ID AND menu_tag = :MENU_TAG"));
    q.addParam(QStringLiteral("USER_ID"), userId);
    q.addParam(QStringLiteral("MENU_TAG"), menuTag);
    q.execSql();
}

} // namespace dx
