#pragma once
// The masters that belong to a business group rather than to a publisher: representative
// partners (BA_CUST_MST), the firm-wide partners (DX_CUST_GRP) and the binderies (DX_BIND_MST).
// Each is keyed by the group and a code of the group code and a five-digit serial, allocated on
// the server. What differs between them is stated here once; the list and dialog are shared.
#include "bases/pattern/listscreen.h"
#include "platform/middleware/sqlrequest.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dx::groupmasters {

// An editor of the dialog.
struct FieldRow {
    enum Kind { Text, Combo, Masked, Lookup, StartDate, Zip };
    QString field;
    QString caption;
    Kind kind = Text;
    QString arg{};          // Combo: common-code type; Masked: the mask; Zip: the address field it fills
    bool enabled = true;    // false: shown only
    QString next{};         // Zip: the field focused after the address search
};

struct Required {
    QString field;
    QString message;
};

struct Member {
    QString table;       // also the name fn_new_grp_serial knows it by
    QString codeField;
    QString nameField;
    QString placeholder; // ShareKey of an insert: matches no code
    QString listCaption;
    QString dialogCaption;
    QString insertCaption;
    QString editCaption;
    QString nameLabel;
    bool deletes = false; // delete button and key, and double-click edits
    QList<pattern::ListColumn> columns;
    QList<FieldRow> fields;
    QList<Required> required;
    QList<QPair<QString, QString>> defaults; // values of a new row
};

const Member& Representative();
const Member& FirmWide();
const Member& Bindery();

// The list: the group's rows whose modifier is a user, by a "contains" filter on the name.
mw::SqlRequest SearchSql(const Member& m, const QString& grpCode, const QString& name);
// The dialog's one row (with the firm-wide partner's name for a representative partner).
mw::SqlRequest LoadSql(const Member& m, const QString& grpCode, const QString& code);
// The next code of the group; its lock lasts until the transaction that inserts the row ends.
mw::SqlRequest NewCodeSql(const Member& m, const QString& grpCode);

} // namespace dx::groupmasters
