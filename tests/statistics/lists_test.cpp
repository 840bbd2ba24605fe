// The single-grid statistics: the period sales lines (the publisher column, the refused negative
// quantity, books picked without a publisher), every document list opening under its form code,
// the changed-lines list swapping its columns with its choice, the sales of one book by partner
// (its lookup, the refused search without a book, the total rows), and the outbound ranking's
// refusals and footer.
#include "fixture.h"

#include "bases/inquiryframe/bookselection.h"
#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/registry.h"
#include "platform/grid/gridview.h"
#include "statistics/doclistscreens.h"
#include "statistics/partnersalesscreen.h"
#include "statistics/rankingscreen.h"
#include "statistics/salesscreen.h"
#include "statistics/statistics.h"
#include "statistics/statisticstexts.h"
#include "support/criteriaorder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>
#include <utility>

namespace {

namespace t = dx::statistics::texts;

// Both ends span the month sfx::sale dates its slips in, so whatever period a screen opens with,
// every slip of the test falls inside the search.
void january(QDateEdit* from, QDateEdit* to) {
    from->setDate(QDate(2037, 1, 1));
    to->setDate(QDate(2037, 1, 31));
}

using SalesLines = sfx::StatsTest<dx::TPCP0070F>;

TEST_F(SalesLines, TheBooksComeLastAmongTheCriteria) {
    openScreen();
    EXPECT_TRUE(dxtest::InOrder(screen, {screen->edt_bar_code, screen->dtm_fdate, screen->dtm_tdate, screen->edt_cust_name,
                                         screen->cmb_loc_gu, screen->cmb_chk, screen->edt_qty, screen->books}));
}

// The same slip is searched twice: first with no publisher chosen, when rows of several publishers
// may be mixed and the name tells them apart, then for 001002 alone, when the column would repeat
// one name.
TEST_F(SalesLines, ThePublisherColumnShowsForTheWholeGroupOnly) {
    sfx::partners(1);
    sfx::book(1, "통계 책");
    sfx::sale(1, 3, 1, 5, 1);
    openScreen();
    // These two choices are only checked, never set, so both searches below run with the values
    // the screen opens with.
    EXPECT_EQ(screen->cmb_chk->currentText(), QStringLiteral(">"));
    EXPECT_EQ(screen->cmb_loc_gu->currentData().toString(), QStringLiteral("1"));
    january(screen->dtm_fdate, screen->dtm_tdate);
    screen->Search();
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("PUB_NAME")));
    // Only the title's presence is tested here, since a search over the group may return other
    // publishers' lines too. After the publisher is chosen the quantities must be exactly the one
    // slip of 3.
    EXPECT_TRUE(column("BOOK_NAME").contains(QStringLiteral("통계 책")));
    choosePublisher("001002", "한빛나래출판");
    screen->Search();
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("PUB_NAME")));
    EXPECT_EQ(column("QTY"), QStringList{QStringLiteral("3")});
}

// The user is switched before the screen is built, and the column is checked before any search, so
// hiding it belongs to opening the screen. The quantity of -1 must stop Search() before the query
// opens, which isOpen() shows.
TEST_F(SalesLines, APublishersUserNeverSeesThePublisherColumnAndANegativeQuantityIsRefused) {
    login(false);
    openScreen();
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("PUB_NAME")));
    screen->edt_qty->setValue(-1);
    screen->Search();
    EXPECT_TRUE(said.contains(t::checkQty));
    EXPECT_FALSE(screen->qr_main01().isOpen());
}

// Only the requests are built, nothing runs on the database. Without a publisher both the
// parameter and its placeholder must be gone, as a placeholder left in the text would have no
// value. The typed "통 계" is bound as "통계", its inner blank removed.
TEST(BookCandidates, WithoutAPublisherEveryBookOfTheGroupIsOffered) {
    const dx::mw::SqlRequest any = dx::inquiry::BookCandidatesSql(QString(), QStringLiteral("통 계"));
    EXPECT_FALSE(any.hasParam(QStringLiteral("PUB_CODE")));
    EXPECT_FALSE(any.text().contains(QStringLiteral(":PUB_CODE")));
    EXPECT_EQ(any.param(QStringLiteral("BOOK_NAME")).toString(), QStringLiteral("통계"));
    const dx::mw::SqlRequest one = dx::inquiry::BookCandidatesSql(QStringLiteral("001002"), QStringLiteral("x"));
    EXPECT_EQ(one.param(QStringLiteral("PUB_CODE")).toString(), QStringLiteral("001002"));
}

// The changed-lines list as the menu opens it.
struct LineChangesScreen : dx::statistics::TDocListScreen {
    // The pointer from FindDocListForm is dereferenced at once, so the code has to be one it
    // knows; for a code outside its lists it returns null, as the next test checks with TPCP0170F.
    LineChangesScreen() : TDocListScreen(*dx::statistics::FindDocListForm(u"TPCP0160F")) {}
};

