/*
 * Lists trading partners and offers two extra actions on them from a context menu. The base list
 * screen drives searching, editing and deleting through the overrides, which take their SQL from
 * partners and their keys from the current row of qr_main01. N1Click writes one rate to the listed
 * partners whose rate is 0, in a single transaction, and then reloads the list. N2Click hands the
 * current partner to a server call and shows its answer. What a user sees and may do depends on
 * the login globals, above all LoginDistYn.
 */
#include "masterdata/partnerscreen.h"

#include "bases/pattern/patterntexts.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdialogs/partnerdialog.h"
#include "masterdialogs/partners.h"
#include "platform/grid/gridview.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace dx {

using namespace pattern;

TPAP0080F::TPAP0080F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0080F"));
    setWindowTitle(partners::texts::listCaption);
    // The search may run with no publisher chosen; BuildSearch passes the login's group code along
    // with the publisher code.
    options.searchNeedsPublisher = false;
    options.doubleClickEdits = true;
    options.deleteKey = true;
    options.escapeKey = true;
    // The archive copy and the delete stand or fall together.
    options.deleteInTransaction = true;

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(partners::texts::nameLabel, pnl_view));
    c->addWidget(edt_cust_name);
    c->addStretch();

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(partners::texts::menuBulkRate);
    N2 = PopupMenu1->addAction(partners::texts::menuRegister);
    connect(N1, &QAction::triggered, this, &TPAP0080F::N1Click);
    connect(N2, &QAction::triggered, this, &TPAP0080F::N2Click);
    // Without the custom policy the grid would not emit customContextMenuRequested and the menu
    // would not open. The position is mapped through the viewport.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(at)); });
}

void TPAP0080F::FormShowMember() {
    const bool staff = LoginDistYn == u"Y";
    // Staff who are not supervisors list every publisher of the group and add no partners.
    if (staff && LoginSupYn == u"N") pn_pub_name->setVisible(false);
    N2->setVisible(staff);
}

void TPAP0080F::BuildSearch(mw::SqlRequest& sql) {
    sql = partners::SearchSql(LoginGrpCode, v_pub_code(), edt_cust_name->text());
}

// The column set depends on the same LoginDistYn test that decides in FormShowMember whether N2 is
// shown.
QList<ListColumn> TPAP0080F::Columns() const {
    return partners::ListColumns(LoginDistYn == u"Y");
}

QStringList TPAP0080F::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("CUST_CODE")};
}

QString TPAP0080F::LocateField() const {
    return QStringLiteral("CUST_CODE");
}

TEditDialog* TPAP0080F::CreateDialog() {
    return new TPAP0081F(this);
}

QString TPAP0080F::DeleteTable() const {
    return partners::custTable;
}

// The guards are built for the current row's publisher and partner, the same pair that ArchiveCopy
// copies, so both steps concern one record.
QList<DeleteGuard> TPAP0080F::DeleteGuards() const {
    return partners::DeleteGuards(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                                  qr_main01().value(QStringLiteral("CUST_CODE")).toString());
}

void TPAP0080F::ArchiveCopy() {
    PatternServices().execSql(partners::ArchiveSql(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                                                   qr_main01().value(QStringLiteral("CUST_CODE")).toString(),
                                                   LoginUserId));
}

QWidget* TPAP0080F::FirstCriterion() const {
    return edt_cust_name;
}

void TPAP0080F::N1Click() {
    const QString answer =
        InputBoxEx(partners::texts::rateCaption, partners::texts::ratePrompt, QString(), QString());
    // An answer of X or a blank one ends the action silently, whereas text that ParseRate turns
    // down is answered with its refusal message.
    if (answer == u"X" || answer.trimmed().isEmpty()) return;
    const partners::RateAnswer parsed = partners::ParseRate(answer);
    if (!parsed.rate) {
        Inform(parsed.refusal);
        return;
    }
    if (!Ask(partners::texts::askBulkRate)) return;
    if (!qr_main01().isOpen()) return;
    // Every listed partner whose rate is 0, under its own publisher (the list may hold several).
    QList<QPair<QString, QString>> keys;
    // The keys are gathered in full before the first write, so the updates do not depend on the
    // dataset's position or on the order of the view.
    QAbstractItemModel* model = gridView()->model();
    // Reading a row's values means making it the current one, so the user's row is remembered here
    // and put back after the loop.
    const int keep = qr_main01().currentRow();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex shown = model->index(r, 0);
        QModelIndex source = shown;
        // The view may show the rows through one or more proxy models. The loop maps down to the
        // innermost model, because the dataset is addressed by that row: the first row on screen
        // may be row 7 of the dataset.
        while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
            source = proxy->mapToSource(source);
        qr_main01().setCurrentRow(source.row());
        const QVariant rate = qr_main01().value(QStringLiteral("OUT_RATE"));
        if (rate.isNull() || rate.toString().isEmpty() || rate.toDouble() != 0) continue;
        keys << qMakePair(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                          qr_main01().value(QStringLiteral("CUST_CODE")).toString());
    }
    if (keep >= 0) qr_main01().setCurrentRow(keep);
    WorkingPopup working = ServicesWorking();
    SaveErrYn = QStringLiteral("N");
    try {
        // One transaction covers all the partners: if the third update fails, the first two are
        // rolled back as well.
        PatternServices().startTransaction();
        try {
            for (const auto& [pub, cust] : keys)
                PatternServices().execSql(partners::SetRateSql(pub, cust, *parsed.rate));
            PatternServices().commit();
        } catch (...) {
            // A standard exception from the rollback is swallowed so that the rethrow below still
            // carries the error that stopped the updates.
            try {
                PatternServices().rollBack();
            } catch (const std::exception&) {
            }
            throw;
        }
    } catch (const std::exception&) {
        // The working popup is closed before the message box opens, here and on the other ways
        // out.
        working.close();
        SaveErrYn = QStringLiteral("Y");
        ShowMsgBox(partners::texts::saveFailed, 0, FailureText(std::current_exception()));
        return;
    }
    // The rates are committed by now, so a failure here concerns only the reload. It is reported
    // without setting SaveErrYn to Y.
    try {
        OpenList();
    } catch (...) {
        working.close();
        ReportFailure(std::current_exception());
        return;
    }
    working.close();
    Inform(partners::texts::saved);
}

void TPAP0080F::N2Click() {
    // Hiding the menu entry does not stop a direct call of this public method, so the staff test
    // is repeated here, together with the need for a current row.
    if (LoginDistYn != u"Y" || !HasCurrentKey()) return;
    if (!Ask(partners::texts::askRegister)) return;
    Guarded([&] {
        const QString answer = PatternServices().getSqlValue(
            partners::RegisterSql(qr_main01().value(QStringLiteral("PUB_CODE")).toString(),
                                  qr_main01().value(QStringLiteral("CUST_CODE")).toString(), LoginGrpCode,
                                  LoginUserId));
        // The server answers OK on success; other text is shown to the user as it came.
        Inform(answer == u"OK" ? partners::texts::registered : answer);
    });
}

DX_REGISTER_SCREEN(TPAP0080F)

} // namespace dx
