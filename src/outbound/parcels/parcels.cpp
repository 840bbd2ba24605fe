/*
 * Builds the SQL requests and lookups for parcel consignments, checks a typed entry and runs the
 * stored procedure that generates consignments from slips. The request builders touch no database:
 * they return text with bound values, and the caller executes it. Only Generate does database work
 * itself, through the shared data module, which must exist by then. Dates go to the database as
 * eight-digit text, and the workbook name is put together from a settings prefix and a date.
 */
#include "outbound/parcels/parcels.h"

#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/exepath.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "core/settings.h"
#include "platform/middleware/storedproc.h"

#include <QFileInfo>
#include <QSettings>

namespace dx::parcels {

using pattern::FindRequest;
using mw::SqlRequest;

namespace {
// The form yyyyMMdd sorts as text in calendar order, which the BETWEEN in ChargesSql relies on.
QString ymd(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}
bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}
} // namespace

// The user join is a LEFT JOIN, so a consignment whose MOD_EMP matches no user is still listed,
// with an empty MOD_NAME.
SqlRequest ListSql(const QString& grpCode, const QString& deliYmd) {
    SqlRequest sql(QStringLiteral("SELECT A.*, B.USER_NAME AS MOD_NAME,"));
    sql.add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 4) AS GULJAE_NAME"))
        .add(QStringLiteral("  FROM DX_DELIVERY_TBL A LEFT JOIN DX_USER B ON A.MOD_EMP = B.USER_ID"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("DELI_GULJAE"), QStringLiteral("A.DELI_GULJAE")))
        .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE AND A.DELI_YMD = :DELI_YMD"))
        .bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("DELI_YMD"), deliYmd);
    return sql;
}

SqlRequest LoadSql(const QString& grpCode, const QString& deliNo) {
    SqlRequest sql(QStringLiteral("SELECT * FROM DX_DELIVERY_TBL WHERE GRP_CODE = :GRP_CODE AND DELI_NO = :DELI_NO"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("DELI_NO"), deliNo);
    return sql;
}

SqlRequest NewNumberSql(const QString& grpCode, const QString& deliYmd) {
    SqlRequest sql(QStringLiteral("SELECT FN_NEW_DELI_NO(:GRP_CODE, :DELI_YMD)"));
    sql.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("DELI_YMD"), deliYmd);
    return sql;
}

// The checks run from top to bottom and the first failure is returned, so their order decides
// which message the user sees and which field is named. Text made of spaces alone counts as
// missing.
Refusal CheckEntry(const Entry& e) {
    if (blank(e.pubName)) return {commontexts::needPublisher, QStringLiteral("DELI_TONAME")};
    if (blank(e.pubTel)) return {QStringLiteral(" 출판사 전화번호를 입력하세요.!!"), QStringLiteral("DELI_TOTEL")};
    if (blank(e.pubAddress)) return {QStringLiteral(" 출판사 주소를 입력하세요.!!"), QStringLiteral("DELI_TOJUSO")};
    if (blank(e.custName)) return {commontexts::needPartner, QStringLiteral("DELI_FRNAME")};
    if (blank(e.custHp)) return {QStringLiteral(" 휴대폰 번호를 입력하세요.!!"), QStringLiteral("DELI_TPHP")};
    if (blank(e.custAddress)) return {QStringLiteral(" 거래처 주소를 입력하세요.!!"), QStringLiteral("DELI_FRJUSO")};
    if (e.copies <= 0) return {QStringLiteral(" 발송수량을 확인하세요.!!"), QStringLiteral("DELI_RYANG")};
    // At least one box is needed in total. This test comes before the sign test, so 0, 0, 0, 0 and
    // also -1, 0, 0, 0 are refused here under DELI_BOX1.
    if (e.boxes[0] + e.boxes[1] + e.boxes[2] + e.boxes[3] <= 0)
        return {QStringLiteral(" 박스수량을 입력하세요"), QStringLiteral("DELI_BOX1")};
    // A negative count can hide in a positive total: 2, -1, 0, 0 adds up to 1, passes the test
    // above and is refused here as DELI_BOX2, index 1 plus 1.
    for (int i = 0; i < 4; ++i)
        if (e.boxes[i] < 0) return {QStringLiteral(" 박스수량 확인하세요"), QStringLiteral("DELI_BOX%1").arg(i + 1)};
    if (blank(e.contents)) return {QStringLiteral(" 화물내용을 입력하세요"), QStringLiteral("DELI_SEND")};
    return {};
}

FindRequest PublisherLookup(const QString& grpCode, const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("PUB_CODE_DELI");
    // Joining text with NULL gives NULL in SQL, so each address half falls back to an empty
    // string. TRIM then removes the joining space when one half is empty.
    r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME, ZIP_CODE, TEL_NUM1,"
                           " TRIM(COALESCE(ADDRESS1, '') || ' ' || COALESCE(ADDRESS2, '')) AS ADDRESS"
                           " FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                           " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N'");
    r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME^ZIP_CODE^TEL_NUM1^ADDRESS");
    r.caption = texts::publisherLookupCaption;
    r.mode = QStringLiteral("S");
    // Names and values are lists split by ^ and pair up by position, so the order here must match
    // paramValues and the count must match paramCount.
    r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
    r.paramValues = grpCode + u'^' + LikeEscape(typed);
    r.paramCount = 2;
    return r;
}

