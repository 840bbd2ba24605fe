/*
 * Shows authority groups in a tree and the selected group's menu rights in an editable grid.
 * Selecting a node goes through tvMenuChange() to LoadGroupRights(), which replaces the rows held
 * by RightsModel. Cell edits and the bulk actions change those rows in memory, and only
 * btn_saveClick() sends them to the server. Drag and drop on the tree is handled in eventFilter(),
 * which passes two group codes to DropGroup(). m_group ties it together: it is the group whose
 * rows are loaded and the one a save writes to, and it is empty while the root is selected.
 */
#include "admin/rightsscreens.h"

#include "admin/adminsql.h"
#include "admin/admintexts.h"
#include "bases/pattern/listscreen.h"
#include "bases/pattern/patternservices.h"
#include "bases/pattern/patterntexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QMenu>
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

// The drag carries the group code as UTF-8 under this format. Data dragged in from elsewhere lacks
// the format, reads back as an empty code and is refused by DropGroup().
const QString groupMimeType = QStringLiteral("application/x-dorvex-auth-group");
// Each group node keeps its plain code and name next to the composed caption. The root node has
// neither, so an empty code read from a node means "no group" throughout this screen.
constexpr int GroupRole = Qt::UserRole + 1;
constexpr int GroupNameRole = Qt::UserRole + 2;
// Columns 0 to 2 hold the menu texts; the flags start at column 3, so a flag's place in flagAt is
// its column minus this number.
constexpr int menuColumns = 3;
// Grid order of the flags and where each sits in RightsRow::flags (SHOW APPEND EDIT DELETE PRINT
// ALL BNCH HOT).
const int flagAt[8] = {0, 1, 2, 3, 4, 6, 5, 7};

// The bar must already have its layout, because the button is appended to it; the order of the
// calls is therefore the order of the buttons from left to right.
QToolButton* makeButton(QWidget* bar, const char* name, const QString& caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    bar->layout()->addWidget(b);
    return b;
}

} // namespace

// ---- model ----

QStringList RightsModel::FieldNames() {
    // This order defines the grid columns. The captions in the TRightsScreen constructor and the
    // entries of flagAt follow it position by position, so a column that is moved or added here
    // has to be changed in all three places.
    return {QStringLiteral("MENU_TAG"),    QStringLiteral("MENU_NAME"),   QStringLiteral("MENU_DATA"),
            QStringLiteral("RESP_SHOW"),   QStringLiteral("RESP_APPEND"), QStringLiteral("RESP_EDIT"),
            QStringLiteral("RESP_DELETE"), QStringLiteral("RESP_PRINT"),  QStringLiteral("RESP_BNCH"),
            QStringLiteral("RESP_ALL"),    QStringLiteral("RESP_HOT")};
}

// Goes through a full model reset, so the view drops its indexes into the old rows, the current
// cell included. Flags that were ticked but not saved go with the old list.
void RightsModel::reset(QList<admin::RightsRow> r) {
    beginResetModel();
    rows = std::move(r);
    endResetModel();
}

int RightsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FieldNames().size());
}

QVariant RightsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != RawValueRole) return {};
    const admin::RightsRow& r = rows.at(index.row());
    switch (index.column()) {
    case 0:
        return r.menuTag;
    case 1:
        return r.menuName;
    case 2:
        return r.menuData;
    default: {
        // The grid shows RESP_BNCH before RESP_ALL while the flag text stores them the other way
        // round. Column 8 gives 8 - 3 = 5 and flagAt[5] = 6, the BNCH character; column 9 gives
        // flagAt[6] = 5, the ALL character.
        const int at = flagAt[index.column() - menuColumns];
        return at < r.flags.size() ? QString(r.flags.at(at)) : QString();
    }
    }
}

// Changes one character of the row's flags and leaves dataChk alone, which is how
// RightsRow::changed() later finds the row for the save. The menu columns are refused here as well
// as in flags().
bool RightsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() < menuColumns || index.row() >= rows.size())
        return false;
    const QString v = value.toString();
    // The flag text holds one character per right, so anything but a plain "Y" or "N" is refused
    // before it can get into the text that is saved.
    if (v != u"Y" && v != u"N") return false;
    admin::RightsRow& r = rows[index.row()];
    r.flags[flagAt[index.column() - menuColumns]] = v.at(0);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RightsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The check boxes are cell editors working on "Y"/"N" values, so the flag columns need the
    // editable flag rather than Qt's own check state.
    if (index.column() >= menuColumns) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RightsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // The field name doubles as the header text of the bare model; the Korean captions come from
    // the grid columns set up in the screen's constructor.
    if (role == Qt::DisplayRole || role == FieldNameRole) return FieldNames().at(section);
    if (role == FieldTypeRole) return int(QMetaType::QString);
    return {};
}

