/*
 * Builds the queries and grid layouts for month-end stock, the partner ledger, the monthly closing
 * status and opening balances, and runs the writes that close or change them. The functions
 * returning a SqlRequest touch no data; whatever does run goes through the shared connection
 * DMF->Request1, with LoginUserId recorded as the employee on writes. Months travel as yyyyMM
 * strings throughout. An opening balance is kept as the CURR_LEFT of the month before the start
 * date: OpeningDate finds that month, OpeningSql reads it, and SaveOpeningBalances writes it and
 * then closes the month after it through CloseLedger.
 */
#include "closing/closings.h"

#include "core/dmf.h"
#include "core/helpers.h"
#include "core/session.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

namespace dx::closings {

using mw::SqlRequest;
using pattern::ListColumn;

namespace {

// field must be the column name as the matching query returns it, in plain Latin-1; vertical
// centring is added here, so callers pass the horizontal alignment alone.
ListColumn col(const char* field, const QString& caption, Qt::Alignment a, int width, const QString& format = {}) {
    ListColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.alignment = a | Qt::AlignVCenter;
    c.width = width;
    c.displayFormat = format;
    return c;
}

const QString amount = QStringLiteral(",0.;-,0.");

// A quantity or amount column with its sum in the footer.
ListColumn summed(const char* field, const QString& caption, int width) {
    ListColumn c = col(field, caption, Qt::AlignRight, width, amount);
    c.footerSum = QStringLiteral(",0");
    return c;
}

// Calls a stored procedure with its named inputs and hands back one output parameter as text. A
// procedure that names its message parameter differently needs answer set, as FinishMonth does.
QString run(const QString& proc, const QList<QPair<QString, QVariant>>& inputs,
            const QString& answer = QStringLiteral("ERR_MSG")) {
    mw::StoredProc p(&DMF->Request1, proc);
    for (const auto& [name, v] : inputs)
        p.addParam(name, v);
    p.execProc();
    return p.paramByName(answer).toString();
}

// Runs a statement that returns no rows. It opens no transaction of its own, unlike
// SaveOpeningBalances, which runs its statements inside one.
void exec(const SqlRequest& s) {
    mw::Query q(&DMF->Request1);
    q.setSql(s.lines);
    for (const auto& [name, v] : s.params)
        q.addParam(name, v);
    q.execSql();
}

} // namespace

// Stepping a month back also crosses the year, so 15 January 2025 gives 202412. QDate shortens a
// day the target month lacks, so 31 March still lands in February.
QString PreviousMonth(const QDate& serverToday) {
    return serverToday.addMonths(-1).toString(QStringLiteral("yyyyMM"));
}

// The goods join is an inner one, so a stock row whose book is not in DX_GOOD_MST is left out,
// while an unknown MOD_EMP just leaves USER_NAME null. A.* supplies the quantity fields that
// StockColumns names.
SqlRequest StockSql(const QString& pubCode, const QString& month, const QString& locGu) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, G.BAR_CODE, G.BOOK_NAME, U.USER_NAME FROM DX_STOCK_MONTH A"))
        .add(QStringLiteral("  JOIN DX_GOOD_MST G ON G.PUB_CODE = A.PUB_CODE AND G.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES U ON U.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.YYYYMM = :CLOS_MONT AND A.PUB_CODE = :PUB_CODE AND A.LOC_GU = :LOC_GU"));
    sql.bind(QStringLiteral("CLOS_MONT"), month).bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("LOC_GU"), locGu);
    return sql;
}

