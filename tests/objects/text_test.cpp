// The text's model: shown text and the page's placeholder hook, measuring by the cell-height rule
// (checked against the font's own tables, read here), frames, alignment, height, format, turns
// under Shift, fonts; the text block's layout.
#include "objects/binarystream.h"
#include "objects/callbackhost.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <optional>

namespace korvo {
namespace {

// Compares both coordinates against an absolute tolerance, which defaults to 1e-3. The tests use
// it for frame corners that come out of turns and shears, where exact float equality would be too
// strict.
bool Near(TPointF a, TPointF b, double tolerance = 1e-3) {
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance;
}

// Holds only when the text code resolves "Arial" to Liberation Sans. The measuring test needs this
// because it reads the file fontconfig matches for "Arial", and that must be the font MeasureText
// actually uses.
bool LiberationInstalled() {
    return GlyphFont(FontSpec{QStringLiteral("Arial"), 100}).RenderFamily() ==
           QLatin1String("Liberation Sans");
}

// --- A small reader of the font tables the cell-height rule needs -----------------------------------

// Advance widths and ink extents of a TrueType font file, straight from its tables: head, hhea,
// hmtx, OS/2, cmap (format 4 of the Windows Unicode subtable), loca and glyf.
class FontTables {
public:
    // Reads the whole file, then the table directory: the table count is at byte 4, and 16-byte
    // records start at byte 12, each with the tag in its first 4 bytes and the table offset at +8.
    // Returns nullopt if the file cannot be opened or head, hhea, OS/2, hmtx or cmap is missing.
    static std::optional<FontTables> Load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        FontTables f;
        f.data_ = file.readAll();
        const int tables = f.U16(4);
        for (int i = 0; i < tables; ++i) {
            const qsizetype record = 12 + 16 * i;
            f.tables_.emplace_back(f.data_.mid(record, 4), f.U32(record + 8));
        }
        const qsizetype head = f.Table("head");
        const qsizetype hhea = f.Table("hhea");
        const qsizetype os2 = f.Table("OS/2");
        if (head < 0 || hhea < 0 || os2 < 0 || f.Table("hmtx") < 0 || f.Table("cmap") < 0) {
            return std::nullopt;
        }
        // These are the TrueType field offsets. unitsPerEm is at head+18 and indexToLocFormat at
        // head+50, where nonzero means 32-bit loca entries. numberOfHMetrics is at hhea+34, and
        // usWinAscent and usWinDescent are at OS/2+74 and +76.
        f.unitsPerEm = f.U16(head + 18);
        f.longLoca_ = f.S16(head + 50) != 0;
        f.hMetrics_ = f.U16(hhea + 34);
        f.winAscent = f.U16(os2 + 74);
        f.winDescent = f.U16(os2 + 76);
        return f;
    }

    int unitsPerEm = 0;
    // winAscent + winDescent is the cell height in font units, the divisor of the test's scale.
    int winAscent = 0;
    int winDescent = 0;

    // Uses the last cmap record with platform 3 and encoding 1, and only if its subtable is format
    // 4; otherwise it gives glyph 0. Segments are sorted by end code, so the first segment whose
    // end is at least c is the only candidate. If that segment starts above c, the character is
    // unmapped and the result is 0.
    int Glyph(char32_t c) const {
        const qsizetype cmap = Table("cmap");
        qsizetype sub = -1;
        for (int i = 0; i < U16(cmap + 2); ++i) {
            const qsizetype r = cmap + 4 + 8 * i;
            if (U16(r) == 3 && U16(r + 2) == 1) {
                sub = cmap + U32(r + 4);
            }
        }
        if (sub < 0 || U16(sub) != 4) {
            return 0;
        }
        // segCountX2 sits at offset 6. The endCode array starts at 14, and after a 2-byte pad come
        // startCode at 16 + 2·n, idDelta at 16 + 4·n and idRangeOffset at 16 + 6·n.
        const int segments = U16(sub + 6) / 2;
        for (int i = 0; i < segments; ++i) {
            if (U16(sub + 14 + 2 * i) < int(c)) {
                continue;
            }
            const int start = U16(sub + 16 + 2 * segments + 2 * i);
            if (start > int(c)) {
                return 0;
            }
            const int delta = S16(sub + 16 + 4 * segments + 2 * i);
            const qsizetype rangeAt = sub + 16 + 6 * segments + 2 * i;
            const int range = U16(rangeAt);
            if (range == 0) {
                // With idRangeOffset 0 the glyph is c + delta modulo 65536. For example, c = 0x41
                // with delta −29 gives glyph 36.
                return (int(c) + delta) & 0xFFFF;
            }
            // A nonzero idRangeOffset counts bytes from its own array entry into glyphIdArray,
            // indexed by c − start. A 0 found there stays 0, the missing glyph; any other value
            // still gets delta added.
            const int g = U16(rangeAt + range + 2 * (int(c) - start));
            return g == 0 ? 0 : (g + delta) & 0xFFFF;
        }
        return 0;
    }

