// Stock-taking on this program's copy of the test database, as a staff member (VT0001): scans
// typed into the count screen as key events, the team comparison with its edit dialog, and the
// results with their location columns. Counts of the fixture are dated 2033, away from the demo's.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patterndataset.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/datafind.h"
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dataset.h"
#include "platform/middleware/field.h"
#include "platform/middleware/query.h"
#include "stocktaking/counteditdialog.h"
#include "stocktaking/countscreen.h"
#include "stocktaking/countstartdialog.h"
#include "stocktaking/datesscreen.h"
#include "stocktaking/resultsscreen.h"
#include "stocktaking/stocktaking.h"
#include "stocktaking/stocktakingtexts.h"
#include "stocktaking/teamcountsscreen.h"
#include "support/onmodal.h"
#include "support/session.h"
#include "support/testdb.h"

#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

namespace st = dx::stocktaking;
namespace t = dx::stocktaking::texts;

// The fixture's clean() removes counts by the pattern 2033%, so a date in another year would stay
// in the database after the test.
const std::string kDate = "20330410";

// With DORVEX_SHOT_DIR set, the screen as it shows now, saved there (for looking at the layout).
void shot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("DORVEX_SHOT_DIR");
    if (dir.isEmpty()) return;
    // Pending layout and paint events are handled first, so the picture shows the widget as the
    // last change left it.
    QApplication::processEvents();
    w->grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

// Reads one value as the superuser, so a check sees the rows whatever the signed-in staff member
// may read.
std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}

// The book's code is 01002 and the number in seven digits: 1 gives 010020000001. The bar code
// itself is read from the book table, so the tests hold no bar codes of their own for these books.
std::string barcodeOf(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "01002%07d", n);
    return sv(std::string("SELECT bar_code FROM dx_good_mst WHERE pub_code = '001002' AND good_code = '") +
              b + "'");
}

// ---- what a scan is, and the quantity and price checks ----

struct ScanCase {
    const char* text;
    st::ScanKind kind;
};
class ScanKinds : public ::testing::TestWithParam<ScanCase> {};
TEST_P(ScanKinds, Classify) {
    EXPECT_EQ(st::ClassifyScan(QString::fromUtf8(GetParam().text)), GetParam().kind) << GetParam().text;
}
// The eleven letters of ABCDEFGHIJK count as a bar code, so digits are not what makes one. Blanks
// around a location do not matter, and an empty scan falls under Location.
INSTANTIATE_TEST_SUITE_P(Scans, ScanKinds,
                         ::testing::Values(ScanCase{"101-A01", st::ScanKind::Location},
                                           ScanCase{"A1-02-03", st::ScanKind::Location},
                                           ScanCase{" 402-A99 ", st::ScanKind::Location},
                                           ScanCase{"", st::ScanKind::Location},
                                           ScanCase{"9791152000011", st::ScanKind::Barcode},
                                           ScanCase{"1234567890", st::ScanKind::Barcode},
                                           ScanCase{"ABCDEFGHIJK", st::ScanKind::Barcode}));

struct QtyCase {
    const char* typed;
    // True where QtyRefusal returns a message; an empty text from it means the quantity is
    // accepted.
    bool refused;
};
class Quantities : public ::testing::TestWithParam<QtyCase> {};
TEST_P(Quantities, Check) {
    EXPECT_EQ(!st::QtyRefusal(QString::fromUtf8(GetParam().typed)).isEmpty(), GetParam().refused)
        << GetParam().typed;
}
// Both limits, 1 and 30000, are accepted and their neighbours 0 and 30001 refused. "30,000" has to
// pass because the field itself shows a confirmed quantity with its separator.
INSTANTIATE_TEST_SUITE_P(Copies, Quantities,
                         ::testing::Values(QtyCase{"1", false}, QtyCase{"30000", false},
                                           QtyCase{"30,000", false}, QtyCase{"30001", true},
                                           QtyCase{"0", true}, QtyCase{"", true}, QtyCase{"-3", true},
                                           QtyCase{"2.5", true}));

// Both ends of the range, 0 and 10000000, are allowed. A null value is refused and not read as a
// price of 0.
TEST(Prices, Check) {
    EXPECT_TRUE(st::PriceRefusal(0.0).isEmpty());
    EXPECT_TRUE(st::PriceRefusal(10000000.0).isEmpty());
    EXPECT_EQ(st::PriceRefusal(10000001.0), t::checkPrice);
    EXPECT_EQ(st::PriceRefusal(-1.0), t::checkPrice);
    EXPECT_EQ(st::PriceRefusal(QVariant()), t::checkPrice);
}

// The third value of the request is the typed title with its inner blank gone: 바다의 이야기 becomes
// 바다의이야기. NormalizedName also raises letters to capitals, so " ab c " gives ABC.
TEST(BookNames, MatchedAsTheColumn) {
    const dx::pattern::FindRequest r = st::BookRequest(QStringLiteral("001"), QStringLiteral("001002"),
                                                       QStringLiteral("바다의 이야기"), false);
    EXPECT_EQ(dx::GetToken(r.paramValues, 3), QStringLiteral("바다의이야기"));
    EXPECT_EQ(r.mode, QStringLiteral("S"));
    EXPECT_EQ(st::NormalizedName(QStringLiteral(" ab c ")), QStringLiteral("ABC"));
}

// ---- screens on the database ----