QList<ListColumn> StockColumns() {
    QList<ListColumn> cols;
    ListColumn bar = col("BAR_CODE", QStringLiteral("바코드"), Qt::AlignHCenter, 110);
    bar.footerCount = QStringLiteral("[ ,0 ] 건");
    cols << bar << col("BOOK_NAME", QStringLiteral("도서명"), Qt::AlignLeft, 220)
         << col("PRICE", QStringLiteral("정가"), Qt::AlignRight, 70, amount);
    const QList<QPair<const char*, const char*>> qty = {
        {"A_QTY_PRE", "정품이월"}, {"B_QTY_PRE", "반품이월"}, {"C_QTY_PRE", "폐기이월"}, {"IPGO", "입고"},
        {"CHULGO", "출고"},       {"BANPUM", "반품"},       {"MOV_GBA", "정품이관"},  {"MOV_GBB", "반품이관"},
        {"MOV_GBC_A", "정품폐기"}, {"MOV_GBC_B", "반품폐기"}, {"A_QTY_CNT", "정품조정"}, {"B_QTY_CNT", "반품조정"},
        {"A_QTY_END", "정품재고"}, {"B_QTY_END", "반품재고"}, {"C_QTY_END", "폐기재고"}};
    // The captions are narrow Korean literals and need fromUtf8; the field names beside them go
    // through fromLatin1 in col.
    for (const auto& [f, c] : qty)
        cols << summed(f, QString::fromUtf8(c), 70);
    cols << col("USER_NAME", QStringLiteral("처리사원"), Qt::AlignLeft, 80)
         << col("MOD_DATE", QStringLiteral("처리일자"), Qt::AlignHCenter, 140);
    return cols;
}

