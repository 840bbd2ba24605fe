// The inquiry frame on this program's copy of the test database, driven offscreen through a small
// member over the demo books: the buttons each mode, result and right leaves enabled, the lookup
// edits' resolving, the search resolving a pending edit first, the keys, a publisher's user
// bound to its own publisher, and the criteria the builder lays out and presets.
#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/criteriafields.h"
#include "bases/inquiryframe/inquiryframe.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/wiring.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "dialogs/calendarmonth.h"
#include "platform/middleware/query.h"
#include "support/serverclock.h"
#include "support/session.h"
#include "support/testdb.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using dx::inquiry::Col;

// Books of the chosen publisher (three at most), or none when `rows` says so.
class Probe : public dx::inquiry::TInquiryFrame {
public:
    // The three flags choose the toolbar under test. The constructor then adds a plain edit and a
    // lookup edit, giving the tests one criterion without a code to resolve and one with it.
    Probe(bool print, bool loc, bool ledger) {
        frame.printButton = print;
        frame.ledgerToolbar = ledger;
        if (loc) frame.locCaption = dx::inquiry::texts::btnLoc;
        edt_filter = new QLineEdit(pnl_view);
        edt_filter->setObjectName(QStringLiteral("edt_filter"));
        criteriaLayout()->addWidget(edt_filter);
        edt_cust_name = new dx::pattern::LookupField(pnl_view);
        edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
        criteriaLayout()->addWidget(edt_cust_name);
        // The first resolver turns a code into a name, the second a name into a code. Both read
        // the publisher when they are called, so they follow a later change of publisher.
        edt_cust_name->setResolvers(
            [this](const QString& code) { return value("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :P AND CUST_CODE = :V", code); },
            [this](const QString& name) { return value("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :P AND CUST_NAME = :V", name); });
        // Enters the edit among those the frame resolves before a search. Adding it to the layout
        // alone doesn't do that.
        AddLookup(edt_cust_name);
    }
    QLineEdit* edt_filter;
    dx::pattern::LookupField* edt_cust_name;
    bool rows = true;
    int locClicks = 0, previews = 0, searches = 0;
    dx::mw::SqlRequest last;

    static QDate Today() { return ServerDate(); }
    void btn_locClick() override { ++locClicks; }
    void btn_previewClick() override { ++previews; }

protected:
    // Whether rows come back is a bound value in the condition. An empty result thus comes from
    // the same statement, with the same columns, as a full one.
    void BuildSearch(dx::mw::SqlRequest& sql) override {
        ++searches;
        sql = dx::mw::SqlRequest(QStringLiteral("SELECT PUB_CODE, GOOD_CODE, BOOK_NAME FROM DX_GOOD_MST"
                                                " WHERE PUB_CODE = :PUB_CODE AND :ROWS = 'Y' ORDER BY GOOD_CODE LIMIT 3"));
        sql.bind(QStringLiteral("PUB_CODE"), v_pub_code()).bind(QStringLiteral("ROWS"), rows ? QStringLiteral("Y") : QStringLiteral("N"));
        // Kept after binding, so a test can read the parameters that were really sent.
        last = sql;
    }
    QList<dx::inquiry::InquiryColumn> InquiryColumns() const override {
        return {Col("GOOD_CODE", u"코드").count(), Col("BOOK_NAME", u"도서명", 200)};
    }
    // Escape in the grid brings the focus here.
    QWidget* EscTarget() const override { return edt_filter; }

private:
    // The statement text is plain ASCII. Korean names reach the database only as the bound value
    // V, which fromLatin1 would otherwise spoil.
    QString value(const char* sql, const QString& v) const {
        dx::mw::SqlRequest q(QString::fromLatin1(sql));
        q.bind(QStringLiteral("P"), v_pub_code()).bind(QStringLiteral("V"), v);
        return dx::pattern::PatternServices().getSqlValue(q);
    }
};

