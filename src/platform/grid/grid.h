#pragma once
#include "platform/grid/gridview.h"

#include <QFrame>

class QLabel;
class QScrollBar;

namespace dx::grid {

class GridFooter;

// The grid control a screen places on its form: one table view, its footer row(s) under the rows,
// the filter box while a value filter is active, and the horizontal scroll bar below them.
class Grid : public QFrame {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    GridView* view() const { return view_; }
    QList<GridView*> views() const { return {view_}; }
    GridFooter* footer() const { return footer_; }

private:
    void syncFooter();
    void syncFilterBox();
    GridView* view_;
    GridFooter* footer_;
    QWidget* filterBox_;
    QLabel* filterLabel_;
    QScrollBar* hbar_;
};

} // namespace dx::grid
