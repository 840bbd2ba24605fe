// The values of an order's slip lines and the save that turns a staged order into a confirmed
// outbound slip, against this program's copy of the test database as staff (VT0001).
#include "outbound/intake/orderintake.h"
#include "platform/middleware/connection.h"
#include "support/session.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace dx;
using namespace dx::orders;

namespace {

// The rate is a percentage of the price, and net is the expected whole amount.
struct PriceCase {
    double price, rate, net;
};
class NetPrices : public ::testing::TestWithParam<PriceCase> {};

// Exact halves go to the even neighbour and not upwards. The comparison is exact, so the result
// must be a whole number.
TEST_P(NetPrices, AreRoundedHalfToEven) {
    EXPECT_EQ(NetPrice(GetParam().price, GetParam().rate), GetParam().net);
}

// 1250 at 65 is 812.5 and goes down to 812, while 1150 at 65 is 747.5 and goes up to 748. In the
// same way 0.5 becomes 0 and 1.5 becomes 2. The last case, 8332.875, is no tie and is rounded to
// the nearest.
INSTANTIATE_TEST_SUITE_P(Rates, NetPrices,
                         ::testing::Values(PriceCase{1250, 65, 812}, PriceCase{1150, 65, 748}, PriceCase{1000, 65, 650},
                                           PriceCase{15000, 0, 0}, PriceCase{1, 50, 0}, PriceCase{3, 50, 2},
                                           PriceCase{12345, 67.5, 8333}));

TEST(BulkRateAnswer, WholeNumbersUpToAHundredOnly) {
    EXPECT_FALSE(ParseBulkRate(QString()).change);
    // X leaves the rates alone without a message, so a caller can tell it from a wrong entry by
    // the empty message.
    EXPECT_FALSE(ParseBulkRate(QStringLiteral("X")).change);
    EXPECT_TRUE(ParseBulkRate(QStringLiteral("X")).message.isEmpty());
    EXPECT_EQ(ParseBulkRate(QStringLiteral("100")).rate, 100);
    // A rate of 0 is a real change. Callers have to test change and not whether rate is zero.
    EXPECT_TRUE(ParseBulkRate(QStringLiteral("0")).change);
    EXPECT_EQ(ParseBulkRate(QStringLiteral("101")).message, texts::badRate);
    // A fraction or a sign is refused for its characters, before the range matters, and so gets
    // another message than 101.
    EXPECT_EQ(ParseBulkRate(QStringLiteral("65.5")).message, texts::digitsOnly);
    EXPECT_EQ(ParseBulkRate(QStringLiteral("-5")).message, texts::digitsOnly);
}

TEST(OrderDay, IsWrittenWithItsWeekday) {
    // The text starts with a blank and keeps the leading zero of the day.
    EXPECT_EQ(OrderDayText(QStringLiteral("20301105")), u" 2030년 11월 05일 화요일");
    EXPECT_EQ(OrderDayText(QStringLiteral("20301110")), u" 2030년 11월 10일 일요일");
}

class Register : public ::testing::Test {
protected:
    void SetUp() override {
        dxtest::superExec("DELETE FROM ord_auto_hdr");
        // Two staged orders that have a partner and are not registered yet. Their keys must agree
        // with what order() builds, or the save would not find them.
        dxtest::superExec("INSERT INTO ord_auto_hdr (pub_code, ord_date, cust_code, order_code, order_name, comp_yn,"
                          " mat_yn) VALUES ('001002', '20301105', '00020001', 'OP100001', '한빛서점', 'N', 'Y'),"
                          " ('001002', '20301105', '00020002', 'OP100002', '둘째서점', 'N', 'Y')");
        dxtest::connectAs(db, "VT0001");
    }
    // Each test keeps its slips on a sale date of its own.
    void TearDown() override { dxtest::superExec("DELETE FROM ord_auto_hdr"); }