// Every criterion of the builder, boxed or in the row itself.
class Built : public dx::inquiry::TInquiryFrame {
public:
    explicit Built(bool inRow) {
        // Set before the first criterion, so that it already holds when the Add calls create their
        // widgets. The order of these calls is the order the layout test expects.
        frame.criteriaInRow = inRow;
        period = AddPeriod(QStringLiteral("조회기간"));
        yesterday = AddPeriodOfDay(QStringLiteral("어제"), -1);
        day = AddDay(QStringLiteral("조회일자"), -1);
        // Counts months back, so 1 means last month, whereas the day criteria above take -1 for
        // yesterday.
        month = AddMonth(QStringLiteral("조회년월"), "dtm_mon", 1);
        withAll = AddWarehouse(QStringLiteral("창고구분"), true);
        classes = AddWarehouse(QStringLiteral("창고"), false);
        text = AddText(QStringLiteral("거래처명"), "edt_cust_name");
        lookup = AddLookupField(QStringLiteral("거래처"), "edt_cust_code");
        books = AddBooks(QStringLiteral("도서명"));
        // The stretch is a layout item without a widget, which is why captions() tests for null.
        criteriaLayout()->addStretch();
    }
    QList<dx::inquiry::InquiryColumn> InquiryColumns() const override { return {Col("GOOD_CODE", u"코드")}; }
    void BuildSearch(dx::mw::SqlRequest& sql) override { sql = dx::mw::SqlRequest(QStringLiteral("SELECT 1 AS GOOD_CODE")); }
    using TInquiryFrame::ServerToday;

    // The captions of the criteria after the publisher panel, in the row's order.
    QStringList captions() {
        QStringList out;
        QBoxLayout* row = criteriaLayout();
        for (int i = 0; i < row->count(); ++i) {
            QWidget* w = row->itemAt(i)->widget();
            if (!w || w == pn_pub_name) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                // The "~" label is no caption. Skipping it leaves one entry for a period in the
                // row, as in the boxed layout.
                if (label->text() != u"~") out << label->text();
            } else if (auto* first = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                out << first->text();
            }
        }
        return out;
    }

    PeriodEdits period{}, yesterday{};
    QDateEdit* day;
    dx::TCalendarMonth* month;
    QComboBox* withAll;
    QComboBox* classes;
    QLineEdit* text;
    dx::pattern::LookupField* lookup;
    dx::inquiry::BookSelection* books;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dx::CommonObj = &common;
        dx::DMF = &dm;
        // Starts from the services in place and replaces only those that would open a window. The
        // rest, such as getSqlValue, still reach the database.
        dx::pattern::Services s = dx::pattern::PatternServices();
        s.inform = [this](const QString& text) { said << text; };
        // The working pop-up is a window of its own: it would take the activation from the screen.
        s.showWorking = [this] { ++working; };
        s.hideWorking = [this] { --working; };
        // Every question is recorded and answered with no, so nothing that depends on a yes is
        // carried out.
        s.ask = [this](const QString& text) {
            said << text;
            return false;
        };
        // Instead of opening the lookup dialog, the request is recorded and answered as if its
        // first row had been picked.
        s.showFindDialog = [this](const dx::pattern::FindRequest& r) {
            lookups << r;
            return firstRow(r);
        };
        dx::pattern::SetPatternServices(s);
    }
    // The screen goes first, while the services and the two global pointers it was built on are
    // still there. Tests that never call open() leave it null, and deleting null does nothing.
    void TearDown() override {
        delete screen;
        dx::pattern::InstallPatternServices();
        dx::DMF = nullptr;
        dx::CommonObj = nullptr;
        dx::ClearSession();
    }

    // VT0001 is a staff member who may choose a publisher; HB0002 is a publisher's user tied to
    // 001002.
    void login(bool staff) { dxtest::loginAs(dm, staff ? "VT0001" : "HB0002"); }
    void open(bool staff, bool print = false, bool loc = false, bool ledger = false) {
        login(staff);
        screen = new Probe(print, loc, ledger);
        common.SetDefaultStyle(screen);
        screen->resize(1000, 600);
        screen->show();
        // Keyboard focus needs an active window. Without it, setFocus would not give the grid or
        // an edit the real focus on which the buttons and keys depend.
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }
    // Sets code and name together, as a finished lookup does, so nothing is left to resolve.
    void choose(const QString& code, const QString& name) { screen->edt_pub_name->setCodeAndText(code, name); }
    // Changes the text in one step without key presses and leaves it unconfirmed. The code from
    // before is still in the field until leave() or a key resolves the new text.
    void type(dx::pattern::LookupField* field, const QString& text) {
        field->edit()->setFocus();
        field->edit()->setText(text);
    }
    // Sends the focus-out event straight to the edit while the real focus stays where it is.
    // sendEvent returns only after the event is handled, so the result can be checked on the next
    // line.
    void leave(dx::pattern::LookupField* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field->edit(), &out);
    }
    void key(QWidget* target, int k) { QTest::keyClick(target, Qt::Key(k)); }
    // Hidden buttons count as not enabled, and the close button is left out. The names are sorted
    // because the tests compare which buttons are on, not their order on the toolbar.
    QStringList enabledButtons() const {
        QStringList on;
        for (QToolButton* b : screen->ToolBar1->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && b != screen->btn_close) on << b->objectName();
        on.sort();
        return on;
    }
    // Runs the statement of a lookup request. Parameter names and values are two token lists
    // matched by position, counted from 1. The wanted fields of the first row are joined with ^,
    // so two fields give "first^second"; no row gives an empty string.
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

    dx::TDMF dm;
    dx::TCommon common;
    Probe* screen = nullptr;
    QStringList said;
    int working = 0; // shown minus hidden
    QList<dx::pattern::FindRequest> lookups;
};

