/*
 * Fills a test database with generated publishers, books, documents and stock ledger rows, and
 * drives the monthly bill run over them in two ways. A benchmark clears old rows, generates one of
 * the two fixtures, can close the stock of the month before, and then makes the bills either block
 * by block through a user's login or in a single call. The functions share no state in memory:
 * they meet in the database, through publisher codes that start with 7 and the month in kMonth.
 * The generators don't clear anything themselves, so a second run over an existing fixture inserts
 * the same codes again.
 */
#pragma once
// Shared by the billing benchmarks: 300 publishers of group 001 (codes 7xxxxx) with rate cards,
// fifty books each and a month (June 2079) of ledger movements, every third of them outbound on
// slips of three delivery kinds (addFixture), or a firm's month end with its documents and ten
// years before it (addMonthEnd); removed again (triggers off for the clean-up).
#include "billing/billsql.h"
#include "stockbench.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <string>

namespace billbench {

// Only the bill runs read this. The fixtures carry their June 2079 dates, and closeMonthBefore its
// 207905, as literals in the SQL, so another month has to be changed in all of them together.
inline constexpr const char* kMonth = "207906";
// Used to share out the movements and to work out the expected row count. The SQL texts write 300
// themselves, and the 90000 returns in haveMonthEnd rest on it too, so these change together.
inline constexpr int kPublishers = 300;

// Deletes by the prefix 7 alone, so any publisher whose code starts with 7 goes, whoever made it.
// Run it only on a database where that range belongs to the benchmarks.
inline void removeFixture(stockbench::Session& s) {
    // The replica role keeps ordinary triggers, foreign key checks among them, from firing, so the
    // order of the deletes doesn't matter. The role lasts for the session and has to go back to
    // origin at the end, or later statements would run without their triggers as well.
    s.exec(R"(
SET session_replication_role = replica;
DELETE FROM dx_bill_chunggu WHERE pub_code LIKE '7%';
DELETE FROM dx_chunggu_tbl WHERE pub_code LIKE '7%';
DELETE FROM dx_bill_mst WHERE pub_code LIKE '7%';
DELETE FROM dx_stock_io WHERE pub_code LIKE '7%';
DELETE FROM dx_stock_bal WHERE pub_code LIKE '7%';
DELETE FROM dx_trx_hdr WHERE pub_code LIKE '7%';
DELETE FROM dx_ret_hdr WHERE pub_code LIKE '7%';
DELETE FROM po_rcv_hdr WHERE pub_code LIKE '7%';
DELETE FROM dx_move_hdr WHERE pub_code LIKE '7%';
DELETE FROM dx_stock_month WHERE pub_code LIKE '7%';
DELETE FROM dx_stock_month_run WHERE pub_code LIKE '7%';
DELETE FROM dx_good_mst WHERE pub_code LIKE '7%';
DELETE FROM dx_pub_mst WHERE pub_code LIKE '7%';
DROP TABLE IF EXISTS bench_bill_days;
SET session_replication_role = origin;
)");
}

inline void addFixture(stockbench::Session& s, long movements) {
    // Whole division: 1,000,000 movements give 3,333 rows a publisher, 999,900 in all, and fewer
    // than 300 give none.
    const std::string perPub = std::to_string(movements / kPublishers);
    // Ledger row g finds its slip by arithmetic, so the text built for header_id must match the
    // one in dx_trx_hdr. For publisher 700001, g = 61 falls on 2 June (61 % 30 = 1), is a CHULGO
    // (61 % 6 = 1) of slip 1 + 2 % 20 = 3, hence CH207906027000010003, with book B000010012 and
    // quantity 6. As 30 is a multiple of 6, all rows of one day have the same measure. With
    // triggers off nothing checks that the header exists, so the 20 here and the 20 slips a day go
    // together.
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

// A firm's month end: the same 300 publishers with fifty books each (conversion factors 1, 2, 0.3,
// and 0 and empty, which count as 1), 60 outbound slips a day of six delivery kinds, 10 returns a
// day of three return kinds, 5 receipts a day (every fifth a head-office pick-up) and a transfer a
// day back to good stock, and `movements` ledger rows in the month; before it `historyMonths`
// months of receipts, outbound and returns of every book.
inline void addMonthEnd(stockbench::Session& s, long movements, int historyMonths) {
    // Rounded down per publisher as in addFixture; haveMonthEnd repeats this rounding to know the
    // count.
    const std::string perPub = std::to_string(movements / kPublishers);
    const std::string months = std::to_string(historyMonths);
    // The moduli 60, 10 and 5 in header_id equal the slips, returns and receipts made per day;
    // raise one alone and rows point at missing headers unnoticed, since triggers are off. Row g =
    // 61 of publisher 700001 has k = 2 on 2 June: an IPGO on receipt 0003, book 1 + (14 + 1) % 50
    // = 16. The step of 7 shares no factor with 50, so a day goes through all fifty books before
    // repeating one. History days stay within 1 to 28, which fits every month. The balances are
    // summed from the ledger, so that insert must follow both ledger inserts.
    s.exec(R"(
SET session_replication_role = replica;
INSERT INTO dx_pub_mst (pub_code, grp_code, pub_name, use_yn, dist_yn)
SELECT '7' || lpad(p::text, 5, '0'), '001', 'bench ' || p, 'Y', 'N' FROM generate_series(1, 300) p;
INSERT INTO dx_good_mst (pub_code, good_code, book_name, price, change_num, bill_yn, good_type)
SELECT '7' || lpad(p::text, 5, '0'), 'B' || lpad(p::text, 5, '0') || lpad(b::text, 4, '0'), 'bench', 10000,
       CASE b % 10 WHEN 0 THEN 0.3 WHEN 3 THEN 0 WHEN 5 THEN 2 WHEN 7 THEN NULL ELSE 1 END,
       CASE WHEN b % 25 = 0 THEN 'N' ELSE 'Y' END, CASE WHEN b % 20 = 0 THEN '5' ELSE '1' END
  FROM generate_series(1, 300) p, generate_series(1, 50) b;
INSERT INTO dx_bill_mst (pub_code, bill_yymm, bill_fymd, bill_eymd, bill_guljae, bill_kp_qty, bill_kp_amt, bill_kp_over,
                         bill_mt_qty, bill_mt_amt, bill_mt_over, bill_mt_jik, bill_mt_jong, bill_mt_sugeo, bill_bp_jong,
                         bill_bp_qty, bill_bp_jikjub, bill_bp_jibang, bill_bp_jaeseng, bill_et_myung, bill_et_daemji,
                         bill_program)
SELECT '7' || lpad(p::text, 5, '0'), '207901', '20790101', '20791231', '25', 100, 1000, 2.5, 100, 1000, 3, 40, 7,
       30, 8, 20, 15, 500, 25, 100, 300, 50000
  FROM generate_series(1, 300) p;
INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, in_gb, sal_type, comp_yn, cancel_yn, lump)
SELECT 'CH' || d || pub || lpad(n::text, 4, '0'), pub, d, lpad(n::text, 4, '0'), '1',
       (ARRAY['1', '5', '6', '1', '9', 'B', '1', '4', '5', '1'])[1 + n % 10], 'Y', 'N', n % 3
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, 30) dd CROSS JOIN LATERAL (SELECT to_char(DATE '2079-06-01' + dd - 1, 'YYYYMMDD') AS d) y
 CROSS JOIN generate_series(1, 60) n;
INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, in_gb, ret_gubun, comp_yn, cancel_yn, lump)
SELECT 'RT' || d || pub || lpad(n::text, 4, '0'), pub, d, lpad(n::text, 4, '0'), '1',
       (ARRAY['1', '2', '6'])[1 + n % 3], 'Y', 'N', 1 + n % 2
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, 30) dd CROSS JOIN LATERAL (SELECT to_char(DATE '2079-06-01' + dd - 1, 'YYYYMMDD') AS d) y
 CROSS JOIN generate_series(1, 10) n;
INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, comp_yn)
SELECT 'RC' || d || pub || lpad(n::text, 4, '0'), pub, d, lpad(n::text, 4, '0'), CASE WHEN n = 5 THEN '3' ELSE '1' END,
       '1', 'Y'
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, 30) dd CROSS JOIN LATERAL (SELECT to_char(DATE '2079-06-01' + dd - 1, 'YYYYMMDD') AS d) y
 CROSS JOIN generate_series(1, 5) n;
INSERT INTO dx_move_hdr (header_id, pub_code, mov_date, mov_num, in_gb, mov_type, bill_yn, comp_yn)
SELECT 'MV' || d || pub || '0001', pub, d, '0001', '1', '2', CASE WHEN dd % 2 = 0 THEN 'Y' ELSE 'N' END, 'Y'
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, 30) dd CROSS JOIN LATERAL (SELECT to_char(DATE '2079-06-01' + dd - 1, 'YYYYMMDD') AS d) y;
-- The month: row g of a publisher falls on day g % 30; k counts the day's rows, six in ten outbound
-- (four lines a slip), the rest receipts, returns and transfers both ways.
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', pub, 'B' || substr(pub, 2) || lpad((1 + (k * 7 + g % 30) % 50)::text, 4, '0'),
       CASE WHEN k % 13 = 0 THEN 12000 ELSE 10000 END, d, m, 1 + g % 7, 0,
       CASE m WHEN 'CHULGO' THEN 'CH' || d || pub || lpad((1 + k % 60)::text, 4, '0')
              WHEN 'BANPUM' THEN 'RT' || d || pub || lpad((1 + k % 10)::text, 4, '0')
              WHEN 'IPGO' THEN 'RC' || d || pub || lpad((1 + k % 5)::text, 4, '0')
              ELSE 'MV' || d || pub || '0001' END,
       lpad((k / 60)::text, 4, '0')
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(0, )" + perPub + R"( - 1) g
 CROSS JOIN LATERAL (SELECT g / 30 AS k, to_char(DATE '2079-06-01' + g % 30, 'YYYYMMDD') AS d) y
 CROSS JOIN LATERAL (SELECT (ARRAY['CHULGO', 'CHULGO', 'IPGO', 'CHULGO', 'BANPUM', 'CHULGO', 'MOV_GBB', 'CHULGO',
                                   'MOV_GBA', 'CHULGO'])[1 + k % 10] AS m) mm;
