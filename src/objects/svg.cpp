/*
 * Builds an SVG file as text in memory. The constructor fills Lines with the header, and each
 * element method appends one line whose coordinates pass through X and Y: the offset is
 * subtracted, the value is scaled by NumberScale, rounded half to even and printed with fixed
 * decimals. A path is collected in pathText_ between BeginPath and EndPath, so its segments must
 * come after BeginPath, and another BeginPath before EndPath drops the unfinished text. FileBytes
 * joins the lines with CR LF and adds the closing tag.
 */
#include "objects/svg.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvo {

namespace {

// Where the comment of every file says the drawing comes from.
constexpr char kWebAddress[] = "https://korvo.example/";

// Characters written as numeric references, in the order they are replaced ("&" comes first).
constexpr std::array<char16_t, 14> kReferenced{
    u'\u00C4', u'\u00D6', u'\u00DC', u'\u00E4', u'\u00F6', u'\u00FC', u'\u00DF',
    u'\u00B5', u'\u20AC', u'\u00A7', u'<',      u'\u00A9', u'\u00B0', u'\u00D8',
};

// A linear search over the table; every entry is a single 16-bit code unit.
bool IsReferenced(char16_t c) {
    for (const char16_t r : kReferenced) {
        if (r == c) {
            return true;
        }
    }
    return false;
}

// Characters XML 1.0 cannot hold or that only disturb a text: C0 and C1 control characters and
// the two non-characters at the end of the basic plane.
bool IsDropped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

// Rounds half to even into the 64-bit range; NaN gives 0.
std::int64_t RoundWide(double v) {
    // Only NaN compares unequal to itself.
    if (!(v == v)) {
        return 0;
    }
    // The clamp stays inside the 64-bit range, so the cast is defined. Under the default rounding
    // mode nearbyint rounds half to even.
    constexpr double kLimit = 9.0e18;
    if (v >= kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    if (v <= -kLimit) {
        return -static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// Only the exact scales 10, 100 and 1000 give decimals; any other value writes whole numbers.
int DecimalsOf(std::int32_t scale) {
    switch (scale) {
    case 10:
        return 1;
    case 100:
        return 2;
    case 1000:
        return 3;
    default:
        return 0;
    }
}

// n / 10^decimals with exactly `decimals` decimals.
QString FixedNumber(std::int64_t n, int decimals) {
    // The magnitude is negated in unsigned arithmetic, so the most negative value also converts.
    const std::uint64_t magnitude = n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    QString digits = QString::number(magnitude);
    if (decimals > 0) {
        // Zeros are padded in front so at least one digit stays before the point. With n = 5 and 2
        // decimals, "5" becomes "005" and then "0.05".
        if (digits.size() < decimals + 1) {
            digits = QString(decimals + 1 - digits.size(), u'0') + digits;
        }
        digits.insert(digits.size() - decimals, u'.');
    }
    return n < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

TSVG::TSVG(std::int32_t width, std::int32_t height, const QString& title) {
    // The style sheet gives every polyline, polygon, path and circle round caps and joins. This
    // also makes the zero-length dashes of styles 5 and 6 show as dots.
    Lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
          << QStringLiteral("<!-- Created with \"Korvo\" (%1) -->").arg(QLatin1String(kWebAddress))
          << QStringLiteral("<svg version=\"1.1\" baseProfile=\"full\"")
          << QStringLiteral("xmlns=\"http://www.w3.org/2000/svg\"")
          << QStringLiteral("width=\"%1\" height=\"%2\">").arg(width).arg(height)
          << QStringLiteral("<title>%1</title>").arg(EscapeText(title)) << QStringLiteral("<defs>")
          << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<![CDATA[")
          << QStringLiteral("polyline {stroke-linecap:round; stroke-linejoin:round}")
          << QStringLiteral("polygon {stroke-linecap:round; stroke-linejoin:round}")
          << QStringLiteral("path {stroke-linecap:round; stroke-linejoin:round}")
          << QStringLiteral("circle {stroke-linecap:round; stroke-linejoin:round}") << QStringLiteral("]]>")
          << QStringLiteral("</style>") << QStringLiteral("</defs>");
}

// Each line is ended by CR LF, and the closing tag is added only here, so Lines never holds it.
QByteArray TSVG::FileBytes() const {
    QByteArray bytes;
    for (const QString& line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    bytes += "</svg>\r\n";
    return bytes;
}

// --- Numbers and attributes ----------------------------------------------------------------------

QString TSVG::FormatNumber(std::int64_t n) const {
    return FixedNumber(n, DecimalsOf(NumberScale));
}

std::int64_t TSVG::Scaled(double v) const {
    const int decimals = DecimalsOf(NumberScale);
    // The factor falls back to 1 exactly when FormatNumber writes no decimals, so the two stay
    // consistent. For example, 0.125 at scale 100 becomes 12.5, which rounds to 12 and is written
    // "0.12".
    const double scale = decimals == 0 ? 1.0 : double(NumberScale);
    return RoundWide(scale * v);
}

QString TSVG::X(double x) const {
    return FormatNumber(Scaled(x - double(Offset.X)));
}

QString TSVG::Y(double y) const {
    return FormatNumber(Scaled(y - double(Offset.Y)));
}

QString TSVG::FormatColor(TColor colour) {
    // The lowest byte is red, then green, then blue, so 0x0000FF is written rgb(255,0,0).
    const std::uint32_t c = colour < 0 ? 0u : std::uint32_t(colour);
    return QStringLiteral("\"rgb(%1,%2,%3)\"").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

QString TSVG::DashArray(int style, std::int32_t width) {
    // Widths of 0 or below count as 1. Dash lengths are multiples of the width, so style 2 at
    // width 3 gives "24,15".
    const std::int64_t w = width > 0 ? width : 1;
    auto list = [](std::initializer_list<std::int64_t> entries) {
        QStringList parts;
        for (const std::int64_t e : entries) {
            parts << QString::number(e);
        }
        return QStringLiteral("stroke-dasharray=\"%1\"").arg(parts.join(u','));
    };
    switch (style) {
    case 1:
        return list({2 * w, 4 * w});
    case 2:
        return list({8 * w, 5 * w});
    case 3:
        return list({2 * w, 4 * w, 8 * w, 4 * w});
    case 4:
        return list({2 * w, 4 * w, 2 * w, 4 * w, 8 * w, 4 * w});
    case 5:
        return list({0, 2 * w});
    case 6:
        return list({0, 4 * w});
    default:
        return QStringLiteral("stroke-dasharray=\"none\"");
    }
}

QString TSVG::EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    // toUcs4 joins surrogate pairs into single code points, so characters above the basic plane
    // arrive whole.
    const QList<uint> characters = text.toUcs4();
    for (const uint c : characters) {
        // Lone surrogates come out of toUcs4 as the replacement character; a text of ours never
        // holds one, and the file stays valid either way.
        if (IsDropped(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            continue;
        }
        // "&" is handled per character, so the references written for other characters are never
        // escaped again.
        if (c == '&') {
            out += QStringLiteral("&amp;");
        } else if (c <= 0xFFFF && IsReferenced(char16_t(c))) {
            out += QStringLiteral("&#%1;").arg(c);
        } else {
            const char32_t wide = c;
            out += QString::fromUcs4(&wide, 1);
        }
    }
    return out;
}

QString TSVG::EscapeAttribute(const QString& text) {
    QString out = EscapeText(text);
    // EscapeText never produces a double quote, so only quotes from the input are replaced.
    out.replace(u'"', QStringLiteral("&#34;"));
    return out;
}

// The leading space lets callers place the result directly after the element name or a previous
// attribute.
QString TSVG::Paint(const char* attribute, OptColor colour) {
    return colour ? QStringLiteral(" %1=%2").arg(QLatin1String(attribute), FormatColor(*colour))
                  : QStringLiteral(" %1=\"none\"").arg(QLatin1String(attribute));
}

QString TSVG::Width(std::int32_t width) {
    // A width of 0 is written as 1; any other value is written unchanged.
    return QStringLiteral("stroke-width=\"%1\"").arg(width == 0 ? 1 : width);
}

QString TSVG::Dash(int style, std::int32_t width) {
    // Styles the screen does not know draw solid there, and here.
    if (style <= 0 || style > 6) {
        return {};
    }
    return u' ' + DashArray(style, width);
}

// Writes the pairs as "x y x y ...", separated by single spaces.
QString TSVG::Points(std::span<const TPointF> points) const {
    QString out;
    out.reserve(int(points.size()) * 14);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            out += u' ';
        }
        out += X(points[i].X);
        out += u' ';
        out += Y(points[i].Y);
    }
    return out;
}

// --- Elements ------------------------------------------------------------------------------------

void TSVG::AddLine(TPointF p1, TPointF p2, TColor colour, std::int32_t width) {
    // A line takes no dash style and is always drawn solid.
    Lines << QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"  fill=\"none\" stroke=%5 %6 />")
                 .arg(X(p1.X), Y(p1.Y), X(p2.X), Y(p2.Y), FormatColor(colour), Width(width));
}

void TSVG::AddPolyline(std::span<const TPointF> points, TColor colour, std::int32_t width, int style) {
    Lines << QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=%2 %3%4 />")
                 .arg(Points(points), FormatColor(colour), Width(width), Dash(style, width));
}

void TSVG::AddPolygon(std::span<const TPointF> points, OptColor fill, OptColor stroke, std::int32_t width,
                      int style) {
    Lines << QStringLiteral("<polygon points=\"%1\"%2%3 %4%5 />")
                 .arg(Points(points), Paint("fill", fill), Paint("stroke", stroke), Width(width),
                      Dash(style, width));
}

void TSVG::AddCircle(TPointF centre, double radius, OptColor fill, OptColor stroke, std::int32_t width,
                     int style) {
    // The radius goes through Scaled without the offset, since it is a length and not a position.
    Lines << QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4%5 %6%7 />")
                 .arg(X(centre.X), Y(centre.Y), FormatNumber(Scaled(radius)), Paint("fill", fill),
                      Paint("stroke", stroke), Width(width), Dash(style, width));
}

void TSVG::AddText(const QString& text, TPointF origin, double degrees, double sx, double sy,
                   const TextStyle& style) {
    // The element's transform turns and stretches its own coordinates: the position written is the
    // origin taken back through both.
    const double px = double(origin.X) - double(Offset.X);
    const double py = double(origin.Y) - double(Offset.Y);
    const double a = degrees * std::numbers::pi / 180;
    const double ux = std::cos(a) * px + std::sin(a) * py;
    const double uy = -std::sin(a) * px + std::cos(a) * py;
    const double x = sx != 0 ? ux / sx : 0;
    const double y = sy != 0 ? uy / sy : 0;
    // Uses its own decimal count and ignores NumberScale.
    const auto fixed = [](double v, int decimals) {
        return FixedNumber(RoundWide(v * std::pow(10.0, decimals)), decimals);
    };
    // Joined piece by piece: a font name or text holding "%1" must stay as it is.
    QString line = QStringLiteral("<text x=\"") + fixed(x, 2) + QStringLiteral("\" y=\"") + fixed(y, 2) +
                   QStringLiteral("\" font-family =\"") + EscapeAttribute(style.FontName) +
                   QStringLiteral("\" font-size =\"") + QString::number(style.SizePoints) +
                   QStringLiteral("pt\" font-weight=\"") +
                   (style.Bold ? QStringLiteral("bold") : QStringLiteral("normal")) +
                   QStringLiteral("\" font-style=\"") +
                   (style.Italic ? QStringLiteral("italic") : QStringLiteral("normal")) +
                   QStringLiteral("\" fill=") + FormatColor(style.Color) +
                   QStringLiteral(" transform=\" rotate(") + fixed(degrees, 3) + QStringLiteral(") scale(") +
                   fixed(sx, 3) + u',' + fixed(sy, 3) + QStringLiteral(")\">") + EscapeText(text) +
                   QStringLiteral("</text>");
    Lines << line;
}

void TSVG::BeginPath(OptColor fill, OptColor stroke, std::int32_t width, int style, const QString& extra) {
    // This overwrites pathText_, so any path text not yet ended is discarded.
    pathText_ = QStringLiteral("<path%1%2 %3%4")
                    .arg(Paint("fill", fill), Paint("stroke", stroke), Width(width), Dash(style, width));
    if (!extra.isEmpty()) {
        pathText_ += u' ' + extra;
    }
    pathText_ += QStringLiteral(" d=\"");
}

void TSVG::PathMoveTo(TPointF p) {
    pathText_ += QStringLiteral(" M %1 %2").arg(X(p.X), Y(p.Y));
}

void TSVG::PathLineTo(std::span<const TPointF> points) {
    pathText_ += QStringLiteral(" L");
    for (const TPointF p : points) {
        pathText_ += QStringLiteral(" %1 %2").arg(X(p.X), Y(p.Y));
    }
}

void TSVG::PathQuadTo(TPointF control, TPointF end) {
    pathText_ += QStringLiteral(" Q %1 %2 %3 %4").arg(X(control.X), Y(control.Y), X(end.X), Y(end.Y));
}

void TSVG::PathCubicTo(TPointF c1, TPointF c2, TPointF end) {
    // Rounds each coordinate to whole units after subtracting the offset, ignoring NumberScale.
    const auto whole = [](float v, float offset) {
        return QString::number(RoundWide(double(v) - double(offset)));
    };
    pathText_ += QStringLiteral(" C %1 %2 %3 %4 %5 %6")
                     .arg(whole(c1.X, Offset.X), whole(c1.Y, Offset.Y), whole(c2.X, Offset.X),
                          whole(c2.Y, Offset.Y), whole(end.X, Offset.X), whole(end.Y, Offset.Y));
}

void TSVG::PathArcTo(double rx, double ry, bool largeArc, TPointF end) {
    // The x-axis rotation is always 0 and the sweep flag always 0; only the large-arc flag varies.
    pathText_ += QStringLiteral(" A %1 %2 0 %3 0 %4 %5")
                     .arg(FormatNumber(Scaled(rx)), FormatNumber(Scaled(ry)),
                          largeArc ? QStringLiteral("1") : QStringLiteral("0"), X(end.X), Y(end.Y));
}

void TSVG::PathClose() {
    pathText_ += QStringLiteral(" Z");
}

void TSVG::EndPath() {
    // Closes the d attribute and the element, appends the line and clears the buffer for the next
    // path.
    pathText_ += QStringLiteral("\" />");
    Lines << pathText_;
    pathText_.clear();
}

} // namespace korvo
