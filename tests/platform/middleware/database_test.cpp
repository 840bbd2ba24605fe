// Against this program's own copy of the test database.
#include "platform/middleware/middleware.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

using namespace dx::mw;

namespace {

// PostgreSQL roles belong to the whole server, not to one database, so the process id keeps runs
// going on at the same time from dropping each other's roles.
std::string uniqueRole(const char* stem) {
    return std::string("mwt_") + stem + "_" + std::to_string(getpid());
}

// Gives each test a new connection and an empty mw_t, while the table, procedure and function are
// created once per suite. Tests may therefore use fixed ids without clearing up after each other.
class Db : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The statements can be repeated on a database that already has these objects. mw_proc
        // returns early on a NULL p_in, leaving r_echo NULL, and mw_func puts 100 in place of a
        // NULL p_b; later tests use both to see whether an input arrived as NULL.
        dxtest::superExec(R"(
            CREATE TABLE IF NOT EXISTS mw_t (id integer PRIMARY KEY, txt varchar(40), num numeric);
            CREATE OR REPLACE PROCEDURE mw_proc(p_in varchar, INOUT p_count integer,
                                                OUT err_msg varchar, OUT r_echo varchar)
            LANGUAGE plpgsql AS $$
            BEGIN
                IF p_in IS NULL THEN err_msg := 'input required'; RETURN; END IF;
                p_count := COALESCE(p_count, 0) + 1;
                r_echo := p_in;
                err_msg := 'OK';
            END $$;
            CREATE OR REPLACE FUNCTION mw_func(p_a varchar, p_b integer, OUT err_msg varchar, OUT r_len integer)
            LANGUAGE sql AS $$ SELECT 'OK'::varchar, length(p_a) + COALESCE(p_b, 100) $$;
        )");
    }
    void SetUp() override {
        db.connect(dxtest::superParams());
        dxtest::superExec("TRUNCATE mw_t");
    }
    // First field of the first row of sql with one parameter V.
    QVariant value(const QString& sql, const QVariant& v = {}) {
        Query q(&db);
        q.setSql(sql);
        // V is added even when sql does not mention it, which works because unused parameters are
        // ignored. Without a second argument it is an invalid QVariant and binds NULL.
        q.addParam("V", v);
        q.open();
        return q.field(0).value();
    }
    // The condition is pasted into the SQL as it stands, so pass fixed text here, not a value
    // under test.
    int count(const QString& where) { return value("SELECT count(*)::int FROM mw_t WHERE " + where).toInt(); }

    Connection db;
};

// Every text holds something with a meaning in SQL or in parameter scanning: quotes, dollar
// quoting, backslashes, comment marks, or a colon before a name. Bound as values, they must come
// back unchanged.
const QStringList kAwkwardTexts = {
    "it's",
    ":NAME and :OTHER",
    "'; DROP TABLE mw_t; --",
    "$$ $x$ E'\\''",
    "a\\b \"q\" {1,2}",
    "/* :X */ -- :Y",
    QString::fromUtf8("한글 :이름 '인용'"),
};

TEST_F(Db, AwkwardTextRoundTripsThroughQueryExecAndProcedure) {
    int id = 0;
    for (const QString& text : kAwkwardTexts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(value("SELECT CAST(:V AS text) AS v", text).toString(), text);

        Query ins(&db);
        ins.setSql("INSERT INTO mw_t (id, txt) VALUES (:ID, :TXT)");
        ins.addParam("ID", ++id);
        // Cut to the 40 characters that varchar(40) holds; a longer value would make the insert
        // fail.
        ins.addParam("TXT", text.left(40));
        EXPECT_EQ(ins.execSql(), 1);
        Query sel(&db);
        sel.setSql("SELECT txt FROM mw_t WHERE id = :ID");
        // The SQL says :ID and the parameter is added as id; below, the column txt is read as TXT.
        // Both lookups ignore case.
        sel.addParam("id", id);
        sel.open();
        EXPECT_EQ(sel.fieldByName("TXT").asString(), text.left(40));

        StoredProc sp(&db, "MW_PROC");
        sp.addParam("P_IN", text);
        sp.execProc();
        EXPECT_EQ(sp.paramByName("R_ECHO").toString(), text);
    }
    // One row per text must remain. Had the DROP TABLE text been run as SQL, the table would be
    // gone and this query would throw.
    EXPECT_EQ(count("true"), kAwkwardTexts.size()) << "nothing was executed from inside a value";
}

