#pragma once
// Menu maintenance: the menu tree on the left, the children of the selected entry in the grid on
// the right, the entry dialog for adding and changing, and (desktop only) moving an entry under
// another parent by dragging it from the tree or the grid onto a tree node. Entries are never
// deleted here. TPAP0010F keeps the desktop menu, TPAP0100F the handheld terminals' menu.
#include "bases/pattern/patterndataset.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx::pattern {
class KeyPreview;
class TEditDialog;
} // namespace dx::pattern

namespace dx {

class TMenuEditScreen : public QWidget {
    Q_OBJECT
public:
    TMenuEditScreen(bool mobile, QWidget* parent);
    ~TMenuEditScreen() override;

    QWidget* ToolBar1;
    QToolButton* btn_ins;
    QToolButton* btn_edit;
    QToolButton* btn_Excel;
    QToolButton* btn_Close;
    QTreeWidget* tvMenu;
    grid::Grid* gr_main01;
    grid::GridView* gridView() const { return m_view; }
    pattern::PatternDataset& qr_main01() const { return *m_data; }

    bool mobile() const { return m_mobile; }
    int mode() const { return m_mode; }
    QString lastTag() const { return last_tag; }

    void BuildMenuEditTree();
    void LoadMenuChildren();
    QTreeWidgetItem* FindMenuEditNode(const QString& tag) const;
    void SelectMenuEditNode(const QString& tag);
    void tvMenuChange(QTreeWidgetItem* node);

    void btn_insClick();
    void btn_editClick();
    void btn_ExcelClick();
    void UpdateButtons();

    // Whether the entry may be dropped on the node of target (never the root, itself or into
    // its own subtree; an entry dragged from the grid must have a node in the tree).
    bool DropAllowed(const QString& dragged, const QString& target) const;
    // The drop: refuses an executable parent, asks, and moves through the server on the desktop
    // (the handheld screen changes nothing). True when the entry was moved.
    bool DropEntry(const QString& dragged, const QString& target);

protected:
    virtual pattern::TEditDialog* CreateDialog() = 0;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormKeyDown(QKeyEvent* event);
    void StartDrag(const QString& tag);
    void SetMode(int mode);
    QString NodeText(const QString& tag, int role) const;

    bool m_mobile;
    int m_mode = 0;
    bool m_built = false;
    QString last_tag, last_levl = QStringLiteral("0"), last_exec;
    QString chk_object; // "TREE" or "GRID": where the drag started
    QHash<QString, QString> m_parentOf;
    QPoint m_pressAt;
    QString m_pressTag;
    grid::GridView* m_view;
    std::unique_ptr<pattern::PatternDataset> m_data;
    pattern::KeyPreview* m_keys;
};

class TPAP0010F : public TMenuEditScreen {
    Q_OBJECT
public:
    explicit TPAP0010F(QWidget* parent = nullptr);

protected:
    pattern::TEditDialog* CreateDialog() override;
};

class TPAP0100F : public TMenuEditScreen {
    Q_OBJECT
public:
    explicit TPAP0100F(QWidget* parent = nullptr);

protected:
    pattern::TEditDialog* CreateDialog() override;
};

} // namespace dx
