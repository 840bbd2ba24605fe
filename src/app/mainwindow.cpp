/*
 * Builds the program's main frame and runs it from login to logout: a menu tree and favourites on
 * the left, screens as tabs on the right. The first showing queues FormShow, which runs the login
 * dialog and then ShowSession, which fills the status bar, tree and favourites from the session
 * state. Tree entries, favourites and the window lists lead to MDIRun, which brings an open screen
 * to the front or creates it. The frame either owns the data module and its connection or borrows
 * a connection from its caller, and this decides what the destructor and closeEvent release.
 */
#include "app/mainwindow.h"

#include "app/login.h"
#include "app/logindialog.h"
#include "app/menudata.h"
#include "app/passworddialog.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/loginini.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/middleware/connection.h"
#include "platform/middleware/dxerror.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <malloc.h>

namespace dx {
namespace {
namespace windowText {
const QString caption = QStringLiteral("영업관리");
// A reference, not a copy: binding it does not read the other string, which may not be constructed
// yet when this file's statics are set up.
const QString& noConnection = commontexts::noConnection;
const QString expandAll = QStringLiteral("Expand All");
const QString collapseAll = QStringLiteral("Collapse All");
const QString closeAll = QStringLiteral("모두 닫기");
const QString favorites = QStringLiteral("즐겨찾기");
const QString windows = QStringLiteral("실행윈도우");
const QString endProgram = QStringLiteral("프로그램종료");
const QString windowMenu = QStringLiteral("  윈도우 ");
const QString closeAllWindows = QStringLiteral("전체창닫기");
const QString menuAdmin = QStringLiteral("메뉴관리");
const QString rightsAdmin = QStringLiteral("권한관리");
const QString groupAdmin = QStringLiteral("그룹관리");
const QString hideMenu = QStringLiteral("  메뉴숨기기 ");
const QString quit = QStringLiteral("  종료 ");
const QString addFavorite = QStringLiteral("즐겨찾기 추가");
const QString deleteFavorite = QStringLiteral("즐겨찾기 삭제");
const QString askAddFavorite = QStringLiteral("즐겨찾기에 추가하시겠습니까?    ");
const QString askDeleteFavorite = QStringLiteral("즐겨찾기를 삭제하시겠습니까?    ");
const QString noScreen = QStringLiteral("생성할수 있는 화면이 없습니다.");
const QString notice = QStringLiteral("알림");
const QString askQuit = QStringLiteral("프로그램을 종료 하시겠습니까?");
} // namespace windowText

// Data roles in column 0 of a tree node; BuildMenuTree writes them and NodeInfo reads them back.
enum NodeRole { TagRole = Qt::UserRole + 1, ClassRole, MdiRole, ExecRole };

// Holds the class name MDIRun was asked for, with its leading T, so that a later call finds the
// open tab.
const char* const kScreenClassProperty = "screenClass";
const QString kPasswordClass = QStringLiteral("PASWORDF");
const QString kGroupScreen = QStringLiteral("GRP0010F");
constexpr int kMenuWidth = 214;
constexpr int kBarWidth = 40;

// The platform's error box with its own caption; answered by the test responder when one is set.
void alertBox(QWidget* parent, const QString& message) {
    // With a responder set, no modal box opens that would wait for a user.
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest r;
        r.routine = PopupRoutine::MessageDlgDefault;
        r.message = message;
        r.caption = windowText::notice;
        r.kind = mtError;
        responder(r);
        return;
    }
    QMessageBox::critical(parent, windowText::notice, message);
}

// A plain message box: no icon, the program's name as its caption.
void plainBox(const QString& message) {
    if (const PopupResponder& responder = CurrentPopupResponder()) {
        PopupRequest r;
        r.routine = PopupRoutine::MessageDlgDefault;
        r.message = message;
        r.kind = mtCustom;
        responder(r);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), message, QMessageBox::Ok);
    box.exec();
}

// The system keeps the memory a freshly shown window no longer needs.
void trimWorkingSet() {
    // A glibc call that returns free heap memory to the system; 0 asks for no spare room at the
    // top of the heap.
    malloc_trim(0);
}

