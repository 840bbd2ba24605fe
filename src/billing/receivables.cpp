/*
 * Turns a constant EntryKind descriptor into SQL, list columns and server calls. The SqlRequest
 * builders only return a request for the caller to run, with names spliced in from the descriptor
 * and values bound; CodeList, CloseMonthAgain and AfterEntryWritten go to the server themselves.
 * Search and load both require CANCEL_YN = 'N', so the update from CancelSql takes an entry out of
 * both while its row stays. After a save or a cancel the caller runs AfterEntryWritten, which
 * compares months and, where needed, goes through CloseMonthAgain.
 */
#include "billing/receivables.h"

#include "bases/pattern/patternservices.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/session.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

namespace dx::receivables {

using mw::SqlRequest;
using pattern::ListColumn;

// The initialisers are positional and must follow the member order of EntryKind: the first COLL_GB
// is the lookup type, the second the column. The static is built on the first call and lives until
// the program ends, so callers may keep the reference.
const EntryKind& Collections() {
    static const EntryKind k{Kind::Collection,
                             QStringLiteral("AR_COLL_TBL"),
                             QStringLiteral("COLL_DATE"),
                             QStringLiteral("COLL_NUM"),
                             QStringLiteral("COLL_GB"),
                             QStringLiteral("COLL_GB"),
                             QStringLiteral("COLL_AMT"),
                             4,
                             true,
                             QStringLiteral("수금등록"),
                             QStringLiteral("수금 등록"),
                             QStringLiteral("수금 수정"),
                             QStringLiteral("수금일자"),
                             QStringLiteral("수금구분")};
    return k;
}

// Differs from collections in more than names: up to 8 characters of the class name are shown
// instead of 4.
const EntryKind& Adjustments() {
    static const EntryKind k{Kind::Adjustment,
                             QStringLiteral("AR_PAY_CTRL"),
                             QStringLiteral("CTRL_DATE"),
                             QStringLiteral("CTRL_NUM"),
                             QStringLiteral("CTRL_GB"),
                             QStringLiteral("CTRL_GB"),
                             QStringLiteral("CTRL_AMT"),
                             8,
                             true,
                             QStringLiteral("잔액조정등록"),
                             QStringLiteral("잔액조정 등록"),
                             QStringLiteral("잔액조정 수정"),
                             QStringLiteral("조정일자"),
                             QStringLiteral("조정구분")};
    return k;
}

// The empty amount field is what drops the amount from the list and the dialog, and the false
// makes AfterEntryWritten return at once for a note.
const EntryKind& Notes() {
    static const EntryKind k{Kind::Note,
                             QStringLiteral("AR_CON_TRX"),
                             QStringLiteral("CONT_DATE"),
                             QStringLiteral("CONT_NUM"),
                             QStringLiteral("CONT_GB"),
                             QStringLiteral("CONT_GB"),
                             QString(),
                             8,
                             false,
                             QStringLiteral("장부대조등록"),
                             QStringLiteral("장부대조 등록"),
                             QStringLiteral("장부대조 수정"),
                             QStringLiteral("대조일자"),
                             QStringLiteral("대조구분")};
    return k;
}

// The two-argument arg() fills %1 and %2 together and the next call fills %3, so a collection
// reads substr(FN_LOOKUP_NAME('COLL_GB', A.COLL_GB, '2'), 1, 4).
SqlRequest SearchSql(const EntryKind& k, const QString& pubCode, const QString& custName, const QDate& from,
                     const QDate& to) {
    SqlRequest sql;
    // The table and column names come from the fixed family above, never from outside.
    sql.add(QStringLiteral("SELECT A.*, C.CUST_NAME, U.USER_NAME,"))
        .add(QStringLiteral("       substr(FN_LOOKUP_NAME('%1', A.%2, '2'), 1, %3) AS GB_NAME")
                 .arg(k.gbType, k.gbField)
                 .arg(k.gbNameLength));
    // TYPE_NAME is selected for collections only; ListColumns adds its column under the same
    // condition, and the two must change together.
    if (k.kind == Kind::Collection)
        sql.add(QStringLiteral("     , substr(FN_LOOKUP_NAME('COLL_TYPE', A.COLL_TYPE, '2'), 1, 8) AS TYPE_NAME"));
    // The partner is joined on publisher and code together; on the code alone, another publisher's
    // partner with the same code would match too and repeat the entry.
    sql.add(QStringLiteral("  FROM %1 A").arg(k.table))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES U ON U.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE"))
        .add(QStringLiteral("   AND A.%1 BETWEEN :F_DATE AND :T_DATE").arg(k.dateField))
        .add(QStringLiteral("   AND A.CANCEL_YN = 'N'"));
    // BETWEEN includes both ends: 5 March 2024 as both dates binds 20240305 twice and lists that
    // one day. A start after the end matches nothing.
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("F_DATE"), from.toString(QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral("T_DATE"), to.toString(QStringLiteral("yyyyMMdd")));
    // The condition and its parameter are added together or not at all. An entry whose partner row
    // is missing has a null CUST_NAME, so it is listed without the filter but drops out with it.
    if (!Trim(custName).isEmpty()) {
        sql.add(QStringLiteral("   AND C.CUST_NAME LIKE :CUST_NAME"));
        // The typed text is escaped before the outer % signs go on, so those two stay wildcards.
        // Typing " Kim " binds %Kim%.
        sql.bind(QStringLiteral("CUST_NAME"), u'%' + LikeEscape(Trim(custName)) + u'%');
    }
    return sql;
}

// Field names must match what SearchSql returns: GB_NAME and TYPE_NAME are aliases made there, the
// entry's own columns come from A.*. The conditions give 14 columns for collections, 7 for
// adjustments and 6 for notes.
QList<ListColumn> ListColumns(const EntryKind& k) {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const QString amount = QStringLiteral(",0.;-,0.");
    const QString date = QStringLiteral("9999-99-99");
    auto col = [](const QString& f, const QString& c, Qt::Alignment a, int w) {
        ListColumn x;
        x.fieldName = f;
        x.caption = c;
        x.alignment = a;
        x.width = w;
        return x;
    };
    QList<ListColumn> cols;
    // Appending copies the column, so the mask and footer have to be set before it goes into cols;
    // later changes to d would not reach the list.
    ListColumn d = col(k.dateField, k.dateCaption, centre, 90);
    d.editMask = date;
    d.footerCount = QStringLiteral("[ ,0 ] 건");
    cols << d << col(QStringLiteral("CUST_NAME"), QStringLiteral("거래처명"), left, 200)
         << col(QStringLiteral("GB_NAME"), k.gbCaption, k.kind == Kind::Collection ? centre : left, 90);
    if (k.kind == Kind::Collection) cols << col(QStringLiteral("TYPE_NAME"), QStringLiteral("결재구분"), left, 90);
    if (!k.amountField.isEmpty()) {
        // Every kind with an amount that is not a collection gets the adjustment caption, so a
        // further kind with an amount needs its own case here.
        ListColumn a = col(k.amountField, k.kind == Kind::Collection ? QStringLiteral("수금금액") : QStringLiteral("조정금액"),
                           right, 100);
        a.displayFormat = amount;
        a.footerSum = QStringLiteral(",0");
        cols << a;
    }
    if (k.kind == Kind::Collection) cols << col(QStringLiteral("RECEIPT_NAME"), QStringLiteral("입금자"), left, 90);
    cols << col(QStringLiteral("COMMENTS"), QStringLiteral("비고사항"), left, 220);
    if (k.kind == Kind::Collection) {
        ListColumn issue = col(QStringLiteral("ISSUE_DATE"), QStringLiteral("발행일자"), centre, 90);
        issue.editMask = date;
        ListColumn due = col(QStringLiteral("MATURITY_DATE"), QStringLiteral("만기일자"), centre, 90);
        due.editMask = date;
        cols << col(QStringLiteral("NOTE_NO"), QStringLiteral("어음번호"), left, 120) << issue << due
             << col(QStringLiteral("ISSUER"), QStringLiteral("발행인"), left, 100)
             << col(QStringLiteral("PAY_BANK"), QStringLiteral("지급은행"), left, 100);
    }
    cols << col(QStringLiteral("USER_NAME"), QStringLiteral("처리사원"), left, 80)
         << col(QStringLiteral("MOD_DATE"), QStringLiteral("처리일자"), centre, 140);
    return cols;
}

// The key is publisher, date and number together, with the date as yyyyMMdd text. The join adds
// the partner's name because the entry row itself is matched to the partner by code.
SqlRequest LoadSql(const EntryKind& k, const QString& pubCode, const QString& date, const QString& num) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, C.CUST_NAME FROM %1 A").arg(k.table))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.%1 = :DATE AND A.%2 = :NUM AND A.CANCEL_YN = 'N'")
                 .arg(k.dateField, k.numField));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("DATE"), date).bind(QStringLiteral("NUM"), num);
    return sql;
}

