// Undo and redo of a page: complete snapshots of its content in the page-stream form, pictures
// held by key with their pixels kept once in the page's picture cache.
#include "editor/page.h"

#include "objects/binarystream.h"
#include "objects/processstate.h"

#include <optional>

namespace korvo {

namespace {

// A snapshot read whole, not yet part of the page.
struct SnapshotContent {
    bool designatorPageNumbers = false;
    TElementList objects;
    TGuideList horizontal;
    TGuideList vertical;
};

} // namespace

void TEditor::WriteSnapshotContent(StreamWriter& out) const {
    {
        ScopedValue snapshot(State().SnapshotMode, true);
        WriteObjects(out, false);
    }
    WriteGuides(out);
}

QByteArray TEditor::CurrentSnapshot() const {
    StreamWriter out;
    out.WriteBool(State().DesignatorPageNumbers);
    WriteSnapshotContent(out);
    return out.TakeData();
}

void TEditor::PreparePending() {
    StreamWriter out;
    WriteSnapshotContent(out);
    PendingSnapshot = out.TakeData();
    // The pictures of this state may be gone by the time the snapshot is recorded.
    UpdateBitmapCache();
}

void TEditor::DiscardPending() {
    PendingSnapshot.clear();
}

void TEditor::PushUndo() {
    if (UndoList.size() > static_cast<std::size_t>(std::max(0, UndoDepth))) {
        UndoList.erase(UndoList.begin());
    }
    // A pending snapshot is the object list and guide block that writing would give now or gave at
    // the start of a creation or paste; fewer than 3 bytes is none.
    if (PendingSnapshot.size() < 3) {
        UndoList.push_back(CurrentSnapshot());
        ++presentRecords_;
    } else {
        StreamWriter out;
        out.WriteBool(State().DesignatorPageNumbers);
        out.WriteBytes(PendingSnapshot);
        UndoList.push_back(out.TakeData());
        PendingSnapshot.clear();
    }
    UpdateBitmapCache();
    // Redo goes before the notification, so that the window disables it at once.
    RedoList.clear();
    NotifyStateChanged();
}

void TEditor::UpdateBitmapCache() {
    if (Pictures == nullptr) {
        return;
    }
    ForEachObject(Objects, Descent::GroupsAndComponents, [this](TElement& e) {
        if (const std::optional<std::uint32_t> key = Pictures->KeyOf(e); key && !BitmapCache.Contains(*key)) {
            BitmapCache.Add(*key, Pictures->ImageOf(e));
        }
    });
}

bool TEditor::RestoreSnapshot(const QByteArray& snapshot) {
    SnapshotContent content;
    try {
        ScopedValue version(State().FileVersion, kNewestFileVersion);
        StreamReader in(snapshot);
        content.designatorPageNumbers = in.ReadBool();
        {
            ScopedValue snapshotMode(State().SnapshotMode, true);
            ReadObjectList(
                in, content.objects, [this](std::uint8_t code) { return NewElement(code); },
                [this](TElement& e) { AttachObject(e); });
        }
        ReadGuideBlock(in, content.horizontal, content.vertical);
    } catch (const EStreamError&) {
        return false;
    }

    HideSelectionFrame();
    HideNodeMarks();
    State().DesignatorPageNumbers = content.designatorPageNumbers;
    DropScreenRects();
    // The old objects go while the page is whole: they may call back into it.
    TElementList old = std::exchange(Objects, std::move(content.objects));
    old.clear();
    HorizontalGuides = std::move(content.horizontal);
    VerticalGuides = std::move(content.vertical);
    if (Pictures != nullptr) {
        ForEachObject(Objects, Descent::GroupsAndComponents, [this](TElement& e) {
            if (const std::optional<std::uint32_t> key = Pictures->KeyOf(e)) {
                Pictures->SetImage(e, BitmapCache.Find(*key));
            }
        });
    }
    Repaint();
    return true;
}

void TEditor::StepHistory(std::vector<QByteArray>& from, std::vector<QByteArray>& to) {
    if (GestureInProgress() || from.empty()) {
        return;
    }
    const QByteArray snapshot = std::move(from.back());
    from.pop_back();
    QByteArray present = CurrentSnapshot();
    UpdateBitmapCache();
    // A snapshot that does not read whole is dropped; the page stays as it is.
    if (RestoreSnapshot(snapshot)) {
        to.push_back(std::move(present));
        if (OnObjectsRestored) {
            OnObjectsRestored();
        }
    }
    NotifyStateChanged();
}

void TEditor::Undo() {
    StepHistory(UndoList, RedoList);
}

void TEditor::Redo() {
    StepHistory(RedoList, UndoList);
}

void TEditor::ClearHistory() {
    UndoList.clear();
    RedoList.clear();
    BitmapCache.Clear();
    // A pending snapshot may still refer to pictures: keep their pixels.
    if (!PendingSnapshot.isEmpty()) {
        UpdateBitmapCache();
    }
}

} // namespace korvo
