/*
 * Writes PDF 1.4 directly from QPainter calls. Painting operators are appended to a per-page
 * content string, and EndPage compresses it into a stream object next to its page object. Images,
 * hatch patterns and fonts become objects shared by all pages and listed in one resources
 * dictionary, which Finish writes together with the page tree, catalogue, information and xref
 * table. Each object's byte offset is recorded as it is written so the xref can point at it. The
 * engine remembers the graphics state it last wrote, so repeated colours, widths, dashes and fonts
 * are not emitted again, and it wraps clipped drawing in q/Q pairs. PdfDevice hands this engine to
 * QPainter and reports metrics from its page layout; begin opens the first page, newPage closes
 * and opens one, and end closes the last page and writes the rest.
 */
#include "output/pdfdevice.h"

#include "output/truetypesubset.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvo {

namespace {

// PDF user space is 1/72 inch; together with the millimetre constant this converts the page
// layout's millimetres and the device's pixels into points.
constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;
// Used only to size the hatch pattern cell, so hatches keep a screen-like density whatever the
// device resolution.
constexpr double kScreenDpi = 96;
// Output is collected up to this many bytes before it is handed to the device.
constexpr qsizetype kFlushBytes = 1 << 20;
// The fixed objects: catalogue, page tree, the resources all pages share, document information.
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kResourcesObject = 3;
constexpr int kInfoObject = 4;
// Object 0 is the free head of the xref table and 1–4 are fixed, so NewObject hands out numbers
// from 5 on, because offsets_ starts with this many entries.
constexpr int kFirstFreeObject = 5;

// A number as short as PDF allows: whole numbers without a point, others with up to `decimals`
// places and no leading or trailing zeros.
void AppendNumber(std::string& out, double v, int decimals = 3) {
    // PDF has no NaN or infinity, so such values are written as 0 rather than as text a reader
    // would reject.
    if (!std::isfinite(v)) {
        v = 0;
    }
    // The clamp keeps the rounding cast to long long in range and the fixed-format text within the
    // 32-byte buffer.
    v = std::clamp(v, -1e9, 1e9);
    const double whole = std::round(v);
    char buffer[32];
    // Values within half a thousandth of a whole number print as integers, for example 2.0004
    // gives "2", whatever `decimals` is.
    if (std::abs(v - whole) < 0.5e-3) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
        out.append(buffer, r.ptr);
        return;
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    char* end = r.ptr;
    // Trailing zeros and then a bare point are stripped. With decimals 6, a scale of 0.12 prints
    // as "0.120000", becomes "0.12", and the leading zero is dropped below to give ".12".
    while (end > buffer && end[-1] == '0') {
        --end;
    }
    if (end > buffer && end[-1] == '.') {
        --end;
    }
    char* begin = buffer;
    std::string text(begin, end);
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    } else if (text.starts_with("-0.")) {
        text.erase(1, 1);
    }
    // Guards against a result that rounded to zero with a sign. For example -0.004 with 2 decimals
    // becomes "-0.00", then "-0", and is written as "0".
    if (text.empty() || text == "-" || text == "-0") {
        text = "0";
    }
    out += text;
}

void AppendInt(std::string& out, long long v) {
    // 24 bytes hold any long long in decimal, including its sign.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

// The trailing space lets an operator follow directly, as in "x y m ".
void AppendPoint(std::string& out, QPointF p) {
    AppendNumber(out, p.x());
    out += ' ';
    AppendNumber(out, p.y());
    out += ' ';
}

// Channels become fractions from 0 to 1, so a red of 128 is written as ".502", with a space after
// each component for the following operator.
void AppendColour(std::string& out, QRgb rgb) {
    AppendNumber(out, qRed(rgb) / 255.0);
    out += ' ';
    AppendNumber(out, qGreen(rgb) / 255.0);
    out += ' ';
    AppendNumber(out, qBlue(rgb) / 255.0);
    out += ' ';
}

// Only the low 16 bits are written, as four upper-case hex digits. Glyph codes, the UTF-16 title
// and ToUnicode entries all use this.
void AppendHex4(std::string& out, std::uint32_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kDigits[(v >> shift) & 0xF];
    }
}

// compress2 writes zlib-format data, which is what /FlateDecode reads. On failure a null array
// comes back, and Stream takes that as an error when there was input.
QByteArray Deflate(const char* data, std::size_t size, int level) {
    uLongf bound = compressBound(uLong(size));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(data),
                  uLong(size), level) != Z_OK) {
        return {};
    }
    out.resize(qsizetype(bound));
    return out;
}

// Whether the path is one axis-parallel rectangle: four corners of its box in turn, closed or not.
bool IsRectangle(const QPainterPath& path) {
    // A fifth element that is a line back to the first point counts as closing the rectangle, so
    // both closed and open rectangles reduce to four corners.
    int count = path.elementCount();
    if (count == 5 && QPointF(path.elementAt(4)) == QPointF(path.elementAt(0)) &&
        path.elementAt(4).isLineTo()) {
        count = 4;
    }
    if (count != 4) {
        return false;
    }
    const QRectF box = path.boundingRect();
    // Starting from the last corner makes the first corner's edge, the closing one, checked as
    // well.
    QPointF previous = path.elementAt(3);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo())) {
            return false;
        }
        const bool onX = e.x == box.left() || e.x == box.right();
        const bool onY = e.y == box.top() || e.y == box.bottom();
        // Exactly one coordinate may change per edge, so every edge is horizontal or vertical and
        // not of zero length. For example (0,0) (10,0) (10,5) (0,5) passes, while a repeated
        // corner fails.
        const bool step = (e.x == previous.x()) != (e.y == previous.y());
        if (!onX || !onY || !step) {
            return false;
        }
        previous = e;
    }
    return true;
}

// Whether two clip paths are the same, also when one came as a region and the other as a path.
bool SameArea(const QPainterPath& a, const QPainterPath& b) {
    // A region turned into a path and a rectangle path of the same box have different elements, so
    // equal boxes of two true rectangles count as the same clip. That keeps PrepareDraw from
    // closing and reopening the clip needlessly.
    return a == b || (a.boundingRect() == b.boundingRect() && IsRectangle(a) && IsRectangle(b));
}

