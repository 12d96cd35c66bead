// Commands that change a page's object list: delete, z-order, grouping, layers; and the object
// queries that numbering, lists and exports read.
#include "editor/page.h"
#include "editor/pagechange.h"
#include "objects/text.h"

#include <algorithm>
#include <iterator>

namespace korvo {

std::size_t TEditor::FormSheetRunEnd() const {
    std::size_t i = 0;
    while (i < Objects.size() && Objects[i]->Background) {
        ++i;
    }
    return i;
}

void TEditor::DeleteSelection() {
    const auto highlighted = [](const auto& g) { return g->Highlighted; };
    const bool guides = std::ranges::any_of(VerticalGuides, highlighted) ||
                        std::ranges::any_of(HorizontalGuides, highlighted);
    const bool objects = FrameShown || DuplicatePlacement;
    if (!guides && !objects) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    change.SetMarksOnExit(TMarksOnExit::None);
    if (guides) {
        std::erase_if(VerticalGuides, highlighted);
        std::erase_if(HorizontalGuides, highlighted);
        Repaint();
    }
    if (!objects) {
        return;
    }
    if (OnBeforeDelete) {
        OnBeforeDelete();
    }
    // Placeholders of the component editor stay; everything else selected goes.
    for (const TElementPtr& e : Objects) {
        if (e->Selected && !e->Placeholder) {
            InvalidateObject(*e);
        }
    }
    std::erase_if(Objects, [](const TElementPtr& e) { return e->Selected && !e->Placeholder; });
    Repaint();
}

namespace {

std::size_t IndexOf(const TElementList& list, const TElement* e) {
    const auto it =
        std::find_if(list.begin(), list.end(), [e](const TElementPtr& p) { return p.get() == e; });
    return static_cast<std::size_t>(it - list.begin());
}

// The order that moving every selected object to index `target` gives, the objects met from the
// top of the list down. The objects at or above the target gather at the target in their order
// (each moved one pushes those before it up), then the ones below it are taken out from the top
// down, each pulling the object at the target down by one: the unselected objects below the
// target, the object then at the target, the selected ones from below in reverse, and the rest.
TElementList BroughtToFront(TElementList list, std::size_t target) {
    TElementList below;     // unselected, below the target
    TElementList fromBelow; // selected, below the target
    TElementList atOrAbove; // selected at or above the target, then the unselected there
    TElementList unselectedAbove;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TElementPtr& e = list[i];
        if (i < target) {
            (e->Selected ? fromBelow : below).push_back(std::move(e));
        } else {
            (e->Selected ? atOrAbove : unselectedAbove).push_back(std::move(e));
        }
    }
    std::move(unselectedAbove.begin(), unselectedAbove.end(), std::back_inserter(atOrAbove));
    TElementList out = std::move(below);
    out.reserve(list.size());
    if (!atOrAbove.empty()) {
        out.push_back(std::move(atOrAbove.front()));
    }
    std::move(fromBelow.rbegin(), fromBelow.rend(), std::back_inserter(out));
    if (!atOrAbove.empty()) {
        std::move(atOrAbove.begin() + 1, atOrAbove.end(), std::back_inserter(out));
    }
    return out;
}

// The order that moving every selected object at or above index `target` to the target gives, the
// objects met from the bottom up: they end at the target in reverse order, above them the
// unselected objects from there on; below the target nothing moves.
TElementList SentToBack(TElementList list, std::size_t target) {
    TElementList out;
    out.reserve(list.size());
    TElementList unselectedAbove;
    std::size_t i = 0;
    for (; i < std::min(target, list.size()); ++i) {
        out.push_back(std::move(list[i]));
    }
    const std::size_t first = out.size();
    for (; i < list.size(); ++i) {
        (list[i]->Selected ? out : unselectedAbove).push_back(std::move(list[i]));
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    std::move(unselectedAbove.begin(), unselectedAbove.end(), std::back_inserter(out));
    return out;
}

} // namespace

// Every selected object met, scanning from the top down, goes to the top of its layer, so the
// selection ends on top in the reverse of its former order. The new order is built in one pass.
void TEditor::BringToFront() {
    if (Objects.empty()) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    std::size_t target = Objects.size() - 1;
    if (FormSheetMode) {
        const std::size_t runEnd = FormSheetRunEnd();
        target = runEnd > 0 ? runEnd - 1 : 0;
    }
    Objects = BroughtToFront(std::move(Objects), target);
    Repaint();
}

void TEditor::SendToBack() {
    if (Objects.empty()) {
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    Objects = SentToBack(std::move(Objects), FormSheetMode ? 0 : FormSheetRunEnd());
    Repaint();
}

void TEditor::GroupSelection() {
    if (ChangeRefused()) {
        return;
    }
    TElementPtr made = NewGroup();
    if (!made || made->ChildList() == nullptr) {
        return;
    }
    TPageChange change(*this);
    TElement& group = AddObject(std::move(made));
    group.SetBackground(FormSheetMode);
    TElementList& children = *group.ChildList();
    for (auto it = Objects.begin(); it != Objects.end();) {
        if ((*it)->Selected && it->get() != &group) {
            children.push_back(std::move(*it));
            it = Objects.erase(it);
        } else {
            ++it;
        }
    }
    group.SetSelected(true);
    if (children.size() <= 1) {
        // Nothing to group: put a lone object back in the group's place, selected, and drop the
        // empty group. The page keeps just the snapshot taken above.
        const std::size_t at = IndexOf(Objects, &group);
        TElementPtr lone = children.empty() ? nullptr : std::move(children.front());
        Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(at));
        if (lone) {
            lone->SetSelected(true);
            Objects.push_back(std::move(lone));
        }
    }
    Repaint();
}

std::vector<TElement*> TEditor::SelectedNests(std::uint8_t kind) const {
    std::vector<TElement*> nests;
    for (const TElementPtr& e : Objects) {
        if (e->Selected && e->TypeCode == kind && e->ChildList() != nullptr) {
            nests.push_back(e.get());
        }
    }
    return nests;
}

void TEditor::ReleaseParts(TElement& nest) {
    TElementList& parts = *nest.ChildList();
    for (TElementPtr& part : parts) {
        part->SetSelected(true);
        Objects.push_back(std::move(part));
    }
    parts.clear();
    Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(IndexOf(Objects, &nest)));
}