QIcon nodeIcon(bool screen) {
    return QApplication::style()->standardIcon(screen ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
}

} // namespace

// A null node gives an empty TInfo, which OpenEntry ignores. The value order must match the one
// BuildFavorites uses.
TInfo NodeInfo(const QTreeWidgetItem* node) {
    if (!node) return {};
    return {node->data(0, TagRole).toString(), node->data(0, ClassRole).toString(),
            node->data(0, MdiRole).toString(), node->data(0, ExecRole).toString()};
}

// The frame that owns its session. The layout comes first, because FormCreate resizes and moves
// the finished frame; the login waits for the first showing.
TMainF::TMainF(QWidget* parent) : QMainWindow(parent), m_ownsSession(true) {
    buildLayout();
    FormCreate();
}

// Borrows the caller's connection, which must outlive the frame. FormCreate does not run, so
// CommonObj is not created here, and later uses test it for null.
TMainF::TMainF(mw::Connection& db, QWidget* parent) : QMainWindow(parent), m_db(&db) {
    m_shown = true; // no login at the first showing
    buildLayout();
}

TMainF::~TMainF() {
    // Must be set before any screen is deleted: the destroyed handlers connected in MDIRun test it
    // and return at once.
    m_destroying = true;
    // The screens go while the frame and the data module they use are still whole: later, in the
    // base destructors, their destroyed handlers would reach into a frame that no longer exists.
    if (dxTabbedMDIManager1) {
        // The loop runs over a copy of the list, so deleting sub-windows does not disturb it.
        for (QMdiSubWindow* sw : dxTabbedMDIManager1->subWindowList()) {
            delete sw->widget();
            delete sw;
        }
    }
    // Only objects made in FormCreate are freed. m_db points into DMF, so it is cleared before DMF
    // goes.
    if (m_ownsSession) {
        delete GridPainter;
        GridPainter = nullptr;
        delete CommonObj;
        CommonObj = nullptr;
        m_db = nullptr;
        delete DMF; // a child of the frame, freed here before the frame's other parts
    }
}

// Throws when no connection object is set, so callers need no null test. It does not test whether
// the connection is open.
mw::Connection& TMainF::db() const {
    if (!m_db) throw mw::DxError(windowText::noConnection);
    return *m_db;
}

