// Texts and text blocks in files: storable strings, counted strings, the records of every version
// branch, write → read → write, and damaged records.
#include "objects/binarystream.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

// The common part of the lines test: NoLine 0, NoFill 1, width 2, black line, solid white fill.
const QByteArray kCommon = QByteArray::fromHex("0001020000000000000000000000ffffff000000000000");

// Record parts written by hand, independent of the writer under test.
void Counted(StreamWriter& w, const QByteArray& s) {
    // Writes a string the way the file stores it: a 32-bit length, the same length again as one
    // byte, then the raw bytes. For "Abc" that gives 03000000 03 616263, the same layout
    // WriteCountedString produces in the golden test below.
    w.WriteInt32(static_cast<std::int32_t>(s.size()));
    w.WriteByte(static_cast<std::uint8_t>(s.size()));
    w.WriteBytes(s);
}

// Writes a fixed 21-byte name field: a length byte, the bytes, then zeros to fill 20 bytes. For
// "Courier New" that is 11 bytes of name followed by 9 zeros.
void Short20(StreamWriter& w, const QByteArray& s) {
    w.WriteByte(static_cast<std::uint8_t>(s.size()));
    w.WriteBytes(s);
    w.WriteZeros(20 - static_cast<std::size_t>(s.size()));
}

// Writes the four corners in the frame's own order, one point each, with no count before them.
void Frame(StreamWriter& w, const TTextFrame& f) {
    for (const TPointF p : f) {
        w.WritePoint(p);
    }
}

// An axis-aligned frame 100 wide and 40 high. The corners run top-left, top-right, bottom-right,
// bottom-left, the order the quarter-turn cases in the block test rely on.
constexpr TTextFrame kUpright{TPointF{10, 20}, TPointF{110, 20}, TPointF{110, 60}, TPointF{10, 60}};

// Rotated corners come out of float arithmetic, so they are compared within a tolerance rather
// than exactly.
bool Near(TPointF a, TPointF b, float tolerance = 1e-3f) {
    return std::abs(a.X - b.X) <= tolerance && std::abs(a.Y - b.Y) <= tolerance;
}

// --- Strings -------------------------------------------------------------------------------------------

TEST(StorableText, ReplacesWhatTheFileCannotHoldAndReportsIt) {
    // replaced lists each replaced character once, in the order first met. cut says whether the
    // text was shortened to the length limit.
    struct Case {
        QString in;
        QString out;
        QString replaced;
        bool cut;
    };
    const Case cases[] = {
        {QStringLiteral("R12 = 4k7 Ω"), QStringLiteral("R12 = 4k7 ?"), QStringLiteral("Ω"), false},
        {QStringLiteral("€ “quoted” – äöü"), QStringLiteral("€ “quoted” – äöü"), {}, false},
        // A character beyond 16 bits is one character and one replacement; repeats are reported once.
        {QStringLiteral("a\U0001F600b\U0001F600Ωc"), QStringLiteral("a?b??c"), QStringLiteral("\U0001F600Ω"),
         false},
        {QString(300, u'x'), QString(255, u'x'), {}, true},
    };
    // Changed must hold exactly when something was cut or replaced. IsStorableText only looks at
    // replacement: the 300-character case is cut but still counts as storable.
    for (const Case& c : cases) {
        const TStorableText s = MakeStorableText(c.in);
        EXPECT_EQ(s.Text, c.out) << c.in.toStdString();
        EXPECT_EQ(s.Replaced, c.replaced) << c.in.toStdString();
        EXPECT_EQ(s.Cut, c.cut);
        EXPECT_EQ(s.Changed(), c.cut || !c.replaced.isEmpty());
        EXPECT_EQ(IsStorableText(c.in), c.replaced.isEmpty());
    }
    // An explicit limit overrides the default. The block-line limit cuts to 250 characters, where
    // the default cut the 300 x's to 255.
    EXPECT_EQ(MakeStorableText(QString(300, u'y'), kMaxBlockLineLength).Text.size(), 250);
}

