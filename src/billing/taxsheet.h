#pragma once
// The bulk tax-invoice sheet as the tax office's form expects it: the headings in row 6, one row
// per bill from row 7, text as text cells (leading zeros kept, never a formula), amounts as
// numbers, in the font the settings name.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dx::billing {

// Writes the workbook; a value of type QString is a text cell, a number a number cell and a null
// an empty cell. Throws std::runtime_error when the file cannot be written.
void WriteTaxSheet(const QString& file, const QStringList& headings, const QList<QVariantList>& rows,
                   const QString& fontName);

} // namespace dx::billing
