#pragma once
#include "platform/grid/grid.h"
#include "platform/grid/gridpainter.h"

class QAbstractItemModel;

namespace dx {

// The look every form and grid of the program shares. One instance, CommonObj, made by the main
// window after the data module and freed with it.
class TCommon {
public:
    TCommon() = default;

    // A form gets the program's font and key preview; its grids, and those on panels up to two levels
    // below it, get the grid style. Grids deeper down or in other containers are left to the screen.
    void SetDefaultStyle(QWidget* control);
    void SetDefaultGridStyle(grid::Grid* grid);

    void CustomDrawBandHeader(grid::GridView* sender, QPainter* canvas, grid::BandHeaderInfo& info,
                              bool& done);
    void CustomDrawColumnHeader(grid::GridView* sender, QPainter* canvas, grid::ColumnHeaderInfo& info,
                                bool& done);
    void CustomDrawFooterCell(grid::GridView* sender, QPainter* canvas, grid::FooterCellInfo& info,
                              bool& done);
    void CustomDrawIndicatorCell(grid::GridView* sender, QPainter* canvas, grid::IndicatorCellInfo& info,
                                 bool& done);

    void FillGradient(QPainter* canvas, const QRect& rect, const QColor& fromColor, const QColor& toColor,
                      int steps, bool vertical);
};

inline TCommon* CommonObj = nullptr;

// The border painter the custom-draw handlers use: silver lines, no left line on headers, and a
// $ACB7BD frame around footer cells.
class TLBLookAndFeelPainter : public grid::UltraFlatPainter {
public:
    void DrawBorder(QPainter* canvas, const QRect& rect) override;
    void DrawHeaderBorder(QPainter* canvas, const QRect& rect, grid::Borders neighbours,
                          grid::Borders borders) override;
    void DrawFooterBorder(QPainter* canvas, const QRect& rect) override;
    void DrawFooterCellBorder(QPainter* canvas, const QRect& rect) override;
};

inline TLBLookAndFeelPainter* GridPainter = nullptr;

// Closes a screen: the main window's tab it stands in, or the screen itself where it stands alone.
void CloseScreen(QWidget* screen);

// kind 0 draws nothing; otherwise the grid's indicator image kind - 1, centred in rect.
void DrawRowIndicatorImage(QPainter* canvas, const QRect& rect, int kind);

// The text of a column's footer cell on footer row rowIndex (0-based), or nothing when the view shows
// no such cell.
std::optional<QString> FindFooterCellViewInfo(const grid::GridContent& view, int column, int rowIndex);

// After a search: with rows, the view hides its new-item row; without, it shows and focuses it.
void SetEmptyGridLook(int rowCount, grid::GridView* view);
void SetEmptyGridLook(const QAbstractItemModel* model, grid::GridView* view);
void SetEmptyBandedGridLook(int rowCount, grid::GridView* view);
void SetEmptyBandedGridLook(const QAbstractItemModel* model, grid::GridView* view);

// Panels are the plain containers a form is built of: a QFrame or QWidget of no more special class,
// or any widget whose "panel" property is true.
bool isPanel(const QWidget* widget);

} // namespace dx
