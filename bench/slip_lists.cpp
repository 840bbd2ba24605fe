// The outbound slip screen's two lists, search to first paint: the header list over 100,000 slips
// (the first argument gives another count) and the line list of a 5,000-line slip, each through
// the screen (query, dataset, grid with its columns and footer sums, first paint) beside the same
// query run bare through libpq, every value of its rows read. Both run as the staff user, under
// the same row policies. The rows the screen shows are compared with the bare rows, every column.
#include "goal.h"
#include "paint.h"
#include "stockbench.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/session.h"
#include "outbound/slips/slips.h"
#include "outbound/slips/slipscreen.h"
#include "platform/middleware/sqltranslate.h"

#include "bases/pattern/lookupfield.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QPixmap>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <libpq-fe.h>
#include <thread>

namespace {

// The server's type numbers the bare reader tells apart.
enum : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

// One field's values as a careful reader keeps them: numbers parsed, truth values as such, dates
// and times as dates and times, every other value decoded from UTF-8 into UTF-16, the field's
// texts one after another in one string (the data layer, too, keeps its texts in shared blocks
// rather than a string each).
struct BareField {
    enum Kind { Number, Truth, Day, Stamp, Text } kind = Text;
    std::vector<char> null;
    std::vector<double> numbers;
    std::vector<QDate> days;
    std::vector<QDateTime> stamps;
    QString texts;
    std::vector<qsizetype> ends; // where each row's text ends in texts
    QStringView text(size_t i) const {
        const qsizetype from = i == 0 ? 0 : ends[i - 1];
        return QStringView(texts).mid(from, ends[i] - from);
    }
};
using BareRows = std::vector<BareField>;

BareField::Kind kindOf(Oid type) {
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return BareField::Number;
    case kBool:
        return BareField::Truth;
    case kDate:
        return BareField::Day;
    case kTimestamp:
    case kTimestampTz:
        return BareField::Stamp;
    default:
        return BareField::Text;
    }
}

int digits(const char* s, int at, int len) {
    int v = 0;
    std::from_chars(s + at, s + at + len, v);
    return v;
}

// "YYYY-MM-DD", and for a time stamp " HH:MM:SS" after it with its milliseconds, if any (the
// slips' time stamps carry no time zone).
QDate dayOf(const char* s) {
    return QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
}
QDateTime stampOf(const char* s, int n) {
    int ms = 0;
    if (n > 20 && s[19] == '.') {
        const int len = std::min(3, n - 20);
        ms = digits(s, 20, len);
        for (int k = len; k < 3; ++k)
            ms *= 10;
    }
    return QDateTime(dayOf(s),
                     n >= 19 ? QTime(digits(s, 11, 2), digits(s, 14, 2), digits(s, 17, 2), ms) : QTime(0, 0));
}

void readField(const PGresult* r, int c, int rows, BareField& f) {
    f.kind = kindOf(PQftype(r, c));
    f.null.reserve(size_t(rows));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar* at = nullptr;
    if (f.kind == BareField::Text) {
        // UTF-8 takes at least one byte for each UTF-16 unit it decodes to.
        qsizetype bytes = 0;
        for (int i = 0; i < rows; ++i)
            bytes += PQgetlength(r, i, c);
        f.texts = QString(bytes, Qt::Uninitialized);
        f.ends.reserve(size_t(rows));
        at = f.texts.data();
    }
    for (int i = 0; i < rows; ++i) {
        const bool null = PQgetisnull(r, i, c) != 0;
        f.null.push_back(null);
        const char* s = PQgetvalue(r, i, c);
        const int n = PQgetlength(r, i, c);
        switch (f.kind) {
        case BareField::Number: {
            // Whole numbers (the integer types, and most numerics) read as such, others as decimals.
            double v = 0;
            qint64 whole = 0;
            if (!null) {
                const auto w = std::from_chars(s, s + n, whole);
                if (w.ec == std::errc() && w.ptr == s + n)
                    v = double(whole);
                else
                    std::from_chars(s, s + n, v);
            }
            f.numbers.push_back(v);
            break;
        }
        case BareField::Truth:
            f.numbers.push_back(!null && s[0] == 't' ? 1 : 0);
            break;
        case BareField::Day:
            f.days.push_back(null ? QDate() : dayOf(s));
            break;
        case BareField::Stamp:
            // A time stamp costs a time-zone look-up: one equal to the row before's is copied.
            if (null)
                f.stamps.emplace_back();
            else if (i > 0 && !f.null[size_t(i) - 1] &&
                     QByteArrayView(s, n) ==
                         QByteArrayView(PQgetvalue(r, i - 1, c), PQgetlength(r, i - 1, c)))
                f.stamps.push_back(f.stamps.back());
            else
                f.stamps.push_back(stampOf(s, n));
            break;
        case BareField::Text: {
            // Codes, dates and numbers are plain ASCII, widened here; the others are decoded.
            int k = 0;
            while (k < n && static_cast<unsigned char>(s[k]) < 0x80) {
                at[k] = QLatin1Char(s[k]);
                ++k;
            }
            at = k == n ? at + n : utf8.appendToBuffer(at, QByteArrayView(s, n));
            f.ends.push_back(at - f.texts.constData());
            break;
        }
        }
    }
}

