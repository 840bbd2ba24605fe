// The menu tree query and the drop rule of the menu screens.
#include "admin/menutree.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace {

// Numbers the rows as the menu query delivers them and joins the tags by that number, so the
// result shows the query's own order. The filter is applied after the numbering; the gaps it
// leaves do not disturb the order.
std::string treeOrder(const std::string& where) {
    return dxtest::superValue("SELECT string_agg(menu_tag, ',' ORDER BY n) FROM (SELECT menu_tag,"
                              " row_number() OVER () AS n FROM (" +
                              dx::admin::MenuTreeSql(false, false).toStdString() + ") q) x WHERE " + where);
}

// The child 38101 must follow its parent 28103 directly, ahead of the next sibling 28102: the
// order is depth first.
TEST(MenuTree, SiblingsBySortOfTwoDigitsAndPathsOfNames) {
    dxtest::superExec("INSERT INTO dx_menu_mst (menu_tag, menu_name, menu_levl, menu_grp, exec_usyn, menu_class, menu_sort)"
                      " VALUES ('18101', '그룹', '1', '00000', 'N', NULL, 9),"
                      " ('28101', '둘', '2', '18101', 'Y', 'X1', 2), ('28102', '열둘', '2', '18101', 'Y', 'X2', 12),"
                      " ('28103', '백', '2', '18101', 'N', NULL, 100), ('38101', '아래', '3', '28103', 'Y', 'X3', 1)");
    // 100 compares as "10": before 12, after 2.
    EXPECT_EQ(treeOrder("menu_tag LIKE '_81%'"), "18101,28101,28103,38101,28102");
    // Each path step is the level digit and two digits of the sort: 109 is level 1 with sort 9,
    // 210 is level 2 with sort 100 cut to "10", 301 is level 3 with sort 1.
    EXPECT_EQ(dxtest::superValue("SELECT sort_data || '|' || menu_data FROM (" +
                                 dx::admin::MenuTreeSql(false, true).toStdString() + ") q WHERE menu_tag = '38101'"),
              "001>109>210>301|그룹>백>아래");
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM (" + dx::admin::MenuTreeSql(false, true).toStdString() +
                                 ") q WHERE exec_usyn <> 'Y'"),
              "0");
    // With the first argument true the query reads the handheld menu; an entry lost or repeated by
    // the tree would change the count.
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM (" + dx::admin::MenuTreeSql(true, false).toStdString() + ") q"),
              dxtest::superValue("SELECT count(*) FROM mobile_menu_mst"));
    // A failed EXPECT does not end the test, so this cleanup is still reached.
    dxtest::superExec("DELETE FROM dx_menu_mst WHERE menu_tag IN ('18101', '28101', '28102', '28103', '38101')");
}

TEST(MenuTree, DropRule) {
    // Maps each entry to its parent: 30001 lies under 20001, that under 10001, and the root has an
    // empty parent.
    const QHash<QString, QString> parent{{"00000", ""}, {"10001", "00000"}, {"20001", "10001"},
                                         {"30001", "20001"}, {"10002", "00000"}};
    struct Case {
        const char* dragged;
        const char* target;
        bool allowed;
    };
    // Dropping 10001 on 20001 or 30001 would hang the entry below itself. A drop on the present
    // parent is allowed; an unknown target such as 99999 is not.
    for (const Case& c : {Case{"20001", "10002", true}, Case{"10001", "00000", true}, Case{"00000", "10002", false},
                          Case{"20001", "20001", false}, Case{"10001", "30001", false}, Case{"10001", "20001", false},
                          Case{"20001", "99999", false}})
        EXPECT_EQ(dx::admin::MenuDropAllowed(parent, c.dragged, c.target), c.allowed) << c.dragged << "->" << c.target;
}

} // namespace
