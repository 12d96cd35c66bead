// The page as a container: z-order with the form-sheet run, selection, hit testing, grouping,
// deletion, queries and the order of notifications.
#include "editor/page.h"
#include "objects/processstate.h"
#include "objects/text.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>

namespace korvo {
namespace {

using test::FakeElement;

// A page that counts undo snapshots and makes fake groups.
class TestPage : public TEditor {
public:
    int undoSnapshots = 0;
    void PushUndo() override { ++undoSnapshots; }

protected:
    TElementPtr NewGroup() override { return test::MakeFakeGroup(); }
};

// Builds a page from a compact description: one letter per object, upper case for the form-sheet
// layer, '*' after a letter for selected, ':' followed by a type code digit for a kind other than
// a rectangle. Object i covers the box (10 i, 0)–(10 i + 8, 8).
class PageFixture : public ::testing::Test {
protected:
    void Build(const std::string& layout) {
        int i = 0;
        for (std::size_t k = 0; k < layout.size(); ++k) {
            const char c = layout[k];
            if (c == ' ') {
                continue;
            }
            std::uint8_t code = tcRect;
            bool selected = false;
            while (k + 1 < layout.size() && (layout[k + 1] == '*' || layout[k + 1] == ':')) {
                if (layout[k + 1] == '*') {
                    selected = true;
                    ++k;
                } else {
                    code = static_cast<std::uint8_t>(layout[k + 2] - '0');
                    k += 2;
                }
            }
            auto e = std::make_unique<FakeElement>(code, TPointF{10.f * i, 0}, TPointF{10.f * i + 8, 8});
            e->Background = std::isupper(static_cast<unsigned char>(c)) != 0;
            e->Selected = selected;
            names[e.get()] = c;
            page.AddObject(std::move(e));
            ++i;
        }
    }

    std::string Order() const {
        std::string out;
        for (const auto& e : page.Objects) {
            out += names.at(e.get());
        }
        return out;
    }

    std::string SelectedNames() const {
        std::string out;
        for (const auto& e : page.Objects) {
            if (e->Selected) {
                out += names.at(e.get());
            }
        }
        return out;
    }

