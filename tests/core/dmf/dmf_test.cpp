// The data module against this program's own copy of the test database.
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/middleware/dxerror.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace dx;

namespace {

// Reads over a connection other than dm's, so a check sees what dm has committed.
std::string value(const std::string& sql) {
    return dxtest::superValue(sql);
}

// Gives each test a connected data module, two empty tables and a list of the popups shown. The
// tables differ in their keys: two columns in dmf_two, seven in dmf_seven.
class Dmf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made once and kept for later runs. Because of IF NOT EXISTS, a changed definition has no
        // effect on a database that already has the table.
        dxtest::superExec(R"(
            CREATE TABLE IF NOT EXISTS dmf_two (
                pub_code varchar(6) NOT NULL, good_code varchar(12) NOT NULL, good_name varchar(40),
                price numeric, qty integer, cre_date timestamp(0), cre_emp varchar(8),
                mod_date timestamp(0), mod_emp varchar(8), cancel_yn varchar(1) DEFAULT 'N',
                PRIMARY KEY (pub_code, good_code));
            CREATE TABLE IF NOT EXISTS dmf_seven (
                k1 varchar(4), k2 varchar(4), k3 varchar(4), k4 varchar(4), k5 varchar(4),
                k6 varchar(4), k7 varchar(4), txt varchar(20), cancel_yn varchar(1) DEFAULT 'N',
                mod_emp varchar(8), mod_date timestamp(0),
                PRIMARY KEY (k1, k2, k3, k4, k5, k6, k7));
        )");
    }
    void SetUp() override {
        dm.Request1.connect(dxtest::superParams());
        // The lookup combo functions take no data module as an argument, so the global has to
        // point to this one.
        DMF = &dm;
        // Records the whole request, as tests check its kind as well as its text, and answers OK.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            said.push_back(r);
            return PopupAnswer{mrOk, {}};
        });
        dxtest::superExec("TRUNCATE dmf_two, dmf_seven");
        // A global flag: cleared, so that a result left by an earlier test is not taken for this
        // one's.
        SaveErrYn.clear();
    }
    void TearDown() override {
        // The responder captures the fixture, so it is taken out before the fixture goes.
        SetPopupResponder(previous);
        DMF = nullptr;
    }
    // A query on the table's row shape with no rows, to be filled like a dialog's dataset.
    void openEmpty(mw::Query& q, const QString& table) {
        // WHERE false brings the columns with their types and no rows.
        q.setSql("SELECT * FROM " + table + " WHERE false");
        q.open();
    }

    TDMF dm;
    std::vector<PopupRequest> said;
    PopupResponder previous;
};

