#pragma once
#include "platform/middleware/params.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace dx::mw {

class Connection;

// An argument of a function or procedure, as the catalogue declares it.
struct RoutineArg {
    QString name; // as declared (may be empty)
    char mode;    // 'i' in, 'o' out, 'b' inout, 'v' variadic, 't' table column
};

struct RoutineSignature {
    QString schema;
    QString name;
    bool isProcedure = false;
    std::vector<RoutineArg> args;
};

// A call of a database function or procedure by name with named inputs. The signature comes
// from the catalogue; inputs not given are NULL; every OUT value comes back by its upper-cased
// name (ERR_MSG, R_*). Business refusals are OUT values, not errors.
class StoredProc {
public:
    explicit StoredProc(Connection* connection = nullptr, const QString& procName = {});

    void setConnection(Connection* connection) { m_connection = connection; }
    Connection* connection() const { return m_connection; }
    // A name, optionally schema-qualified; letter case does not matter.
    void setProcName(const QString& name) { m_procName = name; }
    QString procName() const { return m_procName; }

    void clearParams() { m_inputs.clear(); }
    void addParam(const QString& name, const QVariant& value) { m_inputs.add(name, value); }

    // Calls the routine; a procedure with CALL, a function with SELECT * FROM (first row).
    void execProc();
    // An OUT or INOUT value of the last call, else the input of that name; DxError when neither.
    QVariant paramByName(const QString& name) const;
    bool hasParam(const QString& name) const;
    // Names of the values the last call returned.
    QStringList outputNames() const { return m_outputNames; }
    // Forgets the last call's values.
    void close();

private:
    Connection* m_connection;
    QString m_procName;
    Params m_inputs;
    QStringList m_outputNames;
    std::map<QString, QVariant> m_outputs;
};

} // namespace dx::mw