    TestPage page;
    std::map<const TElement*, char> names;
};

struct ZOrderCase {
    const char* layout;
    bool formSheetMode;
    bool toFront;
    const char* expected;
};

void PrintTo(const ZOrderCase& c, std::ostream* os) {
    *os << c.layout << (c.toFront ? " to front" : " to back");
}

class ZOrderTest : public PageFixture, public ::testing::WithParamInterface<ZOrderCase> {};

TEST_P(ZOrderTest, MovesSelectionWithinItsLayer) {
    const ZOrderCase& c = GetParam();
    Build(c.layout);
    page.FormSheetMode = c.formSheetMode;
    if (c.toFront) {
        page.BringToFront();
    } else {
        page.SendToBack();
    }
    EXPECT_EQ(Order(), c.expected);
    EXPECT_EQ(page.undoSnapshots, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Page, ZOrderTest,
    ::testing::Values(
        // A below B: both to the front leaves B below A at the top.
        ZOrderCase{"a* b* c", false, true, "cba"}, ZOrderCase{"a b* c d*", false, true, "acdb"},
        // Sent to the back: on the bottom in reverse order, but never into the form-sheet run.
        ZOrderCase{"a b* c d*", false, false, "dbac"}, ZOrderCase{"F G a b* c*", false, false, "FGcba"},
        ZOrderCase{"F G a* b", false, true, "FGba"},
        // In form-sheet mode the run is the layer: its top is the run's last index.
        ZOrderCase{"F* G H a b", true, true, "GHFab"}, ZOrderCase{"F G H* a", true, false, "HFGa"},
        // A form-sheet object created after the switch sits outside the run and joins its top.
        ZOrderCase{"F G a b H*", true, true, "FHGab"}, ZOrderCase{"F G a H*", true, false, "HFGa"},
        ZOrderCase{"a b c", false, true, "abc"}));

// The z-order commands as their rule says, one move per selected object: every selected object met
// (from the top down to the front, from the bottom up to the back) goes to the target index; to the
// back an object below the target stays.
std::vector<int> ZOrderByMoves(std::vector<int> order, const std::vector<bool>& selected, std::size_t target,
                               bool toFront) {
    std::vector<int> met;
    for (const int id : order) {
        if (selected[static_cast<std::size_t>(id)]) {
            met.push_back(id);
        }
    }
    if (toFront) {
        std::reverse(met.begin(), met.end());
    }
    for (const int id : met) {
        const auto from = static_cast<std::size_t>(std::find(order.begin(), order.end(), id) - order.begin());
        const std::size_t to = toFront ? target : std::min(target, from);
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), id);
    }
    return order;
}

// The ids of a page's objects in list order.
std::vector<int> IdsInOrder(const TEditor& page, const std::unordered_map<const TElement*, int>& ids) {
    std::vector<int> out;
    out.reserve(page.Objects.size());
    for (const auto& e : page.Objects) {
        out.push_back(ids.at(e.get()));
    }
    return out;
}

TEST(PageZOrder, RandomPagesGetTheOrderOfTheMoves) {
    std::mt19937 random(13);
    for (int round = 0; round < 400; ++round) {
        TestPage page;
        const int count = 1 + static_cast<int>(random() % 12);
        const int formSheetRun = static_cast<int>(random() % 4);
        std::vector<bool> selected;
        std::vector<int> order;
        std::unordered_map<const TElement*, int> ids;
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<FakeElement>(tcRect, TPointF{float(i), 0}, TPointF{float(i) + 1, 1});
            // A leading form-sheet run, and now and then a form-sheet object after it.
            e->Background = i < formSheetRun || random() % 7 == 0;
            e->Selected = random() % 2 == 0;
            selected.push_back(e->Selected);
            order.push_back(i);
            ids[e.get()] = i;
            page.AddObject(std::move(e));
        }
        page.FormSheetMode = random() % 3 == 0;
        const bool toFront = random() % 2 == 0;
        std::size_t runEnd = 0;
        while (runEnd < page.Objects.size() && page.Objects[runEnd]->Background) {
            ++runEnd;
        }
        std::size_t target = toFront ? order.size() - 1 : runEnd;
        if (page.FormSheetMode) {
            target = toFront ? (runEnd > 0 ? runEnd - 1 : 0) : 0;
        }
        const std::vector<int> expected = ZOrderByMoves(order, selected, target, toFront);
        toFront ? page.BringToFront() : page.SendToBack();
        ASSERT_EQ(IdsInOrder(page, ids), expected) << "round " << round;
    }
}

// Ten thousand objects, every other one selected: the order comes out right (in one pass over
// the list; moving them one by one grew with the square of the page).
TEST(PageZOrder, TenThousandObjectsHalfOfThemSelected) {
    constexpr int kCount = 10000;
    for (const bool toFront : {true, false}) {
        TestPage page;
        std::unordered_map<const TElement*, int> ids;
        std::vector<int> unselected;
        std::vector<int> selectedReversed;
        for (int i = 0; i < kCount; ++i) {
            auto e = std::make_unique<FakeElement>(tcRect);
            e->Selected = i % 2 == 1;
            (e->Selected ? selectedReversed : unselected).push_back(i);
            ids[e.get()] = i;
            page.AddObject(std::move(e));
        }
        std::reverse(selectedReversed.begin(), selectedReversed.end());
        toFront ? page.BringToFront() : page.SendToBack();
        // The unselected objects keep their order; the selected ones gather on top (at the
        // bottom) in reverse order.
        std::vector<int> expected = toFront ? unselected : selectedReversed;
        const std::vector<int>& rest = toFront ? selectedReversed : unselected;
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(IdsInOrder(page, ids), expected) << (toFront ? "to front" : "to back");
        EXPECT_EQ(page.undoSnapshots, 1);
    }
}

TEST_F(PageFixture, ZOrderIsRefusedWhileTheButtonIsHeld) {
    Build("a* b");
    page.LeftDown = true;
    page.BringToFront();
    EXPECT_EQ(Order(), "ab");
    EXPECT_EQ(page.undoSnapshots, 0);
}