// ---- screen ----

TRightsScreen::TRightsScreen(bool mobile, QWidget* parent) : QWidget(parent), m_mobile(mobile) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(admin::texts::rightsCaption);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_save = makeButton(ToolBar1, "btn_save", QStringLiteral("  저장  "));
    if (!mobile) btn_cncl = makeButton(ToolBar1, "btn_cncl", admin::texts::btnRightsCopy);
    btn_Close = makeButton(ToolBar1, "btn_Close", texts::btnClose);
    bar->addStretch();
    connect(btn_save, &QToolButton::clicked, this, [this] { Guarded([this] { btn_saveClick(); }); });
    connect(btn_Close, &QToolButton::clicked, this, &QWidget::close);

    tvMenu = new QTreeWidget(this);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setHeaderHidden(true);
    // In a scrolling widget the mouse and drag events arrive at the viewport, not at the tree
    // itself, so both the drop permission and the event filter belong there.
    tvMenu->viewport()->setAcceptDrops(true);
    tvMenu->viewport()->installEventFilter(this);
    // The signal also passes the previous node; the lambda takes just the new one, which is null
    // when the tree has no current item.
    connect(tvMenu, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { tvMenuChange(node); }); });

    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    m_view = gr_main01->view();
    m_view->setObjectName(QStringLiteral("gr_main01DBTableView1"));
    m_model = new RightsModel(this);
    m_view->setModel(m_model);
    const QStringList captions = {QStringLiteral("메뉴ID"),   QStringLiteral("메뉴명"),   QStringLiteral("메뉴상세"),
                                  QStringLiteral("조회권한"), QStringLiteral("입력권한"), QStringLiteral("수정권한"),
                                  QStringLiteral("삭제권한"), QStringLiteral("출력권한"), QStringLiteral("지점선택"),
                                  QStringLiteral("전체조회"), QStringLiteral("즐겨찾기")};
    // One width for each menu column; the loop reads this array only for i below menuColumns, so
    // the two must be changed together.
    const int widths[] = {60, 150, 300};
    QList<grid::GridColumn> columns;
    for (int i = 0; i < captions.size(); ++i) {
        grid::GridColumn c;
        c.fieldName = RightsModel::FieldNames().at(i);
        c.caption = captions.at(i);
        c.headerAlignment = Qt::AlignCenter;
        if (i < menuColumns) {
            c.width = widths[i];
            // The menu texts take no focus, so the cursor stays within the flag columns.
            c.focusing = false;
        } else {
            c.width = 64;
            c.editor = grid::EditorKind::CheckBox;
            c.alignment = Qt::AlignCenter;
            c.editing = true;
        }
        columns << c;
    }
    m_view->setColumns(columns);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(admin::texts::selectAll);
    N2 = PopupMenu1->addAction(admin::texts::clearAll);
    if (!mobile) {
        N3 = PopupMenu1->addAction(admin::texts::selectRow);
        N4 = PopupMenu1->addAction(admin::texts::clearRow);
        connect(N1, &QAction::triggered, this, &TRightsScreen::N1Click);
        connect(N2, &QAction::triggered, this, &TRightsScreen::N2Click);
        connect(N3, &QAction::triggered, this, &TRightsScreen::N3Click);
        connect(N4, &QAction::triggered, this, &TRightsScreen::N4Click);
    }
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is relative to the viewport; mapping it from the view instead would
    // shift the menu by the height of the header.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(m_view->viewport()->mapToGlobal(at)); });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tvMenu);
    splitter->addWidget(gr_main01);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 800});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(splitter, 1);
}

// Decides whether the group query and the rights query include the administrator's entries. An
// empty setting makes nobody administrator, so an empty login cannot match it. On the handheld
// variant the login is upper-cased first: with the setting "ADMIN", a login "admin" matches there
// but not on the desktop.
bool TRightsScreen::Administrator() const {
    const QString admin = AppSettings().adminUserId;
    if (admin.isEmpty()) return false;
    return m_mobile ? LoginUserId.toUpper() == admin : LoginUserId == admin;
}

void TRightsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_view->setEditingAllowed(true);
    // Show events come again whenever the window is shown again. The tree is built on the first
    // one only, so a later show keeps the selected group and its unsaved ticks.
    if (m_built) return;
    m_built = true;
    Guarded([this] { BuildGroupTree(); });
}