// Runs before any login, so nothing here may read the database; the handlers ask for db() only
// when they fire.
void TMainF::buildLayout() {
    setObjectName(QStringLiteral("MainF"));
    setWindowTitle(windowText::caption);

    // Status bar: five panels.
    for (int i = 0; i < 5; ++i) {
        Status_Msg[i] = new QLabel(this);
        Status_Msg[i]->setObjectName(QStringLiteral("Status_Msg%1").arg(i));
        statusBar()->addWidget(Status_Msg[i]);
    }

    // Main menu.
    WindowMenu = menuBar()->addMenu(windowText::windowMenu);
    N1 = WindowMenu->addAction(windowText::closeAllWindows, this, [this] { N1Click(); });
    N1->setObjectName(QStringLiteral("N1"));
    WindowMenu->addSeparator();
    // The items stay hidden until ShowSession finds the administrator. The object name doubles as
    // the screen class: PAP0010F opens TPAP0010F.
    auto adminItem = [this](const char* name, const QString& caption) {
        QAction* a = WindowMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, Guard([this, a] { MDIRun(QStringLiteral("T") + a->objectName()); }));
        return a;
    };
    PAP0010F = adminItem("PAP0010F", windowText::menuAdmin);
    PAP0020F = adminItem("PAP0020F", windowText::rightsAdmin);
    GRP0010F = adminItem("GRP0010F", windowText::groupAdmin);
    // Below the items, the open screens, as the window menu of the frame.
    auto* openWindows = new QAction(this);
    // This separator marks the border: everything after it in the menu is rebuilt at each opening,
    // everything before it is fixed.
    openWindows->setSeparator(true);
    WindowMenu->addAction(openWindows);
    connect(WindowMenu, &QMenu::aboutToShow, this, [this, openWindows] {
        const QList<QAction*> all = WindowMenu->actions();
        // The separator sits at index 5, after the close item, the first separator and three admin
        // items, so removal starts at 6. The list is a copy, so its indices hold while actions are
        // removed.
        for (qsizetype i = all.indexOf(openWindows) + 1; i < all.size(); ++i) {
            WindowMenu->removeAction(all[i]);
            // removeAction only takes the action out of the menu; without this the old entries
            // would pile up under their parent.
            all[i]->deleteLater();
        }
        for (QMdiSubWindow* sw : dxTabbedMDIManager1->subWindowList()) {
            QAction* a = WindowMenu->addAction(sw->windowTitle());
            a->setCheckable(true);
            a->setChecked(sw == dxTabbedMDIManager1->activeSubWindow());
            // With sw as the context object the connection ends when the sub-window is deleted, so
            // the captured pointer is not used after that.
            connect(a, &QAction::triggered, sw, [this, sw] { dxTabbedMDIManager1->setActiveSubWindow(sw); });
        }
    });
    miMenu = menuBar()->addAction(windowText::hideMenu);
    miMenu->setObjectName(QStringLiteral("miMenu"));
    connect(miMenu, &QAction::triggered, this, [this] { miMenuClick(); });
    miClose = menuBar()->addAction(windowText::quit);
    miClose->setObjectName(QStringLiteral("miClose"));
    // Goes through closeEvent, and so through the quit question and the logout.
    connect(miClose, &QAction::triggered, this, &QWidget::close);

    // The MDI area in tabs.
    dxTabbedMDIManager1 = new QMdiArea;
    dxTabbedMDIManager1->setObjectName(QStringLiteral("dxTabbedMDIManager1"));
    dxTabbedMDIManager1->setViewMode(QMdiArea::TabbedView);
    dxTabbedMDIManager1->setTabsMovable(true);
    dxTabbedMDIManager1->setTabsClosable(true);
    dxTabbedMDIManager1->setDocumentMode(true);
    dxTabbedMDIManager1->setBackground(QColor(0xB9, 0xC6, 0xD3));

    // Left menu panel: column 0 the header button over the menu, column 1 the collapsed bar.
    GridMenu = new QWidget;
    GridMenu->setObjectName(QStringLiteral("GridMenu"));
    auto* grid = new QGridLayout(GridMenu);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* column0 = new QWidget(GridMenu);
    column0->setObjectName(QStringLiteral("GridMenuColumn0"));
    auto* col0 = new QVBoxLayout(column0);
    col0->setContentsMargins(0, 0, 0, 0);
    col0->setSpacing(0);
    SpeedButton1 = new QToolButton(column0);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(windowText::caption);
    SpeedButton1->setArrowType(Qt::LeftArrow);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setFixedHeight(40);
    SpeedButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SetMenuLayout(1); });
    PnlMenu = new QWidget(column0);
    PnlMenu->setObjectName(QStringLiteral("PnlMenu"));
    col0->addWidget(SpeedButton1);
    col0->addWidget(PnlMenu, 1);
    SpeedButton2 = new QToolButton(GridMenu);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setArrowType(Qt::RightArrow);
    SpeedButton2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    SpeedButton2->setFixedWidth(kBarWidth);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetMenuLayout(2); });
    grid->addWidget(column0, 0, 0);
    grid->addWidget(SpeedButton2, 0, 1);

    auto* pnl = new QVBoxLayout(PnlMenu);
    pnl->setContentsMargins(2, 2, 2, 2);
    pnl->setSpacing(2);
    MenuToolBar = new QToolBar(PnlMenu);
    MenuToolBar->setObjectName(QStringLiteral("MenuToolBar"));
    MenuToolBar->setIconSize(QSize(16, 16));
    QStyle* st = style();
    BtnExpand = MenuToolBar->addAction(st->standardIcon(QStyle::SP_ArrowDown), QString());
    BtnExpand->setToolTip(windowText::expandAll);
    BtnCollapse = MenuToolBar->addAction(st->standardIcon(QStyle::SP_ArrowUp), QString());
    BtnCollapse->setToolTip(windowText::collapseAll);
    BtnMdiClose = MenuToolBar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QString());
    BtnMdiClose->setToolTip(windowText::closeAll);
    pmFavMenu = new QMenu(this);
    pmFavMenu->setObjectName(QStringLiteral("pmFavMenu"));
    pmWindowsMenu = new QMenu(this);
    pmWindowsMenu->setObjectName(QStringLiteral("pmWindowsMenu"));
    auto dropDown = [this, st](const char* name, const QString& hint, QMenu* menu,
                               QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(MenuToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(st->standardIcon(icon));
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        MenuToolBar->addWidget(b);
        return b;
    };
    BtnFavorites = dropDown("BtnFavorites", windowText::favorites, pmFavMenu, QStyle::SP_DialogYesButton);
    BtnWindows = dropDown("BtnWindows", windowText::windows, pmWindowsMenu, QStyle::SP_TitleBarNormalButton);
    BtnClose = MenuToolBar->addAction(st->standardIcon(QStyle::SP_DialogCancelButton), QString());
    BtnClose->setToolTip(windowText::endProgram);
    BtnExpand->setObjectName(QStringLiteral("BtnExpand"));
    BtnCollapse->setObjectName(QStringLiteral("BtnCollapse"));
    BtnMdiClose->setObjectName(QStringLiteral("BtnMdiClose"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));

    edt_search = new QLineEdit(PnlMenu);
    edt_search->setObjectName(QStringLiteral("edt_search"));
    QAction* searchButton = edt_search->addAction(st->standardIcon(QStyle::SP_FileDialogContentsView),
                                                  QLineEdit::TrailingPosition);
    // The text and the authority group are read when the search fires, so one handler serves
    // Enter, the icon and F1, before and after a change of session state.
    auto search = Guard([this] { BuildMenuTree(LoginAuthGub, edt_search->text()); });
    connect(edt_search, &QLineEdit::returnPressed, this, search);
    connect(searchButton, &QAction::triggered, this, search);
    auto* f1 = new QAction(edt_search);
    f1->setShortcut(Qt::Key_F1);
    // F1 searches only while the search field itself has the focus.
    f1->setShortcutContext(Qt::WidgetShortcut);
    edt_search->addAction(f1);
    connect(f1, &QAction::triggered, this, search);

    tvMenu = new QTreeWidget(PnlMenu);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setHeaderHidden(true);
    tvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    pnl->addWidget(MenuToolBar);
    pnl->addWidget(edt_search);
    pnl->addWidget(tvMenu, 1);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    // Created without text; tvMenuContextPopup gives it the name of the clicked entry.
    pmText = pmMenu->addAction(QString());
    pmText->setObjectName(QStringLiteral("pmText"));
    pmMenu->setDefaultAction(pmText);
    pmMenu->addSeparator();
    miAdd = pmMenu->addAction(windowText::addFavorite, this, Guard([this] { miAddClick(); }));
    miAdd->setObjectName(QStringLiteral("miAdd"));
    miDelete = pmMenu->addAction(windowText::deleteFavorite, this, Guard([this] { miDeleteClick(); }));
    miDelete->setObjectName(QStringLiteral("miDelete"));
    // Relies on tvMenuContextPopup having made the clicked node the current one.
    connect(pmText, &QAction::triggered, this, Guard([this] { tvMenuClick(tvMenu->currentItem()); }));

    connect(tvMenu, &QTreeWidget::itemClicked, this, Guard([this](QTreeWidgetItem* node) {
        // Group entries open as they are chosen.
        if (node->childCount() > 0 && !node->isExpanded()) node->setExpanded(true);
        tvMenuClick(node);
    }));
    connect(tvMenu, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { tvMenuContextPopup(pos); });
    connect(BtnExpand, &QAction::triggered, tvMenu, &QTreeWidget::expandAll);
    connect(BtnCollapse, &QAction::triggered, tvMenu, &QTreeWidget::collapseAll);
    connect(BtnMdiClose, &QAction::triggered, this, [this] { N1Click(); });
    connect(BtnClose, &QAction::triggered, this, &QWidget::close);

    MenuSplitter = new QFrame;
    MenuSplitter->setObjectName(QStringLiteral("MenuSplitter"));
    MenuSplitter->setFixedWidth(3);
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(GridMenu);
    row->addWidget(MenuSplitter);
    row->addWidget(dxTabbedMDIManager1, 1);
    setCentralWidget(central);
    SetMenuLayout(0);
}

