/*
 * Produces a publisher's daily status report and its list of returned books as text, together with
 * the names of the files they go into. Query results become lines, TextFileBytes joins, trims and
 * encodes the lines, and WriteTextFile puts the bytes on disk. The returns request is built apart
 * from the code that reads it, so ReturnsTextLines depends only on its column names. Firm lines
 * and the publisher with old codes come in through StatusSettings; apart from fixed texts, nothing
 * is shared between calls.
 */
#include "dayoutbound/statusfiles.h"

#include "core/cp949.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "platform/formatfloat.h"
#include "platform/middleware/query.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <memory>

namespace dx::dayoutbound {
namespace {

// The two masks differ only at zero: "0" as the last digit prints a zero, while "#" leaves the
// place blank. 1234 gives 1,234 with either.
const QString whole = QStringLiteral("#,##0");
const QString wholeBlank = QStringLiteral("#,###");

// Parameters are bound by name before open(). A name that occurs twice in the text, as :PUB_CODE
// does in the receipts and returns sums, is bound once.
std::unique_ptr<mw::Query> openQuery(mw::Connection& db, const mw::SqlRequest& sql) {
    auto q = std::make_unique<mw::Query>(&db);
    q->setSql(sql.text());
    for (const auto& p : sql.params) q->addParam(p.first, p.second);
    q->open();
    return q;
}

QString fieldText(mw::Query& q, const char* field) {
    return q.fieldByName(QString::fromLatin1(field)).asString();
}
QString fieldNumber(mw::Query& q, const char* field, const QString& mask = whole) {
    return FormatFloat(mask, q.fieldByName(QString::fromLatin1(field)).asFloat());
}

// Holds the parameters only; the caller adds the text, which has to use both :PUB_CODE and
// :TRX_DATE. The day is bound as yyyyMMdd text.
mw::SqlRequest dayRequest(const QString& pubCode, const QDate& day) {
    mw::SqlRequest sql;
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    sql.bind(QStringLiteral("TRX_DATE"), day.toString(QStringLiteral("yyyyMMdd")));
    return sql;
}

// The slips the sums and the detail lists count.
const QString counted = QStringLiteral("COMP_YN = 'Y' AND CANCEL_YN = 'N' AND IN_GB = '1'");

} // namespace

StatusSettings StatusSettingsFromApp() {
    const Settings& s = AppSettings();
    // Filled by position, so the order must follow the members of StatusSettings.
    return {s.statusFirmAddress, s.statusFirmPhone, s.returnsOldCodesPubCode};
}

QString DayName(const QDate& day) {
    static const QStringList names{QStringLiteral("일요일"), QStringLiteral("월요일"), QStringLiteral("화요일"),
                                   QStringLiteral("수요일"), QStringLiteral("목요일"), QStringLiteral("금요일"),
                                   QStringLiteral("토요일")};
    // Qt counts Monday as 1 to Sunday as 7. The remainder turns Sunday into 0, the first name, and
    // leaves the other days as they are: Wednesday, 3, gives 수요일.
    return names.value(day.dayOfWeek() % 7);
}

// Makes a publisher's name usable as part of a file name: control characters and those Windows
// reserves become "_", as do double dots, and dots and blanks at both ends go. "a/b..c. " becomes
// "a_b..c. ", then "a_b_c. ", then "a_b_c".
QString FileNamePart(const QString& name) {
    QString out;
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? u'_' : c;
    // Done before the ends are trimmed, so a name of just ".." becomes "_" instead of vanishing.
    while (out.contains(u".."))
        out.replace(QStringLiteral(".."), QStringLiteral("_"));
    while (!out.isEmpty() && (out.front() == u'.' || out.front().isSpace())) out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == u'.' || out.back().isSpace())) out.chop(1);
    // A name with nothing left still has to give a file name part.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString DailyFileName(const QString& pubName, const QDate& day) {
    // Only the publisher's name comes from data and needs cleaning; the date, the day name and the
    // ending hold no reserved characters.
    return FileNamePart(pubName) + u' ' + day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + DayName(day) +
           QStringLiteral(" 일일거래현황.TXT");
}

// Shared by the text file and the workbook, so the two files of one period differ only in their
// extension.
static QString periodName(const QString& pubName, const QDate& from, const QDate& to) {
    return FileNamePart(pubName) + u' ' + from.toString(QStringLiteral("yyyy-MM-dd")) + u'~' +
           to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 반품자료");
}

QString ReturnsTextFileName(const QString& pubName, const QDate& from, const QDate& to) {
    return periodName(pubName, from, to) + QStringLiteral(".TXT");
}