class Stocktaking : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Every question is answered with Yes and its text kept in said, so deletions go ahead
        // without a dialog and the tests can check what the user would have read.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        // Clears what an interrupted run may have left before the IDs are inserted again.
        clean();
        // The first two IDs share sup_yn Y and crs_value 71 and differ in cross_gub, which makes
        // them the pair the team comparison expects. TSTNOR-A has sup_yn N and must stay out of
        // that pair.
        dxtest::superExec(
            "INSERT INTO silsa_user (user_name, st_grade, cross_gub, sup_yn, crs_value, sort_num, st_yn)"
            " VALUES ('TSTCRS-A', 'A', 'A', 'Y', 71, 1, 'Y'), ('TSTCRS-B', 'A', 'B', 'Y', 71, 2, 'N'),"
            " ('TSTNOR-A', 'A', 'A', 'N', 72, 3, 'Y')");
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        // Starts from the services already installed and replaces three of them: lookups go to
        // pick() and the working notice does nothing. The others stay as they were.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) { return pick(r); };
        s.showWorking = [] {};
        s.hideWorking = [] {};
        dx::pattern::SetPatternServices(s);
    }
    // The responder and the services hold lambdas that point into this fixture, and DMF and
    // CommonObj point at its members, so all of them are put back or nulled before the fixture is
    // destroyed. The messages are printed for a failed test only.
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said)
                std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        dx::SetPopupResponder(previous);
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    // Runs before and after each test and deletes by pattern, so it also catches rows written
    // under generated numbers. silsa_stock_version is not touched here; a test that depends on a
    // row there sets it up itself.
    static void clean() {
        dxtest::superExec("DELETE FROM silsa_stock_invent WHERE trx_date LIKE '2033%'");
        dxtest::superExec("DELETE FROM silsa_stock_invent_del WHERE trx_date LIKE '2033%'");
        dxtest::superExec("DELETE FROM silsa_user WHERE user_name LIKE 'TST%'");
        dxtest::superExec("DELETE FROM silsa_stock_control WHERE trx_date LIKE '2033%' AND pub_code = '001002';"
                          "DELETE FROM silsa_stock_control_run WHERE trx_date LIKE '2033%' AND pub_code = '001002'");
    }
    // The single pick: the rows of the request; one is taken, several would show the list (the
    // first is then taken as the user's choice).
    QString pick(const dx::pattern::FindRequest& r) {
        // Runs the request on the signed-in user's connection, binding the parallel name and value
        // lists token by token from 1.
        dx::mw::Query q(&dm.Request1);
        q.setSql(r.sql);
        for (int i = 1; i <= r.paramCount; ++i)
            q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
        q.open();
        lookups << r;
        // DecideFind makes the program's own decision between taking a row and showing the list;
        // the test only counts the times a list would have appeared.
        if (dx::DecideFind(q.recordCount(), r.mode, r.caption).showDialog) ++listsShown;
        if (q.isEmpty()) return {};
        q.first();
        // The picked row goes back as one text, the return fields joined by ^ in the order the
        // request names them. A request without rows gave an empty text above, which means nothing
        // was picked.
        QStringList out;
        for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
            out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
        return out.join(u'^');
    }
    // The counter's name is read as UTF-8 because the tests use Korean names, while the IDs are
    // plain ASCII. crsYn and crsValue are left at their defaults.
    st::CountContext context(const char* user, const char* id = "TSTCRS-A") const {
        st::CountContext c;
        c.grade = st::Grade::Good;
        c.date = QString::fromStdString(kDate);
        c.pubCode = QStringLiteral("001002");
        c.pubName = QStringLiteral("한빛나래출판");
        c.silsaId = QString::fromLatin1(id);
        c.userName = QString::fromUtf8(user);
        return c;
    }
    // The screen has no parent, so the caller owns it and wraps it in a unique_ptr. It must be the
    // active window before any key is sent, as several tests check which field has the focus. With
    // chk_focus set, a scan does not move on to the quantity field, which lets scans follow each
    // other.
    dx::TPEP0060F* openCount(const char* user, const char* id = "TSTCRS-A") {
        auto* s = new dx::TPEP0060F(nullptr, context(user, id));
        s->resize(1300, 700);
        s->show();
        QApplication::setActiveWindow(s);
        EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        s->chk_focus->setChecked(true);
        return s;
    }
    // What a keyboard-wedge scanner sends: one key event per character, then Enter.
    static void scan(dx::TCountScreen* s, const std::string& text) {
        // The keys are sent to edt_ean itself, whichever field has the focus. Return ends the scan
        // and makes the screen handle the text.
        QTest::keyClicks(s->edt_ean, QString::fromStdString(text));
        QTest::keyClick(s->edt_ean, Qt::Key_Return);
    }
    // Gives rows, distinct numbers, first and last number: "5 5 00001 00005" means five entries
    // numbered without gap or repeat. With no rows min() is NULL, which makes the whole
    // concatenation NULL, and that reads as an empty text.
    static std::string numbers(const char* user) {
        return sv(std::string("SELECT count(*) || ' ' || count(DISTINCT trx_num) || ' ' || min(trx_num) || ' "
                              "' || max(trx_num)"
                              " FROM silsa_stock_invent WHERE trx_date = '") +
                  kDate + "' AND user_name = '" + user + "'");
    }
    // Looks for a part of the text, as a message may carry more around it, and through all
    // messages since said was last cleared.
    bool saidSomething(const QString& part) const {
        for (const QString& m : said)
            if (m.contains(part)) return true;
        return false;
    }
    // A count entry written as the cluster's superuser (data load).
    static void count(const char* user, const char* id, int book, const char* loc, int qty,
                      const char* crs = "Y") {
        char good[16];
        std::snprintf(good, sizeof good, "01002%07d", book);
        // The entry is selected from the book table, so its price is the book's own, and a number
        // without a book inserts nothing and raises no error. No trx_num is given; a test that
        // needs it reads it back. The quantity goes to a_qty, with b_qty 0.
        dxtest::superExec(
            std::string("INSERT INTO silsa_stock_invent (trx_date, user_name, pub_code, good_code, loc_code,"
                        " price, a_qty, b_qty, crs_yn, crs_value, silsa_id, description)"
                        " SELECT '") +
            kDate + "', '" + user + "', '001002', good_code, '" + loc + "', price, " + std::to_string(qty) +
            ", 0, '" + crs + "', 71, '" + id +
            "', 'T PC' FROM dx_good_mst WHERE pub_code = '001002' AND good_code = '" + good + "'");
    }

    dx::TDMF dm;
    dx::TCommon common;
    // Grows over the whole test; a test that expects an exact list of messages clears it first.
    QStringList said;
    QList<dx::pattern::FindRequest> lookups;
    int listsShown = 0;
    dx::PopupResponder previous;
};

