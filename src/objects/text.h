// Texts of a drawing: the one-line text (TElemText), which is also the designator and value of a
// component, a contact's base and every line of a text block, and the multi-line text block
// (TElemTextBlock).
//
// A text is not placed by a point and an angle but by a frame of four corners TL, TR, BR, BL
// (TL→TR is the baseline direction, TL→BL the height) into which the glyph outlines are mapped. So
// texts turn, shear, mirror and stretch exactly like every other object, and look the same on
// screen, in print and in every export.
//
// Strings in files are Windows-1252 with a length byte: a text holds only what a file can store.
// Where text enters (typing, pasting, dialogs) it is checked with IsStorableText or made storable
// with MakeStorableText, which reports what it replaced; the writer never changes a text.
#pragma once

#include "objects/element.h"
#include "objects/glyphs.h"
#include "objects/processstate.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvo {

struct CanvasPen;

// ===== Strings as files store them ================================================================

// Longest text, link and font name (one length byte).
inline constexpr int kMaxTextLength = 255;
// Block lines are written cut to this length.
inline constexpr int kMaxBlockLineLength = 250;
// Most lines a text block reads from a file.
inline constexpr std::size_t kMaxBlockLines = 10000;
// The character that stands for one the file cannot store.
inline constexpr char16_t kReplacementChar = u'?';

// Whether every character of the text can be stored (Windows-1252).
[[nodiscard]] bool IsStorableText(const QString& text);

struct TStorableText {
    QString Text;     // the text as it will be stored
    QString Replaced; // each character that was replaced by kReplacementChar, once, in order
    bool Cut = false; // the text was longer than the limit and was cut
    [[nodiscard]] bool Changed() const { return Cut || !Replaced.isEmpty(); }
};

// The text with every character outside Windows-1252 replaced by kReplacementChar (a character
// beyond the 16-bit range counts as one) and cut to maxLength characters. Callers show the user
// what was replaced.
[[nodiscard]] TStorableText MakeStorableText(const QString& text, int maxLength = kMaxTextLength);

// A counted string: a 32-bit length L, a length byte equal to L and L Windows-1252 characters. A
// length beyond the capacity or the data, or a length byte that disagrees, is damage.
[[nodiscard]] QString ReadCountedString(StreamReader& in, std::size_t capacity = kMaxTextLength);
// Writes the text (which should be storable) cut to the capacity (at most 255).
void WriteCountedString(StreamWriter& out, const QString& text, std::size_t capacity = kMaxTextLength);

// ===== Fonts of texts =============================================================================

// Font style bits as stored.
enum TFontStyleBits : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// The font of a text: a name (stored as given, substituted only when drawing), a style, a colour
// and the cell height in page units.
struct TTextFont {
    QString Name = QStringLiteral("Arial");
    std::int32_t Height = 40;
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    TTextFont() = default;
    explicit TTextFont(const TFontDefault& d);

    [[nodiscard]] std::uint8_t StyleBits() const;
    void SetStyleBits(std::uint8_t bits);
    // Name and style (what the outlines depend on) are the same.
    [[nodiscard]] bool SameFace(const TTextFont& other) const;
    // The height the geometry uses: the stored one without its sign, at least 1.
    [[nodiscard]] double EffectiveHeight() const;
    friend bool operator==(const TTextFont&, const TTextFont&) = default;
};

// The shared glyph font of a text font at a cell height of 100 pixels: texts measure and outline
// at this size and scale the result.
[[nodiscard]] GlyphFont TextGlyphFont(const TTextFont& font);

// The default label of a new text and the default line of a new text block, in the language of
// the user interface.
[[nodiscard]] QString DefaultTextLabel();
[[nodiscard]] QString DefaultTextBlockLine();

// Corner indexes of a text frame.
enum TFrameCorner : int { fcTL = 0, fcTR = 1, fcBR = 2, fcBL = 3 };
using TTextFrame = std::array<TPointF, 4>;

// Width and height of a text in page units.
struct TTextExtent {
    double Width = 1;
    double Height = 1;
};

// Kinds of the link marks the page draws over a text under the mouse.
enum TLinkMarkKind : int {
    lmJumpTarget = 1,
    lmInternalLink = 2,
    lmExternalLink = 3,
};

// ===== TElemText ==================================================================================

