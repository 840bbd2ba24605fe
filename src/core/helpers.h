#pragma once
// Small text, date, folder and host helpers that every screen calls. None keeps state.
#include "core/caretlist.h"

#include <QString>

namespace dx {

// part (rounded to a whole number, ties to even) as a per cent of base, to two decimals
// (ties to even); 100 when base is 0. Turns a list price and a unit price into a rate.
double Percent(double base, double part);

// "'" + text + "'" (apostrophes inside are not doubled: for display lists only, never SQL).
QString SingleQuote(const QString& text);

// "YYYYMMDD" or "YYYY.MM.DD" (when character 5 is sep) -> YYYY sep MM sep DD; fewer than five
// characters give the empty text. Nothing is validated.
QString FormatYmdSep(const QString& text, const QString& sep);
// Exactly eight characters -> YYYY-MM-DD; anything else unchanged.
QString FormatYmd(const QString& text);

// Deletes every occurrence of part (also those formed by a deletion), then turns a-z into A-Z.
QString StripUpper(const QString& text, const QString& part);

// text for a LIKE pattern, matched as it stands: "\", "%" and "_" get a backslash, the server's
// LIKE escape character. Every search that puts typed text into a pattern goes through here.
QString LikeEscape(const QString& text);

// Not empty and only the ASCII digits 0-9.
bool IsDigits(const QString& text);

// Pads to width CP949 bytes with padChar on the right (padRight) or left; a text already that
// long is returned whole, never cut; the empty text gives width pad characters.
QString PadString(const QString& text, QChar padChar, int width, bool padRight);

// YYYYMMDD with year 1990-2050, month 01-12 and a day that exists in that month; characters
// after the eighth are ignored.
bool IsValidYmd(const QString& text);

// Creates the folder and its missing parents; a failure says "디렉토리 생성작업 실패.!!!" in
// a message box and returns normally.
void ForceFolder(const QString& path);
// The same without the message box: false when a folder could not be created.
bool MakeFolderPath(const QString& path);

// The last IPv4 address the local host name resolves to, dotted; empty when it does not resolve.
QString GetLocalIP();
// The name of the host with this dotted IPv4 address; empty when unknown.
QString GetHostNameByIP(const QString& ip);

} // namespace dx