TEST_F(Db, NullBinding) {
    // An empty text binds as NULL just like a null one, while a single blank, a zero and an empty
    // list are real values. Callers that need to tell empty from NULL cannot do so through a
    // parameter.
    struct Case {
        const char* what;
        QVariant v;
        bool isNull;
    } cases[] = {{"empty text", QString(""), true},
                 {"null text", QString(), true},
                 {"null variant", QVariant(), true},
                 {"blank", QString(" "), false},
                 {"zero", 0, false},
                 {"invalid date", QDate(), true},
                 {"empty list", QStringList{}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(value("SELECT CAST(:V AS text) IS NULL", c.v).toBool(), c.isNull) << c.what;

    Query q(&db);
    // The SQL names a parameter that is not added, and the added one is not in the SQL. Neither is
    // an error: the first binds NULL and the second is dropped.
    q.setSql("SELECT CAST(:NEVER_ADDED AS int) IS NULL AS a");
    q.addParam("UNUSED", 1);
    q.open();
    EXPECT_TRUE(q.fieldByName("A").value().toBool())
        << "a name nobody added is NULL; an unused one is ignored";
}

TEST_F(Db, ParametersWithoutContextTypeAsText) {
    // Typed by where they stand, as before; untyped places read the value as text.
    EXPECT_EQ(value("SELECT :V", "x:y").toString(), "x:y");
    EXPECT_EQ(value("SELECT concat('%', :V, '%')", "ab").toString(), "%ab%");
    // A null QString binds NULL, and concat skips NULL arguments, so just the two percent signs
    // remain.
    EXPECT_EQ(value("SELECT concat('%', :V, '%')", QString()).toString(), "%%");
    // Here the operator gives the parameter its type: beside the integer 40 it is read as a
    // number, not as text.
    EXPECT_EQ(value("SELECT 40 + :V", 2).toInt(), 42);
    // PostgreSQL refuses further statements in a transaction once one has failed, so typing an
    // untyped parameter must not leave a failed attempt behind.
    db.startTransaction();
    EXPECT_EQ(value("SELECT :V", "in a transaction").toString(), "in a transaction");
    db.commit();
}

TEST_F(Db, RepeatedNameIsOneParameter) {
    Query q(&db);
    // :A and :a are one parameter, so 2 + 2 * 10 gives 22. The double colon before text is a cast
    // and :C stands in a comment, so neither counts as a parameter.
    q.setSql("SELECT CAST(:A AS int) + CAST(:a AS int) * 10 AS s, :B::text AS b -- :C");
    q.addParam("a", 2);
    q.addParam("B", "x:y");
    q.open();
    EXPECT_EQ(q.fieldByName("S").asInteger(), 22);
    EXPECT_EQ(q.fieldByName("B").asString(), "x:y");
}

TEST_F(Db, ListsBindAsArrays) {
    // These elements contain the characters that PostgreSQL's array syntax gives a meaning. The
    // word NULL is there because, unquoted, it would turn into an SQL NULL.
    const QStringList codes = {"a'b", "c\"d", "e\\f", "g,h", "{i}", "NULL", QString::fromUtf8("가")};
    Query ins(&db);
    // SQL arrays count from 1, so row i receives the i-th code and the ids run from 1 to 7. The
    // string_agg check relies on that order.
    ins.setSql("INSERT INTO mw_t (id, txt) SELECT i, (:CODES::varchar[])[i] FROM generate_series(1, :N) i");
    ins.addParam("CODES", codes);
    ins.addParam("N", int(codes.size()));
    EXPECT_EQ(ins.execSql(), codes.size());
    EXPECT_EQ(value("SELECT string_agg(txt, '|' ORDER BY id) FROM mw_t").toString(), codes.join('|'));

    Query q(&db);
    q.setSql("SELECT count(*) AS n FROM mw_t WHERE txt = ANY(:CODES) AND id = ANY(:IDS)");
    // Rows 1, 3 and 6 match both lists. Row 7 is in IDS but its text is not in CODES, and zz
    // matches no row, so the count is 3.
    q.addParam("CODES", QStringList{"a'b", "e\\f", "NULL", "zz"});
    q.addParam("IDS", QVariantList{1, 3, 6, 7});
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
}

TEST_F(Db, ResultFieldsAreTyped) {
    Query q(&db);
    // The int8 value does not fit 32 bits, the timestamp has a half second, and the bytea holds a
    // zero byte. Each would show a conversion through too narrow a type, whole seconds or a C
    // string.
    q.setSql(R"(SELECT 7::int2 AS i2, 8::int4 AS i4, 9000000000::int8 AS i8, 1.25::numeric(9,2) AS num,
                       'ab'::varchar(12) AS vc, 'x'::text AS tx, DATE '2024-02-29' AS d,
                       TIMESTAMP '2024-02-29 13:14:15.5' AS ts, true AS b, '\x00ff'::bytea AS by,
                       NULL::varchar AS nul, :D::date AS pd, :TS::timestamp AS pts)");
    q.addParam("D", QDate(2023, 12, 31));
    q.addParam("TS", QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    q.open();
    struct Expect {
        const char* name;
        FieldType type;
        QVariant v;
    } expects[] = {{"I2", FieldType::Integer, 7},
                   {"I4", FieldType::Integer, 8},
                   {"I8", FieldType::LargeInt, qint64(9000000000)},
                   {"NUM", FieldType::Float, 1.25},
                   {"VC", FieldType::String, "ab"},
                   {"TX", FieldType::String, "x"},
                   {"D", FieldType::Date, QDate(2024, 2, 29)},
                   {"TS", FieldType::DateTime, QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 500))},
                   {"B", FieldType::Boolean, true},
                   {"BY", FieldType::Bytes, QByteArray("\x00\xff", 2)},
                   {"PD", FieldType::Date, QDate(2023, 12, 31)},
                   {"PTS", FieldType::DateTime, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5))}};
    for (const auto& e : expects) {
        const Field& f = q.fieldByName(e.name);
        EXPECT_EQ(f.dataType(), e.type) << e.name;
        EXPECT_EQ(f.value(), e.v) << e.name;
        // QVariant compares numbers of different types as equal, so 7 as int equals 7 as qint64.
        // The type id is compared as well to pin the exact type.
        EXPECT_EQ(f.value().typeId(), e.v.typeId()) << e.name;
    }
    // For a varchar column, size() is the declared length 12, not the length of the value "ab".
    EXPECT_EQ(q.fieldByName("VC").size(), 12);
    EXPECT_TRUE(q.fieldByName("NUL").isNull());
}

