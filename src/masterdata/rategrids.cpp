/*
 * Builds the SQL and picker requests for editing outbound rates and new-book quantities, and holds
 * the rules for checking and saving the edits. A grid query returns each value twice, once to edit
 * and once as read; ValuesDiffer compares such a pair, the upsert builders make one statement per
 * row, and WriteAll runs a list of statements in one transaction. Apart from WriteAll, the
 * functions only build requests or judge values, and none keeps state between calls.
 */
#include "masterdata/rategrids.h"

#include "core/caretlist.h"
#include "core/helpers.h"

#include <QLocale>
#include <stdexcept>

namespace dx::rategrids {

using pattern::FindRequest;
using mw::SqlRequest;

namespace {

// "%" + the text without blanks, in capitals + "%"; empty when there is no filter.
QString squeezedPattern(const QString& text) {
    return u'%' + StripUpper(Trim(text), QStringLiteral(" ")) + u'%';
}

// Packs one picker request. Names and values are '^'-separated lists matched by position, and
// count has to equal the number of entries in each.
FindRequest lookup(const QString& layout, const QString& caption, const QString& sql, const QString& returned,
                   const QString& names, const QString& values, int count) {
    FindRequest r;
    r.fcId = layout;
    r.caption = caption;
    r.sql = sql;
    r.returnFields = returned;
    r.mode = QStringLiteral("S");
    r.paramNames = names;
    r.paramValues = values;
    r.paramCount = count;
    return r;
}

// Stops a lookup with a blank publisher before its request is built. The message travels as UTF-8
// in what(), so whoever shows it must decode it as UTF-8.
void needPublisher(const QString& pubCode) {
    if (Trim(pubCode).isEmpty()) throw std::runtime_error(texts::choosePublisher.toStdString());
}

} // namespace

QList<pattern::ListColumn> RateColumns(const char* keyField, const char16_t* keyCaption, const char* nameField,
                              const char16_t* nameCaption) {
    pattern::ListColumn key{QString::fromLatin1(keyField), QString::fromUtf16(keyCaption), QStringLiteral("[ ,0 ]")};
    key.width = 120;
    key.alignment = Qt::AlignCenter;
    pattern::ListColumn name{QString::fromLatin1(nameField), QString::fromUtf16(nameCaption)};
    name.width = 280;
    pattern::ListColumn rate{QStringLiteral("OUT_RATE"), QStringLiteral("출고율")};
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    rate.displayFormat = QStringLiteral(",0.00");
    rate.editing = true;
    return {key, name, rate};
}

// Starts from the publisher's books in use and joins the partner's rates, so a book without a rate
// still gets a row, with 0. The partner test sits in the ON clause for that reason: in WHERE it
// would drop those books. The cast gives the bare partner parameter a type in the select list.
SqlRequest PartnerRatesSql(const QString& pubCode, const QString& custCode, const QString& bookName) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.PUB_CODE, A.GOOD_CODE, A.BAR_CODE, A.BOOK_NAME, CAST(:CUST_CODE AS varchar) AS CUST_CODE,"))
        .add(QStringLiteral("       COALESCE(B.OUT_RATE, 0) AS OUT_RATE, COALESCE(B.OUT_RATE, 0) AS OLD_RATE"))
        .add(QStringLiteral("  FROM DX_GOOD_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_SALE_RATE B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral("                          AND B.CUST_CODE = :CUST_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.USE_YN = 'Y'"));
    sql.bind(QStringLiteral("CUST_CODE"), custCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    // A blank filter adds no clause. Its pattern would be '%%', which still leaves out rows whose
    // title is null.
    if (!Trim(bookName).isEmpty()) {
        sql.add(QStringLiteral("   AND UPPER(REPLACE(A.BOOK_NAME, ' ', '')) LIKE :BOOK_NAME"));
        // 'war and peace' is bound as '%WARANDPEACE%' and finds the title 'War and Peace', since
        // the clause strips blanks and capitalises the column too.
        sql.bind(QStringLiteral("BOOK_NAME"), squeezedPattern(bookName));
    }
    return sql;
}

// The same join seen from the book: active partners of the publisher, with the book test in ON so
// that partners without a rate stay, with 0.
SqlRequest BookRatesSql(const QString& pubCode, const QString& goodCode, const QString& custName) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.PUB_CODE, A.CUST_CODE, A.CUST_NAME, CAST(:GOOD_CODE AS varchar) AS GOOD_CODE,"))
        .add(QStringLiteral("       COALESCE(B.OUT_RATE, 0) AS OUT_RATE, COALESCE(B.OUT_RATE, 0) AS OLD_RATE"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_SALE_RATE B ON B.PUB_CODE = A.PUB_CODE AND B.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("                          AND B.GOOD_CODE = :GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.ACTIVE_FLAG = 'Y'"));
    sql.bind(QStringLiteral("GOOD_CODE"), goodCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    if (!Trim(custName).isEmpty()) {
        // The stored name is compared as it is, the filter without blanks and in capitals.
        sql.add(QStringLiteral("   AND A.CUST_NAME LIKE :CUST_NAME"));
        sql.bind(QStringLiteral("CUST_NAME"), squeezedPattern(custName));
    }
    return sql;
}

// BASE has no COALESCE, unlike the rates, so a partner without a quantity for this class reads as
// null. ValuesDiffer tells that null from a typed 0, so entering 0 counts as a change.
SqlRequest NewBookQtySql(const QString& pubCode, const QString& newGub) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.CUST_CODE, A.CUST_NAME, B.BASE, B.BASE AS OLD_QTY"))
        .add(QStringLiteral("  FROM DX_CUST_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_NEWBOOK_TBL B ON B.PUB_CODE = A.PUB_CODE AND B.CUST_CODE = A.CUST_CODE"))
        .add(QStringLiteral("                            AND B.NEW_GUB = :NEW_GUB"))
        .add(QStringLiteral(" WHERE A.ACTIVE_FLAG = 'Y' AND A.NEW_YN = 'Y' AND A.PUB_CODE = :PUB_CODE"));
    sql.bind(QStringLiteral("NEW_GUB"), newGub).bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

// Writes one rate without asking first whether it exists. ON CONFLICT needs a unique index or
// constraint on publisher, partner and book, or the server refuses the statement. An update leaves
// the creation date and employee as they were. EMP_NO is bound once and fills both employee
// columns of a new row.
SqlRequest UpsertRateSql(const QString& pubCode, const QString& custCode, const QString& goodCode,
                         const QVariant& rate, const QString& empNo) {
    SqlRequest sql;
    sql.add(QStringLiteral("INSERT INTO DX_SALE_RATE AS A (PUB_CODE, CUST_CODE, GOOD_CODE, OUT_RATE, CRE_DATE, CRE_EMP,"))
        .add(QStringLiteral("                              MOD_DATE, MOD_EMP)"))
        .add(QStringLiteral("VALUES (:PUB_CODE, :CUST_CODE, :GOOD_CODE, CAST(:OUT_RATE AS numeric), LOCALTIMESTAMP(0),"))
        .add(QStringLiteral("        :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"))
        .add(QStringLiteral("ON CONFLICT (PUB_CODE, CUST_CODE, GOOD_CODE)"))
        .add(QStringLiteral("DO UPDATE SET OUT_RATE = EXCLUDED.OUT_RATE, MOD_EMP = EXCLUDED.MOD_EMP,"))
        .add(QStringLiteral("              MOD_DATE = LOCALTIMESTAMP(0)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("CUST_CODE"), custCode)
        .bind(QStringLiteral("GOOD_CODE"), goodCode)
        .bind(QStringLiteral("OUT_RATE"), rate)
        .bind(QStringLiteral("EMP_NO"), empNo);
    return sql;
}

// Works like the rate upsert, but the conflict key includes the new-book class, so a partner holds
// one quantity per class.
SqlRequest UpsertQtySql(const QString& pubCode, const QString& newGub, const QString& custCode,
                        const QVariant& base, const QString& empNo) {
    SqlRequest sql;
    sql.add(QStringLiteral("INSERT INTO DX_NEWBOOK_TBL AS A (PUB_CODE, NEW_GUB, CUST_CODE, BASE, CRE_DATE, CRE_EMP,"))
        .add(QStringLiteral("                                MOD_DATE, MOD_EMP)"))
        .add(QStringLiteral("VALUES (:PUB_CODE, :NEW_GUB, :CUST_CODE, CAST(:BASE AS numeric), LOCALTIMESTAMP(0),"))
        .add(QStringLiteral("        :EMP_NO, LOCALTIMESTAMP(0), :EMP_NO)"))
        .add(QStringLiteral("ON CONFLICT (PUB_CODE, NEW_GUB, CUST_CODE)"))
        .add(QStringLiteral("DO UPDATE SET BASE = EXCLUDED.BASE, MOD_EMP = EXCLUDED.MOD_EMP,"))
        .add(QStringLiteral("              MOD_DATE = LOCALTIMESTAMP(0)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("NEW_GUB"), newGub)
        .bind(QStringLiteral("CUST_CODE"), custCode)
        .bind(QStringLiteral("BASE"), base)
        .bind(QStringLiteral("EMP_NO"), empNo);
    return sql;
}

bool ValuesDiffer(const QVariant& value, const QVariant& asRead) {
    const bool noValue = value.isNull() || value.toString().trimmed().isEmpty();
    const bool noRead = asRead.isNull() || asRead.toString().trimmed().isEmpty();
    // With a blank on either side, the values differ only when the other side is not blank: null
    // against 0 is a change, null against spaces is not.
    if (noValue || noRead) return noValue != noRead;
    // Compared as numbers, so '70' typed over 70.00 is no change.
    return value.toDouble() != asRead.toDouble();
}

// Checks in two steps, each with its own message: a blank or non-digit answer gives digitsOnly, a
// number above max gives outOfRange. With max 100, '100' is accepted and '101' refused. 0 is a
// valid answer, so test whether value is set, not whether it is zero.
BulkAnswer ParseBulk(const QString& answer, double max, const QString& outOfRange) {
    const QString t = Trim(answer);
    if (t.isEmpty() || !IsDigits(t)) return {std::nullopt, texts::digitsOnly};
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || value < 0 || value > max) return {std::nullopt, outOfRange};
    return {value, {}};
}

// Runs the statements in list order; an empty list still opens and commits a transaction. A
// failure to start goes straight to the caller, while a failed commit is rolled back like a failed
// statement.
void WriteAll(const QList<SqlRequest>& statements) {
    pattern::Services& s = pattern::PatternServices();
    s.startTransaction();
    try {
        for (const SqlRequest& statement : statements)
            s.execSql(statement);
        s.commit();
    } catch (...) {
        try {
            s.rollBack();
        } catch (const std::exception&) {
            // The connection is gone; the server has dropped the transaction with it.
        }
        // Rethrows the failure that led to the rollback, even if the rollback threw a
        // std::exception of its own, so the caller sees the first cause.
        throw;
    }
}

// The copy runs inside the database function, so executing this SELECT does the work. Target and
// source are both plain strings: swapping them would copy the wrong way without a compile error.
SqlRequest CustCopySql(const QString& pubCode, const QString& target, const QString& source, const QString& empNo) {
    SqlRequest sql(QStringLiteral(
        "SELECT ERR_MSG FROM DX_SALE_RATE_CUST_COPY(:P_PUB_CODE, :P_CUST_CODE, :P_WON_CODE, :P_EMP_NO)"));
    sql.bind(QStringLiteral("P_PUB_CODE"), pubCode)
        .bind(QStringLiteral("P_CUST_CODE"), target)
        .bind(QStringLiteral("P_WON_CODE"), source)
        .bind(QStringLiteral("P_EMP_NO"), empNo);
    return sql;
}

SqlRequest GoodCopySql(const QString& pubCode, const QString& target, const QString& source, const QString& empNo) {
    SqlRequest sql(QStringLiteral(
        "SELECT ERR_MSG FROM DX_SALE_RATE_GOOD_COPY(:P_PUB_CODE, :P_GOOD_CODE, :P_WON_CODE, :P_EMP_NO)"));
    sql.bind(QStringLiteral("P_PUB_CODE"), pubCode)
        .bind(QStringLiteral("P_GOOD_CODE"), target)
        .bind(QStringLiteral("P_WON_CODE"), source)
        .bind(QStringLiteral("P_EMP_NO"), empNo);
    return sql;
}

// Throws on a blank publisher. The typed text is only trimmed, so its inner blanks count in the
// match; blank text finds every active partner that has a name.
FindRequest PartnerLookup(const QString& pubCode, const QString& typed) {
    needPublisher(pubCode);
    return lookup(QStringLiteral("CUST_VIEW"), QStringLiteral("거래처조회"),
                  QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                                 "  FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND ACTIVE_FLAG = 'Y'"
                                 "   AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')"),
                  QStringLiteral("CUST_CODE^CUST_NAME"), QStringLiteral("PUB_CODE^CUST_NAME"),
                  pubCode + u'^' + Trim(typed), 2);
}

// Does not test ACTIVE_FLAG, so the code of an inactive partner still yields its name although the
// lookup leaves that partner out.
SqlRequest PartnerNameSql(const QString& pubCode, const QString& code) {
    SqlRequest sql(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_CODE"), code);
    return sql;
}

SqlRequest PartnerCodeSql(const QString& pubCode, const QString& name) {
    SqlRequest sql(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CUST_NAME"), name);
    return sql;
}

// Throws on a blank publisher. The values follow the order of paramNames: group G1, publisher P01
// and 'war and peace' give 'G1^P01^WARANDPEACE'.
FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed) {
    needPublisher(pubCode);
    // Compared as the titles are: without blanks, in capitals.
    return lookup(QStringLiteral("GOOD_MST_VIEW"), QStringLiteral("도서조회"),
                  QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                                 " COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN"
                                 "  FROM DX_GOOD_MST_VIEW"
                                 " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
                                 "   AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')"),
                  QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^QTY_A"), QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME"),
                  grpCode + u'^' + pubCode + u'^' + StripUpper(Trim(typed), QStringLiteral(" ")), 3);
}

SqlRequest BookNameSql(const QString& pubCode, const QString& code) {
    SqlRequest sql(QStringLiteral("SELECT BOOK_NAME FROM DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND GOOD_CODE = :GOOD_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("GOOD_CODE"), code);
    return sql;
}

SqlRequest BookCodeSql(const QString& pubCode, const QString& name) {
    SqlRequest sql(QStringLiteral(
        "SELECT GOOD_CODE FROM DX_GOOD_MST_VIEW WHERE PUB_CODE = :PUB_CODE AND BOOK_NAME = :BOOK_NAME LIMIT 1"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("BOOK_NAME"), name);
    return sql;
}

// ORDER BY names the output column, so the classes are sorted by the trimmed code.
SqlRequest NewBookClassesSql(const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT TRIM(ETC_CODE) AS ETC_CODE, TRIM(ETC_NAME) AS ETC_NAME FROM DX_ETC_MST"
                                  " WHERE PUB_CODE = :PUB_CODE AND TYPE_CODE = 'NEW_BOOK' AND USE_YN = 'Y'"
                                  " ORDER BY ETC_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode);
    return sql;
}

} // namespace dx::rategrids
