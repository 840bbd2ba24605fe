/*
 * Maps the program's remembered settings onto an IniFile, opened afresh for each call so that no
 * copy is kept between calls. ReadLoginIni() loads them into the session variables, while the
 * write functions change the file alone and leave those variables as they were.
 */
#include "core/loginini.h"

#include "core/exepath.h"
#include "core/inifile.h"
#include "core/session.h"
#include "core/settings.h"

namespace dx {
namespace {
QString& overridePath() {
    static QString p;
    return p;
}
} // namespace

QString LoginIniPath() {
    return overridePath().isEmpty() ? ExeDir() + QStringLiteral("/Login.ini") : overridePath();
}

void SetLoginIniPath(const QString& path) {
    overridePath() = path;
}

QString IniReadString(const QString& section, const QString& key, const QString& def) {
    return IniFile(LoginIniPath()).value(section, key, def);
}

bool IniWriteString(const QString& section, const QString& key, const QString& value) {
    // The file is read again just before the change, so keys written since the last read are kept.
    IniFile ini(LoginIniPath());
    ini.setValue(section, key, value);
    return ini.save();
}

void ReadLoginIni() {
    const IniFile ini(LoginIniPath());
    const Settings& s = AppSettings();
    const QString login = QStringLiteral("LOGIN"), set = QStringLiteral("SET");
    IniUserId = ini.value(login, QStringLiteral("USERID"));
    // A default stands in only for a missing key: a line "SERVER=" gives the empty text, not
    // s.dbHost.
    IniServer = ini.value(set, QStringLiteral("SERVER"), s.dbHost);
    IniPort = ini.value(set, QStringLiteral("PORT"), QStringLiteral("9988"));
    IniFtpIp = ini.value(set, QStringLiteral("FTPIP"), s.updateHost);
    IniDngb = ini.value(set, QStringLiteral("DNGB"), QStringLiteral("F"));
    AppVersion = ini.value(set, QStringLiteral("VERSION"));
    StmtPrinter = ini.value(set, QStringLiteral("PRT_NAME"));
    LabelPrinter = ini.value(set, QStringLiteral("PRT_SLIP"));
}

void WriteUserName(const QString& userId, const QString& ftpIp) {
    // Each call is a full read and save of its own, so the second builds on the first.
    IniWriteString(QStringLiteral("LOGIN"), QStringLiteral("USERID"), userId);
    if (!ftpIp.isEmpty()) IniWriteString(QStringLiteral("SET"), QStringLiteral("FTPIP"), ftpIp);
}

} // namespace dx
