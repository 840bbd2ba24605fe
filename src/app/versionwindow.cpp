/*
 * Runs the version check of a start behind a small window and leaves a differing executable with
 * its signature in the Download folder. RunVersionCheck shows the window and calls the
 * one-argument DownloadFile, which fetches missing support files, reads the version row, updates
 * the ini entries and, if the recorded version differs, gets the executable from the file store
 * (the other DownloadFile) or by FTP (GetFile_oci). Both ways write through QSaveFile and end in
 * commitPair. VERSION is written only after a successful download, so a failed one is tried again.
 */
#include "app/versionwindow.h"

#include "app/ftpfetch.h"
#include "app/startup.h"
#include "app/updatesig.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/exepath.h"
#include "core/loginini.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/middleware/dxerror.h"
#include "platform/tcolor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <memory>

namespace dx {
namespace {

namespace text {
const QString secondInstance =
    QStringLiteral(" 같은프로그램이 이미 실행중이라 변경프로그램을 다운로드할수 없습니다.!!");
const QString downloadCaption = QStringLiteral("다운로드");
const QString downloadFileName = QStringLiteral("다운로드 파일명:  ");
const QString downloadError = QStringLiteral("프로그램 다운로드 중 오류가 발생했습니다.");
} // namespace text

// Local file beside the executable, and its name in the file store. The TLS libraries the mail
// screens once needed come with the system's own packages here, so only the sounds are fetched.
struct SupportFile {
    // Path relative to the executable's folder, in UTF-8 as the names are Korean.
    const char* local;
    const char* remote;
};
const SupportFile kSupportFiles[] = {
    {"WAV/선택하세요.wav", "선택하세요.wav"},
    {"WAV/절판.wav", "절판.wav"},
};

// The update server keeps the executable here, under this name, whatever the row says.
const QString kFtpFolder = QStringLiteral("/Program");
const QString kFtpFileName = QStringLiteral("Dorvex.exe");

const char* kVersionSql = "SELECT app_name, version, ftp_ip, ch_yn, server_ip, port FROM app_version "
                          "WHERE app_name = :APP_NAME";

constexpr int kClientWidth = 363;
constexpr int kClientHeight = 80;
// The file name label starts at y 84 and the bar ends at 111 + 17 = 128, so both lie below the 80
// pixels shown at first and appear when a download grows the window to this height.
constexpr int kGrownHeight = 145;
constexpr int kPauseMs = 1000;

// The check blocks the thread that also paints, so it calls this between steps to keep the window
// drawn.
void processEvents() {
    QCoreApplication::processEvents();
}

// Places the signature, then the executable, so the executable never appears without the
// signature it is checked against; a failed second step takes the first back.
bool commitPair(QSaveFile& exe, QSaveFile& sig, QString* why = nullptr) {
    // On this return exe is still uncommitted, and its destructor discards the temporary file, so
    // nothing appears under either name.
    if (!sig.commit()) {
        if (why) *why = sig.errorString();
        return false;
    }
    if (!exe.commit()) {
        if (why) *why = exe.errorString();
        QFile::remove(sig.fileName());
        return false;
    }
    return true;
}

} // namespace

TFVersion::TFVersion(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FVersion"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(0x76463A));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);

    LblDownFileName = new QLabel(this);
    LblDownFileName->setObjectName(QStringLiteral("LblDownFileName"));
    LblDownFileName->setGeometry(8, 84, 347, 20);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(8, 111, 347, 17);
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->setValue(0);

    // Subtracting half the window's size from the centre of the usable area centres the window
    // itself, not its corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFVersion::~TFVersion() = default;

// An ignored close event leaves the window open, so the user cannot close it in the middle of a
// download.
void TFVersion::closeEvent(QCloseEvent* event) {
    if (Tag == 1)
        event->accept();
    else
        event->ignore();
}

void TFVersion::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QWidget::paintEvent(event);
}

QString TFVersion::appDir() const {
    return exePath.isEmpty() ? ExeDir() : QFileInfo(exePath).absolutePath();
}

QString TFVersion::downloadTarget() const {
    // Where the start-up looks: the Download folder, under the running executable's own name.
    return DownloadPathFor(exePath.isEmpty() ? ExePath() : exePath);
}

// Without an update host only the file store is left, which an FTPYN other than "Y" selects. A
// missing entry reads as "Y" and so gives false.
bool UpdateSourceConfigured() {
    if (!AppSettings().updateHost.isEmpty()) return true;
    return IniReadString(QStringLiteral("SET"), QStringLiteral("FTPYN"), QStringLiteral("Y")) != u"Y";
}

void TFVersion::DownloadFile(const QString& existChk) {
    // Nothing can be asked or fetched, so the check ends at once, without the pause; Tag is set so
    // that the window may close.
    if (!ServerConnected || !DMF || !UpdateSourceConfigured()) {
        Tag = 1;
        return;
    }

    const QDir dir(appDir());
    // The local names begin with WAV/, so the folder has to exist before the first file is
    // written.
    dir.mkpath(QStringLiteral("WAV"));
    for (const SupportFile& f : kSupportFiles) {
        const QString local = dir.filePath(QString::fromUtf8(f.local));
        // Only existence counts: a file that is present is never fetched again, whatever it
        // contains.
        if (QFileInfo::exists(local)) continue;
        processEvents();
        // A file that cannot be fetched stays missing; the next start tries again.
        DMF->DownloadServerFile(QString::fromUtf8(f.remote), local);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stays false when the query throws, so the closing pause is skipped only after a query that
    // ran and found no row.
    bool noRow = false;
    try {
        mw::Query& q = DMF->qr_temp;
        // qr_temp belongs to the data module, so parameters from an earlier use are cleared before
        // this statement gets its own.
        q.clearParams();
        q.setSql(QString::fromLatin1(kVersionSql));
        q.addParam(QStringLiteral("APP_NAME"), ProgramExeName);
        q.open();
        if (q.isEmpty()) {
            noRow = true;
        } else {
            const QString appName = q.fieldByName(QStringLiteral("APP_NAME")).asString();
            const QString version = q.fieldByName(QStringLiteral("VERSION")).asString();
            const QString down =
                IniReadString(QStringLiteral("SET"), QStringLiteral("DOWN"), QStringLiteral("Y"));
            // The FTP address is taken over whatever DOWN says; server and port follow only with
            // DOWN at "Y", so another value there keeps a locally chosen server.
            if (q.fieldByName(QStringLiteral("CH_YN")).asString() == u"Y") {
                IniWriteString(QStringLiteral("SET"), QStringLiteral("FTPIP"),
                               q.fieldByName(QStringLiteral("FTP_IP")).asString());
                if (down == u"Y") {
                    IniWriteString(QStringLiteral("SET"), QStringLiteral("SERVER"),
                                   q.fieldByName(QStringLiteral("SERVER_IP")).asString());
                    IniWriteString(QStringLiteral("SET"), QStringLiteral("PORT"),
                                   q.fieldByName(QStringLiteral("PORT")).asString());
                }
            }
            // The versions are compared as text for difference, not for order: a recorded 12
            // against a row with 11 downloads as well.
            if (down == u"Y" && IniReadString(QStringLiteral("SET"), QStringLiteral("VERSION")) != version) {
                // Any value but "N" counts as a second instance. VERSION then stays as it was, so
                // the next start finds the difference again.
                if (existChk != u"N") {
                    if (notice)
                        notice(text::downloadCaption, text::secondInstance);
                    else
                        QMessageBox(QMessageBox::NoIcon, text::downloadCaption, text::secondInstance,
                                    QMessageBox::Ok, this)
                            .exec();
                } else {
                    const QString target = downloadTarget();
                    QDir().mkpath(QFileInfo(target).absolutePath());
                    // A leftover of an earlier run goes first, so that a failed download cannot
                    // leave an old executable for the start-up to find.
                    QFile::remove(target);
                    QFile::remove(SignaturePathFor(target));
                    setFixedHeight(kGrownHeight);
                    LblDownFileName->setText(text::downloadFileName + appName);
                    processEvents();
                    // The file store is asked for the name in the row, FTP for the fixed
                    // kFtpFileName. The "N" only selects the overload, which throws VersionAbort
                    // itself on failure.
                    if (IniReadString(QStringLiteral("SET"), QStringLiteral("FTPYN"), QStringLiteral("Y")) !=
                        u"Y")
                        DownloadFile(QStringLiteral("N"), appName);
                    else if (!GetFile_oci())
                        // A failed FTP download keeps the old version number, so the next start tries again.
                        throw VersionAbort{};
                    IniWriteString(QStringLiteral("SET"), QStringLiteral("VERSION"), version);
                }
            }
            processEvents();
        }
    } catch (...) {
        // The check never stops the start; what it could not do is tried at the next one.
    }
    // Stands after the catch so that each override is matched by one restore, on failure too.
    QApplication::restoreOverrideCursor();
    if (!noRow) {
        if (pause) {
            pause(kPauseMs);
        } else {
            QEventLoop wait;
            QTimer::singleShot(kPauseMs, &wait, &QEventLoop::quit);
            // Painting and timers go on during the pause, while clicks and keys wait until it is
            // over.
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    Tag = 1;
}

void TFVersion::DownloadFile(const QString& /*existChk*/, const QString& fileName) {
    pb->setRange(0, 100);
    pb->setValue(0);
    const QString target = downloadTarget();
    try {
        if (!DMF) throw mw::DxError(text::downloadError);
        QDir().mkpath(QFileInfo(target).absolutePath());
        const mw::Progress progress = [this](qint64 current, qint64 total) {
            // The product is formed in 64 bits before the cast; in 32 bits it would overflow
            // beyond about 21 MB. 3,000,000 of 12,000,000 bytes gives 25.
            pb->setValue(static_cast<int>(current * 100 / total));
            pb->repaint();
            processEvents();
        };
        QSaveFile exe(target);
        DMF->Request1.fileRead(fileName, exe, progress);
        QSaveFile sig(SignaturePathFor(target));
        // The store holds the signature under the executable's name plus .sig, so a.exe is paired
        // with a.exe.sig.
        DMF->Request1.fileRead(SignaturePathFor(fileName), sig);
        QString why;
        // A failed commit becomes a DxError and so is reported the same way as a failed transfer.
        if (!commitPair(exe, sig, &why)) throw mw::DxError(why);
    } catch (const mw::DxError&) {
        ShowMsgBox(text::downloadError, MsgError, FailureText(std::current_exception()));
        // The user has seen the message by now; the caller's catch-all swallows this, and the jump
        // skips the writing of VERSION.
        throw VersionAbort{};
    } catch (const std::exception&) {
        ShowMsgBox(text::downloadError, MsgError, FailureText(std::current_exception()));
        throw VersionAbort{};
    }
}

bool TFVersion::GetFile_oci() {
    const QString target = downloadTarget();
    const Settings& settings = AppSettings();
    const FtpSource source{settings.updateHost, settings.updateUser, settings.updatePassword, kFtpFolder,
                           settings.updatePlainFtp};
    // Keeps a fetcher made here alive until the return; one supplied through ftp is used but not
    // deleted.
    std::unique_ptr<FtpFetcher> own;
    FtpFetcher* fetcher = ftp;
    if (!fetcher) {
        own = std::make_unique<CurlFtpFetcher>();
        fetcher = own.get();
    }
    bool done = false;
    try {
        fetcher->disconnect();
        const qint64 size = fetcher->remoteSize(source, kFtpFileName);
        // A negative size skips the download and leaves done false.
        if (size >= 0) {
            // The bar counts in int, so a size beyond INT_MAX is cut to it; IdFTP1Work cuts its
            // byte counts to the same maximum.
            pb->setRange(0, static_cast<int>(qMin<qint64>(size, INT_MAX)));
            pb->setValue(0);
            QSaveFile exe(target);
            QSaveFile sig(SignaturePathFor(target));
            bool ok =
                exe.open(QIODevice::WriteOnly) &&
                fetcher->fetch(source, kFtpFileName, exe, [this](qint64 done, qint64) { IdFTP1Work(done); });
            IdFTP1WorkEnd();
            // Only a whole file takes the place the start-up looks at.
            ok = ok && exe.pos() == size && sig.open(QIODevice::WriteOnly) &&
                 fetcher->fetch(source, SignaturePathFor(kFtpFileName), sig, {});
            // Unless both transfers succeeded nothing is committed, and the two QSaveFile objects
            // discard what they hold.
            done = ok && commitPair(exe, sig);
        }
    } catch (...) {
    }
    // Reached after success, failure and exception alike, so the connection does not outlive the
    // download.
    fetcher->disconnect();
    return done;
}

void TFVersion::IdFTP1Work(qint64 workCount) {
    // QProgressBar ignores a value above its maximum, so a larger count is cut rather than lost.
    pb->setValue(static_cast<int>(qMin<qint64>(workCount, pb->maximum())));
    processEvents();
}

void TFVersion::IdFTP1WorkEnd() {
    pb->setValue(pb->maximum());
}

void RunVersionCheck(QString secondInstanceYn) {
    // Asked before the window is made, so that nothing flashes up when there is no source.
    if (!UpdateSourceConfigured()) return;
    auto window = std::make_unique<TFVersion>();
    window->show();
    processEvents();
    try {
        window->DownloadFile(secondInstanceYn);
    } catch (...) {
    }
    // The support files are fetched outside DownloadFile's own try, so an exception from there
    // ends up here without having set Tag.
    window->Tag = 1;
}

} // namespace dx
