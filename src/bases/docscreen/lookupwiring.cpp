/*
 * Gives a lookup field its search request and the two queries that turn a code into a name and a
 * name into a code. Wiring runs no query itself: the field keeps the lambdas, and each one reads
 * the login group or the publisher when it is called. The search lists only rows in use, while the
 * resolvers test just the key columns, so the name of a code no longer in use can still be read.
 */
#include "bases/docscreen/lookupwiring.h"

#include "bases/docscreen/doclogic.h"
#include "bases/pattern/lookupfield.h"
#include "core/helpers.h"
#include "core/session.h"

namespace dx::docbase {

using pattern::FindRequest;

void WirePublisherLookup(pattern::LookupField* field, std::function<void()> onCodeTyped,
                         std::function<void()> onOtherName) {
    field->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE");
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') ESCAPE '\\'"
                               " AND DIST_YN = 'N' AND USE_YN = 'Y'");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = QStringLiteral("출판사조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        // Values are joined by ^ in the order of paramNames, so a new parameter needs its name,
        // its value and paramCount changed together.
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    field->setResolvers(
        [onCodeTyped](const QString& code) {
            // Called before the query, so what depended on the old publisher is let go even if the
            // code has no name. The test is needed because the callback defaults to an empty
            // function, and calling one of those throws.
            if (onCodeTyped) onCodeTyped();
            mw::SqlRequest q(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return Value(q);
        },
        [onOtherName](const QString& name) {
            if (onOtherName) onOtherName();
            mw::SqlRequest q(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return Value(q);
        });
}

void WirePartnerLookup(pattern::LookupField* field, std::function<QString()> pubCode) {
    field->setLookup([pubCode](const QString& typed) {
        FindRequest r;
        r.fcId = QStringLiteral("CUST_VIEW");
        r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                               " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                               " AND UPPER(CUST_NAME) LIKE concat('%', :CUST_NAME, '%') ESCAPE '\\'");
        r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
        r.caption = QStringLiteral("거래처조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
        // Trimmed and upper-cased because the statement compares UPPER(CUST_NAME): a typed " abc "
        // is searched as ABC. pubCode is called without a test here and in the resolvers, so the
        // caller must pass a real function.
        r.paramValues = pubCode() + u'^' + LikeEscape(typed.trimmed().toUpper());
        r.paramCount = 2;
        return r;
    });
    field->setResolvers(
        [pubCode](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_CODE = :CUST_CODE"));
            q.bind(QStringLiteral("PUB_CODE"), pubCode()).bind(QStringLiteral("CUST_CODE"), code);
            return Value(q);
        },
        [pubCode](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE AND CUST_NAME = :CUST_NAME"));
            q.bind(QStringLiteral("PUB_CODE"), pubCode()).bind(QStringLiteral("CUST_NAME"), name);
            return Value(q);
        });
}

} // namespace dx::docbase
