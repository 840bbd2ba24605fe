#include "statistics/masterdetail.h"

#include "bases/pattern/patternservices.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/popups.h"
#include "dialogs/gridchoicedialog.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

namespace dx::statistics {

TMasterDetailScreen::TMasterDetailScreen(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    m_detail = pattern::PatternServices().newDataset();
    gr_main02 = new grid::Grid(this);
    gr_main02->setObjectName(QStringLiteral("gr_main02"));
    gr_main02DBTableView1 = gr_main02->view();
    gr_main02DBTableView1->setObjectName(QStringLiteral("gr_main02DBTableView1"));
    gr_main02DBTableView1->setModel(m_detail->model());
    gr_main02DBTableView1->setEditingAllowed(false);

    // The master on top (280 pixels at first), the detail under it.
    pnl_base = new QWidget(this);
    pnl_base->setObjectName(QStringLiteral("pnl_base"));
    auto* base = new QVBoxLayout(pnl_base);
    base->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, pnl_base);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    base->addWidget(Splitter1);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        const int at = box->indexOf(gridControl());
        box->removeWidget(gridControl());
        Splitter1->addWidget(gridControl());
        Splitter1->addWidget(gr_main02);
        Splitter1->setSizes({280, 400});
        box->insertWidget(at < 0 ? box->count() : at, pnl_base, 1);
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, Guard([this] { LoadDetail(); }));
    // The focus in the detail browses as in the master (mode 20).
    SetSecondGrid(gr_main02DBTableView1);
    // A new current row of the master, and a reopened master (its first row).
    connect(gridView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ArmDetailTimer(); });
    connect(qr_main01().model(), &QAbstractItemModel::modelReset, this, [this] { ArmDetailTimer(); });

    // These screens export without asking first: the grid choice is the question.
    disconnect(btn_excel, &QToolButton::clicked, this, nullptr);
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { Export(); }));
}

TMasterDetailScreen::~TMasterDetailScreen() {
    // A pending load never outlives the screen.
    Timer1->stop();
}

void TMasterDetailScreen::ArmDetailTimer() {
    if (!searched() || !qr_main01().isOpen() || qr_main01().state() != pattern::PatternDataset::State::Browse) return;
    if (m_immediate) {
        LoadDetail();
        return;
    }
    // QTimer::start restarts a running timer: a pending load keeps its moment.
    if (!Timer1->isActive()) Timer1->start();
}

void TMasterDetailScreen::ApplyDetailColumns() {
    if (m_detailColumnsApplied) return;
    m_detailColumnsApplied = true;
    QList<grid::GridColumn> columns;
    bool footer = false;
    for (const inquiry::InquiryColumn& c : DetailColumns()) {
        columns << c.column;
        footer = footer || !c.column.footer.isEmpty();
    }
    gr_main02DBTableView1->setColumns(columns);
    gr_main02DBTableView1->setFooterVisible(footer);
}

void TMasterDetailScreen::LoadDetail() {
    Timer1->stop();
    ++m_loads;
    ApplyDetailColumns();
    m_detail->close();
    if (CurrentRow() >= 0) m_detail->open(DetailSql());
    pattern::PatternServices().setEmptyGridLook(gr_main02DBTableView1, m_detail->recordCount() == 0);
}

void TMasterDetailScreen::Export() {
    TEXCELF dialog(this);
    QString choice;
    const int answer = dialog.prg_run(choice);
    if (answer == mrOk) {
        if (choice == u"1") {
            GridToExcel(gridView());
        } else if (choice == u"2") {
            GridToExcel(gr_main02DBTableView1);
        } else if (choice == u"3") {
            // A pending load of the current row runs first: the export starts on that row.
            if (Timer1->isActive()) LoadDetail();
            m_immediate = true;
            struct Restore {
                bool& flag;
                ~Restore() { flag = false; }
            } restore{m_immediate};
            TwoGridsToExcel(gridView(), gr_main02DBTableView1);
        }
    }
    activateWindow();
    setFocus();
}

} // namespace dx::statistics
