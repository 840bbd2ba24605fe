// The order files of the import tests, and the master rows they refer to: text files in the
// fixed layout, and workbooks of the education, parcel and registration layouts.
#pragma once

#include "core/cp949.h"
#include "support/testdb.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace orderfiles {

namespace cp949 = dx::cp949;

inline std::string sv(const std::string& sql) {
    return dxtest::superValue(sql);
}
inline int count(const std::string& sql) {
    return std::stoi(sv(sql));
}
inline std::string book(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "01002%07d", n);
    return b;
}

// Books, partners and the publisher's customer code the files refer to.
inline void prepareMasters() {
    static bool done = false;
    if (done) return;
    done = true;
    dxtest::superExec("UPDATE dx_pub_mst SET old_code = 'HB00001', prt_gub = '2' WHERE pub_code = '001002';"
                      "UPDATE dx_pub_mst SET old_code = 'PS00001', prt_gub = '2' WHERE pub_code = '001003'");
    const struct {
        int n;
        const char* price;
        const char* bar;
        const char* convert;
    } books[] = {{1, "12000", "8800000000011", "MR-001"},       {2, "11111", "8800000000028", "MR-002"},
                 {3, "1250", "8800000000035", "NULL"},          {4, "9000", "8800000000042", "NULL"},
                 {5, "9000", "8800000000059", "8800000000042"}, {6, "5000", "MR-003", "NULL"},
                 {7, "3000", "8800000000012", "NULL"},          {8, "3000", "880000000001", "NULL"}};
    for (const auto& b : books) {
        const std::string conv =
            std::string(b.convert) == "NULL" ? "NULL" : "'" + std::string(b.convert) + "'";
        dxtest::superExec("UPDATE dx_good_mst SET price = " + std::string(b.price) + ", bar_code = '" +
                          b.bar + "', convert_code = " + conv +
                          ", use_yn = 'Y' WHERE pub_code = '001002' AND good_code = '" + book(b.n) + "'");
    }
    // C1 by its old code, C2 by its converted code, C3 found twice (old code of one, converted
    // code of another).
    dxtest::superExec("UPDATE dx_cust_mst SET old_code = NULL, convert_code = NULL WHERE pub_code = '001002';"
                      "UPDATE dx_cust_mst SET old_code = 'C00000001' WHERE cust_code = '00020001';"
                      "UPDATE dx_cust_mst SET convert_code = 'C00000002' WHERE cust_code = '00020002';"
                      "UPDATE dx_cust_mst SET old_code = 'C00000003' WHERE cust_code = '00020003';"
                      "UPDATE dx_cust_mst SET convert_code = 'C00000003' WHERE cust_code = '00020004';"
                      "UPDATE dx_cust_mst SET convert_code = 'MC-1' WHERE cust_code = '00020005';"
                      "UPDATE dx_cust_mst SET convert_code = 'MC-2' WHERE cust_code = '00020006'");
}

inline void cleanSlips() {
    dxtest::superExec("DELETE FROM dx_trx_dtl WHERE trx_date LIKE '2031%';"
                      "DELETE FROM dx_trx_hdr WHERE trx_date LIKE '2031%'");
}

