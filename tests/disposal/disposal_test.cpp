// The non-recyclable stock screen on the real database: the header dialog's numbering and closing
// check, the date dialog's bound, the selection rule, the registration for disposal that moves the
// planned returned copies into disposed stock through one confirmed transfer, the confirmation
// and its reversal, and the two questions on copies available for disposal.
#include "fixture.h"

#include "bases/docscreen/doctexts.h"
#include "disposal/disposaldatedialog.h"
#include "disposal/disposaltexts.h"
#include "disposal/nonrecyclablescreen.h"
#include "disposal/plannedheaderdialog.h"
#include "platform/modelroles.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

using namespace dfx;
namespace t = dx::disposal::texts;
namespace dt = dx::docbase::texts;

namespace {

// The base fixture deletes the April 2024 documents and sets the stock of publishers 001002 and
// 001003 to zero before each test, so the numbers and stock strings expected below are absolute
// values and not differences.
class Disposal : public PlannedTest<dx::TPBP0200F> {
protected:
    // ShareMode and ShareKey are globals the dialog works from, so both are set before it is
    // built; the saved document's key comes back in ShareKey. Returns true only when the dialog
    // closed as accepted.
    bool runHeader(const QString& mode, const QString& key, std::function<void(dx::TPBP0201F*)> script) {
        dx::ShareMode = mode;
        dx::ShareKey = key;
        dx::TPBP0201F dialog(nullptr);
        common.SetDefaultStyle(&dialog);
        // Armed before prg_run, because that call does not return until the dialog is closed;
        // nothing after it could press a button.
        dxtest::onModal([&dialog, script](QWidget*) {
            script(&dialog);
            // A refused save leaves the dialog open. Cancelling it here lets prg_run return, so
            // the test gets false instead of waiting for ever.
            if (dialog.isVisible()) dialog.btn_canc->click();
        });
        return dialog.prg_run() == QDialog::Accepted;
    }
    // Ticks or clears the selection box of a row as a click would.
    void tick(int row, const char* value) {
        // Goes through the model's setData with the edit role and not straight to the dataset, so
        // the screen's own rule on ticks is applied. The column is found by its field name because
        // its position in the grid is not fixed here.
        auto* m = screen->view01->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, dx::FieldNameRole).toString() == QStringLiteral("CHK_YN"))
                m->setData(m->index(row, c), QString::fromLatin1(value), Qt::EditRole);
    }
    // Reads each row by index and so leaves the current row alone; a caller can still check
    // afterwards which document is selected.
    QString ticks() {
        QStringList out;
        for (int r = 0; r < screen->qr_main01.recordCount(); ++r)
            out << screen->qr_main01.valueAt(r, screen->qr_main01.fieldByName("CHK_YN").index()).toString();
        return out.join(u',');
    }
    // Searches by the full HEADER_ID, since a document number alone repeats between publishers:
    // 0001 exists for both 001002 and 001003 below. The lines are opened by hand after the move so
    // that they belong to the located header.
    bool locateId(const std::string& id) {
        const bool ok = screen->qr_main01.locate({QStringLiteral("HEADER_ID")}, {QString::fromStdString(id)});
        screen->OpenLines();
        return ok;
    }
};

} // namespace

