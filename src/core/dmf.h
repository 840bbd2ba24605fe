#pragma once
// The data module: the program's one session with the database server, the shared queries that
// screens borrow for short reads and statements, and the generic single-row writes every edit
// dialog saves through. The grid styles live in core/gridstyles.h (gridStyles()).
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace dx {

namespace grid {
class GridView;
}

// The server's address: host and database from the settings, the port from Login.ini (IniPort).
// Throws DxError when the port is not a whole number.
mw::ConnectParams ServerConnectParams();

class TDMF : public QObject {
    Q_OBJECT
public:
    // The largest key the generic writes accept.
    static constexpr int kMaxKeyColumns = 7;

    explicit TDMF(QObject* owner = nullptr);
    ~TDMF() override;

    mw::Connection Request1;
    mw::Query qr_temp{&Request1};   // one-value reads and short lookups; left open by GetSqlValue
    mw::Query qr_update{&Request1}; // statements: the generic writes, the login log, favourites
    mw::Query qr_multi{&Request1};  // the rows picked in the multi-pick dialog

    // The creation handler, run by the main window right after it made the module: builds
    // SessionMsg and sets ServerConnected when a server answers at the configured host and
    // database on IniPort. No session is opened: the login opens Request1 as the user's own role.
    // A failure is not reported here (the main window reports it).
    void DataModuleCreate();

    // Text of the first field of the first row; empty without a row. qr_temp stays open on the
    // result for callers that walk its rows. Errors reach the caller.
    QString GetSqlValue(const QString& sql);
    // As GetSqlValue, binding count parameters: name i from paramNames, value i (text) from
    // paramValues, both caret lists.
    QString GetSqlValueParams(const QString& sql, const QString& paramNames, const QString& paramValues,
                              int count);
    // The server's current time: the first value of ServerClockSql's one row.
    QDateTime GetServerDate();
    // What GetServerDate asks the server. A test moves the server's clock away from the
    // workstation's (into another month and year) by asking for a time of its own.
    QString ServerClockSql = QStringLiteral("SELECT LOCALTIMESTAMP(0)");
    // Runs a statement on qr_update; errors reach the caller.
    void ExecSql(const QString& sql);
    // Binds a binary value (a file's bytes) to qr_update's statement under name; it travels as
    // bytes, never as text.
    void AddBlobParams(const QString& name, const QByteArray& data);

    // The generic writes. Only fields whose Tag is 0 are written; empty numbers become 0, empty
    // texts NULL and every date-time field the server's current time. keyNames is a caret list
    // of at most seven columns. A failure shows "데이타처리에러!! (...)" once and sets SaveErrYn to
    // "Y"; success sets it to "N". An exception from posting the dataset reaches the caller.
    void InsertRecordSql(mw::Dataset& dataset, const QString& table, const QString& keyNames);
    // A statement that changes no row is a failure.
    void UpdateRecordSql(mw::Dataset& dataset, const QString& table, const QString& keyNames,
                         const QString& extra = QString());
    // Removing a row that is already gone succeeds. A caret list cannot carry a value holding "^":
    // keys read from outside go through DeleteRecordValues (core/keyvalues.h).
    void DeleteRecordSql(const QString& table, const QString& keyNames, const QString& keyValues);
    // CANCEL_YN = 'Y', MOD_EMP = userId, MOD_DATE = server time; changing no row is a failure.
    void CancelRecordSql(const QString& table, const QString& keyNames, const QString& keyValues,
                         const QString& userId);

    // A partner's outbound rate for a book: its DX_SALE_RATE row (NULL read as 0), else the
    // partner's own rate, else 0.
    double GetOutRate(const QString& pubCode, const QString& custCode, const QString& goodCode);

    // After a search: the view shows its new-item row only while the dataset has no rows.
    void SetEmptyGridLook(const mw::Dataset& dataset, grid::GridView* view);
    void SetEmptyBandedGridLook(const mw::Dataset& dataset, grid::GridView* view);

    // Copies a file of the file store to localPath. The file appears there only once complete:
    // false, and no local file, when the server has no such name or the copy fails.
    bool DownloadServerFile(const QString& remoteName, const QString& localPath);

private:
    using Binds = QList<QPair<QString, QVariant>>; // parameter name, value
    // Runs a write; any failure shows the write error once and sets SaveErrYn to "Y".
    void guardedWrite(const std::function<void()>& body);
    void execWrite(const QString& sql, const Binds& binds, bool mustChangeRow);
};

// The one data module; made by the main window (tests make their own and assign it).
inline TDMF* DMF = nullptr;

// Today as the server counts it (DMF->GetServerDate()); the workstation's day only while no data
// module exists (a screen built without a database). Errors reach the caller.
QDate ServerDay();

// A plain SQL identifier: [A-Za-z_][A-Za-z0-9_]*, at most 63 characters.
bool IsPlainIdentifier(const QString& name);

// The fields of a caret list, or the items of a list, trimmed and without empty ones, to bind as
// one array parameter: "CODE = ANY(:CODES)".
QVariant ArrayParam(const QString& caretList);
QVariant ArrayParam(const QStringList& items);

} // namespace dx
