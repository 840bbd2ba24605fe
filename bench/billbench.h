#pragma once
// Shared by the billing benchmarks: 300 publishers of group 001 (codes 7xxxxx) with rate cards,
// fifty books each and a month (June 2079) of ledger movements, every third of them outbound on
// slips of three delivery kinds; removed again (triggers off for the clean-up) before and after.
#include "stockbench.h"

#include <string>

namespace billbench {

inline constexpr const char* kMonth = "207906";
inline constexpr int kPublishers = 300;

inline void removeFixture(stockbench::Session& s) {
    s.exec(R"(
SET session_replication_role = replica;
DELETE FROM dx_bill_chunggu WHERE pub_code LIKE '7%';
DELETE FROM dx_chunggu_tbl WHERE pub_code LIKE '7%';
DELETE FROM dx_bill_mst WHERE pub_code LIKE '7%';
DELETE FROM dx_stock_io WHERE pub_code LIKE '7%';
DELETE FROM dx_trx_hdr WHERE pub_code LIKE '7%';
DELETE FROM dx_good_mst WHERE pub_code LIKE '7%';
DELETE FROM dx_pub_mst WHERE pub_code LIKE '7%';
DROP TABLE IF EXISTS bench_bill_days;
SET session_replication_role = origin;
)");
}

inline void addFixture(stockbench::Session& s, long movements) {
    const std::string perPub = std::to_string(movements / kPublishers);
    s.exec(R"(
SET session_replication_role = replica;
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn)
SELECT '7' || lpad(p::text, 5, '0'), '001', 'bench ' || p, 'Y', 'N' FROM generate_series(1, 300) p;
INSERT INTO dx_good_mst (pub_code, good_code, book_name, price, change_num, bill_yn)
SELECT '7' || lpad(p::text, 5, '0'), 'B' || lpad(p::text, 5, '0') || lpad(b::text, 4, '0'), 'bench', 10000,
       CASE WHEN b % 5 = 0 THEN 0.3 ELSE 1 END, 'Y'
  FROM generate_series(1, 300) p, generate_series(1, 50) b;
INSERT INTO dx_bill_mst (pub_code, bill_yymm, bill_fymd, bill_eymd, bill_guljae, bill_kp_qty, bill_kp_amt, bill_kp_over,
                         bill_mt_qty, bill_mt_amt, bill_mt_over, bill_mt_jik, bill_et_myung, bill_et_daemji)
SELECT '7' || lpad(p::text, 5, '0'), '207901', '20790101', '20791231', '25', 100, 1000, 2.5, 100, 1000, 3, 40, 100, 300
  FROM generate_series(1, 300) p;
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, sal_type, comp_yn, cancel_yn, lump)
SELECT 'CH' || d || pub || lpad(n::text, 4, '0'), pub, d, lpad(n::text, 4, '0'), '1',
       (ARRAY['1', '5', '6'])[1 + n % 3], 'Y', 'N', n % 3
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, 30) dd CROSS JOIN LATERAL (SELECT to_char(DATE '2079-06-01' + dd - 1, 'YYYYMMDD') AS d) y
 CROSS JOIN generate_series(1, 20) n;
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', pub, 'B' || substr(pub, 2) || lpad((1 + g % 50)::text, 4, '0'), 10000,
       to_char(DATE '2079-06-01' + (g % 30), 'YYYYMMDD'), m, 1 + g % 7, 0,
       CASE WHEN m = 'CHULGO' THEN 'CH' || to_char(DATE '2079-06-01' + (g % 30), 'YYYYMMDD') || pub
                                   || lpad((1 + (g / 30) % 20)::text, 4, '0')
            ELSE 'BENCH' END,
       lpad((g % 10)::text, 4, '0')
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, )" + perPub + R"() g
 CROSS JOIN LATERAL (SELECT (ARRAY['CHULGO', 'CHULGO', 'IPGO', 'BANPUM', 'MOV_GBB', 'CHULGO'])[1 + g % 6] AS m) mm;
SET session_replication_role = origin;
ANALYZE dx_pub_mst; ANALYZE dx_good_mst; ANALYZE dx_bill_mst; ANALYZE dx_trx_hdr; ANALYZE dx_stock_io;
)");
}

// The month's bills of the group, as the bill screen's run makes them; throws with its message.
inline void runBills(stockbench::Session& s) {
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001; SET statement_timeout = 0");
    std::string msg;
    try {
        msg = s.value(std::string("SELECT err_msg FROM dx_chunggu_all_prs('") + kMonth + "', '001', 'VT0001')");
    } catch (...) {
        s.exec("RESET SESSION AUTHORIZATION");
        throw;
    }
    s.exec("RESET SESSION AUTHORIZATION");
    if (msg != "OK") throw std::runtime_error("bill run: " + msg);
}

} // namespace billbench
