// The page's drawing modes and their tools, driven by synthetic pointer events and keys: the tool of
// every mode, the common rules of the drawing modes, the button state that holds page commands off,
// and floating placement after a duplicate, checked by the page's bytes, selection and
// notifications.
#include "editor/page.h"
#include "editor/tools/pagetool.h"
#include "objects/binarystream.h"
#include "objects/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace korvo {
namespace {

// Writes the objects and then the guides into one byte array, so tests can compare the whole page
// before and after a step.
QByteArray PageBytes(const TEditor& page) {
    StreamWriter out;
    page.WriteObjects(out, false);
    page.WriteGuides(out);
    return out.TakeData();
}

class ToolsTest : public ::testing::Test {
protected:
    // Two rectangles 100 units apart at zoom 1. Both notifications append to log in the order they
    // fire, so tests check which came and in what order.
    void SetUp() override {
        page.SetZoom(1);
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect({100, 100, 200, 150});
        page.AddObject(std::move(rect));
        auto other = std::make_unique<TElemRect>();
        other->SetRect({300, 100, 400, 150});
        page.AddObject(std::move(other));
        page.OnModeFinished = [this] { log.push_back("ModeFinished"); };
        page.OnModified = [this] { log.push_back("Modified"); };
    }

    // Positions are given in page units and turned into device coordinates before the page sees
    // them.
    void Press(TPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        page.PointerPress(page.PointerAt(page.PageToDevice(at), button, button, modifiers));
    }
    void Release(TPointF at, Qt::MouseButton button) {
        page.PointerRelease(page.PointerAt(page.PageToDevice(at), button, Qt::NoButton));
    }
    void MoveTo(TPointF at) { page.PointerMove(page.PointerAt(page.PageToDevice(at))); }
    // Returns whether the page used the key; false leaves it to the window.
    bool Key(int key) { return page.KeyPress({key, {}}); }

    // Duplicates the first object: the copy floats at the pointer.
    void Duplicate() {
        page.SelectObject(*page.Objects[0], true);
        page.ShowSelectionFrame();
        // The bytes are taken after selecting and before duplicating, so cancelling or undoing can
        // be checked against them exactly.
        before = PageBytes(page);
        page.DuplicateSelection();
        ASSERT_EQ(page.Mode(), PageMode::FloatingPlacement);
        ASSERT_EQ(page.Objects.size(), 3u);
        // The log is cleared so only notices from the step under test count.
        log.clear();
    }

    TEditor page;
    QByteArray before;
    std::vector<std::string> log;
};

TEST_F(ToolsTest, EveryModeHasItsToolAndPlacementIsEnteredOnlyByAPaste) {
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_EQ(page.Tool().Mode(), PageMode::Edit);
    for (int m = 0; m < kPageModeCount; ++m) {
        const auto mode = static_cast<PageMode>(m);
        SCOPED_TRACE(m);
        page.SetMode(mode);
        // SetMode refuses FloatingPlacement, so the page stays in the mode the loop set just
        // before, m − 1.
        const PageMode expected = mode == PageMode::FloatingPlacement ? static_cast<PageMode>(m - 1) : mode;
        EXPECT_EQ(page.Mode(), expected);
        EXPECT_EQ(page.Tool().Mode(), expected);
    }
    // The stored numbers of the modes.
    EXPECT_EQ(static_cast<int>(PageMode::Zoom), 6);
    EXPECT_EQ(static_cast<int>(PageMode::FloatingPlacement), 10);
    EXPECT_EQ(static_cast<int>(PageMode::Measure), 14);
}

TEST_F(ToolsTest, EnteringADrawingModeDeselectsEverything) {
    page.SelectObject(*page.Objects[1], true);
    page.SetMode(PageMode::Rectangle);
    EXPECT_FALSE(page.Objects[1]->Selected);
}

TEST_F(ToolsTest, TheHeldButtonHoldsPageCommandsOff) {
    for (const PageMode mode : {PageMode::Edit, PageMode::Rectangle}) {
        SCOPED_TRACE(static_cast<int>(mode));
        page.SetMode(mode);
        // Selects the first rectangle directly, without going through the page's selection call.
        page.Objects[0]->SetSelected(true);
        // With Shift a press on empty space keeps the selection; the rectangle tool starts a
        // rectangle instead, and the selection is made again for the commands.
        Press({10, 10}, Qt::LeftButton, Qt::ShiftModifier);
        page.Objects[0]->SetSelected(true);
        const QByteArray bytes = PageBytes(page);
        // The press is recorded: the button is down, the first move is pending, and the press
        // point is kept in screen coordinates.
        EXPECT_TRUE(page.LeftDown);
        EXPECT_TRUE(page.FirstMove);
        EXPECT_EQ(page.PressPoint, page.PageToScreen({10, 10}));
        // While the button is held both commands do nothing: the bytes stay the same and no undo
        // step is recorded.
        page.BringToFront();
        page.DeleteSelection();
        EXPECT_EQ(PageBytes(page), bytes);
        EXPECT_TRUE(page.UndoList.empty());
        Release({10, 10}, Qt::LeftButton);
        EXPECT_FALSE(page.LeftDown);
        // After the release the same command changes the page; Undo puts it back for the next
        // mode.
        page.Objects[0]->SetSelected(true);
        page.BringToFront();
        EXPECT_NE(PageBytes(page), bytes);
        page.Undo();
    }
}

TEST_F(ToolsTest, ARightClickOrEscapeEndsADrawingModeButNotZoom) {
    struct Case {
        PageMode mode;
        int finished;
    };
    for (const Case& c :
         {Case{PageMode::Rectangle, 1}, Case{PageMode::Measure, 1}, Case{PageMode::Zoom, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        page.SetMode(c.mode);
        log.clear();
        Press({10, 10}, Qt::RightButton);
        // A right click ends each drawing mode once; Zoom keeps running and reports nothing.
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), c.finished);
        // EndOrCancel adds exactly one more notice for the drawing modes and none for Zoom.
        page.EndOrCancel();
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), 2 * c.finished);
        // A creation under way is ended by the tool, not the mode.
        page.CreationInProgress = true;
        page.EndOrCancel();
        page.CreationInProgress = false;
        EXPECT_EQ(std::ranges::count(log, "ModeFinished"), 2 * c.finished);
    }
}

