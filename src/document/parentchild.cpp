/*
 * Rebuilds the runtime parent and child links of components from the numbers they store, where a
 * child's ParentId names a parent's UniqueId. ComponentsOf gathers the components of an object
 * list or of every page. Each of the three Link functions takes every component of the document as
 * its scope, picks the components just read, and hands both to LinkParentsAndChildren. That
 * function first gives a copied parent a fresh UniqueId when its number is taken, carrying its
 * just-read children along. It then links each just-read component up to its parent and down to
 * the scope's children that name it.
 */
#include "document/parentchild.h"

#include "objects/component.h"

#include <QHash>

#include <algorithm>

namespace korvo {

std::vector<TElemComponent*> ComponentsOf(const TElementList& objects) {
    std::vector<TElemComponent*> out;
    for (TElement* e : TEditor::ObjectsOfKinds(objects, 1u << tcComponent, false)) {
        // The dynamic_cast drops any element from the kind filter that is not a TElemComponent.
        if (auto* component = dynamic_cast<TElemComponent*>(e)) {
            out.push_back(component);
        }
    }
    return out;
}

std::vector<TElemComponent*> ComponentsOf(const std::vector<std::unique_ptr<TEditor>>& pages) {
    std::vector<TElemComponent*> out;
    for (const auto& page : pages) {
        const std::vector<TElemComponent*> some = ComponentsOf(page->Objects);
        out.insert(out.end(), some.begin(), some.end());
    }
    return out;
}

void LinkParentsAndChildren(const std::vector<TElemComponent*>& scope,
                            const std::vector<TElemComponent*>& justRead) {
    // With nothing just read there is nothing to link, so neither index is built.
    if (justRead.empty()) {
        return;
    }
    // The components of the scope by UniqueId, in scope order.
    const auto indexByUniqueId = [&scope] {
        QHash<std::int32_t, std::vector<TElemComponent*>> byId;
        for (TElemComponent* c : scope) {
            byId[c->UniqueId].push_back(c);
        }
        return byId;
    };
    QHash<std::int32_t, std::vector<TElemComponent*>> byId = indexByUniqueId();

    // 1. A just-read parent whose number is taken starts a family of its own.
    bool renumbered = false;
    for (TElemComponent* parent : justRead) {
        if (!parent->AcceptsChildren) {
            continue;
        }
        // byId is not updated inside this loop, so every check sees the numbers as they were
        // before step 1.
        const auto it = byId.constFind(parent->UniqueId);
        // Only a different component counts, so a parent found under its own number alone is not
        // shared.
        const bool shared = it != byId.constEnd() &&
                            std::any_of(it->begin(), it->end(), [parent](auto* c) { return c != parent; });
        if (!shared) {
            continue;
        }
        const std::int32_t old = parent->UniqueId;
        parent->UniqueId = NewUniqueId();
        // Only just-read children follow the parent. If parent 7 is copied while 7 exists, the
        // copy gets a new number and the copied children naming 7 now name it, while older
        // children naming 7 keep their number.
        for (TElemComponent* child : justRead) {
            if (child != parent && child->ParentId == old) {
                child->ParentId = parent->UniqueId;
            }
        }
        renumbered = true;
    }
    if (renumbered) {
        // Rebuilt so that step 2 finds renumbered parents under their new numbers.
        byId = indexByUniqueId();
    }

    // The components of the scope by the parent they name.
    QHash<std::int32_t, std::vector<TElemComponent*>> byParentId;
    // Built after step 1 so that children that followed a renumbered parent are filed under its
    // new number; a ParentId of 0 or less means no parent.
    for (TElemComponent* c : scope) {
        if (c->ParentId > 0) {
            byParentId[c->ParentId].push_back(c);
        }
    }

    // 2. One pass: each finds its parent, each parent its children.
    for (TElemComponent* c : justRead) {
        if (c->ParentId > 0) {
            const std::int32_t wanted = c->ParentId;
            TElemComponent* parent = nullptr;
            if (const auto it = byId.constFind(wanted); it != byId.constEnd()) {
                // The first candidate in scope order that is not the child itself wins, so a
                // component naming its own number never becomes its own parent.
                for (TElemComponent* candidate : *it) {
                    if (candidate != c) {
                        parent = candidate;
                        break;
                    }
                }
            }
            // parent is null when no candidate was found, and the line below restores the stored
            // number either way.
            c->SetParent(parent);
            // Without a parent the child keeps the number it stored.
            c->ParentId = wanted;
        }
        if (c->AcceptsChildren) {
            if (const auto it = byParentId.constFind(c->UniqueId); it != byParentId.constEnd()) {
                for (TElemComponent* child : *it) {
                    // Children come from the whole scope, those read earlier too, so a parent
                    // loaded after its children still collects them.
                    if (child != c) {
                        child->SetParent(c);
                    }
                }
            }
        }
    }
}

void LinkLoadedPages(const std::vector<std::unique_ptr<TEditor>>& pages, std::size_t firstNewPage) {
    if (firstNewPage == 0) {
        // Every page was just read: the scope and the components read are the same list.
        const std::vector<TElemComponent*> all = ComponentsOf(pages);
        LinkParentsAndChildren(all, all);
        return;
    }
    std::vector<TElemComponent*> justRead;
    // A firstNewPage at or past the page count leaves justRead empty, and the call below returns
    // at once.
    for (std::size_t i = firstNewPage; i < pages.size(); ++i) {
        const std::vector<TElemComponent*> some = ComponentsOf(pages[i]->Objects);
        justRead.insert(justRead.end(), some.begin(), some.end());
    }
    LinkParentsAndChildren(ComponentsOf(pages), justRead);
}

namespace {

// The components of an object: itself, or those inside a group, in list order.
void CollectComponents(TElement& object, std::vector<TElemComponent*>& out) {
    if (object.TypeCode == tcComponent) {
        // The static_cast relies on TypeCode tcComponent meaning the object is a TElemComponent.
        out.push_back(static_cast<TElemComponent*>(&object));
    } else if (TElementList* children = object.ChildList()) {
        for (const auto& child : *children) {
            CollectComponents(*child, out);
        }
    }
}

} // namespace

void LinkInsertedObjects(const std::vector<std::unique_ptr<TEditor>>& pages, const TEditor& page,
                         std::size_t first) {
    std::vector<TElemComponent*> justRead;
    // Objects before `first` are not collected, and a `first` past the end gives an empty list so
    // nothing is linked.
    for (std::size_t i = first; i < page.Objects.size(); ++i) {
        CollectComponents(*page.Objects[i], justRead);
    }
    LinkParentsAndChildren(ComponentsOf(pages), justRead);
}

} // namespace korvo
