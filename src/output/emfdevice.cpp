/*
 * Turns Qt painting into the bytes of an enhanced metafile, a list of little-endian records headed
 * by one header record. EmfPaintEngine takes pen, brush, font, transform and clip from
 * updateState, maps each drawing to device pixels and writes the records into body_. Along the way
 * it tracks what the metafile's device context holds in dc_, and keeps created pens, brushes and
 * fonts in a cache of handles. A fill of polygons or an ellipse is held back until the next
 * drawing, so that a stroke with the same outline can join it. end() pops every saved level,
 * deletes the created objects, writes the end record and puts in front the header built from the
 * counts and bounds gathered. EmfDevice gives Qt the size and resolution of the picture and hands
 * out the engine and its bytes.
 */
#include "output/emfdevice.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace korvo {

namespace {

// Record types of the metafile format.
namespace emr {
constexpr quint32 Header = 1;
constexpr quint32 Polygon = 3;
constexpr quint32 Polyline = 4;
constexpr quint32 PolyBezierTo = 5;
constexpr quint32 PolylineTo = 6;
constexpr quint32 PolyPolyline = 7;
constexpr quint32 PolyPolygon = 8;
constexpr quint32 Eof = 14;
constexpr quint32 SetBkMode = 18;
constexpr quint32 SetPolyFillMode = 19;
constexpr quint32 SetTextAlign = 22;
constexpr quint32 SetTextColor = 24;
constexpr quint32 MoveToEx = 27;
constexpr quint32 IntersectClipRect = 30;
constexpr quint32 SaveDc = 33;
constexpr quint32 RestoreDc = 34;
constexpr quint32 ModifyWorldTransform = 36;
constexpr quint32 SelectObject = 37;
constexpr quint32 CreateBrushIndirect = 39;
constexpr quint32 DeleteObject = 40;
constexpr quint32 Ellipse = 42;
constexpr quint32 SetMiterLimit = 58;
constexpr quint32 BeginPath = 59;
constexpr quint32 EndPath = 60;
constexpr quint32 CloseFigure = 61;
constexpr quint32 FillPath = 62;
constexpr quint32 StrokeAndFillPath = 63;
constexpr quint32 StrokePath = 64;
constexpr quint32 SelectClipPath = 67;
constexpr quint32 StretchDiBits = 81;
constexpr quint32 ExtCreateFontIndirectW = 82;
constexpr quint32 ExtTextOutW = 84;
constexpr quint32 Polygon16 = 86;
constexpr quint32 Polyline16 = 87;
constexpr quint32 PolyBezierTo16 = 88;
constexpr quint32 PolylineTo16 = 89;
constexpr quint32 PolyPolyline16 = 90;
constexpr quint32 PolyPolygon16 = 91;
constexpr quint32 ExtCreatePen = 95;
} // namespace emr

// Stock objects (handles from kWhiteBrush on are stock objects).
constexpr quint32 kWhiteBrush = 0x80000000u;
// Created handles are small indices into objects_, so any handle below kWhiteBrush is a created
// object; end() relies on this to find the ones it must unselect.
constexpr quint32 kNullBrush = 0x80000005u;
constexpr quint32 kBlackPen = 0x80000007u;
constexpr quint32 kNullPen = 0x80000008u;
constexpr quint32 kSystemFont = 0x8000000Du;

// Pen styles.
constexpr quint32 kPsSolid = 0;
// A user-style pen carries its own dash lengths, which PenHandle writes after the count.
constexpr quint32 kPsUserStyle = 7;
constexpr quint32 kPsEndcapRound = 0x0000;
constexpr quint32 kPsEndcapSquare = 0x0100;
constexpr quint32 kPsEndcapFlat = 0x0200;
constexpr quint32 kPsJoinRound = 0x0000;
constexpr quint32 kPsJoinBevel = 0x1000;
constexpr quint32 kPsJoinMiter = 0x2000;
// The cosmetic flag is zero, so a cosmetic pen's style is only its dash kind; only geometric pens
// get the cap and join bits below.
constexpr quint32 kPsCosmetic = 0x00000;
constexpr quint32 kPsGeometric = 0x10000;

// Brush styles and hatches.
constexpr quint32 kBsSolid = 0;
constexpr quint32 kBsHatched = 2;
constexpr quint32 kHsHorizontal = 0;
constexpr quint32 kHsVertical = 1;
constexpr quint32 kHsFDiagonal = 2;
constexpr quint32 kHsBDiagonal = 3;
constexpr quint32 kHsCross = 4;
constexpr quint32 kHsDiagCross = 5;

// Values of single-field records: the background mode, the two polygon fill modes, the text
// alignment, the clip combine mode, the world-transform mode, the raster operation of pictures and
// the graphics mode of text.
constexpr quint32 kTransparent = 1;
constexpr quint32 kAlternate = 1;
constexpr quint32 kWinding = 2;
constexpr quint32 kTaBaseline = 24;
constexpr quint32 kRgnAnd = 1;
constexpr quint32 kMwtLeftMultiply = 2;
constexpr quint32 kSrcCopy = 0x00CC0020u;
constexpr quint32 kGmCompatible = 1;
// Matches the starting MiterLimit of DcState, so SetValue writes no record while a pen asks for
// 10.
constexpr quint32 kDefaultMiterLimit = 10;

// Pens, brushes and fonts kept created at a time.
constexpr std::size_t kMaxLiveObjects = 48;
// Largest picture written (pixels): beyond it a picture is left out.
constexpr qint64 kMaxPicturePixels = qint64{1} << 26;

// The reference device the header declares: a screen of 1920 × 1440 pixels at exactly
// kEmfReferenceDpi (508 × 381 mm).
constexpr int kReferenceWidth = 1920;
constexpr int kReferenceHeight = 1440;
// The static_asserts below hold the divisions exact, so the millimetre sizes give back the pixel
// sizes without rounding.
constexpr int kReferenceWidthMm = kReferenceWidth * 254 / (kEmfReferenceDpi * 10);
constexpr int kReferenceHeightMm = kReferenceHeight * 254 / (kEmfReferenceDpi * 10);
static_assert(kReferenceWidthMm * kEmfReferenceDpi * 10 == kReferenceWidth * 254);
static_assert(kReferenceHeightMm * kEmfReferenceDpi * 10 == kReferenceHeight * 254);

// 88 bytes of base fields, 12 for the pixel-format and OpenGL fields, 8 for the size in
// micrometres; the description string starts right after them.
constexpr std::size_t kHeaderSize = 108; // with both extensions of the header record

// The little-endian body of one record.
class RecordData {
public:
    // Written little-endian whatever the host's byte order.
    void U32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data_.append(b, 4);
    }
    // Negative values go out as their two's-complement bits.
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    void U16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data_.append(b, 2);
    }
    void I16(qint16 v) { U16(static_cast<quint16>(v)); }
    void U8(quint8 v) { data_.append(static_cast<char>(v)); }
    // The float's IEEE bits are copied unchanged, as the transform records take them.
    void F32(float v) {
        quint32 bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // Left, top, right, bottom.
    void Rect(const QRect& r) {
        // QRect's right() and bottom() are inclusive (left + width − 1), so callers hand in
        // rectangles whose last pixel is the edge they mean.
        I32(r.left());
        I32(r.top());
        I32(r.right());
        I32(r.bottom());
    }
    // A point of 16-bit (small) or 32-bit coordinates.
    void Point(const QPoint& p, bool small) {
        // The 16-bit form only narrows; callers check Fits16 on every point first, or the
        // coordinates would wrap.
        if (small) {
            I16(qint16(p.x()));
            I16(qint16(p.y()));
        } else {
            I32(p.x());
            I32(p.y());
        }
    }
    void Bytes(const QByteArray& bytes) { data_.append(bytes); }
    // UTF-16 text of exactly `units` code units, cut or filled with zeros.
    void Utf16(const QString& text, int units) {
        // Used both for whole strings (units = size) and for fixed fields such as the 32-unit face
        // name, where the zeros fill the rest.
        for (int i = 0; i < units; ++i) {
            U16(i < text.size() ? text.at(i).unicode() : 0);
        }
    }
    void PadTo4() {
        // The description needs its own padding because the header's size field must count it;
        // Emit pads other bodies itself.
        while (data_.size() % 4 != 0) {
            data_.append('\0');
        }
    }
    [[nodiscard]] qsizetype Size() const { return data_.size(); }
    [[nodiscard]] const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
};