void TEditor::UngroupSelection() {
    if (ChangeRefused()) {
        return;
    }
    const std::vector<TElement*> groups = SelectedNests(tcGroup);
    if (groups.empty()) {
        return;
    }
    TPageChange change(*this);
    // Children appended here are not examined again: a nested group stays a group.
    for (TElement* group : groups) {
        ReleaseParts(*group);
    }
    Repaint();
}

// Each component is one change with its own undo step.
void TEditor::DissolveComponents() {
    if (ChangeRefused()) {
        return;
    }
    for (TElement* component : SelectedNests(tcComponent)) {
        TPageChange change(*this);
        InvalidateObject(*component);
        TElementList& symbol = *component->ChildList();
        // Loose contacts belong to no component: they must not keep a link to its parent.
        for (TElement* contact : CollectContacts(symbol)) {
            if (auto* text = dynamic_cast<TElemText*>(contact)) {
                text->ParentComponent = nullptr;
            }
        }
        ReleaseParts(*component);
        Repaint();
    }
}

void TEditor::MoveFormSheetToFront() {
    if (std::is_partitioned(Objects.begin(), Objects.end(),
                            [](const TElementPtr& e) { return e->Background; })) {
        return;
    }
    TPageChange change(*this, TUndoStep::Untracked);
    if (!change) {
        return;
    }
    std::stable_partition(Objects.begin(), Objects.end(), [](const TElementPtr& e) { return e->Background; });
    Repaint();
}

void TEditor::SetFormSheetMode(bool on) {
    TPageChange change(*this, TUndoStep::Untracked);
    if (!change) {
        return;
    }
    change.SetMarksOnExit(TMarksOnExit::None);
    MoveFormSheetToFront();
    FormSheetMode = on;
    DeselectAll();
    Repaint();
}

void TEditor::RemoveFormSheet() {
    if (std::ranges::none_of(Objects, [](const TElementPtr& e) { return e->Background; })) {
        DeselectAll();
        return;
    }
    TPageChange change(*this);
    if (!change) {
        return;
    }
    change.SetMarksOnExit(TMarksOnExit::None);
    DeselectAll();
    for (const TElementPtr& e : Objects) {
        if (e->Background) {
            e->SetSelected(true);
        }
    }
    ShowSelectionFrame();
    DeleteSelection();
}

std::vector<TElement*> TEditor::ObjectsOfKinds(const TElementList& list, std::uint32_t kindMask,
                                               bool selectedOnly) {
    std::vector<TElement*> out;
    ForEachObject(list, Descent::Groups, [&](TElement& e) {
        const bool kindMatches = e.TypeCode <= 15 && (kindMask >> e.TypeCode & 1u) != 0;
        if (kindMatches && (!selectedOnly || e.Selected)) {
            out.push_back(&e);
        }
    });
    return out;
}

std::vector<TElement*> TEditor::PrimitivesOf(const TElementList& list, bool selectedOnly) {
    std::vector<TElement*> out;
    for (const TElementPtr& e : list) {
        if (!selectedOnly || e->Selected) {
            e->AppendPrimitives(out);
        }
    }
    return out;
}

} // namespace korvo
