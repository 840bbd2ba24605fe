/*
 * Supplies the rules and database access of outbound slips: queries for lists and lookups, rate
 * and price checks, statement pages and the copying of a slip. The builders compose SQL or find
 * requests and leave running them to the caller; ReadStatement, ReadCopySource and CopySlip go to
 * the database themselves. OutboundFamily describes the document type once, and SlipListSql draws
 * its filter criteria from it. Refusals travel as text, an empty text meaning that nothing stands
 * in the way. For a copy, ReadCopySource comes first and CopySlip takes its result.
 */
#include "outbound/slips/slips.h"

#include "bases/docscreen/booksearch.h"
#include "bases/docscreen/linevalues.h"
#include "core/dmf.h"
#include "core/exepath.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "core/session.h"
#include "core/settings.h"
#include "dialogs/statementform.h"
#include "outbound/slips/sliptexts.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <cmath>
#include <stdexcept>

namespace dx::outbound {

namespace t = dx::outbound::texts;

namespace {

TDMF& dm() {
    if (!DMF) throw std::runtime_error("no data module");
    return *DMF;
}

// QSettings gives a QStringList for an unquoted INI value with commas and a plain string for a
// single or quoted one; both forms end as the same kind of list. Blank entries are dropped: 01,
// ,02 gives 01 and 02.
QStringList listOf(const QVariant& v) {
    QStringList out;
    const QStringList raw = v.typeId() == QMetaType::QStringList ? v.toStringList()
                                                                 : v.toString().split(u',', Qt::SkipEmptyParts);
    for (const QString& s : raw)
        if (!s.trimmed().isEmpty()) out << s.trimmed();
    return out;
}

// The file is read on first use and the result kept until the program ends, so a changed settings
// file takes effect at the next start.
OutboundSettings& current() {
    static OutboundSettings s = LoadOutboundSettings();
    return s;
}

// The joined names of the list, each cut to ten characters: alias, code type, the slip's column
// and the list's name.
struct NameJoin {
    const char* alias;
    const char* type;
    const char* column;
    const char* name;
};
// The aliases must stay clear of A to D, which SlipListSql uses for its own tables. L2 and L6 read
// the same column under two code types, so one SAL_TYPE yields two names.
const NameJoin kNames[] = {
    {"L1", "OUT_TYPE", "A.OUT_TYPE", "OUT_NAME"}, {"L2", "SAL_TYPE", "A.SAL_TYPE", "SAL_NAME"},
    {"L3", "ORD_TYPE", "A.ORD_TYPE", "ORD_NAME"}, {"L4", "SEL_TYPE", "A.SEL_TYPE", "SEL_NAME"},
    {"L5", "IN_GB", "A.IN_GB", "IN_NAME"},        {"L6", "DELE_GUBUN", "A.SAL_TYPE", "DELE_NAME"},
};

} // namespace

// An empty path means the default file. A missing file is no error and returns the default
// settings; a missing key gives an empty list or text.
OutboundSettings LoadOutboundSettings(const QString& path) {
    OutboundSettings s;
    const QString file = path.isEmpty() ? DefaultSettingsPath() : path;
    if (!QFileInfo::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Outbound"));
    s.warehouseUsers = listOf(ini.value(QStringLiteral("WarehouseUsers")));
    s.unconfirmUser = ini.value(QStringLiteral("UnconfirmUser")).toString().trimmed();
    s.deliveryChargePublishers = listOf(ini.value(QStringLiteral("DeliveryChargePublishers")));
    s.secondWarehousePublisher = ini.value(QStringLiteral("SecondWarehousePublisher")).toString().trimmed();
    s.freeCodePublisher = ini.value(QStringLiteral("FreeCodePublisher")).toString().trimmed();
    return s;
}

const OutboundSettings& AppOutboundSettings() {
    return current();
}

DocFamily OutboundFamily() {
    DocFamily f;
    f.kind = QStringLiteral("CH");
    f.headerTable = QStringLiteral("DX_TRX_HDR");
    f.lineTable = QStringLiteral("DX_TRX_DTL");
    f.dateColumn = QStringLiteral("TRX_DATE");
    f.numColumn = QStringLiteral("TRX_NUM");
    f.confirmProc = QStringLiteral("DX_TRX_HDR_COMP");
    f.stem = QStringLiteral("출고");
    f.screenCaption = t::screenCaption;
    f.dateCaption = QStringLiteral("출고일자");
    f.warehouseCaption = QStringLiteral("출고창고");
    f.closing = docbase::ClosingPolicy::WarehouseOne;
    f.publisherUserGuard = false;
    f.finishUnconfirmed = true;
    f.stockBox = true;
    if (!AppOutboundSettings().freeCodePublisher.isEmpty())
        f.freeCodePublishers << AppOutboundSettings().freeCodePublisher;
    f.duplicates = docbase::DuplicatePolicy::AskAddOne;
    f.criteria = {
        {QStringLiteral("cmb_comp_yn"), QStringLiteral("확정구분"), QStringLiteral("COMP_YN"), QStringLiteral("COMP_YN")},
        {QStringLiteral("cmb_out_type"), QStringLiteral("출고구분"), QStringLiteral("OUT_TYPE"), QStringLiteral("OUT_TYPE")},
        {QStringLiteral("cmb_end_yn"), QStringLiteral("검수구분"), QStringLiteral("END_YN"), QStringLiteral("END_YN")},
        {QStringLiteral("cmb_jip_yn"), QStringLiteral("명세서구분"), QStringLiteral("JIP_YN"), QStringLiteral("JIP_YN")},
    };
    f.lineFields = {
        {QStringLiteral("edt_qty"), QStringLiteral("부 수"), QStringLiteral("QTY"), 0, false, 0},
        {QStringLiteral("edt_out_rate"), QStringLiteral("출고율"), QStringLiteral("OUT_RATE"), 2, false, 0},
        {QStringLiteral("edt_out_price"), QStringLiteral("출고단가"), QStringLiteral("OUT_PRICE"), 0, false, 0},
        {QStringLiteral("edt_price"), QStringLiteral("정 가"), QStringLiteral("PRICE"), 0, true, 0},
        {QStringLiteral("edt_amt"), QStringLiteral("금 액"), QStringLiteral("AMT"), 0, true, 0},
        {QStringLiteral("edt_bigo"), QStringLiteral("비고"), QStringLiteral("BIGO"), -1, false, 50},
    };
    f.lineHelp = t::lineHelp;
    return f;
}

// The inner join to the publisher carries the GRP_CODE filter, so the list holds slips of one
// group alone. Partner and user are LEFT joins, so a slip stays in the list when either record is
// missing.
mw::SqlRequest SlipListSql(const Criteria& c) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.CUST_NAME, D.USER_NAME, 'N' CHK_YN, COALESCE(C.OUT_RATE, 0) OUT_RATE,"));
    QStringList names;
    for (const NameJoin& n : kNames)
        names << QStringLiteral("SUBSTR(%1.LOOKUP_NAME, 1, 10) %2").arg(QLatin1String(n.alias), QLatin1String(n.name));
    r.add(u' ' + names.join(QStringLiteral(", ")));
    r.add(QStringLiteral("  FROM DX_TRX_HDR A"));
    r.add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.CUST_CODE = A.CUST_CODE AND C.PUB_CODE = A.PUB_CODE"));
    r.add(QStringLiteral("  LEFT JOIN DX_USER_NAMES D ON D.USER_ID = A.MOD_EMP"));
    for (const NameJoin& n : kNames)
        r.add(LookupJoin(QLatin1String(n.alias), QLatin1String(n.type), QLatin1String(n.column)));
    r.add(QStringLiteral(" WHERE A.TRX_DATE BETWEEN :F_DATE AND :T_DATE"));
    r.add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    r.add(QStringLiteral("   AND B.GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    r.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    docbase::AddCriteria(OutboundFamily(), c, r);
    r.add(QStringLiteral(" ORDER BY A.PUB_CODE, A.TRX_DATE, A.TRX_NUM"));
    return r;
}

mw::SqlRequest SlipLinesSql(const QString& pubCode, const QString& trxDate, const QString& trxNum) {
    return docbase::DocLinesSql(QStringLiteral("DX_TRX_DTL"), QStringLiteral("TRX_DATE"),
                                QStringLiteral("TRX_NUM"), pubCode, trxDate, trxNum);
}

QString BookView(const QString& inGb) {
    return docbase::BookViewOf(inGb);
}

FindRequest BookFindRequest(const QString& view, const QString& grpCode, const QString& pubCode,
                            const QString& text, bool barcode) {
    // The view name goes into the SQL text and cannot be bound, so only these two names are
    // accepted; another one throws before a request is built.
    if (view != u"DX_GOOD_MST_VIEW" && view != u"DX_GOOD_MST_OFFICE_V") throw std::invalid_argument("book view");
    FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW2");
    f.caption = QStringLiteral("도서조회");
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    const QString cond = docbase::BookSearchCondition(f, QString(), grpCode, pubCode, text, barcode, true);
    // One arg call fills in both texts, so a percent sign followed by a digit inside the condition
    // is not taken for a place marker, as it could be with two chained calls.
    f.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN FROM %1"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y' AND %2"
                           " ORDER BY BOOK_NAME")
                .arg(view, cond);
    return f;
}

// Nothing is bound here: the caller binds GRP_CODE, PUB_CODE, CUST_CODE and, depending on
// bySeries, SERIES_CODE or BOOK_NAME. A book name is compared in upper case without spaces, so the
// bound text must have the same form: Big Book as BIGBOOK. SEL_RATE is worked out for the partner
// and the book of each row.
mw::SqlRequest MultiBookSql(const QString& view, bool bySeries) {
    if (view != u"DX_GOOD_MST_VIEW" && view != u"DX_GOOD_MST_OFFICE_V") throw std::invalid_argument("book view");
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                         " COALESCE(RELE_LOC, '999999') RELE_LOC, TAX_YN, 0 SEL_QTY,"
                         " FN_OUT_RATE(:PUB_CODE, :CUST_CODE, GOOD_CODE) SEL_RATE FROM ") +
          view);
    r.add(QStringLiteral(" WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"));
    r.add(bySeries ? QStringLiteral("   AND SERIES_CODE = :SERIES_CODE")
                   : QStringLiteral("   AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')"));
    r.add(QStringLiteral(" ORDER BY BOOK_NAME"));
    return r;
}

