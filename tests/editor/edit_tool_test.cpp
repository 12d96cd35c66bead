// Edit mode driven by synthetic pointer events and keys: moving the selection (sheet limits, the Shift
// axis lock, a drag that returns or is cancelled), the switch between resize and rotate handles,
// band selection, pulling a component's label away, panning, the arrow keys, the hover's hints and
// the double click. Checked by the page's bytes, its selection, its undo list and its notifications.
#include "editor/page.h"
#include "editor/tools/edittool.h"
#include "editor/tools/movegesture.h"
#include "editor/tools/pagetool.h"
#include "objects/binarystream.h"
#include "objects/canvas.h"
#include "objects/component.h"
#include "objects/group.h"
#include "support/object_builders.h"
#include "support/pointer_page.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace korvo {
namespace {

using test::PageBytes;

// Fill is switched on here; the tests press inside these rectangles, away from their outlines, and
// expect to hit them.
std::unique_ptr<TElemRect> FilledRect(float l, float t, float r, float b) {
    auto rect = test::Rect(l, t, r, b);
    rect->NoFill = false;
    rect->FillColor = 0x00C000;
    return rect;
}

using EditToolTest = test::PointerPage;

// The clamping keeps a frame inside the 2970 × 2100 sheet. For example, 2800..2950 dragged by +60
// would end at 3010, so it stops at 2970 and its left becomes 2820. A frame 3010 wide keeps its
// left at or below 0 and its right at or above 2970: dragged by +50 its left stops at 0, and
// dragged by −50 its left stops at −40.
TEST_F(EditToolTest, AMoveStopsAtTheSheetEdges) {
    // Sheet 2970 × 2100. A frame larger than the sheet keeps covering it from edge to edge.
    struct Case {
        TRectF rect;
        TPointF drag;
        TPointF moved; // left and top afterwards
    };
    const Case cases[] = {
        {{20, 100, 120, 150}, {-50, 0}, {0, 100}},      {{100, 30, 200, 80}, {0, -80}, {100, 0}},
        {{2800, 100, 2950, 150}, {60, 0}, {2820, 100}}, {{100, 2000, 200, 2080}, {0, 40}, {100, 2020}},
        {{-10, 100, 3000, 150}, {50, 0}, {0, 100}},     {{-10, 100, 3000, 150}, {-50, 0}, {-40, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rect.Left << "," << c.rect.Top << " by " << c.drag.X << "," << c.drag.Y);
        // Each case starts from an empty page and an empty undo list, so the single step checked
        // below belongs to this case alone.
        page.Objects.clear();
        page.UndoList.clear();
        Add(FilledRect(c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom));
        const QByteArray before = PageBytes(page);
        // Press in the part of the rectangle that is on the sheet.
        const TPointF at{std::max(c.rect.Left, 0.0f) + 5, c.rect.Top + 5};
        // The press lands 5 units inside the rectangle. For the rectangle starting at −10, that is
        // x = 5.
        DragAlong(at, {{at.X + c.drag.X, at.Y + c.drag.Y}});
        EXPECT_FLOAT_EQ(Bounds(0).Left, c.moved.X);
        EXPECT_FLOAT_EQ(Bounds(0).Top, c.moved.Y);
        // However far the move was clamped, it leaves exactly one undo step, and undoing it
        // restores the saved bytes.
        ASSERT_EQ(page.UndoList.size(), 1u);
        page.Undo();
        EXPECT_EQ(PageBytes(page), before);
    }
}

TEST_F(EditToolTest, ShiftLocksTheMoveToTheAxisOfTheLargerMovement) {
    Add(FilledRect(100, 100, 200, 150));
    // The drag is +30 in x and +10 in y, so only x moves (100 → 130) and the y part is dropped.
    DragAlong({150, 120}, {{180, 130}}, Qt::ShiftModifier);
    EXPECT_EQ(Bounds(0), (TRectF{130, 100, 230, 150}));
    page.DeselectAll();
    // The second drag starts inside the moved rectangle (130..230). It is +5 in x and +40 in y, so
    // only the top moves (100 → 140).
    DragAlong({150, 120}, {{155, 160}}, Qt::ShiftModifier);
    EXPECT_EQ(Bounds(0), (TRectF{130, 140, 230, 190}));
}

TEST_F(EditToolTest, ADragThatReturnsOrIsCancelledLeavesThePageAsItWas) {
    Add(FilledRect(100, 100, 200, 150));
    // The line ends at (200,125), which lies on the rectangle's right edge.
    Add(test::Line({200, 125}, {400, 125})); // touches the rectangle
    // Off the grid: a move would also put it onto the grid.
    Add(FilledRect(500.5f, 300.25f, 600, 400));
    const QByteArray before = PageBytes(page);
    struct Case {
        const char* name;
        std::function<void(TPointF start)> end;
    };
    const std::vector<Case> cases = {
        {"back to the start",
         [this](TPointF start) {
             Drag(start);
             Release(start);
         }},
        {"Escape",
         [this](TPointF) {
             EXPECT_TRUE(page.KeyPress({Qt::Key_Escape, {}}));
         }},
        {"EndOrCancel", [this](TPointF) { page.EndOrCancel(); }},
        {"right click",
         [this](TPointF start) {
             Press(start, {}, Qt::RightButton);
             Release(start, {}, Qt::RightButton);
         }},
        {"lost release", [this](TPointF) { page.Tool().Abort(); }},
        {"another mode",
         [this](TPointF) {
             page.SetMode(PageMode::Lines);
             page.SetMode(PageMode::Edit);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One start is on the first rectangle and one on the off-grid rectangle. The off-grid one
        // shows that an abandoned move does not leave it snapped either.
        for (const TPointF start : {TPointF{150, 120}, TPointF{550, 350}}) {
            SCOPED_TRACE(start.X);
            Press(start);
            Drag({start.X + 37, start.Y + 80});
            EXPECT_TRUE(page.Moving);
            EXPECT_TRUE(page.HasOverlay());
            // The second move does not come back to the start, so the ending itself must undo the
            // pending offset.
            Drag({start.X - 30, start.Y + 50});
            c.end(start);
            // A release always follows the ending, even where the ending already released the
            // button. A stray second release must change nothing.
            Release(start);

            EXPECT_EQ(PageBytes(page), before);
            EXPECT_TRUE(page.UndoList.empty());
            EXPECT_FALSE(page.Moving);
            EXPECT_FALSE(page.LeftDown);
            EXPECT_FALSE(page.HasOverlay());
        }
    }
}

TEST_F(EditToolTest, AMoveIsOneUndoStepAndKeepsTheSelection) {
    Add(FilledRect(100, 100, 200, 150));
    // The two moves add up to (+60, +40) from the press. The rectangle therefore goes from
    // (100,100) to (160,140), and it still leaves only one undo step.
    DragAlong({150, 120}, {{170, 140}, {210, 160}});
    EXPECT_EQ(Bounds(0), (TRectF{160, 140, 260, 190}));
    EXPECT_TRUE(page.Objects[0]->Selected);
    EXPECT_TRUE(page.FrameShown);
    EXPECT_EQ(page.UndoList.size(), 1u);
}

TEST_F(EditToolTest, TheDragImageIsDrawnShiftedAndTheViewIsPutBack) {
    Add(FilledRect(100, 100, 200, 150));
    Press({150, 120});
    Drag({200, 120});
    // ControlPos is saved so the test can check that painting the overlay puts it back unchanged.
    const TPoint control = page.ControlPos;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        Canvas canvas(image);
        page.PaintOverlay(canvas);
    }
    EXPECT_EQ(page.ControlPos, control);
    // The inverted rectangle covers 150..250; nothing is drawn where it was.
    EXPECT_NE(image.pixel(200, 125), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(150, 125), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(120, 125), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 125), qRgb(255, 255, 255));
    Release({200, 120});
    EXPECT_EQ(Bounds(0).Left, 150);
}

TEST_F(EditToolTest, TheDragImageIsTheMovedObjectsInvertedAndDrawingItTwiceRestoresTheScene) {
    // At zoom 2, device pixels are twice the page units. The press at page (150,120) is device
    // (300,240).
    page.SetZoom(2);
    Add(FilledRect(100, 100, 200, 150));
    auto text = std::make_unique<TElemText>();
    text->SetText(QStringLiteral("Drag me"));
    text->SetPosition({120, 170});
    Add(std::move(text));
    page.SelectAll();
    const TPointF reference = SelectionGridReference(page, false)->Reference;
    // Each call paints the overlay alone onto a fresh white image.
    const auto overlay = [this] {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(image);
        page.PaintOverlay(canvas);
        return image;
    };
    Press({150, 120});
    // The move is (74, 51) device pixels, which is (37, 25.5) page units. The release below turns
    // this into a (40, 30) move, as Left = 140 shows.
    page.PointerMove(page.PointerAt({300 + 74, 240 + 51}, Qt::NoButton, Qt::LeftButton));
    const QImage image = overlay();
    {
        // The inverting pen undoes itself. Painting the overlay a second time over its own output
        // must give pure white back, while the first painting alone must not.
        QImage twice = image;
        Canvas canvas(twice);
        page.PaintOverlay(canvas);
        canvas.End();
        QImage white(twice.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(twice, white);
        EXPECT_NE(image, white);
    }
    page.PointerRelease(page.PointerAt({300 + 74, 240 + 51}, Qt::LeftButton, Qt::NoButton));
    ASSERT_EQ(Bounds(0).Left, 140);

    // The same objects drawn where they went, one by one with the inverting pen.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        Canvas canvas(expected);
        // PrepareCanvas runs again after each object, so state left by one object's Draw does not
        // carry over into the next.
        page.PrepareCanvas(canvas);
        canvas.SetPenMode(PenMode::NotXor);
        for (const TElementPtr& e : page.Objects) {
            e->Draw(canvas);
            page.PrepareCanvas(canvas);
        }
        // The reference cross is drawn at the snapped offset (40, 30), not at the raw (37, 25.5)
        // pointer offset.
        PaintReferenceCross(canvas, page.PageToDevice({reference.X + 40, reference.Y + 30}), page.Zoom);
    }
    EXPECT_EQ(image, expected);
}

TEST_F(EditToolTest, ASecondPressOnTheSelectionSwitchesTheHandlesAndADragSwitchesThemBack) {
    Add(FilledRect(100, 100, 200, 150));
    // The first click only selects. Each later click on the selection toggles RotateMode.
    Click({150, 120});
    EXPECT_TRUE(page.Objects[0]->Selected);
    EXPECT_FALSE(page.RotateMode);
    Click({150, 120});
    EXPECT_TRUE(page.RotateMode);
    Click({150, 120});
    EXPECT_FALSE(page.RotateMode);
    // The press switches to rotate handles, the move back to resize handles.
    Press({150, 120});
    EXPECT_TRUE(page.RotateMode);
    Drag({180, 120});
    Release({180, 120});
    EXPECT_FALSE(page.RotateMode);
    // A press elsewhere deselects and leaves resize handles.
    Click({150, 120});
    ASSERT_TRUE(page.RotateMode);
    Click({1000, 1000});
    EXPECT_EQ(page.SelectedCount(), 0);
    EXPECT_FALSE(page.RotateMode);
}

TEST_F(EditToolTest, ShiftDeselectsAPressedSelectedObjectAndMovesTheRest) {
    Add(FilledRect(100, 100, 200, 150));
    Add(FilledRect(300, 100, 400, 150));
    page.SelectAll();
    // Shift on an already selected object deselects it, and the drag moves only the other one, by
    // 20 in y.
    DragAlong({150, 120}, {{150, 140}}, Qt::ShiftModifier);
    EXPECT_FALSE(page.Objects[0]->Selected);
    EXPECT_EQ(Bounds(0).Top, 100);
    EXPECT_EQ(Bounds(1).Top, 120);
    EXPECT_EQ(page.UndoList.size(), 1u);
    // Deselecting the last selected object moves nothing and leaves no step.
    DragAlong({350, 120}, {{350, 200}}, Qt::ShiftModifier);
    EXPECT_EQ(page.SelectedCount(), 0);
    EXPECT_EQ(Bounds(1).Top, 120);
    EXPECT_EQ(page.UndoList.size(), 1u);
}

TEST_F(EditToolTest, ABandSelectsWhatItTouchesAndWithCtrlOnlyWhatLiesInside) {
    Add(FilledRect(100, 100, 150, 150)); // inside the band
    Add(FilledRect(250, 100, 400, 150)); // crosses its right edge
    Add(FilledRect(600, 600, 650, 650)); // outside
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        page.DeselectAll();
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::KeyboardModifiers{};
        const QByteArray before = PageBytes(page);
        // The band runs from (50,50) to (300,200). It holds all of the first rectangle, part of
        // the second (250..400) and none of the third.
        DragAlong({50, 50}, {{200, 120}, {300, 200}}, mods);
        EXPECT_TRUE(page.Objects[0]->Selected);
        EXPECT_EQ(page.Objects[1]->Selected, !ctrl);
        EXPECT_FALSE(page.Objects[2]->Selected);
        // Changing only the selection leaves both the compared bytes and the undo list as they
        // were.
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_TRUE(page.UndoList.empty());
    }
}

TEST_F(EditToolTest, APressOnEmptySpaceDeselectsUnlessShiftIsHeld) {
    Add(FilledRect(100, 100, 200, 150));
    page.SelectAll();
    Click({800, 800}, Qt::ShiftModifier);
    EXPECT_TRUE(page.Objects[0]->Selected);
    Click({800, 800});
    EXPECT_FALSE(page.Objects[0]->Selected);
}

class LabelDragTest : public EditToolTest {
protected:
    // The component's symbol holds a rectangle and a contact labelled "1". Its designator text
    // sits at y 40, above the symbol, which starts at y 100.
    void SetUp() override {
        EditToolTest::SetUp();
        auto c = std::make_unique<TElemComponent>();
        c->Symbol->Children.push_back(FilledRect(100, 100, 200, 150));
        c->Symbol->Children.push_back(test::Contact({210, 100}, QStringLiteral("1")));
        c->Designator = QStringLiteral("R");
        c->AutoNumber = true;
        c->SetNumber(7);
        c->DesignatorText->SetPosition({100, 40});
        // Add hands back the element as its base type, so it is cast to reach the component
        // members.
        component = static_cast<TElemComponent*>(&Add(std::move(c)));
        component->SetParent(nullptr);
    }
    // Takes the centre of the text's bounds as measured with the page's shared canvas. A press
    // there lands on the text rather than on the symbol.
    TPointF CentreOf(TElemText& text) {
        const TRectF b = text.GetBounds(&page.SharedCanvas());
        return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    }
    TElemComponent* component = nullptr;
};

TEST_F(LabelDragTest, TheDesignatorMovesAwayAndStaysOwnedByItsComponent) {
    const TRectF symbol = component->Symbol->GetBounds(&page.SharedCanvas());
    const TPointF from = component->DesignatorText->Frame[fcTL];
    const TPointF at = CentreOf(*component->DesignatorText);
    Press(at);
    // The press starts a label drag instead of a move, and the text stays inside the component
    // rather than becoming a page object.
    EXPECT_TRUE(page.LabelDrag);
    EXPECT_EQ(page.Objects.size(), 1u);
    Drag({at.X + 100, at.Y - 20});
    Release({at.X + 100, at.Y - 20});
    EXPECT_FALSE(page.LabelDrag);
    EXPECT_EQ(page.Objects.size(), 1u);
    // The label's top-left follows the pointer by exactly (+100, −20), while the symbol's bounds
    // stay as they were.
    EXPECT_FLOAT_EQ(component->DesignatorText->Frame[fcTL].X, from.X + 100);
    EXPECT_FLOAT_EQ(component->DesignatorText->Frame[fcTL].Y, from.Y - 20);
    EXPECT_EQ(component->Symbol->GetBounds(&page.SharedCanvas()), symbol);
    ASSERT_EQ(page.UndoList.size(), 1u);
    // The page goes with its component and the text once (the sanitizer build watches).
}

TEST_F(LabelDragTest, AContactTextMovesAndALabelDragThatReturnsLeavesNoStep) {
    // The contact text is found among the symbol's children. The first contact collected is the
    // only one this fixture adds.
    auto* contact = static_cast<TElemText*>(CollectContacts(component->Symbol->Children).front());
    const TPointF at = CentreOf(*contact);
    const QByteArray before = PageBytes(page);
    // The drag goes 50 units out and then back to the start before the release.
    DragAlong(at, {{at.X + 50, at.Y}, at});
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_TRUE(page.UndoList.empty());
    const float x = contact->Frame[fcTL].X;
    // A 30-unit drag moves the contact by exactly 30 and leaves one step, which undo reverts to
    // the saved bytes.
    DragAlong(at, {{at.X + 30, at.Y}});
    EXPECT_FLOAT_EQ(contact->Frame[fcTL].X, x + 30);
    EXPECT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(EditToolTest, PanningScrollsByTheScreenDistanceWithoutFeedback) {
    const TPoint start = page.ScrollPosition();
    // The middle button pans. The scroll follows the Global (screen) coordinates, not the device
    // ones.
    PointerEvent press = page.PointerAt({500, 400}, Qt::MiddleButton, Qt::MiddleButton);
    press.Global = {1500, 900};
    page.PointerPress(press);
    // The view scrolls under the mouse: the device point stays, the screen point moves.
    PointerEvent move = page.PointerAt({500, 400}, Qt::NoButton, Qt::MiddleButton);
    move.Global = {1400, 850};
    // The screen point moves by (−100, −50), so the scroll position grows by (+100, +50), against
    // the pointer's motion.
    page.PointerMove(move);
    EXPECT_EQ(page.ScrollPosition(), (TPoint{start.X + 100, start.Y + 50}));
    // Only the device point changes here, so the scroll must stay where it is.
    move.Device = {400, 350};
    page.PointerMove(move);
    EXPECT_EQ(page.ScrollPosition(), (TPoint{start.X + 100, start.Y + 50}));
    PointerEvent release = move;
    release.Button = Qt::MiddleButton;
    release.Buttons = Qt::NoButton;
    // The release reuses the last move's coordinates with the middle button let go. It neither
    // scrolls again nor records a step.
    page.PointerRelease(release);
    EXPECT_EQ(page.ScrollPosition(), (TPoint{start.X + 100, start.Y + 50}));
    EXPECT_TRUE(page.UndoList.empty());
}

TEST_F(EditToolTest, ADragNearAnEdgeScrollsOneStepAndAsksForAnotherMove) {
    Add(FilledRect(500, 300, 600, 400));
    int asked = 0;
    page.OnAutoScrolled = [&] { ++asked; };
    page.SetScrollPosition({100, 100});
    const QSize client = page.ClientSize();
    Press({550, 350});
    // The pointer is 5 pixels inside the right edge, so x scrolls one step of 8 (100 → 108).
    page.PointerMove(page.PointerAt({client.width() - 5, 300}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(page.ScrollPosition(), (TPoint{108, 100}));
    // At (3,2) the pointer is near both the left and the top edge. Both axes step back by 8: x
    // goes 108 → 100 and y goes 100 → 92.
    page.PointerMove(page.PointerAt({3, 2}, Qt::NoButton, Qt::LeftButton));
    EXPECT_EQ(page.ScrollPosition(), (TPoint{100, 92}));
    // OnAutoScrolled fires once per step, asking for another move so the scrolling can go on.
    EXPECT_EQ(asked, 2);
    // Aborting after auto-scroll still leaves the rectangle where it was.
    page.Tool().Abort();
    EXPECT_EQ(Bounds(0).Left, 500);
}

TEST_F(EditToolTest, FloatingObjectsStayOnTheSheet) {
    Add(FilledRect(100, 100, 200, 150));
    page.SelectAll();
    // Duplicating the selection puts the copy into floating placement, which is why the check
    // below looks at object 1.
    page.DuplicateSelection();
    ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
    page.PlacingMoveTo(page.PageToDevice({5000, -800}));
    page.PlacingClick(page.PageToDevice({5000, -800}));
    // The target (5000, −800) is off the sheet, so the 100 × 50 copy is clamped into the top-right
    // corner: right at 2970, top at 0.
    EXPECT_EQ(Bounds(1), (TRectF{2870, 0, 2970, 50}));
}

TEST_F(EditToolTest, ArrowKeysNudgeTheSelectionOneGridStepOrOneUnitWithCtrl) {
    Add(FilledRect(100, 100, 200, 150));
    page.SelectAll();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        TPointF topLeft;
    };
    const Case cases[] = {
        {Qt::Key_Right, {}, {110, 100}},
        {Qt::Key_Down, {}, {110, 110}},
        {Qt::Key_Left, Qt::ControlModifier, {109, 110}},
        {Qt::Key_Up, Qt::ControlModifier, {109, 109}},
    };
    // Every accepted nudge adds one undo step, counted here. Plain arrows move by 10; with Ctrl
    // they move by 1.
    std::size_t steps = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(page.KeyPress({c.key, c.mods}));
        EXPECT_EQ(Bounds(0).Left, c.topLeft.X);
        EXPECT_EQ(Bounds(0).Top, c.topLeft.Y);
        EXPECT_EQ(page.UndoList.size(), ++steps);
    }
    // Refused while the left button is held.
    Press({800, 800}, Qt::ShiftModifier);
    page.KeyPress({Qt::Key_Right, {}});
    Release({800, 800}, Qt::ShiftModifier);
    EXPECT_EQ(Bounds(0).Left, 109);
    // Not beyond the sheet.
    page.Objects[0]->MoveBy({-104, 0});
    page.ShowSelectionFrame();
    const QByteArray atEdge = PageBytes(page);
    page.KeyPress({Qt::Key_Left, {}});
    EXPECT_EQ(PageBytes(page), atEdge);
}

TEST_F(EditToolTest, WithoutASelectionArrowKeysMoveHighlightedGuidesElseScroll) {
    page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{500, 500, true, false}));
    // The guide is highlighted, so with nothing selected the arrow moves it by a grid step (500 →
    // 510) and records one undo step.
    page.KeyPress({Qt::Key_Right, {}});
    EXPECT_EQ(page.VerticalGuides[0]->Position, 510);
    EXPECT_EQ(page.UndoList.size(), 1u);
    page.VerticalGuides[0]->Highlighted = false;
    page.SetScrollPosition({200, 200});
    // With no highlighted guide, Up scrolls instead; the scroll's y goes from 200 to 240 and the
    // guide stays at 510.
    page.KeyPress({Qt::Key_Up, {}});
    EXPECT_EQ(page.ScrollPosition().Y, 240);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 510);
}