class TElemText : public TElement {
public:
    TElemText();
    // An empty text with the default font and a flat frame, for reading (see TToRead).
    explicit TElemText(TToRead);

    QString Text;
    std::int32_t FirstCharA = 0;
    std::int32_t FirstCharC = 0;
    TTextFrame Frame{};
    QString ShownText;
    TTextFont Font;
    // 0 left, 1 centred, 2 right: which part of the frame stays when the width changes.
    std::int32_t Alignment = 0;
    bool IsDesignator = false;
    bool IsValue = false;
    bool IsBlockLine = false;
    bool LayoutDirty = true;
    bool IsLinkTarget = false;
    QString LinkTarget;
    QString ExternalLink;
    TElement* ParentComponent = nullptr;
    // The component whose designator, value or contact this text is (not owned); set by the
    // component and only ever compared, never followed.
    const TElement* OwnerComponent = nullptr;
    // The font's descent in page units along the frame's height.
    float DescentOffset = 0;

    // Stores the text (made storable), lets the page resolve placeholders into ShownText, and
    // marks the layout dirty when the shown text changed. A text outside a page shows its own text.
    void SetText(const QString& text);
    // Width and height of the shown text at the font's height (an empty text measures as a space);
    // each at least 1.
    [[nodiscard]] TTextExtent MeasureText() const;
    // An upright frame of the measured size with its top-left at p (its top-right for
    // right-aligned texts).
    void SetPosition(TPointF p);
    // Height of the frame perpendicular to its baseline; 1 for a flat frame.
    [[nodiscard]] double TextHeight() const;
    // Scales the frame about TL so that its height becomes x.
    void SetHeight(double x);
    // The text dialog's entry: text, font, alignment and height at once, the frame following the
    // change of width on the side the alignment keeps.
    void ApplyFormat(const QString& text, const TTextFont& font, std::int32_t alignment, double height);
    // Whether the text holds a placeholder ("<" followed by ">").
    [[nodiscard]] static bool HasPlaceholders(const QString& text);
    // Resolves the placeholders again (the page owner expands them) and fits the frame's width to
    // the result. Drawing does it; whoever writes texts does it before writing, so that the stored
    // shown text is current (writing itself changes nothing).
    void RefreshShownText();
    // The link marks the page draws over a text under the mouse.
    void DrawLinkMark(Canvas& canvas, int kind);
    // The glyph outlines mapped into the frame, in page units (for exports).
    [[nodiscard]] std::vector<QPolygonF> PageOutlines();
    // WriteSvg with another colour than the font's (the lines of a text block take the block's).
    void WriteSvgInColour(TSVG& svg, TColor colour);

