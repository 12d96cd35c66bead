// The drawing surface every object, page, print and export draws through: a QPainter on any target
// with one exact page-to-device mapping. Device coordinates are always whole pixels, rounded half to
// even; the painter itself runs with an identity transform.
//
// Pixel convention: device point (x, y) names pixel (x, y). Fills cover the pixels whose centres lie
// inside the figure (a rectangle from (0, 0) to (10, 10) fills pixels 0 to 9); strokes are centred on
// the pixels of their points (a line at y = 5 drawn 3 pixels wide covers rows 4 to 6). Hit regions
// (HitRegion) use the same rule, so what is drawn and what is hit agree to the pixel.
//
// Primitives take points in the current mapping (logical units or device pixels). Functions whose
// argument is a QPainterPath take device pixels; the caller rounds its points itself.
#pragma once

#include "objects/geometry.h"
#include "objects/hitregion.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPaintDevice;

namespace korvo {

// How a pen or brush combines with what is on the target (raster targets only; printers and PDF
// always copy). NotXor: destination := NOT (source XOR destination), so drawing the same figure
// twice restores every byte. Invert: destination := NOT destination, whatever the colour.
enum class PenMode : std::uint8_t { Copy, NotXor, Invert };

enum class PenStyle : std::uint8_t {
    Solid,
    Dash,       // the thin predefined styles, in pixels: 18 on, 6 off
    Dot,        // 3 on, 3 off
    DashDot,    // 9, 6, 3, 6
    DashDotDot, // 9, 3, 3, 3, 3, 3
    Clear,      // draws nothing
    User,       // the pattern in CanvasPen::Dashes
};

enum class PenCap : std::uint8_t { Round, Square, Flat };
enum class PenJoin : std::uint8_t { Round, Miter, Bevel };

// Largest device pen width the canvas draws; wider pens (from a damaged file, say) are narrowed.
inline constexpr std::int32_t kMaxDevicePenWidth = 16384;
// Longest dash or gap in pixels.
inline constexpr std::int32_t kMaxDashLength = 1 << 24;

struct CanvasPen {
    TColor Color = clBlack;
    // Cosmetic pen: logical units of the current mapping, 0 = the thinnest (one pixel) line. Its
    // predefined styles apply while it is one pixel wide; a wider cosmetic pen draws solid with round
    // ends. Geometric pen: device pixels, at least 1.
    std::int32_t Width = 0;
    bool Geometric = false;
    PenStyle Style = PenStyle::Solid;
    PenCap Cap = PenCap::Round;
    PenJoin Join = PenJoin::Round;
    // Style User: dash, gap, dash, gap, ... in device pixels. Each dash gets the pen's end caps, so
    // a dash of length 0 with round caps is a dot of the pen's width.
    std::vector<std::int32_t> Dashes;

    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;

    [[nodiscard]] static CanvasPen Cosmetic(TColor colour, std::int32_t width = 0,
                                            PenStyle style = PenStyle::Solid);
    [[nodiscard]] static CanvasPen Clear();
};

enum class BrushStyle : std::uint8_t {
    Solid,
    Clear,
    // The six hatches (hatch index 0 to 5): 8-pixel patterns in the brush colour on a transparent
    // ground, anchored at device pixel (0, 0).
    Horizontal,
    Vertical,
    FDiagonal, // "\"
    BDiagonal, // "/"
    Cross,
    DiagCross,
};

struct CanvasBrush {
    TColor Color = clWhite;
    BrushStyle Style = BrushStyle::Solid;
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

// Which parts of a self-overlapping figure a fill covers.
enum class FillRule : std::uint8_t { Alternate, Winding };

// QColor of a $00BBGGRR colour (the low byte is red).
[[nodiscard]] QColor ToQColor(TColor colour);
// $00BBGGRR of a QColor (alpha dropped).
[[nodiscard]] TColor FromQColor(const QColor& colour);

// A line of text for a target that keeps texts as text (a PDF) instead of glyph outlines.
struct CanvasText {
    QString Text;
    // The font as the outlines come from it: family as rendered, weight 1 to 1000, italic.
    QString Family;
    std::int32_t Weight = 400;
    bool Italic = false;
    // Text space (one unit per em, y up, the pen's start on the baseline at the origin) to device
    // pixels. Characters advance by the font's own design widths, without kerning.
    QTransform EmToDevice;
    TColor Color = clBlack;
};

// Implemented by paint devices that write texts as text. A canvas on such a device hands them its
// texts; the device answers false for a text it cannot write (a character missing from the font,
// a font without usable outlines), and the text is then drawn as outlines.
class CanvasTextTarget {
public:
    virtual ~CanvasTextTarget() = default;
    // clip: the canvas's clip in device pixels, or null.
    virtual bool DrawCanvasText(const CanvasText& text, const QPainterPath* clip) = 0;

protected:
    CanvasTextTarget() = default;
    CanvasTextTarget(const CanvasTextTarget&) = default;
    CanvasTextTarget& operator=(const CanvasTextTarget&) = default;
};

// A device path through the points (an open polyline, or a closed polygon).
[[nodiscard]] QPainterPath PolylinePath(std::span<const TPoint> devicePoints, bool closed);

class Canvas {
public:
    // Paints on an image. Images of 24 and 32 bits are painted directly; a 1-bit or 8-bit palette
    // image is painted through a 32-bit copy that is written back, each pixel as the nearest colour
    // of the image's colour table and without dithering, when the canvas ends (End() or
    // destruction).
    explicit Canvas(QImage& image);
    // Paints on any paint device: a widget's back buffer, a QPrinter, a QPdfWriter.
    explicit Canvas(QPaintDevice* device);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] QPainter& Painter() { return *painter_; }
    // Finishes painting (a PDF is complete, a 1-bit image written back). Nothing may be drawn after.
    // False when the device could not finish (a printer or PDF that failed).
    bool End();
    // Whether the target is a raster image (pen modes and pixel reads work only there).
    [[nodiscard]] bool IsRaster() const { return raster_; }
    // The target's size in device pixels.
    [[nodiscard]] TRect DeviceBounds() const;
    // Whether the target keeps texts as text.
    [[nodiscard]] bool KeepsText() const { return textTarget_ != nullptr; }
    // Hands a text to such a target under the current clip; false when it is to be drawn as outlines
    // (also on every other target).
    bool DrawText(const CanvasText& text);