-- The history: every book received, sent out twice and returned once a month.
INSERT INTO dx_stock_io (loc_gu, pub_code, good_code, price, io_date, measure, qty, amt, header_id, line_num)
SELECT '1', pub, 'B' || substr(pub, 2) || lpad(b::text, 4, '0'), 10000,
       to_char(DATE '2079-06-01' - (mo || ' month')::interval + ((b + j * 7) % 28) * interval '1 day', 'YYYYMMDD'),
       (ARRAY['IPGO', 'CHULGO', 'CHULGO', 'BANPUM'])[1 + j], (ARRAY[40, 12, 9, 3])[1 + j] + b % 5, 0, 'HIST', '0001'
  FROM generate_series(1, 300) p CROSS JOIN LATERAL (SELECT '7' || lpad(p::text, 5, '0') AS pub) x
 CROSS JOIN generate_series(1, )" + months + R"() mo CROSS JOIN generate_series(1, 50) b CROSS JOIN generate_series(0, 3) j;
-- The balances the postings keep beside the ledger.
INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_c, qty_d)
SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign), sum(i.qty * m.b_sign),
       sum(i.qty * m.c_sign), sum(i.qty * m.d_sign)
  FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure
 WHERE i.pub_code LIKE '7%' GROUP BY 1, 2, 3, 4;
SET session_replication_role = origin;
ANALYZE dx_pub_mst; ANALYZE dx_good_mst; ANALYZE dx_bill_mst; ANALYZE dx_trx_hdr; ANALYZE dx_ret_hdr;
ANALYZE po_rcv_hdr; ANALYZE dx_move_hdr; ANALYZE dx_stock_io; ANALYZE dx_stock_bal;
)");
}

// Whether the database holds addMonthEnd's fixture of that size already (kept from a run before).
inline bool haveMonthEnd(stockbench::Session& s, long movements, int historyMonths) {
    // The month's rows after rounding, plus four history rows per book and month. For 1,000,000
    // movements and 120 months that is 999,900 + 7,200,000 = 8,199,900.
    const long rows = movements / kPublishers * kPublishers + long(kPublishers) * 50 * 4 * historyMonths;
    // 90000 is 300 publishers by 30 days by 10 returns. addFixture writes neither returns nor
    // balances, so its rows can't pass for this fixture. Only counts are compared: after a change
    // to addMonthEnd that keeps them, remove the old rows first, or they are taken for the new
    // ones.
    return s.value("SELECT count(*) FROM dx_stock_io WHERE pub_code LIKE '7%'") == std::to_string(rows) &&
           s.value("SELECT count(*) FROM dx_ret_hdr WHERE pub_code LIKE '7%'") == "90000" &&
           s.value("SELECT count(*) > 0 FROM dx_stock_bal WHERE pub_code LIKE '7%'") == "t";
}

// The stock of the month before closed for every publisher, as the stock closing does it.
inline void closeMonthBefore(stockbench::Session& s) {
    // One call per publisher, in code order. The month is the one just before kMonth, so the
    // history must be loaded by then.
    s.exec("SELECT dx_stock_month_close_run('207905', p.pub_code, 'BENCH') FROM dx_pub_mst p "
           "WHERE p.pub_code LIKE '7%' ORDER BY p.pub_code");
    // Gives the planner statistics on the rows just written, before a bill run is timed over them.
    s.exec("ANALYZE dx_stock_month; ANALYZE dx_stock_month_run");
}

