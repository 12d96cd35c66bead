// TElement: defaults, recolouring and defaults from the settings, the common record, the factory,
// contact collection, links to the page, and the guard for process-wide state.
#include "objects/callbackhost.h"
#include "objects/element.h"

#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace korvo {
namespace {

using test::FakeElement;
using test::MakeFakeGroup;

// QByteArray::fromHex skips characters that are not hex digits, so the spaces that split the
// fields in the hex strings below leave a plain byte sequence.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// --- Defaults ------------------------------------------------------------------------------------

TEST(ElementDefaultsTest, NewObjectHasTheBaseDefaults) {
    // A default-constructed fake shows the base defaults unchanged: no fill, a visible black line
    // two units wide, white fill colour, and no host until SetHost is called.
    const FakeElement e;
    EXPECT_EQ(e.LineWidth, 2);
    EXPECT_EQ(e.LineColor, clBlack);
    EXPECT_EQ(e.FillColor, clWhite);
    EXPECT_TRUE(e.NoFill);
    EXPECT_FALSE(e.NoLine);
    EXPECT_TRUE(e.Visible);
    EXPECT_EQ(e.LineStyle, 0);
    EXPECT_EQ(e.FillStyle, 0);
    EXPECT_FALSE(e.Placeholder);
    EXPECT_FALSE(e.Marked);
    EXPECT_FALSE(e.Selected);
    EXPECT_FALSE(e.Background);
    EXPECT_EQ(e.Host, nullptr);
}

TEST(ElementDefaultsTest, ConstructorClearsSnapAndDragSwitches) {
    // Both process-wide switches are set to true first, so the checks below can only pass if the
    // constructor itself clears them; the guards put the earlier values back when the test ends.
    ScopedValue snap(State().SymbolSnapMode, true);
    ScopedValue drag(State().OffsetDragging, true);
    const FakeElement e;
    EXPECT_FALSE(State().SymbolSnapMode);
    EXPECT_FALSE(State().OffsetDragging);
}

TEST(ElementDefaultsTest, ApplyDefaultsTakesTheShapeDefaults) {
    TShapeDefaults d;
    d.LineColor = 0x123456;
    d.FillColor = 0x654321;
    d.LineWidth = 7;
    d.FillStyle = 4;
    d.NoLine = true;
    d.NoFill = false;
    d.ShapeLineStyle = 3;
    // The settings are changed only for this test; each field differs from the base defaults, so a
    // field that ApplyDefaults failed to copy would show up.
    ScopedValue defaults(State().ShapeDefaults, d);

    FakeElement e;
    // LineStyle is set to 5 before the call while ShapeLineStyle is 3, so the check below tells
    // whether ApplyDefaults writes LineStyle at all.
    e.LineStyle = 5;
    e.ApplyDefaults();
    EXPECT_EQ(e.LineColor, 0x123456);
    EXPECT_EQ(e.FillColor, 0x654321);
    EXPECT_EQ(e.LineWidth, 7);
    EXPECT_EQ(e.FillStyle, 4);
    EXPECT_TRUE(e.NoLine);
    EXPECT_FALSE(e.NoFill);
    EXPECT_EQ(e.LineStyle, 5); // the line style of the base is not a shape default
}

TEST(ElementDefaultsTest, SetColorKeepsWhite) {
    constexpr TColor green = 0x00FF00;
    struct Case {
        TColor line, fill;
        TColor colour;
        TColor lineAfter, fillAfter;
    };
    // SetColor gives the new colour to the line and to the fill, except where that colour equals
    // clWhite exactly. For example, line clWhite with fill clBlack recoloured to clRed gives line
    // clWhite and fill clRed.
    const Case cases[] = {
        {clWhite, clBlack, clRed, clWhite, clRed},     {clBlack, clWhite, clRed, clRed, clWhite},
        {clWhite, clWhite, clRed, clWhite, clWhite},   {green, 0x0000FE, clRed, clRed, clRed},
        {clBlack, clBlack, clWhite, clWhite, clWhite}, // recolouring to white is allowed
        {0xFFFFFE, 0x1FFFFFF, clRed, clRed, clRed},    // only exactly $FFFFFF is white
    };
    for (const Case& c : cases) {
        // A fresh element for each case, so that colours left by one case cannot affect the next.
        FakeElement e;
        e.LineColor = c.line;
        e.FillColor = c.fill;
        e.SetColor(c.colour);
        // On failure the two input colours are printed in hex, which identifies the case.
        EXPECT_EQ(e.LineColor, c.lineAfter) << std::hex << c.line << " / " << c.fill;
        EXPECT_EQ(e.FillColor, c.fillAfter) << std::hex << c.line << " / " << c.fill;
    }
}

// --- Common record -------------------------------------------------------------------------------

// NoLine, NoFill, LineWidth 25, LineColor $112233, LineStyle 3, padding, FillColor $FF8000,
// FillStyle 6, padding, Background.
const char* const kGoldenHex = "01 00 19000000 33221100 03 000000 0080ff00 06 000000 01";

// Every stored field is set away from its default, and each runtime flag is set away from its
// default too. The golden bytes can then show both that the stored fields are written and that the
// runtime flags are not.
std::unique_ptr<FakeElement> GoldenElement() {
    auto golden = std::make_unique<FakeElement>();
    FakeElement& e = *golden;
    e.NoLine = true;
    e.NoFill = false;
    e.LineWidth = 25;
    e.LineColor = 0x112233;
    e.LineStyle = 3;
    e.FillColor = 0xFF8000;
    e.FillStyle = 6;
    e.Background = true;
    // Runtime state that is not stored.
    e.Selected = true;
    e.Marked = true;
    e.Placeholder = true;
    e.Visible = false;
    return golden;
}

// Only the common record is written, through a fresh writer, so the returned bytes are exactly
// that record and nothing else.
QByteArray CommonRecordOf(const FakeElement& e) {
    StreamWriter w;
    e.SaveCommonRecord(w);
    return w.TakeData();
}

// Checks just the eight fields the record stores; the runtime flags are not expected to survive a
// round trip.
void ExpectGoldenAttributes(const FakeElement& e) {
    EXPECT_TRUE(e.NoLine);
    EXPECT_FALSE(e.NoFill);
    EXPECT_EQ(e.LineWidth, 25);
    EXPECT_EQ(e.LineColor, 0x112233);
    EXPECT_EQ(e.LineStyle, 3);
    EXPECT_EQ(e.FillColor, 0xFF8000);
    EXPECT_EQ(e.FillStyle, 6);
    EXPECT_TRUE(e.Background);
}

TEST(CommonRecordTest, GoldenBytes) {
    const QByteArray bytes = CommonRecordOf(*GoldenElement());
    // The length is checked first and aborts the test, so the hex comparison never runs on a
    // record of the wrong size. Integers are little-endian: LineWidth 25 is 0x19, written 19 00 00
    // 00, and LineColor 0x112233 is written 33 22 11 00.
    ASSERT_EQ(static_cast<std::size_t>(bytes.size()), kCommonRecordSize);
    EXPECT_EQ(bytes.toHex(' '), Hex(kGoldenHex).toHex(' '));
    // A default element writes NoLine 0, NoFill 1, width 2, a black line, style 0, a white fill
    // (ff ff ff 00), style 0 and Background 0.
    EXPECT_EQ(CommonRecordOf(FakeElement()).toHex(' '),
              Hex("00 01 02000000 00000000 00 000000 ffffff00 00 000000 00").toHex(' '));

    // A width of -1 comes out as its 32-bit two's complement, ff ff ff ff. The styles 0xFF and
    // 0x80 each show up as a single unchanged byte.
    FakeElement negativeWidth;
    negativeWidth.LineWidth = -1;
    negativeWidth.LineStyle = 0xFF;
    negativeWidth.FillStyle = 0x80;
    EXPECT_EQ(CommonRecordOf(negativeWidth).toHex(' '),
              Hex("00 01 ffffffff 00000000 ff 000000 ffffff00 80 000000 00").toHex(' '));
}

TEST(CommonRecordTest, ReadsWhatWasWrittenAndIgnoresPadding) {
    QByteArray damaged = Hex(kGoldenHex);
    // The record is laid out as NoLine at 0, NoFill at 1, width at 2 to 5, line colour at 6 to 9,
    // LineStyle at 10, padding at 11 to 13, fill colour at 14 to 17, FillStyle at 18, padding at
    // 19 to 21 and Background at 22. Only the padding bytes are overwritten here.
    for (const int i : {11, 12, 13, 19, 20, 21}) {
        damaged[i] = static_cast<char>(0xA5);
    }
    for (const QByteArray& bytes : {Hex(kGoldenHex), damaged}) {
        FakeElement e;
        StreamReader r(bytes);
        e.LoadCommonRecord(r);
        // The reader must stop exactly at the end of the record, which means the padding is
        // consumed even though it is not used.
        EXPECT_EQ(r.Position(), kCommonRecordSize);
        ExpectGoldenAttributes(e);
        EXPECT_EQ(CommonRecordOf(e), Hex(kGoldenHex)); // the padding is written as zero again
    }
}

TEST(CommonRecordTest, ReadRepairsNegativeColoursOnly) {
    struct Case {
        const char* lineColorHex;
        const char* fillColorHex;
        TColor line, fill;
    };
    // The colour fields are read as little-endian int32 values. Negative ones become 0, and every
    // other value is kept as it is. For example, 0f 00 00 ff is 0xFF00000F, which is negative, so
    // it becomes 0; ff 00 00 00 is 0x0000FF and stays.
    const Case cases[] = {
        {"00000000", "0f0000ff", 0, 0},                // FillColor -16777201, a system colour
        {"ffffffff", "ffffff00", 0, clWhite},          // LineColor -1
        {"00000080", "00000080", 0, 0},                // the smallest int32
        {"ffffff7f", "ffffff00", 0x7FFFFFFF, clWhite}, // positive values are kept as they are
        {"ff000000", "00000001", 0x0000FF, 0x01000000},
    };
    for (const Case& c : cases) {
        // This is the default record with only the two colour fields replaced; the size check
        // below guards that layout.
        const QByteArray bytes = Hex("00 01 02000000") + Hex(c.lineColorHex) + Hex("00 000000") +
                                 Hex(c.fillColorHex) + Hex("00 000000 00");
        ASSERT_EQ(static_cast<std::size_t>(bytes.size()), kCommonRecordSize);
        FakeElement e;
        StreamReader r(bytes);
        e.LoadCommonRecord(r);
        EXPECT_EQ(e.LineColor, c.line) << c.lineColorHex;
        EXPECT_EQ(e.FillColor, c.fill) << c.fillColorHex;
    }
}

TEST(CommonRecordTest, FlagBytesOtherThanOneReadAsTrue) {
    // The flag bytes 02, ff and 80 must each read as true. NoFill is set to false before loading,
    // so the ff byte really has to set it.
    const QByteArray bytes = Hex("02 ff 02000000 00000000 00 000000 00000000 00 000000 80");
    FakeElement e;
    e.NoFill = false;
    StreamReader r(bytes);
    e.LoadCommonRecord(r);
    EXPECT_TRUE(e.NoLine);
    EXPECT_TRUE(e.NoFill);
    EXPECT_TRUE(e.Background);
    // Any true flag is written back as the byte 1, whatever byte it was read from.
    EXPECT_EQ(CommonRecordOf(e).at(0), 1);
}

TEST(CommonRecordTest, BackgroundIsAppliedThroughSetBackground) {
    auto group = MakeFakeGroup();
    group->children.push_back(std::make_unique<FakeElement>(tcRect));
    auto inner = MakeFakeGroup();
    inner->children.push_back(std::make_unique<FakeElement>(tcText));
    group->children.push_back(std::move(inner));
    // Index 1 holds the inner group, which was moved into the list; the raw pointer stays valid
    // because the list owns the object.
    auto* nested = static_cast<FakeElement*>(group->children[1].get());

    // kGoldenHex has Background set, and loading it must carry the flag down through both group
    // levels to the leaves.
    QByteArray bytes = Hex(kGoldenHex);
    {
        StreamReader r(bytes);
        group->LoadCommonRecord(r);
    }
    EXPECT_TRUE(group->Background);
    EXPECT_TRUE(group->children[0]->Background);
    EXPECT_TRUE(nested->Background);
    EXPECT_TRUE(nested->children[0]->Background);

    // Byte 22 is the Background flag. Clearing it and loading again must turn the flag off in the
    // nested children too, not only in the group.
    bytes[22] = 0;
    StreamReader r(bytes);
    group->LoadCommonRecord(r);
    EXPECT_FALSE(group->children[0]->Background);
    EXPECT_FALSE(nested->children[0]->Background);
}

TEST(CommonRecordTest, TruncatedRecordThrowsAndChangesNothing) {
    const QByteArray golden = Hex(kGoldenHex);
    // Every prefix from 0 to 22 bytes is tried. Each one must throw EStreamError and leave every
    // field unchanged, including Background on the child.
    for (qsizetype length = 0; length < golden.size(); ++length) {
        auto group = MakeFakeGroup();
        group->children.push_back(std::make_unique<FakeElement>());
        // These values differ from the golden record, so a field written before the read failed
        // would break one of the checks below.
        group->LineColor = 0x0A0B0C;
        group->FillColor = 0x0C0B0A;
        group->LineWidth = 77;
        group->LineStyle = 1;
        group->FillStyle = 2;
        group->NoLine = false;
        group->NoFill = true;
        const QByteArray cut = golden.left(length);
        StreamReader r(cut);
        try {
            group->LoadCommonRecord(r);
            ADD_FAILURE() << "a record of " << length << " bytes was accepted";
        } catch (const EStreamError& e) {
            // The offset the error reports may not lie past the end of the truncated data.
            EXPECT_LE(e.Offset(), static_cast<std::size_t>(length));
        }
        EXPECT_EQ(group->LineColor, 0x0A0B0C) << length;
        EXPECT_EQ(group->FillColor, 0x0C0B0A) << length;
        EXPECT_EQ(group->LineWidth, 77) << length;
        EXPECT_EQ(group->LineStyle, 1) << length;
        EXPECT_EQ(group->FillStyle, 2) << length;
        EXPECT_FALSE(group->NoLine) << length;
        EXPECT_TRUE(group->NoFill) << length;
        EXPECT_FALSE(group->Background) << length;
        EXPECT_FALSE(group->children[0]->Background) << length;
    }
}

TEST(CommonRecordTest, WholeRecordRoundTripsByteForByte) {
    // SaveToStream writes the common record and then 16 more bytes that come from this fake
    // polygon.
    FakeElement source(tcPolygon, {1.5f, -2.25f}, {300, 400});
    source.LineColor = 0x00C0FFEE;
    source.FillStyle = 7;
    StreamWriter first;
    source.SaveToStream(first);
    EXPECT_EQ(static_cast<std::size_t>(first.Size()), kCommonRecordSize + 16);

    FakeElement copy(tcPolygon);
    StreamReader r(first.Data());
    copy.LoadFromStream(r);
    // The load must consume the whole stream, and saving the copy must give back identical bytes.
    EXPECT_TRUE(r.AtEnd());
    StreamWriter second;
    copy.SaveToStream(second);
    EXPECT_EQ(second.Data(), first.Data());
}

// --- Factory -------------------------------------------------------------------------------------

TEST(CreateElementTest, EveryCodeByte) {
    // All 256 byte values are tried. The low seven bits choose the kind; 13, and any value above
    // tcDimension, must give no object.
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const std::uint8_t low = byte & 0x7F;
        const TElementPtr e = CreateElement(byte);
        if (low == 13 || low > tcDimension) {
            EXPECT_EQ(e.get(), nullptr) << "code " << code << " is not a kind";
            continue;
        }
        // Kinds join the factory one by one; a code that gives an object gives the right one.
        const TElementPtr twin = CreateElement(byte ^ 0x80);
        EXPECT_EQ(e == nullptr, twin == nullptr) << "bit 7 changed the answer for code " << code;
        if (e == nullptr || twin == nullptr) {
            continue;
        }
        const TElement& a = *e;
        const TElement& b = *twin;
        // TypeCode keeps only the low seven bits, so code 0x85 gives TypeCode 5.
        EXPECT_EQ(a.TypeCode, low) << "code " << code;
        EXPECT_EQ(typeid(a), typeid(b)) << "code " << code << " and its twin differ in kind";
        EXPECT_TRUE(a.Visible) << "code " << code;
        EXPECT_FALSE(a.Selected) << "code " << code;
    }
}

