/*
 * Turns the panel page's object list into a grid of cells. RebuildCells keeps only components and
 * records the top-level ones; Layout moves each into its cell at a fitting scale and records the
 * pixel extents that CellAt, CellVisible and Paint read back. Scaled measuring and drawing go
 * through ScaleScope, which sets the page zoom and the process-wide view to a cell's scale and
 * puts them back, so bounds and drawing agree. The layout holds until a setter, RebuildCells or
 * Empty marks it stale; Paint lays out again then, and each command rebuilds and lays out by
 * itself.
 */
#include "library/librarypanel.h"

#include "document/documentfile.h"
#include "document/parentchild.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/shapes.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace korvo {

namespace {

// The same font is used to measure and to paint descriptions; a pixel size below 1 is raised to 1.
QFont DescriptionFont(int pixelHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, pixelHeight));
    return font;
}

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The bounds a cell measures: line widths included, Bézier curves by their control points, and a
// child component's labels hidden.
class CellBoundsScope {
public:
    // Only child components (ParentId > 0) lose their labels here; a top-level component's
    // designator and value count in its cell bounds. The saved flags are put back by the
    // destructor.
    explicit CellBoundsScope(TElemComponent& c)
        : component_(c), designator_(c.ShowDesignator), value_(c.ShowValue) {
        if (c.ParentId > 0) {
            c.ShowDesignator = false;
            c.ShowValue = false;
        }
    }
    ~CellBoundsScope() {
        component_.ShowDesignator = designator_;
        component_.ShowValue = value_;
    }
    CellBoundsScope(const CellBoundsScope&) = delete;
    CellBoundsScope& operator=(const CellBoundsScope&) = delete;

private:
    TElemComponent& component_;
    bool designator_;
    bool value_;
    ScopedValue<bool> byPoints_{State().BoundsByPoints, true};
    ScopedValue<bool> lineWidth_{State().BoundsWithLineWidth, true};
};

// A component's labels hidden for as long as the guard lives.
class HiddenLabels {
public:
    // Unlike CellBoundsScope this hides the labels whatever the ParentId; ChildPreviewScale uses
    // it for each child.
    explicit HiddenLabels(TElemComponent& c)
        : component_(c), designator_(c.ShowDesignator), value_(c.ShowValue) {
        c.ShowDesignator = false;
        c.ShowValue = false;
    }
    ~HiddenLabels() {
        component_.ShowDesignator = designator_;
        component_.ShowValue = value_;
    }
    HiddenLabels(const HiddenLabels&) = delete;
    HiddenLabels& operator=(const HiddenLabels&) = delete;

private:
    TElemComponent& component_;
    bool designator_;
    bool value_;
};

// The panel's page and the process-wide view at a cell's scale, the page origin at the panel's
// top-left corner; everything is put back at the end.
class ScaleScope {
public:
    // ControlPos set to zero puts the page origin at the panel's top-left corner, and the shared
    // canvas is prepared again so that bounds measured with it see the new zoom.
    ScaleScope(TEditor& page, double scale)
        : page_(page), zoom_(page.Zoom), controlPos_(page.ControlPos), zoomX_(State().View.ZoomX, scale),
          zoomY_(State().View.ZoomY, scale), origin_(State().View.DeviceOrigin, TPoint{}) {
        page.Zoom = static_cast<float>(scale);
        page.ControlPos = {};
        page.PrepareCanvas(page.SharedCanvas());
    }
    ~ScaleScope() {
        page_.Zoom = zoom_;
        page_.ControlPos = controlPos_;
    }
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;

private:
    TEditor& page_;
    float zoom_;
    TPoint controlPos_;
    ScopedValue<double> zoomX_;
    ScopedValue<double> zoomY_;
    ScopedValue<TPoint> origin_;
};

} // namespace

