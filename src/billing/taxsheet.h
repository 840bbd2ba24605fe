#pragma once
// The bulk tax-invoice sheet as the tax office's form expects it: the headings in row 6, one row
// per bill from row 7, text as text cells (leading zeros kept, never a formula), amounts as
// numbers, in the font the settings name.
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dx::billing {

// Writes the workbook; a value of type QString is a text cell, a number a number cell and a null
// an empty cell. Every column is as wide as its heading and values need. progress, when given,
// hears the number of rows written after each row. Throws std::runtime_error when the file cannot
// be written.
void WriteTaxSheet(const QString& file, const QStringList& headings, const QList<QVariantList>& rows,
                   const QString& fontName, const std::function<void(qsizetype written)>& progress = {});

} // namespace dx::billing