// The table name is a bound argument of the function here, not an identifier, and goes in lower
// case, as ar_coll_tbl.
SqlRequest NextNumberSql(const EntryKind& k, const QString& date, const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT AR_NEXT_NUM(:TBL, :DATE, :PUB_CODE)"));
    sql.bind(QStringLiteral("TBL"), k.table.toLower()).bind(QStringLiteral("DATE"), date).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// The WHERE does not look at CANCEL_YN, so cancelling an entry twice stamps the user and time
// again. LoginUserId is read when the request is built, not when it runs.
SqlRequest CancelSql(const EntryKind& k, const QString& pubCode, const QString& date, const QString& num) {
    SqlRequest sql(QStringLiteral("UPDATE %1 SET CANCEL_YN = 'Y', MOD_EMP = :EMP_NO, MOD_DATE = LOCALTIMESTAMP(0)"
                                  " WHERE PUB_CODE = :PUB_CODE AND %2 = :DATE AND %3 = :NUM")
                       .arg(k.table, k.dateField, k.numField));
    sql.bind(QStringLiteral("EMP_NO"), LoginUserId)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("DATE"), date)
        .bind(QStringLiteral("NUM"), num);
    return sql;
}

// Compares yyyyMM as text, which for fixed-width digits is date order: with today in 202403, an
// entry of 20240229 is past, while 20240301 and later months are not. An empty date sorts below
// everything and counts as past.
bool MonthIsPast(const QString& entryDate, const QDate& serverToday) {
    return serverToday.toString(QStringLiteral("yyyyMM")) > entryDate.left(6);
}