// --- Contacts ------------------------------------------------------------------------------------

TEST(CollectContactsTest, DepthFirstIntoGroupsNotIntoComponents) {
    // The tree is built so that the expected order c1 to c6 is a depth-first walk in list order.
    // That walk goes into groups but skips everything under a component.
    TElementList list;
    auto add = [](TElementList& to, std::unique_ptr<FakeElement> e) {
        FakeElement* raw = e.get();
        to.push_back(std::move(e));
        return raw;
    };
    FakeElement* c1 = add(list, std::make_unique<FakeElement>(tcContact));
    FakeElement* g1 = add(list, MakeFakeGroup());
    add(g1->children, std::make_unique<FakeElement>(tcText));
    FakeElement* c2 = add(g1->children, std::make_unique<FakeElement>(tcContact));
    FakeElement* g2 = add(g1->children, MakeFakeGroup());
    FakeElement* c3 = add(g2->children, std::make_unique<FakeElement>(tcContact));
    // An empty group adds nothing and must not break the walk.
    add(g1->children, MakeFakeGroup()); // an empty group
    FakeElement* c4 = add(g1->children, std::make_unique<FakeElement>(tcContact));

    // A component nests its symbol, but its contacts are not collected, not even inside a group.
    auto component = std::make_unique<FakeElement>(tcComponent);
    // nestsChildren lets the fake offer its children to the walk; the contacts below it must still
    // be left out, because this is a component.
    component->nestsChildren = true;
    FakeElement* k = add(list, std::move(component));
    add(k->children, std::make_unique<FakeElement>(tcContact));
    FakeElement* symbolGroup = add(k->children, MakeFakeGroup());
    add(symbolGroup->children, std::make_unique<FakeElement>(tcContact));

    // A group inside a component inside a group is still behind the component.
    FakeElement* g3 = add(list, MakeFakeGroup());
    auto innerComponent = std::make_unique<FakeElement>(tcComponent);
    innerComponent->nestsChildren = true;
    // This component sits inside a group, yet its contact must still be skipped, while c5 next to
    // it in the same group is collected.
    FakeElement* k2 = add(g3->children, std::move(innerComponent));
    add(k2->children, std::make_unique<FakeElement>(tcContact));
    FakeElement* c5 = add(g3->children, std::make_unique<FakeElement>(tcContact));

    FakeElement* c6 = add(list, std::make_unique<FakeElement>(tcContact));

    const std::vector<TElement*> expected = {c1, c2, c3, c4, c5, c6};
    EXPECT_EQ(CollectContacts(list), expected);
    // An empty list gives an empty result.
    EXPECT_TRUE(CollectContacts(TElementList{}).empty());
}

