/*
 * Loads receipts and returns with plain SQL, opens a document screen over them and lets a test
 * work it by calls, keys and typed text. SetUp puts its own answers in place of popups, notices
 * and find dialogs: what they say collects in said, and typed and answerNo steer the replies. A
 * screen test then calls openScreen, search, locate and startEntry in that order, since each
 * builds on what the one before left. Results are read back from the database as text. TearDown
 * takes away the screen, the global pointers, the session and the documents.
 */
#pragma once
// The receipt and return screens on this program's copy of the test database, driven offscreen as
// a staff member (VT0001) or a publisher user (HB0001). Documents of the fixture are dated in
// April 2024, away from the demo documents of the last days; every test removes what it made.
#include "bases/docscreen/docscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/qstringprint.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace ifx {

inline std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
inline QString qv(const std::string& sql) {
    return QString::fromStdString(sv(sql));
}
// The server's day: the demo documents are dated by it (the server keeps Korean time).
inline QDate serverToday() {
    return QDate::fromString(qv("SELECT to_char(current_date, 'YYYYMMDD')"), QStringLiteral("yyyyMMdd"));
}

// cleanDocs removes by the month 202404, so a test may date a document on another day of April
// 2024 but not in another month.
inline const std::string kDate = "20240405";
inline const std::string kPub = "001002";
inline const std::string kCust = "00020001";
// The n-th demo book of the publisher.
inline std::string book(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "01002%07d", n);
    return b;
}
inline std::string lineNo(int n) {
    // Padded to four digits, 3 becomes 0003, so sorting and comparing line_num as text follows the
    // numbers up to 9999.
    char b[16];
    std::snprintf(b, sizeof b, "%04d", n);
    return b;
}

// A receipt (kind "IB") or return ("BP") made as the cluster's superuser (data load), with
// lines of qty copies of books 1..n.
inline std::string makeDoc(const std::string& kind, const std::string& num, int lines, int qty = 2,
                           const std::string& inGb = "1", const std::string& date = kDate) {
    // Kind, date, publisher and number run together, as in IB202404050010020001. cleanDocs finds
    // stock rows by this shape: its pattern skips the two letters of the kind and matches the
    // month behind them.
    const std::string id = kind + date + kPub + num;
    if (kind == "IB") {
        dxtest::superExec("INSERT INTO po_rcv_hdr (header_id, pub_code, trx_date, rcv_num, in_type, in_gb, comp_yn,"
                          " cancel_yn, cre_emp, mod_emp, cre_date, mod_date) VALUES ('" + id + "', '" + kPub + "', '" +
                          date + "', '" + num + "', '2', '" + inGb + "', 'N', 'N', 'VT0001', 'VT0001', LOCALTIMESTAMP(0),"
                          " LOCALTIMESTAMP(0))");
        for (int l = 1; l <= lines; ++l)
            dxtest::superExec("INSERT INTO po_rcv_trx (header_id, pub_code, trx_date, rcv_num, line_num, good_code,"
                              " loc_code, price, qty, amt, cancel_yn, in_gb, tax_yn, cnf_yn, cre_emp, mod_emp)"
                              " SELECT '" + id + "', pub_code, '" + date + "', '" + num + "', '" + lineNo(l) +
                              "', good_code, '999999', price, " + std::to_string(qty) + ", price * " + std::to_string(qty) +
                              ", 'N', '" + inGb + "', 'N', 'N', 'VT0001', 'VT0001' FROM dx_good_mst WHERE pub_code = '" +
                              kPub + "' AND good_code = '" + book(l) + "'");
    } else {
        dxtest::superExec("INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, ret_type,"
                          " ret_gubun, comp_yn, tax_yn, cancel_yn, lump, inv_date, rcv_date, cre_emp, mod_emp, cre_date,"
                          " mod_date) VALUES ('" + id + "', '" + kPub + "', '" + date + "', '" + num + "', '" + kCust +
                          "', '" + inGb + "', '1', '2', 'N', 'N', 'N', 1, '" + date + "', '" + date +
                          "', 'VT0001', 'VT0001', LOCALTIMESTAMP(0), LOCALTIMESTAMP(0))");
        // The lines start at rate 60, which the rate tests count on. The unit price is rounded
        // before it is multiplied: a price of 12999 gives 7799 (from 7799.4), and two copies come
        // to 15598, not 15599.
        for (int l = 1; l <= lines; ++l)
            dxtest::superExec("INSERT INTO dx_ret_dtl (header_id, pub_code, ret_date, ret_num, line_num, good_code,"
                              " loc_code, price, qty, out_rate, out_price, amt, tax_yn, tax_amt, cancel_yn, grade,"
                              " cre_emp, mod_emp) SELECT '" + id + "', pub_code, '" + date + "', '" + num + "', '" +
                              lineNo(l) + "', good_code, '999999', price, " + std::to_string(qty) +
                              ", 60, round(price * 0.6), " + std::to_string(qty) +
                              " * round(price * 0.6), 'N', 0, 'N', 'B', 'VT0001', 'VT0001' FROM dx_good_mst"
                              " WHERE pub_code = '" + kPub + "' AND good_code = '" + book(l) + "'");
    }
    return id;
}

