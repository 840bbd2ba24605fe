/*
 * Keeps a menu tree and a grid of one entry's children in step. Selecting a node runs
 * tvMenuChange, which stores the node's tag, level and executable flag in last_tag, last_levl and
 * last_exec and then loads the grid. The insert and edit buttons build ShareKey from those values,
 * run the dialog and read the saved tag back from ShareKey. m_mode decides when the buttons and
 * keys work. BuildMenuEditTree also fills m_parentOf, against which drops are checked, so it has
 * to run after every change of parentage.
 */
#include "admin/menuscreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "admin/menudialogs.h"
#include "admin/menutree.h"
#include "bases/pattern/editdialog.h"
#include "bases/pattern/keypreview.h"
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/caretlist.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace dx {

using namespace pattern;

namespace {

// Data roles on column 0 of a tree item. They start above Qt::UserRole to stay clear of the roles
// Qt uses itself.
enum NodeRole { TagRole = Qt::UserRole + 1, ClassRole, LevlRole, ExecRole, NameRole };
// Marks drag data that holds a menu tag in UTF-8; StartDrag writes it and eventFilter looks for
// it.
const QString mimeType = QStringLiteral("application/x-dorvex-menu-tag");

// The bar must already have its layout, since the button is added through bar->layout().
// UpdateButtons reads the tag set here again.
QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption, int tag) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    SetTag(b, tag);
    bar->layout()->addWidget(b);
    return b;
}

// Reads the dataset's current row, so setCurrentRow or locate comes first. Trimming lets padded
// values match in tag and flag comparisons.
QString rowText(const PatternDataset& d, const char* field) {
    return d.value(QString::fromLatin1(field)).toString().trimmed();
}

} // namespace

TMenuEditScreen::TMenuEditScreen(bool mobile, QWidget* parent) : QWidget(parent), m_mobile(mobile) {
    // Closing the screen deletes it, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(admin::texts::menuCaption);
    // With the root as last_tag, an insert before any selection goes under the root. The desktop
    // starts with an empty tag, which btn_insClick turns into the same parent.
    if (mobile) last_tag = admin::menuRoot;
    m_data = PatternServices().newDataset();

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_ins = makeButton(ToolBar1, "btn_ins", admin::texts::btnMenuIns, 1);
    btn_edit = makeButton(ToolBar1, "btn_edit", texts::btnEdit, 2);
    btn_Excel = makeButton(ToolBar1, "btn_Excel", texts::btnExcel, 9);
    btn_Close = makeButton(ToolBar1, "btn_Close", texts::btnClose, 0);
    bar->addStretch();
    connect(btn_ins, &QToolButton::clicked, this, [this] { Guarded([this] { btn_insClick(); }); });
    connect(btn_edit, &QToolButton::clicked, this, [this] { Guarded([this] { btn_editClick(); }); });
    connect(btn_Excel, &QToolButton::clicked, this, [this] { Guarded([this] { btn_ExcelClick(); }); });
    connect(btn_Close, &QToolButton::clicked, this, &QWidget::close);

    tvMenu = new QTreeWidget(this);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setHeaderHidden(true);
    tvMenu->setAcceptDrops(true);
    tvMenu->viewport()->setAcceptDrops(true);
    // The filter sits on the viewport because a scrolling view receives its mouse and drop events
    // there, not on the view itself.
    tvMenu->viewport()->installEventFilter(this);
    connect(tvMenu, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { tvMenuChange(node); }); });

    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    m_view = gr_main01->view();
    m_view->setObjectName(QStringLiteral("gr_main01DBTableView1"));
    m_view->setModel(m_data->model());
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    QList<grid::GridColumn> columns;
    auto column = [&columns](const char* field, const QString& caption, int width, bool check = false) {
        columns << (check ? grid::MakeCheckColumn(field, caption, width)
                          : grid::MakeColumn(field, caption, width));
    };
    // MENU_TAG must stay among the columns: eventFilter finds it by name to learn which row is
    // being dragged.
    column("MENU_TAG", QStringLiteral("메뉴ID"), 70);
    column("MENU_NAME", QStringLiteral("메뉴명"), 180);
    column("EXEC_USYN", QStringLiteral("실행여부"), 60, true);
    if (!mobile) column("MDIF_USYN", QStringLiteral("MDI구분"), 60, true);
    column("MENU_CLASS", QStringLiteral("실행 UNIT명"), 120);
    column("MENU_SORT", QStringLiteral("정렬"), 50);
    if (mobile) {
        column("CTL_KEY", QStringLiteral("키보드제어"), 70, true);
        column("SCREEN_NAME", QStringLiteral("화면구분"), 80);
        column("STYLE_NAME", QStringLiteral("스타일"), 100);
        column("TITLE_NAME", QStringLiteral("타이틀위치"), 80);
        column("MMENU_CLASS", QStringLiteral("실행UNIT명(웹)"), 120);
        column("MUSE_YN", QStringLiteral("사용여부(웹)"), 80, true);
    }
    m_view->setColumns(columns);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tvMenu);
    splitter->addWidget(gr_main01);
    // Extra width goes to the grid; the sizes below are only the starting widths.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(splitter, 1);

    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
    // The mode is still 0 here, so this leaves Close as the only enabled button.
    UpdateButtons();
}