QString ReturnsWorkbookFileName(const QString& pubName, const QDate& from, const QDate& to) {
    return periodName(pubName, from, to) + QStringLiteral(".xlsx");
}

// Each section runs in a block of its own, so its query is destroyed before the next section opens
// one. The order of the blocks is the order of the printed report.
QStringList DailyStatusLines(mw::Connection& db, const QString& pubCode, const QDate& day,
                             const StatusSettings& settings) {
    QStringList lines;
    lines << QStringLiteral("<< 당일출고자료내역 >>");
    {
        // The kinds do not overlap: ORD_TYPE '2' is new books; within '1', SAL_TYPE '5' is parcel
        // and the rest splits by OUT_TYPE into '01', '07', '03' and others. Slips of 10 (type 1,
        // out type 01), 5 (type 1, parcel) and 3 (type 2) give total 18, order 10, parcel 5 and
        // new 3.
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // A slip without a distribution class counts as not parcel, so that the kinds add up.
        sql.add(QStringLiteral("SELECT COALESCE(SUM(TOT_QTY), 0) AS TOT_QTY, COALESCE(SUM(TOT_AMT), 0) AS TOT_AMT,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '1' AND COALESCE(SAL_TYPE, '') <> '5'"))
            .add(QStringLiteral("                     AND OUT_TYPE = '01' THEN TOT_QTY END), 0) AS ORD_QTY,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '2' THEN TOT_QTY END), 0) AS NEW_QTY,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '1' AND COALESCE(SAL_TYPE, '') <> '5'"))
            .add(QStringLiteral("                     AND OUT_TYPE = '07' THEN TOT_QTY END), 0) AS HQ_QTY,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '1' AND COALESCE(SAL_TYPE, '') <> '5'"))
            .add(QStringLiteral("                     AND OUT_TYPE = '03' THEN TOT_QTY END), 0) AS SOLD_QTY,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '1' AND SAL_TYPE = '5' THEN TOT_QTY END), 0) AS PARCEL_QTY,"))
            .add(QStringLiteral("  COALESCE(SUM(CASE WHEN ORD_TYPE = '1' AND COALESCE(SAL_TYPE, '') <> '5'"))
            .add(QStringLiteral("                     AND COALESCE(OUT_TYPE, '') NOT IN ('01', '07', '03')"))
            .add(QStringLiteral("                    THEN TOT_QTY END), 0) AS ETC_QTY"))
            .add(QStringLiteral("  FROM DX_TRX_HDR WHERE PUB_CODE = :PUB_CODE AND TRX_DATE = :TRX_DATE AND ") + counted);
        // An aggregate without GROUP BY returns one row even on a day without slips, and COALESCE
        // turns its null sums into 0, so the fields are read without an end check.
        auto q = openQuery(db, sql);
        lines << QStringLiteral("출고수량 합계: %1, 주문: %2, 신간: %3, 본사: %4, 매절: %5, 택배: %6, 기타: %7")
                     .arg(fieldNumber(*q, "TOT_QTY"), fieldNumber(*q, "ORD_QTY"), fieldNumber(*q, "NEW_QTY"), fieldNumber(*q, "HQ_QTY"),
                          fieldNumber(*q, "SOLD_QTY"), fieldNumber(*q, "PARCEL_QTY"), fieldNumber(*q, "ETC_QTY"));
        lines << QStringLiteral("출고금액 합계: %1").arg(fieldNumber(*q, "TOT_AMT"));
    }
    {
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // Two separate subselects, because joining receipts to returns would multiply the sums.
        // Returns are dated by RET_DATE, yet compare with the same :TRX_DATE parameter. The result
        // is one row here too.
        sql.add(QStringLiteral("SELECT (SELECT COALESCE(SUM(TOT_QTY), 0) FROM PO_RCV_HDR"))
            .add(QStringLiteral("         WHERE PUB_CODE = :PUB_CODE AND TRX_DATE = :TRX_DATE AND ") + counted +
                 QStringLiteral(") AS RCV_QTY,"))
            .add(QStringLiteral("       (SELECT COALESCE(SUM(TOT_QTY), 0) FROM DX_RET_HDR"))
            .add(QStringLiteral("         WHERE PUB_CODE = :PUB_CODE AND RET_DATE = :TRX_DATE AND ") + counted +
                 QStringLiteral(") AS RET_QTY"));
        auto q = openQuery(db, sql);
        lines << QStringLiteral("정품입고 합계: %1").arg(fieldNumber(*q, "RCV_QTY"));
        lines << QStringLiteral("반품입고 합계: %1").arg(fieldNumber(*q, "RET_QTY"));
    }

    // The empty string puts a blank line before the heading; the later sections do the same.
    lines << QString() << QStringLiteral("<< 당일주문삭제내역 >>");
    {
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // Lists the deletion records of the day. The inner join to DX_TRX_DTL keeps only those
        // whose order line still exists under the same header and line number. SEQ_ID comes last
        // in the order because one line may have several records.
        sql.add(QStringLiteral("SELECT H.PUB_ORDNO, D.LINE_NUM, C.CUST_NAME, G.BOOK_NAME, D.QTY, D.AMT"))
            .add(QStringLiteral("  FROM DX_TRX_DTL_DELETE D"))
            .add(QStringLiteral("  JOIN DX_TRX_DTL T ON T.HEADER_ID = D.HEADER_ID AND T.LINE_NUM = D.LINE_NUM"))
            .add(QStringLiteral("  JOIN DX_TRX_HDR H ON H.HEADER_ID = D.HEADER_ID"))
            .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = H.PUB_CODE AND C.CUST_CODE = H.CUST_CODE"))
            .add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.PUB_CODE = D.PUB_CODE AND G.GOOD_CODE = D.GOOD_CODE"))
            .add(QStringLiteral(" WHERE D.SEQ_GUB = 'D' AND D.TRX_DATE = :TRX_DATE AND D.PUB_CODE = :PUB_CODE"))
            .add(QStringLiteral("   AND H.IN_GB = '1'"))
            .add(QStringLiteral(" ORDER BY D.TRX_NUM, D.LINE_NUM, D.SEQ_ID"));
        auto q = openQuery(db, sql);
        // On an empty result this note is the section's only line, since the loop below then does
        // not run.
        if (q->isEmpty()) lines << QStringLiteral(" 삭제내역 없음");
        // All values go into one arg() call, which replaces the markers in a single pass. With
        // chained calls a "%2" inside a customer or book name would be taken for a marker.
        for (q->first(); !q->eof(); q->next())
            lines << QStringLiteral("주문번호: %1, 순번: %2, 거래처: %3, => %4")
                         .arg(fieldText(*q, "PUB_ORDNO"), fieldText(*q, "LINE_NUM"), fieldText(*q, "CUST_NAME"),
                              fieldText(*q, "BOOK_NAME") + QStringLiteral(" → ") + fieldNumber(*q, "QTY") + QStringLiteral("부,") +
                                  fieldNumber(*q, "AMT", wholeBlank) + QStringLiteral("원"));
    }

    lines << QString() << QStringLiteral("<< 기타전달사항내역 >>") << QStringLiteral(" 전달사항 없음");

    lines << QString() << QStringLiteral("<< 정품입고자료내역 >>");
    {
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // Cancelled lines are dropped in the join, and the slip itself must be complete and not
        // cancelled. The type name is cut to four characters to keep the first column short.
        sql.add(QStringLiteral("SELECT substr(FN_LOOKUP_NAME('IN_TYPE', H.IN_TYPE, '2'), 1, 4) AS IN_NAME,"))
            .add(QStringLiteral("       G.CONVERT_CODE, G.BOOK_NAME, T.QTY"))
            .add(QStringLiteral("  FROM PO_RCV_HDR H"))
            .add(QStringLiteral("  JOIN PO_RCV_TRX T ON T.HEADER_ID = H.HEADER_ID AND T.CANCEL_YN = 'N'"))
            .add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.PUB_CODE = T.PUB_CODE AND G.GOOD_CODE = T.GOOD_CODE"))
            .add(QStringLiteral(" WHERE H.PUB_CODE = :PUB_CODE AND H.TRX_DATE = :TRX_DATE AND H.COMP_YN = 'Y'"))
            .add(QStringLiteral("   AND H.CANCEL_YN = 'N' AND H.IN_GB = '1'"))
            .add(QStringLiteral(" ORDER BY H.RCV_NUM, T.LINE_NUM"));
        auto q = openQuery(db, sql);
        if (q->isEmpty()) lines << QStringLiteral(" 정품입고내역없음");
        // The title is padded with blanks to a width of 60, so that the arrows and quantities line
        // up from row to row.
        for (q->first(); !q->eof(); q->next())
            lines << QStringLiteral("%1 %2 %3 → %4")
                         .arg(fieldText(*q, "IN_NAME"), fieldText(*q, "CONVERT_CODE"),
                              PadString(fieldText(*q, "BOOK_NAME"), u' ', 60, true), fieldNumber(*q, "QTY"));
    }

    lines << QString() << QStringLiteral("<< 반품입고자료내역 >>");
    {
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // Selected by RET_DATE, the day the returns sum above uses, but the date shown on each
        // line is INV_DATE.
        sql.add(QStringLiteral("SELECT H.INV_DATE, concat(C.CUST_NAME, '/', C.REGION) AS DCUST_NAME, H.TOT_QTY"))
            .add(QStringLiteral("  FROM DX_RET_HDR H"))
            .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = H.PUB_CODE AND C.CUST_CODE = H.CUST_CODE"))
            .add(QStringLiteral(" WHERE H.PUB_CODE = :PUB_CODE AND H.RET_DATE = :TRX_DATE AND H.COMP_YN = 'Y'"))
            .add(QStringLiteral("   AND H.CANCEL_YN = 'N' AND H.IN_GB = '1'"))
            .add(QStringLiteral(" ORDER BY H.RET_NUM"));
        auto q = openQuery(db, sql);
        if (q->isEmpty()) lines << QStringLiteral(" 반품입고내역없음");
        for (q->first(); !q->eof(); q->next())
            lines << QStringLiteral("%1 %2 → %3")
                         .arg(FormatYmd(fieldText(*q, "INV_DATE")), fieldText(*q, "DCUST_NAME"), fieldNumber(*q, "TOT_QTY"));
    }

    lines << QString() << QStringLiteral("<< 주문출고자료내역 >>");
    {
        mw::SqlRequest sql = dayRequest(pubCode, day);
        // Uses the same slip conditions as the sums at the top, written out with the alias H
        // because the joined table could make bare column names ambiguous.
        sql.add(QStringLiteral("SELECT concat(C.CUST_NAME, '/', C.REGION) AS DCUST_NAME, H.TOT_QTY, H.TOT_AMT"))
            .add(QStringLiteral("  FROM DX_TRX_HDR H"))
            .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = H.PUB_CODE AND C.CUST_CODE = H.CUST_CODE"))
            .add(QStringLiteral(" WHERE H.PUB_CODE = :PUB_CODE AND H.TRX_DATE = :TRX_DATE AND H.COMP_YN = 'Y'"))
            .add(QStringLiteral("   AND H.CANCEL_YN = 'N' AND H.IN_GB = '1'"))
            .add(QStringLiteral(" ORDER BY H.TRX_NUM"));
        auto q = openQuery(db, sql);
        if (q->isEmpty()) lines << QStringLiteral(" 주문출고내역없음");
        // Each slip takes two lines, the second one empty. A zero quantity prints as 0, while the
        // amount uses the mask that leaves a zero blank.
        for (q->first(); !q->eof(); q->next())
            lines << QStringLiteral("%1  → %2부, %3원")
                         .arg(fieldText(*q, "DCUST_NAME"), fieldNumber(*q, "TOT_QTY"), fieldNumber(*q, "TOT_AMT", wholeBlank))
                  << QString();
    }

    // The two firm lines close the report. Where the last ones are empty, TextFileBytes removes
    // them with the other blanks at the end.
    lines << QString() << QStringLiteral("항상 귀사와 함께하는 [볼탄종합물류] 가 되겠습니다. 감사합니다.")
          << settings.firmAddressLine << settings.firmPhoneLine;
    return lines;
}