TEST_F(PageFixture, SelectAllTakesOnlyTheCurrentLayer) {
    Build("F G a b");
    page.SelectAll();
    EXPECT_EQ(SelectedNames(), "ab");
    page.SetFormSheetMode(true);
    EXPECT_EQ(SelectedNames(), "");
    page.SelectAll();
    EXPECT_EQ(SelectedNames(), "FG");
    EXPECT_TRUE(page.FrameShown);
}

TEST_F(PageFixture, LayerSwitchMovesFormSheetObjectsToTheFrontStably) {
    Build("a F b G c* H");
    page.SetFormSheetMode(true);
    EXPECT_EQ(Order(), "FGHabc");
    EXPECT_EQ(SelectedNames(), "");
    EXPECT_TRUE(page.FormSheetMode);
}

struct SelectNextCase {
    const char* layout;
    bool formSheetMode;
    bool backwards;
    const char* expected;
};

void PrintTo(const SelectNextCase& c, std::ostream* os) {
    *os << c.layout << (c.backwards ? " backwards" : "");
}

class SelectNextTest : public PageFixture, public ::testing::WithParamInterface<SelectNextCase> {};

TEST_P(SelectNextTest, WalksTheCurrentLayer) {
    const SelectNextCase& c = GetParam();
    Build(c.layout);
    page.FormSheetMode = c.formSheetMode;
    page.SelectNext(c.backwards, false);
    EXPECT_EQ(SelectedNames(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Page, SelectNextTest,
    ::testing::Values(SelectNextCase{"a b c", false, false, "a"}, SelectNextCase{"a b c", false, true, "c"},
                      SelectNextCase{"a b* c", false, false, "c"},
                      SelectNextCase{"a b c*", false, false, "a"}, // wraps to the start
                      SelectNextCase{"a* b c", false, true, "c"},  // wraps to the end
                      SelectNextCase{"F a* G", true, false, "F"},  // no selection in layer
                      SelectNextCase{"F* a G", true, false, "G"}, SelectNextCase{"a F* G", true, false, "G"},
                      // the scan stops at the end of the list
                      SelectNextCase{"F* a b", true, false, ""}));

TEST_F(PageFixture, SelectNextWithSwitchPageOnlyAsksForTheNextPage) {
    Build("a b");
    int switches = 0;
    page.OnSwitchPage = [&] { ++switches; };
    page.SelectNext(false, true);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(SelectedNames(), "");
}

TEST_F(PageFixture, ObjectAtPrefersSolderPointsAndTheTopmostObject) {
    // Objects 0 and 1 overlap when moved together; the solder point lies under a rectangle.
    Build("a s:8 b");
    for (auto& e : page.Objects) {
        const TRectF r = e->GetBounds(nullptr);
        e->MoveBy({-r.Left, 0});
    }
    page.SetZoom(1.0f);
    TElement* hit = page.ObjectAt({4, 4});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(names[hit], 's');
    page.Objects[1]->TypeCode = tcRect;
    EXPECT_EQ(names[page.ObjectAt({4, 4})], 'b');
    EXPECT_EQ(page.ObjectAt({50, 50}), nullptr);
    // Objects of the other layer are not hit.
    page.FormSheetMode = true;
    EXPECT_EQ(page.ObjectAt({4, 4}), nullptr);
}

TEST_F(PageFixture, ObjectAtSeesObjectsMovedAndAddedSinceTheLastQuery) {
    Build("a");
    page.SetZoom(1.0f);
    EXPECT_EQ(names[page.ObjectAt({4, 4})], 'a');
    // A change reaches the screen, and so the hit test, through the page's invalidation.
    page.Objects[0]->MoveBy({100, 0});
    page.InvalidateObject(*page.Objects[0]);
    EXPECT_EQ(page.ObjectAt({4, 4}), nullptr);
    EXPECT_EQ(names[page.ObjectAt({104, 4})], 'a');
    // A replaced object is measured anew even without a notification.
    page.Objects[0] = std::make_unique<FakeElement>(tcRect, TPointF{0, 0}, TPointF{8, 8});
    EXPECT_NE(page.ObjectAt({4, 4}), nullptr);
    EXPECT_EQ(page.ObjectAt({104, 4}), nullptr);
    page.SetZoom(2.0f);
    EXPECT_NE(page.ObjectAt({12, 12}), nullptr);
}

TEST_F(PageFixture, ObjectAtFollowsZoomAndControlPosition) {
    Build("a b");
    page.SetZoom(2.0f);
    page.ControlPos = {100, 50};
    // Object b covers units 10..18, so device 120..136 shifted by the control position.
    EXPECT_EQ(names[page.ObjectAt({100 + 2 * 14, 50 + 8})], 'b');
    EXPECT_EQ(names[page.ObjectAt({100 + 2 * 4, 50 + 8})], 'a');
    EXPECT_EQ(page.ObjectAt({100 + 2 * 9, 50 + 8}), nullptr);
}

TEST_F(PageFixture, DeleteSelectionKeepsPlaceholdersAndNeedsTheFrame) {
    Build("a* b* c");
    page.DeleteSelection();
    EXPECT_EQ(Order(), "abc"); // no frame shown: nothing happens
    page.ShowSelectionFrame();
    page.Objects[1]->Placeholder = true;
    page.DeleteSelection();
    EXPECT_EQ(Order(), "bc");
    EXPECT_EQ(page.undoSnapshots, 1);
    EXPECT_FALSE(page.FrameShown);
}

TEST_F(PageFixture, DeleteSelectionRemovesHighlightedGuides) {
    Build("a");
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{5, 5, true, false}));
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{7, 7, false, false}));
    page.DeleteSelection();
    ASSERT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 7);
}

