// Commands that change a page's object list: delete, z-order, grouping, layers; and the object
// queries that numbering, lists and exports read.
#include "editor/page.h"
#include "objects/text.h"

#include <algorithm>

namespace korvo {

std::size_t TEditor::FormSheetRunEnd() const {
    std::size_t i = 0;
    while (i < Objects.size() && Objects[i]->Background) {
        ++i;
    }
    return i;
}

void TEditor::MoveObject(std::size_t from, std::size_t to) {
    if (from == to) {
        return;
    }
    TElementPtr moving = std::move(Objects[from]);
    Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(from));
    Objects.insert(Objects.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
}

void TEditor::DeleteSelection() {
    if (LabelDrag || LeftDown) {
        return;
    }
    bool guidesDeleted = false;
    for (TGuideList* guides : {&VerticalGuides, &HorizontalGuides}) {
        guidesDeleted |= std::erase_if(*guides, [](const auto& g) { return g->Highlighted; }) > 0;
    }
    if (guidesDeleted) {
        Repaint();
    }
    if (!FrameShown && !DuplicatePlacement) {
        return;
    }
    if (Mode != pmFloatingPlacement) {
        PushUndo();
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
    HideNodeMarks();
    HideSelectionFrame();
    Repaint();
    NotifyStateChanged();
}

namespace {

// The selected objects in the order a z-order command meets them.
std::vector<TElement*> SelectedInOrder(const TElementList& list, bool fromTop) {
    std::vector<TElement*> out;
    for (const TElementPtr& e : list) {
        if (e->Selected) {
            out.push_back(e.get());
        }
    }
    if (fromTop) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

std::size_t IndexOf(const TElementList& list, const TElement* e) {
    const auto it =
        std::find_if(list.begin(), list.end(), [e](const TElementPtr& p) { return p.get() == e; });
    return static_cast<std::size_t>(it - list.begin());
}

} // namespace

// Every selected object met, scanning from the top down, goes to the top of its layer, so the
// selection ends on top in the reverse of its former order. The objects to move are taken before
// the first move, so a move never hides another selected object from the scan.
void TEditor::BringToFront() {
    if (LeftDown || Objects.empty()) {
        return;
    }
    PushUndo();
    HideNodeMarks();
    HideSelectionFrame();
    std::size_t target = Objects.size() - 1;
    if (FormSheetMode) {
        const std::size_t runEnd = FormSheetRunEnd();
        target = runEnd > 0 ? runEnd - 1 : 0;
    }
    for (TElement* e : SelectedInOrder(Objects, true)) {
        MoveObject(IndexOf(Objects, e), target);
        InvalidateObject(*e);
    }
    ShowSelectionFrame();
    ShowNodeMarks();
    NotifyStateChanged();
}

void TEditor::SendToBack() {
    if (LeftDown || Objects.empty()) {
        return;
    }
    PushUndo();
    HideNodeMarks();
    HideSelectionFrame();
    const std::size_t target = FormSheetMode ? 0 : FormSheetRunEnd();
    for (TElement* e : SelectedInOrder(Objects, false)) {
        const std::size_t from = IndexOf(Objects, e);
        MoveObject(from, std::min(target, from));
        InvalidateObject(*e);
    }
    ShowSelectionFrame();
    ShowNodeMarks();
    NotifyStateChanged();
}

void TEditor::GroupSelection() {
    if (LeftDown) {
        return;
    }
    TElementPtr made = NewGroup();
    if (!made || made->ChildList() == nullptr) {
        return;
    }
    PushUndo();
    HideNodeMarks();
    HideSelectionFrame();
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
    ShowSelectionFrame();
    ShowNodeMarks();
    Repaint();
    NotifyStateChanged();
}

void TEditor::UngroupSelection() {
    if (LeftDown) {
        return;
    }
    std::vector<TElement*> groups;
    for (const TElementPtr& e : Objects) {
        if (e->Selected && e->TypeCode == tcGroup && e->ChildList() != nullptr) {
            groups.push_back(e.get());
        }
    }
    if (groups.empty()) {
        return;
    }
    PushUndo();
    HideNodeMarks();
    HideSelectionFrame();
    // Children appended here are not examined again: a nested group stays a group.
    for (TElement* group : groups) {
        TElementList& children = *group->ChildList();
        for (TElementPtr& child : children) {
            child->SetSelected(true);
            Objects.push_back(std::move(child));
        }
        children.clear();
        Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(IndexOf(Objects, group)));
    }
    ShowSelectionFrame();
    ShowNodeMarks();
    Repaint();
    NotifyStateChanged();
}

void TEditor::DissolveComponents() {
    std::vector<TElement*> components;
    for (const TElementPtr& e : Objects) {
        if (e->Selected && e->TypeCode == tcComponent && e->ChildList() != nullptr) {
            components.push_back(e.get());
        }
    }
    for (TElement* component : components) {
        PushUndo();
        HideNodeMarks();
        HideSelectionFrame();
        InvalidateObject(*component);
        TElementList& symbol = *component->ChildList();
        // Loose contacts belong to no component: they must not keep a link to its parent.
        for (TElement* contact : CollectContacts(symbol)) {
            if (auto* text = dynamic_cast<TElemText*>(contact)) {
                text->ParentComponent = nullptr;
            }
        }
        for (TElementPtr& part : symbol) {
            part->SetSelected(true);
            Objects.push_back(std::move(part));
        }
        symbol.clear();
        Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(IndexOf(Objects, component)));
        ShowSelectionFrame();
        ShowNodeMarks();
        NotifyStateChanged();
        Repaint();
    }
}

void TEditor::MoveFormSheetToFront() {
    std::stable_partition(Objects.begin(), Objects.end(), [](const TElementPtr& e) { return e->Background; });
}

void TEditor::SetFormSheetMode(bool on) {
    MoveFormSheetToFront();
    FormSheetMode = on;
    DeselectAll();
    HideNodeMarks();
    HideSelectionFrame();
    Repaint();
    NotifyStateChanged();
}

void TEditor::RemoveFormSheet() {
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
    auto visit = [&](auto&& self, const TElementList& items) -> void {
        for (const TElementPtr& e : items) {
            const bool kindMatches = e->TypeCode <= 15 && (kindMask >> e->TypeCode & 1u) != 0;
            if (kindMatches && (!selectedOnly || e->Selected)) {
                out.push_back(e.get());
            }
            if (e->TypeCode == tcGroup) {
                if (const TElementList* children = e->ChildList()) {
                    self(self, *children);
                }
            }
        }
    };
    visit(visit, list);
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
