#pragma once
// Installation settings, from "Dorvex.conf" beside the executable: the values that are never built
// into the program (hosts, accounts, keys, the administrator and the publisher codes that switch
// single screens). Secrets here are for the program's own use only: never log or show them.
#include <QString>

namespace dx {

struct Settings {
    // [Database]: the server the client connects to (the middleware host); every session logs in
    // as the user's own role with the typed password.
    QString dbHost = QStringLiteral("127.0.0.1");
    QString dbName = QStringLiteral("dorvex");
    // libpq's sslmode; verify-full for a server reached over a network (with the server's CA in
    // ~/.postgresql/root.crt); empty: libpq's default.
    QString dbSslMode;
    // Session time-outs in seconds (0: none): one statement, one wait for a lock, an open
    // transaction without requests.
    int statementTimeout = 60;
    int lockTimeout = 10;
    int idleInTransactionTimeout = 600;

    // [Admin]
    QString adminUserId;

    // [Update]: the host and account that new versions are downloaded from, and the PEM public
    // key (a file; a relative path is taken from the settings file's folder) whose signature a
    // downloaded executable or library must carry.
    QString updateHost;
    QString updateUser;
    QString updatePassword;
    QString updateSignerKey;
    // FTP without TLS, only when set to true: the account then crosses the network in clear.
    bool updatePlainFtp = false;

    // [Address]: the road-name address service.
    QString addressHost;
    QString addressKey;

    // [Import]: the education publisher's workbook import.
    QString belkoPubCode;
    QString belkoSiteCustCode;
    QString belkoParcelCustCode;

    // [Partner]: the partner firm's order database, reached through Qt SQL (QODBC by default)
    // with the data source configured on this machine (an ODBC DSN name or connection string);
    // the account and the partner's own codes of the publisher, the ordering store, the registrant
    // and the person in charge.
    QString partnerDriver = QStringLiteral("QODBC");
    QString partnerDataSource;
    QString partnerUser;
    QString partnerPassword;
    QString partnerPubCode;
    QString partnerStoreCode;
    QString partnerRegistrant;
    QString partnerStaffCode;

    // [OrderSite]: the ordering site shown by the logon page; https unless Scheme is "http".
    QString orderSiteHost;
    QString orderSiteScheme = QStringLiteral("https");

    // [Receivables]: the start date of a publisher that has none (its opening balances are those
    // of the month before), and the publisher whose adjustments the period balances split into
    // sales and returns (none: every publisher follows the ordinary rule).
    QString openingStartDate = QStringLiteral("20140623");
    QString adjustmentSplitPubCode;

    // [Mail]: SMTP with STARTTLS.
    QString smtpHost;
    int smtpPort = 587;
    QString smtpUser;
    QString smtpPassword;
    QString smtpSender;
    // The addresses the delivery-receipt mail is offered to (comma-separated), and a PEM file of
    // the authorities the mail server's certificate must chain to (empty: the system's).
    QString smtpRecipients;
    QString smtpCaFile;
    // [Status]: the closing lines of the publishers' daily status text (the firm's address, its
    // telephone and fax), and the publisher whose returns data carries the partners' old codes
    // and the books' barcodes.
    QString statusFirmAddress;
    QString statusFirmPhone;
    QString returnsOldCodesPubCode;
    // [Bill]: the closing lines of the publishers' bills (the firm's name, the bank account to pay
    // into, the firm's head and street address) and the font of the tax-invoice sheet.
    QString billFirmName = QStringLiteral("볼탄종합물류");
    QString billBankAccount;
    QString billHeadName;
    QString billAddress;
    QString taxSheetFont = QStringLiteral("굴림체");
};

// Reads the settings file (default: Dorvex.conf beside the executable); a missing file or key
// keeps the defaults above. When the file holds a password or key and group or others can read
// it, exposedSecrets (when given) is set to true; the program refuses to start then.
Settings LoadSettings(const QString& path = {}, bool* exposedSecrets = nullptr);

// The message the program shows before it ends on such a file.
QString ExposedSettingsText(const QString& path);

// The settings of this run: loaded on first use, replaceable by tests.
const Settings& AppSettings();
void SetAppSettings(const Settings& s);

QString DefaultSettingsPath();

} // namespace dx