// Limited to active partners of one publisher, so the publisher's code has to be known before this
// lookup is built. HP_NUM is returned as a sixth field, which the publisher lookup does not have.
FindRequest PartnerLookup(const QString& pubCode, const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW_DELI");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, ZIP_CODE, TEL_NUM1,"
                           " TRIM(COALESCE(ADDRESS1, '') || ' ' || COALESCE(ADDRESS2, '')) AS ADDRESS, HP_NUM"
                           " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^ZIP_CODE^TEL_NUM1^ADDRESS^HP_NUM");
    r.caption = texts::partnerLookupCaption;
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    r.paramValues = pubCode + u'^' + LikeEscape(typed.trimmed());
    r.paramCount = 2;
    return r;
}

// Runs the procedure and reads its two results by name, which is possible only after execProc. A
// message from the procedure is returned in errMsg and not thrown, so the caller must look at it
// before using the count.
Generated Generate(const QString& grpCode, const QDate& date, bool inspectedOnly, const QString& empNo) {
    if (!DMF) throw std::runtime_error("no data module");
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_DELIVERY_TBL_INS"));
    p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_DELI_YMD"), ymd(date));
    p.addParam(QStringLiteral("P_END_YN"), inspectedOnly ? QStringLiteral("Y") : QStringLiteral("N"));
    p.addParam(QStringLiteral("P_EMP_NO"), empNo);
    p.execProc();
    return {p.paramByName(QStringLiteral("ERR_MSG")).toString(), p.paramByName(QStringLiteral("R_PRS_CNT")).toInt()};
}

QString GeneratedText(int count) {
    return QString::number(count) + texts::generated;
}

// The lateral subquery works out T_AMT and D_AMT per consignment, so the outer SELECT can add them
// by name. T_AMT is boxes times rate for each size, and D_AMT is the order's extra amount times
// all boxes. With two large boxes at 5000, one medium at 4000 and an extra of 500, T_AMT is 14000,
// D_AMT is 1500 and TOT_AMT is 15500. The rate card joins on the group alone, so a second card row
// for a group would list its consignments twice.
SqlRequest ChargesSql(const QString& grpCode, const QDate& from, const QDate& to, const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT A.DELI_FRNAME, A.DELI_SEND || '(' || COALESCE(A.DELI_RYANG, 0) || ')' AS SEND_NAME,"));
    sql.add(QStringLiteral("       A.DELI_BOX4, A.DELI_BOX3, A.DELI_BOX2, A.DELI_BOX1, C.T_AMT, C.D_AMT, C.T_AMT + C.D_AMT AS TOT_AMT,"))
        .add(QStringLiteral("       A.DELI_FRPOST, A.DELI_TPHP, A.DELI_FRTEL, A.DELI_FRJUSO, A.DELI_TONAME,"))
        .add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 6) AS GULJAE_NAME,"))
        .add(QStringLiteral("       CAST(NULL AS varchar) AS GUB_NAME, A.DELI_ORDNO, A.DELI_PUBNO,"))
        .add(QStringLiteral("       SUBSTR(FN_HBOX_NAME(A.DELI_ORDNO), 1, 50) AS CHK_NAME, A.COMMENTS"))
        .add(QStringLiteral("  FROM DX_DELIVERY_TBL A"))
        .add(QStringLiteral("  LEFT JOIN DX_BILL_DELIVERY B ON B.GRP_CODE = A.GRP_CODE"))
        .add(QStringLiteral(" CROSS JOIN LATERAL (SELECT"))
        .add(QStringLiteral("       COALESCE(A.DELI_BOX4, 0) * COALESCE(B.BILL_DELI_BOX4, 0) + COALESCE(A.DELI_BOX3, 0) * COALESCE(B.BILL_DELI_BOX3, 0)"))
        .add(QStringLiteral("     + COALESCE(A.DELI_BOX2, 0) * COALESCE(B.BILL_DELI_BOX2, 0) + COALESCE(A.DELI_BOX1, 0) * COALESCE(B.BILL_DELI_BOX1, 0) AS T_AMT,"))
        .add(QStringLiteral("       FN_DELIVERY_ADDAMT(A.DELI_ORDNO) * (COALESCE(A.DELI_BOX1, 0) + COALESCE(A.DELI_BOX2, 0)"))
        .add(QStringLiteral("     + COALESCE(A.DELI_BOX3, 0) + COALESCE(A.DELI_BOX4, 0)) AS D_AMT) C"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("DELI_GULJAE"), QStringLiteral("A.DELI_GULJAE")))
        .add(QStringLiteral(" WHERE A.GRP_CODE = :GRP_CODE AND A.DELI_YMD BETWEEN :FR_DATE AND :TO_DATE"))
        .bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("FR_DATE"), ymd(from))
        .bind(QStringLiteral("TO_DATE"), ymd(to));
    // The condition and its value are added together, so no placeholder is left unbound. It
    // extends the WHERE clause and must therefore stay the last piece of the statement.
    if (!pubCode.isEmpty())
        sql.add(QStringLiteral("   AND A.DELI_TOCODE = :PUB_CODE")).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// Only the from date enters the name, so two ranges that start on the same day get the same
// proposal.
QString WorkbookName(const QString& prefix, const QDate& from) {
    return prefix + from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("일자 택배");
}

// A missing file gives the fallback before QSettings is opened. A key that is present but empty is
// returned as an empty prefix, since the fallback applies only to an absent key.
QString WorkbookPrefix(const QString& settingsPath) {
    const QString file = settingsPath.isEmpty() ? DefaultSettingsPath() : settingsPath;
    const QString fallback = QStringLiteral("볼탄 ");
    if (!QFileInfo::exists(file)) return fallback;
    QSettings ini(file, QSettings::IniFormat);
    return ini.value(QStringLiteral("Parcels/FilePrefix"), fallback).toString();
}

} // namespace dx::parcels
