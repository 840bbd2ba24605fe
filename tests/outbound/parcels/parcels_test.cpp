// Parcel consignments and new-book distribution on the test database, as staff member VT0001:
// the entry dialog's checks and numbering, the prices of the inquiry, the posting dates, and the
// save of partner rows that another station posted meanwhile. Consignments of the fixture are
// dated in April 2039 and new-book plans in May 2039; every test removes what it made.
#include "outbound/fixture.h"
#include "outbound/newbooks/distributionscreen.h"
#include "outbound/newbooks/newbooks.h"
#include "outbound/parcels/parceldialog.h"
#include "outbound/parcels/parcelinquiryscreen.h"
#include "outbound/parcels/parcelregisterscreen.h"
#include "outbound/parcels/parcels.h"
#include "core/gridstyles.h"
#include "platform/grid/gridview.h"
#include "support/onmodal.h"
#include "support/session.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <utility>

namespace {

using namespace ofx;
namespace pc = dx::parcels;
namespace nb = dx::newbook;

// Runs the request and joins the field's values of all rows with commas, in the order the query
// returns them: one row gives its plain value, two rows give text like "15000,0", no row an empty
// string.
QString one(dx::mw::Connection& db, const dx::mw::SqlRequest& r, const char* field) {
    dx::mw::Query q(&db);
    q.setSql(r.lines);
    for (const auto& p : r.params) q.addParam(p.first, p.second);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QString::fromLatin1(field)).asString();
    return out.join(u',');
}

// ---- checks without a database -------------------------------------------------------------

struct EntryCase {
    // Becomes the end of the test's name, so it may hold only letters and digits.
    const char* name;
    // Applied to a complete entry, so a case describes only what is wrong with it.
    std::function<void(pc::Entry&)> change;
    // Message and field are both empty where the entry is accepted.
    const char16_t* message;
    const char* field;
};

class EntryChecks : public ::testing::TestWithParam<EntryCase> {};

// Passes every check as it stands, which the "complete" case proves. A field that CheckEntry newly
// requires has to be filled here too, or cases would be refused for that field instead of their
// own.
pc::Entry complete() {
    pc::Entry e;
    e.pubName = QStringLiteral("한빛나래출판");
    e.pubTel = QStringLiteral("031-000-0000");
    e.pubAddress = QStringLiteral("파주시");
    e.custName = QStringLiteral("영풍서점");
    e.custHp = QStringLiteral("010-0000-0000");
    e.custAddress = QStringLiteral("서울시");
    e.copies = 10;
    e.boxes[0] = 1;
    e.contents = QStringLiteral("도서");
    return e;
}

