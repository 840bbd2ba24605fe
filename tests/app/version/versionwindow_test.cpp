/*
 * Runs the version check of TFVersion from start to end and looks at what it leaves behind:
 * Login.ini keys, downloaded files, messages, pauses and the window's state. The fixture fills the
 * file store and the version table of the test database as the administrator, then connects the
 * program's own session as a publisher's user. FTP is answered from memory by FakeFtp, which also
 * logs the requests in order. Settings, the Login.ini path, DMF, ServerConnected and the popup
 * responder are process-wide, so SetUp sets them before each run.
 */
#include "app/ftpfetch.h"
#include "app/versionwindow.h"
#include "core/dmf.h"
#include "core/inifile.h"
#include "core/loginini.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

using namespace dx;

namespace {

// Compared in full, leading space included, while the download error below is only matched as the
// start of a popup's text.
const QString kSecondInstance =
    QStringLiteral(" 같은프로그램이 이미 실행중이라 변경프로그램을 다운로드할수 없습니다.!!");
const QString kDownloadError = QStringLiteral("프로그램 다운로드 중 오류가 발생했습니다.");

// A file that can't be opened reads as "<missing>", so one comparison covers both absence and
// content. An empty file still reads as empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The pattern repeats every 251 bytes, which doesn't divide the 65536-byte piece, so a lost or
// swapped piece changes the content. The seed sets the first byte: 3 for the store's executable
// and 7 for the FTP one, which tells the test which route a file came by.
QByteArray bytes(int n, int seed) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) % 251);
    return b;
}

// An update server in memory: serves files, or fails the size request or the transfer.
struct FakeFtp : FtpFetcher {
    std::map<QString, QByteArray> files;
    bool failSize = false;
    qsizetype cutAfter = -1; // the transfer stops after this many bytes and reports success
    QStringList log;
    FtpSource seen;

    qint64 remoteSize(const FtpSource& s, const QString& name) override {
        seen = s;
        log << "SIZE " + name;
        // A negative size means the size is unknown, whether by request or because the name isn't
        // served.
        if (failSize || !files.count(name)) return -1;
        return files[name].size();
    }
    bool fetch(const FtpSource& s, const QString& name, QIODevice& out,
               const FtpProgress& progress) override {
        seen = s;
        log << "RETR " + name;
        if (!files.count(name)) return false;
        // Works on a copy, so a cut transfer leaves the served file whole and remoteSize still
        // reports its full length.
        QByteArray data = files[name];
        if (cutAfter >= 0) data.truncate(cutAfter);
        // 300000 bytes go out as four pieces of 65536 and a last one of 37856.
        for (qsizetype at = 0; at < data.size(); at += 65536) {
            const QByteArray part = data.mid(at, 65536);
            if (out.write(part) != part.size()) return false;
            // The total is the length after the cut. With cutAfter at 1000 the progress ends at
            // 1000 of 1000 and fetch returns true, so the loss shows only against the 300000 that
            // SIZE reported.
            if (progress) progress(at + part.size(), data.size());
        }
        return true;
    }
    void disconnect() override { log << "QUIT"; }
};

class VersionCheck : public ::testing::Test {
protected:
    // The store as the administrator keeps it; the check itself reads it as a publisher's user,
    // the least a logged-in session may be.
    static void store(const QString& name, const QByteArray& data) {
        mw::Connection super;
        super.connect(dxtest::superParams());
        // QBuffer works directly on the array it is given and wants a mutable one, so it gets a
        // local copy that outlives the write.
        QByteArray copy = data;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        super.fileWrite(name, in);
    }
    static void unstore(const QString& name) {
        mw::Connection super;
        super.connect(dxtest::superParams());
        super.fileRemove(name);
    }
    static QByteArray storeExe() { return bytes(400000, 3); } // more than two chunks of the store

    // Also called by hand between the cases of LoginIniAndDownload, with the same fixture object
    // and the same temporary folder. It therefore clears the recorded boxes, notices, pauses and
    // FTP log itself. It does not reset failSize and cutAfter; the case loop sets both each time.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        exe = tmp.filePath("app/dorvex");
        writeAll(exe, "installed");
        SetLoginIniPath(tmp.filePath("app/Login.ini"));
        Settings s;
        s.updateHost = "127.0.0.1:2121";
        s.updateUser = "updater";
        s.updatePassword = "not-logged";
        SetAppSettings(s);

