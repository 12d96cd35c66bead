// Components: numbering, the insertion point through every transform, connection points, shown
// and hidden texts, unique ids, parent and child links, and records of every version.
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/lines.h"
#include "objects/pointlist.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "objects/solderpoint.h"
#include "support/fake_element.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QImage>

#include <numbers>
#include <set>

namespace korvo {
namespace {

using test::Contact;
using test::Polyline;
using test::RecordOf;

// A resistor-like component: a rectangle body, a polyline lead with a bend, two contacts,
// designator R7 and value 4k7 beside it, its insertion point 5 units left of the body.
std::unique_ptr<TElemComponent> Sample() {
    // The symbol's children go in a fixed order: body at index 0, lead at 1, contacts at 2 and 3.
    // Later tests reach the contacts as Symbol->Children[2] and [3], so inserting a child earlier
    // shifts them.
    auto c = std::make_unique<TElemComponent>();
    auto body = std::make_unique<TElemRect>();
    body->SetRect({100, 100, 160, 120});
    c->Symbol->Children.push_back(std::move(body));
    c->Symbol->Children.push_back(Polyline({{80, 110}, {90, 110}, {100, 110}}));
    c->Symbol->Children.push_back(Contact({70, 90}, QStringLiteral("1")));
    c->Symbol->Children.push_back(Contact({170, 90}, QStringLiteral("2")));
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->DesignatorText->SetPosition({100, 60});
    // Designator and AutoNumber are set first because SetNumber only rebuilds the designator text
    // while AutoNumber is on. Here that text becomes "R7", which the round-trip test expects.
    c->SetNumber(7);
    c->ValueText->SetText(QStringLiteral("4k7"));
    c->ValueText->SetPosition({100, 130});
    c->Description = QStringLiteral("Resistor");
    c->PartsListText = QStringLiteral("R 4k7 0.25 W");
    // Each transform test checks that this offset comes back to (-5, 0).
    c->AnchorOffset = {-5, 0};
    c->EditGrid = 5;
    return c;
}

std::unique_ptr<TElemComponent> Load(const QByteArray& bytes, int version) {
    // LoadFromStream takes no version argument. The version reaches it through
    // State().FileVersion, which ScopedValue holds at the given value while the component is read.
    ScopedValue v(State().FileVersion, version);
    auto c = std::make_unique<TElemComponent>();
    StreamReader in(bytes);
    c->LoadFromStream(in);
    // The reader must have used up every byte. A record left with bytes over means a field of that
    // version was misread.
    EXPECT_TRUE(in.AtEnd()) << version;
    return c;
}

TEST(Component, SetNumberFollowsAutoNumber) {
    auto c = Sample();
    // With AutoNumber on, SetNumber sets Number and rebuilds the shown designator from the prefix,
    // giving "R12".
    c->SetNumber(12);
    EXPECT_EQ(c->Number, 12);
    EXPECT_EQ(c->DesignatorText->Text, QStringLiteral("R12"));
    c->AutoNumber = false;
    // With AutoNumber off, only Number changes, and the designator keeps its old "R12".
    c->SetNumber(3);
    EXPECT_EQ(c->Number, 3);
    EXPECT_EQ(c->DesignatorText->Text, QStringLiteral("R12"));
}

TEST(Component, AnchorOffsetFollowsEveryTransform) {
    using std::numbers::pi;
    // Each case is a transform applied `times` times in a row, a count chosen so the whole
    // sequence is the identity.
    struct Case {
        const char* what;
        std::function<void(TElemComponent&)> once;
        int times;
        // Four rotations by pi / 2 build up more floating-point error than two mirrors, so the
        // rotation case has the looser bound.
        double tolerance;
    };
    const Case cases[] = {
        {"two horizontal mirrors",
         [](TElemComponent& c) {
             // Two mirrors about the same vertical line x = 37 cancel out.
             c.MirrorHorizontal({37, 0});
         },
         2, 1e-4},
        {"two vertical mirrors",
         [](TElemComponent& c) {
             c.MirrorVertical({0, -11});
         },
         2, 1e-4},
        {"four quarter turns",
         [](TElemComponent& c) {
             // Four quarter turns about (13, 29) add up to a full turn.
             c.RotateAt({13, 29}, pi / 2);
         },
         4, 1e-3},
    };
    for (const Case& k : cases) {
        auto c = Sample();
        const TPointF before = c->AnchorOffset;
        const TPointF insertion = c->InsertionPoint();
        k.once(*c);
        // Checking that one step moves the insertion point keeps the test from passing when a
        // transform does nothing.
        EXPECT_NE(c->InsertionPoint(), insertion) << k.what;
        for (int i = 1; i < k.times; ++i) {
            k.once(*c);
        }
        // Only the offset is compared after the full sequence. It must end where it started,
        // within the tolerance.
        EXPECT_NEAR(c->AnchorOffset.X, before.X, k.tolerance) << k.what;
        EXPECT_NEAR(c->AnchorOffset.Y, before.Y, k.tolerance) << k.what;
    }
    // The insertion point moves as a point of the drawing would.
    auto c = Sample();
    const TPointF insertion = c->InsertionPoint();
    // Scaling about the origin maps the insertion point (x, y) to (2x, 3y).
    c->ScaleAt({0, 0}, 2, 3);
    EXPECT_NEAR(c->InsertionPoint().X, insertion.X * 2, 1e-3);
    EXPECT_NEAR(c->InsertionPoint().Y, insertion.Y * 3, 1e-3);
    // Mirroring about x = 0 then flips the scaled x from 2x to -2x.
    c->MirrorHorizontal({0, 0});
    EXPECT_NEAR(c->InsertionPoint().X, -insertion.X * 2, 1e-3);
    // The move adds 10, giving -2x + 10.
    c->MoveBy({10, 10});
    EXPECT_NEAR(c->InsertionPoint().X, -insertion.X * 2 + 10, 1e-3);
}

TEST(Component, ConnectionPointsAreContactsAndPolylineEnds) {
    auto c = Sample();
    TPointRefs points;
    c->GetConnectionPoints(points);
    // A set of coordinate pairs makes the check ignore the order of the point pointers and any
    // duplicates.
    std::set<std::pair<float, float>> found;
    for (const TPointF* p : points) {
        found.insert({p->X, p->Y});
    }
    EXPECT_TRUE(found.count({80, 110}));
    EXPECT_TRUE(found.count({100, 110}));
    // (90, 110) is the middle vertex of the lead polyline (80,110)-(90,110)-(100,110), so only its
    // two ends should appear.
    EXPECT_FALSE(found.count({90, 110})) << "a bend is no connection";
    // The snapping checks below expect the normal mode, not symbol snap mode.
    EXPECT_FALSE(State().SymbolSnapMode);
    TPointF probe{90, 110};
    EXPECT_FALSE(c->SnapToConnection(probe)) << "nor is it offered for snapping";
    // The probe is one unit off (80, 110) on each axis. SnapToConnection moves it in place onto
    // that end and returns true.
    probe = {81, 111};
    EXPECT_TRUE(c->SnapToConnection(probe));
    EXPECT_EQ(probe, (TPointF{80, 110}));
}

TEST(Component, ReferencePointIsDefinedForEmptyAndContactOnlySymbols) {
    TElemComponent empty;
    EXPECT_EQ(empty.GetReferencePoint(), (TPointF{0, 0}));
    // Traced: the empty symbol's reference (0, 0) plus offset (4, 6) gives (4, 6). Mirrored about
    // x = 10, this becomes (16, 6).
    empty.AnchorOffset = {4, 6};
    empty.MirrorHorizontal({10, 0});
    EXPECT_EQ(empty.InsertionPoint(), (TPointF{16, 6}));
    TElemComponent contacts;
    contacts.Symbol->Children.push_back(Contact({30, 40}, QStringLiteral("1")));
    contacts.Symbol->Children.push_back(Contact({20, 50}, QStringLiteral("2")));
    // (30, 40) is the first contact and also the higher one, even though (20, 50) lies further
    // left.
    EXPECT_EQ(contacts.GetReferencePoint(), (TPointF{30, 40}));
    contacts.MoveBy({1, 1});
    // The reference point follows a MoveBy of the contacts.
    EXPECT_EQ(contacts.GetReferencePoint(), (TPointF{31, 41}));
}

TEST(Component, HiddenValueIsNeitherHitNorInBounds) {
    // Zoom 1 with a zero device origin, plus the 1:1 logical mapping below, makes logical units
    // and image pixels the same.
    ScopedValue zoomX(State().View.ZoomX, 1.0);
    ScopedValue zoomY(State().View.ZoomY, 1.0);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{});
    QImage image(300, 200, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.SetLogicalMapping(1, 1, {0, 0});
    auto c = Sample();
    const TRectF valueBox = c->ValueText->GetBounds(&canvas);
    // The centre of the value text's box is rounded half-even to whole pixel coordinates for the
    // hit tests.
    const int vx = RoundHalfEven((valueBox.Left + valueBox.Right) / 2);
    const int vy = RoundHalfEven((valueBox.Top + valueBox.Bottom) / 2);
    EXPECT_TRUE(c->HitTest(canvas, vx, vy));
    // While the value is shown, the component's bounds reach down to include it.
    EXPECT_GE(c->GetBounds(&canvas).Bottom, valueBox.Bottom);
    c->ShowValue = false;
    EXPECT_FALSE(c->HitTest(canvas, vx, vy));
    EXPECT_FALSE(c->GetHitRegion(canvas, false).Contains({vx, vy}));
    // Once the value is hidden, the bounds end above its top edge, so none of its box counts.
    EXPECT_LT(c->GetBounds(&canvas).Bottom, valueBox.Top);
    EXPECT_LT(c->GetScreenRect(canvas).Bottom, vy);
    std::vector<TElement*> primitives;
    // The primitives leave out the hidden value text but list the designator exactly once.
    c->AppendPrimitives(primitives);
    EXPECT_EQ(std::count(primitives.begin(), primitives.end(), c->ValueText.get()), 0);
    EXPECT_EQ(std::count(primitives.begin(), primitives.end(), c->DesignatorText.get()), 1);
    // An empty designator adds nothing to the bounds.
    c->AutoNumber = false;
    c->DesignatorText->SetText(QString());
    // 90 is the y at which both contacts stand. The empty designator at y 60 no longer raises the
    // top.
    EXPECT_EQ(c->GetBounds(&canvas).Top, 90);
}

TEST(Component, UniqueIdsDifferAndAreNeverZero) {
    std::set<std::int32_t> ids;
    for (int i = 0; i < 100; ++i) {
        TElemComponent c;
        // Each new component takes a fresh id, and zero never occurs.
        EXPECT_NE(c.UniqueId, 0);
        ids.insert(c.UniqueId);
    }
    EXPECT_EQ(ids.size(), 100u);
    // The counter is set to its maximum. The next id wraps around to 1 rather than giving zero.
    ScopedValue last(Ids().UniqueIds, UniqueIdCounter(kMaxUniqueId));
    EXPECT_EQ(NewUniqueId(), 1);
}

TEST(ComponentFamily, LinksAreClearedWhicheverSideGoesFirst) {
    // Both teardown orders run on fresh samples, so one order cannot affect the other.
    for (const bool parentFirst : {true, false}) {
        auto parent = Sample();
        // The parent is marked as accepting children before any SetParent call.
        parent->AcceptsChildren = true;
        auto child = Sample();
        auto sibling = Sample();
        child->SetParent(parent.get());
        sibling->SetParent(parent.get());
        EXPECT_EQ(child->ParentId, parent->UniqueId);
        ASSERT_EQ(parent->Children().size(), 2u);
        // SetParent points the child's texts at the parent component, not at the child.
        EXPECT_EQ(child->ValueText->ParentComponent, parent.get());
        // Index 2 of the sample's symbol is its first contact, which the code treats as a text
        // with a ParentComponent link.
        TElement* contact = child->Symbol->Children[2].get();
        EXPECT_EQ(static_cast<TElemText*>(contact)->ParentComponent, parent.get());
        // IndexOfChildOwning maps an element inside a child to that child's place in the parent's
        // list. The child is 0, the sibling 1, and the parent's own text -1.
        EXPECT_EQ(parent->IndexOfChildOwning(contact), 0);
        EXPECT_EQ(parent->IndexOfChildOwning(sibling->DesignatorText.get()), 1);
        EXPECT_EQ(parent->IndexOfChildOwning(parent->DesignatorText.get()), -1);
        if (parentFirst) {
            parent.reset();
            EXPECT_EQ(child->Parent, nullptr);
            EXPECT_EQ(child->DesignatorText->ParentComponent, nullptr);
            EXPECT_EQ(static_cast<TElemText*>(contact)->ParentComponent, nullptr);
            // Destroying the parent cuts the live pointers but leaves the stored ParentId.
            EXPECT_NE(child->ParentId, 0) << "the stored relation stays";
        } else {
            // Destroying a child takes it out of the parent's list; the sibling stays, now alone
            // at index 0.
            child.reset();
            ASSERT_EQ(parent->Children().size(), 1u);
            EXPECT_EQ(parent->Children()[0], sibling.get());
            sibling.reset();
            EXPECT_TRUE(parent->Children().empty());
        }
    }
}

// A large family is torn down in every order a page may destroy it: children first, from either
// end or from the middle out, or the parent first. Each departure costs the same whatever the size
// of the family, so 20,000 children go as quickly as a few.
TEST(ComponentFamily, LargeFamilyIsDestroyedInAnyOrder) {
    // 20,000 children make a teardown that costs more as the family grows noticeably slower than
    // one that does not.
    constexpr int kChildren = 20000;
    enum class Order { Forward, Backward, MiddleOut, ParentFirst };
    for (const Order order : {Order::Forward, Order::Backward, Order::MiddleOut, Order::ParentFirst}) {
        auto parent = std::make_unique<TElemComponent>();
        parent->AcceptsChildren = true;
        std::vector<std::unique_ptr<TElemComponent>> children;
        for (int i = 0; i < kChildren; ++i) {
            children.push_back(std::make_unique<TElemComponent>());
            children.back()->SetParent(parent.get());
        }
        ASSERT_EQ(parent->Children().size(), std::size_t{kChildren});
        switch (order) {
        case Order::Forward:
            for (auto& child : children) {
                child.reset();
            }
            break;
        case Order::Backward:
            while (!children.empty()) {
                children.pop_back();
            }
            break;
        case Order::MiddleOut: {
            // Every other child first, then the rest: the family stays in order meanwhile.
            for (std::size_t i = 1; i < children.size(); i += 2) {
                // This resets the odd indices 1, 3, …, 19999, leaving the even ones 0, 2, …,
                // 19998.
                children[i].reset();
            }
            const std::vector<TElemComponent*> kept = parent->Children();
            // Half of the 20,000 children remain, in their original relative order.
            ASSERT_EQ(kept.size(), std::size_t{kChildren / 2});
            EXPECT_EQ(kept[0], children[0].get());
            EXPECT_EQ(kept[1], children[2].get());
            EXPECT_EQ(kept.back(), children[kChildren - 2].get());
            // The last child left, index 19998, owns the value text and now sits at position 9999,
            // which is kChildren / 2 - 1.
            EXPECT_EQ(parent->IndexOfChildOwning(children[kChildren - 2]->ValueText.get()),
                      kChildren / 2 - 1);
            children.clear();
            break;
        }
        case Order::ParentFirst:
            parent.reset();
            for (const auto& child : children) {
                ASSERT_EQ(child->Parent, nullptr);
                ASSERT_EQ(child->DesignatorText->ParentComponent, nullptr);
                ASSERT_EQ(child->ValueText->ParentComponent, nullptr);
                ASSERT_NE(child->ParentId, 0) << "the stored relation stays";
            }
            // The parent no longer exists, so the shared emptiness check after the switch is
            // skipped.
            continue;
        }
        EXPECT_TRUE(parent->Children().empty());
    }
}

// A group-like object that counts how often it is opened: a search through a symbol opens it.
class CountingGroup : public test::FakeElement {
public:
    // As a group type with nestsChildren set, a search can descend into it through ChildList, and
    // every such descent is counted.
    CountingGroup() : FakeElement(tcGroup) { nestsChildren = true; }
    TElementList* ChildList() override {
        ++opened;
        // The count is kept, and the list comes from FakeElement unchanged.
        return FakeElement::ChildList();
    }
    int opened = 0;
};

TEST(ComponentFamily, TheChildOwningATextIsFoundWithoutSearchingItsSiblings) {
    auto parent = Sample();
    parent->AcceptsChildren = true;
    std::vector<std::unique_ptr<TElemComponent>> children;
    std::vector<CountingGroup*> groups;
    // Each child gets one counting group after its two contacts, so the contacts stay at indices 2
    // and 3.
    for (int i = 0; i < 3; ++i) {
        auto child = Sample();
        auto group = std::make_unique<CountingGroup>();
        groups.push_back(group.get());
        child->Symbol->Children.push_back(std::move(group));
        child->SetParent(parent.get());
        children.push_back(std::move(child));
    }
    // Building the family may already have opened the groups. Resetting them means only the
    // lookups below are counted.
    for (CountingGroup* g : groups) {
        g->opened = 0;
    }
    // This is the first contact of the third child.
    const TElement* lastContact = children[2]->Symbol->Children[2].get();
    EXPECT_EQ(parent->IndexOfChildOwning(lastContact), 2);
    EXPECT_EQ(parent->IndexOfChildOwning(children[2]->ValueText.get()), 2);
    // The third child's own group may be opened; those of the first two must not be.
    EXPECT_EQ(groups[0]->opened + groups[1]->opened, 0) << "the siblings' symbols stay shut";
    // Texts of no child, and of a child that has left the family, have no index.
    EXPECT_EQ(parent->IndexOfChildOwning(parent->ValueText.get()), -1);
    // Detaching the middle child closes the gap, so the third child moves from index 2 to 1.
    children[1]->SetParent(nullptr);
    EXPECT_EQ(parent->IndexOfChildOwning(children[1]->DesignatorText.get()), -1);
    EXPECT_EQ(parent->IndexOfChildOwning(lastContact), 1);
}

TEST(ComponentFamily, FamilyBoxTintsWhatIsDrawnOnlyWhenShown) {
    ScopedValue zoomX(State().View.ZoomX, 1.0);
    ScopedValue zoomY(State().View.ZoomY, 1.0);
    ScopedValue origin(State().View.DeviceOrigin, TPoint{});
    auto parent = Sample();
    parent->AcceptsChildren = true;
    auto child = Sample();
    child->SetParent(parent.get());
    struct Case {
        TElemComponent* component;
        bool shown;
        bool marked;
        TColor expected; // at a blank spot inside the box
    };
    // The cases cover: families hidden (white), families shown for parent and child, and shown
    // with the mark for both.
    const Case cases[] = {
        {parent.get(), false, false, clWhite},           {parent.get(), true, false, kParentBoxColor},
        {child.get(), true, false, kChildBoxColor},      {parent.get(), true, true, kParentBoxMarkedColor},
        {child.get(), true, true, kChildBoxMarkedColor},
    };
    for (const Case& k : cases) {
        ScopedValue families(State().ShowParentChild, k.shown);
        // Only the child's flag is set, yet the parent case expects the marked parent colour. The
        // parent's box follows its child's mark.
        child->IsMarkedFamily = k.marked;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(image);
        canvas.SetLogicalMapping(1, 1, {0, 0});
        k.component->Draw(canvas);
        // Painting is ended before any pixel is read from the image.
        canvas.End();
        // Inside the body, which is not filled.
        EXPECT_EQ(FromQColor(image.pixelColor(130, 110)), k.expected);
        // The black outline stays black.
        EXPECT_EQ(FromQColor(image.pixelColor(100, 110)), clBlack);
    }
}

TEST(ComponentRecord, NewestRoundTripIsByteIdentical) {
    auto c = Sample();
    c->AcceptsChildren = true;
    // 4711 is a nonzero ParentId with no parent object; it only has to survive the round trip.
    c->ParentId = 4711;
    c->ShowDesignator = false;
    const QByteArray first = RecordOf(*c);
    // Version 70 is the newest form, so writing what was read should give back the same bytes.
    auto copy = Load(first, 70);
    EXPECT_EQ(RecordOf(*copy), first);
    // The newest record carries the unique id, and loading keeps it.
    EXPECT_EQ(copy->UniqueId, c->UniqueId);
    EXPECT_EQ(copy->ParentId, 4711);
    EXPECT_TRUE(copy->AcceptsChildren);
    EXPECT_FALSE(copy->ShowDesignator);
    EXPECT_EQ(copy->DesignatorText->Text, QStringLiteral("R7"));
    EXPECT_TRUE(copy->DesignatorText->IsDesignator);
    EXPECT_TRUE(copy->ValueText->IsValue);
    EXPECT_EQ(copy->PartsListText, c->PartsListText);
    EXPECT_EQ(copy->AnchorOffset, c->AnchorOffset);
    EXPECT_EQ(copy->Symbol->Children.size(), 4u);
    // A new component never takes an id read before.
    TElemComponent fresh;
    EXPECT_NE(fresh.UniqueId, copy->UniqueId);
}

TEST(ComponentRecord, OlderVersionsLackTheFamilyFields) {
    auto c = Sample();
    // Version 60 text records: frame, text, font, style, colour, height, a right-alignment byte,
    // link target flag and link target (no external link, no shown text before 62).
    auto text60 = [](const TElemText& t) {
        StreamWriter out;
        out.WriteBool(t.NoLine);
        out.WriteBool(t.NoFill);
        out.WriteInt32(t.LineWidth);
        out.WriteInt32(t.LineColor);
        out.WriteByte(0);
        out.WriteZeros(3);
        out.WriteInt32(t.FillColor);
        out.WriteByte(0);
        out.WriteZeros(3);
        out.WriteBool(false);
        // The frame's points are written one after another.
        for (const TPointF p : t.Frame) {
            out.WritePoint(p);
        }
        WriteCountedString(out, t.Text);
        WriteCountedString(out, t.Font.Name);
        out.WriteByte(0);
        out.WriteInt32(t.Font.Color);
        out.WriteInt32(t.Font.Height);
        // Then come the alignment byte, a false link flag, and an empty link target.
        out.WriteByte(0);
        out.WriteBool(false);
        WriteCountedString(out, QString());
        return out.Data();
    };
    // The symbol: its two contacts.
    StreamWriter out;
    out.WriteInt32(1);
    // Only the sample's two contacts, at indices 2 and 3, are written. Each is a type byte, its
    // text record and its contact name.
    for (const int k : {2, 3}) {
        const auto& contact = static_cast<const TElemContact&>(*c->Symbol->Children[k]);
        out.WriteByte(tcContact);
        out.WriteBytes(text60(contact));
        WriteCountedString(out, contact.ContactName);
    }
    // The record order is symbol, designator text, value text, then the component's remaining
    // fields.
    QByteArray bytes = out.Data() + text60(*c->DesignatorText) + text60(*c->ValueText);
    StreamWriter tail;
    tail.WriteBool(true);
    tail.WriteBool(false);
    tail.WriteBool(true);
    tail.WriteBool(true);
    WriteCountedString(tail, c->Description, kMaxComponentString);
    WriteCountedString(tail, c->Designator, kMaxComponentString);
    // Number 9 with designator "R" must read back as the text "R9".
    tail.WriteInt32(9);
    // From version 60 on, the stored offset is read as is, with no correction.
    tail.WritePoint({-5, 2});
    tail.WriteInt32(10);
    tail.WriteBool(true);
    WriteCountedString(tail, QStringLiteral("parts"), kMaxComponentString);
    bytes += tail.Data();

    // Version 60 records hold no unique id, so the loaded component must take one newer than the
    // counter's last.
    const std::int32_t last = Ids().UniqueIds.Last();
    auto read = Load(bytes, 60);
    // The family fields do not exist in this version and keep their defaults.
    EXPECT_GT(read->UniqueId, last) << "a fresh id";
    EXPECT_EQ(read->ParentId, 0);
    EXPECT_EQ(read->Parent, nullptr);
    EXPECT_FALSE(read->AcceptsChildren);
    EXPECT_EQ(read->Number, 9);
    EXPECT_EQ(read->DesignatorText->Text, QStringLiteral("R9"));
    EXPECT_EQ(read->PartsListText, QStringLiteral("parts"));
    EXPECT_EQ(read->AnchorOffset, (TPointF{-5, 2}));
    // What was read writes the newest form, which reads back to the same bytes.
    const QByteArray newest = RecordOf(*read);
    EXPECT_EQ(RecordOf(*Load(newest, 70)), newest);
}

// A text record of versions 40 and 50: position, text, quarter turns, short font name, style,
// colour, height, and from 50 on a right-alignment byte.
QByteArray OldTextRecord(int version, const QString& s, TPointF at, bool designator) {
    // This builds a record without the frame points of version 60; one position stands in their
    // place.
    StreamWriter out;
    out.WriteBool(false);
    out.WriteBool(true);
    out.WriteInt32(2);
    out.WriteInt32(0);
    out.WriteByte(0);
    out.WriteZeros(3);
    out.WriteInt32(0xFFFFFF);
    out.WriteByte(0);
    out.WriteZeros(3);
    out.WriteBool(false);
    out.WritePoint(at);
    WriteCountedString(out, s);
    // Zero quarter turns.
    out.WriteInt32(0);
    // The font name is a short string with a limit of 20.
    out.WriteShortString(QStringLiteral("Arial"), 20);
    out.WriteByte(0);
    out.WriteInt32(0);
    // The designator and the value differ in height: 30 versus 25.
    out.WriteInt32(designator ? 30 : 25);
    // The alignment byte exists only from version 50 on.
    if (version >= 50) {
        out.WriteBool(false);
    }
    return out.Data();
}

// A component record of versions 40 and 50 after its symbol: designator R1, value 1k, the flags,
// the stored offset and, from 50 on, the parts-list text "p".
QByteArray OldComponentTail(int version, TPointF anchorOffset) {
    // The designator sits at (100, 60) and the value at (100, 130), the same places as in Sample.
    QByteArray bytes = OldTextRecord(version, QStringLiteral("R1"), {100, 60}, true) +
                       OldTextRecord(version, QStringLiteral("1k"), {100, 130}, false);
    StreamWriter tail;
    // The four flags are written true, false, true, true, the same pattern as in the version 60
    // tail.
    for (int i = 0; i < 4; ++i) {
        tail.WriteBool(i != 1);
    }
    WriteCountedString(tail, QString(), kMaxComponentString);
    WriteCountedString(tail, QStringLiteral("R"), kMaxComponentString);
    // Number 1 with designator "R" reads back as "R1".
    tail.WriteInt32(1);
    tail.WritePoint(anchorOffset);
    tail.WriteInt32(10);
    tail.WriteBool(true);
    // Version 40 records end before the parts-list text, so it loads empty.
    if (version >= 50) {
        WriteCountedString(tail, QStringLiteral("p"), kMaxComponentString);
    }
    return bytes + tail.Data();
}

TEST(ComponentRecord, BeforeVersion60TheOffsetCountsFromTheTopLeftMostPointWithContacts) {
    for (const int version : {40, 50}) {
        // Symbol: a group holding contact 1 at (100, 100), and contact 2 up and left of it at
        // (90.6, 80.4), which the text of these versions rounds to (91, 80).
        StreamWriter names;
        WriteCountedString(names, QStringLiteral("C1"));
        const QByteArray name = names.Data();
        // The head is an int 1, then a group whose record starts with an int 0, then the first
        // contact's type byte.
        StreamWriter head;
        head.WriteInt32(1);
        head.WriteByte(tcGroup);
        head.WriteInt32(0);
        head.WriteByte(tcContact);
        QByteArray bytes =
            head.Data() + OldTextRecord(version, QStringLiteral("1"), {100, 100}, false) + name;
        // The second contact's type goes in as one raw byte, followed by its text record and the
        // same name.
        bytes += char(tcContact);
        bytes += OldTextRecord(version, QStringLiteral("2"), {90.6f, 80.4f}, false) + name;
        bytes += OldComponentTail(version, {-4.6f, 3.2f});

        auto read = Load(bytes, version);
        ASSERT_EQ(read->Symbol->Children.size(), 2u) << version;
        // Offset rounded to (−5, 3), then reduced by round((100, 100) − (91, 80)) = (9, 20).
        EXPECT_EQ(read->AnchorOffset, (TPointF{-14, -17})) << version;
        // Version 40 has no parts-list field, so the text stays empty.
        EXPECT_EQ(read->PartsListText, version >= 50 ? QStringLiteral("p") : QString()) << version;
        EXPECT_EQ(read->DesignatorText->Text, QStringLiteral("R1")) << version;
    }
}

TEST(ComponentRecord, BeforeVersion60TheTopLeftMostPointIsFoundOnUnroundedPoints) {
    // Two solder points (stored unrounded in every version) at (10.4, 20.4) and (9.6, 19.6): both
    // round to (10, 20), so the symbol's reference point stays the first; the top-left-most point
    // of the correction, compared unrounded, is the second. The offset (−5, 3) loses
    // round((0.8, 0.8)) = (1, 1).
    StreamWriter head;
    head.WriteInt32(1);
    QByteArray symbol = head.Data();
    // Each solder point is its type byte followed by its own record in the current form.
    for (const TPointF at : {TPointF{10.4f, 20.4f}, TPointF{9.6f, 19.6f}}) {
        TElemSolderPoint point;
        point.Center = at;
        symbol += char(tcSolderPoint);
        symbol += RecordOf(point);
    }
    auto read = Load(symbol + OldComponentTail(50, {-5, 3}), 50);
    ASSERT_EQ(read->Symbol->Children.size(), 2u);
    // The reference point is the first point exactly as stored, not a rounded value.
    EXPECT_EQ(read->GetReferencePoint(), (TPointF{10.4f, 20.4f}));
    // Traced: (-5, 3) minus round((10.4, 20.4) - (9.6, 19.6)) = (1, 1) gives (-6, 2).
    EXPECT_EQ(read->AnchorOffset, (TPointF{-6, 2}));
}

TEST(ComponentRecord, DamageLeavesTheComponentAsItWas) {
    const QByteArray whole = RecordOf(*Sample());
    // The cuts fall inside the first bytes, in the middle, and at the very last byte, so reading
    // fails at different depths.
    for (const qsizetype cut : {qsizetype{3}, whole.size() / 2, whole.size() - 1}) {
        auto c = Sample();
        // Each cut starts from a fresh sample, whose record is taken before the failed load.
        const QByteArray before = RecordOf(*c);
        ScopedValue v(State().FileVersion, 70);
        const QByteArray part = whole.left(cut);
        StreamReader in(part);
        // A truncated record makes LoadFromStream throw EStreamError.
        EXPECT_THROW(c->LoadFromStream(in), EStreamError) << cut;
        // After the throw, the component writes the same bytes as before, so no field was half
        // overwritten.
        EXPECT_EQ(RecordOf(*c), before) << cut;
    }
}

} // namespace
} // namespace korvo
