/*
 * Implements the page commands on components: a component built from the selection, and the parent
 * and child links with their captions. The commands that change a page run inside a TPageChange
 * and return early when it converts to false; the other functions only read pages. ParentChoices
 * and ChildEntries take the whole page list, so a link can cross pages, and both caption their
 * entries through FamilyCaption. Menu captions come from three-entry arrays (German, English,
 * French) picked by the language index.
 */
#include "library/componentcommands.h"

#include "document/parentchild.h"
#include "editor/pagechange.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <algorithm>
#include <array>

namespace korvo {

namespace {

QString InLanguage(const std::array<const char*, 3>& texts) {
    // The index is clamped to 0..2, so -1 gives the first text and 5 gives the last.
    return QString::fromUtf8(texts[static_cast<std::size_t>(std::clamp(LanguageIndex(), 0, 2))]);
}

// A label of a new component: empty, in the preset's font, with its top-left corner at p.
void PrepareLabel(TElemText& label, const TFontDefault& preset, TPointF p) {
    // The height is written again after ApplyFormat, so the label keeps the preset height whatever
    // ApplyFormat left there.
    TTextFont font(preset);
    label.ApplyFormat(QString(), font, label.Alignment, preset.Height);
    label.Font.Height = preset.Height;
    label.SetPosition(p);
}

// Only objects held directly in page.Objects are checked; components inside groups are not
// returned.
std::vector<TElemComponent*> SelectedTopLevelComponents(const TEditor& page) {
    std::vector<TElemComponent*> out;
    for (const TElementPtr& e : page.Objects) {
        if (e->Selected && e->TypeCode == tcComponent) {
            out.push_back(static_cast<TElemComponent*>(e.get()));
        }
    }
    return out;
}

} // namespace

TElemComponent* MakeComponentFromSelection(TEditor& page) {
    // Any selected object counts here, not only components.
    const bool anySelected = std::any_of(page.Objects.begin(), page.Objects.end(),
                                         [](const TElementPtr& e) { return e->Selected; });
    if (!anySelected) {
        return nullptr;
    }
    // When the change converts to false the page refused and nothing has moved yet.
    TPageChange change(page);
    if (!change) {
        return nullptr;
    }
    auto made = std::make_unique<TElemComponent>();
    TElemComponent& component = *made;
    TElementList& symbol = component.Symbol->Children;
    // erase returns the next iterator, so the loop advances only past unselected objects. Selected
    // objects move into the symbol in list order, each invalidated before it leaves so its old
    // area is repainted.
    for (auto it = page.Objects.begin(); it != page.Objects.end();) {
        if ((*it)->Selected) {
            page.InvalidateObject(**it);
            symbol.push_back(std::move(*it));
            it = page.Objects.erase(it);
        } else {
            ++it;
        }
    }
    // Moving the unique_ptr keeps the object in place, so component still refers to the component
    // now owned by the page.
    page.AddObject(std::move(made));
    // The symbol bounds below are taken with BoundsByPoints held false.
    const ScopedValue byPoints(State().BoundsByPoints, false);
    const TRectF box = component.Symbol->GetBounds(nullptr);
    // Labels go above the symbol at smaller Y. Example: a symbol top-left of (100,200) puts the
    // value label at (100,140) and the designator at (100,105).
    PrepareLabel(*component.ValueText, State().ValueDefaults, {box.Left, box.Top - 60});
    PrepareLabel(*component.DesignatorText, State().DesignatorDefaults, {box.Left, box.Top - 95});
    component.SetBackground(page.FormSheetMode);
    component.SetSelected(true);
    page.InvalidateObject(component);
    return &component;
}

bool CanAssignParent(const TEditor& page) {
    const std::vector<TElement*> selected = TEditor::ObjectsOfKinds(page.Objects, 1u << tcComponent, true);
    // False with no selected component; a single selected component that accepts children blocks
    // the command.
    return !selected.empty() && std::none_of(selected.begin(), selected.end(), [](TElement* e) {
        return static_cast<TElemComponent*>(e)->AcceptsChildren;
    });
}

bool SelectionHasParent(const TEditor& page) {
    const std::vector<TElement*> selected = TEditor::ObjectsOfKinds(page.Objects, 1u << tcComponent, true);
    return std::any_of(selected.begin(), selected.end(),
                       [](TElement* e) { return static_cast<TElemComponent*>(e)->Parent != nullptr; });
}

QString FamilyCaption(TElemComponent& component) {
    // Shown texts are refreshed first, so the caption reflects the current designator and value.
    component.DesignatorText->RefreshShownText();
    component.ValueText->RefreshShownText();
    QString caption = component.DesignatorText->ShownText;
    // Example: designator R1 and value 10k give "R1 = 10k"; with ShowValue false or an empty value
    // the caption is just "R1".
    if (component.ShowValue && !component.ValueText->ShownText.isEmpty()) {
        caption += QStringLiteral(" = ") + component.ValueText->ShownText;
    }
    return caption;
}

std::vector<TParentPage> ParentChoices(const std::vector<std::unique_ptr<TEditor>>& pages,
                                       bool tabPageNumbers) {
    std::vector<TParentPage> choices;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages are numbered from one, so the first page reads "1: " followed by its name.
        TParentPage page;
        page.Caption = tabPageNumbers ? QString::number(i + 1) + QStringLiteral(": ") + pages[i]->PageName
                                      : pages[i]->PageName;
        for (TElemComponent* c : ComponentsOf(pages[i]->Objects)) {
            // Only components that accept children and have no parent of their own are offered.
            if (c->AcceptsChildren && c->Parent == nullptr) {
                page.Parents.push_back({c, static_cast<int>(i), FamilyCaption(*c)});
            }
        }
        // Pages without parents are skipped, so a position in choices need not be the page index;
        // each entry keeps the real index in PageIndex.
        if (page.Parents.empty()) {
            continue;
        }
        // Stable, so components whose designators compare equal keep their list order.
        std::stable_sort(page.Parents.begin(), page.Parents.end(),
                         [](const TFamilyEntry& a, const TFamilyEntry& b) {
                             return CompareDesignators(a.Caption, b.Caption) < 0;
                         });
        choices.push_back(std::move(page));
    }
    return choices;
}