TEST(ForEachObjectTest, VisitsInListOrderEachNestingObjectBeforeWhatTheRuleEnters) {
    TElementList list;
    auto add = [](TElementList& to, std::unique_ptr<FakeElement> e) {
        FakeElement* raw = e.get();
        to.push_back(std::move(e));
        return raw;
    };
    FakeElement* g = add(list, MakeFakeGroup());
    FakeElement* inGroup = add(g->children, std::make_unique<FakeElement>(tcText));
    auto component = std::make_unique<FakeElement>(tcComponent);
    component->nestsChildren = true;
    FakeElement* k = add(g->children, std::move(component));
    FakeElement* inSymbol = add(k->children, std::make_unique<FakeElement>(tcPolyline));
    FakeElement* last = add(list, std::make_unique<FakeElement>(tcRect));
    // A rectangle that nests (no kind the walk knows to enter) is one object under either rule.
    last->nestsChildren = true;
    add(last->children, std::make_unique<FakeElement>(tcText));

    const auto walk = [&list](Descent descent) {
        std::vector<TElement*> seen;
        ForEachObject(list, descent, [&seen](TElement& e) { seen.push_back(&e); });
        return seen;
    };
    // With Descent::Groups the walk enters the group but not the component, so inSymbol is left
    // out. Each object that holds others is visited before its children.
    EXPECT_EQ(walk(Descent::Groups), (std::vector<TElement*>{g, inGroup, k, last}));
    EXPECT_EQ(walk(Descent::GroupsAndComponents), (std::vector<TElement*>{g, inGroup, k, inSymbol, last}));
}