TEST_F(PageFixture, RemoveFormSheetDeletesTheFormSheetLayerOnly) {
    Build("F a* G b");
    page.RemoveFormSheet();
    EXPECT_EQ(Order(), "ab");
}

TEST_F(PageFixture, GroupingMovesSelectionIntoOneGroupAndBack) {
    Build("a b* c d*");
    page.GroupSelection();
    ASSERT_EQ(page.Objects.size(), 3u);
    TElement& group = *page.Objects.back();
    EXPECT_EQ(group.TypeCode, tcGroup);
    EXPECT_TRUE(group.Selected);
    ASSERT_EQ(group.ChildList()->size(), 2u);
    EXPECT_EQ(names[(*group.ChildList())[0].get()], 'b');
    EXPECT_EQ(names[(*group.ChildList())[1].get()], 'd');

    page.UngroupSelection();
    EXPECT_EQ(Order(), "acbd");
    EXPECT_EQ(SelectedNames(), "bd");
    EXPECT_EQ(page.undoSnapshots, 2);
}

TEST_F(PageFixture, GroupingInFormSheetModeMakesAFormSheetGroup) {
    Build("F* G* a");
    page.FormSheetMode = true;
    page.GroupSelection();
    EXPECT_TRUE(page.Objects.back()->Background);
}

TEST_F(PageFixture, GroupingOneObjectLeavesItUngroupedAndSelected) {
    Build("a* b");
    page.GroupSelection();
    EXPECT_EQ(Order(), "ba");
    EXPECT_EQ(SelectedNames(), "a");
}

TEST_F(PageFixture, GroupingNothingChangesOnlyTheUndoHistory) {
    Build("a b");
    page.GroupSelection();
    EXPECT_EQ(Order(), "ab");
    EXPECT_EQ(page.undoSnapshots, 1);
}

TEST_F(PageFixture, UngroupLeavesNestedGroupsAlone) {
    Build("a");
    auto outer = test::MakeFakeGroup();
    auto inner = test::MakeFakeGroup();
    inner->children.push_back(std::make_unique<FakeElement>());
    outer->children.push_back(std::move(inner));
    outer->SetSelected(true);
    page.AddObject(std::move(outer));
    page.UngroupSelection();
    ASSERT_EQ(page.Objects.size(), 2u);
    EXPECT_EQ(page.Objects[1]->TypeCode, tcGroup);
    EXPECT_EQ(page.Objects[1]->ChildList()->size(), 1u);
}