void TRightsScreen::BuildGroupTree() {
    std::unique_ptr<PatternDataset> groups = PatternServices().newDataset();
    // The query runs before the tree is touched, so if opening it throws, the nodes already there
    // stay.
    groups->open(admin::AuthGroupsSql(Administrator()));
    // Clearing and filling the tree can move the current item; with the signals blocked this does
    // not run tvMenuChange() on a half-built tree.
    const QSignalBlocker block(tvMenu);
    tvMenu->clear();
    auto* root = new QTreeWidgetItem(tvMenu);
    root->setText(0, LoginGrpName);
    for (int i = 0; i < groups->recordCount(); ++i) {
        groups->setCurrentRow(i);
        const QString code = groups->value(QStringLiteral("LOOKUP_CODE")).toString();
        const QString name = groups->value(QStringLiteral("LOOKUP_NAME")).toString();
        auto* node = new QTreeWidgetItem(root);
        node->setText(0, QStringLiteral("( ") + code + QStringLiteral(" ) ") + name);
        node->setData(0, GroupRole, code);
        node->setData(0, GroupNameRole, name);
    }
    root->setExpanded(true);
}

QTreeWidgetItem* TRightsScreen::FindNode(const QString& group) const {
    // The root's code reads as an empty text, so without the test on group an empty code would
    // find the root. If a code occurs twice, the first node wins.
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (!group.isEmpty() && (*it)->data(0, GroupRole).toString() == group) return *it;
    return nullptr;
}

QString TRightsScreen::NodeName(const QString& group) const {
    QTreeWidgetItem* node = FindNode(group);
    return node ? node->data(0, GroupNameRole).toString() : QString();
}

// Selects the group and reloads its rights even if it is the one on display, which DropGroup()
// needs to show freshly copied rights.
void TRightsScreen::SelectGroupNode(const QString& group) {
    QTreeWidgetItem* node = FindNode(group);
    if (!node) return;
    // tvMenuChange() returns early for the group already loaded; forgetting the group first forces
    // the reload.
    m_group.clear();
    // Setting the item that is already current sends no change signal, so the handler is called
    // directly in that case.
    if (tvMenu->currentItem() == node)
        tvMenuChange(node);
    else
        tvMenu->setCurrentItem(node);
}

void TRightsScreen::tvMenuChange(QTreeWidgetItem* node) {
    const QString group = node ? node->data(0, GroupRole).toString() : QString();
    if (group.isEmpty()) {
        // The root: an empty grid; unsaved ticks of the group shown before are dropped.
        m_group.clear();
        m_model->reset({});
        if (PatternServices().setEmptyGridLook) PatternServices().setEmptyGridLook(m_view, true);
        return;
    }
    // Keeps unsaved ticks when the group already loaded is reported again. Moving to a different
    // group reloads the rows and drops them.
    if (group == m_group) return;
    m_group = group;
    LoadGroupRights();
    m_mode = 30;
}

void TRightsScreen::LoadGroupRights() {
    m_model->reset(admin::LoadGroupRights(DMF->Request1, m_group, m_mobile, Administrator()));
    if (PatternServices().setEmptyGridLook) PatternServices().setEmptyGridLook(m_view, m_model->rows.isEmpty());
}

// The view may sit on a proxy model whose row order differs from the rows list, so the view's row
// is mapped back before it is used as an index. One proxy level is resolved; -1 means no current
// cell.
int TRightsScreen::CurrentRow() const {
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) return -1;
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_view->model());
    return proxy ? proxy->mapToSource(current).row() : current.row();
}

void TRightsScreen::N1Click() {
    // Works directly on the model's rows, past setData(), so no change signal is sent until
    // changedAll() reports the whole range. It covers every loaded row, whatever is selected in
    // the grid, and nothing reaches the server before a save.
    admin::SetAllFlags(m_model->rows, true);
    m_model->changedAll();
}

void TRightsScreen::N2Click() {
    admin::SetAllFlags(m_model->rows, false);
    m_model->changedAll();
}

void TRightsScreen::N3Click() {
    const int row = CurrentRow();
    // No current cell gives -1, and an empty grid has no row to change; both end here without a
    // message.
    if (row < 0 || row >= m_model->rows.size()) return;
    admin::SetRowFlags(m_model->rows[row], true);
    m_model->changedAll();
}

void TRightsScreen::N4Click() {
    const int row = CurrentRow();
    if (row < 0 || row >= m_model->rows.size()) return;
    admin::SetRowFlags(m_model->rows[row], false);
    m_model->changedAll();
}