// The graphics state as written into the content stream.
struct WrittenState {
    // These defaults are PDF's initial graphics state: black, width 1, butt caps, miter joins and
    // a solid line. A fresh page or a state restored by Q therefore needs no operators to match.
    QRgb stroke = qRgb(0, 0, 0);
    QRgb fill = qRgb(0, 0, 0);
    int fillPattern = 0; // a hatch pattern's number while the fill is a pattern
    double width = 1;
    int cap = 0;
    int join = 0;
    std::string dash = "[] 0";
    int font = 0; // 1-based; 0 before the first text
};

// A face is usable only when number and object are non-zero. glyphOf caches character to glyph,
// with 0 meaning missing. textOf keeps the first character drawn with each glyph for the ToUnicode
// map, and used collects the glyphs the subset and the width array must cover.
struct EmbeddedFont {
    QRawFont raw;
    int number = 0; // /F<number>
    int object = 0; // the Type0 font
    TrueTypeMetrics metrics;
    QByteArray hmtx;
    QByteArray hhea;
    std::unordered_map<char32_t, std::uint32_t> glyphOf;
    std::map<std::uint32_t, char32_t> textOf; // glyph -> the character it shows
    std::set<std::uint32_t> used;
};

QRawFont LoadFont(const QString& family, int weight, bool italic) {
    // As the glyph outlines load it, so that the same face and widths come out.
    QFont font(family);
    // A weight of 0 is taken as 400, the normal weight, and the value is clamped into QFont's
    // range of 1 to 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return QRawFont::fromFont(font);
}

QByteArray PostScriptName(const QRawFont& raw) {
    QByteArray name;
    // Only ASCII letters and digits of family plus style are kept, so the name needs no escaping
    // in a PDF name. For example "Noto Sans" and "Bold" give "NotoSansBold", and "Font" is used
    // when nothing is left.
    for (const QChar c : raw.familyName() + raw.styleName()) {
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            name.append(char(c.unicode()));
        }
    }
    return name.isEmpty() ? QByteArray("Font") : name;
}

} // namespace

// ===== Engine ======================================================================================

class PdfEngine : public QPaintEngine {
public:
    // The engine is owned by the PdfDevice it refers to, so device_ stays valid for the engine's
    // life. The layout is read only when pages start, not here.
    PdfEngine(QIODevice* out, QString title, int resolution, const QPagedPaintDevice& device)
        : QPaintEngine(QPaintEngine::AllFeatures), out_(out), title_(std::move(title)),
          resolution_(resolution), device_(device) {}

    // Every QPainter opened on the device calls this, so the header and first page come only the
    // first time. The comment line of high bytes marks the file as binary, and after end no
    // painter can begin again.
    bool begin(QPaintDevice*) override {
        if (finished_ || out_ == nullptr || !out_->isWritable()) {
            return false;
        }
        if (!started_) {
            started_ = true;
            Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
            StartPage();
        }
        return true;
    }

    // Calling it again, or before anything was drawn, only reports the result. Otherwise it closes
    // the last page and writes fonts, resources, tree, catalogue, information and xref, in that
    // order.
    bool end() override {
        if (!started_ || finished_) {
            return ok_;
        }
        EndPage();
        Finish();
        finished_ = true;
        return ok_;
    }

    Type type() const override { return QPaintEngine::Pdf; }

    // zlib levels 0 to 9; the default is Z_BEST_SPEED.
    void SetCompression(int level) { level_ = std::clamp(level, 0, 9); }
    [[nodiscard]] bool Ok() const { return ok_; }

    // Fails before the first begin and after end. Otherwise it closes the current page and opens
    // the next with the layout as it is now.
    bool NewPage() {
        if (!started_ || finished_) {
            return false;
        }
        EndPage();
        StartPage();
        return ok_;
    }

    // Device pixels of the page's paintable area: the sheet within its margins, as on a printer.
    [[nodiscard]] QSize PixelSize() const {
        // For A4 without margins at 600 dpi, 210 mm gives 4960.6, rounded to 4961 pixels, and 297
        // mm gives 7015.7, rounded to 7016.
        const QSizeF mm = device_.pageLayout().paintRect(QPageLayout::Millimeter).size();
        return {int(std::lround(mm.width() * resolution_ / kMillimetresPerInch)),
                int(std::lround(mm.height() * resolution_ / kMillimetresPerInch))};
    }

