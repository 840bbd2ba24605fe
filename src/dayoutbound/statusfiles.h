#pragma once
// The files a publisher is sent about its day: the daily status text, the returns of a period as
// text and as a workbook. Text files are CP949 with CR LF line ends, as the publishers' programs
// read them.
#include "platform/middleware/sqlrequest.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace dx::mw {
class Connection;
}

namespace dx::dayoutbound {

// What the daily text's closing lines and the returns' codes depend on (installation settings).
struct StatusSettings {
    QString firmAddressLine;
    QString firmPhoneLine;
    QString oldCodesPubCode; // the publisher whose returns carry OLD_CODE and BAR_CODE
};
StatusSettings StatusSettingsFromApp();

// "일요일" .. "토요일".
QString DayName(const QDate& day);

// A publisher's name as part of a file name: path separators, characters no file name may hold,
// and ".." become "_"; leading and trailing blanks and dots are dropped.
QString FileNamePart(const QString& name);

QString DailyFileName(const QString& pubName, const QDate& day);
QString ReturnsTextFileName(const QString& pubName, const QDate& from, const QDate& to);
QString ReturnsWorkbookFileName(const QString& pubName, const QDate& from, const QDate& to);

// The lines of the daily status text of a publisher's day.
QStringList DailyStatusLines(mw::Connection& db, const QString& pubCode, const QDate& day,
                             const StatusSettings& settings);

// The returns lines of a period, in the order of the file (R_CNT 1, 2, ...).
mw::SqlRequest ReturnsSql(const QString& pubCode, const QDate& from, const QDate& to,
                          const StatusSettings& settings);

// One field of a comma-separated line: a field that holds a comma, a quote or a line break, or
// one that is always quoted, goes in double quotes with its quotes doubled.
QString CsvField(const QString& value, bool alwaysQuoted = false);
// The returns text from the rows of ReturnsSql (caption line first).
QStringList ReturnsTextLines(mw::Connection& db, const mw::SqlRequest& returns, int* rowCount = nullptr);

// The text file's bytes: the lines joined by CR LF, stripped of blanks and line breaks at both
// ends, one final CR LF, in CP949 (a character CP949 lacks becomes "?").
QByteArray TextFileBytes(const QStringList& lines);
// Writes the bytes into folder/name, creating the folder; an empty text on success, otherwise the
// system's reason.
QString WriteTextFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace dx::dayoutbound
