/*
 * Supplies the fixed table of rate-card amounts and builds the queries for rate cards, publisher
 * names and parcel rates. No query runs here: the functions return an SqlRequest for the caller to
 * execute, with the caller's values bound as named parameters and not joined into the SQL text.
 * Queries that read a card join DX_PUB_MST for the publisher's name. The two existence queries
 * give 1 or no row, so callers test for an empty value.
 */
#include "billing/ratecards.h"

namespace dx::billing {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The card dialog follows this order: it opens a group box at a group's first item and adds
// the lines as they come. The group text is the key of the box, so a different spelling would open
// another box.
const QList<RateItem>& RateItems() {
    static const QList<RateItem> items = {
        {"BILL_KP_QTY", u"보관수수료", u"기본부수", false},
        {"BILL_KP_AMT", u"보관수수료", u"기본금액", false},
        {"BILL_KP_OVER", u"보관수수료", u"추가권당금액", true},
        {"BILL_MT_QTY", u"관리대행료", u"기본부수", false},
        {"BILL_MT_AMT", u"관리대행료", u"기본금액", false},
        {"BILL_MT_OVER", u"관리대행료", u"추가권당금액", false},
        {"BILL_MT_JIK", u"관리대행료", u"직송권당금액", false},
        {"BILL_MT_JONG", u"관리대행료", u"출고종당금액", false},
        {"BILL_MT_SUGEO", u"관리대행료", u"본사수거권당금액", false},
        {"BILL_BP_JONG", u"반품관리수수료", u"반품입고종당금액", false},
        {"BILL_BP_QTY", u"반품관리수수료", u"반품입고권당금액", false},
        {"BILL_BP_JIKJUB", u"반품관리수수료", u"시내권당금액", false},
        {"BILL_BP_JIBANG", u"반품관리수수료", u"지방덩이당금액", false},
        {"BILL_BP_JAESENG", u"반품관리수수료", u"재생부수당금액", false},
        {"BILL_BP_JUNGBAN", u"반품관리수수료", u"정반부수당금액", false},
        {"BILL_RAPPING", u"반품관리수수료", u"랩핑부수당금액", false},
        {"BILL_ET_MYUNG", u"기타소요비", u"명세서장당금액", false},
        {"BILL_ET_DAEMJI", u"기타소요비", u"댐지덩이당금액", false},
        {"BILL_ET_BOX1", u"기타소요비", u"(대)박스덩이당금액", false},
        {"BILL_ET_BOX2", u"기타소요비", u"(중)박스덩이당금액", false},
        {"BILL_ET_BOX3", u"기타소요비", u"(소)박스덩이당금액", false},
        {"BILL_ET_BOX4", u"기타소요비", u"(극소)박스덩이당금액", false},
        {"BILL_ET_LABEL", u"기타소요비", u"라벨장당", false},
        {"BILL_ET_PAEGI", u"기타소요비", u"폐기권당", false},
        {"BILL_ET_END_CHULGO", u"기타소요비", u"종료권당", false},
        {"BILL_ET_LUMARIS", u"기타소요비", u"루마권당", false},
        {"BILL_PROGRAM", u"기타소요비", u"프로그램비", false},
    };
    return items;
}

// Ranks by length(), not by drawn width; LOOKUP_CODE settles ties, so repeated calls return the
// same name.
mw::SqlRequest LongestCodeNameSql(const QString& typeCode) {
    return mw::SqlRequest(QStringLiteral("SELECT LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = :TYPE_CODE"
                                         " ORDER BY length(LOOKUP_NAME) DESC, LOOKUP_CODE LIMIT 1"))
        .bind(QStringLiteral("TYPE_CODE"), typeCode);
}

// Both joins are inner: a card whose MOD_EMP is not in DX_USER drops out of the list. CONT_DATE is
// NULL without a start date. A missing end date becomes '' because in standard SQL a NULL joined
// with || makes the whole text NULL; 20240101 with no end shows as "2024.01.01 ~ ".
mw::SqlRequest RateCardListSql(const QString& grpCode, const QString& pubName, bool includeRetired) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.USER_NAME,"))
        .add(QStringLiteral("       FN_LOOKUP_NAME('BILL_GUBUN', A.BILL_GUBUN, '2') AS GUBUN_NAME,"))
        .add(QStringLiteral("       FN_LOOKUP_NAME('BILL_UP', A.BILL_UP, '2') AS UP_NAME,"))
        .add(QStringLiteral("       CASE WHEN COALESCE(A.BILL_FYMD, '') = '' THEN NULL"))
        .add(QStringLiteral("            ELSE FN_DAY_ADD_DOT(A.BILL_FYMD) || ' ~ ' || COALESCE(FN_DAY_ADD_DOT(A.BILL_EYMD), '') END"))
        .add(QStringLiteral("           AS CONT_DATE"))
        .add(QStringLiteral("  FROM DX_BILL_MST A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_USER C ON C.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE B.GRP_CODE = :GRP_CODE"))
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    // The clause and its parameter are added together, so a blank filter leaves neither behind. "
    // Book " becomes "%Book%".
    if (!pubName.trimmed().isEmpty())
        r.add(QStringLiteral("   AND B.PUB_NAME LIKE :PUB_NAME"))
            .bind(QStringLiteral("PUB_NAME"), QStringLiteral("%") + pubName.trimmed() + QStringLiteral("%"));
    if (!includeRetired) r.add(QStringLiteral("   AND B.USE_YN = 'Y'"));
    // The list keeps one order from search to search.
    r.add(QStringLiteral(" ORDER BY B.PUB_NAME, A.PUB_CODE"));
    return r;
}

