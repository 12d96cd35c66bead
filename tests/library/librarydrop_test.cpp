// Dropping components from the library on a page: numbering with the next free numbers of the
// prefix, children arranged beside their parent with the grid's gap, one undo step.
#include "library/librarydrag.h"
#include "library/librarydrop.h"

#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

std::unique_ptr<TElemComponent> Resistor(bool autoNumber, const QString& designator, int number = 0) {
    auto c = test::Part({0, 0}, {{-10, 10}});
    c->Designator = designator;
    c->AutoNumber = autoNumber;
    c->SetNumber(number);
    return c;
}

QByteArray Bytes(std::vector<std::unique_ptr<TElemComponent>> components) {
    TEditor source;
    for (auto& c : components) {
        source.AddObject(std::move(c));
    }
    source.SelectAll();
    StreamWriter out;
    source.WriteObjects(out, true);
    return out.TakeData();
}

class LibraryDropTest : public ::testing::Test {
protected:
    LibraryDropTest() { pages.push_back(std::make_unique<TEditor>()); }
    TEditor& Page() { return *pages[0]; }
    QStringList Designators() {
        QStringList list;
        for (const TElementPtr& e : Page().Objects) {
            if (e->TypeCode == tcComponent) {
                list << static_cast<TElemComponent&>(*e).DesignatorText->Text;
            }
        }
        return list;
    }
    std::vector<std::unique_ptr<TEditor>> pages;
};

TEST_F(LibraryDropTest, DroppedComponentsTakeTheNextFreeNumbers) {
    Page().AddObject(Resistor(true, "R", 1));
    Page().AddObject(Resistor(true, "R", 2));
    std::vector<std::unique_ptr<TElemComponent>> two;
    two.push_back(Resistor(true, "R"));
    two.push_back(Resistor(true, "R"));
    ASSERT_TRUE(DropLibraryObjects(pages, Page(), Bytes(std::move(two)), {100, 100}));
    EXPECT_EQ(Designators(), QStringList({"R1", "R2", "R3", "R4"}));
    EXPECT_EQ(Page().UndoList.size(), 1u);
    EXPECT_EQ(Page().SelectedCount(), 2);

    // A manual R7 counts too; three dropped together are numbered in order.
    Page().AddObject(Resistor(false, "R7"));
    std::vector<std::unique_ptr<TElemComponent>> three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(Resistor(true, "R"));
    }
    ASSERT_TRUE(DropLibraryObjects(pages, Page(), Bytes(std::move(three)), {0, 0}));
    EXPECT_EQ(Designators().mid(5), QStringList({"R8", "R9", "R10"}));

    // Bytes that do not read whole change nothing.
    const std::size_t count = Page().Objects.size();
    EXPECT_FALSE(DropLibraryObjects(pages, Page(), QByteArray("\x05\x00\x00", 3), {0, 0}));
    EXPECT_EQ(Page().Objects.size(), count);
}

TEST_F(LibraryDropTest, ChildrenAreArrangedBesideTheDroppedParent) {
    EXPECT_EQ(ChildGap(10), 30);
    EXPECT_EQ(ChildGap(5), 25);
    EXPECT_EQ(ChildGap(1), 21);
    EXPECT_EQ(ChildGap(50), 50);

    auto parent = Resistor(true, "K");
    parent->AcceptsChildren = true;
    parent->UniqueId = 9;
    auto child = Resistor(false, "K");
    child->MoveBy({500, 300});
    child->ParentId = 9;
    std::vector<std::unique_ptr<TElemComponent>> family;
    family.push_back(std::move(parent));
    family.push_back(std::move(child));
    Page().Grid = 10;
    const auto drop = DropLibraryObjects(pages, Page(), Bytes(std::move(family)), {200, 200});
    ASSERT_TRUE(drop);
    auto& p = static_cast<TElemComponent&>(*Page().Objects[0]);
    auto& c = static_cast<TElemComponent&>(*Page().Objects[1]);
    EXPECT_EQ(drop->Main, &p);
    ASSERT_EQ(c.Parent, &p);
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    const TRectF pb = p.GetBounds(&Page().SharedCanvas());
    const TRectF cb = c.GetBounds(&Page().SharedCanvas());
    // Beside the parent within one grid step (the child is aligned to the grid afterwards).
    EXPECT_NEAR(cb.Left, pb.Right + 30, 10);
    EXPECT_NEAR(cb.Top, pb.Top, 10);
    EXPECT_EQ(p.DesignatorText->Text, "K1");
}