// ---- mode x result x rights ----------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    bool print, loc, ledger;
    bool printRightMissing;
    int search;  // 0 none, 1 with rows, 2 empty
    bool inGrid; // the focus ends in the grid (else in the criteria)
    const char* enabled;
};

class ButtonTest : public FrameTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, ModeResultAndRightsGiveTheButtons) {
    const ButtonCase& c = GetParam();
    open(true, c.print, c.loc, c.ledger);
    choose(QStringLiteral("001003"), QStringLiteral("푸른솔출판사"));
    // The missing right is marked on the print button itself, before the search, so it is in place
    // when the buttons are next worked out. On the ledger toolbar it takes preview and PDF away as
    // well.
    if (c.printRightMissing) dx::pattern::SetTag(screen->btn_print, dx::kMissingRightTag);
    // Search values 0 and 2 both turn the rows off, but with 0 no search is run, so the setting
    // has no effect.
    screen->rows = c.search == 1;
    if (c.search) screen->Search();
    // Comes last because the focus decides the final state: the same result with rows gives four
    // buttons from the grid and only btn_open from the criteria.
    if (c.inGrid)
        screen->grid()->setFocus();
    else
        screen->edt_filter->setFocus();
    QStringList expected = QString::fromLatin1(c.enabled).split(u' ', Qt::SkipEmptyParts);
    expected.sort();
    EXPECT_EQ(enabledButtons(), expected);
    // The counter goes up when the pop-up is shown and down when it is hidden, so zero means the
    // calls came in pairs.
    EXPECT_EQ(working, 0) << "the working pop-up closed after every search";
}

