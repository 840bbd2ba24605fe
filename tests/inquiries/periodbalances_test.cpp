// The period balances per partner and per group offscreen against this program's copy of the test
// database: the search refused without a publisher, the trimmed name filter, a partner with only a
// brought-forward balance (기초 = 기말, hidden by "거래있는 거래처만 조회"), the footers' count and sums
// keeping 기말 = 이월 + 매출 + 조정 - 반품 - 수금, and the group's row summing its partners.
#include "fixture.h"
#include "inquiries/periodbalancescreens.h"
#include "platform/grid/gridview.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

// The replica role keeps ordinary triggers and foreign key checks from firing, so finished headers
// can be written with their totals and no detail lines. The last statement puts the role back to
// origin; without it, later statements of the same session would run unchecked too.
void fixture() {
    qfx::sx("SET session_replication_role = replica;"
            "INSERT INTO dx_etc_mst (pub_code, type_code, etc_code, etc_name, use_yn)"
            " VALUES ('001004', 'CUST_GRP', 'LPG8', '기간시험그룹', 'Y');"
            "INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, tel_num1, cust_grp) VALUES"
            " ('001004', 'LPB00001', '기간시험서점A', '02-1', 'LPG8'), ('001004', 'LPB00002', '기간시험서점B', '02-2', 'LPG8');"
            // A: a collection before the period only. B: a sale, a return, a collection and an adjustment in it.
            "INSERT INTO ar_coll_tbl (pub_code, coll_date, coll_num, cust_code, coll_amt, cancel_yn) VALUES"
            " ('001004', '20430115', '0001', 'LPB00001', 3000, 'N'), ('001004', '20430220', '0001', 'LPB00002', 700, 'N');"
            "INSERT INTO ar_pay_ctrl (pub_code, ctrl_date, ctrl_num, cust_code, ctrl_gb, ctrl_amt, cancel_yn) VALUES"
            " ('001004', '20430221', '0001', 'LPB00002', '3', -200, 'N');"
            "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, tot_qty, tot_amt, comp_yn, cancel_yn)"
            " VALUES ('CH20430210001004001', '001004', '20430210', '0001', 'LPB00002', '1', 5, 5000, 'Y', 'N');"
            "INSERT INTO dx_ret_hdr (header_id, pub_code, ret_date, ret_num, cust_code, in_gb, tot_qty, tot_amt, comp_yn, cancel_yn)"
            " VALUES ('BP20430212001004001', '001004', '20430212', '0001', 'LPB00002', '1', 1, 1000, 'Y', 'N');"
            "SET session_replication_role = origin");
}

// Partners and documents are deleted by the LPB prefix, so one added to fixture() needs a customer
// code starting with LPB or it stays in the database. The group goes by its exact code.
void removeFixture() {
    qfx::sx("SET session_replication_role = replica;"
            "DELETE FROM ar_coll_tbl WHERE cust_code LIKE 'LPB%'; DELETE FROM ar_pay_ctrl WHERE cust_code LIKE 'LPB%';"
            "DELETE FROM dx_trx_hdr WHERE cust_code LIKE 'LPB%'; DELETE FROM dx_ret_hdr WHERE cust_code LIKE 'LPB%';"
            "DELETE FROM dx_cust_mst WHERE cust_code LIKE 'LPB%';"
            "DELETE FROM dx_etc_mst WHERE pub_code = '001004' AND etc_code = 'LPG8';"
            "SET session_replication_role = origin");
}

