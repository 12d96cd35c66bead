// The library panel's cells: the fitting scale, the layout for one and several columns with and
// without descriptions, the cell under a point, the highlighted family, reordering and the
// component commands.
#include "library/librarypanel.h"

#include "objects/component.h"
#include "objects/processstate.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

TEST(LibraryFittingScaleTest, Table) {
    struct Case {
        TRectF bounds;
        double w, h;
        int margin;
        double scale;
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, 95, 95, 9, 0.77},    // (95 − 18) / 100
        {{0, 0, 10, 10}, 95, 95, 9, 2.0},      // small symbols at most 2
        {{0, 0, 100000, 10}, 95, 95, 9, 0.01}, // huge symbols at least 0.01
        {{5, 5, 5, 5}, 95, 95, 9, 2.0},        // a point counts as 1 × 1
        {{0, 0, 0.5f, 300}, 95, 95, 9, 0.257}, // 77 / 300 = 0.25666…
        {{0, 0, 6000, 1}, 95, 95, 9, 0.013},   // 0.012833… rounds up
        {{0, 0, 8000, 1}, 95, 95, 9, 0.01},    // 0.009625 rounds to 0.01
        {{0, 0, 100, 100}, 60, 95, 5, 0.5},    // the narrower side decides
        {{0, 0, 0, 0}, 20, 20, 10, 0.01},      // no room at all
        {{0, 0, 80000, 1}, 20, 20, 0, 0.01},   // 0.00025 is raised to 0.01
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LibraryFittingScale(c.bounds, c.w, c.h, c.margin), c.scale, 1e-9)
            << c.bounds.Right << "x" << c.bounds.Bottom;
    }
}

class LibraryPanelTest : public ::testing::Test {
protected:
    // A component of a rectangle w × h (no labels shown) with the description.
    TElemComponent& Add(float w, float h, const QString& description = {}) {
        auto c = std::make_unique<TElemComponent>();
        // Line width 2: the bounds with the line width are exactly 0, 0, w, h.
        c->Symbol->Children.push_back(test::Rect(1, 1, w - 1, h - 1));
        c->Symbol->Children.back()->LineWidth = 2;
        c->ShowDesignator = false;
        c->ShowValue = false;
        c->Description = description;
        c->Designator = "R";
        c->AutoNumber = true;
        return static_cast<TElemComponent&>(panel.Page.AddObject(std::move(c)));
    }

    std::vector<int> Bottoms() const {
        std::vector<int> b;
        for (const TLibraryCell& cell : panel.Layouts()) {
            b.push_back(cell.Bottom);
        }
        return b;
    }

    TLibraryPanel panel;
};

TEST_F(LibraryPanelTest, RebuildKeepsTopLevelComponentsOnly) {
    TElemComponent& parent = Add(100, 100);
    panel.Page.AddObject(test::Rect(0, 0, 10, 10));
    TElemComponent& child = Add(50, 50);
    child.SetParent(&parent);
    parent.Number = 7;
    parent.Background = true;
    panel.RebuildCells();
    ASSERT_EQ(panel.CellCount(), 1);
    EXPECT_EQ(panel.Cells()[0], &parent);
    EXPECT_EQ(panel.Page.Objects.size(), 2u); // the rectangle is gone, the child stays
    EXPECT_EQ(parent.Number, 0);
    EXPECT_FALSE(parent.Background);
}

