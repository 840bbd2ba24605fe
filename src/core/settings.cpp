#include "core/settings.h"

#include "core/exepath.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <optional>

namespace dx {
namespace {

std::optional<Settings>& current() {
    static std::optional<Settings> s;
    return s;
}

void warnIfOpen(const QString& path) {
    const auto p = QFileInfo(path).permissions();
    if (p & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        std::fprintf(stderr,
                     "Dorvex: %s holds a password and can be read by other users; make it readable by its "
                     "owner only (chmod 600).\n",
                     qPrintable(QDir::toNativeSeparators(path)));
}

} // namespace

QString DefaultSettingsPath() {
    return ExeDir() + QStringLiteral("/Dorvex.conf");
}

Settings LoadSettings(const QString& path) {
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    Settings s;
    if (!QFileInfo::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    auto text = [&](const char* key, QString& into) {
        into = ini.value(QLatin1String(key), into).toString();
    };

    text("Database/Host", s.dbHost);
    text("Database/Name", s.dbName);
    text("Database/GateRole", s.gateRole);
    text("Database/GatePassword", s.gatePassword);
    text("Admin/UserId", s.adminUserId);
    text("Update/Host", s.updateHost);
    text("Update/User", s.updateUser);
    text("Update/Password", s.updatePassword);
    text("Update/SignerKey", s.updateSignerKey);
    text("Address/Host", s.addressHost);
    text("Address/Key", s.addressKey);
    text("Import/BelkoPubCode", s.belkoPubCode);
    text("Import/BelkoSiteCustCode", s.belkoSiteCustCode);
    text("Import/BelkoParcelCustCode", s.belkoParcelCustCode);
    text("Mail/Host", s.smtpHost);
    bool portOk = false;
    const int port = ini.value(QStringLiteral("Mail/Port")).toInt(&portOk);
    if (portOk && port > 0 && port < 65536) s.smtpPort = port;
    text("Mail/User", s.smtpUser);
    text("Mail/Password", s.smtpPassword);
    text("Mail/Sender", s.smtpSender);

    if (!s.updateSignerKey.isEmpty() && QFileInfo(s.updateSignerKey).isRelative())
        s.updateSignerKey = QFileInfo(file).absoluteDir().filePath(s.updateSignerKey);
    if (!s.gatePassword.isEmpty() || !s.updatePassword.isEmpty() || !s.smtpPassword.isEmpty() ||
        !s.addressKey.isEmpty())
        warnIfOpen(file);
    return s;
}

const Settings& AppSettings() {
    if (!current()) current() = LoadSettings();
    return *current();
}

void SetAppSettings(const Settings& s) {
    current() = s;
}

} // namespace dx
