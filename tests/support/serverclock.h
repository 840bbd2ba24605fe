#pragma once
// A session whose clock reads hours away from the workstation's, a data module whose server clock
// reads months away, and the check that a time the program printed or recorded is the server's.
#include "core/dmf.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

namespace dxtest {

// The session's LOCALTIMESTAMP follows a zone fourteen hours ahead of UTC from here on.
inline void FarServerClock(dx::mw::Connection& session) {
    session.exec(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'"));
}

// The session's day follows a zone whose date is not the workstation's at this hour: twelve hours
// behind UTC early in the workstation's day, fourteen ahead later on. Fails when neither differs.
inline ::testing::AssertionResult OtherDayServerClock(dx::mw::Connection& session) {
    const QString workstation = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const char* zone : {"Pacific/Kiritimati", "Etc/GMT+12"}) {
        session.exec(QStringLiteral("SET TIME ZONE '%1'").arg(QLatin1String(zone)));
        dx::mw::Query q(&session);
        q.setSql(QStringLiteral("SELECT to_char(current_date, 'YYYY-MM-DD')"));
        q.open();
        if (q.field(0).asString() != workstation) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no zone's day differs from the workstation's " << workstation.toStdString();
}

// The data module's server clock (what GetServerDate reads) fourteen months behind the session's,
// and today the day it gives, read apart from the data module. The workstation's date is at most a
// day from the session's, so today's month and year differ from the workstation's at any hour on
// any day (one month back would meet the workstation's month when the session's day is the first);
// fails when they do not.
inline ::testing::AssertionResult OtherMonthServerClock(dx::TDMF& dm, QDate& today) {
    const QString back = QStringLiteral("interval '1 year 2 months'");
    dm.ServerClockSql = QStringLiteral("SELECT LOCALTIMESTAMP(0) - %1").arg(back);
    dx::mw::Query q(&dm.Request1);
    q.setSql(QStringLiteral("SELECT to_char(current_date - %1, 'YYYYMMDD')").arg(back));
    q.open();
    today = QDate::fromString(q.field(0).asString(), QStringLiteral("yyyyMMdd"));
    const QDate workstation = QDate::currentDate();
    if (!today.isValid()) return ::testing::AssertionFailure() << "no day from the server";
    if (today.year() == workstation.year() || today.month() == workstation.month())
        return ::testing::AssertionFailure()
               << "the server's day " << today.toString(Qt::ISODate).toStdString()
               << " shares its year or month with the workstation's";
    return ::testing::AssertionSuccess();
}

// The session's LOCALTIMESTAMP(0) now.
inline QDateTime ServerNow(dx::mw::Connection& session) {
    dx::mw::Query q(&session);
    q.setSql(QStringLiteral("SELECT to_char(LOCALTIMESTAMP(0), 'YYYY-MM-DD HH24:MI:SS')"));
    q.open();
    return QDateTime::fromString(q.field(0).asString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// text, read with format (to the minute or the second), is the session's clock of the last two
// minutes, and the workstation's clock is hours away from it (else the check proves nothing).
inline ::testing::AssertionResult IsServerTime(const QString& text, const QString& format, dx::mw::Connection& session) {
    const QDateTime printed = QDateTime::fromString(text, format);
    const QDateTime server = ServerNow(session);
    if (!printed.isValid()) return ::testing::AssertionFailure() << "not a time: \"" << text.toStdString() << '"';
    if (std::abs(server.secsTo(QDateTime::currentDateTime())) < 3600)
        return ::testing::AssertionFailure() << "the workstation's clock is within an hour of the session's";
    const qint64 age = printed.secsTo(server);
    if (age < 0 || age > 120)
        return ::testing::AssertionFailure() << text.toStdString() << " where the server reads "
                                             << server.toString(Qt::ISODate).toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace dxtest
