#pragma once
// The statistics screens on this program's copy of the test database, on the stock inquiries'
// screen fixture (a staff member VT0001 or a publisher's user HB0002 of publisher 001002). The
// books are "STTB..." of 001002 and their partners "STTC..."; documents are dated in 2037, away
// from every other test's, written as the cluster's superuser and confirmed
// through the slip's procedure by a staff member; each test removes what it
// made.
#include "inquiries/fixture.h"

#include <string>

namespace sfx {

inline void clean() {
    qfx::sx("DELETE FROM dx_stock_io WHERE good_code LIKE 'STTB%'; DELETE FROM dx_stock_bal WHERE good_code LIKE 'STTB%';"
            "DELETE FROM dx_trx_dtl_delete WHERE trx_date LIKE '2037%';"
            "DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2037%'; DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2037%';"
            "DELETE FROM dx_ret_dtl WHERE ret_date LIKE '2037%'; DELETE FROM dx_ret_hdr WHERE ret_date LIKE '2037%';"
            "DELETE FROM dx_move_dtl WHERE mov_date LIKE '2037%'; DELETE FROM dx_move_hdr WHERE mov_date LIKE '2037%';"
            "DELETE FROM dx_good_mst WHERE good_code LIKE 'STTB%'; DELETE FROM dx_cust_mst WHERE cust_code LIKE 'STTC%'");
}

// Book n of the fixture: code "STTB000000nn", title, price 10000 unless told.
inline std::string code(int n) {
    return "STTB" + std::string(8 - std::to_string(n).size(), '0') + std::to_string(n);
}
inline void book(int n, const std::string& title, int price = 10000) {
    qfx::sx("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, change_num) VALUES "
            "('001002', '" + code(n) + "', '8809990" + std::to_string(100000 + n) + "', '" + title + "', " +
            std::to_string(price) + ", 'Y', 1)");
}
// Partner n: "STTC000n".
inline std::string partner(int n) {
    return "STTC" + std::string(4 - std::to_string(n).size(), '0') + std::to_string(n);
}
inline void partners(int count) {
    for (int n = 1; n <= count; ++n)
        qfx::sx("INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, direct_gb) VALUES ('001002', '" + partner(n) +
                "', '통계서점 " + std::to_string(n) + "', '" + (n % 2 ? "2" : "1") + "')");
}
// A confirmed outbound slip of one line: book, copies, partner, day of January 2037, number.
inline void sale(int bookNo, int qty, int partnerNo, int day, int num, const std::string& salType = "1") {
    const std::string d = "203701" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    const std::string n = std::string(4 - std::to_string(num).size(), '0') + std::to_string(num);
    const std::string id = "CH" + d + "001002" + n;
    qfx::sx("INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, sal_type, tot_qty, "
            "comp_yn, cancel_yn) VALUES ('" + id + "', '001002', '" + d + "', '" + n + "', '" + partner(partnerNo) +
            "', '1', '" + salType + "', " + std::to_string(qty) + ", 'N', 'N');"
            "INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty, amt, "
            "cancel_yn) VALUES ('" + id + "', '001002', '" + d + "', '" + n + "', '0001', '" + code(bookNo) +
            "', 10000, " + std::to_string(qty) + ", " + std::to_string(qty * 6000) + ", 'N');"
            // Confirmed as the warehouse does, so the stock ledger has its movements.
            "SET SESSION AUTHORIZATION dxu_vt0001;"
            "SELECT dx_trx_hdr_comp('" + id + "', 'Y', '001', 'VT0001');"
            "RESET SESSION AUTHORIZATION");
}

template <class S>
class StatsTest : public qfx::ScreenTest<S> {
protected:
    void SetUp() override {
        qfx::ScreenTest<S>::SetUp();
        clean();
    }
    void TearDown() override {
        qfx::ScreenTest<S>::TearDown();
        clean();
    }
};

} // namespace sfx