TEST_F(Dmf, InsertWritesEmptyNumbersAsZeroEmptyTextsAsNullAndServerTime) {
    mw::Query q(&dm.Request1);
    openEmpty(q, "dmf_two");
    q.append();
    q.fieldByName("PUB_CODE").setValue("P1");
    q.fieldByName("GOOD_CODE").setValue("G1");
    q.fieldByName("GOOD_NAME").setValue("");
    // A date far in the past, so the check below can tell the server's time from a value passed
    // through. PRICE, QTY, MOD_DATE and MOD_EMP are left unset on purpose.
    q.fieldByName("CRE_DATE").setValue(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    q.fieldByName("CRE_EMP").setValue("EMP1");
    q.fieldByName("CANCEL_YN").setValue("N");
    dm.InsertRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE");

    EXPECT_EQ(SaveErrYn, "N");
    EXPECT_TRUE(said.empty());
    // Each predicate is counted over the single inserted row, so "1" means it holds and "0" that
    // it does not. The minute in the time checks leaves room for a slow run.
    const struct {
        const char* what;
        const char* predicate;
    } checks[] = {
        {"empty numeric is 0", "price = 0"},
        {"empty integer is 0", "qty = 0"},
        {"empty text is NULL", "good_name IS NULL"},
        {"a set date-time takes the server's time", "cre_date > LOCALTIMESTAMP(0) - interval '1 minute'"},
        {"an empty date-time takes the server's time", "mod_date > LOCALTIMESTAMP(0) - interval '1 minute'"},
        {"empty text is NULL", "mod_emp IS NULL"},
        {"text as typed", "cre_emp = 'EMP1'"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(value(std::string("SELECT count(*) FROM dmf_two WHERE pub_code = 'P1' AND ") + c.predicate),
                  "1")
            << c.what;
}

TEST_F(Dmf, UpdateByTwoKeysSetsTagZeroFieldsAndLeavesTagOneAlone) {
    // Two rows with the same pub_code: an update that left good_code out of its condition would
    // change the second as well.
    dxtest::superExec(
        "INSERT INTO dmf_two (pub_code, good_code, good_name, price, qty, cre_date, cre_emp) VALUES "
        "('P1', 'G1', 'old', 100, 1, '2001-01-01', 'OLD'), "
        "('P1', 'G2', 'other', 200, 2, '2001-01-01', 'OLD')");
    mw::Query q(&dm.Request1);
    q.setSql("SELECT * FROM dmf_two WHERE pub_code = 'P1' AND good_code = 'G1'");
    q.open();
    q.edit();
    q.fieldByName("GOOD_NAME").setValue("new");
    q.fieldByName("PRICE").setValue(12.5);
    // A null number is written as 0, as in an insert.
    q.fieldByName("QTY").setValue(QVariant());
    q.fieldByName("CRE_EMP").setValue("NEW");
    q.fieldByName("MOD_EMP").setValue("EMP2");
    // Tag 1 keeps a field out of the update. CRE_EMP has just been set to NEW, yet the row must
    // still say OLD.
    q.fieldByName("CRE_DATE").setTag(1);
    q.fieldByName("CRE_EMP").setTag(1);
    // The key names are given in lower case here and in upper case elsewhere; both have to match
    // the fields.
    dm.UpdateRecordSql(q, "dmf_two", "pub_code^good_code", "");

    EXPECT_EQ(SaveErrYn, "N");
    EXPECT_EQ(value("SELECT concat_ws('|', good_name, price, qty, cre_date, cre_emp, mod_emp) FROM dmf_two "
                    "WHERE good_code = 'G1'"),
              "new|12.5|0|2001-01-01 00:00:00|OLD|EMP2");
    // MOD_DATE was never set above, so the time in it comes from the update itself.
    EXPECT_EQ(value("SELECT count(*) FROM dmf_two WHERE good_code = 'G1' AND "
                    "mod_date > LOCALTIMESTAMP(0) - interval '1 minute'"),
              "1");
    // concat_ws skips nulls, so the missing fourth part shows that mod_emp of the other row is
    // still NULL.
    EXPECT_EQ(
        value("SELECT concat_ws('|', good_name, price, qty, mod_emp) FROM dmf_two WHERE good_code = 'G2'"),
        "other|200|2");
}

// Runs each kind of failing write between two intact rows and a good call. A failure must set
// SaveErrYn to Y, show exactly one popup and change nothing; the good call after it must set the
// flag back to N in silence.
TEST_F(Dmf, FailedWritesReportOnceAndSetTheFlagWhichTheNextGoodCallResets) {
    dxtest::superExec("INSERT INTO dmf_two (pub_code, good_code, good_name) VALUES ('P1', 'G1', 'keep'), "
                      "('P1', 'G2', 'keep')");
    struct Case {
        const char* what;
        std::function<void(TDMF&)> write;
    };
    const Case cases[] = {
        {"update of a missing row",
         [](TDMF& d) {
             // The dataset is built from literals, so it can hold a key that is not in the table.
             mw::Query q(&d.Request1);
             q.setSql(
                 "SELECT 'P1'::varchar AS pub_code, 'NONE'::varchar AS good_code, 'x'::varchar AS good_name");
             q.open();
             d.UpdateRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE", "");
         }},
        {"update by a key the dataset lacks",
         [](TDMF& d) {
             // Here the dataset has no GOOD_CODE, so the second key has no value to be taken from.
             mw::Query q(&d.Request1);
             q.setSql("SELECT 'P1'::varchar AS pub_code, 'x'::varchar AS good_name");
             q.open();
             d.UpdateRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE", "");
         }},
        {"cancel of a missing row",
         [](TDMF& d) { d.CancelRecordSql("dmf_two", "PUB_CODE^GOOD_CODE", "P1^NONE", "E"); }},
        {"table name with SQL in it",
         [](TDMF& d) { d.DeleteRecordSql("dmf_two; DROP TABLE dmf_two", "PUB_CODE", "P1"); }},
        {"key name with SQL in it",
         [](TDMF& d) { d.DeleteRecordSql("dmf_two", "PUB_CODE^GOOD_CODE = GOOD_CODE OR 1", "P1^G1"); }},
        {"empty key list", [](TDMF& d) { d.CancelRecordSql("dmf_two", "", "", "E"); }},
        {"quoted table name", [](TDMF& d) { d.CancelRecordSql("\"dmf_two\"", "PUB_CODE", "P1", "E"); }},
        {"eight key columns",
         [](TDMF& d) { d.DeleteRecordSql("dmf_two", "PUB_CODE^A^B^C^D^E^F^G", "P1^1^2^3^4^5^6^7"); }},
        {"column name that is no identifier",
         [](TDMF& d) {
             // The quoted alias makes a field whose name would end the column list if it were
             // pasted into the INSERT. It has to be refused as a name.
             mw::Query q(&d.Request1);
             q.setSql("SELECT 'P9'::varchar AS pub_code, 'G9'::varchar AS \"good_code) SELECT 1 --\"");
             q.open();
             d.InsertRecordSql(q, "dmf_two", "PUB_CODE");
         }},
        {"a statement the server refuses",
         [](TDMF& d) {
             mw::Query q(&d.Request1);
             q.setSql("SELECT 'P1'::varchar AS pub_code, 'G1'::varchar AS good_code");
             q.open();
             d.InsertRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE"); // duplicate key
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        said.clear();
        // Set to N beforehand, so the Y below must come from the call.
        SaveErrYn = "N";
        c.write(dm);
        EXPECT_EQ(SaveErrYn, "Y");
        // One popup per failure; the test stops otherwise, since the next line reads the first
        // entry.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(said[0].message.startsWith(u"데이타처리에러!! (")) << said[0].message.toStdString();
        // Both rows must be as they were, which also proves that the table still exists.
        EXPECT_EQ(value("SELECT count(*) FROM dmf_two WHERE good_name = 'keep' AND cancel_yn = 'N'"), "2");

        said.clear();
        dm.CancelRecordSql("dmf_two", "PUB_CODE^GOOD_CODE", "P1^G2", "E");
        EXPECT_EQ(SaveErrYn, "N") << "the next good call";
        EXPECT_TRUE(said.empty());
        // Takes back the cancel of the good call, or the next case would count one row instead of
        // two.
        dxtest::superExec("UPDATE dmf_two SET cancel_yn = 'N'");
    }

    said.clear();
    // A cancel that matches no row is a failure with a text of its own, shown as information and
    // not as an error.
    dm.CancelRecordSql("dmf_two", "PUB_CODE^GOOD_CODE", "P1^NONE", "E");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].message, u"데이타처리에러!! (변경된 데이타가 없습니다)");
    EXPECT_EQ(said[0].kind, MsgInformation);

    // Removing a row that is already gone is not a failure.
    dm.DeleteRecordSql("dmf_two", "PUB_CODE^GOOD_CODE", "P1^NONE");
    // The failed cancel left the flag at Y, so this N was set by the delete.
    EXPECT_EQ(SaveErrYn, "N");
}

// The dataset held a row before it was closed, so there would have been something to write.
TEST_F(Dmf, InsertOnAClosedDatasetDoesNothing) {
    mw::Query q(&dm.Request1);
    openEmpty(q, "dmf_two");
    q.append();
    q.fieldByName("PUB_CODE").setValue("P1");
    q.fieldByName("GOOD_CODE").setValue("G1");
    q.post();
    q.close();
    // Tried with both values, because a skipped call must neither report success nor failure: the
    // flag stays as it was.
    for (const char* flag : {"Y", "N"}) {
        SaveErrYn = flag;
        dm.InsertRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE");
        dm.UpdateRecordSql(q, "dmf_two", "PUB_CODE^GOOD_CODE", "");
        EXPECT_EQ(SaveErrYn, flag);
    }
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(value("SELECT count(*) FROM dmf_two"), "0");
}

// Seven key columns are the most that is accepted; eight are among the failing writes above.
TEST_F(Dmf, SevenKeyColumnsWork) {
    const QString keys = "K1^K2^K3^K4^K5^K6^K7";
    mw::Query q(&dm.Request1);
    openEmpty(q, "dmf_seven");
    // The two rows differ in K7 alone, so a statement that dropped the last key would hit both.
    for (const char* last : {"7", "8"}) {
        q.append();
        for (int i = 1; i <= 6; ++i)
            q.fieldByName(QString("K%1").arg(i)).setValue(QString::number(i));
        q.fieldByName("K7").setValue(last);
        q.fieldByName("TXT").setValue("t");
        q.fieldByName("CANCEL_YN").setValue("N");
        dm.InsertRecordSql(q, "dmf_seven", keys);
        ASSERT_EQ(SaveErrYn, "N");
    }
    ASSERT_EQ(value("SELECT count(*) FROM dmf_seven"), "2");

    q.first(); // the row ending in 7
    q.edit();
    q.fieldByName("TXT").setValue("changed");
    dm.UpdateRecordSql(q, "dmf_seven", keys, "");
    EXPECT_EQ(SaveErrYn, "N");
    EXPECT_EQ(value("SELECT string_agg(k7 || txt, ',' ORDER BY k7) FROM dmf_seven"), "7changed,8t");

    // Marks the row through cancel_yn and enters the last argument as mod_emp; the row itself
    // stays.
    dm.CancelRecordSql("dmf_seven", keys, "1^2^3^4^5^6^8", "EMP9");
    EXPECT_EQ(SaveErrYn, "N");
    // Joining text with NULL gives NULL, and string_agg leaves such a row out; COALESCE keeps the
    // row ending in 7 in the result.
    EXPECT_EQ(
        value("SELECT string_agg(k7 || cancel_yn || COALESCE(mod_emp, '-'), ',' ORDER BY k7) FROM dmf_seven"),
        "7N-,8YEMP9");

    dm.DeleteRecordSql("dmf_seven", keys, "1^2^3^4^5^6^7");
    EXPECT_EQ(SaveErrYn, "N");
    EXPECT_EQ(value("SELECT string_agg(k7, ',') FROM dmf_seven"), "8");
}

// A rate row decides as soon as it exists, even when its rate is NULL: NULLRATE gives 0 and not
// the partner's 55. Without a row the partner's rate counts, 55 for C1 and 0 for C2, which has
// none. An unknown or empty partner gives 0.
TEST_F(Dmf, OutRateFollowsRateRowThenPartnerThenZero) {
    dxtest::superExec(R"(
        DELETE FROM dx_sale_rate WHERE pub_code = 'TPUB';
        DELETE FROM dx_cust_mst WHERE pub_code = 'TPUB';
        INSERT INTO dx_cust_mst (pub_code, cust_code, cust_name, out_rate) VALUES
            ('TPUB', 'C1', 'partner', 55), ('TPUB', 'C2', 'no rate', NULL);
        INSERT INTO dx_sale_rate (pub_code, cust_code, good_code, out_rate) VALUES
            ('TPUB', 'C1', 'NULLRATE', NULL), ('TPUB', 'C1', 'ZERO', 0), ('TPUB', 'C1', 'FORTY', 40.5);
    )");
    const struct {
        const char *cust, *good;
        double rate;
    } cases[] = {
        {"C1", "NULLRATE", 0}, {"C1", "ZERO", 0},  {"C1", "FORTY", 40.5}, {"C1", "NOROW", 55},
        {"C2", "NOROW", 0},    {"C9", "FORTY", 0}, {"", "FORTY", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(dm.GetOutRate("TPUB", c.cust, c.good), c.rate) << c.cust << " " << c.good;
}

TEST_F(Dmf, DownloadServerFile) {
    QByteArray content;
    // The bytes run through 0 to 250 and repeat after 251. No power of two is a multiple of that,
    // so a lost or doubled block of such a size would show in the comparison.
    for (int i = 0; i < 400000; ++i)
        content += char(i * 7 % 251);
    QBuffer up(&content);
    ASSERT_TRUE(up.open(QIODevice::ReadOnly));
    dm.Request1.fileWrite("dmf_manual.bin", up);

    QTemporaryDir dir;
    const QString target = dir.filePath("manual.bin");
    {
        // The target exists already and must be replaced as a whole.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older copy, longer than nothing");
    }
    ASSERT_TRUE(dm.DownloadServerFile("dmf_manual.bin", target));
    QFile got(target);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), content);
    got.close();
    // Empties the folder, so that the check below finds just what a failed download leaves behind.
    ASSERT_TRUE(QFile::remove(target));

    // One name the server does not have and one that climbs out of its folder; both must be
    // refused.
    for (const char* name : {"dmf_missing.bin", "../dmf_manual.bin"}) {
        EXPECT_FALSE(dm.DownloadServerFile(name, target)) << name;
        EXPECT_TRUE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << "neither the file nor a temporary copy is left";
    }
}

TEST_F(Dmf, ReadsOfValuesAndServerTime) {
    // The value is the first column of the first row, and without rows it is empty.
    EXPECT_EQ(dm.GetSqlValue("SELECT generate_series(1, 3) AS n"), "1");
    EXPECT_EQ(dm.qr_temp.recordCount(), 3) << "qr_temp stays open on the rows";
    EXPECT_EQ(dm.GetSqlValue("SELECT 1 WHERE false"), "");

    // count limits how many of the listed names are bound. In the results "?" stands for a
    // parameter that arrived as NULL.
    const struct {
        const char *names, *values;
        int count;
        const char* result;
    } cases[] = {
        {"A^B", "x^y", 2, "x-y"},
        {"A^B", "x^y", 1, "x-?"},         // B not bound: NULL
        {"A^B", "x", 2, "x-?"},           // a missing value is empty, bound as NULL
        {" a ^ b ", " x ^ y ", 2, "x-y"}, // fields are trimmed, names matched without case
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            dm.GetSqlValueParams("SELECT concat(CAST(:A AS text), '-', COALESCE(CAST(:B AS text), '?'))",
                                 c.names, c.values, c.count),
            c.result)
            << c.names << " / " << c.values << " / " << c.count;

    // The module's time is held against the server's own clock, not this machine's, with five
    // seconds of tolerance.
    const QDateTime server = dm.GetServerDate();
    const QDateTime check = QDateTime::fromString(QString::fromStdString(value("SELECT LOCALTIMESTAMP(0)")),
                                                  "yyyy-MM-dd HH:mm:ss");
    EXPECT_LE(qAbs(server.secsTo(check)), 5);
}

// Before the login there is no session: the module only finds out whether the server answers.
TEST(DmfConnect, DataModuleCreateFindsTheServerWithoutLoggingIn) {
    // The test changes settings, port and connection flag, which are global, so they are put back
    // at the end for the tests after it.
    const Settings saved = AppSettings();
    const QString savedPort = IniPort;
    const struct {
        const char* what;
        QString port;
        bool connected;
    } cases[] = {
        {"the server", QString::number(dxtest::tcpPort()), true},
        {"no server at that port", "1", false},
        {"port not a number", "99x", false},
    };
    for (const auto& c : cases) {
        Settings s = saved;
        s.dbHost = QString::fromStdString(dxtest::tcpHost());
        s.dbName = QString::fromStdString(dxtest::dbName());
        SetAppSettings(s);
        IniPort = c.port;
        // Starts from the opposite of the expected value, so the flag must really have been set by
        // DataModuleCreate.
        ServerConnected = !c.connected;
        TDMF dm;
        dm.DataModuleCreate();
        EXPECT_EQ(ServerConnected, c.connected) << c.what;
        EXPECT_FALSE(dm.Request1.isConnected()) << c.what;
        if (c.connected) {
            // SessionMsg is a caret list of four parts. GetToken counts from 1, so the program
            // name is the third.
            EXPECT_EQ(TokenCount(SessionMsg), 4) << SessionMsg.toStdString();
            EXPECT_EQ(GetToken(SessionMsg, 3), "Dorvex.exe");
        }
    }
    SetAppSettings(saved);
    IniPort = savedPort;
    ServerConnected = false;
}

// ---------------------------------------------------------------------------------------------

mw::Dataset& codes(mw::Dataset& ds) {
    ds.setFieldDefs({{"CODE", mw::FieldType::String, 10}, {"NAME", mw::FieldType::String, 10}});
    ds.open();
    // The order decides the record numbers expected below. Row 2 has "AB" inside its code but not
    // at the start, so a search for "ab" must pass it and stop at row 3.
    for (const char* row : {"xy^one", "zAB^two", "Abc^three", "aB^four", "ab^five"}) {
        ds.append();
        ds.fieldByName("CODE").setValue(GetToken(QString(row), 1));
        ds.fieldByName("NAME").setValue(GetToken(QString(row), 2));
        ds.post();
    }
    return ds;
}

// All fields taking part must match on the same row: "ab" fits rows 3, 4 and 5, and adding "fi"
// for the name leaves row 5. When nothing fits, the dataset ends on its last row, so callers have
// to look at the result and not at the position.
TEST(LocateRecord, PrefixIgnoringCaseOfLatinLetters) {
    mw::Dataset ds;
    codes(ds);
    const struct {
        const char *fields, *values;
        int count;
        bool found;
        int recNo;
    } cases[] = {
        {"CODE", "ab", 1, true, 3}, // Abc: begins with ab in any case
        {"CODE", "AB", 1, true, 3},
        {"CODE", "aBc", 1, true, 3},
        {"CODE", "abcd", 1, false, 5}, // longer than every code
        {"CODE", "qq", 1, false, 5},   // not found: the last row
        {"CODE", "", 1, true, 1},      // the empty value matches the first row
        {"CODE^NAME", "ab^fi", 2, true, 5},
        {"code^name", "ab^FOUR", 2, true, 4}, // field names without regard to case
        {"CODE^NAME", "ab^fi", 1, true, 3},   // only count fields take part
    };
    for (const auto& c : cases) {
        // Goes back to the first row, since each case leaves the position somewhere else.
        ds.moveTo(1);
        EXPECT_EQ(LocateRecord(ds, c.fields, c.values, c.count), c.found) << c.fields << " " << c.values;
        EXPECT_EQ(ds.recNo(), c.recNo) << c.fields << " " << c.values;
    }
    // A field name the dataset does not have is an exception, not a "not found".
    EXPECT_THROW(LocateRecord(ds, "CODE^NOPE", "a^b", 2), mw::DxError);
}

TEST(SetFieldFormat, NumberFieldsByExactName) {
    mw::Dataset ds;
    ds.setFieldDefs({{"QTY", mw::FieldType::Integer, 0},
                     {"AMT", mw::FieldType::Float, 0},
                     {"BIG", mw::FieldType::LargeInt, 0},
                     {"DAY", mw::FieldType::Date, 0}});
    SetFieldFormat(ds, "QTY", "#,##0"); // closed: nothing
    ds.open();
    SetFieldFormat(ds, "qty", "#,##0"); // letter case counts
    EXPECT_EQ(ds.fieldByName("QTY").displayFormat(), "");
    // The format is offered to all four fields, but just the Integer and Float ones take it;
    // LargeInt and Date keep an empty format without an error.
    for (const char* name : {"QTY", "AMT", "BIG", "DAY"})
        SetFieldFormat(ds, name, "#,##0");
    EXPECT_EQ(ds.fieldByName("QTY").displayFormat(), "#,##0");
    EXPECT_EQ(ds.fieldByName("AMT").displayFormat(), "#,##0");
    EXPECT_EQ(ds.fieldByName("BIG").displayFormat(), "");
    EXPECT_EQ(ds.fieldByName("DAY").displayFormat(), "");
}

// ---------------------------------------------------------------------------------------------

QStringList items(const QComboBox& combo) {
    // Writes each entry as text=data; an entry without data has nothing after the sign.
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i) + "=" + combo.itemData(i).toString();
    return out;
}

TEST_F(Dmf, LookupCombosFromTheCommonCodes) {
    // Inserted out of order, with blanks around one name and one code not in use: the combos must
    // sort by code, trim the name and leave the unused code out.
    dxtest::superExec(R"(
        DELETE FROM dx_lookups WHERE type_code = 'DMF_T' OR (type_code = 'AUTH_GUB' AND lookup_code = '99');
        INSERT INTO dx_lookups (type_code, lookup_code, lookup_name, use_yn) VALUES
            ('DMF_T', '02', 'Two', 'Y'), ('DMF_T', '01', ' One ', 'Y'), ('DMF_T', '03', 'Unused', 'N'),
            ('AUTH_GUB', '99', 'hidden', 'Y');
    )");
    QComboBox text;
    // Filling appends, so an entry that is already there stays in front. The visible count below
    // is 2 all the same, for the two codes loaded.
    text.addItem("kept", "k");
    ASSERT_TRUE(FillLookupCombo(" DMF_T ", &text));
    EXPECT_EQ(items(text), QStringList({"kept=k", "01:One=01", "02:Two=02"}));
    EXPECT_EQ(text.maxVisibleItems(), 2);

    QComboBox all;
    // The first text becomes an entry of its own with the data 0 and counts towards the visible
    // items, hence 3. An empty first text adds no entry.
    ASSERT_TRUE(FillLookupImageComboAll(QString("전체"), "DMF_T", &all));
    EXPECT_EQ(items(all), QStringList({QString("전체=0"), "One=01", "Two=02"}));
    EXPECT_EQ(all.maxVisibleItems(), 3);
    QComboBox noFirst;
    ASSERT_TRUE(FillLookupImageComboAll("", "DMF_T", &noFirst));
    EXPECT_EQ(items(noFirst), QStringList({"One=01", "Two=02"}));

    // FillLookupImageCombo leaves code 99 of AUTH_GUB out while the variant with All keeps it. The
    // counts are compared with each other, as the table may hold further codes of this type.
    QComboBox auth, authAll;
    ASSERT_TRUE(FillLookupImageCombo("AUTH_GUB", &auth));
    ASSERT_TRUE(FillLookupImageComboAll("", "AUTH_GUB", &authAll));
    EXPECT_EQ(auth.findData("99"), -1);
    EXPECT_EQ(auth.count() + 1, authAll.count());
    EXPECT_NE(authAll.findData("99"), -1);
    EXPECT_TRUE(said.empty());

    // Forces the failure path: the result is false, one error popup appears and qr_temp is left
    // closed.
    dm.Request1.disconnect();
    QComboBox failed;
    EXPECT_FALSE(FillLookupCombo("DMF_T", &failed));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, MsgError);
    EXPECT_FALSE(dm.qr_temp.isOpen());
    // Works although dm is disconnected, because superExec does not go through it.
    dxtest::superExec("DELETE FROM dx_lookups WHERE type_code = 'DMF_T' OR (type_code = 'AUTH_GUB' AND "
                      "lookup_code = '99')");
}

// Entries are trimmed and empty ones dropped, so " A01 ^A02^^" gives two entries and an empty text
// gives an empty array, not an array with one empty entry.
TEST(ArrayParam, CaretAndStringListsBecomeOneArray) {
    EXPECT_EQ(ArrayParam(QString(" A01 ^A02^^")).toStringList(), QStringList({"A01", "A02"}));
    EXPECT_EQ(ArrayParam(QString("")).toStringList(), QStringList());
    EXPECT_EQ(ArrayParam(QStringList({"B1", " ", " B2"})).toStringList(), QStringList({"B1", "B2"}));
}

// Letters, digits and underscores pass, but not a digit in front. Quotes, dots, blanks and letters
// outside the Latin alphabet are refused.
TEST(Identifier, PlainNamesOnly) {
    for (const char* ok : {"dx_good_mst", "_x", "A1", "K7"})
        EXPECT_TRUE(IsPlainIdentifier(ok)) << ok;
    for (const char* bad : {"", "1a", "a b", "a;b", "\"a\"", "s.t", "a-b", "a--"})
        EXPECT_FALSE(IsPlainIdentifier(bad)) << bad;
    // PostgreSQL cuts identifiers off after 63 bytes by default, so 63 characters are the longest
    // name accepted.
    EXPECT_TRUE(IsPlainIdentifier(QString(63, 'a')));
    EXPECT_FALSE(IsPlainIdentifier(QString(64, 'a')));
    EXPECT_FALSE(IsPlainIdentifier(QString("한글")));
}

} // namespace
