#pragma once
// Users of the test database with login roles of their own. Login roles are shared by every
// database of the cluster, so each program names its users after its process ID.
#include "app/login.h"
#include "core/dmf.h"
#include "core/loginini.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/middleware/connection.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace apptest {

// An 8-character user ID unique to this program: "Z", stem, process digits.
inline QString uniqueId(char stem) {
    return QStringLiteral("Z%1%2").arg(QChar(stem)).arg(getpid() % 1000000, 6, 10, QChar('0'));
}

inline std::string q(const QString& v) {
    return "'" + v.toStdString() + "'";
}

// Sets the user's password through the server function, from a verifier made here.
inline void setPassword(const QString& userId, const QString& password) {
    PGconn* c = PQconnectdb(dxtest::superDsn().c_str());
    char* v = PQencryptPasswordConn(c, password.toUtf8().constData(),
                                    dx::LoginRoleName(userId).toUtf8().constData(), "scram-sha-256");
    const std::string verifier = v ? v : "";
    PQfreemem(v);
    PQfinish(c);
    if (verifier.empty()) throw std::runtime_error("no verifier");
    dxtest::superExec("SELECT dx_set_user_password(" + q(userId) + ", '" + verifier + "')");
}

struct TestUser {
    QString id, name, pubCode, authGub;
    bool retired = false;
};

inline void createUser(const TestUser& u, const QString& password, const QString& level1 = "1") {
    dxtest::superExec(
        "INSERT INTO dx_user (user_id, user_name, pub_code, auth_gub, dept_code, level1, ret_yn) "
        "VALUES (" +
        q(u.id) + ", " + q(u.name) + ", " + q(u.pubCode) + ", " + q(u.authGub) + ", NULL, " +
        level1.toStdString() + ", " + (u.retired ? "'Y'" : "'N'") + ") ON CONFLICT (user_id) DO NOTHING");
    setPassword(u.id, password);
}

// Settings and Login.ini of a client of the test database.
inline void useTestServer(const QTemporaryDir& dir) {
    dx::Settings s;
    s.dbHost = QString::fromStdString(dxtest::tcpHost());
    s.dbName = QString::fromStdString(dxtest::dbName());
    s.adminUserId = QString::fromStdString(dxtest::adminUserId());
    dx::SetAppSettings(s);
    dx::SetLoginIniPath(dir.filePath("Login.ini"));
    dx::IniPort = QString::number(dxtest::tcpPort());
}

// Answers every pop-up with `answer` and records what was asked.
struct PopupLog {
    std::vector<dx::PopupRequest> seen;
    dx::PopupResponder previous;
    explicit PopupLog(int answer = dx::mrYes) {
        previous = dx::SetPopupResponder([this, answer](const dx::PopupRequest& r) {
            seen.push_back(r);
            return dx::PopupAnswer{answer, {}};
        });
    }
    ~PopupLog() { dx::SetPopupResponder(previous); }
    QStringList messages() const {
        QStringList out;
        for (const auto& r : seen)
            out << r.message;
        return out;
    }
};

} // namespace apptest
