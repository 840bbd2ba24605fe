/*
 * Opens connections in a demo user's name and sets the program's Login* globals from that user's
 * row. loginAs runs both halves, the connection first. fillSession reads as superuser through
 * superValue, so it needs no open session of the user.
 */
#include "support/session.h"

#include "core/dmf.h"
#include "core/loginrole.h"
#include "core/session.h"
#include "support/testdb.h"

#include <stdexcept>

namespace dxtest {

void connectAs(dx::mw::Connection& c, const QString& userId) {
    c.connect(superParams());
    c.exec(QStringLiteral("SET SESSION AUTHORIZATION ") + dx::LoginRoleName(userId));
}

void fillSession(const QString& userId) {
    // The login's own reading of the row, its fields joined by a unit separator (NULL as empty).
    const QString id = userId.toUpper();
    // The ID goes into the SQL text below, so a quote must not get through.
    for (const QChar ch : id)
        if (!ch.isLetterOrNumber()) throw std::invalid_argument("a demo user ID is letters and digits");
    // array_to_string leaves NULLs out unless given a text for them; the empty third argument
    // keeps all twelve positions, for instance for a user without a group. The order is that of
    // values below.
    const QStringList f =
        QString::fromStdString(
            superValue("SELECT array_to_string(ARRAY[u.user_id, u.user_name, p.grp_code, g.grp_name, "
                       "p.pub_code, p.pub_name,"
                       " p.dist_yn, u.auth_gub, p.interface_yn, u.sup_yn, COALESCE(u.dept_code, '9'), "
                       "u.level1::varchar], chr(31), '')"
                       " FROM dx_user u JOIN dx_pub_mst p ON p.pub_code = u.pub_code"
                       " LEFT JOIN dx_pub_grp g ON g.grp_code = p.grp_code WHERE upper(u.user_id) = '" +
                       id.toStdString() + "'"))
            .split(QChar(31));
    // No row gives an empty string, which splits into one field.
    if (f.size() != 12) throw std::runtime_error("no demo user " + id.toStdString());
    QString* const values[] = {&dx::LoginUserId,  &dx::LoginUserName, &dx::LoginGrpCode,
                               &dx::LoginGrpName, &dx::LoginPubCode,  &dx::LoginPubName,
                               &dx::LoginDistYn,  &dx::LoginAuthGub,  &dx::LoginInterfaceYn,
                               &dx::LoginSupYn,   &dx::LoginDeptCode, &dx::LoginLevel1};
    for (int i = 0; i < 12; ++i)
        *values[i] = f[i];
}

void loginAs(dx::TDMF& dm, const QString& userId) {
    if (dm.Request1.isConnected()) dm.Request1.disconnect();
    connectAs(dm.Request1, userId);
    fillSession(userId);
}

} // namespace dxtest
