// Texts that trip a lexer, read by both users of the one SQL scanner: the :NAME translation must
// bind exactly the real parameters, and the lookup's filter guard must see exactly those that
// stand on the right of a LIKE.
#include "dialogs/datafind.h"
#include "platform/middleware/sqltranslate.h"

#include <gtest/gtest.h>

namespace {

struct TrickyText {
    const char* name;
    const char* sql;
    QStringList bound; // the names the translation binds, in order
    QStringList like;  // the names the filter guard finds
};

class ScannerTest : public ::testing::TestWithParam<TrickyText> {};

TEST_P(ScannerTest, BothUsesReadTheSameParameters) {
    const TrickyText& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    const dx::mw::TranslatedSql t = dx::mw::translateParams(sql);
    EXPECT_EQ(t.names, c.bound);
    for (const QString& name : c.bound)
        EXPECT_FALSE(t.sql.contains(u':' + name)) << name.toStdString() << " left in " << t.sql.toStdString();
    EXPECT_EQ(dx::LikeFilterParams(sql), c.like);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScannerTest,
    ::testing::Values(
        TrickyText{"DoubledQuoteInLiteral", "SELECT 'it''s LIKE :A' FROM t WHERE n LIKE :B", {"B"}, {"B"}},
        TrickyText{"DoubledQuoteInQuotedIdentifier",
                   R"(SELECT "a"" LIKE :A" FROM t WHERE "n""" LIKE :B AND c = :C)", {"B", "C"}, {"B"}},
        TrickyText{"DollarInsideAnIdentifier", "SELECT col$x$ FROM t WHERE n LIKE :N", {"N"}, {"N"}},
        TrickyText{"TaggedDollarQuote", "SELECT $q$ LIKE :A $q$ FROM t WHERE n LIKE :N", {"N"}, {"N"}},
        TrickyText{"EscapeString", R"(SELECT * FROM t WHERE n LIKE E'\' LIKE :A' || :B)", {"B"}, {"B"}},
        TrickyText{"BackslashEndsAPlainLiteral", R"(SELECT * FROM t WHERE n LIKE 'C:\' || :B)", {"B"}, {"B"}},
        TrickyText{"NestedComments", "SELECT * FROM t /* n LIKE :A /* :B */ :C */ WHERE n LIKE :N -- :D",
                   {"N"}, {"N"}},
        TrickyText{"CastsAreNoParameters", "SELECT :A::text FROM t WHERE n::text LIKE :N::text AND m = :M",
                   {"A", "N", "M"}, {"N"}},
        TrickyText{"ConcatKeepsThePattern",
                   "SELECT * FROM t WHERE (n LIKE concat('%', :N, '%')) AND c = :C", {"N", "C"}, {"N"}},
        TrickyText{"RepeatedNameAnyCase", "SELECT * FROM t WHERE n LIKE :n OR m LIKE :N", {"N"}, {"N"}},
        TrickyText{"UnterminatedLiteral", "SELECT * FROM t WHERE n LIKE ':A", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
