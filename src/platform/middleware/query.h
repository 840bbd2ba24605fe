#pragma once
#include "platform/middleware/dataset.h"
#include "platform/middleware/params.h"

#include <QStringList>

namespace dx::mw {

class Connection;

// SQL text with :NAME parameters run on a connection; open() fills the dataset it is.
// Parameters stay when the query closes or its text changes; changing the text closes it.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Connection* connection = nullptr, QObject* parent = nullptr);

    void setConnection(Connection* connection) { m_connection = connection; }
    Connection* connection() const { return m_connection; }

    void setSql(const QString& text);
    void setSql(const QStringList& lines);
    void addSql(const QString& line);
    void clearSql();
    QString sql() const { return m_lines.join(u'\n'); }
    QStringList sqlLines() const { return m_lines; }

    void clearParams() { m_params.clear(); }
    // Every value is bound, never spliced into the text. A parameter the text does not use is
    // ignored; one the text uses but nobody added is NULL.
    void addParam(const QString& name, const QVariant& value) { m_params.add(name, value); }
    const Params& params() const { return m_params; }

    // Closes, runs the text and opens on its rows.
    void open() override;
    // open() keeps the statement prepared on the session (Connection::execKept): for a text run
    // again and again with other values.
    void setKeptPrepared(bool on) { m_keptPrepared = on; }
    // Runs the text as a statement; the number of rows it changed.
    int execSql();

    Dataset& dataset() { return *this; }

private:
    Connection& requireConnection() const;

    Connection* m_connection;
    QStringList m_lines;
    Params m_params;
    bool m_keptPrepared = false;
};

} // namespace dx::mw