// Follows one counter from a bar code without a location, which writes nothing, to a location, a
// known book and an unknown bar code. Only the known book may leave an entry, with one copy and
// number 00001.
TEST_F(Stocktaking, ScansSetTheLocationAndWriteOneCopyEach) {
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    scan(s.get(), barcodeOf(1));
    EXPECT_TRUE(saidSomething(t::enterLocation)) << "a barcode before any location";
    EXPECT_EQ(numbers("김실사"), "");
    scan(s.get(), "101-A01");
    EXPECT_EQ(s->edt_loc_code->text(), QStringLiteral("101-A01"));
    scan(s.get(), barcodeOf(1));
    // A bar code no book has: the message appears and the table still holds the single entry
    // checked below.
    scan(s.get(), "9799999999999");
    EXPECT_TRUE(saidSomething(t::noBookForBarcode));
    EXPECT_EQ(sv("SELECT string_agg(trx_num || ' ' || loc_code || ' ' || a_qty || ' ' || b_qty || ' ' || "
                 "crs_yn || ' '"
                 " || crs_value || ' ' || silsa_id, ',') FROM silsa_stock_invent WHERE trx_date = '" +
                 kDate + "'"),
              "00001 101-A01 1 0 Y 71 TSTCRS-A");
    EXPECT_EQ(s->qr_main01().recordCount(), 1);
    // A prefix that two books share shows the pick list.
    scan(s.get(), barcodeOf(11).substr(0, 11));
    // Exactly 1 shows that the full bar code scanned before found its single book without a list.
    // The shortened text has eleven characters, like ABCDEFGHIJK among the scan kinds, and so is
    // still handled as a bar code.
    EXPECT_EQ(listsShown, 1);
}

// A new entry shows the time the server wrote, not the workstation's, whatever their time zones.
TEST_F(Stocktaking, ANewEntryShowsTheServersTime) {
    // Set on the user's own connection, fourteen hours ahead of UTC, so that a screen showing the
    // workstation's clock would normally be hours off.
    dm.Request1.exec(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    scan(s.get(), "101-A01");
    scan(s.get(), barcodeOf(1));
    ASSERT_EQ(s->qr_main01().recordCount(), 1);
    s->qr_main01().first();
    const QDateTime shown = s->qr_main01().fieldByName(QStringLiteral("MOD_DATE")).asDateTime();
    // The zone is named in the query because SET TIME ZONE holds only for the session it ran in,
    // and this value need not come from that session.
    const QDateTime server = QDateTime::fromString(
        QString::fromStdString(sv("SELECT to_char(now() AT TIME ZONE 'Pacific/Kiritimati', 'YYYY-MM-DD HH24:MI:SS')")),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(server.isValid());
    // A minute's difference is allowed for the time between the write of the entry and this second
    // reading of the clock.
    EXPECT_LE(std::abs(shown.secsTo(server)), 60) << shown.toString(Qt::ISODate).toStdString() << " "
                                                  << server.toString(Qt::ISODate).toStdString();
}

TEST_F(Stocktaking, QuantityConfirmedWithinItsLimits) {
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    // Without the check mark a scan moves the focus to the quantity field, which the next steps
    // need.
    s->chk_focus->setChecked(false);
    scan(s.get(), "101-A01");
    scan(s.get(), barcodeOf(2));
    ASSERT_TRUE(s->edt_qty->hasFocus());
    // Neither value may reach the table: a_qty stays at the 1 the scan wrote. Each refusal adds
    // one message, which makes the count of 2 at the end.
    for (const char* typed : {"30001", "0"}) {
        s->edt_qty->setText(QString::fromLatin1(typed));
        QTest::keyClick(s->edt_qty, Qt::Key_Return);
        EXPECT_EQ(sv("SELECT a_qty FROM silsa_stock_invent WHERE trx_date = '" + kDate + "'"), "1") << typed;
    }
    s->edt_qty->setText(QStringLiteral("30000"));
    QTest::keyClick(s->edt_qty, Qt::Key_Return);
    EXPECT_EQ(sv("SELECT a_qty FROM silsa_stock_invent WHERE trx_date = '" + kDate + "'"), "30000");
    // An accepted quantity hands the focus back to the scan field, ready for the next book.
    EXPECT_TRUE(s->edt_ean->hasFocus());
    EXPECT_EQ(s->edt_qty->text(), QStringLiteral("30,000")); // its display format once left
    EXPECT_EQ(said.count(t::checkQty), 2);
}

// One scan from outside, one from within its write and 198 from the loop (i from 2 to 199) make
// 200 entries. Their numbers have to run from 00001 to 00200 without gap or repeat.
TEST_F(Stocktaking, TwoHundredScansAreNumberedInTheirOrderAndOneArrivingDuringAWriteWaitsItsTurn) {
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    scan(s.get(), "101-A01");
    // The publisher's books in use (the scan finds only those).
    std::vector<std::string> codes;
    // The bar codes arrive as one text joined by commas in the order of the book codes, so
    // codes[1] is a fixed book and can be looked for by its place.
    for (const QString& c :
         QString::fromStdString(
             sv("SELECT string_agg(bar_code, ',' ORDER BY good_code) FROM dx_good_mst"
                " WHERE pub_code = '001002' AND use_yn = 'Y' AND good_code < '010020000151'"))
             .split(u','))
        codes.push_back(c.toStdString());
    ASSERT_GT(codes.size(), 100u);
    // A scan that arrives while the previous one is being written waits its turn.
    int arrivedDuringWrite = 0;
    // The hook runs again for the write of the scan it sends. The counter lets only the first call
    // send one; otherwise each write would start another without end.
    s->afterCountWrite = [&] {
        if (arrivedDuringWrite++ == 0) scan(s.get(), codes[1]);
    };
    scan(s.get(), codes[0]);
    // Cleared because the remaining scans need no nested one and the hook refers to locals of this
    // test.
    s->afterCountWrite = {};
    // By the time the first scan() returns, the queued second scan has been written too, so
    // nothing is left waiting.
    EXPECT_EQ(s->waitingScans(), 0);
    // With fewer than 200 books the index wraps round to the first ones; a book scanned again gets
    // an entry of its own.
    for (size_t i = 2; i < 200; ++i)
        scan(s.get(), codes[i % codes.size()]);
    EXPECT_EQ(numbers("김실사"), "200 200 00001 00200");
    shot(s.get(), "count-entry");
    EXPECT_EQ(s->qr_main01().recordCount(), 200);
    dx::mw::Dataset& rows = s->qr_main01();
    // Rows count from 0, so this is the second entry. It must hold number 00002 and codes[1],
    // which shows that the nested scan took its turn after the first and ahead of the loop.
    rows.moveTo(1);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("TRX_NUM")).asString(), QStringLiteral("00002"));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("BAR_CODE")).asString(), QString::fromStdString(codes[1]));
    rows.last();
    EXPECT_EQ(rows.fieldByName(QStringLiteral("TRX_NUM")).asString(), QStringLiteral("00200"));
}

