/*
 * Lets the user pick one row of a query and returns the requested fields of that row as one caret
 * list, without a window where the row count allows it. ShowFindDialog first turns away filters
 * that are too wide, then runs the query as a probe unless the mode demands the dialog, and
 * DecideFind turns the row count into what happens next. The outcome travels through FindPicked
 * and the dataset's current row: the dialog's take and cancel handlers set the flag, taking also
 * moves the dataset to the focused row, and FindAnswer reads the current row.
 */
#include "dialogs/datafind.h"

#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/gridstyles.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "dialogs/lookuptexts.h"
#include "platform/grid/grid.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/sqlscan.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace dx {

namespace {

// Words that end the right-hand side of a LIKE at its own nesting depth.
const QSet<QString>& likeEnders() {
    // ESCAPE is listed too: in "A LIKE :P ESCAPE :E" the capture ends before :E, so only P counts
    // as a pattern.
    static const QSet<QString> words{
        QStringLiteral("AND"),     QStringLiteral("OR"),        QStringLiteral("ORDER"),
        QStringLiteral("GROUP"),   QStringLiteral("HAVING"),    QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"),  QStringLiteral("INTERSECT"), QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"),  QStringLiteral("THEN"),      QStringLiteral("WHEN"),
        QStringLiteral("ELSE"),    QStringLiteral("END"),       QStringLiteral("ESCAPE"),
        QStringLiteral("FROM"),    QStringLiteral("WHERE"),     QStringLiteral("AS"),
        QStringLiteral("ON"),      QStringLiteral("JOIN"),      QStringLiteral("IS"),
        QStringLiteral("BETWEEN"), QStringLiteral("IN"),
    };
    return words;
}

// Only wildcards left: the pattern '%' || value || '%' matches every row.
bool wideOpen(const QVariant& value) {
    // Null counts as open just like empty text, for which the loop below finds no character to
    // object to. "%_" is open as well, "A%" is not.
    if (!value.isValid() || value.isNull()) return true;
    for (QChar c : Trim(value.toString()))
        if (c != u'%' && c != u'_') return false;
    return true;
}

TCommon& styler() {
    static TCommon fallback;
    return CommonObj ? *CommonObj : fallback;
}

bool isPriceCheck(const QString& caption) {
    return caption == lookuptexts::priceCheckCaption;
}

} // namespace

QStringList LikeFilterParams(const QString& sql) {
    QStringList names;
    int depth = 0;
    bool capturing = false;
    int captureDepth = 0;
    bool typeName = false; // the word after a cast names a type
    // In "A LIKE '%' || :P AND B = :Q" the capture runs from LIKE to AND, so P is listed and Q is
    // not. The bracket depth tells whether a word or comma belongs to the level of the LIKE itself
    // or lies deeper in its right-hand side.
    for (const mw::SqlToken& t : mw::ScanSql(sql)) {
        switch (t.kind) {
        case mw::SqlTokenKind::Opaque:
            break;
        case mw::SqlTokenKind::Cast:
            typeName = true;
            break;
        case mw::SqlTokenKind::Param:
            typeName = false;
            if (capturing && !names.contains(t.name)) names << t.name;
            break;
        case mw::SqlTokenKind::Word:
            if (typeName) {
                // A type name is used up unread, so it can neither start nor end a capture.
                typeName = false;
            } else if (t.name == QLatin1String("LIKE") || t.name == QLatin1String("ILIKE")) {
                capturing = true;
                captureDepth = depth;
            } else if (capturing && depth == captureDepth && likeEnders().contains(t.name)) {
                capturing = false;
            }
            break;
        case mw::SqlTokenKind::Other: {
            const QChar c = sql[t.begin];
            // A blank between the cast and its type must not clear typeName.
            if (c.isSpace()) break;
            typeName = false;
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
                // In "(A LIKE :P) AND B = :Q" this bracket encloses the LIKE and ends the capture;
                // in "A LIKE UPPER(:P)" the depth falls back just to captureDepth and the capture
                // goes on.
                if (capturing && depth < captureDepth) capturing = false;
            } else if (c == u',' && capturing && depth == captureDepth) {
                // A comma inside a function call, as in LIKE CONCAT('%', :P), is one level deeper
                // and does not get here.
                capturing = false;
            }
            break;
        }
        }
    }
    return names;
}

