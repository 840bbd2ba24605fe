/*
 * Builds the statements of the new-book distribution and runs its writes. The functions named for
 * their SQL only return a request with its parameters bound, which the list screens and dialogs
 * execute. SavePlan writes edited partner rows itself in one transaction, while AddBook and Post
 * leave the work to stored procedures and return their message. BookKey and ParseBookKey carry a
 * chosen book between dialog and screen. Dates travel as yyyyMMdd text throughout.
 */
#include "outbound/newbooks/newbooks.h"

#include "core/caretlist.h"
#include "core/helpers.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

namespace dx::newbook {

using pattern::FindRequest;
using mw::SqlRequest;

namespace {
// Year first and fixed width, so text in this form compares in date order, which BooksSql and
// PostingDateRefusal rely on.
QString ymd(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}
// Meaningful only after execProc; the callers on the screen take "OK" as success.
QString err(mw::StoredProc& p) {
    return p.paramByName(QStringLiteral("ERR_MSG")).toString();
}
// Compares as numbers, with null and empty text counting as the same blank. Blank against blank is
// equal, "5" against 5.0 is equal, but blank against 0 differs, so a 0 entered for a partner
// without a plan is saved as a row.
bool differ(const QVariant& a, const QVariant& b) {
    const bool ea = a.isNull() || a.toString().isEmpty();
    const bool eb = b.isNull() || b.toString().isEmpty();
    if (ea || eb) return ea != eb;
    return a.toDouble() != b.toDouble();
}
} // namespace

SqlRequest BooksSql(const QString& pubCode, const QDate& from, const QDate& to, const QString& conf) {
    SqlRequest sql(QStringLiteral("SELECT A.PUB_CODE, A.TRX_DATE, A.GOOD_CODE, B.BAR_CODE, B.BOOK_NAME, A.PRICE,"));
    // Adds up the partner rows of a book. MAX over CONF_YN gives "Y" as soon as one partner is
    // posted, since "Y" sorts after "N".
    sql.add(QStringLiteral("       SUM(A.QTY) AS TOT_QTY, MAX(A.ST_QTY) AS ST_QTY, MAX(A.CONF_YN) AS CONF_YN"))
        .add(QStringLiteral("  FROM NEWBOOK_DELIVERY_TBL A JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.TRX_DATE BETWEEN :FR_DATE AND :TO_DATE"))
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("FR_DATE"), ymd(from))
        .bind(QStringLiteral("TO_DATE"), ymd(to));
    // Applied before the grouping, so with a filter TOT_QTY sums just the posted or just the
    // unposted copies.
    if (conf == u"Y" || conf == u"N") sql.add(QStringLiteral("   AND A.CONF_YN = :CONF_YN")).bind(QStringLiteral("CONF_YN"), conf);
    sql.add(QStringLiteral(" GROUP BY A.PUB_CODE, A.TRX_DATE, A.GOOD_CODE, B.BAR_CODE, B.BOOK_NAME, A.PRICE"));
    return sql;
}

SqlRequest PartnersSql(const QString& pubCode, const QString& trxDate, const QString& goodCode, bool withCopiesOnly,
                       bool unpostedOnly) {
    // The left join has date and book in its ON part, so partners without a plan stay in the list,
    // with QTY null and the rate 0. QTY and OUT_RATE are read twice; the OLD_ copies stay unedited
    // for Changed to compare with.
    SqlRequest sql(QStringLiteral("SELECT C.PUB_CODE, C.CUST_CODE, C.CUST_NAME, :GOOD_CODE AS GOOD_CODE, N.PRICE,"));
    sql.add(QStringLiteral("       :TRX_DATE AS TRX_DATE, N.QTY, COALESCE(N.OUT_RATE, 0) AS OUT_RATE, N.QTY AS OLD_QTY,"))
        .add(QStringLiteral("       COALESCE(N.OUT_RATE, 0) AS OLD_RATE, COALESCE(N.CONF_YN, 'N') AS CONF_YN"))
        .add(QStringLiteral("  FROM DX_CUST_MST C"))
        .add(QStringLiteral("  LEFT JOIN NEWBOOK_DELIVERY_TBL N ON N.PUB_CODE = C.PUB_CODE AND N.CUST_CODE = C.CUST_CODE"))
        .add(QStringLiteral("       AND N.TRX_DATE = :TRX_DATE AND N.GOOD_CODE = :GOOD_CODE"))
        .add(QStringLiteral(" WHERE C.PUB_CODE = :PUB_CODE AND C.ACTIVE_FLAG = 'Y' AND C.NEW_YN = 'Y'"))
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("TRX_DATE"), trxDate)
        .bind(QStringLiteral("GOOD_CODE"), goodCode);
    if (withCopiesOnly) sql.add(QStringLiteral("   AND COALESCE(N.QTY, 0) > 0"));
    // A partner without a plan row counts as unposted, hence the COALESCE.
    if (unpostedOnly) sql.add(QStringLiteral("   AND COALESCE(N.CONF_YN, 'N') = 'N'"));
    return sql;
}