    // --- Mapping ---------------------------------------------------------------------------
    // Logical mode: device = round(logical × scale + origin). A page sets the scale to its zoom
    // as the platform's isotropic mapping would: round(zoom × 1000) / 1000.
    void SetLogicalMapping(double scaleX, double scaleY, TPoint viewportOrigin);
    // Plain device pixels with origin (0, 0): objects convert their points themselves.
    void SetDeviceMapping();
    [[nodiscard]] bool IsDeviceMapping() const { return deviceMapping_; }
    [[nodiscard]] double ScaleX() const { return scaleX_; }
    [[nodiscard]] double ScaleY() const { return scaleY_; }
    [[nodiscard]] TPoint ViewportOrigin() const { return origin_; }
    [[nodiscard]] TPoint LogicalToDevice(TPoint p) const;
    [[nodiscard]] TPoint DeviceToLogical(TPoint p) const;
    [[nodiscard]] TRect LogicalToDevice(const TRect& r) const;
    [[nodiscard]] TRect DeviceToLogical(const TRect& r) const;

    // --- Pen, brush, modes -----------------------------------------------------------------
    void SetPen(const CanvasPen& pen) { pen_ = pen; }
    [[nodiscard]] const CanvasPen& Pen() const { return pen_; }
    void SetBrush(const CanvasBrush& brush) { brush_ = brush; }
    [[nodiscard]] const CanvasBrush& Brush() const { return brush_; }
    void SetPenMode(PenMode mode) { penMode_ = mode; }
    [[nodiscard]] PenMode GetPenMode() const { return penMode_; }
    // Fill rule of Polygon, PolyPolygon and the path fills.
    void SetFillRule(FillRule rule) { fillRule_ = rule; }
    [[nodiscard]] FillRule GetFillRule() const { return fillRule_; }
    // Smooth edges for fills in copy mode (anti-aliased text). Off by default; never used by the
    // not-XOR and invert modes, which must touch each pixel exactly once.
    void SetAntialiasing(bool on) { antialiasing_ = on; }
    // Width in device pixels that the current pen draws with (at least 1; 0 for a clear pen).
    [[nodiscard]] int DevicePenWidth() const;

    // --- Primitives (points in the current mapping) ----------------------------------------
    void MoveTo(TPoint p);
    // A line from the current position to p with the pen; p becomes the current position.
    void LineTo(TPoint p);
    [[nodiscard]] TPoint CurrentPosition() const { return position_; }
    void Line(TPoint from, TPoint to);
    void Polyline(std::span<const TPoint> points);
    // Cubic Bézier pieces: start point, then three points (two controls and an end) per piece.
    void PolyBezier(std::span<const TPoint> points);
    // Filled with the brush under the fill rule, outlined with the pen.
    void Polygon(std::span<const TPoint> points);
    // Several polygons filled together (holes under the alternate rule) and outlined.
    void PolyPolygon(std::span<const std::vector<TPoint>> polygons);
    // The pixels Left ≤ x < Right, Top ≤ y < Bottom filled with the brush; the outline runs along
    // the outermost pixels of that area.
    void Rectangle(const TRect& r);
    // The ellipse inscribed in the rectangle, like Rectangle.
    void Ellipse(const TRect& r);
    // Fills the pixels Left ≤ x < Right, Top ≤ y < Bottom with the brush, always in copy mode.
    void FillRect(const TRect& r);
    void FillRect(const TRect& r, const CanvasBrush& brush);
    // Sets one pixel, always in copy mode.
    void SetPixel(TPoint p, TColor colour);
    // The colour of a device pixel of a raster target (-1 outside or on other targets).
    [[nodiscard]] TColor Pixel(TPoint devicePoint) const;

