/*
 * Turns the text typed in a book search into a lookup's request fields and the SQL condition that
 * goes with them: the request carries the values, the returned condition only a placeholder for
 * the text.
 */
#include "bases/docscreen/booksearch.h"

#include "bases/pattern/patternservices.h"
#include "core/helpers.h"

namespace dx::docbase {

QString BookViewOf(const QString& inGb) {
    return inGb == u"1" ? QStringLiteral("DX_GOOD_MST_VIEW") : QStringLiteral("DX_GOOD_MST_OFFICE_V");
}

QString BookSearchCondition(pattern::FindRequest& f, const QString& alias, const QString& grpCode,
                            const QString& pubCode, const QString& text, bool barcode,
                            bool shortIsConversionCode) {
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    f.paramCount = 3;
    if (barcode) {
        f.mode = QStringLiteral("N");
        f.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BAR_CODE");
        f.paramValues = grpCode + u'^' + pubCode + u'^' + LikeEscape(text);
        // The placeholder stays :BAR_CODE whichever column is compared, because paramNames lists
        // it under that name: with the flag set, "12345" gives CONVERT_CODE LIKE concat(:BAR_CODE,
        // '%').
        const QString column = shortIsConversionCode && text.size() < 13 ? QStringLiteral("CONVERT_CODE")
                                                                         : QStringLiteral("BAR_CODE");
        return a + column + QStringLiteral(" LIKE concat(:BAR_CODE, '%')");
    }
    f.mode = QStringLiteral("S");
    f.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // The typed name must be reduced the same way as the column in the condition below, or nothing
    // would match: "the sea" is sent as "THESEA".
    f.paramValues = grpCode + u'^' + pubCode + u'^' + LikeEscape(StripUpper(text, QStringLiteral(" ")));
    return QStringLiteral("UPPER(REPLACE(%1BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')").arg(a);
}

} // namespace dx::docbase
