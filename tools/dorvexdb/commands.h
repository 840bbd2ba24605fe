#pragma once
#include "pgconn.h"

#include <QString>
#include <string>

namespace dxdb {

// Ordered SQL files of one folder of db/ (schema, functions, grants, demo).
struct SqlFile {
    QString name; // file name, e.g. "0100_foundation.sql"
    QByteArray text;
    QString sha256; // hex digest of the file's bytes
};
std::vector<SqlFile> readSqlFolder(const QString& dbDir, const QString& folder);

// The group roles and the function owners; drops the retired shared login role dx_gate.
void ensureRoles(PgConn& db);
// Applies the schema files not yet applied (refusing when an applied file changed), then the
// functions and grants; finally brings every user's login role in step with the rows.
void upgrade(PgConn& db, const QString& dbDir);
void loadDemo(PgConn& db, const QString& dbDir);
// The system ignores letter case in passwords: the role keeps the verifier of the capitals.
void setPassword(PgConn& db, const std::string& userId, const std::string& password);
void addUser(PgConn& db, const std::string& userId, const std::string& name, const std::string& pubCode,
             const std::string& authGub, const std::string& password);

// The stock-taking IDs from a tab-separated file, one ID a line: USER_NAME, ST_GRADE, CROSS_GUB,
// SUP_YN, CRS_VALUE, SORT_NUM, ST_YN; lines starting with "#" and empty lines are skipped. The file
// is the whole list: IDs it does not name are removed. One transaction; a file with no ID, or a line
// the table refuses, changes nothing.
void loadTeams(PgConn& db, const QString& file);

// The data closing's month rows (open) of a year, "YYYY", for every publisher; rows that exist stay
// as they are.
void monthRows(PgConn& db, const std::string& year);

} // namespace dxdb
