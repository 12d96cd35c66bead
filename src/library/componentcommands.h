// Page commands on components: a component made from the selection, and the parent/child links
// the page pop-up assigns and lists.
#pragma once

#include "editor/page.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korvo {

class TElemComponent;

// Wraps the selected top-level objects, in list order, into a new component appended to the page
// and selected: its value label 60 and its designator label 95 units above the symbol's top-left
// corner, both empty, in the value and designator font presets; it joins the layer being edited.
// One undo step. Null when nothing was selected (nothing changes then) or the page refused.
TElemComponent* MakeComponentFromSelection(TEditor& page);

// Whether "Assign Parent" can be chosen: a component is selected and none of the selected is a
// parent.
[[nodiscard]] bool CanAssignParent(const TEditor& page);
// Whether a selected component has a parent ("Delete parent" is offered).
[[nodiscard]] bool SelectionHasParent(const TEditor& page);

// A parent the pop-up offers, or a child it lists.
struct TFamilyEntry {
    TElemComponent* Component = nullptr;
    int PageIndex = 0;
    QString Caption;
};
// The parents of one page, sorted by designator, under the page's caption.
struct TParentPage {
    QString Caption;
    std::vector<TFamilyEntry> Parents;
};
// Every page that holds parents (inside groups too, children left out), in page order. A page's
// caption is its name, with "n: " in front while tab page numbers are shown.
[[nodiscard]] std::vector<TParentPage> ParentChoices(const std::vector<std::unique_ptr<TEditor>>& pages,
                                                     bool tabPageNumbers);
// An entry's caption: the designator as shown, and " = " with the value when the value is shown
// and not empty.
[[nodiscard]] QString FamilyCaption(TElemComponent& component);

// Makes every selected top-level component a child of the parent, or, with none, of nobody. A
// child's designator and value then show its parent's ("<PARENT_ID>", "<PARENT_VALUE>"), and it is
// numbered and listed no more. One undo step of the page. The parent may lie on another page.
void AssignParent(TEditor& page, TElemComponent* parent);

// The children of the first selected component, in list order, each with the page it lies on;
// a child on another page than `current` has "  -> [tab]" after its caption. `tabCaption` gives a
// page's tab text.
[[nodiscard]] std::vector<TFamilyEntry> ChildEntries(const std::vector<std::unique_ptr<TEditor>>& pages,
                                                     const TEditor& current,
                                                     const std::function<QString(int)>& tabCaption);
// The caption of the children submenu for a count.
[[nodiscard]] QString ChildCountCaption(std::size_t count);
// "No parent-components defined" and "Delete parent" in the user-interface language.
[[nodiscard]] QString NoParentsCaption();
[[nodiscard]] QString DeleteParentCaption();

} // namespace korvo
