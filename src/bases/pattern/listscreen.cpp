/*
 * Runs a list screen over one dataset: criteria, search, grid, and insert, edit, delete and export
 * from a toolbar. Focus drives it: entering the criteria or a grid sets _mode, UpdateButtons turns
 * the mode, the rights and the row count into enabled buttons, and the keys click those buttons,
 * so they obey the same rules. A search goes from btn_openClick through BeforeSearch to OpenList,
 * which refills the dataset the grid shows through ColumnCaptions. After a save in the dialog the
 * list is opened again and the saved row is found by ShareKey. Search_chk must be set before a
 * grid can take over the mode.
 */
#include "bases/pattern/listscreen.h"

#include "bases/pattern/editdialog.h"
#include "bases/pattern/keypreview.h"
#include "bases/pattern/manuallink.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/session.h"
#include "platform/columntotals.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx::pattern {

// A component without the property reads as tag 0.
int Tag(const QObject* component) {
    return component->property("tag").toInt();
}
void SetTag(QObject* component, int tag) {
    component->setProperty("tag", tag);
}

// Puts the text's characters in place of the 9s of the mask and copies the other mask characters
// between them. "1234567890" under "999-99-99999" gives "123-45-67890". A shorter text stops early
// without a dangling separator: "1234" gives "123-4" and "123" stays "123". Characters beyond the
// last 9 are not shown.
QString ApplyTextMask(const QString& mask, const QString& text) {
    if (text.isEmpty()) return text;
    QString out;
    qsizetype next = 0;
    for (const QChar m : mask) {
        if (m == u'9') {
            if (next >= text.size()) break;
            out += text[next++];
        } else if (next < text.size()) {
            out += m;
        }
    }
    return out;
}

// Column captions over the dataset's own headers, and text masks, by field name.
class ColumnCaptions : public QIdentityProxyModel, public ColumnTotals {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QHash<QString, QString> captions; // upper-case field name -> caption
    QHash<QString, QString> masks;    // upper-case field name -> text mask

    // Masks the display text alone; other roles still give the stored value. The field name is
    // taken from the source's header, so masks follow the field and not the column position.
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole || masks.isEmpty()) return v;
        const QString field = QIdentityProxyModel::headerData(index.column(), Qt::Horizontal, FieldNameRole)
                                  .toString()
                                  .toUpper();
        const auto it = masks.constFind(field);
        return it == masks.constEnd() ? v : QVariant(ApplyTextMask(*it, v.toString()));
    }

    // A field without a caption of its own keeps the header the dataset gives it. The lookup is in
    // upper case, as the keys are.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString field =
                QIdentityProxyModel::headerData(section, orientation, FieldNameRole).toString();
            const auto it = captions.constFind(field.toUpper());
            if (it != captions.constEnd()) return *it;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    // Only the cells of editing columns get here (the grid opens no other editor).
    std::function<bool(int, const QString&, const QVariant&)> writer;
    // Hands an edit to the member's writer as dataset row, field name and value, and returns the
    // writer's answer. Without a writer nothing can be changed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!writer || role != Qt::EditRole || !index.isValid()) return false;
        const QString field =
            QIdentityProxyModel::headerData(index.column(), Qt::Horizontal, FieldNameRole).toString();
        return writer(mapToSource(index).row(), field, value);
    }

    // Rows and columns are the source's own, and the masks change only the display texts: the
    // footer's sums are the source's, where it adds up its columns itself.
    bool addColumnTotal(int column, long double& sum, qint64& values) const override {
        // A source that cannot add up its columns gives false, which tells the caller that no sum
        // was made here.
        const auto* totals = dynamic_cast<const ColumnTotals*>(sourceModel());
        return totals && totals->addColumnTotal(column, sum, values);
    }

    void setCaptions(QHash<QString, QString> c) {
        captions = std::move(c);
        // Without columns the range would be 0 to -1, which is not a valid section range.
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
};

namespace {

// The tag carries the button's right: UpdateButtons compares it with kMissingRightTag, and a
// button holding that value stays disabled. No focus on click means that the mode, which follows
// the focus, does not change when a button is pressed.
QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption, const QString& hint,
                        int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    SetTag(b, tag);
    bar->layout()->addWidget(b);
    return b;
}