TEST_F(Db, FailedStatementLeavesTheTransactionCommittable) {
    // Uses a new Query per call and lets DxError through, so a caller can provoke a duplicate key
    // by passing the same id twice.
    auto insert = [&](int id) {
        Query q(&db);
        q.setSql("INSERT INTO mw_t (id, txt) VALUES (:ID, 'x')");
        q.addParam("ID", id);
        q.execSql();
    };
    db.startTransaction();
    // Transactions do not nest: a second start throws, and the first stays open for the inserts
    // below.
    EXPECT_THROW(db.startTransaction(), DxError);
    insert(1);
    try {
        insert(1);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const DxError& e) {
        EXPECT_EQ(e.sqlstate(), "23505");
        EXPECT_TRUE(e.message().contains("duplicate key")) << e.message().toStdString();
    }
    // A second kind of failure, a statement that cannot even be parsed against the table.
    // PostgreSQL alone would now reject everything up to a rollback, but the insert of 2 must
    // still work and both rows must survive the commit.
    EXPECT_THROW(value("SELECT no_such_column FROM mw_t"), DxError);
    insert(2);
    EXPECT_TRUE(db.inTransaction());
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count("id IN (1, 2)"), 2);

    db.startTransaction();
    insert(3);
    db.rollBack();
    EXPECT_EQ(count("id = 3"), 0);
    // The rollback has closed the transaction, so commit and rollBack throw instead of passing
    // silently.
    EXPECT_THROW(db.commit(), DxError);
    EXPECT_THROW(db.rollBack(), DxError);
}

