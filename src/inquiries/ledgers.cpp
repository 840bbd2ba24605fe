/*
 * Builds the statements, lookup requests and grid columns of the partner ledgers; it runs no query
 * and keeps no state. Kind steers the search code, the column set and the contact query, while the
 * drill-down picks its tables from a row's type code. Values are bound or passed as named
 * parameters, never spliced into the SQL text. The name and code queries come in pairs, so that a
 * lookup field can resolve what was entered in either direction.
 */
#include "inquiries/ledgers.h"

#include "core/helpers.h"
#include "core/session.h"

namespace dx::ledgers {

using inquiry::Col;
using inquiry::fmtQtyBlank;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;
using mw::SqlRequest;

// Partner is the fallthrough: a new Kind would be searched as "P" until it gets its own branch
// here.
QString KindCode(Kind k) {
    return k == Kind::Group ? QStringLiteral("G") : k == Kind::Detailed ? QStringLiteral("D") : QStringLiteral("P");
}

// The meaning of code follows the kind: a group code for Group, a partner code otherwise. Nothing
// is checked here, so the caller must refuse an empty code first. Dates travel as eight-digit
// text, 5 March 2024 as "20240305", and an invalid QDate would become an empty string.
SqlRequest SearchSql(Kind k, const QString& pubCode, const QString& code, const QDate& from, const QDate& to) {
    SqlRequest sql(QStringLiteral("SELECT * FROM DX_CUST_LEDGER(:KIND, :PUB_CODE, :CODE, :F_DATE, :T_DATE)"));
    sql.bind(QStringLiteral("KIND"), KindCode(k))
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("CODE"), code)
        .bind(QStringLiteral("F_DATE"), from.toString(QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral("T_DATE"), to.toString(QStringLiteral("yyyyMMdd")));
    return sql;
}

// The kinds share the leading columns and the opening amount but differ in field names: the
// quantity is QTY when detailed and TOT_QTY otherwise. Code that reads rows by field name, such as
// the printing, has to make the same distinction.
QList<InquiryColumn> Columns(Kind k) {
    QList<InquiryColumn> c;
    c << Col("TRX_DATE", u"일자", 80).centre().count();
    c << Col("TRX_NUM", u"순번", 50).centre();
    c << Col("GUBN", u"구분", 50).centre();
    if (k == Kind::Detailed) {
        c << Col("ITEM_NAME", u"도 서 명", 260);
        c << Col("QTY", u"부수", 60).right().format(fmtQtyBlank);
        c << Col("OUT_RATE", u"율(%)", 50).right().format(QStringLiteral(",#.##.;-,#.##."));
        c << Col("MC_AMT", u"매출", 90).right().format(fmtQtyZero);
        c << Col("BI_AMT", u"반품", 90).right().format(fmtQtyZero);
        c << Col("SG_AMT", u"수금", 90).right().format(fmtQtyZero);
        c << Col("CT_AMT", u"조정", 90).right().format(fmtQtyZero);
        c << Col("GM_JAN", u"잔고", 100).right().format(fmtQtyZero);
        // Hidden in this layout, but the field is still read from the result when the ledger is
        // printed.
        c << Col("COMMENTS", u"적요사항(소계)", 260).hidden();
    } else {
        c << Col("ITEM_NAME", u"도 서 명", 260).footerText(texts::drillHint);
        c << Col("TOT_QTY", u"부수", 60).right().format(fmtQtyBlank);
        c << Col("AA_AMT", u"매출", 90).right().format(fmtQtyZero);
        c << Col("BB_AMT", u"반품", 90).right().format(fmtQtyZero);
        c << Col("SG_AMT", u"수금", 90).right().format(fmtQtyZero);
        c << Col("GM_JAN", u"잔고", 100).right().format(fmtQtyZero);
        c << Col("COMMENTS", u"적요사항", 300);
        // In the partner and group layouts the visible sales and returns come from AA_AMT and
        // BB_AMT. MC_AMT, BI_AMT and CT_AMT stay as hidden, summed columns; the summary panel adds
        // up these same fields.
        c << Col("MC_AMT", u"매출", 90).sum().hidden();
        c << Col("BI_AMT", u"반품", 90).sum().hidden();
        c << Col("CT_AMT", u"조정", 90).sum().hidden();
    }
    c << Col("IW_AMT", u"기초", 90).sum().hidden();
    return c;
}

// Only "12" selects the return tables; every other code falls to the slip tables, so the caller
// has to filter out rows that are neither. For "12" the query reads DX_RET_DTL by RET_DATE and
// RET_NUM, for "11" DX_TRX_DTL by TRX_DATE and TRX_NUM.
pattern::FindRequest LinesLookup(const QString& gubnIdx, const QString& pubCode, const QString& date, const QString& num) {
    const bool ret = gubnIdx == u"12";
    pattern::FindRequest r;
    r.fcId = QStringLiteral("PCP0010");
    // Table and column names cannot be bound, so they fill %1 to %3 from fixed literals; the
    // parameter names stay the same for both cases. The left join keeps a line whose book has no
    // master row, with barcode and name null. Cancelled lines are left out.
    r.sql = QStringLiteral("SELECT A.LINE_NUM, B.BAR_CODE, B.BOOK_NAME, A.PRICE, A.OUT_RATE, A.QTY, A.OUT_PRICE, A.TAX_AMT,"
                           "       A.AMT - A.TAX_AMT AS SUP_AMT, A.AMT"
                           "  FROM %1 A LEFT JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"
                           " WHERE A.PUB_CODE = :PUB_CODE AND A.%2 = :TRX_DATE AND A.%3 = :TRX_NUM AND A.CANCEL_YN = 'N'"
                           " ORDER BY A.LINE_NUM")
                .arg(ret ? QStringLiteral("DX_RET_DTL") : QStringLiteral("DX_TRX_DTL"),
                     ret ? QStringLiteral("RET_DATE") : QStringLiteral("TRX_DATE"),
                     ret ? QStringLiteral("RET_NUM") : QStringLiteral("TRX_NUM"));
    r.returnFields = QStringLiteral("LINE_NUM");
    r.caption = QStringLiteral("상세조회");
    r.mode = QStringLiteral("Y");
    // Names and values pair up by position, so both lists must keep the same order and paramCount
    // must match their length.
    r.paramNames = QStringLiteral("TRX_DATE^PUB_CODE^TRX_NUM");
    r.paramValues = date + u'^' + pubCode + u'^' + num;
    r.paramCount = 3;
    return r;
}

// The note is flagged and stays in the table. Publisher, date and number together pick it out; the
// time is the database's, in whole seconds, and the user is the one logged in.
SqlRequest CancelNoteSql(const QString& pubCode, const QString& date, const QString& num) {
    SqlRequest sql(QStringLiteral("UPDATE AR_CON_TRX SET CANCEL_YN = 'Y', MOD_DATE = LOCALTIMESTAMP(0), MOD_EMP = :EMP_NO"
                                  " WHERE PUB_CODE = :PUB_CODE AND CONT_DATE = :CONT_DATE AND CONT_NUM = :CONT_NUM"));
    sql.bind(QStringLiteral("EMP_NO"), LoginUserId)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("CONT_DATE"), date)
        .bind(QStringLiteral("CONT_NUM"), num);
    return sql;
}

