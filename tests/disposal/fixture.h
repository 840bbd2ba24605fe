#pragma once
// The non-recyclable stock and wrapped-book screens on this program's copy of the test database,
// on the fixture of the receipt and return screens: documents dated in April 2024, removed with
// every stock class they moved after each test, on shelves emptied of the demo's stock.
#include "inbound/fixture.h"

#include "bases/docscreen/doclogic.h"
#include "disposal/disposaldoc.h"
#include "inbound/rcvdoc.h"

namespace dfx {

using ifx::book;
using ifx::kDate;
using ifx::kPub;
using ifx::qv;
using ifx::sv;

inline void cleanPlanned() {
    dxtest::superExec(
        "UPDATE dx_stock_bal b SET qty_a = b.qty_a - s.a, qty_b = b.qty_b - s.b, qty_c = b.qty_c - s.c,"
        " qty_d = b.qty_d - s.d"
        " FROM (SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign) a,"
        " sum(i.qty * m.b_sign) b, sum(i.qty * m.c_sign) c, sum(i.qty * m.d_sign) d"
        " FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure"
        " WHERE i.header_id LIKE '__202404%' GROUP BY 1, 2, 3, 4) s"
        " WHERE b.loc_gu = s.loc_gu AND b.pub_code = s.pub_code AND b.good_code = s.good_code"
        " AND b.price = s.price;"
        "DELETE FROM dx_stock_io WHERE header_id LIKE '__202404%';"
        "DELETE FROM dx_pyegi_dtl WHERE mov_date LIKE '202404%';"
        "DELETE FROM dx_pyegi_hdr WHERE mov_date LIKE '202404%';"
        "DELETE FROM dx_rapp_dtl WHERE trx_date LIKE '202404%';"
        "DELETE FROM dx_rapp_hdr WHERE trx_date LIKE '202404%';"
        "DELETE FROM dx_move_dtl WHERE mov_date LIKE '202404%';"
        "DELETE FROM dx_move_hdr WHERE mov_date LIKE '202404%'");
}

// A disposal-planned ("FG") or wrapping ("RP") document of the fixture's date with one line per
// (book number, copies), made as the cluster's superuser (data load).
inline std::string makePlanned(const std::string& kind, const std::string& num,
                               std::vector<std::pair<int, int>> lines, const std::string& pub = kPub,
                               const std::string& inGb = "1") {
    const bool fg = kind == "FG";
    const std::string id = kind + kDate + pub + num;
    const std::string hdr = fg ? "dx_pyegi_hdr" : "dx_rapp_hdr", dtl = fg ? "dx_pyegi_dtl" : "dx_rapp_dtl";
    const std::string date = fg ? "mov_date" : "trx_date", no = fg ? "mov_num" : "trx_num";
    dxtest::superExec("INSERT INTO " + hdr + " (header_id, pub_code, " + date + ", " + no +
                      ", in_gb, comp_yn, cancel_yn, cre_emp, mod_emp, cre_date, mod_date) VALUES ('" + id +
                      "', '" + pub + "', '" + kDate + "', '" + num + "', '" + inGb +
                      "', 'N', 'N', 'VT0001', 'VT0001', LOCALTIMESTAMP(0), LOCALTIMESTAMP(0))");
    int l = 0;
    for (const auto& [n, qty] : lines) {
        char b[16];
        std::snprintf(b, sizeof b, "0%s%07d", pub.substr(2).c_str(), n);
        dxtest::superExec("INSERT INTO " + dtl + " (header_id, pub_code, " + date + ", " + no +
                          ", line_num, good_code, price, qty, amt, cancel_yn, cre_emp, mod_emp) SELECT '" +
                          id + "', pub_code, '" + kDate + "', '" + num + "', '" + ifx::lineNo(++l) +
                          "', good_code, price, " + std::to_string(qty) + ", price * " + std::to_string(qty) +
                          ", 'N', 'VT0001', 'VT0001' FROM dx_good_mst WHERE good_code = '" + b + "'");
    }
    return id;
}

// Good, returned, disposed and planned copies of a book of the publisher in the logistics warehouse.
inline std::string stock(int n) {
    return sv("SELECT COALESCE(sum(qty_a), 0) || '/' || COALESCE(sum(qty_b), 0) || '/' || "
              "COALESCE(sum(qty_c), 0) ||"
              " '/' || COALESCE(sum(qty_d), 0) FROM dx_stock_bal WHERE loc_gu = '1' AND pub_code = '" +
              kPub + "' AND good_code = '" + book(n) + "'");
}

// The demo's stock of the fixture's publishers in the logistics warehouse is set aside for a test
// and put back after it, so that a test starts from empty shelves whatever the demo holds.
inline void shelveStock() {
    dxtest::superExec("CREATE TABLE IF NOT EXISTS fixture_shelved_bal (LIKE dx_stock_bal);"
                      "INSERT INTO fixture_shelved_bal SELECT * FROM dx_stock_bal"
                      " WHERE loc_gu = '1' AND pub_code IN ('001002', '001003');"
                      "UPDATE dx_stock_bal SET qty_a = 0, qty_b = 0, qty_c = 0, qty_d = 0"
                      " WHERE loc_gu = '1' AND pub_code IN ('001002', '001003')");
}
inline void unshelveStock() {
    dxtest::superExec("UPDATE dx_stock_bal b SET qty_a = b.qty_a + s.qty_a, qty_b = b.qty_b + s.qty_b,"
                      " qty_c = b.qty_c + s.qty_c, qty_d = b.qty_d + s.qty_d FROM fixture_shelved_bal s"
                      " WHERE b.loc_gu = s.loc_gu AND b.pub_code = s.pub_code AND b.good_code = s.good_code"
                      " AND b.price = s.price;"
                      "DELETE FROM fixture_shelved_bal");
}

template <class S> class PlannedTest : public ifx::ScreenTest<S> {
protected:
    void SetUp() override {
        cleanPlanned();
        shelveStock();
        ifx::ScreenTest<S>::SetUp();
    }
    void TearDown() override {
        cleanPlanned();
        unshelveStock();
        ifx::ScreenTest<S>::TearDown();
    }
    // Returned copies of the fixture's books: a confirmed return of qty copies of books 1..lines.
    void returnedCopies(int lines, int qty) {
        const std::string id = ifx::makeDoc("BP", "0001", lines, qty);
        ASSERT_EQ(dx::docbase::RunConfirm(dx::inbound::ReturnFamily(), QString::fromStdString(id),
                                          QStringLiteral("Y"), QStringLiteral("001"),
                                          QStringLiteral("VT0001")),
                  QStringLiteral("OK"));
    }
    QString confirm(const dx::docbase::DocFamily& f, const std::string& id, const char* compYn = "Y") {
        return dx::docbase::RunConfirm(f, QString::fromStdString(id), QString::fromLatin1(compYn),
                                       QStringLiteral("001"), QStringLiteral("VT0001"));
    }
};

} // namespace dfx