    // hmtx holds 4-byte (advance, left bearing) pairs for the first numberOfHMetrics glyphs. Later
    // glyphs reuse the last advance, hence the min: with 3 metrics, glyph 7 reads entry 2.
    int Advance(int glyph) const { return U16(Table("hmtx") + 4 * std::min(glyph, hMetrics_ - 1)); }

    // Right end of the ink, or none for a glyph without outline.
    std::optional<int> InkRight(int glyph) const {
        // Short loca entries store half the byte offset, so they are doubled here. When glyph and
        // glyph + 1 have equal offsets the glyph has no outline, as with a space. Otherwise xMax
        // is read at +6 in the glyph header, after numberOfContours, xMin and yMin.
        const qsizetype loca = Table("loca");
        auto offset = [&](int g) {
            return longLoca_ ? qsizetype(U32(loca + 4 * g)) : 2 * qsizetype(U16(loca + 2 * g));
        };
        if (offset(glyph) == offset(glyph + 1)) {
            return std::nullopt;
        }
        return S16(Table("glyf") + offset(glyph) + 6);
    }

private:
    // Linear search of the directory by its 4-byte tag, returning −1 when the tag is absent.
    qsizetype Table(const char* tag) const {
        for (const auto& [name, offset] : tables_) {
            if (name == tag) {
                return offset;
            }
        }
        return -1;
    }
    // The readers take byte offsets into the file, big-endian as TrueType stores them.
    int U16(qsizetype at) const { return qFromBigEndian<quint16>(data_.constData() + at); }
    int S16(qsizetype at) const { return qFromBigEndian<qint16>(data_.constData() + at); }
    quint32 U32(qsizetype at) const { return qFromBigEndian<quint32>(data_.constData() + at); }

    QByteArray data_;
    std::vector<std::pair<QByteArray, quint32>> tables_;
    bool longLoca_ = false;
    // Starts at 1 so Advance's clamp stays at entry 0 until Load sets the real count.
    int hMetrics_ = 1;
};

// The file fontconfig gives for a family name.
QString FontFile(const QString& family) {
    // fc-match with format %{file} prints the path of fontconfig's best match for the family. If
    // the process does not finish within 10 s or exits nonzero, the result is empty, so
    // FontTables::Load fails and the test's ASSERT stops it.
    QProcess fc;
    fc.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), family});
    if (!fc.waitForFinished(10000) || fc.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(fc.readAllStandardOutput());
}

