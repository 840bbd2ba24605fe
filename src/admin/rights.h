#pragma once
// The rights of one authority group as the rights screens hold them: one row per executable menu
// entry with its flags, and the text of the flags as they were read (DATA_CHK), so a save calls
// the server for the changed rows only.
#include <QList>
#include <QString>

namespace dx::mw {
class Connection;
}

namespace dx::admin {

struct RightsRow {
    QString menuTag;
    QString menuName;
    QString menuData;
    // RESP_SHOW, RESP_APPEND, RESP_EDIT, RESP_DELETE, RESP_PRINT, RESP_ALL, RESP_BNCH, RESP_HOT
    QString flags = QStringLiteral("NNNNNNNN");
    QString dataChk = QStringLiteral("NNNNNNNN");
    bool changed() const { return flags != dataChk; }
};

// Every executable entry with the group's flags ('N' where the group has no row). Unless
// administrator, the password entry '20001' and its children are left out.
QList<RightsRow> LoadGroupRights(mw::Connection& db, const QString& group, bool mobile, bool administrator);

// The bulk actions: every flag but the favourite set ('Y') or cleared ('N'), on every row or one.
void SetAllFlags(QList<RightsRow>& rows, bool on);
void SetRowFlags(RightsRow& row, bool on);

// Saves the changed rows through the group rights procedure, all in one transaction: the first
// refusal rolls every row back and its message is returned ("" when all went through). savedRows
// counts the rows saved; DATA_CHK follows only once the whole save has committed.
QString SaveGroupRights(mw::Connection& db, const QString& group, QList<RightsRow>& rows, bool mobile,
                        const QString& modEmp, int* savedRows = nullptr);

// Gives `to` the rights of `from`; "OK" or the server's message.
QString CopyGroupRights(mw::Connection& db, const QString& from, const QString& to, const QString& modEmp);

} // namespace dx::admin
