// Text placeholders: the words in angle brackets that texts show expanded, such as "<PAGENO>" or a
// document variable, and the page number that designators may show in front.
//
// ResolveText is the pure expansion over a context the caller fills in. TPlaceholderResolver wires
// a whole document: every page's OnResolveText asks it, and it fills the context from the document,
// the page that holds the text and the text's parent component.
#pragma once

#include "document/document.h"

#include <QHash>
#include <QString>

#include <functional>
#include <span>

namespace korvo {

class TElemText;

// What the expansion of one text draws on.
struct TPlaceholderContext {
    // Rows of the variable table in table order; rows with an empty name are skipped.
    std::span<const TDocumentVariable> Variables;
    // Full path of the document's file; empty for an untitled document.
    QString DocumentFileName;
    // Number of pages (while a document is read: the number of pages being read).
    int PageCount = 1;
    // Index of the page that holds the text, from 0.
    int PageIndex = 0;
    // Name of that page (in the component editor: the name of the component being edited).
    QString PageName;
    // The text is a component's designator, and designators show their page number in front.
    bool IsDesignator = false;
    bool DesignatorPageNumbers = false;
    // The text belongs to a child component (its designator, value or a contact): the parent's
    // designator and value as shown, and the child's position among the parent's children from 0
    // (−1 when the parent does not list it).
    bool HasParent = false;
    QString ParentDesignator;
    QString ParentValue;
    int ChildIndex = -1;
    // The current time and date as the texts show them; unset: now, in the platform's long time
    // and short date formats.
    std::function<QString()> TimeText;
    std::function<QString()> DateText;
};

// Longest text a placeholder expansion gives.
inline constexpr int kMaxResolvedLength = 255;

// The text with every placeholder expanded, each for all occurrences and ignoring case, in this
// order: <TIME>, <DATE>, <FILENAME>, <FILEPATH>, <VERSION>, every variable, <PAGECOUNT>, <PAGENO>,
// <PAGENAME>; then the page number in front of an unlinked designator; then, for a child's texts,
// <PARENT_ID>, <PARENT_VALUE>, <CHILDNO> and <CHILDCHAR>. Cut to kMaxResolvedLength characters.
[[nodiscard]] QString ResolveText(const QString& raw, const TPlaceholderContext& context);

// The letter code of a child position d from 0: "a" to "z" up to 25, then the upper-case letter of
// d div 26 followed by the lower-case letter of d mod 26 ("Aa" for 26, "Az" for 51, "Ba" for 52).
// Empty for a negative position.
[[nodiscard]] QString ChildLetterCode(int d);

// The folder of a file path with a trailing separator in the platform's form ("/" here); empty for
// an empty path or a bare file name.
[[nodiscard]] QString FolderWithSeparator(const QString& path);

// When the page's texts are expanded.
enum class TExpansionMode {
    // Only texts on a page of the document.
    Normal,
    // Texts not on a page of the document yet (being placed from the library or the component
    // editor) use the shown page.
    OnInsertion,
    // No expansion: texts show their own text (while objects are read for placing).
    Raw,
};

// Expands the texts of every page of a document. It must outlive the pages it is attached to, or
// they must be detached (their OnResolveText cleared) before it goes.
class TPlaceholderResolver {
public:
    explicit TPlaceholderResolver(TDocument& document);
    TPlaceholderResolver(const TPlaceholderResolver&) = delete;
    TPlaceholderResolver& operator=(const TPlaceholderResolver&) = delete;

    TExpansionMode Mode = TExpansionMode::Normal;
    // What <PAGENAME> shows instead of the page's name (the component editor's component name);
    // unset: the page's name.
    std::function<QString()> PageNameOverride;
    // Passed to the expansion (tests set them for fixed results).
    std::function<QString()> TimeText;
    std::function<QString()> DateText;

    // Lets the page's texts ask this resolver.
    void AttachPage(TEditor& page);
    // AttachPage for every page of the document.
    void AttachAllPages();
    // Wraps the document's CreatePage hook (or its default) so that every page created from now on,
    // the pages of a load among them, is attached as soon as it exists.
    void AttachNewPages();
    // Sets the text's ShownText as the page asking would see it (the page may be one that is not,
    // or not yet, in the document).
    void Resolve(TElemText& text, const TEditor* asking) const;

private:
    // The index of a page of the document, -1 for another page; constant time while the pages
    // stay as they were.
    [[nodiscard]] int PageIndexOf(const TEditor* page) const;

    TDocument& document_;
    mutable QHash<const TEditor*, int> pageIndex_;
};

// Expands every text of every page again, those of components (shown or not) and inside groups too:
// what the texts show follows the document as it is now (page numbers and counts after pages were
// added, moved or removed, variables changed). Runs before a document is written or exported.
void RefreshShownTexts(TDocument& document);

} // namespace korvo