// Example: bounds 0…100 × 0…50 in a 63 × 63 box with margin 6 gives min(51 / 100, 51 / 50) = 0.51.
// The cap of 2 applies before rounding, the floor of 0.01 after, so a box narrower than its two
// margins (a negative s) still gives 0.01.
double LibraryFittingScale(const TRectF& bounds, double w, double h, int margin) {
    const double dx = std::max(1.0, double(bounds.Right) - bounds.Left);
    const double dy = std::max(1.0, double(bounds.Bottom) - bounds.Top);
    double s = std::min((w - 2.0 * margin) / dx, (h - 2.0 * margin) / dy);
    if (s > 2) {
        s = 2;
    }
    s = std::nearbyint(s * 1000) / 1000;
    if (s < 0.01) {
        s = 0.01;
    }
    return s;
}

// The default measures with DescriptionFont, so a description that fits when measured also fits
// when painted.
TLibraryPanel::TLibraryPanel() {
    TextWidth = [](const QString& text, int pixelHeight) {
        return QFontMetrics(DescriptionFont(pixelHeight)).horizontalAdvance(text);
    };
}

// Every geometry setter only marks the layout stale; the next Paint lays the cells out again.
void TLibraryPanel::SetWidth(int width) {
    width_ = std::max(1, width);
    layoutStale_ = true;
}

void TLibraryPanel::SetColumns(int columns) {
    columns_ = std::clamp(columns, kMinLibraryColumns, kMaxPanelColumns);
    layoutStale_ = true;
}

bool TLibraryPanel::AddColumn() {
    if (columns_ >= kMaxPanelColumns) {
        return false;
    }
    ++columns_;
    layoutStale_ = true;
    return true;
}

bool TLibraryPanel::RemoveColumn() {
    if (columns_ <= kMinLibraryColumns) {
        return false;
    }
    --columns_;
    layoutStale_ = true;
    return true;
}

void TLibraryPanel::SetHintMode(bool on) {
    hintMode_ = on;
    layoutStale_ = true;
}

// Integer division: width 190 with 3 columns gives c = 63 and margin m = 6; the one pixel left
// over stays unused at the right.
int TLibraryPanel::CellWidth() const {
    return width_ / columns_;
}

int TLibraryPanel::Margin() const {
    return CellWidth() / 10;
}

// Non-components are erased from the page's own object list here. Cells follow object-list order,
// which is what Reorder changes. A highlight whose component no longer has a cell is dropped;
// IndexOf only compares the pointer.
void TLibraryPanel::RebuildCells() {
    layoutStale_ = true;
    cells_.clear();
    TElementList& objects = Page.Objects;
    for (auto it = objects.begin(); it != objects.end();) {
        if ((*it)->TypeCode != tcComponent) {
            it = objects.erase(it);
            continue;
        }
        auto& c = static_cast<TElemComponent&>(**it);
        c.SetNumber(0);
        c.SetBackground(false);
        if (c.Parent == nullptr) {
            cells_.push_back(&c);
        }
        ++it;
    }
    if (highlighted_ != nullptr && IndexOf(highlighted_) < 0) {
        highlighted_ = nullptr;
    }
}

// The pointers into the object list are cleared before the objects are destroyed, so none dangles.
void TLibraryPanel::Empty() {
    highlighted_ = nullptr;
    cells_.clear();
    layout_.clear();
    layoutStale_ = true;
    Page.Objects.clear();
}

int TLibraryPanel::IndexOf(const TElemComponent* component) const {
    const auto it = std::find(cells_.begin(), cells_.end(), component);
    return it == cells_.end() ? -1 : static_cast<int>(it - cells_.begin());
}

double TLibraryPanel::FittingScale(TElemComponent& component, int w, int h) {
    const TRectF b = BoundsAtScale(component, 1.0);
    return LibraryFittingScale(b, w, h, Margin());
}

// The text may take 94% of the cell width. Example: c = 63 starts at round(10.5) = 10 pixels and
// shrinks until the text is at most 59.22 pixels wide; at 4 pixels it stops even when the text is
// still too wide.
int TLibraryPanel::MeasureDescription(const QString& text) const {
    const int c = CellWidth();
    int height = std::min(Round(c / 6.0), 24);
    // The first step turns the cell height into a character height; then it shrinks by one pixel.
    while (TextWidth(text, std::abs(height)) > 0.94 * c && std::abs(height) > 4) {
        height = 1 - std::abs(height);
    }
    return std::abs(height);
}