TEST_F(PageFixture, DissolvingComponentsTakesOneSnapshotEach) {
    Build("a");
    for (int k = 0; k < 2; ++k) {
        auto component = std::make_unique<FakeElement>(tcComponent);
        component->nestsChildren = true;
        component->children.push_back(std::make_unique<FakeElement>(tcPolyline));
        component->children.push_back(std::make_unique<FakeElement>(tcContact));
        component->SetSelected(true);
        page.AddObject(std::move(component));
    }
    page.DissolveComponents();
    ASSERT_EQ(page.Objects.size(), 5u);
    EXPECT_EQ(page.undoSnapshots, 2);
    EXPECT_EQ(page.Objects[1]->TypeCode, tcPolyline);
    EXPECT_EQ(page.Objects[2]->TypeCode, tcContact);
    EXPECT_TRUE(page.Objects[4]->Selected);
}

TEST_F(PageFixture, SelectionFrameUnitesBoundsAndGrowsHandlesByLineWidth) {
    // A fake whose bounds grow by half its line width while the switch is on.
    class Wide : public FakeElement {
    public:
        using FakeElement::FakeElement;
        TRectF GetBounds(Canvas* c) override {
            TRectF r = FakeElement::GetBounds(c);
            if (State().BoundsWithLineWidth) {
                r = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
            }
            return r;
        }
    };
    page.AddObject(std::make_unique<Wide>(tcRect, TPointF{0, 0}, TPointF{10, 10})).SetSelected(true);
    page.AddObject(std::make_unique<Wide>(tcRect, TPointF{20, 5}, TPointF{30, 40})).SetSelected(true);
    page.AddObject(std::make_unique<Wide>(tcRect, TPointF{100, 100}, TPointF{110, 110}));
    EXPECT_EQ(page.UpdateSelectionFrame(), 2);
    EXPECT_EQ(page.FrameRect(), (TRectF{0, 0, 30, 40}));
    EXPECT_EQ(page.HandleRect(), (TRectF{-2, -2, 32, 42}));
    EXPECT_FALSE(State().BoundsWithLineWidth);
    EXPECT_EQ(page.SelectionBounds(), (TRectF{0, 0, 30, 40}));
    EXPECT_EQ(page.DrawingBounds(), (TRectF{0, 0, 110, 110}));
}

TEST_F(PageFixture, ObjectsOfKindsDescendsIntoGroups) {
    Build("a s:8");
    auto group = test::MakeFakeGroup();
    group->children.push_back(std::make_unique<FakeElement>(tcComponent));
    auto inner = test::MakeFakeGroup();
    inner->children.push_back(std::make_unique<FakeElement>(tcComponent));
    group->children.push_back(std::move(inner));
    page.AddObject(std::move(group));
    page.AddObject(std::make_unique<FakeElement>(tcComponent));
    page.AddObject(std::make_unique<FakeElement>(200)); // beyond the mask's kinds

    EXPECT_EQ(TEditor::ObjectsOfKinds(page.Objects, 1u << tcComponent, false).size(), 3u);
    EXPECT_EQ(TEditor::ObjectsOfKinds(page.Objects, 1u << tcGroup, false).size(), 2u);
    EXPECT_EQ(TEditor::ObjectsOfKinds(page.Objects, 0xFFFFFFFFu, false).size(), 7u);
    page.Objects[2]->SetSelected(true);
    EXPECT_EQ(TEditor::ObjectsOfKinds(page.Objects, 1u << tcComponent, true).size(), 2u);
}

TEST_F(PageFixture, PrimitivesOfFlattensGroups) {
    Build("a b");
    auto group = test::MakeFakeGroup();
    group->children.push_back(std::make_unique<FakeElement>(tcText));
    auto inner = test::MakeFakeGroup();
    inner->children.push_back(std::make_unique<FakeElement>(tcPolyline));
    group->children.push_back(std::move(inner));
    group->SetSelected(true);
    page.AddObject(std::move(group));
    const auto all = TEditor::PrimitivesOf(page.Objects, false);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2]->TypeCode, tcText);
    EXPECT_EQ(all[3]->TypeCode, tcPolyline);
    EXPECT_EQ(TEditor::PrimitivesOf(page.Objects, true).size(), 2u);
}

