/*
 * Fills the partner code and name of an order dialog in two ways. PickPartner lets the user choose
 * a row in a lookup, while RecheckPartner settles a name that was typed or altered by querying
 * DX_CUST_MST through DMF. Both write straight into the caller's code and name, which belong
 * together.
 */
#include "outbound/intake/partnerpick.h"

#include "core/caretlist.h"
#include "core/dmf.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "dialogs/datafind.h"

namespace dx::orders {

QString NoOutboundText() {
    return texts::noOutbound + QStringLiteral("\n\n") + texts::askAdmin;
}

bool PickPartner(const QString& pubCode, const QString& typed, QString& code, QString& name) {
    const QString sql = QStringLiteral(
        "SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION FROM DX_CUST_MST"
        " WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    const QString answer =
        ShowFindDialog(QStringLiteral("CUST_VIEW"), sql, QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE"),
                       QStringLiteral("거래처조회"), QStringLiteral("S"), QStringLiteral("PUB_CODE^CUST_NAME"),
                       pubCode + u'^' + LikeEscape(Trim(typed)), 2);
    // No answer leaves the caller's code and name as they were, unlike the refusal below.
    if (answer.isEmpty()) return false;
    // Token 3 is CUST_STATUS, by the order of the return fields given to ShowFindDialog; changing
    // that list shifts the tokens read here and below.
    if (GetToken(answer, 3) == u"2") {
        ShowMsgBox(NoOutboundText(), MsgInformation);
        code.clear();
        name.clear();
        return false;
    }
    code = GetToken(answer, 1);
    name = GetToken(answer, 2);
    return true;
}

void RecheckPartner(const QString& pubCode, QString& code, QString& name) {
    const QString text = Trim(name);
    if (text.isEmpty() && code.isEmpty()) return;
    // The code is tried first, so where two partners share a name the one already chosen stays.
    if (!code.isEmpty()
        && DMF->GetSqlValueParams(QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE"
                                                 " AND CUST_CODE = :CUST_CODE"),
                                  QStringLiteral("PUB_CODE^CUST_CODE"), pubCode + u'^' + code, 2)
               == text)
        return;
    // A name shared by several partners gives the lowest code.
    code = text.isEmpty() ? QString()
                          : DMF->GetSqlValueParams(QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE PUB_CODE = :PUB_CODE"
                                                                  " AND CUST_NAME = :CUST_NAME ORDER BY CUST_CODE LIMIT 1"),
                                                   QStringLiteral("PUB_CODE^CUST_NAME"), pubCode + u'^' + text, 2);
    if (code.isEmpty()) name.clear();
}

} // namespace dx::orders