FindRequest SeriesFindRequest(const QString& pubCode, const QString& text) {
    FindRequest f;
    f.fcId = QStringLiteral("BOOK_SERIES");
    f.caption = QStringLiteral("시리즈명조회");
    f.mode = QStringLiteral("Y");
    f.returnFields = QStringLiteral("ETC_CODE^ETC_NAME");
    f.sql = QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                           " AND TYPE_CODE = 'BOOK_SERIES' AND ETC_NAME LIKE concat('%', :ETC_NAME, '%')"
                           " ORDER BY ETC_NAME");
    f.paramNames = QStringLiteral("PUB_CODE^ETC_NAME");
    f.paramValues = pubCode + u'^' + text;
    f.paramCount = 2;
    return f;
}

// Types 04 and 06 have rate 0 whatever the other two arguments say. Otherwise a book rate of 0
// means none of its own: book 0 and partner 65 give 65, book 70 and partner 65 give 70.
double DefaultRate(const QString& outType, double bookRate, double partnerRate) {
    if (outType == u"04" || outType == u"06") return 0;
    return bookRate != 0 ? bookRate : partnerRate;
}

double NetPrice(double price, double rate) {
    return docbase::NetPrice(price, rate);
}

double LineAmount(double qty, double outPrice) {
    return docbase::LineAmount(qty, outPrice);
}