// The balance update comes first because it sums the ledger rows deleted after it. Grouping gives
// one sum for each balance row; without it an UPDATE with FROM would apply just one of several
// matching movements. The month's closings go too, whichever publisher they are for.
inline void cleanDocs() {
    // The balances lose what the fixture's documents added, then their ledger rows go.
    dxtest::superExec("UPDATE dx_stock_bal b SET qty_a = b.qty_a - s.a, qty_b = b.qty_b - s.b"
                      " FROM (SELECT i.loc_gu, i.pub_code, i.good_code, i.price, sum(i.qty * m.a_sign) a,"
                      " sum(i.qty * m.b_sign) b FROM dx_stock_io i JOIN dx_stock_measure m ON m.measure = i.measure"
                      " WHERE i.header_id LIKE '__202404%' GROUP BY 1, 2, 3, 4) s"
                      " WHERE b.loc_gu = s.loc_gu AND b.pub_code = s.pub_code AND b.good_code = s.good_code"
                      " AND b.price = s.price;"
                      "DELETE FROM dx_stock_io WHERE header_id LIKE '__202404%';"
                      "DELETE FROM po_rcv_trx WHERE trx_date LIKE '202404%';"
                      "DELETE FROM po_rcv_hdr WHERE trx_date LIKE '202404%';"
                      "DELETE FROM dx_ret_dtl WHERE ret_date LIKE '202404%';"
                      "DELETE FROM dx_ret_hdr WHERE ret_date LIKE '202404%';"
                      "DELETE FROM dx_mon_closing WHERE period_name = '202404'");
}

// Good (A) and returned (B) copies of a book in the logistics warehouse's balance.
inline std::string balance(int n) {
    // Gives text such as 12/3, summed over the book's prices. COALESCE makes it 0/0 for a book
    // without a balance row, so callers can cut at the slash.
    return sv("SELECT COALESCE(sum(qty_a), 0) || '/' || COALESCE(sum(qty_b), 0) FROM dx_stock_bal"
              " WHERE loc_gu = '1' AND pub_code = '" + kPub + "' AND good_code = '" + book(n) + "'");
}

using dxtest::connectAs;

