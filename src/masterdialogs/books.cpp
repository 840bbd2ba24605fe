/*
 * Holds what the book list and the book dialog need apart from their widgets: SQL with named
 * parameters, list columns, lookup requests and save rules. Values from the user are bound, not
 * pasted into the SQL text, and search text passes through LikeEscape so that its own wildcards
 * lose their meaning. The dialog loads with LoadSql, turns SaveRules into check steps in their
 * order, asks BarcodeTakenSql about the bar code and draws a code for a new book with NewCodeSql.
 * ArchiveSql copies a row that must still exist, so it belongs before the delete.
 */
#include "masterdialogs/books.h"

#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/lookupjoin.h"
#include "masterdialogs/bookstexts.h"

namespace dx::books {

using pattern::DeleteGuard;
using pattern::FindRequest;
using pattern::ListColumn;
using mw::SqlRequest;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Text that is no number gives false and so passes the check: -5 gives true, while blank, 0 and
// 1,000 with its comma give false.
bool isNegative(const QString& number) {
    bool ok = false;
    const double v = Trim(number).toDouble(&ok);
    return ok && v < 0;
}

bool isZeroOrEmpty(const QString& number) {
    const QString t = Trim(number);
    return t.isEmpty() || t.toDouble() == 0;
}

} // namespace

// Takes the first character and the third to sixth, leaving out the second: AB1234 becomes A1234.
// A shorter code gives a shorter prefix, AB giving just A.
QString CodePrefix(const QString& pubCode) {
    return pubCode.left(1) + pubCode.mid(2, 4);
}

SqlRequest SearchSql(const Criteria& c) {
    SqlRequest sql;
    // The joins to DX_USER_NAMES and DX_PUB_MST are inner ones: a book whose MOD_EMP has no user
    // name, or whose publisher is outside the group, drops out of the list.
    sql.add(QStringLiteral("SELECT A.*, B.USER_NAME, C.PUB_NAME,"))
        .add(QStringLiteral("       SUBSTR(L1.LOOKUP_NAME, 1, 10) AS TYPE_NAME,"))
        .add(QStringLiteral("       SUBSTR(L2.LOOKUP_NAME, 1, 10) AS STATUS_NAME,"))
        .add(QStringLiteral(
            "       SUBSTR(FN_ETC_NAME(A.PUB_CODE, 'BOOK_CLASS', A.CLASS_CODE, '2'), 1, 20) AS CLASS_NAME,"))
        .add(QStringLiteral("       SUBSTR(FN_ETC_NAME(A.PUB_CODE, 'BOOK_SERIES', A.SERIES_CODE, '2'), 1, "
                            "20) AS SERIES_NAME"))
        .add(QStringLiteral("  FROM DX_GOOD_MST A"))
        .add(LookupJoin(QStringLiteral("L1"), QStringLiteral("GOOD_TYPE"), QStringLiteral("A.GOOD_TYPE")))
        .add(LookupJoin(QStringLiteral("L2"), QStringLiteral("GOOD_STATUS"), QStringLiteral("A.GOOD_STATUS")))
        .add(QStringLiteral("     , DX_USER_NAMES B, DX_PUB_MST C"))
        .add(QStringLiteral(" WHERE A.MOD_EMP = B.USER_ID"))
        .add(QStringLiteral("   AND A.PUB_CODE = C.PUB_CODE"))
        .add(QStringLiteral("   AND C.GRP_CODE = :GRP_CODE"));
    sql.bind(QStringLiteral("GRP_CODE"), c.grpCode);
    if (!Trim(c.pubCode).isEmpty()) {
        sql.add(QStringLiteral("  AND A.PUB_CODE = :PUB_CODE"));
        sql.bind(QStringLiteral("PUB_CODE"), c.pubCode);
    }
    if (!Trim(c.bookName).isEmpty()) {
        // Blanks and case are levelled on both sides, so ab c becomes %ABC% and finds a title
        // holding A Bc.
        sql.add(QStringLiteral("  AND UPPER(REPLACE(A.BOOK_NAME, ' ', '')) LIKE :BOOK_NAME"));
        // Escaping comes before the outer percent signs are added, or they would be escaped too
        // and match literally.
        sql.bind(QStringLiteral("BOOK_NAME"), u'%' + LikeEscape(StripUpper(c.bookName, QStringLiteral(" "))) + u'%');
    }
    if (!Trim(c.barCode).isEmpty()) {
        sql.add(QStringLiteral("  AND A.BAR_CODE LIKE :BAR_CODE"));
        sql.bind(QStringLiteral("BAR_CODE"), LikeEscape(c.barCode) + u'%');
    }
    return sql;
}

