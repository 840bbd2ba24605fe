#pragma once
// The stock inquiries on this program's copy of the test database, as a staff member (VT0001) or
// a publisher's user (HB0002, publisher 001002). The fixture's books are the publisher's codes
// "INQT..." with balances written as the cluster's superuser; documents are dated in 2034, away
// from every other test's; each test removes what it made.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/middleware/query.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qfx {

inline QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}
inline void sx(const std::string& sql) {
    dxtest::superExec(sql);
}

// Removes the fixture's books, balances, documents and ledger rows.
inline void clean() {
    sx("DELETE FROM dx_stock_bal WHERE good_code LIKE 'INQT%';"
       "DELETE FROM dx_stock_io WHERE good_code LIKE 'INQT%';"
       "DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2034%'; DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2034%';"
       "DELETE FROM dx_ret_dtl WHERE ret_date LIKE '2034%'; DELETE FROM dx_ret_hdr WHERE ret_date LIKE '2034%';"
       "DELETE FROM po_rcv_trx WHERE trx_date LIKE '2034%'; DELETE FROM po_rcv_hdr WHERE trx_date LIKE '2034%';"
       "DELETE FROM dx_good_mst WHERE good_code LIKE 'INQT%';"
       "DELETE FROM dx_cust_mst WHERE cust_code LIKE 'INQT%'");
}

// A book of the fixture: code "INQT0000000n", title, list price, in use or not.
inline void book(int n, const std::string& title, int price, bool inUse = true, const std::string& pub = "001002") {
    sx("INSERT INTO dx_good_mst (pub_code, good_code, bar_code, book_name, price, use_yn, change_num) VALUES ('" + pub +
       "', 'INQT0000000" + std::to_string(n) + "', '88099900000" + std::to_string(n) + "1', '" + title + "', " +
       std::to_string(price) + ", '" + (inUse ? "Y" : "N") + "', 1)");
}
// A balance of the logistics warehouse (class "1") or another.
inline void balance(int n, int price, int a, int b, const std::string& loc = "1", const std::string& pub = "001002") {
    sx("INSERT INTO dx_stock_bal (loc_gu, pub_code, good_code, price, qty_a, qty_b, qty_d) VALUES ('" + loc + "', '" +
       pub + "', 'INQT0000000" + std::to_string(n) + "', " + std::to_string(price) + ", " + std::to_string(a) + ", " +
       std::to_string(b) + ", 0)");
}

// A picture of a window into DORVEX_SHOT_DIR when it is set (for looking at the screens under a
// virtual display); nothing otherwise.
inline void shoot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("DORVEX_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + QString::fromLatin1(name));
}

template <class S>
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        dx::DMF = &dm;
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            if (r.routine == dx::PopupRoutine::InputBoxEx) return dx::PopupAnswer{dx::mrOk, typed};
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        // The working pop-up is a window of its own: it would take the activation from the screen.
        s.showWorking = [this] { ++working; };
        s.hideWorking = [this] { --working; };
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return QStringLiteral("x");
        };
        dx::pattern::SetPatternServices(s);
        clean();
        login(true);
    }
    void TearDown() override {
        if (this->HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        delete screen;
        screen = nullptr;
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }

    void login(bool staff) { dxtest::loginAs(dm, staff ? "VT0001" : "HB0002"); }
    void openScreen() {
        screen = new S;
        common.SetDefaultStyle(screen);
        screen->resize(1400, 800);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    void choosePublisher(const char* code, const char* name) {
        screen->edt_pub_name->setCodeAndText(QString::fromLatin1(code), QString::fromUtf8(name));
        screen->edt_pub_name->setValidated(true);
    }
    // The values of one field over the result's rows, in order.
    QStringList column(const char* field) {
        QStringList out;
        auto& d = screen->qr_main01();
        for (int r = 0; r < d.recordCount(); ++r) {
            d.setCurrentRow(r);
            out << d.value(QString::fromLatin1(field)).toString();
        }
        return out;
    }

    dx::TDMF dm;
    dx::TCommon common;
    S* screen = nullptr;
    QStringList said;
    int working = 0; // shown minus hidden
    QString typed;
    QList<dx::pattern::FindRequest> lookups;
    dx::PopupResponder previous;
};

} // namespace qfx
