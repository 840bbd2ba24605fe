/*
 * Shows the logged-in user's print queue and lets ticked slips have their statement flag set or
 * cleared. A click in the tick column or a context menu action changes CHK_YN in the dataset;
 * SetFlag then collects the ticked rows, asks for confirmation, passes them to SetStatementFlag
 * and reloads the list. Handlers run through Guarded. ShowQueueFooters stands outside the class
 * because the history screen uses it too.
 */
#include "outbound/printrun/printqueuescreen.h"

#include "core/commontexts.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "outbound/printrun/printqueue.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>

namespace dx {

using namespace pattern;

namespace {
namespace text {
const QString caption = QStringLiteral("명세서출력 조회");
// Bound as a reference and not copied, so it does not depend on the other string being constructed
// before this file's statics.
const QString& none = commontexts::noneSelected;
const QString askSet = QStringLiteral(" 선택된 모든 전표를 명세서 처리하시겠습니까?");
const QString askClear = QStringLiteral(" 선택된 모든 전표의 명세서 처리를 취소하시겠습니까?");
const QString failed = QStringLiteral(" %1 건의 전표는 처리하지 못했습니다. ");
} // namespace text

} // namespace

// The count goes under the field the caller names, since the two screens begin with different
// columns; the sums sit under TOT_QTY and TOT_AMT in both.
void ShowQueueFooters(grid::GridView* view, const QString& countField) {
    const struct {
        QString field;
        grid::SummaryKind kind;
        QString format;
    } items[] = {{countField, grid::SummaryKind::Count, QStringLiteral("[ ,0 ]")},
                 {QStringLiteral("TOT_QTY"), grid::SummaryKind::Sum, QStringLiteral(",0")},
                 {QStringLiteral("TOT_AMT"), grid::SummaryKind::Sum, QStringLiteral(",0")}};
    for (const auto& item : items) {
        const int i = view->columnIndex(item.field);
        // A list without this column simply gets no footer for it.
        if (i < 0) continue;
        // The column is changed as a local copy, so the footer reaches the grid only through
        // setColumn.
        grid::GridColumn c = view->column(i);
        c.footer = {{item.kind, item.format, {}}};
        view->setColumn(i, c);
    }
}

TPBP0210F::TPBP0210F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PBP0210F"));
    setWindowTitle(text::caption);
    options.publisherCriterion = false;
    pnl_view->hide();
    for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_post, btn_cancel, btn_print, btn_all}) b->hide();

    // Makes one menu entry: the action belongs to the screen, is added to the grid and runs its
    // handler inside Guarded. The handler is moved into the connection, so it lives as long as the
    // connection does.
    auto action = [this](const char* name, const QString& caption, std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [run = std::move(run)] { Guarded(run); });
        grid()->addAction(a);
        return a;
    };
    mi_set = action("mi_set", QStringLiteral("명세서 처리"), [this] { SetFlag(QStringLiteral("Y")); });
    mi_clear = action("mi_clear", QStringLiteral("명세서 취소"), [this] { SetFlag(QStringLiteral("N")); });
    mi_all = action("mi_all", QStringLiteral("전체선택"), [this] { TickAll(true); });
    mi_none = action("mi_none", QStringLiteral("전체선택 취소"), [this] { TickAll(false); });
    // With this policy Qt builds the context menu from the grid's own actions, in the order they
    // were added above.
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // JIP_YN and END_YN are drawn as check boxes too, but a click toggles only CHK_YN; the
    // statement flag changes through the menu.
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        const int chk = gridView()->columnIndex(QStringLiteral("CHK_YN"));
        if (index.column() == chk) Guarded([this, index] { ToggleTick(index.row()); });
    });
}

void TPBP0210F::BuildSearch(mw::SqlRequest& sql) {
    // The queue is the logged-in user's own, so the search has no criteria and the criteria panel
    // stays hidden.
    sql = outbound::PrintQueueSql(LoginUserId);
}

