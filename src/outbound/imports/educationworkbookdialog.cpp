/*
 * Sets up a dialog on the BelkoSheet layout with a fixed publisher name and a choice of two
 * partners, and leaves reading and saving to the pane of ImportDialog. Its own part is two hooks:
 * prepareRead puts the publisher code from the settings into the request, and prepareSave adds the
 * chosen partner's code and the rate worked out from it.
 */
#include "outbound/imports/educationworkbookdialog.h"

#include "core/popups.h"
#include "core/settings.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace dx {

TPBP0073F::TPBP0073F(QWidget* owner, const QString& heldPub)
    : ImportDialog(imports::Layout::BelkoSheet, QStringLiteral("엑셀파일"), owner, heldPub) {
    setObjectName(QStringLiteral("TPBP0073F"));
    setWindowTitle(QStringLiteral("벨코아이주문등록"));
    const Settings& s = AppSettings();
    pane->panel->addWidget(new QLabel(QStringLiteral("출판사"), this));
    edt_Pub_name = new QLineEdit(QStringLiteral("벨코아이"), this);
    edt_Pub_name->setObjectName(QStringLiteral("edt_Pub_name"));
    edt_Pub_name->setReadOnly(true);
    pane->panel->addWidget(edt_Pub_name);
    pane->panel->addWidget(new QLabel(QStringLiteral("거래처"), this));
    cmb_cust_code = new QComboBox(this);
    cmb_cust_code->setObjectName(QStringLiteral("cmb_cust_code"));
    cmb_cust_code->addItem(QStringLiteral("자사사이트고객"), s.belkoSiteCustCode);
    cmb_cust_code->addItem(QStringLiteral("개인택배"), s.belkoParcelCustCode);
    cmb_cust_code->setCurrentIndex(0);
    pane->panel->addWidget(cmb_cust_code);
    pane->panel->addStretch();
    pane->prepareRead = [this](imports::ReadRequest& rq) {
        // Looked up at each reading, not once when the dialog opens. With 12 in the settings, a
        // held publisher of 12 or an empty one passes and 15 is refused; an empty setting refuses
        // everybody.
        const QString pub = AppSettings().belkoPubCode;
        // A publisher's own user reads only its own publisher's workbook.
        if (pub.isEmpty() || (!this->heldPub().isEmpty() && this->heldPub() != pub)) {
            ShowMsgBox(imports::texts::noPublisher, MsgInformation);
            return false;
        }
        rq.pubCode = pub;
        return true;
    };
    pane->prepareSave = [this](imports::SaveContext& c) {
        // The partner code is the item data put in by the constructor; the visible text is just a
        // caption.
        c.custCode = cmb_cust_code->currentData().toString();
        c.rate = imports::BelkoRate(c.custCode, AppSettings().belkoSiteCustCode);
        return true;
    };
}

} // namespace dx