TEST(TextMeasure, WidthsFollowTheCellHeightRuleOfTheFontTables) {
    if (!LiberationInstalled()) {
        GTEST_SKIP() << "Liberation Sans is not installed";
    }
    const std::optional<FontTables> font = FontTables::Load(FontFile(QStringLiteral("Arial")));
    ASSERT_TRUE(font.has_value());
    // Pixels per font unit for a cell height of 100: the em is 100 × unitsPerEm / (winAscent +
    // winDescent).
    const double scale = 100.0 / (font->winAscent + font->winDescent);
    // Rebuilds MeasureText's width from the tables alone. It adds the advance of each character's
    // glyph with no kerning, so pairs such as AV and To must not be kerned in the result. The
    // empty text is measured as one space. For instance, with a cell of 2500 units the scale is
    // 0.04, and an advance of 1000 units adds 40.
    auto expected = [&](const QString& text) {
        const QString s = text.isEmpty() ? QStringLiteral(" ") : text;
        double width = 0;
        int last = 0;
        for (const QChar c : s) {
            last = font->Glyph(c.unicode());
            width += font->Advance(last) * scale;
        }
        // The last character's C width (advance − right of ink) counts only when positive.
        if (const std::optional<int> right = font->InkRight(last)) {
            // Subtracting min(0, C) only ever widens the text. With advance 600, xMax 650 and
            // scale 0.04, C is −2 and the width grows by 2. A positive C changes nothing, and a
            // last glyph without an outline, such as a space, has no correction at all.
            width -= std::min(0.0, (font->Advance(last) - *right) * scale);
        }
        return width;
    };
    TElemText t;
    t.Font = TTextFont{};
    t.Font.Name = QStringLiteral("Arial");
    t.Font.Height = 100;
    // Kerning pairs (AV, To), a negative C width at the end (f, w, _), non-ASCII characters, a
    // blank and the empty text (measured as one space).
    for (const QString& s :
         {QStringLiteral("Korvo"), QStringLiteral("R12 4k7"), QStringLiteral("AVAV To"),
          QStringLiteral("Hello, World!"), QStringLiteral("half"), QStringLiteral("arrow"),
          QStringLiteral("snake_"), QStringLiteral("ÄÖÜ äöü ß €"), QStringLiteral(" "), QString()}) {
        t.SetText(s);
        const TTextExtent e = t.MeasureText();
        EXPECT_NEAR(e.Width, expected(s), 1e-6) << s.toStdString();
        // The height is the font height itself, the whole cell, whatever the text.
        EXPECT_NEAR(e.Height, 100, 1e-9);
    }
    // Other heights scale the same widths.
    t.SetText(QStringLiteral("Korvo"));
    // The width is linear in the font height, so a height of 25 gives a quarter of the width at
    // 100.
    t.Font.Height = 25;
    EXPECT_NEAR(t.MeasureText().Width, expected(QStringLiteral("Korvo")) / 4, 1e-6);
    EXPECT_NEAR(t.MeasureText().Height, 25, 1e-9);
    // Tiny results become 1.
    t.Font.Height = 1;
    // A width below 1 (a narrow "i" at height 1) is clamped up to 1.
    t.SetText(QStringLiteral("i"));
    EXPECT_EQ(t.MeasureText().Width, 1);
}

// --- Shown text and the page's hook ------------------------------------------------------------------

