/*
 * Exercises an in-memory dataset and the item model laid over it: cursor movement, searching, the
 * edit cycle and exact storage of values. The first group of tests gets a fresh three-row dataset
 * from a fixture, so changes made by one test don't reach the next. The later tests load whole
 * rows or ready-made columns in one call instead. Values are set between edit, insert or append
 * and the post or cancel that ends it, and one test expects a refusal outside that span.
 */
#include "platform/middleware/dataset.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/dxerror.h"
#include "platform/modelroles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dx::mw;

namespace {

// A client-side dataset of three books.
class LocalDataset : public ::testing::Test {
protected:
    // Field definitions must be in place before open, and each row needs its own append and post.
    // The final first() matters because appending leaves the cursor on the last row.
    void SetUp() override {
        ds.setFieldDefs(
            {{"code", FieldType::String, 10}, {"NAME", FieldType::String, 40}, {"QTY", FieldType::Integer}});
        ds.open();
        const QVariantList rows[] = {{"A01", "Apple", 10}, {"B02", "banana", 20}, {"B03", "Blueberry", 30}};
        for (const auto& r : rows) {
            ds.append();
            for (int c = 0; c < 3; ++c)
                ds.field(c).setValue(r[c]);
            ds.post();
        }
        ds.first();
    }
    QString code() { return ds.fieldByName("CODE").asString(); }

    Dataset ds;
};

// The first field is defined as "code" in lower case, so this also shows that names are folded
// when defined. Comparing addresses proves that both spellings reach the same field object, not
// two equal ones.
TEST_F(LocalDataset, FieldsAreUpperCaseAndFoundWithoutCase) {
    EXPECT_EQ(ds.fieldNames(), (QStringList{"CODE", "NAME", "QTY"}));
    EXPECT_EQ(&ds.fieldByName("code"), &ds.fieldByName("Code"));
    EXPECT_EQ(ds.fieldByName("code").size(), 10);
    EXPECT_THROW(ds.fieldByName("missing"), DxError);
}

// Running past the end raises eof but leaves the cursor on the last row, so recNo, which counts
// from 1, is still 3. Two prior() calls then go from B03 to B02 to A01 with bof still false; only
// the third, which has nowhere to go, raises it. moveTo counts from 0, so moveTo(2) is the third
// row.
TEST_F(LocalDataset, CursorWalk) {
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next())
        seen << code();
    EXPECT_EQ(seen, (QStringList{"A01", "B02", "B03"}));
    EXPECT_EQ(ds.recNo(), 3);
    ds.prior();
    ds.prior();
    EXPECT_FALSE(ds.bof());
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(code(), "A01");
    ds.moveTo(2);
    EXPECT_EQ(code(), "B03");
}

struct LocateCase {
    // Paired with values by position: the first value is sought in the first field, and so on.
    QStringList fields;
    QVariantList values;
    LocateOptions options;
    bool found;
    QString code; // where the cursor stands afterwards (starting on B03)
};

class Locate : public LocalDataset, public ::testing::WithParamInterface<LocateCase> {};

// Starting on the last row shows that the search covers rows before the cursor and that a miss
// leaves the cursor alone. B03 is the expected code for some hits as well as for misses, so the
// found flag is what tells them apart.
TEST_P(Locate, FindsOrStays) {
    const LocateCase& c = GetParam();
    ds.last();
    EXPECT_EQ(ds.locate(c.fields, c.values, c.options), c.found);
    EXPECT_EQ(code(), c.code);
}

