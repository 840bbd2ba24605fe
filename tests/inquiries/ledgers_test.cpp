// The partner ledger screen against this program's copy of the test database, offscreen: the
// search's refusal without a partner, the summary panel, a note added outside the period (the
// period widens and the cursor lands on it) and the notes screen's delete right deciding the cancel.
#include "bases/pattern/wiring.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "inquiries/ledgers.h"
#include "inquiries/ledgerscreens.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace dx;
namespace lt = dx::ledgers::texts;

namespace {

QString qv(const std::string& sql) {
    return QString::fromStdString(dxtest::superValue(sql));
}

class Ledger : public ::testing::Test {
protected:
    void SetUp() override {
        CommonObj = &common;
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said << r.message;
            return PopupAnswer{mrOk, {}};
        });
        dm.Request1.connect(dxtest::superParams());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        DMF = &dm;
        LoginUserId = QStringLiteral("VT0001");
        LoginAuthGub = QStringLiteral("01");
        LoginGrpCode = QStringLiteral("001");
        LoginDistYn = QStringLiteral("Y");
        // The notes' dialog as the ledger opens it: here it saves a note dated 2041-02-03.
        RegisterDialogClass(QStringLiteral("TPBP0181F"), [](QWidget*, const QString&) {
            dxtest::superExec("INSERT INTO ar_con_trx (pub_code, cont_date, cont_num, cust_code, cont_gb, comments)"
                              " VALUES ('001004', '20410203', '0001', '00040001', '1', '기간밖 메모')");
            ShareKey = QStringLiteral("20410203^0001^장부대조^기간밖 메모");
            return int(mrOk);
        });
        screen = new TPCP0010F;
        CommonObj->SetDefaultStyle(screen);
        screen->resize(1200, 700);
        screen->show();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->edt_pub_name->setCodeAndText(QStringLiteral("001004"), qv("SELECT pub_name FROM dx_pub_mst WHERE pub_code = '001004'"));
        screen->edt_pub_name->setValidated(true);
    }
    void TearDown() override {
        delete screen;
        SetPopupResponder(previous);
        pattern::InstallPatternServices();
        DMF = nullptr;
        CommonObj = nullptr;
        ClearSession();
        dxtest::superExec("DELETE FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203';"
                          "UPDATE dx_role_user SET resp_delete = 'Y' WHERE emp_no = '01'"
                          " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    }
    void search() {
        screen->Search();
        QApplication::processEvents();
    }

    TDMF dm;
    TCommon common;
    TPCP0010F* screen = nullptr;
    QStringList said;
    PopupResponder previous;
};

TEST_F(Ledger, RefusesWithoutAPartnerAndSumsTheResult) {
    search();
    EXPECT_EQ(said, QStringList{lt::choosePartner});
    screen->edt_cust_name->setCodeAndText(QStringLiteral("00040001"), qv("SELECT cust_name FROM dx_cust_mst WHERE pub_code = '001004' AND cust_code = '00040001'"));
    screen->edt_cust_name->setValidated(true);
    screen->dtm_fdate->setDate(QDate(2000, 1, 1));
    screen->dtm_tdate->setDate(QDate(2099, 12, 31));
    search();
    const ledgers::Summary s = screen->summary();
    EXPECT_EQ(s.gm(), qv("SELECT curr_left FROM pkg_balance.fun_balance('001004', '21000101', '00040001')").toDouble());
    EXPECT_EQ(screen->edt_gm_Jan->text(), QLocale(QLocale::English).toString(s.gm(), 'f', 0));
}

TEST_F(Ledger, ANoteOutsideThePeriodWidensItAndTheDeleteRightDecidesTheCancel) {
    screen->edt_cust_name->setCodeAndText(QStringLiteral("00040001"), QStringLiteral("x"));
    screen->edt_cust_name->setValidated(true);
    screen->dtm_fdate->setDate(QDate(2041, 1, 1));
    screen->dtm_tdate->setDate(QDate(2041, 1, 31));
    search();
    ASSERT_TRUE(screen->browsing());
    EXPECT_TRUE(screen->InsertNote());
    EXPECT_EQ(screen->dtm_tdate->date(), QDate(2041, 2, 3));
    EXPECT_EQ(screen->qr_main01().value(QStringLiteral("GUBN_IDX")).toString(), QStringLiteral("41"));

    dxtest::superExec("UPDATE dx_role_user SET resp_delete = 'N' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    EXPECT_FALSE(screen->CancelNote());
    EXPECT_EQ(qv("SELECT cancel_yn FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203'"), QStringLiteral("N"));
    dxtest::superExec("UPDATE dx_role_user SET resp_delete = 'Y' WHERE emp_no = '01'"
                      " AND menu_tag = (SELECT menu_tag FROM dx_menu_mst WHERE menu_class = 'PBP0180F')");
    const int rows = screen->qr_main01().recordCount();
    EXPECT_TRUE(screen->CancelNote());
    EXPECT_EQ(qv("SELECT cancel_yn FROM ar_con_trx WHERE pub_code = '001004' AND cont_date = '20410203'"), QStringLiteral("Y"));
    EXPECT_EQ(screen->qr_main01().recordCount(), rows - 1);
}

} // namespace