using LineChanges = sfx::StatsTest<LineChangesScreen>;

TEST_F(LineChanges, EveryDocumentListOpensUnderItsFormCodeWithItsCaption) {
    const std::pair<const char*, QString> lists[] = {
        {"TPCP0090F", t::periodReturnsCaption},   {"TPCP0110F", t::periodInboundCaption},
        {"TPCP0160F", t::lineChangesCaption},     {"TPCP0180F", t::noOrdersCaption},
        {"TPCP0250F", t::periodRecyclingCaption}, {"TPCP0310F", t::periodWrappingCaption}};
    for (const auto& [code, caption] : lists) {
        // One class serves all six codes and differs by its form, so the cast to TDocListScreen is
        // part of the check. ASSERT ends the test on a failed cast because the lines after it use
        // the pointer.
        const std::unique_ptr<QWidget> w(dx::CreateScreen(QString::fromLatin1(code)));
        const auto* s = qobject_cast<const dx::statistics::TDocListScreen*>(w.get());
        ASSERT_NE(s, nullptr) << code;
        EXPECT_STREQ(s->form().formCode, code);
        EXPECT_EQ(s->windowTitle(), caption) << code;
    }
    EXPECT_EQ(dx::statistics::FindDocListForm(u"TPCP0170F"), nullptr) << "a code of another screen";
}

// Index 0 of cmb_gub lists deleted lines with CANCEL_REASON, index 1 changed lines with R_QTY. The
// first half changes the choice before any search; the second half does it after one and relies on
// the screen searching by itself.
TEST_F(LineChanges, TheChoiceSwapsTheColumnsAndSearchesAgainOnceSearched) {
    openScreen();
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("CANCEL_REASON")));
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("R_QTY")));
    screen->cmb_gub->setCurrentIndex(1);
    EXPECT_FALSE(screen->searched()) << "before a search the choice only swaps the columns";
    EXPECT_FALSE(screen->ColumnVisible(QStringLiteral("CANCEL_REASON")));
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("R_QTY")));

    // A line changed and then deleted: listed as deleted only.
    sfx::partners(1);
    sfx::book(1, "통계 책");
    sfx::sale(1, 3, 1, 5, 1);
    qfx::sx("INSERT INTO dx_trx_dtl_delete (header_id, pub_code, trx_date, trx_num, line_num, good_code, price, qty,"
            " out_rate, amt, seq_gub) VALUES ('CH20370105001002' || '0001', '001002', '20370105', '0001', '0001', '" +
            sfx::code(1) + "', 10000, 2, 60, 12000, 'U'), ('CH20370105001002' || '0001', '001002', '20370105', '0001',"
            " '0001', '" + sfx::code(1) + "', 10000, 3, 60, 18000, 'D')");
    // The log rows carry no reason, so the 파손 expected below comes from this slip line. Its
    // cancel_yn also keeps the 'U' row out of the changed lines, where the search finds 0 records.
    qfx::sx("UPDATE dx_trx_dtl SET cancel_yn = 'Y', cancel_reason = '파손' WHERE trx_date = '20370105'");
    screen->dtm_fdate->setDate(QDate(2037, 1, 5));
    screen->dtm_tdate->setDate(QDate(2037, 1, 5));
    screen->Search();
    EXPECT_EQ(screen->qr_main01().recordCount(), 0) << "the changed line is no longer live";
    // No Search() follows: the screen has searched once, so the change of choice must reload the
    // rows. The 3 copies are those of the 'D' row, not the 2 of the 'U' row.
    screen->cmb_gub->setCurrentIndex(0);
    EXPECT_EQ(column("CANCEL_REASON"), QStringList{QStringLiteral("파손")});
    EXPECT_EQ(column("QTY"), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(screen->ColumnVisible(QStringLiteral("CANCEL_REASON")));
}

using PartnerSales = sfx::StatsTest<dx::TPCP0280F>;

TEST_F(PartnerSales, TheBookComesAfterThePeriodAndTheWarehouse) {
    openScreen();
    EXPECT_TRUE(dxtest::InOrder(screen, {screen->dtm_fdate, screen->dtm_tdate, screen->cmb_loc_gu, screen->edt_book_name}));
}