// The month is six digits, as 202402. ERR_MSG can be read only after execProc; an exception is
// left to the caller, and AfterEntryWritten catches it.
QString CloseMonthAgain(const QString& month, const QString& pubCode, const QString& custCode) {
    mw::StoredProc p(&DMF->Request1, QStringLiteral("IO_CLOSE_CUST_CODE"));
    p.addParam(QStringLiteral("P_DATE"), month);
    p.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
    p.addParam(QStringLiteral("P_CUST_CODE"), custCode);
    p.addParam(QStringLiteral("P_EMP_NO"), LoginUserId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

void AfterEntryWritten(const EntryKind& k, const QString& entryDate, const QString& pubCode,
                       const QString& custCode) {
    // Tested first so that a kind without re-closing costs no call for the server's date.
    if (!k.recloses) return;
    // The month is past by the server's clock, not the workstation's.
    if (!MonthIsPast(entryDate, DMF->GetServerDate().date())) return;
    QString answer;
    try {
        answer = CloseMonthAgain(entryDate.left(6), pubCode, custCode);
    } catch (const std::exception& e) {
        // The exception text lands in the same variable as the procedure's answer. It differs from
        // "OK", so a thrown error and a refused closing end in the same message; the text itself
        // is not shown.
        answer = QString::fromUtf8(e.what());
    }
    if (answer != u"OK") pattern::Inform(texts::recloseFailed);
}

// Names and values are paired by position around '^' and must agree with paramCount: publisher P01
// and typed " Kim " give P01^Kim. A blank text leaves the pattern as %%, which matches every
// active partner that has a name.
pattern::FindRequest PartnerLookup(const QString& pubCode, const QString& typed) {
    pattern::FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           "  FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           "   AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE");
    r.caption = texts::partnerLookupCaption;
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    r.paramValues = pubCode + u'^' + Trim(typed);
    r.paramCount = 2;
    return r;
}

// Unlike the lookup it does not test ACTIVE_FLAG, so the name of a partner no longer active still
// resolves.
SqlRequest PartnerNameSql(const QString& pubCode, const QString& custCode) {
    SqlRequest sql(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_CODE"), custCode);
    return sql;
}

// Needs the whole name exactly, where the lookup accepts a part of it.
SqlRequest PartnerCodeSql(const QString& pubCode, const QString& custName) {
    SqlRequest sql(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_NAME"), custName);
    return sql;
}

// Queries the server on each call and keeps nothing, so a caller that needs the list twice should
// hold on to it. A type without codes in use gives an empty list.
QList<QPair<QString, QString>> CodeList(const QString& type) {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT LOOKUP_CODE, LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = :TYPE_CODE"
                            " AND USE_YN = 'Y' ORDER BY LOOKUP_CODE"));
    q.addParam(QStringLiteral("TYPE_CODE"), type);
    q.open();
    QList<QPair<QString, QString>> out;
    q.first();
    while (!q.eof()) {
        out.append({q.fieldByName(QStringLiteral("LOOKUP_CODE")).asString(),
                    q.fieldByName(QStringLiteral("LOOKUP_NAME")).asString()});
        q.next();
    }
    return out;
}

// Codes are compared as text; an empty type, as from a combo with nothing selected, is not a bill.
bool IsBill(const QString& collType) {
    return collType == u"3" || collType == u"4" || collType == u"5";
}

} // namespace dx::receivables