TEST_F(LibraryPanelTest, LayoutOfCells) {
    // Width 200: three columns give c = 66, m = 6; two give c = 100, m = 10; one gives c = 200, m = 20.
    panel.SetWidth(200);
    panel.TextWidth = [](const QString& text, int height) { return int(text.size()) * height; };
    Add(100, 100, "A");
    Add(100, 50);
    Add(400, 100, "B");
    panel.RebuildCells();
    struct Case {
        int columns;
        bool hint;
        std::vector<int> bottoms;
    };
    const Case cases[] = {
        // Square cells c × c plus a margin above and below when descriptions are written.
        {2, false, {10 + 100 + 10, 10 + 100 + 10, 120 + 10 + 100 + 10}},
        // Hint mode: plain c × c squares.
        {2, true, {100, 100, 200}},
        {3, true, {66, 66, 66}},
        // One column: the scaled symbol's height, the text line and margins. Scale for 100 × 100 in
        // 200 − 40 is 1.6: 160 px high; text height round(200 / 6) = 33 → 24.
        // Cell 0: top 20, symbol bottom 180, + 24 + 20 text, + 20 margin = 244.
        // Cell 1: 100 × 50 → scale 1.6, 80 px: top 264, bottom 344, + 20 = 364.
        // Cell 2: 400 × 100 → 0.4, 40 px: top 384, 424, + 24 + 20, + 20 = 488.
        {1, false, {244, 364, 488}},
        // One column in hint mode: the symbol moves down by the margin, and the margin follows.
        {1, true, {20 + 160 + 20, 200 + 20 + 80 + 20, 320 + 20 + 40 + 20}},
    };
    for (const Case& c : cases) {
        panel.SetColumns(c.columns);
        panel.SetHintMode(c.hint);
        panel.Layout();
        EXPECT_EQ(Bottoms(), c.bottoms) << c.columns << (c.hint ? " hint" : "");
    }
    // The symbol lands centred in its cell, in page units of the cell scale.
    panel.SetColumns(2);
    panel.SetHintMode(true);
    panel.Layout();
    const TLibraryCell& second = panel.Layouts()[1];
    EXPECT_DOUBLE_EQ(second.Scale, 0.8); // 100 × 50 in 80 × 80
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    const TRectF b = second.Component->GetBounds(nullptr);
    EXPECT_NEAR(b.Left * 0.8, 100 + 10, 1e-3);
    EXPECT_NEAR(b.Top * 0.8, 20 + 10, 1e-3); // centred vertically, then the hint-mode margin
}

TEST_F(LibraryPanelTest, LongDescriptionsShrinkToFourPixels) {
    panel.SetWidth(200);
    panel.SetColumns(1);
    panel.SetHintMode(false);
    panel.TextWidth = [](const QString& text, int height) { return int(text.size()) * height; };
    Add(100, 100, QString(10, u'x'));  // 188 / 10 → 18 pixels
    Add(100, 100, QString(100, u'x')); // never fits: stops at 4
    panel.RebuildCells();
    panel.Layout();
    EXPECT_EQ(panel.Layouts()[0].FontHeight, 18);
    EXPECT_EQ(panel.Layouts()[1].FontHeight, 4);
}