quint32 ColorRef(const QColor& colour) {
    // The colour reference keeps red in the low byte, then green, then blue, with the top byte
    // zero; alpha is dropped. Example: QColor(255, 128, 0) gives 0x000080FF.
    const QRgb c = colour.rgb();
    return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16);
}

qint32 ClampToInt32(double v) {
    // !(v > min) is true for NaN and for everything at or below the lowest int32, so both give the
    // minimum. Example: 3e9 gives the maximum.
    if (!(v > -2147483648.0)) { // NaN too
        return std::numeric_limits<qint32>::min();
    }
    if (v > 2147483647.0) {
        return std::numeric_limits<qint32>::max();
    }
    // The cast truncates toward zero; callers round or floor before calling.
    return static_cast<qint32>(v);
}

// One figure of a path in device pixels: its points after the start point, each a line end or one of
// the three points of a Bézier piece.
struct Figure {
    QPoint Start;
    std::vector<QPoint> Points;
    // Curve[i] tells whether Points[i] belongs to a Bézier piece; the two vectors always grow
    // together.
    std::vector<bool> Curve; // per point of Points
    bool Closed = false;
    // The defaulted comparison lets SameOutline set the figures of a fill beside those of a
    // stroke.
    friend bool operator==(const Figure&, const Figure&) = default;
    [[nodiscard]] bool HasCurves() const {
        return std::find(Curve.begin(), Curve.end(), true) != Curve.end();
    }
};

// Whether a path is exactly the ellipse Qt makes for its control-point box.
bool IsEllipse(const QPainterPath& path, QRectF* box) {
    // Qt's addEllipse builds a move and four cubic pieces of three elements each, 13 in all; any
    // other count cannot be one.
    if (path.elementCount() != 13) {
        return false;
    }
    const QRectF r = path.controlPointRect();
    QPainterPath ellipse;
    // The ellipse is rebuilt from the path's control-point box and compared element by element
    // within 1e-3, so a turned or uneven oval fails and *box is only set on success.
    ellipse.addEllipse(r);
    if (ellipse.elementCount() != path.elementCount()) {
        return false;
    }
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element a = path.elementAt(i);
        const QPainterPath::Element b = ellipse.elementAt(i);
        if (a.type != b.type || std::abs(a.x - b.x) > 1e-3 || std::abs(a.y - b.y) > 1e-3) {
            return false;
        }
    }
    *box = r;
    return true;
}

// The hatch index of Qt's six hatch patterns; none for other brush styles.
std::optional<quint32> HatchOf(Qt::BrushStyle style) {
    // The dense patterns and every other style get no hatch; BrushHandle then fills them solid.
    constexpr std::array<std::pair<Qt::BrushStyle, quint32>, 6> kHatches = {{
        {Qt::HorPattern, kHsHorizontal},
        {Qt::VerPattern, kHsVertical},
        {Qt::FDiagPattern, kHsFDiagonal},
        {Qt::BDiagPattern, kHsBDiagonal},
        {Qt::CrossPattern, kHsCross},
        {Qt::DiagCrossPattern, kHsDiagCross},
    }};
    for (const auto& [qt, hatch] : kHatches) {
        if (qt == style) {
            return hatch;
        }
    }
    return std::nullopt;
}

// The metafile's box of an ellipse: a stroke runs through the box's first and last pixels, a fill
// covers the pixels inside it.
QRect EllipseBox(const QRectF& r, bool stroke) {
    if (stroke) {
        // Strokes floor with a 1e-6 tolerance, so a coordinate of 9.9999999 still counts as 10.
        const QPoint a(ClampToInt32(std::floor(r.left() + 1e-6)), ClampToInt32(std::floor(r.top() + 1e-6)));
        const QPoint b(ClampToInt32(std::floor(r.right() + 1e-6)),
                       ClampToInt32(std::floor(r.bottom() + 1e-6)));
        // The stroke box runs one pixel further right and down. Example: a box from 10 to 20
        // writes 10..21 for a stroke and 10..20 for a fill.
        return {a, b + QPoint(1, 1)};
    }
    return {QPoint(ClampToInt32(std::nearbyint(r.left())), ClampToInt32(std::nearbyint(r.top()))),
            QPoint(ClampToInt32(std::nearbyint(r.right())), ClampToInt32(std::nearbyint(r.bottom())))};
}

bool Fits16(const QPoint& p) {
    // Whether both coordinates fit the 16-bit point records.
    return p.x() >= -32768 && p.x() <= 32767 && p.y() >= -32768 && p.y() <= 32767;
}

} // namespace

// ===== The engine ===================================================================================

class EmfPaintEngine : public QPaintEngine {
public:
    // pixels is the device size in pixels, frame goes into the header's frame rectangle as given,
    // and description already holds its closing NUL characters.
    EmfPaintEngine(QSize pixels, QSize frame, QString description)
        : QPaintEngine(QPaintEngine::AllFeatures), pixels_(pixels), frame_(frame),
          description_(std::move(description)) {}

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawPolygon;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    // Reported as a user engine, not as any of Qt's own types.
    [[nodiscard]] Type type() const override { return QPaintEngine::User; }

    // Holds the finished metafile only after end(); begin() clears it.
    [[nodiscard]] const QByteArray& Bytes() const { return file_; }

private:
    // What the metafile's device context holds; SaveDc pushes it, RestoreDc pops it.
    struct DcState {
        // The defaults of a fresh device context: black pen, white brush, system font, alternate
        // filling, black text aligned top-left, miter limit 10.
        quint32 Pen = kBlackPen;
        quint32 Brush = kWhiteBrush;
        quint32 Font = kSystemFont;
        quint32 FillMode = kAlternate;
        quint32 TextColor = 0;
        quint32 TextAlign = 0;
        quint32 MiterLimit = kDefaultMiterLimit;
    };
    struct GdiObject {
        // The key is the creation record's type followed by its body, so two requests with the
        // same bytes share one handle.
        QByteArray Key; // record type and creation data
        // A tick of useClock_, refreshed on every hit, that picks the object dropped when the
        // cache is full.
        quint64 LastUse = 0;
        bool Live = false;
    };

    void Emit(quint32 type, const RecordData& body = {});
    void SaveDc();
    void RestoreDc();