TEST(CountedString, ReadsWhatItWritesAndStopsAtDamage) {
    StreamWriter out;
    // Each of the seven characters becomes one byte, so both length fields read 7 and the data is
    // 7 bytes.
    WriteCountedString(out, QStringLiteral("Grüße €"));
    EXPECT_EQ(out.Data().toHex(), QByteArray("07000000"
                                             "07"
                                             "4772fcdf652080"));
    StreamReader in(out.Data());
    EXPECT_EQ(ReadCountedString(in), QStringLiteral("Grüße €"));
    // AtEnd proves the reader consumed exactly the bytes written, no more and no fewer.
    EXPECT_TRUE(in.AtEnd());

    // Each case breaks one rule of the layout, and each must end in EStreamError rather than a
    // partial string.
    const QByteArray damaged[] = {
        QByteArray::fromHex("ffffffff"
                            "ff"), // negative length
        QByteArray::fromHex("00010000"
                            "00") +
            QByteArray(256, 'x'), // 256: beyond the field
        QByteArray::fromHex("05000000"
                            "04"
                            "6162636465"), // length byte disagrees
        QByteArray::fromHex("05000000"
                            "05"
                            "616263"),   // data ends inside the string
        QByteArray::fromHex("ff000000"), // data ends before the length byte
    };
    for (const QByteArray& bytes : damaged) {
        StreamReader r(bytes);
        EXPECT_THROW((void)ReadCountedString(r), EStreamError) << bytes.toHex().toStdString();
    }
    // A capacity smaller than 255 bounds the length too.
    const QByteArray three = QByteArray::fromHex("03000000"
                                                 "03"
                                                 "616263");
    // The same record reads fine with the default capacity. A capacity of 2 rejects the stored
    // length of 3.
    StreamReader small(three);
    EXPECT_THROW((void)ReadCountedString(small, 2), EStreamError);
}

// --- Text records ---------------------------------------------------------------------------------------

TEST(TextRecord, GoldenBytesAtTheNewestVersion) {
    // Every field that has a written form is set away from its default, so a swapped or dropped
    // field changes the bytes.
    TElemText t;
    t.Frame = kUpright;
    t.SetText(QStringLiteral("A<B>"));
    // Differs from Text on purpose. Because the text holds an angle-bracket pair, the shown text
    // is written last, as the final counted field 02000000 02 4158.
    t.ShownText = QStringLiteral("AX");
    t.Font.Name = QStringLiteral("Arial");
    t.Font.Bold = true;
    t.Font.StrikeOut = true;
    t.Font.Color = 0x0000FF;
    t.Font.Height = 40;
    t.Alignment = 1;
    t.IsLinkTarget = true;
    t.LinkTarget = QStringLiteral("T");
    t.ExternalLink = QStringLiteral("w");
    StreamWriter out;
    t.SaveToStream(out);
    // mid(23) skips the 23 bytes of the common part. Points follow, then the text, the font name,
    // the style byte (09 for Bold plus StrikeOut), colour, height 40 as 28000000, alignment, link
    // flag, target and external link.
    EXPECT_EQ(out.Data().mid(23).toHex(), QByteArray("00002041"
                                                     "0000a041"
                                                     "0000dc42"
                                                     "0000a041"
                                                     "0000dc42"
                                                     "00007042"
                                                     "00002041"
                                                     "00007042"
                                                     "04000000"
                                                     "04"
                                                     "413c423e"
                                                     "05000000"
                                                     "05"
                                                     "417269616c"
                                                     "09"
                                                     "ff000000"
                                                     "28000000"
                                                     "01000000"
                                                     "01"
                                                     "01000000"
                                                     "01"
                                                     "54"
                                                     "01000000"
                                                     "01"
                                                     "77"
                                                     "02000000"
                                                     "02"
                                                     "4158"));
}