// The order matters: DataModuleCreate runs before ServerConnected is tested and before m_db points
// at the module's connection. A missing server is only reported here; FormShow then ends the
// program.
void TMainF::FormCreate() {
    ReadLoginIni();
    // No session yet: the login opens it as the user's own role.
    DMF = new TDMF(this);
    DMF->DataModuleCreate();
    m_db = &DMF->Request1;
    if (!ServerConnected) plainBox(windowText::noConnection);
    if (QScreen* s = screen()) {
        // Three quarters of the free area: 1920 by 1080 gives 1440 by 810. The move below uses the
        // new size, so the resize must come first.
        resize(s->availableGeometry().size() * 3 / 4);
        move(s->availableGeometry().center() - rect().center());
    }
    CommonObj = new TCommon;
    GridPainter = new TLBLookAndFeelPainter;
}

// Showing the frame again, for example after minimising, must not start a second login; m_shown
// lets only the first showing through.
void TMainF::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // After the frame has painted, so the login dialog opens over it.
    QTimer::singleShot(0, this, Guard([this] { FormShow(); }));
}

// Returns true only when a user is logged in and the frame is filled; each other way out has
// already called terminateProgram.
bool TMainF::FormShow() {
    if (ServerConnected) {
        TFLogin login(db(), nullptr);
        if (login.exec() != QDialog::Accepted) {
            terminateProgram();
            return false;
        }
    } else {
        // Without a server there is no login dialog, and clearing the flag sends the code into the
        // exit below.
        LoggedIn = false;
    }
    if (!LoggedIn) {
        terminateProgram();
        return false;
    }
    // An optional hook; when it returns true the program ends although the login succeeded.
    if (AfterLogin && AfterLogin()) {
        // The log row is closed through the open session, so this precedes the disconnect.
        // terminateProgram will not do it, since it makes closeEvent skip the logout.
        LogoutUpdate(db());
        db().disconnect();
        terminateProgram();
        return false;
    }
    ShowSession();
    // Without a window manager nothing maximises a window: take the screen's working area then.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    showMaximized();
    return true;
}

