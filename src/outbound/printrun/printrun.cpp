/*
 * Holds the window-free side of the statement print run: list queries, checks of typed input, slip
 * and line changes, and the run itself. The checks return a refusal text, empty when the action
 * may go on, and the writing functions do not call them, so a caller checks first and writes
 * afterwards. Statements go through the data module's one connection, which is what lets
 * RunStatements wrap helper calls in its transaction. Line changes share lineCall, which brings
 * back either an error text or the slip's new totals.
 */
#include "outbound/printrun/printrun.h"

#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "outbound/outboundtexts.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

#include <stdexcept>

namespace dx::outbound::printrun {

namespace {

// Throws when there is no data module, so callers never receive a null connection.
mw::Connection& conn() {
    if (!DMF) throw std::runtime_error("no data module");
    return DMF->Request1;
}

// Prepares the query without running it: the caller chooses open() for rows or execSql() for a
// change. Old parameters are cleared first, so none carries over from an earlier statement.
void load(mw::Query& q, const mw::SqlRequest& r) {
    q.close();
    q.setSql(r.lines);
    q.clearParams();
    for (const auto& p : r.params) q.addParam(p.first, p.second);
}

// Returns the first field of the first row, or an empty string when there is no row. It also runs
// the SELECTs that call server functions to change data, so a call is not necessarily a mere read.
QString value(const mw::SqlRequest& r) {
    mw::Query q(&conn());
    load(q, r);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

int exec(const mw::SqlRequest& r) {
    mw::Query q(&conn());
    load(q, r);
    return q.execSql();
}

// Adds a condition and its parameter together, or neither. Empty and "0" both mean no filter: a
// salType of "0" leaves SAL_TYPE unrestricted, while "1" adds the condition and binds it.
void setIf(mw::SqlRequest& sql, const QString& v, const QString& condition, const QString& name) {
    if (v.isEmpty() || v == u"0") return;
    sql.add(condition).bind(name, v);
}

// Runs a procedure whose input parameters the caller has already added. Totals are read only after
// success; on an error they keep the defaults of LineResult, so callers test ok() before using
// them.
LineResult lineCall(mw::StoredProc& p) {
    p.execProc();
    LineResult r;
    r.errMsg = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (r.ok()) {
        r.totQty = p.paramByName(QStringLiteral("R_TOT_QTY")).toDouble();
        r.totAmt = p.paramByName(QStringLiteral("R_TOT_AMT")).toDouble();
        r.totVat = p.paramByName(QStringLiteral("R_TOT_VAT")).toDouble();
    }
    return r;
}

} // namespace

mw::SqlRequest SlipListSql(const Criteria& c) {
    mw::SqlRequest sql;
    // Publisher and customer are inner joins, so a slip needs both to be listed. Each row starts
    // with CHK_YN "N", that is, unticked.
    sql.add(QStringLiteral("SELECT A.*, B.PUB_NAME, C.CUST_NAME, C.REGION, C.TEL_NUM1, C.COURSE_NO, B.TAX_REG_NUM,"))
        .add(QStringLiteral("       B.TEL_NUM1 AS PUB_TEL, B.FAX_NUM AS PUB_FAX, concat_ws(' ', B.ADDRESS1, B.ADDRESS2) AS ADDRESS,"))
        .add(QStringLiteral("       B.REP_NAME, 'N'::varchar AS CHK_YN, B.PRT_PUB_NAME, B.PRT_REG_NUM, B.PRT_REP_NAME, B.PRT_TEL,"))
        .add(QStringLiteral("       B.PRT_FAX, B.PRT_ADDRESS,"))
        .add(QStringLiteral("       substr(L1.LOOKUP_NAME, 1, 10) AS OUT_NAME,"))
        .add(QStringLiteral("       substr(L2.LOOKUP_NAME, 1, 10) AS ORD_NAME,"))
        .add(QStringLiteral("       substr(L3.LOOKUP_NAME, 1, 10) AS SAL_NAME,"))
        .add(QStringLiteral("       FN_HWAN_QTY(A.HEADER_ID) AS HWAN_QTY"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  JOIN DX_PUB_MST B ON A.PUB_CODE = B.PUB_CODE"))
        .add(QStringLiteral("  JOIN DX_CUST_MST C ON A.CUST_CODE = C.CUST_CODE AND A.PUB_CODE = C.PUB_CODE"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("OUT_TYPE"), QStringLiteral("A.OUT_TYPE")))
        .add(LookupJoin(QStringLiteral("L2"), QStringLiteral("ORD_TYPE"), QStringLiteral("A.ORD_TYPE")))
        .add(LookupJoin(QStringLiteral("L3"), QStringLiteral("SAL_TYPE"), QStringLiteral("A.SAL_TYPE")))
        .add(c.byInvDate ? QStringLiteral(" WHERE A.INV_DATE BETWEEN :F_DATE AND :T_DATE")
                         : QStringLiteral(" WHERE A.TRX_DATE BETWEEN :F_DATE AND :T_DATE"))
        .add(QStringLiteral("   AND A.CANCEL_YN = 'N' AND A.IN_GB = '1' AND A.COMP_YN = 'Y' AND B.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("F_DATE"), c.fromDate).bind(QStringLiteral("T_DATE"), c.toDate);
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    // From here on conditions are appended to the open WHERE clause, so each begins with AND; the
    // ORDER BY has to remain the last piece.
    setIf(sql, c.pubCode, QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"), QStringLiteral("PUB_CODE"));
    setIf(sql, c.custCode, QStringLiteral("   AND A.CUST_CODE = :CUST_CODE"), QStringLiteral("CUST_CODE"));
    setIf(sql, c.salType, QStringLiteral("   AND A.SAL_TYPE = :SAL_TYPE"), QStringLiteral("SAL_TYPE"));
    setIf(sql, c.ordType, QStringLiteral("   AND A.ORD_TYPE = :ORD_TYPE"), QStringLiteral("ORD_TYPE"));
    setIf(sql, c.endYn, QStringLiteral("   AND A.END_YN = :END_YN"), QStringLiteral("END_YN"));
    setIf(sql, c.outType, QStringLiteral("   AND A.OUT_TYPE = :OUT_TYPE"), QStringLiteral("OUT_TYPE"));
    setIf(sql, c.deliGubun, QStringLiteral("   AND A.DELI_GUBUN = :DELI_GUBUN"), QStringLiteral("DELI_GUBUN"));
    setIf(sql, c.storeGb, QStringLiteral("   AND B.STORE_GB = :STORE_GB"), QStringLiteral("STORE_GB"));
    if (!c.includePrinted) sql.add(QStringLiteral("   AND A.JIP_YN = 'N'"));
    // Slip numbers are compared as four-character text, so a typed 12 is padded to "0012" before
    // the comparison.
    if (!c.trxNum.trimmed().isEmpty())
        sql.add(QStringLiteral("   AND A.TRX_NUM = lpad(:TRX_NUM, 4, '0')")).bind(QStringLiteral("TRX_NUM"), c.trxNum.trimmed());
    // The subquery keeps a slip once however many of its lines hold the book; a plain join to the
    // lines would repeat it. It reuses the date parameters bound above.
    if (!c.goodCode.isEmpty())
        sql.add(QStringLiteral("   AND A.HEADER_ID IN (SELECT DISTINCT D.HEADER_ID FROM DX_TRX_DTL D"))
            .add(QStringLiteral("                        WHERE D.GOOD_CODE = :GOOD_CODE AND D.TRX_DATE BETWEEN :F_DATE AND :T_DATE"))
            .add(QStringLiteral("                          AND D.CANCEL_YN = 'N')"))
            .bind(QStringLiteral("GOOD_CODE"), c.goodCode);
    sql.add(QStringLiteral(" ORDER BY A.TRX_DATE, A.PUB_CODE, A.TRX_NUM"));
    return sql;
}

mw::SqlRequest SlipLinesSql(const QString& pubCode, const QString& trxDate, const QString& trxNum) {
    mw::SqlRequest sql;
    // CHK_NUM reads bundle size, full bundles, loose copies: 45 copies in bundles of 20 give
    // "20:2:5". Without a bundle size the CASE avoids dividing by zero and gives "0:0:45".
    // CHK_STQTY joins two quantities, 1200 and 30 becoming "1,200/30". The view is joined on price
    // as well, so a line matches the entry with its own price.
    sql.add(QStringLiteral("SELECT A.*, B.BAR_CODE, B.BOOK_NAME, B.RELE_LOC, G.KEEP_LOC, B.BUNCH_NUM, B.QTY_A, B.QTY_B, B.QTY_D,"))
        .add(QStringLiteral("       concat(COALESCE(B.BUNCH_NUM, 0), ':',"))
        .add(QStringLiteral("              CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN 0 ELSE trunc(A.QTY / B.BUNCH_NUM) END, ':',"))
        .add(QStringLiteral("              CASE WHEN COALESCE(B.BUNCH_NUM, 0) = 0 THEN A.QTY ELSE mod(A.QTY, B.BUNCH_NUM) END) AS CHK_NUM,"))
        .add(QStringLiteral("       to_char(COALESCE(B.QTY_A, 0), 'FM999,999') || '/' || to_char(COALESCE(B.QTY_B, 0), 'FM999,999') AS CHK_STQTY,"))
        .add(QStringLiteral("       ceil(A.QTY * FN_HWAN_CNT(G.CHANGE_NUM)) AS HQTY"))
        .add(QStringLiteral("  FROM DX_TRX_DTL A"))
        .add(QStringLiteral("  JOIN DX_GOOD_MST_VIEW B ON B.GOOD_CODE = A.GOOD_CODE AND B.PUB_CODE = A.PUB_CODE AND B.PRICE = A.PRICE"))
        .add(QStringLiteral("  LEFT JOIN DX_GOOD_MST G ON G.PUB_CODE = A.PUB_CODE AND G.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.TRX_DATE = :TRX_DATE AND A.PUB_CODE = :PUB_CODE AND A.TRX_NUM = :TRX_NUM AND A.CANCEL_YN = 'N'"))
        .add(QStringLiteral(" ORDER BY A.LINE_NUM"));
    sql.bind(QStringLiteral("TRX_DATE"), trxDate).bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("TRX_NUM"), trxNum);
    return sql;
}

// An unknown slip gives nullopt, which keeps it apart from a slip whose flags are empty. PRT_CNT
// counts as 0 when null.
std::optional<SlipStatus> ReadStatus(const QString& headerId) {
    mw::Query q(&conn());
    load(q, mw::SqlRequest(QStringLiteral("SELECT JIP_YN, END_YN, COMP_YN, COALESCE(PRT_CNT, 0), END_DATE, END_TIME "
                                          "FROM DX_TRX_HDR WHERE HEADER_ID = :H"))
                .bind(QStringLiteral("H"), headerId));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The fields are filled by position, so the SELECT list and the members of SlipStatus have to
    // stay in the same order.
    return SlipStatus{q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asFloat(),
                      q.field(4).asString(), q.field(5).asString()};
}

// The change is made by the server function; its err_msg comes back as the result. A call that
// returns no row also yields an empty string.
QString SetStatement(const QString& headerId, const QString& jipYn) {
    return value(mw::SqlRequest(QStringLiteral("SELECT err_msg FROM DX_TRX_HDR_JIP_SET(:H, :J)"))
                     .bind(QStringLiteral("H"), headerId)
                     .bind(QStringLiteral("J"), jipYn));
}

QString CancelInspection(const QString& headerId, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_HDR_END_CANCEL"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

QString DeliGubunFor(const QString& salType) {
    // "1", "2" and "C" give "1"; every other value, an empty one included, gives "2".
    return salType == u"1" || salType == u"C" || salType == u"2" ? QStringLiteral("1") : QStringLiteral("2");
}

// Both classes go in one UPDATE, so they change together or not at all. The second is not derived
// here: the caller passes it, for instance from DeliGubunFor.
void WriteClasses(const QString& headerId, const QString& salType, const QString& deliGubun) {
    exec(mw::SqlRequest(QStringLiteral("UPDATE DX_TRX_HDR SET SAL_TYPE = :S, DELI_GUBUN = :D WHERE HEADER_ID = :H"))
             .bind(QStringLiteral("S"), salType)
             .bind(QStringLiteral("D"), deliGubun)
             .bind(QStringLiteral("H"), headerId));
}

void WriteDeliGubun(const QString& headerId, const QString& deliGubun) {
    exec(mw::SqlRequest(QStringLiteral("UPDATE DX_TRX_HDR SET DELI_GUBUN = :D WHERE HEADER_ID = :H"))
             .bind(QStringLiteral("D"), deliGubun)
             .bind(QStringLiteral("H"), headerId));
}

// Missing and malformed dates get different texts. The value is trimmed for the check just as
// WriteInvDate trims it for storing, so what was checked is what is written.
QString InvDateRefusal(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QStringLiteral(" 배본일자를 입력하세요");
    if (!IsValidYmd(t)) return QStringLiteral(" 배본일자를 확인하세요");
    return {};
}

void WriteInvDate(const QString& headerId, const QString& invDate) {
    exec(mw::SqlRequest(QStringLiteral("UPDATE DX_TRX_HDR SET INV_DATE = :D WHERE HEADER_ID = :H"))
             .bind(QStringLiteral("D"), invDate.trimmed())
             .bind(QStringLiteral("H"), headerId));
}

// Prints slips one by one, each in its own transaction, so a failure costs that slip alone and the
// run goes on. Each slip ends up in printed, skipped or failed. Single differs from the other
// kinds: it leaves the queue alone and passes 1 as the print number.
RunResult RunStatements(RunKind kind, const QStringList& headerIds, const SlipPrinter& print, const RunHooks& hooks) {
    RunResult r;
    mw::Connection& c = conn();
    const bool queued = kind != RunKind::Single;
    if (queued) {
        try {
            value(mw::SqlRequest(QStringLiteral("SELECT DX_PRINT_QUEUE_RESET()")));
        } catch (const std::exception& e) {
            // A failed reset is kept for the caller but does not stop the printing.
            r.queueError = QString::fromUtf8(e.what());
        }
    }
    // Counts the slips handed to the printer, not positions in the list: if the second of three is
    // skipped, the numbers are 1 and 2. The number is taken before print runs, so a failed print
    // uses one up.
    int writeCnt = 0;
    for (int i = 0; i < headerIds.size(); ++i) {
        const QString& h = headerIds[i];
        try {
            // Started inside the try, so a failure here also counts against this slip only.
            c.startTransaction();
            mw::Query q(&c);
            load(q, mw::SqlRequest(QStringLiteral("SELECT jip_yn, end_yn, prt_cnt FROM DX_TRX_HDR_PRINT_LOCK(:H)"))
                        .bind(QStringLiteral("H"), h));
            q.open();
            // The flags are read afresh, since the caller's list may be older. A slip that no
            // longer exists is never due. All also requires it to be neither printed nor
            // inspected; for the other kinds it is enough that it exists.
            const bool due = !q.isEmpty() && (kind != RunKind::All || (q.field(0).asString() == u"N" &&
                                                                        q.field(1).asString() == u"N"));
            if (!due) {
                c.rollBack();
                ++r.skipped;
            } else {
                if (hooks.pause) hooks.pause(400);
                // Printing comes before the slip is recorded, so a print that throws leads to a
                // rollback and leaves the slip unrecorded.
                print(h, kind == RunKind::Single ? 1 : ++writeCnt);
                // value() uses the same connection as c, so this call belongs to the open
                // transaction and is undone with it. Q tells the server whether this is a queue
                // run.
                const QString n = value(mw::SqlRequest(QStringLiteral("SELECT DX_TRX_HDR_PRINTED(:H, :Q)"))
                                            .bind(QStringLiteral("H"), h)
                                            .bind(QStringLiteral("Q"), queued));
                // An empty answer is turned into an exception, so the slip takes the same rollback
                // path as any other failure.
                if (n.isEmpty()) throw std::runtime_error("slip gone");
                c.commit();
                // Added only after the commit, so the list holds no slip whose transaction was
                // rolled back.
                r.printed << h;
                if (hooks.pause) hooks.pause(100);
            }
        } catch (const std::exception&) {
            // The exception may come from startTransaction or after the transaction has ended, so
            // there may be nothing to roll back. An error in the rollback itself is swallowed to
            // let the next slip have its turn.
            if (c.inTransaction()) {
                try {
                    c.rollBack();
                } catch (const std::exception&) {
                }
            }
            ++r.failed;
        }
        // Called for skipped and failed slips as well, so progress reaches the full count at the
        // end.
        if (hooks.progress) hooks.progress(i + 1);
    }
    return r;
}

// Gives the first reason that applies, or an empty string. The first switch refuses unconfirmed
// slips for deletions, copies and rates, but not for the two book actions; the second looks at
// inspection and printing. Inspection is tested before printing, so a slip with both flags gets
// the inspection text.
QString LineActionRefusal(LineAction a, const SlipStatus& s) {
    const bool end = s.endYn == u"Y", jip = s.jipYn == u"Y";
    switch (a) {
    case LineAction::Delete:
    case LineAction::DeleteSlip:
    case LineAction::Copies:
    case LineAction::Rate:
    case LineAction::RateAll:
        if (s.compYn == u"N") return QStringLiteral(" 미확정된 전표입니다.. 처리할수 없습니다 ");
        break;
    default:
        break;
    }
    switch (a) {
    case LineAction::Delete:
    case LineAction::DeleteSlip:
        if (end) return QStringLiteral(" 검수완료된 전표입니다.. 삭제할수 없습니다 ");
        if (jip) return QStringLiteral(" 명세서 출력된 전표입니다.. 삭제할수 없습니다 ");
        break;
    case LineAction::Copies:
        if (end) return QStringLiteral(" 검수완료된 전표입니다.. 수정할수 없습니다 ");
        if (jip) return QStringLiteral(" 명세서 출력된 전표입니다.. 수정할수 없습니다 ");
        break;
    case LineAction::Rate:
    case LineAction::RateAll:
        // Rates follow a different rule from the other actions: only a slip printed but not yet
        // inspected is refused. Once inspected it passes again, and so does one that was never
        // printed.
        if (jip && !end) return outboundtexts::printedNotInspected;
        break;
    case LineAction::BookChange:
        if (end) return QStringLiteral(" 검수완료된 전표입니다.. 도서를 수정할수 없습니다 ");
        if (jip) return QStringLiteral(" 명세서 출력된 전표입니다.. 도서를 수정할수 없습니다 ");
        break;
    case LineAction::BookAdd:
        if (end) return QStringLiteral(" 검수완료된 전표입니다.. 도서를 추가할수 없습니다 ");
        if (jip) return QStringLiteral(" 명세서 출력된 전표입니다.. 도서를 추가할수 없습니다 ");
        break;
    }
    return {};
}

// Ends in one of three ways: cancelled, refused with a text, or a value. Empty input and the exact
// text "X" count as cancelling, so callers test that before looking at the value.
Typed ParseCopies(const QString& typed) {
    Typed t;
    const QString s = typed.trimmed();
    if (s.isEmpty() || typed == u"X") {
        t.cancelled = true;
        return t;
    }
    if (!IsDigits(s)) {
        t.refusal = commontexts::digitsOnlyRetype;
        return t;
    }
    bool ok = false;
    // A number too long for the type makes ok false and gets the same text as one of 10000 or
    // more. So 0 is refused, 1 to 9999 are accepted, and twenty digits are refused as too large.
    const qlonglong n = s.toLongLong(&ok);
    if (ok && n <= 0) {
        t.refusal = QStringLiteral(" 수정할 부수는 0 보다 커야됩니다.");
    } else if (!ok || n >= 10000) {
        t.refusal = QStringLiteral(" 10000 부 이상은 입력할수 없습니다.");
    } else {
        t.value = double(n);
    }
    return t;
}

// Ends in the same three ways as ParseCopies. Rates from 0 to 100 are accepted, both ends
// included, and decimals are allowed. When compareWith is given, a rate equal to it is refused as
// no change; without it that test is skipped.
Typed ParseRate(const QString& typed, std::optional<double> compareWith) {
    Typed t;
    const QString s = typed.trimmed();
    if (s.isEmpty() || typed == u"X") {
        t.cancelled = true;
        return t;
    }
    // The points are taken out for the digit check only, so "12.5" is tested as "125" but
    // converted as typed.
    if (!IsDigits(QString(s).remove(u'.'))) {
        t.refusal = commontexts::digitsOnlyRetype;
        return t;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Two points pass the digit check but are no number.
    if (!ok) {
        t.refusal = QStringLiteral(" '%1' is not a valid floating point value").arg(s);
    } else if (v < 0 || v > 100) {
        t.refusal = outboundtexts::checkNewRate;
    } else if (compareWith && qFuzzyCompare(1 + v, 1 + *compareWith)) {
        // qFuzzyCompare does not work when one side is 0, so 1 is added to both: 0 against 0 is
        // compared as 1 against 1.
        t.refusal = outboundtexts::sameRate;
    } else {
        t.value = v;
    }
    return t;
}

LineResult DeleteLine(const QString& headerId, const QString& lineNum, const QString& reason, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_DTL_DELETE_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), lineNum);
    p.addParam(QStringLiteral("P_COMMENTS"), reason);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    return lineCall(p);
}

// Returns only the error text, not a LineResult, so unlike the line changes it brings back no
// totals.
QString DeleteSlip(const QString& headerId, const QString& grpCode, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_HDR_DELETE_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

LineResult ChangeCopies(const QString& headerId, const QString& lineNum, int qty, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_DTL_UPDATE_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), lineNum);
    p.addParam(QStringLiteral("P_QTY"), qty);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    return lineCall(p);
}

LineResult ChangeRate(const QString& headerId, const QString& lineNum, double rate, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_DTL_RATE_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), lineNum);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.addParam(QStringLiteral("P_OUT_RATE"), rate);
    // This call changes by rate: the rate goes in P_OUT_RATE, while the price is sent as a fixed 0
    // and P_GUB as "R".
    p.addParam(QStringLiteral("P_OUT_PRICE"), 0);
    p.addParam(QStringLiteral("P_GUB"), QStringLiteral("R"));
    return lineCall(p);
}

// Takes no line number, as the call addresses the slip as a whole; the totals come back as for a
// single line.
LineResult ChangeRateAll(const QString& headerId, double rate, const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_DTL_RATE_ALL_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.addParam(QStringLiteral("P_OUT_RATE"), rate);
    return lineCall(p);
}

QString NextLineNum(const QString& lastLine) {
    // "0007" gives "0008", and an empty or non-numeric text counts as 0 and gives "0001". Four is
    // a minimum width, so "9999" gives "10000".
    return QStringLiteral("%1").arg(lastLine.trimmed().toInt() + 1, 4, 10, QLatin1Char('0'));
}

QString BookNameOf(const QString& grpCode, const QString& goodCode) {
    return value(mw::SqlRequest(QStringLiteral("SELECT G.BOOK_NAME FROM DX_GOOD_MST G JOIN DX_PUB_MST P ON P.PUB_CODE = G.PUB_CODE"
                                           " WHERE P.GRP_CODE = :GRP_CODE AND G.GOOD_CODE = :GOOD_CODE LIMIT 1"))
                     .bind(QStringLiteral("GRP_CODE"), grpCode)
                     .bind(QStringLiteral("GOOD_CODE"), goodCode));
}

// Several books can share a name; the ordering makes the lowest code the answer every time. No
// match gives an empty string.
QString BookCodeOf(const QString& grpCode, const QString& bookName) {
    return value(mw::SqlRequest(QStringLiteral("SELECT G.GOOD_CODE FROM DX_GOOD_MST G JOIN DX_PUB_MST P ON P.PUB_CODE = G.PUB_CODE"
                                           " WHERE P.GRP_CODE = :GRP_CODE AND G.BOOK_NAME = :BOOK_NAME ORDER BY G.GOOD_CODE LIMIT 1"))
                     .bind(QStringLiteral("GRP_CODE"), grpCode)
                     .bind(QStringLiteral("BOOK_NAME"), bookName));
}

// A group without a row gets two empty texts, so callers need no separate test for a missing one.
QPair<QString, QString> ReadSlipMessages(const QString& grpCode) {
    mw::Query q(&conn());
    load(q, mw::SqlRequest(QStringLiteral("SELECT COMMENTS, COMMENTS2 FROM SLIP_MSG WHERE GRP_CODE = :G"))
                .bind(QStringLiteral("G"), grpCode));
    q.open();
    if (q.isEmpty()) return {};
    return {q.field(0).asString(), q.field(1).asString()};
}

mw::SqlRequest BatchListSql(const BatchCriteria& c) {
    mw::SqlRequest sql;
    // The filtered slips are named L so that M_CNT is counted over exactly the rows listed; every
    // row carries the same figure. Comments are trimmed and blanks left out: "A", "A " and " "
    // count as 1. Both slip numbers are padded, so 3 to 12 becomes "0003" to "0012" and compares
    // correctly as text.
    sql.add(QStringLiteral("WITH L AS ("))
        .add(QStringLiteral("SELECT A.HEADER_ID, A.TRX_DATE, A.TRX_NUM, C.CUST_NAME, A.TOT_QTY, A.TOT_AMT, A.JIP_YN, A.END_YN, A.COMMENTS"))
        .add(QStringLiteral("  FROM DX_TRX_HDR A"))
        .add(QStringLiteral("  LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.TRX_DATE = :TRX_DATE"))
        .add(QStringLiteral("   AND A.TRX_NUM BETWEEN lpad(:FNUM, 4, '0') AND lpad(:TNUM, 4, '0')"))
        .add(QStringLiteral("   AND A.CANCEL_YN = 'N' AND A.COMP_YN = 'Y' AND A.IN_GB = '1' AND A.JIP_YN = 'N' AND A.END_YN = 'N')"))
        .add(QStringLiteral("SELECT L.*, (SELECT count(DISTINCT NULLIF(btrim(M.COMMENTS), '')) FROM L M) AS M_CNT"))
        .add(QStringLiteral("  FROM L ORDER BY L.TRX_DATE, L.TRX_NUM"));
    sql.bind(QStringLiteral("PUB_CODE"), c.pubCode).bind(QStringLiteral("TRX_DATE"), c.trxDate);
    sql.bind(QStringLiteral("FNUM"), c.fnum.trimmed()).bind(QStringLiteral("TNUM"), c.tnum.trimmed());
    return sql;
}

// Sends the same publisher, day and trimmed number range that BatchListSql uses, so list and
// action get the same bounds. An empty or non-numeric answer becomes 0.
int BatchInspect(const BatchCriteria& c, const QString& endDate, int box) {
    return value(mw::SqlRequest(QStringLiteral("SELECT DX_TRX_HDR_BATCH_END(:PUB_CODE, :TRX_DATE, :FNUM, :TNUM, :END_DATE, :BOX)"))
                     .bind(QStringLiteral("PUB_CODE"), c.pubCode)
                     .bind(QStringLiteral("TRX_DATE"), c.trxDate)
                     .bind(QStringLiteral("FNUM"), c.fnum.trimmed())
                     .bind(QStringLiteral("TNUM"), c.tnum.trimmed())
                     .bind(QStringLiteral("END_DATE"), endDate)
                     .bind(QStringLiteral("BOX"), box))
        .toInt();
}

} // namespace dx::outbound::printrun

namespace dx::outbound::printrun {

// Returns a text and the field it concerns: 0 for the lump count, 1 to 4 for the boxes. The lump
// count must be positive in every case; the boxes matter only for a parcel. With boxes 0, -1, 3, 0
// the total is 2, so the loop runs and points to field 2. An empty refusal means the input passes.
InspectRefusal CheckInspection(int lump, bool parcel, const int boxes[4]) {
    if (lump <= 0) return {outboundtexts::checkLump, 0};
    if (!parcel) return {};
    if (boxes[0] + boxes[1] + boxes[2] + boxes[3] == 0)
        return {outboundtexts::parcelNeedsBox, 3};
    for (int i = 0; i < 4; ++i)
        if (boxes[i] < 0) return {outboundtexts::noNegative, i + 1};
    return {};
}

QString RecordInspection(const QString& headerId, int lump, const int boxes[4], const QString& userId) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_HDR_CHECK"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_END_YN"), QStringLiteral("Y"));
    p.addParam(QStringLiteral("P_LUMP"), lump);
    // The array counts from 0 and the parameters from 1: boxes[0] goes to P_BOXNUM1 and boxes[3]
    // to P_BOXNUM4.
    for (int i = 0; i < 4; ++i) p.addParam(QStringLiteral("P_BOXNUM%1").arg(i + 1), boxes[i]);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.execProc();
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}

