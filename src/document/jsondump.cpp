/*
 * Turns a document, its pages and their objects into indented JSON text. JsonWriter keeps a stack
 * of open levels. Each level records whether it is laid out over several lines and whether it has
 * received a value yet, and a flag set by Key stops the value after it from getting a second
 * separator. DocumentJson writes the variables and flags, then calls WritePageJson for each page,
 * and that calls WriteObjectJson for each object. WriteObjectJson writes the fields every element
 * shares and its bounds, then KindFields recurses into children and owned texts. Every Begin call
 * needs a matching End, since Close pops the innermost level.
 */
#include "document/jsondump.h"

#include "document/document.h"
#include "editor/page.h"
#include "objects/bitmap.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/dimension.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "objects/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace korvo {

// --- Numbers and strings -----------------------------------------------------------------------------

namespace {

// std::to_chars without a precision gives the shortest text that reads back to the same value. NaN
// and the infinities have no JSON form, so they become null, as does any conversion error.
template <typename T>
std::string ShortestNumber(T v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    if (error != std::errc()) {
        return "null";
    }
    return std::string(buffer.data(), end);
}

// Works byte by byte on UTF-8, so the bytes of multi-byte characters (0x80 and up) pass through
// unchanged. Only the quote, the backslash, control bytes and DEL are escaped, and the result
// includes the surrounding quotes.
void AppendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

// The float overload formats the float itself, so 0.1f prints as 0.1. Widening it to double first
// would print 0.10000000149011612.
std::string FormatJsonNumber(float f) {
    return ShortestNumber(f);
}

std::string FormatJsonNumber(double d) {
    return ShortestNumber(d);
}

std::string JsonString(const QString& s) {
    std::string out;
    const QByteArray utf8 = s.toUtf8();
    AppendEscaped(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return out;
}

// --- JsonWriter --------------------------------------------------------------------------------------

void JsonWriter::NewLine() {
    // The indent is two spaces per open level. Items are written after their level is pushed, so
    // they sit one step deeper, while Close calls this after the pop, so the closing bracket lines
    // up with its opener.
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

// Decides what goes before each value or key. Right after a key nothing is written, because Key
// has already placed the separator and ": ". At the top level nothing is written either. Otherwise
// every value but the first in a level gets a comma: a multi-line level adds a line break and
// indent, giving ",\n    2", while a single-line level gives "[1, 2]".
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) {
        return;
    }
    Level& level = levels_.back();
    if (!level.empty) {
        out_ += level.multiLine ? "," : ", ";
    }
    level.empty = false;
    if (level.multiLine) {
        NewLine();
    }
}

// The separator comes before the key, not between the key and its value. Setting afterKey_ makes
// the following value's BeforeValue return at once.
void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendEscaped(out_, key);
    out_ += ": ";
    afterKey_ = true;
}

// BeforeValue runs before the push, so the separator in front of the brace belongs to the
// enclosing level.
void JsonWriter::BeginObject(bool multiLine) {
    BeforeValue();
    out_ += '{';
    levels_.push_back({multiLine});
}

void JsonWriter::BeginArray(bool multiLine) {
    BeforeValue();
    out_ += '[';
    levels_.push_back({multiLine});
}