// The order text file: five lines before the publisher line's code, one more, then records.
inline QString fit(const QString& s, int width) {
    return cp949::fit(s, width);
}
inline QByteArray header(const QString& chk, const QString& date, const QString& cust, const QString& sal,
                  const QString& out, const QString& area) {
    const QString l = fit(chk, 15) + fit(date, 10) + fit({}, 7) + fit(cust, 9) + fit({}, 10) + fit(sal, 4) +
                      u' ' + fit(out, 4) + u' ' + area;
    return cp949::encode(l);
}
inline QByteArray line(const QString& no, const QString& bar, const QString& qty, const QString& price,
                const QString& rate, const QString& amt, const QString& name) {
    const QString l = cp949::fit(no, 5, u' ', false) + fit(bar, 15) + fit({}, 2) + fit(qty, 8) +
                      fit(price, 10) + fit(rate, 5) + fit({}, 2) + fit(amt, 11) + fit({}, 23) + name;
    return cp949::encode(l);
}
inline QByteArray textFile(const std::vector<QByteArray>& records,
                    const QString& pubCode = QStringLiteral("HB00001")) {
    QByteArray f = "ORDER FILE\r\n\r\n\r\n\r\n";
    f += cp949::encode(QStringLiteral("PUBLISHER    ") + pubCode) + "\r\n";
    f += "----\r\n";
    for (const QByteArray& r : records)
        f += r + "\r\n";
    return f;
}
// A line record starts with a blank: its line number is right-aligned.
inline QByteArray rec(const char* no, const char* bar, const char* qty, const char* price, const char* rate,
               const char* amt) {
    return line(QString::fromLatin1(no), QString::fromLatin1(bar), QString::fromLatin1(qty),
                QString::fromLatin1(price), QString::fromLatin1(rate), QString::fromLatin1(amt),
                QStringLiteral("도서"));
}

// A workbook: row 1 a heading of width columns, then the rows; doubles are written as numbers.
inline QString writeBook(const QString& path, int width, const std::vector<std::vector<QVariant>>& rows) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int c = 0; c < width; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), ("H" + std::to_string(c + 1)).c_str(), nullptr);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            if (v.typeId() == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
            else if (!v.toString().isEmpty())
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(),
                                       nullptr);
        }
    workbook_close(wb);
    return path;
}
// The education publisher's layout: order, title, copies, receiver, postcode, address, mobile,
// telephone, two unread, barcode.
inline std::vector<QVariant> sheetRow(const char* order, double qty, const char* bar,
                               const char* receiver = "홍길동") {
    return {QString::fromLatin1(order),
            QStringLiteral("도서"),
            qty,
            QString::fromUtf8(receiver),
            QStringLiteral("04001"),
            QStringLiteral("서울시 마포구 1"),
            QStringLiteral("010-1111-2222"),
            QStringLiteral("02-333-4444"),
            QString(),
            QString(),
            QString::fromLatin1(bar)};
}
// The registration layout: 22 columns.
inline std::vector<QVariant> regRow(const char* order, const char* item, double price, double qty, const char* cust,
                             const QVariant& charge) {
    std::vector<QVariant> r(22);
    r[2] = QString::fromLatin1(order);
    r[4] = QStringLiteral("품목");
    r[5] = QString::fromLatin1(item);
    r[11] = price;
    r[12] = qty;
    r[13] = QStringLiteral("수령인");
    r[14] = QStringLiteral("06000");
    r[15] = QStringLiteral("서울시 강남구 2");
    r[17] = QStringLiteral("02-555-6666");
    r[18] = QStringLiteral("010-7777-8888");
    r[19] = QStringLiteral("문 앞");
    r[20] = QString::fromLatin1(cust);
    r[21] = charge;
    return r;
}
// Two orders of the text file: the first's customer by its old code, the second's by its
// converted code. Lines of one book at one rate become one row.
inline QByteArray twoOrders() {
    return textFile(
        {header(QStringLiteral("A20310301-0001"), QStringLiteral("2031-03-01"), QStringLiteral("C00000001"),
                QStringLiteral("택배"), QStringLiteral("위탁"), QStringLiteral("첫 주문;  한빛서점")),
         rec("1", "8800000000035", "2", "1250", "65", "1624"),
         rec("2", "8800000000035", "3", "1250", "65", "9999"),
         rec("3", "8800000000035", "1", "1250", "60", "750"),
         header(QStringLiteral("A20310301-0002"), QStringLiteral("2031-03-01"), QStringLiteral("C00000002"),
                QStringLiteral("택배"), QStringLiteral("일반"), QStringLiteral("메모없음")),
         rec("1", "8800000000011", "4", "12000", "0", "0")});
}

} // namespace orderfiles