// One expected reading per file version. tail is appended to kCommon, and the remaining fields are
// what LoadFromStream must produce.
struct TextVersionCase {
    int version;
    QByteArray tail; // after the common part
    QString text;
    QString shown;
    QString fontName;
    std::uint8_t style;
    TColor colour;
    std::int32_t height;
    std::int32_t alignment;
    bool isLinkTarget;
    QString linkTarget;
    QString externalLink;
};

// Builds the record layout used before version 60. It has a single position point instead of a
// frame, the quarter turns, and a 21-byte font name. From version 50 on, a right-alignment flag
// follows; version 40 has none and reads as alignment 0.
QByteArray OldText(int version, TPointF position, std::int32_t quarterTurns, bool right) {
    StreamWriter w;
    w.WritePoint(position);
    Counted(w, "Abc");
    w.WriteInt32(quarterTurns);
    Short20(w, "Courier New");
    w.WriteByte(3);
    w.WriteInt32(0x0000FF);
    w.WriteInt32(50);
    if (version >= 50) {
        w.WriteBool(right);
    }
    return w.TakeData();
}

// Builds the layout used from version 60 on. Alignment is a byte before 70 and an int32 from 70.
// The external link only exists from 70. A shown text is written only from 62, and only when one
// is given.
QByteArray Text60(int version, const QByteArray& text, const QByteArray& shown) {
    StreamWriter w;
    Frame(w, kUpright);
    Counted(w, text);
    Counted(w, "Times New Roman");
    w.WriteByte(2);
    w.WriteInt32(-2147483640); // a system colour: black
    // The expected height in every case is 1, not 0.
    w.WriteInt32(0);           // height 0 reads as 1
    if (version >= 70) {
        w.WriteInt32(1);
    } else {
        // Expected to read as alignment 2, the same value the old right flag gives.
        w.WriteByte(7); // any non-zero byte: right-aligned
    }
    w.WriteBool(true);
    Counted(w, "Target");
    if (version >= 70) {
        Counted(w, "http://korvo.example");
    }
    // For version 63 with "Plain" nothing is written, and the reader must fall back to the text
    // itself as the shown text.
    if (version >= 62 && !shown.isEmpty()) {
        Counted(w, shown);
    }
    return w.TakeData();
}

TEST(TextRecord, EveryVersionBranchReadsToTheExpectedFields) {
    const TextVersionCase cases[] = {
        {40,
         OldText(40, {10.4f, 20.6f}, 1, true),
         "Abc",
         "Abc",
         "Courier New",
         3,
         0x0000FF,
         50,
         0,
         false,
         {},
         {}},
        {50,
         OldText(50, {10.4f, 20.6f}, 0, true),
         "Abc",
         "Abc",
         "Courier New",
         3,
         0x0000FF,
         50,
         2,
         false,
         {},
         {}},
        {60,
         Text60(60, "<PAGENO>", "7"),
         "<PAGENO>",
         "<PAGENO>",
         "Times New Roman",
         2,
         0,
         1,
         2,
         true,
         "Target",
         {}},
        {62, Text60(62, "<PAGENO>", "7"), "<PAGENO>", "7", "Times New Roman", 2, 0, 1, 2, true, "Target", {}},
        {63, Text60(63, "Plain", {}), "Plain", "Plain", "Times New Roman", 2, 0, 1, 2, true, "Target", {}},
        {70, Text60(70, "<PAGENO>", "7"), "<PAGENO>", "7", "Times New Roman", 2, 0, 1, 1, true, "Target",
         "http://korvo.example"},
    };
    for (const TextVersionCase& c : cases) {
        // The reader branches on the global State().FileVersion rather than on a parameter, so
        // each case sets it for its own iteration.
        ScopedValue version(State().FileVersion, c.version);
        const QByteArray bytes = kCommon + c.tail;
        TElemText t;
        // The old layouts carry no link target. Starting from "stale" shows the reader clears the
        // field instead of leaving the previous value.
        t.LinkTarget = QStringLiteral("stale");
        StreamReader in(bytes);
        t.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(t.Text, c.text) << c.version;
        EXPECT_EQ(t.ShownText, c.shown) << c.version;
        EXPECT_EQ(t.Font.Name, c.fontName) << c.version;
        EXPECT_EQ(t.Font.StyleBits(), c.style) << c.version;
        EXPECT_EQ(t.Font.Color, c.colour) << c.version;
        EXPECT_EQ(t.Font.Height, c.height) << c.version;
        EXPECT_EQ(t.Alignment, c.alignment) << c.version;
        EXPECT_EQ(t.IsLinkTarget, c.isLinkTarget) << c.version;
        EXPECT_EQ(t.LinkTarget, c.linkTarget) << c.version;
        EXPECT_EQ(t.ExternalLink, c.externalLink) << c.version;
        // Every load, whatever the version, must leave the layout marked for recomputation.
        EXPECT_TRUE(t.LayoutDirty) << c.version;
    }
}

