/*
 * Loads the settings file into a Settings value and keeps one copy for the whole process.
 * LoadSettings lays the file's values over the defaults of the struct, resolves relative file
 * paths and then checks whether a file with secrets can be read by others. It reports such a file
 * on stderr and through exposedSecrets but still returns the settings, so stopping is up to the
 * caller. AppSettings loads on first use and passes no flag, so there only the stderr message
 * appears.
 */
#include "core/settings.h"

#include "core/exepath.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>
#include <optional>

namespace dx {
namespace {

// A static inside the function is created on first call, so it does not depend on the
// initialization order of other units. An empty optional means not loaded yet.
std::optional<Settings>& current() {
    static std::optional<Settings> s;
    return s;
}

// Either read bit is enough: mode 0640 counts as readable, 0600 does not.
bool readableByOthers(const QString& path) {
    return QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Accepts 0 to 86400, one day. A missing key, "90s", -5 or 90000 gives the fallback, while 0 is
// kept and means no time-out.
int seconds(const QSettings& ini, const char* key, int fallback) {
    bool ok = false;
    const int v = ini.value(QLatin1String(key)).toInt(&ok);
    return ok && v >= 0 && v <= 86400 ? v : fallback;
}

} // namespace

QString DefaultSettingsPath() {
    return ExeDir() + QStringLiteral("/Dorvex.conf");
}

QString ExposedSettingsText(const QString& path) {
    return QStringLiteral("설정 파일 %1 에 비밀번호가 들어 있는데 다른 사용자도 읽을 수 있습니다.\n"
                          "파일 소유자만 읽을 수 있게 한 뒤(chmod 600) 다시 실행하십시오.")
        .arg(QDir::toNativeSeparators(path));
}

Settings LoadSettings(const QString& path, bool* exposedSecrets) {
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    // Cleared before the early return below, so the caller's flag is also defined when there is no
    // file.
    if (exposedSecrets) *exposedSecrets = false;
    Settings s;
    if (!QFileInfo::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    // The member's present value serves as the fallback, so a missing key keeps the default. A key
    // that is present but empty replaces the default with an empty string.
    auto text = [&](const char* key, QString& into) {
        into = ini.value(QLatin1String(key), into).toString();
    };

    text("Database/Host", s.dbHost);
    text("Database/Name", s.dbName);
    text("Database/SslMode", s.dbSslMode);
    s.statementTimeout = seconds(ini, "Database/StatementTimeout", s.statementTimeout);
    s.lockTimeout = seconds(ini, "Database/LockTimeout", s.lockTimeout);
    s.idleInTransactionTimeout = seconds(ini, "Database/IdleInTransactionTimeout", s.idleInTransactionTimeout);
    text("Admin/UserId", s.adminUserId);
    text("Update/Host", s.updateHost);
    text("Update/User", s.updateUser);
    text("Update/Password", s.updatePassword);
    text("Update/SignerKey", s.updateSignerKey);
    // Qt reads empty text, "0" and "false" as false and any other text as true, so "no" would turn
    // this on.
    s.updatePlainFtp = ini.value(QStringLiteral("Update/PlainFtp"), false).toBool();
    text("Address/Host", s.addressHost);
    text("Address/Key", s.addressKey);
    text("Import/BelkoPubCode", s.belkoPubCode);
    text("Import/BelkoSiteCustCode", s.belkoSiteCustCode);
    text("Import/BelkoParcelCustCode", s.belkoParcelCustCode);
    text("Partner/Driver", s.partnerDriver);
    text("Partner/DataSource", s.partnerDataSource);
    text("Partner/User", s.partnerUser);
    text("Partner/Password", s.partnerPassword);
    text("Partner/PubCode", s.partnerPubCode);
    text("Partner/StoreCode", s.partnerStoreCode);
    text("Partner/Registrant", s.partnerRegistrant);
    text("Partner/StaffCode", s.partnerStaffCode);
    text("OrderSite/Host", s.orderSiteHost);
    text("OrderSite/Scheme", s.orderSiteScheme);
    text("Receivables/OpeningStartDate", s.openingStartDate);
    text("Receivables/AdjustmentSplitPub", s.adjustmentSplitPubCode);
    text("Mail/Host", s.smtpHost);
    bool portOk = false;
    const int port = ini.value(QStringLiteral("Mail/Port")).toInt(&portOk);
    // Only 1 to 65535 is taken; 0, 65536 or "smtp" leaves the default port.
    if (portOk && port > 0 && port < 65536) s.smtpPort = port;
    text("Mail/User", s.smtpUser);
    text("Mail/Password", s.smtpPassword);
    text("Mail/Sender", s.smtpSender);
    text("Mail/Recipients", s.smtpRecipients);
    text("Mail/CaFile", s.smtpCaFile);
    text("Status/FirmAddress", s.statusFirmAddress);
    text("Status/FirmPhone", s.statusFirmPhone);
    text("Status/ReturnsOldCodesPub", s.returnsOldCodesPubCode);
    text("Bill/FirmName", s.billFirmName);
    text("Bill/BankAccount", s.billBankAccount);
    text("Bill/HeadName", s.billHeadName);
    text("Bill/Address", s.billAddress);
    text("Bill/TaxSheetFont", s.taxSheetFont);

    // Relative paths start at the settings file's folder, not the working directory: "keys/ca.pem"
    // beside /opt/app/Dorvex.conf becomes /opt/app/keys/ca.pem. The test for empty matters because
    // an empty path counts as relative and would turn into the folder itself.
    if (!s.smtpCaFile.isEmpty() && QFileInfo(s.smtpCaFile).isRelative())
        s.smtpCaFile = QFileInfo(file).absoluteDir().filePath(s.smtpCaFile);
    if (!s.updateSignerKey.isEmpty() && QFileInfo(s.updateSignerKey).isRelative())
        s.updateSignerKey = QFileInfo(file).absoluteDir().filePath(s.updateSignerKey);
    // One filled secret is enough, and the address key counts as one. A file with only hosts and
    // account names may be readable by others.
    if (!s.updatePassword.isEmpty() || !s.smtpPassword.isEmpty() ||
        !s.partnerPassword.isEmpty() ||
        !s.addressKey.isEmpty()) {
        if (readableByOthers(file)) {
            std::fprintf(stderr,
                         "Dorvex: %s holds a password and can be read by other users; make it readable by its "
                         "owner only (chmod 600).\n",
                         qPrintable(QDir::toNativeSeparators(file)));
            if (exposedSecrets) *exposedSecrets = true;
        }
    }
    return s;
}

// The reference stays valid for the whole run, but after SetAppSettings it shows the new values.
const Settings& AppSettings() {
    if (!current()) current() = LoadSettings();
    return *current();
}

// Called before the first AppSettings, this keeps AppSettings from reading the file at all.
void SetAppSettings(const Settings& s) {
    current() = s;
}

} // namespace dx