QList<ListColumn> TPBP0210F::Columns() const {
    const auto centre = Qt::AlignHCenter;
    const auto right = Qt::AlignRight;
    const QString money = QStringLiteral(",0.;-,0.");
    QList<ListColumn> c;
    c << pattern::MakeListColumn("R_NO", QStringLiteral("출력순번"), 70, centre);
    c << pattern::MakeListColumn("CHK_YN", QStringLiteral("선택"), 45, centre);
    c.last().checkBox = true;
    c << pattern::MakeListColumn("TRX_DATE", QStringLiteral("출고일자"), 85, centre);
    c.last().editMask = QStringLiteral("9999-99-99");
    c << pattern::MakeListColumn("TRX_NUM", QStringLiteral("전표번호"), 65, centre);
    c << pattern::MakeListColumn("JIP_YN", QStringLiteral("명세서"), 50, centre);
    c.last().checkBox = true;
    c << pattern::MakeListColumn("END_YN", QStringLiteral("검수"), 45, centre);
    c.last().checkBox = true;
    c << pattern::MakeListColumn("PUB_NAME", QStringLiteral("출판사"), 140);
    c << pattern::MakeListColumn("CUST_NAME", QStringLiteral("거래처명"), 180);
    c << pattern::MakeListColumn("TOT_QTY", QStringLiteral("합계부수"), 80, right, money);
    c << pattern::MakeListColumn("TOT_AMT", QStringLiteral("합계금액"), 100, right, money);
    c << pattern::MakeListColumn("CRE_DATE", QStringLiteral("처리시간"), 140, centre);
    return c;
}

QStringList TPBP0210F::KeyFields() const {
    return {QStringLiteral("HEADER_ID")};
}

void TPBP0210F::FormShowMember() {
    ShowQueueFooters(gridView(), QStringLiteral("R_NO"));
    // With nothing to choose first, the list is loaded as soon as the screen is shown.
    btn_openClick();
}

void TPBP0210F::ToggleTick(int row) {
    PatternDataset& d = qr_main01();
    // Rows outside the dataset are ignored, so a click that no longer matches a record changes
    // nothing.
    if (row < 0 || row >= d.recordCount()) return;
    d.setCurrentRow(row);
    d.edit();
    // Anything other than "Y", an empty value included, becomes "Y".
    d.setValue(QStringLiteral("CHK_YN"), d.value(QStringLiteral("CHK_YN")).toString() == u"Y" ? QStringLiteral("N")
                                                                                              : QStringLiteral("Y"));
    d.post();
}

void TPBP0210F::TickAll(bool on) {
    PatternDataset& d = qr_main01();
    // The loop moves the current row, so the old position is kept and restored at the end. An
    // empty list may have no current row, hence the check for a negative value.
    const int at = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        d.edit();
        d.setValue(QStringLiteral("CHK_YN"), on ? QStringLiteral("Y") : QStringLiteral("N"));
        d.post();
    }
    if (at >= 0) d.setCurrentRow(at);
}

// Collects the ticked rows with JIP_YN as listed, because SetStatementFlag compares that value
// with the wanted flag to decide which slips need a statement. The user is asked only after at
// least one ticked row is found.
void TPBP0210F::SetFlag(const QString& flag) {
    PatternDataset& d = qr_main01();
    QList<outbound::QueuedSlip> ticked;
    for (int r = 0; r < d.recordCount(); ++r) {
        d.setCurrentRow(r);
        if (d.value(QStringLiteral("CHK_YN")).toString() == u"Y")
            ticked.append({d.value(QStringLiteral("HEADER_ID")).toString(), d.value(QStringLiteral("JIP_YN")).toString()});
    }
    if (ticked.isEmpty()) {
        ShowMsgBox(text::none, MsgInformation);
        return;
    }
    if (!Ask(flag == u"Y" ? text::askSet : text::askClear)) return;
    const outbound::FlagResult r = outbound::SetStatementFlag(ticked, flag, LoginUserId);
    // Reloading comes before the error message, so the list behind it already shows the flags as
    // stored. The query returns CHK_YN as "N", so the ticks are gone afterwards.
    btn_openClick();
    // Only failures are reported; skipped slips show in the reloaded list without a message.
    if (r.failed > 0) ShowMsgBox(text::failed.arg(r.failed), MsgError);
}

DX_REGISTER_SCREEN(TPBP0210F)

} // namespace dx
