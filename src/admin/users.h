#pragma once
// Users of the system: the row in DX_USER and the password of the user's own login role. The
// password never reaches a table: it goes to the server as a SCRAM verifier computed here, and
// the server puts it on the login role. Retiring a user (a leaving date) makes the role NOLOGIN
// and ends its open sessions in the same write.
#include <QString>

namespace dx::mw {
class Connection;
}

namespace dx::admin {

struct UserRow {
    QString userId;
    QString userName;
    QString pubCode;
    QString authGub;
    QString joinDt; // "YYYYMMDD"
    QString retDt;  // "YYYYMMDD" or empty
    QString supYn = QStringLiteral("N");
    QString deptCode;
};

// "Y" when a leaving date is filled (blanks do not count), else "N".
QString RetiredFlag(const QString& retDt);

// Adds (inserting) or changes the user's row and, when password is not empty, sets the password
// of the user's login role (letter case ignored, as the login ignores it). One transaction: a
// refused password leaves no new row behind. modEmp is the acting user for the audit columns.
void SaveUser(mw::Connection& db, const UserRow& user, const QString& password, bool inserting,
              const QString& modEmp);

} // namespace dx::admin