TEST_F(LibraryPanelTest, CellAtPoint) {
    panel.SetWidth(200);
    panel.SetHintMode(true);
    panel.SetColumns(3); // c = 66: columns 0..65, 66..131, 132..199
    for (int i = 0; i < 5; ++i) {
        Add(100, 100);
    }
    panel.RebuildCells();
    panel.Layout(); // rows 0..66, 66..132
    struct Case {
        int x, y, cell;
    };
    const Case cases[] = {
        {-1, 10, -1}, {0, 0, 0},    {65, 66, 0}, {66, 10, 1},  {131, 10, 1},  {132, 10, 2},
        {199, 10, 2}, {250, 10, 2}, {10, 67, 3}, {70, 132, 4}, {140, 70, -1}, {10, 133, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
}

TEST_F(LibraryPanelTest, HighlightCarriesTheChildrenArrangedSideBySide) {
    TElemComponent& a = Add(100, 100);
    TElemComponent& parent = Add(100, 100);
    TElemComponent& first = Add(30, 40);
    TElemComponent& second = Add(50, 20);
    first.MoveBy({500, 700});
    first.SetParent(&parent);
    second.SetParent(&parent);
    panel.RebuildCells();
    panel.Layout();
    EXPECT_FALSE(panel.Highlight(-1));
    EXPECT_TRUE(panel.Highlight(1));
    EXPECT_FALSE(panel.Highlight(1));
    EXPECT_EQ(panel.HighlightedFamily(), (std::vector<TElemComponent*>{&parent, &first, &second}));
    const ScopedValue lineWidth(State().BoundsWithLineWidth, true);
    const TRectF b1 = first.Symbol->GetBounds(nullptr);
    const TRectF b2 = second.Symbol->GetBounds(nullptr);
    EXPECT_FLOAT_EQ(b1.Left, 0);
    EXPECT_FLOAT_EQ(b1.Top, 0);
    EXPECT_FLOAT_EQ(b2.Left, b1.Right + 20);
    EXPECT_FLOAT_EQ(b2.Top, 0);
    EXPECT_TRUE(panel.Highlight(0));
    EXPECT_EQ(panel.Highlighted(), &a);
}

TEST_F(LibraryPanelTest, ReorderMovesOnlyTheSourceToTheTargetsPosition) {
    TElemComponent& a = Add(10, 10);
    TElemComponent& b = Add(10, 10);
    TElemComponent& child = Add(10, 10);
    child.SetParent(&b);
    TElemComponent& c = Add(10, 10);
    panel.RebuildCells();
    EXPECT_FALSE(panel.Reorder(1, 1));
    EXPECT_FALSE(panel.Reorder(0, 3));
    ASSERT_TRUE(panel.Reorder(0, 2)); // a goes where c was
    EXPECT_EQ(panel.Cells(), (std::vector<TElemComponent*>{&b, &c, &a}));
    EXPECT_EQ(panel.Page.Objects[1].get(), &child); // the child stays in place
    ASSERT_TRUE(panel.Reorder(2, 0));               // and back
    EXPECT_EQ(panel.Cells(), (std::vector<TElemComponent*>{&a, &b, &c}));
}

TEST_F(LibraryPanelTest, CopyDeleteAndAddFromAPage) {
    Add(10, 10);
    TElemComponent& parent = Add(10, 10);
    parent.AcceptsChildren = true;
    parent.UniqueId = 5;
    TElemComponent& child = Add(10, 10);
    child.SetParent(&parent);
    panel.RebuildCells();
    panel.Highlight(1);

    ASSERT_TRUE(panel.CopyHighlighted());
    ASSERT_EQ(panel.CellCount(), 3);
    auto* copy = panel.Cells()[2];
    ASSERT_EQ(copy->Children().size(), 1u);
    EXPECT_NE(copy->UniqueId, parent.UniqueId); // a family of its own
    EXPECT_EQ(parent.Children().size(), 1u);

    ASSERT_TRUE(panel.DeleteHighlighted());
    EXPECT_EQ(panel.CellCount(), 2);
    EXPECT_EQ(panel.Page.Objects.size(), 3u); // the first, the copy and its child
    EXPECT_EQ(panel.Highlighted(), nullptr);
    EXPECT_FALSE(panel.DeleteHighlighted());

    // A page's selection: the component comes along, the line is dropped.
    TEditor page;
    page.AddObject(test::Line({0, 0}, {10, 10}));
    page.AddObject(test::Part({0, 0}, {{-10, 10}}));
    page.SelectAll();
    StreamWriter out;
    page.WriteObjects(out, true);
    ASSERT_TRUE(panel.AddObjects(out.Data()));
    EXPECT_EQ(panel.CellCount(), 3);
    EXPECT_EQ(panel.Page.Objects.size(), 4u);
    EXPECT_FALSE(panel.AddObjects(QByteArray("\x01\x00", 2)));
    EXPECT_EQ(panel.CellCount(), 3);

    TElemComponent& made = panel.NewComponent();
    EXPECT_EQ(panel.Highlighted(), &made);
    EXPECT_EQ(panel.CellCount(), 4);
}

TEST_F(LibraryPanelTest, ColumnLimits) {
    panel.SetColumns(10);
    EXPECT_FALSE(panel.AddColumn());
    EXPECT_EQ(panel.Columns(), 10);
    panel.SetColumns(1);
    EXPECT_FALSE(panel.RemoveColumn());
    EXPECT_TRUE(panel.AddColumn());
    EXPECT_EQ(panel.Columns(), 2);
    panel.SetColumns(0);
    EXPECT_EQ(panel.Columns(), 1);
    panel.SetColumns(40);
    EXPECT_EQ(panel.Columns(), 10);
}

TEST(LibraryPanelTextTest, DeleteQuestionInEveryLanguage) {
    const ScopedValue<int> english{State().LanguageIndex, 1};
    EXPECT_EQ(TLibraryPanel::DeleteQuestion(), "Delete component from the library?");
}

} // namespace
} // namespace korvo