// googletest builds a new object for each test, so said, answerNo, typed and lookups start empty
// and nothing carries over between tests.
template <class S>
class ScreenTest : public ::testing::Test {
protected:
    // The answers are installed before anything touches the database, so a message raised on the
    // way is collected and does not wait for a click. Cleaning here as well as in TearDown covers
    // a run that was broken off and left its documents behind.
    void SetUp() override {
        dx::CommonObj = &common;
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            // An input box is answered OK with typed. Other popups get Yes, unless their whole
            // message text is in answerNo.
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            return dx::PopupAnswer{answerNo.contains(r.message) ? dx::mrNo : dx::mrYes, {}};
        });
        // Starts from a copy of the services in force, so the ones not replaced here keep working.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) { return firstRow(r); };
        dx::pattern::SetPatternServices(s);
        cleanDocs();
        dx::DMF = &dm;
        loginAs("VT0001");
        dx::docbase::DocDialogs d;
        // These searches are recorded in lookups; those that come through showFindDialog above are
        // answered the same way but not recorded.
        d.find = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return firstRow(r);
        };
        d.multi = [](const dx::docbase::MultiPickLayout&, const QString&, const QString&, const QString&, int) {
            return QStringLiteral("X");
        };
        dx::docbase::SetDialogs(d);
    }
    void TearDown() override {
        // Nobody sees the popups of an offscreen run, so a failed test prints the messages it
        // collected.
        if (this->HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        // The screen goes while the connection, the common object and the session it was opened
        // with still stand. In a test that ran a dialog alone the pointer is null and the delete
        // does nothing.
        delete screen;
        screen = nullptr;
        dx::docbase::ResetDialogs();
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        cleanDocs();
    }

    void loginAs(const char* user) { dxtest::loginAs(dm, user); }

    // Plays a user who takes the first hit: runs the request's SQL on the connection of dm and
    // joins the wanted fields with ^. Tokens count from 1. No row gives an empty string.
    QString firstRow(const dx::pattern::FindRequest& r) {
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        for (int i = 1; i <= r.paramCount; ++i)
            q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }

    void openScreen() {
        // TearDown deletes the one pointer kept here, so call this once in a test.
        screen = new S;
        common.SetDefaultStyle(screen);
        screen->resize(1300, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // Both ends of the period are the fixture's day, which keeps the demo documents out of the
        // list and lets tests count its rows exactly.
        screen->edt_fdate->setDate(QDate(2024, 4, 5));
        screen->edt_tdate->setDate(QDate(2024, 4, 5));
        if (dx::LoginDistYn == u"Y")
            screen->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    }
    // Changes the criterion alone; the list stays as it was until search runs.
    void setWarehouse(const char* inGb) {
        screen->cmb_in_gb->setCurrentIndex(screen->cmb_in_gb->findData(QString::fromLatin1(inGb)));
    }
    void search() {
        screen->btn_openClick();
        // Opens the lines explicitly, so that qr_main02 belongs to the current document when this
        // returns.
        screen->OpenLines();
    }
    bool locate(const std::string& num) {
        // The column comes from the screen's family, so one helper serves receipts and returns.
        // The number is enough as a key because the search was already held to one day.
        const bool ok = screen->qr_main01.locate({screen->family().numColumn}, {QString::fromStdString(num)});
        screen->OpenLines();
        return ok;
    }
    void toLines() {
        screen->focusLineList();
        screen->setMode(20);
    }
    // Starts line entry on the focused document.
    void startEntry() {
        toLines();
        screen->btn_insClick();
    }
    void scan(const std::string& goodCode) {
        screen->edt_barcode->setText(qv("SELECT bar_code FROM dx_good_mst WHERE pub_code = '" + kPub +
                                        "' AND good_code = '" + goodCode + "'"));
        screen->EnterBarcode();
    }
    // Types into a field of the line entry and leaves it (focus events reach an offscreen window
    // only while it is active, so the leaving is sent).
    void type(const char* column, const QString& text) {
        // The column must be one that has an editor in the line entry.
        QLineEdit* e = screen->lineEdits.value(QString::fromLatin1(column));
        e->setFocus();
        e->setText(text);
        // QLineEdit sends textEdited for a user's typing but not for setText, so it is sent by
        // hand for code that listens to it.
        emit e->textEdited(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
    }
    // In line entry, F1, the barcode field's button and a double-click on it each search by the
    // typed name (blanks taken out), and in an empty field by the name before.
    void anEmptyBarcodeFieldSearchesTheNameBefore() {
        const std::function<void()> acts[] = {
            [this] { QTest::keyClick(screen->edt_barcode, Qt::Key_F1); },
            [this] { QTest::mouseClick(screen->btn_barcode, Qt::LeftButton); },
            [this] { QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton); },
        };
        int n = 0;
        for (const auto& act : acts) {
            SCOPED_TRACE(++n);
            lookups.clear();
            // A new name in each round, such as 없는 책 2, shows that the repeated search uses the
            // name of this round and not one left from the round before. The blanks go, so the
            // last parameter is 없는책2.
            screen->edt_barcode->setText(QStringLiteral("없는 책 %1").arg(n));
            act();
            screen->edt_barcode->clear();
            act();
            ASSERT_EQ(lookups.size(), 2);
            EXPECT_EQ(lookups[0].mode, QStringLiteral("S"));
            EXPECT_TRUE(lookups[0].paramValues.endsWith(QStringLiteral("^없는책%1").arg(n)))
                << lookups[0].paramValues.toStdString();
            EXPECT_EQ(lookups[1].paramValues, lookups[0].paramValues);
        }
    }
    // The field that has the focus within the screen, active window or not.
    QWidget* focused() const { return screen->focusWidget(); }
    QString line(const char* column) { return screen->qr_main02.fieldByName(QString::fromLatin1(column)).asString(); }

    dx::TDMF dm;
    dx::TCommon common;
    S* screen = nullptr;
    // Popup messages and notices in the order they came: tests read first() for the check that
    // struck first and last() for the newest answer.
    QStringList said;
    QStringList answerNo;
    // Stays until a test changes it, so a second input box gets the same answer.
    QString typed;
    QList<dx::pattern::FindRequest> lookups;
    dx::PopupResponder previous;
};

} // namespace ifx
