// The workbook reader against workbooks written by other programs (tests/fixtures/workbooks, made
// by make.py there): every cell as the writer put it, from the sheet that was active, and packages
// whose active sheet cannot be had refused with the file's name.
#include "platform/middleware/dxerror.h"
#include "platform/workbook/workbookreader.h"

#include <QDir>
#include <QFileInfo>
#include <cctype>
#include <gtest/gtest.h>

using namespace dx;

namespace {

QString fixture(const QString& name) {
    const QString root = qEnvironmentVariable("DORVEX_WORKBOOK_FIXTURES");
    return QDir(root).filePath(QStringLiteral("reader/") + name);
}

// What make.py writes into the second, active sheet of each workbook; the first sheet holds
// "decoy". Text that looks like a number (a barcode, leading zeros) stays as written.
const std::vector<QStringList> kOrders = {
    {"Barcode", "Title", "Price", "Copies", "Date"},
    {"8800000000011", QStringLiteral("작은 책방의 하루"), "12000", "3", "2031-03-01"},
    {"0012345", "Second, \"quoted\" & <b>", "1250.5", "1", "2031-12-31"},
    {"8801234567890", "", "0.25", "-2"},
};

class Written : public ::testing::TestWithParam<const char*> {};

TEST_P(Written, ReadsEveryCellOfTheActiveSheet) {
    const QString path = fixture(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    const workbook::Sheet sheet = workbook::ReadActiveSheet(path);
    ASSERT_EQ(sheet.rowCount(), int(kOrders.size()));
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(sheet.cell(r, c), c < kOrders[size_t(r)].size() ? kOrders[size_t(r)][c] : QString())
                << "row " << r + 1 << " column " << c + 1;
}

// openpyxl: absolute relationship targets and inline strings; xlsxwriter: relative targets and
// shared strings; LibreOffice and gnumeric converting openpyxl's file; the same package with "."
// and ".." in its targets; xlwt, LibreOffice and gnumeric for .xls.
INSTANTIATE_TEST_SUITE_P(Writers, Written,
                         ::testing::Values("openpyxl.xlsx", "xlsxwriter.xlsx", "libreoffice.xlsx", "gnumeric.xlsx",
                                           "dotted-targets.xlsx", "xlwt.xls", "libreoffice.xls", "gnumeric.xls"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

struct Unreadable {
    const char* name;
    const char* file;
    const char* why; // part of the message after the file's name
};

class Broken : public ::testing::TestWithParam<Unreadable> {};

TEST_P(Broken, IsRefusedNamingTheFile) {
    const QString path = fixture(QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    try {
        const workbook::Sheet sheet = workbook::ReadActiveSheet(path);
        ADD_FAILURE() << "read " << sheet.rowCount() << " rows";
    } catch (const mw::DxError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(GetParam().file))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().why))) << e.message().toStdString();
    }
}

// LibreOffice's package without its shared strings, openpyxl's without the active sheet's part,
// and openpyxl's sheet of formulas whose results were never computed.
INSTANTIATE_TEST_SUITE_P(
    Packages, Broken,
    ::testing::Values(Unreadable{"no_strings", "broken-no-strings.xlsx", "A1 셀의 문자열 1을 찾을 수 없습니다"},
                      Unreadable{"no_sheet_part", "broken-no-sheet.xlsx", "xl/worksheets/sheet2.xml 부분이 없습니다"},
                      Unreadable{"formulas_without_results", "broken-formulas.xlsx", "수식의 값이 저장되어 있지 않습니다"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
