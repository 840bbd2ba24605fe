#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QPainter;

namespace dx::grid {

class GridView;

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

// One footer summary of a column. A column with several items shows one per footer row, in order.
// The format is a number mask (FormatFloat); an item of kind None shows its format as plain text.
struct SummaryItem {
    SummaryKind kind = SummaryKind::Count;
    QString format;
    QString fieldName; // the field summarised; empty: the column's own field
};

// List: a fixed drop-down list over listItems; the cell shows the item's name for its code and
// the code chosen is written at once.
enum class EditorKind { Text, CheckBox, Number, List };

struct ListItem {
    QString code;
    QString name;
};

// A style slot of a view: each part is used only when it is set.
struct CellStyle {
    QColor color;
    std::optional<QFont> font;
    QColor textColor;
};

struct GridColumn {
    QString fieldName; // matched against the model's FieldNameRole without regard to case
    QString caption;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<Qt::Alignment> footerAlignment; // unset: the column's alignment
    bool headerMultiLine = false;
    QString displayFormat; // number mask for numeric values; empty: the model's display text
    bool visible = true;
    int band = -1; // index of the band above the column in a banded view
    EditorKind editor = EditorKind::Text;
    QVariant checkedValue = QStringLiteral("Y");
    QVariant uncheckedValue = QStringLiteral("N");
    bool editing = false;  // the cell can be opened (only while the view allows editing)
    bool readOnly = false; // an opened editor still refuses changes (for copying text)
    bool focusing = true;
    bool filtering = true;
    bool sorting = true;
    int valueType = 0; // QMetaType id; 0: the model's field type
    QList<SummaryItem> footer;
    QList<ListItem> listItems; // EditorKind::List
    // The cells' own look while not selected (a named style of the screen); unset: the view's.
    QColor background;
    std::optional<QFont> font;
    // A look chosen by the cell's stored value (a closed month in red); an unset part of the
    // answer, or no answer, leaves the look above.
    std::function<std::optional<CellStyle>(const QVariant& value)> valueStyle;
    // The widest text the column must show whole (its widest value or its footer's); the column is
    // made at least as wide as that text in the fonts its cells and footer are drawn in. A date or
    // date-time field needs none: the widest value of its display format is known.
    QString widest;
    // The look of the column's open editor; unset: the platform's.
    std::optional<CellStyle> editorStyle;
};

// A column as the lists describe theirs: caption centred over it, the cells aligned (and centred
// vertically), an optional number format and footer summary.
inline GridColumn MakeColumn(const char* field, const QString& caption, int width, Qt::Alignment align = Qt::AlignLeft,
                             const QString& format = {}, SummaryKind footer = SummaryKind::None,
                             const QString& footerFormat = {}) {
    GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    c.alignment = align | Qt::AlignVCenter;
    c.headerAlignment = Qt::AlignCenter;
    c.displayFormat = format;
    if (footer != SummaryKind::None) c.footer.append({footer, footerFormat, {}});
    return c;
}

// A column of check boxes, centred under their centred caption.
inline GridColumn MakeCheckColumn(const char* field, const QString& caption, int width) {
    GridColumn c = MakeColumn(field, caption, width, Qt::AlignCenter);
    c.editor = EditorKind::CheckBox;
    return c;
}

struct GridBand {
    QString caption;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool multiLine = false;
};

enum class StyleSlot { Background, Content, Selection, Inactive, Footer };

enum Border { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };
using Borders = int;

// Row indicator images, in the order the indicator kinds are numbered (0 is none).
enum IndicatorKind { ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter, ikInplaceEdit };

enum class FilterButtonState { Normal, Hot, Pressed };

struct FilterButtonArea {
    QRect bounds;
    FilterButtonState state = FilterButtonState::Normal;
    bool active = false; // the column has a filter
};

struct SortIndicatorArea {
    QRect bounds;
    bool ascending = true;
};

// What a custom-draw handler gets for the item it paints.
struct BandHeaderInfo {
    int band = -1;
    QRect bounds;
    QString text;
    Qt::Alignment alignment;
    bool multiLine = false;
    Borders borders = BorderLeft | BorderTop | BorderRight | BorderBottom;
    QFont font;
    QColor textColor;
};

struct ColumnHeaderInfo {
    int column = -1;
    QRect bounds;
    QString text;
    Qt::Alignment alignment;
    bool multiLine = false;
    Borders borders = BorderLeft | BorderTop | BorderRight | BorderBottom;
    Borders neighbours = 0;
    bool mouseOver = false; // the mouse is over this header or its filter button
    QList<FilterButtonArea> filterButtons;
    QList<SortIndicatorArea> sortIndicators;
    QFont font;
    QColor textColor;
};

struct FooterCellInfo {
    int column = -1;
    int footerRow = 0;
    QRect bounds;
    QString text;
    Qt::Alignment alignment;
    bool multiLine = false;
    QFont font;
    QColor textColor;
    QColor background; // the brush the footer style gives
    QColor gridLineColor;
};

struct IndicatorCellInfo {
    enum Part { Header, Row, Footer, NewItemRow };
    Part part = Row;
    int row = -1;
    QRect bounds;
    IndicatorKind kind = ikNone;
};

// Custom-draw handlers: draw the item and set done to true, or leave it false to let the grid draw.
using BandHeaderDraw = std::function<void(GridView*, QPainter*, BandHeaderInfo&, bool& done)>;
using ColumnHeaderDraw = std::function<void(GridView*, QPainter*, ColumnHeaderInfo&, bool& done)>;
using FooterCellDraw = std::function<void(GridView*, QPainter*, FooterCellInfo&, bool& done)>;
using IndicatorCellDraw = std::function<void(GridView*, QPainter*, IndicatorCellInfo&, bool& done)>;
// A line's own look (a subtotal or total line): asked for each cell painted while it is not
// selected, with the row of the view's source model; null keeps the cell's look.
using RowStyle = std::function<const CellStyle*(int sourceRow)>;
// A cell's own look (cells of the focused row, of the row being edited): asked for each cell
// painted, selected or not, with the row of the view's source model, the grid column and whether
// that row is the view's current one, after every other look, so its parts win over the
// selection's; null keeps the cell's look.
using CellStyleHook = std::function<const CellStyle*(int sourceRow, int column, bool focusedRow)>;

// What the exporters read of a view: captions, bands, visible columns in display order, the rows
// after sorting and filtering, footer texts as shown. Nothing here changes the view.
class GridContent {
public:
    virtual ~GridContent() = default;
    virtual int columnCount() const = 0;
    virtual const GridColumn& column(int index) const = 0;
    virtual QList<int> visibleColumns() const = 0; // column indexes in display order
    virtual int bandCount() const = 0;
    virtual const GridBand& band(int index) const = 0;
    virtual QList<int> bandColumns(int band) const = 0;       // visible columns of the band, in order
    virtual int rowCount() const = 0;                         // in display order
    virtual QVariant rawValue(int row, int column) const = 0; // stored value, null for NULL
    virtual QString displayText(int row, int column) const = 0;
    virtual int valueType(int column) const = 0; // QMetaType id of the column's field
    virtual int footerRowCount() const = 0;      // 0 when the view shows no footer
    // The text of the column's footer cell on that footer row (0-based), or nothing when the column
    // has no summary item for that row.
    virtual std::optional<QString> footerText(int column, int footerRow) const = 0;
};

} // namespace dx::grid
