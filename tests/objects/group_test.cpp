// Groups and contacts: records with nesting, the reading rules for children (legacy lines, empty
// ellipses, the background flag), damage, the reference point rule and operations passed through.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/contact.h"
#include "objects/group.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QImage>

namespace korvo {
namespace {

using test::Contact;
using test::Line;
using test::RecordOf;
using test::Rect;
// A nested sample: a rectangle, a polyline, a contact and a group holding a rectangle.
std::unique_ptr<TElemGroup> Sample() {
    // Children are pushed in a fixed order because the tests below index them: 0 is the rectangle,
    // 1 the polyline, 2 the contact and 3 the inner group with its single rectangle at left -5.
    auto g = std::make_unique<TElemGroup>();
    g->Children.push_back(Rect(10, 20, 60, 40));
    g->Children.push_back(Line({0, 50}, {30, 50}));
    g->Children.push_back(Contact({70, 0}, QStringLiteral("1")));
    auto inner = std::make_unique<TElemGroup>();
    inner->Children.push_back(Rect(-5, 5, 5, 15));
    g->Children.push_back(std::move(inner));
    return g;
}

TEST(GroupRecord, WriteReadWriteIsByteIdenticalAndKeepsKinds) {
    const auto g = Sample();
    const QByteArray first = RecordOf(*g);
    // A group record opens with a little-endian int32 holding the index of its last child, not the
    // count: four children give 3, and an empty group gives -1, the "ffffffff" checked below.
    EXPECT_EQ(first.left(4), QByteArray::fromHex("03000000"));
    TElemGroup copy;
    StreamReader in(first);
    copy.LoadFromStream(in);
    // AtEnd shows that reading consumed exactly the bytes that writing produced, neither stopping
    // short nor reading past the nested group.
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(copy.Children.size(), 4u);
    EXPECT_EQ(copy.Children[0]->TypeCode, tcRect);
    EXPECT_EQ(copy.Children[2]->TypeCode, tcContact);
    ASSERT_EQ(copy.Children[3]->TypeCode, tcGroup);
    EXPECT_EQ(copy.Children[3]->ChildList()->size(), 1u);
    // Writing the loaded copy again must reproduce the first record byte for byte, so kinds, order
    // and nesting all survived the read.
    EXPECT_EQ(RecordOf(copy), first);
    EXPECT_EQ(RecordOf(TElemGroup()), QByteArray::fromHex("ffffffff"));
}

// Only the second, last child is marked as background, yet after reading the group and every child
// carry the flag, because the last child's flag is spread to all.
TEST(GroupRecord, LastChildDecidesTheBackgroundOfAll) {
    TElemGroup g;
    g.Children.push_back(Rect(0, 0, 10, 10));
    auto last = Rect(20, 0, 30, 10);
    last->Background = true;
    g.Children.push_back(std::move(last));
    TElemGroup copy;
    const QByteArray bytes = RecordOf(g);
    StreamReader in(bytes);
    copy.LoadFromStream(in);
    EXPECT_TRUE(copy.Background);
    for (const auto& child : copy.Children) {
        EXPECT_TRUE(child->Background);
    }
}

TEST(GroupRecord, LegacyLineBecomesAPolylineInItsPlace) {
    TElemLine line;
    line.P1 = {5, 6};
    line.P2 = {25, 36};
    StreamWriter out;
    // A last index of 1 announces two children: a rectangle, then a line written with the legacy
    // line code.
    out.WriteInt32(1);
    out.WriteByte(tcRect);
    Rect(0, 0, 1, 1)->SaveToStream(out);
    out.WriteByte(tcLine);
    line.SaveToStream(out);
    TElemGroup g;
    StreamReader in(out.Data());
    g.LoadFromStream(in);
    ASSERT_EQ(g.Children.size(), 2u);
    // The line is converted while reading and stays at index 1, so the order of the children is
    // kept; its P1 and P2 become the two polyline points.
    ASSERT_EQ(g.Children[1]->TypeCode, tcPolyline);
    const auto& poly = static_cast<const TElemPolyline&>(*g.Children[1]);
    ASSERT_EQ(poly.Points.size(), 2u);
    EXPECT_EQ(*poly.Points[0], (TPointF{5, 6}));
    EXPECT_EQ(*poly.Points[1], (TPointF{25, 36}));
}

TEST(GroupRecord, EllipseWithoutOutlineIsDropped) {
    TElemEllipse empty;
    empty.Points.clear();
    StreamWriter out;
    // The header announces two children, but the ellipse has no points, so reading skips it and
    // only the rectangle is kept.
    out.WriteInt32(1);
    out.WriteByte(tcEllipse);
    empty.SaveToStream(out);
    out.WriteByte(tcRect);
    Rect(0, 0, 1, 1)->SaveToStream(out);
    TElemGroup g;
    StreamReader in(out.Data());
    g.LoadFromStream(in);
    ASSERT_EQ(g.Children.size(), 1u);
    EXPECT_EQ(g.Children[0]->TypeCode, tcRect);
}

// A group record has no background byte of its own: its flag comes from the last child it keeps.
// An ellipse dropped on reading is no child, so its flag must not reach the group: an emptied group
// would otherwise carry a flag that its record cannot give back.
TEST(GroupRecord, DroppedEllipseDecidesNoBackground) {
    TElemEllipse dropped;
    dropped.Points.clear();
    dropped.Background = true;
    auto writeDropped = [&](StreamWriter& out) {
        out.WriteByte(tcEllipse);
        dropped.SaveToStream(out);
    };
    auto writeRect = [](StreamWriter& out) {
        out.WriteByte(tcRect);
        Rect(0, 0, 10, 10)->SaveToStream(out);
    };

    // A rectangle, then a group whose only child is dropped.
    StreamWriter emptied;
    // Outer group: last index 1, a rectangle and then an inner group whose last index 0 names a
    // single child, the dropped ellipse, so the inner group is left empty.
    emptied.WriteInt32(1);
    writeRect(emptied);
    emptied.WriteByte(tcGroup);
    emptied.WriteInt32(0);
    writeDropped(emptied);
    // A rectangle, then a dropped ellipse.
    StreamWriter trailing;
    // Here the dropped ellipse is the outer group's own last child, right after the rectangle.
    trailing.WriteInt32(1);
    writeRect(trailing);
    writeDropped(trailing);

    for (const QByteArray& record : {emptied.Data(), trailing.Data()}) {
        TElemGroup g;
        StreamReader in(record);
        g.LoadFromStream(in);
        // The dropped ellipse's bytes are still consumed, so the reader ends exactly at the end of
        // the record.
        ASSERT_TRUE(in.AtEnd());
        EXPECT_FALSE(g.Background);
        // The front child is the rectangle in both records; its flag stays false because the
        // ellipse, although it was last in the bytes, was never kept as a child.
        EXPECT_FALSE(g.Children.front()->Background);
        // What was read is stable: written, read again and written, the same bytes.
        const QByteArray first = RecordOf(g);
        TElemGroup copy;
        StreamReader again(first);
        copy.LoadFromStream(again);
        EXPECT_TRUE(again.AtEnd());
        EXPECT_EQ(RecordOf(copy), first);
    }
}

// Each outer level writes a last index of 0 and the code of its one child, a group; the innermost
// writes -1. For example, depth 3 gives 00000000, the group code, 00000000, the group code, then
// ffffffff: ten bytes and three groups.
QByteArray Nested(int depth) {
    // depth groups, each holding the next; the innermost is empty.
    QByteArray bytes;
    for (int i = 1; i < depth; ++i) {
        bytes += QByteArray::fromHex("00000000");
        bytes += char(tcGroup);
    }
    bytes += QByteArray::fromHex("ffffffff");
    return bytes;
}

TEST(GroupRecord, DamageLeavesTheGroupAsItWas) {
    const QByteArray whole = RecordOf(*Sample());
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each case must throw: fe ff ff 7f announces a last index of 0x7ffffffe; 0a announces eleven
    // children but holds only one code byte; 13 is a code no child uses; the sample loses its last
    // three bytes; the nesting goes one level past the limit.
    const Case cases[] = {
        {"huge count", QByteArray::fromHex("feffff7f")},
        {"count beyond data", QByteArray::fromHex("0a000000") + char(tcRect)},
        {"unknown code", QByteArray::fromHex("00000000") + char(13)},
        {"truncated child", whole.left(whole.size() - 3)},
        {"nesting too deep", Nested(kMaxGroupDepth + 1)},
    };
    for (const Case& c : cases) {
        TElemGroup g;
        // The group starts with one child so that the test can show that a failed load leaves
        // Children exactly as they were.
        g.Children.push_back(Rect(1, 2, 3, 4));
        StreamReader in(c.bytes);
        EXPECT_THROW(g.LoadFromStream(in), EStreamError) << c.what;
        EXPECT_EQ(g.Children.size(), 1u) << c.what;
        // Even after a throw deep inside nested groups, the reader's nesting counter must be back
        // at 0.
        EXPECT_EQ(in.NestingDepth(), 0) << c.what;
    }
    TElemGroup deepest;
    // Exactly kMaxGroupDepth levels still load, so the limit itself is allowed.
    const QByteArray deepestBytes = Nested(kMaxGroupDepth);
    StreamReader in(deepestBytes);
    EXPECT_NO_THROW(deepest.LoadFromStream(in));
}

TEST(Group, ReferencePointIsTheTopLeftMostOfNonContacts) {
    struct Case {
        std::vector<TPointF> points; // rectangles' top-left corners
        TPointF expected;
    };
    const Case cases[] = {
        {{{10, 10}, {5, 5}}, {5, 5}},
        {{{10, 10}, {20, 5}}, {10, 10}},      // further right: not taken
        {{{10, 10}, {10.2f, 5}}, {10.2f, 5}}, // X rounds to the same
        {{{10, 10}, {5, 10}}, {10, 10}},      // Y not smaller
    };
    // The contact at (-100, -100) lies above and left of every rectangle, yet it never becomes the
    // reference point. The cases expect a later corner to win only when its Y is smaller and its
    // rounded X is not larger: 10.2 rounds to 10 and wins with Y 5, but (5, 10) loses because its
    // Y only ties.
    for (const Case& c : cases) {
        TElemGroup g;
        g.Children.push_back(Contact({-100, -100}, QStringLiteral("1")));
        for (const TPointF p : c.points) {
            g.Children.push_back(Rect(p.X, p.Y, p.X + 5, p.Y + 5));
        }
        EXPECT_EQ(g.GetReferencePoint(), c.expected);
    }
    TElemGroup contactsOnly;
    contactsOnly.Children.push_back(Contact({40, 30}, QStringLiteral("1")));
    contactsOnly.Children.push_back(Contact({20, 10}, QStringLiteral("2")));
    // With no other child, the contacts themselves decide, and an empty group answers (0, 0).
    EXPECT_EQ(contactsOnly.GetReferencePoint(), (TPointF{20, 10}));
    EXPECT_EQ(TElemGroup().GetReferencePoint(), (TPointF{0, 0}));
}

TEST(Group, OperationsReachEveryChild) {
    auto g = Sample();
    g->MoveBy({100, 0});
    // The move reaches the nested group as well: the inner rectangle's left goes from -5 to 95.
    EXPECT_EQ(g->Children[0]->GetReferencePoint().X, 110);
    EXPECT_EQ(g->Children[3]->ChildList()->front()->GetReferencePoint().X, 95);
    g->SetSelected(true);
    g->SetBackground(true);
    g->SetColor(clRed);
    for (TElement* e :
         std::vector<TElement*>{g->Children[1].get(), g->Children[3]->ChildList()->front().get()}) {
        EXPECT_TRUE(e->Selected);
        EXPECT_TRUE(e->Background);
        EXPECT_EQ(e->LineColor, clRed);
    }
    // Mirroring twice about the same origin must bring the rectangle back to X 110.
    g->MirrorHorizontal({0, 0});
    g->MirrorHorizontal({0, 0});
    EXPECT_EQ(g->Children[0]->GetReferencePoint().X, 110);

    const TRectF box = g->GetBounds(nullptr);
    EXPECT_EQ(box.Left, 95);
    EXPECT_EQ(box.Top, 0);
    TPointRefs nodes;
    g->GetNodes(nodes);
    // The group reports no nodes of its own, while its connection points gather those of its
    // children.
    EXPECT_TRUE(nodes.empty());
    TPointRefs connections;
    g->GetConnectionPoints(connections);
    EXPECT_GE(connections.size(), 2u);
    TPointF probe{131, 51};
    // The polyline end at (30, 50) moved to (130, 50); the probe one unit off on each axis snaps
    // onto it.
    EXPECT_TRUE(g->SnapToConnection(probe));
    EXPECT_EQ(probe, (TPointF{130, 50}));
    // Only the direct contact is found; the inner group holds a rectangle alone.
    EXPECT_EQ(CollectContacts(g->Children).size(), 1u);
}

TEST(Group, HitsAndScreenRectAreUnionsOfChildren) {
    ScopedValue zoomX(State().View.ZoomX, 1.0);
    ScopedValue zoomY(State().View.ZoomY, 1.0);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{});
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas canvas(image);
    canvas.SetLogicalMapping(1, 1, {0, 0});
    TElemGroup g;
    g.Children.push_back(Rect(10, 10, 30, 30));
    g.Children.push_back(Rect(100, 10, 120, 30));
    EXPECT_TRUE(g.HitTest(canvas, 10, 20));
    EXPECT_TRUE(g.HitTest(canvas, 120, 20));
    // X 65 lies in the gap between the two rectangles, so a union of boxes that filled the gap
    // would wrongly report a hit here.
    EXPECT_FALSE(g.HitTest(canvas, 65, 20));
    const TRect r = g.GetScreenRect(canvas);
    EXPECT_LE(r.Left, 10);
    EXPECT_GE(r.Right, 120);
    g.Draw(canvas);
    EXPECT_NE(image.pixel(10, 20), QColor(Qt::white).rgb());
    // An invisible group draws nothing at all, so the pixel that was inked above stays white.
    g.Visible = false;
    image.fill(Qt::white);
    g.Draw(canvas);
    EXPECT_EQ(image.pixel(10, 20), QColor(Qt::white).rgb());
}

// --- Contacts ------------------------------------------------------------------------------------

TEST(ContactRecord, RoundTripKeepsNameTextAndFrameFlag) {
    auto c = Contact({10, 20}, QStringLiteral("3"));
    c->ShowFrame = true;
    const QByteArray first = RecordOf(*c);
    TElemContact copy;
    StreamReader in(first);
    copy.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy.ContactText, QStringLiteral("3"));
    // The expected ContactName is "C" followed by the contact text.
    EXPECT_EQ(copy.ContactName, QStringLiteral("C3"));
    EXPECT_EQ(copy.Text, QStringLiteral("3"));
    EXPECT_EQ(RecordOf(copy), first);
    EXPECT_EQ(copy.Font.Height, c->Font.Height);
    EXPECT_EQ(TElemContact().Font.Height, kContactFontHeight);
}