double RateOf(double outPrice, double price) {
    // Percent gets the list price first, so the arguments are passed in the reverse of this
    // function's own order.
    return Percent(price, outPrice);
}

// Returns the first refusal that applies. What concerns the slip itself comes first, then the
// user's input: a chosen book, a positive quantity and, only when replacing, a book other than the
// present one. Adding the book a line already holds is therefore allowed.
QString CheckBookChoice(const BookChoice& c) {
    if (c.pubCode == u"XXXXXX") return QStringLiteral(" 조건에 해당하는 데이타가 없습니다 ");
    if (c.selType == u"B") return QStringLiteral(" 반품재고 출고자료른 처리할수 없습니다 ");
    if (c.chosenBook.isEmpty()) return commontexts::chooseBook;
    if (c.qty <= 0) return QStringLiteral(" 부수를 확인하세요. ");
    if (c.replace && c.chosenBook == c.presentBook) return QStringLiteral(" 변경할 상품과 기존상품이 동일합니다");
    return {};
}

// Sends quantity, rate and prices as given, without working one out from another, so the caller
// has to bring them into agreement. These are four doubles in a row, and a swapped pair would
// still compile; job says whether the book is replaced or added.
LineResult SaveBook(const QString& headerId, const QString& lineNum, const QString& job, const QString& goodCode,
                    double qty, double rate, double outPrice, double price, const QString& userId,
                    const QString& grpCode) {
    mw::StoredProc p(&conn(), QStringLiteral("DX_TRX_DTL_BOOK_PRS"));
    p.addParam(QStringLiteral("P_HEADER_ID"), headerId);
    p.addParam(QStringLiteral("P_LINE_NUM"), lineNum);
    p.addParam(QStringLiteral("P_EMP_NO"), userId);
    p.addParam(QStringLiteral("P_JOB"), job);
    p.addParam(QStringLiteral("P_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_GOOD_CODE"), goodCode);
    p.addParam(QStringLiteral("P_QTY"), qty);
    p.addParam(QStringLiteral("P_OUT_RATE"), rate);
    p.addParam(QStringLiteral("P_OUT_PRICE"), outPrice);
    p.addParam(QStringLiteral("P_PRICE"), price);
    return lineCall(p);
}

} // namespace dx::outbound::printrun