    // Only records state; colours, widths and clips reach the content stream later, through
    // PrepareDraw, SetStroke and SetFill. The transform is taken before the clip, so a clip
    // arriving in the same change is mapped by the new matrix.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen) {
            pen_ = state.pen();
        }
        if (flags & DirtyBrush) {
            brush_ = state.brush();
        }
        if (flags & DirtyTransform) {
            transform_ = state.transform();
        }
        if (flags & DirtyClipEnabled) {
            clipEnabled_ = state.isClipEnabled();
        }
        if (flags & DirtyClipPath) {
            SetClip(state.clipPath(), state.clipOperation());
        }
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            SetClip(path, state.clipOperation());
        }
    }

    // Points are mapped by transform_ one by one, so the content stream is in device pixels, which
    // the page's opening cm turns into points.
    void drawPath(const QPainterPath& path) override {
        if (path.isEmpty() || !PrepareDraw()) {
            return;
        }
        AppendPath(path);
        Paint(path.fillRule());
    }

    // A polyline is never filled. Without a pen it ends with n, because a path in the content
    // stream has to be painted or discarded before anything else.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 2 || !PrepareDraw()) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            AppendPoint(content_, transform_.map(points[i]));
            content_ += i == 0 ? "m " : "l ";
        }
        if (mode == PolylineMode) {
            if (Stroked()) {
                SetStroke();
                content_ += "S\n";
            } else {
                content_ += "n\n";
            }
            return;
        }
        content_ += "h ";
        Paint(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    }

    void drawLines(const QLineF* lines, int count) override {
        if (count <= 0 || !Stroked() || !PrepareDraw()) {
            return;
        }
        // Each line becomes its own subpath, and all are stroked by one S.
        for (int i = 0; i < count; ++i) {
            AppendPoint(content_, transform_.map(lines[i].p1()));
            content_ += "m ";
            AppendPoint(content_, transform_.map(lines[i].p2()));
            content_ += "l ";
        }
        SetStroke();
        content_ += "S\n";
    }

    void drawRects(const QRectF* rects, int count) override {
        if (count <= 0 || !PrepareDraw()) {
            return;
        }
        // mapRect gives the exact shape only for identity, translation and scaling. Rotation,
        // shear and projection fall back to the base class, which turns the rectangles into paths
        // for drawPath.
        if (!transform_.isIdentity() && transform_.type() > QTransform::TxScale) {
            QPaintEngine::drawRects(rects, count); // turned: as paths
            return;
        }
        for (int i = 0; i < count; ++i) {
            // All rectangles are painted by one fill or stroke operation, with top-left corner,
            // width and height in y-down device pixels.
            const QRectF r = transform_.mapRect(rects[i]);
            AppendPoint(content_, r.topLeft());
            AppendNumber(content_, r.width());
            content_ += ' ';
            AppendNumber(content_, r.height());
            content_ += " re ";
        }
        Paint(Qt::OddEvenFill);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        // Goes through QImage so the same embedding and cache as drawImage apply.
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
        if (image.isNull() || r.isEmpty() || !PrepareDraw()) {
            return;
        }
        const QRect whole = image.rect();
        // The source is widened to whole pixels and cut to the image; only that part is embedded,
        // as its own copy when it is smaller than the image.
        const QRect part = source.toAlignedRect().intersected(whole);
        if (part.isEmpty()) {
            return;
        }
        const int name = ImageObject(part == whole ? image : image.copy(part));
        // An image fills the unit square with y up, so this matrix sends (0,0) to the bottom-left
        // of r and (1,1) to its top-right in y-down pixels. For r = (10, 20, 100, 50), (0,0) goes
        // to (10, 70) and (1,1) to (110, 20). The q/Q keeps the cm from affecting later drawing.
        const QTransform m = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * transform_;
        content_ += "q ";
        AppendMatrix(m);
        content_ += "cm /Im";
        AppendInt(content_, name);
        content_ += " Do Q\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QFont font = item.font();
        // Point sizes are turned into device pixels; at 600 dpi a 12 pt font is 100 pixels to the
        // em.
        const double pixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * resolution_ / kPointsPerInch;
        CanvasText text;
        text.Text = item.text();
        text.Family = font.family();
        text.Weight = font.weight();
        text.Italic = font.italic();
        text.EmToDevice = QTransform(pixels, 0, 0, -pixels, p.x(), p.y()) * transform_;
        text.Color = FromQColor(pen_.color());
        // When the face cannot be embedded or lacks a glyph, the base class draws the text as
        // outlines instead.
        if (!WriteText(text)) {
            QPaintEngine::drawTextItem(p, item);
        }
    }

    bool CanvasTextWithClip(const CanvasText& text, const QPainterPath* clip) {
        if (!started_ || finished_) {
            return false;
        }
        // The given clip, or none, replaces the painter's clip and stays in force for later
        // drawing; it is used as given, without transform_. An equal area leaves clipPath_
        // untouched, so an already written clip is kept.
        clipEnabled_ = clip != nullptr;
        if (clip != nullptr && !SameArea(*clip, clipPath_)) {
            clipPath_ = *clip;
        }
        return WriteText(text);
    }