TEST(ContactRecord, ComponentEditorShowsNamesAndStoresTexts) {
    auto c = Contact({10, 20}, QStringLiteral("4"));
    const QByteArray outside = RecordOf(*c);
    ScopedValue editor(State().ComponentEditorActive, true);
    TElemContact shown;
    StreamReader in(outside);
    shown.LoadFromStream(in);
    // While the component editor is active, reading puts the name into Text, and ContactText keeps
    // the stored text.
    EXPECT_EQ(shown.Text, QStringLiteral("C4"));
    EXPECT_EQ(shown.ContactText, QStringLiteral("4"));
    // Written while the editor shows the name: the record still holds the contact's text.
    const QByteArray written = RecordOf(shown);
    EXPECT_EQ(shown.Text, QStringLiteral("C4"));
    ScopedValue closed(State().ComponentEditorActive, false);
    TElemContact back;
    StreamReader again(written);
    back.LoadFromStream(again);
    // Read with the editor closed, the record gives back the plain text, which proves that writing
    // stored ContactText and not the name that was shown.
    EXPECT_EQ(back.Text, QStringLiteral("4"));
    EXPECT_EQ(back.ContactName, QStringLiteral("C4"));
}

TEST(Contact, FrameIsDrawnOnlyWhenAsked) {
    ScopedValue zoomX(State().View.ZoomX, 1.0);
    ScopedValue zoomY(State().View.ZoomY, 1.0);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{});
    for (const bool frame : {false, true}) {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(image);
        canvas.SetLogicalMapping(1, 1, {0, 0});
        // The text is a single space, so any ink on the image can come only from the frame.
        auto c = Contact({20, 20}, QStringLiteral(" "));
        c->ShowFrame = frame;
        c->Draw(canvas);
        // Painting is ended before the pixels are read.
        canvas.End();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                dark += image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
            }
        }
        EXPECT_EQ(dark > 0, frame);
    }
}

} // namespace
} // namespace korvo
