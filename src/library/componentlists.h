// What the search window and the three lists derive from the drawing: components found by parts of
// their designator and value, the contacts of the components on chosen pages, the text links, and
// the tree of parents and their children. Rows refer to components by their serial numbers, never
// by address, so that a row outliving a change finds its component again or knows it is gone.
//
// Shown designator and shown value are what a component's labels show (placeholders resolved);
// page names are the page names without surrounding blanks, after the page number and ": " while
// the document's tabs show page numbers.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace korvo {

class TDocument;
class TEditor;
class TElemComponent;

// The name of the page at the index as the lists show it.
[[nodiscard]] QString ListPageName(const TDocument& document, std::size_t pageIndex);

// Lines of cells as the lists copy them to the clipboard: cells separated by TAB, every line ended
// by CR LF.
[[nodiscard]] QString TabSeparatedLines(const std::vector<QStringList>& rows);

// --- Component search ------------------------------------------------------------------------------
struct TSearchRow {
    QString Designator;
    QString Value;
    QString PageName;
    std::uint64_t Component = 0; // serial of the component
    std::size_t Page = 0;        // index of its page when found
    // The five fields joined by "|" (the list's column delimiter): what the rows are sorted by.
    [[nodiscard]] QString Text() const;
};

// Every component of the pages (only the current one unless allPages), groups searched, that is in
// the parts list and whose shown designator holds `identifier` and shown value holds `value`
// (case-sensitive; an empty field matches everything); its designator is expanded anew first.
// Sorted by CompareDesignators over the whole row text.
[[nodiscard]] std::vector<TSearchRow> SearchComponents(TDocument& document, bool allPages,
                                                       const QString& identifier, const QString& value);
// " Found: " n " components" in the language of the texts.
[[nodiscard]] QString FoundComponentsText(std::size_t count);
// "The component does not exist."
[[nodiscard]] QString ComponentGoneText();

// A component found again by its serial: its page's index and the component (groups searched);
// Component null when it is no longer on any page.
struct TComponentPlace {
    std::size_t Page = 0;
    TElemComponent* Component = nullptr;
};
[[nodiscard]] TComponentPlace FindComponentBySerial(const TDocument& document, std::uint64_t serial);

// Gives the component the value text (font, alignment and height kept) as one undo step of its
// page. False (nothing changed) when the component is gone or its page refuses the change.
bool SetComponentValue(TDocument& document, std::uint64_t serial, const QString& value);

// --- Contact list ------------------------------------------------------------------------------------
// For the chosen pages in page order, every component (groups searched), every contact of its
// symbol: page name, shown designator, contact name, shown contact text.
[[nodiscard]] std::vector<QStringList> ContactListRows(TDocument& document, const std::vector<int>& pages);

// --- Link list ---------------------------------------------------------------------------------------
// For every page, every top-level text with a link name: page name, shown text, "->", the target's
// page name and shown text ("???" twice when no target has that name); and every top-level text
// with an external link: page name, shown text, "->", "Extern", the external link. The target is
// the first text marked as one (groups and components opened up) whose raw text is the link name.
[[nodiscard]] std::vector<QStringList> LinkListRows(const TDocument& document);

// --- Parent/child tree -------------------------------------------------------------------------------
struct TListNode {
    QString Text;
    std::vector<TListNode> Children;
};

// Page nodes (only the current page, or all) → parent nodes sorted by CompareDesignators → child
// nodes in the parent's order → with showContacts, contact nodes. Pages without parents are left
// out. A child on another page than its parent says so.
[[nodiscard]] std::vector<TListNode> ParentChildTree(TDocument& document, bool onlyCurrentPage,
                                                     bool showContacts);
// One line per contact node (page, parent, child, contact) or, for a child without contact nodes,
// one line (page, parent, child): cells separated by TAB, lines ended by CR LF.
[[nodiscard]] QString ParentChildClipboardText(const std::vector<TListNode>& tree);

// --- Window texts ------------------------------------------------------------------------------------
[[nodiscard]] QString ContactsCopiedText();
[[nodiscard]] QString LinksCopiedText();
[[nodiscard]] QString TreeCopiedText();

} // namespace korvo
