// The four per-publisher code lists: code allocation per width, the used-up list, delete guards,
// the publisher user's view and what an edit keeps.
#include "bases/pattern/patterntexts.h"
#include "fixture.h"
#include "masterdata/codelists.h"

#include <QCheckBox>
#include <QLineEdit>
#include <libpq-fe.h>
#include <thread>

using namespace dx;
using namespace setsloc_test;

namespace {

// Drives the insert and edit dialogs, the list screens and bare connections against the test
// database, then reads the stored rows back with a separate query, so that a screen and its table
// are checked independently. A test that needs known codes first replaces publisher 001003's list
// with setCodes(), acts through a dialog or screen, and compares ShareKey, the messages gathered
// in said and the rows. Rows stamped ADMIN outlive TearDown, so a test that needs an exact
// starting list writes it itself. Only one screen is held at a time, which is why the loops delete
// the old one before opening the next.
class CodeLists : public Screens {
protected:
    // Adds a code to publisher 001003's list through the member's dialog; true when it closed
    // with OK.
    template <class Dialog> bool add(const QString& name) {
        // The key is publisher, caret, code. An insert has no code yet and passes xxx in its
        // place, where an edit passes a real one, as in 001002^003.
        return runDialog<Dialog>("I", "001003^xxx", [name](Dialog* d) {
            d->edt_etc_name->setText(name);
            d->btn_post->click();
        });
    }
    // Gives the list as one string in code order, such as 0001,0002, so one comparison covers
    // missing, extra and wrongly padded codes.
    static std::string codes(const char* type) {
        return sv(std::string("SELECT string_agg(etc_code, ',' ORDER BY etc_code) FROM dx_etc_mst "
                              "WHERE pub_code = '001003' AND type_code = '") +
                  type + "'");
    }
    // Replaces the whole list of one type: "002,007" becomes two rows, each with its code as its
    // name too. The ADMIN stamp makes TearDown leave these rows in place.
    static void setCodes(const char* type, const std::string& values) {
        dxtest::superExec(std::string("DELETE FROM dx_etc_mst WHERE pub_code = '001003' AND type_code = '") + type +
                          "'");
        // An empty value stops after the delete, which gives the empty list that the first
        // allocation starts from.
        if (!values.empty())
            dxtest::superExec("INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, cre_emp) "
                              "SELECT '001003', '" +
                              std::string(type) + "', c, c, 'ADMIN' FROM unnest(string_to_array('" + values +
                              "', ',')) AS c");
    }
};

TEST_F(CodeLists, NewCodesFollowTheHighestCodeAtTheMembersWidthAndAFullListSaysSo) {
    struct Case {
        const char* type;
        // The instances of add() for the four dialogs share one signature, so a member pointer
        // lets the table pick the dialog.
        bool (CodeLists::*add)(const QString&);
        const char *first, *gapped, *afterGap, *full;
    };
    // Classes have three digits, the other lists four. With 002 and 007 present the next code is
    // 008, one above the highest, and neither 001 nor 003 from the gaps.
    const Case cases[] = {
        {"BOOK_CLASS", &CodeLists::add<TPAP0091F>, "001", "002,007", "008", "998,999"},
        {"BOOK_SERIES", &CodeLists::add<TPAP0121F>, "0001", "0003,0010", "0011", "9999"},
        {"NEW_BOOK", &CodeLists::add<TPAP0161F>, "0001", "0009", "0010", "9999"},
        {"CUST_GRP", &CodeLists::add<TPAP0211F>, "0001", "0001,0005", "0006", "0100,9999"},
    };
    login("VT0001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setCodes(c.type, "");
        EXPECT_TRUE((this->*c.add)(QStringLiteral("첫 코드")));
        // runDialog() put 001003^xxx into ShareKey beforehand, so finding the bare code there
        // shows that the dialog replaced it with the code it allocated.
        EXPECT_EQ(ShareKey.toStdString(), c.first);
        // The joined value reads as name, Y, VT0001 twice, 00 from group1 and sort1, and true.
        // Joining with || gives NULL as soon as one part is NULL, so a column left unset fails the
        // comparison as well.
        EXPECT_EQ(sv(std::string("SELECT etc_name || use_yn || cre_emp || mod_emp || group1 || sort1 || "
                                 "(cre_date IS NOT NULL)::text FROM dx_etc_mst WHERE pub_code = '001003' "
                                 "AND type_code = '") +
                     c.type + "'"),
                  "첫 코드YVT0001VT000100true");

        // Lower codes that were deleted are not reused.
        setCodes(c.type, c.gapped);
        EXPECT_TRUE((this->*c.add)(QStringLiteral("다음")));
        EXPECT_EQ(ShareKey.toStdString(), c.afterGap);

        // The next code would need another digit: nothing is written and the dialog stays open.
        setCodes(c.type, c.full);
        said.clear();
        // After 999 the next number would be 1000, too wide for three digits. The dialog is still
        // visible after the click, so runDialog() cancels it and returns false.
        EXPECT_FALSE((this->*c.add)(QStringLiteral("넘침")));
        EXPECT_EQ(said, QStringList{codelists::codesUsedUp});
        EXPECT_EQ(codes(c.type), c.full);
    }
}

// Reading the next code and inserting its row are two statements, so two sessions could both find
// 0001 as the highest and both choose 0002. The test holds the first transaction open while the
// second asks.
TEST_F(CodeLists, TwoSessionsAddingAtOnceGetConsecutiveCodes) {
    setCodes("BOOK_SERIES", "0001");
    mw::Connection first, third;
    connectAs(first, "VT0001"); // staff
    connectAs(third, "PS0001"); // the publisher's own user
    // Does what a save does on a bare connection: fetch the code, then insert it. The caller must
    // have started a transaction, because the allocation has to hold from the first statement to
    // the commit.
    auto allocateAndInsert = [](mw::Connection& c, const QString& name) {
        const mw::SqlRequest codeSql = codelists::NewCodeSql("001003", "BOOK_SERIES", 4);
        mw::Params params;
        for (const auto& [p, v] : codeSql.params)
            params.add(p, v);
        const QString code = QString::fromUtf8(PQgetvalue(c.exec(codeSql.text(), params).get(), 0, 0));
        mw::Params values;
        values.add("CODE", code);
        values.add("NAME", name);
        c.exec(QStringLiteral("INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name) "
                              "VALUES ('001003', 'BOOK_SERIES', :CODE, :NAME)"),
               values);
        return code;
    };
    // Keeps the row 0002 uncommitted, hence invisible to the other session, while that session
    // asks for its own code.
    first.startTransaction();
    const QString firstCode = allocateAndInsert(first, QStringLiteral("먼저"));
    QString thirdCode;
    std::string thirdError;
    // An exception leaving a thread function ends the whole program, so its text is kept and
    // checked after the join.
    std::thread other([&] {
        try {
            third.startTransaction();
            thirdCode = allocateAndInsert(third, QStringLiteral("나중"));
            third.commit();
        } catch (const std::exception& e) {
            thirdError = e.what();
        }
    });
    // The second caller waits for the first one's allocation until it commits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Lets the waiting session go on. It then sees 0002 as the highest code and gets 0003.
    first.commit();
    other.join();
    EXPECT_EQ(thirdError, "");
    EXPECT_EQ(firstCode, QStringLiteral("0002"));
    EXPECT_EQ(thirdCode, QStringLiteral("0003"));
    EXPECT_EQ(codes("BOOK_SERIES"), "0001,0002,0003");
}

TEST_F(CodeLists, CodesStillNamedElsewhereCannotBeDeleted) {
    struct Case {
        const char* type;
        // The screens differ in type but share the base TListScreen, so the loop can treat them
        // alike through this pointer.
        std::function<pattern::TListScreen*(CodeLists*)> open;
        const char* use;   // names code 0002 of publisher 001003
        const char* unuse; // names it no longer
        QString refusal;
    };
    const QList<Case> cases = {
        {"BOOK_SERIES", [](CodeLists* t) { return t->open<TPAP0120F>(); },
         "UPDATE dx_good_mst SET series_code = '0002' WHERE good_code = '010030000001'",
         "UPDATE dx_good_mst SET series_code = NULL WHERE good_code = '010030000001'",
         QStringLiteral(" 도서정보에 값이 존재합니다. 삭제할수 없습니다")},
        {"CUST_GRP", [](CodeLists* t) { return t->open<TPAP0210F>(); },
         "UPDATE dx_cust_mst SET cust_grp = '0002' WHERE pub_code = '001003' AND cust_code = "
         "(SELECT min(cust_code) FROM dx_cust_mst WHERE pub_code = '001003')",
         "UPDATE dx_cust_mst SET cust_grp = NULL WHERE cust_grp = '0002'",
         QStringLiteral(" 거래처정보에 값이 존재합니다. 삭제할수 없습니다")},
    };
    login("VT0001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setCodes(c.type, "0001,0002");
        dxtest::superExec(c.use);
        // open() overwrites the screen pointer without freeing what it held. On the first pass it
        // is null, and deleting null does nothing.
        delete screen;
        c.open(this);
        EXPECT_TRUE(screen->btn_del->isVisible());
        choosePublisher("001003");
        screen->btn_openClick();
        // The delete acts on the current row, so the cursor has to stand on the code that is in
        // use.
        ASSERT_TRUE(screen->qr_main01().locate("ETC_CODE", "0002"));
        said.clear();
        screen->btn_delClick();
        // The responder answers OK to the question, since answerNo is empty; the refusal therefore
        // comes after the user has confirmed.
        EXPECT_EQ(said, (QStringList{pattern::texts::askDelete, c.refusal}));
        EXPECT_EQ(codes(c.type), "0001,0002");
        EXPECT_EQ(rows(), 2);

        // With the reference gone the same screen deletes the same code, which shows that the
        // reference alone caused the refusal. It also clears the column, which TearDown does not
        // reset.
        dxtest::superExec(c.unuse);
        ASSERT_TRUE(screen->qr_main01().locate("ETC_CODE", "0002"));
        screen->btn_delClick();
        EXPECT_EQ(codes(c.type), "0001");
        EXPECT_EQ(rows(), 1);
    }
}

TEST_F(CodeLists, ClassesAndNewBookClassesOfferNoDelete) {
    login("VT0001");
    // The plus sign turns each lambda into a plain function pointer. Two lambdas have two distinct
    // types, and the braced list needs one common type.
    for (auto open : {+[](CodeLists* t) -> pattern::TListScreen* { return t->open<TPAP0090F>(); },
                      +[](CodeLists* t) -> pattern::TListScreen* { return t->open<TPAP0160F>(); }}) {
        delete screen;
        open(this);
        choosePublisher("001002");
        screen->btn_openClick();
        const int before = rows();
        ASSERT_GT(before, 0);
        EXPECT_FALSE(screen->btn_del->isVisible());
        screen->grid()->setFocus();
        // Hiding the button does not by itself stop the key or a direct call, so both ways are
        // tried. Even the confirmation question must stay away, hence the empty said.
        QTest::keyClick(screen->grid(), Qt::Key_Delete);
        screen->btn_delClick();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(said, QStringList{});
    }
}

TEST_F(CodeLists, APublisherUserSeesItsOwnCodesAtOnceWithoutCriteria) {
    login("HB0001");
    open<TPAP0090F>();
    EXPECT_TRUE(screen->pnl_view->isHidden());
    // No search was clicked, so these rows were loaded by opening the screen. The count comes from
    // a separate query, not from the screen's own.
    EXPECT_EQ(QString::number(rows()),
              qv("SELECT count(*) FROM dx_etc_mst WHERE pub_code = '001002' AND type_code = 'BOOK_CLASS'"));
    QStringList seen;
    for (int r = 0; r < rows(); ++r) {
        screen->qr_main01().setCurrentRow(r);
        seen << screen->qr_main01().value("ETC_CODE").toString();
        EXPECT_EQ(screen->qr_main01().value("PUB_CODE").toString(), QStringLiteral("001002"));
    }
    EXPECT_EQ(seen.join(u','), QStringLiteral("001,002,003,004,005")); // in code order
    // The database keeps another publisher's list away from this user whatever the client asks.
    mw::Connection c;
    // Uses a bare connection as the same user, with no screen to add a condition, so the empty
    // result comes from the database itself.
    connectAs(c, "HB0001");
    EXPECT_EQ(c.exec("SELECT 1 FROM dx_etc_mst WHERE pub_code = '001003'").rowCount(), 0);
}

TEST_F(CodeLists, StaffWaitForAPublisherAndEmptyNamesAreRefused) {
    login("VT0001");
    open<TPAP0120F>();
    EXPECT_FALSE(screen->pnl_view->isHidden());
    EXPECT_FALSE(screen->searched());
    // Searching without a publisher yields the message instead of the rows of all publishers.
    screen->btn_openClick();
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출판사를 선택하세요.!!")});
    said.clear();
    const bool saved = runDialog<TPAP0121F>("I", "001003^xxx", [](TPAP0121F* d) {
        // Three blanks must count as no name; the dialog refuses them and is then cancelled.
        d->edt_etc_name->setText(QStringLiteral("   "));
        d->btn_post->click();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(said, QStringList{QStringLiteral(" 시리즈명을 입력하세요.!!")});
}

TEST_F(CodeLists, AnEditKeepsTheCodeAndTheCreationStamp) {
    // An old creation date makes a rewritten stamp visible, and gives mod_date something to be
    // later than.
    dxtest::superExec("UPDATE dx_etc_mst SET cre_date = '2001-02-03 04:05:06', mod_emp = 'ADMIN' "
                      "WHERE pub_code = '001002' AND type_code = 'BOOK_CLASS' AND etc_code = '003'");
    login("VT0001");
    const bool saved = runDialog<TPAP0091F>("U", "001002^003", [](TPAP0091F* d) {
        EXPECT_EQ(d->edt_etc_code->text(), QStringLiteral("003"));
        EXPECT_EQ(QApplication::focusWidget(), d->edt_etc_name);
        d->edt_etc_name->setText(QStringLiteral("자연과학"));
        d->chk_use_yn->setChecked(false);
        d->btn_post->click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(ShareKey, QStringLiteral("003"));
    EXPECT_EQ(sv("SELECT etc_name || '|' || use_yn || '|' || cre_date::text || '|' || cre_emp || '|' || "
                 "(mod_date > cre_date)::text FROM dx_etc_mst "
                 "WHERE pub_code = '001002' AND type_code = 'BOOK_CLASS' AND etc_code = '003'"),
              "자연과학|N|2001-02-03 04:05:06|ADMIN|true");
    // The row is stamped ADMIN, so TearDown would not remove or restore it; the name and flag are
    // put back by hand for later tests.
    dxtest::superExec("UPDATE dx_etc_mst SET etc_name = '과학', use_yn = 'Y' "
                      "WHERE pub_code = '001002' AND type_code = 'BOOK_CLASS' AND etc_code = '003'");
}

} // namespace