// Values follow the fields of ButtonCase: print, loc, ledger, missing right, search, grid focus.
// Neighbouring cases often differ in a single one, so a failure points to its cause. The first
// field becomes the test's name and so may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Frame, ButtonTest,
    ::testing::Values(
        ButtonCase{"CriteriaBeforeSearch", true, true, false, false, 0, false, "btn_open"},
        ButtonCase{"GridBeforeSearchKeepsCriteriaButtons", true, true, false, false, 0, true, "btn_open"},
        ButtonCase{"BrowsingRows", true, true, false, false, 1, true, "btn_open btn_excel btn_print btn_loc"},
        ButtonCase{"BrowsingEmptyResult", true, true, false, false, 2, true, "btn_open"},
        ButtonCase{"BackInTheCriteria", true, true, false, false, 1, false, "btn_open"},
        ButtonCase{"PrintRightMissingLeavesExcel", true, true, false, true, 1, true, "btn_open btn_excel btn_loc"},
        ButtonCase{"LedgerRows", false, false, true, false, 1, true, "btn_open btn_excel btn_print btn_preview btn_pdf"},
        ButtonCase{"LedgerPrintRightMissing", false, false, true, true, 1, true, "btn_open btn_excel"},
        ButtonCase{"LedgerEmptyResult", false, false, true, false, 2, true, "btn_open"},
        ButtonCase{"NoPrintNoLocation", false, false, false, false, 1, true, "btn_open btn_excel"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- lookup edits --------------------------------------------------------------------------------

TEST_F(FrameTest, TypedPublisherNameResolvesExactlyAndClearsOtherwise) {
    open(true);
    type(screen->edt_pub_name, QStringLiteral("푸른솔출판사"));
    leave(screen->edt_pub_name);
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("001003"));
    EXPECT_EQ(screen->edt_pub_name->text(), QStringLiteral("푸른솔출판사"));

    // The code 001003 is still in the field from the first half, so the empty code afterwards
    // shows that it was dropped and not merely never set. A part of a name is not accepted on
    // leaving.
    type(screen->edt_pub_name, QStringLiteral("푸른"));
    leave(screen->edt_pub_name);
    EXPECT_TRUE(screen->v_pub_code().isEmpty());
    EXPECT_TRUE(screen->edt_pub_name->text().isEmpty());
    EXPECT_TRUE(lookups.isEmpty()) << "leaving the edit opens no lookup";
}

TEST_F(FrameTest, F1WithAPartialNameOpensTheLookupFilteredAndTakesASingleMatch) {
    open(true);
    type(screen->edt_pub_name, QStringLiteral("푸른솔"));
    key(screen->edt_pub_name->edit(), Qt::Key_F1);
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups[0].fcId, QStringLiteral("PUB_CODE"));
    // The typed part travels to the lookup as the second parameter value. The single match then
    // replaces it with the full name and its code.
    EXPECT_EQ(dx::GetToken(lookups[0].paramValues, 2), QStringLiteral("푸른솔"));
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("001003"));
    EXPECT_EQ(screen->edt_pub_name->text(), QStringLiteral("푸른솔출판사"));
}