// The scans alternate, one at the first station and two at the second, so a counter shared by both
// would leave gaps in each name's numbers. Apart, they end at 00005 and 00010.
TEST_F(Stocktaking, TwoStationsUnderTwoNamesNumberApart) {
    std::unique_ptr<dx::TPEP0060F> a(openCount("갑실사"));
    std::unique_ptr<dx::TPEP0060F> b(openCount("을실사", "TSTCRS-B"));
    scan(a.get(), "101-A01");
    scan(b.get(), "101-A01");
    for (int i = 1; i <= 5; ++i) {
        scan(a.get(), barcodeOf(i));
        scan(b.get(), barcodeOf(i));
        scan(b.get(), barcodeOf(i + 10));
    }
    EXPECT_EQ(numbers("갑실사"), "5 5 00001 00005");
    EXPECT_EQ(numbers("을실사"), "10 10 00001 00010");
    // Each screen shows its own employee's entries under its ID only.
    EXPECT_EQ(a->qr_main01().recordCount(), 5);
    // Reads the entries again from the database. The 5 before it came from the screen's own
    // additions, so this shows that the query also leaves out the other employee's entries.
    a->act_qury10();
    EXPECT_EQ(a->qr_main01().recordCount(), 5);
}

TEST_F(Stocktaking, DeleteGoesThroughTheServerWithTheWorkstation) {
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    scan(s.get(), "101-A01");
    scan(s.get(), barcodeOf(3));
    scan(s.get(), barcodeOf(4));
    // Deletes the entry of the last scan, 00002; the question is answered with Yes by the
    // responder. 00001 must stay with its number unchanged.
    QTest::keyClick(s->edt_ean, Qt::Key_Delete);
    EXPECT_EQ(s->qr_main01().recordCount(), 1);
    EXPECT_EQ(sv("SELECT string_agg(trx_num, ',') FROM silsa_stock_invent WHERE trx_date = '" + kDate + "'"),
              "00001");
    // The log row must name the workstation shown in la_com_name and the signed-in employee.
    // COALESCE turns a missing name into an empty text, so the comparison gives true or false and
    // never blanks the whole result.
    EXPECT_EQ(sv("SELECT trx_num || ' ' || (COALESCE(model_name, '') = '" +
                 s->la_com_name->text().toStdString() +
                 "') || ' ' || del_emp FROM silsa_stock_invent_del WHERE trx_date = '" + kDate + "'"),
              "00002 true VT0001");
}

// The delete question stands on the lines it is written on: the book's name, an empty line, the
// question.
TEST_F(Stocktaking, TheDeleteQuestionKeepsItsLineBreaks) {
    std::unique_ptr<dx::TPEP0060F> s(openCount("김실사"));
    scan(s.get(), "101-A01");
    scan(s.get(), barcodeOf(3));
    ASSERT_EQ(s->qr_main01().recordCount(), 1);
    const QString book = s->qr_main01().fieldByName(QStringLiteral("BOOK_NAME")).asString();
    // Takes away the fixture's responder, so the real message box opens and its label can be
    // measured. The old one is kept to be put back after the question.
    const dx::PopupResponder answering = dx::SetPopupResponder({});
    QString shown;
    bool whole = false;
    // Has to be arranged before the Delete key is sent: the key press does not return while the
    // modal box is open, so only this callback can read and close it.
    dxtest::onModal([&](QWidget* w) {
        auto* box = qobject_cast<dx::TFMsg*>(w);
        ASSERT_NE(box, nullptr);
        QLabel* l = box->LblMsgText;
        shown = l->text();
        // Measures the text wrapped to the label's width and compares its height with the room the
        // label has, so a line cut off at the bottom is noticed.
        whole = l->fontMetrics().boundingRect(l->contentsRect(), int(l->alignment()) | Qt::TextWordWrap, shown).height() <=
                l->contentsRect().height();
        shot(box, "count-delete-question");
        // Answers No, which also ends the modal box and lets the key press return.
        box->BtnCancel->click();
    });
    QTest::keyClick(s->edt_ean, Qt::Key_Delete);
    dx::SetPopupResponder(answering);
    EXPECT_EQ(shown.split(u'\n'), QStringList({QStringLiteral(" 도서명 : ") + book, QString(), QStringLiteral(" 데이타를 삭제하시겠습니까?")}))
        << shown.toStdString();
    EXPECT_TRUE(whole) << "every line within the box";
    EXPECT_EQ(s->qr_main01().recordCount(), 1) << "No keeps the entry";
}