bool FindFilterRefused(const QString& fcId, const QString& sql, const LookupParams& params) {
    if (Trim(fcId) != lookuptexts::bookLayout) return false;
    if (Trim(sql).contains(QLatin1String("%%"))) return true;
    for (const QString& name : LikeFilterParams(sql)) {
        QVariant value; // a parameter nobody bound is NULL
        // LikeFilterParams gives upper-case names, so the comparison ignores case; if a name is
        // bound twice, the last one counts.
        for (const auto& [n, v] : params)
            if (n.compare(name, Qt::CaseInsensitive) == 0) value = v;
        if (wideOpen(value)) return true;
    }
    return false;
}

FindDecision DecideFind(int rows, const QString& mode, const QString& caption) {
    FindDecision d;
    // Exactly "Y" counts. It shows even a single row, but for zero rows it gives the message like
    // "S"; in other modes zero rows leave all four flags false.
    const bool always = mode == u'Y';
    if (rows <= 0) {
        d.noRowsMessage = always || mode == u'S';
    } else if (always) {
        d.showDialog = true;
    } else if (rows == 1) {
        d.takeSilently = true;
    } else {
        d.showDialog = true;
        d.playSound = caption == lookuptexts::inspectionCaption || caption == lookuptexts::returnBooksCaption;
    }
    return d;
}

QString FindAnswer(mw::Dataset& rows, const QString& returnFields) {
    QStringList parts;
    const int count = TokenCount(returnFields);
    // Tokens are numbered from 1. An empty value keeps its place, so "A", "" and "7" give "A^^7"
    // and the caller can go by position.
    for (int i = 1; i <= count; ++i)
        parts << rows.fieldByName(GetToken(returnFields, i)).asString();
    return parts.join(u'^');
}

// ---------------------------------------------------------------------------------------------