TEST(TextRecord, OldPositionsTurnByQuarterTurnsCounterClockwise) {
    ScopedValue version(State().FileVersion, 50);
    auto read = [](std::int32_t q, bool right) {
        TElemText t;
        const QByteArray bytes = kCommon + OldText(50, {10.4f, 20.6f}, q, right);
        StreamReader in(bytes);
        t.LoadFromStream(in);
        return t.Frame;
    };
    // With no turn, w is the measured text width and h the font height. Both are reused below to
    // predict the turned corners.
    const TTextFrame upright = read(0, false);
    const float w = upright[fcTR].X - upright[fcTL].X;
    const float h = upright[fcBL].Y - upright[fcTL].Y;
    // The stored position 10.4, 20.6 becomes 10, 21.
    EXPECT_EQ(upright[fcTL], (TPointF{10, 21})); // rounded to whole units
    EXPECT_GT(w, 1);
    EXPECT_NEAR(h, 50, 1e-4);
    // One quarter turn counter-clockwise on screen: the baseline runs upwards.
    const TTextFrame up = read(1, false);
    // After one turn the top-left stays at the position. The top-right lies w units above it (y
    // decreases), and the bottom-left lies h units to the right.
    EXPECT_TRUE(Near(up[fcTL], {10, 21}));
    EXPECT_TRUE(Near(up[fcTR], {10, 21 - w}));
    EXPECT_TRUE(Near(up[fcBL], {10 + h, 21}));
    // Turns count modulo 4, negative ones too.
    for (const auto& [a, b] : {std::pair{-3, 1}, std::pair{5, 1}, std::pair{-1, 3}, std::pair{4, 0},
                               std::pair{-2147483647 - 1, 0}, std::pair{2147483647, 3}}) {
        EXPECT_EQ(read(a, false), read(b, false)) << a;
    }
    // A right-aligned text ends at its position, whichever way it is turned.
    for (int q = 0; q < 4; ++q) {
        EXPECT_TRUE(Near(read(q, true)[fcTR], {10, 21})) << q;
    }
}

TEST(TextRecord, BeforeVersion63TheFrameIsFittedToTheText) {
    // Version 63 is included as the boundary at which the stored frame is kept unchanged.
    for (const int v : {60, 62, 63}) {
        ScopedValue version(State().FileVersion, v);
        const QByteArray bytes = kCommon + Text60(v, "Plain", {});
        TElemText t;
        StreamReader in(bytes);
        t.LoadFromStream(in);
        if (v < 63) {
            // Right-aligned: TR and BR stay, the width is the measured one.
            EXPECT_EQ(t.Frame[fcTR], kUpright[fcTR]) << v;
            EXPECT_EQ(t.Frame[fcBR], kUpright[fcBR]) << v;
            EXPECT_NEAR(t.Frame[fcTR].X - t.Frame[fcTL].X, t.MeasureText().Width, 1e-3) << v;
        } else {
            EXPECT_EQ(t.Frame, kUpright) << v;
        }
    }
}