mw::SqlRequest RateCardLoadSql(const QString& pubCode) {
    mw::SqlRequest r(QStringLiteral("SELECT A.*, B.PUB_NAME FROM DX_BILL_MST A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"
                                    " WHERE A.PUB_CODE = :PUB_CODE"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

// SUBSTR counts from 1, so seven characters of the dotted month keep the year, the dot and the
// month: 202403 gives "2024.03". The billing type's name is cut to six characters.
mw::SqlRequest RateCardPrintSql(const QString& pubCode) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, SUBSTR(FN_DAY_ADD_DOT(A.BILL_YYMM), 1, 7) AS BIL_DATE,"))
        .add(QStringLiteral("       SUBSTR(FN_LOOKUP_NAME('BILL_GUBUN', A.BILL_GUBUN, '2'), 1, 6) AS GUBUN_NAME"))
        .add(QStringLiteral("  FROM DX_BILL_MST A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE"))
        .bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

mw::SqlRequest RateCardExistsSql(const QString& pubCode) {
    mw::SqlRequest r(QStringLiteral("SELECT 1 FROM DX_BILL_MST WHERE PUB_CODE = :PUB_CODE"));
    r.bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

mw::SqlRequest PublisherNameSql(const QString& grpCode, const QString& pubCode) {
    mw::SqlRequest r(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

// Compares the trimmed name as a whole; when several publishers share it, the lowest PUB_CODE is
// taken.
mw::SqlRequest PublisherCodeSql(const QString& grpCode, const QString& pubName) {
    mw::SqlRequest r(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"
                                    " ORDER BY PUB_CODE LIMIT 1"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode).bind(QStringLiteral("PUB_NAME"), pubName.trimmed());
    return r;
}

mw::SqlRequest ParcelRatesLoadSql(const QString& grpCode) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM DX_BILL_DELIVERY WHERE GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

// Lets the list choose between insert and edit before it opens the parcel-rate dialog.
mw::SqlRequest ParcelRatesExistSql(const QString& grpCode) {
    mw::SqlRequest r(QStringLiteral("SELECT 1 FROM DX_BILL_DELIVERY WHERE GRP_CODE = :GRP_CODE"));
    r.bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

} // namespace dx::billing