void TRightsScreen::btn_saveClick() {
    if (m_group.isEmpty()) return;
    // Takes the focus away from a cell editor that is still open inside the grid, so its value can
    // reach the model before the rows are compared and saved. The test is true only for a child of
    // the view, not for the view itself.
    if (QWidget* editor = QApplication::focusWidget(); editor && m_view->isAncestorOf(editor)) m_view->setFocus();
    int saved = 0;
    const QString refused = admin::SaveGroupRights(DMF->Request1, m_group, m_model->rows, m_mobile, LoginUserId, &saved);
    // A refusal rolls the whole save back, so the ticks stay in the grid as changed rows and can
    // be corrected and saved again.
    if (!refused.isEmpty()) {
        ProcErrMsg = refused;
        Inform(refused);
        return;
    }
    ProcErrMsg = QStringLiteral("OK");
    // With no changed rows the save ends without a message.
    if (saved > 0) Inform(m_mobile ? admin::texts::rightsSavedMobile : admin::texts::rightsSaved);
}

bool TRightsScreen::DropGroup(const QString& from, const QString& to) {
    // Both codes must be in this tree: the other rights screen uses the same drag format, so a
    // code can come from a different window. Dropping a group onto itself or onto the root, whose
    // code is empty, also ends here.
    if (from.isEmpty() || to.isEmpty() || from == to || !FindNode(from) || !FindNode(to)) return false;
    if (m_mobile) {
        SelectGroupNode(to);
        return false;
    }
    if (!Ask(admin::texts::askCopy(NodeName(from), NodeName(to)))) return false;
    ProcErrMsg = admin::CopyGroupRights(DMF->Request1, from, to, LoginUserId);
    if (ProcErrMsg != u"OK") {
        Inform(ProcErrMsg);
        return false;
    }
    // Reloads the target from the server so the grid shows the copied rights; unsaved ticks are
    // replaced.
    SelectGroupNode(to);
    return true;
}

// Turns mouse and drag events of the tree's viewport into group drags. Returning true keeps an
// event from the tree; the press is passed on, so a plain click still selects a node.
bool TRightsScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tvMenu->viewport()) return QWidget::eventFilter(watched, event);
    auto groupAt = [this](const QPoint& at) {
        QTreeWidgetItem* node = tvMenu->itemAt(at);
        return node ? node->data(0, GroupRole).toString() : QString();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press on the root, on empty space or with another button leaves this empty, and the
        // move handler then starts no drag.
        m_pressGroup = e->button() == Qt::LeftButton ? groupAt(e->position().toPoint()) : QString();
        m_pressAt = e->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || m_pressGroup.isEmpty()) break;
        // Small movements during a click must not become a drag, so the pointer has to travel the
        // system's drag distance first, measured as horizontal plus vertical pixels.
        if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) break;
        auto* mime = new QMimeData;
        mime->setData(groupMimeType, m_pressGroup.toUtf8());
        // Cleared before the drag runs, so further moves of the same press cannot start a second
        // one.
        m_pressGroup.clear();
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        const QString from = QString::fromUtf8(e->mimeData()->data(groupMimeType));
        const QString to = groupAt(e->position().toPoint());
        // Entering is accepted for the format alone, even above the source group or empty space,
        // because Qt sends no move events to a widget that refused the enter. The moves then
        // decide by the target under the pointer.
        if (event->type() == QEvent::DragEnter && e->mimeData()->hasFormat(groupMimeType))
            e->acceptProposedAction();
        else if (!from.isEmpty() && !to.isEmpty() && from != to)
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QString from = QString::fromUtf8(e->mimeData()->data(groupMimeType));
        const QString to = groupAt(e->position().toPoint());
        e->acceptProposedAction();
        // Queued so that the drop event finishes before DropGroup() opens its question; a dialog
        // opened right here would run inside the drag still in progress. The codes are captured by
        // value because the handler has returned by then.
        QMetaObject::invokeMethod(
            this, [this, from, to] { Guarded([&] { DropGroup(from, to); }); }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

TPAP0020F::TPAP0020F(QWidget* parent) : TRightsScreen(false, parent) {
    setObjectName(QStringLiteral("PAP0020F"));
}

TPAP0110F::TPAP0110F(QWidget* parent) : TRightsScreen(true, parent) {
    setObjectName(QStringLiteral("PAP0110F"));
}

DX_REGISTER_SCREEN(TPAP0020F)
DX_REGISTER_SCREEN(TPAP0110F)

} // namespace dx
