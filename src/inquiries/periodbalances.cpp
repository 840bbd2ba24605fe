/*
 * Builds the select over the server function DX_PERIOD_BALANCES and the grid columns that show its
 * rows, for partners or for partner groups. The same groups flag must go to both: it decides the
 * aliases that CODE and NAME get in the select, and the columns look the values up under those
 * aliases. SplitsAdjustments is asked beforehand, and its answer travels in the criteria.
 */
#include "inquiries/periodbalances.h"

#include "core/helpers.h"
#include "core/settings.h"

namespace dx::periodbalances {

using inquiry::Col;
using inquiry::fmtQtyZero;
using inquiry::InquiryColumn;

mw::SqlRequest SearchSql(const Criteria& c) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT PUB_CODE, CODE AS %1, NAME AS %2, TEL_NUM1, FAX, IW_AMT, MC_AMT, BI_AMT, SUN_AMT,")
                .arg(c.groups ? QStringLiteral("CUST_GRP") : QStringLiteral("CUST_CODE"),
                     c.groups ? QStringLiteral("GRP_NAME") : QStringLiteral("CUST_NAME")))
        .add(QStringLiteral("       SG_AMT, CT_AMT, JAN_AMT"))
        .add(QStringLiteral("  FROM DX_PERIOD_BALANCES(:KIND, :PUB_CODE, :F_DATE, :T_DATE, :SPLIT)"))
        .add(QStringLiteral(" WHERE 1 = 1"));
    // Groups send SPLIT as false, whatever the criteria hold.
    sql.bind(QStringLiteral("KIND"), c.groups ? QStringLiteral("G") : QStringLiteral("P"))
        .bind(QStringLiteral("PUB_CODE"), c.pubCode)
        .bind(QStringLiteral("F_DATE"), c.from.toString(QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral("T_DATE"), c.to.toString(QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral("SPLIT"), !c.groups && c.split);
    // Blanks alone add no condition. The escape runs on the typed text before the wildcards go
    // round it, so that the outer two keep their meaning.
    if (!Trim(c.name).isEmpty()) {
        sql.add(QStringLiteral("   AND NAME LIKE :NAME"));
        sql.bind(QStringLiteral("NAME"), u'%' + LikeEscape(Trim(c.name)) + u'%');
    }
    // A partner with 500 brought forward and zero in these four amounts drops out here. Groups
    // ignore the flag.
    if (!c.groups && c.withMovesOnly)
        sql.add(QStringLiteral("   AND (MC_AMT <> 0 OR BI_AMT <> 0 OR SG_AMT <> 0 OR CT_AMT <> 0)"));
    return sql;
}

QList<InquiryColumn> Columns(bool groups) {
    QList<InquiryColumn> c;
    if (groups) {
        c << Col("CUST_GRP", u"코드", 70).centre();
        c << Col("GRP_NAME", u"그룹명", 200).count();
    } else {
        c << Col("CUST_CODE", u"코드", 80).centre();
        c << Col("CUST_NAME", u"거래처명", 200).count();
        c << Col("TEL_NUM1", u"전화번호", 110);
        c << Col("FAX", u"팩스번호", 110);
    }
    c << Col("IW_AMT", u"이월잔액", 100).right().format(fmtQtyZero).sum();
    c << Col("MC_AMT", u"매출금액", 100).right().format(fmtQtyZero).sum();
    c << Col("BI_AMT", u"반품금액", 100).right().format(fmtQtyZero).sum();
    c << Col("SUN_AMT", u"순매출금액", 100).right().format(fmtQtyZero).sum();
    c << Col("SG_AMT", u"수금금액", 100).right().format(fmtQtyZero).sum();
    c << Col("CT_AMT", u"조정금액", 100).right().format(fmtQtyZero).sum();
    c << Col("JAN_AMT", u"기말잔액", 100).right().format(fmtQtyZero).sum();
    return c;
}

// An unset code splits nobody; without the first test it would match an empty publisher code.
bool SplitsAdjustments(const QString& pubCode) {
    const QString split = AppSettings().adjustmentSplitPubCode;
    return !split.isEmpty() && split == pubCode;
}

} // namespace dx::periodbalances
