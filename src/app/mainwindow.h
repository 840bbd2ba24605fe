#pragma once
// The program's frame: tree menu, favourites, open-window list, screens as maximised MDI tabs
// with their rights applied, and the orderly end of the session.
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QFrame;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx {
namespace mw {
class Connection;
}

// The record of a tree node.
struct TInfo {
    QString MenuTag, MenuClass, MenuMdi, MenuExec;
};
TInfo NodeInfo(const QTreeWidgetItem* node);

class TMainF : public QMainWindow {
    Q_OBJECT
public:
    // The program's frame: creates the data module and finds the server; the first showing logs in.
    explicit TMainF(QWidget* parent = nullptr);
    // A frame on a session that is already logged in (db must outlive it): no connect, no login
    // dialog; ShowSession() fills it.
    TMainF(mw::Connection& db, QWidget* parent);
    ~TMainF() override;

    // Status bar panels 0..4.
    QLabel* Status_Msg[5] = {};
    QWidget* GridMenu = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QWidget* PnlMenu = nullptr;
    QToolBar* MenuToolBar = nullptr;
    QLineEdit* edt_search = nullptr;
    QTreeWidget* tvMenu = nullptr;
    QFrame* MenuSplitter = nullptr; // the rule between the menu panel and the screens
    QMdiArea* dxTabbedMDIManager1 = nullptr;

    QAction* BtnExpand = nullptr;
    QAction* BtnCollapse = nullptr;
    QAction* BtnMdiClose = nullptr;
    QToolButton* BtnFavorites = nullptr;
    QToolButton* BtnWindows = nullptr;
    QAction* BtnClose = nullptr;

    QMenu* WindowMenu = nullptr;
    QAction* N1 = nullptr;
    QAction* PAP0010F = nullptr;
    QAction* PAP0020F = nullptr;
    QAction* GRP0010F = nullptr;
    QAction* miMenu = nullptr;
    QAction* miClose = nullptr;

    QMenu* pmMenu = nullptr;
    QAction* pmText = nullptr;
    QAction* miAdd = nullptr;
    QAction* miDelete = nullptr;
    QMenu* pmFavMenu = nullptr;
    QMenu* pmWindowsMenu = nullptr;

    // Run once the login has opened the user's own session, before the menu is built (the
    // start-up's version check needs that session); true ends the run: the login-log row is
    // closed and the program terminates.
    std::function<bool()> AfterLogin;

    void FormCreate();
    // The first showing: the login, AfterLogin, then ShowSession. False when the program ends
    // instead.
    bool FormShow();
    // Status bar, caption, administrator entries, tree and favourites of the logged-in user.
    void ShowSession();

    // Opens the screen of class oForm ("T" + menu class) or brings its open instance to the front.
    // The screen, or nullptr when none could be made.
    QWidget* MDIRun(const QString& oForm);
    void FormRoleActive(QWidget* form);

    void BuildMenuTree(const QString& authGroup, const QString& searchText);
    void BuildFavorites(const QString& userId);
    QTreeWidgetItem* FindMenuNode(const QString& menuTag) const;
    void AddWindowItem(QWidget* form);
    void SetMenuLayout(int kind);

    void tvMenuClick(QTreeWidgetItem* node);
    // A screen entry of the tree or the favourites: its tab, or the password dialog.
    void OpenEntry(const TInfo& info);
    void miAddClick();
    void miDeleteClick();
    void N1Click();
    void miMenuClick();

    mw::Connection& db() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_destroying = false;
    void buildLayout();
    void tvMenuContextPopup(const QPoint& pos);
    void MDIFormClose(const QString& formName);
    void terminateProgram();
    bool isFavorite(const QString& menuClass) const;

    mw::Connection* m_db = nullptr;
    bool m_ownsSession = false;
    bool m_shown = false;
    bool m_terminating = false;
};

} // namespace dx
