// The picture: keys, loading, drawing upright or into a parallelogram, the hit shape, transforms and
// the file record of every version.
#include "objects/bitmap.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/imagecodec.h"
#include "objects/processstate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {

namespace {

// Content of the zlib stream: a 32-bit length and that many bytes of a bitmap file.
constexpr std::size_t kMaxInflated = kMaxPictureBytes + 4;

// Translates under the context "TElemBitmap".
QString Tr(const char* text) {
    return QCoreApplication::translate("TElemBitmap", text);
}

TPoint DeviceOf(TPointF p) {
    // Converts a logical point to device coordinates and rounds it to whole pixels.
    return RoundPoint(ToDevice(p));
}

// Dots per inch of a resolution in pixels per metre; 72 when the file states less than 2.
double DotsPerInch(std::int32_t pixelsPerMetre) {
    // 3780 pixels per metre gives 3780 * 2.54 / 100 = 96.012, rounded to 96. A value of 0 or 39
    // rounds below 2 and so gives 72.
    const int dpi = RoundHalfEven(pixelsPerMetre * 2.54 / 100);
    return dpi < 2 ? 72.0 : dpi;
}

// Whole degrees of an angle in radians, as a multiple of 180 or not.
bool HalfTurns(double radians) {
    // Rounds to whole degrees first, so 0, 180, -180 and 360 count and 90 does not; a skew below
    // half a degree still counts.
    return RoundHalfEven(radians * kDegreesPerRadian) % 180 == 0;
}

} // namespace

TElemBitmap::TElemBitmap() : ImageId(NewImageId()) {
    TypeCode = tcBitmap;
}

// --- Loading -------------------------------------------------------------------------------------

QString TElemBitmap::LoadErrorText() {
    return Tr("Error while loading the bitmap.");
}

// The extension picks the decoder. BMP takes its resolution from the file header; any other file
// is decoded as JPEG at 100 dpi. The object changes only when reading, decoding and the frame
// check all succeed.
bool TElemBitmap::LoadFromFile(const QString& fileName, TPointF position) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kMaxPictureBytes)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    DecodedPicture picture;
    double dpiX = 100;
    double dpiY = 100;
    if (QFileInfo(fileName).suffix().toUpper() == QLatin1String("BMP")) {
        std::optional<DecodedPicture> bmp = ReadBmp(bytes);
        if (!bmp) {
            return false;
        }
        picture = std::move(*bmp);
        dpiX = DotsPerInch(picture.PixelsPerMetreX);
        dpiY = DotsPerInch(picture.PixelsPerMetreY);
    } else {
        std::optional<QImage> jpeg = DecodeJpeg(bytes);
        if (!jpeg) {
            return false;
        }
        picture.Image = std::move(*jpeg);
    }
    // Size in frame units is pixels / dpi * 254, so 960 pixels at 96 dpi give 2540.
    const auto w = static_cast<float>(picture.Image.width() / dpiX * 254);
    const auto h = static_cast<float>(picture.Image.height() / dpiY * 254);
    const TPointF p = position;
    const std::array<TPointF, 4> frame{TPointF{p.X, p.Y}, TPointF{p.X + w, p.Y}, TPointF{p.X + w, p.Y + h},
                                       TPointF{p.X, p.Y + h}};
    // Refuses a frame that a huge position or size has pushed to infinity.
    if (!std::all_of(frame.begin(), frame.end(), IsFinitePoint)) {
        return false;
    }
    Image = std::move(picture.Image);
    PixelsPerMetreX = picture.PixelsPerMetreX;
    PixelsPerMetreY = picture.PixelsPerMetreY;
    Frame = frame;
    // A fresh id marks the new pixels.
    ImageId = NewImageId();
    return true;
}

bool TElemBitmap::SetFromImage(const QImage& image) {
    if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) {
        return false;
    }
    // A resolution of 0 means unstated; the frame has one unit per pixel, with its top-left corner
    // at the origin.
    Image = image.convertToFormat(QImage::Format_RGB32);
    PixelsPerMetreX = PixelsPerMetreY = 0;
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    Frame = {TPointF{0, 0}, TPointF{w, 0}, TPointF{w, h}, TPointF{0, h}};
    ImageId = NewImageId();
    return true;
}

// --- Geometry ------------------------------------------------------------------------------------