TEST_P(EntryChecks, TheFirstRefusalNamesItsField) {
    pc::Entry e = complete();
    GetParam().change(e);
    // CheckEntry stops at the first fault, so there is one message and one field to compare,
    // however many faults the entry has.
    const pc::Refusal r = pc::CheckEntry(e);
    EXPECT_EQ(r.message, QString::fromUtf16(GetParam().message));
    EXPECT_EQ(r.field, QString::fromLatin1(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryChecks,
    ::testing::Values(
        EntryCase{"complete", [](pc::Entry&) {}, u"", ""},
        EntryCase{"publisherBlank", [](pc::Entry& e) { e.pubName = QStringLiteral("  "); }, u" 출판사를 입력하세요.!!", "DELI_TONAME"},
        EntryCase{"mobileBlank", [](pc::Entry& e) { e.custHp.clear(); }, u" 휴대폰 번호를 입력하세요.!!", "DELI_TPHP"},
        EntryCase{"noCopies", [](pc::Entry& e) { e.copies = 0; }, u" 발송수량을 확인하세요.!!", "DELI_RYANG"},
        EntryCase{"noBoxes", [](pc::Entry& e) { e.boxes[0] = 0; }, u" 박스수량을 입력하세요", "DELI_BOX1"},
        EntryCase{"negativeMedium",
                  [](pc::Entry& e) {
                      // The boxes add up to 2 - 1 = 1, so a check of the total alone would let
                      // them pass. The negative count needs its own refusal, which names the
                      // second box field.
                      e.boxes[0] = 2;
                      e.boxes[1] = -1;
                  },
                  u" 박스수량 확인하세요", "DELI_BOX2"},
        EntryCase{"contentsBlank", [](pc::Entry& e) { e.contents.clear(); }, u" 화물내용을 입력하세요", "DELI_SEND"},
        // The order of the checks: an earlier field's refusal comes first.
        EntryCase{"twoFaults",
                  [](pc::Entry& e) {
                      e.custName.clear();
                      e.boxes[0] = 0;
                  },
                  u" 거래처를 입력하세요.!!", "DELI_FRNAME"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
    // Days from today to the posting date, negative for the past.
    int days;
    const char16_t* refusal;
};
class PostingDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(PostingDates, TodayToFiveDaysAhead) {
    // A fixed day near the end of the month: five days ahead is 4 June and still allowed, six days
    // ahead is 5 June and refused. The limit therefore has to be counted in days across the month
    // end.
    const QDate today(2039, 5, 30);
    EXPECT_EQ(nb::PostingDateRefusal(today.addDays(GetParam().days), today), QString::fromUtf16(GetParam().refusal));
}

INSTANTIATE_TEST_SUITE_P(Cases, PostingDates,
                         ::testing::Values(DateCase{-1, u" 현재일보다 과거일자로는 처리할수 없습니다 "}, DateCase{0, u""},
                                           DateCase{5, u""}, DateCase{6, u" 현재일기준 5 일 이후날짜로는 처리할수 없습니다 "}),
                         [](const auto& info) {
                             // A test name may not hold a minus sign, so -1 becomes "minus1" and 0
                             // becomes "plus0".
                             return (info.param.days < 0 ? std::string("minus") : std::string("plus")) +
                                    std::to_string(std::abs(info.param.days));
                         });

TEST(ParcelNames, TheWorkbookIsNamedAfterTheFromDate) {
    EXPECT_EQ(pc::WorkbookName(QStringLiteral("볼탄 "), QDate(2039, 4, 2)), QStringLiteral("볼탄 2039-04-02일자 택배"));
    // No settings file exists at this path, so the default prefix is returned. Its trailing space
    // is what parts it from the date in the workbook's name.
    EXPECT_EQ(pc::WorkbookPrefix(QStringLiteral("/nonexistent/Dorvex.conf")), QStringLiteral("볼탄 "));
    EXPECT_EQ(pc::GeneratedText(12), QStringLiteral("12 건의 데이타가 처리되었습니다"));
}

// ---- on the database -------------------------------------------------------------------------

class Parcels : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        // Every popup is answered with yes and its message kept, so no test waits for a user and
        // refusals can be looked up in said.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said << r.message;
            return dx::PopupAnswer{dx::mrYes, {}};
        });
        // Clears leftovers of an aborted run and sets the rates before the test begins.
        clean();
        dxtest::loginAs(dm, "VT0001");
        dx::DMF = &dm;
        // Stands in for the find dialog: it runs the lookup's own SQL and picks the first row, as
        // if the user had chosen it. The lookups in the entry dialog thus fill in real data
        // without opening a window.
        dx::pattern::PatternServices().showFindDialog = [this](const dx::pattern::FindRequest& r) {
            dx::mw::Query q(&dm.Request1);
            q.setSql(r.sql);
            // Names and values are parallel token lists counted from 1, so the same index takes a
            // name and its value.
            for (int i = 1; i <= r.paramCount; ++i) q.addParam(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
            q.open();
            // With no hit the lookup gets an empty string instead of a row.
            if (q.isEmpty()) return QString();
            q.first();
            QStringList out;
            for (int i = 1; i <= dx::TokenCount(r.returnFields); ++i)
                out << q.fieldByName(dx::GetToken(r.returnFields, i)).asString();
            // The values go back in the order of returnFields, joined by carets.
            return out.join(u'^');
        };
    }
    void TearDown() override {
        if (HasFailure())
            for (const QString& m : said) std::fprintf(stderr, "said: %s\n", m.toUtf8().constData());
        dx::SetPopupResponder(previous);
        // The find function set in SetUp holds this, so the services are installed anew before the
        // fixture is gone.
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
        clean();
    }
    static void clean() {
        // Consignments and plans are removed by their month, so a test has to date them in April
        // or May 2039. One test blanks a rate and then deletes the whole rate card; the insert
        // with its conflict clause restores the four rates in either case, and the charge test
        // counts on exactly these amounts.
        dxtest::superExec("DELETE FROM dx_delivery_tbl WHERE deli_ymd LIKE '203904%';"
                          "DELETE FROM newbook_delivery_tbl WHERE trx_date LIKE '203905%';"
                          "DELETE FROM dx_delivery_addamt WHERE zip_code = '99902';"
                          "INSERT INTO dx_bill_delivery (grp_code, bill_deli_box1, bill_deli_box2, bill_deli_box3, bill_deli_box4)"
                          " VALUES ('001', 5000, 4000, 3500, 3000) ON CONFLICT (grp_code) DO UPDATE SET"
                          " bill_deli_box1 = 5000, bill_deli_box2 = 4000, bill_deli_box3 = 3500, bill_deli_box4 = 3000");
        cleanSlips();
    }
    // Saves a new consignment through the dialog, as typed, on the date.
    QString saveNew(const QDate& date, double box1, double box2) {
        dx::TPBP0141F d(nullptr);
        // The dialog is called through these two globals. They are set before prg_run, and after
        // an accepted save ShareKey holds the new consignment's key as number^date in place of the
        // filler.
        dx::ShareMode = QStringLiteral("I");
        dx::ShareKey = QStringLiteral("xxxxx");
        // prg_run returns only when the dialog is closed, so the code that fills it in has to be
        // registered beforehand. The references it captures stay valid for that time.
        dxtest::onModal([&](QWidget*) { fillAndPost(d, date, box1, box2); });
        // After a refusal an empty string is returned, because ShareKey then names no new
        // consignment.
        return d.prg_run() == QDialog::Accepted ? dx::ShareKey : QString();
    }
    // Takes the dialog as an argument, so it serves both the dialog that saveNew creates and the
    // one the list screen opens by itself.
    static void fillAndPost(dx::TPBP0141F& d, const QDate& date, double box1, double box2) {
            d.edt_pub_name->edit()->setText(QStringLiteral("한빛"));
            // The typed text is only a search term. The lookup takes the first hit and brings the
            // publisher's code, telephone and address with it.
            d.edt_pub_name->openLookup();
            d.edt_cust_name->edit()->setText(QStringLiteral("서점"));
            d.edt_cust_name->openLookup();
            // Editors are reached by their field names. The cast holds only for fields edited in a
            // plain line edit, as these are.
            static_cast<QLineEdit*>(d.EditorOf(QStringLiteral("DELI_TPHP")))->setText(QStringLiteral("010-1111-2222"));
            static_cast<QLineEdit*>(d.EditorOf(QStringLiteral("DELI_RYANG")))->setText(QStringLiteral("12"));
            static_cast<QLineEdit*>(d.EditorOf(QStringLiteral("DELI_BOX1")))->setText(QString::number(box1));
            static_cast<QLineEdit*>(d.EditorOf(QStringLiteral("DELI_BOX2")))->setText(QString::number(box2));
            static_cast<QLineEdit*>(d.EditorOf(QStringLiteral("DELI_SEND")))->setText(QStringLiteral("도서"));
            d.edt_deli_ymd->setDate(date);
            d.btn_postClick();
            // A refused entry leaves the dialog open. Without this reject prg_run would not return
            // and the test would hang.
            if (d.isVisible()) d.reject();
    }

    dx::TDMF dm;
    dx::TCommon common;
    QStringList said;
    dx::PopupResponder previous;
};

// The number starts again at 00001 on each date.
TEST_F(Parcels, NewConsignmentsAreNumberedPerDateAndCarryTheLookupsAnswers) {
    EXPECT_EQ(saveNew(QDate(2039, 4, 1), 1, 0), QStringLiteral("20390401-00001^20390401"));
    // Adds the numbers 2 to 9 behind the saved 1, so the next save must give 00010. This shows
    // that the count goes on into two digits and keeps its five places.
    dxtest::superExec("INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box)"
                      " SELECT '001', '20390401-' || lpad(i::text, 5, '0'), '20390401', 1, 1 FROM generate_series(2, 9) i");
    EXPECT_EQ(saveNew(QDate(2039, 4, 1), 2, 1), QStringLiteral("20390401-00010^20390401"));
    EXPECT_EQ(saveNew(QDate(2039, 4, 2), 1, 0), QStringLiteral("20390402-00001^20390402"));
    // The customer is expected to be the lowest matching code, as the lookup takes its first hit.
    // The box total is 2 + 1 = 3, and the entry carries the staff member who is logged in.
    EXPECT_EQ(qv("SELECT deli_tocode || ' ' || deli_totel || ' ' || (deli_tojuso <> '') || ' ' || deli_frcode || ' '"
                 " || deli_box || ' ' || deli_guljae || ' ' || cre_emp FROM dx_delivery_tbl WHERE deli_no = '20390401-00010'"),
              QStringLiteral("001002 ") + qv("SELECT tel_num1 FROM dx_pub_mst WHERE pub_code = '001002'") + " true " +
                  qv("SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '001002' AND active_flag = 'Y'"
                     " AND cust_name LIKE '%서점%'") +
                  " 3 3 VT0001");
}

TEST_F(Parcels, AConsignmentEnteredOnTheListIsTheCurrentRowAfterTheSave) {
    dxtest::superExec("INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_box1, deli_box)"
                      " SELECT '001', '20390406-' || lpad(i::text, 5, '0'), '20390406', 1, 1 FROM generate_series(1, 3) i");
    dx::TPBP0140F screen;
    screen.resize(1200, 700);
    screen.show();
    screen.edt_deli_ymd->setDate(QDate(2039, 4, 6));
    screen.btn_openClick();
    ASSERT_EQ(screen.qr_main01().recordCount(), 3);
    // Registered before the insert button is clicked, because that click opens the dialog and
    // comes back only after it is closed. The cast makes sure that it is the entry dialog which
    // appeared.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<dx::TPBP0141F*>(w);
        ASSERT_NE(d, nullptr);
        fillAndPost(*d, QDate(2039, 4, 6), 1, 0);
    });
    screen.btn_insClick();
    EXPECT_EQ(screen.qr_main01().recordCount(), 4);
    // The new consignment follows the three staged ones as number 4. The list has to stand on it
    // after the save, not on its first row.
    EXPECT_EQ(screen.qr_main01().value(QStringLiteral("DELI_NO")).toString(), QStringLiteral("20390406-00004"));
}

