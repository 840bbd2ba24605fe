// The multi-pick lookup: result codes, the job checks, ticks and quantities left in qr_multi.
#include "dialogs/datamulti.h"
#include "dialogs/lookuptexts.h"
#include "fixture.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QLabel>

using namespace dx;
using lookuptest::LookupDb;
using lookuptest::ModalScript;
using lookuptest::press;

namespace {

// The three pick columns exist in no table: the query makes them up with their starting values, N,
// 0 and 100. The ordering puts rec_no 1 at row index 0, so in group MANY row 1 is the book with
// stock 4 and row 2 the one with stock 0.
const QString stockSql = QStringLiteral(
    "SELECT 'N'::varchar AS chk_yn, 0 AS sel_qty, 100::numeric AS sel_rate, rec_no, bar_code, book_name, qty"
    " FROM lk_stock WHERE grp = :GRP ORDER BY rec_no");

class Multi : public LookupDb {
protected:
    static TfmDataMulti* dialog(QWidget* w) { return static_cast<TfmDataMulti*>(w); }

    // Types text into a cell as a user does: the first key opens the editor, the rest go to it.
    static void type(QWidget* w, int row, const char* field, const QString& text) {
        grid::GridView* v = dialog(w)->gr_main01view;
        const int column = v->columnIndex(QString::fromUtf8(field));
        // A failed ASSERT returns from this helper alone; the calling script goes on with its next
        // step.
        ASSERT_GE(column, 0);
        v->setFocus();
        v->setCurrentIndex(v->model()->index(row, v->logicalOf(column)));
        // The text must not be empty and its first character must be Latin-1. For 100.5 the key 1
        // opens the editor, and 00.5 goes to the widget that has the focus after that; for 3
        // nothing is left to send.
        QTest::keyClick(v, text.at(0).toLatin1());
        QTest::keyClicks(w->focusWidget(), text.mid(1));
    }