bool Changed(const PlanRow& row) {
    return differ(row.qty, row.oldQty) || differ(row.rate, row.oldRate);
}

// Writes the changed rows, all or none, and returns how many there were. Any failure rolls
// everything back and is thrown on to the caller.
int SavePlan(mw::Connection& db, const PlanBook& book, const QList<PlanRow>& rows, const QString& empNo) {
    // A transaction still open on the connection is discarded, so callers must not have pending
    // work of their own there.
    if (db.inTransaction()) db.rollBack();
    db.startTransaction();
    int written = 0;
    try {
        for (const PlanRow& r : rows) {
            if (!Changed(r)) continue;
            mw::Query q(&db);
            q.setSql(QStringList{
                QStringLiteral("INSERT INTO NEWBOOK_DELIVERY_TBL (PUB_CODE, TRX_DATE, GOOD_CODE, CUST_CODE, PRICE, QTY, OUT_RATE,"),
                QStringLiteral("       CONF_YN, CRE_DATE, CRE_EMP, MOD_DATE, MOD_EMP)"),
                QStringLiteral("VALUES (:PUB_CODE, :TRX_DATE, :GOOD_CODE, :CUST_CODE, :PRICE, :QTY, :OUT_RATE, 'N',"),
                QStringLiteral("        LOCALTIMESTAMP(0), :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"),
                QStringLiteral("ON CONFLICT (PUB_CODE, TRX_DATE, GOOD_CODE, CUST_CODE) DO UPDATE"),
                QStringLiteral("   SET QTY = EXCLUDED.QTY, OUT_RATE = EXCLUDED.OUT_RATE, MOD_EMP = EXCLUDED.MOD_EMP,"),
                QStringLiteral("       MOD_DATE = LOCALTIMESTAMP(0)"),
                // A row posted since it was read keeps what was posted.
                QStringLiteral(" WHERE NEWBOOK_DELIVERY_TBL.CONF_YN = 'N'")});
            q.addParam(QStringLiteral("PUB_CODE"), book.pubCode);
            q.addParam(QStringLiteral("TRX_DATE"), book.trxDate);
            q.addParam(QStringLiteral("GOOD_CODE"), book.goodCode);
            q.addParam(QStringLiteral("CUST_CODE"), r.custCode);
            // Takes effect for a new row only; the update branch leaves the stored PRICE alone.
            q.addParam(QStringLiteral("PRICE"), book.price.isNull() ? QVariant(0) : book.price);
            q.addParam(QStringLiteral("QTY"), r.qty.isNull() ? QVariant(0) : r.qty);
            q.addParam(QStringLiteral("OUT_RATE"), r.rate.isNull() ? QVariant(0) : r.rate);
            q.addParam(QStringLiteral("EMP_NO"), empNo);
            // The update's WHERE skips a posted row, which then counts as 0 rows written. If the
            // fourth of ten changed rows was posted meanwhile, the three written before it are
            // undone as well.
            if (q.execSql() != 1) throw std::runtime_error(texts::postedNoChange.toStdString());
            ++written;
        }
        db.commit();
    } catch (...) {
        db.rollBack();
        throw;
    }
    return written;
}

SqlRequest PostedCountSql(const PlanBook& book) {
    // One posted partner is enough for btn_deleteClick to refuse the whole book.
    SqlRequest sql(QStringLiteral("SELECT COUNT(*) FROM NEWBOOK_DELIVERY_TBL WHERE PUB_CODE = :PUB_CODE"
                                  " AND TRX_DATE = :TRX_DATE AND GOOD_CODE = :GOOD_CODE AND CONF_YN = 'Y'"));
    sql.bind(QStringLiteral("PUB_CODE"), book.pubCode)
        .bind(QStringLiteral("TRX_DATE"), book.trxDate)
        .bind(QStringLiteral("GOOD_CODE"), book.goodCode);
    return sql;
}

SqlRequest DeleteBookSql(const PlanBook& book) {
    // Columns and values pair up by position in the two arrays. CUST_CODE is not among them, so
    // the key stands for the book's whole plan on that date and not for one partner.
    SqlRequest sql(QStringLiteral("SELECT DX_ROW_DELETE('NEWBOOK_DELIVERY_TBL', ARRAY['PUB_CODE', 'TRX_DATE', 'GOOD_CODE'],"
                                  " ARRAY[:PUB_CODE, :TRX_DATE, :GOOD_CODE]::VARCHAR[])"));
    sql.bind(QStringLiteral("PUB_CODE"), book.pubCode)
        .bind(QStringLiteral("TRX_DATE"), book.trxDate)
        .bind(QStringLiteral("GOOD_CODE"), book.goodCode);
    return sql;
}

