/*
 * Runs a modal pick over the rows of DMF->qr_multi and boils the user's choice down to a short
 * result code. ShowMultiDialog opens the query, lets DecideMulti choose between a message, a
 * silent take and the dialog, and ends by having MultiResult read the code back out of the rows.
 * Cell edits reach the dataset through EditableDatasetModel, and a confirmation passes through
 * btn_postClick and CheckMultiJob. The outcome travels in the global MultiPicked, not in exec's
 * return value. x_JOB has to be set before Get_Column_multi, which derives footer_chk from it.
 */
#include "dialogs/datamulti.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/typednumber.h"
#include "dialogs/lookuptexts.h"
#include "platform/grid/grid.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/dxerror.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace dx {

namespace {

// The rows of qr_multi with the user's ticks and quantities written straight into the dataset:
// each change is posted at once, so the caller finds it there whatever ends the dialog.
class EditableDatasetModel : public mw::DatasetModel {
public:
    using mw::DatasetModel::DatasetModel;

    // Qt opens an editor only on cells that carry this flag, so it is added to whatever the base
    // model reports.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return mw::DatasetModel::flags(index) | Qt::ItemIsEditable;
    }

    // Writes one cell as a complete edit and post, leaving the dataset cursor on the edited row.
    // Failures come back as false because exceptions must not escape into Qt's event handling.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        mw::Dataset* d = dataset();
        if (role != Qt::EditRole || !d || !index.isValid() || index.row() >= d->recordCount()) return false;
        try {
            d->moveTo(index.row());
            d->edit();
            d->field(index.column()).setValue(value);
            d->post();
            return true;
        } catch (const std::exception&) {
            // A setValue or post that throws can leave the record in edit state; cancelling drops
            // the half-made change so that the next edit starts from Browse.
            if (d->state() != mw::DatasetState::Browse) d->cancel();
            return false;
        }
    }
};

// Falls back to a local TCommon, built on first use, so the constructor can style its grid even
// when CommonObj is null.
TCommon& gridStyler() {
    static TCommon fallback;
    return CommonObj ? *CommonObj : fallback;
}

// Turns a null DMF into a DxError. Data_Open_multi relies on this when it dereferences DMF after
// calling here.
mw::Query& multiRows() {
    if (!DMF) throw mw::DxError(QStringLiteral("no data module"));
    return DMF->qr_multi;
}

// Reads cells without moving the cursor.
struct RowReader {
    mw::Dataset& rows;

    const mw::Field& field(const char* name) const { return rows.fieldByName(QLatin1String(name)); }
    // Null and non-numeric cells count as 0, so a row whose SEL_QTY was never filled in reads as
    // not chosen.
    double number(int row, const char* name) const {
        const mw::Field& f = field(name);
        const QVariant& v = rows.valueAt(row, f.index());
        if (v.isNull()) return 0;
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0;
    }
    QString text(int row, const char* name) const {
        const mw::Field& f = field(name);
        return mw::valueToString(f.dataType(), rows.valueAt(row, f.index()));
    }
};

MultiCheck refuse(const QString& message, int row) {
    return MultiCheck{false, message, row};
}

} // namespace

// With "Y", 0 rows give the message and 1 row still opens the dialog; without it, 1 row is taken
// silently and 2 rows open the dialog. No rows without "Y" leaves all three flags false, and the
// caller ends with "X" and no message.
MultiDecision DecideMulti(int rows, const QString& alwaysShow) {
    MultiDecision d;
    const bool always = alwaysShow == u'Y';
    if (rows <= 0)
        d.noRowsMessage = always;
    else if (always || rows >= 2)
        d.showDialog = true;
    else
        d.takeSilently = true;
    return d;
}