TEST(Text, ShowsItsOwnTextOutsideAPageAndWhatThePageResolvesInside) {
    // Under language 1 a new text starts as "Label". Without a host, placeholders are shown
    // exactly as typed.
    ScopedValue language(State().LanguageIndex, 1);
    TElemText loose;
    EXPECT_EQ(loose.Text, QStringLiteral("Label"));
    EXPECT_EQ(loose.ShownText, loose.Text);
    loose.SetText(QStringLiteral("<PAGENO>"));
    EXPECT_EQ(loose.ShownText, QStringLiteral("<PAGENO>"));

    int calls = 0;
    TCallbackHost host;
    // The hook counts its calls and resolves <PAGENO> to 4. Once a host is set, SetText calls it
    // for a changed text, and its ShownText marks the layout dirty.
    host.OnTextChanged = [&](TElement* sender) {
        ++calls;
        auto* t = static_cast<TElemText*>(sender);
        t->ShownText = QString(t->Text).replace(QStringLiteral("<PAGENO>"), QStringLiteral("4"));
    };
    TElemText placed;
    placed.SetHost(&host);
    // The flag is cleared first, so the check after SetText shows that the change itself set it.
    placed.LayoutDirty = false;
    placed.SetText(QStringLiteral("Page <PAGENO>"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(placed.ShownText, QStringLiteral("Page 4"));
    EXPECT_TRUE(placed.LayoutDirty);
    // Setting the same text again shows the same: the layout stays clean.
    placed.LayoutDirty = false;
    placed.SetText(QStringLiteral("Page <PAGENO>"));
    EXPECT_FALSE(placed.LayoutDirty);
    // What cannot be stored never enters.
    placed.SetText(QStringLiteral("Ω = 4k7"));
    EXPECT_EQ(placed.Text, QStringLiteral("? = 4k7"));
    // HasPlaceholders needs a '<' followed later by a '>'; the reverse order does not count.
    EXPECT_EQ(TElemText::HasPlaceholders(QStringLiteral("a<b>c")), true);
    EXPECT_EQ(TElemText::HasPlaceholders(QStringLiteral("a>b<c")), false);
}

TEST(Text, DefaultsFollowTheLanguageAndTheDefaultFonts) {
    // Text blocks take their font from TextBlockDefaults, while language 2 picks the default
    // texts: "Texte" for a text and "Texte..." for a block's single line. That line carries the
    // block's font.
    TFontDefault d;
    d.Name = QStringLiteral("Courier New");
    d.Height = 55;
    d.Italic = true;
    d.Color = 0x112233;
    ScopedValue defaults(State().TextBlockDefaults, d);
    ScopedValue language(State().LanguageIndex, 2);
    EXPECT_EQ(TElemText().Text, QStringLiteral("Texte"));
    TElemTextBlock block;
    EXPECT_EQ(block.Lines, QStringList{QStringLiteral("Texte...")});
    EXPECT_EQ(block.Font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(block.Font.Height, 55);
    EXPECT_TRUE(block.Font.Italic);
    EXPECT_EQ(block.Font.Color, 0x112233);
    ASSERT_EQ(block.LineTexts.size(), 1u);
    EXPECT_EQ(block.LineTexts[0]->Font, block.Font);
}

// --- Frames ----------------------------------------------------------------------------------------------

TEST(Text, PositionHeightAndReferencePointFollowTheAlignment) {
    // SetPosition places the corner the alignment names: TL for 0 (left) and TR for 2 (right). The
    // reference point follows, and for 1 it is the middle of the top edge. The frame's size is the
    // measured extent.
    TElemText t;
    t.SetText(QStringLiteral("Korvo"));
    const TTextExtent e = t.MeasureText();
    t.SetPosition({100, 50});
    EXPECT_EQ(t.Frame[fcTL], (TPointF{100, 50}));
    EXPECT_TRUE(Near(t.Frame[fcBR], {float(100 + e.Width), float(50 + e.Height)}));
    EXPECT_EQ(t.GetReferencePoint(), t.Frame[fcTL]);
    t.Alignment = 2;
    t.SetPosition({100, 50});
    EXPECT_EQ(t.Frame[fcTR], (TPointF{100, 50}));
    EXPECT_EQ(t.GetReferencePoint(), t.Frame[fcTR]);
    t.Alignment = 1;
    EXPECT_EQ(t.GetReferencePoint(), MidPoint(t.Frame[fcTL], t.Frame[fcTR]));

    // The height is measured across the baseline, whatever the turn and shear.
    t.Alignment = 0;
    t.SetPosition({0, 0});
    // After a turn and a shear, SetHeight(80) must still give TextHeight 80. TextHeight is
    // measured at right angles to the baseline, not along the sheared side.
    t.RotateAt({3, 7}, 0.6);
    t.ShearAt({0, 0}, 0.3, 0);
    t.SetHeight(80);
    EXPECT_NEAR(t.TextHeight(), 80, 1e-3);
    // A flat frame has height 1, so setting a height neither divides by zero nor explodes.
    t.Frame = {TPointF{0, 0}, TPointF{50, 0}, TPointF{50, 0}, TPointF{0, 0}};
    EXPECT_EQ(t.TextHeight(), 1);
    t.SetHeight(40);
    for (const TPointF p : t.Frame) {
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
}

TEST(Text, ApplyFormatKeepsTheSideTheAlignmentNames) {
    TTextFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = 40;
    TElemText measure;
    measure.Font = font;
    measure.SetText(QStringLiteral("R1234567"));
    const double width = measure.MeasureText().Width;
    // On a turned frame: left keeps TL and BL, right TR and BR, centred the middles of the edges;
    // the width follows the text.
    for (const std::int32_t alignment : {0, 1, 2}) {
        // Each text is turned 30° before the new format is applied. The edge lengths are checked
        // against the separately measured width, and the corners on the aligned side must stay
        // where they were.
        TElemText t;
        t.Font = font;
        t.Alignment = alignment;
        t.SetText(QStringLiteral("R1"));
        t.SetPosition({200, 100});
        t.RotateAt({0, 0}, std::numbers::pi / 6);
        const TTextFrame before = t.Frame;
        // The height stays 40, so only the text, and with it the width, changes.
        t.ApplyFormat(QStringLiteral("R1234567"), font, alignment, 40);
        const TTextFrame& after = t.Frame;
        EXPECT_NEAR(Distance(after[fcTL], after[fcTR]), width, 1e-3) << alignment;
        EXPECT_NEAR(Distance(after[fcBL], after[fcBR]), width, 1e-3) << alignment;
        if (alignment == 0) {
            EXPECT_TRUE(Near(after[fcTL], before[fcTL])) << alignment;
            EXPECT_TRUE(Near(after[fcBL], before[fcBL])) << alignment;
        } else if (alignment == 2) {
            EXPECT_TRUE(Near(after[fcTR], before[fcTR])) << alignment;
            EXPECT_TRUE(Near(after[fcBR], before[fcBR])) << alignment;
        } else {
            EXPECT_TRUE(Near(MidPoint(after[fcTL], after[fcTR]), MidPoint(before[fcTL], before[fcTR])));
            EXPECT_TRUE(Near(MidPoint(after[fcBL], after[fcBR]), MidPoint(before[fcBL], before[fcBR])));
        }
    }
    // A new height scales about TL; a new face marks the layout.
    TElemText t;
    // Doubling the height from 40 to 80 keeps TL fixed. Bold and colour come from the new font,
    // and the changed face sets LayoutDirty.
    t.Font = font;
    t.SetPosition({10, 10});
    t.LayoutDirty = false;
    TTextFont bold = font;
    bold.Bold = true;
    bold.Color = 0x0000FF;
    t.ApplyFormat(t.Text, bold, 0, 80);
    EXPECT_NEAR(t.TextHeight(), 80, 1e-3);
    EXPECT_EQ(t.Frame[fcTL], (TPointF{10, 10}));
    EXPECT_EQ(t.Font.Height, 80);
    EXPECT_TRUE(t.Font.Bold);
    EXPECT_EQ(t.Font.Color, 0x0000FF);
    EXPECT_TRUE(t.LayoutDirty);
}

TEST(Text, TurnsExceptWhileShiftIsHeldUnlessForced) {
    bool shift = true;
    // While the hook reports Shift, RotateAt leaves a text's frame upright but still marks its
    // layout.
    ScopedValue hook(State().ShiftKeyDown, std::function<bool()>([&shift] { return shift; }));
    TElemText t;
    t.SetPosition({10, 10});
    const TTextFrame upright = t.Frame;
    t.LayoutDirty = false;
    t.RotateAt({0, 0}, 1.0);
    EXPECT_EQ(t.Frame, upright);
    EXPECT_TRUE(t.LayoutDirty);
    {
        // ForceTextRotation overrides Shift for the turn made inside this scope.
        ScopedValue force(State().ForceTextRotation, true);
        t.RotateAt({0, 0}, std::numbers::pi / 2);
    }
    // Clockwise on screen: TL (10, 10) goes to (−10, 10).
    EXPECT_TRUE(Near(t.Frame[fcTL], {-10, 10}));
    // A text block is held upright by Shift as well, and it turns once the hook reports Shift
    // released.
    TElemTextBlock block;
    const TTextFrame blockFrame = block.Frame;
    block.RotateAt({0, 0}, 1.0);
    EXPECT_EQ(block.Frame, blockFrame);
    shift = false;
    block.RotateAt({0, 0}, 1.0);
    EXPECT_NE(block.Frame, blockFrame);
}

TEST(Text, SetColorRecoloursTheFont) {
    TElemText t;
    TElemTextBlock b;
    // For both kinds SetColor writes the font colour, the colour the tests check.
    t.SetColor(0x00FF00);
    b.SetColor(0x00FF00);
    EXPECT_EQ(t.Font.Color, 0x00FF00);
    EXPECT_EQ(b.Font.Color, 0x00FF00);
}

TEST(TextFont, BitmapFontsBecomeArialAndOtherNamesStay) {
    // A name that is not installed is kept: substitution happens only when drawing.
    EXPECT_TRUE(IsOutlineFontName(QStringLiteral("Arial")));
    // A name that is not installed counts as an outline font.
    EXPECT_TRUE(IsOutlineFontName(QStringLiteral("No Such Font 4711")));
    QString bitmap;
    // The first family that is not smoothly scalable serves as the bitmap font; the test is
    // skipped when there is none.
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isSmoothlyScalable(family)) {
            bitmap = family;
            break;
        }
    }
    if (bitmap.isEmpty()) {
        GTEST_SKIP() << "no bitmap font installed";
    }
    EXPECT_FALSE(IsOutlineFontName(bitmap));
    TElemText source;
    source.Font.Name = bitmap;
    StreamWriter out;
    source.SaveToStream(out);
    TElemText t;
    StreamReader in(out.Data());
    // The object keeps the bitmap name until it is saved; loading that stream gives Arial.
    t.LoadFromStream(in);
    EXPECT_EQ(t.Font.Name, QStringLiteral("Arial"));
}

TEST(TextFont, SubstitutionLeavesTheStoredNameAlone) {
    TElemText t;
    t.Font.Name = QStringLiteral("Times New Roman");
    t.SetPosition({0, 0});
    (void)t.PageOutlines();
    StreamWriter out;
    t.SaveToStream(out);
    // The check expects the stored family to appear as plain bytes in the saved stream, even after
    // PageOutlines has drawn the text with a substitute.
    EXPECT_TRUE(out.Data().contains("Times New Roman"));
    EXPECT_EQ(t.Font.Name, QStringLiteral("Times New Roman"));
}

// --- Text block layout -----------------------------------------------------------------------------------

TEST(TextBlock, LinesStackDownTheFrameByTheFontHeight) {
    TElemTextBlock b;
    b.Font.Height = 30;
    b.SetFrameRect({100, 100, 400, 300});
    b.SetLines({QStringLiteral("first"), QStringLiteral("second line"), QStringLiteral("3")});
    ASSERT_EQ(b.LineTexts.size(), 3u);
    for (const std::uint8_t alignment : {baLeft, baRight, baCentre}) {
        b.BlockAlignment = alignment;
        b.LayoutLines();
        for (std::size_t i = 0; i < 3; ++i) {
            const TTextFrame& f = b.LineTexts[i]->Frame;
            const double w = b.LineTexts[i]->MeasureText().Width;
            const float top = 100 + 30.0f * i;
            EXPECT_NEAR(f[fcTL].Y, top, 1e-3);
            EXPECT_NEAR(f[fcBL].Y, top + 30, 1e-3);
            EXPECT_NEAR(f[fcTR].X - f[fcTL].X, w, 1e-3);
            const double left = alignment == baLeft ? 100 : alignment == baRight ? 400 - w : 250 - w / 2;
            EXPECT_NEAR(f[fcTL].X, left, 1e-3) << int(alignment) << " " << i;
        }
    }
    // Turned a quarter clockwise, the lines run down the page and stack to the left.
    b.BlockAlignment = baLeft;
    b.RotateAt({100, 100}, std::numbers::pi / 2);
    const TTextFrame& f = b.LineTexts[1]->Frame;
    EXPECT_TRUE(Near(f[fcTL], {70, 100}, 1e-2));
    EXPECT_NEAR(f[fcTR].Y - f[fcTL].Y, b.LineTexts[1]->MeasureText().Width, 1e-2);
    // Mirrored top to bottom, the lines still stack into the frame, not out of it.
    b.MirrorVertical({0, 200});
    // Each line's centre must stay inside the box of the mirrored block frame.
    for (const auto& line : b.LineTexts) {
        const TPointF c = MidPoint(line->Frame[fcTL], line->Frame[fcBR]);
        const TRectF box = FrameBox(b.Frame);
        EXPECT_TRUE(c.X >= box.Left && c.X <= box.Right && c.Y >= box.Top && c.Y <= box.Bottom);
    }
}

TEST(TextBlock, LinesTakeTheBlocksLinksAndMoveWithIt) {
    TElemTextBlock b;
    int resolved = 0;
    TCallbackHost host;
    host.OnTextChanged = [&resolved](TElement*) { ++resolved; };
    TElemText probe;
    probe.SetHost(&host);
    // The block takes the probe's host. SetLines then resolves each new line through its hook,
    // once per line, which gives 2 calls for two lines.
    b.AssignLinksFrom(probe);
    b.SetLines({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(resolved, 2);
    const TPointF before = b.LineTexts[1]->Frame[fcBR];
    // MoveBy shifts each line by the same vector as the block, and the block's reference point
    // stays its TL.
    b.MoveBy({5, -7});
    EXPECT_EQ(b.LineTexts[1]->Frame[fcBR], (TPointF{before.X + 5, before.Y - 7}));
    EXPECT_EQ(b.GetReferencePoint(), b.Frame[fcTL]);
}

} // namespace
} // namespace korvo