TEST_F(EditToolTest, HoverShowsHintsAndCursorsAndDescribesLinks) {
    Add(test::Line({100, 100}, {400, 100}));
    auto text = std::make_unique<TElemText>();
    text->SetText(QStringLiteral("Sheet 2"));
    text->SetPosition({100, 300});
    text->ExternalLink = QStringLiteral("www.example.org");
    TElemText& linked = static_cast<TElemText&>(Add(std::move(text)));
    std::vector<std::string> hints;
    std::vector<PageCursor> cursors;
    page.OnHintText = [&](const QString& a, TColor, const QString& b) {
        hints.push_back((a + QLatin1Char('|') + b).toStdString());
    };
    page.OnCursor = [&](PageCursor c) { cursors.push_back(c); };
    int followed = 0;
    page.OnFollowLink = [&] { ++followed; };

    Hover({250, 100});
    ASSERT_FALSE(hints.empty());
    // The line is 300 units long and the hint shows 30 mm, ten units per millimetre.
    EXPECT_EQ(hints.back(), "Länge:|30 mm"); // German by default

    const TRectF b = linked.GetBounds(&page.SharedCanvas());
    const TPointF onLink{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    // Hovering on a text with an external link sets HoverLink, switches the cursor to Link and
    // draws an overlay. Moving away clears all three.
    Hover(onLink);
    EXPECT_EQ(page.HoverLink, &linked);
    EXPECT_EQ(page.HoverLinkKind, 3);
    EXPECT_EQ(cursors.back(), PageCursor::Link);
    EXPECT_TRUE(page.HasOverlay());
    Hover({1500, 1500});
    EXPECT_EQ(page.HoverLink, nullptr);
    EXPECT_EQ(cursors.back(), PageCursor::Default);
    EXPECT_FALSE(page.HasOverlay());

    // A double click on the link follows it and swallows the press that may follow.
    page.PointerDoubleClick(Event(onLink, Qt::LeftButton, Qt::LeftButton, {}));
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(page.HoverLink, &linked);
    // The press right after the double click is swallowed: LeftDown stays false. The press after
    // that one goes through normally.
    Press(onLink);
    EXPECT_FALSE(page.LeftDown);
    Release(onLink);
    Press(onLink);
    EXPECT_TRUE(page.LeftDown);
    Release(onLink);
}

TEST_F(EditToolTest, ADoubleClickAsksForTheInnermostObjectOfAGroup) {
    auto group = std::make_unique<TElemGroup>();
    group->Children.push_back(FilledRect(100, 100, 200, 150));
    group->Children.push_back(FilledRect(300, 100, 400, 150));
    TElement* inner = group->Children[1].get();
    Add(std::move(group));
    std::vector<TElement*> asked;
    page.OnProperties = [&](TElement* e) { asked.push_back(e); };
    // The point lies on the group's second child, and the properties request names that child
    // rather than the group. The double click on empty space asks for nothing.
    page.PointerDoubleClick(Event({350, 120}, Qt::LeftButton, Qt::LeftButton, {}));
    page.PointerDoubleClick(Event({1000, 1000}, Qt::LeftButton, Qt::LeftButton, {}));
    EXPECT_EQ(asked, std::vector<TElement*>{inner});
}

TEST_F(EditToolTest, TheRightButtonSelectsTheObjectUnderItAndAsksForThePagePopup) {
    Add(FilledRect(100, 100, 200, 150));
    Add(FilledRect(300, 100, 400, 150));
    page.SelectObject(*page.Objects[1], true);
    std::vector<PagePopup> popups;
    page.OnPopup = [&](PagePopup p, TPoint) { popups.push_back(p); };
    // The right button selects the object under it, replaces the earlier selection and asks for
    // the Page popup exactly once.
    Press({150, 120}, {}, Qt::RightButton);
    Release({150, 120}, {}, Qt::RightButton);
    EXPECT_TRUE(page.Objects[0]->Selected);
    EXPECT_FALSE(page.Objects[1]->Selected);
    EXPECT_EQ(popups, std::vector<PagePopup>{PagePopup::Page});
}

TEST_F(EditToolTest, TheStatusShowsThePositionAndTheOffsetOfADrag) {
    Add(FilledRect(100, 100, 200, 150));
    std::vector<std::string> status;
    page.OnStatus = [&](const QString& t1, const QString& t2, const QString& t3, const QString& t4, TPoint,
                        float) { status.push_back((t1 + '|' + t2 + '|' + t3 + '|' + t4).toStdString()); };
    Hover({123, 456});
    // The status uses the same ten-units-per-millimetre scale, rounded: 123 gives 12.3 and shows
    // 12, and 456 gives 45.6 and shows 46. The offset fields stay empty while nothing is dragged.
    EXPECT_EQ(status.back(), "X: 12|Y: 46||");
    Press({150, 120});
    Drag({180, 140});
    // The pointer at (180,140) shows as 18 and 14. The drag's offset of (30, 20) units shows as dX
    // 3 and dY 2.
    EXPECT_EQ(status.back(), "X: 18|Y: 14|dX: 3|dY: 2");
    Release({180, 140});
}

} // namespace
} // namespace korvo