    // The handle of a pen, brush or font made by the creation record `type` with `body`, created
    // when no live object has the same data.
    quint32 ObjectFor(quint32 type, const RecordData& body);
    [[nodiscard]] bool InUse(quint32 handle) const;
    void DeleteObject(quint32 handle);
    void Select(quint32 DcState::*slot, quint32 handle);
    void SetValue(quint32 DcState::*slot, quint32 recordType, quint32 value);

    [[nodiscard]] quint32 PenHandle();
    [[nodiscard]] quint32 BrushHandle();
    [[nodiscard]] quint32 FontHandle(const QFont& font, double pixelHeight);
    // Device width of the current pen (at least 1).
    [[nodiscard]] double PenWidth() const;

    // A device path as figures, rounded for a stroke or for a fill.
    [[nodiscard]] static std::vector<Figure> Figures(const QPainterPath& path, bool stroke);
    void EmitFigures(const std::vector<Figure>& figures);
    void EmitPoints(quint32 type16, quint32 type32, const QRect& bounds, const std::vector<QPoint>& points);
    void EmitPolyPoints(quint32 type16, quint32 type32, const QRect& bounds,
                        const std::vector<std::vector<QPoint>>& polygons);
    // The device path drawn with the current pen (stroke) and brush (fill).
    void DrawDevicePath(const QPainterPath& path, bool stroke, bool fill);
    // A fill of polygons or an ellipse waits for the stroke that may follow with the same outline,
    // so that both become one figure drawn with pen and brush. Everything else that draws or clips
    // first draws the waiting fill alone.
    void FlushFill();
    [[nodiscard]] static bool CanWait(const QPainterPath& fill);
    [[nodiscard]] static bool SameOutline(const QPainterPath& fill, const QPainterPath& stroke);
    // Draws an upright image into a device rectangle.
    void EmitPicture(const QRect& target, const QImage& image);

    void ClearClip();
    void ApplyClip(const QPainterPath& devicePath);
    // Grows the picture's bounds by a device rectangle; answers it as an inclusive rectangle.
    QRect Touch(const QRectF& area);

    QSize pixels_;
    QSize frame_;
    QString description_;
    QPaintDevice* device_ = nullptr;

    QByteArray body_;
    quint32 records_ = 0;
    QByteArray file_;
    QRect bounds_;

    DcState dc_;
    std::vector<DcState> saved_;
    // The index into objects_ is the handle written into records; slot 0 is never handed out.
    std::vector<GdiObject> objects_ = std::vector<GdiObject>(1); // handle 0 is the metafile
    quint64 useClock_ = 0;

    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    // While true, exactly one SaveDc level was pushed for the clip, and ClearClip pops it to drop
    // the clip, since the clip records can only narrow it.
    bool clipSaved_ = false; // a saved state holds the clip
    struct PendingFill {
        QPainterPath Path; // device pixels
        QBrush Brush;
    };
    // A fill held back by drawPath; FlushFill or a matching stroke draws it.
    std::optional<PendingFill> pendingFill_;
    // The intersection of every clip since the last replacement, mapped to device pixels.
    QPainterPath clipPath_; // the clip in device pixels while one is set
    bool clipSet_ = false;
};

bool EmfPaintEngine::begin(QPaintDevice* device) {
    // Everything is reset so that one engine can paint again; objects_ goes back to handle 0
    // alone.
    device_ = device;
    body_.clear();
    file_.clear();
    records_ = 0;
    bounds_ = QRect();
    dc_ = DcState{};
    saved_.clear();
    objects_.assign(1, GdiObject{});
    clipSaved_ = false;
    clipSet_ = false;
    pendingFill_.reset();
    // The first record makes hatches and text draw without a filled background.
    RecordData mode;
    mode.U32(kTransparent);
    Emit(emr::SetBkMode, mode);
    setActive(true);
    return true;
}

bool EmfPaintEngine::end() {
    // The held fill must be drawn while its clip is still in place.
    FlushFill();
    // Popping every level also drops the clip level and brings dc_ back to what the outermost
    // state selects.
    while (!saved_.empty()) {
        RestoreDc();
    }
    clipSaved_ = false;
    // Objects are deleted while nothing selects them: stock objects take their place.
    if (dc_.Pen < kWhiteBrush) {
        Select(&DcState::Pen, kBlackPen);
    }
    if (dc_.Brush < kWhiteBrush) {
        Select(&DcState::Brush, kWhiteBrush);
    }
    if (dc_.Font < kWhiteBrush) {
        Select(&DcState::Font, kSystemFont);
    }
    // Deletes every created object still live, so the player's object table ends empty.
    for (quint32 h = 1; h < objects_.size(); ++h) {
        if (objects_[h].Live) {
            DeleteObject(h);
        }
    }
    // The end record's body: no palette, the palette offset and the record's total size of 8 + 12
    // bytes.
    RecordData eof;
    eof.U32(0);  // no palette entries
    eof.U32(16); // where they would start
    eof.U32(20); // this record's size
    Emit(emr::Eof, eof);

    // The header, now that sizes and counts are known.
    RecordData description;
    // The description counts every unit, its NUL separators included; the header gives this count,
    // not the padded size.
    description.Utf16(description_, int(description_.size()));
    const qsizetype descriptionUnits = description_.size();
    description.PadTo4();
    const qsizetype headerSize = qsizetype(kHeaderSize) + description.Size();
    RecordData header;
    header.U32(emr::Header);
    header.U32(quint32(headerSize));
    // The bounds of what was drawn, stretched to the picture's origin: readers place the picture
    // by the bounds' top-left corner.
    header.Rect(bounds_.isValid() ? QRect(QPoint(0, 0), bounds_.bottomRight())
                                  : QRect(QPoint(0, 0), QPoint(-1, -1)));
    header.Rect(QRect(QPoint(0, 0), QPoint(frame_.width(), frame_.height())));
    header.U32(0x464D4520u); // " EMF"
    header.U32(0x00010000u);
    // The whole file's size in bytes: the header with its description, then every body record.
    header.U32(quint32(headerSize + body_.size()));
    // One more for the header, which Emit never counted.
    header.U32(records_ + 1);
    // The handle count includes slot 0 and is capped to the 16-bit field.
    header.U16(quint16(std::min<std::size_t>(objects_.size(), 0xFFFF)));
    header.U16(0);
    header.U32(quint32(descriptionUnits));
    // The description follows the fixed part directly, so its offset is kHeaderSize; with no
    // description the offset is 0.
    header.U32(descriptionUnits > 0 ? quint32(kHeaderSize) : 0);
    header.U32(0); // palette entries
    header.I32(kReferenceWidth);
    header.I32(kReferenceHeight);
    header.I32(kReferenceWidthMm);
    header.I32(kReferenceHeightMm);
    header.U32(0); // no pixel format
    header.U32(0);
    header.U32(0); // no OpenGL records
    // The same reference size in micrometres.
    header.I32(kReferenceWidthMm * 1000);
    header.I32(kReferenceHeightMm * 1000);
    header.Bytes(description.Data());
    file_ = header.Data() + body_;
    body_.clear();
    setActive(false);
    return true;
}

// --- Records and the device context --------------------------------------------------------------

