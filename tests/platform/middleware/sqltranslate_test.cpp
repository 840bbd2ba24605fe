/*
 * Runs translateParams over small SQL texts and compares both results: the SQL with each :NAME
 * turned into PostgreSQL's $n, and the list of names. The two belong together, since $n stands for
 * the n-th name in the list. Many cases hold a colon that must stay untouched, inside literals,
 * comments, quoted identifiers, dollar quotes, casts, slices or assignments, usually with a real
 * parameter after it to show that scanning picked up again at the right place.
 */
#include "platform/middleware/sqltranslate.h"

#include <gtest/gtest.h>

namespace {

// The names are expected in upper case and once each: ":X + :x + :Y + :X" gives {"X", "Y"} and the
// numbers $1, $1, $2, $1.
struct Case {
    const char* what;
    QString in;
    QString out;
    QStringList names;
};

class TranslateParams : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateParams, ReplacesOnlyRealParameters) {
    const Case& c = GetParam();
    const auto t = dx::mw::translateParams(c.in);
    // Converted to std::string so that a failure prints both texts readably.
    EXPECT_EQ(t.sql.toStdString(), c.out.toStdString()) << c.what;
    EXPECT_EQ(t.names, c.names) << c.what;
}

// CONCAT accepts arguments of any type, so the server cannot work out the type of a bare $1 there,
// hence the ::text; in "$1 || 'x'" the operator settles it. A doubled backslash in these C++
// strings is a single one in the SQL. The test names are the cases' positions from 0, so a case
// put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Rules, TranslateParams,
    ::testing::Values(
        Case{"plain names, numbered in order of first use",
             "SELECT * FROM t WHERE a = :A AND b = :b_2",
             "SELECT * FROM t WHERE a = $1 AND b = $2",
             {"A", "B_2"}},
        Case{"a repeated name, any case, keeps its number",
             "SELECT :X + :x + :Y + :X",
             "SELECT $1 + $1 + $2 + $1",
             {"X", "Y"}},
        Case{"a whole argument of CONCAT goes as text",
             "SELECT * FROM t WHERE a LIKE concat('%', :A, '%') AND b LIKE CONCAT( :B )",
             "SELECT * FROM t WHERE a LIKE concat('%', $1::text, '%') AND b LIKE CONCAT( $2::text )",
             {"A", "B"}},
        Case{"only whole arguments, and only of CONCAT and CONCAT_WS",
             "SELECT concat(:A || 'x', f(:B), 'y' || :C), coalesce(:D, 1), concat_ws(',', :E)",
             "SELECT concat($1 || 'x', f($2), 'y' || $3), coalesce($4, 1), concat_ws(',', $5::text)",
             {"A", "B", "C", "D", "E"}},
        Case{"string literal with doubled quote", "SELECT 'it''s :A', :B", "SELECT 'it''s :A', $1", {"B"}},
        Case{"backslash ends nothing in a plain literal", "SELECT 'a\\', :B", "SELECT 'a\\', $1", {"B"}},
        Case{"escape string keeps a backslash-quote inside",
             "SELECT E'it\\'s :A', :B",
             "SELECT E'it\\'s :A', $1",
             {"B"}},
        Case{"an E ending a word does not make an escape string",
             "SELECT typE'x\\', :B",
             "SELECT typE'x\\', $1",
             {"B"}},
        Case{"dollar quote",
             "DO $$ BEGIN x := :A; END $$; SELECT :B",
             "DO $$ BEGIN x := :A; END $$; SELECT $1",
             {"B"}},
        Case{"tagged dollar quote holding $$",
             "SELECT $f$ :A $$ :C $f$, :B",
             "SELECT $f$ :A $$ :C $f$, $1",
             {"B"}},
        Case{"a $ inside an identifier opens no quote", "SELECT x$y$, :A, z$", "SELECT x$y$, $1, z$", {"A"}},
        Case{"line comment", "-- :A here\nSELECT :B -- :C", "-- :A here\nSELECT $1 -- :C", {"B"}},
        Case{"nested block comment",
             "/* :A /* :C */ :D */ SELECT :B",
             "/* :A /* :C */ :D */ SELECT $1",
             {"B"}},
        Case{"quoted identifier with doubled quote",
             "SELECT \"a:B\", \"x\"\":Y\", :C",
             "SELECT \"a:B\", \"x\"\":Y\", $1",
             {"C"}},
        Case{"casts",
             "SELECT :A::int, x::text, :B::varchar(3)",
             "SELECT $1::int, x::text, $2::varchar(3)",
             {"A", "B"}},
        Case{"assignment and slices are not names", "SELECT a[1:2], b := 3", "SELECT a[1:2], b := 3", {}},
        Case{"a parameter right after a parenthesis or comma", "f(:A,:B)", "f($1,$2)", {"A", "B"}}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
