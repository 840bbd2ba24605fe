#pragma once
// The version window of a normal start: fetches missing support files, lets the program's
// APP_VERSION row redirect the next start, and downloads a newer executable into the Download
// folder for the start-up to verify and hand over to.
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace dx {

class FtpFetcher;

class TFVersion : public QWidget {
    Q_OBJECT
public:
    explicit TFVersion(QWidget* parent = nullptr);
    ~TFVersion() override;

    QLabel* LblDownFileName = nullptr;
    QProgressBar* pb = nullptr;
    int Tag = 0; // 1 once the check has ended; only then may the window close

    // The version check. existChk is SecondInstanceYn: "Y" when another instance runs, which
    // forbids the download. Every failure is absorbed; the outcome shows in Login.ini, the
    // Download folder and the support files.
    void DownloadFile(const QString& existChk);
    // The executable (with its signature) from the file store into the Download folder. Shows
    // the error and throws VersionAbort on failure; existChk is not used.
    void DownloadFile(const QString& existChk, const QString& fileName);
    // The executable (with its signature) by FTP into the Download folder; failures are silent.
    // True when the executable and its signature both arrived whole.
    bool GetFile_oci();

    void IdFTP1Work(qint64 workCount);
    void IdFTP1WorkEnd();

    // Stand-ins, for tests. exePath: the running executable (its folder holds Login.ini's
    // neighbours, the support files and Download). ftp: null for libcurl. pause: null for a real
    // wait that keeps the window painted. notice: null for a message box.
    QString exePath;
    FtpFetcher* ftp = nullptr;
    std::function<void(int ms)> pause;
    std::function<void(const QString& caption, const QString& text)> notice;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString appDir() const;
    QString downloadTarget() const;
};

// The silent abort of a failed file-store download.
struct VersionAbort {};

// False when a new executable would come by FTP (Login.ini SET/FTPYN, default Y) and the settings
// name no update host: there is nothing to download then, so there is no check and the version
// Login.ini records is the installed one.
bool UpdateSourceConfigured();

// The start-up's step for a normal start: shows the version window, runs the check and frees the
// window whatever happens. Does nothing without an update source.
void RunVersionCheck(QString secondInstanceYn);

} // namespace dx