TEST_F(Db, KeptStatementsRunAgainWithOtherValuesWhateverTheSessionDoes) {
    auto kept = [&](const QString& sql, const QVariant& v) {
        // A new Query is built on each call, so whatever is reused between calls is held by the
        // connection and not by the query object.
        Query q(&db);
        q.setKeptPrepared(true);
        q.setSql(sql);
        q.addParam("V", v);
        q.open();
        return q.field(0).value();
    };
    // pg_prepared_statements lists the statements of the current session. The reading goes through
    // value(), which does not ask for keeping, so it adds none itself.
    const int before = value("SELECT count(*)::int FROM pg_prepared_statements").toInt();
    EXPECT_EQ(kept("SELECT concat('%', :V, '%')", "ab").toString(), "%ab%"); // typed as text, as exec types it
    EXPECT_EQ(kept("SELECT concat('%', :V, '%')", "cd").toString(), "%cd%");
    EXPECT_EQ(kept("SELECT concat('%', :V, '%')", QString()).toString(), "%%");
    // Three runs of the same SQL with different values, one of them NULL, may add just one
    // prepared statement.
    EXPECT_EQ(value("SELECT count(*)::int FROM pg_prepared_statements").toInt(), before + 1);

    // A kept statement that fails inside a transaction leaves it committable.
    db.startTransaction();
    // 1 / 0 fails while running, not while preparing. The same SQL must then work with 1, and the
    // open transaction must still accept the insert and the commit.
    EXPECT_THROW(kept("SELECT 1 / CAST(:V AS integer)", 0), DxError);
    EXPECT_EQ(kept("SELECT 1 / CAST(:V AS integer)", 1).toInt(), 1);
    Query ins(&db);
    ins.setSql("INSERT INTO mw_t (id, txt) VALUES (7, 'kept')");
    ins.execSql();
    db.commit();
    EXPECT_EQ(count("id = 7"), 1);

    // Statements dropped by the session, or a table whose columns changed, are prepared again.
    db.exec("DEALLOCATE ALL");
    EXPECT_EQ(kept("SELECT concat('%', :V, '%')", "ef").toString(), "%ef%");
    dxtest::superExec("DROP TABLE IF EXISTS mw_kept; CREATE TABLE mw_kept (id integer, a text); "
                      "INSERT INTO mw_kept VALUES (1, 'a')");
    EXPECT_EQ(kept("SELECT * FROM mw_kept WHERE id = :V", 1).toInt(), 1);
    // The kept SELECT * had two columns when it was first run. PostgreSQL refuses to run a
    // prepared statement whose result columns have changed, so it has to be prepared anew, and the
    // query below must then show 3 fields.
    dxtest::superExec("ALTER TABLE mw_kept ADD COLUMN b text");
    {
        Query q(&db);
        q.setKeptPrepared(true);
        q.setSql("SELECT * FROM mw_kept WHERE id = :V");
        q.addParam("V", 1);
        q.open();
        EXPECT_EQ(q.fieldCount(), 3);
    }
    dxtest::superExec("DROP TABLE mw_kept");

    // Past the limit the statements still run, without being kept.
    for (size_t i = 0; i < Connection::kKeptStatements + 6; ++i)
        EXPECT_EQ(kept(QStringLiteral("SELECT %1 + CAST(:V AS integer)").arg(i), 1).toInt(), int(i) + 1);
    // The loop ran kKeptStatements + 6 different texts, as the number i is part of the SQL, and
    // each gave i + 1. The session may nevertheless hold no more than the limit.
    EXPECT_LE(value("SELECT count(*)::int FROM pg_prepared_statements").toInt(), int(Connection::kKeptStatements));
}

TEST_F(Db, ProcedureAndFunctionOutValuesByName) {
    StoredProc sp(&db, "mw_proc");
    sp.addParam("p_in", "abc");
    sp.addParam("P_COUNT", 4);
    sp.execProc();
    EXPECT_EQ(sp.paramByName("ERR_MSG").toString(), "OK");
    EXPECT_EQ(sp.paramByName("err_msg").toString(), "OK");
    EXPECT_EQ(sp.paramByName("P_COUNT").toInt(), 5);
    // The INOUT parameter counts as an output beside the OUT ones. Names come in upper case and in
    // the order of declaration, whatever case the caller used for the inputs.
    EXPECT_EQ(sp.outputNames(), (QStringList{"P_COUNT", "ERR_MSG", "R_ECHO"}));

    // Without clearing, the P_COUNT and P_IN of the first call would still be set for the second.
    sp.clearParams();
    sp.addParam("P_IN", ""); // binds NULL: the procedure refuses, which is no error
    sp.execProc();
    EXPECT_EQ(sp.paramByName("ERR_MSG").toString(), "input required");
    // The procedure returned before it assigned r_echo, so the value is NULL but the name is
    // known. A name the procedure does not have throws instead.
    EXPECT_TRUE(sp.paramByName("R_ECHO").isNull());
    EXPECT_THROW(sp.paramByName("R_NONE"), DxError);

    // The same class also calls a function, here with a schema in front of the name. P_B is left
    // out and reaches the function as NULL, so the length 4 plus the default 100 gives 104.
    StoredProc fn(&db, "public.MW_FUNC");
    fn.addParam("P_A", "abcd");
    fn.execProc();
    EXPECT_EQ(fn.paramByName("ERR_MSG").toString(), "OK");
    EXPECT_EQ(fn.paramByName("R_LEN").toInt(), 104) << "an input not given is NULL";

    StoredProc missing(&db, "mw_no_such_proc");
    EXPECT_THROW(missing.execProc(), DxError);
    // The procedure name becomes part of the SQL and cannot be bound like a value, so a name
    // carrying further statements must raise DxError.
    StoredProc bad(&db, "mw_proc(); DROP TABLE mw_t");
    EXPECT_THROW(bad.execProc(), DxError);
}

