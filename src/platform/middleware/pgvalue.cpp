/*
 * Translates between QVariants and the values libpq sends and receives. On the way out, toPgParam
 * turns a variant into binary bytes, an array literal or scalar text. On the way in, readDefs
 * takes the fields from the result, and their types decide how each value's text is parsed. One
 * readResult fills a flat list of variants; the other fills typed columns, tries quick number
 * parsers before the general ones and spreads a large result over several threads.
 */
#include "platform/middleware/pgvalue.h"

#include "platform/middleware/dxerror.h"
#include "platform/middleware/texts.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <charconv>
#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <libpq-fe.h>

namespace dx::mw {

QMetaType::Type metaTypeOf(FieldType type) {
    switch (type) {
    case FieldType::String:
        return QMetaType::QString;
    case FieldType::Integer:
        return QMetaType::Int;
    case FieldType::LargeInt:
        return QMetaType::LongLong;
    case FieldType::Float:
        return QMetaType::Double;
    case FieldType::Boolean:
        return QMetaType::Bool;
    case FieldType::Date:
        return QMetaType::QDate;
    case FieldType::DateTime:
        return QMetaType::QDateTime;
    case FieldType::Bytes:
        return QMetaType::QByteArray;
    }
    // Reached only by a value outside the enumerators.
    return QMetaType::QString;
}

namespace detail {
namespace {

// Built-in type OIDs (pg_type.dat); stable across server versions.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// The text for one value that is not a list. isNull is set for empty text and for invalid dates
// and times, and the caller must then ignore the returned bytes. A type that has no text form
// throws.
QByteArray scalarText(const QVariant& v, bool& isNull) {
    isNull = false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (s.isEmpty()) isNull = true;
        return s.toUtf8();
    }
    case QMetaType::QChar:
        return QString(v.toChar()).toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same double, so 0.1 is sent as "0.1".
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8();
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) isNull = true;
        return d.toString(Qt::ISODate).toUtf8();
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid()) isNull = true;
        return t.toString(Qt::ISODateWithMs).toUtf8();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) isNull = true;
        return dt.toString(Qt::ISODateWithMs).toUtf8();
    }
    case QMetaType::QByteArray:
        // The hex form of bytea. Only array items get here, since toPgParam sends a single byte
        // array as binary.
        return "\\x" + v.toByteArray().toHex();
    default:
        break;
    }
    if (v.canConvert<QString>()) {
        const QString s = v.toString();
        if (s.isEmpty()) isNull = true;
        return s.toUtf8();
    }
    throw DxError(QString::fromUtf8(texts::kUnsupportedParam).arg(QString::fromLatin1(v.typeName())));
}