TfmDataFind::TfmDataFind(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dbFind(DMF ? &DMF->Request1 : nullptr), dbColumn(DMF ? &DMF->Request1 : nullptr) {
    const LookupFrame frame = BuildLookupFrame(this, QStringLiteral("fmDataFind"));
    ToolBar1 = frame.toolBar;
    btn_post = frame.post;
    btn_canc = frame.canc;
    gr_main01 = frame.grid;
    gr_main01view = frame.view;
    connect(btn_post, &QAction::triggered, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QAction::triggered, this, &TfmDataFind::btn_cancClick);
    gr_main01view->setModel(new mw::DatasetModel(&dbFind, this));
    gr_main01view->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_main01view->setSelectionMode(QAbstractItemView::SingleSelection);
    styler().SetDefaultGridStyle(gr_main01);
    connect(gr_main01view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) Guarded([this] { btn_postClick(); });
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(lookuptexts::toExcel);
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, &TfmDataFind::N1Click);
    gr_main01view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gr_main01view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(gr_main01view->viewport()->mapToGlobal(pos)); });

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    const int widths[3] = {120, 110, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar->addWidget(StatusPanels[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(gr_main01, 1);
    layout->addWidget(StatusBar);

    // Watching the whole application catches the keys whichever child has the focus; eventFilter
    // has to sort out what is meant for this dialog.
    qApp->installEventFilter(this);
}

TfmDataFind::~TfmDataFind() {
    // Detached before the members are destroyed, so no event reaches the filter halfway through;
    // qApp is null if the application object went first.
    if (qApp) qApp->removeEventFilter(this);
}

void TfmDataFind::Get_Column(const QString& aID) {
    ReadFindColumns(dbColumn, aID);
    const LookupLayout layout = BuildLookupLayout(dbColumn, LookupKind::Find);
    ApplyLookupLayout(layout, gr_main01view, dbFind);
    // The size must be final before the window appears, because showEvent centres the dialog by
    // it.
    resize(layout.width + 60, height());
}

bool TfmDataFind::Data_Open(const QString& aSQL, const LookupParams& params) {
    OpenLookupQuery(dbFind, aSQL, params);
    if (DMF)
        DMF->SetEmptyGridLook(dbFind, gr_main01view);
    else
        SetEmptyGridLook(dbFind.recordCount(), gr_main01view);
    StatusPanels[0]->setText(LookupCountText(dbFind.recordCount()));
    return !dbFind.isEmpty();
}

void TfmDataFind::btn_postClick() {
    const int row = DatasetRowOfFocus(gr_main01view);
    // FindAnswer reads the dataset's current row, not the grid's focus, so the dataset has to
    // follow. Without a focused row it stays where it is.
    if (row >= 0) dbFind.moveTo(row);
    FindPicked = true;
    done(QDialog::Accepted);
}

void TfmDataFind::btn_cancClick() {
    ShareKey = QStringLiteral("ESC");
    FindPicked = false;
    // Calls done() directly: reject() is overridden to come here and would never end.
    done(QDialog::Rejected);
}

void TfmDataFind::reject() {
    // Closing the window any other way is a cancel as well.
    btn_cancClick();
}

void TfmDataFind::N1Click() {
    try {
        GridToExcel(gr_main01view);
    } catch (const ExcelExportError&) {
        ShowMsgBox(FailureText(std::current_exception()), MsgError);
    }
}

void TfmDataFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    StatusPanels[2]->clear();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    gr_main01view->setFocus();
    // Gives Enter a row to take at once when nothing has the focus yet.
    if (DatasetRowOfFocus(gr_main01view) < 0 && !dbFind.isEmpty()) FocusDatasetRow(gr_main01view, 0);
}

bool TfmDataFind::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application; the type is tested first, which also
    // makes the cast to QKeyEvent below valid.
    if (event->type() != QEvent::KeyPress || !isVisible() || !IsFormKey(this, watched)) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool priceCheck = isPriceCheck(windowTitle());
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a price check Enter is swallowed without effect, and Insert takes the row instead;
        // elsewhere Insert passes through.
        if (!priceCheck) btn_postClick();
        return true;
    case Qt::Key_Insert:
        if (!priceCheck) return false;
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

QString ShowFindDialog(const QString& fcId, const QString& sql, const QString& returnFields,
                       const QString& caption, const QString& mode, const LookupParams& params) {
    if (FindFilterRefused(fcId, sql, params)) return {};

    // A lookup that is not always shown is asked first without its window: a single match (every
    // scan of a known barcode) is taken without building the dialog at all. Its statement stays
    // prepared on the session, since the next scan asks it again.
    if (mode != u'Y') {
        mw::Query probe(DMF ? &DMF->Request1 : nullptr);
        probe.setKeptPrepared(true);
        OpenLookupQuery(probe, sql, params);
        const int rows = probe.recordCount();
        const FindDecision d = DecideFind(rows, mode, caption);
        if (!d.showDialog) {
            FindPicked = d.takeSilently;
            if (d.noRowsMessage) ShowMsgBox(lookuptexts::findNoRows, MsgInformation);
            return FindPicked ? FindAnswer(probe, returnFields) : QString();
        }
    }

    auto dialog = std::make_unique<TfmDataFind>();
    fmDataFind = dialog.get();
    // Declared after the dialog and so destroyed before it: fmDataFind is null again before the
    // object it points to goes, on an exception too.
    struct Forget {
        ~Forget() { fmDataFind = nullptr; }
    } forget;

    dialog->setWindowTitle(caption);
    dialog->StatusPanels[1]->setText(fcId);
    const GridStyles& st = gridStyles();
    const bool priceBack =
        caption == lookuptexts::priceCheckCaption || caption == lookuptexts::duplicateCaption;
    dialog->gr_main01view->setStyleSlot(grid::StyleSlot::Background,
                                        priceBack ? st.cx_priceback : st.cx_backgroup);

    dialog->Data_Open(sql, params);
    const int rows = dialog->dbFind.recordCount();
    // The query has run again for the dialog, so the count is judged afresh. If the probe saw two
    // rows and one has gone since, the remaining one is taken without exec().
    const FindDecision d = DecideFind(rows, mode, caption);
    if (rows == 0) FindPicked = false;
    if (d.noRowsMessage) ShowMsgBox(lookuptexts::findNoRows, MsgInformation);
    if (d.takeSilently) FindPicked = true;
    if (d.showDialog) {
        if (d.playSound) PlayWaveAsync(ChooseSoundFile());
        dialog->Get_Column(fcId);
        // Ends through btn_postClick or btn_cancClick, which both set FindPicked, so the return
        // code is not needed.
        dialog->exec();
    }
    return FindPicked ? FindAnswer(dialog->dbFind, returnFields) : QString();
}

QString ShowFindDialog(const QString& fcId, const QString& sql, const QString& returnFields,
                       const QString& caption, const QString& mode, const QString& paramNames,
                       const QString& paramValues, int paramCount) {
    return ShowFindDialog(fcId, sql, returnFields, caption, mode,
                          CaretParams(paramNames, paramValues, paramCount));
}

} // namespace dx