    // Device paths built so far (the cache keeps the last one for an unchanged text, frame and
    // view) and outline caches built so far.
    [[nodiscard]] int DevicePathBuilds() const { return cache_ ? cache_->devicePathBuilds : 0; }
    [[nodiscard]] int OutlineBuilds() const { return cache_ ? cache_->outlineBuilds : 0; }

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void Transform(const PointMap& map) override;
    HitRegion GetAnchorRegion(Canvas& canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override;
    void SetColor(TColor colour) override;
    void WriteSvg(TSVG& svg) override;

protected:
    // The text's own record after the common part, by the file version being read.
    void LoadTextRecord(StreamReader& in);
    void SaveTextRecord(StreamWriter& out) const;
    // The frame corners lengthened along the baseline to hold the link outline.
    [[nodiscard]] TTextFrame LinkFrame() const;
    // Whether the text shows nothing but blanks and is an ordinary text (no label of a component,
    // no block line, no contact), so that it is drawn as a dotted frame on screen.
    [[nodiscard]] bool ShowsEmptyFrame() const;

private:
    struct Measure100 {
        double width = 1; // at a cell height of 100
        double height = 100;
        double ascent = 80;
        double descent = 20;
    };
    [[nodiscard]] Measure100 MeasureAt100() const;
    // MeasureAt100 without the memo of recent measurements.
    [[nodiscard]] Measure100 MeasureGlyphsAt100() const;
    void GetStoredPoints(TPointRefs& points) override;
    void SetFrameIfFinite(const TTextFrame& frame);
    // Resolves the text again and fits the frame's width to what it shows now.
    void ReapplyText();
    // Stretches the frame along its baseline by k, keeping the side the alignment names.
    void StretchFrame(double k);
    void EnsureOutlines();
    // The device path of the glyphs for the current frame and view; null when the frame is flat.
    const QPainterPath* DeviceGlyphPath();
    // Hands the text to a canvas that keeps texts as text; false when it is to be drawn as outlines.
    bool DrawAsText(Canvas& canvas, TColor colour);
    void DrawLinkOutline(Canvas& canvas, TColor colour);
    void DrawUnderline(Canvas& canvas, TColor colour);

    struct DeviceKey {
        TTextFrame frame{};
        double zoomX = 0;
        double zoomY = 0;
        TPoint origin;
        std::uint64_t generation = 0;
        friend bool operator==(const DeviceKey&, const DeviceKey&) = default;
    };
    // What drawing builds and keeps. Glyph outlines of the shown text in the cell of a 100-pixel
    // font (X from the pen start along the baseline, Y from the top of the cell downwards), rebuilt
    // when font or shown text changed; they are mapped into the frame as a device path, which is
    // rebuilt when LayoutDirty is set or frame or view changed. Made at the first drawing, so that a
    // text read from a file and not yet shown carries none of it.
    struct DrawCache {
        std::vector<QPolygonF> outlines;
        TTextFont outlineFont;
        QString outlineText;
        bool outlineValid = false;
        double outlineWidth100 = 1;
        double outlineHeight100 = 100;
        std::uint64_t outlineGeneration = 0;
        DeviceKey deviceKey;
        bool deviceValid = false;
        bool deviceFlat = false;
        QPainterPath devicePath;
        int devicePathBuilds = 0;
        int outlineBuilds = 0;
    };
    DrawCache& Cache() {
        if (!cache_) {
            cache_ = std::make_unique<DrawCache>();
        }
        return *cache_;
    }
    std::unique_ptr<DrawCache> cache_;
};

// ===== TElemTextBlock =============================================================================

// Block alignment as stored (note the order, unlike TElemText::Alignment).
enum TBlockAlignment : std::uint8_t {
    baLeft = 0,
    baRight = 1,
    baCentre = 2,
};

class TElemTextBlock : public TElement {
public:
    TElemTextBlock();

    TTextFrame Frame{};
    std::vector<std::unique_ptr<TElemText>> LineTexts;
    QStringList Lines;
    TTextFont Font;
    std::uint8_t BlockAlignment = baLeft;

    // Sets the lines, each made storable and cut to kMaxBlockLineLength; then rebuilds them.
    void SetLines(const QStringList& lines);
    // An upright frame on the rectangle (normalised).
    void SetFrameRect(const TRectF& r);
    // One line text per string of Lines, with the block's font and links; then LayoutLines.
    void RebuildLines();
    // Places the line texts in the frame.
    void LayoutLines();

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    // The frame's, joined with the lines' (a line longer than the frame, or lines below it, are hit
    // where they reach, although they are drawn clipped to the frame).
    TRect GetScreenRect(Canvas& canvas) override;
    void Transform(const PointMap& map) override;
    HitRegion GetAnchorRegion(Canvas& canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override { return Frame[fcTL]; }
    void SetColor(TColor colour) override;
    void WriteSvg(TSVG& svg) override;
    void AssignLinksFrom(const TElement& source) override;

private:
    void GetStoredPoints(TPointRefs& points) override;
};

// ===== Shared by both kinds =======================================================================

// Whether Shift is held down and texts keep their frames when turned.
[[nodiscard]] bool TextRotationHeld();
// The frame's corners in device pixels through the canvas's logical mapping, and the frame
// polygon as a hit region.
[[nodiscard]] HitRegion FramePolygonRegion(const Canvas& canvas, const TTextFrame& frame);
// The 4 × 4 pixel square round a page point.
[[nodiscard]] HitRegion AnchorSquareAt(const Canvas& canvas, TPointF p);
// Whether every corner is finite (the frame can be written).
[[nodiscard]] bool IsFiniteFrame(const TTextFrame& frame);
// The box of the corners.
[[nodiscard]] TRectF FrameBox(const TTextFrame& frame);
// Draws the frame's outline in device pixels with the pen (the canvas is put in device mapping).
void DrawFrameOutline(Canvas& canvas, const TTextFrame& frame, const CanvasPen& pen);

} // namespace korvo