// Saves a text and returns the record size. It reads the record back into a text with the same
// designator flag, and AtEnd checks that reading consumed exactly what was written.
TEST(TextRecord, ShownTextIsStoredForPlaceholdersAndDesignators) {
    auto size = [](const QString& text, bool designator) {
        TElemText t;
        t.IsDesignator = designator;
        t.SetText(text);
        StreamWriter out;
        t.SaveToStream(out);
        // Read back into a text of the same role.
        TElemText back;
        back.IsDesignator = designator;
        StreamReader in(out.Data());
        back.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd()) << text.toStdString();
        return out.Size();
    };
    // ">" before "<" forms no placeholder, so no shown text is written. This size is the baseline.
    const std::size_t plain = size(QStringLiteral("ab>c<d"), false);
    // A "<c>" pair adds one counted field: 4 length bytes, 1 length byte and 6 characters.
    EXPECT_EQ(size(QStringLiteral("ab<c>d"), false), plain + 4 + 1 + 6);
    // A designator adds the same field even though its text has no placeholder.
    EXPECT_EQ(size(QStringLiteral("R12xyz"), true), plain + 4 + 1 + 6);
}

TEST(TextRecord, WriteReadWriteIsByteIdentical) {
    std::vector<std::unique_ptr<TElemText>> texts;
    // Each text sits behind a unique_ptr, so the reference add returns stays valid when the vector
    // grows.
    auto add = [&texts]() -> TElemText& { return *texts.emplace_back(std::make_unique<TElemText>()); };
    add();
    {
        TElemText& t = add();
        t.SetText(QStringLiteral("<PAGENO> of <PAGECOUNT> – Grüße"));
        t.ShownText = QStringLiteral("3 of 9 – Grüße");
        t.Font = TTextFont{};
        t.Font.Name = QStringLiteral("Courier New");
        t.Font.Italic = true;
        t.Font.Underline = true;
        t.Font.Height = -30;
        t.Alignment = 2;
        t.IsLinkTarget = true;
        t.LinkTarget = QStringLiteral("Sheet 2");
        t.ExternalLink = QStringLiteral("file:///home/korvo/plan.pdf");
        // Rotating and shearing leave a frame that is no longer axis-aligned. The corners must
        // then survive the float round trip exactly.
        t.RotateAt({5, 5}, 0.7);
        t.ShearAt({0, 0}, 0.25, 0);
    }
    {
        TElemText& t = add();
        t.IsDesignator = true;
        t.SetText(QString(255, u'R'));
        t.Alignment = 77; // unknown values are kept
        t.MirrorHorizontal({3, 3});
    }
    for (const auto& original : texts) {
        StreamWriter first;
        original->SaveToStream(first);
        TElemText copy;
        // The copy takes the original's designator flag, because whether a shown text follows
        // depends on that role.
        copy.IsDesignator = original->IsDesignator;
        StreamReader in(first.Data());
        copy.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(copy.Frame, original->Frame);
        EXPECT_EQ(copy.ShownText, original->ShownText);
        StreamWriter second;
        copy.SaveToStream(second);
        // Comparing hex strings makes a failure print readable bytes. Equality proves a second
        // save reproduces the first exactly.
        EXPECT_EQ(first.Data().toHex(), second.Data().toHex());
    }
}