TEST_F(ToolsTest, EscapeInEditModeClearsTheSelection) {
    page.SelectAll();
    // SelectAll shows the selection frame, which Escape must hide again.
    ASSERT_TRUE(page.FrameShown);
    page.EndOrCancel();
    EXPECT_EQ(page.SelectedCount(), 0);
    EXPECT_FALSE(page.FrameShown);
    // Clearing the selection does not end a mode, so no notice is sent.
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolsTest, PlacementFollowsThePointerAndAClickPutsTheCopyDown) {
    // Without grid snap the reference lands on the pointer's whole page units.
    SnapSettings noGrid;
    noGrid.GridSnap = false;
    page.Snap = &noGrid;
    Duplicate();
    MoveTo({500, 300});
    const TRectF moved = page.Objects[2]->GetBounds(nullptr);
    // The copy of the 100 × 50 rectangle is centred on the pointer, and following the pointer
    // records no undo step.
    EXPECT_NEAR((moved.Left + moved.Right) / 2, 500, 0.01);
    EXPECT_NEAR((moved.Top + moved.Bottom) / 2, 300, 0.01);
    EXPECT_TRUE(page.UndoList.empty());
    EXPECT_FALSE(page.LeftDown); // a placing press holds nothing

    Press({600, 400}, Qt::LeftButton);
    Release({600, 400}, Qt::LeftButton);
    EXPECT_EQ(page.Mode(), PageMode::Edit);
    EXPECT_EQ(page.Tool().Mode(), PageMode::Edit);
    // Placing reports the change first, then the end of the mode.
    EXPECT_EQ(log, (std::vector<std::string>{"Modified", "ModeFinished"}));
    const TRectF placed = page.Objects[2]->GetBounds(nullptr);
    EXPECT_NEAR((placed.Left + placed.Right) / 2, 600, 0.01);
    EXPECT_TRUE(page.Objects[2]->Selected);
    EXPECT_TRUE(page.FrameShown);
    // Duplicating and placing form one undo step, so one Undo gives back the page's bytes from
    // before the duplicate.
    ASSERT_EQ(page.UndoList.size(), 1u);
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

TEST_F(ToolsTest, ARightClickEscapeOrAnotherModeTakesTheFloatingCopyAway) {
    struct Case {
        const char* name;
        std::function<void()> end;
        bool finished;
    };
    // Three ways to cancel and one to switch modes; only the switch reports no mode ending.
    const std::vector<Case> cases = {
        {"right click",
         [this] {
             Press({0, 0}, Qt::RightButton);
         },
         true},
        {"Escape", [this] { EXPECT_TRUE(Key(Qt::Key_Escape)); }, true},
        {"EndOrCancel", [this] { page.EndOrCancel(); }, true},
        {"mode chosen", [this] { page.SetMode(PageMode::Lines); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left the page in Lines mode, so every case starts again from
        // edit mode.
        page.SetMode(PageMode::Edit);
        Duplicate();
        MoveTo({500, 300});
        c.end();
        EXPECT_NE(page.Mode(), PageMode::FloatingPlacement);
        // Each way removes the floating copy without a trace: the same bytes, no undo step, no
        // pending snapshot, and duplicate placement off.
        EXPECT_EQ(PageBytes(page), before);
        EXPECT_TRUE(page.UndoList.empty());
        EXPECT_TRUE(page.PendingSnapshot.isEmpty());
        EXPECT_FALSE(page.DuplicatePlacement);
        EXPECT_EQ(log, c.finished ? std::vector<std::string>{"ModeFinished"} : std::vector<std::string>{});
    }
}

TEST_F(ToolsTest, PlacementSwallowsEveryKeyButEscapeAndTheModifiers) {
    Duplicate();
    // Delete is used up while placing and removes nothing, as the object count below shows; Shift
    // and Control are passed on, returning false.
    EXPECT_TRUE(Key(Qt::Key_Delete));
    EXPECT_TRUE(Key(Qt::Key_A));
    EXPECT_FALSE(Key(Qt::Key_Shift));
    EXPECT_FALSE(Key(Qt::Key_Control));
    EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
    EXPECT_EQ(page.Objects.size(), 3u);
    page.SetMode(PageMode::Edit);
    EXPECT_FALSE(Key(Qt::Key_Delete)); // edit mode leaves keys to the window
}

TEST_F(ToolsTest, DuplicatePlacementKeepsACopyAtThePointerAfterEachClick) {
    page.DuplicatePlacement = true;
    Duplicate();
    // Each click puts a copy down and leaves a new one floating, so the page stays in placement.
    for (const float x : {500.f, 700.f}) {
        Press({x, 300}, Qt::LeftButton);
        Release({x, 300}, Qt::LeftButton);
        EXPECT_EQ(page.Mode(), PageMode::FloatingPlacement);
    }
    // Two originals, two placed copies and one floating copy make five objects, with one undo step
    // per click.
    EXPECT_EQ(page.Objects.size(), 5u);
    EXPECT_EQ(page.UndoList.size(), 2u);
    // Ending removes only the floating copy; the two undos then remove the placed ones.
    page.EndOrCancel();
    EXPECT_EQ(page.Objects.size(), 4u);
    page.Undo();
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

// A tool of its own, to see what the page hands on.
class RecordingTool : public PageTool {
public:
    RecordingTool(TEditor& page, PageMode mode, std::vector<std::string>& log)
        : PageTool(page), mode_(mode), log_(log) {}
    PageMode Mode() const override { return mode_; }
    void Enter() override { log_.push_back("Enter " + std::to_string(int(mode_))); }
    void Exit() override { log_.push_back("Exit " + std::to_string(int(mode_))); }
    void Press(const PointerEvent& e) override { Record("Press", e); }
    void Move(const PointerEvent& e) override { Record("Move", e); }
    void Release(const PointerEvent& e) override { Record("Release", e); }
    void DoubleClick(const PointerEvent& e) override { Record("DoubleClick", e); }
    bool Key(const KeyEvent& e) override {
        log_.push_back("Key " + std::to_string(e.Key));
        return true;
    }
    void Cancel() override { log_.push_back("Cancel"); }

private:
    // Logs the event name with the page position cut to whole units, plus a marker when Shift is
    // held.
    void Record(const char* what, const PointerEvent& e) {
        log_.push_back(std::string(what) + " " + std::to_string(int(e.Page.X)) + "," +
                       std::to_string(int(e.Page.Y)) + (e.Modifiers & Qt::ShiftModifier ? " shift" : ""));
    }
    PageMode mode_;
    std::vector<std::string>& log_;
};

class RecordingPage : public TEditor {
public:
    std::vector<std::string> log;

protected:
    // Every mode the page asks for gets a recording tool writing into the page's log, so the log
    // shows what reaches the tool and when.
    std::unique_ptr<PageTool> NewTool(PageMode mode) override {
        return std::make_unique<RecordingTool>(*this, mode, log);
    }
};

TEST(PageTools, ThePageHandsEventsToTheToolOfItsMode) {
    RecordingPage page;
    // At zoom 2 the device point (20, 40) is the page point (10, 20), which is what the tool logs.
    page.SetZoom(2);
    page.PointerPress(page.PointerAt({20, 40}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier));
    page.PointerMove(page.PointerAt({30, 40}));
    page.PointerRelease(page.PointerAt({30, 40}, Qt::LeftButton));
    page.PointerDoubleClick(page.PointerAt({30, 40}, Qt::LeftButton, Qt::LeftButton));
    // Escape goes to the tool, whose Key returns true, and no Exit follows it.
    EXPECT_TRUE(page.KeyPress({Qt::Key_Escape, {}}));
    page.EndOrCancel();
    // The first SetMode exits the edit tool (0) and enters the ellipse tool (2); the second, to
    // the same mode, logs nothing.
    page.SetMode(PageMode::Ellipse);
    page.SetMode(PageMode::Ellipse);
    page.PointerMove(page.PointerAt({0, 0}));
    // 16777216 is the value of Qt::Key_Escape.
    const std::vector<std::string> expected = {
        "Press 10,20 shift", "Move 15,20", "Release 15,20", "DoubleClick 15,20",
        "Key 16777216",      "Cancel",     "Exit 0",        "Enter 2",
        "Move 0,0",
    };
    EXPECT_EQ(page.log, expected);
}

} // namespace
} // namespace korvo