// The same rules as in EntryChecks, here through the dialog: 0 and 0 add up to nothing, while 2
// and -1 add up to 1 and are refused for the negative count. The final count shows that neither
// attempt wrote a row.
TEST_F(Parcels, BoxesThatAddUpToNothingOrHoldANegativeCountAreRefused) {
    EXPECT_TRUE(saveNew(QDate(2039, 4, 3), 0, 0).isEmpty());
    EXPECT_TRUE(said.contains(QStringLiteral(" 박스수량을 입력하세요")));
    EXPECT_TRUE(saveNew(QDate(2039, 4, 3), 2, -1).isEmpty());
    EXPECT_TRUE(said.contains(QStringLiteral(" 박스수량 확인하세요")));
    EXPECT_EQ(sv("SELECT count(*) FROM dx_delivery_tbl WHERE deli_ymd = '20390403'"), "0");
}

TEST_F(Parcels, ChargesAreFreightByBoxSizePlusTheSurchargePerBox) {
    makeSlip("0901", 1, 1, "20240305");
    // The surcharge is reached through the slip: the first consignment names its header in
    // deli_ordno, and that header carries the postcode with 1000 per box. The second consignment
    // has no slip and belongs to another publisher.
    dxtest::superExec("INSERT INTO dx_delivery_addamt (zip_code, add_amt) VALUES ('99902', 1000);"
                      "UPDATE dx_trx_hdr SET delivery_post = '99902' WHERE header_id = '" + hid("0901") + "';"
                      "INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_frname, deli_send, deli_ryang,"
                      " deli_box1, deli_box2, deli_box3, deli_box4, deli_box, deli_ordno) VALUES"
                      " ('001', '20390405-00001', '20390405', '001002', '받는분', '도서', 7, 1, 0, 2, 0, 3, '" + hid("0901") + "'),"
                      " ('001', '20390405-00002', '20390405', '001003', '다른분', '도서', 1, 0, 0, 0, 1, 1, NULL)");
    const auto sql = pc::ChargesSql(QStringLiteral("001"), QDate(2039, 4, 5), QDate(2039, 4, 5), QStringLiteral("001002"));
    // Freight is 1 x 5000 + 2 x 3500 = 12000, the surcharge 3 boxes x 1000 = 3000, together 15000.
    // The second consignment is left out by the publisher, or each value would be a list of two.
    EXPECT_EQ(one(dm.Request1, sql, "T_AMT") + "/" + one(dm.Request1, sql, "D_AMT") + "/" + one(dm.Request1, sql, "TOT_AMT"),
              QStringLiteral("12000/3000/15000"));
    // The copies follow the contents in brackets.
    EXPECT_EQ(one(dm.Request1, sql, "SEND_NAME"), QStringLiteral("도서(7)"));
    // Without a publisher every consignment of the dates; a missing rate counts as 0.
    dxtest::superExec("UPDATE dx_bill_delivery SET bill_deli_box4 = NULL WHERE grp_code = '001'");
    const auto all = pc::ChargesSql(QStringLiteral("001"), QDate(2039, 4, 5), QDate(2039, 4, 5), QString());
    // The second consignment has a single box of the fourth size, whose rate is now missing, and
    // no surcharge, so it comes to 0 rather than to a blank.
    EXPECT_EQ(one(dm.Request1, all, "TOT_AMT"), QStringLiteral("15000,0"));
    // A group without a rate card still lists its consignments.
    dxtest::superExec("DELETE FROM dx_bill_delivery WHERE grp_code = '001'");
    // Without any rates the freight of both is 0 and only the first one's surcharge of 3000 is
    // left. The query must not drop rows for want of a rate card.
    EXPECT_EQ(one(dm.Request1, all, "TOT_AMT"), QStringLiteral("3000,0"));
}