// Both variants return the same three column names, which lets the reader ignore the kind; the
// group variant fills ADDRESS with an empty string. For a single partner, trim removes the joining
// space when one address part is empty.
SqlRequest ContactSql(Kind k, const QString& pubCode, const QString& code) {
    SqlRequest sql(k == Kind::Group
                       ? QStringLiteral("SELECT TEL_NUM1, FAX, '' AS ADDRESS FROM DX_CUST_MST"
                                        " WHERE PUB_CODE = :PUB_CODE AND CUST_GRP = :CODE LIMIT 1")
                       : QStringLiteral("SELECT TEL_NUM1, FAX, trim(concat(ADDRESS1, ' ', ADDRESS2)) AS ADDRESS"
                                        "  FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CODE"), code);
    return sql;
}

namespace {
// Shared shape of the two search lookups. paramCount is fixed at 2, so names and values must each
// hold exactly two entries joined by '^'.
pattern::FindRequest lookup(const QString& fcId, const QString& caption, const QString& sql, const QString& returns,
                            const QString& names, const QString& values) {
    pattern::FindRequest r;
    r.fcId = fcId;
    r.caption = caption;
    r.sql = sql;
    r.returnFields = returns;
    r.mode = QStringLiteral("S");
    r.paramNames = names;
    r.paramValues = values;
    r.paramCount = 2;
    return r;
}
} // namespace

// The typed text may stand anywhere in the name, and empty text matches every name that is not
// null. A '%' or '_' typed by the user works as a wildcard.
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed) {
    return lookup(QStringLiteral("CUST_VIEW"), QStringLiteral("거래처조회"),
                  QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                                 "  FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                                 "   AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')"),
                  QStringLiteral("CUST_CODE^CUST_NAME"), QStringLiteral("PUB_CODE^CUST_NAME"), pubCode + u'^' + typed);
}

// Groups are rows of a general code table, singled out by TYPE_CODE. Blanks around the typed text
// are trimmed, so " A " searches for "A".
pattern::FindRequest GroupLookup(const QString& pubCode, const QString& typed) {
    return lookup(QStringLiteral("CUST_GRP"), QStringLiteral("그룹거래처조회"),
                  QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                 "   AND TYPE_CODE = 'CUST_GRP' AND USE_YN = 'Y' AND ETC_NAME LIKE concat('%', :ETC_NAME, '%')"),
                  QStringLiteral("ETC_CODE^ETC_NAME"), QStringLiteral("PUB_CODE^ETC_NAME"), pubCode + u'^' + Trim(typed));
}

// ACTIVE_FLAG is not tested here, so a partner that the lookup list leaves out can still be
// resolved from its code.
SqlRequest PartnerNameSql(const QString& pubCode, const QString& code) {
    SqlRequest s(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CODE"));
    s.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CODE"), code);
    return s;
}
// The name must match in full, unlike the LIKE search of PartnerLookup.
SqlRequest PartnerCodeSql(const QString& pubCode, const QString& name) {
    SqlRequest s(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :NAME"));
    s.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("NAME"), name);
    return s;
}
SqlRequest GroupNameSql(const QString& pubCode, const QString& code) {
    SqlRequest s(QStringLiteral("SELECT ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE AND TYPE_CODE = 'CUST_GRP'"
                                " AND ETC_CODE = :CODE"));
    s.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CODE"), code);
    return s;
}
// TYPE_CODE must stay in the condition, or a code of another type with the same name could be
// returned.
SqlRequest GroupCodeSql(const QString& pubCode, const QString& name) {
    SqlRequest s(QStringLiteral("SELECT ETC_CODE FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE AND TYPE_CODE = 'CUST_GRP'"
                                " AND ETC_NAME = :NAME"));
    s.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("NAME"), name);
    return s;
}

} // namespace dx::ledgers
