// One change of a page (TPageChange): refused while a gesture owns the page, one undo step, marks
// hidden while it runs and shown after, the document told, and a rollback that leaves the page's
// bytes, its history and its selection as they were when a step throws. Every page command goes
// through it: a table of commands, each failing in its middle.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/component.h"
#include "objects/group.h"
#include "objects/shapes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvo {
namespace {

// Everything the page keeps in its record: sheet, objects and guide lines.
QByteArray PageBytes(const TEditor& page) {
    // The whole page record as bytes, so two states compare with one equality.
    StreamWriter out;
    WritePageRecord(out, page, false);
    return out.TakeData();
}

// Positions of the selected top-level objects in order, compared alongside the bytes after a
// rollback.
std::vector<std::size_t> SelectedIndices(const TEditor& page) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < page.Objects.size(); ++i) {
        if (page.Objects[i]->Selected) {
            out.push_back(i);
        }
    }
    return out;
}

std::unique_ptr<TElemRect> Rect(float l, float t) {
    auto r = std::make_unique<TElemRect>();
    r->SetRect({l, t, l + 40, t + 20});
    return r;
}

// A drawing area that fails the first time it is asked to paint after the page's record changed:
// a step that throws in the middle of a command, after the page was already changed.
class FailingHost : public PageHost {
public:
    // Holds the page by reference, so the page must outlive the host.
    explicit FailingHost(const TEditor& page) : page_(page) {}
    // Takes the page's bytes at this moment; the first paint request after they differ throws and
    // disarms the host, so the repaints done while rolling back do not throw again.
    void Arm() {
        armedBytes_ = PageBytes(page_);
        armed_ = true;
        failed_ = false;
    }
    [[nodiscard]] bool Failed() const { return failed_; }

    QSize ClientSize() const override { return {800, 600}; }
    QSize FullClientSize() const override { return {800, 600}; }
    // Size changes, invalidations and repaints all check, so a command fails at whichever of them
    // it reaches first after changing the record.
    void ControlSizeChanged() override { Check(); }
    TPoint ScrollPosition() const override { return {}; }
    void SetScrollPosition(TPoint) override {}
    void InvalidateDeviceRect(const TRect&) override { Check(); }
    void Repaint() override { Check(); }

private:
    void Check() {
        if (armed_ && PageBytes(page_) != armedBytes_) {
            armed_ = false;
            failed_ = true;
            throw std::runtime_error("painting failed");
        }
    }
    const TEditor& page_;
    QByteArray armedBytes_;
    bool armed_ = false;
    bool failed_ = false;
};

// A page with a bit of everything the commands work on, some history to keep and a redo step.
class PageChangeTest : public ::testing::Test {
protected:
    // Objects 0 to 4 are a rectangle, a background rectangle, a rectangle, a group of two and a
    // component; two snapshots followed by one undo leave a redo step beside the kept history.
    void SetUp() override {
        page.AddObject(Rect(0, 0));
        page.AddObject(Rect(100, 0)).Background = true; // a form-sheet object out of the run
        page.AddObject(Rect(200, 0));
        auto group = std::make_unique<TElemGroup>();
        group->Children.push_back(Rect(0, 100));
        group->Children.push_back(Rect(100, 100));
        page.AddObject(std::move(group));
        auto component = std::make_unique<TElemComponent>();
        component->Symbol->Children.push_back(Rect(0, 200));
        page.AddObject(std::move(component));
        page.VerticalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{50, 50, true, false}));
        page.PushUndo();
        page.PushUndo();
        page.Undo();
        for (const std::size_t i : {0u, 3u, 4u}) {
            page.SelectObject(*page.Objects[i], true);
        }
        page.ShowSelectionFrame();
        page.ShowNodeMarks();
        // Both notifications write to the log, so a test can check which ones a change sends and
        // in what order.
        page.OnModified = [this] { log.push_back("Modified"); };
        page.OnStateChanged = [this] { log.push_back("StateChanged"); };
    }

    // Everything a failed change must leave as it was: bytes, both history lists, the pending
    // snapshot, the mode, the selection and whether the frame is shown.
    struct PageState {
        QByteArray bytes;
        std::vector<QByteArray> undo;
        std::vector<QByteArray> redo;
        QByteArray pending;
        PageMode mode;
        std::vector<std::size_t> selected;
        bool frameShown;
    };
    PageState State() const {
        return {PageBytes(page), page.UndoList,         page.RedoList,  page.PendingSnapshot,
                page.Mode(),     SelectedIndices(page), page.FrameShown};
    }
    void ExpectUnchanged(const PageState& before) const {
        const PageState now = State();
        EXPECT_EQ(now.bytes, before.bytes);
        EXPECT_EQ(now.undo, before.undo);
        EXPECT_EQ(now.redo, before.redo);
        EXPECT_EQ(now.pending, before.pending);
        EXPECT_EQ(now.mode, before.mode);
        EXPECT_EQ(now.selected, before.selected);
        EXPECT_EQ(now.frameShown, before.frameShown);
    }

    TEditor page;
    std::vector<std::string> log;
};

