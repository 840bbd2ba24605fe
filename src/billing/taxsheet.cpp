#include "billing/taxsheet.h"

#include "core/xlsxsheet.h"

#include <stdexcept>

namespace dx::billing {

void WriteTaxSheet(const QString& file, const QStringList& headings, const QList<QVariantList>& rows,
                   const QString& fontName, const std::function<void(qsizetype written)>& progress) {
    try {
        // One table of strings, as the form has always been written.
        xlsx::SheetWriter sheet(file, {fontName, false});
        // Every column of the headings and the rows fitted to what it holds.
        sheet.setFit(5, int(headings.size()), true);
        // Rows 1 to 5 stay empty; the headings are row 6 (index 5).
        for (int c = 0; c < headings.size(); ++c)
            sheet.write(5, c, xlsx::textCell(headings[c]), xlsx::Bold);
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantList& row = rows[r];
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                if (v.isNull()) continue;
                xlsx::Cell cell;
                if (v.typeId() == QMetaType::QString) {
                    cell = xlsx::textCell(v.toString());
                } else {
                    cell.kind = xlsx::Cell::Number;
                    cell.number = v.toDouble();
                    cell.shown = QString::number(cell.number, 'g', 15);
                }
                sheet.write(6 + r, c, cell, xlsx::Plain);
            }
            if (progress) progress(r + 1);
        }
        sheet.finish();
    } catch (const ExcelExportError& e) {
        if (e.reason().isEmpty())
            throw std::runtime_error(QStringLiteral("%1: cannot be written").arg(file).toStdString());
        throw std::runtime_error(QStringLiteral("%1: %2").arg(file, e.reason()).toStdString());
    }
}

} // namespace dx::billing