// Dragging over a page: read in at the first drag-over, then the centre of the objects' bounds
// follows the pointer on the grid and stays one grid step inside the sheet; leaving takes
// everything back, the undo step included; a drop keeps the objects.
TEST_F(LibraryDropTest, DraggedObjectsFollowThePointerAndGoWhenTheDragLeaves) {
    Page().Grid = 10;
    // Away from the corners, where its pins would catch the dragged one's.
    auto placed = Resistor(true, "R", 1);
    placed->MoveBy({1500, 1000});
    Page().AddObject(std::move(placed));
    const std::size_t undoBefore = Page().UndoList.size();
    const auto pageBytes = [this] {
        StreamWriter out;
        WritePageRecord(out, Page(), false);
        return out.TakeData();
    };
    const QByteArray before = pageBytes();
    std::vector<std::unique_ptr<TElemComponent>> one;
    one.push_back(Resistor(true, "R"));
    const QByteArray bytes = Bytes(std::move(one));

    const auto centre = [this] {
        const TRectF b = Page().Objects.back()->GetBounds(&Page().SharedCanvas());
        return TPointF{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    };
    const auto bounds = [this] { return Page().Objects.back()->GetBounds(&Page().SharedCanvas()); };
    {
        TLibraryDrag drag(pages, Page());
        ASSERT_TRUE(drag.Enter(bytes, {503, 298}, false));
        ASSERT_EQ(Page().Objects.size(), 2u);
        EXPECT_EQ(Page().UndoList.size(), undoBefore + 1);
        EXPECT_NEAR(centre().X, 500, 5);
        EXPECT_NEAR(centre().Y, 300, 5);
        EXPECT_TRUE(drag.MoveTo({801, 612}, false));
        EXPECT_NEAR(centre().X, 800, 5);
        EXPECT_NEAR(centre().Y, 610, 5);
        // Far beyond the top-left corner: one grid step inside the sheet.
        drag.MoveTo({-500, -500}, false);
        EXPECT_GE(bounds().Left, 10 - 5);
        EXPECT_GE(bounds().Top, 10 - 5);
        EXPECT_LE(bounds().Left, 10 + 5);
        // Beyond the bottom-right corner.
        drag.MoveTo({1e6f, 1e6f}, false);
        EXPECT_LE(bounds().Right, 10.0 * Page().PageWidth - 10 + 5);
        EXPECT_LE(bounds().Bottom, 10.0 * Page().PageHeight - 10 + 5);

        drag.Leave();
        EXPECT_FALSE(drag.Active());
        ASSERT_EQ(Page().Objects.size(), 1u);
        EXPECT_EQ(Page().UndoList.size(), undoBefore);
        EXPECT_EQ(Designators(), QStringList({"R1"}));
        EXPECT_EQ(pageBytes(), before);
    }
    {
        TLibraryDrag drag(pages, Page());
        ASSERT_TRUE(drag.Enter(bytes, {200, 200}, false));
        drag.MoveTo({400, 400}, false);
        EXPECT_EQ(drag.Drop(), Page().Objects.back().get());
        EXPECT_FALSE(drag.Active());
        drag.Leave(); // after the drop: nothing happens
        EXPECT_EQ(Designators(), QStringList({"R1", "R2"}));
        EXPECT_EQ(Page().UndoList.size(), undoBefore + 1);
        EXPECT_NEAR(centre().X, 400, 5);
    }
    // Bytes that do not read whole are refused and change nothing.
    TLibraryDrag broken(pages, Page());
    EXPECT_FALSE(broken.Enter(QByteArray("\x05\x00\x00", 3), {0, 0}, false));
    EXPECT_FALSE(broken.Active());
    EXPECT_EQ(Page().Objects.size(), 2u);
}

} // namespace
} // namespace korvo
