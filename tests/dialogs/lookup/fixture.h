/*
 * Sets up what a lookup dialog needs to run unattended. The tables and layouts are built once for
 * a whole suite, so the tests in it share the rows and must leave them as they are. Each test then
 * connects a data module of its own, publishes it as the global dx::DMF and swaps in a responder
 * that answers pop-ups with OK and notes their text in said. Tear-down undoes both globals before
 * the test object goes.
 */
#pragma once
// The lookup dialogs against this program's copy of the test database: a small item table, a
// stock table for the multi pick, their layouts in FIND_COLUMN, and a driver for the modal
// dialogs.
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "support/onmodal.h"
#include "support/testdb.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace lookuptest {

class LookupDb : public ::testing::Test {
protected:
    // The drops come first so that a run can start over tables left by an earlier one; from
    // find_column just the two layouts used here are removed. Group ONE has one row and MANY
    // three, so a test picks the size of its hit list through :GRP, and a group in neither table
    // gives no hits.
    static void SetUpTestSuite() {
        dxtest::superExec(R"(
            DROP TABLE IF EXISTS lk_item, lk_stock;
            CREATE TABLE lk_item (grp varchar(4), code varchar(6) PRIMARY KEY, name varchar(40),
                                  price numeric);
            INSERT INTO lk_item VALUES
                ('ONE', 'A1', '하나', 1000),
                ('MANY', 'B1', '둘', 2000), ('MANY', 'B2', NULL, 3000), ('MANY', 'B3', '셋', 4000);
            CREATE TABLE lk_stock (grp varchar(4), rec_no integer, bar_code varchar(13),
                                   book_name varchar(40), qty integer);
            INSERT INTO lk_stock VALUES
                ('ONE', 1, '9780000000011', '한권', 5),
                ('MANY', 1, '9780000000028', '첫째', 5), ('MANY', 2, '9780000000035', '둘째', 4),
                ('MANY', 3, '9780000000042', '셋째', 0);
            DELETE FROM find_column WHERE fc_id IN ('LK_FIND', 'LK_MULTI');
            -- Written out of order: the layout must come back by FC_CODE.
            INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active,
                                     fc_alignment, fc_editmask, fc_columntype, fc_footer, fc_footertype)
            VALUES
                ('LK_FIND', '03', 'NAME', '이름', 300, '1', '1', NULL, '1', 'N', NULL),
                ('LK_FIND', '05', 'CODE', '깨진줄', 50, '1', 'x', NULL, '1', 'N', NULL),
                ('LK_FIND', '01', 'CODE', '코드', 100, '1', '2', NULL, '1', 'Y', '2'),
                ('LK_FIND', '04', 'GRP', '그룹', 999, '0', '1', NULL, '1', 'N', NULL),
                ('LK_FIND', '02', 'PRICE', '정가', 200, '1', '3', '#,##0', '3', 'Y', '1'),
                ('LK_MULTI', '01', 'CHK_YN', '선택', 40, '1', '2', NULL, '2', 'N', NULL),
                ('LK_MULTI', '02', 'BAR_CODE', '바코드', 110, '1', '2', NULL, '1', 'Y', '2'),
                ('LK_MULTI', '03', 'BOOK_NAME', '도서명', 200, '1', '1', NULL, '1', 'N', NULL),
                ('LK_MULTI', '04', 'QTY', '재고', 60, '1', '3', NULL, '3', 'N', NULL),
                ('LK_MULTI', '05', 'SEL_QTY', '수량', 60, '1', '3', NULL, '3', 'Y', '1'),
                ('LK_MULTI', '06', 'SEL_RATE', '출고율', 60, '1', '3', NULL, '3', 'N', NULL),
                ('LK_MULTI', '07', 'REC_NO', '순번', 0, '1', '3', NULL, '3', 'N', NULL);
        )");
    }

    void SetUp() override {
        dm.Request1.connect(dxtest::superParams());
        dx::DMF = &dm;
        // The responder writes into this object through the captured this, so it must be taken
        // back before the object is destroyed.
        previous = dx::SetPopupResponder([this](const dx::PopupRequest& r) {
            said.push_back(r.message);
            return dx::PopupAnswer{dx::mrOk, {}};
        });
        // A known value, so that a test can prove a dialog left ShareKey alone.
        dx::ShareKey = QStringLiteral("KEEP");
    }
    void TearDown() override {
        dx::SetPopupResponder(previous);
        dx::DMF = nullptr;
    }

    dx::TDMF dm;
    std::vector<QString> said;
    dx::PopupResponder previous;
};

using dxtest::ModalScript;

// The key goes to the widget that has the focus in the window, as a user's key would.
inline void press(QWidget* window, Qt::Key key) {
    // A window in which no child has been given the focus returns null here; the key then goes to
    // the window itself.
    QWidget* focus = window->focusWidget();
    QTest::keyClick(focus ? focus : window, key);
}

} // namespace lookuptest
