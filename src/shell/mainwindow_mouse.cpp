// The main window's side of the mouse on the page: the page's two pop-up menus, following the link
// a double click hit, and the hint of a hovered page link.
#include "document/pagelinks.h"
#include "editor/page.h"
#include "editor/tools/gestures.h"
#include "objects/text.h"
#include "shell/mainwindow.h"
#include "shell/pagepopups.h"
#include "shell/pageview.h"

#include <QAction>
#include <QMenu>

namespace korvo {

namespace {

// The only selected object of the page; null when none or several are selected.
TElement* SingleSelected(const TEditor& page) {
    TElement* found = nullptr;
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected) {
            if (found != nullptr) {
                return nullptr;
            }
            found = e.get();
        }
    }
    return found;
}

// The linked text the page remembers under the mouse, when it still is one of the page's texts.
TElemText* HoveredText(const TEditor& page) {
    if (page.HoverLink == nullptr) {
        return nullptr;
    }
    for (TElemText* text : TextsInListOrder(page)) {
        if (text == page.HoverLink) {
            return text;
        }
    }
    return nullptr;
}

} // namespace

void TMainWindow::OpenPagePopup(TEditor& page, PagePopup popup, TPoint device) {
    using enum CommandId;
    const QPoint global = pageView_->viewport()->mapToGlobal(QPoint(device.X, device.Y));
    if (popup == PagePopup::Node) {
        if (TElement* object = SingleSelected(page)) {
            TPointRefs nodes;
            object->GetNodes(nodes);
            const int count = static_cast<int>(nodes.size());
            // A midpoint mark is no node.
            const int mark = NodeMarkAt(page, device);
            const TNodePopupState state = NodePopupState(object->TypeCode, count, mark < count ? mark : -1);
            SetCommandEnabled({DeleteNode}, state.DeleteNodeEnabled);
            SetPopupItemVisible({SplitLine}, state.SplitLineVisible);
            SetCommandEnabled({SplitLine}, state.SplitLineEnabled);
            PopupMenu(*Menu(CommandPlace::NodePopup), global);
            return;
        }
    }
    UpdateCommandStates(&page);
    if (!PopupPropertiesAllowed(page.ObjectAt(device) != nullptr, page.SelectedCount())) {
        PopupAction(Properties)->setEnabled(false);
    }
    PopupMenu(*Menu(CommandPlace::PagePopup), global);
}

void TMainWindow::FollowHoveredLink(TEditor& page) {
    if (TElemText* text = HoveredText(page)) {
        FollowLinkRequest(page, ClickedTextLink(*text, page.HoverLinkKind), text);
    }
}

void TMainWindow::SupplyLinkHint(TEditor& page) {
    page.HoverLinkHint.clear();
    TElemText* text = HoveredText(page);
    if (text == nullptr || page.HoverLinkKind != 1) {
        return;
    }
    // The hovered text is a jump target: the hint names the text that jumps to it.
    const TLinkTargetFound found = FindLinkTarget(Pages, text->Text, TLinkLookup::ByLinkName, text);
    page.HoverLinkHint =
        found.Found() ? found.Text->Text : LinkNotFoundMessage(TLinkLookup::ByLinkName, text->Text).trimmed();
}

} // namespace korvo