// Each item that is not NULL is quoted, so commas, braces and the word NULL inside a text stay
// plain text. The items a"b, an empty text and NULL (as text) give {"a\"b",NULL,"NULL"}.
QByteArray arrayLiteral(const QVariantList& items) {
    QByteArray out = "{";
    bool firstItem = true;
    for (const QVariant& item : items) {
        if (!firstItem) out += ',';
        firstItem = false;
        const int t = item.typeId();
        if (t == QMetaType::QVariantList || t == QMetaType::QStringList) throw DxError(texts::kNestedArray);
        // Tested before scalarText, which would throw on an invalid variant.
        bool isNull = !item.isValid() || item.isNull();
        const QByteArray text = isNull ? QByteArray() : scalarText(item, isNull);
        if (isNull) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

// Reads exactly n characters as a number without sign, or gives -1 when one of them is not a
// digit: "07" gives 7, "1a" gives -1. The caller must make sure that n characters are there.
int digits(const char* s, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD" (DateStyle ISO, set at connect); other spellings (BC, infinity) go to Qt's parser.
QDate parseDate(const char* s, int n) {
    if (n == 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(s, 4), m = digits(s + 5, 2), d = digits(s + 8, 2);
        if (y >= 0 && m >= 0 && d >= 0) return QDate(y, m, d);
    }
    return QDate::fromString(QString::fromLatin1(s, n), Qt::ISODate);
}

// "YYYY-MM-DD HH:MM:SS[.ffffff][+HH[:MM[:SS]]]".
QDateTime parseDateTime(const char* s, int n) {
    // The fixed positions put the date at 0 to 9 and the time at 11 to 18, hence at least 19
    // characters.
    if (n >= 19 && s[10] == ' ' && s[13] == ':' && s[16] == ':') {
        const QDate date = parseDate(s, 10);
        const int hh = digits(s + 11, 2), mi = digits(s + 14, 2), ss = digits(s + 17, 2);
        int i = 19, ms = 0;
        if (i < n && s[i] == '.') {
            ++i;
            // The scale goes 100, 10, 1 and then 0, so digits past the milliseconds are dropped,
            // not rounded: ".5" gives 500 and ".123456" gives 123.
            int scale = 100;
            while (i < n && s[i] >= '0' && s[i] <= '9') {
                ms += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
        }
        if (date.isValid() && hh >= 0 && mi >= 0 && ss >= 0) {
            const QTime time(hh, mi, ss, ms);
            // Text without an offset is taken as local time.
            if (i >= n) return QDateTime(date, time);
            if ((s[i] == '+' || s[i] == '-') && i + 3 <= n) {
                const int sign = s[i] == '-' ? -1 : 1;
                int off = digits(s + i + 1, 2) * 3600;
                // Minutes and seconds of the offset are optional, and the sign applies to the
                // whole sum: "+05:30" gives 18000 + 1800 = 19800 seconds, "-03" gives -10800.
                if (i + 6 <= n && s[i + 3] == ':') off += digits(s + i + 4, 2) * 60;
                if (i + 9 <= n && s[i + 6] == ':') off += digits(s + i + 7, 2);
                return QDateTime(date, time, Qt::OffsetFromUTC, sign * off);
            }
        }
    }
    return QDateTime::fromString(QString::fromLatin1(s, n), Qt::ISODateWithMs);
}

} // namespace

PgParam toPgParam(const QVariant& value) {
    PgParam p;
    if (!value.isValid() || value.isNull()) return p;
    const int t = value.typeId();
    if (t == QMetaType::QByteArray) {
        p.data = value.toByteArray();
        p.isNull = false;
        p.binary = true;
        return p;
    }
    if (t == QMetaType::QStringList || t == QMetaType::QVariantList) {
        // An empty list becomes the empty array {}, not NULL.
        p.data = arrayLiteral(value.toList());
        p.isNull = false;
        return p;
    }
    bool isNull = false;
    p.data = scalarText(value, isNull);
    p.isNull = isNull;
    // A NULL must not carry leftover text.
    if (isNull) p.data.clear();
    return p;
}

FieldType fieldTypeForOid(unsigned oid) {
    switch (oid) {
    case kInt2:
    case kInt4:
        return FieldType::Integer;
    case kInt8:
    case kOid:
        return FieldType::LargeInt;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldType::Float;
    case kBool:
        return FieldType::Boolean;
    case kDate:
        return FieldType::Date;
    case kTimestamp:
    case kTimestampTz:
        return FieldType::DateTime;
    case kBytea:
        return FieldType::Bytes;
    // A type not listed keeps the server's own spelling as text.
    default:
        return FieldType::String;
    }
}

// Expects the text of a value that is not NULL. A whole number that cannot be read gives 0,
// because from_chars leaves v untouched on failure.
QVariant fromPgText(FieldType type, const char* s, int n) {
    switch (type) {
    case FieldType::String:
        return QString::fromUtf8(s, n);
    case FieldType::Integer: {
        int v = 0;
        std::from_chars(s, s + n, v);
        return v;
    }
    case FieldType::LargeInt: {
        qint64 v = 0;
        std::from_chars(s, s + n, v);
        return v;
    }
    case FieldType::Float: {
        double v = 0;
        const auto r = std::from_chars(s, s + n, v);
        // Text that from_chars refuses, such as a number out of range, gets a second try with Qt's
        // parser.
        if (r.ec != std::errc()) v = QByteArray(s, n).toDouble();
        return v;
    }
    case FieldType::Boolean:
        return n > 0 && s[0] == 't';
    case FieldType::Date:
        return parseDate(s, n);
    // timestamptz text carries its offset and timestamp text none: the offset decides.
    case FieldType::DateTime:
        return parseDateTime(s, n);
    case FieldType::Bytes: {
        if (n >= 2 && s[0] == '\\' && s[1] == 'x')
            return QByteArray::fromHex(QByteArray::fromRawData(s + 2, n - 2));
        // Without the leading \x the text is in the escape form, which libpq decodes into a buffer
        // of its own; it is copied into out and must then be released with PQfreemem.
        size_t len = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &len);
        QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(len));
        PQfreemem(raw);
        return out;
    }
    }
    return QString::fromUtf8(s, n);
}

namespace {
void readDefs(const PGresult* r, std::vector<FieldDef>& defs) {
    const int cols = PQnfields(r);
    defs.clear();
    defs.reserve(size_t(cols));
    enum : unsigned { kBpchar = 1042, kVarchar = 1043 };
    for (int c = 0; c < cols; ++c) {
        FieldDef d;
        d.name = QString::fromUtf8(PQfname(r, c)).toUpper();
        const unsigned oid = PQftype(r, c);
        d.type = fieldTypeForOid(oid);
        // varchar(20) reports 24 and gives size 20; a column without a declared length reports -1
        // and keeps size 0.
        const int mod = PQfmod(r, c);
        // varchar(n) and char(n) report n + 4 (the varlena header) as their type modifier.
        if ((oid == kVarchar || oid == kBpchar) && mod >= 4) d.size = mod - 4;
        defs.push_back(d);
    }
}
} // namespace

// The cells lie row after row, so the value at (row, c) is cells[row * cols + c], and a NULL is an
// invalid QVariant. The definitions must be read first, as they give the type each cell is parsed
// by.
void readResult(const PGresult* r, std::vector<FieldDef>& defs, std::vector<QVariant>& cells) {
    const int cols = PQnfields(r), rows = PQntuples(r);
    readDefs(r, defs);
    cells.clear();
    cells.reserve(size_t(rows) * size_t(cols));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols; ++c) {
            if (PQgetisnull(r, row, c))
                cells.emplace_back();
            else
                cells.push_back(
                    fromPgText(defs[size_t(c)].type, PQgetvalue(r, row, c), PQgetlength(r, row, c)));
        }
    }
}