    static OrderKey order(const char* cust, const char* code) {
        // Publisher and order date are fixed to those of the rows in SetUp; the date of the slip
        // is a separate value given to save.
        return {QStringLiteral("001002"), QStringLiteral("20301105"), QString::fromLatin1(cust),
                QString::fromLatin1(code)};
    }
    static SlipLine line(const char* good, double price, double qty, double rate) {
        SlipLine l;
        l.goodCode = QString::fromLatin1(good);
        l.locCode = QStringLiteral("999999");
        l.taxYn = QStringLiteral("N");
        l.price = price;
        l.qty = qty;
        l.outRate = rate;
        // The unit price is rounded first and then multiplied: 1250 at 65 gives 812, and two
        // copies cost 1624, not 1625.
        l.outPrice = NetPrice(price, rate);
        l.amt = l.outPrice * qty;
        return l;
    }
    RegisterResult save(const OrderKey& o, const std::vector<SlipLine>& lines, const char* date) {
        // The values are matched to the header's fields by position, so a change in the order of
        // those fields has to be repeated here.
        SlipHeader h{QString::fromLatin1(date), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("A"),
                     QStringLiteral("주문 메모")};
        return RegisterSlip(db, o, h, lines, QStringLiteral("VT0001"), QStringLiteral("001"));
    }
    static std::string sv(const std::string& sql) { return dxtest::superValue(sql); }

    mw::Connection db;
};

// Slips stay in the database after a test, and the numbers expected here start at 0001. Another
// test that saved on 20301107 would shift them.
TEST_F(Register, SlipsAreNumberedPerDateAndConfirmedWithTotalsOfTheirLines) {
    const auto a = save(order("00020001", "OP100001"), {line("010020000001", 1250, 2, 65), line("010020000002", 15000, 1, 70)}, "20301107");
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    EXPECT_EQ(a.trxNum, u"0001");
    // The id joins CH, the sale date 20301107, the publisher 001002 and the slip number 0001.
    EXPECT_EQ(a.headerId, u"CH203011070010020001");
    const auto b = save(order("00020002", "OP100002"), {line("010020000003", 9000, 3, 60)}, "20301107");
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    // The second slip is for another partner and still gets the next number, so the count does not
    // restart per partner.
    EXPECT_EQ(b.trxNum, u"0002");
    EXPECT_EQ(sv("SELECT string_agg(line_num || ':' || out_price || ':' || amt, ' ' ORDER BY line_num) FROM dx_trx_dtl"
                 " WHERE header_id = 'CH203011070010020001'"),
              "0001:812:1624 0002:10500:10500");
    // The header's totals are compared with the sums of its stored lines, here 3 copies and 1624 +
    // 10500 = 12124.
    EXPECT_EQ(sv("SELECT h.comp_yn || '/' || h.cust_code || '/' || h.comments || '/' ||"
                 " (h.tot_qty = sum(d.qty) AND h.tot_amt = sum(d.amt))::text FROM dx_trx_hdr h JOIN dx_trx_dtl d"
                 " USING (header_id) WHERE header_id = 'CH203011070010020001' GROUP BY h.comp_yn, h.cust_code, h.comments, h.tot_qty, h.tot_amt"),
              "Y/00020001/주문 메모/true");
    // Registering a slip also marks its staged order, and both were registered.
    EXPECT_EQ(sv("SELECT string_agg(comp_yn, '' ORDER BY order_code) FROM ord_auto_hdr"), "YY");
}

TEST_F(Register, TheSameOrderTwiceMakesNoSecondSlip) {
    ASSERT_TRUE(save(order("00020001", "OP100001"), {line("010020000001", 1000, 1, 65)}, "20301108").ok);
    // The key and the lines are the same as before, so the refusal can come only from the order
    // having been registered already.
    const auto again = save(order("00020001", "OP100001"), {line("010020000001", 1000, 1, 65)}, "20301108");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, texts::alreadyRegistered);
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20301108'"), "1");
}

TEST_F(Register, AFailureInTheMiddleLeavesNeitherSlipNorMark) {
    // The first line is valid and the second names an unknown book, so the failure comes after
    // work on the slip could have begun.
    const auto r = save(order("00020001", "OP100001"), {line("010020000001", 1000, 1, 65), line("NOSUCHBOOK01", 1000, 1, 65)}, "20301109");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u" 도서정보가 없습니다 [ NOSUCHBOOK01 ] ");
    // Header, lines and the mark of the staged order are checked separately, because a partly
    // undone save could leave one of them behind.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_hdr WHERE trx_date = '20301109'"), "0");
    EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_dtl WHERE trx_date = '20301109'"), "0");
    EXPECT_EQ(sv("SELECT comp_yn FROM ord_auto_hdr WHERE order_code = 'OP100001'"), "N");
    // And the order can be registered afterwards.
    EXPECT_TRUE(save(order("00020001", "OP100001"), {line("010020000001", 1000, 1, 65)}, "20301109").ok);
}

} // namespace
