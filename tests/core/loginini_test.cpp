/*
 * Checks how Login.ini is read and written, how a conf file becomes Settings, and how the session
 * message and globals behave. The Login.ini tests share a fixture that points the library at a
 * file in a temporary folder and sets known hosts, so a test writes raw bytes, calls a read or
 * write function, and compares the globals or the file's bytes. The path, settings and session
 * values are process-wide, so the path has to be set before a read and is reset after the test.
 */
#include "core/inifile.h"
#include "core/loginini.h"
#include "core/session.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dx;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE compiles only in a function returning void, and on failure it leaves this helper,
// not the calling test. The QFile is flushed and closed when it goes out of scope, so the bytes
// are on disk by the time the caller reads.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class LoginIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Login.ini");
        SetLoginIniPath(path);
        Settings s;
        s.dbHost = "db.example";
        s.updateHost = "update.example";
        SetAppSettings(s);
    }
    void TearDown() override {
        SetLoginIniPath({});
        ClearSession();
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(LoginIniTest, NoFileGivesTheDefaults) {
    // Stale values go in first: a read that merely skipped absent keys would leave them standing
    // and fail the checks below.
    IniUserId = StmtPrinter = "stale";
    ReadLoginIni();
    EXPECT_EQ(IniUserId, "");
    EXPECT_EQ(IniPort, "9988");
    EXPECT_EQ(IniServer, "db.example");
    EXPECT_EQ(IniFtpIp, "update.example");
    EXPECT_EQ(IniDngb, "F");
    EXPECT_EQ(AppVersion, "");
    EXPECT_EQ(StmtPrinter, "");
    EXPECT_EQ(LabelPrinter, "");
    EXPECT_EQ(IniReadString("SET", "DOWN", "Y"), "Y");
    EXPECT_EQ(IniReadString("SET", "FTPYN", "Y"), "Y");
    EXPECT_FALSE(QFile::exists(path)) << "reading never creates the file";
}

TEST_F(LoginIniTest, ReadsCaseInsensitivelyAndTrimsValues) {
    // The section and key spellings differ in case from those the other tests use, the value has
    // blanks on both sides, and the printer name is quoted: kim01 and Office Printer must come out
    // bare.
    writeAll(path, "; last user\r\n[login]\r\nUserId = kim01 \r\n\r\n[Set]\r\nport=7000\r\n"
                   "prt_name=\"Office Printer\"\r\nVERSION=2024010512\r\n");
    ReadLoginIni();
    EXPECT_EQ(IniUserId, "kim01");
    EXPECT_EQ(IniPort, "7000");
    EXPECT_EQ(StmtPrinter, "Office Printer");
    EXPECT_EQ(AppVersion, "2024010512");
}

TEST_F(LoginIniTest, WritesInPlaceKeepingEverythingElse) {
    // The mixed-case key, the comments, the blank lines and the trailing section are what a
    // careless rewrite would lose; the expected results below are this text with just the named
    // edits.
    const QByteArray before = "; Dorvex\r\n"
                              "[LOGIN]\r\n"
                              "USERID=OLD\r\n"
                              "\r\n"
                              "[SET]\r\n"
                              "; the middleware port\r\n"
                              "PORT=9988\r\n"
                              "Prt_Name=Stmt 1\r\n"
                              "PATH=/home/u/out\r\n"
                              "\r\n"
                              "[OTHER]\r\n"
                              "X=1\r\n";
    // In the last case the line breaks drop out of the value, so 1, [LOGIN] and USERID=X join into
    // one PORT line instead of opening a section and setting another key.
    struct Case {
        const char* name;
        std::function<void()> write;
        QByteArray want;
    } cases[] = {
        {"replace where it stands", [] { WriteUserName("KIM01", ""); },
         QByteArray(before).replace("USERID=OLD", "USERID=KIM01")},
        {"key spelling of the file is kept", [] { IniWriteString("set", "PRT_NAME", "Stmt 2"); },
         QByteArray(before).replace("Prt_Name=Stmt 1", "Prt_Name=Stmt 2")},
        {"ftp host only when given", [] { WriteUserName("KIM01", "10.0.0.9"); },
         QByteArray(before)
             .replace("USERID=OLD", "USERID=KIM01")
             .replace("PATH=/home/u/out\r\n", "PATH=/home/u/out\r\nFTPIP=10.0.0.9\r\n")},
        {"new key after the section's last key", [] { IniWriteString("LOGIN", "NEW", "v"); },
         QByteArray(before).replace("USERID=OLD\r\n", "USERID=OLD\r\nNEW=v\r\n")},
        {"new section at the end", [] { IniWriteString("PRINT", "A", "b"); }, before + "[PRINT]\r\nA=b\r\n"},
        {"a value is one line", [] { IniWriteString("SET", "PORT", "1\r\n[LOGIN]\nUSERID=X"); },
         QByteArray(before).replace("PORT=9988", "PORT=1[LOGIN]USERID=X")},
    };
    for (const auto& c : cases) {
        writeAll(path, before);
        c.write();
        EXPECT_EQ(readAll(path), c.want) << c.name;
    }
}

TEST_F(LoginIniTest, CreatesTheFileAndKeepsLfFiles) {
    WriteUserName("KIM01", "");
    EXPECT_EQ(readAll(path), "[LOGIN]\r\nUSERID=KIM01\r\n");
    ReadLoginIni();
    EXPECT_EQ(IniUserId, "KIM01");

    // An LF file stays LF, and its last line, which had no line end, gains one on rewriting.
    writeAll(path, "[SET]\nPORT=1\n[LOGIN]\nUSERID=A");
    WriteUserName("B", "");
    EXPECT_EQ(readAll(path), "[SET]\nPORT=1\n[LOGIN]\nUSERID=B\n");
}

// A Login.ini that cannot be written (here a folder stands in its place, which even the
// superuser cannot write as a file): the write says so and the values read stay the defaults.
TEST_F(LoginIniTest, AnUnwritableFileFailsTheWriteAndNothingElse) {
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(IniWriteString("LOGIN", "USERID", "KIM01"));
    EXPECT_NO_THROW(WriteUserName("KIM01", "10.0.0.1"));
    ReadLoginIni();
    EXPECT_EQ(IniUserId, "");
    EXPECT_EQ(IniPort, "9988");
    EXPECT_TRUE(QFileInfo(path).isDir()) << "nothing replaced what stands there";
}

TEST_F(LoginIniTest, KoreanCodePageFileStaysInIt) {
    const QByteArray printer = "\xB0\xE6\xB8\xAE\xC6\xC0 Printer"; // "경리팀 Printer" in CP949
    writeAll(path, "[SET]\r\nPRT_NAME=" + printer + "\r\nPORT=1\r\n");
    ReadLoginIni();
    EXPECT_EQ(StmtPrinter, QStringLiteral("경리팀 Printer"));
    // Writing a different key shows that the untouched printer line survives byte for byte, not
    // converted to UTF-8.
    IniWriteString("SET", "PORT", "2");
    EXPECT_EQ(readAll(path), "[SET]\r\nPRT_NAME=" + printer + "\r\nPORT=2\r\n");
}

TEST_F(LoginIniTest, FirstOfDuplicateSectionsAndKeysWins) {
    writeAll(path, "[SET]\r\nPORT=1\r\nport=2\r\n[SET]\r\nPORT=3\r\n");
    EXPECT_EQ(IniReadString("SET", "PORT"), "1");
    // The write picks the same line the read did; the later duplicates keep 2 and 3.
    IniWriteString("SET", "PORT", "9");
    EXPECT_EQ(readAll(path), "[SET]\r\nPORT=9\r\nport=2\r\n[SET]\r\nPORT=3\r\n");
}

TEST(Settings, ReadsKeysAndKeepsDefaults) {
    QTemporaryDir dir;
    const QString conf = dir.filePath("Dorvex.conf");
    // Port=x is no number, so smtpPort keeps its default 587, and the relative SignerKey is
    // resolved against the folder of the conf file.
    writeAll(conf, "[Database]\nHost=10.1.1.1\nName=dx\n"
                   "[Admin]\nUserId=ADMIN\n[Update]\nSignerKey=keys/update.pem\n[Mail]\nPort=x\n");
    QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const Settings s = LoadSettings(conf);
    EXPECT_EQ(s.dbHost, "10.1.1.1");
    EXPECT_EQ(s.dbName, "dx");
    EXPECT_EQ(s.adminUserId, "ADMIN");
    EXPECT_EQ(s.updateSignerKey, dir.filePath("keys/update.pem"));
    EXPECT_EQ(s.smtpPort, 587);
    EXPECT_EQ(s.updateHost, "");

    const Settings none = LoadSettings(dir.filePath("missing.conf"));
    EXPECT_EQ(none.dbName, "dorvex");
}

TEST(Settings, WarnsAboutAReadablePasswordFileWithoutTheSecret) {
    QTemporaryDir dir;
    const QString conf = dir.filePath("Dorvex.conf");
    writeAll(conf, "[Mail]\nPassword=TopSecretValue\n");
    QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    testing::internal::CaptureStderr();
    LoadSettings(conf);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Dorvex.conf"), std::string::npos) << err;
    EXPECT_EQ(err.find("TopSecretValue"), std::string::npos) << err;

    // With the read permission for others gone, the same password draws no warning at all.
    QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    testing::internal::CaptureStderr();
    LoadSettings(conf);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Session, MessageShapeAndClearing) {
    const QString msg = BuildSessionMsg();
    const QStringList f = msg.split(u'^');
    // The size is asserted before f[1] to f[3] are read, since indexing past the end is undefined.
    // The first field goes unchecked; the second must parse as an unsigned number and the last as
    // a 14-digit time stamp.
    ASSERT_EQ(f.size(), 4) << msg.toStdString();
    bool tickOk = false;
    f[1].toUInt(&tickOk);
    EXPECT_TRUE(tickOk) << msg.toStdString();
    EXPECT_EQ(f[2], "Dorvex.exe");
    EXPECT_TRUE(QDateTime::fromString(f[3], "yyyyMMddHHmmss").isValid()) << msg.toStdString();

    LoginUserId = "KIM01";
    ShareKey = "ESC";
    LoggedIn = ServerConnected = true;
    ClearSession();
    EXPECT_TRUE(LoginUserId.isEmpty() && ShareKey.isEmpty());
    EXPECT_FALSE(LoggedIn || ServerConnected);
}