void JsonWriter::Close(char bracket) {
    // The level is copied before it is popped because its flags are still needed below.
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty multi-line container closes on the same line, giving "[]" rather than a bracket on
    // a line of its own.
    if (level.multiLine && !level.empty) {
        NewLine();
    }
    out_ += bracket;
    // Closing the outermost container ends the text with a newline.
    if (levels_.empty()) {
        out_ += '\n';
    }
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Value(bool b) {
    BeforeValue();
    out_ += b ? "true" : "false";
}

void JsonWriter::Value(std::int64_t n) {
    BeforeValue();
    // Integers are written exactly in decimal, with no floating-point rounding.
    out_ += std::to_string(n);
}

void JsonWriter::Value(float f) {
    BeforeValue();
    out_ += FormatJsonNumber(f);
}

void JsonWriter::Value(double d) {
    BeforeValue();
    out_ += FormatJsonNumber(d);
}

void JsonWriter::Value(const QString& s) {
    BeforeValue();
    out_ += JsonString(s);
}

void JsonWriter::Value(std::string_view utf8) {
    BeforeValue();
    AppendEscaped(out_, utf8);
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

// --- Objects -----------------------------------------------------------------------------------------

namespace {

// Codes outside the known list give "unknown". The numeric code is written next to it anyway, so
// the dump still identifies the object.
const char* KindName(std::uint8_t code) {
    switch (code) {
    case tcLine:
        return "TElemLine";
    case tcEllipse:
        return "TElemEllipse";
    case tcRect:
        return "TElemRect";
    case tcText:
        return "TElemText";
    case tcPolyline:
        return "TElemPolyline";
    case tcPolygon:
        return "TElemPolygon";
    case tcGroup:
        return "TElemGroup";
    case tcComponent:
        return "TElemComponent";
    case tcSolderPoint:
        return "TElemSolderPoint";
    case tcBitmap:
        return "TElemBitmap";
    case tcTextBlock:
        return "TElemTextBlock";
    case tcContact:
        return "TElemContact";
    case tcBezier:
        return "TElemBezier";
    case tcDimension:
        return "TElemDimension";
    default:
        return "unknown";
    }
}

void Point(JsonWriter& json, TPointF p) {
    json.BeginArray();
    json.Value(p.X);
    json.Value(p.Y);
    json.EndArray();
}

void PointMember(JsonWriter& json, std::string_view key, TPointF p) {
    json.Key(key);
    Point(json, p);
}

// Every object gets a "points" key, even when the list is empty, so each object record has the
// same shape.
void Points(JsonWriter& json, std::span<const TPointF> points) {
    json.Key("points");
    json.BeginArray();
    for (const TPointF p : points) {
        Point(json, p);
    }
    json.EndArray();
}

void Points(JsonWriter& json, const TPointList& points) {
    Points(json, ValuesOf(points));
}

void Font(JsonWriter& json, const TTextFont& font) {
    json.Key("Font");
    json.BeginObject(false);
    json.Member("Name", font.Name);
    json.Member("Style", font.StyleBits());
    json.Member("Color", font.Color);
    json.Member("Height", font.Height);
    json.EndObject();
}

// These trailing fields are shared by the closed shapes: rectangle, ellipse and polygon.
void ShapeTail(JsonWriter& json, const TElemClosedShape& shape) {
    json.Member("TwoColour", shape.TwoColour);
    json.Member("SecondColor", shape.SecondColor);
    json.Member("ShapeLineStyle", shape.ShapeLineStyle);
}

void TextFields(JsonWriter& json, const TElemText& text) {
    json.Member("Text", text.Text);
    json.Member("ShownText", text.ShownText);
    Font(json, text.Font);
    json.Member("Alignment", text.Alignment);
    json.Member("IsLinkTarget", text.IsLinkTarget);
    json.Member("LinkTarget", text.LinkTarget);
    json.Member("ExternalLink", text.ExternalLink);
}

// Nested objects are written with the same page, so their bounds are measured on that page's
// canvas too.
void Children(JsonWriter& json, const TElementList& children, TEditor& page) {
    json.Key("children");
    json.BeginArray(true);
    for (const TElementPtr& child : children) {
        WriteObjectJson(json, *child, page);
    }
    json.EndArray();
}

// An absent owned text is written as null, so the key is present on every dimension or component.
void TextObject(JsonWriter& json, std::string_view key, TElemText* text, TEditor& page) {
    json.Key(key);
    if (text != nullptr) {
        WriteObjectJson(json, *text, page);
    } else {
        json.Null();
    }
}

// The kind's points in record order and its other stored fields.
void KindFields(JsonWriter& json, TElement& element, TEditor& page) {
    // Branches are tried in order and the first dynamic_cast that succeeds wins. A type derived
    // from an earlier branch's type therefore takes that earlier branch and never reaches a later
    // one.
    if (auto* line = dynamic_cast<TElemPolyline*>(&element)) { // the Bézier curve too
        Points(json, line->Points);
        json.Member("SecondColor", line->SecondColor);
        json.Member("TwoColour", line->TwoColour);
        json.Member("StartArrow", line->StartArrow);
        json.Member("EndArrow", line->EndArrow);
        json.Member("ArrowSize", line->ArrowSize);
    } else if (auto* legacy = dynamic_cast<TElemLine*>(&element)) {
        // A legacy line has no point list, so its two ends form "points" and are also written
        // again under their own names.
        const TPointF ends[] = {legacy->P1, legacy->P2};
        Points(json, ends);
        PointMember(json, "P1", legacy->P1);
        PointMember(json, "P2", legacy->P2);
    } else if (auto* rect = dynamic_cast<TElemRect*>(&element)) {
        Points(json, rect->Corners);
        PointMember(json, "RadiusHandle", rect->RadiusHandle);
        ShapeTail(json, *rect);
    } else if (auto* ellipse = dynamic_cast<TElemEllipse*>(&element)) {
        Points(json, ellipse->Points);
        PointMember(json, "Center", ellipse->Center);
        json.Member("StartAngle", ellipse->StartAngle);
        json.Member("EndAngle", ellipse->EndAngle);
        ShapeTail(json, *ellipse);
    } else if (auto* polygon = dynamic_cast<TElemPolygon*>(&element)) {
        Points(json, polygon->Points);
        ShapeTail(json, *polygon);
    } else if (auto* text = dynamic_cast<TElemText*>(&element)) { // contacts too
        Points(json, text->Frame);
        TextFields(json, *text);
        // A contact first gets all the text fields above and then its two contact fields.
        if (auto* contact = dynamic_cast<TElemContact*>(text)) {
            json.Member("ContactName", contact->ContactName);
            json.Member("ContactText", contact->ContactText);
        }
    } else if (auto* block = dynamic_cast<TElemTextBlock*>(&element)) {
        Points(json, block->Frame);
        json.Member("BlockAlignment", block->BlockAlignment);
        Font(json, block->Font);
        json.Key("Lines");
        // The array spreads over lines only when it has two or more entries, so a single line
        // stays on the key's line.
        json.BeginArray(block->Lines.size() > 1);
        for (const QString& line : block->Lines) {
            json.Value(line);
        }
        json.EndArray();
    } else if (auto* point = dynamic_cast<TElemSolderPoint*>(&element)) {
        // A solder point's only point is its centre, written as a one-element "points" list.
        const TPointF centre[] = {point->Center};
        Points(json, centre);
        PointMember(json, "Center", point->Center);
    } else if (auto* bitmap = dynamic_cast<TElemBitmap*>(&element)) {
        Points(json, bitmap->Frame);
        json.Member("ImageId", bitmap->ImageId);
        // Only the image's width and height are written, not its pixels.
        json.Key("Image");
        json.BeginObject(false);
        json.Member("Width", bitmap->Image.width());
        json.Member("Height", bitmap->Image.height());
        json.EndObject();
    } else if (auto* dimension = dynamic_cast<TElemDimension*>(&element)) {
        // The four dimension points appear in "points" in the order A, B, C, OffsetHandle, and
        // each is also written again under its own name.
        const TPointF points[] = {dimension->A, dimension->B, dimension->C, dimension->OffsetHandle};
        Points(json, points);
        PointMember(json, "A", dimension->A);
        PointMember(json, "B", dimension->B);
        PointMember(json, "C", dimension->C);
        PointMember(json, "OffsetHandle", dimension->OffsetHandle);
        TextObject(json, "ValueText", dimension->ValueText.get(), page);
        TextObject(json, "UpperTolText", dimension->UpperTolText.get(), page);
        TextObject(json, "LowerTolText", dimension->LowerTolText.get(), page);
        json.Member("DimType", dimension->DimType);
        json.Member("Offset", dimension->Offset);
        json.Member("Diameter", dimension->Diameter);
        json.Member("AutoValue", dimension->AutoValue);
        json.Member("ManualValue", dimension->ManualValue);
        json.Member("ValueSuffix", dimension->ValueSuffix);
        json.Member("ValuePrefix", dimension->ValuePrefix);
        const TDimensionStyle& style = dimension->Style;
        json.Member("ArrowAngle", style.ArrowAngle);
        json.Member("ArrowLength", style.ArrowLength);
        json.Member("ExtLineColor", style.ExtLineColor);
        json.Member("DimLineColor", style.DimLineColor);
        json.Member("DecimalPoint", style.DecimalPoint);
        json.Member("Precision", style.Precision);
    } else if (auto* component = dynamic_cast<TElemComponent*>(&element)) {
        // Components, groups and unknown kinds have no points of their own, so they get an empty
        // list.
        Points(json, std::span<const TPointF>());
        TextObject(json, "DesignatorText", component->DesignatorText.get(), page);
        TextObject(json, "ValueText", component->ValueText.get(), page);
        json.Member("AutoNumber", component->AutoNumber);
        json.Member("AskValue", component->AskValue);
        json.Member("ShowValue", component->ShowValue);
        json.Member("ShowDesignator", component->ShowDesignator);
        json.Member("Description", component->Description);
        json.Member("Designator", component->Designator);
        json.Member("Number", component->Number);
        PointMember(json, "AnchorOffset", component->AnchorOffset);
        json.Member("EditGrid", component->EditGrid);
        json.Member("InPartsList", component->InPartsList);
        json.Member("PartsListText", component->PartsListText);
        json.Member("AcceptsChildren", component->AcceptsChildren);
        json.Member("UniqueId", component->UniqueId);
        json.Member("ParentId", component->ParentId);
        // A component's nested objects come from its Symbol's children, not from the component
        // itself.
        Children(json, component->Symbol->Children, page);
    } else if (auto* group = dynamic_cast<TElemGroup*>(&element)) {
        Points(json, std::span<const TPointF>());
        Children(json, group->Children, page);
    } else {
        Points(json, std::span<const TPointF>());
    }
}

} // namespace

void WriteObjectJson(JsonWriter& json, TElement& element, TEditor& page) {
    // The common fields come first for every element, followed by the bounds, then the
    // kind-specific fields.
    json.BeginObject();
    json.Member("code", element.TypeCode);
    json.Member("kind", KindName(element.TypeCode));
    json.Member("NoLine", element.NoLine);
    json.Member("NoFill", element.NoFill);
    json.Member("LineWidth", element.LineWidth);
    json.Member("LineColor", element.LineColor);
    json.Member("LineStyle", element.LineStyle);
    json.Member("FillColor", element.FillColor);
    json.Member("FillStyle", element.FillStyle);
    json.Member("Background", element.Background);
    // Bounds are computed against the page's shared canvas. The canvas is prepared again before
    // each object, nested ones included, so any earlier use of the canvas does not affect the
    // measurement.
    Canvas& canvas = page.SharedCanvas();
    page.PrepareCanvas(canvas);
    const TRectF bounds = element.GetBounds(&canvas);
    json.Key("bounds");
    json.BeginArray();
    json.Value(bounds.Left);
    json.Value(bounds.Top);
    json.Value(bounds.Right);
    json.Value(bounds.Bottom);
    json.EndArray();
    KindFields(json, element, page);
    json.EndObject();
}

// --- Pages and documents -----------------------------------------------------------------------------

namespace {

// Only each guide's position is written, as a flat array of numbers.
void Guides(JsonWriter& json, std::string_view key, const TGuideList& guides) {
    json.Key(key);
    json.BeginArray();
    for (const std::unique_ptr<TGuideLine>& guide : guides) {
        json.Value(guide->Position);
    }
    json.EndArray();
}

} // namespace

// The page settings come first, then the guides (horizontal under "h", vertical under "v"), then
// one record per object in page order.
void WritePageJson(JsonWriter& json, TEditor& page) {
    json.BeginObject();
    json.Member("name", page.PageName);
    json.Member("width", page.PageWidth);
    json.Member("height", page.PageHeight);
    json.Member("paperFormat", page.PaperFormat);
    json.Member("portrait", page.Portrait);
    json.Member("grid", page.Grid);
    json.Member("zoom", page.Zoom);
    json.Key("scroll");
    json.BeginArray();
    json.Value(page.ScrollX);
    json.Value(page.ScrollY);
    json.EndArray();
    PointMember(json, "zeroPoint", page.ZeroPoint);
    json.Member("scale", page.Scale);
    json.Member("unitDivisor", page.UnitDivisor);
    json.Member("description", page.PageDescription);
    json.Key("guides");
    json.BeginObject(false);
    Guides(json, "h", page.HorizontalGuides);
    Guides(json, "v", page.VerticalGuides);
    json.EndObject();
    json.Key("objects");
    json.BeginArray(true);
    for (const TElementPtr& element : page.Objects) {
        WriteObjectJson(json, *element, page);
    }
    json.EndArray();
    json.EndObject();
}

// The format and version are written as passed in by the caller, not taken from the document.
std::string DocumentJson(TDocument& document, std::string_view format, int version) {
    JsonWriter json;
    json.BeginObject();
    json.Member("format", format);
    json.Member("version", version);
    json.Key("variables");
    json.BeginArray(true);
    for (const TDocumentVariable& variable : document.DocumentVariables) {
        // Each variable becomes a two-element [name, value] array on its own line within the
        // multi-line list.
        json.BeginArray();
        json.Value(variable.Name);
        json.Value(variable.Value);
        json.EndArray();
    }
    json.EndArray();
    // designatorPageNumbers is read through a static member of TDocument, not from this document
    // instance.
    json.Member("designatorPageNumbers", TDocument::DesignatorPageNumbers());
    json.Member("tabPageNumbers", document.TabPageNumbers);
    json.Member("currentPage", document.CurrentPageIndex);
    json.Key("pages");
    json.BeginArray(true);
    for (const std::unique_ptr<TEditor>& page : document.Pages) {
        WritePageJson(json, *page);
    }
    json.EndArray();
    json.EndObject();
    // The returned text ends with the newline that Close adds when the outermost object is closed.
    return json.Text();
}

} // namespace korvo
