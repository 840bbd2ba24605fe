// The figures the statistics compute on the client: the ranking's shares (three decimals, ties to
// the even neighbour, 0 against nothing) and its three footer lines, and the day after a period.
#include "statistics/statistics.h"

#include <gtest/gtest.h>

namespace {

using dx::statistics::MakeRankingFooter;
using dx::statistics::ShareOf;
using dx::statistics::ShareText;

struct ShareCase {
    double part, whole;
    const char* text;
};

class Shares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(Shares, AreRoundedToThreeDecimalsTiesToEven) {
    const ShareCase& c = GetParam();
    EXPECT_EQ(ShareText(ShareOf(c.part, c.whole)), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, Shares,
                         ::testing::Values(ShareCase{2, 3, "66.667(%)"}, ShareCase{1, 3, "33.333(%)"},
                                           // 1/16 = 6.25 exactly; 0.0005, 0.0015, 0.0025 and 0.0035 are ties
                                           ShareCase{1, 16, "6.25(%)"}, ShareCase{1, 200000, "0(%)"},
                                           ShareCase{3, 200000, "0.002(%)"}, ShareCase{5, 200000, "0.002(%)"},
                                           ShareCase{7, 200000, "0.004(%)"}, ShareCase{1, 80000, "0.001(%)"},
                                           ShareCase{5, 5, "100(%)"},
                                           ShareCase{0, 5, "0(%)"}, ShareCase{5, 0, "0(%)"},
                                           ShareCase{-1, 4, "-25(%)"}));

TEST(RankingFooter, TenOfTwentyFiveGroupsAndTheRestAddUpToTheWhole) {
    // Groups of 25 down to 1 copy: the first ten shown, the fifteen others in line 2.
    double shown[6] = {};
    double totals[6] = {};
    for (int q = 25; q >= 1; --q) {
        const double row[6] = {double(q), q * 900.0, q * 1000.0, q * 100.0, 1, 500};
        for (int i = 0; i < 6; ++i) {
            totals[i] += row[i];
            if (q > 15) shown[i] += row[i];
        }
    }
    const auto f = MakeRankingFooter(shown, &totals);
    EXPECT_EQ(f.shown[0], 205);
    EXPECT_EQ(f.others[0], 120);
    EXPECT_EQ(f.totals[0], 325);
    EXPECT_EQ(f.others[4], 15);
    EXPECT_EQ(f.shownShare, QStringLiteral("63.077(%)"));
    EXPECT_EQ(f.othersShare, QStringLiteral("36.923(%)"));
    EXPECT_EQ(f.totalShare, QStringLiteral("100(%)"));
    EXPECT_NEAR(ShareOf(f.shown[0], f.totals[0]) + ShareOf(f.others[0], f.totals[0]), 100.0, 0.0011);
}

TEST(RankingFooter, AllShownNoOutboundAndNoRows) {
    const double all[6] = {4, 40, 50, 10, 0, 0};
    auto f = MakeRankingFooter(all, &all);
    EXPECT_EQ(f.others[0], 0);
    EXPECT_EQ(f.othersShare, QStringLiteral("0(%)"));
    // Returns without outbound: every share 0, none divided by nothing.
    const double returnsOnly[6] = {0, 0, 0, 0, 3, 30};
    f = MakeRankingFooter(returnsOnly, &returnsOnly);
    EXPECT_EQ(f.shownShare, QStringLiteral("0(%)"));
    EXPECT_EQ(f.totalShare, QStringLiteral("0(%)"));
    // Without rows lines 2 and 3 and the shares are not computed.
    const double none[6] = {};
    f = MakeRankingFooter(none, nullptr);
    EXPECT_TRUE(f.shownShare.isEmpty());
    EXPECT_TRUE(f.totalShare.isEmpty());
}

TEST(Period, TheEndStockIsReadOnTheDayAfter) {
    EXPECT_EQ(dx::statistics::DayAfter(QStringLiteral("20360131")), QStringLiteral("20360201"));
    EXPECT_EQ(dx::statistics::DayAfter(QStringLiteral("20361231")), QStringLiteral("20370101"));
    EXPECT_EQ(dx::statistics::DayAfter(QStringLiteral("20360228")), QStringLiteral("20360229"));
}

} // namespace