void EmfPaintEngine::Emit(quint32 type, const RecordData& body) {
    RecordData head;
    head.U32(type);
    // The size rounds the body up to four bytes and adds the 8-byte type and size. Example: a body
    // of 10 bytes gives a record of 20 with two zero bytes.
    const qsizetype size = 8 + ((body.Size() + 3) / 4) * 4;
    head.U32(quint32(size));
    body_.append(head.Data());
    body_.append(body.Data());
    body_.append(QByteArray(size - 8 - body.Size(), '\0'));
    ++records_;
}

void EmfPaintEngine::SaveDc() {
    Emit(emr::SaveDc);
    // A copy of dc_ is pushed so that after RestoreDc, Select and SetValue again know what the
    // device context holds.
    saved_.push_back(dc_);
}

void EmfPaintEngine::RestoreDc() {
    // Without this guard a restore with no matching save could reach the file.
    if (saved_.empty()) {
        return;
    }
    RecordData which;
    // −1 restores the most recently saved state.
    which.I32(-1);
    Emit(emr::RestoreDc, which);
    dc_ = saved_.back();
    saved_.pop_back();
}

bool EmfPaintEngine::InUse(quint32 handle) const {
    // Saved states count too: a later RestoreDc selects their objects again, so deleting one would
    // leave the restored state naming a deleted handle.
    const auto holds = [handle](const DcState& s) {
        return s.Pen == handle || s.Brush == handle || s.Font == handle;
    };
    return holds(dc_) || std::any_of(saved_.begin(), saved_.end(), holds);
}

void EmfPaintEngine::DeleteObject(quint32 handle) {
    RecordData body;
    body.U32(handle);
    Emit(emr::DeleteObject, body);
    objects_[handle].Live = false;
    // The cleared key and the Live flag free the slot; ObjectFor hands out the lowest free slot
    // again.
    objects_[handle].Key.clear();
}

quint32 EmfPaintEngine::ObjectFor(quint32 type, const RecordData& body) {
    // The type's bytes are taken in host order; they only need to differ between types.
    QByteArray key(reinterpret_cast<const char*>(&type), sizeof type);
    key += body.Data();
    std::size_t live = 0;
    // A linear search; a hit refreshes the object's use tick and writes no record.
    for (quint32 h = 1; h < objects_.size(); ++h) {
        GdiObject& o = objects_[h];
        if (o.Live && o.Key == key) {
            o.LastUse = ++useClock_;
            return h;
        }
        live += o.Live ? 1 : 0;
    }
    // With the cache full, the object used longest ago that no state selects is deleted; if every
    // live object is selected, none is, and the count grows past the limit.
    if (live >= kMaxLiveObjects) {
        // Drop the object used longest ago that nothing selects.
        quint32 oldest = 0;
        for (quint32 h = 1; h < objects_.size(); ++h) {
            if (objects_[h].Live && !InUse(h) &&
                (oldest == 0 || objects_[h].LastUse < objects_[oldest].LastUse)) {
                oldest = h;
            }
        }
        if (oldest != 0) {
            DeleteObject(oldest);
        }
    }
    // The lowest free slot is reused, or objects_ grows by one.
    quint32 handle = 1;
    while (handle < objects_.size() && objects_[handle].Live) {
        ++handle;
    }
    if (handle == objects_.size()) {
        objects_.emplace_back();
    }
    objects_[handle] = GdiObject{key, ++useClock_, true};
    // The creation record's body is the new handle, then the creation data.
    RecordData record;
    record.U32(handle);
    record.Bytes(body.Data());
    Emit(type, record);
    return handle;
}

void EmfPaintEngine::Select(quint32 DcState::*slot, quint32 handle) {
    // Unchanged selections write nothing, as dc_ already holds the handle.
    if (dc_.*slot == handle) {
        return;
    }
    RecordData body;
    body.U32(handle);
    Emit(emr::SelectObject, body);
    dc_.*slot = handle;
}

void EmfPaintEngine::SetValue(quint32 DcState::*slot, quint32 recordType, quint32 value) {
    // The same skip for single-value state such as the fill mode, text colour or alignment.
    if (dc_.*slot == value) {
        return;
    }
    RecordData body;
    body.U32(value);
    Emit(recordType, body);
    dc_.*slot = value;
}

// --- Pens, brushes, fonts ------------------------------------------------------------------------

double EmfPaintEngine::PenWidth() const {
    double width = pen_.widthF();
    // A cosmetic pen's width is already in device pixels; any other is scaled by the root of the
    // transform's area factor. Example: a scale of 2 on both axes has determinant 4 and doubles
    // the width.
    if (!pen_.isCosmetic()) {
        width *= std::sqrt(std::abs(transform_.determinant()));
    }
    // Zero or sub-pixel widths become one pixel.
    return std::max(1.0, width);
}

quint32 EmfPaintEngine::PenHandle() {
    if (pen_.style() == Qt::NoPen) {
        return kNullPen;
    }
    const double width = PenWidth();
    // Rounded to whole pixels and capped at a million so that the unsigned cast stays in range.
    const auto deviceWidth = quint32(std::min(std::nearbyint(width), 1e6));
    std::vector<quint32> dashes;
    if (pen_.style() != Qt::SolidLine) {
        // Qt's dash lengths count in pen widths.
        for (const qreal d : pen_.dashPattern()) {
            // Example: a width of 3 turns the pattern {4, 2} into {12, 6}.
            dashes.push_back(quint32(std::clamp(std::nearbyint(d * width), 0.0, 1e6)));
        }
        // The lengths go in dash–gap pairs; an odd count repeats its last length. Example: {4, 2,
        // 1} becomes {4, 2, 1, 1} before scaling.
        if (dashes.size() % 2 != 0) {
            dashes.push_back(dashes.back());
        }
    }
    quint32 style = dashes.empty() ? kPsSolid : kPsUserStyle;
    // Only a solid pen of at most one pixel stays cosmetic; dashes or width make it geometric with
    // caps and joins.
    if (deviceWidth <= 1 && dashes.empty()) {
        style |= kPsCosmetic;
    } else {
        style |= kPsGeometric;
        switch (pen_.capStyle()) {
        case Qt::FlatCap:
            style |= kPsEndcapFlat;
            break;
        case Qt::SquareCap:
            style |= kPsEndcapSquare;
            break;
        default:
            style |= kPsEndcapRound;
            break;
        }
        switch (pen_.joinStyle()) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            style |= kPsJoinMiter;
            break;
        case Qt::BevelJoin:
            style |= kPsJoinBevel;
            break;
        default:
            style |= kPsJoinRound;
            break;
        }
    }
    RecordData body;
    // The four pattern-bitmap fields (offsets and sizes) stay zero, as the pen is a plain colour.
    body.U32(0); // no pattern bitmap
    body.U32(0);
    body.U32(0);
    body.U32(0);
    body.U32(style);
    body.U32(deviceWidth);
    body.U32(kBsSolid);
    body.U32(ColorRef(pen_.color()));
    body.U32(0); // hatch
    body.U32(quint32(dashes.size()));
    for (const quint32 d : dashes) {
        body.U32(d);
    }
    return ObjectFor(emr::ExtCreatePen, body);
}

