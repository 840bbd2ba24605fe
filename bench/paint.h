#pragma once
// Runs the event loop once after a list was filled: it lays out and paints what is shown, which is
// what the user waits for. A grab into a pixmap would paint everything a second time, so it is taken
// only when the loop painted nothing.
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

namespace bench {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : w_(w) { w_->installEventFilter(this); }
    ~PaintCounter() override { w_->removeEventFilter(this); }
    int count() const { return n_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n_;
        return false;
    }

private:
    QWidget* w_;
    int n_ = 0;
};

// Returns whether `cells` (the view's viewport) was painted, by the loop or else into a pixmap of `whole`.
inline bool paintShown(QWidget* cells, QWidget* whole) {
    PaintCounter painted(cells);
    QCoreApplication::processEvents();
    if (painted.count() > 0) return true;
    return !whole->grab().isNull() && painted.count() > 0;
}

} // namespace bench