// --- Links to the page ---------------------------------------------------------------------------

TEST(ElementLinksTest, InvalidatePreparesTheCanvasAndInvalidatesTheScreenRect) {
    QImage image(64, 64, QImage::Format_RGB32);
    Canvas canvas(image);
    // With scale 2 and origin (5, 5), the logical point (x, y) maps to the device point (2x + 5,
    // 2y + 5).
    canvas.SetLogicalMapping(2, 2, {5, 5});

    FakeElement e(tcRect, {0, 0}, {10, 10});
    // Without a host, Invalidate must return without reaching any callback.
    e.Invalidate(); // without links: nothing happens

    std::vector<std::string> calls;
    TRect invalidated;
    TCallbackHost host;
    // The calls are recorded in order, along with whether a sender was passed, so the check below
    // fixes both the order and the null sender.
    host.OnPrepareCanvas = [&](TElement* sender) {
        calls.push_back(sender == nullptr ? "prepare" : "prepare with a sender");
    };
    host.OnGetCanvas = [&] { return &canvas; };
    host.OnInvalidateRect = [&](const TRect& r) {
        calls.push_back("invalidate");
        invalidated = r;
    };
    e.SetHost(&host);
    e.Invalidate();
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "invalidate"}));
    // The rectangle passed on must be the element's screen rectangle on the canvas the host
    // returned.
    EXPECT_EQ(invalidated, e.GetScreenRect(canvas));
}

