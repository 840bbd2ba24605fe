#pragma once
#include "platform/grid/gridtypes.h"

#include <QFont>
#include <QHash>
#include <QTableView>

namespace dx::grid {

class FilterProxy;
class BandedHeader;
class IndicatorHeader;

// The table view every screen shows its rows in. It binds columns to the model's fields by name
// (FieldNameRole), sorts by header click and filters by column values through a proxy, keeps footer
// summaries, and draws its headers, footers and row indicators through custom-draw handlers.
// Rows have one fixed height and nothing here measures or visits every row while painting.
class GridView : public QTableView, public GridContent {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // The model answers the roles of modelroles.h; the view reads it through its own proxy.
    void setModel(QAbstractItemModel* model) override;
    QAbstractItemModel* sourceModel() const;

    // Columns. Without any, the view shows every field of the model under the model's captions.
    void setColumns(const QList<GridColumn>& columns);
    int addColumn(const GridColumn& column);
    void setColumn(int index, const GridColumn& column);
    int columnIndex(const QString& fieldName) const; // -1 when no column shows that field
    // Changes only how the caption is placed; safe to call while the header paints.
    void setColumnHeaderAlignment(int index, Qt::Alignment alignment);
    void setBands(const QList<GridBand>& bands);
    bool isBanded() const { return !bands_.isEmpty(); }

    // Options. Editing lets the columns that allow it open an editor; inserting and deleting rows
    // are never done by the grid itself, the flags only record what a screen asked for.
    void setEditingAllowed(bool on);
    bool editingAllowed() const { return editing_; }
    void setInsertingAllowed(bool on) { inserting_ = on; }
    bool insertingAllowed() const { return inserting_; }
    void setDeletingAllowed(bool on) { deleting_ = on; }
    bool deletingAllowed() const { return deleting_; }
    void setFooterVisible(bool on);
    bool footerVisible() const { return footerVisible_; }
    void setDataRowHeight(int height); // 0: rows as high as their contents
    int dataRowHeight() const { return rowHeight_; }
    void setCellAutoHeight(bool on);
    bool cellAutoHeight() const { return cellAutoHeight_; }
    void setHeaderHeight(int height);
    int headerHeight() const { return headerHeight_; }
    void setBandHeaderHeight(int height);
    int bandHeaderHeight() const { return bandHeaderHeight_; }
    void setBandHeaderHints(bool on) { bandHints_ = on; }
    void setIndicatorWidth(int width);
    int indicatorWidth() const { return indicatorWidth_; }
    void setGridLineColor(const QColor& color);
    QColor gridLineColor() const { return gridLineColor_; }
    void setRowSeparatorColor(const QColor& color) { rowSeparatorColor_ = color; }
    void setFocusRectVisible(bool on) { focusRect_ = on; }
    void setStyleSlot(StyleSlot slot, const CellStyle& style);
    CellStyle styleSlot(StyleSlot slot) const;

    // The new-item row: an empty row above the data that stands for "nothing here yet".
    void setNewItemRowVisible(bool on);
    bool newItemRowVisible() const { return newItemRow_; }
    void setNewItemRowInfoText(const QString& text);
    QString newItemRowInfoText() const { return newItemInfo_; }
    void setNewItemRowSeparator(const QColor& color, int width); // invalid colour: the default
    int newItemRowSeparatorWidth() const { return newItemSepWidth_; }
    void focusNewItemRow();
    bool newItemRowFocused() const { return newItemFocused_; }

    // The text shown in a view without rows, the same for every grid of the program.
    static void setNoDataText(const QString& text);
    static QString noDataText();

    // Custom drawing.
    void setBandHeaderDraw(BandHeaderDraw f);
    void setColumnHeaderDraw(ColumnHeaderDraw f);
    void setFooterCellDraw(FooterCellDraw f);
    void setIndicatorCellDraw(IndicatorCellDraw f);
    void setRowStyle(RowStyle f);
    void setCellStyle(CellStyleHook f);
    // The colours and font a cell (row in display order, grid column) is painted in as things
    // stand: selection, focus and every look above.
    CellStyle cellLook(int row, int column) const;

