// Set books and their components: a book is a set once, deleting a set keeps its components, a
// chosen set is locked in the component dialog, retired sets and unknown titles are not taken.
#include "bases/pattern/patterntexts.h"
#include "fixture.h"
#include "masterdata/setbooks.h"
#include "platform/middleware/dxerror.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace dx;
using namespace setsloc_test;

namespace {

// Adds two helpers to the shared screen fixture: one reads a book's title from the table, so that
// tests can type it as a user would, and the other fills in and posts a component dialog. Both
// leave the checking of messages and stored rows to the test.
class SetBooks : public Screens {
protected:
    static QString bookName(const char* code) {
        return qv(std::string("SELECT book_name FROM dx_good_mst WHERE good_code = '") + code + "'");
    }
    // Runs a component dialog that adds book goodCode; true when it closed with OK.
    bool addItem(const QString& key, const char* goodCode, int sort, QString* setShown = nullptr,
                 bool* setLocked = nullptr) {
        return runDialog<TPAP0221F>("I", key, [&](TPAP0221F* d) {
            // Both out values are read before anything is typed, so they show the state in which
            // the key alone opened the dialog.
            if (setShown) *setShown = d->edt_set_name->text();
            if (setLocked) *setLocked = !d->edt_set_name->isEnabled();
            // A key without a set leaves the field open, and the set is then picked by its title.
            // With a locked set this step is skipped, so the set comes from the key.
            if (d->edt_set_name->isEnabled()) {
                d->edt_set_name->setText(qv("SELECT etc_name FROM dx_etc_mst WHERE etc_code = '010020000149'"));
                // Setting the text from code is not the same as leaving the field, so recheck asks
                // for the typed title to be looked up.
                d->edt_set_name->recheck();
            }
            d->edt_book_name->setText(bookName(goodCode));
            d->edt_book_name->recheck();
            d->edt_sort->setValue(sort);
            d->btn_post->click();
        });
    }
};

TEST_F(SetBooks, ABookIsRegisteredAsASetOnceAndTakesItsTitle) {
    login("VT0001");
    const QString title = bookName("010020000140");
    // Kept as a lambda because the same registration runs twice: the first must succeed and the
    // second must be refused as a duplicate.
    auto registerSet = [&] {
        return runDialog<TPAP0201F>("I", "001002^xxx", [&](TPAP0201F* d) {
            EXPECT_TRUE(d->edt_book_name->isEnabled());
            d->edt_book_name->setText(title);
            // No recheck comes before the click, so the post itself has to turn the title into a
            // book code.
            d->btn_post->click();
        });
    };
    EXPECT_TRUE(registerSet());
    // After a successful post ShareKey holds the key of the saved row, here the book's own code,
    // because a set is stored under the code of its book.
    EXPECT_EQ(ShareKey, QStringLiteral("010020000140"));
    EXPECT_EQ(qv("SELECT etc_name || '|' || use_yn || '|' || group1 || '|' || sort1 || '|' || cre_emp || '|' || "
                 "mod_emp FROM dx_etc_mst WHERE type_code = 'SET_BOOK' AND etc_code = '010020000140'"),
              title + QStringLiteral("|Y|0|0|VT0001|VT0001"));
    // Messages pile up in said, so it is emptied before each step whose exact list of messages is
    // compared.
    said.clear();
    EXPECT_FALSE(registerSet());
    EXPECT_EQ(said, QStringList{setbooks::knownSet});
    EXPECT_EQ(sv("SELECT count(*) FROM dx_etc_mst WHERE type_code = 'SET_BOOK' AND etc_code = '010020000140'"), "1");

    // A title that names no book of the publisher exactly is cleared and refused.
    said.clear();
    EXPECT_FALSE(runDialog<TPAP0201F>("I", "001002^xxx", [](TPAP0201F* d) {
        d->edt_book_name->setText(QStringLiteral("그런 책은 없다"));
        d->btn_post->click();
        // This runs after the refused post but still inside the callback, so it sees the field as
        // the user would find it.
        EXPECT_EQ(d->edt_book_name->text(), QString());
    }));
    EXPECT_EQ(said, QStringList{setbooks::needBookName});

    // An edit changes only whether the set is in use.
    EXPECT_TRUE(runDialog<TPAP0201F>("U", "001002^010020000140", [&](TPAP0201F* d) {
        EXPECT_FALSE(d->edt_book_name->isEnabled());
        EXPECT_EQ(d->edt_book_name->text(), title);
        d->chk_use_yn->setChecked(false);
        d->btn_post->click();
    }));
    EXPECT_EQ(sv("SELECT use_yn FROM dx_etc_mst WHERE type_code = 'SET_BOOK' AND etc_code = '010020000140'"), "N");
}

TEST_F(SetBooks, DeletingASetKeepsItsComponentsAndABookMayBelongToSeveralSets) {
    login("VT0001");
    // Checks the demo data first: this book is a component of two different sets, which the table
    // must allow.
    EXPECT_EQ(sv("SELECT count(DISTINCT set_code) FROM dx_set_mst WHERE good_code = '010020000001'"), "2");
    open<TPAP0200F>();
    choosePublisher("001002");
    screen->btn_openClick();
    ASSERT_EQ(rows(), 2);
    ASSERT_TRUE(screen->qr_main01().locate("ETC_CODE", "010020000150"));
    EXPECT_EQ(screen->qr_main01().value("BAR_CODE").toString(),
              qv("SELECT bar_code FROM dx_good_mst WHERE good_code = '010020000150'"));
    screen->btn_delClick();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(sv("SELECT count(*) FROM dx_etc_mst WHERE type_code = 'SET_BOOK' AND etc_code = '010020000150'"), "0");
    // The set's own row is gone from dx_etc_mst, yet its two component rows in dx_set_mst are
    // still there.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_set_mst WHERE set_code = '010020000150'"), "2");
    // Puts the deleted set row back, rebuilt from the book's code and title, so that the set
    // exists again when the test ends.
    dxtest::superExec("INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn, cre_emp) "
                      "SELECT pub_code, 'SET_BOOK', good_code, book_name, 'Y', 'ADMIN' FROM dx_good_mst "
                      "WHERE good_code = '010020000150'");
}

TEST_F(SetBooks, AComponentAddedWithASetChosenHasTheSetLockedAndIsTheCurrentRowAfterwards) {
    login("VT0001");
    auto* list = open<TPAP0220F>();
    choosePublisher("001002");
    list->edt_set_name->setCodeAndText("010020000149",
                                       qv("SELECT etc_name FROM dx_etc_mst WHERE etc_code = '010020000149'"));
    // Code and text were set directly and not through a lookup, so the field is marked as
    // validated by hand before the search uses it.
    list->edt_set_name->setValidated(true);
    list->btn_openClick();
    ASSERT_EQ(rows(), 3);
    QString shown;
    bool locked = false;
    // The handler has to be in place before btn_insClick, because the modal dialog holds that call
    // until it is closed.
    dxtest::onModal([&](QWidget* w) {
        auto* d = qobject_cast<TPAP0221F*>(w);
        shown = d->edt_set_name->text();
        locked = !d->edt_set_name->isEnabled();
        // With the set already given, the cursor is expected to start in the book field.
        EXPECT_EQ(QApplication::focusWidget(), d->edt_book_name->edit());
        d->edt_book_name->setText(bookName("010020000005"));
        d->edt_book_name->recheck();
        d->edt_sort->setValue(4);
        d->btn_post->click();
    });
    list->btn_insClick();
    EXPECT_EQ(shown, list->edt_set_name->text());
    EXPECT_TRUE(locked);
    // A component's key is the set code and the book code joined by ^. The list must then stand on
    // that row, with 3 + 1 = 4 rows.
    EXPECT_EQ(ShareKey, QStringLiteral("010020000149^010020000005"));
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(list->qr_main01().value("GOOD_CODE").toString(), QStringLiteral("010020000005"));
    EXPECT_EQ(list->qr_main01().value("SET_CODE").toString(), QStringLiteral("010020000149"));
    // The three columns are joined without a separator: sort 4, use_yn Y and cre_emp VT0001 give
    // 4YVT0001.
    EXPECT_EQ(sv("SELECT sort || use_yn || cre_emp FROM dx_set_mst WHERE set_code = '010020000149' "
                 "AND good_code = '010020000005'"),
              "4YVT0001");

    // The same component again is refused before the save.
    said.clear();
    // The second part of the key carries the set, so the dialog opens locked. The different sort
    // number, 5, does not make it a new component, since set and book are the same.
    EXPECT_FALSE(addItem("001002^010020000149^99999^x", "010020000005", 5));
    EXPECT_EQ(said, QStringList{setbooks::knownItem});

    // Without a set chosen the dialog asks for one; the list then shows every set's components.
    bool unlocked = true;
    // Here the second part of the key is empty, so addItem has to pick the set itself. The flag
    // receives whether the field was locked; it starts as true, so the false checked below proves
    // that the dialog was really reached.
    EXPECT_TRUE(addItem("001002^^99999^", "010020000006", 6, nullptr, &unlocked));
    EXPECT_FALSE(unlocked);
    list->edt_set_name->setCodeAndText({}, {});
    list->btn_openClick();
    EXPECT_EQ(QString::number(rows()), qv("SELECT count(*) FROM dx_set_mst WHERE pub_code = '001002'"));

    // The component rows delete with their two keys.
    ASSERT_TRUE(list->qr_main01().locate("ROW_KEY", "010020000149^010020000006"));
    list->btn_delClick();
    EXPECT_EQ(sv("SELECT count(*) FROM dx_set_mst WHERE good_code = '010020000006'"), "0");
    // The set began with 3 components, gained 010020000005 and 010020000006, and lost the latter
    // again, which leaves 4.
    EXPECT_EQ(sv("SELECT count(*) FROM dx_set_mst WHERE set_code = '010020000149'"), "4");
}

TEST_F(SetBooks, ASetOutOfUseCanNoLongerBeChosen) {
    // Retires the set directly in the table before the screen opens, so the lookup meets it as
    // already out of use.
    dxtest::superExec("UPDATE dx_etc_mst SET use_yn = 'N' WHERE type_code = 'SET_BOOK' AND etc_code = '010020000150'");
    login("VT0001");
    auto* list = open<TPAP0220F>();
    choosePublisher("001002");
    const QString retired = qv("SELECT etc_name FROM dx_etc_mst WHERE etc_code = '010020000150'");
    list->edt_set_name->setText(retired);
    list->edt_set_name->recheck();
    // Text and code must both be empty: a leftover code would let the search go on using the
    // retired set.
    EXPECT_EQ(list->edt_set_name->text(), QString());
    EXPECT_EQ(list->v_set_code(), QString());
    // The lookup lists only the sets in use.
    const pattern::FindRequest r = setbooks::SetLookup("001002", "");
    mw::Connection c;
    connectAs(c, "VT0001");
    mw::Params params;
    params.add("PUB_CODE", "001002");
    params.add("ETC_NAME", "");
    // An empty name leaves the search unnarrowed, so of the publisher's two demo sets only the one
    // still in use comes back.
    EXPECT_EQ(c.exec(r.sql, params).rowCount(), 1);
    // ...and needs a publisher.
    said.clear();
    // The list and screen are the same object here; clearing the publisher takes away what the set
    // lookup depends on.
    screen->edt_pub_name->setCodeAndText({}, {});
    list->edt_set_name->openLookup();
    EXPECT_EQ(said, QStringList{setbooks::needPublisher});
}

TEST_F(SetBooks, APublisherUserKeepsOnlyItsOwnSets) {
    login("HB0001");
    open<TPAP0220F>();
    EXPECT_TRUE(screen->pnl_view->isHidden());
    // Nothing is clicked to search: for a publisher user the rows are there as soon as the screen
    // is open.
    EXPECT_EQ(QString::number(rows()), qv("SELECT count(*) FROM dx_set_mst WHERE pub_code = '001002'"));
    mw::Connection c;
    connectAs(c, "PS0001");
    // Reading another publisher's rows is not an error but gives an empty result, whereas writing
    // one, as below, is refused with an exception.
    EXPECT_EQ(c.exec("SELECT 1 FROM dx_set_mst").rowCount(), 0);
    EXPECT_THROW(c.exec("INSERT INTO dx_set_mst (pub_code, set_code, good_code) VALUES ('001002', 'A', 'B')"),
                 mw::DxError);
}

} // namespace