TEST_F(FrameTest, EnterInAnUnresolvedPublisherEditSearchesWithTheResolvedCode) {
    open(true);
    // A valid code of another publisher is in place first. If Enter searched before resolving the
    // new name, 001002 would be sent.
    choose(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    type(screen->edt_pub_name, QStringLiteral("푸른솔출판사"));
    key(screen->edt_pub_name->edit(), Qt::Key_Return);
    ASSERT_EQ(screen->searches, 1);
    EXPECT_EQ(screen->last.param(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("001003"));
    // Checks the returned row as well as the request, so both ends of the search agree on the
    // publisher.
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("001003"));
}

TEST_F(FrameTest, SearchResolvesEveryPendingLookupEditFirst) {
    open(true);
    choose(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
    // Gives the edit a code that belongs to the old text. It must be gone afterwards, or the
    // search would run for a partner whose name is no longer shown.
    screen->edt_cust_name->setCodeAndText(QStringLiteral("00020001"), QStringLiteral("x"));
    // A partner name changed and not confirmed: Enter from another criterion resolves it (here
    // to nothing, the name being a part) before the search runs.
    screen->edt_cust_name->edit()->setText(QStringLiteral("서점"));
    // This test never puts the focus in the partner edit, so no focus-out can resolve it; the
    // search has to.
    screen->edt_filter->setFocus();
    key(screen->edt_filter, Qt::Key_Return);
    EXPECT_EQ(screen->searches, 1);
    EXPECT_TRUE(screen->edt_cust_name->code().isEmpty());
    EXPECT_TRUE(screen->edt_cust_name->text().isEmpty());
}

// ---- keys ----------------------------------------------------------------------------------------

TEST_F(FrameTest, BackspaceEscapeAndF8WhileBrowsing) {
    open(true, true, true, true);
    choose(QStringLiteral("001003"), QStringLiteral("푸른솔출판사"));
    screen->Search();
    // Mode 10 is browsing the rows and 1000 is being in the criteria. The keys below mean
    // something else in the criteria, so the test stops here if the search did not lead to the
    // grid.
    ASSERT_EQ(screen->mode(), 10);
    key(screen->grid(), Qt::Key_Backspace);
    EXPECT_EQ(screen->locClicks, 1);
    key(screen->grid(), Qt::Key_F8);
    EXPECT_EQ(screen->previews, 1);
    key(screen->grid(), Qt::Key_Return);
    EXPECT_EQ(screen->searches, 1) << "Enter in the grid does nothing";
    // Kept until the other grid keys have been tried, because it leaves browsing.
    key(screen->grid(), Qt::Key_Escape);
    EXPECT_EQ(screen->mode(), 1000);
    EXPECT_EQ(screen->focusWidget(), screen->edt_filter);
    // Criteria fields keep their Backspace.
    screen->edt_filter->setText(QStringLiteral("ab"));
    screen->edt_filter->setCursorPosition(2);
    // Here Backspace deletes a character, and the location count stays at the 1 from the grid.
    key(screen->edt_filter, Qt::Key_Backspace);
    EXPECT_EQ(screen->edt_filter->text(), QStringLiteral("a"));
    EXPECT_EQ(screen->locClicks, 1);
}

TEST_F(FrameTest, EmptyResultOpensNothingFromTheKeys) {
    open(true, true, true);
    choose(QStringLiteral("001003"), QStringLiteral("푸른솔출판사"));
    // The location and print buttons exist on this screen, so it is the empty result that has to
    // silence the keys, not a missing button.
    screen->rows = false;
    screen->Search();
    key(screen->grid(), Qt::Key_Backspace);
    key(screen->grid(), Qt::Key_F7);
    key(screen->grid(), Qt::Key_F9);
    EXPECT_EQ(screen->locClicks, 0);
    // Messages and questions are both recorded in this list, so it being empty rules out either.
    EXPECT_TRUE(said.isEmpty()) << "no Excel question";
}

// ---- a publisher's user ------------------------------------------------------------------------

TEST_F(FrameTest, PublisherUserHasNoPanelAndOnlyItsOwnRows) {
    open(false);
    EXPECT_TRUE(screen->pn_pub_name->isHidden());
    // No publisher was chosen: the code comes from the login.
    EXPECT_EQ(screen->v_pub_code(), QStringLiteral("001002"));
    screen->Search();
    // Without rows here, the empty result at the end would prove nothing.
    ASSERT_GT(screen->qr_main01().recordCount(), 0);
    EXPECT_EQ(screen->last.param(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("001002"));
    // The same statement sent with another publisher's code finds nothing: the rows are refused
    // by the database, not by the screen.
    dx::mw::SqlRequest other = screen->last;
    other.bind(QStringLiteral("PUB_CODE"), QStringLiteral("001003"));
    screen->qr_main01().open(other);
    EXPECT_EQ(screen->qr_main01().recordCount(), 0);
}

TEST_F(FrameTest, ServerDateIsTheServersDay) {
    open(true);
    // Works on the connection that open() has just logged in, so it can't come earlier.
    ASSERT_TRUE(dxtest::OtherDayServerClock(dm.Request1));
    // The expected day is asked of the database itself and not taken from the workstation.
    const QString today = dx::pattern::PatternServices().getSqlValue(
        dx::mw::SqlRequest(QStringLiteral("SELECT to_char(current_date, 'YYYYMMDD')")));
    EXPECT_EQ(Probe::Today().toString(QStringLiteral("yyyyMMdd")), today);
}

TEST_F(FrameTest, TheBuilderLaysOutItsCriteriaInOrderPresetFromTheServersDay) {
    login(true);
    // The server's day in another month and year than the workstation's: a preset made from the
    // workstation's day fails here whatever the hour and the day.
    QDate today;
    // Also fills in today, the server's day, from which every expected date below is derived.
    ASSERT_TRUE(dxtest::OtherMonthServerClock(dm, today));
    const QStringList expected{QStringLiteral("조회기간"), QStringLiteral("어제"),   QStringLiteral("조회일자"),
                               QStringLiteral("조회년월"), QStringLiteral("창고구분"), QStringLiteral("창고"),
                               QStringLiteral("거래처명"), QStringLiteral("거래처"),  QStringLiteral("도서명")};
    // The captions, presets and names must be the same in both layouts; only the arrangement
    // differs.
    for (const bool inRow : {false, true}) {
        SCOPED_TRACE(inRow ? "in the row" : "boxed");
        Built built(inRow);
        EXPECT_EQ(built.captions(), expected);
        EXPECT_EQ(built.ServerToday(), today);
        // For a server day of 15 March the period runs from 1 to 15 March, both ends of the second
        // period and the single day are 14 March, and the month is February. On the first of a
        // month the day before falls in the previous month, and in January the month goes back to
        // December of the year before.
        EXPECT_EQ(built.period.from->date(), QDate(today.year(), today.month(), 1));
        EXPECT_EQ(built.period.to->date(), today);
        EXPECT_EQ(built.yesterday.from->date(), today.addDays(-1));
        EXPECT_EQ(built.yesterday.to->date(), today.addDays(-1));
        EXPECT_EQ(built.day->date(), today.addDays(-1));
        EXPECT_EQ(built.month->text(), today.addMonths(-1).toString(QStringLiteral("yyyyMM")));
        EXPECT_EQ(built.period.from->objectName(), QStringLiteral("dtm_fdate"));
        EXPECT_EQ(built.period.to->objectName(), QStringLiteral("dtm_tdate"));
        // "전체" (every class, an empty value) first, or the classes alone.
        ASSERT_GT(built.classes->count(), 0);
        EXPECT_EQ(built.withAll->count(), built.classes->count() + 1);
        EXPECT_EQ(built.withAll->itemText(0), dx::inquiry::texts::all);
        EXPECT_EQ(dx::inquiry::WarehouseValue(built.withAll), QString());
        // The list without the extra entry starts on its first class, which is the second entry of
        // the other list.
        EXPECT_EQ(built.classes->currentData(), built.withAll->itemData(1));
        EXPECT_EQ(built.books->publisher(), built.v_pub_code());
    }
}

TEST_F(FrameTest, TheBuildersLookupIsResolvedBeforeASearch) {
    // Logs in without open(), since this test builds its own screen and the fixture's stays null.
    login(true);
    const auto built = std::make_unique<Built>(false);
    int resolved = 0;
    // Resolving by code gives nothing and only resolving by name is counted, so C1 can come from
    // the name alone.
    built->lookup->setResolvers([](const QString&) { return QString(); },
                                [&resolved](const QString& name) {
                                    ++resolved;
                                    return name == u"서점" ? QStringLiteral("C1") : QString();
                                });
    common.SetDefaultStyle(built.get());
    built->show();
    // A name typed and not confirmed.
    built->lookup->edit()->setText(QStringLiteral("서점"));
    // Marks the text as pending, the state a search must settle first. The lookup came from
    // AddLookupField with no separate AddLookup call, so this also shows that the builder enters
    // its own field for resolving.
    built->lookup->setValidated(false);
    built->Search();
    // Exactly one call: the name is resolved and not asked for a second time during the same
    // search.
    EXPECT_EQ(resolved, 1);
    EXPECT_EQ(built->lookup->code(), QStringLiteral("C1"));
}

} // namespace