// Matching is exact and case-sensitive unless an option loosens it. With PartialKey, "b" stops at
// "banana" while "B" passes over it to "Blueberry". The text "10" matches the integer 10, so
// values are compared across types. In the last case A01 and 20 both exist, but in different rows,
// and every field has to match in the same row.
INSTANTIATE_TEST_SUITE_P(
    Options, Locate,
    ::testing::Values(
        LocateCase{{"CODE"}, {"B02"}, {}, true, "B02"}, LocateCase{{"code"}, {"b02"}, {}, false, "B03"},
        LocateCase{{"CODE"}, {"b02"}, LocateOption::CaseInsensitive, true, "B02"},
        LocateCase{{"NAME"}, {"b"}, LocateOption::PartialKey, true, "B02"},
        LocateCase{{"NAME"}, {"B"}, LocateOption::PartialKey, true, "B03"},
        LocateCase{{"NAME"}, {"bl"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, true, "B03"},
        LocateCase{{"NAME"}, {"Blue"}, {}, false, "B03"},
        LocateCase{{"CODE", "QTY"}, {"A01", "10"}, {}, true, "A01"},
        LocateCase{{"CODE", "QTY"}, {"A01", 20}, {}, false, "B03"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(LocalDataset, EditPostCancel) {
    ds.moveTo(1);
    EXPECT_THROW(ds.fieldByName("NAME").setValue("x"), DxError) << "browse state takes no values";
    ds.edit();
    ds.fieldByName("NAME").setValue("Cherry");
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "banana");

    ds.edit();
    ds.fieldByName("NAME").setValue("Cherry");
    ds.fieldByName("QTY").setValue("");
    ds.post();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Cherry");
    EXPECT_TRUE(ds.fieldByName("QTY").isNull()) << "an empty text makes a number NULL";
    EXPECT_EQ(ds.fieldByName("QTY").asInteger(), 0);
}

TEST_F(LocalDataset, BeforePostHookAbortsThePost) {
    // The hook runs before the row is stored and sees the pending values. Throwing refuses the
    // post; the 99 it writes on success becomes part of the posted row.
    ds.setBeforePost([](Dataset& d) {
        if (d.fieldByName("NAME").asString().isEmpty()) throw DxError("name required");
        d.fieldByName("QTY").setValue(99); // hooks complete the row
    });
    ds.moveTo(0);
    ds.edit();
    ds.fieldByName("NAME").setValue("");
    EXPECT_THROW(ds.post(), DxError);
    EXPECT_EQ(ds.state(), DatasetState::Edit) << "a refused post keeps the edit";
    // next() tries to post the pending edit, the hook throws again, and the cursor therefore stays
    // on row 0.
    EXPECT_THROW(ds.next(), DxError) << "moving posts first";
    EXPECT_EQ(ds.currentRow(), 0);
    ds.fieldByName("NAME").setValue("Apricot");
    ds.post();
    EXPECT_EQ(ds.fieldByName("NAME").asString(), "Apricot");
    EXPECT_EQ(ds.fieldByName("QTY").asInteger(), 99);
}

TEST_F(LocalDataset, InsertCancelAndDelete) {
    ds.moveTo(1);
    // The new row takes position 1 and pushes B02 down to 2, so currentRow is unchanged while the
    // count grows to 4.
    ds.insert();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_TRUE(ds.fieldByName("CODE").isNull());
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(code(), "B02") << "back on the row that was current";

    // Deleting moves the following row up under the cursor. When the last row goes there is none
    // to follow, so the cursor falls back to the new last row, A01, with eof set.
    ds.deleteRecord();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(code(), "B03");
    ds.last();
    ds.deleteRecord();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(code(), "A01");
}

TEST_F(LocalDataset, ModelRolesAndFollowing) {
    DatasetModel model(&ds);
    // Checks the model's consistency on every signal it emits, so the append, post, delete and
    // close below must each announce their row and column changes properly. Fatal mode aborts at
    // the first mismatch.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.fieldByName("QTY").setDisplayFormat("#,##0.0");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "QTY");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, dx::FieldNameRole).toString(), "CODE");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, dx::FieldTypeRole).toInt(), int(QMetaType::Int));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, dx::DisplayFormatRole).toString(), "#,##0.0");
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "30.0");
    // The display role gives formatted text, "30.0", while the raw role keeps the integer, so code
    // that computes or sorts should read the raw one.
    const QVariant raw = model.data(model.index(2, 2), dx::RawValueRole);
    EXPECT_EQ(raw.typeId(), QMetaType::Int);
    EXPECT_EQ(raw.toInt(), 30);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ds.append();
    ds.fieldByName("CODE").setValue("C04");
    ds.fieldByName("QTY").setValue(1234);
    ds.post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 2)).toString(), "1,234.0");
    EXPECT_TRUE(model.data(model.index(3, 1), dx::RawValueRole).isNull());
    EXPECT_GE(changed.count(), 1);
    // The cursor is still on the row just posted, so this removes C04 and leaves the original
    // three.
    ds.deleteRecord();
    EXPECT_EQ(model.rowCount(), 3);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

} // namespace