TEST_F(Db, FileNamesMustBeFlat) {
    Connection offline; // the check comes before anything reaches the server
    // Refused are the empty name, the dot names, both kinds of slash, a drive prefix and control
    // characters. Spaces, inner dots and Hangul pass, as the last check shows.
    const QString names[] = {"",     "/",           "a/b",     "..",   ".",   "\\x",
                             "a\\b", "/etc/passwd", "C:x.txt", "a\tb", "a\nb"};
    QBuffer buf;
    for (const QString& n : names) {
        try {
            offline.fileExists(n);
            ADD_FAILURE() << "accepted " << n.toStdString();
        } catch (const DxError& e) {
            // The connection was not opened, so the text of the error matters: a complaint about
            // the missing connection would mean that the name was checked too late.
            EXPECT_TRUE(e.message().startsWith("Invalid file name")) << e.message().toStdString();
        }
        EXPECT_THROW(db.fileWrite(n, buf), DxError);
        EXPECT_THROW(db.fileRead(n, buf), DxError);
    }
    EXPECT_NO_THROW(Connection::checkFileName(QString::fromUtf8("사용설명서 v1.2.pdf")));
}

TEST_F(Db, FileRoundTripsInChunksWithProgress) {
    // Three full chunks and 1000 bytes more make four pieces, the last one short. Random bytes
    // show up chunks that are swapped, repeated or lost, which a constant fill would hide.
    QByteArray data(Connection::kChunkSize * 3 + 1000, Qt::Uninitialized);
    for (char& c : data)
        c = char(QRandomGenerator::global()->generate());
    const QString name = "manual.bin";

    // Pairs an upload buffer size with the number of progress calls expected: 4 with the chunk
    // size, and 1 with the larger buffer, which takes the whole file at once.
    struct Step {
        int buffer;
        int requests;
    } steps[] = {{Connection::kChunkSize, 4}, {Connection::kUploadBufferSize, 1}};
    for (const auto& s : steps) {
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        std::vector<qint64> upload;
        db.fileWrite(
            name, in,
            [&](qint64 cur, qint64 total) {
                EXPECT_EQ(total, data.size());
                upload.push_back(cur);
            },
            s.buffer);
        // Must be an ASSERT: calling back() on an empty vector on the next line would be
        // undefined.
        ASSERT_EQ(int(upload.size()), s.requests);
        EXPECT_EQ(upload.back(), data.size());

        QByteArray back;
        QBuffer out(&back);
        std::vector<qint64> download;
        db.fileRead(name, out, [&](qint64 cur, qint64 total) {
            EXPECT_EQ(total, data.size());
            download.push_back(cur);
        });
        // The download size does not depend on the upload buffer, so both rounds read 4 chunks.
        // Progress values are running totals that may not fall and must end at the full size.
        EXPECT_EQ(download.size(), 4u) << "reads come in chunks of " << Connection::kChunkSize;
        EXPECT_TRUE(std::is_sorted(download.begin(), download.end()));
        EXPECT_EQ(download.back(), data.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print both large arrays.
        EXPECT_TRUE(back == data);
    }

    // Much shorter than the file already stored under this name, so any chunk left over from the
    // earlier write would show in the read.
    QByteArray small("short");
    QBuffer in(&small);
    in.open(QIODevice::ReadOnly);
    db.fileWrite(name, in);
    QByteArray back;
    QBuffer out(&back);
    db.fileRead(name, out);
    EXPECT_EQ(back, small) << "a write replaces the whole file";
    QTemporaryDir dir;
    QSaveFile saved(dir.filePath("saved.bin"));
    db.fileRead(name, saved); // opened by the read once the file is known to exist
    // QSaveFile writes to a temporary file, and the target appears under its name just when
    // commit() succeeds. It therefore has to come before the file is checked.
    ASSERT_TRUE(saved.commit());
    QFile check(dir.filePath("saved.bin"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), small);
    QString answer;
    // For the Excel command the answer tells whether the named file exists on the server: Y here,
    // N after the removal. The return value is true both times, since it reports the exchange and
    // not the answer.
    EXPECT_TRUE(db.sendMsgToServer("Excel", name, answer));
    EXPECT_EQ(answer, "Y");

    EXPECT_TRUE(db.fileRemove(name));
    EXPECT_FALSE(db.fileExists(name));
    EXPECT_TRUE(db.sendMsgToServer("Excel", name, answer));
    EXPECT_EQ(answer, "N");
    QFile local(dir.filePath("got.bin"));
    EXPECT_THROW(db.fileRead(name, local), DxError);
    EXPECT_FALSE(local.exists()) << "no local file for a file the server does not have";
}

TEST_F(Db, ServerMessagesAreRecorded) {
    // Rows of earlier runs would upset the exact count of 2 checked below.
    dxtest::superExec("DELETE FROM dx_server_msg_log");
    // Starts with a leftover value to prove that the call overwrites it, even when the server has
    // nothing to answer.
    QString answer = "stale";
    EXPECT_TRUE(db.sendMsgToServer("MSG", "host^1^Dorvex.exe^20240101000000@kim@pub", answer));
    EXPECT_EQ(answer, "");
    db.sendMsgToServerNoResult("MSG", "second");
    EXPECT_EQ(dxtest::superValue("SELECT count(*) FROM dx_server_msg_log WHERE command = 'MSG' AND sender = "
                                 "current_user AND sent_date IS NOT NULL"),
              "2");
    Connection offline;
    // Without a connection the call returns false and does not throw, unlike the file functions.
    EXPECT_FALSE(offline.sendMsgToServer("MSG", "x", answer));
}

// Logins over TCP, where the server checks passwords.
class Login : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* r : {"a", "b", "c"})
            dxtest::superExec("DROP ROLE IF EXISTS " + uniqueRole(r));
        dxtest::superExec("CREATE ROLE " + uniqueRole("a") + " LOGIN");
        dxtest::superExec("CREATE ROLE " + uniqueRole("b") + " LOGIN");
        // Role c gets a correct password later but may not log in, which gives a refusal other
        // than a wrong password.
        dxtest::superExec("CREATE ROLE " + uniqueRole("c") + " NOLOGIN");
    }
    static void TearDownTestSuite() {
        for (const char* r : {"a", "b", "c"})
            dxtest::superExec("DROP ROLE IF EXISTS " + uniqueRole(r));
    }
    // Sets role's password from a verifier computed on the client.
    static void setPassword(Connection& via, const std::string& role, const QString& password) {
        // The verifier is computed on the client, so the plain password does not appear in the
        // ALTER ROLE statement. Its characters include no quote, which allows it to be placed
        // between quotes below. A failed ASSERT leaves this function, not the calling test.
        const QString verifier = via.encryptPassword(QString::fromStdString(role), password);
        ASSERT_TRUE(verifier.startsWith("SCRAM-SHA-256$"));
        ASSERT_FALSE(verifier.contains(password));
        dxtest::superExec("ALTER ROLE " + role + " PASSWORD '" + verifier.toStdString() + "'");
    }
    ConnectParams tcp(const std::string& role, const QString& password) {
        ConnectParams p;
        p.host = QString::fromStdString(dxtest::tcpHost());
        p.port = dxtest::tcpPort();
        p.dbname = QString::fromStdString(dxtest::dbName());
        p.user = QString::fromStdString(role);
        p.password = password;
        return p;
    }
    QString currentUser(Connection& c) {
        Query q(&c);
        q.setSql("SELECT current_user::text AS u");
        q.open();
        return q.fieldByName("U").asString();
    }
};