TEST_F(PageChangeTest, RecordsOneStepHidesTheMarksAndTellsTheDocument) {
    const std::size_t steps = page.UndoList.size();
    {
        // The step is recorded and the redo list cleared as soon as the change is built; the frame
        // and node marks stay hidden until it is destroyed, which shows them again and sends
        // Modified then StateChanged. The log is cleared inside so only the destructor's messages
        // count.
        TPageChange change(page);
        ASSERT_TRUE(change);
        EXPECT_EQ(page.UndoList.size(), steps + 1);
        EXPECT_TRUE(page.RedoList.empty());
        EXPECT_FALSE(page.FrameShown);
        EXPECT_FALSE(page.NodeMarksShown);
        log.clear();
        page.Objects[0]->MoveBy({5, 5});
    }
    EXPECT_TRUE(page.FrameShown);
    EXPECT_TRUE(page.NodeMarksShown);
    EXPECT_EQ(log, (std::vector<std::string>{"Modified", "StateChanged"}));
}

TEST_F(PageChangeTest, UndoStepsOfTheKinds) {
    struct Case {
        TUndoStep undo;
        std::size_t steps;
        bool pending;
        bool modified;
    };
    const std::size_t steps = page.UndoList.size();
    // Snapshot records a step and reports a modification; Pending keeps a pending snapshot instead
    // of a step and reports none; Untracked reports one without a step; Discard does neither. Each
    // case starts from the same undo count with no pending snapshot.
    for (const Case& c :
         {Case{TUndoStep::Snapshot, steps + 1, false, true}, Case{TUndoStep::Pending, steps, true, false},
          Case{TUndoStep::Untracked, steps, false, true}, Case{TUndoStep::Discard, steps, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.undo));
        page.PendingSnapshot.clear();
        while (page.UndoList.size() > steps) {
            page.UndoList.pop_back();
        }
        log.clear();
        { TPageChange change(page, c.undo); }
        EXPECT_EQ(page.UndoList.size(), c.steps);
        EXPECT_EQ(!page.PendingSnapshot.isEmpty(), c.pending);
        EXPECT_EQ(std::ranges::count(log, "Modified"), c.modified ? 1 : 0);
    }
}

TEST_F(PageChangeTest, RefusedWhileAGestureOwnsThePageButNotForTheGesture) {
    const PageState before = State();
    const std::vector<std::pair<const char*, std::function<void(bool)>>> gestures = {
        {"left button", [this](bool on) { page.LeftDown = on; }},
        {"creation", [this](bool on) { page.CreationInProgress = on; }},
        {"label drag", [this](bool on) { page.LabelDrag = on; }},
    };
    // Each flag stands for a gesture holding the page: an ordinary change is refused while a
    // change from the gesture itself is let through. Neither alters the page, and the refused one
    // sends nothing, since StateChanged appears only once.
    for (const auto& [name, set] : gestures) {
        SCOPED_TRACE(name);
        set(true);
        log.clear();
        {
            TPageChange change(page);
            EXPECT_FALSE(change);
        }
        {
            TPageChange ownStep(page, TUndoStep::Discard, TChangeSource::Gesture);
            EXPECT_TRUE(ownStep);
        }
        set(false);
        ExpectUnchanged(before);
        EXPECT_EQ(log, (std::vector<std::string>{"StateChanged"})); // the gesture's own step only
    }
}

