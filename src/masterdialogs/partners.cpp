/*
 * Builds the SQL requests, lookup requests, list columns and save checks for partner records;
 * nothing here runs a statement. Each function returns a filled value for its caller to execute or
 * show, so the functions share no state beyond constant lists built on first use. Partner rows are
 * found by publisher and partner code together, representative and firm-wide partners by group
 * code and their own code. A delete needs its steps in order: DeleteGuards first, then ArchiveSql,
 * and only then the removal, because the archive copy reads the live row.
 */
#include "masterdialogs/partners.h"

#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "masterdialogs/bookstexts.h"

namespace dx::partners {

using pattern::DeleteGuard;
using pattern::FindRequest;
using pattern::ListColumn;
using mw::SqlRequest;

// Takes character 1 and characters 4 to 6, skipping the second and third: "A01234" gives "A234". A
// code shorter than six characters gives a shorter prefix and no error, since left and mid stop at
// the end of the string.
QString CodePrefix(const QString& pubCode) {
    return pubCode.left(1) + pubCode.mid(3, 3);
}

// Starts from a fixed statement limited to one group and appends the optional filters at its end,
// where the WHERE clause is still open. The lookup joins must follow table A directly: in SQL a
// join binds tighter than a comma, so placed after B and C they could not refer to A's columns.
SqlRequest SearchSql(const QString& grpCode, const QString& pubCode, const QString& name) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.USER_NAME, C.PUB_NAME, A.ADDRESS1 || ' ' || A.ADDRESS2 AS ADDRESS,"))
        .add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) AS STATUS_NAME,"))
        .add(QStringLiteral("       SUBSTR(L2.LOOKUP_NAME, 1, 10) AS DELI_NAME,"))
        .add(QStringLiteral("       SUBSTR(L3.LOOKUP_NAME, 1, 10) AS TYPE_NAME,"))
        .add(QStringLiteral("       SUBSTR(FN_ETC_NAME(A.PUB_CODE, 'CUST_GRP', A.CUST_GRP, '2'), 1, 20) AS GRP_NAME,"))
        .add(QStringLiteral("       SUBSTR(L4.LOOKUP_NAME, 1, 10) AS DIRECT_NAME"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("CUST_STATUS"), QStringLiteral("A.CUST_STATUS")))
        .add(LookupJoin(QStringLiteral("L2"), QStringLiteral("COUT_TYPE"), QStringLiteral("A.OUT_TYPE")))
        .add(LookupJoin(QStringLiteral("L3"), QStringLiteral("CUST_TYPE"), QStringLiteral("A.CUST_TYPE")))
        .add(LookupJoin(QStringLiteral("L4"), QStringLiteral("DIRECT_GB"), QStringLiteral("A.DIRECT_GB")))
        .add(QStringLiteral("     , DX_USER_NAMES B, DX_PUB_MST C"))
        .add(QStringLiteral(" WHERE A.MOD_EMP = B.USER_ID"))
        .add(QStringLiteral("   AND A.PUB_CODE = C.PUB_CODE"))
        .add(QStringLiteral("   AND C.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode);
    // The condition and its value are added together, so the statement names :PUB_CODE only when
    // that value is bound. The name filter below keeps the same rule.
    if (!Trim(pubCode).isEmpty()) {
        sql.add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"));
        sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    }
    if (!Trim(name).isEmpty()) {
        sql.add(QStringLiteral("   AND A.CUST_NAME LIKE :CUST_NAME"));
        // The wildcards are part of the bound value, so "book" is searched as "%book%". A % or _
        // inside the typed name still acts as a LIKE wildcard.
        sql.bind(QStringLiteral("CUST_NAME"), u'%' + Trim(name) + u'%');
    }
    return sql;
}

// Turns a compact table into ListColumn values, then adds masks, formats, check boxes and footers
// by field name. The special cases compare names exactly, so a renamed field silently loses its
// extra settings unless the comparisons below are changed too.
QList<ListColumn> ListColumns(bool staff) {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    struct C {
        const char* field;
        const char16_t* caption;
        Qt::Alignment align;
        int width;
    };
    // The order here is the order of the returned columns. ADDRESS, PUB_NAME, USER_NAME and the
    // STATUS, TYPE, DELI, DIRECT and GRP names are result columns that SearchSql selects or builds
    // by alias; the rest come from its A.*, so a new entry needs a matching result column.
    const QList<C> plain = {
        {"CUST_CODE", u"코드", centre, 70},
        {"OLD_CODE", u"기존코드", left, 70},
        {"CONVERT_CODE", u"변환코드", left, 70},
        {"PUB_NAME", u"출판사", left, 100},
        {"CUST_NAME", u"거래처명", left, 180},
        {"CUST_NAME_ALT", u"약식상호(사업자등록증상호)", left, 150},
        {"ACTIVE_FLAG", u"거래여부", centre, 60},
        {"STATUS_NAME", u"거래상태", left, 60},
        {"TYPE_NAME", u"판매형태", left, 60},
        {"DELI_NAME", u"배본구분", left, 60},
        {"DIRECT_NAME", u"배본구분2", left, 60},
        {"NEW_YN", u"신간배본", centre, 60},
        {"RET_REQ", u"반품청구", centre, 60},
        {"REGION", u"지역명", left, 60},
        {"COURSE_NO", u"코스번호", centre, 60},
        {"OUT_RATE", u"대표출고율", right, 70},
        {"TAX_REG_NUM", u"사업자번호", centre, 100},
        {"REP_NAME", u"대표자명", left, 70},
        {"TEL_NUM1", u"전화번호1", left, 100},
        {"TEL_NUM2", u"전화번호2", left, 100},
        {"FAX", u"팩스번호", left, 100},
        {"ACCO_NUMB", u"계좌번호", left, 110},
        {"GRP_NAME", u"거래처그룹", left, 90},
        {"START_DATE", u"거래시작일", centre, 80},
        {"END_DATE", u"거래종료일", centre, 80},
        {"HP_NUM", u"핸드폰번호", left, 100},
        {"EMAIL", u"이메일주소", left, 140},
        {"SUKUM_DATE", u"수금일", centre, 50},
        {"CLOSE_DATE", u"마감일", centre, 50},
        {"LIMIT_AMT", u"한도금액", right, 90},
        {"DEPOSIT_AMT", u"보증금액", right, 90},
        {"COMMENTS", u"비고", left, 150},
        {"BIZ_TYPE", u"업태", left, 70},
        {"BIZ_CLASS", u"종목", left, 70},
        {"ZIP_CODE", u"우편번호", centre, 60},
        {"ADDRESS", u"사업장주소", left, 240},
        {"ZIP_CODE2", u"우편번호2", centre, 60},
        {"ADDR2", u"인수처주소(기타)", left, 200},
        {"USER_NAME", u"처리사원", left, 70},
        {"MOD_DATE", u"처리일자", centre, 130},
    };
    QList<ListColumn> cols;
    for (const C& c : plain) {
        ListColumn l;
        l.fieldName = QString::fromLatin1(c.field);
        // Skipped before anything is appended, so the list has 40 columns for staff and 39 for
        // others; code that finds a column by a fixed position would be off by one after this
        // point.
        if (l.fieldName == u"PUB_NAME" && !staff) continue;
        l.caption = QString::fromUtf16(c.caption);
        l.alignment = c.align;
        l.width = c.width;
        if (l.fieldName == u"ACTIVE_FLAG" || l.fieldName == u"NEW_YN" || l.fieldName == u"RET_REQ")
            l.checkBox = true;
        if (l.fieldName == u"TAX_REG_NUM") l.editMask = QStringLiteral("999-99-99999");
        if (l.fieldName == u"START_DATE" || l.fieldName == u"END_DATE") l.editMask = QStringLiteral("9999-99-99");
        if (l.fieldName == u"OUT_RATE") l.displayFormat = QStringLiteral(",0.##;-,0.##");
        if (l.fieldName == u"LIMIT_AMT" || l.fieldName == u"DEPOSIT_AMT")
            l.displayFormat = QStringLiteral(",0.;-,0.");
        if (l.fieldName == u"CUST_CODE") l.footerCount = QStringLiteral(",0");
        if (l.fieldName == u"CUST_NAME") l.footerText = books::texts::footerDoubleClick;
        cols << l;
    }
    return cols;
}

// Both joins are LEFT joins with their full conditions in the ON part, so a partner without a
// group or firm-wide partner is still returned, with a null name. Moving those conditions to WHERE
// would drop such partners. :PUB_CODE is bound once and used twice, for the partner and for its
// group.
SqlRequest LoadSql(const QString& pubCode, const QString& custCode, const QString& grpCode) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.ETC_NAME AS GRP_NAME, C.PUCH_NAME"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_ETC_MST B ON B.ETC_CODE = A.CUST_GRP AND B.PUB_CODE = :PUB_CODE"))
        .add(QStringLiteral("                        AND B.TYPE_CODE = 'CUST_GRP'"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_GRP C ON C.GRP_CODE = :GRP_CODE AND C.PUCH_CODE = A.BX_CUST"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.CUST_CODE = :CUST_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("CUST_CODE"), custCode);
    return sql;
}

// The database function picks the code; this side only supplies the publisher and the prefix from
// CodePrefix, so both arguments come from the same pubCode and cannot disagree.
SqlRequest NewCodeSql(const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT FN_NEW_CUST_CODE(:PUB_CODE, :CHK_CODE)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CHK_CODE"), CodePrefix(pubCode));
    return sql;
}

// The two counts are kept apart so that each carries its own refusal text, outbound slips first.
// COUNT without GROUP BY gives one row even when nothing matches, so an unused partner yields 0
// and not an empty result.
QList<DeleteGuard> DeleteGuards(const QString& pubCode, const QString& custCode) {
    SqlRequest sales(QStringLiteral(
        "SELECT COUNT(1) FROM DX_TRX_HDR WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    sales.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_CODE"), custCode);
    SqlRequest returns(QStringLiteral(
        "SELECT COUNT(1) FROM DX_RET_HDR WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    returns.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_CODE"), custCode);
    return {{sales, texts::usedBySales}, {returns, texts::usedByReturns}};
}

// The INSERT names no columns, so values go in by position: time, user, then the columns of
// DX_CUST_MST in table order. A column added to that table must be added to DX_CUST_MST_SAVE at
// the same place, or the statement fails or fills the wrong columns. Run after the delete, it
// would find no row and insert nothing without an error.
SqlRequest ArchiveSql(const QString& pubCode, const QString& custCode, const QString& empNo) {
    SqlRequest sql;
    sql.add(QStringLiteral("INSERT INTO DX_CUST_MST_SAVE"))
        .add(QStringLiteral("SELECT LOCALTIMESTAMP(0), :EMP_NO, A.*"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.CUST_CODE = :CUST_CODE"));
    sql.bind(QStringLiteral("EMP_NO"), empNo)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("CUST_CODE"), custCode);
    return sql;
}

// Returns either a rate or a refusal, never both. Two tests work together: with the points removed
// the text must be all digits, and the whole text must also parse as a double. So "12.5" becomes
// "125" for the first test and 12.5 for the second, while "1e2" parses as 100 but fails on its
// letter. "100.5" passes both and is refused by the range.
RateAnswer ParseRate(const QString& answer) {
    const QString t = Trim(answer);
    QString digits = t;
    digits.remove(u'.');
    bool number = false;
    const double rate = t.toDouble(&number);
    // The points must make a decimal number: "1.2.3" passes a digits-only look but is none.
    if (!IsDigits(digits) || !number) return {std::nullopt, texts::rateNotNumeric};
    if (rate < 0 || rate > 100) return {std::nullopt, texts::rateOutOfRange};
    return {rate, {}};
}

// The condition OUT_RATE = 0 keeps a rate already set, even if it was entered after the caller
// read its list; the update then touches no row. A second run changes nothing either, and a null
// rate is not matched.
SqlRequest SetRateSql(const QString& pubCode, const QString& custCode, double rate) {
    SqlRequest sql(QStringLiteral("UPDATE DX_CUST_MST SET OUT_RATE = :OUT_RATE"
                                  " WHERE CUST_CODE = :CUST_CODE AND PUB_CODE = :PUB_CODE AND OUT_RATE = 0"));
    sql.bind(QStringLiteral("OUT_RATE"), rate)
        .bind(QStringLiteral("CUST_CODE"), custCode)
        .bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// The procedure is called as a table function, so its message arrives as an ordinary result row
// and the caller must read ERR_MSG to learn the outcome; a statement that ran is not yet a
// success.
SqlRequest RegisterSql(const QString& pubCode, const QString& custCode, const QString& grpCode,
                       const QString& empNo) {
    SqlRequest sql(QStringLiteral(
        "SELECT ERR_MSG FROM BA_CUST_MST_INS(:P_PUB_CODE, :P_CUST_CODE, :P_GRP_CODE, :P_EMP_NO)"));
    sql.bind(QStringLiteral("P_PUB_CODE"), pubCode)
        .bind(QStringLiteral("P_CUST_CODE"), custCode)
        .bind(QStringLiteral("P_GRP_CODE"), grpCode)
        .bind(QStringLiteral("P_EMP_NO"), empNo);
    return sql;
}

// Parameter names and values are two lists joined by "^" and paired by position: GRP_CODE with
// grpCode, CUST_NAME with the trimmed name. Changing one list means changing the other and
// paramCount. A blank name makes the pattern "%%", which lists every partner of the group that has
// a name.
FindRequest RepresentativeLookup(const QString& grpCode, const QString& name) {
    FindRequest r;
    r.fcId = texts::copyLookupLayout;
    r.caption = texts::copyLookupCaption;
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           "  FROM BA_CUST_MST WHERE GRP_CODE = :GRP_CODE"
                           "   AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("GRP_CODE^CUST_NAME");
    r.paramValues = grpCode + u'^' + Trim(name);
    r.paramCount = 2;
    return r;
}

// Selects every column so that the fields named in CopiedColumns can be read from this one row; a
// name added there needs no change here as long as the table has it.
SqlRequest RepresentativeSql(const QString& grpCode, const QString& custCode) {
    SqlRequest sql(QStringLiteral("SELECT * FROM BA_CUST_MST WHERE GRP_CODE = :GRP_CODE AND CUST_CODE = :CUST_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("CUST_CODE"), custCode);
    return sql;
}

// CUST_CODE and PUB_CODE are left out, so a copy does not replace the partner's own key. Status,
// rate, dates and amounts are not copied either.
const QStringList& CopiedColumns() {
    static const QStringList columns = {
        "CUST_NAME", "CUST_NAME_ALT", "CUST_TYPE", "OLD_CODE", "TAX_REG_NUM", "REG_NUM",   "REP_NAME",
        "BIZ_TYPE",  "BIZ_CLASS",     "ZIP_CODE",  "ADDRESS1", "ADDRESS2",    "TEL_NUM1",  "TEL_NUM2",
        "FAX",       "HP_NUM",        "EMAIL",     "OUT_TYPE", "REGION",      "COURSE_NO", "DELI_GUBUN",
        "TAX_YN",    "ACCO_NUMB",     "ZIP_CODE2", "ADDR2",    "DIRECT_GB",   "BX_CUST"};
    return columns;
}

namespace {

// Common frame of GroupLookup and FirmLookup. The parameter count is fixed at 2, so names and
// values must each hold exactly two parts split by "^".
FindRequest lookup(const QString& layout, const QString& caption, const QString& sql, const QString& returns,
                   const QString& names, const QString& values) {
    FindRequest r;
    r.fcId = layout;
    r.caption = caption;
    r.sql = sql;
    r.returnFields = returns;
    r.mode = QStringLiteral("S");
    r.paramNames = names;
    r.paramValues = values;
    r.paramCount = 2;
    return r;
}

SqlRequest bound(const QString& text, const QString& n1, const QString& v1, const QString& n2,
                 const QString& v2) {
    SqlRequest sql(text);
    sql.bind(n1, v1).bind(n2, v2);
    return sql;
}

} // namespace

// Offers the groups whose name contains the typed text. The TYPE_CODE condition is needed because
// DX_ETC_MST holds lists of other types too, told apart by that column.
FindRequest GroupLookup(const QString& pubCode, const QString& typed) {
    return lookup(texts::groupLookupLayout, texts::groupLookupCaption,
                  QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                 "   AND TYPE_CODE = 'CUST_GRP' AND ETC_NAME LIKE concat('%', :ETC_NAME, '%')"),
                  QStringLiteral("ETC_CODE^ETC_NAME"), QStringLiteral("PUB_CODE^ETC_NAME"),
                  pubCode + u'^' + Trim(typed));
}

// Goes from code to name, and GroupCodeSql goes back from name to code. Both compare the whole
// value as given, without wildcards or trimming, unlike GroupLookup.
SqlRequest GroupNameSql(const QString& pubCode, const QString& code) {
    return bound(QStringLiteral("SELECT ETC_NAME FROM DX_ETC_MST WHERE ETC_CODE = :ETC_CODE AND PUB_CODE = :PUB_CODE"
                                " AND TYPE_CODE = 'CUST_GRP'"),
                 QStringLiteral("ETC_CODE"), code, QStringLiteral("PUB_CODE"), pubCode);
}

SqlRequest GroupCodeSql(const QString& pubCode, const QString& name) {
    return bound(QStringLiteral("SELECT ETC_CODE FROM DX_ETC_MST WHERE ETC_NAME = :ETC_NAME AND PUB_CODE = :PUB_CODE"
                                " AND TYPE_CODE = 'CUST_GRP'"),
                 QStringLiteral("ETC_NAME"), name, QStringLiteral("PUB_CODE"), pubCode);
}

// Firm-wide partners belong to the group and not to a single publisher, so this and the two
// requests below take grpCode where the group requests take pubCode.
FindRequest FirmLookup(const QString& grpCode, const QString& typed) {
    return lookup(texts::firmLookupLayout, texts::firmLookupCaption,
                  QStringLiteral("SELECT PUCH_CODE, PUCH_NAME FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE"
                                 "   AND PUCH_NAME LIKE concat('%', :PUCH_NAME, '%')"),
                  QStringLiteral("PUCH_CODE^PUCH_NAME"), QStringLiteral("GRP_CODE^PUCH_NAME"),
                  grpCode + u'^' + Trim(typed));
}

SqlRequest FirmNameSql(const QString& grpCode, const QString& code) {
    return bound(QStringLiteral("SELECT PUCH_NAME FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE AND PUCH_CODE = :PUCH_CODE"),
                 QStringLiteral("GRP_CODE"), grpCode, QStringLiteral("PUCH_CODE"), code);
}

SqlRequest FirmCodeSql(const QString& grpCode, const QString& name) {
    return bound(QStringLiteral("SELECT PUCH_CODE FROM DX_CUST_GRP WHERE GRP_CODE = :GRP_CODE AND PUCH_NAME = :PUCH_NAME"),
                 QStringLiteral("GRP_CODE"), grpCode, QStringLiteral("PUCH_NAME"), name);
}

// A rule's applies returns true when the value must be refused. The order decides which message
// comes first if several fields are wrong. An end date is optional: blank passes, and only a
// filled one must be a valid date. The lambdas must stay free of captures, since applies is a
// plain function pointer.
const QList<SaveRule>& SaveRules() {
    static const QList<SaveRule> rules = {
        {QStringLiteral("CUST_NAME"), texts::needName, [](const Values& v) { return Trim(v.name).isEmpty(); }},
        {QStringLiteral("CUST_NAME_ALT"), texts::needNameAlt,
         [](const Values& v) { return Trim(v.nameAlt).isEmpty(); }},
        {QStringLiteral("CUST_STATUS"), texts::needStatus, [](const Values& v) { return Trim(v.status).isEmpty(); }},
        {QStringLiteral("OUT_TYPE"), texts::needOutType, [](const Values& v) { return Trim(v.outType).isEmpty(); }},
        {QStringLiteral("CUST_TYPE"), texts::needCustType,
         [](const Values& v) { return Trim(v.custType).isEmpty(); }},
        {QStringLiteral("END_DATE"), texts::checkEndDate,
         [](const Values& v) { return !Trim(v.endDate).isEmpty() && !IsValidYmd(Trim(v.endDate)); }},
    };
    return rules;
}

// OLD_CODE, BX_CUST and DIRECT_GB are also in CopiedColumns, so a change to either list should be
// weighed against the other.
const QStringList& StaffOnlyFields() {
    static const QStringList fields = {"OLD_CODE", "BX_CUST", "DIRECT_GB", "RET_REQ"};
    return fields;
}

} // namespace dx::partners
