/*
 * Runs the shared life of a drag-image gesture. The constructor remembers whether the selection
 * frame and the node marks were shown and hides both; Start captures the originals and, when
 * asked, takes the selection out of the static scene through page.Moving; ShowImage rebuilds the
 * image and reports the overlay changed. Finish acts once: it leaves the scene, then either
 * applies the edit in one TPageChange or shows the remembered marks again.
 */
#include "editor/tools/previewgesture.h"

#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/canvas.h"

namespace korvo {

PreviewGesture::PreviewGesture(TEditor& page, bool hideSelected)
    : Gesture(page), hideSelected_(hideSelected), frameWasShown_(page.FrameShown),
      nodeMarksWereShown_(page.NodeMarksShown) {
    page.HideSelectionFrame();
    page.HideNodeMarks();
}

PreviewGesture::~PreviewGesture() {
    // A gesture dropped without an end (the page goes) must not leave the selection unpainted. The
    // window may be gone already: nothing is repainted from here.
    if (hidden_) {
        Page().Moving = false;
    }
}

void PreviewGesture::Start(std::span<TElement* const> originals) {
    TEditor& page = Page();
    originals_.assign(originals.begin(), originals.end());
    preview_.Capture(originals);
    // The gesture has begun; no later move counts as the first.
    page.FirstMove = false;
    // hidden_ keeps a second Start from repainting the view again.
    if (hideSelected_ && !hidden_) {
        hidden_ = true;
        page.Moving = true;
        page.RepaintView();
    }
}

void PreviewGesture::ShowImage(const Edit& edit) {
    preview_.Update(edit);
    Page().OverlayChanged();
}

void PreviewGesture::LeaveScene() {
    preview_.Clear();
    if (hidden_) {
        hidden_ = false;
        Page().Moving = false;
    }
}

void PreviewGesture::Finish(const Edit& edit) {
    // Finish may be reached twice, for example a release and then a cancel; only the first one
    // acts.
    if (finished_) {
        return;
    }
    finished_ = true;
    TEditor& page = Page();
    LeaveScene();
    // With no edit or no originals, the page is left as it was and the marks remembered at the
    // press are shown; only this path shows them.
    if (edit && !originals_.empty()) {
        {
            TPageChange change(page, TUndoStep::Snapshot, TChangeSource::Gesture);
            for (TElement* e : originals_) {
                // Each original is both target and source: the edit changes it in place.
                edit(*e, *e);
                page.InvalidateObject(*e);
            }
        }
        page.Repaint();
    } else {
        if (frameWasShown_) {
            page.ShowSelectionFrame();
        }
        if (nodeMarksWereShown_) {
            page.ShowNodeMarks();
        }
        page.RepaintView();
    }
    // Reported once more, now that the preview holds nothing.
    page.OverlayChanged();
}

void PreviewGesture::PaintOverlay(Canvas& canvas) {
    preview_.Paint(Page(), canvas);
    PaintExtras(canvas);
}

} // namespace korvo