// Every value of every row of the result, a field at a time; a large result (40,000 values or
// more) has its fields shared among up to four threads, the texts dealt out first, as the data
// layer reads one.
BareRows readRows(const PGresult* r) {
    const int rows = PQntuples(r), fields = PQnfields(r);
    BareRows out(static_cast<size_t>(fields));
    std::vector<int> order(static_cast<size_t>(fields));
    for (int c = 0; c < fields; ++c)
        order[size_t(c)] = c;
    std::stable_partition(order.begin(), order.end(),
                          [&](int c) { return kindOf(PQftype(r, c)) == BareField::Text; });
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned readers =
        qint64(rows) * fields < 40000 ? 1u : std::min({4u, cores, unsigned(std::max(fields, 1))});
    benchdb::inTurns(readers, [&](unsigned k) {
        for (size_t i = k; i < order.size(); i += readers)
            readField(r, order[i], rows, out[size_t(order[i])]);
    });
    return out;
}

// The request run bare: its text in $n form, every value bound as text.
struct Bare {
    std::string sql;
    std::vector<std::string> values;
    PGresult* exec(PGconn* conn) const {
        std::vector<const char*> ptrs;
        for (const std::string& v : values)
            ptrs.push_back(v.c_str());
        PGresult* res =
            PQexecParams(conn, sql.c_str(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
        if (PQresultStatus(res) != PGRES_TUPLES_OK) {
            const std::string m = PQresultErrorMessage(res);
            PQclear(res);
            throw std::runtime_error("bare statement: " + m);
        }
        return res;
    }
};
Bare bareOf(const dx::mw::SqlRequest& r) {
    const dx::mw::TranslatedSql t = dx::mw::translateParams(r.text());
    Bare b{t.sql.toStdString(), {}};
    for (const QString& n : t.names)
        b.values.push_back(r.param(n).toString().toStdString());
    return b;
}

// One bare round: the statement and every value read. What it read is let go before the next
// round's clock starts, as the screen hands its previous rows to the data layer's releaser.
double bare(PGconn* conn, const Bare& b, int& rows, BareRows& held) {
    held = {};
    return bench::timeMs([&] {
        PGresult* res = b.exec(conn);
        rows = PQntuples(res);
        held = readRows(res);
        PQclear(res);
    });
}

bool sameValue(const QVariant& v, const BareField& f, size_t i) {
    if (f.null[i] || !v.isValid()) return f.null[i] && !v.isValid();
    switch (f.kind) {
    case BareField::Number:
        return v.toDouble() == f.numbers[i];
    case BareField::Truth:
        return v.toBool() == (f.numbers[i] != 0);
    case BareField::Day:
        return v.toDate() == f.days[i];
    case BareField::Stamp: {
        const QDateTime t = v.toDateTime();
        return t.date() == f.stamps[i].date() && t.time() == f.stamps[i].time();
    }
    case BareField::Text:
        return v.toString() == f.text(i);
    }
    return false;
}

// The rows the screen's grid shows against the bare rows, in the same order: every field, by
// position and name. A row missing on either side counts, as does a row of the grid's model
// beyond the dataset's.
int differingRows(PGconn* conn, const Bare& b, const dx::mw::Dataset& data, const QAbstractItemModel* shown) {
    PGresult* res = b.exec(conn);
    const BareRows bare = readRows(res);
    const int bareRows = PQntuples(res), fields = PQnfields(res);
    const int rows = data.recordCount();
    int differing = std::abs(rows - bareRows) + std::abs(shown->rowCount() - rows);
    const QStringList names = data.fieldNames();
    bool sameFields = names.size() == fields;
    for (int c = 0; sameFields && c < fields; ++c)
        sameFields = names[c].compare(QString::fromUtf8(PQfname(res, c)), Qt::CaseInsensitive) == 0;
    for (int i = 0; i < std::min(rows, bareRows); ++i) {
        bool same = sameFields;
        for (int c = 0; same && c < fields; ++c)
            same = sameValue(data.valueAt(i, c), bare[size_t(c)], size_t(i));
        if (!same) ++differing;
    }
    PQclear(res);
    return differing;
}

void makeHeaders(stockbench::Session& s, int count) {
    // As many dates as needed for four-digit numbers, 5,000 slips a date.
    s.exec("SET session_replication_role = replica;"
           "INSERT INTO dx_trx_hdr (header_id, pub_code, trx_date, trx_num, cust_code, in_gb, trx_type_id, "
           "out_type,"
           " sal_type, ord_type, sel_type, tot_qty, tot_amt, tot_vat, comp_yn, jip_yn, end_yn, cancel_yn, "
           "comments,"
           " cre_date, cre_emp, mod_date, mod_emp)"
           " SELECT 'CH' || d || '001002' || n, '001002', d, n, '0002' || lpad((1 + g % 22)::text, 4, '0'), "
           "'9', '1',"
           " '01', '1', '1', 'A', g % 50, g * 10, 0, 'N', 'N', 'N', 'N', 'memo ' || g, LOCALTIMESTAMP(0), "
           "'VT0001',"
           " LOCALTIMESTAMP(0), 'VT0001'"
           " FROM generate_series(0, " +
           std::to_string(count - 1) +
           ") g,"
           " LATERAL (SELECT to_char(DATE '2085-01-01' + g / 5000, 'YYYYMMDD') d, lpad((1 + g % 5000)::text, "
           "4, '0') n) k;"
           "SET session_replication_role = origin; ANALYZE dx_trx_hdr; ANALYZE dx_trx_dtl;");
}

} // namespace

int main(int argc, char** argv) {
    if (!benchdb::haveDsn()) {
        std::fprintf(stderr, "set DORVEX_BENCH_DSN to a database made by dorvexdb (demo data loaded)\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int slips = bench::rowsArg(argc, argv, 100000);
    stockbench::Session s;
    try {
        stockbench::removeFixture(s);
        makeHeaders(s, slips);
        const std::string big = stockbench::makeSlip(s, "20900301", 5000, 100000);
        s.exec("SET SESSION AUTHORIZATION dxu_vt0001");
        dx::TCommon common;
        dx::CommonObj = &common;
        dx::TDMF dm;
        dm.Request1.connect(benchdb::paramsFromDsn());
        dm.Request1.exec(QStringLiteral("SET SESSION AUTHORIZATION dxu_vt0001"));
        PGconn* conn = benchdb::sameSession(dm.Request1);
        dx::DMF = &dm;
        dx::LoginUserId = QStringLiteral("VT0001");
        dx::LoginGrpCode = QStringLiteral("001");
        dx::LoginDistYn = QStringLiteral("Y");
        dx::TPBP0030F screen;
        common.SetDefaultStyle(&screen);
        screen.resize(1300, 800);
        screen.show();
        QCoreApplication::processEvents();
        screen.edt_pub_name->setCodeAndText(QStringLiteral("001002"), QStringLiteral("한빛나래출판"));
        screen.cmb_in_gb->setCurrentIndex(0);

        // The header list.
        screen.edt_fdate->setDate(QDate(2085, 1, 1));
        screen.edt_tdate->setDate(QDate(2085, 12, 31));
        int shown = 0, bareRows = 0;
        BareRows held; // what the bare side read, kept past its clock
        const Bare headers = bareOf(dx::outbound::SlipListSql(screen.criteria()));
        const auto lists = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.OpenList();
                    if (!bench::paintShown(screen.view01->viewport(), screen.view01))
                        throw std::runtime_error("header list not painted");
                    shown = screen.qr_main01.recordCount();
                });
            },
            [&] { return bare(conn, headers, bareRows, held); });
        const int headersDiffering = differingRows(conn, headers, screen.qr_main01, screen.view01->model());
        std::printf(
            "header list: %d slips shown in %.1f ms, bare query %d rows in %.1f ms, rows differing %d\n",
            shown, lists.project, bareRows, lists.baseline, headersDiffering);