// Returns at the first refusal, going row by row and, within a row, in the order the tests are
// written. That order decides which message the user sees when several rules are broken.
MultiCheck CheckMultiJob(const QString& job, mw::Dataset& rows, const QString& selQtyTotal) {
    const RowReader r{rows};
    const int n = rows.recordCount();
    // Rows with a zero or negative quantity are skipped by the row checks below.
    auto quantityRow = [&](int row) { return r.number(row, "SEL_QTY") > 0; };
    // A total that cannot be parsed is treated like zero, so it refuses rather than passes.
    auto totalIsZero = [&] {
        const std::optional<double> value = ParseTypedNumber(selQtyTotal);
        return !value || *value == 0;
    };

    if (job == QLatin1String("CLAS")) {
        for (int i = 0; i < n; ++i)
            if (r.text(i, "CHK_YN") == u'Y') return {};
        // Row -1 makes btn_postClick leave the cursor where it is, as no single row is to blame.
        return refuse(lookuptexts::nothingTicked, -1);
    }
    // Both jobs test the footer total, not the rows, so v_sel_qty must be current before this
    // runs. Only R goes on to the rates.
    if (job == u'N' || job == u'R') {
        if (totalIsZero()) return refuse(lookuptexts::enterQuantity, 0);
        if (job == u'R')
            for (int i = 0; i < n; ++i)
                if (quantityRow(i) && r.number(i, "SEL_RATE") > 100) return refuse(lookuptexts::checkRate, i);
        return {};
    }
    if (job == u'S' || job == u'B' || job == u'D') {
        bool any = false;
        for (int i = 0; i < n; ++i) {
            if (!quantityRow(i)) continue;
            any = true;
            // Taking the whole stock is allowed: 5 out of 5 passes, 6 out of 5 does not.
            const bool overStock = r.number(i, "SEL_QTY") > r.number(i, "QTY");
            if (job == u'S') {
                if (overStock) return refuse(lookuptexts::saleOverStock, i);
            } else if (job == u'B') {
                // The flags come before the stock test, so a row that is both terminated and over
                // stock reports the termination. Anything but exactly "0" refuses.
                if (r.text(i, "TERM_FLAG") != u'0') return refuse(lookuptexts::returnTerminated, i);
                if (r.text(i, "RETU_FLAG") != u'0') return refuse(lookuptexts::returnRefused, i);
                if (overStock) return refuse(lookuptexts::returnOverStock, i);
            } else {
                // The three flags matter only for rows marked "Y" here; other rows go straight to
                // the stock test.
                if (r.text(i, "PUCH_YN") == u'Y') {
                    if (r.text(i, "SELF_FLAG") != u'1') return refuse(lookuptexts::branchNotDirect, i);
                    if (r.text(i, "TERM_FLAG") != u'0') return refuse(lookuptexts::branchTerminated, i);
                    if (r.text(i, "RETU_FLAG") != u'0') return refuse(lookuptexts::branchRefused, i);
                }
                if (overStock) return refuse(lookuptexts::branchOverStock, i);
            }
        }
        // Reached when no row was refused, which is also the case when no row had a quantity at
        // all.
        if (!any) {
            const QString& none = job == u'S'   ? lookuptexts::saleNoQuantity
                                  : job == u'B' ? lookuptexts::returnNoQuantity
                                                : lookuptexts::branchNoQuantity;
            return refuse(none, 0);
        }
        return {};
    }
    // A job code not handled above is confirmed without any check.
    return {};
}