    // Sorting (as a header click does) and value filters (as the header's drop-down does).
    void sortByGridColumn(int column, Qt::SortOrder order);
    void clearSorting();
    int sortedColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void setFilterValues(int column, const QStringList& values); // empty list: no filter
    QStringList filterValues(int column) const;
    void clearFilters();
    bool hasFilter() const;
    QString filterText() const;
    QStringList distinctValues(int column) const; // of the rows the other columns' filters leave
    void showFilterPopup(int column);

    // The current row (in display order); -1 when there is none.
    int focusedRow() const;
    void setFocusedRow(int row);

    // GridContent.
    int columnCount() const override { return int(columns_.size()); }
    const GridColumn& column(int index) const override { return columns_.at(index); }
    QList<int> visibleColumns() const override;
    int bandCount() const override { return int(bands_.size()); }
    const GridBand& band(int index) const override { return bands_.at(index); }
    QList<int> bandColumns(int band) const override;
    int rowCount() const override;
    QVariant rawValue(int row, int column) const override;
    QString displayText(int row, int column) const override;
    int valueType(int column) const override;
    int footerRowCount() const override;
    std::optional<QString> footerText(int column, int footerRow) const override;

    // Layout helpers for the footer and the tests.
    int logicalOf(int column) const; // model column of a grid column, -1 when its field is missing
    int columnOfLogical(int logical) const;
    QRect columnHeaderRect(int column) const; // in the horizontal header's viewport
    QRect filterButtonRect(const QRect& headerRect) const;

signals:
    void summariesChanged();
    void filterChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void paintCells(QPaintEvent* e);
    friend class BandedHeader;
    friend class IndicatorHeader;
    friend class CellDelegate;
    friend class GridFooter;
    friend class FilterProxy;

    void rebind();
    void applyColumnLayout();
    void markSummariesDirty();
    void ensureSummaries() const;
    void computeSummaries() const;
    QString cellText(const QModelIndex& sourceIndex, int column) const;
    CellStyle lookOf(const QModelIndex& sourceIndex, int column, bool selected, bool active, const QPalette& palette,
                     const QFont& font) const;
    bool isActive() const;
    int fittedWidth(int column) const;
    QVariant sourceRaw(const QModelIndex& sourceIndex) const;
    bool columnEditable(int column) const;
    void headerClicked(int logical);
    void relayoutHeader();
    void paintCorner(QWidget* corner);

    FilterProxy* proxy_;
    BandedHeader* header_;
    IndicatorHeader* indicator_;
    QWidget* corner_ = nullptr;
    QList<GridColumn> columns_;
    QList<GridBand> bands_;
    bool autoColumns_ = true;
    std::vector<int> logical_;         // per grid column
    std::vector<int> columnOfLogical_; // per model column

    bool editing_ = false, inserting_ = false, deleting_ = false;
    bool footerVisible_ = false;
    int rowHeight_ = 26;
    bool cellAutoHeight_ = false;
    int headerHeight_ = 26;
    int bandHeaderHeight_ = 19;
    bool bandHints_ = true;
    int indicatorWidth_ = 12;
    QColor gridLineColor_{208, 208, 208};
    QColor rowSeparatorColor_;
    bool focusRect_ = true;
    CellStyle styles_[5];

    bool newItemRow_ = false;
    QString newItemInfo_ = QStringLiteral("Click here to add a new row");
    QColor newItemSepColor_;
    int newItemSepWidth_ = 6;
    bool newItemFocused_ = false;

    BandHeaderDraw drawBand_;
    ColumnHeaderDraw drawHeader_;
    FooterCellDraw drawFooter_;
    RowStyle rowStyle_;
    CellStyleHook cellStyle_;
    IndicatorCellDraw drawIndicator_;

    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

    mutable bool summariesDirty_ = true;
    bool summaryQueued_ = false;
    mutable std::vector<std::vector<QString>> footerTexts_; // per grid column, per summary item
    // The captions' advances in captionFont_: a search binds the columns again, and measuring a
    // caption shapes it.
    mutable QHash<QString, int> captionAdvance_;
    mutable QFont captionFont_;
};

} // namespace dx::grid