// Needs the session state filled and a working db(), because the menu and the favourites are read
// here.
void TMainF::ShowSession() {
    Status_Msg[0]->setText(LoginGrpName);
    Status_Msg[1]->setText(QStringLiteral("[ ") + LoginPubCode + QStringLiteral(" ] ") + LoginPubName);
    Status_Msg[2]->setText(QStringLiteral("[ ") + LoginUserId + QStringLiteral(" ] ") + LoginUserName);
    Status_Msg[3]->clear();
    // Splits the ninth character off the version: 123456789 is shown as 12345678-9.
    Status_Msg[4]->setText(QStringLiteral("Ver. ") + AppVersion.left(8) + u'-' + AppVersion.mid(8, 1));
    setWindowTitle(LoginGrpName + QStringLiteral("[ ") + LoginPubName + QStringLiteral(" ]"));

    const QString admin = AppSettings().adminUserId;
    // An empty setting makes nobody administrator; without the first test an empty user ID would
    // match it.
    const bool isAdmin = !admin.isEmpty() && LoginUserId == admin;
    for (QAction* a : {PAP0010F, PAP0020F, GRP0010F})
        a->setVisible(isAdmin);

    BuildMenuTree(LoginAuthGub, QString());
    SetMenuLayout(0);
    BuildFavorites(LoginUserId);
    trimWorkingSet();
    edt_search->setFocus();
}

// The fourth panel takes what the four fixed ones leave. Their widths add up to 550, so a frame
// 1440 wide gives it 890, and one narrower than 550 gives it 0.
void TMainF::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const int widths[5] = {100, 150, 150, qMax(0, width() - 550), 150};
    for (int i = 0; i < 5; ++i)
        Status_Msg[i]->setFixedWidth(widths[i]);
}

