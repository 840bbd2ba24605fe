#pragma once
// Process-wide state that every screen reads: the dialog hand-over texts, the logged-in user,
// the stock-taking session, the Login.ini values and the start-up flags. One UI thread only.
#include <QString>

namespace dx {

// Dialog hand-over and the generic routines' outcome.
inline QString SaveErrYn;  // "N" after a successful generic write, "Y" after a failed one
inline QString ProcErrMsg; // ERR_MSG of the last posting procedure a screen ran
inline QString ShareSql;   // SQL text a caller hands to a lookup dialog
inline QString ShareMode;  // "I" insert / "U" update for most dialogs
inline QString ShareKey;   // the key a dialog was opened for; "ESC" after a cancelled single pick
inline QString LookupResult;

// Client identity sent to the server: host^tick^Dorvex.exe^YYYYMMDDHHMMSS[@user@publisher].
inline QString SessionMsg;
inline QString AppVersion; // Login.ini SET/VERSION

// Who is logged in (filled by the login, read everywhere).
inline QString LoginUserId;
inline QString LoginUserName;
inline QString LoginGrpCode;
inline QString LoginGrpName;
inline QString LoginPubCode;
inline QString LoginPubName;
inline QString LoginAuthGub;
inline QString LoginDistYn; // "Y": staff of the logistics firm, may pick any publisher
inline QString LoginInterfaceYn;
inline QString LoginSupYn;
inline QString LoginDeptCode; // "9" when the user row has none
inline QString LoginLevel1;
inline bool LoggedIn = false;
inline bool ServerConnected = false;

// Stock-taking count session.
inline QString SilsaGrade;
inline QString SilsaDate;
inline QString SilsaPubCode;
inline QString SilsaPubName;
inline QString SilsaUserName;
inline QString SilsaId;

// Login.ini values read once at start-up.
inline QString IniUserId;
inline QString IniServer;
inline QString IniPort;
inline QString IniFtpIp;
inline QString IniDngb;
inline QString StmtPrinter;  // SET/PRT_NAME
inline QString LabelPrinter; // SET/PRT_SLIP

// Start-up.
inline QString SecondInstanceYn; // "Y" when another instance of the program runs
inline QString DownloadExePath;  // <exe folder>/Download/<exe file name>

// The executable name the server and the login log know the program by.
inline const QString ProgramExeName = QStringLiteral("Dorvex.exe");

// Empties every global above, as at the end of the program.
void ClearSession();

// host name ^ tick count ^ "Dorvex.exe" ^ local time as YYYYMMDDHHMMSS.
QString BuildSessionMsg();

} // namespace dx