void AssignParent(TEditor& page, TElemComponent* parent) {
    // Only top-level selected components take part; components inside groups are left unchanged.
    const std::vector<TElemComponent*> selected = SelectedTopLevelComponents(page);
    if (selected.empty()) {
        return;
    }
    TPageChange change(page);
    if (!change) {
        return;
    }
    change.SetMarksOnExit(TMarksOnExit::Frame);
    for (TElemComponent* c : selected) {
        // Invalidated both before and after the change, so the old and the new label areas are
        // repainted.
        page.InvalidateObject(*c);
        // An existing link is always cut first, so a null parent simply unlinks.
        if (c->Parent != nullptr) {
            c->SetParent(nullptr);
            c->ParentId = 0;
        }
        // A component chosen as its own parent ends up with no parent.
        if (parent == nullptr || parent == c) {
            continue;
        }
        c->SetParent(parent);
        c->Designator = QStringLiteral("<PARENT_ID>");
        SetLabelText(*c->DesignatorText, QStringLiteral("<PARENT_ID>"));
        SetLabelText(*c->ValueText, QStringLiteral("<PARENT_VALUE>"));
        c->AutoNumber = false;
        c->InPartsList = false;
        page.InvalidateObject(*c);
    }
}

std::vector<TFamilyEntry> ChildEntries(const std::vector<std::unique_ptr<TEditor>>& pages,
                                       const TEditor& current,
                                       const std::function<QString(int)>& tabCaption) {
    std::vector<TFamilyEntry> entries;
    const std::vector<TElement*> selected = TEditor::ObjectsOfKinds(current.Objects, 1u << tcComponent, true);
    if (selected.empty()) {
        return entries;
    }
    // Only the first selected component's children are listed, in the order Children() returns
    // them.
    for (TElemComponent* child : static_cast<TElemComponent*>(selected.front())->Children()) {
        TFamilyEntry entry{child, -1, FamilyCaption(*child)};
        // The search stops at the first page holding the child; a child found on no page keeps -1
        // and gets no tab suffix.
        for (std::size_t i = 0; i < pages.size() && entry.PageIndex < 0; ++i) {
            const std::vector<TElemComponent*> on = ComponentsOf(pages[i]->Objects);
            if (std::find(on.begin(), on.end(), child) != on.end()) {
                entry.PageIndex = static_cast<int>(i);
            }
        }
        if (entry.PageIndex >= 0 && pages[static_cast<std::size_t>(entry.PageIndex)].get() != &current) {
            // Example: a child "R2 = 1k" on a page other than current gets "  -> [" +
            // tabCaption(index) + "]" appended to its caption.
            entry.Caption += QStringLiteral("  -> [") + tabCaption(entry.PageIndex) + u']';
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString ChildCountCaption(std::size_t count) {
    // In English: 0 gives "No Childs", 1 gives "1 Child", and 3 gives "3 Childs".
    if (count == 0) {
        return InLanguage({"Keine Childs", "No Childs", "Pas d'enfants"});
    }
    if (count == 1) {
        return InLanguage({"1 Child", "1 Child", "1 Enfant"});
    }
    return QString::number(count) + InLanguage({" Childs", " Childs", " Enfants"});
}

QString NoParentsCaption() {
    return InLanguage(
        {"Keine Parent-Bauteile definiert", "No parent-components defined", "Aucun composant parent défini"});
}

QString DeleteParentCaption() {
    return InLanguage({"Parent löschen", "Delete parent", "Supprimer le parent"});
}

} // namespace korvo
