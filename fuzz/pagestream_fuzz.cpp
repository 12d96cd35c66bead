// Fuzzes the page's byte forms: page records of documents and the library panel, object lists as a
// file holds them, and clipboard blocks pasted into a page. Whatever is read is then written,
// read back and written again, and taken through an undo snapshot and back.
//
// The first byte picks the form (its value modulo 4: document page record, library page record,
// object list, clipboard block) and the file version (bits 2 and 3: 40, 50, 60, 70).
//
// Checked: a damaged record stops the read with EStreamError and nothing else; what was read writes
// a record that reads back whole at the newest version and writes the same bytes again; undo and
// redo give back the bytes of the states they restore; a clipboard block either pastes whole or
// leaves the page, its history and its mode exactly as they were.
#include "editor/clipboardformat.h"
#include "editor/page.h"
#include "editor/pagestream.h"
#include "fuzz_support.h"
#include "objects/binarystream.h"
#include "objects/processstate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace korvo;
using fuzz::Check;

enum Form { kDocumentPage, kLibraryPage, kObjectList, kClipboardBlock };

QByteArray RecordOf(const TEditor& page, Form form) {
    StreamWriter out;
    if (form == kDocumentPage || form == kLibraryPage) {
        WritePageRecord(out, page, form == kLibraryPage);
    } else {
        page.WriteObjects(out, false);
        page.WriteGuides(out);
    }
    return out.TakeData();
}

// Reads a record written by RecordOf at the newest version into a fresh page: whole, to its end.
void ReadRecord(TEditor& page, const QByteArray& bytes, Form form) {
    StreamReader in(bytes);
    if (form == kDocumentPage || form == kLibraryPage) {
        ReadPageRecord(in, page, form == kLibraryPage);
    } else {
        page.ReadObjects(in);
        page.ReadGuides(in);
    }
    Check(in.AtEnd());
}

void CheckRoundTrip(const TEditor& page, Form form) {
    ScopedValue newest(State().FileVersion, kNewestFileVersion);
    // A picture read from a file takes a fresh key when its stored one is already in use in this run
    // (keys stay unique), so a second read differs there; snapshot records keep keys and compare.
    ScopedValue snapshot(State().SnapshotMode, true);
    const QByteArray first = RecordOf(page, form);
    TEditor copy;
    ReadRecord(copy, first, form);
    Check(RecordOf(copy, form) == first);
}

void CheckUndo(TEditor& page) {
    const QByteArray before = RecordOf(page, kObjectList);
    page.PushUndo();
    page.Objects.clear();
    page.HorizontalGuides.clear();
    const QByteArray emptied = RecordOf(page, kObjectList);
    page.Undo();
    Check(RecordOf(page, kObjectList) == before);
    page.Redo();
    Check(RecordOf(page, kObjectList) == emptied);
    page.Undo();
}

void Paste(TEditor& page, QByteArrayView block) {
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipboardMimeType(), block.toByteArray());
    QGuiApplication::clipboard()->setMimeData(data.release());

    const QByteArray before = RecordOf(page, kObjectList);
    const std::size_t undoSteps = page.UndoList.size();
    const std::size_t count = page.Objects.size();
    page.PasteClipboard();
    if (page.Objects.size() == count) {
        Check(RecordOf(page, kObjectList) == before);
        Check(page.PendingSnapshot.isEmpty());
        Check(page.Mode() == PageMode::Edit);
    } else {
        Check(page.Mode() == PageMode::FloatingPlacement);
        Check(!page.PendingSnapshot.isEmpty());
        // The placing click records the state before the paste.
        page.PlacingClick(page.PageToDevice(page.PlacementReference));
        Check(page.Mode() == PageMode::Edit);
        page.Undo();
        Check(RecordOf(page, kObjectList) == before);
    }
    Check(page.UndoList.size() == undoSteps);
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto form = static_cast<Form>(data[0] % 4);
    const QByteArrayView bytes = fuzz::Rest(data, size);
    ScopedValue version(State().FileVersion, fuzz::VersionFrom(data[0] >> 2));
    ScopedValue zoomX(State().View.ZoomX, State().View.ZoomX);
    ScopedValue zoomY(State().View.ZoomY, State().View.ZoomY);
    ScopedValue option(State().DesignatorPageNumbers, false);

    TEditor page;
    if (form == kClipboardBlock) {
        Paste(page, bytes);
        CheckRoundTrip(page, kObjectList);
        return 0;
    }
    StreamReader in(bytes);
    try {
        if (form == kObjectList) {
            page.ReadObjects(in);
        } else {
            ReadPageRecord(in, page, form == kLibraryPage);
        }
    } catch (const EStreamError& error) {
        fuzz::CheckStreamError(error, in);
    }
    CheckRoundTrip(page, form);
    CheckUndo(page);
    return 0;
}
