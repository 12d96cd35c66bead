// Fuzzes the reader of library page files.
//
// The first byte picks, in bit 0, whether the file is read onto a page that already holds a parent
// component (reading appends, and the components read link into the page's families); the rest is
// the file.
//
// Checked: a read never throws and puts the file version and the view back; a refused file adds
// nothing; a file not read whole is marked partial and read-only; a component already on the page
// stays; whatever was read writes a library page that reads back whole, and that written again
// gives the same bytes.
#include "editor/page.h"
#include "fuzz_support.h"
#include "library/libraryfile.h"
#include "objects/component.h"
#include "objects/idallocator.h"
#include "objects/processstate.h"

#include <cstdint>
#include <memory>

namespace {

using namespace korvo;
using fuzz::Check;

const QString kName = QStringLiteral("fuzz.lib");

// Reads bytes this program wrote: they must read whole. Picture keys of this run are forgotten
// meanwhile, so the pictures keep the keys they were written with.
void ReadOwn(TEditor& page, const QByteArray& bytes) {
    ScopedValue freshKeys(Ids().ImageIds, ImageIdCounter{});
    const TLibraryFileResult result = ReadLibraryPageBytes(page, bytes, kName);
    Check(result.Ok && !result.Partial && !result.ReadOnly);
}

} // namespace

KORVO_FUZZ_WITH_GUI_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool prefilled = (data[0] & 1) != 0;
    const QByteArrayView bytes = fuzz::Rest(data, size);
    ScopedValue zoomX(State().View.ZoomX, State().View.ZoomX);
    ScopedValue zoomY(State().View.ZoomY, State().View.ZoomY);

    TEditor page;
    TElemComponent* mine = nullptr;
    if (prefilled) {
        auto coil = std::make_unique<TElemComponent>();
        coil->AcceptsChildren = true;
        coil->UniqueId = 1;
        mine = &static_cast<TElemComponent&>(page.AddObject(std::move(coil)));
    }
    const std::size_t before = page.Objects.size();
    const double zoom = State().View.ZoomX;
    const TLibraryFileResult result = ReadLibraryPageBytes(page, bytes, kName);
    Check(State().FileVersion == kNewestFileVersion);
    Check(State().View.ZoomX == zoom);
    Check(result.Ok || !result.Message.isEmpty());
    Check(result.Partial == result.ReadOnly);
    Check(!(result.Ok && result.Partial));
    if (!result.Ok && !result.Partial) {
        Check(page.Objects.size() == before);
    }
    if (mine != nullptr) {
        Check(page.Objects.front().get() == mine);
    }

    const QByteArray written = LibraryPageBytes(page);
    TEditor second;
    ReadOwn(second, written);
    const QByteArray again = LibraryPageBytes(second);
    TEditor third;
    ReadOwn(third, again);
    Check(LibraryPageBytes(third) == again);
    return 0;
}