TEST_F(PageFixture, ObjectsGetThePageLinks) {
    Build("a");
    page.Scale = 2.5;
    std::vector<std::pair<TElement*, int>> resolved;
    page.OnResolveText = [&](TElement* t, int n) { resolved.emplace_back(t, n); };
    page.PageNumber = 3;
    TElement& e = *page.Objects[0];
    ASSERT_NE(e.Host, nullptr);
    EXPECT_EQ(e.Host->ElementUnitFactor(), 2.5);
    e.Host->ElementTextChanged(e);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].second, 3);
}

TEST_F(PageFixture, ContentCommandsReachTheWindowShowingThePage) {
    class CountingHost : public PageHost {
    public:
        QSize ClientSize() const override { return {800, 600}; }
        QSize FullClientSize() const override { return {800, 600}; }
        void ControlSizeChanged() override {}
        TPoint ScrollPosition() const override { return {}; }
        void SetScrollPosition(TPoint) override {}
        void InvalidateDeviceRect(const TRect& r) override { invalidated.push_back(r); }
        void Repaint() override { ++repaints; }
        std::vector<TRect> invalidated;
        int repaints = 0;
    } host;
    Build("a b");
    page.SetZoom(1);
    page.SetHost(&host);
    page.SelectObject(*page.Objects[1], true);
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], (TRect{9, -1, 19, 9})); // object b's screen rectangle
    page.ShowSelectionFrame();
    page.DeleteSelection();
    EXPECT_GT(host.repaints, 0);
    page.SetHost(nullptr);
}

TEST(PageZoom, IsClampedAndSetsTheViewTransform) {
    TEditor page;
    page.SetZoom(50);
    EXPECT_EQ(page.Zoom, 30.0f);
    EXPECT_EQ(State().View.ZoomX, 30.0);
    page.SetZoom(0.01f);
    EXPECT_EQ(page.Zoom, 0.05f);
    EXPECT_DOUBLE_EQ(State().View.ZoomY, 0.05f);
}

TEST_F(PageFixture, NotificationsArriveInOrder) {
    std::vector<std::string> log;
    page.OnStateChanged = [&] { log.push_back("StateChanged"); };
    page.OnBeforeDelete = [&] { log.push_back("BeforeDelete"); };
    page.OnClearParentChild = [&] { log.push_back("ClearParentChild"); };
    page.OnParentChildChanged = [&] { log.push_back("ParentChildChanged"); };
    page.OnStatus = [&](auto&&...) { log.push_back("Status"); };
    page.OnSwitchPage = [&] { log.push_back("SwitchPage"); };
    Build("a c:7 b");
    page.ParentChildDisplay = true;

    page.SetZoom(1);
    page.SelectObject(*page.Objects[1], true); // a component while the display is on
    page.SelectObject(*page.Objects[0], true);
    page.ShowSelectionFrame();
    page.DeleteSelection();
    page.DeselectAll();
    page.SelectNext(false, true);
    page.SetFormSheetMode(true);

    const std::vector<std::string> expected = {
        "Status",           "ParentChildChanged", "BeforeDelete", "StateChanged", // delete
        "ClearParentChild", "StateChanged",                                       // deselect all
        "SwitchPage",       "ClearParentChild",   "StateChanged", // the layer switch deselects…
        "StateChanged",                                           // …and reports the switch
    };
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

// A page without a document still shows the texts it is given: nothing expands them, so they show
// what they hold.
TEST(PageTexts, AChangedTextShowsItsTextWithoutADocument) {
    TEditor page;
    auto text = std::make_unique<TElemText>();
    auto& added = static_cast<TElemText&>(page.AddObject(std::move(text)));
    added.SetText(QStringLiteral("12.5 <PAGENO>"));
    EXPECT_EQ(added.ShownText, QStringLiteral("12.5 <PAGENO>"));
}

} // namespace
} // namespace korvo