QList<ListColumn> ListColumns() {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The part before the semicolon formats positive numbers, the part after it negative ones;
    // whole shows no decimals, twoPlaces at most two.
    const QString whole = QStringLiteral(",0.;-,0.");
    const QString twoPlaces = QStringLiteral(",0.##.;-,0.##.");
    QList<ListColumn> cols;
    cols << pattern::MakeListColumn("BAR_CODE", s(u"바코드"), 110, centre);
    cols.last().footerCount = QStringLiteral(",0");
    cols << pattern::MakeListColumn("CONVERT_CODE", s(u"변환코드"), 90, left);
    cols << pattern::MakeListColumn("USE_YN", s(u"사용여부"), 60, centre);
    cols.last().checkBox = true;
    cols << pattern::MakeListColumn("BOOK_NAME", s(u" 도서명"), 240, left);
    cols.last().footerText = texts::footerDoubleClick;
    cols << pattern::MakeListColumn("STAMP_YN", s(u"인지"), 40, centre);
    cols.last().checkBox = true;
    cols << pattern::MakeListColumn("PUB_NAME", s(u"출판사"), 110, left);
    cols << pattern::MakeListColumn("PRICE", s(u"정가"), 70, right);
    cols.last().displayFormat = whole;
    cols << pattern::MakeListColumn("TYPE_NAME", s(u"도서구분"), 70, left);
    cols << pattern::MakeListColumn("STATUS_NAME", s(u"도서상태"), 70, left);
    cols << pattern::MakeListColumn("CLASS_NAME", s(u"도서분류"), 90, left);
    cols << pattern::MakeListColumn("SERIES_NAME", s(u"시리즈명"), 110, left);
    cols << pattern::MakeListColumn("AUTHOR", s(u"저자명"), 80, left);
    cols << pattern::MakeListColumn("WRITER", s(u"역자명"), 80, left);
    cols << pattern::MakeListColumn("PUBLISH_DATE", s(u"발행일자"), 80, centre);
    cols.last().editMask = QStringLiteral("9999-99-99");
    cols << pattern::MakeListColumn("CHANGE_NUM", s(u"환산수량"), 60, right);
    cols.last().displayFormat = whole;
    cols << pattern::MakeListColumn("BUNCH_NUM", s(u"속당부수"), 60, right);
    cols.last().displayFormat = whole;
    cols << pattern::MakeListColumn("TAX_YN", s(u"과세유무"), 60, centre);
    cols << pattern::MakeListColumn("SET_BARCODE", s(u"세트바코드"), 110, left);
    cols << pattern::MakeListColumn("RELE_LOC", s(u"출고랙"), 70, left);
    cols << pattern::MakeListColumn("KEEP_LOC", s(u"보관랙"), 70, left);
    for (const auto& [field, caption] : {std::pair{"BOOK_WIDTH", u"가로"},
                                         {"BOOK_LENGTH", u"세로"},
                                         {"BOOK_HEIGHT", u"높이"},
                                         {"BOOK_WEIGHT", u"중량"}}) {
        cols << pattern::MakeListColumn(field, s(caption), 60, right);
        cols.last().displayFormat = twoPlaces;
    }
    cols << pattern::MakeListColumn("COMMENTS", s(u"비고"), 150, left);
    cols << pattern::MakeListColumn("GOOD_CODE", s(u"상품코드"), 100, centre);
    cols << pattern::MakeListColumn("USER_NAME", s(u"처리사원"), 70, left);
    cols << pattern::MakeListColumn("MOD_DATE", s(u"처리일자"), 130, centre);
    return cols;
}