template <class S>
class Balances : public qfx::ScreenTest<S> {
protected:
    void SetUp() override {
        qfx::ScreenTest<S>::SetUp();
        // Clears what an interrupted run may have left behind; such rows would collide with the
        // inserts or count twice in the sums.
        removeFixture();
        fixture();
    }
    void TearDown() override {
        qfx::ScreenTest<S>::TearDown();
        removeFixture();
    }
    void search(const char* name) {
        // A's collection of 2043-01-15 lies before this fixed February period and B's four
        // documents lie inside it; the expected figures rest on that split.
        this->screen->dtm_fdate->setDate(QDate(2043, 2, 1));
        this->screen->dtm_tdate->setDate(QDate(2043, 2, 28));
        this->screen->edt_name->setText(QString::fromUtf8(name));
        this->screen->Search();
        QApplication::processEvents();
    }
    // The row of a code as "iw mc bi sun sg ct jan".
    QString figures(const char* codeField, const char* code) {
        auto& d = this->screen->qr_main01();
        for (int r = 0; r < d.recordCount(); ++r) {
            // The walk moves the dataset's current row and a match leaves it there: the group test
            // reads GRP_NAME from that row afterwards.
            d.setCurrentRow(r);
            if (d.value(QString::fromLatin1(codeField)).toString() != QLatin1String(code)) continue;
            QStringList out;
            for (const char* f : {"IW_AMT", "MC_AMT", "BI_AMT", "SUN_AMT", "SG_AMT", "CT_AMT", "JAN_AMT"})
                out << QString::number(d.value(QString::fromLatin1(f)).toDouble());
            return out.join(u' ');
        }
        // A code that is not listed gives a text no row can produce, so the comparison fails with
        // a readable reason.
        return QStringLiteral("<none>");
    }
    QString footer(const char* field) {
        dx::grid::GridView* v = this->screen->gridView();
        return v->footerText(v->columnIndex(QString::fromLatin1(field)), 0).value_or(QStringLiteral("<none>"));
    }
};

using PartnerBalances = Balances<dx::TPCP0060F>;
using GroupBalances = Balances<dx::TPCP0240F>;

TEST_F(PartnerBalances, FiltersByTrimmedNameAndOnlyMovedPartnersOnRequest) {
    openScreen();
    search("기간시험");
    EXPECT_EQ(said, QStringList{QStringLiteral(" 출판사를 선택하세요.!!")});
    EXPECT_FALSE(screen->qr_main01().isOpen());

    choosePublisher("001004", qfx::qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001004'").toUtf8().constData());
    search("  기간시험 ");
    ASSERT_EQ(screen->qr_main01().recordCount(), 2);
    // A collection lowers the balance, so 3000 collected before the period without a sale opens at
    // -3000, and with no movement in February it closes there too.
    EXPECT_EQ(figures("CUST_CODE", "LPB00001"), QStringLiteral("-3000 0 0 0 0 0 -3000")) << "brought forward only";
    // Net sales are 5000 - 1000 = 4000, and closing is 0 + 4000 - 200 - 700 = 3100. The adjustment
    // is stored as -200 and added with its sign.
    EXPECT_EQ(figures("CUST_CODE", "LPB00002"), QStringLiteral("0 5000 1000 4000 700 -200 3100"));
    EXPECT_EQ(footer("CUST_NAME"), QStringLiteral("[ 2 ] 건"));
    // The footers keep the row identity: -3,000 + 5,000 - 200 - 1,000 - 700 = 100.
    EXPECT_EQ(footer("IW_AMT"), QStringLiteral("-3,000"));
    EXPECT_EQ(footer("SUN_AMT"), QStringLiteral("4,000"));
    EXPECT_EQ(footer("JAN_AMT"), QStringLiteral("100"));

    // With the box ticked only B stays: A's balance is not zero, but nothing of A's moved within
    // February.
    screen->chk_sale->setChecked(true);
    search("기간시험");
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    EXPECT_EQ(figures("CUST_CODE", "LPB00002"), QStringLiteral("0 5000 1000 4000 700 -200 3100"));
}

TEST_F(GroupBalances, TheGroupSumsItsPartners) {
    openScreen();
    choosePublisher("001004", qfx::qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001004'").toUtf8().constData());
    search(" 기간시험그룹");
    ASSERT_EQ(screen->qr_main01().recordCount(), 1);
    // Each figure is the sum of A's and B's: opening -3000 + 0 = -3000, closing -3000 + 3100 =
    // 100, the same total the partner list has in its footer.
    EXPECT_EQ(figures("CUST_GRP", "LPG8"), QStringLiteral("-3000 5000 1000 4000 700 -200 100"));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("GRP_NAME")).toString(), QStringLiteral("기간시험그룹"));
}

} // namespace