// Both joins are left joins, so a ledger row stays in the list, and in the footer sums, even when
// its partner or employee is not found.
SqlRequest LedgerSql(const QString& pubCode, const QString& month) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, C.CUST_NAME, U.USER_NAME FROM IO_CLOSE_CUST A"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_USER_NAMES U ON U.USER_ID = A.MOD_EMP"))
        .add(QStringLiteral(" WHERE A.CLOS_MONT = :CLOS_MONT AND A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("CLOS_MONT"), month).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

QList<ListColumn> LedgerColumns() {
    QList<ListColumn> cols;
    ListColumn name = col("CUST_NAME", QStringLiteral("거래처명"), Qt::AlignLeft, 200);
    name.footerCount = QStringLiteral("[ ,0 ] 건");
    cols << col("CUST_CODE", QStringLiteral("코드"), Qt::AlignHCenter, 80) << name
         << summed("PREV_LEFT", QStringLiteral("기초잔액"), 100)
         << summed("SALE_AMUT", QStringLiteral("매출금액"), 100)
         << summed("RETU_AMUT", QStringLiteral("반품금액"), 100)
         << summed("COLL_AMUT", QStringLiteral("수금금액"), 100)
         << summed("CTRL_AMUT", QStringLiteral("조정금액"), 100)
         << summed("CURR_LEFT", QStringLiteral("기말잔액"), 100)
         << col("USER_NAME", QStringLiteral("처리사원"), Qt::AlignLeft, 80)
         << col("MOD_DATE", QStringLiteral("처리일자"), Qt::AlignHCenter, 140);
    return cols;
}

QString CloseStock(const QString& month, const QString& pubCode) {
    // Every warehouse class is closed; P_JOB_GUB "C" is the closing.
    return run(QStringLiteral("DX_STOCK_MONTH_CLOSE"), {{QStringLiteral("P_YYYYMM"), month},
                                                        {QStringLiteral("P_PUB_CODE"), pubCode},
                                                        {QStringLiteral("P_EMP_NO"), LoginUserId},
                                                        {QStringLiteral("P_JOB_GUB"), QStringLiteral("C")}});
}

// P_DATE takes a month as yyyyMM, not a full day; SaveOpeningBalances passes it in that form too.
QString CloseLedger(const QString& month, const QString& pubCode) {
    return run(QStringLiteral("IO_CLOSE_CUST_CONF"), {{QStringLiteral("P_DATE"), month},
                                                      {QStringLiteral("P_PUB_CODE"), pubCode},
                                                      {QStringLiteral("P_EMP_NO"), LoginUserId}});
}

// The month is cut to its first four characters, so 202403 lists every period that starts with
// 2024. The % is added in the SQL, outside LikeEscape, and so stays a wildcard.
SqlRequest DataClosingSql(const QString& pubCode, const QString& month) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, substr(FN_USER_NAME(A.MOD_EMP), 1, 20) AS MOD_NAME FROM DX_MON_CLOSING A"))
        .add(QStringLiteral(" WHERE A.PERIOD_NAME LIKE :TRX_DATE || '%' AND A.PUB_CODE = :PUB_CODE"));
    // The whole year of the month.
    sql.bind(QStringLiteral("TRX_DATE"), LikeEscape(month.left(4))).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// Queries at once and pairs each code with its name in SORT1 order; without matching lookups the
// list is empty.
QList<grid::ListItem> StatusCodes() {
    QList<grid::ListItem> out;
    mw::Query q(&DMF->Request1);
    q.setSql(QStringList{QStringLiteral("SELECT LOOKUP_CODE, LOOKUP_NAME FROM DX_LOOKUPS WHERE TYPE_CODE = 'STATUS_CODE'"
                                        " ORDER BY SORT1")});
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.append({q.fieldByName(QStringLiteral("LOOKUP_CODE")).value().toString(),
                    q.fieldByName(QStringLiteral("LOOKUP_NAME")).value().toString()});
    return out;
}

// Changes an existing row and never inserts one. The period must match PERIOD_NAME in full, unlike
// the year prefix in DataClosingSql.
void SaveMonthStatus(const QString& period, const QString& pubCode, const QString& status) {
    SqlRequest s(QStringLiteral("UPDATE DX_MON_CLOSING SET STATUS_CODE = :STATUS_CODE, MOD_EMP = :EMP_NO,"
                                " MOD_DATE = LOCALTIMESTAMP(0) WHERE PERIOD_NAME = :PERIOD_NAME AND PUB_CODE = :PUB_CODE"));
    s.bind(QStringLiteral("STATUS_CODE"), status)
        .bind(QStringLiteral("EMP_NO"), LoginUserId)
        .bind(QStringLiteral("PERIOD_NAME"), period)
        .bind(QStringLiteral("PUB_CODE"), pubCode);
    exec(s);
}

QString FinishMonth(const QString& period, const QString& pubCode) {
    return run(QStringLiteral("IO_CLOSE_FINISH"),
               {{QStringLiteral("I_DATE"), period}, {QStringLiteral("I_PUB_CODE"), pubCode}, {QStringLiteral("I_EMP_NO"), LoginUserId}},
               QStringLiteral("I_ERR_MSG"));
}

// Gives the last day before the start month: a start of 20240315 becomes 20240301 and then
// 20240229, so the opening balances belong to 202402.
QDate OpeningDate(const QString& pubCode, const QString& defaultStart) {
    // Names and values are joined by ^ and must stay in the same order. The SQL itself falls back
    // to defaultStart for a null or empty START_DATE.
    const QString start = DMF->GetSqlValueParams(
        QStringLiteral("SELECT COALESCE(NULLIF(START_DATE, ''), :DEFAULT_START) FROM DX_PUB_MST WHERE PUB_CODE = :PUB_CODE"),
        QStringLiteral("DEFAULT_START^PUB_CODE"), defaultStart + u'^' + pubCode, 2);
    QDate d = QDate::fromString(start, QStringLiteral("yyyyMMdd"));
    // Catches a START_DATE that is filled but is no real yyyyMMdd date; defaultStart must
    // therefore be a valid one.
    if (!d.isValid()) d = QDate::fromString(defaultStart, QStringLiteral("yyyyMMdd"));
    d = QDate(d.year(), d.month(), 1).addDays(-1);
    return d;
}

// The month is tested in the join, not in WHERE, so partners without a balance for it still
// appear, with JANGO 0. In WHERE the test would drop them.
SqlRequest OpeningSql(const QString& pubCode, const QString& month, const QString& custName) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.PUB_CODE, A.CUST_CODE, A.CUST_NAME, COALESCE(B.CURR_LEFT, 0) AS JANGO"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(QStringLiteral("  LEFT JOIN IO_CLOSE_CUST B ON B.PUB_CODE = A.PUB_CODE AND B.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("                            AND B.CLOS_MONT = :CLOS_MONT"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("CLOS_MONT"), month).bind(QStringLiteral("PUB_CODE"), pubCode);
    // A blank name adds neither the condition nor its parameter, keeping the text and the bound
    // values in step.
    if (!Trim(custName).isEmpty()) {
        sql.add(QStringLiteral("   AND A.CUST_NAME LIKE :CUST_NAME"));
        sql.bind(QStringLiteral("CUST_NAME"), u'%' + LikeEscape(Trim(custName)) + u'%');
    }
    return sql;
}

QList<ListColumn> OpeningColumns() {
    ListColumn code = col("CUST_CODE", QStringLiteral("코드"), Qt::AlignHCenter, 90);
    code.footerCount = QStringLiteral("[ ,0 ]");
    ListColumn jango = col("JANGO", QStringLiteral("잔 액"), Qt::AlignRight, 120, QStringLiteral(",#.;-,#."));
    // The balance is the one column the user can edit in this list.
    jango.editing = true;
    jango.footerSum = QStringLiteral(",0");
    return {code, col("CUST_NAME", QStringLiteral("거래처명"), Qt::AlignLeft, 240), jango};
}

// Writes all balances in one transaction, then closes the following month so that its ledger is
// worked out again, and returns that procedure's message.
QString SaveOpeningBalances(const QString& pubCode, const QString& month, const QList<Balance>& balances) {
    mw::Connection& db = DMF->Request1;
    // Pending work on the shared connection is discarded here, so a caller must commit its own
    // changes first.
    if (db.inTransaction()) db.rollBack();
    db.startTransaction();
    try {
        for (const Balance& b : balances) {
            SqlRequest del(QStringLiteral("SELECT DX_ROW_DELETE('IO_CLOSE_CUST', ARRAY['PUB_CODE', 'CLOS_MONT', 'CUST_CODE'],"
                                          " ARRAY[:PUB_CODE, :CLOS_MONT, :CUST_CODE]::VARCHAR[])"));
            // For a partner already stored, the balance and MOD_ fields are replaced while
            // CRE_DATE and CRE_EMP keep their first values. If a partner occurs twice in the list,
            // the later entry wins.
            SqlRequest up(QStringLiteral("INSERT INTO IO_CLOSE_CUST (PUB_CODE, CLOS_MONT, CUST_CODE, CURR_LEFT, CRE_DATE,"
                                         " CRE_EMP, MOD_DATE, MOD_EMP)"
                                         " VALUES (:PUB_CODE, :CLOS_MONT, :CUST_CODE, :CURR_LEFT, LOCALTIMESTAMP(0),"
                                         " :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"
                                         " ON CONFLICT (PUB_CODE, CLOS_MONT, CUST_CODE) DO UPDATE"
                                         " SET CURR_LEFT = EXCLUDED.CURR_LEFT, MOD_EMP = EXCLUDED.MOD_EMP,"
                                         " MOD_DATE = EXCLUDED.MOD_DATE"));
            // A zero balance removes the row instead of storing 0; OpeningSql still shows such a
            // partner as 0 through COALESCE.
            SqlRequest& s = b.amount == 0 ? del : up;
            s.bind(QStringLiteral("PUB_CODE"), pubCode)
                .bind(QStringLiteral("CLOS_MONT"), month)
                .bind(QStringLiteral("CUST_CODE"), b.custCode);
            // The delete text has no placeholders for these two, so they are bound for the insert
            // alone.
            if (b.amount != 0) s.bind(QStringLiteral("CURR_LEFT"), b.amount).bind(QStringLiteral("EMP_NO"), LoginUserId);
            mw::Query q(&db);
            q.setSql(s.lines);
            for (const auto& [name, v] : s.params)
                q.addParam(name, v);
            q.execSql();
        }
        // The commit comes before CloseLedger, so the balances stay saved even if that closing
        // fails.
        db.commit();
    } catch (...) {
        db.rollBack();
        // Passing the exception on tells the caller that nothing was saved and skips the closing
        // below.
        throw;
    }
    // A day is appended to make a date that can be stepped: 202412 becomes 20241201, then
    // 20250101, giving 202501.
    const QString next = QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"))
                             .addMonths(1)
                             .toString(QStringLiteral("yyyyMM"));
    return CloseLedger(next, pubCode);
}

} // namespace dx::closings