// One request for both kinds of publisher: the one named by :OLD_PUB gets OLD_CODE for the
// customer and BAR_CODE for the book, the others get CONVERT_CODE for both. The aliases are the
// same either way, so the reading code need not know which applied.
mw::SqlRequest ReturnsSql(const QString& pubCode, const QDate& from, const QDate& to,
                          const StatusSettings& settings) {
    mw::SqlRequest sql;
    // The window's order must stay the same as the final ORDER BY, otherwise the running numbers
    // would not rise line by line.
    sql.add(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY A.RET_DATE, A.RET_NUM, B.LINE_NUM) AS R_CNT,"))
        .add(QStringLiteral("       A.RET_DATE, A.INV_DATE, A.CUST_CODE,"))
        .add(QStringLiteral("       CASE WHEN A.PUB_CODE = :OLD_PUB THEN C.OLD_CODE ELSE C.CONVERT_CODE END AS OLD_CODE,"))
        .add(QStringLiteral("       concat(C.CUST_NAME, '/', C.REGION) AS DCUST_NAME,"))
        .add(QStringLiteral("       CASE WHEN A.PUB_CODE = :OLD_PUB THEN D.BAR_CODE ELSE D.CONVERT_CODE END AS CONVERT_CODE,"))
        .add(QStringLiteral("       D.BOOK_NAME, B.PRICE, B.QTY, B.OUT_RATE, B.AMT"))
        .add(QStringLiteral("  FROM DX_RET_HDR A"))
        .add(QStringLiteral("  JOIN DX_RET_DTL B ON B.HEADER_ID = A.HEADER_ID"))
        .add(QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("  JOIN DX_GOOD_MST D ON D.PUB_CODE = B.PUB_CODE AND D.GOOD_CODE = B.GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.RET_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral("   AND A.IN_GB = '1' AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N' AND B.CANCEL_YN = 'N'"))
        .add(QStringLiteral(" ORDER BY A.RET_DATE, A.RET_NUM, B.LINE_NUM"));
    sql.bind(QStringLiteral("OLD_PUB"), settings.oldCodesPubCode);
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    // As yyyyMMdd text the days sort as they do in the calendar, so BETWEEN works on the strings
    // and takes in both end days.
    sql.bind(QStringLiteral("F_DATE"), from.toString(QStringLiteral("yyyyMMdd")));
    sql.bind(QStringLiteral("T_DATE"), to.toString(QStringLiteral("yyyyMMdd")));
    return sql;
}

// Quotes a field when asked to, or when it holds a comma, a quote or a line break, which would
// otherwise split the record. The value 5" disk, red becomes "5"" disk, red".
QString CsvField(const QString& value, bool alwaysQuoted) {
    const bool quote = alwaysQuoted || value.contains(u',') || value.contains(u'"') || value.contains(u'\n') ||
                       value.contains(u'\r');
    if (!quote) return value;
    QString v = value;
    // Inner quotes are doubled before the outer pair is added; the other way round, the outer pair
    // would be doubled as well.
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QStringList ReturnsTextLines(mw::Connection& db, const mw::SqlRequest& returns, int* rowCount) {
    QStringList lines;
    // Eleven headings, matched by position with the eleven fields appended in the loop; a column
    // has to be added or moved in both places.
    lines << QStringLiteral("NO,입력일자,반품일자,서점코드,서점명/지역명,도서코드,도 서 명,정가,수량,반품율,금액");
    auto q = openQuery(db, returns);
    // The heading is there even without data, so the caller learns from rowCount, not from the
    // lines, whether there were returns. A null pointer skips it.
    if (rowCount) *rowCount = q->recordCount();
    for (q->first(); !q->eof(); q->next()) {
        QStringList f;
        // Title, price and amount are quoted on every line. Quantity and rate are quoted only when
        // the mask puts in a comma: 500 stays bare, while 1,500 gets quotes.
        f << CsvField(fieldText(*q, "R_CNT")) << CsvField(FormatYmd(fieldText(*q, "RET_DATE")))
          << CsvField(FormatYmd(fieldText(*q, "INV_DATE"))) << CsvField(fieldText(*q, "OLD_CODE"))
          << CsvField(fieldText(*q, "DCUST_NAME")) << CsvField(fieldText(*q, "CONVERT_CODE"))
          << CsvField(fieldText(*q, "BOOK_NAME"), true) << CsvField(fieldNumber(*q, "PRICE"), true)
          << CsvField(fieldNumber(*q, "QTY")) << CsvField(fieldNumber(*q, "OUT_RATE")) << CsvField(fieldNumber(*q, "AMT"), true);
        lines << f.join(u',');
    }
    return lines;
}

QByteArray TextFileBytes(const QStringList& lines) {
    // Lines "A", "" and "" join to "A" with two line ends, are trimmed back to "A", and leave as
    // "A" with one. A list of blank lines, or an empty one, leaves a single line end.
    QString all = lines.join(QStringLiteral("\r\n"));
    // Blanks and line breaks at both ends go; one line end closes the file.
    qsizetype b = 0, e = all.size();
    while (b < e && all[b].isSpace()) ++b;
    while (e > b && all[e - 1].isSpace()) --e;
    // Encoded last, because the trimming above works on characters, and in CP949 a Korean
    // character takes two bytes.
    return cp949::encode(all.mid(b, e - b) + QStringLiteral("\r\n"));
}

// Returns an empty string on success and otherwise a message for the user that names the folder or
// file.
QString WriteTextFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    // mkpath also succeeds when the folder already exists, so repeated runs pass.
    if (!QDir().mkpath(folder)) return QStringLiteral("폴더를 만들 수 없습니다: ") + QDir::toNativeSeparators(folder);
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(), so
    // a failed write leaves an earlier file of that name whole.
    QSaveFile f(QDir(folder).filePath(name));
    // The order counts: open, write, commit, stopping at the first failure. A short write is a
    // failure too; commit() is then not reached, and the temporary file is discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return QStringLiteral("파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(f.fileName()) + QStringLiteral(" (") +
               f.errorString() + u')';
    return {};
}

} // namespace dx::dayoutbound
