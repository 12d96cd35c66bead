// TSVG: the SVG 1.1 writer that pages and selections are exported with. The file is collected as
// a list of lines: a fixed header, one line per element, and the closing tag added when the file
// is written. One SVG user unit is one page unit (0.1 mm).
//
// Objects write themselves through TElement::WriteSvg with the element helpers below. The helpers
// take page coordinates and subtract the writer's Offset, so an export of a part of the page never
// moves an object. How coordinates are written follows NumberScale: with 1 they are whole units,
// with 10, 100 or 1000 they carry 1, 2 or 3 decimals.
//
// Texts, the title and font names are escaped for XML and written as UTF-8; characters XML cannot
// hold (control characters, lone surrogates) are dropped.
#pragma once

#include "objects/geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

namespace korvo {

class TSVG {
public:
    // The header for a drawing of width × height page units; the title is escaped here.
    TSVG(std::int32_t width, std::int32_t height, const QString& title);

    // The file, one element per line (the header first), without the closing tag.
    QStringList Lines;
    // 1, 10, 100 or 1000: coordinates are written as round(NumberScale × value); other values
    // count as 1.
    std::int32_t NumberScale = 1;
    // The page point that becomes (0, 0) in the file.
    TPointF Offset;

    // The whole file: every line, then "</svg>", each ended by CR LF, in UTF-8.
    [[nodiscard]] QByteArray FileBytes() const;

    // --- Number and attribute texts --------------------------------------------------------------
    // n in units of 1 / NumberScale: 5 at scale 100 is "0.05", -1234 is "-12.34".
    [[nodiscard]] QString FormatNumber(std::int64_t n) const;
    // A page coordinate without the offset, scaled and rounded, as FormatNumber writes it.
    [[nodiscard]] QString X(double x) const;
    [[nodiscard]] QString Y(double y) const;
    // "rgb(R,G,B)" in double quotes; a negative (system) colour counts as black.
    [[nodiscard]] static QString FormatColor(TColor colour);
    // stroke-dasharray="..." of line styles 1 to 6 for the stroke width w (0 counts as 1);
    // stroke-dasharray="none" for every other style, which draws solid.
    [[nodiscard]] static QString DashArray(int style, std::int32_t width);
    // Text for element content: "&", "<" and the listed accented letters and signs as references,
    // characters XML cannot hold dropped.
    [[nodiscard]] static QString EscapeText(const QString& text);
    // Text for a double-quoted attribute value: EscapeText and the double quote as a reference.
    [[nodiscard]] static QString EscapeAttribute(const QString& text);

    // --- Elements (page coordinates) -------------------------------------------------------------
    // Colours for fill and stroke: none writes "none".
    using OptColor = std::optional<TColor>;

    void AddLine(TPointF p1, TPointF p2, TColor colour, std::int32_t width);
    void AddPolyline(std::span<const TPointF> points, TColor colour, std::int32_t width, int style);
    void AddPolygon(std::span<const TPointF> points, OptColor fill, OptColor stroke, std::int32_t width,
                    int style);
    // The radius is a length: scaled, without the offset.
    void AddCircle(TPointF centre, double radius, OptColor fill, OptColor stroke, std::int32_t width,
                   int style);

    // A text element. `origin` is where the text's baseline starts on the page; the text runs at
    // `degrees` (clockwise on screen, as SVG turns) and is stretched by sx along and sy across its
    // baseline (negative sy mirrors it). The position is written in the turned and stretched
    // system with two decimals; angle and stretches with three.
    struct TextStyle {
        QString FontName;
        std::int32_t SizePoints = 10;
        bool Bold = false;
        bool Italic = false;
        TColor Color = clBlack;
    };
    void AddText(const QString& text, TPointF origin, double degrees, double sx, double sy,
                 const TextStyle& style);

    // A path element built from segments; EndPath appends it.
    void BeginPath(OptColor fill, OptColor stroke, std::int32_t width, int style, const QString& extra = {});
    void PathMoveTo(TPointF p);
    void PathLineTo(std::span<const TPointF> points);
    void PathQuadTo(TPointF control, TPointF end);
    // Control points and end point as whole units, whatever NumberScale says.
    void PathCubicTo(TPointF c1, TPointF c2, TPointF end);
    // An elliptic arc; the radii are lengths (scaled, without the offset). Sweep flag 0: the arc
    // runs counter-clockwise on screen.
    void PathArcTo(double rx, double ry, bool largeArc, TPointF end);
    void PathClose();
    void EndPath();

private:
    [[nodiscard]] std::int64_t Scaled(double v) const;
    [[nodiscard]] QString Points(std::span<const TPointF> points) const;
    [[nodiscard]] static QString Paint(const char* attribute, OptColor colour);
    [[nodiscard]] static QString Width(std::int32_t width);
    [[nodiscard]] static QString Dash(int style, std::int32_t width);

    QString pathText_;
};

} // namespace korvo