// The first openLookup() has no publisher and must end in a message without a find request; the
// second leaves exactly one request in lookups.
TEST_F(PartnerSales, TheLookupNeedsAPublisherAndFindsATitleTypedWithBlanks) {
    sfx::book(1, "통계시험 바다의 노래");
    openScreen();
    screen->edt_book_name->openLookup();
    EXPECT_TRUE(said.contains(dx::inquiry::texts::choosePublisherBang));
    EXPECT_TRUE(lookups.isEmpty());
    choosePublisher("001002", "한빛나래출판");
    // The blanks differ from the stored title's at the start, inside and at the end; both come to
    // 통계시험바다의노래 once blanks are dropped.
    screen->edt_book_name->setText(QStringLiteral(" 통계 시험 바다 의 노래 "));
    screen->edt_book_name->openLookup();
    ASSERT_EQ(lookups.size(), 1);
    const dx::pattern::FindRequest& r = lookups[0];
    EXPECT_EQ(r.fcId, QStringLiteral("GOOD_MST_VIEW"));
    // The captured request is run here to prove that it finds the book. Names and values are
    // parallel token lists counted from 1, so token i of one belongs to token i of the other.
    dx::mw::SqlRequest q(r.sql);
    for (int i = 1; i <= r.paramCount; ++i)
        q.bind(dx::GetToken(r.paramNames, i), dx::GetToken(r.paramValues, i));
    EXPECT_EQ(dx::pattern::PatternServices().getSqlValue(q), QString::fromStdString(sfx::code(1)));
}

// Partner 1 gets 3 and 2 copies, partner 2 gets 4, so the rows must read 3, 2, subtotal 5, then 4,
// subtotal 4, and the grand total 9. The first Search() comes before a book is set and must put
// the focus on the book field.
TEST_F(PartnerSales, NoBookIsRefusedAndTheTotalRowsCloseEachPartner) {
    sfx::partners(2);
    sfx::book(1, "통계 책");
    sfx::sale(1, 3, 1, 5, 1);
    sfx::sale(1, 2, 1, 6, 2);
    sfx::sale(1, 4, 2, 6, 3);
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    screen->Search();
    EXPECT_TRUE(said.contains(t::chooseBook));
    EXPECT_TRUE(screen->edt_book_name->edit()->hasFocus());
    // Stands in for a pick from the lookup: code and title are set together, then the field is
    // marked as validated.
    screen->edt_book_name->setCodeAndText(QString::fromStdString(sfx::code(1)), QStringLiteral("통계 책"));
    screen->edt_book_name->setValidated(true);
    january(screen->dtm_fdate, screen->dtm_tdate);
    screen->Search();
    EXPECT_EQ(column("DTRX_DATE"), (QStringList{QStringLiteral("2037.01.05"), QStringLiteral("2037.01.06"), t::subtotal,
                                                QStringLiteral("2037.01.06"), t::subtotal, t::grandTotal}));
    // The partner's code stands on the first row of its block only; further slips and the total
    // rows leave it blank.
    EXPECT_EQ(column("DCUST_CODE"), (QStringList{QString::fromStdString(sfx::partner(1)), QString(), QString(),
                                                 QString::fromStdString(sfx::partner(2)), QString(), QString()}));
    EXPECT_EQ(column("TQTY"), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"),
                                           QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("9")}));
    qfx::shoot(screen, "partnersales.png");
}

using Ranking = sfx::StatsTest<dx::TPCP0150F>;

// Book n sells n copies on slip number n, so the twelve quantities all differ and the ranking has
// no ties. Together they make 1 + 2 + ... + 12 = 78 copies.
TEST_F(Ranking, RefusesARankOfZeroAndFootsTheTopRowsAgainstTheRest) {
    sfx::partners(1);
    for (int n = 1; n <= 12; ++n) {
        sfx::book(n, "순위 책 " + std::to_string(n));
        sfx::sale(n, n, 1, 5, n);
    }
    openScreen();
    choosePublisher("001002", "한빛나래출판");
    screen->edt_sunbun->setValue(0);
    screen->Search();
    EXPECT_TRUE(said.contains(t::checkRank));
    EXPECT_TRUE(screen->edt_sunbun->hasFocus());
    EXPECT_FALSE(screen->qr_main01().isOpen());
    screen->edt_sunbun->setValue(3);
    january(screen->dtm_fdate, screen->dtm_tdate);
    screen->Search();
    // The top three are 12 + 11 + 10 = 33 copies, which leaves 78 - 33 = 45 for the others. The
    // shares are 33/78 = 42.308 and 45/78 = 57.692 percent.
    EXPECT_EQ(column("MC_QTY"), (QStringList{QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("10")}));
    const dx::statistics::RankingFooter f = screen->Footer();
    EXPECT_EQ(f.shown[0], 33);
    EXPECT_EQ(f.others[0], 45);
    EXPECT_EQ(f.totals[0], 78);
    EXPECT_EQ(f.shownShare, QStringLiteral("42.308(%)"));
    EXPECT_EQ(f.othersShare, QStringLiteral("57.692(%)"));
    const int share = screen->gridView()->columnIndex(QStringLiteral("SALE_RATE"));
    EXPECT_EQ(screen->gridView()->footerText(share, 2).value_or(QString()), QStringLiteral("100(%)"));
    const int qty = screen->gridView()->columnIndex(QStringLiteral("MC_QTY"));
    EXPECT_EQ(screen->gridView()->footerText(qty, 1).value_or(QString()), QStringLiteral("45"));
    qfx::shoot(screen, "ranking.png");
}

} // namespace
