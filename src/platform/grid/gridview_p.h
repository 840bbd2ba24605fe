#pragma once
// Parts of the grid view that only the grid itself uses.
#include "platform/formatfloat.h"
#include "platform/grid/gridview.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <utility>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace dx::grid {

// Orders two raw values: nulls first, numbers by value, anything else by Qt's order or as text.
inline int compareRaw(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (isNumericVariant(a) && isNumericVariant(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less) return -1;
    if (o == QPartialOrdering::Greater) return 1;
    if (o == QPartialOrdering::Equivalent) return 0;
    return a.toString().compare(b.toString());
}

inline QColor orDefault(const QColor& c, const QColor& fallback) {
    return c.isValid() ? c : fallback;
}

class FilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FilterProxy(GridView* view) : QSortFilterProxyModel(view), view_(view) {}
    void setValues(int column, const QSet<QString>& values);
    QSet<QString> values(int column) const { return filters_.value(column); }
    void clearValues();
    bool hasFilters() const { return !filters_.isEmpty(); }
    QList<int> filteredColumns() const { return filters_.keys(); }
    bool acceptsSourceRow(int sourceRow, int ignoreColumn) const;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    GridView* view_;
    QHash<int, QSet<QString>> filters_; // by grid column
};

class BandedHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeader(GridView* view);
    QSize sizeHint() const override;
    int captionTop() const;
    QRect captionRect(int logical) const;
    int hotSection() const { return hot_; }
    void clearHot();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void paintBands(QPainter* p);
    void paintNewItemRow(QPainter* p);
    GridView* view_;
    int hot_ = -1;
    bool hotFilter_ = false;
};

class IndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit IndicatorHeader(GridView* view);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    GridView* view_;
};

// A cell's text as it fits a width: the text elided at the right as QFontMetrics::elidedText
// does, which shapes the text to measure it. Most cell texts are short codes and numbers: those
// that surely fit are told without shaping them. The others (titles, names) are elided once per
// text and width and kept while the font stays: every paint shows the same ones again.
class TextFitter {
public:
    QString fitted(const QString& text, const QFont& font, int width);
    // Draws text on one line in r, as QPainter::drawText(r, alignment | Qt::TextSingleLine, text)
    // draws it, with the painter's font set to font. A grid paints the same few hundred texts at
    // every paint, and the painter shapes each anew: a text drawn once is kept laid out while the
    // font stays (and past 4,096 the kept ones start afresh). Whatever the kept layout would not
    // place as the painter places it (a text that does not fit r, another vertical alignment, a
    // scaled painter, a device of another resolution) goes to the painter as it is.
    void draw(QPainter* p, const QRect& r, Qt::Alignment alignment, const QString& text, const QFont& font);
    // Fills cell with bg and draws text in textRect on it, as fillRect and draw() would. A cell
    // painted the same (text, font, colours, size and place of the text) a second time is kept as
    // a picture of its pixels, and from then on copied: a grid paints the same cells at every
    // paint, and the glyphs' blending costs many times the copy. Pictures are kept only where the
    // copy gives the very pixels: an opaque background, a painter that neither scales nor blends
    // otherwise, a device at one pixel a point; at most 8 MB of them in all.
    void paintCell(QPainter* p, const QRect& cell, const QColor& bg, const QColor& fg, const QRect& textRect,
                   Qt::Alignment alignment, const QString& text, const QFont& font);
    // No line break, tab or other control character: the text is one line as it stands.
    static bool isOneLine(const QString& text);
    // The cells this thread keeps as pictures now.
    static int keptCellPictures();

private:
    // Plain ASCII whose advances, a character at a time, add up to less with room to spare.
    bool surelyFits(const QString& text, const QFont& font, int width);
    void useFont(const QFont& font);
    struct Laid {
        QStaticText text;
        qreal width, height; // of the laid line
    };
    QFont font_;                                     // the font advance_, elided_ and laid_ hold measures of
    std::vector<qreal> advance_;                     // of the characters 32..126
    QHash<std::pair<QString, int>, QString> elided_; // text and width -> the text as shown
    QHash<QString, Laid> laid_;
    qreal lineHeight_ = 0; // ascent and descent of font_
    int dpi_ = 0;          // the vertical resolution laid_ was measured at
    quint64 generation_ = 0; // names font_ in the kept cell pictures, new at every change of font
};

// A TextFitter a font, for painting that goes back and forth between a few fonts (a styled column's
// bold cells beside plain ones, captions beside totals): each keeps its measures and texts while
// the others are in use. Past 16 fonts they start afresh.
class TextFitters {
public:
    TextFitter& of(const QFont& font) {
        if (last_ && font == lastFont_) return *last_;
        auto it = byFont_.find(font);
        if (it == byFont_.end()) {
            if (byFont_.size() >= 16) byFont_.clear();
            it = byFont_.insert(font, TextFitter());
        }
        lastFont_ = font;
        last_ = &*it;
        return *last_;
    }

private:
    QHash<QFont, TextFitter> byFont_;
    QFont lastFont_;
    TextFitter* last_ = nullptr; // into byFont_, set again after every insertion
};

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Between these two, the empty cells that p paints are filled a run of neighbours at a time
    // (cells never overlap, so a fill may wait until the run ends); endCells() fills what is left.
    void beginCells(QPainter* p) const { runPainter_ = p; }
    void endCells() const;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void fillEmpty(QPainter* p, const QRect& r, const QColor& bg) const;
    GridView* view_;
    mutable TextFitters fitters_; // paint() is const
    mutable QPainter* runPainter_ = nullptr;
    mutable QRect runRect_; // empty cells side by side on one row, not filled yet
    mutable QColor runColor_;
};

// The summary row(s) under a view's rows, lined up with its columns.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridView* view, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    static constexpr int RowHeight = 22;
    // The cell of a column on a footer row, in this widget's coordinates.
    QRect cellRect(int column, int footerRow) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    GridView* view_;
};

class FilterPopup : public QFrame {
    Q_OBJECT
public:
    FilterPopup(GridView* view, int column);

private:
    void itemChanged(QListWidgetItem* changed);
    GridView* view_;
    int column_;
    QListWidget* list_;
    bool filling_ = true;
};

} // namespace dx::grid
