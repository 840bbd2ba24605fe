#pragma once
// The generic delete and cancel of the data module with the key values as a list: a value may
// hold any character, the caret included (codes read from imported files).
#include "core/dmf.h"

#include <QStringList>

namespace dx {

// As TDMF::DeleteRecordSql; keyValues[i] is the value of key column i of the caret list keyNames.
void DeleteRecordValues(TDMF& dm, const QString& table, const QString& keyNames, const QStringList& keyValues);
// As TDMF::CancelRecordSql.
void CancelRecordValues(TDMF& dm, const QString& table, const QString& keyNames, const QStringList& keyValues,
                        const QString& userId);

} // namespace dx