// Book 1 is counted equally by both teams, book 2 only by A, book 3 only by B, and book 4 under an
// ID outside the pair. So the comparison has two differences to show: 5 against 0 and 0 against 4.
TEST_F(Stocktaking, TeamComparisonAndEditDialog) {
    count("김실사", "TSTCRS-A", 1, "101-A01", 10);
    count("김실사", "TSTCRS-A", 2, "101-A01", 5);
    count("이실사", "TSTCRS-B", 1, "101-A01", 10);
    count("이실사", "TSTCRS-B", 3, "101-A02", 4);
    count("박실사", "TSTNOR-A", 4, "101-A03", 6, "N");
    const std::vector<st::TeamItem> cross =
        st::TeamItems(st::Grade::Good, QString::fromStdString(kDate), QStringLiteral("001002"), true);
    ASSERT_EQ(cross.size(), 1u);
    // Both eight-character IDs whole.
    EXPECT_EQ(cross[0].text, QStringLiteral("TSTCRS-A^TSTCRS-B"));

    // A publisher has one row in this table, so an existing one is moved to the test's date
    // instead of adding a second. It is written before the screen is built, which must offer that
    // date.
    dxtest::superExec(
        "INSERT INTO silsa_stock_version (pub_code, trx_date, status) VALUES ('001002', '" + kDate +
        "', 'Y') ON CONFLICT (pub_code) DO UPDATE SET trx_date = EXCLUDED.trx_date, status = 'Y'");
    auto screen = std::make_unique<dx::TPEP0020F>();
    screen->resize(1300, 700);
    screen->show();
    // The date is chosen before the publisher; after both, cmb_user holds the one pair of IDs that
    // counted.
    screen->cmb_trx_date->setCurrentIndex(screen->cmb_trx_date->findData(QString::fromStdString(kDate)));
    screen->cmb_pub_name->setCurrentIndex(screen->cmb_pub_name->findData(QStringLiteral("001002")));
    ASSERT_EQ(screen->cmb_user->count(), 1);
    // Leaves out books on which both teams agree, here book 1 with 10 and 10.
    screen->chk_sub->setChecked(true);
    screen->btn_open->click();
    dx::pattern::PatternDataset& d = screen->qr_main01();
    // Values are read from the current row, so the loop moves it along. Each line gives the last
    // three digits of the book's code and the copies of A and B.
    QStringList lines;
    for (int i = 0; i < d.recordCount(); ++i) {
        d.setCurrentRow(i);
        lines << d.value(QStringLiteral("GOOD_CODE")).toString().right(3) + u' ' +
                     d.value(QStringLiteral("AQTY")).toString() + u'/' +
                     d.value(QStringLiteral("BQTY")).toString();
    }
    // Equal counts drop out; one side 0 stays.
    EXPECT_EQ(lines.join(u','), QStringLiteral("002 5/0,003 0/4"));
    EXPECT_TRUE(screen->btn_print->isVisible() && screen->btn_preview->isVisible());
    EXPECT_EQ(screen->gridView()
                  ->footerText(screen->gridView()->columnIndex(QStringLiteral("AQTY")), 0)
                  .value_or(QString()),
              QStringLiteral("5"));
    // The sheet prints the rows in the order the user sorted the grid in.
    const int aqty = screen->gridView()->columnIndex(QStringLiteral("AQTY"));
    // The same two rows sorted by A's copies both ways: ascending puts 0/4 first, descending 5/0.
    // SheetRows() has to follow the order in the grid, not that of the dataset.
    for (const auto& [order, expected] : {std::pair{Qt::AscendingOrder, "0/4,5/0"}, std::pair{Qt::DescendingOrder, "5/0,0/4"}}) {
        screen->gridView()->sortByGridColumn(aqty, order);
        QStringList printed;
        for (const dx::TeamSheetRow& r : screen->SheetRows())
            printed << QString::number(r.aQty) + u'/' + QString::number(r.bQty);
        EXPECT_EQ(printed.join(u','), QString::fromLatin1(expected)) << int(order);
    }
    // Back to the order of the query, after the two sorts of the printing check.
    screen->gridView()->clearSorting();
    shot(screen.get(), "counts-by-team");
    EXPECT_EQ(screen->v_id2(), QStringLiteral("TSTCRS-B"));

    // The edit dialog of book 3: the upper grid empty, the lower one team B's entry; copied up.
    d.setCurrentRow(1);
    QString key;
    // Replaces the modal run of the edit dialog. ShareKey is read at this moment because the
    // screen passes the dialog its date, both IDs, publisher and book through it.
    screen->runEditDialog = [&](QWidget* owner) {
        key = dx::ShareKey;
        dx::TPEP0021F dialog(owner);
        dialog.act_qury10();
        dialog.resize(760, 600);
        dialog.show();
        shot(&dialog, "count-edit");
        EXPECT_EQ(dialog.qr_main01().recordCount(), 0);
        EXPECT_EQ(dialog.qr_main02().recordCount(), 1);
        // Button1Click copies the focused row of the lower grid, so team B's entry is focused
        // first.
        dialog.gr_main02dbtableview1->setFocusedRow(0);
        dialog.Button1Click();
        EXPECT_EQ(dialog.qr_main01().recordCount(), 1);
    };
    screen->EditCounts();
    EXPECT_EQ(key, QString::fromStdString(kDate) + QStringLiteral("^TSTCRS-A^TSTCRS-B^001002^010020000003"));
    // The copied entry is stored under the name 재고처리, numbered from 00001 for that name, with team
    // A's ID and the 4 copies team B had counted.
    EXPECT_EQ(sv("SELECT user_name || ' ' || trx_num || ' ' || silsa_id || ' ' || a_qty || ' ' || crs_yn"
                 " FROM silsa_stock_invent WHERE trx_date = '" +
                 kDate + "' AND user_name = '재고처리'"),
              "재고처리 00001 TSTCRS-A 4 Y");
    dxtest::superExec("DELETE FROM silsa_stock_version WHERE pub_code = '001002' AND trx_date = '" + kDate +
                      "'");
}

