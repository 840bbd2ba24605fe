#pragma once
// Shared by the per-book figure benchmarks: a publisher of their own (group 001) with 20,000 books
// at list prices of 10,000 to 34,500 won, 2,000 bookshops and the two partners the sales figures
// name ("기증출고", "본사출고"). Written with the triggers off and removed again, with every document,
// ledger row and closed month of the publisher, before and after each run.
#include "stockbench.h"

#include <string>

namespace bookbench {

constexpr int kBooks = 20000;
constexpr int kShops = 2000;

// The book of number n (1 .. kBooks) of publisher pub: its code.
inline std::string bookCodeSql(const std::string& pub, const std::string& n) {
    return "'" + pub.substr(2) + "' || lpad((" + n + ")::text, 8, '0')";
}

inline void removeFixture(stockbench::Session& s, const std::string& pub) {
    const std::string p = "'" + pub + "'";
    s.exec("SET session_replication_role = replica;"
           "DELETE FROM dx_stock_io WHERE pub_code = " + p + "; DELETE FROM dx_stock_bal WHERE pub_code = " + p + ";"
           "DELETE FROM dx_stock_month WHERE pub_code = " + p + "; DELETE FROM dx_stock_month_run WHERE pub_code = " + p + ";"
           "DELETE FROM dx_trx_dtl WHERE pub_code = " + p + "; DELETE FROM dx_trx_hdr WHERE pub_code = " + p + ";"
           "DELETE FROM dx_ret_dtl WHERE pub_code = " + p + "; DELETE FROM dx_ret_hdr WHERE pub_code = " + p + ";"
           "DELETE FROM dx_good_mst WHERE pub_code = " + p + "; DELETE FROM dx_cust_mst WHERE pub_code = " + p + ";"
           "DELETE FROM dx_pub_mst WHERE pub_code = " + p + ";"
           "SET session_replication_role = origin");
}

inline void makeBooks(stockbench::Session& s, const std::string& pub, const std::string& name) {
    const std::string p = "'" + pub + "'";
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn) VALUES (" + p + ", '001', '" + name +
           "', 'N', 'Y');"
           "INSERT INTO dx_good_mst (pub_code, good_code, bar_code, convert_code, book_name, author, price, change_num,"
           "                         use_yn, cre_date, cre_emp)"
           " SELECT " + p + ", " + bookCodeSql(pub, "n") + ", '979' || lpad(n::text, 10, '0'),"
           "        'C' || lpad(n::text, 9, '0'), '벤치 도서 ' || n, '저자' || (n % 300), 10000 + (n % 50) * 500, 1,"
           "        'Y', LOCALTIMESTAMP(0), 'VT0001'"
           "   FROM generate_series(1, " + std::to_string(kBooks) + ") n;"
           "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, active_flag)"
           " SELECT " + p + ", 'S' || lpad(i::text, 7, '0'), '벤치서점' || i, 'Y' FROM generate_series(1, " +
           std::to_string(kShops) + ") i;"
           "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, active_flag) VALUES"
           " (" + p + ", 'S9999998', '기증출고', 'Y'), (" + p + ", 'S9999999', '본사출고', 'Y');"
           "SET session_replication_role = origin;"
           "ANALYZE dx_pub_mst; ANALYZE dx_good_mst; ANALYZE dx_cust_mst");
}

} // namespace bookbench
