/*
 * Builds the SQL text and the bound values for bill lists, print-outs, ledgers, the tax sheet and
 * the server's bill procedures; running them is left to the caller. Values handed in by callers
 * travel as named binds, while the column names and expressions joined into the text come from
 * literals in this code. Months are compared as yyyyMM text and days as yyyyMMdd text, so BETWEEN
 * follows the calendar and includes both ends. Most procedures are called as a SELECT of ERR_MSG,
 * so their answer arrives as an ordinary row. A month's run is spread over three statements: the
 * start, the list of publishers, and a step for a block of them.
 */
#include "billing/billsql.h"

#include <QStringList>

namespace dx::billing {

namespace {

// Adds a "contains" test on the name, or nothing when the name is blank. The line begins with AND,
// so r must already hold a WHERE, and the call must come before any GROUP BY or ORDER BY is added.
// Only the column goes into the text; the typed name is bound.
mw::SqlRequest& nameFilter(mw::SqlRequest& r, const QString& column, const QString& pubName) {
    if (!pubName.trimmed().isEmpty())
        r.add(QStringLiteral("   AND %1 LIKE :PUB_NAME").arg(column))
            .bind(QStringLiteral("PUB_NAME"), QStringLiteral("%") + pubName.trimmed() + QStringLiteral("%"));
    return r;
}

// The bill columns the inquiry sums: the totals and the families but wrapping.
const QStringList& InquirySums() {
    // Built once at the first call and shared afterwards; callers get a reference to the same
    // list.
    static const QStringList cols = [] {
        QStringList c = {QStringLiteral("CH_HAP_AMT"), QStringLiteral("CH_VAT_AMT"), QStringLiteral("CH_TOT_AMT"),
                         QStringLiteral("CH_MISU_AMT"), QStringLiteral("CH_TOT_SUM"), QStringLiteral("CH_KP_QTY"),
                         QStringLiteral("CH_KP_AMT"), QStringLiteral("CH_MT_QTY"), QStringLiteral("CH_MT_AMT")};
        // These two stand apart because their rate is named CH_KP_OVER or CH_MT_OVER, not by the
        // bare prefix; the loop adds quantity and amount, and the line after it the rates.
        for (const char* f : {"CH_KP_OV", "CH_MT_OV"})
            c << QString::fromLatin1(f) + QStringLiteral("_QTY") << QString::fromLatin1(f) + QStringLiteral("_AMT");
        c << QStringLiteral("CH_KP_OVER") << QStringLiteral("CH_MT_OVER");
        // Here the prefix itself is the rate column: CH_MT_JIK yields CH_MT_JIK, CH_MT_JIK_QTY and
        // CH_MT_JIK_AMT.
        for (const char* f : {"CH_MT_JIK", "CH_MT_JONG", "CH_MT_SUGEO", "CH_BP_JONG", "CH_BP_QTY", "CH_BP_JAESENG",
                              "CH_BP_JIKJUB", "CH_BP_JIBANG", "CH_ET_MYUNG", "CH_ET_DAEMJI", "CH_ET_BOX1", "CH_ET_BOX2",
                              "CH_ET_BOX3", "CH_ET_BOX4", "CH_ET_LABEL", "CH_ET_PAEGI", "CH_ET_LUMARIS"})
            c << QString::fromLatin1(f) << QString::fromLatin1(f) + QStringLiteral("_QTY")
              << QString::fromLatin1(f) + QStringLiteral("_AMT");
        // CH_ET_END_CHULGO has the short endings _Q and _A, so the loop above cannot form its
        // names.
        c << QStringLiteral("CH_ET_END_CHULGO") << QStringLiteral("CH_ET_END_CHULGO_Q") << QStringLiteral("CH_ET_END_CHULGO_A")
          << QStringLiteral("CH_TAKBAE_AMT") << QStringLiteral("CH_YOUNG_AMT") << QStringLiteral("CH_HWAMUL_AMT")
          << QStringLiteral("CH_PROGRAM") << QStringLiteral("CH_ETC_WOL") << QStringLiteral("CH_OTHER_AMT");
        return c;
    }();
    return cols;
}

// The month's last day, found as the first of the next month less one day: 202402 gives 20240201,
// then 20240301, then 20240229. It reads A.CLOS_MONT, so a query using it must give DX_CHUNGGU_TBL
// the alias A.
const char kLastDay[] = "TO_CHAR(TO_DATE(A.CLOS_MONT || '01', 'YYYYMMDD') + INTERVAL '1 month' - INTERVAL '1 day', 'YYYYMMDD')";

} // namespace

// One month's bills of one group, with the publisher's name and tax number and BILL_GULJAE beside
// the bill's own columns. Both joins are inner: a bill whose publisher has no row in DX_PUB_MST or
// DX_BILL_MST does not appear.
mw::SqlRequest BillListSql(const QString& closMont, const QString& grpCode, const QString& pubName) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT A.*, B.PUB_NAME, B.TAX_REG_NUM, C.BILL_GULJAE"))
        .add(QStringLiteral("  FROM DX_CHUNGGU_TBL A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_BILL_MST C ON C.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral(" WHERE A.CLOS_MONT = :CLOS_MONT AND B.GRP_CODE = :GRP_CODE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    // Placed between the WHERE line and the ORDER BY, the one spot where an added AND is valid.
    nameFilter(r, QStringLiteral("B.PUB_NAME"), pubName);
    // PUB_CODE settles the order of publishers that share a name, so the list comes out the same
    // on each search.
    r.add(QStringLiteral(" ORDER BY B.PUB_NAME, A.PUB_CODE"));
    return r;
}

// The stored daily lines of one bill, without grouping or a total line; BillPrintDaysSql reads the
// same table for paper and adds both. The closing month is tested as well as the dates, so a day
// stored under another month's bill stays out even when it falls inside the period.
mw::SqlRequest BillDaysSql(const QString& closMont, const QString& pubCode, const QString& fromDate,
                           const QString& toDate) {
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT FN_DAY_ADD_DOT(TRX_DATE) AS DTRX_DATE, CHULGO_H + JIKSONG_H + CH_ETC_H AS TOT_CHUL,"))
        .add(QStringLiteral("       CHULGO_H, JIKSONG_H, CH_ETC_H, STOCK_A_H, STOCK_B_H, BL_BOX1, BL_BOX2, BL_BOX3, BL_BOX4,"))
        .add(QStringLiteral("       BL_MYUNG, BL_DAEMJI, BP_DNTN_H, BP_GENE_H, JAESENG, DELIVERY, SUGEO_IBGO,"))
        .add(QStringLiteral("       STOCK_A_J + STOCK_B_J AS STOCK_HAP_AMT"))
        .add(QStringLiteral("  FROM DX_BILL_CHUNGGU"))
        .add(QStringLiteral(" WHERE CLOS_MONT = :CLOS_MONT AND PUB_CODE = :PUB_CODE AND TRX_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral(" ORDER BY TRX_DATE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate);
    return r;
}

// The bill row as stored, with no joined names and no computed columns; BillPrintRowSql is the
// variant that adds subtotals.
mw::SqlRequest BillRowSql(const QString& closMont, const QString& pubCode) {
    mw::SqlRequest r(QStringLiteral("SELECT * FROM DX_CHUNGGU_TBL WHERE CLOS_MONT = :CLOS_MONT AND PUB_CODE = :PUB_CODE"));
    r.bind(QStringLiteral("CLOS_MONT"), closMont).bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

// Daily lines for the print-out, grouped by date, with a total line made by ROLLUP. The aliases
// are what PrepareBillPrint looks up, GUB_NAME first among them, so renaming one here means
// changing its reader too.
mw::SqlRequest BillPrintDaysSql(const QString& closMont, const QString& pubCode, const QString& fromDate,
                                const QString& toDate) {
    mw::SqlRequest r;
    // GROUPING(TRX_DATE) is 1 just on the ROLLUP's total row, where TRX_DATE itself is NULL; that
    // row gets the label that PrepareBillPrint compares with. Movements are summed, but the stock
    // columns are averaged, since stock is a level and adding it up over days would mean nothing:
    // 100, 100 and 130 on three days show 110 on the total line. Ordering by GROUPING first puts
    // the total last. With no days in the period the total row still comes, its sums NULL.
    r.add(QStringLiteral("SELECT CASE WHEN GROUPING(TRX_DATE) = 1 THEN '합 계' ELSE SUBSTR(FN_DAY_ADD_DOT(TRX_DATE), 6, 5) END"))
        .add(QStringLiteral("           AS GUB_NAME,"))
        .add(QStringLiteral("       SUBSTR(FN_DAY_ADD_DOT(TRX_DATE), 6, 5) AS DTRX_DATE,"))
        .add(QStringLiteral("       SUM(CHULGO_H + JIKSONG_H + CH_ETC_H) AS TOT_CHUL, SUM(CHULGO_H) AS CHULGO_H,"))
        .add(QStringLiteral("       SUM(JIKSONG_H) AS JIKSONG_H, SUM(CH_ETC_H) AS CH_ETC_H,"))
        .add(QStringLiteral("       SUM(BL_BOX1) AS BL_BOX1, SUM(BL_BOX2) AS BL_BOX2, SUM(BL_BOX3) AS BL_BOX3, SUM(BL_BOX4) AS BL_BOX4,"))
        .add(QStringLiteral("       SUM(BL_BOX1 + BL_BOX2 + BL_BOX3 + BL_BOX4) AS TOT_BOX, SUM(BL_MYUNG) AS BL_MYUNG,"))
        .add(QStringLiteral("       SUM(BL_DAEMJI) AS BL_DAEMJI, SUM(BP_DNTN_H) AS BP_DNTN_H, SUM(BP_GENE_H) AS BP_GENE_H,"))
        .add(QStringLiteral("       SUM(JAESENG) AS JAESENG, SUM(DELIVERY) AS DELIVERY, SUM(SUGEO_IBGO) AS SUGEO_IBGO,"))
        .add(QStringLiteral("       ROUND(AVG(STOCK_A_H)) AS STOCK_A_H, ROUND(AVG(STOCK_B_H)) AS STOCK_B_H,"))
        .add(QStringLiteral("       ROUND(AVG(STOCK_A_J + STOCK_B_J)) AS STOCK_HAP_AMT"))
        .add(QStringLiteral("  FROM DX_BILL_CHUNGGU"))
        .add(QStringLiteral(" WHERE CLOS_MONT = :CLOS_MONT AND PUB_CODE = :PUB_CODE AND TRX_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral(" GROUP BY ROLLUP (TRX_DATE)"))
        .add(QStringLiteral(" ORDER BY GROUPING(TRX_DATE), TRX_DATE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("F_DATE"), fromDate)
        .bind(QStringLiteral("T_DATE"), toDate);
    return r;
}

// The bill row with texts and subtotals ready for printing.
mw::SqlRequest BillPrintRowSql(const QString& closMont, const QString& pubCode) {
    mw::SqlRequest r;
    // KP_HAP_AMT, MT_HAP_AMT, BP_HAP_AMT, BP_HAP_AMT2, ET_HAP_AMT and SEND_HAP_AMT together with
    // CH_OTHER_AMT cover the 27 columns of kSumAmounts once each, so they add up to the month's
    // sum before tax. BOX_TOT_AMT is already inside ET_HAP_AMT and must not be added again. A new
    // amount column has to enter both kSumAmounts and one of these subtotals, or the printed parts
    // no longer meet the total.
    r.add(QStringLiteral("SELECT A.*,"))
        .add(QStringLiteral("       A.CH_ET_BOX1 || '/' || A.CH_ET_BOX2 || '/' || A.CH_ET_BOX3 AS DISP_BOX,"))
        .add(QStringLiteral("       A.CH_ET_BOX1_QTY || '/' || A.CH_ET_BOX2_QTY || '/' || A.CH_ET_BOX3_QTY AS DISP_QTY,"))
        .add(QStringLiteral("       A.CH_KP_AMT + A.CH_KP_OV_AMT AS KP_HAP_AMT,"))
        .add(QStringLiteral("       A.CH_MT_AMT + A.CH_MT_OV_AMT + A.CH_MT_JIK_AMT + A.CH_MT_JONG_AMT + A.CH_MT_SUGEO_AMT AS MT_HAP_AMT,"))
        .add(QStringLiteral("       A.CH_BP_QTY_AMT + A.CH_BP_JONG_AMT + A.CH_BP_JAESENG_AMT AS BP_HAP_AMT,"))
        .add(QStringLiteral("       A.CH_BP_JIKJUB_AMT + A.CH_BP_JIBANG_AMT AS BP_HAP_AMT2,"))
        .add(QStringLiteral("       A.CH_ET_BOX1_AMT + A.CH_ET_BOX2_AMT + A.CH_ET_BOX3_AMT + A.CH_ET_BOX4_AMT AS BOX_TOT_AMT,"))
        .add(QStringLiteral("       A.CH_ET_BOX1_AMT + A.CH_ET_BOX2_AMT + A.CH_ET_BOX3_AMT + A.CH_ET_BOX4_AMT + A.CH_ET_MYUNG_AMT"))
        .add(QStringLiteral("       + A.CH_ET_DAEMJI_AMT + A.CH_PROGRAM + A.CH_ET_LABEL_AMT + A.CH_ET_LUMARIS_AMT"))
        .add(QStringLiteral("       + A.CH_BP_RAPPING_AMT + A.CH_ET_PAEGI_AMT AS ET_HAP_AMT,"))
        .add(QStringLiteral("       A.CH_TAKBAE_AMT + A.CH_YOUNG_AMT + A.CH_HWAMUL_AMT AS SEND_HAP_AMT"))
        .add(QStringLiteral("  FROM DX_CHUNGGU_TBL A WHERE A.CLOS_MONT = :CLOS_MONT AND A.PUB_CODE = :PUB_CODE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

// Bills of a group over a range of months, with a subtotal per publisher and a grand total. The
// inner query groups and numbers the rows; the outer one turns the grouping flags into labels and
// blanks repeated publisher data.
mw::SqlRequest BillInquirySql(const QString& fromMonth, const QString& toMonth, const QString& grpCode,
                              const QString& pubName) {
    QStringList sums;
    // Each column keeps its own name as alias, so the caller reads CH_HAP_AMT on bill rows and
    // total rows alike.
    for (const QString& c : InquirySums())
        sums << QStringLiteral("SUM(A.%1) AS %1").arg(c);
    mw::SqlRequest r;
    // MGRD is 0 on a month's row and 1 on both kinds of total; TGRD is 0 as long as the publisher
    // is known and 3 on the grand total, one bit for each of its two columns. The CASE therefore
    // tests MGRD first, then TGRD. R_CNT numbers a publisher's rows by month, so code, name and
    // tax number show just on its first month: with 202401 and 202402, the second row and the
    // subtotal leave them empty. X.* still carries the plain columns on those rows.
    r.add(QStringLiteral("SELECT CASE WHEN X.MGRD = 0 THEN FN_DAY_ADD_DOT(X.CLOS_MONT) WHEN X.TGRD = 0 THEN '소 계'"))
        .add(QStringLiteral("            ELSE '총 계' END AS DCLOS_MONT,"))
        .add(QStringLiteral("       CASE WHEN X.R_CNT = 1 AND X.MGRD = 0 THEN X.PUB_CODE END AS DPUB_CODE,"))
        .add(QStringLiteral("       CASE WHEN X.R_CNT = 1 AND X.MGRD = 0 THEN X.PUB_NAME END AS DPUB_NAME,"))
        .add(QStringLiteral("       CASE WHEN X.R_CNT = 1 AND X.MGRD = 0 THEN FN_DAY_ADD_DOT(X.TAX_REG_NUM) END AS DTAX_REG_NUM,"))
        .add(QStringLiteral("       X.*"))
        .add(QStringLiteral("  FROM (SELECT A.PUB_CODE, B.PUB_NAME, B.TAX_REG_NUM, A.CLOS_MONT, A.START_DATE, A.END_DATE,"))
        .add(QStringLiteral("               A.CH_OTHER_MEMO, GROUPING(A.PUB_CODE, B.PUB_NAME) AS TGRD, GROUPING(A.CLOS_MONT) AS MGRD,"))
        .add(QStringLiteral("               ROW_NUMBER() OVER (PARTITION BY A.PUB_CODE, B.PUB_NAME, B.TAX_REG_NUM"))
        .add(QStringLiteral("                                  ORDER BY A.CLOS_MONT NULLS LAST) AS R_CNT,"))
        .add(QStringLiteral("               ") + sums.join(QStringLiteral(", ")))
        .add(QStringLiteral("          FROM DX_CHUNGGU_TBL A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("         WHERE B.GRP_CODE = :GRP_CODE AND A.CLOS_MONT BETWEEN :F_MON AND :T_MON"))
        .bind(QStringLiteral("GRP_CODE"), grpCode)
        .bind(QStringLiteral("F_MON"), fromMonth)
        .bind(QStringLiteral("T_MON"), toMonth);
    // Added inside the inner query, ahead of the grouping, so the subtotals and the grand total
    // cover just the publishers that match.
    nameFilter(r, QStringLiteral("B.PUB_NAME"), pubName);
    // The inner brackets make each set of columns one rollup step, giving three levels: bill,
    // publisher, everything. Without them ROLLUP would add a subtotal for each single column, such
    // as START_DATE or the memo.
    r.add(QStringLiteral("         GROUP BY ROLLUP ((A.PUB_CODE, B.PUB_NAME, B.TAX_REG_NUM),"))
        .add(QStringLiteral("                          (A.CLOS_MONT, A.START_DATE, A.END_DATE, A.CH_OTHER_MEMO))) X"))
        // Each publisher's bills by month, then its subtotal; the grand total last.
        .add(QStringLiteral(" ORDER BY X.TGRD, X.PUB_NAME, X.PUB_CODE, X.MGRD, X.CLOS_MONT"));
    return r;
}

// One publisher's account from its first line on: bills as charges, payments not cancelled as
// receipts, and a running balance.
mw::SqlRequest PublisherLedgerSql(const QString& pubCode) {
    mw::SqlRequest r;
    // L puts both kinds into one shape, a bill dated to the last day of its month. GUBN_IDX sorts
    // payments ('1') before the bill ('2') of the same day: a payment of 50 and a bill of 300,
    // both on 20240131, show balances of -50 and then 250. M merges lines equal in date, kind and
    // comment. PUB_CODE stands twice in the text but is one named bind.
    r.add(QStringLiteral("WITH L AS ("))
        .add(QStringLiteral("    SELECT ") + QString::fromLatin1(kLastDay) + QStringLiteral(" AS TRX_DATE, '2' AS GUBN_IDX,"))
        .add(QStringLiteral("           '매출' AS GUB_NAME, FN_DAY_ADD_DOT(A.CLOS_MONT) || ' 청구' AS COMMENTS,"))
        .add(QStringLiteral("           COALESCE(A.CH_TOT_AMT, 0) AS MC_AMT, 0 AS SG_AMT"))
        .add(QStringLiteral("      FROM DX_CHUNGGU_TBL A WHERE A.PUB_CODE = :PUB_CODE"))
        .add(QStringLiteral("    UNION ALL"))
        .add(QStringLiteral("    SELECT P.PAY_DATE, '1', '입금', P.COMMENTS, 0, P.PAY_AMT"))
        .add(QStringLiteral("      FROM DX_PAYMENT_TBL P WHERE P.PUB_CODE = :PUB_CODE AND P.CANCEL_YN = 'N'),"))
        .add(QStringLiteral("M AS ("))
        .add(QStringLiteral("    SELECT TRX_DATE, GUBN_IDX, GUB_NAME, COMMENTS, SUM(MC_AMT) AS MC_AMT, SUM(SG_AMT) AS SG_AMT,"))
        .add(QStringLiteral("           SUM(MC_AMT - SG_AMT) AS JAN"))
        .add(QStringLiteral("      FROM L GROUP BY TRX_DATE, GUBN_IDX, GUB_NAME, COMMENTS)"))
        // Lines that tie on date and kind all show the balance after the last of them.
        .add(QStringLiteral("SELECT TRX_DATE, GUBN_IDX, GUB_NAME, COMMENTS, MC_AMT, SG_AMT,"))
        .add(QStringLiteral("       SUM(JAN) OVER (ORDER BY TRX_DATE, GUBN_IDX RANGE UNBOUNDED PRECEDING) AS GM_JAN"))
        .add(QStringLiteral("  FROM M ORDER BY TRX_DATE, GUBN_IDX, COMMENTS"))
        .bind(QStringLiteral("PUB_CODE"), pubCode);
    return r;
}

// One line per publisher for a range of months: the balance brought forward, the bills, the
// payments and what is left.
mw::SqlRequest PeriodLedgerSql(const QString& fromMonth, const QString& toMonth, const QString& grpCode,
                               const QString& pubName, bool tradingOnly) {
    mw::SqlRequest r;
    // The three sources are stacked with UNION ALL, each filling its own amount column and 0 in
    // the others, and summed afterwards. Joining them directly would multiply rows: two bills and
    // three payments would make six. A publisher found in one source still gets a line. With 100
    // brought forward, 300 billed and 250 paid, GM_JAN is 150. The payments' upper end is the
    // month with '31' added; as text, 20240231 is beyond each real day of February, so short
    // months need no special case.
    r.add(QStringLiteral("SELECT X.PUB_CODE, B.PUB_NAME, SUM(X.CURR_LEFT) AS CURR_LEFT, SUM(X.MC_AMT) AS MC_AMT,"))
        .add(QStringLiteral("       SUM(X.SG_AMT) AS SG_AMT, SUM(X.CURR_LEFT + X.MC_AMT - X.SG_AMT) AS GM_JAN"))
        .add(QStringLiteral("  FROM (SELECT F.PUB_CODE, F.CURR_LEFT, 0 AS MC_AMT, 0 AS SG_AMT"))
        .add(QStringLiteral("          FROM PKG_CHUNGGU.FUN_CHUNGGU(CAST(:F_MON AS varchar), CAST(:GRP_CODE AS varchar)) F"))
        .add(QStringLiteral("        UNION ALL"))
        .add(QStringLiteral("        SELECT C.PUB_CODE, 0, COALESCE(C.CH_TOT_AMT, 0), 0"))
        .add(QStringLiteral("          FROM DX_CHUNGGU_TBL C JOIN DX_PUB_MST P ON P.PUB_CODE = C.PUB_CODE"))
        .add(QStringLiteral("         WHERE P.GRP_CODE = :GRP_CODE AND C.CLOS_MONT BETWEEN :F_MON AND :T_MON"))
        .add(QStringLiteral("        UNION ALL"))
        .add(QStringLiteral("        SELECT D.PUB_CODE, 0, 0, D.PAY_AMT"))
        .add(QStringLiteral("          FROM DX_PAYMENT_TBL D JOIN DX_PUB_MST P ON P.PUB_CODE = D.PUB_CODE"))
        .add(QStringLiteral("         WHERE P.GRP_CODE = :GRP_CODE AND D.CANCEL_YN = 'N'"))
        .add(QStringLiteral("           AND D.PAY_DATE BETWEEN CAST(:F_MON AS varchar) || '01' AND CAST(:T_MON AS varchar) || '31') X"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = X.PUB_CODE"))
        .add(QStringLiteral(" WHERE 1 = 1"))
        .bind(QStringLiteral("F_MON"), fromMonth)
        .bind(QStringLiteral("T_MON"), toMonth)
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    // The WHERE 1 = 1 above exists so that this AND and the next one can follow, or be left out.
    nameFilter(r, QStringLiteral("B.PUB_NAME"), pubName);
    // Without tradingOnly, publishers are listed whatever their USE_YN.
    if (tradingOnly) r.add(QStringLiteral("   AND B.USE_YN = 'Y'"));
    r.add(QStringLiteral(" GROUP BY X.PUB_CODE, B.PUB_NAME ORDER BY B.PUB_NAME, X.PUB_CODE"));
    return r;
}

// One row per bill in the column layout of the tax-invoice sheet. The list pairs a heading with an
// SQL expression, and its order is the order of the sheet's columns; a new entry in the middle
// shifts those after it.
mw::SqlRequest TaxSheetSql(const QString& closMont, const QString& grpCode) {
    const QString lastDay = QString::fromLatin1(kLastDay);
    // Columns without a value are still selected, as typed NULLs, so that the ones after them keep
    // their places.
    const QString none = QStringLiteral("CAST(NULL AS varchar)");
    // The amounts appear twice on purpose: once for the whole invoice and once for its first item
    // line, which carries the full sum. An address part that is NULL becomes an empty text, since
    // joining with NULL would lose the other part too.
    QList<QPair<QString, QString>> cols = {
        {QStringLiteral("계산서종류"), QStringLiteral("'02'")},
        {QStringLiteral("작성일자"), lastDay},
        {QStringLiteral("공급자등록번호"), QStringLiteral("C.TAX_REG_NUM")},
        {QStringLiteral("공급자종사업자번호"), none},
        {QStringLiteral("공급자상호"), QStringLiteral("C.GRP_NAME")},
        {QStringLiteral("공급자성명"), QStringLiteral("C.REP_NAME")},
        {QStringLiteral("공급자사업장주소"), QStringLiteral("C.ADDRESS")},
        {QStringLiteral("공급자업태"), none},
        {QStringLiteral("공급자종목"), none},
        {QStringLiteral("공급자이메일"), QStringLiteral("C.EMAIL_ADDR")},
        {QStringLiteral("공급받는자등록번호"), QStringLiteral("B.TAX_REG_NUM")},
        {QStringLiteral("종사업장번호"), none},
        {QStringLiteral("상호"), QStringLiteral("B.PUB_NAME_ALT")},
        {QStringLiteral("성명"), QStringLiteral("B.REP_NAME")},
        {QStringLiteral("사업장주소"), QStringLiteral("COALESCE(B.ADDRESS1, '') || ' ' || COALESCE(B.ADDRESS2, '')")},
        {QStringLiteral("업태"), QStringLiteral("B.BIZ_TYPE")},
        {QStringLiteral("종목"), QStringLiteral("B.BIZ_CLASS")},
        {QStringLiteral("이메일1"), QStringLiteral("B.ACCOUNT_EMAIL")},
        {QStringLiteral("이메일2"), none},
        {QStringLiteral("공급가액"), QStringLiteral("A.CH_HAP_AMT")},
        {QStringLiteral("세액"), QStringLiteral("A.CH_VAT_AMT")},
        {QStringLiteral("비고"), none},
        {QStringLiteral("일자1"), QStringLiteral("SUBSTR(") + lastDay + QStringLiteral(", 7, 2)")},
        {QStringLiteral("품목1"), none},
        {QStringLiteral("규격1"), none},
        {QStringLiteral("수량1"), none},
        {QStringLiteral("단가1"), none},
        {QStringLiteral("공급가액1"), QStringLiteral("A.CH_HAP_AMT")},
        {QStringLiteral("세액1"), QStringLiteral("A.CH_VAT_AMT")},
        {QStringLiteral("품록비고1"), none},
    };
    for (int n = 2; n <= 4; ++n)
        for (const char16_t* a : {u"일자", u"품목", u"규격", u"수량", u"단가", u"공금가액", u"세액", u"품록비고"})
            cols.append({QString::fromUtf16(a) + QString::number(n), none});
    for (const char16_t* a : {u"현금", u"수표", u"어음", u"외상미수금"})
        cols.append({QString::fromUtf16(a), none});
    cols.append({QStringLiteral("청구"), QStringLiteral("'02'")});
    QStringList select;
    // The double quotes keep the headings exactly as written.
    for (const auto& [alias, value] : cols)
        select << value + QStringLiteral(" AS \"") + alias + u'"';
    mw::SqlRequest r;
    r.add(QStringLiteral("SELECT ") + select.join(QStringLiteral(",\n       ")))
        .add(QStringLiteral("  FROM DX_CHUNGGU_TBL A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_PUB_GRP C ON C.GRP_CODE = B.GRP_CODE"))
        .add(QStringLiteral(" WHERE A.CLOS_MONT = :CLOS_MONT AND B.GRP_CODE = :GRP_CODE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

// First statement of a month's run, for one month and group.
mw::SqlRequest BillRunStartSql(const QString& closMont, const QString& grpCode, const QString& empNo) {
    mw::SqlRequest r(QStringLiteral("SELECT ERR_MSG FROM DX_BILL_RUN_START(:P_CLOS_MONT, :P_GRP_CODE, :P_EMP_NO)"));
    r.bind(QStringLiteral("P_CLOS_MONT"), closMont).bind(QStringLiteral("P_GRP_CODE"), grpCode).bind(QStringLiteral("P_EMP_NO"), empNo);
    return r;
}

// The publishers to run, flattened into one comma-separated value so that the answer is a single
// field. An empty array comes back as an empty text.
mw::SqlRequest BillRunPubsSql(const QString& closMont, const QString& grpCode, const QString& empNo) {
    mw::SqlRequest r(QStringLiteral("SELECT ARRAY_TO_STRING(DX_BILL_RUN_PUBS(:P_CLOS_MONT, :P_GRP_CODE, :P_EMP_NO), ',')"));
    r.bind(QStringLiteral("P_CLOS_MONT"), closMont).bind(QStringLiteral("P_GRP_CODE"), grpCode).bind(QStringLiteral("P_EMP_NO"), empNo);
    return r;
}

// Runs one block of publishers from the list BillRunPubsSql gives.
mw::SqlRequest BillRunStepSql(const QString& closMont, const QString& grpCode, const QString& empNo,
                              const QStringList& pubCodes) {
    mw::SqlRequest r(QStringLiteral("SELECT ERR_MSG FROM DX_BILL_RUN_STEP(:P_CLOS_MONT, :P_GRP_CODE, :P_EMP_NO,"
                                    " STRING_TO_ARRAY(:P_PUBS, ',')::VARCHAR[])"));
    r.bind(QStringLiteral("P_CLOS_MONT"), closMont).bind(QStringLiteral("P_GRP_CODE"), grpCode).bind(QStringLiteral("P_EMP_NO"), empNo);
    // The codes travel as one text and are split again on the server: P01 and P02 go as P01,P02.
    // The separator must be the same on both sides, and a code may not contain a comma.
    r.bind(QStringLiteral("P_PUBS"), pubCodes.join(u','));
    return r;
}

// Re-works one bill, choosing the procedure by which dates are given: both, start alone, end alone
// or none. An empty text means "not given", which is how ReworkDates leaves the dates that were
// not asked for.
mw::SqlRequest BillReworkSql(const QString& closMont, const QString& pubCode, const QString& grpCode,
                             const QString& empNo, const QString& startDate, const QString& endDate) {
    QString call;
    // The case with both dates has to be tested first; the start-only branch would otherwise take
    // it and drop the end.
    if (!startDate.isEmpty() && !endDate.isEmpty())
        call = QStringLiteral("DX_CHUNGGU_TBL_PRS_FROMTO(:P_CLOS_MONT, :P_START_DATE, :P_END_DATE, :P_PUB_CODE, :P_GRP_CODE,"
                              " :P_EMP_NO, :P_JOB_GUB)");
    else if (!startDate.isEmpty())
        call = QStringLiteral("DX_CHUNGGU_TBL_PRS_ST(:P_CLOS_MONT, :P_START_DATE, :P_PUB_CODE, :P_GRP_CODE, :P_EMP_NO, :P_JOB_GUB)");
    else if (!endDate.isEmpty())
        call = QStringLiteral("DX_CHUNGGU_TBL_PRS_ET(:P_CLOS_MONT, :P_END_DATE, :P_PUB_CODE, :P_GRP_CODE, :P_EMP_NO, :P_JOB_GUB)");
    else
        call = QStringLiteral("DX_CHUNGGU_TBL_PRS(:P_CLOS_MONT, :P_PUB_CODE, :P_GRP_CODE, :P_EMP_NO, :P_JOB_GUB)");
    mw::SqlRequest r(QStringLiteral("SELECT ERR_MSG FROM ") + call);
    r.bind(QStringLiteral("P_CLOS_MONT"), closMont)
        .bind(QStringLiteral("P_PUB_CODE"), pubCode)
        .bind(QStringLiteral("P_GRP_CODE"), grpCode)
        .bind(QStringLiteral("P_EMP_NO"), empNo)
        .bind(QStringLiteral("P_JOB_GUB"), QStringLiteral("C"));
    // A date is bound just when the chosen call has its placeholder, so these tests must follow
    // the branches above.
    if (!startDate.isEmpty()) r.bind(QStringLiteral("P_START_DATE"), startDate);
    if (!endDate.isEmpty()) r.bind(QStringLiteral("P_END_DATE"), endDate);
    return r;
}

// Deletes one bill through the server's procedure. No password goes with this call;
// DeletePasswordSql is a statement of its own.
mw::SqlRequest BillDeleteSql(const QString& closMont, const QString& pubCode, const QString& empNo) {
    mw::SqlRequest r(QStringLiteral("SELECT ERR_MSG FROM DX_CHUNGGU_TBL_DEL(:P_CLOS_MONT, :P_PUB_CODE, :P_EMP_NO)"));
    r.bind(QStringLiteral("P_CLOS_MONT"), closMont).bind(QStringLiteral("P_PUB_CODE"), pubCode).bind(QStringLiteral("P_EMP_NO"), empNo);
    return r;
}

// The server compares the typed password and answers Y or N, so the stored one does not travel to
// the client. A NULL result of the check falls to ELSE and counts as N.
mw::SqlRequest DeletePasswordSql(const QString& typed) {
    mw::SqlRequest r(QStringLiteral("SELECT CASE WHEN DX_BILL_DEL_PW_CHECK(CAST(:PW AS varchar)) THEN 'Y' ELSE 'N' END"));
    r.bind(QStringLiteral("PW"), typed);
    return r;
}

mw::SqlRequest EditedBillCountSql(const QString& closMont, const QString& grpCode) {
    // A bill is made with MOD_DATE equal to CRE_DATE; a save of the edit dialog moves MOD_DATE on
    // (the server stamps every user's update).
    mw::SqlRequest r;
    // COUNT(*) gives one row even for a month without bills, then 0. The comparison is strict, so
    // an untouched bill with equal stamps is not counted.
    r.add(QStringLiteral("SELECT COUNT(*) FROM DX_CHUNGGU_TBL A JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"))
        .add(QStringLiteral(" WHERE A.CLOS_MONT = :CLOS_MONT AND B.GRP_CODE = :GRP_CODE AND A.MOD_DATE > A.CRE_DATE"))
        .bind(QStringLiteral("CLOS_MONT"), closMont)
        .bind(QStringLiteral("GRP_CODE"), grpCode);
    return r;
}

// Taken from the server's clock, not the workstation's. PostgreSQL shortens the day where needed,
// so 31 March 2024 less a month is 29 February and gives 202402, never March again.
mw::SqlRequest PreviousMonthSql() {
    return mw::SqlRequest(QStringLiteral("SELECT TO_CHAR(LOCALTIMESTAMP(0) - INTERVAL '1 month', 'YYYYMM')"));
}

} // namespace dx::billing
