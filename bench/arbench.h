#pragma once
// Shared by the receivables benchmarks: a publisher of their own (009901, group 001) with 5,000
// partners in 250 groups, and its documents and entries of 2087: confirmed slips and returns spread
// over the partners and the days of the months asked for, collections and adjustments beside
// them. Written with the triggers off, removed again before and after each run.
#include "stockbench.h"

#include <string>

namespace arbench {

inline const std::string kPub = "009901";
constexpr int kPartners = 5000;

inline void removeFixture(stockbench::Session& s) {
    s.exec("SET session_replication_role = replica;"
           "DELETE FROM dx_trx_hdr WHERE pub_code = '009901'; DELETE FROM dx_ret_hdr WHERE pub_code = '009901';"
           "DELETE FROM ar_coll_tbl WHERE pub_code = '009901'; DELETE FROM ar_pay_ctrl WHERE pub_code = '009901';"
           "DELETE FROM io_close_cust WHERE pub_code = '009901'; DELETE FROM io_close_cust_run WHERE pub_code = '009901';"
           "DELETE FROM dx_etc_mst WHERE pub_code = '009901'; DELETE FROM dx_cust_mst WHERE pub_code = '009901';"
           "DELETE FROM dx_pub_mst WHERE pub_code = '009901';"
           "SET session_replication_role = origin");
}

inline void makePartners(stockbench::Session& s) {
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, dist_yn, use_yn)"
           " VALUES ('009901', '001', '벤치출판', 'N', 'Y');"
           "INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn)"
           " SELECT '009901', 'CUST_GRP', lpad(g::text, 4, '0'), '그룹' || g, 'Y' FROM generate_series(1, 250) g;"
           "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, tel_num1, fax, cust_grp, active_flag)"
           " SELECT '009901', 'B' || lpad(i::text, 7, '0'), '벤치서점' || i, '02-000-' || lpad(i::text, 4, '0'),"
           "        '02-900-' || lpad(i::text, 4, '0'), lpad((1 + i % 250)::text, 4, '0'), 'Y'"
           "   FROM generate_series(1, 5000) i;"
           "SET session_replication_role = origin");
}

// In each month of 2087 from `first` to `last`: `slips` confirmed slips and `returns` confirmed
// returns spread over the first 28 days (every tenth slip unconfirmed and every twentieth
// cancelled, so the filters have work), and `entries` collections and as many adjustments.
inline void makeMonths(stockbench::Session& s, int first, int last, int slips, int returns, int entries) {
    for (int m = first; m <= last; ++m) {
        const std::string month = "2087" + std::string(m < 10 ? "0" : "") + std::to_string(m);
        auto docs = [&](const char* table, const char* prefix, const char* date, const char* num, int count,
                        const char* extra, const char* extraValues) {
            s.exec(std::string("SET session_replication_role = replica;"
                               "INSERT INTO ") + table + " (header_id, pub_code, " + date + ", " + num +
                   ", cust_code, in_gb, tot_qty, tot_amt, tot_vat, comp_yn, cancel_yn" + extra +
                   ", cre_date, cre_emp, mod_date, mod_emp)"
                   " SELECT '" + prefix + "' || d || '009901' || n, '009901', d, n,"
                   "        'B' || lpad((1 + (g::bigint * 7919) % 5000)::text, 7, '0'), '1', 1 + g % 9, 1000 + (g % 97) * 100, 0,"
                   "        CASE WHEN g % 10 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN g % 20 = 7 THEN 'Y' ELSE 'N' END" +
                   extraValues + ", LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'"
                   "   FROM generate_series(0, " + std::to_string(count - 1) + ") g,"
                   "   LATERAL (SELECT '" + month + "' || lpad((1 + g % 28)::text, 2, '0') d,"
                   "                   lpad((1 + g / 28)::text, 4, '0') n) k;"
                   "SET session_replication_role = origin");
        };
        docs("dx_trx_hdr", "CH", "trx_date", "trx_num", slips, ", trx_type_id, out_type, sal_type, ord_type, sel_type",
             ", '1', '01', '1', '1', 'A'");
        docs("dx_ret_hdr", "BP", "ret_date", "ret_num", returns, ", ret_type", ", '1'");
        auto entry = [&](const char* table, const char* date, const char* num, const char* amount, const char* gb,
                         const char* gbValue) {
            s.exec(std::string("SET session_replication_role = replica;"
                               "INSERT INTO ") + table + " (pub_code, " + date + ", " + num + ", cust_code, " + gb +
                   ", " + amount + ", cancel_yn, cre_date, cre_emp, mod_date, mod_emp)"
                   " SELECT '009901', '" + month + "' || lpad((1 + g % 28)::text, 2, '0'), lpad((1 + g / 28)::text, 4, '0'),"
                   "        'B' || lpad((1 + (g::bigint * 104729) % 5000)::text, 7, '0'), " + gbValue + ", 500 + (g % 41) * 50,"
                   "        CASE WHEN g % 25 = 3 THEN 'Y' ELSE 'N' END, LOCALTIMESTAMP(0), 'VT0001', LOCALTIMESTAMP(0), 'VT0001'"
                   "   FROM generate_series(0, " + std::to_string(entries - 1) + ") g;"
                   "SET session_replication_role = origin");
        };
        entry("ar_coll_tbl", "coll_date", "coll_num", "coll_amt", "coll_gb", "'1'");
        entry("ar_pay_ctrl", "ctrl_date", "ctrl_num", "ctrl_amt", "ctrl_gb", "(1 + g % 3)::text");
    }
    s.exec("ANALYZE dx_trx_hdr; ANALYZE dx_ret_hdr; ANALYZE ar_coll_tbl; ANALYZE ar_pay_ctrl; ANALYZE dx_cust_mst");
}

// The ledger closing of a month as the staff user does it; throws unless it answers OK.
inline void closeMonth(stockbench::Session& s, const std::string& month) {
    const std::string answer = s.value("SELECT err_msg FROM io_close_cust_conf('" + month + "', '009901', 'VT0001')");
    if (answer != "OK") throw std::runtime_error("closing " + month + ": " + answer);
}

} // namespace arbench