TEST(TextRecord, DamageStopsWithTheTextAsItWas) {
    TElemText source;
    source.SetText(QStringLiteral("Complete"));
    source.LinkTarget = QStringLiteral("L");
    StreamWriter out;
    source.SaveToStream(out);
    const QByteArray good = out.Data();
    // Cut anywhere after the common part: an error, and the text part unchanged.
    for (qsizetype cut = 23; cut < good.size(); cut += 3) {
        TElemText t;
        t.SetText(QStringLiteral("Before"));
        const TTextFrame frame = t.Frame;
        const QByteArray part = good.left(cut);
        StreamReader in(part);
        EXPECT_THROW(t.LoadFromStream(in), EStreamError) << cut;
        // A failed load must not apply any partly read field. Text, frame and the still-empty link
        // target keep their earlier values.
        EXPECT_EQ(t.Text, QStringLiteral("Before")) << cut;
        EXPECT_EQ(t.Frame, frame) << cut;
        EXPECT_TRUE(t.LinkTarget.isEmpty()) << cut;
    }
    // A text length byte that disagrees with its length field.
    QByteArray mismatch = good;
    // The offset is 23 common bytes, plus 32 bytes for four points of two floats, plus the 4-byte
    // length field, which lands on the text's length byte. It is set to 3 while the field still
    // says 8 for "Complete".
    mismatch[23 + 32 + 4] = 3;
    TElemText t;
    StreamReader in(mismatch);
    EXPECT_THROW(t.LoadFromStream(in), EStreamError);
}

// --- Text block records ---------------------------------------------------------------------------------

TEST(TextBlockRecord, BothVersionBranchesReadToTheExpectedFields) {
    // Before 60 the block stores a rectangle, quarter turns and a 21-byte font name. From 60 on it
    // stores a frame and a counted name. The rest of the record is shared.
    auto tail = [](int version, std::int32_t q) {
        StreamWriter w;
        if (version < 60) {
            // The corners are given reversed and fractional. After reading, 110.4 becomes 110,
            // 60.6 becomes 61 and 10.2 becomes 10, which gives r.
            w.WriteRectF({110.4f, 60.6f, 10.2f, 20}); // normalised and rounded when read
            w.WriteInt32(q);
        } else {
            Frame(w, kUpright);
        }
        w.WriteByte(baCentre);
        if (version < 60) {
            Short20(w, "Arial");
        } else {
            Counted(w, "Arial");
        }
        // Style byte 1 is expected to read as Bold.
        w.WriteByte(1);
        w.WriteInt32(0x00FF00);
        w.WriteInt32(30);
        w.WriteInt32(3);
        Counted(w, "first");
        Counted(w, "");
        Counted(w, "third line");
        return w.TakeData();
    };
    const TTextFrame r = {TPointF{10, 20}, TPointF{110, 20}, TPointF{110, 61}, TPointF{10, 61}};
    struct Case {
        int version;
        std::int32_t q;
        TTextFrame frame;
    };
    const Case cases[] = {
        {40, 0, r},
        // Each quarter turn: TL takes the old BL, BL the old BR, BR the old TR, TR the old TL.
        {50, 1, {r[fcBL], r[fcTL], r[fcTR], r[fcBR]}},
        {50, -3, {r[fcBL], r[fcTL], r[fcTR], r[fcBR]}},
        {50, 6, {r[fcBR], r[fcBL], r[fcTL], r[fcTR]}},
        {60, 0, kUpright},
        {70, 0, kUpright},
    };
    for (const Case& c : cases) {
        ScopedValue version(State().FileVersion, c.version);
        const QByteArray bytes = kCommon + tail(c.version, c.q);
        TElemTextBlock b;
        StreamReader in(bytes);
        b.LoadFromStream(in);
        EXPECT_TRUE(in.AtEnd()) << c.version;
        EXPECT_EQ(b.Frame, c.frame) << c.version << " " << c.q;
        EXPECT_EQ(b.BlockAlignment, baCentre);
        EXPECT_EQ(b.Font.Name, QStringLiteral("Arial"));
        EXPECT_TRUE(b.Font.Bold);
        EXPECT_EQ(b.Font.Color, 0x00FF00);
        EXPECT_EQ(b.Font.Height, 30);
        EXPECT_EQ(b.Lines, (QStringList{"first", "", "third line"}));
        // Each stored line also gets its own text element, marked as a block line and showing that
        // line.
        ASSERT_EQ(b.LineTexts.size(), 3u);
        EXPECT_TRUE(b.LineTexts[2]->IsBlockLine);
        EXPECT_EQ(b.LineTexts[2]->ShownText, QStringLiteral("third line"));
    }
}

