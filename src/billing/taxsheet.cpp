#include "billing/taxsheet.h"

#include <QFile>
#include <stdexcept>
#include <xlsxwriter.h>

namespace dx::billing {

namespace {

void check(lxw_error e, const QString& file) {
    if (e != LXW_NO_ERROR)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(lxw_strerror(e))).toStdString());
}

} // namespace

void WriteTaxSheet(const QString& file, const QStringList& headings, const QList<QVariantList>& rows,
                   const QString& fontName) {
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new(name.constData());
    if (!wb) throw std::runtime_error(QStringLiteral("%1: cannot be written").arg(file).toStdString());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const QByteArray font = fontName.toUtf8();
    lxw_format* head = workbook_add_format(wb);
    format_set_font_name(head, font.constData());
    format_set_font_size(head, 9);
    format_set_bold(head);
    lxw_format* body = workbook_add_format(wb);
    format_set_font_name(body, font.constData());
    format_set_font_size(body, 9);
    // Rows 1 to 5 stay empty; the headings are row 6 (index 5).
    for (int c = 0; c < headings.size(); ++c)
        check(worksheet_write_string(ws, 5, lxw_col_t(c), headings[c].toUtf8().constData(), head), file);
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            const lxw_row_t at = lxw_row_t(6 + r);
            if (v.isNull()) continue;
            if (v.typeId() == QMetaType::QString)
                check(worksheet_write_string(ws, at, lxw_col_t(c), v.toString().toUtf8().constData(), body), file);
            else
                check(worksheet_write_number(ws, at, lxw_col_t(c), v.toDouble(), body), file);
        }
    }
    worksheet_set_column(ws, 0, lxw_col_t(qMax(0, int(headings.size()) - 1)), 14, nullptr);
    check(workbook_close(wb), file);
}

} // namespace dx::billing
