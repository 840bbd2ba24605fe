/*
 * Builds the publisher list: a name box and a warehouse combo feed BuildSearch, which asks
 * publishers::SearchSql for the rows of the login's group. PUB_CODE is both the key field and the
 * field a row is located by. New and edited rows go through the TPAP0071F dialog that CreateDialog
 * returns.
 */
#include "masterdata/publisherscreen.h"

#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/publisherdialog.h"
#include "masterdata/publishers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace pattern;

TPAP0070F::TPAP0070F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0070F"));
    setWindowTitle(publishers::texts::listCaption);
    options.publisherCriterion = false;
    options.doubleClickEdits = true;
    btn_del->setVisible(false);

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    cmb_store_gb = new QComboBox(pnl_view);
    cmb_store_gb->setObjectName(QStringLiteral("cmb_store_gb"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(publishers::texts::nameLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(new QLabel(publishers::texts::storeLabel, pnl_view));
    c->addWidget(cmb_store_gb);
    c->addStretch();
    if (DMF) FillLookupImageComboAll(publishers::texts::storeAll, QStringLiteral("STORE_GB"), cmb_store_gb);
    // Guarantees at least one entry when there is no data module or the fill added nothing.
    // BuildSearch takes index 0 as no filter, so the entry for all must stay first.
    if (cmb_store_gb->count() == 0) cmb_store_gb->addItem(publishers::texts::storeAll, QStringLiteral("0"));
    cmb_store_gb->setCurrentIndex(0);
}

void TPAP0070F::BuildSearch(mw::SqlRequest& sql) {
    // Replaces whatever the request held. Index 0 or no selection (-1) passes an empty class; from
    // index 1 on, the entry's stored code is passed, not its caption.
    sql = publishers::SearchSql(LoginGrpCode, edt_cust_name->text(),
                                cmb_store_gb->currentIndex() > 0 ? cmb_store_gb->currentData().toString()
                                                                 : QString());
}

QList<ListColumn> TPAP0070F::Columns() const {
    return publishers::ListColumns();
}

QStringList TPAP0070F::KeyFields() const {
    return {QStringLiteral("PUB_CODE")};
}

QString TPAP0070F::LocateField() const {
    return QStringLiteral("PUB_CODE");
}

TEditDialog* TPAP0070F::CreateDialog() {
    return new TPAP0071F(this);
}

QString TPAP0070F::InsertKey() const {
    return QStringLiteral("xxxxx");
}

QWidget* TPAP0070F::FirstCriterion() const {
    return edt_cust_name;
}

DX_REGISTER_SCREEN(TPAP0070F)

} // namespace dx