// Builds the tree in one pass, so a parent's row must come before its children. A row whose parent
// is not found becomes a top-level entry instead of being lost.
void TMainF::BuildMenuTree(const QString& authGroup, const QString& searchText) {
    // Read before the tree is touched: if the query throws, the old tree stays and its updates are
    // still on.
    const std::vector<MenuRow> rows = ReadMenuRows(db(), authGroup, searchText, LoginLevel1);
    tvMenu->setUpdatesEnabled(false);
    tvMenu->clear();
    for (const MenuRow& r : rows) {
        // Level 1 is placed at the top without a search; any other row hangs under the node whose
        // tag equals its menuGrp.
        QTreeWidgetItem* parent = r.menuLevl == QLatin1String("1") ? nullptr : FindMenuNode(r.menuGrp);
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvMenu);
        node->setText(0, r.menuName);
        node->setData(0, TagRole, r.menuTag);
        node->setData(0, ClassRole, r.menuClass);
        node->setData(0, MdiRole, r.mdifUsyn);
        node->setData(0, ExecRole, r.execUsyn);
        // Only the value N gives the folder icon; any other value, even an empty one, counts as a
        // screen.
        node->setIcon(0, nodeIcon(r.execUsyn != QLatin1String("N")));
    }
    // Opens all branches after a search, so that matches are not hidden in closed groups.
    if (!searchText.trimmed().isEmpty()) tvMenu->expandAll();
    tvMenu->setUpdatesEnabled(true);
}

// Walks the whole tree from the top and returns the first node with this tag, or null. With
// duplicate tags the earlier node wins.
QTreeWidgetItem* TMainF::FindMenuNode(const QString& menuTag) const {
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if ((*it)->data(0, TagRole).toString() == menuTag) return *it;
    return nullptr;
}

// Rebuilds the menu from the database. Each action carries the class as its object name, which
// isFavorite compares, and the menu tag as its data.
void TMainF::BuildFavorites(const QString& userId) {
    pmFavMenu->clear();
    for (const MenuRow& r : ReadFavorites(db(), userId)) {
        QAction* a = pmFavMenu->addAction(nodeIcon(true), r.menuName);
        a->setObjectName(r.menuClass);
        a->setData(r.menuTag);
        // The favourite opens as its tree entry would: a screen tab, or the password dialog.
        const TInfo info{r.menuTag, r.menuClass, r.mdifUsyn, r.execUsyn};
        // info is captured by value, because the row it came from is gone when the action fires.
        connect(a, &QAction::triggered, this, Guard([this, info] { OpenEntry(info); }));
    }
}

// Asks the menu, not the database, so its answer is as current as the last BuildFavorites. The
// comparison is case-sensitive.
bool TMainF::isFavorite(const QString& menuClass) const {
    for (QAction* a : pmFavMenu->actions())
        if (a->objectName() == menuClass) return true;
    return false;
}

void TMainF::tvMenuClick(QTreeWidgetItem* node) {
    if (node) OpenEntry(NodeInfo(node));
}

// Shared by tree and favourites. An MDI entry GRP0010F opens TGRP0010F as a tab; the password
// class opens a modal dialog when not marked as MDI; anything else, such as a plain group, does
// nothing.
void TMainF::OpenEntry(const TInfo& info) {
    if (info.MenuMdi == QLatin1String("Y")) {
        MDIRun(QStringLiteral("T") + info.MenuClass);
    } else if (info.MenuClass == kPasswordClass) {
        TPASWORDF dialog(db(), nullptr);
        if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
        trimWorkingSet();
        dialog.exec();
    }
}