TEST_F(Parcels, APartnerRowPostedByAnotherStationMakesTheWholeSaveFail) {
    // Adding the book also creates the plan rows of the partners, which are read back below.
    ASSERT_EQ(nb::AddBook(dm.Request1, QStringLiteral("001002"), QStringLiteral("20390501"),
                          nb::NewBook{QStringLiteral("010020000004"), QStringLiteral("0"), 40, 18000, 0}, QStringLiteral("VT0001")),
              QStringLiteral("OK"));
    // The same book on the same date is refused the second time, so the partner rows are not
    // created twice.
    EXPECT_EQ(nb::AddBook(dm.Request1, QStringLiteral("001002"), QStringLiteral("20390501"),
                          nb::NewBook{QStringLiteral("010020000004"), QStringLiteral("0"), 40, 18000, 0}, QStringLiteral("VT0001")),
              QStringLiteral(" 이미등록된 도서입니다. "));
    const nb::PlanBook book{QStringLiteral("001002"), QStringLiteral("20390501"), QStringLiteral("010020000004"), 18000};
    // Sorted by code, so custs[1] and custs[2] are the same partners in each query that follows.
    const QStringList custs = qv("SELECT string_agg(cust_code, ',' ORDER BY cust_code) FROM newbook_delivery_tbl"
                                 " WHERE trx_date = '20390501'").split(u',');
    ASSERT_GE(custs.size(), 3);
    // Unchanged rows are not written; a changed one is.
    QList<nb::PlanRow> rows = {{custs[0], 5, 40, 0, 40, "N"}, {custs[1], 0, 40, 0, 40, "N"}};
    // Each row holds the new copies and rate, followed by those read earlier. 5 against 0 is a
    // change, 0 against 0 at the same 40 per cent is not, so one row is written.
    EXPECT_EQ(nb::SavePlan(dm.Request1, book, rows, QStringLiteral("VT0001")), 1);
    EXPECT_EQ(sv("SELECT qty FROM newbook_delivery_tbl WHERE trx_date = '20390501' AND cust_code = '" + custs[0].toStdString() + "'"), "5");
    // Another station posts the second partner's row (as the posting does) after this one read it.
    dxtest::superExec("UPDATE newbook_delivery_tbl SET conf_yn = 'Y', qty = 2 WHERE trx_date = '20390501' AND cust_code = '" +
                      custs[1].toStdString() + "'");
    // The valid change stands first on purpose: it may already be written when the second row is
    // refused, so the save has to take it back. The second row still carries what was read before
    // the posting, 0 copies and "N".
    rows = {{custs[2], 7, 50, 0, 40, "N"}, {custs[1], 9, 40, 0, 40, "N"}};
    try {
        nb::SavePlan(dm.Request1, book, rows, QStringLiteral("VT0001"));
        // Reached only if no exception came, which would mean that the posted row had been
        // overwritten.
        ADD_FAILURE() << "the stale save went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral(" 매출반영된 데이타는 수정할수 없습니다 "));
    }
    // The posted row keeps the other station's 2 copies, and the valid row is back at 0 copies and
    // 40 per cent instead of 7 and 50.
    EXPECT_EQ(sv("SELECT string_agg(qty::text || '/' || out_rate::text, ',' ORDER BY cust_code) FROM newbook_delivery_tbl"
                 " WHERE trx_date = '20390501' AND cust_code IN ('" + custs[1].toStdString() + "', '" + custs[2].toStdString() + "')"),
              "2/40,0/40");
    // The failed save must also end its transaction, or later statements on this connection would
    // run inside it.
    EXPECT_FALSE(dm.Request1.inTransaction());
}