// Book 9 has l copies at location l, so its total is 1 + 2 + ... + 150 = 11325 and every location
// is told apart by its quantity. Book 8 has a single location, which leaves its other columns
// unused.
TEST_F(Stocktaking, ResultsSpreadOneHundredFiftyLocations) {
    for (int l = 1; l <= 150; ++l) {
        char loc[16];
        std::snprintf(loc, sizeof loc, "L%03d", l);
        count("대량", "TSTCRS-A", 9, loc, l);
    }
    count("대량", "TSTCRS-A", 8, "L001", 2);
    auto screen = std::make_unique<dx::TPEP0030F>();
    screen->resize(1300, 700);
    screen->show();
    screen->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    screen->edt_pub_name->setValidated(true);
    // The publisher was set by code and not picked by a user, so its dates are loaded explicitly
    // before one is chosen.
    screen->LoadSessionDates();
    screen->cmb_trx_date->setCurrentIndex(screen->cmb_trx_date->findData(QString::fromStdString(kDate)));
    screen->btn_open->click();
    EXPECT_EQ(screen->chk_record(), 150);
    // Nine fixed columns, then a pair of location and copies for each of the 150 locations. Pair k
    // stands at 9 + 2(k - 1), so pair 150 takes columns 307 and 308.
    EXPECT_EQ(screen->gridView()->columnCount(), 9 + 300);
    EXPECT_EQ(screen->gridView()->column(9).caption, QStringLiteral("위치번호1"));
    EXPECT_EQ(screen->gridView()->column(308).caption, QStringLiteral("부수150"));
    // Every run-time column filters; the copies sum in the footer.
    EXPECT_TRUE(screen->gridView()->column(9).filtering);
    EXPECT_TRUE(screen->gridView()->column(10).filtering);
    // Column 10 holds the copies of the first pair: 150 for book 9 and 2 for book 8.
    EXPECT_EQ(screen->gridView()->footerText(10, 0).value_or(QString()), QStringLiteral("152"));
    shot(screen.get(), "results-150-locations");
    dx::pattern::PatternDataset& d = screen->qr_main01();
    ASSERT_EQ(d.recordCount(), 2);
    ASSERT_TRUE(d.locate(QStringLiteral("GOOD_CODE"), QStringLiteral("010020000009")));
    // The first pair is the location with the most copies, L150, and the last one L001 with a
    // single copy, so a book's locations run from the largest quantity down.
    EXPECT_EQ(d.value(QStringLiteral("위치번호1")).toString(), QStringLiteral("L150"));
    EXPECT_EQ(d.value(QStringLiteral("부수150")).toDouble(), 1.0);
    EXPECT_EQ(d.value(QStringLiteral("SL_QTY")).toDouble(), 11325.0);
    ASSERT_TRUE(d.locate(QStringLiteral("GOOD_CODE"), QStringLiteral("010020000008")));
    // A book with fewer locations than the widest one shows an empty location and 0 copies in the
    // pairs it does not use.
    EXPECT_EQ(d.value(QStringLiteral("위치번호2")).toString(), QString());
    EXPECT_EQ(d.value(QStringLiteral("부수2")).toDouble(), 0.0);

    // A second search with fewer locations drops the surplus columns.
    dxtest::superExec("DELETE FROM silsa_stock_invent WHERE trx_date = '" + kDate +
                      "' AND loc_code > 'L003'");
    screen->btn_open->click();
    // L001 to L003 are left, so the grid must shrink to nine columns and three pairs; columns kept
    // from the first search would make it wider.
    EXPECT_EQ(screen->chk_record(), 3);
    EXPECT_EQ(screen->gridView()->columnCount(), 9 + 6);
}

TEST_F(Stocktaking, StartDialogFixesTheCountContext) {
    dxtest::superExec(
        "INSERT INTO silsa_stock_version (pub_code, trx_date, status) VALUES ('001002', '" + kDate +
        "', 'Y') ON CONFLICT (pub_code) DO UPDATE SET trx_date = EXCLUDED.trx_date, status = 'Y'");
    dx::TPEP0061F d(st::Grade::Good, nullptr);
    // The lists are filled by direct calls because the test never shows the dialog.
    d.FillDates();
    d.FillIds();
    d.cmb_trx_date->setCurrentIndex(d.cmb_trx_date->findData(QString::fromStdString(kDate)));
    EXPECT_GE(d.cmb_pub_code->findData(QStringLiteral("001002")), 0);
    // Team A's cross IDs of good stock only; none chosen yet.
    EXPECT_GE(d.cmb_id->findData(QStringLiteral("TSTCRS-A")), 0);
    EXPECT_LT(d.cmb_id->findData(QStringLiteral("TSTCRS-B")), 0);
    EXPECT_LT(d.cmb_id->findData(QStringLiteral("B01CRS-A")), 0);
    // The blanks around the name must not reach the context, where 홍길동 is expected alone.
    d.edt_name->setText(QStringLiteral("  홍길동 "));
    // The first OK comes without an ID and only produces the message. The second, with ID and
    // publisher chosen, closes the dialog as accepted.
    d.btn_okClick();
    EXPECT_TRUE(saidSomething(t::chooseId));
    d.cmb_id->setCurrentIndex(d.cmb_id->findData(QStringLiteral("TSTCRS-A")));
    d.cmb_pub_code->setCurrentIndex(d.cmb_pub_code->findData(QStringLiteral("001002")));
    d.btn_okClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    const st::CountContext& c = d.context();
    // Y and 71 were never entered in the dialog; they equal the values TSTCRS-A was inserted with.
    EXPECT_EQ(c.date + u' ' + c.pubCode + u' ' + c.silsaId + u' ' + c.userName + u' ' + c.crsYn + u' ' +
                  QString::number(c.crsValue),
              QString::fromStdString(kDate) + QStringLiteral(" 001002 TSTCRS-A 홍길동 Y 71"));
    dxtest::superExec("DELETE FROM silsa_stock_version WHERE pub_code = '001002' AND trx_date = '" + kDate +
                      "'");
}