TEST(ElementLinksTest, AssignLinksReachesNestedObjects) {
    int prepared = 0;
    TCallbackHost host;
    host.OnPrepareCanvas = [&](TElement*) { ++prepared; };
    host.OnGetUnitFactor = [] { return 2.5; };
    FakeElement page;
    page.SetHost(&host);

    auto group = MakeFakeGroup();
    auto inner = MakeFakeGroup();
    inner->children.push_back(std::make_unique<FakeElement>());
    group->children.push_back(std::move(inner));
    // AssignLinksFrom must give the page's host to a leaf two group levels down, not only to the
    // direct children.
    group->AssignLinksFrom(page);

    TElement& leaf = *static_cast<FakeElement&>(*group->children[0]).children[0];
    ASSERT_EQ(leaf.Host, &host);
    // The call reaches the host callback, and the counter proves it.
    leaf.PrepareHostCanvas(nullptr);
    EXPECT_EQ(prepared, 1);
}

TEST(ElementLinksTest, AnchorRegionIsAFourPixelSquareRoundTheReferencePoint) {
    QImage image(64, 64, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.SetLogicalMapping(2, 2, {5, 5});
    FakeElement e(tcRect, {10, 20}, {30, 40});
    // (10, 20) maps to device (2 × 10 + 5, 2 × 20 + 5) = (25, 45), and the region runs 2 pixels
    // either way around it.
    const HitRegion anchor = e.GetAnchorRegion(canvas); // (10, 20) is device (25, 45)
    EXPECT_EQ(anchor.Bounds(), (TRect{23, 43, 27, 47}));
    EXPECT_TRUE(anchor.Contains({23, 43}));
    EXPECT_TRUE(anchor.Contains({26, 46}));
    // The right and bottom edges are open: x 27 is outside, while x 26 is inside. The point at y
    // 42 lies above the top edge at 43.
    EXPECT_FALSE(anchor.Contains({27, 45}));
    EXPECT_FALSE(anchor.Contains({25, 42}));
}

// --- Process-wide state guard --------------------------------------------------------------------

TEST(ScopedValueTest, RestoresOnScopeExit) {
    // The test assumes the process starts at the newest file version.
    ASSERT_EQ(State().FileVersion, kNewestFileVersion);
    {
        ScopedValue version(State().FileVersion, 40);
        EXPECT_EQ(State().FileVersion, 40);
        {
            // Guards nest and restore in reverse order, so leaving the inner scope brings back 40
            // rather than the starting value.
            ScopedValue again(State().FileVersion, 50);
            EXPECT_EQ(State().FileVersion, 50);
        }
        EXPECT_EQ(State().FileVersion, 40);
    }
    EXPECT_EQ(State().FileVersion, kNewestFileVersion);

    const ViewTransform before = State().View;
    {
        ScopedValue view(State().View, ViewTransform{4.0, 3.0, {7, 8}, true});
        // The inner guard covers one member of the value that the outer guard covers. It restores
        // first, and the outer guard then restores the whole View. The int 2 is stored as ZoomX's
        // type, so it reads back as 2.0.
        ScopedValue zoom(State().View.ZoomX, 2); // the guarded value decides the type
        EXPECT_EQ(State().View.ZoomX, 2.0);
        EXPECT_EQ(State().View.ZoomY, 3.0);
        EXPECT_TRUE(State().View.OutputMode);
    }
    EXPECT_EQ(State().View.ZoomX, before.ZoomX);
    EXPECT_EQ(State().View.ZoomY, before.ZoomY);
    EXPECT_EQ(State().View.DeviceOrigin, before.DeviceOrigin);
    EXPECT_EQ(State().View.OutputMode, before.OutputMode);
}

TEST(ScopedValueTest, RestoresWhenAnExceptionLeavesTheScope) {
    const bool bounds = State().BoundsWithLineWidth;
    const int version = State().FileVersion;
    try {
        ScopedValue withWidth(State().BoundsWithLineWidth, !bounds);
        ScopedValue reading(State().FileVersion, 60);
        // Reading a byte from an empty reader throws EStreamError. Both guards must restore their
        // values while the exception unwinds the scope.
        StreamReader r(QByteArrayView{});
        (void)r.ReadByte();
        FAIL() << "no error";
    } catch (const EStreamError&) {
    }
    EXPECT_EQ(State().BoundsWithLineWidth, bounds);
    EXPECT_EQ(State().FileVersion, version);

    const TColor selection = State().SelectionColor;
    // A guard also restores on an exception it has nothing to do with, here std::runtime_error.
    EXPECT_THROW(
        {
            ScopedValue colour(State().SelectionColor, clBlack);
            throw std::runtime_error("stop");
        },
        std::runtime_error);
    EXPECT_EQ(State().SelectionColor, selection);
}

} // namespace
} // namespace korvo