TEST_F(Login, ReconnectKeepsTheOldSessionWhenRefused) {
    Connection super;
    super.connect(dxtest::superParams());
    setPassword(super, uniqueRole("a"), "GATE-PW");
    setPassword(super, uniqueRole("b"), "USER'PW");
    setPassword(super, uniqueRole("c"), "OTHER");

    Connection db;
    db.connect(tcp(uniqueRole("a"), "GATE-PW"));
    EXPECT_EQ(db.user().toStdString(), uniqueRole("a"));

    struct Case {
        std::string role;
        QString password;
        // Role b fails because passwords are case-sensitive, giving 28P01 for a wrong password.
        // Role c has the right password but no LOGIN right, giving 28000.
        QString sqlstate;
    } refused[] = {{uniqueRole("b"), "user'pw", "28P01"}, {uniqueRole("c"), "OTHER", "28000"}};
    for (const auto& c : refused) {
        try {
            db.reconnect(QString::fromStdString(c.role), c.password);
            ADD_FAILURE() << "login accepted for " << c.role;
        } catch (const DxError& e) {
            EXPECT_EQ(e.sqlstate(), c.sqlstate) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(e.message().contains(c.password));
        }
        // A refused reconnect must leave the earlier login untouched. Asking the server for
        // current_user proves that the session still works, which the isConnected flag alone would
        // not.
        EXPECT_TRUE(db.isConnected());
        EXPECT_EQ(currentUser(db).toStdString(), uniqueRole("a")) << "the old session is still usable";
    }
    db.reconnect(QString::fromStdString(uniqueRole("b")), "USER'PW");
    EXPECT_EQ(currentUser(db).toStdString(), uniqueRole("b"));
    Query q(&db);
    // The application name has to be set on the session made by reconnect as well, not just on the
    // one made by connect.
    q.setSql("SELECT current_setting('application_name') AS app");
    q.open();
    EXPECT_EQ(q.fieldByName("APP").asString(), "DXW");
}