bool TElemBitmap::IsUpright() const {
    // The top edge must lie at a multiple of 180 degrees, and the edges meeting at corner 3 must
    // differ by 90 degrees plus a multiple of 180, that is, be perpendicular.
    const double direction = Angle(Frame[0], Frame[1]);
    const double shear = Angle(Frame[3], Frame[0]) - Angle(Frame[3], Frame[2]) - std::numbers::pi / 2;
    return HalfTurns(direction) && HalfTurns(shear);
}

double TElemBitmap::TransferCost() const {
    const ViewTransform& view = State().View;
    // The frame area times the pixel count times both zooms, divided by one million; Draw compares
    // it with kMaxTransferCost before transforming.
    return Distance(Frame[0], Frame[1]) * Distance(Frame[0], Frame[3]) * double(Image.width()) *
           double(Image.height()) * view.ZoomX * view.ZoomY / 1'000'000;
}

TRectF TElemBitmap::GetBounds(Canvas*) {
    return BoxOfPoints(Frame);
}

HitRegion TElemBitmap::GetHitRegion(Canvas& canvas, bool) {
    // The hit shape is the four corners in device coordinates, so it follows any rotation or
    // shear.
    std::array<TPoint, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = canvas.LogicalToDevice(RoundPoint(Frame[i]));
    }
    return HitRegion::FromPolygon(corners);
}

// --- Drawing -------------------------------------------------------------------------------------

void TElemBitmap::DrawPlaceholder(Canvas& canvas, const std::array<TPoint, 4>& device) const {
    const TColor colour = DrawnColor(clBlack);
    canvas.SetPen(CanvasPen::Cosmetic(colour));
    canvas.SetBrush({colour, BrushStyle::BDiagonal});
    canvas.Polygon(device);
}

void TElemBitmap::Draw(Canvas& canvas) {
    if (!Visible) {
        return;
    }
    const ProcessState& state = State();
    canvas.SetDeviceMapping();
    std::array<TPoint, 4> device;
    for (std::size_t i = 0; i < 4; ++i) {
        device[i] = DeviceOf(Frame[i]);
    }
    if (canvas.GetPenMode() == PenMode::NotXor) {
        // While the page drags, the dotted frame only.
        canvas.SetPen(CanvasPen::Cosmetic(state.SelectionColor, 0, PenStyle::Dot));
        canvas.SetBrush({clWhite, BrushStyle::Clear});
        canvas.Polygon(device);
        return;
    }
    if (!Image.isNull()) {
        // An upright picture is stretched into the box from corner 0 to corner 2. Output mode uses
        // StretchDIBits; otherwise StretchDraw is used.
        if (IsUpright()) {
            const TRect r{device[0].X, device[0].Y, device[2].X, device[2].Y};
            if (state.View.OutputMode) {
                canvas.StretchDIBits(r, Image);
            } else {
                canvas.StretchDraw(r, Image);
            }
        } else if (TransferCost() > kMaxTransferCost ||
                   !canvas.DrawParallelogram(Image, device[0], device[1], device[3])) {
            DrawPlaceholder(canvas, device);
        }
    }
    if (Selected) {
        // The selection frame's width grows with the zoom.
        canvas.SetPen(CanvasPen::Cosmetic(state.SelectionColor, RoundHalfEven(2 * state.View.ZoomX)));
        canvas.SetBrush({clWhite, BrushStyle::Clear});
        canvas.Polygon(device);
    }
    PrepareHostCanvas(this);
}

// --- Transforms ----------------------------------------------------------------------------------

void TElemBitmap::GetStoredPoints(TPointRefs& points) {
    // Hands out the four corners by pointer, so transforms move them in place.
    for (TPointF& p : Frame) {
        points.push_back(&p);
    }
}

// --- File record ---------------------------------------------------------------------------------

void TElemBitmap::SaveToStream(StreamWriter& out) const {
    // Writes the common record, the four corners, then the zlib frame of a 32-bit length and the
    // BMP bytes (length 0 for no image), then ImageId. Snapshots leave the picture out.
    SaveCommonRecord(out);
    for (const TPointF p : Frame) {
        out.WritePoint(p);
    }
    const ProcessState& state = State();
    if (!state.SnapshotMode) {
        const QByteArray bmp =
            Image.isNull() ? QByteArray() : WriteBmp(Image, PixelsPerMetreX, PixelsPerMetreY);
        StreamWriter content;
        content.WriteUInt32(static_cast<std::uint32_t>(bmp.size()));
        content.WriteBytes(bmp);
        out.WriteBytes(ZlibFrame(content.Data(), state.CompressPictures));
    }
    out.WriteUInt32(ImageId);
}