        mw::ConnectParams user = dxtest::superParams();
        user.host = QString::fromStdString(dxtest::tcpHost());
        user.port = dxtest::tcpPort();
        user.user = QStringLiteral("dxu_") + QString::fromLocal8Bit(qgetenv("DORVEX_TEST_PUB_ID")).toLower();
        user.password = QString::fromLocal8Bit(qgetenv("DORVEX_TEST_PUB_PASSWORD")).toUpper();
        dm.Request1.connect(user);
        DMF = &dm;
        ServerConnected = true;
        // Every popup is answered with OK at once and recorded as "message | detail | kind", so no
        // box waits for a click. The lambda holds this fixture's pointer, so the earlier responder
        // is kept and put back in TearDown.
        previous = SetPopupResponder([this](const PopupRequest& r) {
            boxes << r.message + " | " + r.detail + " | " + QString::number(r.kind);
            return PopupAnswer{mrOk, {}};
        });
        // Starts with no version row at all. A test that wants one adds it with setRow, and the
        // case without a row depends on this.
        dxtest::superExec("DELETE FROM app_version");
        store("Dorvex.exe", storeExe());
        store("Dorvex.exe.sig", "store-signature");
        store("선택하세요.wav", "RIFF choose");
        store("절판.wav", "RIFF out of print");
        boxes.clear();
        notices.clear();
        pauses.clear();
        ftp.log.clear();
        ftp.files = {{"Dorvex.exe", bytes(300000, 7)}, {"Dorvex.exe.sig", "ftp-signature"}};
    }
    // Takes back the process-wide pointers before the members they lead to, such as dm, are
    // destroyed.
    void TearDown() override {
        SetPopupResponder(previous);
        SetLoginIniPath({});
        DMF = nullptr;
        ClearSession();
    }

    // A null argument is stored as SQL NULL and anything else as a quoted literal. The application
    // name is fixed to Dorvex.exe, the name the files also have in the store and on the FTP side.
    void setRow(const char* version, const char* chYn, const char* ftpIp, const char* serverIp,
                const char* port) {
        auto lit = [](const char* v) { return v ? "'" + std::string(v) + "'" : std::string("NULL"); };
        dxtest::superExec(
            "INSERT INTO app_version (app_name, version, ftp_ip, ch_yn, server_ip, port) VALUES "
            "('Dorvex.exe', " +
            lit(version) + ", " + lit(ftpIp) + ", " + lit(chYn) + ", " + lit(serverIp) + ", " + lit(port) +
            ")");
    }
    void setIni(const std::map<QString, QString>& keys) {
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(IniWriteString("SET", key, value));
    }
    // Runs the check in a fresh window; the window's final height is kept for the checks.
    void run(const QString& existChk) {
        TFVersion w;
        w.exePath = exe;
        // The window gets the in-memory server and two recorders, so the check neither opens a
        // network connection for FTP nor sleeps nor shows its notice.
        w.ftp = &ftp;
        w.pause = [this](int ms) { pauses << ms; };
        w.notice = [this](const QString& caption, const QString& text) { notices << caption + " | " + text; };
        w.DownloadFile(existChk);
        // These values are copied out because the window is destroyed when run returns.
        tag = w.Tag;
        height = w.height();
        label = w.LblDownFileName->text();
        bar = {w.pb->value(), w.pb->maximum()};
    }
    // The default "<absent>" keeps a key that was never written apart from one written empty.
    QString ini(const char* key) { return IniReadString("SET", key, "<absent>"); }
    // The download takes the local executable's name, dorvex, although it is requested as
    // Dorvex.exe.
    QString download() const { return tmp.filePath("app/Download/dorvex"); }
    QStringList downloadFolder() const {
        // Hidden files are listed too, so a temporary file left under a dotted name would be
        // noticed.
        return QDir(tmp.filePath("app/Download"))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir tmp;
    QString exe;
    TDMF dm;
    FakeFtp ftp;
    PopupResponder previous;
    QStringList boxes, notices;
    QList<int> pauses;
    int tag = 0, height = 0;
    QString label;
    std::pair<int, int> bar;
};

} // namespace