private:
    // --- Output ---------------------------------------------------------------------------------
    void Write(const char* data, qsizetype size) {
        buffer_.append(data, size);
        // position_ counts every byte handed to Write, flushed or not, so it is always the file
        // offset of the next byte, as the xref needs.
        position_ += size;
        if (buffer_.size() >= kFlushBytes) {
            Flush();
        }
    }
    void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
    void Write(const std::string& s) { Write(s.data(), qsizetype(s.size())); }
    void Write(const char* s) { Write(s, qsizetype(std::strlen(s))); }

    void Flush() {
        // A short write only marks the result as failed. Output goes on, and end and Ok report
        // false.
        if (!buffer_.isEmpty() && out_->write(buffer_) != buffer_.size()) {
            ok_ = false;
        }
        buffer_.clear();
    }

    int NewObject() {
        // An object's offset stays 0 until StartObject writes it. Font objects are reserved here
        // when a face is first used and filled in by WriteFont at the end.
        offsets_.push_back(0);
        return int(offsets_.size()) - 1;
    }

    void StartObject(int number) {
        // Grows the table for a number not handed out by NewObject; objects 1 to 4 are always in
        // range because offsets_ starts with five entries.
        if (number >= int(offsets_.size())) {
            offsets_.resize(std::size_t(number) + 1, 0);
        }
        offsets_[std::size_t(number)] = position_;
        std::string head;
        AppendInt(head, number);
        head += " 0 obj\n";
        Write(head);
    }

    void Object(int number, const std::string& body) {
        StartObject(number);
        Write(body);
        Write("\nendobj\n");
    }

    void Stream(int number, const std::string& dictionary, const char* data, std::size_t size,
                bool compress) {
        QByteArray packed;
        if (compress) {
            packed = Deflate(data, size, level_);
            if (packed.isNull() && size > 0) {
                ok_ = false;
            }
        }
        // /Length is the byte count after compression, when compression is used.
        const qsizetype length = compress ? packed.size() : qsizetype(size);
        std::string head = "<< /Length ";
        AppendInt(head, length);
        if (compress) {
            head += " /Filter /FlateDecode";
        }
        // The extra dictionary text is appended right after /Length and /Filter, so it must begin
        // with a space.
        head += dictionary;
        head += " >>\nstream\n";
        StartObject(number);
        Write(head);
        if (compress) {
            Write(packed);
        } else {
            Write(data, qsizetype(size));
        }
        Write("\nendstream\nendobj\n");
    }

    // --- Pages ----------------------------------------------------------------------------------
    void StartPage() {
        // MediaBox is the full sheet in points. A4's 210 by 297 mm gives 595.2756 by 841.8898.
        const QSizeF mm = device_.pageLayout().fullRect(QPageLayout::Millimeter).size();
        pageWidth_ = mm.width() * kPointsPerInch / kMillimetresPerInch;
        pageHeight_ = mm.height() * kPointsPerInch / kMillimetresPerInch;
        content_.clear();
        // Each content stream starts in the default graphics state, so the remembered state and
        // written clip are reset. clipPath_ and clipEnabled_ carry over and are written again on
        // the page's first draw.
        written_ = WrittenState{};
        clipWritten_.reset();
        // Device pixels, y down, to points; device (0, 0) is the top-left corner of the area within
        // the margins, as on a printer.
        const QPointF margin = device_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
        // Maps device pixels, with y down from the top-left of the paint rect, to points with y
        // up. At 600 dpi without margins this writes ".12 0 0 -.12 0 841.8898 cm".
        const double scale = kPointsPerInch / resolution_;
        AppendNumber(content_, scale, 6);
        content_ += " 0 0 ";
        AppendNumber(content_, -scale, 6);
        content_ += ' ';
        AppendNumber(content_, margin.x() * kPointsPerInch / kMillimetresPerInch, 4);
        content_ += ' ';
        AppendNumber(content_, pageHeight_ - margin.y() * kPointsPerInch / kMillimetresPerInch, 4);
        content_ += " cm\n";
    }

    void EndPage() {
        // Closes a clip still open so every q on the page has its Q.
        if (clipWritten_) {
            content_ += "Q\n";
            clipWritten_.reset();
        }
        const int contents = NewObject();
        Stream(contents, {}, content_.data(), content_.size(), true);
        const int page = NewObject();
        std::string body = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        AppendNumber(body, pageWidth_, 4);
        body += ' ';
        AppendNumber(body, pageHeight_, 4);
        // Parent and Resources point at the fixed objects 2 and 3, which Finish writes after all
        // pages.
        body += "] /Resources 3 0 R /Contents ";
        AppendInt(body, contents);
        body += " 0 R >>";
        Object(page, body);
        pages_.push_back(page);
        content_.clear();
        // Frees the page's content memory before the next page starts.
        content_.shrink_to_fit();
    }

    void Finish() {
        // Fonts come last because only now is every glyph used on every page known.
        for (auto& [key, font] : fonts_) {
            WriteFont(font);
        }
        std::string resources = "<<";
        // One entry of a resource dictionary: /<prefix><number> <object> 0 R.
        const auto reference = [&resources](const char* prefix, long long number, long long object) {
            resources += prefix;
            AppendInt(resources, number);
            resources += ' ';
            AppendInt(resources, object);
            resources += " 0 R";
        };
        if (!fonts_.empty()) {
            resources += " /Font <<";
            for (const auto& [key, font] : fonts_) {
                reference(" /F", font.number, font.object);
            }
            resources += " >>";
        }
        if (!images_.empty()) {
            resources += " /XObject <<";
            // Entries come from imageObjects_, so they are ordered by /Im number.
            for (const auto& [name, object] : imageObjects_) {
                reference(" /Im", name, object);
            }
            resources += " >>";
        }
        if (!patterns_.empty()) {
            // An uncoloured pattern takes its colour with scn, so fills use the colour space /Cs1,
            // a pattern space over RGB.
            resources += " /ColorSpace << /Cs1 [/Pattern /DeviceRGB] >> /Pattern <<";
            for (const auto& [key, p] : patterns_) {
                reference(" /P", p.first, p.second);
            }
            resources += " >>";
        }
        resources += " >>";
        Object(kResourcesObject, resources);

        std::string kids = "<< /Type /Pages /Kids [";
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (i > 0) {
                kids += ' ';
            }
            AppendInt(kids, pages_[i]);
            kids += " 0 R";
        }
        kids += "] /Count ";
        AppendInt(kids, qsizetype(pages_.size()));
        kids += " >>";
        Object(kPagesObject, kids);
        Object(kCatalogObject, "<< /Type /Catalog /Pages 2 0 R >>");

        std::string info = "<< /Creator (Korvo) /Producer (Korvo)";
        if (!title_.isEmpty()) {
            // The title is written as UTF-16BE behind a byte order mark, in a hex string, one
            // QChar per four digits.
            info += " /Title <FEFF";
            for (const QChar c : title_) {
                AppendHex4(info, c.unicode());
            }
            info += '>';
        }
        info += " >>";
        Object(kInfoObject, info);

        // startxref must give the offset of the xref keyword, which is the current position.
        const qint64 xref = position_;
        std::string table = "xref\n0 ";
        AppendInt(table, qsizetype(offsets_.size()));
        table += "\n0000000000 65535 f \n";
        char entry[32];
        for (std::size_t i = 1; i < offsets_.size(); ++i) {
            // Every entry is exactly 20 bytes as the format requires: a ten-digit offset,
            // generation 00000, n, a space and a newline.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
            table += entry;
        }
        // /Size counts all entries including the free object 0.
        table += "trailer\n<< /Size ";
        AppendInt(table, qsizetype(offsets_.size()));
        table += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
        AppendInt(table, xref);
        table += "\n%%EOF\n";
        Write(table);
        Flush();
    }

    // --- State ----------------------------------------------------------------------------------
    void SetClip(const QPainterPath& path, Qt::ClipOperation operation) {
        // The clip is stored in device pixels using the transform current at the time, so later
        // transform changes do not move it.
        const QPainterPath device = transform_.isIdentity() ? path : transform_.map(path);
        switch (operation) {
        case Qt::NoClip:
            // Only turns clipping off; the path stays for a later IntersectClip to see as
            // disabled.
            clipEnabled_ = false;
            break;
        case Qt::ReplaceClip:
            clipPath_ = device;
            clipEnabled_ = true;
            break;
        case Qt::IntersectClip:
            // Intersecting with no clip in force just takes the new path.
            clipPath_ = clipEnabled_ ? clipPath_.intersected(device) : device;
            clipEnabled_ = true;
            break;
        }
    }

    // Brings the written clip up to the wanted one; false when nothing can show.
    bool PrepareDraw() {
        if (!started_ || finished_) {
            return false;
        }
        const bool want = clipEnabled_;
        // PDF can only narrow a clip inside a q, so a changed or removed clip needs a Q. Q also
        // restores the stroke, fill, dash and font written inside it, so written_ goes back to the
        // copy taken before the q.
        if (clipWritten_ && (!want || !SameArea(*clipWritten_, clipPath_))) {
            content_ += "Q\n";
            written_ = savedState_;
            clipWritten_.reset();
        }
        if (want && !clipWritten_) {
            // An empty clip hides everything, so nothing is drawn.
            if (clipPath_.isEmpty()) {
                return false;
            }
            savedState_ = written_;
            content_ += "q ";
            const QRectF box = clipPath_.boundingRect();
            if (IsRectangle(clipPath_)) {
                AppendPoint(content_, box.topLeft());
                AppendNumber(content_, box.width());
                content_ += ' ';
                AppendNumber(content_, box.height());
                content_ += " re ";
            } else {
                // The clip is already in device pixels, so it is written without a transform.
                AppendPathOnly(clipPath_, QTransform());
            }
            content_ += clipPath_.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
            clipWritten_ = clipPath_;
        }
        return true;
    }

    [[nodiscard]] bool Stroked() const {
        // A pen without a brush draws nothing, so it does not count as a stroke.
        return pen_.style() != Qt::NoPen && pen_.brush().style() != Qt::NoBrush;
    }
    [[nodiscard]] bool Filled() const { return brush_.style() != Qt::NoBrush; }

    void SetStroke() {
        // Alpha is forced to opaque, because no transparency is written and the comparison must
        // not see a change of alpha alone.
        const QRgb colour = pen_.color().rgb() | 0xFF000000U;
        if (colour != written_.stroke) {
            AppendColour(content_, colour);
            content_ += "RG ";
            written_.stroke = colour;
        }
        // A width of 0 is drawn as one device pixel.
        const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
        const double shown =
            std::abs(transform_.m11()) == 1 ? width : width * std::sqrt(std::abs(transform_.determinant()));
        if (shown != written_.width) {
            AppendNumber(content_, shown);
            content_ += " w ";
            written_.width = shown;
        }
        const int cap = pen_.capStyle() == Qt::RoundCap ? 1 : pen_.capStyle() == Qt::SquareCap ? 2 : 0;
        if (cap != written_.cap) {
            AppendInt(content_, cap);
            content_ += " J ";
            written_.cap = cap;
        }
        const int join = pen_.joinStyle() == Qt::RoundJoin ? 1 : pen_.joinStyle() == Qt::BevelJoin ? 2 : 0;
        if (join != written_.join) {
            AppendInt(content_, join);
            content_ += " j ";
            written_.join = join;
        }
        std::string dash = "[]";
        double phase = 0;
        if (pen_.style() != Qt::SolidLine) {
            dash = "[";
            // Qt dash lengths are in pen widths. A width of 2 with a dash pattern of 4 and 2 gives
            // "[8 4] 0 d", and widths under 1 count as 1.
            const double unit = std::max(shown, 1.0);
            const QList<qreal> pattern = pen_.dashPattern();
            for (qsizetype i = 0; i < pattern.size(); ++i) {
                if (i > 0) {
                    dash += ' ';
                }
                AppendNumber(dash, pattern[i] * unit);
            }
            dash += ']';
            phase = pen_.dashOffset() * unit;
        }
        dash += ' ';
        AppendNumber(dash, phase);
        // The whole dash string, array and phase, is compared, so the d operator is written only
        // when either changes.
        if (dash != written_.dash) {
            content_ += dash;
            content_ += " d ";
            written_.dash = dash;
        }
    }

    void SetFillColour(QRgb colour) {
        colour |= 0xFF000000U;
        // rg also switches the fill back to RGB, so it is written after a pattern even when the
        // colour matches.
        if (colour != written_.fill || written_.fillPattern != 0) {
            AppendColour(content_, colour);
            content_ += "rg ";
            written_.fill = colour;
            written_.fillPattern = 0;
        }
    }

    void SetFill() {
        const QRgb colour = brush_.color().rgb() | 0xFF000000U;
        const Qt::BrushStyle style = brush_.style();
        // HorPattern through DiagCrossPattern are the six hatch styles. The dense styles,
        // gradients and textures are drawn in their plain colour.
        if (style < Qt::HorPattern || style > Qt::DiagCrossPattern) {
            SetFillColour(colour); // solid (other brushes are taken as their colour)
            return;
        }
        const int pattern = PatternObject(style);
        if (pattern != written_.fillPattern || colour != written_.fill) {
            // Chooses the pattern colour space, then gives the hatch colour and the pattern's name
            // to scn.
            content_ += "/Cs1 cs ";
            AppendColour(content_, colour);
            content_ += "/P";
            AppendInt(content_, pattern);
            content_ += " scn ";
            written_.fill = colour;
            written_.fillPattern = pattern;
        }
    }

    // Paints the path just written with the pen and brush.
    void Paint(Qt::FillRule rule) {
        const bool stroke = Stroked();
        const bool fill = Filled();
        if (stroke) {
            SetStroke();
        }
        if (fill) {
            SetFill();
        }
        const bool evenOdd = rule == Qt::OddEvenFill;
        // B and f fill by the nonzero rule, while B* and f* fill even-odd; n ends a path with
        // neither pen nor brush.
        if (stroke && fill) {
            content_ += evenOdd ? "B*\n" : "B\n";
        } else if (fill) {
            content_ += evenOdd ? "f*\n" : "f\n";
        } else if (stroke) {
            content_ += "S\n";
        } else {
            content_ += "n\n";
        }
    }

    void AppendMatrix(const QTransform& m) {
        // The linear part gets four decimals so small text and image scales keep precision; the
        // translation gets the default three.
        AppendNumber(content_, m.m11(), 4);
        content_ += ' ';
        AppendNumber(content_, m.m12(), 4);
        content_ += ' ';
        AppendNumber(content_, m.m21(), 4);
        content_ += ' ';
        AppendNumber(content_, m.m22(), 4);
        content_ += ' ';
        AppendNumber(content_, m.dx());
        content_ += ' ';
        AppendNumber(content_, m.dy());
        content_ += ' ';
    }

    void AppendPath(const QPainterPath& path) { AppendPathOnly(path, transform_); }

    void AppendPathOnly(const QPainterPath& path, const QTransform& t) {
        const bool identity = t.isIdentity();
        const int count = path.elementCount();
        QPointF start;
        int startIndex = 0;
        for (int i = 0; i < count; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const QPointF p = identity ? QPointF(e) : t.map(QPointF(e));
            switch (e.type) {
            case QPainterPath::MoveToElement:
                AppendPoint(content_, p);
                content_ += "m ";
                start = p;
                startIndex = i;
                break;
            case QPainterPath::LineToElement: {
                // A figure that runs back to its start closes, so that its corner there is a join.
                const bool last = i + 1 == count || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
                if (last && p == start && i - startIndex >= 2) {
                    content_ += "h ";
                } else {
                    AppendPoint(content_, p);
                    content_ += "l ";
                }
                break;
            }
            case QPainterPath::CurveToElement:
                // QPainterPath stores a cubic as CurveTo followed by two CurveToData elements. All
                // three become the points of one c, and the two data elements are skipped; a curve
                // cut short is dropped.
                if (i + 2 < count) {
                    const QPointF c2 =
                        identity ? QPointF(path.elementAt(i + 1)) : t.map(QPointF(path.elementAt(i + 1)));
                    const QPointF c3 =
                        identity ? QPointF(path.elementAt(i + 2)) : t.map(QPointF(path.elementAt(i + 2)));
                    AppendPoint(content_, p);
                    AppendPoint(content_, c2);
                    AppendPoint(content_, c3);
                    content_ += "c ";
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement:
                break;
            }
        }
    }

    // --- Resources ------------------------------------------------------------------------------
    int ImageObject(const QImage& image) {
        // Images are cached by QImage cache key, so one image drawn many times, or on several
        // pages, is embedded once. A copy of part of an image gets a new key each time.
        const qint64 key = image.cacheKey();
        if (const auto it = images_.find(key); it != images_.end()) {
            return it->second;
        }
        const bool alpha = image.hasAlphaChannel();
        const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
        const int w = rgb.width();
        const int h = rgb.height();
        std::string pixels;
        pixels.reserve(std::size_t(w) * std::size_t(h) * 3);
        for (int y = 0; y < h; ++y) {
            // Rows are copied at w × 3 bytes, dropping any padding at the end of a scanline,
            // because the PDF image has none.
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::size_t(w) * 3);
        }
        std::string dictionary = " /Type /XObject /Subtype /Image /Width ";
        AppendInt(dictionary, w);
        dictionary += " /Height ";
        AppendInt(dictionary, h);
        dictionary += " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        if (alpha) {
            // The alpha channel becomes a separate greyscale image, linked as /SMask, one byte per
            // pixel.
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            std::string mask;
            mask.reserve(std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
                for (int x = 0; x < w; ++x) {
                    mask += char(qAlpha(line[x]));
                }
            }
            std::string maskDictionary = " /Type /XObject /Subtype /Image /Width ";
            AppendInt(maskDictionary, w);
            maskDictionary += " /Height ";
            AppendInt(maskDictionary, h);
            maskDictionary += " /ColorSpace /DeviceGray /BitsPerComponent 8";
            const int maskObject = NewObject();
            Stream(maskObject, maskDictionary, mask.data(), mask.size(), true);
            dictionary += " /SMask ";
            AppendInt(dictionary, maskObject);
            dictionary += " 0 R";
        }
        const int object = NewObject();
        Stream(object, dictionary, pixels.data(), pixels.size(), true);
        // Names follow the order images were first drawn: /Im1, /Im2 and so on.
        const int name = int(images_.size()) + 1;
        images_.emplace(key, name);
        imageObjects_.emplace(name, object);
        return name;
    }

    // An uncoloured tiling pattern of the hatch, anchored at the top left corner of this page.
    int PatternObject(Qt::BrushStyle style) {
        // The pattern matrix anchors hatches at the page top, so patterns are shared only between
        // pages of the same height.
        const std::pair<int, double> key{int(style), pageHeight_};
        if (const auto it = patterns_.find(key); it != patterns_.end()) {
            return it->second.first;
        }
        std::string cell;
        const bool horizontal = style == Qt::HorPattern || style == Qt::CrossPattern;
        const bool vertical = style == Qt::VerPattern || style == Qt::CrossPattern;
        const bool forward = style == Qt::FDiagPattern || style == Qt::DiagCrossPattern;
        const bool backward = style == Qt::BDiagPattern || style == Qt::DiagCrossPattern;
        if (horizontal) {
            // Lines run through the middle of a cell unit at .5. The diagonals run past the cell,
            // from -1 to 9, so neighbouring tiles join without gaps at the corners.
            cell += "0 .5 m 8 .5 l ";
        }
        if (vertical) {
            cell += ".5 0 m .5 8 l ";
        }
        if (forward) {
            cell += "-1 -1 m 9 9 l ";
        }
        if (backward) {
            cell += "-1 9 m 9 -1 l ";
        }
        cell += "S";
        // The cell is 8 pixels of a screen (96 dpi), not of the device: at 600 dpi eight device
        // pixels would print as a grey tint.
        const double scale = kPointsPerInch / kScreenDpi;
        std::string dictionary = " /Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] "
                                 "/XStep 8 /YStep 8 /Resources << >> /Matrix [";
        // A pattern's matrix is relative to the page's default space, not the content's cm. It
        // scales by 72/96 and flips y from the page top, so an 8-unit cell is 6 points.
        AppendNumber(dictionary, scale, 6);
        dictionary += " 0 0 ";
        AppendNumber(dictionary, -scale, 6);
        dictionary += " 0 ";
        AppendNumber(dictionary, pageHeight_, 4);
        dictionary += "]";
        const int object = NewObject();
        // The cell is a few operators, so it is written uncompressed.
        Stream(object, dictionary, cell.data(), cell.size(), false);
        const int name = int(patterns_.size()) + 1;
        patterns_.emplace(key, std::pair{name, object});
        return name;
    }

    EmbeddedFont* Font(const QString& family, int weight, bool italic) {
        // The key is family, weight and italic; the same face asked for again returns the cached
        // entry, or null when it was found unusable before.
        const QString key = family + QLatin1Char('|') + QString::number(weight) +
                            (italic ? QStringLiteral("|i") : QStringLiteral("|r"));
        if (const auto it = fonts_.find(key); it != fonts_.end()) {
            return it->second.object == 0 ? nullptr : &it->second;
        }
        EmbeddedFont font;
        font.raw = LoadFont(family, weight, italic);
        const FontTableReader tables = [&font](const char* tag) { return font.raw.fontTable(tag); };
        // Only a valid face whose metrics can be read gets a /F number and a reserved object. hmtx
        // and hhea are kept for the width array WriteFont builds.
        if (font.raw.isValid() && ReadTrueTypeMetrics(tables, &font.metrics)) {
            font.hmtx = font.raw.fontTable("hmtx");
            font.hhea = font.raw.fontTable("hhea");
            font.number = ++fontCount_;
            font.object = NewObject();
        }
        // A font without TrueType outlines is remembered too, so that it is not loaded again.
        EmbeddedFont& kept = fonts_.emplace(key, std::move(font)).first->second;
        return kept.object == 0 ? nullptr : &kept;
    }

    bool WriteText(const CanvasText& text) {
        EmbeddedFont* font = Font(text.Family, text.Weight, text.Italic);
        if (font == nullptr) {
            return false;
        }
        std::string glyphs;
        const QList<uint> characters = text.Text.toUcs4();
        glyphs.reserve(std::size_t(characters.size()) * 4 + 2);
        // Every character is mapped before anything is written, so a missing glyph gives up on the
        // whole text and the caller can draw it another way. Glyph numbers at or beyond the font's
        // count are taken as missing.
        for (const uint c : characters) {
            auto it = font->glyphOf.find(c);
            if (it == font->glyphOf.end()) {
                const char32_t ch = c;
                const QList<quint32> indexes = font->raw.glyphIndexesForString(QString::fromUcs4(&ch, 1));
                const std::uint32_t glyph = indexes.isEmpty() ? 0 : indexes.front();
                it = font->glyphOf.emplace(c, glyph < std::uint32_t(font->metrics.NumGlyphs) ? glyph : 0)
                         .first;
            }
            // Spaces and control characters may map to glyph 0 without failing the text.
            if (it->second == 0 && c > 0x20) {
                return false; // the font lacks it: the outlines come from another font
            }
        }
        if (!PrepareDraw()) {
            // True, so the caller does not draw the text again as outlines.
            return true; // clipped away entirely
        }
        for (const uint c : characters) {
            const std::uint32_t glyph = font->glyphOf[c];
            font->used.insert(glyph);
            // emplace keeps the first character seen for a glyph, so the ToUnicode map gives each
            // glyph one character.
            font->textOf.emplace(glyph, c);
            // Each glyph becomes a two-byte code, matching Identity-H and the identity CID to
            // glyph map.
            AppendHex4(glyphs, glyph);
        }
        // Text is filled with the fill colour, so it is set like any other fill.
        SetFillColour(ToQColor(text.Color).rgb());
        content_ += "BT ";
        if (written_.font != font->number) {
            content_ += "/F";
            AppendInt(content_, font->number);
            // The size is 1 because the whole scale is in the Tm matrix; the font stays set for
            // later text on the page.
            content_ += " 1 Tf ";
            written_.font = font->number;
        }
        AppendMatrix(text.EmToDevice * transform_);
        content_ += "Tm <";
        content_ += glyphs;
        content_ += "> Tj ET\n";
        return true;
    }

    void WriteFont(EmbeddedFont& font) {
        if (font.object == 0) {
            return;
        }
        const FontTableReader tables = [&font](const char* tag) { return font.raw.fontTable(tag); };
        // The set is handed over as a copy, so used keeps exactly the glyphs drawn; the tag below
        // hashes the copy after the subset is made.
        std::set<std::uint32_t> kept = font.used;
        const QByteArray file = SubsetTrueType(tables, kept);
        // Font units become thousandths of an em. With 2048 units per em, an advance of 1229 gives
        // 600.1.
        const double toThousandths = 1000.0 / font.metrics.UnitsPerEm;

        // A subset tag of six capitals from the glyphs kept.
        std::uint32_t hash = 2166136261U + std::uint32_t(font.number);
        // The font number is mixed into the start, so two faces with the same glyphs usually get
        // different tags. Base-26 digits of the hash give the six letters.
        for (const std::uint32_t g : kept) {
            hash = (hash ^ g) * 16777619U;
        }
        QByteArray name;
        for (int i = 0; i < 6; ++i) {
            name.append(char('A' + hash % 26));
            hash /= 26;
        }
        name += '+' + PostScriptName(font.raw);

        const int fileObject = NewObject();
        // /Length1 is the length of the font file before compression, as FontFile2 requires.
        std::string fileDictionary = " /Length1 ";
        AppendInt(fileDictionary, file.size());
        Stream(fileObject, fileDictionary, file.constData(), std::size_t(file.size()), true);

        const int descriptor = NewObject();
        // Flag 4 marks the font as symbolic. The cap height reuses the ascent, and the angle and
        // stem width are fixed.
        std::string d = "<< /Type /FontDescriptor /FontName /" + name.toStdString() + " /Flags 4 /FontBBox [";
        AppendNumber(d, font.metrics.XMin * toThousandths, 0);
        d += ' ';
        AppendNumber(d, font.metrics.YMin * toThousandths, 0);
        d += ' ';
        AppendNumber(d, font.metrics.XMax * toThousandths, 0);
        d += ' ';
        AppendNumber(d, font.metrics.YMax * toThousandths, 0);
        d += "] /ItalicAngle 0 /Ascent ";
        AppendNumber(d, font.metrics.Ascent * toThousandths, 0);
        d += " /Descent ";
        AppendNumber(d, font.metrics.Descent * toThousandths, 0);
        d += " /CapHeight ";
        AppendNumber(d, font.metrics.Ascent * toThousandths, 0);
        d += " /StemV 80 /FontFile2 ";
        AppendInt(d, fileObject);
        d += " 0 R >>";
        Object(descriptor, d);

        // Widths of the glyphs drawn, in runs of consecutive glyphs.
        std::string widths = "[";
        std::optional<std::uint32_t> previous;
        for (const std::uint32_t g : font.used) {
            // Consecutive glyphs share one run. Glyphs 3, 4, 5 and 9 give "[3 [w3 w4 w5] 9 [w9]]",
            // and no glyphs give "[]".
            if (!previous || g != *previous + 1) {
                if (previous) {
                    widths += "] ";
                }
                AppendInt(widths, g);
                widths += " [";
            } else {
                widths += ' ';
            }
            AppendNumber(widths, TrueTypeAdvance(font.hmtx, font.hhea, g) * toThousandths, 2);
            previous = g;
        }
        widths += previous ? "]]" : "]";

        const int cidFont = NewObject();
        std::string c = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name.toStdString() +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                        "/FontDescriptor ";
        AppendInt(c, descriptor);
        // With an identity map, each code in the text is the glyph index in the embedded file.
        c += " 0 R /CIDToGIDMap /Identity /W " + widths + " >>";
        Object(cidFont, c);

        std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<std::uint32_t, char32_t>> entries(font.textOf.begin(), font.textOf.end());
        // Entries go in blocks of at most 100, the most one beginbfchar block may hold.
        for (std::size_t i = 0; i < entries.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
            AppendInt(cmap, qsizetype(n));
            cmap += " beginbfchar\n";
            for (std::size_t k = i; k < i + n; ++k) {
                cmap += '<';
                AppendHex4(cmap, entries[k].first);
                cmap += "> <";
                const char32_t ch = entries[k].second;
                // Characters beyond the basic plane are written as UTF-16 surrogate pairs, so
                // U+1F600 becomes D83D DE00.
                if (ch > 0xFFFF) {
                    AppendHex4(cmap, 0xD800 + ((ch - 0x10000) >> 10));
                    AppendHex4(cmap, 0xDC00 + ((ch - 0x10000) & 0x3FF));
                } else {
                    AppendHex4(cmap, ch);
                }
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int toUnicode = NewObject();
        Stream(toUnicode, {}, cmap.data(), cmap.size(), true);

        std::string type0 = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name.toStdString() +
                            " /Encoding /Identity-H /DescendantFonts [";
        AppendInt(type0, cidFont);
        type0 += " 0 R] /ToUnicode ";
        AppendInt(type0, toUnicode);
        type0 += " 0 R >>";
        // Fills the object reserved in Font, which the resources dictionary names as /F<number>.
        Object(font.object, type0);
    }

    QIODevice* out_;
    QString title_;
    int resolution_;
    const QPagedPaintDevice& device_; // whose page layout the pages take
    int level_ = Z_BEST_SPEED;
    bool started_ = false;
    bool finished_ = false;
    bool ok_ = true;

    QByteArray buffer_;
    qint64 position_ = 0;
    // One entry each for the free object 0 and the fixed objects 1 to 4, so NewObject starts at 5.
    std::vector<qint64> offsets_ = std::vector<qint64>(kFirstFreeObject, 0);
    std::vector<int> pages_;

    double pageWidth_ = 0;
    double pageHeight_ = 0;
    std::string content_;
    WrittenState written_;
    // Restored into written_ whenever the clip's Q undoes what was set inside it.
    WrittenState savedState_; // as it was before the clip's q
    // The clip in force in the content stream inside an open q; empty when no clip is written.
    std::optional<QPainterPath> clipWritten_;

    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    bool clipEnabled_ = false;
    // In device pixels, already mapped through the transform at the time it was set.
    QPainterPath clipPath_;

    // Ordered by key, which sets the order fonts are written; /F numbers follow the order faces
    // were first used.
    std::map<QString, EmbeddedFont> fonts_;
    int fontCount_ = 0;
    std::map<qint64, int> images_;    // cache key -> /Im number
    std::map<int, int> imageObjects_; // /Im number -> object
    std::map<std::pair<int, double>, std::pair<int, int>>
        patterns_; // (style, page height) -> (/P number, object)
};

// ===== Device ======================================================================================

PdfDevice::PdfDevice(QIODevice* out, const QString& title, int resolution)
    : QPdfWriter(static_cast<QIODevice*>(nullptr)), resolution_(std::max(1, resolution)),
      engine_(std::make_unique<PdfEngine>(out, title, resolution_, *this)) {
    // The sheet defaults to A4 portrait with no margins; the engine reads the layout only when a
    // page starts, so a layout set before the first begin applies.
    setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

PdfDevice::~PdfDevice() = default;

bool PdfDevice::newPage() {
    // Page breaks go to this engine, which closes the current page's stream and starts another.
    return engine_->NewPage();
}

void PdfDevice::setCompressionLevel(int level) {
    engine_->SetCompression(level);
}

bool PdfDevice::ok() const {
    return engine_->Ok();
}

QPaintEngine* PdfDevice::paintEngine() const {
    // QPainter on this device draws through this engine.
    return engine_.get();
}

bool PdfDevice::DrawCanvasText(const CanvasText& text, const QPainterPath* clip) {
    return engine_->CanvasTextWithClip(text, clip);
}

int PdfDevice::metric(PaintDeviceMetric metric) const {
    // Width and height are the paint rect in device pixels at the chosen resolution; the
    // millimetre sizes are the same rect rounded to whole millimetres.
    const QSize pixels = engine_->PixelSize();
    const QSizeF mm = pageLayout().paintRect(QPageLayout::Millimeter).size();
    switch (metric) {
    case PdmWidth:
        return pixels.width();
    case PdmHeight:
        return pixels.height();
    case PdmWidthMM:
        return int(std::lround(mm.width()));
    case PdmHeightMM:
        return int(std::lround(mm.height()));
    case PdmNumColors:
        // Colour count and depth describe full 32-bit colour; every resolution query returns the
        // one resolution the device was made with, at least 1.
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return resolution_;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace korvo