TEST(TextBlockRecord, WriteReadWriteIsByteIdenticalAndLongLinesAreCut) {
    TElemTextBlock b;
    b.SetFrameRect({0, 0, 300, 200});
    b.Lines = {QStringLiteral("one"), QString(300, u'x'), QString(), QStringLiteral("Grüße €")};
    b.Font.Italic = true;
    b.Font.Height = 25;
    b.BlockAlignment = baRight;
    b.RotateAt({10, 10}, -0.4);
    StreamWriter first;
    b.SaveToStream(first);
    TElemTextBlock copy;
    StreamReader in(first.Data());
    copy.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.Lines[1].size(), 250);
    EXPECT_EQ(copy.Frame, b.Frame);
    StreamWriter second;
    copy.SaveToStream(second);
    EXPECT_EQ(first.Data().toHex(), second.Data().toHex());
    // The block's own lines are cut where they enter.
    b.SetLines({QString(300, u'y'), QStringLiteral("Ω")});
    EXPECT_EQ(b.Lines, (QStringList{QString(250, u'y'), QStringLiteral("?")}));
}

TEST(TextBlockRecord, LineCountsAreBounded) {
    // Builds a block record in the layout from version 60 on, with the given line count followed
    // by whatever line bytes are supplied.
    auto block = [](std::int32_t count, const QByteArray& lines) {
        StreamWriter w;
        Frame(w, kUpright);
        w.WriteByte(0);
        Counted(w, "Arial");
        w.WriteByte(0);
        w.WriteInt32(0);
        w.WriteInt32(40);
        w.WriteInt32(count);
        w.WriteBytes(lines);
        return kCommon + w.TakeData();
    };
    // A zero length field and a zero length byte: one empty counted string.
    const QByteArray emptyLine = QByteArray::fromHex("0000000000");
    {
        // A negative count is an empty block.
        TElemTextBlock b;
        // A negative count is read as no lines, without an error.
        const QByteArray bytes = block(-5, {});
        StreamReader in(bytes);
        b.LoadFromStream(in);
        EXPECT_TRUE(b.Lines.isEmpty());
        EXPECT_TRUE(b.LineTexts.empty());
    }
    // The data holds fewer lines than the count in the first two cases. The third supplies all
    // kMaxBlockLines + 1 lines, so only the bound itself can reject it.
    for (const auto& [count, lines] :
         {std::pair{std::int32_t{2147483647}, emptyLine}, std::pair{std::int32_t{3}, emptyLine.repeated(2)},
          std::pair{std::int32_t(kMaxBlockLines + 1), emptyLine.repeated(kMaxBlockLines + 1)}}) {
        TElemTextBlock b;
        const QStringList before = b.Lines;
        const QByteArray bytes = block(count, lines);
        StreamReader in(bytes);
        EXPECT_THROW(b.LoadFromStream(in), EStreamError) << count;
        // A rejected block keeps the lines it had before the load.
        EXPECT_EQ(b.Lines, before);
    }
}

TEST(TextKinds, FactoryMakesThem) {
    const TElementPtr text = CreateElement(tcText);
    // With 0x80 set on the code, the factory still makes a text block, and the element's TypeCode
    // holds the code without that bit.
    const TElementPtr block = CreateElement(0x80 | tcTextBlock);
    ASSERT_TRUE(text && block);
    EXPECT_NE(dynamic_cast<TElemText*>(text.get()), nullptr);
    EXPECT_NE(dynamic_cast<TElemTextBlock*>(block.get()), nullptr);
    EXPECT_EQ(block->TypeCode, tcTextBlock);
}

} // namespace
} // namespace korvo