double LineVat(const QString& taxYn, double outPrice, double qty) {
    return docbase::LineVat(taxYn, outPrice, qty);
}

// The result is one of three: cancelled, a refusal text, or a value to use. value is also filled
// when a range or sameness check refuses, so refusal has to be tested before it.
ChangeAnswer ParseChangeAnswer(ChangeKind kind, const QString& typed, double currentRate, double price,
                               double currentOutPrice) {
    ChangeAnswer a;
    const QString text = typed.trimmed();
    if (typed == u"X" || text.isEmpty()) {
        a.cancelled = true;
        return a;
    }
    if (kind == ChangeKind::Price) {
        if (!IsDigits(text)) {
            a.refusal = t::digitsOnly;
            return a;
        }
        // Bounds are inclusive. With price 10000 and a current 6500, 10000 is accepted, 10001 is
        // out of range and 6500 is refused as unchanged.
        a.value = text.toDouble();
        if (a.value < 0 || a.value > price)
            a.refusal = t::priceRange;
        else if (a.value == currentOutPrice)
            a.refusal = t::samePrice;
        return a;
    }
    // A number with at most one decimal point and digits on at least one side of it.
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch()) {
        a.refusal = t::digitsOnly;
        return a;
    }
    a.value = text.toDouble();
    // 0 and 100 are allowed. Rates are doubles, so equality is a difference below 0.0001: 65.00005
    // counts as the current 65. Kinds other than Rate may repeat the current rate.
    if (a.value < 0 || a.value > 100)
        a.refusal = t::rateRange;
    else if (kind == ChangeKind::Rate && std::abs(a.value - currentRate) < 0.0001)
        a.refusal = t::sameRate;
    return a;
}