TEST_F(Disposal, HeadersAreNumberedPerDateAndPublisherAndEditsKeepTheirKey) {
    // The parts are publisher, date, number, publisher name and warehouse class. For a new
    // document "xxxx" stands in the place of the number; the key handed back has just the first
    // three parts, with the real number filled in.
    const QString newKey = QStringLiteral("001002^20240405^xxxx^한빛나래출판^2");
    ASSERT_TRUE(runHeader("I", newKey, [](dx::TPBP0201F* d) {
        EXPECT_EQ(d->windowTitle(), t::disposalInsert);
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        EXPECT_FALSE(d->cmb_in_gb->isEnabled());
        d->edt_comments->setText(QStringLiteral("첫 문서"));
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    // The id is the kind, the date, the publisher and the number joined. The 2 comes from the last
    // part of the key, and the three N say that the document is neither confirmed, sent nor
    // cancelled.
    EXPECT_EQ(sv("SELECT header_id || ':' || in_gb || comp_yn || send_yn || cancel_yn || ':' || comments || "
                 "':' || cre_emp"
                 " FROM dx_pyegi_hdr WHERE mov_date = '20240405'"),
              "FG20240405" + kPub + "0001:2NNN:첫 문서:VT0001");
    // A cancelled document keeps its number.
    makePlanned("FG", "0002", {});
    // makePlanned files 0002 under warehouse class 1, while the dialog below works in class 2.
    // Getting 0003 there therefore also shows that the classes share one run of numbers.
    dxtest::superExec("UPDATE dx_pyegi_hdr SET cancel_yn = 'Y' WHERE header_id = 'FG20240405" + kPub +
                      "0002'");
    ASSERT_TRUE(runHeader("I", newKey, [](dx::TPBP0201F* d) { d->btn_post->click(); }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0003"));

    // An edit passes the real number in the third part. Date and publisher are built into the
    // header id, so their fields are locked and only the remark changes here.
    ASSERT_TRUE(runHeader("U", QStringLiteral("001002^20240405^0001^한빛나래출판^2"), [](dx::TPBP0201F* d) {
        EXPECT_EQ(d->windowTitle(), t::disposalEdit);
        EXPECT_FALSE(d->edt_date->isEnabled());
        EXPECT_FALSE(d->edt_pub_name->isEnabled());
        d->edt_comments->setText(QStringLiteral("고침"));
        d->btn_post->click();
    }));
    EXPECT_EQ(dx::ShareKey, QStringLiteral("001002^20240405^0001"));
    EXPECT_EQ(sv("SELECT in_gb || ':' || comments FROM dx_pyegi_hdr WHERE header_id = 'FG20240405" + kPub +
                 "0001'"),
              "2:고침");

    // The closing applies to every warehouse class.
    dxtest::superExec(
        "INSERT INTO dx_mon_closing (period_name, pub_code, status_code) VALUES ('202404', '001002', 'N')");
    // The closing row is for publisher 001002 and period 202404, and the new document is dated
    // 20240405. The save is refused, the helper cancels the dialog, and the result is false.
    EXPECT_FALSE(runHeader("I", newKey, [](dx::TPBP0201F* d) { d->btn_post->click(); }));
    EXPECT_TRUE(said.contains(dt::closedDate));
}

// One date to try, given as an offset in days from the fixed "today" of the test.
struct DateCase {
    const char* name;
    int days;
    bool refused;
};
class DisposalDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(DisposalDate, AtMostFiveDaysAheadAndNoLowerBound) {
    // A fixed day near the end of the year, so the bound is crossed over a year change: five days
    // ahead is 3 January 2025 and passes, six is 4 January and is refused.
    const QDate today(2024, 12, 29);
    // The function answers with the refusal text, and an empty text means that the date is
    // accepted.
    EXPECT_EQ(!dx::disposal::DisposalDateRefusal(today.addDays(GetParam().days), today).isEmpty(),
              GetParam().refused);
}
// The last argument turns each case's name into the test's suffix; googletest wants these unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Days, DisposalDate,
                         ::testing::Values(DateCase{"today", 0, false}, DateCase{"fiveAhead", 5, false},
                                           DateCase{"sixAhead", 6, true}, DateCase{"longAgo", -400, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The two flags as a header row holds them, "Y" or "N": confirmed, and already registered for
// disposal. The long test below meets the same three states on real rows.
struct TickCase {
    const char* name;
    const char* compYn;
    const char* sendYn;
    bool allowed;
};
class TickRule : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickRule, OnlyConfirmedUnsentDocumentsHoldATick) {
    EXPECT_EQ(dx::disposal::TickAllowed(QString::fromLatin1(GetParam().compYn),
                                        QString::fromLatin1(GetParam().sendYn)),
              GetParam().allowed);
}
INSTANTIATE_TEST_SUITE_P(States, TickRule,
                         ::testing::Values(TickCase{"open", "N", "N", false},
                                           TickCase{"confirmed", "Y", "N", true},
                                           TickCase{"sent", "Y", "Y", false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Disposal, ConfirmedDocumentsOfOnePublisherAreSentIntoDisposedStock) {
    // Ten returned copies each of books 1 and 2. The documents made next are still open, so they
    // plan nothing yet and book 1 starts at 0/10/0/0 (good, returned, disposed, planned).
    returnedCopies(2, 10);
    const std::string fg1 = makePlanned("FG", "0001", {{1, 3}});
    const std::string fg2 = makePlanned("FG", "0002", {{1, 2}, {2, 1}});
    const std::string fg3 = makePlanned("FG", "0003", {{2, 1}});
    // Same number as the first document but for another publisher; it is what later makes the
    // selection span two publishers.
    const std::string other = makePlanned("FG", "0001", {{1, 1}}, "001003");
    const std::string before1 = stock(1);
    ASSERT_EQ(before1, "0/10/0/0");
    openScreen();
    // Clears the publisher criterion so that the list shows the documents of both publishers, four
    // in all.
    screen->edt_pub_name->setCodeAndText({}, {});
    search();
    ASSERT_EQ(screen->qr_main01.recordCount(), 4);

    // Confirmation from the pop-up plans the copies; taking it back releases them.
    for (const std::string& id : {fg1, fg2, other}) {
        ASSERT_TRUE(locateId(id));
        screen->act_confirm->trigger();
    }
    EXPECT_TRUE(said.contains(dt::askConfirm(QString())));
    // Three copies from the first document and two from the second. The other publisher's copy is
    // confirmed too, but stock() counts only the fixture's main publisher.
    EXPECT_EQ(stock(1), "0/10/0/5");
    // Taking back the second document releases its two copies, 5 to 3, and confirming it again
    // plans them once more. It has to end confirmed, as the transfer below counts on it.
    ASSERT_TRUE(locateId(fg2));
    screen->act_unconfirm->trigger();
    EXPECT_EQ(screen->qr_main01.fieldByName("COMP_YN").asString(), QStringLiteral("N"));
    EXPECT_EQ(stock(1), "0/10/0/3");
    screen->act_confirm->trigger();
    EXPECT_EQ(stock(1), "0/10/0/5");

    // Nothing ticked; an open document never keeps its tick; select-all takes the confirmed ones.
    said.clear();
    screen->btn_pyegiClick();
    EXPECT_EQ(said.value(0), t::noneTicked);
    ASSERT_TRUE(locateId(fg3));
    // The third document was never confirmed, so the value written is not kept and the field reads
    // N at once.
    tick(screen->qr_main01.currentRow(), "Y");
    EXPECT_EQ(screen->qr_main01.fieldByName("CHK_YN").asString(), QStringLiteral("N"));
    screen->act_select_all->trigger();
    EXPECT_EQ(ticks(), QStringLiteral("Y,Y,N,Y")); // 001002 0001, 0002, 0003, then 001003 0001
    // Select-all goes over all rows but must leave the user on the row where he was.
    EXPECT_EQ(screen->qr_main01.fieldByName("HEADER_ID").asString(), QString::fromStdString(fg3));

    // Two publishers are refused before the date is asked.
    said.clear();
    screen->btn_pyegiClick();
    // Comparing the whole list shows that this is the only message. No handler for a dialog is
    // armed here either, so the date must not be asked.
    EXPECT_EQ(said, QStringList{t::severalPublishers});
    // Row 3 is the document of 001003; without it the ticked rows belong to one publisher.
    tick(3, "N");
    const dx::disposal::DisposalRun run = dx::disposal::TickedForDisposal(screen->qr_main01);
    // The ids are joined with a bar between them and one at each end, so that each id stands
    // between two bars.
    EXPECT_EQ(run.headerIds, QString::fromStdString("|" + fg1 + "|" + fg2 + "|"));

    said.clear();
    // The handler must be in place before the click, because the date dialog blocks inside
    // btn_pyegiClick.
    dxtest::onModal([](QWidget* w) {
        auto* d = qobject_cast<dx::TPBP0202F*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edt_date->date(), QDate::currentDate());
        // A day in April 2024 keeps the transfer within what the fixture deletes afterwards. It is
        // long past, which the date rule allows.
        d->edt_date->setDate(QDate(2024, 4, 6));
        d->btn_ok->click();
    });
    screen->btn_pyegiClick();
    EXPECT_EQ(said.value(0), QStringLiteral("20240406") + t::askDisposeOn);
    // The question is the only message of a successful run; a failure text would make the list
    // longer.
    EXPECT_EQ(said.size(), 1) << said.join(u'|').toStdString();
    // Returned copies to disposed stock, none planned any more; one confirmed transfer of kind 5.
    EXPECT_EQ(stock(1), "0/5/5/0");
    // Only the second document's single copy of book 2 moves. The third document also lists one,
    // but it is still open and was not ticked.
    EXPECT_EQ(stock(2), "0/9/1/0");
    EXPECT_EQ(sv("SELECT string_agg(send_yn || send_date, ',' ORDER BY header_id) FROM dx_pyegi_hdr WHERE "
                 "header_id IN ('" +
                 fg1 + "', '" + fg2 + "')"),
              "Y20240406,Y20240406");
    // Reached through the first document's mov_header_id: kind 5, confirmed, six copies in total.
    // The lines are summed per book, so the 3 and 2 copies of book 1 become one line of 5,
    // followed by book 2 with 1; the grade is B.
    EXPECT_EQ(sv("SELECT h.mov_type || h.comp_yn || h.tot_qty || ':' || string_agg(d.grade || d.qty, ',' "
                 "ORDER BY d.line_num)"
                 " FROM dx_move_hdr h JOIN dx_move_dtl d USING (header_id) WHERE h.header_id ="
                 " (SELECT mov_header_id FROM dx_pyegi_hdr WHERE header_id = '" +
                 fg1 + "') GROUP BY h.mov_type, h.comp_yn, h.tot_qty"),
              "5Y6:B5,B1");
    // The list was searched again: the sent ones show their date and can no longer be ticked.
    ASSERT_TRUE(locateId(fg1));
    EXPECT_EQ(screen->qr_main01.fieldByName("SEND_DATE").asString(), QStringLiteral("20240406"));
    // The new search dropped the ticks. Select-all then finds just the document of 001003: two are
    // sent and one is open.
    EXPECT_EQ(ticks(), QStringLiteral("N,N,N,N"));
    screen->act_select_all->trigger();
    EXPECT_EQ(ticks(), QStringLiteral("N,N,N,Y"));
    // A sent document keeps its confirmation.
    said.clear();
    // The current row is still the sent document located above, as select-all does not move it.
    screen->act_unconfirm->trigger();
    EXPECT_EQ(said.last(), QStringLiteral(" 폐기등록된 전표는 확정취소할수 없습니다. "));
}

TEST_F(Disposal, TheAvailableCopiesAreAskedAboutBeforeABookOrMoreCopiesAreTaken) {
    // Only book 1 gets returned copies; book 2 stays at zero, which the first question needs.
    returnedCopies(1, 5);
    makePlanned("FG", "0001", {});
    openScreen();
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    // Mode 22 is where startEntry leaves the screen for a new line; 23 below is the mode for
    // changing an existing one.
    ASSERT_EQ(screen->mode(), 22);

    // No returned copies of book 2: asked, No preselected; No takes nothing.
    const QString name2 = qv("SELECT book_name FROM dx_good_mst WHERE good_code = '" + book(2) + "'");
    // Questions listed in answerNo get No, and others are agreed to. That is why clearing the list
    // further down is enough to let the same question pass.
    answerNo << t::noneAvailable(name2, QStringLiteral("0"));
    ifx::ScreenTest<dx::TPBP0200F>::scan(book(2));
    EXPECT_TRUE(said.contains(t::noneAvailable(name2, QStringLiteral("0"))));
    EXPECT_TRUE(screen->qr_main02.isEmpty());

    // Book 1 has five: taken without a question, three copies saved.
    said.clear();
    scan(book(1));
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    type("QTY", QStringLiteral("3"));
    screen->LineEnter();
    // The amount divided by the price gives 3 again, so the amount followed the quantity typed
    // after the scan. The line carries grade B.
    EXPECT_EQ(
        sv("SELECT qty || grade || ':' || (amt / price)::int FROM dx_pyegi_dtl WHERE mov_date = '20240405'"),
        "3B:3");

    // Raised to ten: two more are available (this document's own three are planned already).
    screen->btn_cancelClick();
    screen->btn_editClick();
    ASSERT_EQ(screen->mode(), 23);
    const QString name1 = line("BOOK_NAME");
    // The text compares the rise with what is left: 5 returned less the 3 on this line leaves 2,
    // while going from 3 to 10 needs 7 more.
    const QString more = t::notEnoughAvailable(name1, QStringLiteral("2"), QStringLiteral("7"));
    answerNo << more;
    type("QTY", QStringLiteral("10"));
    screen->LineEnter();
    EXPECT_TRUE(said.contains(more));
    // After No the editor shows the old quantity again and the stored row is untouched.
    EXPECT_EQ(screen->lineEdits.value("QTY")->text(), QStringLiteral("3"));
    EXPECT_EQ(sv("SELECT qty FROM dx_pyegi_dtl WHERE mov_date = '20240405'"), "3");
    // With the refusal withdrawn the same entry is agreed to, and 10 is saved although only five
    // copies were returned. The check is a question and not a hard limit.
    answerNo.clear();
    type("QTY", QStringLiteral("10"));
    screen->LineEnter();
    EXPECT_EQ(sv("SELECT qty FROM dx_pyegi_dtl WHERE mov_date = '20240405'"), "10");

    // Lowering asks nothing; the same book again adds one copy without the availability question.
    said.clear();
    // Leaves the entry and opens the line for changing again, so that the next quantity starts
    // from the saved 10.
    screen->btn_cancelClick();
    screen->btn_editClick();
    type("QTY", QStringLiteral("4"));
    screen->LineEnter();
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    EXPECT_EQ(sv("SELECT qty FROM dx_pyegi_dtl WHERE mov_date = '20240405'"), "4");
    screen->btn_insClick();
    scan(book(1));
    // The duplicate question is the only one asked, even with the available copies used up. Yes
    // raises the line from 4 to 5 and adds no second line.
    EXPECT_EQ(said, QStringList{t::alreadyOnDisposal(name1)});
    EXPECT_EQ(sv("SELECT qty FROM dx_pyegi_dtl WHERE mov_date = '20240405'"), "5");
    answerNo << t::alreadyOnDisposal(name1);
    scan(book(1));
    EXPECT_EQ(screen->qr_main02.recordCount(), 1);
    EXPECT_EQ(sv("SELECT qty FROM dx_pyegi_dtl WHERE mov_date = '20240405'"), "5");

    // F10 confirms and lists only this document.
    makePlanned("FG", "0002", {});
    QTest::keyClick(screen->edt_barcode, Qt::Key_F10);
    EXPECT_EQ(sv("SELECT comp_yn FROM dx_pyegi_hdr WHERE header_id = 'FG20240405" + kPub + "0001'"), "Y");
    EXPECT_EQ(screen->mode(), 20);
    EXPECT_EQ(screen->qr_main01.recordCount(), 1);
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::confirmedNoAdd(QString()));
}

TEST_F(Disposal, PublisherUsersWorkOnlyOutsideTheLogisticsWarehouse) {
    makePlanned("FG", "0001", {{1, 1}});
    // The publisher is written out only to reach the last argument, the warehouse class; this
    // document lies in class 2 and the one before in class 1.
    makePlanned("FG", "0002", {{1, 1}}, kPub, "2");
    // Must come before the screen is opened, where the publisher field is then found locked for
    // this user.
    loginAs("HB0001");
    openScreen();
    EXPECT_FALSE(screen->edt_pub_name->isEnabled());
    search();
    ASSERT_TRUE(locate("0001"));
    toLines();
    screen->btn_insClick();
    EXPECT_EQ(said.last(), dt::publisherUserRefused);
    // The list is searched again after the change of warehouse; the same user who was refused in
    // class 1 can then enter lines.
    setWarehouse("2");
    search();
    ASSERT_TRUE(locate("0002"));
    startEntry();
    EXPECT_EQ(screen->mode(), 22);
}

// Where the screen goes its own way from the document screen: no user-manual link is looked
// for, F2 and F3 pick nothing, and F1, the barcode field's button and a double-click search by
// name, an empty field by the name before.
TEST_F(Disposal, TheExceptionsToTheDocumentScreen) {
    makePlanned("FG", "0001", {});
    int multiPicks = 0;
    dx::docbase::DocDialogs d = dx::docbase::Dialogs();
    d.multi = [&](const dx::docbase::MultiPickLayout&, const QString&, const QString&, const QString&, int) {
        ++multiPicks;
        return QStringLiteral("X");
    };
    dx::docbase::SetDialogs(d);
    openScreen();
    // Lets the events queued by opening run first, so that a timer started from one of them would
    // be seen.
    QApplication::processEvents();
    EXPECT_FALSE(screen->Timer2->isActive()) << "no manual link";
    search();
    ASSERT_TRUE(locate("0001"));
    startEntry();
    ASSERT_EQ(screen->mode(), 22);
    // The field holds a text for each key, so a search would have something to look for; no lookup
    // may be recorded even then.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3}) {
        lookups.clear();
        screen->edt_barcode->setText(QStringLiteral("바다"));
        QTest::keyClick(screen->edt_barcode, k);
        EXPECT_TRUE(lookups.isEmpty());
    }
    EXPECT_EQ(multiPicks, 0);
    anEmptyBarcodeFieldSearchesTheNameBefore();
}