int TLibraryPanel::Layout() {
    layout_.clear();
    const int c = CellWidth();
    const int m = Margin();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        TElemComponent& p = *cells_[i];
        const int k = static_cast<int>(i) % columns_;
        // A cell's top is the bottom of the cell directly above it in the same column, so each
        // column stacks on its own.
        const int above = i >= std::size_t(columns_) ? layout_[i - std::size_t(columns_)].Bottom : 0;
        const int t = hintMode_ ? above : above + m;

        TLibraryCell cell;
        cell.Component = &p;
        cell.Column = k;
        cell.Top = above;
        {
            const CellBoundsScope scope(p);
            // The scale is found with children's labels hidden and line widths included, the same
            // bounds the cell is later measured with.
            const double s = LibraryFittingScale(BoundsAtScale(p, 1.0), c, c, m);
            cell.Scale = s;
            const TRectF b = BoundsAtScale(p, s);
            // dx centres the symbol horizontally in the box inside the margins; dy centres it
            // vertically only with two or more columns, where cells are square, while a single
            // column keeps the symbol at the top.
            const double dx = ((c - 2.0 * m) / s - (double(b.Right) - b.Left)) / 2;
            double dy = columns_ >= 2 ? ((c - 2.0 * m) / s - (double(b.Bottom) - b.Top)) / 2 : 0.0;
            // In hint mode no margin is added to the top; the margin goes into dy instead, so the
            // symbol still sits m pixels below the separator.
            if (hintMode_) {
                dy += m / s;
            }
            // Offsets are in page units of the scale, so pixel amounts are divided by s; k * c / s
            // moves the symbol into column k.
            p.MoveBy({static_cast<float>(m / s - b.Left + dx + k * c / s),
                      static_cast<float>(t / s - b.Top + dy)});
            // Measured again after the move to get the symbol's pixel extent, which CellVisible
            // and the single-column height use.
            const TRectF moved = BoundsAtScale(p, s);
            cell.SymbolTop = Round(moved.Top * s);
            cell.SymbolBottom = Round(moved.Bottom * s);
            if (!p.Description.isEmpty() && !hintMode_) {
                cell.Description = p.Description;
                cell.FontHeight = MeasureDescription(p.Description);
            }
            int r = 0;
            // A single column is as tall as its symbol plus the description line; otherwise the
            // cell is c pixels below t. Example with 3 columns, c = 63, m = 6, hint mode off:
            // first row t = 6, r = 69, then 75 after the bottom margin.
            if (columns_ == 1) {
                r = cell.SymbolBottom + (cell.FontHeight > 0 ? cell.FontHeight + m : 0);
            } else {
                r = t + c;
            }
            // Only hint mode with several columns leaves out the bottom margin.
            if (!hintMode_ || columns_ == 1) {
                r += m;
            }
            cell.Bottom = r;
        }
        layout_.push_back(cell);
    }
    layoutStale_ = false;
    return GridHeight();
}