        // The lines of the 5,000-line slip.
        screen.edt_fdate->setDate(QDate(2090, 3, 1));
        screen.edt_tdate->setDate(QDate(2090, 3, 1));
        screen.OpenList();
        const QString hid = QString::fromStdString(big);
        screen.qr_main01.locate({QStringLiteral("HEADER_ID")}, {hid});
        const dx::docbase::DocKey k = screen.currentKey();
        const Bare slipLines = bareOf(dx::outbound::SlipLinesSql(k.pubCode, k.date, k.num));
        int lines = 0;
        const auto detail = bench::alternate(
            5,
            [&] {
                return bench::timeMs([&] {
                    screen.OpenLines();
                    if (!bench::paintShown(screen.view02->viewport(), screen.view02))
                        throw std::runtime_error("line list not painted");
                    lines = screen.qr_main02.recordCount();
                });
            },
            [&] { return bare(conn, slipLines, bareRows, held); });
        const int linesDiffering = differingRows(conn, slipLines, screen.qr_main02, screen.view02->model());
        std::printf(
            "line list: %d lines shown in %.1f ms, bare query %d rows in %.1f ms, rows differing %d\n", lines,
            detail.project, bareRows, detail.baseline, linesDiffering);
        const std::string headerName = "slip_header_list_" + bench::rowsLabel(slips);
        bench::atMost(headerName, lists.project, lists.baseline, "ms", 1.5);
        bench::countAtMost(headerName + " rows differing", double(headersDiffering), 0, "rows");
        bench::atMost("slip_line_list_5k", detail.project, detail.baseline, "ms", 1.5);
        bench::countAtMost("slip_line_list_5k rows differing", double(linesDiffering), 0, "rows");
        dx::DMF = nullptr;
        s.exec("SET SESSION AUTHORIZATION DEFAULT");
        stockbench::removeFixture(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        s.exec("SET SESSION AUTHORIZATION DEFAULT");
        stockbench::removeFixture(s);
        return 1;
    }
    return bench::printGoals();
}