// One table covers the routes and failures of the check. Each case says what Login.ini and the
// version row hold beforehand, what goes wrong on the way, and what must be found in Login.ini,
// the Download folder and the FTP log afterwards.
TEST_F(VersionCheck, LoginIniAndDownload) {
    const QByteArray ftpExe = bytes(300000, 7);
    // The cases fill these fields by position, so a new field needs a value at the same place in
    // every case unless it goes at the end with a default.
    const struct Case {
        const char* name;
        std::map<QString, QString> ini; // Login.ini SET keys before the check
        bool row = true;
        const char* chYn = "N";
        QString existChk = "N";
        bool failSize = false;
        qsizetype cutAfter = -1;
        bool storeOnlyWithoutExe = false;
        // expected
        std::map<QString, QString> iniAfter;
        QByteArray exe;     // Download/dorvex afterwards, "<missing>" for none
        QByteArray sig;     // Download/dorvex.sig afterwards
        QStringList ftpLog; // requests to the update server
        int boxes = 0, notices = 0;
        // paused expects one pause of 1000 ms. grown expects the window to end at its larger
        // height, as it does once a download was begun, even a failed one.
        bool paused = true, grown = false;
    } cases[] = {
        {"same version: nothing downloaded, one pause",
         {{"VERSION", "202503010"}},
         true,
         "N",
         "N",
         false,
         -1,
         false,
         {{"VERSION", "202503010"}, {"PORT", "<absent>"}, {"FTPIP", "<absent>"}},
         "stale",
         "<missing>",
         {},
         0,
         0,
         true,
         false},
        {"no version yet: by FTP from /Program, VERSION written",
         {},
         true,
         "N",
         "N",
         false,
         -1,
         false,
         {{"VERSION", "202503010"}},
         ftpExe,
         "ftp-signature",
         {"QUIT", "SIZE Dorvex.exe", "RETR Dorvex.exe", "RETR Dorvex.exe.sig", "QUIT"},
         0,
         0,
         true,
         true},
        {"FTPYN N: through the file store under APP_NAME",
         {{"FTPYN", "N"}, {"VERSION", "202501150"}},
         true,
         "N",
         "N",
         false,
         -1,
         false,
         {{"VERSION", "202503010"}},
         storeExe(),
         "store-signature",
         {},
         0,
         0,
         true,
         true},
        {"CH_YN Y: addresses copied for the next start",
         {{"VERSION", "202503010"}},
         true,
         "Y",
         "N",
         false,
         -1,
         false,
         {{"FTPIP", "10.0.0.7"}, {"SERVER", "10.0.0.8"}, {"PORT", "9990"}},
         "stale",
         "<missing>",
         {},
         0,
         0,
         true,
         false},
        {"DOWN N: only FTPIP copied, no download",
         {{"DOWN", "N"}, {"VERSION", "old"}},
         true,
         "Y",
         "N",
         false,
         -1,
         false,
         {{"FTPIP", "10.0.0.7"}, {"SERVER", "<absent>"}, {"PORT", "<absent>"}, {"VERSION", "old"}},
         "stale",
         "<missing>",
         {},
         0,
         0,
         true,
         false},
        {"second instance: the message, no download, VERSION kept",
         {{"VERSION", "old"}},
         true,
         "N",
         "Y",
         false,
         -1,
         false,
         {{"VERSION", "old"}},
         "stale",
         "<missing>",
         {},
         0,
         1,
         true,
         false},
        {"FTP size unknown: silent, VERSION kept for the next try",
         {{"VERSION", "old"}},
         true,
         "N",
         "N",
         true,
         -1,
         false,
         {{"VERSION", "old"}},
         "<missing>",
         "<missing>",
         {"QUIT", "SIZE Dorvex.exe", "QUIT"},
         0,
         0,
         true,
         true},
        {"FTP transfer cut short: no partial executable, VERSION kept",
         {{"VERSION", "old"}},
         true,
         "N",
         "N",
         false,
         1000,
         false,
         {{"VERSION", "old"}},
         "<missing>",
         "<missing>",
         {"QUIT", "SIZE Dorvex.exe", "RETR Dorvex.exe", "QUIT"},
         0,
         0,
         true,
         true},
        {"file store without the file: the error, VERSION kept",
         {{"FTPYN", "N"}, {"VERSION", "old"}},
         true,
         "N",
         "N",
         false,
         -1,
         true,
         {{"VERSION", "old"}},
         "<missing>",
         "<missing>",
         {},
         1,
         0,
         true,
         true},
        {"no version row: nothing, no pause",
         {{"VERSION", "old"}},
         false,
         "N",
         "N",
         false,
         -1,
         false,
         {{"VERSION", "old"}, {"FTPIP", "<absent>"}},
         "stale",
         "<missing>",
         {},
         0,
         0,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once. TearDown has to come before the next
        // SetUp, or the fixture's own responder would be saved as the previous one and later put
        // back. Removing the app folder in between drops Login.ini and the downloads of the last
        // case.
        TearDown();
        QDir(tmp.filePath("app")).removeRecursively();
        SetUp();
        // Makes two outcomes visible: "stale" afterwards means that no download was begun, and
        // "<missing>" means that a failed download also cleared away the old file.
        writeAll(download(), "stale"); // left by an earlier attempt
        setIni(c.ini);
        // The row holds 202503010. A Login.ini with the same VERSION needs no download, while
        // "old", 202501150 or no VERSION at all leads to one if the other keys allow it.
        if (c.row) setRow("202503010", c.chYn, "10.0.0.7", "10.0.0.8", "9990");
        ftp.failSize = c.failSize;
        ftp.cutAfter = c.cutAfter;
        // Differs from the row's 9990, so the CH_YN case can show that PORT is written to
        // Login.ini while the variable in memory stays at 9988.
        IniPort = "9988";
        // Only the executable is taken out; its signature stays in the store. SetUp puts the file
        // back for the next case.
        if (c.storeOnlyWithoutExe) unstore("Dorvex.exe");

        run(c.existChk);

        EXPECT_EQ(tag, 1);
        for (const auto& [key, value] : c.iniAfter)
            EXPECT_EQ(ini(key.toLatin1().constData()), value) << key.toStdString();
        EXPECT_EQ(IniPort, "9988") << "the running program keeps its port";
        EXPECT_EQ(readAll(download()), c.exe);
        EXPECT_EQ(readAll(download() + ".sig"), c.sig);
        // The order counts as well. After a cut transfer the log ends with QUIT and holds no
        // request for the signature, because the executable had already failed.
        EXPECT_EQ(ftp.log, c.ftpLog);
        EXPECT_EQ(boxes.size(), c.boxes) << boxes.join('\n').toStdString();
        // Only the message is compared; the detail and the kind after the first separator are left
        // open.
        if (c.boxes) {
            EXPECT_TRUE(boxes[0].startsWith(kDownloadError + " | ")) << boxes[0].toStdString();
        }
        EXPECT_EQ(notices, c.notices ? QStringList{"다운로드 | " + kSecondInstance} : QStringList{});
        // Compared as std::vector: Qt's QList == passes a null buffer to memcmp for empty lists.
        EXPECT_EQ(std::vector<int>(pauses.cbegin(), pauses.cend()),
                  c.paused ? std::vector<int>{1000} : std::vector<int>{});
        EXPECT_EQ(height, c.grown ? 145 : 80);
        if (c.grown) {
            EXPECT_EQ(label, "다운로드 파일명:  Dorvex.exe");
        }
        // The bar is checked only where a new executable arrived. After a failed or skipped
        // download its position is not fixed.
        if (c.exe != "<missing>" && c.exe != "stale") {
            EXPECT_EQ(bar.first, bar.second) << "the bar ends full";
        }
        const QStringList left = downloadFolder();
        for (const QString& f : left)
            EXPECT_TRUE(f == "dorvex" || f == "dorvex.sig")
                << "no temporary file is left: " << f.toStdString();
    }
}

TEST_F(VersionCheck, FtpAccountFromTheSettings) {
    // The row's address differs from the update host in the settings, and the missing Login.ini
    // has no VERSION. The run therefore really asks the FTP server, and a use of the wrong address
    // would show.
    setRow("202503010", "Y", "10.9.9.9", nullptr, nullptr);
    run("N");
    EXPECT_EQ(ftp.seen.host, "127.0.0.1:2121") << "the update host is a setting, not the row's FTP_IP";
    EXPECT_EQ(ftp.seen.user, "updater");
    EXPECT_EQ(ftp.seen.password, "not-logged");
    EXPECT_EQ(ftp.seen.folder, "/Program");
}

// No version row is set, so these runs also show that the support files are fetched without one.
TEST_F(VersionCheck, SupportFiles) {
    // The content differs from the store's "RIFF out of print", so fetching the file again would
    // overwrite "kept" and be seen.
    writeAll(tmp.filePath("app/WAV/절판.wav"), "kept");
    unstore("선택하세요.wav");
    run("N");
    EXPECT_EQ(readAll(tmp.filePath("app/WAV/선택하세요.wav")), "<missing>")
        << "silently left for the next start";
    EXPECT_EQ(readAll(tmp.filePath("app/WAV/절판.wav")), "kept") << "an existing file is not fetched again";
    EXPECT_TRUE(boxes.isEmpty());

    store("선택하세요.wav", "RIFF choose");
    // With the whole folder gone, the next run has to create it again and fetch both files.
    QDir(tmp.filePath("app/WAV")).removeRecursively();
    run("N");
    EXPECT_EQ(readAll(tmp.filePath("app/WAV/선택하세요.wav")), "RIFF choose");
    EXPECT_EQ(readAll(tmp.filePath("app/WAV/절판.wav")), "RIFF out of print");
}

TEST_F(VersionCheck, NotConnectedDoesNothing) {
    setRow("202503010", "Y", "10.0.0.7", "10.0.0.8", "9990");
    // Set after SetUp, which turns it on. The row asks for both an address change and a new
    // version, so anything the check did would leave a trace.
    ServerConnected = false;
    TFVersion w;
    w.exePath = exe;
    w.show();
    EXPECT_FALSE(w.close()) << "the window stays until the check has ended";
    // The call returns without doing its work, yet it still has to release the window; otherwise
    // the window could never be closed while offline.
    w.DownloadFile("N");
    EXPECT_TRUE(w.close());
    run("N");
    EXPECT_EQ(tag, 1);
    EXPECT_TRUE(pauses.isEmpty());
    // CH_YN is Y in the row, so a check that had read it would have created Login.ini for the
    // addresses.
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("app/Login.ini")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("app/WAV")));
    EXPECT_TRUE(ftp.log.isEmpty());
}

