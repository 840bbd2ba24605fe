// The value rules of slip lines, the answers of the rate and price changes, the statement's pages
// and the book look-up's choice of code: no database.
#include "outbound/slips/slipheaderdialog.h"
#include "outbound/slips/slips.h"
#include "outbound/slips/sliptexts.h"
#include "../qstringprint.h"

#include <gtest/gtest.h>

using namespace dx::outbound;
namespace t = dx::outbound::texts;

// Calls the functions behind the slip screens with fixed values and compares the numbers, codes,
// message texts and requests they return. No state passes between the tests. The typed answers to
// a rate or price change run as a table: one AnswerCase row becomes one test of ChangeAnswers,
// against the same slip line.
TEST(OutboundRules, NetPriceRoundsHalvesToEvenAndRateZeroGivesZero) {
    struct Case {
        double price, rate, expected;
    };
    // Half of 12345 is 6172.5 and goes down to the even 6172; half of 12355 is 6177.5 and goes up
    // to 6178. Rounding halves away from zero would give 6173 for the first.
    for (const Case& c : {Case{15000, 65, 9750}, Case{15000, 0, 0}, Case{12345, 50, 6172}, Case{12355, 50, 6178},
                          Case{9900, 33.33, 3300}, Case{0, 70, 0}, Case{-15000, 65, -9750}})
        EXPECT_EQ(NetPrice(c.price, c.rate), c.expected) << c.price << " x " << c.rate;
    EXPECT_EQ(LineAmount(-3, 9750), -29250);
}

TEST(OutboundRules, DefaultRateOfANewLine) {
    EXPECT_EQ(DefaultRate("01", 60, 70), 60);
    // A first rate of zero counts as not set, and the second is taken. For 04 and 06 neither is
    // used.
    EXPECT_EQ(DefaultRate("01", 0, 70), 70);
    EXPECT_EQ(DefaultRate("04", 60, 70), 0);
    EXPECT_EQ(DefaultRate("06", 60, 70), 0);
}

TEST(OutboundRules, SalesTypeFromPartnerAndDeliveryClass) {
    EXPECT_EQ(dx::TPBP0031F::SalTypeOfPartner("9"), "7");
    EXPECT_EQ(dx::TPBP0031F::SalTypeOfPartner("8"), "A");
    EXPECT_EQ(dx::TPBP0031F::SalTypeOfPartner("A"), "C");
    // A code without a mapping of its own passes through, as 3 does.
    EXPECT_EQ(dx::TPBP0031F::SalTypeOfPartner("3"), "3");
    EXPECT_EQ(dx::TPBP0031F::DeliGubun("C"), "1");
    EXPECT_EQ(dx::TPBP0031F::DeliGubun("5"), "2");
    EXPECT_EQ(dx::TPBP0031F::DeliGubun("1"), "1");
}

struct AnswerCase {
    ChangeKind kind;
    const char* typed;
    QString refusal; // empty: accepted (or cancelled)
    // Compared for accepted answers alone; the zeros in refused and cancelled rows are fillers.
    double value;
    bool cancelled = false;
};

class ChangeAnswers : public ::testing::TestWithParam<AnswerCase> {};

// The line: rate 65, list price 15,000, unit price 9,750.
TEST_P(ChangeAnswers, AreCheckedBeforeAnyCall) {
    const AnswerCase c = GetParam();
    const ChangeAnswer a = ParseChangeAnswer(c.kind, QString::fromUtf8(c.typed), 65, 15000, 9750);
    EXPECT_EQ(a.cancelled, c.cancelled);
    EXPECT_EQ(a.refusal, c.refusal);
    if (c.refusal.isEmpty() && !c.cancelled) { EXPECT_EQ(a.value, c.value); }
}

// 65 is the line's present rate, so Rate refuses it while AllRate takes it. A rate may have
// decimals, a price may not, and a price above the list price of 15,000 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeAnswers,
    ::testing::Values(AnswerCase{ChangeKind::Rate, "65.5", {}, 65.5}, AnswerCase{ChangeKind::Rate, " 70 ", {}, 70},
                      AnswerCase{ChangeKind::Rate, "6.5.5", t::digitsOnly, 0},
                      AnswerCase{ChangeKind::Rate, ".", t::digitsOnly, 0},
                      AnswerCase{ChangeKind::Rate, "-5", t::digitsOnly, 0},
                      AnswerCase{ChangeKind::Rate, "abc", t::digitsOnly, 0},
                      AnswerCase{ChangeKind::Rate, "101", t::rateRange, 0},
                      AnswerCase{ChangeKind::Rate, "65", t::sameRate, 0},
                      AnswerCase{ChangeKind::AllRate, "65", {}, 65},
                      AnswerCase{ChangeKind::AllRate, "100.01", t::rateRange, 0},
                      AnswerCase{ChangeKind::Price, "9000", {}, 9000},
                      AnswerCase{ChangeKind::Price, "9000.5", t::digitsOnly, 0},
                      AnswerCase{ChangeKind::Price, "15001", t::priceRange, 0},
                      AnswerCase{ChangeKind::Price, "9750", t::samePrice, 0},
                      AnswerCase{ChangeKind::Price, "", {}, 0, true}, AnswerCase{ChangeKind::Rate, "X", {}, 0, true}));

TEST(OutboundRules, ChangesOfSlipsByStatus) {
    EXPECT_EQ(ChangeRefusal("N", "N", "N"), t::unconfirmedNoChange);
    // The second flag blocks the change while the third is N; the last call shows the third
    // lifting that.
    EXPECT_EQ(ChangeRefusal("Y", "Y", "N"), t::printedNotInspected);
    EXPECT_EQ(ChangeRefusal("C", "N", "N"), QString());
    EXPECT_EQ(ChangeRefusal("Y", "Y", "Y"), QString());
}

TEST(OutboundRules, StatementPagesHoldFourteenLines) {
    using P = StatementPage;
    // Line indexes count from zero and include both ends, pages count from one, and Y marks the
    // last page. 28 lines fill two pages exactly, without an empty third.
    EXPECT_EQ(StatementPages(14), (std::vector<P>{{0, 13, 1, "Y"}}));
    EXPECT_EQ(StatementPages(15), (std::vector<P>{{0, 13, 1, "N"}, {14, 14, 2, "Y"}}));
    EXPECT_EQ(StatementPages(28), (std::vector<P>{{0, 13, 1, "N"}, {14, 27, 2, "Y"}}));
    EXPECT_TRUE(StatementPages(0).empty());
}

TEST(OutboundRules, ShortCodesAreConversionCodesAndThirteenDigitsBarcodes) {
    const auto short_ = BookFindRequest("DX_GOOD_MST_VIEW", "001", "001002", "123", true);
    EXPECT_TRUE(short_.sql.contains("CONVERT_CODE LIKE"));
    EXPECT_EQ(short_.mode, "N");
    const auto long_ = BookFindRequest("DX_GOOD_MST_VIEW", "001", "001002", "9791152000018", true);
    EXPECT_TRUE(long_.sql.contains("BAR_CODE LIKE"));
    const auto name = BookFindRequest("DX_GOOD_MST_OFFICE_V", "001", "001002", " 바다 의", false);
    EXPECT_EQ(name.mode, "S");
    // Spaces go from inside the name as well as from its front.
    EXPECT_TRUE(name.paramValues.endsWith("^바다의"));
    // A view name cannot be bound as a parameter the way a value can, so this one throws.
    EXPECT_THROW(BookFindRequest("DX_GOOD_MST; DROP", "001", "001002", "1", true), std::invalid_argument);
}
