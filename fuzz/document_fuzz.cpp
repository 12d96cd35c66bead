// Fuzzes the readers of document, page and form-sheet files.
//
// The first byte picks the load (its value modulo 3: document, page file appended to a document of
// one page, form sheet loaded onto the shown page of such a document) and, in bit 2, the answer to
// the variable question; the rest is the file.
//
// Checked: a load never throws and leaves the document usable (at least one page in document mode,
// the shown page an existing one, the file version and the page count of placeholders back to
// normal); an append or form-sheet load leaves the page that was there alone; whatever was read
// writes a file in each of the three modes that reads back whole, and a document written from what
// was read, read again and written again gives the same bytes.
#include "document/document.h"
#include "editor/page.h"
#include "fuzz_support.h"
#include "objects/idallocator.h"
#include "objects/processstate.h"
#include "objects/solderpoint.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace korvo;
using fuzz::Check;

const QString kName = QStringLiteral("fuzz.krv7");

// A document of one page holding one ordinary object.
void Prepare(TDocument& document) {
    TEditor& page = document.AddPage(QStringLiteral("Mine"));
    auto dot = std::make_unique<TElemSolderPoint>();
    dot->Center = {5, 5};
    page.AddObject(std::move(dot));
    document.DocumentVariables = {{QStringLiteral("Project"), QStringLiteral("Alpha")}};
}

void CheckUsable(const TDocument& document) {
    Check(!document.Pages.empty());
    Check(document.CurrentPageIndex >= 0 &&
          document.CurrentPageIndex < static_cast<int>(document.Pages.size()));
    Check(State().FileVersion == kNewestFileVersion);
    Check(document.LoadingPageCount == -1);
}

// Reads bytes this program wrote: they must read whole. Picture keys of this run are forgotten
// meanwhile, so the pictures keep the keys they were written with.
TFileResult ReadOwn(TDocument& document, const QByteArray& bytes, DocumentLoadMode mode) {
    ScopedValue freshKeys(Ids().ImageIds, ImageIdCounter{});
    const TFileResult result = LoadDocumentBytes(document, bytes, mode, kName);
    Check(result.Ok);
    return result;
}

void CheckWrittenFilesReadBack(const TDocument& document) {
    {
        TDocument page;
        Prepare(page);
        ReadOwn(page, SaveDocumentBytes(document, DocumentFileMode::Page), DocumentLoadMode::Append);
        Check(page.Pages.size() == 2);
    }
    {
        TDocument sheet;
        Prepare(sheet);
        ReadOwn(sheet, SaveDocumentBytes(document, DocumentFileMode::FormSheet), DocumentLoadMode::FormSheet);
    }
    TDocument second;
    ReadOwn(second, SaveDocumentBytes(document, DocumentFileMode::Document), DocumentLoadMode::Document);
    const QByteArray written = SaveDocumentBytes(second, DocumentFileMode::Document);
    TDocument third;
    ReadOwn(third, written, DocumentLoadMode::Document);
    Check(SaveDocumentBytes(third, DocumentFileMode::Document) == written);
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int mode = data[0] % 3;
    const bool answer = (data[0] & 4) != 0;
    const QByteArrayView bytes = fuzz::Rest(data, size);
    ScopedValue zoomX(State().View.ZoomX, State().View.ZoomX);
    ScopedValue zoomY(State().View.ZoomY, State().View.ZoomY);
    ScopedValue option(State().DesignatorPageNumbers, false);

    TDocument document;
    document.AskYesNo = [answer](const QString&) { return answer; };
    if (mode == 0) {
        (void)LoadDocumentBytes(document, bytes, DocumentLoadMode::Document, kName);
    } else {
        Prepare(document);
        (void)LoadDocumentBytes(document, bytes,
                                mode == 1 ? DocumentLoadMode::Append : DocumentLoadMode::FormSheet, kName);
        // The page that was there keeps its name and its object.
        const TEditor& mine = *document.Pages[0];
        Check(mine.PageName == QStringLiteral("Mine"));
        Check(mine.Objects.size() >= 1 && mine.Objects.back()->TypeCode == tcSolderPoint &&
              !mine.Objects.back()->Background);
        if (mode == 1) {
            Check(mine.Objects.size() == 1);
        }
        for (std::size_t i = 1; i < mine.Objects.size(); ++i) {
            // Form-sheet objects stay in front of the others.
            Check(mine.Objects[i - 1]->Background || !mine.Objects[i]->Background);
        }
    }
    CheckUsable(document);
    CheckWrittenFilesReadBack(document);
    return 0;
}