// The partner row being edited shows its copies and rate, and their open editor, in the edit
// style; its other cells, the other rows and a posted row do not.
TEST_F(Parcels, TheDistributionRowBeingEditedShowsItsCopiesAndRateInTheEditStyle) {
    ASSERT_EQ(nb::AddBook(dm.Request1, QStringLiteral("001002"), QStringLiteral("20390503"),
                          nb::NewBook{QStringLiteral("010020000004"), QStringLiteral("0"), 40, 18000, 0}, QStringLiteral("VT0001")),
              QStringLiteral("OK"));
    // Marks the partner with the lowest code as posted and leaves the others open, so both kinds
    // of row are in the grid.
    const std::string posted = sv("SELECT min(cust_code) FROM newbook_delivery_tbl WHERE trx_date = '20390503'");
    dxtest::superExec("UPDATE newbook_delivery_tbl SET conf_yn = 'Y' WHERE trx_date = '20390503' AND cust_code = '" +
                      posted + "'");
    dx::TPBP0190F s;
    common.SetDefaultStyle(&s);
    s.resize(1200, 800);
    s.show();
    QApplication::setActiveWindow(&s);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    s.edt_fr_date->setDate(QDate(2039, 5, 3));
    s.edt_to_date->setDate(QDate(2039, 5, 3));
    s.btn_openClick();
    // The partner rows are loaded by a direct call, so the grid is filled before its rows are
    // looked at.
    s.LoadLines();
    dx::grid::GridView* v = s.lines->gridView();
    ASSERT_GE(v->rowCount(), 3);
    const QColor edit = dx::gridStyles().cx_edit.color;
    const int cust = v->columnIndex(QStringLiteral("CUST_CODE"));
    int postedRow = -1;
    // The posted row is found by the customer code it displays, so the test does not depend on the
    // grid's sort order.
    for (int r = 0; r < v->rowCount(); ++r)
        if (v->displayText(r, cust) == QString::fromStdString(posted)) postedRow = r;
    ASSERT_GE(postedRow, 0);
    // Any row that is not the posted one will do: the first, or the second if the first is posted.
    const int open = postedRow == 0 ? 1 : 0;
    v->setFocus();
    // Each of the two rows gets the focus in turn. On the open row just QTY and OUT_RATE may have
    // the edit colour, on the posted row no cell may.
    for (int row : {open, postedRow}) {
        v->setFocusedRow(row);
        for (int c : v->visibleColumns()) {
            const QString f = v->column(c).fieldName.toUpper();
            const bool opened = row == open && (f == u"QTY" || f == u"OUT_RATE");
            EXPECT_EQ(v->cellLook(row, c).color == edit, opened) << row << " " << f.toStdString();
            // The rows without the focus must not have the colour in any column, so it cannot stay
            // behind when the focus moves on.
            for (int other = 0; other < v->rowCount(); ++other)
                if (other != row) {
                    EXPECT_NE(v->cellLook(other, c).color, edit) << other << " " << f.toStdString();
                }
        }
    }
    // The loop ended on the posted row, so the focus goes back to the one that can be edited.
    v->setFocusedRow(open);
    // The grid's column number is turned into the model's own with logicalOf before the index is
    // made.
    const QModelIndex qty = v->model()->index(v->currentIndex().row(), v->logicalOf(v->columnIndex(QStringLiteral("QTY"))));
    v->setCurrentIndex(qty);
    // The cast calls the edit slot of the Qt base class, which opens the cell's editor.
    static_cast<QAbstractItemView*>(v)->edit(qty);
    // Qt places a cell's editor inside the viewport, so it is found as a child there.
    auto* editor = v->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Base is the palette colour a line edit paints its background with.
    EXPECT_EQ(editor->palette().color(QPalette::Base), edit);
}

} // namespace

