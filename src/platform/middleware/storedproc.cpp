/*
 * Calls a database routine by name: routineSignature reads its arguments from the catalogue once
 * and caches them on the connection, and execProc builds a CALL or SELECT from that signature. The
 * inputs are bound as parameters, and the first result row becomes the outputs. Each call drops
 * the previous outputs before anything can fail, so values of an earlier call are not mistaken for
 * those of a failed one.
 */
#include "platform/middleware/storedproc.h"

#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/pgvalue.h"
#include "platform/middleware/texts.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace dx::mw {
namespace {

// Doubles inner quotes, so a"b becomes "a""b". Quoting also keeps the letter case of the
// catalogue, which the server would otherwise fold to lower case.
QString quoteIdent(const QString& id) {
    QString out = id;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

// One row an argument. The LEFT JOIN keeps a routine without arguments as a single row with a null
// arg_no. proallargtypes is null when all arguments are inputs, hence the fallback to pronargs.
// Without a schema only routines visible on the search path match.
const char kSignatureSql[] = R"(
SELECT p.oid::int8 AS proc_oid, (p.prokind = 'p') AS is_proc, n.nspname::text AS schema_name,
       p.proname::text AS proc_name, g.i AS arg_no,
       COALESCE(p.proargnames[g.i], '') AS arg_name, COALESCE(p.proargmodes[g.i]::text, 'i') AS arg_mode
  FROM pg_catalog.pg_proc p
  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
  LEFT JOIN LATERAL generate_series(1, COALESCE(array_length(p.proallargtypes, 1), p.pronargs)) AS g(i) ON true
 WHERE p.proname = :NAME AND p.prokind IN ('f', 'p')
   AND ((CAST(:SCHEMA AS text) IS NULL AND pg_catalog.pg_function_is_visible(p.oid)) OR n.nspname = :SCHEMA)
 ORDER BY p.oid, g.i)";

} // namespace

// The key is the trimmed, lower-cased name, so different spellings share one cache entry. A failed
// lookup throws before the store and is not remembered.
std::shared_ptr<const RoutineSignature> Connection::routineSignature(const QString& procName) {
    static const QRegularExpression valid(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z_][A-Za-z0-9_$]*$"));
    const QString key = procName.trimmed().toLower();
    if (!valid.match(key).hasMatch()) throw DxError(QString::fromUtf8(texts::kBadProcName).arg(procName));
    if (auto it = m_routines.find(key); it != m_routines.end()) return it->second;

    const qsizetype dot = key.indexOf(u'.');
    Params p;
    p.add(QStringLiteral("NAME"), dot < 0 ? key : key.mid(dot + 1));
    // The null string binds NULL, which switches the query to its search path branch.
    p.add(QStringLiteral("SCHEMA"), dot < 0 ? QString() : key.left(dot));
    Result r = exec(QString::fromLatin1(kSignatureSql), p);
    if (r.rowCount() == 0)
        throw DxError(QString::fromUtf8(texts::kProcNotFound).arg(procName), QStringLiteral("42883"));
    // Of several routines with that name, the oldest.
    auto sig = std::make_shared<RoutineSignature>();
    const QByteArray firstOid = PQgetvalue(r.get(), 0, 0);
    sig->isProcedure = PQgetvalue(r.get(), 0, 1)[0] == 't';
    sig->schema = QString::fromUtf8(PQgetvalue(r.get(), 0, 2));
    sig->name = QString::fromUtf8(PQgetvalue(r.get(), 0, 3));
    // Rows are ordered by oid, so the loop ends at the first row of another overload and the
    // arguments of two routines never mix.
    for (int row = 0; row < r.rowCount() && firstOid == PQgetvalue(r.get(), row, 0); ++row) {
        if (PQgetisnull(r.get(), row, 4)) continue; // no arguments
        sig->args.push_back({QString::fromUtf8(PQgetvalue(r.get(), row, 5)), PQgetvalue(r.get(), row, 6)[0]});
    }
    m_routines[key] = sig;
    return sig;
}

StoredProc::StoredProc(Connection* connection, const QString& procName)
    : m_connection(connection), m_procName(procName) {}

void StoredProc::close() {
    m_outputs.clear();
    m_outputNames.clear();
}

void StoredProc::execProc() {
    close();
    if (!m_connection) throw DxError(QString::fromUtf8(texts::kNotConnected), QStringLiteral("08003"));
    const auto sig = m_connection->routineSignature(m_procName);

    // Named notation needs every argument named; otherwise the call goes by position.
    bool named = true;
    // Table columns are result columns and are not passed, so a nameless one does not rule out
    // named notation.
    for (const auto& a : sig->args)
        if (a.name.isEmpty() && a.mode != 't') named = false;
    QStringList args;
    Params values;
    int n = 0;
    for (const auto& a : sig->args) {
        const bool input = a.mode == 'i' || a.mode == 'b' || a.mode == 'v';
        // CALL expects a placeholder for an OUT argument too. A procedure hr.p with input a and
        // output b gives CALL "hr"."p"("a" => :P1, "b" => NULL).
        if (!input && !(sig->isProcedure && a.mode == 'o')) continue; // functions take no OUT arguments
        QString value;
        if (input) {
            // Generated names keep the :NAME syntax valid whatever the declared name looks like,
            // even when it is empty.
            const QString pname = QStringLiteral("P%1").arg(++n);
            values.add(pname, m_inputs.value(a.name));
            value = u':' + pname;
        } else {
            value = QStringLiteral("NULL");
        }
        QString arg = named ? quoteIdent(a.name) + QStringLiteral(" => ") + value : value;
        // With VARIADIC the server takes the value as the whole array, not as one element of it.
        if (a.mode == 'v') arg.prepend(QStringLiteral("VARIADIC "));
        args << arg;
    }
    const QString target = quoteIdent(sig->schema) + u'.' + quoteIdent(sig->name);
    const QString sql = (sig->isProcedure ? QStringLiteral("CALL ") : QStringLiteral("SELECT * FROM ")) +
                        target + u'(' + args.join(QStringLiteral(", ")) + u')';
    Result r = m_connection->exec(sql, values);
    if (!r.hasRows()) return;
    std::vector<FieldDef> defs;
    std::vector<QVariant> cells;
    detail::readResult(r.get(), defs, cells);
    // Cells lie row by row, so the first defs.size() of them are the first row. With no row at all
    // the names are still listed, each with an invalid value.
    for (size_t c = 0; c < defs.size(); ++c) {
        m_outputNames << defs[c].name;
        m_outputs[defs[c].name] = cells.empty() ? QVariant() : cells[c];
    }
}

bool StoredProc::hasParam(const QString& name) const {
    return m_outputs.count(name.trimmed().toUpper()) > 0 || m_inputs.contains(name);
}

QVariant StoredProc::paramByName(const QString& name) const {
    // Outputs come first, so after a call an INOUT argument gives the returned value and not the
    // one passed in.
    if (auto it = m_outputs.find(name.trimmed().toUpper()); it != m_outputs.end()) return it->second;
    if (m_inputs.contains(name)) return m_inputs.value(name);
    throw DxError(QString::fromUtf8(texts::kParamNotFound).arg(name));
}

} // namespace dx::mw