quint32 EmfPaintEngine::BrushHandle() {
    // No brush selects the stock null brush, so fills draw nothing.
    if (brush_.style() == Qt::NoBrush) {
        return kNullBrush;
    }
    const std::optional<quint32> hatch = HatchOf(brush_.style());
    // Styles with no hatch, textures among them, fill solid in the brush's colour.
    QColor colour = brush_.color();
    // A gradient fills in its first colour.
    if (const QGradient* gradient = brush_.gradient(); gradient != nullptr && !gradient->stops().isEmpty()) {
        colour = gradient->stops().constFirst().second;
    }
    RecordData body;
    body.U32(hatch ? kBsHatched : kBsSolid);
    body.U32(ColorRef(colour));
    body.U32(hatch.value_or(0));
    return ObjectFor(emr::CreateBrushIndirect, body);
}

quint32 EmfPaintEngine::FontHandle(const QFont& font, double pixelHeight) {
    RecordData body;
    // The logical font: height (negative: the em height), width, escapement, orientation, weight,
    // italic, underline, strike-out, character set, precisions, quality, pitch, face name.
    body.I32(-std::max(1, ClampToInt32(std::nearbyint(pixelHeight))));
    body.I32(0);
    body.I32(0);
    body.I32(0);
    // The weight is held within 1..1000.
    body.I32(std::clamp(int(font.weight()), 1, 1000));
    body.U8(font.italic() ? 1 : 0);
    body.U8(font.underline() ? 1 : 0);
    body.U8(font.strikeOut() ? 1 : 0);
    body.U8(1); // default character set
    body.U8(0);
    body.U8(0);
    body.U8(0);
    body.U8(0);
    // Cut to 31 units so that the 32-unit field always ends with a zero.
    body.Utf16(font.family().left(31), 32);
    // The rest of the extended form: full name, style, version, style size, match, reserved,
    // vendor, culture and the PANOSE numbers, all left empty.
    body.Utf16(QString(), 64);
    body.Utf16(QString(), 32);
    for (int i = 0; i < 6; ++i) {
        body.U32(0);
    }
    for (int i = 0; i < 12; ++i) {
        body.U8(0);
    }
    // The same font at the same height finds the handle already created.
    return ObjectFor(emr::ExtCreateFontIndirectW, body);
}

// --- State ---------------------------------------------------------------------------------------

void EmfPaintEngine::updateState(const QPaintEngineState& state) {
    // Pen, brush, font and transform are only stored here; each drawing reads them when it writes
    // its records.
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen) {
        pen_ = state.pen();
    }
    if (flags & DirtyBrush) {
        brush_ = state.brush();
    }
    if (flags & DirtyFont) {
        font_ = state.font();
    }
    if (flags & DirtyTransform) {
        transform_ = state.transform();
    }
    // A held fill was made under the old clip and must be drawn before the clip changes.
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
        FlushFill(); // drawn under the clip it was given
    }
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        const Qt::ClipOperation op = state.clipOperation();
        QPainterPath clip;
        if (flags & DirtyClipPath) {
            clip = state.clipPath();
        } else {
            clip.addRegion(state.clipRegion());
        }
        // The clip is mapped with the transform in force when it is set.
        clip = transform_.map(clip);
        // No clip and a replaced clip both pop the clip level first, as the metafile can only
        // narrow a clip.
        if (op == Qt::NoClip || op == Qt::ReplaceClip) {
            ClearClip();
        }
        if (op != Qt::NoClip) {
            // clipPath_ keeps the full intersection, while ApplyClip only gets the new clip, since
            // the device context already holds the earlier ones.
            clipPath_ = clipSet_ ? clipPath_.intersected(clip) : clip;
            clipSet_ = true;
            ApplyClip(clip);
        }
    } else if (flags & DirtyClipEnabled) {
        if (!state.isClipEnabled()) {
            // The clip is kept for a later switch back on.
            const QPainterPath kept = clipPath_;
            ClearClip();
            clipPath_ = kept;
        } else if (!clipSaved_ && !clipPath_.isEmpty()) {
            clipSet_ = true;
            ApplyClip(clipPath_);
        }
    }
}

void EmfPaintEngine::ClearClip() {
    // Popping the level also brings dc_ back to its state before the clip, so any selection made
    // inside the level is forgotten along with the clip.
    if (clipSaved_) {
        RestoreDc();
        clipSaved_ = false;
    }
    clipSet_ = false;
    clipPath_ = QPainterPath();
}

void EmfPaintEngine::ApplyClip(const QPainterPath& devicePath) {
    // All clip records share one saved level, which ClearClip pops.
    if (!clipSaved_) {
        SaveDc();
        clipSaved_ = true;
    }
    const QRectF box = devicePath.boundingRect();
    QPainterPath rect;
    rect.addRect(box);
    // A rectangle has at most a move and four lines; if the path simplifies to its own bounding
    // box, one rectangle record with rounded edges is written.
    if (devicePath.elementCount() <= 5 && devicePath.simplified() == rect.simplified()) {
        RecordData body;
        body.I32(ClampToInt32(std::nearbyint(box.left())));
        body.I32(ClampToInt32(std::nearbyint(box.top())));
        body.I32(ClampToInt32(std::nearbyint(box.right())));
        body.I32(ClampToInt32(std::nearbyint(box.bottom())));
        Emit(emr::IntersectClipRect, body);
        return;
    }
    // Any other shape becomes a clip path: its figures are rounded as for a fill and intersected
    // with the current clip.
    SetValue(&DcState::FillMode, emr::SetPolyFillMode,
             devicePath.fillRule() == Qt::WindingFill ? kWinding : kAlternate);
    Emit(emr::BeginPath);
    EmitFigures(Figures(devicePath, false));
    Emit(emr::EndPath);
    RecordData mode;
    mode.U32(kRgnAnd);
    Emit(emr::SelectClipPath, mode);
}

// --- Figures -------------------------------------------------------------------------------------