void addSeparator(QWidget* bar) {
    auto* line = new QFrame(bar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bar->layout()->addWidget(line);
}

// True for the area itself and for anything within it; a null widget, as when nothing had the
// focus, is inside nothing.
bool inside(const QWidget* area, const QWidget* w) {
    return w && (w == area || area->isAncestorOf(w));
}

} // namespace

// Builds the parts in the order they depend on each other: the dataset before the proxy over it,
// the proxy before the grid's model, the criteria before the lookup's resolvers. What depends on
// the user or the member's options waits for FormShow.
TListScreen::TListScreen(QWidget* parent) : QWidget(parent) {
    // Closing the screen deletes it, so a pointer kept elsewhere is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_data = PatternServices().newDataset();

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(ToolBar1);
    barLayout->setContentsMargins(2, 2, 2, 2);
    btn_open = makeButton(ToolBar1, "btn_open", texts::btnOpen, texts::hintEnter, 0);
    addSeparator(ToolBar1);
    btn_ins = makeButton(ToolBar1, "btn_ins", texts::btnIns, texts::hintInsert, 1);
    btn_edit = makeButton(ToolBar1, "btn_edit", texts::btnEdit, texts::hintBackspace, 2);
    btn_del = makeButton(ToolBar1, "btn_del", texts::btnDel, texts::hintDelete, 3);
    addSeparator(ToolBar1);
    btn_post = makeButton(ToolBar1, "btn_post", texts::btnPost, texts::hintEnter, 0);
    btn_cancel = makeButton(ToolBar1, "btn_cancel", texts::btnCancel, {}, 0);
    btn_excel = makeButton(ToolBar1, "btn_excel", texts::btnExcel, texts::hintF7, 0);
    btn_print = makeButton(ToolBar1, "btn_print", texts::btnPrint, texts::hintF9, 5);
    addSeparator(ToolBar1);
    btn_all = makeButton(ToolBar1, "btn_all", texts::btnAll, {}, 0);
    btn_close = makeButton(ToolBar1, "btn_close", texts::btnClose, {}, 0);
    barLayout->addStretch();
    // Hidden until a member shows them. KeyButton tests for this, so F9 does nothing while
    // btn_print is hidden.
    for (QToolButton* hidden : {btn_post, btn_cancel, btn_print, btn_all})
        hidden->setVisible(false);

    pnl_view = new QWidget(this);
    pnl_view->setObjectName(QStringLiteral("pnl_view"));
    m_criteriaLayout = new QHBoxLayout(pnl_view);
    pn_pub_name = new QWidget(pnl_view);
    pn_pub_name->setObjectName(QStringLiteral("pn_pub_name"));
    auto* pubLayout = new QHBoxLayout(pn_pub_name);
    pubLayout->setContentsMargins(0, 0, 0, 0);
    pubLayout->addWidget(new QLabel(texts::publisherLabel, pn_pub_name));
    edt_pub_name = new LookupField(pn_pub_name);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    pubLayout->addWidget(edt_pub_name);
    m_criteriaLayout->addWidget(pn_pub_name);

    LinkLabel1 = new QLabel(pnl_view);
    LinkLabel1->setObjectName(QStringLiteral("LinkLabel1"));
    LinkLabel1->setText(texts::manualCaption);
    LinkLabel1->setTextFormat(Qt::RichText);
    LinkLabel1->setVisible(false);
    SetTag(LinkLabel1, 7);
    connect(LinkLabel1, &QLabel::linkActivated, this, [this] { LinkLabel1LinkClick(); });

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // One tick a second; FormShow starts the timer when the screen has a manual link.
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TListScreen::Timer2Timer);

    m_gridControl = new grid::Grid(this);
    m_gridControl->setObjectName(QStringLiteral("gr_main01"));
    m_grid = m_gridControl->view();
    m_grid->setObjectName(QStringLiteral("gr_main01DBTableView1"));
    m_grid->setIndicatorWidth(20);
    m_captions = new ColumnCaptions(this);
    // The chain is the dataset's model, then the captions, then the grid, which may put a proxy of
    // its own on top. SourceRow and SyncGridToData walk this chain in the two directions.
    m_captions->setSourceModel(m_data->model());
    m_grid->setModel(m_captions);
    // No header strip over a grid that has no columns yet: it shows with the first search.
    m_grid->horizontalHeader()->setVisible(false);
    // Connected after setModel, because a view gets a new selection model with each model.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = SourceRow(current);
                // Keeps the dataset on the row the user focuses. While SyncGridToData moves the
                // grid the change came from the dataset and must not be written back to it.
                if (!m_syncing && row >= 0) m_data->setCurrentRow(row);
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        // The enabled state of btn_edit stands for the right and the mode, so a double-click
        // cannot open what the button would refuse.
        if (options.doubleClickEdits && HasCurrentKey() && btn_edit->isEnabled()) btn_editClick();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(pnl_view);
    layout->addWidget(m_gridControl, 1);

    // Connected without Guarded, unlike most of the others: btn_openClick guards its own steps, as
    // it has to know which of them failed.
    connect(btn_open, &QToolButton::clicked, this, &TListScreen::btn_openClick);
    connect(btn_ins, &QToolButton::clicked, this, [this] { Guarded([this] { btn_insClick(); }); });
    connect(btn_edit, &QToolButton::clicked, this, [this] { Guarded([this] { btn_editClick(); }); });
    connect(btn_del, &QToolButton::clicked, this, [this] { Guarded([this] { btn_delClick(); }); });
    connect(btn_excel, &QToolButton::clicked, this, [this] { Guarded([this] { btn_excelClick(); }); });
    connect(btn_print, &QToolButton::clicked, this, [this] { Guarded([this] { btn_printClick(); }); });
    connect(btn_all, &QToolButton::clicked, this, [this] { Guarded([this] { btn_allClick(); }); });
    connect(btn_post, &QToolButton::clicked, this, [this] { Guarded([this] { btn_postClick(); }); });
    connect(btn_close, &QToolButton::clicked, this, &TListScreen::btn_closeClick);

    // The publisher criterion: any publisher of the user's group that is not the logistics firm.
    edt_pub_name->setLookup([](const QString& typed) {
        FindRequest r;
        r.fcId = texts::publisherLookupLayout;
        r.sql = QStringLiteral(
            "SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
            " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = texts::publisherLookupCaption;
        r.mode = QStringLiteral("S");
        // Names and values are matched by position, so the two lists must keep the same order and
        // agree with paramCount.
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    // The first resolver turns a code into its name, the second a name into its code. Both stay
    // within the user's group and leave out distributors when the option asks for it.
    edt_pub_name->setResolvers(
        [this](const QString& code) {
            mw::SqlRequest q(QStringLiteral(
                "SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            if (options.publisherNotDistributor) q.add(QStringLiteral("  AND DIST_YN = 'N'"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return PatternServices().getSqlValue(q);
        },
        [this](const QString& name) {
            mw::SqlRequest q(QStringLiteral(
                "SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            if (options.publisherNotDistributor) q.add(QStringLiteral("  AND DIST_YN = 'N'"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return PatternServices().getSqlValue(q);
        });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The signal covers the whole application. A null widget means the focus left it, and
        // another window's focus says nothing about this screen; in both cases the mode stays.
        if (!now || now->window() != window()) return;
        // Reacts to a move into a part from outside it; going from one criterion to the next
        // changes nothing.
        if (inside(pnl_view, now) && !inside(pnl_view, old))
            pnl_viewEnter();
        else if (inside(m_grid, now) && !inside(m_grid, old))
            gr_main01Enter();
        else if (m_secondGrid && inside(m_secondGrid, now) && !inside(m_secondGrid, old))
            gr_main02Enter();
    });
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

QTableView* TListScreen::grid() const {
    return m_grid;
}

TListScreen::~TListScreen() {
    // The grid's proxy must let go of the dataset's model before the dataset goes.
    m_captions->setSourceModel(nullptr);
}

// ---- showing, modes and keys -------------------------------------------------------------------

void TListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A screen can be shown many times, but FormShow resets the publisher and may search, so it
    // runs for the first showing alone. The flag is set before the call, so a show event raised
    // meanwhile does not start it again.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

// Sets the screen up for the logged-in user. Staff start with an empty publisher and choose one; a
// publisher's user gets the login's own code and name, even though the panel is hidden. The
// member's part comes after ApplyColumns, so it can change columns that exist.
void TListScreen::FormShow() {
    const bool staff = LoginDistYn == u"Y";
    pn_pub_name->setVisible(options.publisherCriterion && staff);
    if (options.hideCriteriaForPublisherUser && !staff) pnl_view->setVisible(false);
    if (staff)
        edt_pub_name->setCodeAndText({}, {});
    else
        edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
    // Both starting values count as resolved, so a first search does not look them up unless the
    // field has the focus.
    edt_pub_name->setValidated(true);
    ApplyColumns();
    FormShowMember();
    if (options.manualLink) {
        link_cnt = 0;
        Timer2->start();
    }
    if (options.searchAtOnceForPublisherUser && !staff) {
        btn_openClick();
    } else if (QWidget* first = FirstCriterion()) {
        FocusInto(first);
    }
    // Needed for a screen that neither searches at once nor has a criterion to focus, where
    // nothing else has set the buttons yet.
    UpdateButtons();
}

QWidget* TListScreen::FirstCriterion() const {
    // Tests isHidden and not isVisible: a widget not yet on screen because its window is still
    // being shown is not visible, though nobody has hidden it.
    if (!pn_pub_name->isHidden()) return edt_pub_name->edit();
    for (QWidget* w : pnl_view->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !w->isHidden() && w != LinkLabel1 && !inside(pn_pub_name, w))
            return w;
    // Callers must allow for null: a screen may have no field that takes the focus.
    return nullptr;
}

void TListScreen::FocusInto(QWidget* target) {
    target->setFocus(Qt::OtherFocusReason);
    // The focus handler follows only a move from one part of the screen into another. The mode must
    // follow all the same when the focus was in that part already (a toolbar button takes no focus,
    // so a search clicked while the grid has it leaves it there) and in a window that is not active,
    // where the focus arrives only on activation; a handler run twice has the same effect.
    if (inside(pnl_view, target))
        pnl_viewEnter();
    else if (inside(m_grid, target))
        gr_main01Enter();
    else if (m_secondGrid && inside(m_secondGrid, target))
        gr_main02Enter();
}

// Entering this widget sets mode 20, as entering the main grid sets mode 10.
void TListScreen::SetSecondGrid(QWidget* grid) {
    m_secondGrid = grid;
}

// Being in the criteria is mode 1000, where the base enables just the search.
void TListScreen::pnl_viewEnter() {
    _mode = 1000;
    UpdateButtons();
}

void TListScreen::gr_main01Enter() {
    // Before the first search the grid does not take over the mode. With gridNeedsSearch the focus
    // goes back to the first criterion, whose handler then sets mode 1000.
    if (Search_chk)
        _mode = 10;
    else if (options.gridNeedsSearch)
        if (QWidget* first = FirstCriterion()) FocusInto(first);
    UpdateButtons();
}

void TListScreen::gr_main02Enter() {
    // As for the main grid, the mode changes after a search has been started and not before.
    if (Search_chk) _mode = 20;
    UpdateButtons();
}

// Starts from all nine disabled and adds what the mode allows. Multiples of 10 are browsing (10
// and 20 for the two grids); a remainder such as 11 is editing in place, which offers post and
// cancel. Mode 1000 is a multiple of 10 as well, so it has to be tested first.
void TListScreen::UpdateButtons() {
    const QList<QToolButton*> nine = {btn_open,   btn_ins,   btn_edit,  btn_del, btn_post,
                                      btn_cancel, btn_excel, btn_print, btn_all};
    for (QToolButton* b : nine)
        b->setEnabled(false);
    if (_mode == 1000) {
        btn_open->setEnabled(true);
    } else if (_mode % 10 == 0) {
        const bool openRight = Tag(btn_open) != kMissingRightTag;
        btn_open->setEnabled(openRight);
        btn_all->setEnabled(openRight);
        for (QToolButton* b : {btn_ins, btn_edit, btn_del, btn_print})
            b->setEnabled(Tag(b) != kMissingRightTag);
        btn_excel->setEnabled(true);
    }
    if (_mode != 1000 && _mode % 10 > 0) {
        btn_post->setEnabled(true);
        btn_cancel->setEnabled(true);
    }
    // An open but empty result leaves nothing to edit, delete, export or print, while insert stays
    // on. The count is the main dataset's in mode 20 too.
    if ((_mode == 10 || _mode == 20) && m_data->isOpen() && m_data->recordCount() == 0)
        for (QToolButton* b : {btn_edit, btn_del, btn_excel, btn_print})
            b->setEnabled(false);
    UpdateButtonsMember();
    // A button whose right is missing is never usable, whichever button decided above.
    for (QToolButton* b : nine)
        if (Tag(b) == kMissingRightTag) b->setEnabled(false);
}

// False when the button cannot be used; the key then goes on to the focused control as if the form
// had not looked at it.
bool TListScreen::KeyButton(QToolButton* button) {
    if (button->isHidden() || !button->isEnabled()) return false;
    button->click();
    return true;
}

// Sees a key before the control that has the focus. True swallows it and false lets the control
// have it, so each case claims a key in the modes where it has a meaning. Shift is not looked at.
bool TListScreen::FormKeyDown(QKeyEvent* event) {
    if (MemberKeyDown(event)) return true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Takes Ctrl alone; Ctrl+Alt+Enter falls through to the next test and goes to the control.
    if (enter && mods == Qt::ControlModifier)
        return options.ctrlEnterSearches && _mode == 1000 && KeyButton(btn_open);
    if (mods) return false;
    const bool browsing = this->browsing();
    QWidget* focus = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !options.ctrlEnterSearches && _mode == 1000 && KeyButton(btn_open);
    case Qt::Key_Backspace:
        // A criterion field keeps its Backspace whatever the mode says.
        if (inside(pnl_view, focus)) return false;
        return browsing && KeyButton(btn_edit);
    case Qt::Key_Insert:
        return browsing && KeyButton(btn_ins);
    case Qt::Key_Delete:
        // Within the criteria Delete has to go on erasing text, so the focus is tested as well as
        // the mode.
        return options.deleteKey && browsing && !inside(pnl_view, focus) && KeyButton(btn_del);
    case Qt::Key_Escape:
        if (!options.escapeKey || !browsing) return false;
        if (QWidget* first = FirstCriterion()) FocusInto(first);
        // Esc counts as handled while browsing even when there is no criterion to go to.
        return true;
    case Qt::Key_F7:
        return browsing && KeyButton(btn_excel);
    case Qt::Key_F9:
        return browsing && KeyButton(btn_print);
    default:
        return false;
    }
}

// ---- search ------------------------------------------------------------------------------------

void TListScreen::btn_openClick() {
    // The button is disabled without the right, but the method can also be called directly, as
    // FormShow does, so the right is tested again.
    if (Tag(btn_open) == kMissingRightTag) {
        btn_all->setEnabled(false);
        btn_open->setEnabled(false);
        return;
    }
    if (options.publisherCriterion && (edt_pub_name->edit()->hasFocus() || !edt_pub_name->validated())) {
        // Enter searches without leaving the field, so text still being typed has not been
        // resolved. Clearing the flag makes recheck take the text as it stands now.
        edt_pub_name->setValidated(false);
        edt_pub_name->recheck();
    }
    // Tested after the recheck, which may just have found the code or dropped it.
    if (options.searchNeedsPublisher && v_pub_code().isEmpty()) {
        Inform(options.searchNeedsPublisherText);
        if (!pn_pub_name->isHidden()) FocusInto(edt_pub_name->edit());
        return;
    }
    bool go = false;
    // A refusal and an exception both end here, with the previous list still in the grid.
    if (!Guarded([&] { go = BeforeSearch(); }) || !go) return;
    // Set before OpenList, whose FocusInto reaches gr_main01Enter; without it the grid would not
    // get mode 10.
    Search_chk = true;
    bool ok = false;
    {
        // Lives until the end of this block, so it covers the query and the filling of the grid
        // and no more.
        const WorkingPopup working =
            options.workingPopup ? ServicesWorking() : WorkingPopup(nullptr, nullptr);
        ok = Guarded([this] { OpenList(); });
    }
    // A successful OpenList has set the buttons itself; after a failure the dataset may be closed,
    // so they are worked out again.
    if (!ok) UpdateButtons();
}

// Reads the list anew and puts the grid on its first row. It has no guard of its own: a failure
// leaves by exception, and each caller wraps the call in Guarded.
void TListScreen::OpenList() {
    m_data->close();
    mw::SqlRequest sql;
    BuildSearch(sql);
    m_data->open(sql);
    // Does nothing if FormShow has applied them; a member whose columns were not known by then
    // gets them here.
    ApplyColumns();
    m_grid->horizontalHeader()->setVisible(true);
    // Comes before Searched, so the member's part already finds a current row when there is one.
    if (m_data->recordCount() > 0) m_data->setCurrentRow(0);
    Searched();
    SyncGridToData();
    // Called for a filled result too, so the empty look of an earlier search goes away.
    PatternServices().setEmptyGridLook(m_grid, m_data->recordCount() == 0);
    FocusInto(m_grid);
    // Runs even when the grid had the focus already, so an empty result never leaves Edit on.
    UpdateButtons();
}

void TListScreen::ApplyColumns() {
    // Once: setting the columns again would drop the user's sorting and filters.
    if (m_columnsApplied) return;
    const QList<ListColumn> columns = Columns();
    // The flag stays unset for an empty list, so the next search asks the member again.
    if (columns.isEmpty()) return;
    m_columnsApplied = true;
    QHash<QString, QString> captions, masks;
    QList<grid::GridColumn> gridColumns;
    bool footer = false;
    for (const ListColumn& c : columns) {
        captions.insert(c.fieldName.toUpper(), c.caption);
        if (!c.editMask.isEmpty()) masks.insert(c.fieldName.toUpper(), c.editMask);
        grid::GridColumn g;
        g.fieldName = c.fieldName;
        g.caption = c.caption;
        g.width = c.width;
        g.alignment = c.alignment;
        g.headerAlignment = Qt::AlignCenter;
        g.displayFormat = c.displayFormat;
        if (c.checkBox) g.editor = grid::EditorKind::CheckBox;
        // Comes after the check box test and so wins when a column asks for both. An editing
        // column cannot be sorted.
        if (c.editing) {
            g.editor = grid::EditorKind::Number;
            g.editing = true;
            g.sorting = false;
        }
        // The three footer kinds do not exclude each other; a column with a count and a sum gets
        // both, in this order. One footer in any column is enough to show the footer row.
        if (!c.footerCount.isEmpty()) g.footer.append({grid::SummaryKind::Count, c.footerCount, {}});
        if (!c.footerSum.isEmpty()) g.footer.append({grid::SummaryKind::Sum, c.footerSum, {}});
        if (!c.footerText.isEmpty()) g.footer.append({grid::SummaryKind::None, c.footerText, {}});
        g.band = c.band;
        footer = footer || !g.footer.isEmpty();
        gridColumns << g;
    }
    m_captions->masks = masks;
    m_captions->setCaptions(captions);
    if (const QStringList bands = Bands(); !bands.isEmpty()) {
        QList<grid::GridBand> gridBands;
        for (const QString& caption : bands)
            gridBands << grid::GridBand{caption};
        m_grid->setBands(gridBands);
    }
    m_grid->setColumns(gridColumns);
    m_grid->setFooterVisible(footer);
}

// The writer goes to the proxy, whose setData calls it; an empty one makes the cells refuse
// changes again.
void TListScreen::SetCellWriter(CellWriter writer) {
    m_captions->writer = std::move(writer);
}

// Follows the index down through every proxy to the dataset's row. With the grid sorted, view row
// 0 may be dataset row 7, and 7 is what the dataset needs. An invalid index gives -1.
int TListScreen::SourceRow(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid()) return -1;
    QModelIndex index = viewIndex;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index.row();
}

void TListScreen::SyncGridToData() {
    // Moving the focused row raises currentRowChanged; the flag keeps that handler from setting
    // the dataset's row in turn.
    m_syncing = true;
    const int row = m_data->currentRow();
    if (row >= 0 && row < m_captions->rowCount()) {
        const QModelIndex source = m_captions->index(row, 0);
        QModelIndex shown = source;
        if (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_grid->model()))
            shown = proxy->mapFromSource(source);
        // A row that the grid's filter hides has no index in the view, so the focus then stays
        // where it is.
        if (shown.isValid()) m_grid->setFocusedRow(shown.row());
    }
    m_syncing = false;
}

// ---- insert and edit ---------------------------------------------------------------------------

bool TListScreen::HasKeyIn(const QStringList& fields) const {
    // True when a row is current and none of the fields is blank. For an empty field list the
    // current row alone is enough.
    if (!m_data->isOpen() || m_data->currentRow() < 0 || m_data->recordCount() == 0) return false;
    for (const QString& f : fields)
        if (Trim(m_data->value(f).toString()).isEmpty()) return false;
    return true;
}

bool TListScreen::HasCurrentKey() const {
    return HasKeyIn(KeyFields());
}

QStringList TListScreen::LocateFields() const {
    const QString field = LocateField();
    return field.isEmpty() ? QStringList{} : QStringList{field};
}

// Moves the dataset to the row whose fields match the "^"-joined values and leaves it there. With
// two fields and "P01^B002" the first is compared with P01 and the second with B002, as GetToken
// counts from 1. The comparison over several fields ignores case and the blanks around the stored
// value.
bool TListScreen::LocateKey(const QStringList& fields, const QString& values) {
    if (fields.isEmpty() || !m_data->isOpen()) return false;
    if (fields.size() == 1) return m_data->locate(fields[0], values);
    const int before = m_data->currentRow();
    for (int row = 0; row < m_data->recordCount(); ++row) {
        m_data->setCurrentRow(row);
        bool same = true;
        for (int i = 0; same && i < fields.size(); ++i)
            same = Trim(m_data->value(fields[i]).toString()).compare(GetToken(values, i + 1), Qt::CaseInsensitive) == 0;
        if (same) return true;
    }
    // The scan has moved the current row, so a miss puts it back.
    if (before >= 0) m_data->setCurrentRow(before);
    return false;
}

// The joined form that ShareKey carries and that GetToken takes apart again, so the order of
// KeyFields is part of the contract with the dialog's LoadSql.
QString TListScreen::CurrentKey() const {
    QStringList values;
    for (const QString& f : KeyFields())
        values << m_data->value(f).toString();
    return values.join(u'^');
}

// A screen with a publisher criterion needs a publisher first, since InsertKey starts with its
// code.
bool TListScreen::CanInsert() {
    if (options.publisherCriterion && v_pub_code().isEmpty()) {
        Inform(texts::choosePublisher);
        return false;
    }
    return true;
}

QString TListScreen::InsertKey() const {
    // The dialog runs its SELECT for a new row as well and therefore needs a key; the second part
    // fills the place of a code that does not exist yet.
    return v_pub_code() + QStringLiteral("^xxxxxx");
}

// ShareMode and ShareKey are the dialog's input and must be set before prg_run. After a save
// ShareKey holds the saved key, which LocateSaved reads. The dialog is deleted on return, so
// rowGone is copied out first; without a dialog it is left untouched.
bool TListScreen::RunDialog(const QString& mode, const QString& key, bool* rowGone) {
    std::unique_ptr<TEditDialog> dialog(CreateDialog());
    if (!dialog) return false;
    ShareMode = mode;
    ShareKey = key;
    PatternServices().setDefaultStyle(dialog.get());
    const bool saved = dialog->prg_run() == QDialog::Accepted;
    if (rowGone) *rowGone = dialog->rowGone();
    return saved;
}

void TListScreen::LocateSaved() {
    // A saved row that does not meet the current criteria is not in the new list; the grid then
    // stays on the row OpenList chose.
    if (LocateKey(LocateFields(), ShareKey)) SyncGridToData();
}

void TListScreen::btn_insClick() {
    do {
        if (!CanInsert()) return;
        if (!RunDialog(QStringLiteral("I"), InsertKey())) return;
        // Guarded on its own, because the row is saved by now: a failing refresh shows its message
        // and the loop can still go on to the next insert.
        Guarded([this] {
            InsertSaved();
            OpenList();
            LocateSaved();
        });
        // OpenList sets the buttons as its last step and does not get there when it fails.
        if (!btn_edit->isEnabled()) UpdateButtons();
    } while (InsertAgain());
}

void TListScreen::btn_editClick() {
    // Without a complete key the dialog could not find its row.
    if (!HasCurrentKey()) return;
    bool rowGone = false;
    if (!RunDialog(QStringLiteral("U"), CurrentKey(), &rowGone)) {
        // The list still shows a row another user deleted: show what the table holds now.
        if (rowGone) Guarded([this] { OpenList(); });
        return;
    }
    Guarded([this] {
        OpenList();
        LocateSaved();
    });
}

// ---- delete, export, close ---------------------------------------------------------------------

void TListScreen::btn_delClick() {
    // Deletes in fixed steps: ask, check the guards, copy to the archive, delete in the table, and
    // finally remove the row from the grid. The key values are read before any of this touches the
    // database.
    const QStringList keyFields = DeleteKeyFields();
    if (!HasKeyIn(keyFields) || DeleteTable().isEmpty()) return;
    if (!Ask(texts::askDelete)) return;
    QStringList values;
    for (const QString& f : keyFields)
        values << m_data->value(f).toString();
    const QStringList keyValues = values;
    bool refused = false;
    const bool checked = Guarded([&] {
        for (const DeleteGuard& g : DeleteGuards())
            if (PatternServices().getSqlValue(g.request).toDouble() > 0) {
                Inform(g.message);
                refused = true;
                return;
            }
    });
    if (!checked || refused) return;
    const bool inTransaction = options.deleteInTransaction;
    // Started before ArchiveCopy, so the copy and the delete are kept or undone together.
    if (inTransaction && !Guarded([] { PatternServices().startTransaction(); })) return;
    if (!Guarded([this] { ArchiveCopy(); })) {
        if (inTransaction) Guarded([] { PatternServices().rollBack(); });
        return;
    }
    // Reports its result in SaveErrYn, which decides everything below.
    DeleteRow(DeleteTable(), keyFields.join(u'^'), keyValues);
    if (inTransaction) {
        // A failed delete takes the archive copy with it; a failed commit is a failed delete.
        if (SaveErrYn != u"N")
            Guarded([] { PatternServices().rollBack(); });
        else if (!Guarded([] { PatternServices().commit(); })) {
            Guarded([] { PatternServices().rollBack(); });
            // The delete itself had reported success, so the flag has to be turned or the row
            // would leave the grid below.
            SaveErrYn = QStringLiteral("Y");
        }
    }
    // Only a row the table really lost leaves the grid.
    if (SaveErrYn != u"N") return;
    // Takes the row out locally instead of searching again, so the other rows stay as they are in
    // the grid.
    m_data->deleteRecord();
    SyncGridToData();
    // The last row is gone: the grid gets its empty look and the buttons that need a row go off,
    // as after an empty search.
    if (m_data->recordCount() == 0) {
        PatternServices().setEmptyGridLook(m_grid, true);
        UpdateButtons();
    }
}

void TListScreen::DeleteRow(const QString& table, const QString& keyNames, const QStringList& keyValues) {
    // Names come joined by "^" and values as a list in the same order. btn_delClick counts a
    // delete as done when SaveErrYn is "N" afterwards.
    PatternServices().deleteRecordSql(table, keyNames, keyValues);
}

void TListScreen::btn_excelClick() {
    if (Ask(texts::askExcel)) Guarded([this] { PatternServices().gridToExcel(m_grid); });
    // Runs after a refusal or a failure too, so the user is back in this window whatever happened.
    activateWindow();
}

void TListScreen::btn_closeClick() {
    CloseScreen(this);
}

// ---- user manual -------------------------------------------------------------------------------

void TListScreen::Timer2Timer() {
    // The menu tag reaches the screen as the label's tooltip, perhaps some time after showing,
    // which is why it is polled. The search for the manual happens once, with the first tag found.
    const QString menuTag = Trim(LinkLabel1->toolTip());
    if (!menuTag.isEmpty()) {
        Timer2->stop();
        // Whatever fails there, the link simply stays hidden.
        if (const QString local = FindManual(menuTag); !local.isEmpty()) ShowManualLink(local);
    }
    // Gives up at the tenth tick, about ten seconds after FormShow set the count to 0.
    if (++link_cnt >= 10) Timer2->stop();
}

void TListScreen::ShowManualLink(const QString& path) {
    if (!IsOpenableManual(path)) return;
    m_manualFile = path;
    LinkLabel1->setText(ManualLinkText(path));
    // Added on first use, so the link comes after whatever criteria the member has put into the
    // row; the test keeps it from being added twice.
    if (m_criteriaLayout->indexOf(LinkLabel1) < 0) m_criteriaLayout->addWidget(LinkLabel1);
    LinkLabel1->setVisible(true);
}

void TListScreen::LinkLabel1LinkClick() {
    // Only the file this screen checked and showed is opened, never whatever the label says.
    if (m_manualFile.isEmpty() || !IsOpenableManual(m_manualFile)) return;
    // The path was tested again just above, since the file may have changed between showing the
    // link and the click.
    PatternServices().openDocument(m_manualFile);
}

} // namespace dx::pattern