TMenuEditScreen::~TMenuEditScreen() = default;

// The tree is loaded on the first show; later shows keep the tree and its selection.
void TMenuEditScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_built) return;
    // Set before the load, so a load that fails is not repeated each time the screen is shown.
    m_built = true;
    Guarded([this] { BuildMenuEditTree(); });
}

void TMenuEditScreen::SetMode(int mode) {
    m_mode = mode;
    UpdateButtons();
}

// Starts with everything but Close disabled, then enables by mode. The mode must be a multiple of
// ten other than 0 and 1000: 10 and 30 pass, 0, 35 and 1000 do not.
void TMenuEditScreen::UpdateButtons() {
    btn_ins->setEnabled(false);
    btn_edit->setEnabled(false);
    btn_Excel->setEnabled(false);
    btn_Close->setEnabled(true);
    if (m_mode != 1000 && m_mode % 10 == 0 && m_mode != 0) {
        // Only the handheld screen looks at the missing-right tag; on the desktop the mode alone
        // decides.
        btn_ins->setEnabled(!(m_mobile && Tag(btn_ins) == kMissingRightTag));
        btn_edit->setEnabled(!(m_mobile && Tag(btn_edit) == kMissingRightTag));
        btn_Excel->setEnabled(true);
        // An empty grid has no row to edit, while inserting a first child stays possible.
        if ((m_mode == 10 || m_mode == 20 || m_mode == 30) && m_data->recordCount() == 0) btn_edit->setEnabled(false);
    }
}

// Insert and Backspace stand for the insert and edit buttons, under the same mode rule as
// UpdateButtons. True means the key was used.
bool TMenuEditScreen::FormKeyDown(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (m_mode == 1000 || m_mode % 10 != 0 || m_mode == 0) return false;
    QToolButton* b = event->key() == Qt::Key_Backspace ? btn_edit : event->key() == Qt::Key_Insert ? btn_ins : nullptr;
    // A hidden or disabled button leaves the key unhandled, so the keyboard cannot reach what the
    // mouse cannot.
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
}

