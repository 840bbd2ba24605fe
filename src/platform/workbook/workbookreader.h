#pragma once
// Reads the cells of a workbook's active worksheet as text: .xlsx from its package's XML parts
// (unzipped by liborcus, parts found through their relationships), .xls through freexl, the active
// tab taken from the workbook's window record. Numbers come out as plain digits (a barcode stored
// as a number never turns into an exponent), dates as YYYY-MM-DD.
#include <QString>
#include <QStringList>
#include <vector>

namespace dx::workbook {

struct Sheet {
    // rows[r][c], 0-based; missing cells are the empty text.
    std::vector<QStringList> rows;

    QString cell(int row, int column) const; // 0-based; outside the sheet: empty
    int rowCount() const { return static_cast<int>(rows.size()); }
};

// The worksheet that is active when the workbook opens. Throws DxError with a message naming the
// file when it cannot be read, when a cell's value cannot be had, and when the sheet has cells
// none of whose values were stored (formulas saved without results).
Sheet ReadActiveSheet(const QString& path);

// A number cell as text: whole numbers without decimals or exponent, others with up to ten
// decimals and no trailing zeros.
QString NumberText(double value);

} // namespace dx::workbook
