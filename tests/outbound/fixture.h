/*
 * Drives the outbound slip screen without a person at it. SetUp answers popups and look-ups from
 * code, logs in and points the program's globals at the fixture's own objects; TearDown undoes
 * this in an order that lets the screen go first. A test usually makes slips with makeSlip, calls
 * openScreen and search, and then acts on the screen. It steers the answers through typed,
 * answerNo, pickBooks and pickQty, and reads back said and lookups. Test data is loaded and
 * checked as superuser, while the screen works through the logged-in session.
 */
#pragma once
// The outbound slip screen on this program's copy of the test database, driven offscreen as a
// staff member (VT0001). Slips of the fixture are dated in March 2024, so the demo slips of the
// last days never mix in; every test removes what it made.
#include "bases/docscreen/docscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/slips/slipscreen.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"
#include "qstringprint.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ofx {

inline std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
inline QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}

using dxtest::connectAs;

inline const std::string kDate = "20240305";
inline const std::string kPub = "001002";
inline const std::string kCust = "00020001";
// The n-th demo book of the publisher.
inline std::string book(int n) {
    // The result has 12 digits, so it fits with its terminator: book(1) is 010020000001.
    char b[16];
    std::snprintf(b, sizeof b, "01002%07d", n);
    return b;
}
inline std::string hid(const std::string& num, const std::string& date = kDate) {
    // For num 0001 on the default date this gives CH202403050010020001.
    return "CH" + date + kPub + num;
}

// A slip made as the cluster's superuser (data load), with lines of qty copies of books 1..n.
inline void makeSlip(const std::string& num, int lines, int qty = 2, const std::string& date = kDate) {
    dxtest::superExec("INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, out_type,"
                      " sal_type, ord_type, sel_type, comp_yn, cancel_yn, jip_yn, end_yn, cre_emp, mod_emp, cre_date, mod_date)"
                      " VALUES ('" + hid(num, date) + "', '" + kPub + "', '" + date + "', '" + num + "', '" + kCust +
                      "', '1', '01', '1', '1', 'A', 'N', 'N', 'N', 'N', 'VT0001', 'VT0001', LOCALTIMESTAMP(0), LOCALTIMESTAMP(0))");
    // Each line is selected from the book's master row, so a number without such a book adds no
    // line and raises no error. Amounts follow the price at 65 percent: a price of 10000 gives
    // out_price 6500, and 2 copies give amt 13000.
    for (int l = 1; l <= lines; ++l) {
        char ln[12];
        std::snprintf(ln, sizeof ln, "%04d", l);
        dxtest::superExec("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, loc_code,"
                          " price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade, job_gb, cre_emp, mod_emp)"
                          " SELECT '" + hid(num, date) + "', pub_code, '" + date + "', '" + num + "', '" + ln +
                          "', good_code, '999999', price, " + std::to_string(qty) +
                          ", 65, round(price * 0.65), " + std::to_string(qty) +
                          " * round(price * 0.65), 'N', 0, 'N', 'A', '1', 'VT0001', 'VT0001' FROM dx_good_mst"
                          " WHERE pub_code = '" + kPub + "' AND good_code = '" + book(l) + "'");
    }
}

// ERR_MSG of the confirming procedure run by another session of the same staff member.
inline QString confirmElsewhere(const std::string& headerId, const char* compYn) {
    // A connection of its own, separate from the screen's, lets a test change a slip behind the
    // screen's back.
    dx::mw::Connection other;
    connectAs(other, "VT0001");
    dx::mw::Query q(&other);
    q.setSql(QStringLiteral("SELECT err_msg FROM dx_trx_hdr_comp(:H, :C, '001', 'VT0001')"));
    q.addParam(QStringLiteral("H"), QString::fromStdString(headerId));
    q.addParam(QStringLiteral("C"), QString::fromLatin1(compYn));
    q.open();
    return q.field(0).asString();
}

