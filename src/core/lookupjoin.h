#pragma once
// The names of common codes in lists, joined with the rows.
#include <QString>

namespace dx {

// A list's join of a common code's name, for the list to select alias.LOOKUP_NAME: the names come
// with the rows instead of a lookup call per row. type is one of the program's own code types,
// codeColumn a column of the query; neither is ever typed input.
QString LookupJoin(const QString& alias, const QString& type, const QString& codeColumn);

} // namespace dx
