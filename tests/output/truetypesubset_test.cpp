// Font subsets for PDF files: the kept glyphs draw as in the whole font, composite glyphs bring
// their parts, other glyphs are empty, and damaged tables give no subset instead of a crash.
#include "output/truetypesubset.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <map>
#include <string>

namespace korvo {
namespace {

QRawFont SystemFont() {
    QFont font(QStringLiteral("Arial"));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return QRawFont::fromFont(font);
}

std::uint32_t GlyphOf(const QRawFont& font, QChar c) {
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(c));
    return glyphs.isEmpty() ? 0 : glyphs.front();
}

TEST(TrueTypeSubset, KeptGlyphsDrawAsInTheWholeFontAndOthersAreEmpty) {
    const QRawFont whole = SystemFont();
    ASSERT_TRUE(whole.isValid());
    const FontTableReader tables = [&whole](const char* tag) { return whole.fontTable(tag); };
    TrueTypeMetrics metrics;
    ASSERT_TRUE(ReadTrueTypeMetrics(tables, &metrics));
    std::set<std::uint32_t> used;
    for (const QChar c : QStringLiteral("R1\u00C4\u00E9")) {
        used.insert(GlyphOf(whole, c));
    }
    const std::size_t drawn = used.size();
    const QByteArray subset = SubsetTrueType(tables, used);
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_LT(subset.size(), whole.fontTable("glyf").size() / 10);
    // Glyph 0 is always kept; accented letters usually are composites of two more glyphs.
    EXPECT_GE(used.size(), drawn + 1);

    const QRawFont cut(subset, whole.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(cut.isValid());
    for (const std::uint32_t g : used) {
        EXPECT_EQ(cut.pathForGlyph(g), whole.pathForGlyph(g)) << g;
        EXPECT_EQ(TrueTypeAdvance(cut.fontTable("hmtx"), cut.fontTable("hhea"), g),
                  TrueTypeAdvance(whole.fontTable("hmtx"), whole.fontTable("hhea"), g));
    }
    const std::uint32_t unused = GlyphOf(whole, u'B');
    ASSERT_NE(unused, 0U);
    if (unused < *used.rbegin()) {
        EXPECT_TRUE(cut.pathForGlyph(unused).isEmpty());
    }
}

// A font of three glyphs: glyph 1 a composite of itself and glyph 2, glyph 2 a simple glyph.
std::map<std::string, QByteArray> TinyFont() {
    auto u16 = [](QByteArray& b, int v) {
        b.append(char(v >> 8));
        b.append(char(v));
    };
    QByteArray head(54, '\0');
    head[18] = char(1000 >> 8);
    head[19] = char(1000 & 0xFF);
    head[51] = 1; // long offsets
    QByteArray hhea(36, '\0');
    hhea[35] = 3;
    QByteArray maxp(6, '\0');
    maxp[5] = 3;
    QByteArray glyf;
    // glyph 1: composite, numberOfContours -1, box, then components 1 and 2 (byte arguments)
    u16(glyf, 0xFFFF);
    glyf.append(8, '\0');
    u16(glyf, 0x0020);
    u16(glyf, 1);
    glyf.append(2, '\0');
    u16(glyf, 0x0000);
    u16(glyf, 2);
    glyf.append(2, '\0');
    const int second = int(glyf.size());
    // glyph 2: one contour of one point
    u16(glyf, 1);
    glyf.append(8, '\0');
    u16(glyf, 0);         // end point of the contour
    u16(glyf, 0);         // no instructions
    glyf.append(char(1)); // on curve, x and y as words of 0
    u16(glyf, 0);
    u16(glyf, 0);
    glyf.append(char(0));
    QByteArray loca;
    for (const int offset : {0, 0, second, int(glyf.size())}) {
        u16(loca, 0);
        u16(loca, offset);
    }
    QByteArray hmtx;
    for (int i = 0; i < 3; ++i) {
        u16(hmtx, 500 + i);
        u16(hmtx, 0);
    }
    return {{"head", head}, {"hhea", hhea}, {"maxp", maxp}, {"glyf", glyf}, {"loca", loca}, {"hmtx", hmtx}};
}

TEST(TrueTypeSubset, DamagedTablesGiveNoSubset) {
    std::map<std::string, QByteArray> font = TinyFont();
    const FontTableReader tables = [&font](const char* tag) {
        const auto it = font.find(tag);
        return it == font.end() ? QByteArray() : it->second;
    };
    // Sound: the composite that names itself keeps itself and its part.
    std::set<std::uint32_t> used{1};
    EXPECT_FALSE(SubsetTrueType(tables, used).isEmpty());
    EXPECT_EQ(used, (std::set<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(TrueTypeAdvance(font["hmtx"], font["hhea"], 2), 502);

    // Glyph numbers beyond the font are dropped.
    used = {7, 70000};
    EXPECT_FALSE(SubsetTrueType(tables, used).isEmpty());
    EXPECT_EQ(used, (std::set<std::uint32_t>{0}));

    struct Damage {
        const char* name;
        std::function<void(std::map<std::string, QByteArray>&)> apply;
    };
    const Damage damages[] = {
        {"loca cut short", [](auto& f) { f["loca"].chop(6); }},
        {"loca past glyf", [](auto& f) { f["loca"][15] = char(0x7F); }},
        {"loca out of order", [](auto& f) { f["loca"][7] = char(0x40); }},
        {"no glyf", [](auto& f) { f.erase("glyf"); }},
        {"head cut short", [](auto& f) { f["head"].chop(10); }},
        {"no long metrics", [](auto& f) { f["hhea"][35] = 0; }},
    };
    for (const Damage& damage : damages) {
        font = TinyFont();
        damage.apply(font);
        used = {1, 2};
        EXPECT_TRUE(SubsetTrueType(tables, used).isEmpty()) << damage.name;
        TrueTypeMetrics metrics;
        if (std::string(damage.name) == "no glyf" || std::string(damage.name) == "head cut short") {
            EXPECT_FALSE(ReadTrueTypeMetrics(tables, &metrics)) << damage.name;
        }
    }
    // A composite whose component list runs past its record stops there.
    font = TinyFont();
    font["glyf"][10] = char(0xFF);
    font["glyf"][11] = char(0xFF);
    used = {1};
    EXPECT_FALSE(SubsetTrueType(tables, used).isEmpty());
}

} // namespace
} // namespace korvo
