#pragma once
#include "platform/middleware/column.h"
// Conversions between Qt values and PostgreSQL's wire formats (inside the layer only).
#include "platform/middleware/field.h"

#include <QByteArray>
#include <QVariant>
#include <vector>

typedef struct pg_result PGresult;

namespace dx::mw::detail {

struct PgParam {
    QByteArray data;
    bool isNull = true;
    bool binary = false;
};

// One bound parameter. The empty text and a null or invalid value bind NULL (the database the
// screens were written for made no difference between '' and NULL); numbers, dates and booleans
// travel as text; QByteArray travels as binary; lists become an array literal.
PgParam toPgParam(const QVariant& value);

FieldType fieldTypeForOid(unsigned oid);

// A result value in PostgreSQL's text format, as the field type's Qt value.
QVariant fromPgText(FieldType type, const char* text, int length);

// The fields (names upper-cased) and typed cells, row by row, of a result in text format.
void readResult(const PGresult* result, std::vector<FieldDef>& defs, std::vector<QVariant>& cells);
// The same into one column of values a field.
void readResult(const PGresult* result, std::vector<FieldDef>& defs, std::vector<Column>& columns);

} // namespace dx::mw::detail