TEST_F(PageChangeTest, NestedChangesShareTheOutermost) {
    const std::size_t steps = page.UndoList.size();
    {
        TPageChange outer(page);
        log.clear();
        // With LeftDown set a new outermost change would be refused; the inner one is accepted
        // because it joins the outer change, records no second step and sends nothing until the
        // outer one ends.
        page.LeftDown = true; // the outer change already owns the page
        {
            TPageChange inner(page);
            EXPECT_TRUE(inner);
            // This choice outlives the inner change and decides what the outer one shows when it
            // ends.
            inner.SetMarksOnExit(TMarksOnExit::None);
        }
        page.LeftDown = false;
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(page.UndoList.size(), steps + 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Modified", "StateChanged"}));
    EXPECT_FALSE(page.FrameShown); // the inner change chose the marks
}

TEST_F(PageChangeTest, AThrowingStepRollsBackAndPassesTheExceptionOn) {
    const PageState before = State();
    // korvo::State() is spelled out because the fixture's own State() hides it; the global
    // designator setting is flipped inside the change and must come back.
    const bool pageNumbers = korvo::State().DesignatorPageNumbers;
    EXPECT_THROW(
        {
            TPageChange change(page);
            page.Objects.erase(page.Objects.begin());
            page.HorizontalGuides.push_back(std::make_unique<TGuideLine>(TGuideLine{7, 7, false, false}));
            page.Objects[0]->SetSelected(true);
            page.PageWidth = 1000;
            page.PreparePending();
            korvo::State().DesignatorPageNumbers = !pageNumbers;
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    ExpectUnchanged(before);
    EXPECT_EQ(page.PageWidth, 297);
    EXPECT_EQ(korvo::State().DesignatorPageNumbers, pageNumbers);
    EXPECT_TRUE(page.NodeMarksShown);
}

TEST_F(PageChangeTest, ANotificationThatThrowsRollsBackToo) {
    const PageState before = State();
    // The failure now comes from the notification the change sends at its end, after the last
    // object was removed.
    page.OnModified = [] { throw std::runtime_error("window failed"); };
    EXPECT_THROW(
        {
            TPageChange change(page);
            page.Objects.pop_back();
        },
        std::runtime_error);
    ExpectUnchanged(before);
}

// Every page command, failing in its middle: the page's bytes, history, selection and mode stay.
struct CommandCase {
    const char* name;
    std::function<void(TEditor&)> run;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandRollbackTest : public PageChangeTest, public ::testing::WithParamInterface<CommandCase> {};

// The clipboard holds text so the paste command has something to insert, and arming after State()
// makes the first paint after the command changes the page throw. Failed() proves the command got
// that far, so an unchanged state shows a rollback rather than a command that did nothing.
TEST_P(CommandRollbackTest, AFailureInTheMiddleLeavesThePageAsItWas) {
    FailingHost host(page);
    page.SetHost(&host);
    page.ShowSelectionFrame();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    const PageState before = State();
    host.Arm();
    EXPECT_THROW(GetParam().run(page), std::runtime_error);
    EXPECT_TRUE(host.Failed());
    ExpectUnchanged(before);
    // Detaches the host before it goes out of scope, since the fixture's page lives on after the
    // test body.
    page.SetHost(nullptr);
}

// Case names also name the tests, so each must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Page, CommandRollbackTest,
    ::testing::Values(CommandCase{"Delete", [](TEditor& p) { p.DeleteSelection(); }},
                      CommandCase{"Cut", [](TEditor& p) { p.CutSelection(); }},
                      CommandCase{"BringToFront", [](TEditor& p) { p.BringToFront(); }},
                      CommandCase{"SendToBack", [](TEditor& p) { p.SendToBack(); }},
                      CommandCase{"Group", [](TEditor& p) { p.GroupSelection(); }},
                      CommandCase{"Ungroup", [](TEditor& p) { p.UngroupSelection(); }},
                      CommandCase{"Dissolve", [](TEditor& p) { p.DissolveComponents(); }},
                      CommandCase{"FormSheetMode", [](TEditor& p) { p.SetFormSheetMode(true); }},
                      CommandCase{"FormSheetToFront", [](TEditor& p) { p.MoveFormSheetToFront(); }},
                      CommandCase{"RemoveFormSheet", [](TEditor& p) { p.RemoveFormSheet(); }},
                      CommandCase{"PasteText", [](TEditor& p) { p.PasteClipboard(); }},
                      CommandCase{"Duplicate", [](TEditor& p) { p.DuplicateSelection(); }},
                      CommandCase{"SheetSettings",
                                  [](TEditor& p) {
                                      p.ApplySheetSettings({4, 297, 420, true, QStringLiteral("B"), {}});
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageChangeTest, SheetSettingsAreOneChangeWithoutAnUndoStep) {
    // Zoom 0.5 lets the test see that applying the settings sets the zoom again.
    page.SetZoom(0.5f);
    const std::size_t steps = page.UndoList.size();
    const QString longName = QStringLiteral("A name that is longer than thirty characters");
    log.clear();
    EXPECT_TRUE(page.ApplySheetSettings({4, 297, 420, true, longName, QStringLiteral("line 1\nline 2")}));
    // The long name is cut to its first 30 characters while the other fields are kept as given.
    EXPECT_EQ(page.SheetSettings(),
              (TSheetSettings{4, 297, 420, true, longName.left(30), QStringLiteral("line 1\nline 2")}));
    EXPECT_TRUE(SelectedIndices(page).empty());
    EXPECT_FALSE(page.NoPaint);
    EXPECT_DOUBLE_EQ(korvo::State().View.ZoomX, 0.5); // the zoom applied again
    EXPECT_EQ(page.UndoList.size(), steps);
    EXPECT_EQ(std::ranges::count(log, "Modified"), 1);
    EXPECT_EQ(log.back(), "StateChanged");

    // Sizes come into the page limits; an unknown format number is the custom format.
    page.ApplySheetSettings({40, 10, 5000, false, {}, {}});
    // Format 40 is unknown and becomes 0, 10 is raised to 50 and 5000 lowered to 2000.
    EXPECT_EQ(page.SheetSettings(), (TSheetSettings{0, 50, 2000, false, {}, {}}));

    // While a gesture holds the page the settings are refused: false comes back and the width set
    // just before, 50, stays.
    page.LeftDown = true;
    EXPECT_FALSE(page.ApplySheetSettings({5, 297, 210, false, QStringLiteral("x"), {}}));
    EXPECT_EQ(page.PageWidth, 50);
    page.LeftDown = false;
}

} // namespace
} // namespace korvo
