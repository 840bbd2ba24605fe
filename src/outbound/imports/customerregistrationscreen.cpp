/*
 * Builds the screen that turns a customer's registration file into outbound slips, leaving the
 * reading, the grid and the saving to a shared import pane. The constructor adds the publisher,
 * confirmation and slip date inputs to the pane's panel and gives the pane two callbacks that copy
 * those inputs into the read request and the save context. The slip date and the lock on the
 * publisher list wait until the screen is first shown.
 */
#include "outbound/imports/customerregistrationscreen.h"

#include "core/common.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/middleware/dxerror.h"
#include "platform/middleware/query.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace dx {

namespace imports {

std::vector<std::pair<QString, QString>> RegistrationPublishers(const QString& grpCode) {
    mw::Query q(&DMF->Request1);
    q.setSql(QStringLiteral(
        "SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE PRT_GUB = '2' AND GRP_CODE = :GRP_CODE"
        " ORDER BY PUB_CODE"));
    q.addParam(QStringLiteral("GRP_CODE"), grpCode);
    q.open();
    std::vector<std::pair<QString, QString>> out;
    // Fields are read by position, so the SELECT must keep the code first and the name second.
    for (q.first(); !q.eof(); q.next())
        out.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return out;
}

} // namespace imports

TPBP0250F::TPBP0250F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PBP0250F"));
    setWindowTitle(QStringLiteral("모리안 출고등록"));
    auto* root = new QVBoxLayout(this);
    pane = new imports::ImportPane(imports::Layout::Registration, QStringLiteral("주문파일"), this);
    root->addWidget(pane);
    btn_file = pane->btnFile;
    btn_save = pane->btnSave;
    btn_excel = pane->btnExcel;
    btn_close = pane->btnClose;
    btn_save->setObjectName(QStringLiteral("btn_save"));
    btn_save->setProperty("tag", 1);
    pane->askSave = imports::texts::askOutbound;

    pane->panel->addWidget(new QLabel(QStringLiteral("출판사"), this));
    cmb_pub_code = new QComboBox(this);
    cmb_pub_code->setObjectName(QStringLiteral("cmb_pub_code"));
    pane->panel->addWidget(cmb_pub_code);
    pane->panel->addWidget(new QLabel(QStringLiteral("확정구분"), this));
    cmb_comp_yn = new QComboBox(this);
    cmb_comp_yn->setObjectName(QStringLiteral("cmb_comp_yn"));
    // The first item added becomes the current one, so a run saves with "C" unless the user picks
    // the other entry, even though SaveContext itself defaults to "Y".
    cmb_comp_yn->addItem(QStringLiteral("미확정"), QStringLiteral("C"));
    cmb_comp_yn->addItem(QStringLiteral("확정"), QStringLiteral("Y"));
    pane->panel->addWidget(cmb_comp_yn);
    pane->panel->addWidget(new QLabel(QStringLiteral("출고일자"), this));
    dtm_fdate = new QDateEdit(this);
    dtm_fdate->setObjectName(QStringLiteral("dtm_fdate"));
    dtm_fdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm_fdate->setCalendarPopup(true);
    pane->panel->addWidget(dtm_fdate);
    pane->panel->addStretch();

    // A failed lookup is reported here and the screen still opens, but with reading and saving
    // disabled because there is no publisher list to choose from.
    try {
        for (const auto& [code, name] : imports::RegistrationPublishers(LoginGrpCode))
            cmb_pub_code->addItem(name, code);
    } catch (const mw::DxError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        btn_file->setEnabled(false);
        btn_save->setEnabled(false);
    }
    cmb_pub_code->setMaxVisibleItems(qMax(1, cmb_pub_code->count()));
    selectLoginPublisher(false);

    pane->prepareRead = [this](imports::ReadRequest& rq) {
        const QString pub = cmb_pub_code->currentData().toString();
        // With no item selected, currentData is invalid and converts to an empty string, so an
        // empty list ends here too.
        if (pub.isEmpty()) {
            ShowMsgBox(imports::texts::choosePublisher, MsgInformation);
            return false;
        }
        rq.pubCode = pub;
        return true;
    };
    pane->prepareSave = [this](imports::SaveContext& c) {
        // The save context takes the date without separators: 2024-03-05 on screen becomes
        // "20240305".
        c.slipDate = dtm_fdate->date().toString(QStringLiteral("yyyyMMdd"));
        c.compYn = cmb_comp_yn->currentData().toString();
        return true;
    };
    connect(btn_save, &QAction::triggered, this, Guard([this] { btn_saveClick(); }));
    connect(btn_close, &QAction::triggered, this, [this] { CloseScreen(this); });
}

// A user of one of the listed publishers works for that publisher only.
void TPBP0250F::selectLoginPublisher(bool lock) {
    // findData gives -1 for a login publisher outside the list; the first entry is then selected
    // and the list stays enabled even when lock is true.
    const int own = cmb_pub_code->findData(LoginPubCode);
    cmb_pub_code->setCurrentIndex(own >= 0 ? own : (cmb_pub_code->count() > 0 ? 0 : -1));
    if (lock) cmb_pub_code->setEnabled(own < 0);
}

void TPBP0250F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events recur, and repeating the setup would overwrite a date the user had chosen.
    if (shown_) return;
    shown_ = true;
    Guarded([this] {
        dtm_fdate->setDate(ServerDay());
        selectLoginPublisher(true);
    });
}

void TPBP0250F::btn_saveClick() {
    // Rows are cleared only after save returns true; otherwise they stay in the grid.
    if (pane->save()) pane->clearRows();
}

DX_REGISTER_SCREEN(TPBP0250F)

} // namespace dx