// Left joins keep a book without a class or series; with inner joins no row would come back for it
// and the dialog would have nothing to show.
SqlRequest LoadSql(const QString& pubCode, const QString& goodCode) {
    SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.ETC_NAME AS CLASS_NAME, C.ETC_NAME AS SERIES_NAME"))
        .add(QStringLiteral("  FROM DX_GOOD_MST A"))
        .add(QStringLiteral(
            "  LEFT JOIN DX_ETC_MST B ON B.PUB_CODE = A.PUB_CODE AND B.TYPE_CODE = 'BOOK_CLASS'"))
        .add(QStringLiteral("                        AND B.ETC_CODE = A.CLASS_CODE"))
        .add(QStringLiteral(
            "  LEFT JOIN DX_ETC_MST C ON C.PUB_CODE = A.PUB_CODE AND C.TYPE_CODE = 'BOOK_SERIES'"))
        .add(QStringLiteral("                        AND C.ETC_CODE = A.SERIES_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.GOOD_CODE = :GOOD_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

// The server function picks the code from the publisher and the prefix: publisher AB1234 is passed
// as AB1234 and A1234.
SqlRequest NewCodeSql(const QString& pubCode) {
    SqlRequest sql(QStringLiteral("SELECT FN_NEW_GOOD_CODE(:PUB_CODE, :CHK_CODE)"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode).bind(QStringLiteral("CHK_CODE"), CodePrefix(pubCode));
    return sql;
}

SqlRequest BarcodeTakenSql(const QString& barCode) {
    // The server looks at every publisher's books: the user's own rows would hide the others'.
    SqlRequest sql(QStringLiteral("SELECT CASE WHEN DX_BAR_CODE_TAKEN(:BAR_CODE) THEN 1 ELSE 0 END"));
    sql.bind(QStringLiteral("BAR_CODE"), Trim(barCode));
    return sql;
}

// Each guard pairs a count of rows using the book with the text for that use. Inbound rows are
// counted within the publisher, outbound and return rows by GOOD_CODE alone, whichever publisher
// they belong to.
QList<DeleteGuard> DeleteGuards(const QString& pubCode, const QString& goodCode) {
    SqlRequest inbound(QStringLiteral(
        "SELECT COUNT(*) FROM PO_RCV_TRX WHERE GOOD_CODE = :GOOD_CODE AND PUB_CODE = :PUB_CODE"));
    inbound.bind(QStringLiteral("GOOD_CODE"), goodCode).bind(QStringLiteral("PUB_CODE"), pubCode);
    SqlRequest outbound(QStringLiteral("SELECT COUNT(*) FROM DX_TRX_DTL WHERE GOOD_CODE = :GOOD_CODE"));
    outbound.bind(QStringLiteral("GOOD_CODE"), goodCode);
    SqlRequest returns(QStringLiteral("SELECT COUNT(*) FROM DX_RET_DTL WHERE GOOD_CODE = :GOOD_CODE"));
    returns.bind(QStringLiteral("GOOD_CODE"), goodCode);
    return {
        {inbound, texts::usedByInbound}, {outbound, texts::usedByOutbound}, {returns, texts::usedByReturns}};
}

SqlRequest ArchiveSql(const QString& pubCode, const QString& goodCode, const QString& empNo) {
    SqlRequest sql;
    // There is no column list, so DX_GOOD_MST_SAVE must hold a time, an employee and then the
    // columns of DX_GOOD_MST in the same order; a column added to one table has to be added to the
    // other. Once the book is deleted this copies nothing and raises no error.
    sql.add(QStringLiteral("INSERT INTO DX_GOOD_MST_SAVE"))
        .add(QStringLiteral("SELECT LOCALTIMESTAMP(0), :EMP_NO, A.*"))
        .add(QStringLiteral("  FROM DX_GOOD_MST A"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.GOOD_CODE = :GOOD_CODE"));
    sql.bind(QStringLiteral("EMP_NO"), empNo)
        .bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

SqlRequest EtcNameSql(const QString& pubCode, const QString& typeCode, const QString& etcCode) {
    SqlRequest sql(QStringLiteral("SELECT ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                  " AND TYPE_CODE = :TYPE_CODE AND ETC_CODE = :ETC_CODE"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("TYPE_CODE"), typeCode)
        .bind(QStringLiteral("ETC_CODE"), etcCode);
    return sql;
}

SqlRequest EtcCodeSql(const QString& pubCode, const QString& typeCode, const QString& etcName) {
    SqlRequest sql(QStringLiteral("SELECT ETC_CODE FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                  " AND TYPE_CODE = :TYPE_CODE AND ETC_NAME = :ETC_NAME"));
    sql.bind(QStringLiteral("PUB_CODE"), pubCode)
        .bind(QStringLiteral("TYPE_CODE"), typeCode)
        .bind(QStringLiteral("ETC_NAME"), etcName);
    return sql;
}

FindRequest EtcLookup(const QString& pubCode, const QString& typeCode, const QString& typed) {
    FindRequest r;
    // Any type other than bookSeries is treated as a class, in the layout and caption as well as
    // in the SQL.
    const bool series = typeCode == bookSeries;
    r.fcId = series ? texts::seriesLookupLayout : texts::classLookupLayout;
    r.caption = series ? texts::seriesLookupCaption : texts::classLookupCaption;
    // The type is fixed text from this unit, never typed by a user.
    r.sql = QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                           "  AND TYPE_CODE = '%1'"
                           "  AND ETC_NAME LIKE concat('%', :ETC_NAME, '%') ")
                .arg(series ? bookSeries : bookClass);
    r.returnFields = QStringLiteral("ETC_CODE^ETC_NAME");
    r.mode = QStringLiteral("S");
    // Names and values pair up by position, and paramCount has to agree with both: publisher P1
    // and the typed text poem give P1^poem. Blank text leaves an empty pattern between the percent
    // signs, which lists every named entry of the type.
    r.paramNames = QStringLiteral("PUB_CODE^ETC_NAME");
    r.paramValues = pubCode + u'^' + LikeEscape(Trim(typed));
    r.paramCount = 2;
    return r;
}

// Refusals stand before the question, so the user is not asked about a zero price when the save
// would be refused anyway. PRICE appears twice: -1 is refused, 0 or blank is asked about, and
// 15000 passes both. The list is built on the first call and then shared.
const QList<SaveRule>& SaveRules() {
    static const QList<SaveRule> rules = {
        {false, QStringLiteral("BAR_CODE"), texts::needBarCode,
         [](const BookValues& v) { return Trim(v.barCode).isEmpty(); }},
        {false, QStringLiteral("BOOK_NAME"), texts::needBookName,
         [](const BookValues& v) { return Trim(v.bookName).isEmpty(); }},
        {false, QStringLiteral("PRICE"), texts::checkPrice,
         [](const BookValues& v) { return isNegative(v.price); }},
        {false, QStringLiteral("BUNCH_NUM"), texts::checkBunchNum,
         [](const BookValues& v) { return isNegative(v.bunchNum); }},
        {false, QStringLiteral("PUBLISH_DATE"), texts::checkPublishDate,
         [](const BookValues& v) {
             // A blank date is allowed; only a filled one is tested.
             return !Trim(v.publishDate).isEmpty() && !IsValidYmd(Trim(v.publishDate));
         }},
        {true, QStringLiteral("PRICE"), texts::askZeroPrice,
         [](const BookValues& v) { return isZeroOrEmpty(v.price); }},
    };
    return rules;
}

// These match the editors PrepareEditors disables for a publisher's user on an edit: the bar code
// and five others. A column added here needs its editor disabled there too, or changes typed into
// it would be left out of the save.
const QStringList& StaffOnlyFields() {
    static const QStringList fields = {QStringLiteral("BAR_CODE"), QStringLiteral("CHANGE_NUM"),
                                       QStringLiteral("BILL_YN"),  QStringLiteral("BUNCH_NUM"),
                                       QStringLiteral("RELE_LOC"), QStringLiteral("KEEP_LOC")};
    return fields;
}

} // namespace dx::books
