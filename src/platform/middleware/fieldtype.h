#pragma once
#include <QMetaType>

namespace dx::mw {

// The value type of a dataset field, from the column's PostgreSQL type.
enum class FieldType {
    String,   // text, varchar, bpchar and every type without a better match  -> QString
    Integer,  // int2, int4                                                     -> int
    LargeInt, // int8, oid                                                      -> qint64
    Float,    // numeric, float4, float8                                        -> double
    Boolean,  // bool                                                           -> bool
    Date,     // date                                                           -> QDate
    DateTime, // timestamp, timestamptz                                         -> QDateTime
    Bytes,    // bytea                                                          -> QByteArray
};

// The QMetaType of the values a field of that type holds.
QMetaType::Type metaTypeOf(FieldType type);

} // namespace dx::mw