namespace {
// A whole number as the server writes one: an optional '-' and at most 18 digits. False for any
// other text (the general parser reads those).
bool wholeNumber(const char* s, int n, qint64& v) {
    int i = n > 0 && s[0] == '-' ? 1 : 0;
    // 18 digits cannot overflow a qint64, so the loop needs no check. An empty text or a lone '-'
    // is refused here.
    if (i >= n || n - i > 18) return false;
    qint64 x = 0;
    for (; i < n; ++i) {
        // A character below '0' wraps round to a huge unsigned number, so the one comparison
        // catches both sides.
        const unsigned d = unsigned(s[i] - '0');
        if (d > 9) return false;
        x = x * 10 + d;
    }
    v = s[0] == '-' ? -x : x;
    return true;
}

// A decimal as the server writes a numeric: an optional '-', digits and a point with digits, at
// most 15 digits in all. Its digits and the power of ten are both exact doubles, so their
// quotient is the nearest double to the text, as the general parser gives it. False for any
// other text (exponents, NaN, longer numbers).
bool shortDecimal(const char* s, int n, double& v) {
    static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int i = n > 0 && s[0] == '-' ? 1 : 0;
    // x collects the digits as if there were no point, and decimals counts those after it, -1
    // meaning that no point was seen. "-12.50" gives x = 1250 and decimals = 2, so 1250 / 100 =
    // 12.5, then negated.
    qint64 x = 0;
    int digits = 0, decimals = -1;
    for (; i < n; ++i) {
        if (s[i] == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        const unsigned d = unsigned(s[i] - '0');
        // A second point ends here too, as it is no digit. The limit of 15 keeps x exact as a
        // double and decimals within kPow10.
        if (d > 9 || ++digits > 15) return false;
        x = x * 10 + d;
        if (decimals >= 0) ++decimals;
    }
    if (digits == 0) return false;
    const double m = double(x) / kPow10[decimals < 0 ? 0 : decimals];
    v = s[0] == '-' ? -m : m;
    return true;
}
} // namespace

namespace {
// Every value of one field into its column, row after row; a NULL has no length.
template <class Append>
void eachValue(const PGresult* r, int c, int rows, Column& column, Append&& append) {
    for (int row = 0; row < rows; ++row) {
        const int n = PQgetlength(r, row, c);
        // Only a length of 0 needs the second question, which tells NULL from an empty text.
        if (n == 0 && PQgetisnull(r, row, c))
            column.appendNull();
        else
            append(PQgetvalue(r, row, c), n);
    }
}

void readColumn(const PGresult* r, int c, FieldType type, int rows, Column& column) {
    switch (type) {
    case FieldType::String:
        eachValue(r, c, rows, column, [&](const char* s, int n) { column.appendUtf8(s, n); });
        break;
    case FieldType::Integer:
        eachValue(r, c, rows, column, [&](const char* s, int n) {
            qint64 w = 0;
            int v = 0;
            // Without the range check a larger number would be cut down to an int. from_chars
            // refuses it instead, and v stays 0.
            if (wholeNumber(s, n, w) && w >= INT_MIN && w <= INT_MAX)
                v = int(w);
            else
                std::from_chars(s, s + n, v);
            column.appendInt(v);
        });
        break;
    case FieldType::LargeInt:
        eachValue(r, c, rows, column, [&](const char* s, int n) {
            qint64 v = 0;
            if (!wholeNumber(s, n, v)) std::from_chars(s, s + n, v);
            column.appendLargeInt(v);
        });
        break;
    case FieldType::Float:
        eachValue(r, c, rows, column, [&](const char* s, int n) {
            double v = 0;
            if (!shortDecimal(s, n, v)) {
                const auto res = std::from_chars(s, s + n, v);
                if (res.ec != std::errc()) v = QByteArray(s, n).toDouble();
            }
            column.appendFloat(v);
        });
        break;
    case FieldType::Boolean:
        eachValue(r, c, rows, column, [&](const char* s, int n) { column.appendBool(n > 0 && s[0] == 't'); });
        break;
    case FieldType::Date:
        eachValue(r, c, rows, column, [&](const char* s, int n) { column.appendDate(parseDate(s, n)); });
        break;
    // Date-times and bytes come here and are appended as variants.
    default: {
        // Timestamps cost a time-zone lookup each, and a document's lines often share theirs: a
        // text equal to the one before is not read again, its value is copied.
        QByteArrayView last;
        QVariant lastValue;
        // Needed because an empty first text would equal the still empty view and be given a value
        // never read.
        bool have = false;
        eachValue(r, c, rows, column, [&](const char* s, int n) {
            const QByteArrayView text(s, n);
            if (!have || text != last) {
                lastValue = fromPgText(type, s, n);
                // The view points into the result's own memory, so r must stay alive and unchanged
                // during the loop.
                last = text;
                have = true;
            }
            // The copy keeps lastValue intact for the next row.
            column.append(QVariant(lastValue));
        });
        break;
    }
    }
}

// Below this many values a result is read on the calling thread alone.
constexpr qint64 kParallelValues = 40000;
// Threads that read a large result's columns between them, the calling one included.
constexpr unsigned kMaxReaders = 4;

// The share of the reading a column takes, from its first rows: texts are decoded and copied,
// timestamps each cost a time-zone lookup (unless equal to the one before), the rest is parsed.
double readCost(const PGresult* r, int c, FieldType type, int rows) {
    // At most 64 rows are looked at, and none at all would mean dividing by zero below.
    const int sample = std::min(rows, 64);
    if (sample == 0) return 1;
    switch (type) {
    case FieldType::String: {
        qint64 bytes = 0;
        for (int row = 0; row < sample; ++row)
            bytes += PQgetlength(r, row, c);
        // Texts averaging 16 bytes cost 2.5, against 1 for a column of numbers.
        return 1.5 + double(bytes) / sample / 16;
    }
    case FieldType::DateTime: {
        // Starts at 1 because the first row has to be parsed in any case. Over 64 rows, all
        // different times cost 1 + 20 = 21, all equal ones about 1.3.
        int changes = 1;
        for (int row = 1; row < sample; ++row)
            changes += QByteArrayView(PQgetvalue(r, row, c), PQgetlength(r, row, c)) !=
                       QByteArrayView(PQgetvalue(r, row - 1, c), PQgetlength(r, row - 1, c));
        return 1 + 20.0 * changes / sample;
    }
    default:
        return 1;
    }
}
} // namespace

void readResult(const PGresult* r, std::vector<FieldDef>& defs, std::vector<Column>& columns) {
    const int cols = PQnfields(r), rows = PQntuples(r);
    readDefs(r, defs);
    columns.clear();
    columns.reserve(size_t(cols));
    // Every column exists before reading starts. The vector must not grow later, since the threads
    // hold references to its elements.
    for (int c = 0; c < cols; ++c)
        columns.emplace_back(defs[size_t(c)].type).reserve(size_t(rows));
    // A column at a time. The columns do not share anything and the result is only read, so a
    // large result has its columns read by a few threads at once, each column by one of them.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 5000 rows of 8 fields make 40000 values and are shared out, 4999 rows are not. The product
    // is taken in 64 bits so that it cannot overflow an int, and limiting by cols leaves no reader
    // without a column.
    const unsigned readers =
        qint64(rows) * cols < kParallelValues ? 1u : std::min({kMaxReaders, cores, unsigned(cols)});
    if (readers <= 1) {
        for (int c = 0; c < cols; ++c)
            readColumn(r, c, defs[size_t(c)].type, rows, columns[size_t(c)]);
        return;
    }
    // The costliest columns first, each to the reader with the least to do so far.
    std::vector<std::pair<double, int>> cost;
    for (int c = 0; c < cols; ++c)
        cost.emplace_back(readCost(r, c, defs[size_t(c)].type, rows), c);
    std::sort(cost.begin(), cost.end(), std::greater<>());
    std::vector<std::vector<int>> share(readers);
    std::vector<double> load(readers, 0);
    // With costs 21, 2.5, 1 and 1 and two readers, the first column goes to one reader and the
    // other three to the second, for loads of 21 and 4.5.
    for (const auto& [w, c] : cost) {
        const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        share[least].push_back(c);
        load[least] += w;
    }
    // An exception that left a thread's function would end the program, so each reader stores its
    // own here. The slots are separate and need no lock.
    std::vector<std::exception_ptr> failed(readers);
    const auto readShare = [&](unsigned k) {
        try {
            for (int c : share[k])
                readColumn(r, c, defs[size_t(c)].type, rows, columns[size_t(c)]);
        } catch (...) {
            failed[k] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    // Reserved up front, so adding a helper does not reallocate the list while earlier ones run.
    helpers.reserve(readers - 1);
    for (unsigned k = 1; k < readers; ++k) {
        try {
            // The thread gets a copy of readShare, but its captures still refer to this call's
            // locals, so every helper must be joined before the function is left.
            helpers.emplace_back(readShare, k);
        } catch (const std::system_error&) {
            readShare(k); // no thread to be had: read that share here
        }
    }
    // The calling thread reads its share only after the helpers have started. readShare lets no
    // exception out, so the joins below are reached.
    readShare(0);
    for (std::thread& t : helpers)
        t.join();
    // Thrown only once all threads have ended. If several readers failed, the one with the lowest
    // number is reported, and the columns may then hold unequal numbers of values.
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

} // namespace detail
} // namespace dx::mw
