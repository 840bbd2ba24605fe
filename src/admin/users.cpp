/*
 * Writes a user's row and, when a password is given, the verifier for that user's login role,
 * through the caller's connection. SaveUser binds one parameter set for both the insert and the
 * update, then hands the password on in a second statement of the same transaction.
 */
#include "admin/users.h"

#include "core/loginrole.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/params.h"

namespace dx::admin {

QString RetiredFlag(const QString& retDt) {
    return retDt.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
}

void SaveUser(mw::Connection& db, const UserRow& u, const QString& password, bool inserting,
              const QString& modEmp) {
    // Inside a caller's transaction nothing is committed or rolled back here; the exception goes
    // up and the caller decides.
    const bool own = !db.inTransaction();
    if (own) db.startTransaction();
    try {
        mw::Params p;
        p.add(QStringLiteral("USER_ID"), u.userId.trimmed());
        p.add(QStringLiteral("USER_NAME"), u.userName);
        p.add(QStringLiteral("PUB_CODE"), u.pubCode);
        p.add(QStringLiteral("AUTH_GUB"), u.authGub);
        p.add(QStringLiteral("JOIN_DT"), u.joinDt.trimmed());
        // The date and the flag derive from the same field: "20240331" is stored with "Y", while
        // blanks become NULL with "N".
        p.add(QStringLiteral("RET_DT"), u.retDt.trimmed().isEmpty() ? QVariant() : QVariant(u.retDt.trimmed()));
        p.add(QStringLiteral("RET_YN"), RetiredFlag(u.retDt));
        p.add(QStringLiteral("SUP_YN"), u.supYn.isEmpty() ? QStringLiteral("N") : u.supYn);
        p.add(QStringLiteral("DEPT_CODE"), u.deptCode.isEmpty() ? QVariant() : QVariant(u.deptCode));
        p.add(QStringLiteral("MOD_EMP"), modEmp);
        if (inserting) {
            db.exec(QStringLiteral(
                        "INSERT INTO DX_USER (USER_ID, USER_NAME, PUB_CODE, AUTH_GUB, JOIN_DT, RET_DT, RET_YN, SUP_YN,"
                        " DEPT_CODE, ALL_DATA, USE_YN, LEVEL1, LEVEL2, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP)"
                        " VALUES (:USER_ID, :USER_NAME, :PUB_CODE, :AUTH_GUB, :JOIN_DT, :RET_DT, :RET_YN, :SUP_YN,"
                        " :DEPT_CODE, 'N', 'Y', 0, 0, LOCALTIMESTAMP(0), :MOD_EMP, LOCALTIMESTAMP(0), :MOD_EMP)"),
                    p);
        } else {
            // PUB_CODE is not in the SET list, so a change leaves the user with the same
            // publisher.
            db.exec(QStringLiteral(
                        "UPDATE DX_USER SET USER_NAME = :USER_NAME, AUTH_GUB = :AUTH_GUB, JOIN_DT = :JOIN_DT,"
                        " RET_DT = :RET_DT, RET_YN = :RET_YN, SUP_YN = :SUP_YN, DEPT_CODE = :DEPT_CODE,"
                        " MOD_DATE = LOCALTIMESTAMP(0), MOD_EMP = :MOD_EMP WHERE USER_ID = :USER_ID"),
                    p);
        }
        if (!password.trimmed().isEmpty()) {
            mw::Params v;
            v.add(QStringLiteral("USER_ID"), u.userId.trimmed());
            // Trimmed and upper-cased exactly as LoginCheck does; if the two differed, the user
            // could not log in.
            v.add(QStringLiteral("VERIFIER"),
                  db.encryptPassword(LoginRoleName(u.userId.trimmed()), password.trimmed().toUpper()));
            db.exec(QStringLiteral("SELECT dx_set_user_password(:USER_ID, :VERIFIER)"), v);
        }
        if (own) db.commit();
    } catch (...) {
        // The failure may already have ended the transaction, hence the second test.
        if (own && db.inTransaction()) db.rollBack();
        throw;
    }
}

} // namespace dx::admin