TEST_F(Stocktaking, DatesWrittenFromTheGrid) {
    dxtest::superExec("DELETE FROM silsa_stock_version WHERE pub_code = '001003'");
    auto screen = std::make_unique<dx::TPEP0010F>();
    screen->show();
    screen->btn_open->click();
    dx::pattern::PatternDataset& d = screen->qr_main01();
    ASSERT_TRUE(d.locate(QStringLiteral("PUB_CODE"), QStringLiteral("001003")));
    // WriteCell addresses a cell by row number, so the row is kept for all the writes that follow.
    const int row = d.currentRow();
    EXPECT_EQ(d.value(QStringLiteral("STATUS")).toString() + d.value(QStringLiteral("DATA_GUB")).toString() +
                  d.value(QStringLiteral("TRX_DATE")).toString(),
              QStringLiteral("NI"));
    // A status chosen first: the row is made with the server's date.
    EXPECT_TRUE(screen->WriteCell(row, QStringLiteral("STATUS"), QStringLiteral("Y")));
    EXPECT_EQ(sv("SELECT status || (trx_date = to_char(LOCALTIMESTAMP, 'YYYYMMDD')) FROM silsa_stock_version"
                 " WHERE pub_code = '001003'"),
              "Ytrue");
    // Dates are passed as numbers in the form YYYYMMDD; month 13 is no date and a null is a
    // missing one. Each is refused with its own message, and the valid date after them is stored.
    EXPECT_FALSE(screen->WriteCell(row, QStringLiteral("TRX_DATE"), 20331301LL));
    EXPECT_FALSE(screen->WriteCell(row, QStringLiteral("TRX_DATE"), QVariant()));
    EXPECT_TRUE(saidSomething(t::checkDate) && saidSomething(t::enterDate));
    EXPECT_TRUE(screen->WriteCell(row, QStringLiteral("TRX_DATE"), 20330501LL));
    EXPECT_TRUE(screen->WriteCell(row, QStringLiteral("STATUS"), QStringLiteral("N")));
    EXPECT_EQ(sv("SELECT status || trx_date FROM silsa_stock_version WHERE pub_code = '001003'"),
              "N20330501");

    // The status drawn by the grid as its other cells: the code's name, centred, the focused row's
    // look; an open date red on white off the focused row. Its drop-down writes the choice.
    dx::grid::GridView* view = screen->gridView();
    const int status = view->columnIndex(QStringLiteral("STATUS"));
    const int name = view->columnIndex(QStringLiteral("PUB_NAME"));
    ASSERT_GE(d.recordCount(), 2);
    QString open;
    // Finds the name shown for code Y among the screen's own choices, so the cell can be compared
    // with it without repeating the text here.
    for (const st::Choice& c : screen->statuses())
        if (c.value == u"Y") open = c.text;
    view->setFocus();
    view->setFocusedRow(row);
    // The model's index needs the logical section of the column, which logicalOf() gives for the
    // grid's column number.
    view->setCurrentIndex(view->model()->index(row, view->logicalOf(status)));
    QTest::keyClick(view, Qt::Key_F2);
    auto* box = view->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr) << "the drop-down opens";
    box->setCurrentIndex(box->findData(QStringLiteral("Y")));
    // setCurrentIndex() alone does not send activated(), which Qt reserves for a choice made by
    // the user, so the signal is sent by hand to set off the write.
    emit box->activated(box->currentIndex());
    EXPECT_EQ(sv("SELECT status FROM silsa_stock_version WHERE pub_code = '001003'"), "Y");
    EXPECT_EQ(view->displayText(row, status), open);
    EXPECT_TRUE(view->column(status).alignment & Qt::AlignHCenter);
    EXPECT_EQ(view->cellLook(row, status).color, view->cellLook(row, name).color);
    EXPECT_EQ(view->cellLook(row, status).textColor, view->cellLook(row, name).textColor);
    // Moves the focus to another row, which is why at least two rows were required above. Only
    // there do the open date's own colours show, as the focused row's look takes their place.
    view->setFocusedRow(row == 0 ? 1 : 0);
    EXPECT_EQ(view->cellLook(row, status).color, QColor(Qt::white));
    EXPECT_EQ(view->cellLook(row, status).textColor, QColor(Qt::red));
}

// A row deleted behind the screen since it was read: the write says so once, with the row's key.
TEST_F(Stocktaking, AWriteThatFindsItsRowGoneSaysSoOnceWithItsKey) {
    // Turns a field name into the model index an edit uses: field to grid column, grid column to
    // logical section.
    auto cellOf = [](dx::grid::GridView* v, int row, const char* field) {
        return v->model()->index(row, v->logicalOf(v->columnIndex(QString::fromLatin1(field))));
    };
    // The dates screen: the publisher's date row.
    dxtest::superExec("INSERT INTO silsa_stock_version (pub_code, trx_date, status) VALUES ('001003', '" + kDate +
                      "', 'N') ON CONFLICT (pub_code) DO UPDATE SET trx_date = EXCLUDED.trx_date, status = 'N'");
    auto dates = std::make_unique<dx::TPEP0010F>();
    dates->show();
    dates->btn_open->click();
    ASSERT_TRUE(dates->qr_main01().locate(QStringLiteral("PUB_CODE"), QStringLiteral("001003")));
    const int row = dates->qr_main01().currentRow();
    // The row is removed after the screen has read it, so the grid still offers a cell whose
    // update will match nothing.
    dxtest::superExec("DELETE FROM silsa_stock_version WHERE pub_code = '001003'");
    said.clear();
    // The write goes in through the model, as an edit in the grid does. As said was just cleared,
    // comparing the whole list proves that one message came and no second one from another layer.
    EXPECT_FALSE(dates->gridView()->model()->setData(cellOf(dates->gridView(), row, "STATUS"), QStringLiteral("Y"),
                                                      Qt::EditRole));
    EXPECT_EQ(said, QStringList{QStringLiteral("데이타처리에러!! (001003)")});

    // The count edit dialog: an entry of the team's first ID.
    count("김실사", "TSTCRS-A", 1, "101-A01", 10);
    // The entry's number is given by the database when count() inserts it, and the expected
    // message must name it.
    const QString num = QString::fromStdString(
        sv("SELECT trx_num FROM silsa_stock_invent WHERE trx_date = '" + kDate + "' AND user_name = '김실사'"));
    // The dialog takes its date, both IDs, publisher and book from this key, so it is set before
    // the dialog is made and queried.
    dx::ShareKey = QString::fromStdString(kDate) + QStringLiteral("^TSTCRS-A^TSTCRS-B^001002^010020000001");
    dx::TPEP0021F dialog(nullptr);
    dialog.act_qury10();
    dialog.show();
    ASSERT_EQ(dialog.qr_main01().recordCount(), 1);
    dxtest::superExec("DELETE FROM silsa_stock_invent WHERE trx_date = '" + kDate + "' AND user_name = '김실사'");
    said.clear();
    EXPECT_FALSE(dialog.gr_main01dbtableview1->model()->setData(cellOf(dialog.gr_main01dbtableview1, 0, "A_QTY"), 7,
                                                                Qt::EditRole));
    EXPECT_EQ(said, QStringList{QStringLiteral("데이타처리에러!! (") + num + u')'});
}

