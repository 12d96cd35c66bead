// Parent and child components across the pages of a document. A child stores its parent's
// UniqueId as ParentId; the runtime links (Parent, Children) are made again from these numbers
// after components were read: a document or page loaded, a page copied.
#pragma once

#include "editor/page.h"

#include <memory>
#include <vector>

namespace korvo {

class TElemComponent;

// Every component of the list, those inside groups too, in list order.
[[nodiscard]] std::vector<TElemComponent*> ComponentsOf(const TElementList& objects);
// Every component of the pages, page after page.
[[nodiscard]] std::vector<TElemComponent*> ComponentsOf(const std::vector<std::unique_ptr<TEditor>>& pages);

// Links the components just read to their families within the scope (every component that can be
// a parent or child, the just-read ones among them). A just-read parent whose UniqueId another
// component of the scope already carries takes a new one, and the just-read children that named
// the old one follow it: a copied family forms a new family, and a child copied alone stays with
// the parent of the component it was copied from. Then each just-read component finds its parent
// (the first other component of the scope with its ParentId as UniqueId; none leaves it without
// parent and keeps the number), and a just-read parent gathers every component of the scope that
// names it.
void LinkParentsAndChildren(const std::vector<TElemComponent*>& scope,
                            const std::vector<TElemComponent*>& justRead);

// Objects read into one page (pasted, dropped, restored by undo): the components among the page's
// objects from index `first` on are linked within the whole document.
void LinkInsertedObjects(const std::vector<std::unique_ptr<TEditor>>& pages, const TEditor& page,
                         std::size_t first = 0);

// After a load: links the components of the pages from firstNewPage on within the whole document.
void LinkLoadedPages(const std::vector<std::unique_ptr<TEditor>>& pages, std::size_t firstNewPage);

} // namespace korvo