std::vector<Figure> EmfPaintEngine::Figures(const QPainterPath& path, bool stroke) {
    // Qt centres a wide pen's line on the middle of a pixel (x + 0.5), the metafile on the pixel's
    // own coordinate: strokes round down, fills to the nearest.
    const auto point = [stroke](double x, double y) {
        // Example: x = 10.7 gives 10 for a stroke and 11 for a fill; the 1e-6 keeps 9.9999999 at
        // 10 for a stroke.
        if (stroke) {
            return QPoint(ClampToInt32(std::floor(x + 1e-6)), ClampToInt32(std::floor(y + 1e-6)));
        }
        return QPoint(ClampToInt32(std::nearbyint(x)), ClampToInt32(std::nearbyint(y)));
    };
    std::vector<Figure> figures;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        // Each move starts a new figure.
        case QPainterPath::MoveToElement:
            figures.emplace_back();
            figures.back().Start = point(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            // A line or curve with no move before it starts a figure at (0, 0).
            if (figures.empty()) {
                figures.emplace_back();
            }
            figures.back().Points.push_back(point(e.x, e.y));
            figures.back().Curve.push_back(false);
            break;
        case QPainterPath::CurveToElement:
            if (figures.empty()) {
                figures.emplace_back();
            }
            // A curve element and its two data elements give three points; a curve cut short at
            // the path's end is left out, and i still skips past it.
            if (i + 2 < path.elementCount()) {
                for (int k = 0; k < 3; ++k) {
                    const QPainterPath::Element c = path.elementAt(i + k);
                    figures.back().Points.push_back(point(c.x, c.y));
                    figures.back().Curve.push_back(true);
                }
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A figure that is only a move draws nothing and is dropped.
    std::erase_if(figures, [](const Figure& f) { return f.Points.empty(); });
    for (Figure& f : figures) {
        // Closed is judged after rounding, so a figure that returns to its start within a pixel's
        // rounding counts as closed.
        f.Closed = f.Points.size() >= 2 && f.Points.back() == f.Start;
    }
    return figures;
}

void EmfPaintEngine::EmitPoints(quint32 type16, quint32 type32, const QRect& bounds,
                                const std::vector<QPoint>& points) {
    // The 16-bit record is chosen only if every point fits; one far point makes the whole record
    // 32-bit.
    const bool small = std::all_of(points.begin(), points.end(), Fits16);
    RecordData body;
    body.Rect(bounds);
    body.U32(quint32(points.size()));
    for (const QPoint& p : points) {
        body.Point(p, small);
    }
    Emit(small ? type16 : type32, body);
}

void EmfPaintEngine::EmitPolyPoints(quint32 type16, quint32 type32, const QRect& bounds,
                                    const std::vector<std::vector<QPoint>>& polygons) {
    // One far point in any polygon makes the whole record 32-bit.
    bool small = true;
    std::size_t total = 0;
    for (const std::vector<QPoint>& polygon : polygons) {
        small = small && std::all_of(polygon.begin(), polygon.end(), Fits16);
        total += polygon.size();
    }
    RecordData body;
    body.Rect(bounds);
    body.U32(quint32(polygons.size()));
    body.U32(quint32(total));
    // All the per-polygon counts come first, then all the points.
    for (const std::vector<QPoint>& polygon : polygons) {
        body.U32(quint32(polygon.size()));
    }
    for (const std::vector<QPoint>& polygon : polygons) {
        for (const QPoint& p : polygon) {
            body.Point(p, small);
        }
    }
    Emit(small ? type16 : type32, body);
}

void EmfPaintEngine::EmitFigures(const std::vector<Figure>& figures) {
    for (const Figure& f : figures) {
        RecordData move;
        move.I32(f.Start.x());
        move.I32(f.Start.y());
        // Each figure begins with a move to its start, so the next record continues from there.
        Emit(emr::MoveToEx, move);
        std::size_t i = 0;
        while (i < f.Points.size()) {
            const bool curve = f.Curve[i];
            std::size_t j = i;
            // Neighbouring points of the same kind form one run; curves are pushed three at a
            // time, so a curve run always holds a multiple of three points.
            while (j < f.Points.size() && f.Curve[j] == curve) {
                ++j;
            }
            const std::vector<QPoint> run(f.Points.begin() + std::ptrdiff_t(i),
                                          f.Points.begin() + std::ptrdiff_t(j));
            // The run's own bounding box goes into its record.
            QRect box(run.front(), run.front());
            for (const QPoint& p : run) {
                box |= QRect(p, p);
            }
            if (curve) {
                EmitPoints(emr::PolyBezierTo16, emr::PolyBezierTo, box, run);
            } else {
                EmitPoints(emr::PolylineTo16, emr::PolylineTo, box, run);
            }
            i = j;
        }
        if (f.Closed) {
            Emit(emr::CloseFigure);
        }
    }
}

QRect EmfPaintEngine::Touch(const QRectF& area) {
    // Floor and ceiling make an inclusive rectangle covering the area. Example: 2.3..7.6 gives
    // 2..8.
    const QRect r(QPoint(ClampToInt32(std::floor(area.left())), ClampToInt32(std::floor(area.top()))),
                  QPoint(ClampToInt32(std::ceil(area.right())), ClampToInt32(std::ceil(area.bottom()))));
    // Only the part inside the device grows bounds_, but the whole rectangle is returned for the
    // record.
    const QRect visible = r & QRect(QPoint(0, 0), pixels_ - QSize(1, 1));
    if (!visible.isEmpty()) {
        bounds_ = bounds_.isValid() ? (bounds_ | visible) : visible;
    }
    return r;
}

// --- Drawing -------------------------------------------------------------------------------------

void EmfPaintEngine::DrawDevicePath(const QPainterPath& path, bool stroke, bool fill) {
    if ((!stroke && !fill) || path.isEmpty()) {
        return;
    }
    // Half the pen width is added so the bounds cover the stroke's thickness.
    const double half = stroke ? PenWidth() / 2 : 0;
    const QRect bounds = Touch(path.controlPointRect().adjusted(-half, -half, half, half));
    const quint32 fillMode = path.fillRule() == Qt::WindingFill ? kWinding : kAlternate;

    QRectF ellipse;
    // An exact ellipse becomes one ellipse record; pen and brush are set to null where a part is
    // not drawn.
    if (IsEllipse(path, &ellipse)) {
        Select(&DcState::Pen, stroke ? PenHandle() : kNullPen);
        Select(&DcState::Brush, fill ? BrushHandle() : kNullBrush);
        RecordData body;
        body.Rect(EllipseBox(ellipse, stroke));
        Emit(emr::Ellipse, body);
        return;
    }

    const std::vector<Figure> figures = Figures(path, stroke);
    if (figures.empty()) {
        return;
    }
    const bool curves =
        std::any_of(figures.begin(), figures.end(), [](const Figure& f) { return f.HasCurves(); });
    const bool allClosed =
        std::all_of(figures.begin(), figures.end(), [](const Figure& f) { return f.Closed; });
    const bool noneClosed =
        std::none_of(figures.begin(), figures.end(), [](const Figure& f) { return f.Closed; });
    const auto polygons = [&figures](bool dropClosingPoint) {
        std::vector<std::vector<QPoint>> out;
        for (const Figure& f : figures) {
            std::vector<QPoint> points{f.Start};
            points.insert(points.end(), f.Points.begin(), f.Points.end());
            if (dropClosingPoint && f.Closed && points.size() > 2) {
                points.pop_back();
            }
            out.push_back(std::move(points));
        }
        return out;
    };

    // Open polylines with a pen only: one polyline, or one record for several.
    if (!curves && stroke && !fill && noneClosed) {
        Select(&DcState::Pen, PenHandle());
        const auto lines = polygons(false);
        if (lines.size() == 1) {
            EmitPoints(emr::Polyline16, emr::Polyline, bounds, lines.front());
        } else {
            EmitPolyPoints(emr::PolyPolyline16, emr::PolyPolyline, bounds, lines);
        }
        return;
    }
    // Lines only, all closed or fill only: polygons, which close themselves, with the pen set to
    // null when there is no stroke.
    if (!curves && (allClosed || !stroke)) {
        // Polygons: filled with the brush, outlined with the pen.
        Select(&DcState::Pen, stroke ? PenHandle() : kNullPen);
        Select(&DcState::Brush, fill ? BrushHandle() : kNullBrush);
        if (fill) {
            SetValue(&DcState::FillMode, emr::SetPolyFillMode, fillMode);
        }
        // The repeated start point of a closed figure is dropped, since a polygon joins its last
        // point to its first.
        const auto shapes = polygons(true);
        if (shapes.size() == 1) {
            EmitPoints(emr::Polygon16, emr::Polygon, bounds, shapes.front());
        } else {
            EmitPolyPoints(emr::PolyPolygon16, emr::PolyPolygon, bounds, shapes);
        }
        return;
    }
    // Anything else as a path: the stroke needs only the pen, the fill only the brush.
    if (stroke) {
        Select(&DcState::Pen, PenHandle());
    }
    if (fill) {
        Select(&DcState::Brush, BrushHandle());
        SetValue(&DcState::FillMode, emr::SetPolyFillMode, fillMode);
    }
    Emit(emr::BeginPath);
    EmitFigures(figures);
    Emit(emr::EndPath);
    RecordData body;
    body.Rect(bounds);
    Emit(stroke && fill ? emr::StrokeAndFillPath : (stroke ? emr::StrokePath : emr::FillPath), body);
}

void EmfPaintEngine::drawPath(const QPainterPath& path) {
    const bool stroke = pen_.style() != Qt::NoPen;
    const bool fill = brush_.style() != Qt::NoBrush;
    // The miter limit is only set for miter joins, rounded and held within 1..1000.
    if (stroke && (pen_.joinStyle() == Qt::MiterJoin || pen_.joinStyle() == Qt::SvgMiterJoin)) {
        SetValue(&DcState::MiterLimit, emr::SetMiterLimit,
                 quint32(std::clamp(std::nearbyint(pen_.miterLimit()), 1.0, 1000.0)));
    }
    QPainterPath device = transform_.map(path);
    // A stroke with no fill that has the held fill's outline becomes one drawing with both, using
    // the held brush and fill rule; the held fill is not drawn on its own.
    if (pendingFill_ && stroke && !fill && SameOutline(pendingFill_->Path, device)) {
        device.setFillRule(pendingFill_->Path.fillRule());
        const QBrush brush = std::exchange(brush_, pendingFill_->Brush);
        pendingFill_.reset();
        DrawDevicePath(device, true, true);
        brush_ = brush;
        return;
    }
    // Anything else first draws the held fill alone, keeping the order of drawing.
    FlushFill();
    // A fill with no pen is held if it can wait; it is drawn at the next drawing or change of
    // clip.
    if (fill && !stroke && CanWait(device)) {
        pendingFill_ = PendingFill{device, brush_};
        return;
    }
    DrawDevicePath(device, stroke, fill);
}

void EmfPaintEngine::FlushFill() {
    if (!pendingFill_) {
        return;
    }
    // The held fill is taken out before drawing, and its own brush is used for the time of the
    // call, since brush_ may have changed since.
    const PendingFill pending = std::move(*pendingFill_);
    pendingFill_.reset();
    const QBrush brush = std::exchange(brush_, pending.Brush);
    DrawDevicePath(pending.Path, false, true);
    brush_ = brush;
}

bool EmfPaintEngine::CanWait(const QPainterPath& fill) {
    QRectF box;
    if (IsEllipse(fill, &box)) {
        // An ellipse can wait; any other path only without curves and when not empty.
        return true;
    }
    for (int i = 0; i < fill.elementCount(); ++i) {
        if (fill.elementAt(i).type == QPainterPath::CurveToElement) {
            return false;
        }
    }
    return !fill.isEmpty();
}

bool EmfPaintEngine::SameOutline(const QPainterPath& fill, const QPainterPath& stroke) {
    QRectF fillBox;
    QRectF strokeBox;
    if (IsEllipse(fill, &fillBox)) {
        // For ellipses, the ellipse boxes each rounding would write must be equal.
        return IsEllipse(stroke, &strokeBox) && EllipseBox(fillBox, false) == EllipseBox(strokeBox, true);
    }
    const std::vector<Figure> a = Figures(fill, false);
    const std::vector<Figure> b = Figures(stroke, true);
    // Otherwise the fill's figures, rounded for a fill, must equal the stroke's, rounded for a
    // stroke, and all be closed; points on whole pixels agree under both roundings.
    return !a.empty() && a == b && std::all_of(b.begin(), b.end(), [](const Figure& f) { return f.Closed; });
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
    if (pointCount <= 0) {
        return;
    }
    QPainterPath path(points[0]);
    for (int i = 1; i < pointCount; ++i) {
        path.lineTo(points[i]);
    }
    // A polyline is drawn with no brush for this one call, so it is never filled.
    if (mode == PolylineMode) {
        const QBrush brush = std::exchange(brush_, QBrush());
        drawPath(path);
        brush_ = brush;
        return;
    }
    path.closeSubpath();
    // Anything but winding mode, convex mode included, fills odd-even.
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
}

void EmfPaintEngine::EmitPicture(const QRect& target, const QImage& source) {
    // Null pictures, empty targets and pictures over the pixel limit write nothing.
    if (source.isNull() || target.isEmpty() || qint64(source.width()) * source.height() > kMaxPicturePixels) {
        return;
    }
    // 24 bits per pixel, rows from the bottom up, each padded to four bytes; what is transparent
    // shows white.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Transparent parts are painted over white, since the written bitmap has no alpha.
    if (image.hasAlphaChannel()) {
        QImage ground(image.size(), QImage::Format_RGB32);
        ground.fill(Qt::white);
        QPainter painter(&ground);
        painter.drawImage(0, 0, image);
        painter.end();
        image = ground;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    // Each row is padded to four bytes. Example: a width of 5 gives 15 bytes, padded to 16.
    const qsizetype stride = (qsizetype(w) * 3 + 3) / 4 * 4;
    QByteArray bits(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        // Rows go bottom-up, and each pixel's bytes are swapped from RGB to BGR.
        const uchar* src = image.constScanLine(h - 1 - y);
        char* dst = bits.data() + stride * y;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = char(src[3 * x + 2]); // blue, green, red
            dst[3 * x + 1] = char(src[3 * x + 1]);
            dst[3 * x + 2] = char(src[3 * x]);
        }
    }
    // QRectF(target) reaches one pixel past the inclusive right and bottom edges; taking 1 off
    // brings Touch back to the target's last pixel.
    const QRect bounds = Touch(QRectF(target).adjusted(0, 0, -1, -1));
    // 8 bytes of record head, 16 of bounds, 24 of destination and source places and sizes, 16 of
    // bitmap offsets and sizes, 8 of usage and raster operation and 8 of destination size.
    constexpr quint32 kFixed = 80; // record header and fields before the bitmap header
    constexpr quint32 kInfoSize = 40;
    RecordData body;
    body.Rect(bounds);
    body.I32(target.left());
    body.I32(target.top());
    body.I32(0);
    body.I32(0);
    body.I32(w);
    body.I32(h);
    body.U32(kFixed);
    body.U32(kInfoSize);
    // The bits follow the bitmap header directly; offsets count from the start of the record, its
    // head included.
    body.U32(kFixed + kInfoSize);
    body.U32(quint32(bits.size()));
    body.U32(0); // colours are RGB values
    body.U32(kSrcCopy);
    // The width and height of the inclusive target, right − left + 1.
    body.I32(target.width());
    body.I32(target.height());
    // The bitmap header: size, width, height (bottom-up), planes, bits, no compression, image size,
    // resolution unknown, no colour table.
    body.U32(kInfoSize);
    body.I32(w);
    body.I32(h);
    body.U16(1);
    body.U16(24);
    body.U32(0);
    body.U32(quint32(bits.size()));
    body.I32(0);
    body.I32(0);
    body.U32(0);
    body.U32(0);
    body.Bytes(bits);
    Emit(emr::StretchDiBits, body);
}

void EmfPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                               Qt::ImageConversionFlags) {
    // A held fill is drawn first so that the picture lands above it.
    FlushFill();
    const QRect source = sr.toAlignedRect() & image.rect();
    if (source.isEmpty()) {
        return;
    }
    // The image is only copied when just a part of it is drawn.
    const QImage part = source == image.rect() ? image : image.copy(source);
    // Moved or scaled by positive factors only: the mapped rectangle is rounded, and 1 is taken
    // off its right and bottom for the inclusive target.
    if (transform_.type() <= QTransform::TxScale && transform_.m11() > 0 && transform_.m22() > 0) {
        const QRectF d = transform_.mapRect(r);
        const QRect target(
            QPoint(ClampToInt32(std::nearbyint(d.left())), ClampToInt32(std::nearbyint(d.top()))),
            QPoint(ClampToInt32(std::nearbyint(d.right())) - 1,
                   ClampToInt32(std::nearbyint(d.bottom())) - 1));
        EmitPicture(target, part);
        return;
    }
    // Turned, sheared or mirrored: drawn upright through the world transform.
    const QRectF area = transform_.mapRect(r);
    Touch(area);
    SaveDc();
    RecordData xform;
    xform.F32(float(transform_.m11()));
    xform.F32(float(transform_.m12()));
    xform.F32(float(transform_.m21()));
    xform.F32(float(transform_.m22()));
    xform.F32(float(transform_.dx()));
    xform.F32(float(transform_.dy()));
    xform.U32(kMwtLeftMultiply);
    Emit(emr::ModifyWorldTransform, xform);
    const QRect target(
        QPoint(ClampToInt32(std::nearbyint(r.left())), ClampToInt32(std::nearbyint(r.top()))),
        QPoint(ClampToInt32(std::nearbyint(r.right())) - 1, ClampToInt32(std::nearbyint(r.bottom())) - 1));
    EmitPicture(target, part);
    RestoreDc();
}

void EmfPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) {
    // Drawn as an image, with the same source part.
    drawImage(r, pixmap.toImage(), sr);
}