namespace {

// A bitmap file of the stated length at the reader's position (older records give no length).
DecodedPicture ReadBareBmp(StreamReader& in) {
    // The copy reads up to 14 header bytes, so the length can be checked without moving in.
    StreamReader peek = in;
    const std::optional<std::uint32_t> length =
        BmpFileLength(peek.ReadBytes(std::min<std::size_t>(14, in.Remaining())));
    // The stated length must cover the 14 header bytes and fit both in what is left and in
    // kMaxPictureBytes.
    if (!length || *length < 14 || *length > in.Remaining() || *length > kMaxPictureBytes) {
        in.Fail(Tr("The picture is not a bitmap file or is cut short."));
    }
    QString error;
    std::optional<DecodedPicture> picture = ReadBmp(in.ReadBytes(*length), &error);
    if (!picture) {
        in.Fail(error);
    }
    return std::move(*picture);
}

} // namespace

void TElemBitmap::LoadFromStream(StreamReader& in) {
    // Everything is read from a copy first; the object changes only when the whole record was good.
    StreamReader r = in;
    // r only skips the common record; in reads it at the end.
    r.Skip(kCommonRecordSize);
    const ProcessState& state = State();
    const int version = state.FileVersion;
    std::array<TPointF, 4> frame{};
    DecodedPicture picture;
    bool pictureRead = false;
    std::optional<std::uint32_t> storedId;
    // Before version 60, a rectangle rounded to whole units gives the corners clockwise from the
    // top-left, followed by a bare bitmap file.
    if (version < 60) {
        const TRect box = RoundRect(r.ReadRectF());
        const auto left = float(box.Left);
        const auto top = float(box.Top);
        const auto right = float(box.Right);
        const auto bottom = float(box.Bottom);
        frame = {TPointF{left, top}, TPointF{right, top}, TPointF{right, bottom}, TPointF{left, bottom}};
        picture = ReadBareBmp(r);
        pictureRead = true;
    } else {
        for (TPointF& p : frame) {
            p = r.ReadPoint();
        }
        // Versions 60 to 69 carry a flag: true means a JPEG with a 32-bit length, false a bare
        // bitmap.
        if (version < 70) {
            if (r.ReadBool()) {
                const std::size_t n = r.CheckCount(r.ReadInt32(), 1);
                if (n > kMaxPictureBytes) {
                    r.Fail(Tr("The JPEG picture is too large."));
                }
                QString error;
                std::optional<QImage> jpeg = DecodeJpeg(r.ReadBytes(n), &error);
                if (!jpeg) {
                    r.Fail(error);
                }
                picture.Image = std::move(*jpeg);
            } else {
                picture = ReadBareBmp(r);
            }
            pictureRead = true;
        } else {
            // From version 70 the picture is a zlib stream of a length and a bitmap file; a length
            // of 0 leaves the image empty.
            if (!state.SnapshotMode) {
                const QByteArray content = InflateZlib(r, kMaxInflated, true);
                StreamReader c(content);
                const std::size_t n = c.CheckCount(c.ReadUInt32(), 1);
                if (n > 0) {
                    QString error;
                    std::optional<DecodedPicture> bmp = ReadBmp(c.ReadBytes(n), &error);
                    if (!bmp) {
                        r.Fail(error);
                    }
                    picture = std::move(*bmp);
                }
                pictureRead = true;
            }
            storedId = r.ReadUInt32();
        }
    }

    // Only now does in move. A throw above leaves both the object and in untouched.
    LoadCommonRecord(in);
    in.Skip(r.Position() - in.Position());
    Frame = frame;
    // When the record held no picture, as in a snapshot, the object keeps the pixels it already
    // had.
    if (pictureRead) {
        Image = std::move(picture.Image);
        PixelsPerMetreX = picture.PixelsPerMetreX;
        PixelsPerMetreY = picture.PixelsPerMetreY;
    }
    if (storedId) {
        if (state.SnapshotMode && *storedId != 0 && *storedId <= kMaxImageId) {
            // A snapshot names the picture whose pixels the page's cache keeps.
            ImageId = *storedId;
            Ids().ImageIds.Note(ImageId);
        } else {
            ImageId = ClaimImageId(*storedId);
        }
    }
}

} // namespace korvo
