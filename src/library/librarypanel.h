// The library panel without its widget: the components of the library page shown as a grid of
// cells, one per top-level component, each symbol scaled to fit its cell and optionally its
// description underneath; the cell under a point, the highlighted cell and its children, and the
// component commands (new, copy, delete, reorder, add from a page).
//
// In the panel a component's stored position is its cell position: laying out the cells moves
// every component into its cell, in page units of the cell's scale.
#pragma once

#include "editor/page.h"
#include "objects/geometry.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace korvo {

class Canvas;
class TElemComponent;

// Colours of the panel.
inline constexpr TColor kLibraryBackground = 0xF8E8DE;
inline constexpr TColor kLibraryHighlight = 0xFFC8B4;
inline constexpr TColor kLibraryChildMarker = 0xCCCCF6;

inline constexpr int kMinLibraryColumns = 1;
inline constexpr int kMaxPanelColumns = 10;

// The scale (pixels per page unit) that fits bounds into a w × h box less the margin m on every
// side: extents below 1 count as 1; at most 2, rounded to three decimals (half to even), at least
// 0.01.
[[nodiscard]] double LibraryFittingScale(const TRectF& bounds, double w, double h, int margin);

// What laying out one cell found: where its parts go in panel pixels.
struct TLibraryCell {
    TElemComponent* Component = nullptr;
    int Column = 0;
    int Top = 0;    // the separator line above the cell (0 in the first row)
    int Bottom = 0; // the separator line under the cell
    double Scale = 1.0;
    // The description written under the symbol, and its font's pixel height (0: not written).
    QString Description;
    int FontHeight = 0;
    // The symbol's vertical extent in pixels.
    int SymbolTop = 0;
    int SymbolBottom = 0;
};

class TLibraryPanel {
public:
    TLibraryPanel();

    // The panel's page: its object list holds the components of the library page shown.
    TEditor Page;

    // The width of a description text in pixels at a pixel height (Arial); tests may replace it.
    std::function<int(const QString& text, int pixelHeight)> TextWidth;

    // --- Geometry ----------------------------------------------------------------------------------
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int width);
    [[nodiscard]] int Columns() const { return columns_; }
    // Clamped to 1 … 10.
    void SetColumns(int columns);
    // "Add column" / "Delete column": false when the limit is reached (nothing changes).
    bool AddColumn();
    bool RemoveColumn();
    // In hint mode the descriptions are not written under the symbols.
    [[nodiscard]] bool HintMode() const { return hintMode_; }
    void SetHintMode(bool on);
    // Cell width c = width div columns, margin m = c div 10.
    [[nodiscard]] int CellWidth() const;
    [[nodiscard]] int Margin() const;

    // --- Cells -------------------------------------------------------------------------------------
    // The cell list from the object list: every component gets number 0 and leaves the form-sheet
    // layer; top-level ones get a cell. Every other object is destroyed.
    void RebuildCells();
    // Destroys every object.
    void Empty();
    [[nodiscard]] const std::vector<TElemComponent*>& Cells() const { return cells_; }
    [[nodiscard]] int CellCount() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] int IndexOf(const TElemComponent* component) const;

    // Moves every component into its cell and measures the cells; answers the grid height (the
    // bottom of the last cell, 0 for none). Painting lays the cells out again only after the width,
    // the columns, the hint mode or the cells changed; whoever changes a component in place calls
    // Layout (or InvalidateLayout) itself.
    int Layout();
    void InvalidateLayout() { layoutStale_ = true; }
    [[nodiscard]] bool LayoutStale() const { return layoutStale_; }
    [[nodiscard]] const std::vector<TLibraryCell>& Layouts() const { return layout_; }
    [[nodiscard]] int GridHeight() const { return layout_.empty() ? 0 : layout_.back().Bottom; }
    // The fitting scale of the component into a w × h box with the panel's margin.
    double FittingScale(TElemComponent& component, int w, int h);

    // The cell under a panel point, -1 for none.
    [[nodiscard]] int CellAt(int x, int y) const;
    // Whether the cell's symbol lies within the clip rows widened by one cell height (painting
    // skips the others).
    [[nodiscard]] bool CellVisible(int index, int clipTop, int clipBottom) const;

    // Paints the cells that meet the clip rows onto the canvas (device mapping of the panel):
    // backgrounds, separators, child markers, descriptions and symbols at their scale.
    void Paint(Canvas& canvas, int clipTop, int clipBottom, int height);

    // Draws the component on the canvas (device mapping of the panel) at the scale, its page zoom
    // and the process-wide view set to the scale for as long as it draws.
    void DrawAtScale(TElemComponent& component, Canvas& canvas, double scale);

    // --- Highlight -------------------------------------------------------------------------------
    // Highlights the cell (and its children, arranged side by side for the preview) and removes the
    // highlight of every other; -1 changes nothing. Answers whether anything changed.
    bool Highlight(int index);
    [[nodiscard]] TElemComponent* Highlighted() const { return highlighted_; }
    [[nodiscard]] int HighlightedIndex() const { return IndexOf(highlighted_); }
    // The highlighted component and its children in object-list order.
    [[nodiscard]] std::vector<TElemComponent*> HighlightedFamily() const;
    // The smallest fitting scale of the highlighted children into a square of the height.
    double ChildPreviewScale(int height);

    // --- Transfer ----------------------------------------------------------------------------------
    // The highlighted component and its children in the object-list stream form; empty when none
    // is highlighted.
    [[nodiscard]] QByteArray HighlightedBytes();

    // --- Commands (each leaves the cells rebuilt and laid out; true when the page changed) --------
    // Moves the source cell's component to the object-list position of the target's.
    bool Reorder(int source, int target);
    // A new component holding a rectangle (200, 200)-(400, 400), highlighted; answers it.
    TElemComponent& NewComponent();
    // Appends a copy of the highlighted component and its children, linked as a family of its own.
    bool CopyHighlighted();
    // Deletes the highlighted component and its children.
    bool DeleteHighlighted();
    // Reads objects in the object-list stream form into the panel (appended), links parents and
    // children again and rebuilds the cells, so that whatever is not a component is dropped.
    // False when the bytes do not read whole (the panel is unchanged).
    bool AddObjects(QByteArrayView bytes);

    // "Delete component from the library?"
    [[nodiscard]] static QString DeleteQuestion();

private:
    [[nodiscard]] int MeasureDescription(const QString& text) const;
    // The component's bounds measured with the panel's page zoomed to the scale.
    TRectF BoundsAtScale(TElemComponent& component, double scale);
    void LinkAfterRead(std::size_t first);

    int width_ = 190;
    int columns_ = 3;
    bool hintMode_ = true;
    bool layoutStale_ = true;
    std::vector<TElemComponent*> cells_;
    std::vector<TLibraryCell> layout_;
    TElemComponent* highlighted_ = nullptr;
};

} // namespace korvo