TEST_F(Login, UnreachableServerFailsWithConnectionState) {
    Connection db;
    ConnectParams p = tcp(uniqueRole("a"), "x");
    // Nothing is expected to listen on port 1, so the attempt fails before any login. The error
    // still needs a state, 08001, because no server was there to send one.
    p.port = 1;
    try {
        db.connect(p);
        ADD_FAILURE() << "connected to port 1";
    } catch (const DxError& e) {
        EXPECT_EQ(e.sqlstate(), "08001");
    }
    EXPECT_FALSE(db.isConnected());
}

} // namespace

namespace {

// A check the server makes only at COMMIT: the commit reports it, nothing stays written, and the
// session takes the next transaction.
TEST_F(Db, AFailedCommitIsAnErrorAndLeavesNoTransaction) {
    // INITIALLY DEFERRED moves the unique check to the commit, so inserting 1 twice succeeds and
    // the commit fails. The table stays between runs, hence the TRUNCATE.
    dxtest::superExec(R"(
        CREATE TABLE IF NOT EXISTS mw_deferred (k integer, CONSTRAINT mw_deferred_k UNIQUE (k) DEFERRABLE INITIALLY DEFERRED);
        GRANT ALL ON mw_deferred TO PUBLIC;
        TRUNCATE mw_deferred)");
    db.startTransaction();
    db.exec("INSERT INTO mw_deferred VALUES (1), (1)");
    try {
        db.commit();
        ADD_FAILURE() << "the commit passed";
    } catch (const DxError& e) {
        EXPECT_EQ(e.sqlstate(), "23505");
    }
    // After the failed commit the connection must not believe that it is still in a transaction,
    // or the next startTransaction would throw.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(value("SELECT count(*)::int FROM mw_deferred").toInt(), 0);
    db.startTransaction();
    db.exec("INSERT INTO mw_deferred VALUES (2)");
    EXPECT_NO_THROW(db.commit());
    EXPECT_EQ(value("SELECT count(*)::int FROM mw_deferred").toInt(), 1);
}

} // namespace