// Confirmation is checked first. A slip with JIP_YN Y is then blocked while END_YN is N and open
// again once END_YN is Y.
QString ChangeRefusal(const QString& compYn, const QString& jipYn, const QString& endYn) {
    if (compYn == u"N") return t::unconfirmedNoChange;
    if (jipYn == u"Y" && endYn == u"N") return t::printedNotInspected;
    return {};
}

// OUT_PRICE is computed from price and rate, not read from the line: 9990 at 63 is 6293.7 and
// becomes 6294. Book and partner are inner joins, so a line without its book record is left out. A
// note in BIGO follows the book name in square brackets.
StatementData ReadStatement(const QString& headerId) {
    const QString sql = QStringList{
        QStringLiteral("SELECT A.PUB_CODE, A.TRX_DATE, A.TRX_NUM, B.LINE_NUM, B.GOOD_CODE, B.PRICE, B.TAX_AMT,"),
        QStringLiteral("       B.QTY, B.OUT_RATE, ROUND((B.PRICE * B.OUT_RATE) / 100) OUT_PRICE, B.AMT, C.BAR_CODE,"),
        QStringLiteral("       CASE WHEN B.BIGO IS NULL THEN C.BOOK_NAME ELSE C.BOOK_NAME || ' [' || B.BIGO || ']' END BOOK_NAME,"),
        QStringLiteral("       A.COMP_YN, A.COMMENTS, D.CUST_NAME, D.TEL_NUM1, D.FAX,"),
        QStringLiteral("       A.TRX_DATE || '-' || A.PUB_CODE || '-' || A.TRX_NUM SLIP_NUM"),
        QStringLiteral("  FROM DX_TRX_HDR A"),
        QStringLiteral("  JOIN DX_TRX_DTL B ON B.HEADER_ID = A.HEADER_ID"),
        QStringLiteral("  JOIN VIEW_GOOD_MST C ON C.PUB_CODE = A.PUB_CODE AND C.GOOD_CODE = B.GOOD_CODE"),
        QStringLiteral("  JOIN DX_CUST_MST D ON D.PUB_CODE = A.PUB_CODE AND D.CUST_CODE = A.CUST_CODE"),
        QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND B.CANCEL_YN = 'N'"),
        QStringLiteral(" ORDER BY B.LINE_NUM")}.join(u'\n');
    StatementRows read = ReadStatementRows(sql, headerId, QStringLiteral("TRX_DATE"));
    StatementData d;
    // Rows are tested first, because COMP_YN is a column of them; a slip without lines therefore
    // reports missing data even when it is unconfirmed.
    if (read.rows.empty())
        d.refusal = t::noStatementData;
    else if (read.compYn == u"N")
        d.refusal = t::unconfirmedNoPrint;
    else
        d.rows = std::move(read.rows);
    return d;
}

