/*
 * Runs the stored SQL lines on the connection and, for open, moves the typed columns of the result
 * into the Dataset base. Changing the text closes the dataset first, so rows on show never belong
 * to another text, while the parameters stay. Both open and execSql reject blank text before they
 * ask for the connection.
 */
#include "platform/middleware/query.h"

#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/pgvalue.h"
#include "platform/middleware/texts.h"

namespace dx::mw {

Query::Query(Connection* connection, QObject* parent) : Dataset(parent), m_connection(connection) {}

void Query::setSql(const QString& text) {
    close();
    // sql joins with the same newline, so the text comes back unchanged and a later addSql adds a
    // line after it.
    m_lines = text.split(u'\n');
}

void Query::setSql(const QStringList& lines) {
    close();
    m_lines = lines;
}

void Query::addSql(const QString& line) {
    close();
    m_lines << line;
}

void Query::clearSql() {
    close();
    m_lines.clear();
}

Connection& Query::requireConnection() const {
    if (!m_connection) throw DxError(QString::fromUtf8(texts::kNotConnected), QStringLiteral("08003"));
    return *m_connection;
}

void Query::open() {
    close();
    const QString text = sql();
    if (text.trimmed().isEmpty()) throw DxError(QString::fromUtf8(texts::kNoSql));
    Result r = m_keptPrepared ? requireConnection().execKept(text, m_params)
                              : requireConnection().exec(text, m_params);
    // The statement has already run here: an UPDATE without RETURNING reaches the server and still
    // ends in this exception.
    if (!r.hasRows()) throw DxError(QString::fromUtf8(texts::kNoResultSet));
    std::vector<FieldDef> defs;
    std::vector<Column> columns;
    detail::readResult(r.get(), defs, columns);
    r = Result(); // the rows now live in the dataset only
    openWithColumns(defs, std::move(columns));
}

int Query::execSql() {
    const QString text = sql();
    if (text.trimmed().isEmpty()) throw DxError(QString::fromUtf8(texts::kNoSql));
    return requireConnection().exec(text, m_params).affectedRows();
}

} // namespace dx::mw
