#pragma once
// Login.ini beside the executable: what the program itself remembers (last user, port, version,
// printers, update switches). Every read and write goes to the file key by key, in place.
#include <QString>

namespace dx {

QString LoginIniPath();
void SetLoginIniPath(const QString& path); // tests; empty = beside the executable again

QString IniReadString(const QString& section, const QString& key, const QString& def = {});
// False when the file cannot be written.
bool IniWriteString(const QString& section, const QString& key, const QString& value);

// Fills IniUserId, IniServer, IniPort, IniFtpIp, IniDngb, AppVersion, StmtPrinter and
// LabelPrinter, with the defaults when the file or a key is missing.
void ReadLoginIni();

// LOGIN/USERID := userId and, only when ftpIp is not empty, SET/FTPIP := ftpIp.
void WriteUserName(const QString& userId, const QString& ftpIp);

} // namespace dx