// Reads the parts in the order BookKey writes them. A missing or unreadable number becomes 0.
NewBook ParseBookKey(const QString& shareKey) {
    NewBook b;
    b.goodCode = GetToken(shareKey, 1);
    b.gub = GetToken(shareKey, 2);
    b.outRate = GetToken(shareKey, 3).toDouble();
    b.price = GetToken(shareKey, 4).toDouble();
    b.stQty = GetToken(shareKey, 5).toDouble();
    return b;
}

// A book B1 of class 0 at rate 60, price 12000 and stock 35 gives "B1^0^60^12000^35". The parts
// must not contain a caret themselves, or the later ones would shift.
QString BookKey(const NewBook& b) {
    return QStringList{b.goodCode, b.gub, QString::number(b.outRate), QString::number(b.price), QString::number(b.stQty)}
        .join(u'^');
}

QString AddBook(mw::Connection& db, const QString& pubCode, const QString& trxDate, const NewBook& book,
                const QString& empNo) {
    mw::StoredProc p(&db, QStringLiteral("NEWBOOK_DELIVERY_TBL_INS"));
    p.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
    p.addParam(QStringLiteral("P_TRX_DATE"), trxDate);
    p.addParam(QStringLiteral("P_GOOD_CODE"), book.goodCode);
    // An empty class falls back to "0", the code of the dialog's first entry.
    p.addParam(QStringLiteral("P_GUB"), book.gub.isEmpty() ? QStringLiteral("0") : book.gub);
    p.addParam(QStringLiteral("P_OUT_RATE"), book.outRate);
    p.addParam(QStringLiteral("P_PRICE"), book.price);
    p.addParam(QStringLiteral("P_ST_QTY"), book.stQty);
    p.addParam(QStringLiteral("P_EMP_NO"), empNo);
    p.execProc();
    return err(p);
}

QString Post(mw::Connection& db, const QString& grpCode, const QString& pubCode, const QDate& from, const QDate& to,
             const QString& postDate, const QString& empNo) {
    mw::StoredProc p(&db, QStringLiteral("NEWBOOK_DELIVERY_COMP"));
    p.addParam(QStringLiteral("I_GRP_CODE"), grpCode);
    p.addParam(QStringLiteral("P_PUB_CODE"), pubCode);
    p.addParam(QStringLiteral("P_FDATE"), ymd(from));
    p.addParam(QStringLiteral("P_TDATE"), ymd(to));
    // Already text when it arrives, so it is passed on without formatting, unlike the two range
    // dates.
    p.addParam(QStringLiteral("P_TRX_DATE"), postDate);
    p.addParam(QStringLiteral("I_EMP_NO"), empNo);
    p.execProc();
    return err(p);
}

// Accepts today and the five days after it, and returns an empty string for them. With today the
// 10th, the 9th is too early, the 10th to the 15th pass and the 16th is too late.
QString PostingDateRefusal(const QDate& date, const QDate& today) {
    if (ymd(date) < ymd(today)) return texts::pastDate;
    if (ymd(date) > ymd(today.addDays(5))) return texts::lateDate;
    return {};
}

FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("GOOD_MST_VIEW");
    r.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
                           " AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')");
    // TPBP0191F reads price and stock as tokens 3 and 4 of this list, so the order must stay.
    r.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^QTY_A");
    r.caption = QStringLiteral("도서조회");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // The typed text loses its spaces and is upper-cased to meet the title as the SQL folds it,
    // and is then escaped so that a typed % is searched for literally. The values follow the order
    // of paramNames.
    r.paramValues = grpCode + u'^' + pubCode + u'^' + LikeEscape(StripUpper(typed.trimmed(), QStringLiteral(" ")));
    r.paramCount = 3;
    return r;
}

SqlRequest ClassesSql(const QString& pubCode) {
    // Both columns are trimmed because the code becomes the combo's item data and ends up in
    // P_GUB.
    SqlRequest sql(QStringLiteral("SELECT TRIM(ETC_CODE) AS ETC_CODE, TRIM(ETC_NAME) AS ETC_NAME FROM DX_ETC_MST"
                                  " WHERE PUB_CODE = :PUB_CODE AND TYPE_CODE = 'NEW_BOOK' AND USE_YN = 'Y' ORDER BY ETC_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

SqlRequest BookPlannedSql(const QString& pubCode, const QString& trxDate, const QString& goodCode) {
    // Has no condition on CONF_YN, so posted rows count as well as planned ones.
    SqlRequest sql(QStringLiteral("SELECT COUNT(*) FROM NEWBOOK_DELIVERY_TBL WHERE PUB_CODE = :PUB_CODE"
                                  " AND TRX_DATE = :TRX_DATE AND GOOD_CODE = :GOOD_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("TRX_DATE"), trxDate).bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

// Accepts plain digits with an optional sign. "12000" gives 12000, while "", "12.5" and "1,000" do
// not parse as a whole number and give 0.
double WholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? double(v) : 0;
}

} // namespace dx::newbook