// Rebuilds the tree in one pass. This works because the query orders by SORT_DATA and a parent's
// value is a prefix of its child's, so the parent node exists before the child looks for it.
void TMenuEditScreen::BuildMenuEditTree() {
    std::unique_ptr<PatternDataset> rows = PatternServices().newDataset();
    rows->open(mw::SqlRequest(admin::MenuTreeSql(m_mobile, false)));
    // Without the block, clearing and filling would call tvMenuChange on a half-built tree and
    // query the grid. It also keeps last_tag as it was.
    const QSignalBlocker block(tvMenu);
    tvMenu->clear();
    m_parentOf.clear();
    for (int i = 0; i < rows->recordCount(); ++i) {
        rows->setCurrentRow(i);
        const QString tag = rowText(*rows, "MENU_TAG");
        const QString levl = rowText(*rows, "MENU_LEVL");
        const QString grp = rowText(*rows, "MENU_GRP");
        const QString exec = rowText(*rows, "EXEC_USYN");
        m_parentOf.insert(tag, grp);
        // Level 0 entries become top-level nodes, and so does an entry whose parent has no node.
        QTreeWidgetItem* parentNode = levl == u"0" ? nullptr : FindMenuEditNode(grp);
        auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem(tvMenu);
        node->setText(0, rowText(*rows, "MENU_NAME"));
        node->setData(0, TagRole, tag);
        node->setData(0, ClassRole, rowText(*rows, "MENU_CLASS"));
        node->setData(0, LevlRole, levl);
        node->setData(0, ExecRole, exec);
        node->setData(0, NameRole, rowText(*rows, "MENU_NAME"));
        // Anything but "N" gets the file icon, an empty flag included.
        node->setIcon(0, style()->standardIcon(exec != u"N" ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
    }
    // Opens the top-level nodes only, which shows the root's direct children.
    tvMenu->expandToDepth(0);
}

// Walks the whole tree for each call and returns the last match, or null when no node has the tag.
QTreeWidgetItem* TMenuEditScreen::FindMenuEditNode(const QString& tag) const {
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if ((*it)->data(0, TagRole).toString() == tag) found = *it;
    return found;
}

// An unknown tag leaves the selection and the grid as they are.
void TMenuEditScreen::SelectMenuEditNode(const QString& tag) {
    QTreeWidgetItem* node = FindMenuEditNode(tag);
    if (!node) return;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    // Selecting the node that is already current still reloads its children.
    last_tag.clear();
    // setCurrentItem raises currentItemChanged, which leads to tvMenuChange. For the node that is
    // already current no signal comes, so the call is made directly.
    if (tvMenu->currentItem() == node)
        tvMenuChange(node);
    else
        tvMenu->setCurrentItem(node);
}

// A missing node gives an empty string, which callers read as "not executable" or as an empty
// name.
QString TMenuEditScreen::NodeText(const QString& tag, int role) const {
    QTreeWidgetItem* node = FindMenuEditNode(tag);
    return node ? node->data(0, role).toString() : QString();
}

// A null node arrives when the tree loses its current item. A repeated tag is skipped to save the
// query, which is why SelectMenuEditNode clears last_tag to force a reload.
void TMenuEditScreen::tvMenuChange(QTreeWidgetItem* node) {
    if (!node) return;
    const QString tag = node->data(0, TagRole).toString();
    if (tag == last_tag) return;
    // Must be set before LoadMenuChildren, which queries by last_tag.
    last_tag = tag;
    last_levl = node->data(0, LevlRole).toString();
    last_exec = node->data(0, ExecRole).toString();
    LoadMenuChildren();
    // Comes after the load, so the edit button is judged by the new row count.
    SetMode(30);
}

void TMenuEditScreen::LoadMenuChildren() {
    m_data->close();
    m_data->open(admin::MenuChildrenSql(m_mobile, last_tag));
    // The service hooks are optional, so each is tested before it is called.
    if (PatternServices().setEmptyGridLook) PatternServices().setEmptyGridLook(m_view, m_data->recordCount() == 0);
    UpdateButtons();
}

void TMenuEditScreen::btn_insClick() {
    // An executable entry opens a screen and cannot hold children, so the insert stops before any
    // dialog.
    if (last_exec == u"Y") {
        Inform(m_mobile ? admin::texts::noChildMobile : admin::texts::noChildDesktop);
        return;
    }
    const QString parent = last_tag.isEmpty() ? admin::menuRoot : last_tag;
    const QString level = last_tag.isEmpty() ? QStringLiteral("0") : last_levl;
    ShareMode = QStringLiteral("I");
    // With nothing selected this gives "99999^00000^0"; under a level 1 entry 10001 it gives
    // "99999^10001^1".
    ShareKey = QStringLiteral("99999^") + parent + u'^' + level;
    std::unique_ptr<TEditDialog> dialog(CreateDialog());
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(dialog.get());
    // After a cancel ShareKey still holds the input, so it is not read and nothing is reloaded.
    if (dialog->prg_run() != QDialog::Accepted) return;
    const QString savedTag = GetToken(ShareKey, 1);
    const QString savedGrp = GetToken(ShareKey, 2);
    // The new entry needs a node and an m_parentOf record before it can be dragged or dropped on.
    // Selecting its parent then reloads the grid, and only after that can locate find the new row.
    BuildMenuEditTree();
    SelectMenuEditNode(savedGrp);
    m_data->locate(QStringLiteral("MENU_TAG"), savedTag);
}

void TMenuEditScreen::btn_editClick() {
    // The dataset is closed until a node has been selected, hence the isOpen test before counting
    // rows.
    const QString rowTag = m_data->isOpen() && m_data->recordCount() > 0 ? rowText(*m_data, "MENU_TAG") : QString();
    if (rowTag.isEmpty()) return;
    ShareMode = QStringLiteral("U");
    // The row's own tag comes first; the selected node supplies the parent and the parent's level.
    ShareKey = rowTag + u'^' + last_tag + u'^' + last_levl;
    std::unique_ptr<TEditDialog> dialog(CreateDialog());
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(dialog.get());
    if (dialog->prg_run() != QDialog::Accepted) return;
    const QString savedTag = GetToken(ShareKey, 1);
    LoadMenuChildren();
    m_data->locate(QStringLiteral("MENU_TAG"), savedTag);
}

void TMenuEditScreen::btn_ExcelClick() {
    if (m_mobile) return;
    if (!Ask(admin::texts::askMenuExcel)) return;
    if (PatternServices().gridToExcel) PatternServices().gridToExcel(m_view);
}

bool TMenuEditScreen::DropAllowed(const QString& dragged, const QString& target) const {
    return admin::MenuDropAllowed(m_parentOf, dragged, target);
}

bool TMenuEditScreen::DropEntry(const QString& dragged, const QString& target) {
    // This is the deciding check: the Drop event passes on any node, and DragMove only steers the
    // cursor.
    if (!DropAllowed(dragged, target)) return false;
    const QString draggedName = NodeText(dragged, NameRole);
    // Tested before the question, so the user is not asked about a move that would be refused.
    if (NodeText(target, ExecRole) == u"Y") {
        Inform(admin::texts::targetExecutable(NodeText(target, NameRole)));
        return false;
    }
    if (m_mobile) return false;
    if (!Ask(admin::texts::askMove(draggedName))) return false;
    mw::SqlRequest r(QStringLiteral("SELECT ERR_MSG FROM DX_MENU_MST_CHANGE(:P_MENU_TAG, :P_MENU_GRP)"));
    r.bind(QStringLiteral("P_MENU_TAG"), dragged);
    r.bind(QStringLiteral("P_MENU_GRP"), target);
    ProcErrMsg = PatternServices().getSqlValue(r);
    // Any answer but "OK" is shown as the message, and the tree stays unchanged.
    if (ProcErrMsg != u"OK") {
        Inform(ProcErrMsg);
        return false;
    }
    // Refreshes the nodes and m_parentOf together, then shows the moved entry among the target's
    // children.
    BuildMenuEditTree();
    SelectMenuEditNode(target);
    return true;
}

void TMenuEditScreen::StartDrag(const QString& tag) {
    if (tag.isEmpty()) return;
    auto* mime = new QMimeData;
    mime->setData(mimeType, tag.toUtf8());
    // The drag takes over the mime data, and Qt disposes of the drag object. exec runs its own
    // event loop and returns once the drag has ended.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

// Turns a press and a move on either viewport into a drag, and handles drops on the tree. A break
// hands the event on to the view; returning true consumes it.
bool TMenuEditScreen::eventFilter(QObject* watched, QEvent* event) {
    const bool onTree = watched == tvMenu->viewport();
    const bool onGrid = watched == m_view->viewport();
    if (!onTree && !onGrid) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Cleared first, so a press on empty space or with another button leaves no tag and the
        // next move starts nothing.
        m_pressTag.clear();
        if (e->button() != Qt::LeftButton) break;
        m_pressAt = e->position().toPoint();
        if (onTree) {
            chk_object = QStringLiteral("TREE");
            if (QTreeWidgetItem* node = tvMenu->itemAt(m_pressAt)) m_pressTag = node->data(0, TagRole).toString();
        } else {
            const QModelIndex at = m_view->indexAt(m_pressAt);
            if (at.isValid()) {
                chk_object = QStringLiteral("GRID");
                // Takes the tag from the pressed row, whichever of its cells was hit.
                m_pressTag = at.siblingAtColumn(m_view->columnIndex(QStringLiteral("MENU_TAG"))).data().toString();
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || m_pressTag.isEmpty()) break;
        // Shorter moves count as a click: with a distance of 10, 4 across and 5 down make 9 and
        // start no drag.
        if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) break;
        const QString tag = m_pressTag;
        // Emptied before the drag starts, so further moves cannot start a second one from the same
        // press.
        m_pressTag.clear();
        StartDrag(tag);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!onTree) break;
        auto* e = static_cast<QDragMoveEvent*>(event);
        QTreeWidgetItem* node = tvMenu->itemAt(e->position().toPoint());
        const QString dragged = QString::fromUtf8(e->mimeData()->data(mimeType));
        // Accepted wherever the drag enters, because Qt sends no move events to a widget that
        // refused the enter. The node under the cursor is judged on each move.
        if (event->type() == QEvent::DragEnter && e->mimeData()->hasFormat(mimeType)) {
            e->acceptProposedAction();
            return true;
        }
        // Foreign drag data yields an empty tag, which DropAllowed refuses.
        if (node && DropAllowed(dragged, node->data(0, TagRole).toString()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        if (!onTree) break;
        auto* e = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* node = tvMenu->itemAt(e->position().toPoint());
        const QString dragged = QString::fromUtf8(e->mimeData()->data(mimeType));
        e->acceptProposedAction();
        if (node) {
            // The tag is kept instead of the node, since a rebuild before the queued call would
            // delete the node.
            const QString target = node->data(0, TagRole).toString();
            // After the drag's own event loop: the tree is rebuilt only once the drop is over.
            QMetaObject::invokeMethod(
                this, [this, dragged, target] { Guarded([&] { DropEntry(dragged, target); }); },
                Qt::QueuedConnection);
        }
        return true;
    }
    case QEvent::FocusIn:
        break;
    default:
        break;
    }
    // A press anywhere in the grid, with any button, switches to mode 10 before the view handles
    // it.
    if (onGrid && event->type() == QEvent::MouseButtonPress) SetMode(10);
    return QWidget::eventFilter(watched, event);
}

TPAP0010F::TPAP0010F(QWidget* parent) : TMenuEditScreen(false, parent) {
    setObjectName(QStringLiteral("PAP0010F"));
}

// The caller owns the dialog and holds it in a unique_ptr for the length of one click.
pattern::TEditDialog* TPAP0010F::CreateDialog() {
    return new TPAP0011F(this);
}

TPAP0100F::TPAP0100F(QWidget* parent) : TMenuEditScreen(true, parent) {
    setObjectName(QStringLiteral("PAP0100F"));
}

// Ownership is as in the desktop screen; this dialog is built with the handheld fields.
pattern::TEditDialog* TPAP0100F::CreateDialog() {
    return new TPAP0101F(this);
}

DX_REGISTER_SCREEN(TPAP0010F)
DX_REGISTER_SCREEN(TPAP0100F)

} // namespace dx