// Each field keeps its values by type; whatever a client-side dataset is given reads back as it
// was: typed values, NULL, a typed NULL, a value of another type than the field's. Rows inserted
// and deleted between keep every column in step.
TEST(DatasetValues, ReadBackAsStoredThroughEditsInsertsAndDeletes) {
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    struct Case {
        FieldType type;
        QVariant value;
    };
    const Case cases[] = {
        {FieldType::String, QStringLiteral("한글")},
        {FieldType::String, QString()},
        {FieldType::String, QVariant()},
        {FieldType::String, QVariant(QMetaType(QMetaType::QString))},
        {FieldType::String, 12}, // another type than the field's
        {FieldType::Integer, -7},
        {FieldType::Integer, QVariant()},
        {FieldType::Integer, QVariant(QMetaType(QMetaType::Int))},
        {FieldType::Integer, QStringLiteral("x")},
        {FieldType::LargeInt, qint64(1) << 40},
        {FieldType::Float, -0.0},
        {FieldType::Float, 1234.5678},
        {FieldType::Boolean, true},
        {FieldType::Boolean, false},
        {FieldType::Date, QDate(2024, 2, 29)},
        {FieldType::Date, QDate()},
        {FieldType::DateTime, when},
        {FieldType::Bytes, QByteArray("\0\1", 2)},
    };
    std::vector<FieldDef> defs;
    std::vector<QVariant> cells;
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i)
        defs.push_back({QStringLiteral("F%1").arg(i), cases[i].type});
    // Cells are laid out row after row: the cell of a row and column sits at row * n + column. The
    // middle row is all NULL, which makes a shift between rows visible.
    for (int row = 0; row < 3; ++row)
        for (const Case& c : cases)
            cells.push_back(row == 1 ? QVariant() : c.value);
    Dataset ds;
    ds.openWith(defs, std::move(cells));
    ASSERT_EQ(ds.recordCount(), 3);
    const auto expectRow = [&](int row, bool nulls) {
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            const QVariant v = ds.valueAt(row, i);
            const QVariant want = nulls ? QVariant() : cases[i].value;
            // The type is compared separately because QVariant equality converts between numeric
            // types, so an int and a qint64 of the same value would pass as equal.
            EXPECT_EQ(v.metaType(), want.metaType());
            EXPECT_EQ(v.isNull(), want.isNull());
            EXPECT_EQ(v, want);
        }
    };
    expectRow(0, false);
    expectRow(1, true);
    // A row inserted before the second, given the first row's values, then the old first deleted.
    ds.moveTo(1);
    ds.insert();
    // Typed NULLs go in as plain ones here, so the new row isn't expected to equal the cases cell
    // for cell and only two of its columns are checked below.
    for (int i = 0; i < n; ++i)
        ds.setCurrentValue(i, cases[i].value.isNull() ? QVariant() : cases[i].value);
    ds.post();
    ds.moveTo(0);
    ds.deleteRecord();
    ASSERT_EQ(ds.recordCount(), 3);
    // After the insert the order is old first, new, all NULL, old third; deleting the first leaves
    // new, all NULL, old third at 0, 1 and 2.
    expectRow(1, true);
    expectRow(2, false);
    EXPECT_EQ(ds.valueAt(0, 5), QVariant(-7));
    EXPECT_EQ(ds.valueAt(0, 0), QVariant(QStringLiteral("한글")));
    // An edit that is cancelled leaves the stored row as it was.
    ds.moveTo(2);
    ds.edit();
    ds.setCurrentValue(5, 99);
    // valueAt shows the pending value of the row being edited, even before the post.
    EXPECT_EQ(ds.valueAt(2, 5), QVariant(99));
    ds.cancel();
    expectRow(2, false);
}

// A large dataset closed and opened again, over and over: the values a caller copied out of it
// stay as they were, and the new rows read as they were given (the old rows' memory is given
// back while the new ones are read).
TEST(DatasetValues, CopiesOutliveTheRowsTheyCameFrom) {
    constexpr int kRows = 30000;
    const std::vector<FieldDef> defs = {{"NAME", FieldType::String, 40}, {"QTY", FieldType::Integer}};
    Dataset ds;
    std::vector<QString> kept;
    for (int round = 0; round < 6; ++round) {
        std::vector<Column> columns;
        columns.emplace_back(FieldType::String);
        columns.emplace_back(FieldType::Integer);
        for (int r = 0; r < kRows; ++r) {
            // The round is part of both the name and the number, so a row left over from an
            // earlier round can't pass for a new one: row 7919 of round 1 holds 37919.
            const QByteArray name = QStringLiteral("도서 %1-%2").arg(round).arg(r).toUtf8();
            // The length is in UTF-8 bytes, not characters; the Korean letters take three bytes
            // each.
            columns[0].appendUtf8(name.constData(), name.size());
            columns[1].appendInt(round * kRows + r);
        }
        ds.openWithColumns(defs, std::move(columns));
        ASSERT_EQ(ds.recordCount(), kRows);
        // Samples rows 0, 7919, 15838 and 23757, so six rounds keep 24 strings.
        for (int r = 0; r < kRows; r += 7919) {
            ASSERT_EQ(ds.valueAt(r, 0).toString(), QStringLiteral("도서 %1-%2").arg(round).arg(r));
            ASSERT_EQ(ds.valueAt(r, 1).toInt(), round * kRows + r);
            kept.push_back(ds.valueAt(r, 0).toString());
        }
        ds.close();
    }
    // Walks kept in the order it was filled, so both loops must use the same bounds and step as
    // above.
    size_t i = 0;
    for (int round = 0; round < 6; ++round)
        for (int r = 0; r < kRows; r += 7919)
            EXPECT_EQ(kept[i++], QStringLiteral("도서 %1-%2").arg(round).arg(r));
}
