/*
 * Runs the data module's SQL: single-value reads on qr_temp, writes on qr_update. Both queries are
 * shared, and each call closes and refills the one it uses, so a result has to be taken before the
 * next call. The record writers build their statements from dataset fields or key lists, put only
 * checked names into the SQL text and bind the values. They report a failure with a message box
 * and SaveErrYn, which the caller tests afterwards, while the reads and ExecSql let exceptions
 * through. The connection test at start and the file download turn exceptions into a false result.
 */
#include "core/dmf.h"
#include "core/keyvalues.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/popups.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/ping.h"

#include <QSaveFile>

namespace dx {

namespace text {
const QString writeError = QStringLiteral("데이타처리에러!! (%1)");
// Shown inside writeError when an update or a cancel finds no row with the given keys.
const QString noRowChanged = QStringLiteral("변경된 데이타가 없습니다");
const QString badName = QStringLiteral("사용할 수 없는 테이블 또는 컬럼 이름입니다: %1");
const QString tooManyKeys = QStringLiteral("키 컬럼은 %1개까지만 지정할 수 있습니다");
const QString badPort = QStringLiteral("포트 번호가 올바르지 않습니다");
} // namespace text

namespace {

using Binds = QList<QPair<QString, QVariant>>;

// Raised by the statement builders; reported like a database error.
struct WriteRefused {
    // The type has no base class, so a handler for std::exception does not catch it; reportedWrite
    // has a handler of its own for it.
    QString message;
};

// A table or column name cannot be bound as a parameter, so it is checked before it is joined into
// the SQL text.
void requireIdentifier(const QString& name) {
    if (!IsPlainIdentifier(name)) throw WriteRefused{text::badName.arg(name)};
}

// The key columns of a caret list, upper-cased and checked.
QStringList keyColumns(const QString& keyNames) {
    // The number of keys is checked before any token is read. Upper-casing lets UpdateRecordSql
    // compare the keys with its upper-cased field names, whatever case the caller wrote.
    const int count = TokenCount(keyNames);
    if (count > TDMF::kMaxKeyColumns) throw WriteRefused{text::tooManyKeys.arg(TDMF::kMaxKeyColumns)};
    QStringList keys;
    for (int i = 1; i <= count; ++i) {
        keys << GetToken(keyNames, i).toUpper();
        requireIdentifier(keys.last());
    }
    return keys;
}

// Columns of these types are written with the server's clock on insert and update; the value held
// in the dataset is not used.
bool isDateTime(mw::FieldType type) {
    return type == mw::FieldType::DateTime || type == mw::FieldType::Date;
}

// The value a field is written with: empty numbers as 0, texts as text (the empty text binds
// NULL), bytes as they are.
QVariant writtenValue(const mw::Field& f) {
    switch (f.dataType()) {
    case mw::FieldType::Integer:
    case mw::FieldType::LargeInt:
    case mw::FieldType::Float:
        return f.isNull() ? QVariant(0) : f.value();
    case mw::FieldType::Bytes:
        return f.value();
    default:
        return f.asString();
    }
}

// The condition "COL1 = :K1 AND COL2 = :K2 ..." over the keys, with their values bound.
QString keyCondition(const QStringList& keys, const QStringList& values, Binds& binds) {
    // A value missing from a short list binds as the empty text, which counts as NULL, and a
    // comparison with NULL is true for no row. The K names keep these parameters apart from the F
    // names of the written columns.
    QStringList terms;
    for (int i = 0; i < keys.size(); ++i) {
        const QString p = QStringLiteral("K%1").arg(i + 1);
        terms << keys[i] + QStringLiteral(" = :") + p;
        binds.append({p, values.value(i)});
    }
    return terms.join(QStringLiteral(" AND "));
}

// Runs a write; any failure shows the write error once and sets SaveErrYn to "Y".
void reportedWrite(const std::function<void()>& body) {
    // On success this returns without touching SaveErrYn, so each caller sets it to "N" first. The
    // box is shown after the handlers have ended, from the text they kept.
    QString failure;
    try {
        body();
        return;
    } catch (const WriteRefused& e) {
        failure = e.message;
    } catch (const mw::DxError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    ShowMsgBox(text::writeError.arg(failure), MsgInformation);
    SaveErrYn = QStringLiteral("Y");
}

// Parameters of the previous statement are cleared before the new ones are added, since qr_update
// is used again for each write. With mustChangeRow, a statement that ran but changed nothing
// counts as a failure.
void runWrite(mw::Query& q, const QString& sql, const Binds& binds, bool mustChangeRow) {
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(sql);
    for (const auto& [name, value] : binds)
        q.addParam(name, value);
    const int changed = q.execSql();
    if (mustChangeRow && changed == 0) throw WriteRefused{text::noRowChanged};
}

} // namespace

// Accepts 1 to 63 ASCII letters, digits and underscores, with no digit in front. "dx_cust_mst"
// passes; "1st", "a.b" and a quoted name do not, so a name with a schema prefix is refused too.
bool IsPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 63) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

// Items are trimmed and blank ones dropped, so positions may shift: " A ", "", "B" becomes "A",
// "B". Do not pair the result by index with another list.
QVariant ArrayParam(const QStringList& items) {
    QStringList out;
    for (const QString& item : items) {
        const QString t = Trim(item);
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QVariant ArrayParam(const QString& caretList) {
    QStringList items;
    const int count = TokenCount(caretList);
    for (int i = 1; i <= count; ++i)
        items << GetToken(caretList, i);
    return ArrayParam(items);
}

TDMF::TDMF(QObject* owner) : QObject(owner) {}

// The global is cleared only when it points to this object, so destroying a second module leaves
// the current one in place.
TDMF::~TDMF() {
    if (DMF == this) DMF = nullptr;
}

// Throws when the port setting is not a whole number, so callers need a handler. The timeouts are
// multiplied from seconds to milliseconds: a setting of 30 becomes 30000.
mw::ConnectParams ServerConnectParams() {
    const Settings& s = AppSettings();
    bool portOk = false;
    const int port = IniPort.trimmed().toInt(&portOk);
    if (!portOk) throw mw::DxError(text::badPort);
    mw::ConnectParams p;
    p.host = s.dbHost;
    p.port = port;
    p.dbname = s.dbName;
    p.connectTimeout = 6;
    p.sslMode = s.dbSslMode;
    p.statementTimeoutMs = s.statementTimeout * 1000;
    p.lockTimeoutMs = s.lockTimeout * 1000;
    p.idleInTransactionTimeoutMs = s.idleInTransactionTimeout * 1000;
    return p;
}

// A bad port setting ends in the handler as well, so it shows as ServerConnected being false and
// not as an exception; SessionMsg then keeps its earlier value.
void TDMF::DataModuleCreate() {
    Request1.disconnect();
    try {
        // No session before the login: the login opens it as the user's own role. Here the
        // server need only answer at its address.
        const mw::ConnectParams p = ServerConnectParams();
        SessionMsg = BuildSessionMsg();
        ServerConnected = mw::ServerAnswers(p);
    } catch (const std::exception&) {
        ServerConnected = false;
    }
}

// Gives the first column of the first row as text, or the empty text when there is no row.
// Database errors reach the caller.
QString TDMF::GetSqlValue(const QString& sql) {
    qr_temp.close();
    qr_temp.clearSql();
    qr_temp.clearParams();
    qr_temp.setSql(sql);
    qr_temp.open();
    return qr_temp.isEmpty() ? QString() : qr_temp.field(0).asString();
}

// Names and values are paired by position, counted from 1. A caret inside a value would split it
// and shift the values after it.
QString TDMF::GetSqlValueParams(const QString& sql, const QString& paramNames, const QString& paramValues,
                                int count) {
    qr_temp.close();
    qr_temp.clearSql();
    qr_temp.clearParams();
    qr_temp.setSql(sql);
    for (int i = 1; i <= count; ++i)
        qr_temp.addParam(GetToken(paramNames, i), GetToken(paramValues, i));
    qr_temp.open();
    return qr_temp.isEmpty() ? QString() : qr_temp.field(0).asString();
}

QDate ServerDay() {
    // The local date stands in only while there is no data module; with one, a failing query
    // throws and the local date is not used.
    return DMF ? DMF->GetServerDate().date() : QDate::currentDate();
}

QDateTime TDMF::GetServerDate() {
    qr_temp.close();
    qr_temp.clearSql();
    qr_temp.clearParams();
    qr_temp.setSql(ServerClockSql);
    qr_temp.open();
    // Read without a test for an empty result, so ServerClockSql has to return a row.
    return qr_temp.field(0).asDateTime();
}

// Neither shows a message nor sets SaveErrYn; the caller handles the exception.
void TDMF::ExecSql(const QString& sql) {
    qr_update.close();
    qr_update.clearSql();
    qr_update.clearParams();
    qr_update.setSql(sql);
    qr_update.execSql();
}

void TDMF::AddBlobParams(const QString& name, const QByteArray& data) {
    qr_update.addParam(name, QVariant(data));
}

void TDMF::guardedWrite(const std::function<void()>& body) {
    reportedWrite(body);
}

void TDMF::execWrite(const QString& sql, const Binds& binds, bool mustChangeRow) {
    runWrite(qr_update, sql, binds, mustChangeRow);
}

// Writes the dataset's current row. Example: a text A, a date D and a number C give the columns A,
// D, C with the values :F1, LOCALTIMESTAMP(0), :F3.
void TDMF::InsertRecordSql(mw::Dataset& dataset, const QString& table, const QString& keyNames) {
    Q_UNUSED(keyNames); // key columns are inserted like the others
    if (!dataset.isOpen()) return;
    // Stores a pending edit first, so that the fields read below hold what the user typed. It runs
    // outside the guard, so its own error goes to the caller.
    dataset.post();
    SaveErrYn = QStringLiteral("N");
    guardedWrite([&] {
        requireIdentifier(table);
        QStringList columns, values;
        Binds binds;
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            const mw::Field& f = dataset.field(i);
            // A tag other than 0 keeps a field out of the statement; this is how a column that
            // does not belong to the table is left out.
            if (f.tag() != 0) continue;
            requireIdentifier(f.name());
            columns << f.name();
            if (isDateTime(f.dataType())) {
                values << QStringLiteral("LOCALTIMESTAMP(0)");
            } else {
                // The column was appended just above, so the number is its 1-based position. Date
                // columns use up a number without binding it, which leaves harmless gaps.
                const QString p = QStringLiteral("F%1").arg(columns.size());
                values << u':' + p;
                binds.append({p, writtenValue(f)});
            }
        }
        execWrite(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                  binds, false);
    });
}

// Updates the row whose keys equal those of the current dataset row. With the key CODE and the
// fields CODE, NAME and QTY it runs SET NAME = :F1, QTY = :F2 WHERE CODE = :K1. Key columns are
// never in the SET list, so a key cannot be changed this way: an edited key looks for the row with
// the new value.
void TDMF::UpdateRecordSql(mw::Dataset& dataset, const QString& table, const QString& keyNames,
                           const QString& extra) {
    Q_UNUSED(extra); // no caller gives it a meaning
    if (!dataset.isOpen()) return;
    dataset.post();
    SaveErrYn = QStringLiteral("N");
    guardedWrite([&] {
        requireIdentifier(table);
        const QStringList keys = keyColumns(keyNames);
        // One slot for each key in the order of keyNames, so the values line up with the keys
        // whatever the order of the dataset's fields.
        QStringList keyValues(keys.size());
        QStringList sets;
        Binds binds;
        int bound = 0;
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            const mw::Field& f = dataset.field(i);
            // This applies to key fields too: a key with a tag other than 0 leaves its slot empty,
            // and the update then matches no row and is reported.
            if (f.tag() != 0) continue;
            requireIdentifier(f.name());
            const QString name = f.name().toUpper();
            if (keys.contains(name)) {
                for (int k = 0; k < keys.size(); ++k)
                    if (keys[k] == name) keyValues[k] = f.asString();
                continue;
            }
            if (isDateTime(f.dataType())) {
                sets << name + QStringLiteral(" = LOCALTIMESTAMP(0)");
            } else {
                const QString p = QStringLiteral("F%1").arg(++bound);
                sets << name + QStringLiteral(" = :") + p;
                binds.append({p, writtenValue(f)});
            }
        }
        // A key column missing from the fields compares with the empty value (NULL): no row.
        const QString where = keyCondition(keys, keyValues, binds);
        execWrite(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
            binds, true);
    });
}

namespace {
// The caller passes the number of key names as count, so surplus values are ignored.
QStringList caretValues(const QString& keyValues, int count) {
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values << GetToken(keyValues, i);
    return values;
}
} // namespace

void TDMF::DeleteRecordSql(const QString& table, const QString& keyNames, const QString& keyValues) {
    // The minimum only bounds how many values are read; a list with too many keys is still
    // refused, by keyColumns. A key value that may contain a caret has to go to DeleteRecordValues
    // as a list.
    DeleteRecordValues(*this, table, keyNames, caretValues(keyValues, qMin(TokenCount(keyNames), kMaxKeyColumns)));
}

void TDMF::CancelRecordSql(const QString& table, const QString& keyNames, const QString& keyValues,
                           const QString& userId) {
    CancelRecordValues(*this, table, keyNames, caretValues(keyValues, qMin(TokenCount(keyNames), kMaxKeyColumns)),
                       userId);
}

// The two arrays are paired by position. For two keys the call is dx_row_delete(:DEL_TABLE,
// ARRAY[:DEL_KEY1, :DEL_KEY2], ARRAY[:K1, :K2]), each cast to varchar[]. It is a SELECT, so its
// row count says nothing about deleted rows; mustChangeRow is therefore false, and a delete that
// removes nothing is not reported here.
void DeleteRecordValues(TDMF& dm, const QString& table, const QString& keyNames, const QStringList& keyValues) {
    SaveErrYn = QStringLiteral("N");
    reportedWrite([&] {
        requireIdentifier(table);
        // Users hold no table-wide DELETE (it would let them lock the whole table): the server
        // deletes the rows of those keys that the user's row policies let it delete.
        const QStringList keys = keyColumns(keyNames);
        QStringList names, values;
        Binds binds;
        binds.append({QStringLiteral("DEL_TABLE"), table});
        for (int i = 0; i < keys.size(); ++i) {
            names << QStringLiteral(":DEL_KEY%1").arg(i + 1);
            values << QStringLiteral(":K%1").arg(i + 1);
            binds.append({QStringLiteral("DEL_KEY%1").arg(i + 1), keys[i]});
            binds.append({QStringLiteral("K%1").arg(i + 1), keyValues.value(i)});
        }
        runWrite(dm.qr_update,
                 QStringLiteral("SELECT dx_row_delete(:DEL_TABLE, ARRAY[%1]::varchar[], ARRAY[%2]::varchar[])")
                     .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                 binds, false);
    });
}

// The row stays in the table and is only marked as cancelled, with the user and the server's time.
// Unlike a delete, keys that match no row are reported as an error.
void CancelRecordValues(TDMF& dm, const QString& table, const QString& keyNames, const QStringList& keyValues,
                        const QString& userId) {
    SaveErrYn = QStringLiteral("N");
    reportedWrite([&] {
        requireIdentifier(table);
        const QStringList keys = keyColumns(keyNames);
        Binds binds;
        binds.append({QStringLiteral("MOD_EMP"), userId});
        const QString where = keyCondition(keys, keyValues, binds);
        runWrite(dm.qr_update,
                 QStringLiteral("UPDATE %1 SET CANCEL_YN = 'Y', MOD_EMP = :MOD_EMP, "
                                "MOD_DATE = LOCALTIMESTAMP(0) WHERE %2")
                     .arg(table, where),
                 binds, true);
    });
}

// Looks for the rate of this book for the customer first, then for the customer's general rate,
// and gives 0 when neither row exists.
double TDMF::GetOutRate(const QString& pubCode, const QString& custCode, const QString& goodCode) {
    qr_temp.close();
    qr_temp.clearSql();
    qr_temp.clearParams();
    qr_temp.setSql(QStringLiteral("SELECT COALESCE(out_rate, 0) AS out_rate FROM dx_sale_rate "
                                  "WHERE pub_code = :PUB_CODE AND cust_code = :CUST_CODE "
                                  "AND good_code = :GOOD_CODE"));
    qr_temp.addParam(QStringLiteral("PUB_CODE"), pubCode);
    qr_temp.addParam(QStringLiteral("CUST_CODE"), custCode);
    qr_temp.addParam(QStringLiteral("GOOD_CODE"), goodCode);
    qr_temp.open();
    // A row found here decides even when its rate is 0 or NULL, which COALESCE turns into 0; the
    // general rate is read only when there is no row at all.
    if (!qr_temp.isEmpty()) return qr_temp.field(0).asFloat();

    qr_temp.close();
    qr_temp.clearSql();
    qr_temp.clearParams();
    qr_temp.setSql(QStringLiteral("SELECT COALESCE(out_rate, 0) AS out_rate FROM dx_cust_mst "
                                  "WHERE pub_code = :PUB_CODE AND cust_code = :CUST_CODE"));
    qr_temp.addParam(QStringLiteral("PUB_CODE"), pubCode);
    qr_temp.addParam(QStringLiteral("CUST_CODE"), custCode);
    qr_temp.open();
    if (!qr_temp.isEmpty()) return qr_temp.field(0).asFloat();
    return 0;
}

void TDMF::SetEmptyGridLook(const mw::Dataset& dataset, grid::GridView* view) {
    // The dx:: prefix is needed, because the plain name would find this member function first and
    // hide the free one.
    dx::SetEmptyGridLook(dataset.recordCount(), view);
}

void TDMF::SetEmptyBandedGridLook(const mw::Dataset& dataset, grid::GridView* view) {
    dx::SetEmptyBandedGridLook(dataset.recordCount(), view);
}

bool TDMF::DownloadServerFile(const QString& remoteName, const QString& localPath) {
    try {
        // Written beside the target under a temporary name and renamed over it once complete;
        // the layer opens it only when the server has the file. Dropped unless committed.
        QSaveFile out(localPath);
        Request1.fileRead(remoteName, out);
        // The file was never opened when the server does not have it, so isOpen is tested before
        // the commit. Whenever the result is false, an earlier file at localPath is still there
        // unchanged.
        return out.isOpen() && out.commit();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dx