// The adjustment's message: as it is when the booking went by the figures on the screen, with the
// lines and copies booked when the stock of the date changed after it was recorded. Each
// adjustment runs in a transaction of the user's connection that is rolled back.
TEST_F(Stocktaking, TheAdjustmentSaysWhenItBookedOtherFiguresThanShown) {
    // The stock is recorded after the count is entered and before the screen opens, so the first
    // adjustment meets figures that still agree with the recorded ones.
    count("김실사", "TSTCRS-A", 1, "101-A01", 10);
    ASSERT_EQ(st::RecordSystemStock(QString::fromStdString(kDate), QStringLiteral("001002")), QStringLiteral("OK"));
    auto screen = std::make_unique<dx::TPEP0030F>();
    screen->resize(1300, 700);
    screen->show();
    screen->edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    screen->edt_pub_name->setValidated(true);
    screen->LoadSessionDates();
    screen->cmb_trx_date->setCurrentIndex(screen->cmb_trx_date->findData(QString::fromStdString(kDate)));
    // Replaces the question for a date by the stocktaking date itself, so no dialog waits for the
    // test.
    screen->askAdjustDate = [](QWidget*, const QString& silsaDate) { return silsaDate; };
    // What the user read last, and the lines and copies the adjustment booked, read in its transaction.
    struct Outcome {
        QString message;
        double lines = 0, copies = 0;
    };
    // Runs one adjustment from start to rollback and returns its outcome. Both runs therefore
    // begin with the same bookings and can be compared.
    auto adjust = [&] {
        said.clear();
        Outcome o;
        dm.Request1.startTransaction();
        screen->btn_ctrl->click();
        // The last message is taken because the questions answered on the way are recorded in said
        // as well.
        o.message = said.isEmpty() ? QString() : said.last();
        // Has to use the same connection and run before the rollback, since no other session sees
        // the uncommitted booking. Without lines sum() is NULL, which COALESCE turns into 0.
        dx::mw::Query q(&dm.Request1);
        q.setSql("SELECT count(*) AS N, COALESCE(sum(d.qty), 0) AS Q FROM dx_move_dtl d"
                 " JOIN silsa_stock_complete c ON d.header_id = ANY (c.header_ids)"
                 " WHERE c.trx_date = :D AND c.pub_code = '001002' AND c.grade = 'A'");
        q.addParam("D", QString::fromStdString(kDate));
        q.open();
        o.lines = q.fieldByName("N").asFloat();
        o.copies = q.fieldByName("Q").asFloat();
        dm.Request1.rollBack();
        return o;
    };
    const Outcome asShown = adjust();
    EXPECT_EQ(asShown.message, t::adjusted);
    EXPECT_GT(asShown.lines, 0);
    // A document confirmed after the recording: the stock of the date is no longer what was recorded.
    dxtest::superExec("UPDATE silsa_stock_control SET a_qty = a_qty + 3 WHERE trx_date = '" + kDate +
                      "' AND pub_code = '001002' AND good_code = '010020000001'");
    // Only the recorded stock of book 1 was raised by 3, not the real one. The message must now
    // give the lines and copies booked, while the booking equals that of the first run.
    const Outcome changed = adjust();
    EXPECT_EQ(changed.message, t::adjustedOnStockNow.arg(dx::FormatFloat(",0.;-,0.", changed.lines),
                                                         dx::FormatFloat(",0.;-,0.", changed.copies)));
    // The booking itself went by the stock as it is: the same as before.
    EXPECT_EQ(changed.lines, asShown.lines);
    EXPECT_EQ(changed.copies, asShown.copies);
    dxtest::superExec("DELETE FROM silsa_stock_control WHERE trx_date = '" + kDate + "' AND pub_code = '001002';"
                      "DELETE FROM silsa_stock_control_run WHERE trx_date = '" + kDate + "' AND pub_code = '001002'");
}

TEST_F(Stocktaking, AdjustmentDateNotBeforeTheStocktaking) {
    // ShareKey carries the stocktaking date into the dialog and the chosen date out again, so it
    // is set before the dialog is made.
    dx::ShareKey = QStringLiteral("20330410");
    dx::TPEP0031F d(nullptr);
    d.dtm_date->setDate(QDate(2033, 4, 9));
    d.btn_postClick();
    // The day before, 9 April, is refused and the dialog keeps its initial result of 0. The
    // stocktaking day itself is the earliest date accepted.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(saidSomething(t::beforeDate));
    d.dtm_date->setDate(QDate(2033, 4, 10));
    d.btn_postClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("20330410"));
}

} // namespace