// The order of the early returns matters: the single-row case is settled before the walk, from the
// kind alone and without reading the row.
QString MultiResult(mw::Dataset& rows, const QString& selKind, const QString& alwaysShow, bool picked) {
    if (!picked) return QStringLiteral("X");
    const bool qty = selKind == QLatin1String("QTY");
    const bool chk = selKind == QLatin1String("CHK");
    const int n = rows.recordCount();
    if (alwaysShow != u'Y' && n == 1) return qty ? QStringLiteral("1") : QString();
    QString result;
    rows.first();
    // For this combination the presence of a row is enough for "2"; the quantities are not read
    // again.
    if (alwaysShow == u'Y' && qty) return rows.eof() ? result : QStringLiteral("2");
    // One matching row sets the code and later rows cannot clear it: quantities of empty, "0" and
    // "3" give "2", while empty and "0" alone give an empty result.
    for (; !rows.eof(); rows.next()) {
        if (chk && rows.fieldByName(QStringLiteral("CHK_YN")).asString() == u'Y')
            result = QStringLiteral("1");
        if (qty) {
            const QString q = rows.fieldByName(QStringLiteral("SEL_QTY")).asString();
            if (!q.isEmpty() && q != u'0') result = QStringLiteral("2");
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------

TfmDataMulti::TfmDataMulti(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dbColumn(DMF ? &DMF->Request1 : nullptr) {
    const LookupFrame frame = BuildLookupFrame(this, QStringLiteral("fmDataMulti"));
    ToolBar1 = frame.toolBar;
    btn_post = frame.post;
    btn_canc = frame.canc;
    gr_main01 = frame.grid;
    gr_main01view = frame.view;
    connect(btn_post, &QAction::triggered, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QAction::triggered, this, &TfmDataMulti::btn_cancClick);
    // The dialog owns the model, but the model works on the shared query, so edits outlive the
    // dialog. Without a data module multiRows throws here and construction fails.
    gr_main01view->setModel(new EditableDatasetModel(&multiRows(), this));
    gr_main01view->setSelectionBehavior(QAbstractItemView::SelectItems);
    gr_main01view->setSelectionMode(QAbstractItemView::SingleSelection);
    gridStyler().SetDefaultGridStyle(gr_main01);
    // Stays off until Get_Column_multi has laid out the columns, so earlier summary signals are
    // ignored.
    footer_chk = false;
    gr_main01view->setEditingAllowed(true);
    // A double-click confirms, so only keys and a click on the selected cell open an editor.
    gr_main01view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    connect(gr_main01view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) Guarded([this] { btn_postClick(); });
    });
    connect(gr_main01view, &grid::GridView::summariesChanged, this,
            &TfmDataMulti::gr_main01viewDataControllerSummaryAfterSummary);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(lookuptexts::tickAll);
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(lookuptexts::untickAll);
    N2->setObjectName(QStringLiteral("N2"));
    connect(N1, &QAction::triggered, this, &TfmDataMulti::N1Click);
    connect(N2, &QAction::triggered, this, &TfmDataMulti::N2Click);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    const int widths[3] = {120, 110, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        StatusBar->addWidget(StatusPanels[i]);
    }
    StatusPanels[2]->setText(lookuptexts::multiHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(gr_main01, 1);
    layout->addWidget(StatusBar);

    // A filter on the application sees keys before the grid or an open cell editor does, so Enter
    // and Escape can act on the dialog even in the middle of an edit.
    qApp->installEventFilter(this);
}

TfmDataMulti::~TfmDataMulti() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

void TfmDataMulti::AttachPopupMenu() {
    // A second connection would pop the menu up twice for one click.
    if (m_menuAttached) return;
    m_menuAttached = true;
    gr_main01view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scroll areas report this position in viewport coordinates, hence the mapping through the
    // viewport.
    connect(gr_main01view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(gr_main01view->viewport()->mapToGlobal(pos)); });
}

void TfmDataMulti::Get_Column_multi(const QString& aID) {
    ReadFindColumns(dbColumn, aID);
    const LookupLayout layout = BuildLookupLayout(dbColumn, LookupKind::Multi);
    ApplyLookupLayout(layout, gr_main01view, multiRows());
    resize(layout.width + 60, height());
    // CLAS is checked by ticks, so it needs no quantity total.
    footer_chk = x_JOB != QLatin1String("CLAS");
    // Reads the total once now, since signals sent while footer_chk was false were dropped.
    gr_main01viewDataControllerSummaryAfterSummary();
}

bool TfmDataMulti::Data_Open_multi(const QString& aSQL, const LookupParams& params) {
    mw::Query& rows = multiRows();
    OpenLookupQuery(rows, aSQL, params);
    StatusPanels[0]->setText(LookupCountText(rows.recordCount()));
    DMF->SetEmptyGridLook(rows, gr_main01view);
    return !rows.isEmpty();
}

// Leaves v_sel_qty as it was when there is no SEL_QTY column or no footer text. It starts out
// empty, which CheckMultiJob counts as zero.
void TfmDataMulti::gr_main01viewDataControllerSummaryAfterSummary() {
    if (!footer_chk) return;
    const int column = gr_main01view->columnIndex(QStringLiteral("SEL_QTY"));
    if (column < 0) return;
    const std::optional<QString> text = gr_main01view->footerText(column, 0);
    if (!text) return;
    v_sel_qty = *text;
}

// Brings a value still being typed into the dataset. The commit must come before the close,
// because closing the editor discards its content.
void TfmDataMulti::postEditor() {
    const QModelIndex current = gr_main01view->currentIndex();
    if (QWidget* editor = current.isValid() ? gr_main01view->indexWidget(current) : nullptr) {
        emit gr_main01view->itemDelegate()->commitData(editor);
        emit gr_main01view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    mw::Query& rows = multiRows();
    // The model posts its own edits, so this catches a change left pending by other means.
    if (rows.state() != mw::DatasetState::Browse) rows.post();
}

// The steps build on each other: the open edit is posted, the total is reread, and only then are
// the rows checked. A refusal or a DxError returns early and keeps the dialog open for correction.
void TfmDataMulti::btn_postClick() {
    try {
        postEditor();
        // The footer is recalculated lazily; read the total as it stands after the post.
        gr_main01viewDataControllerSummaryAfterSummary();
        const MultiCheck check = CheckMultiJob(x_JOB, multiRows(), v_sel_qty);
        if (!check.passed) {
            ShowMsgBox(check.message, MsgInformation);
            if (check.focusRow >= 0) {
                multiRows().moveTo(check.focusRow);
                FocusDatasetRow(gr_main01view, check.focusRow);
            }
            gr_main01view->setFocus();
            return;
        }
    } catch (const mw::DxError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
        return;
    }
    MultiPicked = true;
    done(QDialog::Accepted);
}

void TfmDataMulti::btn_cancClick() {
    MultiPicked = false;
    done(QDialog::Rejected);
}

// QDialog's own close and Escape handling ends up here, so those exits clear MultiPicked too.
// btn_cancClick calls done, not reject, so there is no recursion.
void TfmDataMulti::reject() {
    btn_cancClick();
}

void TfmDataMulti::setAllTicks(const QString& value) {
    mw::Query& rows = multiRows();
    if (!rows.isOpen() || !rows.findField(QStringLiteral("CHK_YN"))) return;
    // Saves the open cell first, because the loop below moves the cursor off its row.
    postEditor();
    const int remembered = qMax(0, DatasetRowOfFocus(gr_main01view));
    // Holds back repainting while the loop edits and posts row after row.
    gr_main01view->setUpdatesEnabled(false);
    mw::Field& tick = rows.fieldByName(QStringLiteral("CHK_YN"));
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        tick.setValue(value);
        rows.post();
    }
    // The loop leaves the cursor past the last row, so it is put back on the remembered one,
    // capped at the end: remembered row 4 of what are now 3 rows becomes row 2.
    if (!rows.isEmpty()) rows.moveTo(qMin(remembered, rows.recordCount() - 1));
    gr_main01view->setUpdatesEnabled(true);
    FocusDatasetRow(gr_main01view, rows.currentRow());
}

void TfmDataMulti::N1Click() {
    setAllTicks(QStringLiteral("Y"));
}

void TfmDataMulti::N2Click() {
    setAllTicks(QStringLiteral("N"));
}

void TfmDataMulti::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done on show, when Get_Column_multi has already set the width. A 600 by 400 dialog on a 1920
    // by 1040 area at the origin lands at (660, 320).
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    gr_main01view->setFocus();
    if (DatasetRowOfFocus(gr_main01view) < 0 && !multiRows().isEmpty()) FocusDatasetRow(gr_main01view, 0);
}

// Returning true swallows the key, so neither the cell editor nor QDialog handles it a second
// time. Enter during an edit still keeps the typed value, as btn_postClick commits it first.
bool TfmDataMulti::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible() || !IsFormKey(this, watched)) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn_postClick();
        return true;
    case Qt::Key_Escape:
        btn_cancClick();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------