// Runs both before and after a test, so leftovers of an interrupted run do no harm. The pattern
// takes in all slips dated 2024, whoever made them; a slip made with a date in another year would
// stay behind.
inline void cleanSlips() {
    dxtest::superExec("DROP TRIGGER IF EXISTS refuse_comment ON dx_trx_hdr;"
                      "DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2024%';"
                      "DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2024%';"
                      "UPDATE dx_good_mst SET convert_code = NULL WHERE convert_code = '123456'");
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Each popup is recorded and answered at once, since nobody is there to close it. An input
        // box gets the text in typed; anything else gets yes, unless its whole message is listed
        // in answerNo.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrNo : dx::mrYes, {}};
        });
        cleanSlips();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        // Look-ups answer with the first row their query gives.
        dx::docbase::DocDialogs d;
        // The request is recorded before it is answered, so a test can check which look-up was
        // made even when no row is found.
        d.find = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return firstRow(r);
        };
        d.multi = [this](const dx::docbase::MultiPickLayout&, const QString& sql, const QString& names,
                         const QString& values, int count) {
            return multiPick(sql, names, values, count);
        };
        dx::docbase::SetDialogs(d);
    }
    void TearDown() override {
        // The recorded messages are printed only for a failed test, where they often show why the
        // screen refused a step.
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen is deleted while the data module, the common object and the session it was
        // opened with are still in place.
        delete screen;
        screen = nullptr;
        dx::docbase::ResetDialogs();
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        cleanSlips();
    }

    // Tokens are counted from 1, and names and values are paired by position.
    static void bindAll(dx::mw::Query& q, const QString& names, const QString& values, int count) {
        for (int i = 1; i <= count; ++i)
            q.addParam(dx::GetToken(names, i), dx::GetToken(values, i));
    }
    // Gives the requested fields of the first row joined by ^, in the order of returnFields, or an
    // empty string when there is no row. It runs on the logged-in connection, so the result is
    // limited to what that user can read.
    QString firstRow(const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        bindAll(q, r.paramNames, r.paramValues, r.paramCount);
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }
    // The multi-pick takes pickQty copies of every offered row whose GOOD_CODE is in pickBooks.
    QString multiPick(const QString& sql, const QString& names, const QString& values, int count) {
        dx::mw::Query& q = dm.qr_multi;
        // qr_multi is shared and reused, so the statement and parameters of the last pick are
        // cleared before new ones are bound.
        q.close();
        q.clearSql();
        q.clearParams();
        q.setSql(sql);
        bindAll(q, names, values, count);
        q.open();
        bool any = false;
        for (q.first(); !q.eof(); q.next()) {
            if (!pickBooks.contains(q.fieldByName(QStringLiteral("GOOD_CODE")).asString())) continue;
            q.edit();
            // The picked quantity is written into the row of qr_multi itself, and the query is
            // left open, so the caller can read the picks from there.
            q.fieldByName(QStringLiteral("SEL_QTY")).setValue(pickQty);
            q.post();
            any = true;
        }
        // R is returned when at least one row was taken, X when none was.
        return any ? QStringLiteral("R") : QStringLiteral("X");
    }

    void openScreen() {
        screen = new dx::TPBP0030F;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        // If the window does not become active, this ends openScreen here, with the dates and the
        // publisher not yet set.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // Both ends of the period are the day in kDate, so a slip made with another date stays out
        // of the search until a test widens it.
        screen->edt_fdate->setDate(QDate(2024, 3, 5));
        screen->edt_tdate->setDate(QDate(2024, 3, 5));
        screen->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    }
    void search() {
        screen->btn_openClick();
        // Called directly so that the lines shown belong to the current slip when the helper
        // returns.
        screen->OpenLines();
    }
    bool locate(const std::string& num) {
        const bool ok = screen->qr_main01.locate({QStringLiteral("TRX_NUM")}, {QString::fromStdString(num)});
        // Runs even when the slip was not found, so the return value is what tells whether the
        // lines are those of num.
        screen->OpenLines();
        return ok;
    }
    void toLines() {
        screen->focusLineList();
        screen->setMode(20);
    }

    // The global DMF points at this member between SetUp and TearDown, so it must outlive the
    // screen.
    dx::TDMF dm;
    dx::TCommon common;
    dx::TPBP0030F* screen = nullptr;
    QStringList said;
    // Holds complete message texts, because a part of a message does not match.
    QStringList answerNo;
    QString typed;
    QList<dx::pattern::FindRequest> lookups;
    QStringList pickBooks;
    double pickQty = 1;
    // The responder that was active before SetUp; TearDown puts it back, since the installed one
    // captures this fixture.
    dx::PopupResponder previous;
};

} // namespace ofx