void TMainF::tvMenuContextPopup(const QPoint& pos) {
    QTreeWidgetItem* node = tvMenu->itemAt(pos);
    if (!node) return;
    // The menu's actions work on the current item, so the node under the mouse must become it
    // before the menu opens.
    tvMenu->setCurrentItem(node);
    const TInfo info = NodeInfo(node);
    // An entry without a class has no screen to open or remember, so it gets no menu.
    if (info.MenuClass.isEmpty()) return;
    pmText->setText(node->text(0));
    // A favourite offers its removal, any other screen entry the add.
    const bool favorite = isFavorite(info.MenuClass);
    miAdd->setEnabled(!favorite);
    miDelete->setEnabled(favorite);
    pmMenu->popup(tvMenu->viewport()->mapToGlobal(pos));
}

// Asks first, then stores the favourite by its menu tag and rereads the list, so the menu shows
// what the database holds.
void TMainF::miAddClick() {
    QTreeWidgetItem* node = tvMenu->currentItem();
    if (!node) return;
    if (!AskYesOnPlatformBox(windowText::askAddFavorite)) return;
    const TInfo info = NodeInfo(node);
    // Stops a second entry for the same class from being added.
    if (isFavorite(info.MenuClass)) return;
    AddFavorite(db(), LoginUserId, LoginAuthGub, info.MenuTag);
    BuildFavorites(LoginUserId);
}

void TMainF::miDeleteClick() {
    QTreeWidgetItem* node = tvMenu->currentItem();
    if (!node) return;
    if (!AskYesOnPlatformBox(windowText::askDeleteFavorite)) return;
    // Removal goes by the menu tag, the same key AddFavorite was given, not by the class that
    // isFavorite compares.
    RemoveFavorite(db(), LoginUserId, NodeInfo(node).MenuTag);
    // The entry stays in the tree: it is still a screen of the menu, only no longer a favourite.
    BuildFavorites(LoginUserId);
}

// oForm is the class name with its leading T. A screen is open at most once per class name through
// this method: an existing tab is activated and returned, and null is returned when CreateScreen
// gives none.
QWidget* TMainF::MDIRun(const QString& oForm) {
    for (QMdiSubWindow* sw : dxTabbedMDIManager1->subWindowList()) {
        QWidget* open = sw->widget();
        if (open &&
            open->property(kScreenClassProperty).toString().compare(oForm, Qt::CaseInsensitive) == 0) {
            dxTabbedMDIManager1->setActiveSubWindow(sw);
            sw->showMaximized();
            return open;
        }
    }
    QWidget* form = nullptr;
    try {
        // Holds back painting while the screen is created, styled and put into its tab. Each way
        // out must switch it on again, hence the calls below and in the catch.
        setUpdatesEnabled(false);
        form = CreateScreen(oForm, nullptr);
        if (form) {
            // Set before anything else is done with the form, since the search above recognises
            // open screens by this property alone.
            form->setProperty(kScreenClassProperty, oForm);
            if (CommonObj) CommonObj->SetDefaultStyle(form);
            form->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow* sw = dxTabbedMDIManager1->addSubWindow(form);
            sw->setAttribute(Qt::WA_DeleteOnClose);
            // Copied now because the handler runs during the form's destruction and must not ask
            // the form for its name.
            const QString name = form->objectName();
            // The screen frees itself on closing; its tab and window-list item go with it.
            QPointer<QMdiSubWindow> tab(sw);
            connect(form, &QObject::destroyed, this, [this, name, tab] {
                if (m_destroying) return; // the frame's own parts are going away with it
                // Takes the entry out of the window list, which would otherwise reopen a closed
                // screen.
                MDIFormClose(name);
                // If the tab goes first and takes the screen with it, the pointer is null by now;
                // only a tab that outlives its screen still needs closing.
                if (tab && dxTabbedMDIManager1->subWindowList().contains(tab.data())) tab->close();
            });
            sw->showMaximized();
        }
        setUpdatesEnabled(true);
        if (!form) {
            alertBox(this, windowText::noScreen);
            return nullptr;
        }
        // The group screen is shown without the rights lookup; the others get the rights of the
        // user's authority group.
        if (form->objectName() != kGroupScreen) FormRoleActive(form);
        AddWindowItem(form);
    } catch (const std::exception&) {
        // The exception may have come before updates were switched back on, and the frame would
        // then stop repainting.
        setUpdatesEnabled(true);
        alertBox(this, windowText::noScreen);
    }
    return form;
}