// The inquiry's buttons follow the mode as on the register screen: in the criteria only 열기;
// after a search 열기 and 엑셀, 엑셀 not on an empty result; the list screen's other commands are
// not there; Esc on the list goes back to the from date.
TEST_F(Parcels, TheInquiryOffersOnlyOpenAndExcelAndExcelOnlyWithRows) {
    // One consignment on 5 April and none on the 6th, for a search with a result and one without.
    dxtest::superExec("INSERT INTO dx_delivery_tbl (grp_code, deli_no, deli_ymd, deli_tocode, deli_frname, deli_send,"
                      " deli_ryang, deli_box1, deli_box2, deli_box3, deli_box4, deli_box) VALUES"
                      " ('001', '20390405-00001', '20390405', '001002', '받는분', '도서', 7, 1, 0, 0, 0, 1)");
    dx::TPBP0150F screen;
    common.SetDefaultStyle(&screen);
    screen.resize(1300, 800);
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Lists the buttons a user could press now, in the fixed order of the array. A hidden button
    // and a disabled one are both left out.
    auto usable = [&] {
        QStringList out;
        for (QToolButton* b : {screen.btn_open, screen.btn_ins, screen.btn_edit, screen.btn_del, screen.btn_post,
                               screen.btn_cancel, screen.btn_excel, screen.btn_print, screen.btn_all})
            if (b->isVisible() && b->isEnabled()) out << b->objectName();
        return out.join(u' ');
    };
    screen.edt_fr_date->setFocus();
    // Lets pending focus events run, since the mode follows the focus.
    QApplication::processEvents();
    EXPECT_EQ(screen.mode(), 1000);
    EXPECT_EQ(usable(), QStringLiteral("btn_open"));
    // The empty day comes second, so it also shows that the Excel button enabled by the first
    // search is switched off again.
    for (const auto& [day, shown] : {std::pair{5, "btn_open btn_excel"}, std::pair{6, "btn_open"}}) {
        SCOPED_TRACE(day);
        screen.edt_fr_date->setDate(QDate(2039, 4, day));
        screen.edt_to_date->setDate(QDate(2039, 4, day));
        screen.btn_openClick();
        QApplication::processEvents();
        // The mode after a search is the same with and without rows; only the buttons differ.
        EXPECT_EQ(screen.mode(), 10);
        EXPECT_EQ(usable(), QString::fromLatin1(shown));
    }
    // The key is sent to the grid itself, as if the user pressed it while on the list.
    QTest::keyClick(screen.grid(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(screen.focusWidget(), screen.edt_fr_date);
}