// Pages hold 14 rows, with prtMin and prtMax as zero-based inclusive indexes and cpage counted
// from 1. 30 rows give 0-13, 14-27 and 28-29, the last one with totGub Y.
std::vector<StatementPage> StatementPages(int rows) {
    std::vector<StatementPage> pages;
    if (rows <= 0) return pages;
    const int total = rows / 14 + (rows % 14 != 0 ? 1 : 0);
    for (int p = 0; p < total; ++p) {
        StatementPage s;
        s.prtMin = 14 * p;
        const bool last = p == total - 1;
        // A full last page must take the ordinary branch: for 28 rows the remainder is 0, and 14 *
        // 1 + 0 - 1 would end page 2 at 13, before its start at 14.
        s.prtMax = last && rows % 14 != 0 ? 14 * p + rows % 14 - 1 : 14 * p + 13;
        s.totGub = last ? QStringLiteral("Y") : QStringLiteral("N");
        s.cpage = p + 1;
        pages.push_back(s);
    }
    return pages;
}

std::optional<CopySource> ReadCopySource(const QString& headerId) {
    mw::Query& q = dm().qr_temp;
    // qr_temp is shared, so the text and parameters of its last use have to go before new ones are
    // set.
    q.close();
    q.clearSql();
    q.clearParams();
    q.setSql(QStringList{
        QStringLiteral("SELECT A.HEADER_ID, A.PUB_CODE, B.PUB_NAME, A.CUST_CODE, C.CUST_NAME, A.TOT_QTY, A.TOT_AMT"),
        QStringLiteral("  FROM DX_TRX_HDR A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"),
        QStringLiteral("  JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"),
        QStringLiteral(" WHERE A.HEADER_ID = :HEADER_ID AND A.COMP_YN = 'Y' AND A.CANCEL_YN = 'N'")});
    q.addParam(QStringLiteral("HEADER_ID"), headerId);
    q.open();
    // No row means unknown, unconfirmed or cancelled, or a slip whose publisher or partner record
    // is missing, as both are inner joins.
    if (q.isEmpty()) return std::nullopt;
    CopySource s;
    s.headerId = q.fieldByName(QStringLiteral("HEADER_ID")).asString();
    s.pubCode = q.fieldByName(QStringLiteral("PUB_CODE")).asString();
    s.pubName = q.fieldByName(QStringLiteral("PUB_NAME")).asString();
    s.custCode = q.fieldByName(QStringLiteral("CUST_CODE")).asString();
    s.custName = q.fieldByName(QStringLiteral("CUST_NAME")).asString();
    s.totQty = q.fieldByName(QStringLiteral("TOT_QTY")).asFloat();
    s.totAmt = q.fieldByName(QStringLiteral("TOT_AMT")).asFloat();
    return s;
}

// One transaction spans all partners: the first refusal rolls back the copies made before it and
// ends the loop. An empty return means success.
QString CopySlip(const CopySource& source, const QStringList& custCodes, const QString& trxDate,
                 const QString& userId, const QString& grpCode) {
    TDMF& d = dm();
    d.Request1.startTransaction();
    try {
        for (const QString& cust : custCodes) {
            mw::StoredProc p(&d.Request1, QStringLiteral("DX_TRX_HDR_COPY_NEW"));
            p.addParam(QStringLiteral("P_HEADER_ID"), source.headerId);
            p.addParam(QStringLiteral("P_PUB_CODE"), source.pubCode);
            p.addParam(QStringLiteral("P_CUST_CODE"), cust);
            p.addParam(QStringLiteral("I_EMP_NO"), userId);
            p.addParam(QStringLiteral("I_GRP_CODE"), grpCode);
            p.addParam(QStringLiteral("P_TRX_DATE"), trxDate);
            p.execProc();
            const QString answer = p.paramByName(QStringLiteral("ERR_MSG")).toString();
            // The procedure can refuse without an exception, and its message is then passed on. An
            // empty message becomes copyError, since an empty text would read as success to Save.
            if (answer != u"OK") {
                d.Request1.rollBack();
                return answer.isEmpty() ? t::copyError : answer;
            }
        }
        d.Request1.commit();
        return {};
    } catch (...) {
        // The exception may come after the transaction has ended, for instance from the commit,
        // hence the test. Rethrowing keeps the original type for the caller.
        if (d.Request1.inTransaction()) d.Request1.rollBack();
        throw;
    }
}

} // namespace dx::outbound
