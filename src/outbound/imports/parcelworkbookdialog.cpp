/*
 * Fills a publisher and a class selector and hooks two callbacks into the import pane that does
 * the reading and saving. The publisher list is loaded in the constructor, and created() must be
 * checked before the dialog is shown. prepareRead passes the chosen publisher to the read request.
 * prepareSave later looks up the partner of the publisher the pane holds and puts it, with the
 * chosen class, into the save context.
 */
#include "outbound/imports/parcelworkbookdialog.h"

#include "core/dbhelpers.h"
#include "core/guard.h"
#include "core/dmf.h"
#include "core/popups.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace dx {

namespace imports {

std::vector<std::pair<QString, QString>> ListedPublishers(const QString& grpCode, const QString& heldPub) {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral("SELECT DISTINCT A.PUB_CODE, B.PUB_NAME FROM EXCEL_ORDER_MST A"
                            " JOIN DX_PUB_MST B ON B.PUB_CODE = A.PUB_CODE"
                            " WHERE B.GRP_CODE = :GRP_CODE AND A.USE_YN = 'Y'"
                            " AND (:HELD::varchar IS NULL OR A.PUB_CODE = :HELD) ORDER BY A.PUB_CODE"));
    q.addParam(QStringLiteral("GRP_CODE"), grpCode);
    // An empty heldPub is bound as a null string, which makes the :HELD condition let every listed
    // publisher of the group through.
    q.addParam(QStringLiteral("HELD"), heldPub.isEmpty() ? QString() : heldPub);
    q.open();
    std::vector<std::pair<QString, QString>> out;
    for (q.first(); !q.eof(); q.next())
        out.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return out;
}

// When a publisher has several listed partners, the lowest CUST_CODE wins, so the choice is the
// same on each call.
QString ListedPartner(const QString& pubCode) {
    mw::Query q(&DMF->Request1);
    q.setSql(
        QStringLiteral("SELECT CUST_CODE FROM EXCEL_ORDER_MST WHERE PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
                       " ORDER BY CUST_CODE LIMIT 1"));
    q.addParam(QStringLiteral("PUB_CODE"), pubCode);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

} // namespace imports

TPBP0076F::TPBP0076F(QWidget* owner, const QString& heldPub)
    : ImportDialog(imports::Layout::ListedSheet, QStringLiteral("엑셀파일"), owner, heldPub) {
    setObjectName(QStringLiteral("TPBP0076F"));
    setWindowTitle(QStringLiteral("주문등록"));
    pane->panel->addWidget(new QLabel(QStringLiteral("출판사"), this));
    cmb_pub_code = new QComboBox(this);
    cmb_pub_code->setObjectName(QStringLiteral("cmb_pub_code"));
    pane->panel->addWidget(cmb_pub_code);
    pane->panel->addWidget(new QLabel(QStringLiteral("출고구분"), this));
    cmb_out_type = new QComboBox(this);
    cmb_out_type->setObjectName(QStringLiteral("cmb_out_type"));
    pane->panel->addWidget(cmb_out_type);
    pane->panel->addStretch();
    try {
        for (const auto& [code, name] : imports::ListedPublishers(LoginGrpCode, heldPub))
            cmb_pub_code->addItem(name, code);
    } catch (const mw::DxError&) {
        // Leaving here keeps created_ false and the pane callbacks unset.
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return;
    }
    // The drop-down opens tall enough for the whole list, with a floor of 1 for an empty one.
    cmb_pub_code->setMaxVisibleItems(qMax(1, cmb_pub_code->count()));
    cmb_pub_code->setCurrentIndex(cmb_pub_code->count() > 0 ? 0 : -1);
    FillLookupImageComboAll({}, QStringLiteral("OUT_TYPE"), cmb_out_type);
    // findData gives -1 when the class list has no 01, which leaves the combo without a selection.
    cmb_out_type->setCurrentIndex(cmb_out_type->findData(QStringLiteral("01")));
    created_ = true;

    // Returning false stops the read before a request without a publisher goes out.
    pane->prepareRead = [this](imports::ReadRequest& rq) {
        const QString pub = cmb_pub_code->currentData().toString();
        if (pub.isEmpty()) {
            ShowMsgBox(imports::texts::choosePublisher, MsgInformation);
            return false;
        }
        rq.pubCode = pub;
        return true;
    };
    // The partner follows the pane's v_pub_code and not the combo, whose selection may have
    // changed since.
    pane->prepareSave = [this](imports::SaveContext& c) {
        v_cust_code = imports::ListedPartner(pane->v_pub_code);
        c.custCode = v_cust_code;
        c.outType = cmb_out_type->currentData().toString();
        return true;
    };
}

} // namespace dx
