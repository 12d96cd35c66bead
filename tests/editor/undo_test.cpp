// Undo and redo of a page: snapshots byte for byte over a long random run, the depth limit, pending
// snapshots, guide lines and the document option, pictures through the cache, and notifications.
#include "editor/page.h"
#include "editor/pagestream.h"
#include "objects/binarystream.h"
#include "objects/lines.h"
#include "objects/processstate.h"
#include "objects/shapes.h"
#include "support/fake_element.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

namespace korvo {
namespace {

using test::FakeElement;

// A picture stand-in: a box, its pixels (unless an undo snapshot is written) and its key.
class FakePicture : public FakeElement {
public:
    // Creates an element of type tcBitmap with the given key and pixels.
    explicit FakePicture(std::uint32_t id = 0, QImage pixels = {})
        : FakeElement(tcBitmap), ImageId(id), Image(pixels) {}

    std::uint32_t ImageId;
    QImage Image;

    // Writes the base record, then width, height and each row as 4-byte ARGB32 pixels unless
    // SnapshotMode is set, and always the key last. Undo snapshots therefore carry only the key.
    void SaveToStream(StreamWriter& out) const override {
        FakeElement::SaveToStream(out);
        if (!State().SnapshotMode) {
            const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
            out.WriteInt32(argb.width());
            out.WriteInt32(argb.height());
            for (int y = 0; y < argb.height(); ++y) {
                out.WriteBytes(
                    QByteArrayView(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4));
            }
        }
        out.WriteUInt32(ImageId);
    }
    void LoadFromStream(StreamReader& in) override {
        FakeElement::LoadFromStream(in);
        if (!State().SnapshotMode) {
            // Reads fields in the same order as SaveToStream; each count goes through CheckCount
            // before the image is allocated.
            const std::size_t w = in.CheckCount(in.ReadInt32(), 1);
            const std::size_t h = in.CheckCount(in.ReadInt32(), 1);
            in.CheckCount(std::int64_t(w) * std::int64_t(h), 4);
            QImage image(int(w), int(h), QImage::Format_ARGB32);
            for (int y = 0; y < int(h); ++y) {
                const QByteArray row = in.ReadBytes(w * 4);
                // Copies exactly the w*4 bytes read for this row.
                std::memcpy(image.scanLine(y), row.constData(), std::size_t(row.size()));
            }
            Image = image;
        }
        ImageId = in.ReadUInt32();
    }
};

class FakePictureAccess : public TPictureAccess {
public:
    // Only this picture type has a key; for any other element the page gets nullopt. ImageOf and
    // SetImage cast without checking, so they are meant for elements that KeyOf accepted.
    std::optional<std::uint32_t> KeyOf(const TElement& e) const override {
        if (const auto* picture = dynamic_cast<const FakePicture*>(&e)) {
            return picture->ImageId;
        }
        return std::nullopt;
    }
    QImage ImageOf(const TElement& e) const override { return static_cast<const FakePicture&>(e).Image; }
    void SetImage(TElement& e, const QImage& image) const override {
        static_cast<FakePicture&>(e).Image = image;
    }
};

// A group stand-in whose record is the object list of its children.
class FakeNest : public FakeElement {
public:
    // Marks the element as having children, and keeps the factory so that children read back are
    // built by the page.
    explicit FakeNest(ElementFactory factory) : FakeElement(tcGroup), factory_(std::move(factory)) {
        nestsChildren = true;
    }
    // The record is only the child list, so a nested picture is written and read with the same
    // rules as a top-level one.
    void SaveToStream(StreamWriter& out) const override { WriteObjectList(out, children, ObjectFilter::All); }
    void LoadFromStream(StreamReader& in) override {
        TElementList read;
        ReadObjectList(in, read, factory_);
        children = std::move(read);
    }
    TRectF GetBounds(Canvas*) override { return {0, 0, 1, 1}; }

private:
    ElementFactory factory_;
};

QImage Pixels(QRgb colour) {
    // A 3×2 image gives 6 pixels, 24 bytes in ARGB32.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A page that counts its snapshots and reads and groups the stand-ins.
class UndoPage : public TEditor {
public:
    // Hooks in the picture access and records CanRedo at each state notification, so tests can see
    // what the first notification after a change reported.
    UndoPage() {
        Pictures = &access;
        OnStateChanged = [this] { redoEnabledAtNotification.push_back(CanRedo()); };
    }
    void PushUndo() override {
        // Counts snapshots so that each random step can be checked to record exactly one.
        ++pushes;
        TEditor::PushUndo();
    }
    TElementPtr Make(std::uint8_t code) { return NewElement(code); }

    FakePictureAccess access;
    int pushes = 0;
    std::vector<bool> redoEnabledAtNotification;

protected:
    TElementPtr NewElement(std::uint8_t code) override {
        // Pictures and groups are built as the test's own types; other codes go to CreateElement.
        if (code == tcBitmap) {
            return std::make_unique<FakePicture>();
        }
        if (code == tcGroup) {
            return NewGroup();
        }
        return CreateElement(code);
    }
    TElementPtr NewGroup() override {
        return std::make_unique<FakeNest>([this](std::uint8_t code) { return NewElement(code); });
    }
};

// The page's content as it would be saved, pictures with their pixels, and the document option.
QByteArray PageBytes(const TEditor& page) {
    StreamWriter out;
    // The option is written first, so toggling it alone changes the bytes.
    out.WriteBool(State().DesignatorPageNumbers);
    page.WriteObjects(out, false);
    page.WriteGuides(out);
    return out.TakeData();
}

class UndoTest : public ::testing::Test {
protected:
    // The document option starts off and is put back after the test.
    ScopedValue<bool> pageNumbers{State().DesignatorPageNumbers, false};

    TElement& AddRect(TRectF r) {
        auto rect = std::make_unique<TElemRect>();
        rect->SetRect(r);
        return page.AddObject(std::move(rect));
    }

    UndoPage page;
};

// One random change of the page, recorded as the commands record it.
void RandomOperation(UndoPage& page, std::mt19937& random, std::uint32_t& nextKey) {
    // pick(n) gives 0..n−1; coordinate gives a float in 0..2000.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto coordinate = [&] { return std::uniform_real_distribution<float>(0, 2000)(random); };
    // Each object is selected with chance 1 in 3, then the frame is shown, which may select
    // nothing.
    auto selectSome = [&] {
        page.DeselectAll();
        for (const TElementPtr& e : page.Objects) {
            if (pick(3) == 0) {
                page.SelectObject(*e, true);
            }
        }
        page.ShowSelectionFrame();
    };
    // Below three objects only cases 0 to 3 can run, and none of them removes an object.
    const int operation = page.Objects.size() < 3 ? pick(4) : pick(12);
    switch (operation) {
    case 0: { // a polyline drawn point by point
        // A creation takes its pending snapshot first and commits it with PushUndo after the
        // object is added, as the pending tests below check.
        page.PreparePending();
        auto line = std::make_unique<TElemPolyline>();
        for (int k = 2 + pick(4); k > 0; --k) {
            line->AddPoint({coordinate(), coordinate()});
        }
        line->EndArrow = static_cast<std::uint8_t>(pick(4));
        page.AddObject(std::move(line));
        page.PushUndo();
        break;
    }
    case 1: { // a closed shape
        page.PushUndo();
        const float x = coordinate();
        const float y = coordinate();
        if (pick(2) == 0) {
            auto ellipse = std::make_unique<TElemEllipse>();
            ellipse->InitFromRect({x, y, x + 40, y + 25});
            page.AddObject(std::move(ellipse));
        } else {
            auto polygon = std::make_unique<TElemPolygon>();
            polygon->AddPoint({x, y});
            polygon->AddPoint({x + 30, y});
            polygon->AddPoint({x, y + 30});
            polygon->FillColor = static_cast<TColor>(random() & 0xFFFFFF);
            page.AddObject(std::move(polygon));
        }
        break;
    }
    case 2: { // a picture, now and then inside a group
        page.PushUndo();
        const QRgb colour = 0xFF000000 | (random() & 0xFFFFFF);
        auto picture = std::make_unique<FakePicture>(nextKey++, Pixels(colour));
        picture->MoveBy({coordinate(), coordinate()});
        if (pick(2) == 0) {
            auto nest = page.Make(tcGroup);
            nest->ChildList()->push_back(std::move(picture));
            page.AddObject(std::move(nest));
        } else {
            page.AddObject(std::move(picture));
        }
        break;
    }
    case 3: { // a guide line
        page.PushUndo();
        auto guide = std::make_unique<TGuideLine>();
        guide->Position = coordinate();
        (pick(2) == 0 ? page.HorizontalGuides : page.VerticalGuides).push_back(std::move(guide));
        break;
    }
    case 4: // the document option
        page.PushUndo();
        State().DesignatorPageNumbers = !State().DesignatorPageNumbers;
        break;
    case 5:
        selectSome();
        page.PushUndo();
        for (const TElementPtr& e : page.Objects) {
            if (e->Selected) {
                e->MoveBy({coordinate() - 1000, 3});
            }
        }
        break;
    case 6:
        selectSome();
        page.PushUndo();
        for (const TElementPtr& e : page.Objects) {
            if (e->Selected) {
                e->RotateAt({500, 500}, 0.3);
            }
        }
        break;
    case 7:
        selectSome();
        // BringToFront, SendToBack and GroupSelection record their own snapshot.
        page.BringToFront();
        break;
    case 8:
        selectSome();
        page.SendToBack();
        break;
    case 9:
        selectSome();
        page.GroupSelection();
        break;
    case 10:
        page.SelectAll();
        page.UngroupSelection();
        // Ungrouping records nothing when no group was selected, so the step pushes one itself.
        if (page.pushes == 0) {
            page.PushUndo();
        }
        break;
    default:
        selectSome();
        // Without a shown frame the last object is removed directly after a snapshot.
        if (page.FrameShown) {
            page.DeleteSelection();
        } else {
            page.PushUndo();
            page.Objects.pop_back();
        }
        break;
    }
}

// Forty steps each record one snapshot, but only 31 are kept. Undo must walk back through states
// 39 down to 9 byte for byte; one more Undo is then a no-op. Redo must then reach states 10 to 40.
TEST_F(UndoTest, SeededRunRestoresEveryStoredStateByteForByte) {
    constexpr int kOperations = 40;
    std::mt19937 random(20261213);
    std::uint32_t nextKey = 1;
    std::vector<QByteArray> states{PageBytes(page)};
    for (int i = 0; i < kOperations; ++i) {
        page.pushes = 0;
        RandomOperation(page, random, nextKey);
        // Ungrouping with no group selected records nothing; the run records one snapshot a step.
        ASSERT_EQ(page.pushes, 1) << "operation " << i;
        states.push_back(PageBytes(page));
    }
    // Forty pushes, capped to the last 31 entries.
    ASSERT_EQ(page.UndoList.size(), 31u);
    ASSERT_TRUE(page.PendingSnapshot.isEmpty());

    for (int k = kOperations - 1; k >= kOperations - 31; --k) {
        ASSERT_TRUE(page.CanUndo());
        page.Undo();
        ASSERT_EQ(PageBytes(page), states[k]) << "undo to state " << k;
    }
    EXPECT_FALSE(page.CanUndo());
    page.Undo();
    // With no snapshot left, Undo leaves the page at the oldest kept state.
    EXPECT_EQ(PageBytes(page), states[kOperations - 31]);

    for (int k = kOperations - 30; k <= kOperations; ++k) {
        ASSERT_TRUE(page.CanRedo());
        page.Redo();
        ASSERT_EQ(PageBytes(page), states[k]) << "redo to state " << k;
    }
    EXPECT_FALSE(page.CanRedo());
    EXPECT_EQ(page.UndoList.size(), 31u);
}

// Undoing a drawn rectangle empties the page and redoing brings it back. After an undo, a new
// PushUndo drops the redo list before the first notification goes out.
TEST_F(UndoTest, UndoRemovesARectangleRedoBringsItBackANewChangeDisablesRedoAtOnce) {
    const QByteArray empty = PageBytes(page);
    page.PreparePending();
    AddRect({10, 10, 80, 60});
    page.PushUndo();
    const QByteArray drawn = PageBytes(page);

    page.Undo();
    EXPECT_EQ(PageBytes(page), empty);
    EXPECT_TRUE(page.CanRedo());
    page.Redo();
    EXPECT_EQ(PageBytes(page), drawn);

    page.Undo();
    page.redoEnabledAtNotification.clear();
    page.PushUndo();
    AddRect({0, 0, 5, 5});
    EXPECT_FALSE(page.CanRedo());
    ASSERT_FALSE(page.redoEnabledAtNotification.empty());
    EXPECT_FALSE(page.redoEnabledAtNotification.front());
}

TEST_F(UndoTest, DiscardedCreationLeavesNoStep) {
    AddRect({0, 0, 50, 50});
    page.PreparePending();
    // The pending snapshot is taken of the page with one rectangle.
    EXPECT_GE(page.PendingSnapshot.size(), 3);
    // Discarding drops it without adding an undo entry.
    page.DiscardPending();
    EXPECT_TRUE(page.UndoList.empty());
    // The next change records the present state, not the discarded one.
    page.PushUndo();
    page.Objects.clear();
    page.Undo();
    EXPECT_EQ(page.Objects.size(), 1u);
}

// PushUndo after a creation commits the pending snapshot, not the current page, so one undo
// reverts both the new rectangle and the later move.
TEST_F(UndoTest, PendingSnapshotHoldsTheStateBeforeTheCreation) {
    AddRect({0, 0, 50, 50});
    const QByteArray before = PageBytes(page);
    page.PreparePending();
    AddRect({100, 0, 150, 50});
    page.Objects.front()->MoveBy({5, 5});
    page.PushUndo();
    EXPECT_TRUE(page.PendingSnapshot.isEmpty());
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
}

// A snapshot also holds both guide lists and DesignatorPageNumbers. Undo restores guides and
// option with the objects, and redo brings the option back on.
TEST_F(UndoTest, GuideLinesAndTheDocumentOptionComeBackWithTheObjects) {
    auto guide = std::make_unique<TGuideLine>();
    guide->Position = 120;
    page.VerticalGuides.push_back(std::move(guide));
    const QByteArray before = PageBytes(page);
    page.PushUndo();
    page.VerticalGuides.clear();
    page.HorizontalGuides.push_back(std::make_unique<TGuideLine>());
    State().DesignatorPageNumbers = true;
    AddRect({0, 0, 9, 9});
    page.Undo();
    EXPECT_FALSE(State().DesignatorPageNumbers);
    ASSERT_EQ(page.VerticalGuides.size(), 1u);
    EXPECT_EQ(page.VerticalGuides[0]->Position, 120.0f);
    EXPECT_TRUE(page.HorizontalGuides.empty());
    EXPECT_EQ(PageBytes(page), before);
    page.Redo();
    EXPECT_TRUE(State().DesignatorPageNumbers);
}

// While LeftDown is set, Undo and Redo change nothing; with it clear Undo runs, and the redo it
// leaves stays available.
TEST_F(UndoTest, RefusedWhileTheButtonIsHeld) {
    AddRect({0, 0, 9, 9});
    page.PushUndo();
    page.Objects.clear();
    page.LeftDown = true;
    page.Undo();
    EXPECT_TRUE(page.Objects.empty());
    page.LeftDown = false;
    page.Undo();
    page.LeftDown = true;
    page.Redo();
    EXPECT_EQ(page.Objects.size(), 1u);
    EXPECT_TRUE(page.CanRedo());
}

// The page holds a picture with key 7 and a group holding one with key 8. After 31 snapshots the
// cache keeps one entry per key, sharing the pictures' pixel buffers.
TEST_F(UndoTest, SnapshotsHoldPicturesByKeyAndTheCacheGivesThePixelsBack) {
    const QImage red = Pixels(0xFFFF0000);
    const QImage blue = Pixels(0xFF0000FF);
    page.AddObject(std::make_unique<FakePicture>(7, red));
    auto nest = page.Make(tcGroup);
    nest->ChildList()->push_back(std::make_unique<FakePicture>(8, blue));
    page.AddObject(std::move(nest));
    const QByteArray before = PageBytes(page);

    for (int i = 0; i < 31; ++i) {
        page.PushUndo();
    }
    // One entry per key, sharing the pictures' pixels; snapshots hold no pixels.
    EXPECT_EQ(page.BitmapCache.Count(), 2u);
    EXPECT_EQ(page.BitmapCache.Find(7).constBits(), red.constBits());
    StreamWriter withPixels;
    page.WriteObjects(withPixels, false);
    // The snapshot must be smaller than a full write less the two pictures' pixels (2 × 6 × 4
    // bytes), so it holds no pixels.
    EXPECT_LT(std::size_t(page.UndoList.front().size()), withPixels.Size() - 2 * 6 * 4);

    page.Objects.clear();
    page.Undo();
    EXPECT_EQ(PageBytes(page), before);
    // The nested picture came back through the group's factory and got its pixels from the cache.
    const auto& nested = static_cast<FakePicture&>(*page.Objects[1]->ChildList()->front());
    EXPECT_EQ(nested.Image, blue);

    // A key the cache does not hold gives an empty picture.
    page.Objects.clear();
    page.BitmapCache.Clear();
    page.Undo();
    // With the cache cleared, key 7 is not found and the picture comes back with a null image.
    EXPECT_TRUE(static_cast<FakePicture&>(*page.Objects[0]).Image.isNull());
}

TEST_F(UndoTest, DamagedSnapshotIsDroppedAndThePageStays) {
    AddRect({0, 0, 9, 9});
    page.PushUndo();
    AddRect({20, 0, 29, 9});
    page.PushUndo();
    // Cutting 3 bytes off the last snapshot makes it unreadable.
    page.UndoList.back().truncate(page.UndoList.back().size() - 3);
    AddRect({40, 0, 49, 9});
    const QByteArray present = PageBytes(page);
    // Undo of the damaged snapshot drops it and leaves the page and the redo list as they were;
    // the next undo uses the first snapshot, which held one rectangle.
    page.Undo();
    EXPECT_EQ(PageBytes(page), present);
    EXPECT_EQ(page.UndoList.size(), 1u);
    EXPECT_FALSE(page.CanRedo());
    page.Undo();
    EXPECT_EQ(page.Objects.size(), 1u);
}

TEST_F(UndoTest, GroupingNothingLeavesNoEmptyGroup) {
    AddRect({0, 0, 9, 9});
    const QByteArray before = PageBytes(page);
    // With nothing selected the page is unchanged, though one undo entry is still recorded.
    page.GroupSelection();
    EXPECT_EQ(PageBytes(page), before);
    EXPECT_EQ(page.UndoList.size(), 1u);
}

TEST_F(UndoTest, ClearHistoryEmptiesBothListsAndTheCache) {
    page.AddObject(std::make_unique<FakePicture>(3, Pixels(0xFF00FF00)));
    page.PushUndo();
    page.PushUndo();
    page.Undo();
    // ClearHistory empties undo, redo and the picture cache together.
    page.ClearHistory();
    EXPECT_FALSE(page.CanUndo());
    EXPECT_FALSE(page.CanRedo());
    EXPECT_EQ(page.BitmapCache.Count(), 0u);
}

} // namespace
} // namespace korvo