// A result of many rows (its texts spread over many of a column's text blocks) comes out value
// for value as the server sent it, in every type and with its NULLs.
TEST_F(Db, LargeResultReadsEveryValue) {
    constexpr int kRows = 30000;
    Query q(&db);
    // Each column follows from g, so the expected row can be computed without a second query.
    // Multiples of 0.25 are exact in binary and in two decimals, and g * 1000003 outgrows 32 bits
    // within the result. Row 35 has NULL in both t and c, being divisible by 7 and by 5.
    q.setSql(QStringLiteral(R"(
        SELECT g AS i, g::int8 * 1000003 AS l, (g * 0.25)::numeric(12,2) AS f,
               CASE WHEN g % 7 = 0 THEN NULL ELSE '도서 ' || g END AS t, DATE '2024-01-01' + g % 400 AS d,
               g % 2 = 0 AS b, TIMESTAMP '2024-01-01 00:00:00' + g * INTERVAL '1 second' AS ts,
               CASE WHEN g % 5 = 0 THEN NULL ELSE lpad(g::text, 6, '0') END AS c
          FROM generate_series(1, %1) AS g ORDER BY g)").arg(kRows));
    q.open();
    ASSERT_EQ(q.recordCount(), kRows);
    const QDateTime midnight(QDate(2024, 1, 1), QTime(0, 0));
    int wrong = 0;
    // Stops starting new rows after five mismatches, so a broken column does not flood the log
    // with thousands of failures.
    for (int r = 0; r < kRows && wrong < 5; ++r) {
        const int g = r + 1;
        const QVariant expected[] = {
            g,
            qint64(g) * 1000003,
            g * 0.25,
            g % 7 == 0 ? QVariant() : QVariant(QStringLiteral("도서 %1").arg(g)),
            QDate(2024, 1, 1).addDays(g % 400),
            g % 2 == 0,
            midnight.addSecs(g),
            g % 5 == 0 ? QVariant() : QVariant(QStringLiteral("%1").arg(g, 6, 10, QLatin1Char('0'))),
        };
        for (int c = 0; c < 8; ++c) {
            const QVariant v = q.valueAt(r, c);
            // An invalid expected value stands for NULL, and v is then asked directly instead of
            // being compared with an empty QVariant.
            const bool same = expected[c].isValid() ? v == expected[c] : v.isNull();
            if (!same) {
                ADD_FAILURE() << "row " << g << " column " << c << ": " << v.toString().toStdString();
                ++wrong;
            }
        }
    }
}

// Timestamps that repeat in runs, as a document's lines share theirs, with NULLs and changes
// between the runs: every row reads its own value.
TEST_F(Db, RepeatedTimestampsReadAsTheirRows) {
    constexpr int kRows = 30000;
    Query q(&db);
    // g / 7 is a whole-number division, so rows 7 to 13 share 09:01 and row 14 starts 09:02. Row
    // 11 puts a NULL inside that run, and the rows after it must still read 09:01. The tz column
    // changes once in 1000 rows.
    q.setSql(QStringLiteral(R"(
        SELECT g AS i,
               CASE WHEN g % 11 = 0 THEN NULL ELSE TIMESTAMP '2024-01-01 09:00:00' + (g / 7) * INTERVAL '1 minute' END AS ts,
               TIMESTAMPTZ '2024-06-30 23:59:59+09' + (g / 1000) * INTERVAL '1 day' AS tz
          FROM generate_series(1, %1) AS g ORDER BY g)").arg(kRows));
    q.open();
    ASSERT_EQ(q.recordCount(), kRows);
    const QDateTime nine(QDate(2024, 1, 1), QTime(9, 0));
    // Built with the fixed offset +09:00 of the SQL literal. QDateTime compares instants, so the
    // match does not depend on the zone in which the value is delivered.
    const QDateTime lastSecond(QDate(2024, 6, 30), QTime(23, 59, 59), Qt::OffsetFromUTC, 9 * 3600);
    int wrong = 0;
    for (int r = 0; r < kRows && wrong < 5; ++r) {
        const int g = r + 1;
        const QVariant ts = q.valueAt(r, 1);
        const bool tsRight = g % 11 == 0 ? ts.isNull() : ts.toDateTime() == nine.addSecs(60 * (g / 7));
        const bool tzRight = q.valueAt(r, 2).toDateTime() == lastSecond.addDays(g / 1000);
        if (!tsRight || !tzRight) {
            ADD_FAILURE() << "row " << g << ": " << ts.toString().toStdString() << ", "
                          << q.valueAt(r, 2).toString().toStdString();
            ++wrong;
        }
    }
}

// Numbers come out of a result exactly as the general parsers read their text: the shortest
// decimals, the longest whole numbers, exponents and the special floating-point values.
TEST_F(Db, NumbersReadAsTheirText) {
    const char* const kFloats[] = {"0.1::float8", "-0.5::numeric", "0::numeric", "-0.00::numeric(5,2)",
                                   "123456789012345::numeric", "1234567890.12345::numeric",
                                   "12345678901234567890.5::numeric", "0.000000000000001::numeric",
                                   "99999999999999.9::numeric", "1e300::float8", "-1.5e-300::float8",
                                   "'NaN'::float8", "'-Infinity'::float8", "2.5::float4", "0.30000000000000004::float8"};
    // Negative numbers are quoted because the cast binds tighter than the minus sign: without
    // quotes, 2147483648 would be cast to int4 first and be out of range.
    const char* const kWholes[] = {"'-2147483648'::int4", "2147483647::int4", "0::int2", "'-32768'::int2",
                                   "'-9223372036854775808'::int8", "9223372036854775807::int8",
                                   "999999999999999999::int8", "'-1'::int8"};
    QStringList values, texts;
    for (const char* f : kFloats)
        values << QString::fromLatin1(f);
    for (const char* w : kWholes)
        values << QString::fromLatin1(w);
    for (int c = 0; c < values.size(); ++c) {
        // The text column must be built before the alias is added to values[c]; otherwise the
        // alias would end up inside the parentheses and break the SQL.
        texts << QStringLiteral("(%1)::text AS t%2").arg(values[c]).arg(c);
        values[c] += QStringLiteral(" AS v%1").arg(c);
    }
    const QStringList columns = values;
    Query q(&db);
    q.setSql("SELECT " + values.join(", ") + ", " + texts.join(", "));
    q.open();
    const int n = int(columns.size());
    for (int c = 0; c < n; ++c) {
        // The n value columns come first and their texts after them in the same order. With 15
        // floats and 8 whole numbers n is 23, so the text of column 15 is in column 38.
        const QByteArray text = q.valueAt(0, n + c).toString().toLatin1();
        const QVariant v = q.valueAt(0, c);
        if (c < int(std::size(kFloats))) {
            double expected = 0;
            if (std::from_chars(text.constData(), text.constData() + text.size(), expected).ec != std::errc())
                expected = text.toDouble();
            const double got = v.toDouble();
            // Compares the bits, which allows no rounding difference and tells 0 from -0. NaN has
            // many bit patterns, so two NaN values count as equal whatever their bits.
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got) == 0 || (std::isnan(got) && std::isnan(expected)), true)
                << kFloats[c] << " read as " << got << ", its text " << text.constData();
        } else {
            qint64 expected = 0;
            std::from_chars(text.constData(), text.constData() + text.size(), expected);
            EXPECT_EQ(v.toLongLong(), expected) << kWholes[c - std::size(kFloats)];
        }
    }
}