void EmfPaintEngine::drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) {
    if (pixmap.isNull() || r.isEmpty()) {
        return;
    }
    // The tiles are painted into one image the size of r, with the same pixel limit as any
    // picture, and drawn as a single picture.
    const QSize size = r.size().toSize();
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels) {
        return;
    }
    QImage tiled(size, QImage::Format_ARGB32_Premultiplied);
    tiled.fill(Qt::transparent);
    QPainter painter(&tiled);
    painter.drawTiledPixmap(tiled.rect(), pixmap, s);
    painter.end();
    drawImage(r, tiled, tiled.rect());
}

void EmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
    const QString text = textItem.text();
    if (text.isEmpty()) {
        return;
    }
    FlushFill();
    // Text turned or scaled by the transform goes to the base engine, which draws it as glyph
    // outlines.
    if (transform_.type() > QTransform::TxTranslate) {
        // Turned or scaled text keeps its shape as outlines.
        QPaintEngine::drawTextItem(p, textItem);
        return;
    }
    const QFont font = textItem.font();
    const QFontMetricsF metrics(font, device_);
    const QPointF at = transform_.map(p);
    // A font sized in points is turned into pixels at the reference resolution. Example: 12 pt
    // gives 12 × kEmfReferenceDpi / 72 pixels.
    const double height =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kEmfReferenceDpi / 72.0;
    Select(&DcState::Font, FontHandle(font, height));
    // Qt draws text in the pen's colour, and the text's position is its baseline.
    SetValue(&DcState::TextColor, emr::SetTextColor, ColorRef(pen_.color()));
    SetValue(&DcState::TextAlign, emr::SetTextAlign, kTaBaseline);

    // Each character's advance, rounded so that the sum stays where Qt puts the end.
    std::vector<qint32> dx;
    dx.reserve(std::size_t(text.size()));
    double x = 0;
    qint32 placed = 0;
    // Rounding the running total, not each advance, keeps the sum at Qt's end. Example: three
    // advances of 5.4 give totals 5, 11, 16 and steps 5, 6, 5.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair gets its whole advance on its first unit and 0 on its second, as there
        // is one step per UTF-16 unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) {
            x += metrics.horizontalAdvance(text.mid(i, 2));
            const auto next = ClampToInt32(std::nearbyint(x));
            dx.push_back(next - placed);
            dx.push_back(0);
            placed = next;
            ++i;
            continue;
        }
        x += metrics.horizontalAdvance(text.at(i));
        const auto next = ClampToInt32(std::nearbyint(x));
        dx.push_back(next - placed);
        placed = next;
    }
    // The bounds run from the ascent above the baseline to the descent below it, and are at least
    // one pixel wide.
    const QRect bounds = Touch(
        QRectF(at.x(), at.y() - metrics.ascent(), std::max(x, 1.0), metrics.ascent() + metrics.descent()));
    // 8 bytes of record head, 16 of bounds, 4 of graphics mode, 8 of scales, 8 of reference point,
    // then the count, string offset, options, a 16-byte rectangle and the advance offset.
    constexpr quint32 kFixed = 76; // record header and fields before the string
    // The string's UTF-16 bytes rounded up to four, so the advances start aligned.
    const auto stringBytes = quint32((text.size() * 2 + 3) / 4 * 4);
    RecordData body;
    body.Rect(bounds);
    body.U32(kGmCompatible);
    body.F32(0);
    body.F32(0);
    body.I32(ClampToInt32(std::nearbyint(at.x())));
    body.I32(ClampToInt32(std::nearbyint(at.y())));
    body.U32(quint32(text.size()));
    body.U32(kFixed);
    body.U32(0); // no options
    // The empty rectangle, as no options ask for one.
    body.Rect(QRect(QPoint(0, 0), QPoint(-1, -1)));
    body.U32(kFixed + stringBytes);
    body.Utf16(text, int(text.size()));
    body.PadTo4();
    for (const qint32 d : dx) {
        body.I32(d);
    }
    Emit(emr::ExtTextOutW, body);
}

