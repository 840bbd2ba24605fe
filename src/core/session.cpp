/*
 * Resets the process-wide session values and builds the text that identifies this client to the
 * server.
 */
#include "core/session.h"

#include "core/helpers.h"

#include <QDateTime>
#include <chrono>

namespace dx {

// The globals are listed by hand, so a new one in session.h must be added here or it keeps its
// value. ProgramExeName is constant and stays.
void ClearSession() {
    for (QString* s :
         {&SaveErrYn,     &ProcErrMsg,   &ShareSql,     &ShareMode,        &ShareKey,         &LookupResult,
          &SessionMsg,    &AppVersion,   &LoginUserId,  &LoginUserName,    &LoginGrpCode,     &LoginGrpName,
          &LoginPubCode,  &LoginPubName, &LoginAuthGub, &LoginDistYn,      &LoginInterfaceYn, &LoginSupYn,
          &LoginDeptCode, &LoginLevel1,  &SilsaGrade,   &SilsaDate,        &SilsaPubCode,     &SilsaPubName,
          &SilsaUserName, &SilsaId,      &IniUserId,    &IniServer,        &IniPort,          &IniFtpIp,
          &IniDngb,       &StmtPrinter,  &LabelPrinter, &SecondInstanceYn, &DownloadExePath})
        s->clear();
    LoggedIn = false;
    ServerConnected = false;
}

QString BuildSessionMsg() {
    // The tick count is milliseconds since boot in 32 bits, as the server has always received it.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // The cast wraps at 2^32 ms, about 49.7 days: a count of 4,320,000,000 (50 days) becomes
    // 25,032,704.
    const auto tick = static_cast<quint32>(ms);
    return GetHostNameByIP(GetLocalIP()) + u'^' + QString::number(tick) + u'^' + ProgramExeName + u'^' +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace dx