QString ShowMultiDialog(const QString& fcId, const QString& sql, const QString& caption,
                        const QString& selKind, const QString& alwaysShow, const QString& job,
                        const LookupParams& params) {
    auto dialog = std::make_unique<TfmDataMulti>();
    fmDataMulti = dialog.get();
    // Clears the global on every way out, exceptions included. Being declared after dialog, it is
    // destroyed first, so fmDataMulti never points at a deleted dialog.
    struct Forget {
        ~Forget() { fmDataMulti = nullptr; }
    } forget;

    dialog->x_JOB = job;
    dialog->setWindowTitle(caption);
    dialog->StatusPanels[1]->setText(fcId);
    if (selKind == QLatin1String("CHK")) dialog->AttachPopupMenu();

    dialog->Data_Open_multi(sql, params);
    mw::Query& rows = multiRows();
    const MultiDecision d = DecideMulti(rows.recordCount(), alwaysShow);
    // MultiPicked may still hold the previous call's value, and with no rows nothing else would
    // reset it.
    if (rows.isEmpty()) MultiPicked = false;
    if (d.noRowsMessage) ShowMsgBox(lookuptexts::multiNoRows, MsgInformation);
    if (d.takeSilently) MultiPicked = true;
    if (d.showDialog) {
        dialog->Get_Column_multi(fcId);
        dialog->exec();
    }
    return MultiResult(rows, selKind, alwaysShow, MultiPicked);
}

QString ShowMultiDialog(const QString& fcId, const QString& sql, const QString& caption,
                        const QString& selKind, const QString& alwaysShow, const QString& job,
                        const QString& paramNames, const QString& paramValues, int paramCount) {
    return ShowMultiDialog(fcId, sql, caption, selKind, alwaysShow, job,
                           CaretParams(paramNames, paramValues, paramCount));
}

} // namespace dx