// ===== The device ===================================================================================

EmfDevice::EmfDevice(QSize pixels, QSize frame, const QString& application, const QString& title)
    : pixels_(pixels.expandedTo(QSize(1, 1))),
      engine_(std::make_unique<EmfPaintEngine>(pixels_, frame,
                                               title.isEmpty()
                                                   ? application + QChar(0) + QChar(0)
                                                   : application + QChar(0) + title + QChar(0) + QChar(0))) {}

EmfDevice::~EmfDevice() = default;

// Every painter gets this same engine, so one device holds one picture at a time.
QPaintEngine* EmfDevice::paintEngine() const {
    return engine_.get();
}

// Empty until a painter has ended; begin() clears it again.
QByteArray EmfDevice::Bytes() const {
    return engine_->Bytes();
}

int EmfDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        // The constructor keeps pixels_ at least 1 × 1, so these sizes are never zero.
        return pixels_.width();
    case PdmHeight:
        return pixels_.height();
    case PdmWidthMM:
        // Millimetres follow from the pixel count at the reference resolution, rounded to the
        // nearest millimetre.
        return int(std::lround(pixels_.width() * 25.4 / kEmfReferenceDpi));
    case PdmHeightMM:
        return int(std::lround(pixels_.height() * 25.4 / kEmfReferenceDpi));
    case PdmNumColors:
        return 0x1000000;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kEmfReferenceDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace korvo