// Clears the closings of the bench publishers for every month, not just 207905. haveMonthEnd looks
// at neither table, so a reopened fixture still counts as present.
inline void reopenMonthBefore(stockbench::Session& s) {
    s.exec("DELETE FROM dx_stock_month WHERE pub_code LIKE '7%'; DELETE FROM dx_stock_month_run WHERE pub_code LIKE '7%'");
}

// The month's bills of the group through a user's own login (user ID `id`), as the bill screen
// drives the run: in one transaction the start, the publishers to bill and a step a block of
// them, committed after the last; on a failure (a time-out among them) or an answer that is not
// OK it rolls back and throws with the message. `longestStep` receives the longest statement's
// seconds.
inline void runBillsAs(stockbench::Session& login, const std::string& id, double* longestStep = nullptr) {
    const std::string args = std::string("'") + kMonth + "', '001', '" + id + "'";
    double longest = 0;
    // Times a statement up to the return of its value. One that throws leaves `longest` as it was,
    // so after a time-out the figure covers the statements that finished. BEGIN, the publisher
    // list and COMMIT are run outside it.
    const auto timed = [&](const std::string& sql, const std::string& param) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string v = login.value(sql, param);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return v;
    };
    login.exec("BEGIN");
    try {
        std::string msg = timed("SELECT err_msg FROM dx_bill_run_start(" + args + ")", std::string());
        if (msg == "OK") {
            const std::string pubs = login.value("SELECT array_to_string(dx_bill_run_pubs(" + args + "), ',')");
            std::vector<std::string> codes;
            for (size_t at = 0; at < pubs.size();) {
                // The last code has no comma after it: find gives npos, which min turns into the
                // length, and the next `at` lies past the end and stops the loop. An empty list
                // gives no codes, so no step runs and the transaction just commits.
                const size_t comma = std::min(pubs.find(',', at), pubs.size());
                codes.push_back(pubs.substr(at, comma - at));
                at = comma + 1;
            }
            // Stops at the first answer other than OK, which the check below turns into an
            // exception. The last block may be short: seven codes in blocks of three would go as
            // 3, 3 and 1.
            for (size_t i = 0; i < codes.size() && msg == "OK"; i += dx::billing::kBillRunBlock) {
                std::string block;
                for (size_t j = i; j < std::min(codes.size(), i + dx::billing::kBillRunBlock); ++j)
                    block += (block.empty() ? "" : ",") + codes[j];
                // The block travels as one text parameter and is split in the database, so the
                // statement text stays the same for every block.
                msg = timed("SELECT err_msg FROM dx_bill_run_step(" + args + ", string_to_array($1, ',')::varchar[])",
                            block);
            }
        }
        // Thrown inside the try on purpose of the flow: the handler below rolls back for this case
        // as for a failed statement.
        if (msg != "OK") throw std::runtime_error("bill run: " + msg);
        login.exec("COMMIT");
    } catch (...) {
        // Sent straight through libpq with the result dropped, so a ROLLBACK that fails, on a lost
        // connection for instance, can't replace the exception being passed on.
        PQclear(PQexec(login.raw(), "ROLLBACK"));
        if (longestStep) *longestStep = longest;
        throw;
    }
    if (longestStep) *longestStep = longest;
}

// The month's bills of the group, as the bill screen's run makes them; throws with its message.
inline void runBills(stockbench::Session& s) {
    // From here the session acts as the billing user, with that user's rights. The time-out of 0
    // means no limit, and resetting the authorization doesn't undo it: it stays for the rest of
    // the session.
    s.exec("SET SESSION AUTHORIZATION dxu_vt0001; SET statement_timeout = 0");
    std::string msg;
    try {
        msg = s.value(std::string("SELECT err_msg FROM dx_chunggu_all_prs('") + kMonth + "', '001', 'VT0001')");
    } catch (...) {
        // The caller goes on using this session, for the clean-up too, so it gets its own identity
        // back before the error leaves.
        s.exec("RESET SESSION AUTHORIZATION");
        throw;
    }
    s.exec("RESET SESSION AUTHORIZATION");
    // Checked after the reset, so a refused run also leaves the session under its own user.
    if (msg != "OK") throw std::runtime_error("bill run: " + msg);
}

} // namespace billbench