TEST_F(VersionCheck, WithoutUpdateHost) {
    // A site without an update server: nothing can come by FTP, so neither a second instance nor
    // a newer row brings up a download or a message; only the file store route still checks.
    setRow("202503010", "N", nullptr, nullptr, nullptr);
    // Default settings replace those of SetUp and carry no update host.
    Settings s;
    SetAppSettings(s);
    const struct {
        const char* name;
        const char* ftpYn; // Login.ini SET/FTPYN, nullptr for none
        QString existChk;
        bool checks;
    } cases[] = {
        {"FTP route, first instance", nullptr, "N", false},
        {"FTP route, second instance", "Y", "Y", false},
        {"file store route", "N", "N", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Login.ini goes away each round so that the FTPYN of one case can't reach the next.
        QFile::remove(tmp.filePath("app/Login.ini"));
        QDir(tmp.filePath("app/WAV")).removeRecursively();
        notices.clear();
        pauses.clear();
        setIni({{"VERSION", "202501150"}});
        if (c.ftpYn) setIni({{"FTPYN", c.ftpYn}});
        // Asked after Login.ini is written because the answer depends on FTPYN too: with the same
        // settings it is false for no value and for Y, and true for N.
        EXPECT_EQ(UpdateSourceConfigured(), c.checks);
        run(c.existChk);
        EXPECT_EQ(tag, 1) << "the window may close";
        EXPECT_TRUE(ftp.log.isEmpty());
        EXPECT_TRUE(notices.isEmpty());
        EXPECT_EQ(ini("VERSION"), c.checks ? "202503010" : "202501150");
        // The Download folder is not emptied between rounds. The case that downloads therefore has
        // to stay last, or its file would be found by a case that expects none.
        EXPECT_EQ(QFileInfo::exists(download()), c.checks);
        EXPECT_EQ(pauses.size(), c.checks ? 1 : 0);
    }
}