    static QString cell(int row, const char* field) {
        mw::Query& q = DMF->qr_multi;
        return q.valueAt(row, q.fieldByName(QString::fromUtf8(field)).index()).toString();
    }
};

// Runs one row of the table per turn and compares the returned code. X stands for no pick, after
// Esc or with no hits. An empty code or a number is a pick, even when no dialog was shown. For QTY
// over group MANY with alwaysShow N, Return alone gives an empty code, while 3 typed into row 1
// first gives 2.
TEST_F(Multi, ResultCodes) {
    enum Act { NoDialog, Cancel, Confirm, TickAllConfirm, TypeQuantityConfirm, DoubleClick };
    const struct {
        const char* selKind;
        const char* alwaysShow;
        const char* grp;
        Act act;
        const char* result;
        bool message;
    } cases[] = {
        {"CHK", "N", "NONE", NoDialog, "X", false}, {"QTY", "Y", "NONE", NoDialog, "X", true},
        {"CHK", "N", "ONE", NoDialog, "", false},   {"QTY", "N", "ONE", NoDialog, "1", false},
        {"CHK", "Y", "ONE", Confirm, "", false},    {"CHK", "Y", "MANY", TickAllConfirm, "1", false},
        {"CHK", "N", "MANY", Cancel, "X", false},   {"QTY", "Y", "MANY", Confirm, "2", false},
        {"QTY", "N", "MANY", Confirm, "", false},   {"QTY", "N", "MANY", TypeQuantityConfirm, "2", false},
        {"QTY", "Y", "MANY", Cancel, "X", false},   {"QTY", "Y", "MANY", DoubleClick, "2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.selKind) + "/" + c.alwaysShow + "/" + c.grp + "/" + std::to_string(c.act));
        said.clear();
        // ShowMultiDialog blocks until the dialog closes, so the user's actions are handed over
        // beforehand and run from inside it.
        ModalScript script([&c](QWidget* w) {
            if (c.act == Cancel) return press(w, Qt::Key_Escape);
            if (c.act == TickAllConfirm) dialog(w)->N1->trigger();
            if (c.act == TypeQuantityConfirm) type(w, 1, "SEL_QTY", "3");
            if (c.act == DoubleClick) {
                grid::GridView* v = dialog(w)->gr_main01view;
                const QPoint at =
                    v->visualRect(v->model()->index(0, v->logicalOf(v->columnIndex("BOOK_NAME")))).center();
                // A single click precedes the double-click, as with a real mouse. The return skips
                // the Return key below, so the double-click has to close the dialog by itself.
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
                return QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
            }
            // The NoDialog cases would land here if a dialog opened after all, and the check of
            // script.ran would then fail.
            press(w, Qt::Key_Return);
        });
        // Job "Z" checks nothing, so the codes alone are seen.
        const QString result =
            ShowMultiDialog("LK_MULTI", stockSql, "도서조회", c.selKind, c.alwaysShow, "Z", "GRP", c.grp, 1);
        EXPECT_EQ(script.ran, c.act != NoDialog);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        // An empty code still counts as picked; just X goes with a false flag.
        EXPECT_EQ(MultiPicked, result != "X");
        EXPECT_EQ(said, c.message ? std::vector<QString>{"검색조건에 맞는 자료가 없습니다. "}
                                  : std::vector<QString>{});
        EXPECT_EQ(ShareKey, "KEEP");
        EXPECT_EQ(fmDataMulti, nullptr);
    }
}

// Each case confirms twice. The first Return must be refused with one message and the dialog still
// open; after the fix the second must pass. In job S row 1 has stock 4, so 9 is refused and 4, the
// limit itself, is accepted; in job R a rate of 100.5 is refused and 100 accepted.
TEST_F(Multi, ConfirmationRefusedUntilTheJobsChecksPass) {
    struct Edit {
        int row;
        const char* field;
        const char* text;
    };
    const struct {
        const char* job;
        const char* selKind;
        std::vector<Edit> first;
        QString refusal;
        int focusRow; // -1: the refusal names no row
        std::vector<Edit> fix;
        const char* result;
    } cases[] = {
        {"CLAS", "CHK", {}, "선택한 항목이 없습니다. ", -1, {}, "1"}, // fixed by tick all
        {"N", "QTY", {}, " 수량을 입력바랍니다 ", 0, {{1, "SEL_QTY", "3"}}, "2"},
        {"R",
         "QTY",
         {{1, "SEL_QTY", "2"}, {1, "SEL_RATE", "100.5"}},
         " 출고율을 확인바랍니다 ",
         1,
         {{1, "SEL_RATE", "100"}},
         "2"},
        {"S",
         "QTY",
         {{1, "SEL_QTY", "9"}},
         " 판매가능부수를 초과하였습니다. 판매하실수 없습니다.",
         1,
         {{1, "SEL_QTY", "4"}},
         "2"},
        {"S", "QTY", {}, " 판매할  부수를 입력바랍니다.", 0, {{0, "SEL_QTY", "1"}}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " " + c.refusal.toStdString());
        said.clear();
        ModalScript script([&](QWidget* w) {
            for (const Edit& e : c.first)
                type(w, e.row, e.field, e.text);
            press(w, Qt::Key_Return);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(said, std::vector<QString>{c.refusal});
            if (c.focusRow >= 0) {
                EXPECT_EQ(DatasetRowOfFocus(dialog(w)->gr_main01view), c.focusRow);
            }
            // An empty fix list means tick all, the way out for the CLAS job.
            if (c.fix.empty()) dialog(w)->N1->trigger();
            for (const Edit& e : c.fix)
                type(w, e.row, e.field, e.text);
            press(w, Qt::Key_Return);
        });
        EXPECT_EQ(ShowMultiDialog("LK_MULTI", stockSql, "도서조회", c.selKind, "Y", c.job, {{"GRP", "MANY"}}),
                  QString::fromUtf8(c.result));
        EXPECT_TRUE(script.ran);
        // Still the one message from the first try: the second confirmation said nothing.
        EXPECT_EQ(said.size(), 1u);
        for (const Edit& e : c.fix)
            EXPECT_EQ(cell(e.row, e.field), QString::fromUtf8(e.text));
        if (c.fix.empty()) {
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(cell(row, "CHK_YN"), "Y");
        }
    }
}

// Esc doesn't roll the rows back: the tick made in row 1 is still Y in qr_multi. A caller must
// therefore go by the X or MultiPicked before it reads the rows.
TEST_F(Multi, CancelKeepsTheTicksInTheRows) {
    ModalScript script([](QWidget* w) {
        grid::GridView* v = dialog(w)->gr_main01view;
        const QModelIndex box = v->model()->index(1, v->logicalOf(v->columnIndex("CHK_YN")));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(box).center());
        press(w, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMultiDialog("LK_MULTI", stockSql, "도서조회", "CHK", "Y", "CLAS", {{"GRP", "MANY"}}), "X");
    EXPECT_TRUE(script.ran);
    EXPECT_FALSE(MultiPicked);
    EXPECT_EQ(cell(0, "CHK_YN"), "N");
    EXPECT_EQ(cell(1, "CHK_YN"), "Y");
    EXPECT_EQ(cell(2, "CHK_YN"), "N");
    EXPECT_EQ(ShareKey, "KEEP");
}

TEST_F(Multi, LayoutHidesWidthZeroAndOpensOnlyThePickColumns) {
    ModalScript script([](QWidget* w) {
        TfmDataMulti* d = dialog(w);
        grid::GridView* v = d->gr_main01view;
        // The hidden REC_NO still counts as a column; its width of 0 takes away its visibility,
        // not its place.
        ASSERT_EQ(v->columnCount(), 7);
        const QStringList editable{"CHK_YN", "SEL_QTY", "SEL_RATE"};
        for (int i = 0; i < v->columnCount(); ++i) {
            SCOPED_TRACE(v->column(i).fieldName.toStdString());
            EXPECT_EQ(v->column(i).editing, editable.contains(v->column(i).fieldName));
            EXPECT_FALSE(v->column(i).filtering);
            EXPECT_EQ(v->column(i).visible, v->column(i).fieldName != "REC_NO");
        }
        EXPECT_EQ(v->column(0).editor, grid::EditorKind::CheckBox);
        EXPECT_EQ(v->column(4).editor, grid::EditorKind::Text); // the multi pick ignores FC_COLUMNTYPE
        // The visible columns add up to 40 + 110 + 200 + 60 + 60 + 60 = 530, REC_NO adds 0, and
        // the last 60 is room beyond the columns, 590 in all.
        EXPECT_EQ(d->width(), 40 + 110 + 200 + 60 + 60 + 60 + 60);
        EXPECT_EQ(d->StatusPanels[0]->text(), "검색수: 3건");
        EXPECT_EQ(d->StatusPanels[1]->text(), "LK_MULTI");
        EXPECT_EQ(d->StatusPanels[2]->text(), " 부수가 0 보다 큰도서만 처리됩니다..");
        // Column 1 is BAR_CODE, whose layout asks for a footer of type 2; over three rows it shows
        // the count. The fallback text makes a missing footer a failed comparison instead of an
        // exception.
        EXPECT_EQ(v->footerText(1, 0).value_or("?"), "[ 3]건");
        EXPECT_TRUE(d->footer_chk);
        EXPECT_EQ(d->v_sel_qty, "0");
        EXPECT_EQ(v->contextMenuPolicy(), Qt::DefaultContextMenu) << "tick-all belongs to the check-box kind";
        press(w, Qt::Key_Escape);
    });
    ShowMultiDialog("LK_MULTI", stockSql, "도서조회", "QTY", "Y", "N", {{"GRP", "MANY"}});
    EXPECT_TRUE(script.ran);
}

// The checks themselves, over rows made here.
TEST(MultiJobChecks, RefusalsInOrder) {
    // The defaults pass the rate, stock and flag checks, so a case changes just the fields it is
    // about; tick and quantity start empty.
    struct Row {
        const char* chk = "N";
        int selQty = 0;
        double selRate = 100;
        int qty = 5;
        const char* term = "0";
        const char* retu = "0";
        const char* self = "1";
        const char* puch = "N";
    };
    // Lays the rows out as one flat list, nine cells per row. Their order must match the field
    // list given to openWith, or values end up under the wrong names. REC_NO is counted up from 1.
    auto rowsOf = [](const std::vector<Row>& rows) {
        using mw::FieldType;
        auto ds = std::make_unique<mw::Dataset>();
        std::vector<QVariant> cells;
        int recNo = 0;
        for (const Row& r : rows)
            cells.insert(cells.end(), {QString::fromUtf8(r.chk), r.selQty, r.selRate, r.qty, ++recNo,
                                       QString::fromUtf8(r.term), QString::fromUtf8(r.retu),
                                       QString::fromUtf8(r.self), QString::fromUtf8(r.puch)});
        ds->openWith({{"CHK_YN", FieldType::String},
                      {"SEL_QTY", FieldType::Integer},
                      {"SEL_RATE", FieldType::Float},
                      {"QTY", FieldType::Integer},
                      {"REC_NO", FieldType::Integer},
                      {"TERM_FLAG", FieldType::String},
                      {"RETU_FLAG", FieldType::String},
                      {"SELF_FLAG", FieldType::String},
                      {"PUCH_YN", FieldType::String}},
                     std::move(cells));
        return ds;
    };
    auto q = [](int selQty) {
        Row r;
        r.selQty = selQty;
        return r;
    };
    auto with = [](Row r, auto change) {
        change(r);
        return r;
    };
    // focusRow counts from 0, and -1 means that no row is named. Rows without a quantity are
    // passed over: in job B a row with term 1 and quantity 0 draws the message about the missing
    // quantity, not the one about the flag. Job S accepts 5 of a stock of 5 and refuses 6. In job
    // N a total that is empty or 0 is refused with no quantity entered, while 1,234 passes with
    // its comma.
    const struct {
        const char* job;
        std::vector<Row> rows;
        const char* total;
        QString refusal; // empty: passes
        int focusRow;
    } cases[] = {
        {"CLAS", {Row{}, Row{}}, "", "선택한 항목이 없습니다. ", -1},
        {"CLAS", {Row{}, with(Row{}, [](Row& r) { r.chk = "Y"; })}, "", "", -1},
        {"N", {q(0)}, "", " 수량을 입력바랍니다 ", 0},
        {"N", {q(0)}, "0", " 수량을 입력바랍니다 ", 0},
        {"N", {q(2)}, "2", "", -1},
        {"N", {q(2)}, "1,234", "", -1}, // the footer's grouped total
        {"R", {q(0), with(q(2), [](Row& r) { r.selRate = 100.5; })}, "2", " 출고율을 확인바랍니다 ", 1},
        {"R", {with(q(0), [](Row& r) { r.selRate = 150; }), q(2)}, "2", "", -1}, // only quantity rows
        {"S", {q(1), q(6)}, "", " 판매가능부수를 초과하였습니다. 판매하실수 없습니다.", 1},
        {"S", {q(0), q(0)}, "", " 판매할  부수를 입력바랍니다.", 0},
        {"S", {q(5)}, "", "", -1},
        {"B",
         {q(0), with(q(1), [](Row& r) { r.term = "1"; })},
         "",
         "거래종료된 매입처입니다. 반품하실수 없습니다. ",
         1},
        {"B",
         {with(q(1), [](Row& r) { r.retu = "1"; })},
         "",
         "반품 불가 매입처입니다. 반품하실수 없습니다. ",
         0},
        {"B", {q(9)}, "", "반품가능부수를 초과하였습니다. 반품하실수 없습니다.", 0},
        {"B", {with(q(0), [](Row& r) { r.term = "1"; })}, "", "반품할 부수를 입력바랍니다.", 0},
        {"D",
         {with(q(1), [](Row& r) { r.puch = "Y", r.self = "0"; })},
         "",
         " 매입처가 물류지점 직거래가 아닙니다  대체출고 하실수 없습니다.",
         0},
        {"D",
         {with(q(1), [](Row& r) { r.puch = "Y", r.term = "1"; })},
         "",
         "거래종료된 매입처입니다. 물류지점으로 대체출고 하실수 없습니다.",
         0},
        {"D",
         {with(q(1), [](Row& r) { r.puch = "Y", r.retu = "1"; })},
         "",
         "반품 불가 매입처입니다. 물류지점으로 대체출고 하실수 없습니다.",
         0},
        {"D",
         {with(q(1), [](Row& r) { r.self = "0", r.term = "1"; })},
         "",
         "",
         -1}, // flags only for purchases
        {"D",
         {q(1), with(q(9), [](Row& r) { r.self = "0"; })},
         "",
         "대체출고가능부수를 초과하였습니다. 대체출고하실수 없습니다.",
         1},
        {"D", {q(0)}, "", "대체출고할  부수를 입력바랍니다.", 0},
        {"Z", {q(0)}, "", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job) + " " + c.refusal.toStdString());
        auto rows = rowsOf(c.rows);
        // Starts the cursor away from row 0 where there are two rows, so that a check which walked
        // the rows and left the cursor on an earlier one would show below.
        rows->last();
        const MultiCheck check = CheckMultiJob(c.job, *rows, c.total);
        EXPECT_EQ(check.passed, c.refusal.isEmpty());
        EXPECT_EQ(check.message, c.refusal);
        EXPECT_EQ(check.focusRow, c.focusRow);
        EXPECT_EQ(rows->currentRow(), int(c.rows.size()) - 1) << "the cursor stays";
    }
}

} // namespace
