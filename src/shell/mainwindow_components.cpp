// Component commands of the main window: "Create component from selection", and the parent/child
// submenus of the page pop-up (assign a parent, show the children).
#include "document/document.h"
#include "editor/page.h"
#include "library/componentcommands.h"
#include "objects/component.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"

#include <QAction>
#include <QMenu>

namespace korvo {

void TMainWindow::RouteComponentCommands() {
    using enum CommandId;
    Route(CreateComponent, [this] {
        OnPage([this](TEditor& page) {
            // The properties dialog opens only when a component was made from the selection;
            // otherwise nothing changes.
            if (TElemComponent* made = MakeComponentFromSelection(page)) {
                UpdateCommandStates(&page);
                OpenObjectProperties(page, *made);
            }
        });
    });

    // "Assign Parent" opens a submenu of every page's parents; "show children" one of the children
    // of the first selected component. Both are rebuilt each time the page pop-up opens.
    QMenu* popup = Menu(CommandPlace::PagePopup);
    // Both submenus are parented to this window, so they are deleted with it.
    assignParentMenu_ = new QMenu(this);
    assignParentMenu_->setObjectName(QStringLiteral("AssignParentMenu"));
    PopupAction(AssignParent)->setMenu(assignParentMenu_);
    // The route is empty because the item only opens its submenu.
    Route(AssignParent, [] {});
    childrenMenu_ = new QMenu(this);
    childrenMenu_->setObjectName(QStringLiteral("ShowChildrenMenu"));
    QAction* childrenItem = childrenMenu_->menuAction();
    const QList<QAction*> items = popup->actions();
    const qsizetype at = items.indexOf(PopupAction(AssignParent));
    // The children item goes right after Assign Parent: with pop-up actions A, Assign Parent, B,
    // at is 1 and it lands before B; when Assign Parent is last or absent, the null anchor appends
    // it at the end.
    popup->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, childrenItem);
    // Rebuilt at every opening, so the entries match the current page, selection and pages.
    connect(popup, &QMenu::aboutToShow, this, [this] { RebuildFamilyMenus(); });
}

void TMainWindow::RebuildFamilyMenus() {
    TEditor* page = CurrentPage();
    // Both menus are emptied first, so with no page they stay empty.
    assignParentMenu_->clear();
    childrenMenu_->clear();
    // Assigning a parent is offered only on a page outside the component editor and when
    // CanAssignParent allows it; the children item is hidden in the editor.
    const bool offered = page != nullptr && !IsComponentEditor && CanAssignParent(*page);
    PopupAction(CommandId::AssignParent)->setEnabled(offered);
    childrenMenu_->menuAction()->setVisible(!IsComponentEditor);
    if (page == nullptr) {
        return;
    }
    if (offered) {
        // An entry that removes the parent heads the menu when the selection already has one.
        if (SelectionHasParent(*page)) {
            assignParentMenu_->addAction(DeleteParentCaption(), this,
                                         [this] { OnPage([](TEditor& p) { AssignParent(p, nullptr); }); });
            assignParentMenu_->addSeparator();
        }
        const std::vector<TParentPage> choices = ParentChoices(Pages, Document.TabPageNumbers);
        for (const TParentPage& choice : choices) {
            // One submenu per page with parents lists them; choosing one assigns it to the
            // selection on the current page and repaints the tab strip.
            QMenu* sub = assignParentMenu_->addMenu(choice.Caption);
            for (const TFamilyEntry& entry : choice.Parents) {
                TElemComponent* parent = entry.Component;
                sub->addAction(entry.Caption, this, [this, parent] {
                    OnPage([parent](TEditor& p) { AssignParent(p, parent); });
                    pageTabs_->update();
                });
            }
        }
        if (choices.empty()) {
            // When no page has a parent, a disabled entry says so instead.
            assignParentMenu_->addAction(NoParentsCaption())->setEnabled(false);
        }
    }

    // Each child is labelled with its page's tab caption, trimmed, built as the tab strip builds
    // it.
    const std::vector<TFamilyEntry> children = ChildEntries(Pages, *page, [this](int index) {
        return TPageTabs::TabCaption(Pages[static_cast<std::size_t>(index)]->PageName, index,
                                     Document.TabPageNumbers)
            .trimmed();
    });
    childrenMenu_->setTitle(ChildCountCaption(children.size()));
    // The title carries the count, and the item is disabled when there are no children.
    childrenMenu_->menuAction()->setEnabled(!children.empty());
    for (const TFamilyEntry& entry : children) {
        TElemComponent* child = entry.Component;
        const int pageIndex = entry.PageIndex;
        childrenMenu_->addAction(entry.Caption, this, [this, child, pageIndex] {
            // The child's page shows at the zoom of the page the user came from.
            if (TEditor* from = CurrentPage()) {
                ShowObjectOnPage(pageIndex, *child, from->Zoom);
            }
        });
    }
}

} // namespace korvo
