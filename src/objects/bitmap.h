// The picture: a raster image placed in a four-corner frame, which moves, stretches, turns and
// shears like every other object. Documents keep the image inside them as a bitmap file in a zlib
// stream; undo snapshots keep only the picture's key (ImageId), and the page's picture cache gives
// the pixels back.
#pragma once

#include "objects/element.h"
#include "objects/idallocator.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace korvo {

class TElemBitmap : public TElement {
public:
    // A rotated or sheared picture costs (frame width × frame height × pixels wide × pixels high ×
    // zoom X × zoom Y) / 1,000,000; above this a hatched placeholder is drawn instead.
    static constexpr double kMaxTransferCost = 18'000'000;

    TElemBitmap();

    // The picture; null when its pixels are missing (a snapshot restored without them).
    QImage Image;
    // Resolution the picture's bitmap file states, written back with it (0: none stated).
    std::int32_t PixelsPerMetreX = 0;
    std::int32_t PixelsPerMetreY = 0;
    // TL, TR, BR, BL: where the picture's corners lie on the page.
    std::array<TPointF, 4> Frame{};
    // The picture's key, unique in the run and never 0.
    std::uint32_t ImageId = 0;

    // Reads a bitmap file (extension ".BMP" in any case) or else a JPEG file and sets the frame
    // upright at `position`, sized by the picture's resolution (bitmap files: their pixels per
    // metre, 72 dpi when below 2 dpi; JPEG: 100 dpi). Draws a new key. False, with the object as it
    // was, when the file cannot be read; LoadErrorText() is the message for the user.
    bool LoadFromFile(const QString& fileName, TPointF position);
    // Takes an image (from the clipboard): upright at (0, 0), one page unit per pixel, a new key.
    // False for a null image.
    bool SetFromImage(const QImage& image);
    // "Error while loading the bitmap." in the language of the user interface.
    [[nodiscard]] static QString LoadErrorText();

    // Whether the frame is drawn by stretching into a rectangle (no turn other than half turns,
    // no shear).
    [[nodiscard]] bool IsUpright() const;
    // The cost of drawing the picture into a turned or sheared frame at the current zoom.
    [[nodiscard]] double TransferCost() const;

    HitRegion GetHitRegion(Canvas& canvas, bool wide) override;
    void Draw(Canvas& canvas) override;
    TRectF GetBounds(Canvas* canvas) override;
    void SaveToStream(StreamWriter& out) const override;
    void LoadFromStream(StreamReader& in) override;
    TPointF GetReferencePoint() override { return Frame[0]; }
    bool SnapToConnection(TPointF&) override { return false; }
    void GetConnectionPoints(TPointRefs&) override {}
    // The picture keeps its colours.
    void SetColor(TColor) override {}

private:
    void DrawPlaceholder(Canvas& canvas, const std::array<TPoint, 4>& device) const;
    void GetStoredPoints(TPointRefs& points) override;
};

} // namespace korvo
