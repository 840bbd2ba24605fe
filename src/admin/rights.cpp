/*
 * Loads, changes and saves a group's rights on executable menu entries, as eight Y/N letters per
 * entry. Loading fills flags and dataChk alike, the setters alter flags only, and saving sends the
 * rows that report a change before making both equal again. The letter order is shared by the
 * SELECT, the parameter names and SetRowFlags, so it must change in all three together.
 */
#include "admin/rights.h"

#include "admin/menutree.h"
#include "core/commontexts.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/params.h"

#include <libpq-fe.h>

namespace dx::admin {

namespace {

QString text(const mw::Result& r, int row, int col) {
    return PQgetisnull(r.get(), row, col) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), row, col));
}

// No row and a NULL value both give a null string, which SaveGroupRights treats as a failure.
QString firstValue(mw::Connection& db, const QString& sql, const mw::Params& p) {
    const mw::Result r = db.exec(sql, p);
    return r.rowCount() > 0 ? text(r, 0, 0) : QString();
}

} // namespace

// The left join keeps entries for which the group has no rights row; those come out as "NNNNNNNN".
QList<RightsRow> LoadGroupRights(mw::Connection& db, const QString& group, bool mobile, bool administrator) {
    const QString rights = mobile ? QStringLiteral("MOBILE_ROLE_EMP") : QStringLiteral("DX_ROLE_USER");
    QString sql = QStringLiteral(
                      "SELECT M.MENU_TAG, M.MENU_NAME, M.MENU_DATA,"
                      " COALESCE(R.RESP_SHOW, 'N') || COALESCE(R.RESP_APPEND, 'N') || COALESCE(R.RESP_EDIT, 'N')"
                      " || COALESCE(R.RESP_DELETE, 'N') || COALESCE(R.RESP_PRINT, 'N') || COALESCE(R.RESP_ALL, 'N')"
                      " || COALESCE(R.RESP_BNCH, 'N') || COALESCE(R.RESP_HOT, 'N') AS DATA_CHK"
                      " FROM (%1) M LEFT JOIN %2 R ON R.MENU_TAG = M.MENU_TAG AND R.EMP_NO = :EMP_NO")
                      .arg(MenuTreeSql(mobile, true), rights);
    // Hides 20001 and its direct children. COALESCE keeps entries without a parent, which a
    // comparison with NULL would drop.
    if (!mobile && !administrator)
        sql += QStringLiteral(" WHERE M.MENU_TAG <> '20001' AND COALESCE(M.MENU_GRP, '') <> '20001'");
    sql += QStringLiteral(" ORDER BY M.SORT_DATA, M.MENU_TAG");
    mw::Params p;
    p.add(QStringLiteral("EMP_NO"), group);
    const mw::Result r = db.exec(sql, p);
    QList<RightsRow> rows;
    for (int i = 0; i < r.rowCount(); ++i) {
        RightsRow row;
        row.menuTag = text(r, i, 0);
        row.menuName = text(r, i, 1);
        row.menuData = text(r, i, 2);
        row.flags = row.dataChk = text(r, i, 3);
        rows << row;
    }
    return rows;
}

// Sets the first seven letters and keeps the eighth: "YNNNNNNY" switched off becomes "NNNNNNNY".
void SetRowFlags(RightsRow& row, bool on) {
    const QChar hot = row.flags.size() == 8 ? row.flags.at(7) : QChar('N');
    row.flags = QString(7, on ? QChar('Y') : QChar('N')) + hot;
}

void SetAllFlags(QList<RightsRow>& rows, bool on) {
    for (RightsRow& row : rows)
        SetRowFlags(row, on);
}

// Saves all changed rows or none. An empty result means success, otherwise it is the message to
// show.
QString SaveGroupRights(mw::Connection& db, const QString& group, QList<RightsRow>& rows, bool mobile,
                        const QString& modEmp, int* savedRows) {
    if (savedRows) *savedRows = 0;
    const QString sql =
        QStringLiteral("SELECT ERR_MSG FROM %1(:P_EMP_NO, :P_MENU_TAG, :P_RESP_SHOW, :P_RESP_APPEND, :P_RESP_EDIT,"
                       " :P_RESP_DELETE, :P_RESP_PRINT, :P_RESP_ALL, :P_RESP_BNCH, :P_RESP_HOT, :P_MOD_EMP)")
            .arg(mobile ? QStringLiteral("MOBILE_ROLE_EMP_SP01") : QStringLiteral("DX_ROLE_USER_SP01"));
    static const char* names[] = {"P_RESP_SHOW", "P_RESP_APPEND", "P_RESP_EDIT", "P_RESP_DELETE",
                                  "P_RESP_PRINT", "P_RESP_ALL", "P_RESP_BNCH", "P_RESP_HOT"};
    int count = 0;
    db.startTransaction();
    try {
        for (const RightsRow& row : rows) {
            if (!row.changed()) continue;
            mw::Params p;
            p.add(QStringLiteral("P_EMP_NO"), group);
            p.add(QStringLiteral("P_MENU_TAG"), row.menuTag);
            // flags must hold eight letters, one for each name, since at() requires a valid index.
            for (int f = 0; f < 8; ++f)
                p.add(QString::fromLatin1(names[f]), QString(row.flags.at(f)));
            p.add(QStringLiteral("P_MOD_EMP"), modEmp);
            const QString answer = firstValue(db, sql, p);
            // The first refusal also undoes the rows already sent.
            if (answer != QStringLiteral("OK")) {
                db.rollBack();
                return answer.isEmpty() ? commontexts::saveFailed : answer;
            }
            ++count;
        }
        db.commit();
    } catch (...) {
        // An exception can also arrive once the transaction is over, hence the test.
        if (db.inTransaction()) db.rollBack();
        throw;
    }
    // Done only after the commit, so rows of a failed save still count as changed and can be sent
    // again.
    for (RightsRow& row : rows)
        row.dataChk = row.flags;
    if (savedRows) *savedRows = count;
    return {};
}

// Returns the server's answer as it is, so success is not an empty string as in SaveGroupRights.
QString CopyGroupRights(mw::Connection& db, const QString& from, const QString& to, const QString& modEmp) {
    mw::Params p;
    p.add(QStringLiteral("P_FROM_EMPNO"), from);
    p.add(QStringLiteral("P_TO_EMPNO"), to);
    p.add(QStringLiteral("P_MOD_EMP"), modEmp);
    return firstValue(db, QStringLiteral("SELECT ERR_MSG FROM DX_ROLE_EMP_COPY(:P_FROM_EMPNO, :P_TO_EMPNO, :P_MOD_EMP)"),
                      p);
}

} // namespace dx::admin