// Answers -1 while the layout does not match the cells. An x beyond the last column (the unused
// pixels) counts as the last column; only that column's cells are walked, top down.
int TLibraryPanel::CellAt(int x, int y) const {
    if (x < 0 || layout_.size() != cells_.size()) {
        return -1;
    }
    const int c = std::max(1, CellWidth());
    const int k = std::min(x / c, columns_ - 1);
    for (std::size_t i = std::size_t(k); i < layout_.size(); i += std::size_t(columns_)) {
        const int top = i >= std::size_t(columns_) ? layout_[i - std::size_t(columns_)].Bottom : 0;
        // Both ends are inclusive, so a y on a separator line belongs to the cell above it, which
        // is found first.
        if (y >= top && y <= layout_[i].Bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// layout_.at throws std::out_of_range for an index outside the layout.
bool TLibraryPanel::CellVisible(int index, int clipTop, int clipBottom) const {
    const TLibraryCell& cell = layout_.at(std::size_t(index));
    const int c = CellWidth();
    const int top = clipTop - c;
    const int bottom = clipBottom + c;
    auto within = [&](int y) { return y >= top && y <= bottom; };
    // The last case covers a symbol taller than the whole widened band.
    return within(cell.SymbolTop) || within(cell.SymbolBottom) ||
           (cell.SymbolTop <= top && cell.SymbolBottom >= bottom);
}

void TLibraryPanel::Paint(Canvas& canvas, int clipTop, int clipBottom, int height) {
    if (layoutStale_ || layout_.size() != cells_.size()) {
        Layout();
    }
    const int c = CellWidth();
    const int m = Margin();
    QPainter& painter = canvas.Painter();
    // The rows are laid out top to bottom: the first cell that can meet the clip rows is found by
    // halving, and painting stops at the first row wholly below them.
    const int reach = clipTop - c;
    // std::partition_point needs the layout ordered by Bottom; it is, since with two or more
    // columns every cell has the same height (c + 2m, or c in hint mode), so rows line up, and a
    // single column only grows downward.
    const auto first = std::partition_point(
        layout_.begin(), layout_.end(), [reach](const TLibraryCell& cell) { return cell.Bottom < reach; });
    std::size_t i = static_cast<std::size_t>(first - layout_.begin());
    // Steps back to the first cell of that row, so the whole row is considered.
    i -= i % std::size_t(columns_);
    for (; i < layout_.size(); ++i) {
        const TLibraryCell& cell = layout_[i];
        // A cell starting below the widened band is skipped; at column 0 every later row lies
        // lower still, so painting stops.
        if (cell.Top > clipBottom + c && cell.SymbolTop > clipBottom + c) {
            if (cell.Column == 0) {
                break;
            }
            continue;
        }
        const int k = cell.Column;
        const int r = cell.Bottom;
        if (CellVisible(static_cast<int>(i), clipTop, clipBottom)) {
            TElemComponent& p = *cell.Component;
            const bool lit = &p == highlighted_;
            canvas.SetDeviceMapping();
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToQColor(lit ? kLibraryHighlight : kLibraryBackground));
            // Both the column line left of the cell and the separator above it keep their pixel.
            const int left = k * c + (k > 0 ? 1 : 0);
            painter.drawRect(QRect(QPoint(left, cell.Top + 1), QPoint((k + 1) * c, r)));
            // Components with children get a 16-pixel triangle in the cell's bottom-right corner,
            // coloured only when the cell is highlighted.
            if (!p.Children().empty()) {
                const std::array<QPoint, 3> corner{QPoint((k + 1) * c - 16, r), QPoint((k + 1) * c, r),
                                                   QPoint((k + 1) * c, r - 16)};
                painter.setBrush(ToQColor(lit ? kLibraryChildMarker : kLibraryBackground));
                painter.drawPolygon(corner.data(), 3);
                painter.setPen(Qt::black);
                painter.drawLine(corner[0], corner[2]);
            }
            if (cell.FontHeight > 3) {
                const QFont font = DescriptionFont(cell.FontHeight);
                const QFontMetrics metrics(font);
                const int w = metrics.horizontalAdvance(cell.Description);
                painter.setFont(font);
                painter.setPen(Qt::blue);
                // The text's descent ends at r - m + m / 2 (integer halves), about half a margin
                // above the separator under the cell.
                const int baseline = r - m + m / 2 - metrics.descent();
                painter.drawText(QPoint(k * c + c / 2 - w / 2, baseline), cell.Description);
            }
            painter.restore();
            // Drawing hides child components' labels as CellBoundsScope did while laying out, so
            // the symbol lands where it was measured; the flags are put back right after drawing.
            const ScopedValue byPoints(State().BoundsByPoints, true);
            const bool child = p.ParentId > 0;
            const bool designator = p.ShowDesignator;
            const bool value = p.ShowValue;
            if (child) {
                p.ShowDesignator = false;
                p.ShowValue = false;
            }
            DrawAtScale(p, canvas, cell.Scale);
            p.ShowDesignator = designator;
            p.ShowValue = value;
        }
        // The separator under a cell is drawn whenever it lies within the clip rows (±1), even
        // when the cell's symbol is not painted.
        if (r >= clipTop - 1 && r <= clipBottom + 1) {
            canvas.SetDeviceMapping();
            painter.save();
            painter.setPen(Qt::black);
            painter.drawLine(QPoint(k * c, r), QPoint((k + 1) * c, r));
            painter.restore();
        }
    }
    canvas.SetDeviceMapping();
    painter.save();
    painter.setPen(Qt::black);
    // Column lines run the full given height, also past the last cell.
    for (int k = 1; k < columns_; ++k) {
        painter.drawLine(QPoint(k * c, 0), QPoint(k * c, height));
    }
    painter.restore();
}

TRectF TLibraryPanel::BoundsAtScale(TElemComponent& component, double scale) {
    const ScaleScope scope(Page, scale);
    return component.GetBounds(&Page.SharedCanvas());
}

// The target canvas gets the scaled mapping for drawing, then the device mapping again, so the
// next pixel drawing is unscaled.
void TLibraryPanel::DrawAtScale(TElemComponent& component, Canvas& canvas, double scale) {
    const ScaleScope scope(Page, scale);
    Page.PrepareCanvas(canvas);
    component.Draw(canvas);
    canvas.SetDeviceMapping();
}

// Highlighting the cell already highlighted answers false and leaves the children as they are.
bool TLibraryPanel::Highlight(int index) {
    if (index < 0 || index >= CellCount()) {
        return false;
    }
    TElemComponent* target = cells_[std::size_t(index)];
    if (target == highlighted_) {
        return false;
    }
    highlighted_ = target;
    // The children side by side from x = 0, 20 units apart, their symbols' tops at y = 0.
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    Canvas& canvas = Page.SharedCanvas();
    double x = 0;
    for (TElemComponent* child : target->Children()) {
        // Each child is placed by its symbol's bounds alone, line widths included.
        const TRectF b = child->Symbol->GetBounds(&canvas);
        child->MoveBy({static_cast<float>(x - b.Left), -b.Top});
        x += double(b.Right) - b.Left + 20;
    }
    return true;
}

// A child is recognised by its Parent pointer, so only direct children of the highlighted
// component are included.
std::vector<TElemComponent*> TLibraryPanel::HighlightedFamily() const {
    std::vector<TElemComponent*> family;
    if (highlighted_ == nullptr) {
        return family;
    }
    for (const TElementPtr& e : Page.Objects) {
        if (e->TypeCode != tcComponent) {
            continue;
        }
        auto* c = static_cast<TElemComponent*>(e.get());
        if (c == highlighted_ || c->Parent == highlighted_) {
            family.push_back(c);
        }
    }
    return family;
}

// 2 is the largest scale LibraryFittingScale gives, so with no highlight or no children the answer
// is 2; each child is measured with its labels hidden.
double TLibraryPanel::ChildPreviewScale(int height) {
    double s = 2;
    if (highlighted_ == nullptr) {
        return s;
    }
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    for (TElemComponent* child : highlighted_->Children()) {
        const HiddenLabels hidden(*child);
        s = std::min(s, FittingScale(*child, height, height));
    }
    return s;
}

QByteArray TLibraryPanel::HighlightedBytes() {
    const std::vector<TElemComponent*> family = HighlightedFamily();
    if (family.empty()) {
        return {};
    }
    // The selection is made exactly the family for the write and cleared afterwards, so the page
    // keeps no selection.
    Page.DeselectAll();
    for (TElemComponent* c : family) {
        Page.SelectObject(*c, true);
    }
    StreamWriter out;
    Page.WriteObjects(out, true);
    Page.DeselectAll();
    return out.TakeData();
}

// Works on object-list positions, not cell indices, since children may lie between the top-level
// components.
bool TLibraryPanel::Reorder(int source, int target) {
    if (source < 0 || target < 0 || source >= CellCount() || target >= CellCount() || source == target) {
        return false;
    }
    TElementList& objects = Page.Objects;
    auto position = [&](const TElemComponent* c) {
        return std::find_if(objects.begin(), objects.end(),
                            [c](const TElementPtr& e) { return e.get() == c; }) -
               objects.begin();
    };
    const auto from = position(cells_[std::size_t(source)]);
    const auto to = position(cells_[std::size_t(target)]);
    // Example on [A, B, C, D]: from 1 to 3 gives [A, C, D, B]; from 3 to 1 gives [A, D, B, C].
    // Only the top-level component moves; its children keep their places in the list.
    if (from < to) {
        std::rotate(objects.begin() + from, objects.begin() + from + 1, objects.begin() + to + 1);
    } else {
        std::rotate(objects.begin() + to, objects.begin() + from, objects.begin() + from + 1);
    }
    RebuildCells();
    Layout();
    return true;
}

// The highlight is cleared first so that highlighting the new cell always takes effect.
TElemComponent& TLibraryPanel::NewComponent() {
    Page.DeselectAll();
    highlighted_ = nullptr;
    auto component = std::make_unique<TElemComponent>();
    auto rect = std::make_unique<TElemRect>();
    rect->SetRect({200, 200, 400, 400});
    component->Symbol->Children.push_back(std::move(rect));
    auto& added = static_cast<TElemComponent&>(Page.AddObject(std::move(component)));
    RebuildCells();
    Layout();
    Highlight(IndexOf(&added));
    return added;
}

// The copy is made by writing the family to bytes and reading them back; false when nothing is
// highlighted or the bytes do not read.
bool TLibraryPanel::CopyHighlighted() {
    const QByteArray bytes = HighlightedBytes();
    return !bytes.isEmpty() && AddObjects(bytes);
}

bool TLibraryPanel::DeleteHighlighted() {
    const std::vector<TElemComponent*> family = HighlightedFamily();
    if (family.empty()) {
        return false;
    }
    // The highlight is cleared before the family's objects are destroyed.
    Page.DeselectAll();
    highlighted_ = nullptr;
    TElementList& objects = Page.Objects;
    std::erase_if(objects, [&family](const TElementPtr& e) {
        return std::find(family.begin(), family.end(), e.get()) != family.end();
    });
    RebuildCells();
    Layout();
    return true;
}

bool TLibraryPanel::AddObjects(QByteArrayView bytes) {
    ObjectBlock read = Page.ReadInsertedObjects(bytes);
    if (read.Error) {
        return false;
    }
    // The old object count marks where the appended objects start, so only they are linked as just
    // read; they arrive unselected.
    const std::size_t first = Page.Objects.size();
    for (TElementPtr& e : read.Objects) {
        e->Selected = false;
        Page.AddObject(std::move(e));
    }
    LinkAfterRead(first);
    RebuildCells();
    Layout();
    return true;
}

void TLibraryPanel::LinkAfterRead(std::size_t first) {
    std::vector<TElemComponent*> justRead;
    for (std::size_t i = first; i < Page.Objects.size(); ++i) {
        if (Page.Objects[i]->TypeCode == tcComponent) {
            justRead.push_back(static_cast<TElemComponent*>(Page.Objects[i].get()));
        }
    }
    // The components just read are linked against all components of the page.
    LinkParentsAndChildren(ComponentsOf(Page.Objects), justRead);
}

// DocText chooses among the German, English and French text.
QString TLibraryPanel::DeleteQuestion() {
    return DocText(u8"Bauteil aus der Bibliothek löschen?", u8"Delete component from the library?",
                   u8"Supprimer le composant de la bibliothèque ?");
}

} // namespace korvo