    // --- Paths ----------------------------------------------------------------------------
    // Between BeginPath and EndPath, MoveTo, LineTo, Polyline, PolyBezier, PolylineTo, PolyBezierTo,
    // CloseFigure, Polygon, Rectangle and Ellipse record figures in device pixels instead of drawing.
    void BeginPath();
    void EndPath();
    [[nodiscard]] bool IsRecordingPath() const { return recording_; }
    // Lines from the current position through the points.
    void PolylineTo(std::span<const TPoint> points);
    // Bézier pieces from the current position: three points per piece.
    void PolyBezierTo(std::span<const TPoint> points);
    void CloseFigure();
    // The recorded path in device pixels.
    [[nodiscard]] const QPainterPath& CurrentPath() const { return path_; }
    // Takes the recorded path away (the canvas's path is empty afterwards).
    [[nodiscard]] QPainterPath TakePath();
    // Stroke, fill or both with the recorded path, which is used up.
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    // Replaces the recorded path by the outline of its stroke with the current pen.
    void WidenPath();
    // The recorded path's area under the fill rule as a hit region; the path is used up.
    [[nodiscard]] HitRegion PathToRegion();

    // The same on a device path given by the caller.
    void StrokePath(const QPainterPath& devicePath);
    void FillPath(const QPainterPath& devicePath);
    void StrokeAndFillPath(const QPainterPath& devicePath);
    // Outline (winding rule) of the stroke of a device path with the current pen: its width, caps,
    // joins (mitre limit 10) and dashes.
    [[nodiscard]] QPainterPath WidenPath(const QPainterPath& devicePath) const;
    [[nodiscard]] HitRegion WidenPathToRegion(const QPainterPath& devicePath) const;

    // --- Clipping --------------------------------------------------------------------------
    // Restricts drawing to a rectangle in the current mapping (replacing any clip).
    void SetClipRect(const TRect& r);
    // Restricts drawing further to a rectangle in the current mapping.
    void IntersectClipRect(const TRect& r);
    // Restricts drawing to a device region (replacing any clip).
    void SetClipRegion(const HitRegion& deviceRegion);
    void IntersectClipRegion(const HitRegion& deviceRegion);
    // Lifts every clip.
    void ClearClip();
    // The clip in device pixels; none when drawing is not clipped.
    [[nodiscard]] std::optional<HitRegion> ClipRegion() const;
    // Restores a clip obtained from ClipRegion.
    void SetClipRegion(const std::optional<HitRegion>& deviceRegion);
    // The smallest rectangle round the area that can be drawn, in the current mapping.
    [[nodiscard]] TRect ClipBox() const;

    // --- Pictures (canvas_picture.cpp) -------------------------------------------------------
    // The image stretched into the rectangle (current mapping). A rectangle that runs right to left
    // or bottom to top mirrors the picture.
    void StretchDraw(const TRect& r, const QImage& image);
    // The same from device-independent pixel data, for printers (the pixels are handed over in a
    // 32-bit form the device takes as it is).
    void StretchDIBits(const TRect& r, const QImage& image);
    // The image mapped onto the parallelogram whose corners are the device points of the image's
    // top-left, top-right and bottom-left corners. False when the three points are degenerate or
    // the image is empty.
    bool DrawParallelogram(const QImage& image, TPoint topLeft, TPoint topRight, TPoint bottomLeft);

private:
    QPointF ToDevicePoint(TPoint p) const;
    // A rectangle in the current mapping as a normalised device rectangle.
    TRect ToDeviceRect(const TRect& r) const;
    // The points (current mapping) joined by straight lines as a device path; closed: back to the
    // first point.
    QPainterPath DevicePolyline(std::span<const TPoint> points, bool closed) const;
    // While a path is recorded, adds the figure to it and answers true; otherwise false, and the
    // caller draws the figure.
    bool Record(const QPainterPath& devicePath);
    // Records the figure, or fills it with the brush and strokes it with the pen.
    void FillAndStroke(const QPainterPath& devicePath);
    // Applies pen mode and antialiasing to the painter before a drawing call.
    void PrepareRaster(bool forFill);
    // Strokes a device path (pixel convention) with the current pen.
    void Stroke(const QPainterPath& devicePath);
    void Fill(const QPainterPath& devicePath, const CanvasBrush& brush, FillRule rule);
    void ApplyClip();
    QRectF VisibleArea(double margin) const;

    QImage* paletteTarget_ = nullptr; // a 1-bit or palette image painted through buffer_
    QImage buffer_;
    std::unique_ptr<QPainter> painter_;
    bool raster_ = false;
    CanvasTextTarget* textTarget_ = nullptr;
    bool deviceMapping_ = true;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    TPoint origin_;

    CanvasPen pen_;
    CanvasBrush brush_;
    PenMode penMode_ = PenMode::Copy;
    FillRule fillRule_ = FillRule::Alternate;
    bool antialiasing_ = false;

    TPoint position_; // current position, in the current mapping
    bool recording_ = false;
    QPainterPath path_;
    std::optional<HitRegion> clip_;
};

} // namespace korvo
