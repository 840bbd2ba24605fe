// The document base through the outbound slip screen on the real database: line entry and its
// guards, the add-one question, the delete, the confirmation runs and the stock box.
#include "../fixture.h"

#include "bases/docscreen/doctexts.h"
#include "bases/docscreen/stockbox.h"
#include "platform/grid/gridview.h"
#include "support/fits.h"

#include <QLineEdit>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <libpq-fe.h>
#include <mutex>
#include <QToolButton>
#include <thread>

using namespace ofx;
namespace dt = dx::docbase::texts;

namespace {

// Works the slip screen as a user would: the tests write slips straight into the database, open
// the screen, search, focus a slip with locate, enter its lines with toLines, then call button
// handlers or send keys. Results are read from the grids and datasets, from the tables by SQL, and
// from said, which collects the messages. The order matters, because the handlers depend on the
// focused row and the mode: 1000 before a search, 10 in the slip list, 20 in the lines, 22 in line
// entry. Other stations are played by confirmElsewhere, direct SQL and BriefHold.
QString status(const std::string& num) {
    return qv("SELECT comp_yn FROM dx_trx_hdr WHERE header_id = '" + hid(num) + "'");
}

// Another station holding a slip for a moment: it locks the header, waits (at most a minute) until
// the session of the given backend waits for it, counts the slip's lines it could lock itself
// then, and lets go.
class BriefHold {
public:
    // headerId is copied into the lambda because the thread outlives this call and the argument
    // may be a temporary. The constructor returns after the thread has been through its locking
    // statement, so the write started next meets the lock.
    BriefHold(const std::string& headerId, long waiter) : m_thread([this, headerId, waiter] { run(headerId, waiter); }) {
        std::unique_lock<std::mutex> l(m_mutex);
        m_ready.wait(l, [this] { return m_held; });
    }
    // Joining here covers a test that returns early: destroying a std::thread that is still
    // joinable ends the program.
    ~BriefHold() { join(); }
    BriefHold(const BriefHold&) = delete;
    BriefHold& operator=(const BriefHold&) = delete;
    // Joins first, so the answer is final. Call it after the write under test, or the thread polls
    // out its full minute with nobody waiting.
    bool waited() { join(); return m_waited; }
    int freeLines() { join(); return m_free; }

private:
    void join() {
        if (m_thread.joinable()) m_thread.join();
    }
    // Gives the first column of the first row, or an empty string for no row, an error or a
    // statement without a result, such as BEGIN. The text is copied before PQclear, which frees
    // the memory PQgetvalue points into.
    static std::string value(PGconn* c, const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }
    // Uses a connection of its own, so that the lock belongs to another session than the screen's.
    // The transaction stays open from BEGIN to COMMIT because row locks last until it ends.
    void run(const std::string& headerId, long waiter) {
        PGconn* c = PQconnectdb(dxtest::superDsn().c_str());
        value(c, "BEGIN");
        value(c, "SELECT 1 FROM dx_trx_hdr WHERE header_id = '" + headerId + "' FOR UPDATE");
        {
            // Set under the mutex the constructor waits with, so the notification cannot fall
            // between its test of m_held and its sleep.
            std::lock_guard<std::mutex> l(m_mutex);
            m_held = true;
        }
        m_ready.notify_all();
        // 3000 rounds of 20 ms make the minute. Without the limit, a write that does not wait for
        // the header would keep the thread polling for ever.
        for (int i = 0; i < 3000 && !m_waited; ++i) {
            // Inside a transaction PostgreSQL keeps its first view of pg_stat_activity; clearing
            // the snapshot lets later rounds see the session's present state.
            m_waited = value(c, "SELECT wait_event_type FROM pg_stat_activity, pg_stat_clear_snapshot() WHERE pid = " +
                                    std::to_string(waiter)) == "Lock";
            if (!m_waited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // SKIP LOCKED leaves out rows that another session holds: of two lines the count is 2 if
        // the waiter holds none and 1 if it has locked one. The inner SELECT is needed because FOR
        // UPDATE is not allowed together with an aggregate.
        m_free = std::atoi(value(c, "SELECT count(*) FROM (SELECT 1 FROM dx_trx_dtl WHERE header_id = '" + headerId +
                                         "' FOR UPDATE SKIP LOCKED) l").c_str());
        value(c, "COMMIT");
        PQfinish(c);
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_held = false;
    std::atomic<bool> m_waited{false};
    // -1 tells a thread that has not counted yet from one that found no free line.
    std::atomic<int> m_free{-1};
    // Declared last, so that the mutex, the condition variable and the flags exist before the
    // thread starts and uses them.
    std::thread m_thread;
};

} // namespace

TEST_F(Screen, SearchShowsTheDaysSlipsWithFooterSumsAndTheFocusedSlipsLines) {
    makeSlip("0001", 3, 2);
    makeSlip("0002", 1, 5);
    openScreen();
    EXPECT_EQ(screen->mode(), 1000);
    search();
    EXPECT_EQ(screen->mode(), 10);
    ASSERT_EQ(screen->qr_main01.recordCount(), 2);
    dx::grid::GridView* v = screen->view01;
    EXPECT_EQ(v->footerText(v->columnIndex("TRX_DATE"), 0), QStringLiteral("[ 2 ]건"));
    // 3 lines of 2 copies and 1 line of 5 make 11.
    EXPECT_EQ(v->footerText(v->columnIndex("TOT_QTY"), 0), QStringLiteral("11"));
    ASSERT_TRUE(locate("0001"));
    EXPECT_EQ(screen->qr_main02.recordCount(), 3);
    // The warehouse criterion "전체" refuses a new slip before any dialog.
    screen->cmb_in_gb->setCurrentIndex(0);
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::chooseWarehouse("출고"));
}

// Every slip of the day and every line of each slip shows in its list, in order, and the footers
// sum what the lists show: slips of one, three and twelve lines.
TEST_F(Screen, BothListsShowEveryRowInOrderAndTheirFootersSumThem) {
    struct Slip {
        std::string num;
        int lines, qty;
    };
    const std::vector<Slip> slips{{"0001", 3, 2}, {"0002", 1, 5}, {"0003", 12, 3}};
    for (const Slip& s : slips)
        makeSlip(s.num, s.lines, s.qty);
    // Puts commas between groups of three digits, starting from the right: 1234567 becomes
    // 1234,567 and then 1,234,567. The condition at > 0 keeps a comma from the front of 123 and
    // ends the loop at once for shorter text.
    const auto grouped = [](const QString& whole) {
        QString out = whole;
        for (qsizetype at = out.size() - 3; at > 0; at -= 3)
            out.insert(at, u',');
        return out;
    };
    openScreen();
    search();
    dx::grid::GridView* h = screen->view01;
    ASSERT_EQ(h->rowCount(), int(slips.size()));
    int totQty = 0;
    for (size_t i = 0; i < slips.size(); ++i) {
        EXPECT_EQ(h->displayText(int(i), h->columnIndex("TRX_NUM")), QString::fromStdString(slips[i].num));
        totQty += slips[i].lines * slips[i].qty;
    }
    EXPECT_EQ(h->footerText(h->columnIndex("TRX_DATE"), 0), QStringLiteral("[ 3 ]건"));
    EXPECT_EQ(h->footerText(h->columnIndex("TOT_QTY"), 0), QString::number(totQty));
    for (const Slip& s : slips) {
        SCOPED_TRACE(s.num);
        ASSERT_TRUE(locate(s.num));
        dx::grid::GridView* v = screen->view02;
        ASSERT_EQ(v->rowCount(), s.lines);
        // Line numbers have four digits with leading zeros, 0001 to 0012 for the longest slip.
        for (int l = 0; l < s.lines; ++l)
            EXPECT_EQ(v->displayText(l, v->columnIndex("LINE_NUM")), QStringLiteral("%1").arg(l + 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(v->footerText(v->columnIndex("LINE_NUM"), 0), QStringLiteral("[ %1 ]").arg(s.lines));
        EXPECT_EQ(v->footerText(v->columnIndex("QTY"), 0), QString::number(s.lines * s.qty));
        // The amount footer shows thousands separators, so the plain sum from the database is
        // grouped the same way first.
        EXPECT_EQ(v->footerText(v->columnIndex("AMT"), 0),
                  grouped(qv("SELECT sum(amt)::bigint FROM dx_trx_dtl WHERE header_id = '" + hid(s.num) + "'")));
    }
}

// The time of the last change shows whole in both lists, in the font the cells are drawn in.
TEST_F(Screen, TheProcessingTimeShowsWholeInTheSlipAndLineLists) {
    makeSlip("0001", 1, 2);
    dxtest::superExec("UPDATE dx_trx_dtl SET mod_date = LOCALTIMESTAMP(0) WHERE header_id = '" + hid("0001") + "'");
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    for (dx::grid::GridView* v : {screen->view01, screen->view02}) {
        ASSERT_GT(v->rowCount(), 0);
        const int mod = v->columnIndex("MOD_DATE");
        ASSERT_GE(mod, 0);
        const QString shown = v->displayText(0, mod);
        // A ten-character date, a space and an eight-character time make 19.
        EXPECT_EQ(shown.size(), 19) << shown.toStdString();
        EXPECT_TRUE(dxtest::FitsColumn(v, mod, shown));
    }
}

TEST_F(Screen, ASlipConfirmedByAnotherSessionRefusesNewLinesAndEdits) {
    makeSlip("0001", 2);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    ASSERT_EQ(confirmElsewhere(hid("0001"), "Y"), QStringLiteral("OK"));
    // The list still says "N"; the database is asked again.
    EXPECT_EQ(screen->qr_main01.fieldByName("COMP_YN").asString(), QStringLiteral("N"));
    toLines();
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::confirmedNoAdd("출고"));
    EXPECT_EQ(screen->mode(), 20);
    screen->btn_editClick();
    EXPECT_EQ(said.last(), dt::confirmedNoEdit("출고"));
    screen->btn_delClick();
    EXPECT_EQ(said.last(), dt::confirmedNoDelete("출고"));
}

TEST_F(Screen, ShortCodesFindTheConversionCodeAndThirteenDigitsTheBarcode) {
    makeSlip("0001", 0);
    dxtest::superExec("UPDATE dx_good_mst SET convert_code = '123456' WHERE pub_code = '001002' AND good_code = '" +
                      book(7) + "'");
    // Another book than the one given 123456, so the two cases cannot pass by finding the same
    // row.
    const QString bar7 = qv("SELECT bar_code FROM dx_good_mst WHERE good_code = '" + book(9) + "'");
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    ASSERT_EQ(screen->mode(), 22);
    struct Case {
        QString typed;
        std::string good;
    };
    // 123 is just the start of conversion code 123456 and is enough to find the book.
    for (const Case& c : {Case{"123", book(7)}, Case{bar7, book(9)}}) {
        screen->edt_barcode->setText(c.typed);
        screen->EnterBarcode();
        EXPECT_EQ(screen->qr_main02.fieldByName("GOOD_CODE").asString(), QString::fromStdString(c.good)) << c.typed.toStdString();
        screen->lineEdits.value("QTY")->setText("2");
        screen->LineEnter();
        EXPECT_EQ(screen->mode(), 22);
    }
    EXPECT_EQ(qv("SELECT string_agg(good_code || ':' || qty || ':' || line_num, ',' ORDER BY line_num) FROM dx_trx_dtl"
                 " WHERE header_id = '" + hid("0001") + "'"),
              QString::fromStdString(book(7) + ":2:0001," + book(9) + ":2:0002"));
    // Letters are no barcode for this publisher.
    screen->edt_barcode->setText("12A");
    screen->EnterBarcode();
    EXPECT_EQ(said.last(), dt::badBarcode);
}

TEST_F(Screen, TheSameBookAtTheSamePriceAsksToAddOneAnotherPriceMakesANewLine) {
    makeSlip("0001", 1, 2);
    const QString bar1 = qv("SELECT bar_code FROM dx_good_mst WHERE good_code = '" + book(1) + "'");
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    screen->edt_barcode->setText(bar1);
    screen->EnterBarcode();
    // The question is answered with yes, so the present line goes from 2 copies to 3.
    EXPECT_TRUE(said.last().contains(QStringLiteral("부수를 추가등록하시겠습니까")));
    EXPECT_EQ(qv("SELECT qty FROM dx_trx_dtl WHERE header_id = '" + hid("0001") + "' AND line_num = '0001'"),
              QStringLiteral("3"));
    EXPECT_EQ(screen->qr_main01.fieldByName(QStringLiteral("TOT_QTY")).asFloat(), 3); // the list's copies at once

    // The line now has another list price: the scan makes a second line.
    dxtest::superExec("UPDATE dx_trx_dtl SET price = price + 1000 WHERE header_id = '" + hid("0001") + "'");
    // Reads the lines again, so that the screen compares the next scan with the raised price.
    screen->OpenLines();
    said.clear();
    screen->edt_barcode->setText(bar1);
    screen->EnterBarcode();
    EXPECT_TRUE(said.isEmpty());
    screen->lineEdits.value("QTY")->setText("0");
    screen->LineEnter();
    EXPECT_EQ(said.last(), dt::qtyCheck);
    // Zero was refused, but a negative quantity is accepted: 3 and -2 give two lines with a sum of
    // 1.
    screen->lineEdits.value("QTY")->setText("-2");
    screen->LineEnter();
    EXPECT_EQ(qv("SELECT count(*) || ':' || sum(qty) FROM dx_trx_dtl WHERE header_id = '" + hid("0001") + "'"),
              QStringLiteral("2:1"));
}

TEST_F(Screen, SeveralPickedBooksAreSavedTogetherAndARefusedOneTakesAllBack) {
    makeSlip("0001", 1, 2);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    // What the multi-pick answers when F2 opens it. The slip already has 2 copies of book(1),
    // which become 6; the other two get lines of 4, and 6 + 4 + 4 is the 14 expected in the list.
    pickBooks = {QString::fromStdString(book(1)), QString::fromStdString(book(2)), QString::fromStdString(book(3))};
    pickQty = 4;
    screen->edt_barcode->setText(QStringLiteral("의"));
    screen->edt_barcode->setFocus();
    QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
    EXPECT_EQ(qv("SELECT string_agg(good_code || ':' || qty, ',' ORDER BY good_code) FROM dx_trx_dtl WHERE header_id = '" +
                 hid("0001") + "'"),
              QString::fromStdString(book(1) + ":6," + book(2) + ":4," + book(3) + ":4"));
    EXPECT_EQ(screen->qr_main01.fieldByName(QStringLiteral("TOT_QTY")).asFloat(), 14);

    // Confirmed by another station while the pick is open: nothing of it is kept.
    ASSERT_EQ(confirmElsewhere(hid("0001"), "Y"), QStringLiteral("OK"));
    // The same picks once more. The confirmation makes the save fail, and both the database and
    // the lines on the screen stay as they were.
    QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
    EXPECT_EQ(qv("SELECT sum(qty) FROM dx_trx_dtl WHERE header_id = '" + hid("0001") + "'"), QStringLiteral("14"));
    EXPECT_EQ(screen->qr_main02.recordCount(), 3);
}

TEST_F(Screen, DeleteRemovesASlipWithoutLineRowsAndCancelsOneWithOnlyCancelledLines) {
    struct Case {
        const char* num;
        int lines;
        bool cancelLines;
        std::string expected; // the header afterwards
    };
    // An empty expected value means that the header row is gone. A slip with line rows keeps its
    // header, marked as cancelled, even if those lines were cancelled before.
    for (const Case& c : {Case{"0001", 0, false, ""}, Case{"0002", 2, true, "Y"}, Case{"0003", 1, false, "Y"}}) {
        makeSlip(c.num, c.lines);
        if (c.cancelLines) dxtest::superExec("UPDATE dx_trx_dtl SET cancel_yn = 'Y' WHERE header_id = '" + hid(c.num) + "'");
    }
    openScreen();
    search();
    // A second pass, because search reads the list once and needs the three slips in place before
    // it.
    for (const Case& c : {Case{"0001", 0, false, ""}, Case{"0002", 2, true, "Y"}, Case{"0003", 1, false, "Y"}}) {
        ASSERT_TRUE(locate(c.num));
        // Mode 10 makes the delete act on the slip; in the lines the same button deletes a line.
        screen->setMode(10);
        screen->btn_delClick();
        EXPECT_EQ(sv("SELECT cancel_yn FROM dx_trx_hdr WHERE header_id = '" + hid(c.num) + "'"), c.expected) << c.num;
        EXPECT_EQ(sv("SELECT count(*) FROM dx_trx_dtl WHERE cancel_yn = 'N' AND header_id = '" + hid(c.num) + "'"), "0");
    }
    EXPECT_EQ(screen->qr_main01.recordCount(), 0);
}

// A write of the screen waits for a station that holds the slip before it locks any of the slip's
// lines: two stations on one slip then queue for the slip and never hold what the other waits for.
TEST_F(Screen, AWriteWaitingForAnotherStationsSlipHoldsNoneOfItsLines) {
    struct Case {
        const char* num;
        std::function<void()> write;
        std::string after; // the slip's cancel flag, live lines and copies afterwards
    };
    const QString bar2 = qv("SELECT bar_code FROM dx_good_mst WHERE good_code = '" + book(2) + "'");
    // The slips start with two lines of two copies. Deleting the slip leaves nothing live,
    // deleting one line leaves 1 line and 2 copies, and scanning book(2) adds one copy to its
    // line: 2 lines, 5 copies.
    const std::vector<Case> cases{
        {"0001", [&] { screen->setMode(10); screen->btn_delClick(); }, "Y 0 0"},
        {"0002", [&] { toLines(); screen->qr_main02.last(); screen->btn_delClick(); }, "N 1 2"},
        {"0003", [&] { toLines(); screen->btn_insClick(); screen->edt_barcode->setText(bar2); screen->EnterBarcode(); },
         "N 2 5"},
    };
    for (const Case& c : cases)
        makeSlip(c.num, 2);
    openScreen();
    search();
    // Asks for the backend of the connection the screen writes through; BriefHold watches that
    // session for a lock wait.
    dx::mw::Query me(&dm.Request1);
    me.setSql(QStringLiteral("SELECT pg_backend_pid()"));
    me.open();
    const long pid = me.field(0).asInteger();
    for (const Case& c : cases) {
        ASSERT_TRUE(locate(c.num));
        // Taken after locate and just before the write. The write blocks this thread until
        // BriefHold commits, which is why the hold needs a thread of its own.
        BriefHold other(hid(c.num), pid);
        c.write();
        EXPECT_TRUE(other.waited()) << c.num;
        EXPECT_EQ(other.freeLines(), 2) << c.num;
        // The test on cancel_yn stands in the join condition and not in WHERE, so that a slip
        // without live lines still gives a row, with 0 and 0.
        EXPECT_EQ(sv("SELECT h.cancel_yn || ' ' || count(d.*) || ' ' || COALESCE(sum(d.qty), 0) FROM dx_trx_hdr h"
                     " LEFT JOIN dx_trx_dtl d ON d.header_id = h.header_id AND d.cancel_yn = 'N'"
                     " WHERE h.header_id = '" + hid(c.num) + "' GROUP BY h.cancel_yn"),
                  c.after)
            << c.num;
    }
}

TEST_F(Screen, SelectedConfirmationCountsTheRefusedAndConfirmsTheOthers) {
    for (const char* n : {"0001", "0002", "0003"})
        makeSlip(n, 1);
    openScreen();
    search();
    for (int r = 0; r < 3; ++r) {
        screen->qr_main01.moveTo(r);
        screen->qr_main01.edit();
        screen->qr_main01.fieldByName("CHK_YN").setValue("Y");
        screen->qr_main01.post();
    }
    // Cancelled by another station after the list was read: the procedure refuses it.
    dxtest::superExec("UPDATE dx_trx_hdr SET cancel_yn = 'Y' WHERE header_id = '" + hid("0002") + "'");
    screen->btn_selectClick();
    EXPECT_TRUE(said.contains(dt::selectedFailures(1)));
    // The refusal of 0002 does not stop the run: 0003, which comes after it, is confirmed too.
    EXPECT_EQ(status("0001") + status("0002") + status("0003"), QStringLiteral("YNY"));
    EXPECT_EQ(screen->qr_main01.recordCount(), 2);
}

TEST_F(Screen, AllConfirmationSkipsConfirmedAndFinishedSlips) {
    for (const char* n : {"0001", "0002", "0003"})
        makeSlip(n, 1);
    ASSERT_EQ(confirmElsewhere(hid("0002"), "C"), QStringLiteral("OK"));
    ASSERT_EQ(confirmElsewhere(hid("0003"), "Y"), QStringLiteral("OK"));
    openScreen();
    search();
    screen->btn_allconfClick();
    // Slips already confirmed or finished are passed over, not tried and counted as failures, and
    // the finished one keeps its C.
    EXPECT_FALSE(said.contains(dt::allFailures(1)));
    EXPECT_EQ(status("0001") + status("0002") + status("0003"), QStringLiteral("YCY"));
    // Nothing ticked: the selected run says so.
    screen->btn_selectClick();
    EXPECT_EQ(said.last(), dt::noneSelected);
}

TEST_F(Screen, TheStockBoxFollowsConfirmationAndUnconfirmation) {
    const QString good = QString::fromStdString(book(5));
    const double price = qv("SELECT price FROM dx_good_mst WHERE good_code = '" + book(5) + "'").toDouble();
    // Stock is read for a book at a price. If nothing is found, default figures take its place, so
    // the comparisons below can still be made.
    auto stock = [&] { return dx::docbase::ReadStock("1", "001002", good, price).value_or(dx::docbase::StockFigures{}); };
    const auto before = stock();
    makeSlip("0001", 0);
    // Written by hand to get exactly 3 copies of book(5) at the price the stock is read for.
    dxtest::superExec("INSERT INTO dx_trx_dtl (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty,"
                      " out_rate, out_price, amt, tax_yn, cancel_yn, grade, job_gb, cre_emp, mod_emp) VALUES ('" +
                      hid("0001") + "', '001002', '" + kDate + "', '0001', '0001', '" + book(5) + "', " +
                      QString::number(price).toStdString() + ", 3, 0, 0, 0, 'N', 'N', 'A', '1', 'VT0001', 'VT0001')");
    // Read after entry but before confirmation. The line still stands once the confirmation is
    // undone, so qtyRsv is compared with this reading and not with before.
    const auto entered = stock();
    ASSERT_EQ(confirmElsewhere(hid("0001"), "Y"), QStringLiteral("OK"));
    const auto confirmed = stock();
    EXPECT_EQ(confirmed.qtyA, before.qtyA - 3);
    EXPECT_EQ(confirmed.qtyRem, confirmed.qtyA - confirmed.qtyRsv);
    ASSERT_EQ(confirmElsewhere(hid("0001"), "N"), QStringLiteral("OK"));
    const auto undone = stock();
    EXPECT_EQ(undone.qtyA, before.qtyA);
    EXPECT_EQ(undone.qtyRsv, entered.qtyRsv);

    // The screen shows the same figures for the slip's line.
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    EXPECT_EQ(screen->grp_stock->edt_qty_a->text(), QString::number(undone.qtyA, 'f', 0));
    EXPECT_EQ(screen->grp_stock->edt_qty_rsv->text(), QString::number(undone.qtyRsv, 'f', 0));
}

TEST_F(Screen, ModesSetTheButtonsAndEscapeLeavesLineEntry) {
    makeSlip("0001", 1);
    openScreen();
    // Joins the names of the enabled buttons without their btn_ prefix. The order comes from the
    // list in the loop, not from the screen.
    auto enabled = [this] {
        QStringList on;
        for (QToolButton* b : {screen->btn_open, screen->btn_ins, screen->btn_edit, screen->btn_del, screen->btn_post,
                               screen->btn_cancel, screen->btn_excel, screen->btn_print, screen->btn_copy,
                               screen->btn_select, screen->btn_allconf, screen->btn_close})
            if (b->isEnabled()) on << b->objectName().mid(4);
        return on.join(u',');
    };
    EXPECT_EQ(enabled(), QStringLiteral("open,close"));
    // The slips ask for every optional button.
    for (QToolButton* b : {screen->btn_print, screen->btn_copy, screen->btn_select, screen->btn_allconf})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    search();
    EXPECT_EQ(enabled(), QStringLiteral("open,ins,edit,del,excel,print,copy,select,allconf,close"));
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    EXPECT_EQ(screen->mode(), 22);
    // During entry the line has to be posted or cancelled before another button can be used.
    EXPECT_EQ(enabled(), QStringLiteral("post,cancel"));
    EXPECT_TRUE(screen->pnl_entry->isVisible());
    QTest::keyClick(screen->edt_barcode, Qt::Key_Escape);
    EXPECT_EQ(screen->mode(), 20);
    EXPECT_FALSE(screen->pnl_entry->isVisible());
}

// The barcode field's button and a double-click search one book by name, as F1 does; a
// double-click after F2 is still a search for one book.
TEST_F(Screen, TheBarcodeFieldsButtonAndDoubleClickSearchOneBookByName) {
    makeSlip("0001", 0);
    int multiPicks = 0;
    // Copies the dialogs in place and replaces the multi-pick, which here counts its calls and
    // adds no book.
    dx::docbase::DocDialogs d = dx::docbase::Dialogs();
    d.multi = [&](const dx::docbase::MultiPickLayout&, const QString&, const QString&, const QString&, int) {
        ++multiPicks;
        return QStringLiteral("X");
    };
    dx::docbase::SetDialogs(d);
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    ASSERT_EQ(screen->mode(), 22);
    struct Case {
        const char* how;
        int n; // the book searched by its name
        std::function<void()> act;
    };
    // Three different books, so that no search meets a line of the same book and raises the
    // add-one question.
    const Case cases[] = {
        {"the button", 3, [this] { QTest::mouseClick(screen->btn_barcode, Qt::LeftButton); }},
        {"a double-click", 4, [this] { QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton); }},
        {"a double-click after F2", 5,
         [this] {
             // The name is kept and put back after F2, so that the double-click searches for the
             // same text whatever F2 left in the field.
             const QString name = screen->edt_barcode->text();
             QTest::keyClick(screen->edt_barcode, Qt::Key_F2);
             screen->edt_barcode->setText(name);
             QTest::mouseDClick(screen->edt_barcode, Qt::LeftButton);
         }},
    };
    QStringList lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString name = qv("SELECT book_name FROM dx_good_mst WHERE pub_code = '" + kPub + "' AND good_code = '" +
                                book(c.n) + "'");
        // Emptied for each case, so that a size of 1 counts this search alone.
        lookups.clear();
        screen->edt_barcode->setFocus();
        screen->edt_barcode->setText(name);
        c.act();
        ASSERT_EQ(lookups.size(), 1);
        EXPECT_EQ(lookups[0].mode, QStringLiteral("S"));
        // The search text arrives in capitals and without spaces, as the last value after ^.
        EXPECT_TRUE(lookups[0].paramValues.endsWith(u'^' + name.toUpper().remove(u' '))) << lookups[0].paramValues.toStdString();
        EXPECT_EQ(screen->qr_main02.fieldByName("GOOD_CODE").asString(), QString::fromStdString(book(c.n)));
        screen->lineEdits.value("QTY")->setText("1");
        screen->LineEnter();
        lines << QString::fromStdString(book(c.n));
    }
    // The one call comes from F2 in the third case; neither the button nor a double-click adds
    // another.
    EXPECT_EQ(multiPicks, 1);
    EXPECT_EQ(qv("SELECT string_agg(good_code, ',' ORDER BY line_num) FROM dx_trx_dtl WHERE header_id = '" + hid("0001") + "'"),
              lines.join(u','));
    // Outside line entry the button searches nothing.
    screen->btn_cancelClick();
    lookups.clear();
    screen->btn_barcode->click();
    EXPECT_TRUE(lookups.isEmpty());
}
