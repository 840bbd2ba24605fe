#pragma once
// Writes a small old-format workbook (.xls: BIFF8 in a compound file) whose first worksheet holds
// the given texts, for tests of the workbook readers. Every cell is a text cell; empty texts are
// left out. Enough for a few hundred short cells.
#include <QString>
#include <string>
#include <vector>

namespace dxtest {

void WriteXls(const QString& path, const std::vector<std::vector<std::string>>& rows);

} // namespace dxtest