// The rights are looked up by the form's object name, not by its class name, together with
// LoginAuthGub. A null form or the frame itself is left alone.
void TMainF::FormRoleActive(QWidget* form) {
    if (!form || form == this) return;
    ApplyScreenRights(form, ReadScreenRights(db(), form->objectName(), LoginAuthGub));
}

// Adds one entry per object name, marked with a leading M; a second call for the same name changes
// nothing, not even the title.
void TMainF::AddWindowItem(QWidget* form) {
    const QString name = QStringLiteral("M") + form->objectName();
    for (QAction* a : pmWindowsMenu->actions())
        if (a->objectName() == name) return;
    QAction* a = pmWindowsMenu->addAction(nodeIcon(true), form->windowTitle());
    a->setObjectName(name);
    // Turns the entry's name back into a class: MGRP0010F loses the M and becomes TGRP0010F. At
    // most 15 characters after the M are used, so the form's object name must be its class without
    // the T for MDIRun to find the open tab.
    connect(a, &QAction::triggered, this,
            Guard([this, a] { MDIRun(QStringLiteral("T") + a->objectName().mid(1, 15).trimmed()); }));
}

// The counterpart of AddWindowItem, called from the destroyed handler. A name without an entry is
// ignored.
void TMainF::MDIFormClose(const QString& formName) {
    const QString name = QStringLiteral("M") + formName;
    for (QAction* a : pmWindowsMenu->actions())
        if (a->objectName() == name) {
            pmWindowsMenu->removeAction(a);
            // Deferred, because the action's own handler may still be running when the screen
            // goes.
            a->deleteLater();
        }
}

// Deletes the screens directly, which sends them no close event, so none of them can object. Their
// destroyed handlers still run and remove their window entries one by one.
void TMainF::N1Click() {
    for (QMdiSubWindow* sw : dxTabbedMDIManager1->subWindowList()) {
        if (QWidget* w = sw->widget()) delete w;
        delete sw;
    }
    // Drops whatever entries the handlers have left.
    pmWindowsMenu->clear();
}

// Hides the whole panel with its splitter, while SetMenuLayout(1) leaves the narrow bar to open it
// again.
void TMainF::miMenuClick() {
    if (!GridMenu->isVisible()) return;
    GridMenu->hide();
    MenuSplitter->hide();
}

// Kind 1 collapses the panel to the 40-pixel bar; 0, 2 and any other value show the full menu at
// 214 pixels. The fixed width must change with the visible column, or the panel would keep the
// room of the other one.
void TMainF::SetMenuLayout(int kind) {
    GridMenu->setUpdatesEnabled(false);
    QWidget* column0 = SpeedButton1->parentWidget();
    switch (kind) {
    case 1:
        column0->hide();
        SpeedButton2->show();
        GridMenu->setFixedWidth(kBarWidth);
        break;
    case 0:
    case 2:
    default:
        SpeedButton2->hide();
        column0->show();
        GridMenu->setFixedWidth(kMenuWidth);
        break;
    }
    GridMenu->setUpdatesEnabled(true);
    GridMenu->update();
}

// Ends the program without a question. closeEvent then neither logs out nor disconnects, so a
// caller with an open session does both first, as FormShow does.
void TMainF::terminateProgram() {
    // Must be set before close, which runs closeEvent at once.
    m_terminating = true;
    close();
    QCoreApplication::exit(0);
}

// Asks only when the user closes the frame. Answering no ignores the event, and the frame and
// session stay as they are.
void TMainF::closeEvent(QCloseEvent* event) {
    if (!m_terminating) {
        if (!AskYesOnPlatformBox(windowText::askQuit, mtInformation)) {
            event->ignore();
            return;
        }
        // The log row is written through the connection, so this comes before the disconnect
        // below. It is skipped when nobody is logged in.
        if (m_db && LoggedIn) LogoutUpdate(*m_db);
        // A borrowed connection is left open for its owner.
        if (m_db && m_ownsSession) m_db->disconnect();
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

} // namespace dx
