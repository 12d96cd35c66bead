// The main window's side of the mouse on the page: the page's two pop-up menus, following the link
// a double click hit, the hint of a hovered page link, and guide lines dragged from the rulers.
#include "document/pagelinks.h"
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "editor/tools/gestures.h"
#include "objects/text.h"
#include "shell/mainwindow.h"
#include "shell/pagepopups.h"
#include "shell/pageview.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace korvo {

namespace {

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
    popupDevice_ = device;
    const QPoint global = pageView_->viewport()->mapToGlobal(QPoint(device.X, device.Y));
    if (popup == PagePopup::Node) {
        if (TElement* object = page.SingleSelected()) {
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

bool TMainWindow::RulerMouse(QWidget* ruler, QMouseEvent* event) {
    // Where the mouse is in the drawing area's client (the ruler keeps the mouse while its button
    // is held, wherever the mouse goes).
    const QPointF global = event->globalPosition();
    const QPoint at = pageView_->viewport()->mapFromGlobal(
        QPoint(int(std::floor(global.x())), int(std::floor(global.y()))));
    const bool overPage = pageView_->viewport()->rect().contains(at);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton) {
            return false;
        }
        rulerPressed_ = true;
        rulerHorizontal_ = ruler == horizontalRuler_;
        rulerDrag_.reset();
        return true;
    case QEvent::MouseMove: {
        TEditor* page = CurrentPage();
        if (!rulerPressed_ || page == nullptr || !overPage) {
            return rulerPressed_;
        }
        // The drag reaches the page: the line appears at the first drag-over and follows.
        if (!rulerDrag_) {
            rulerDrag_ = std::make_unique<TRulerGuideDrag>(*page, rulerHorizontal_);
        }
        rulerDrag_->DragOver({at.x(), at.y()}, event->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!rulerPressed_ || event->button() != Qt::LeftButton) {
            return false;
        }
        rulerPressed_ = false;
        const std::unique_ptr<TRulerGuideDrag> drag = std::move(rulerDrag_);
        if (drag == nullptr) {
            return true;
        }
        if (!overPage) {
            drag->Abandon();
        } else if (drag->Drop() == TRulerGuideRefusal::GuidesLocked) {
            QString message = GuidesLockedMessage();
            message.replace(u'\r', u'\n');
            ShowMessage(QMessageBox::Information, message);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace korvo
