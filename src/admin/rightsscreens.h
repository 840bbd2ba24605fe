#pragma once
// Rights maintenance: the authority groups as a tree, the selected group's flags for every
// executable menu entry as check boxes, bulk set and clear from the grid's pop-up menu (desktop),
// the save of the changed rows, and (desktop) the copy of one group's rights onto another by
// dragging a group onto the other. TPAP0020F keeps the desktop rights, TPAP0110F the handheld
// terminals' rights.
#include "admin/rights.h"

#include <QAbstractTableModel>
#include <QWidget>

class QAction;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace dx::grid {
class Grid;
class GridView;
} // namespace dx::grid

namespace dx {

// One group's rights rows as the grid shows and edits them: the menu columns read-only, the eight
// flags "Y"/"N" by field name (RESP_SHOW ... RESP_HOT).
class RightsModel : public QAbstractTableModel {
public:
    explicit RightsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    QList<admin::RightsRow> rows;
    void reset(QList<admin::RightsRow> r);
    void changedAll() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }

    static QStringList FieldNames();
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class TRightsScreen : public QWidget {
    Q_OBJECT
public:
    TRightsScreen(bool mobile, QWidget* parent);

    QWidget* ToolBar1;
    QToolButton* btn_save;
    QToolButton* btn_cncl = nullptr; // desktop: shown, no action (copying is by dragging)
    QToolButton* btn_Close;
    QTreeWidget* tvMenu;
    grid::Grid* gr_main01;
    QMenu* PopupMenu1;
    QAction* N1; // "전체선택"
    QAction* N2; // "전체선택취소"
    QAction* N3 = nullptr; // "메뉴전체권한선택" (desktop)
    QAction* N4 = nullptr; // "메뉴전체권한선택취소" (desktop)
    grid::GridView* gridView() const { return m_view; }
    RightsModel& model() const { return *m_model; }
    QString loadedGroup() const { return m_group; }

    bool Administrator() const;
    void BuildGroupTree();
    void LoadGroupRights();
    QTreeWidgetItem* FindNode(const QString& group) const;
    void SelectGroupNode(const QString& group);
    void tvMenuChange(QTreeWidgetItem* node);
    void btn_saveClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    // Dragging the group from onto the group to: the copy (desktop), or only a selection of the
    // target (handheld). False when it was not allowed or not done.
    bool DropGroup(const QString& from, const QString& to);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString NodeName(const QString& group) const;
    int CurrentRow() const;

    bool m_mobile;
    bool m_built = false;
    int m_mode = 0;
    QString m_group;
    QPoint m_pressAt;
    QString m_pressGroup;
    grid::GridView* m_view;
    RightsModel* m_model;
};

class TPAP0020F : public TRightsScreen {
    Q_OBJECT
public:
    explicit TPAP0020F(QWidget* parent = nullptr);
};

class TPAP0110F : public TRightsScreen {
    Q_OBJECT
public:
    explicit TPAP0110F(QWidget* parent = nullptr);
};

} // namespace dx
