// Links between pages and out of the document. A text can be a jump target (IsLinkTarget: its Text
// is the target's name), jump to a target (LinkTarget, the link name) or open an external link
// (ExternalLink, or a shown text that is itself a web address). The main window resolves them over
// its page list with these functions and then selects, shows or opens what they found.
//
// External links are opened by the desktop, never through a shell: ClassifyExternalLink lets only
// web and mail addresses and ordinary documents through.
#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace korvo {

class TEditor;
class TElement;
class TElemText;

// How a name is looked up among the texts of the pages.
enum class TLinkLookup {
    // Texts whose link name (LinkTarget) equals the name: the sources that jump to a target.
    ByLinkName,
    // Jump targets (IsLinkTarget) whose raw text equals the name.
    AmongTargets,
};

// What following a link asks for: an external link to open, or a name to look up.
struct TLinkRequest {
    enum Kind { None, External, Internal };
    Kind Type = None;
    QString Link;                                   // the external link or the name to look up
    TLinkLookup Lookup = TLinkLookup::AmongTargets; // for Internal
    [[nodiscard]] bool Empty() const { return Type == None; }
};

// Whether a shown text is itself an external reference: it starts with "www." or "http" in any
// case (the texts that are drawn underlined).
[[nodiscard]] bool IsExternalReference(const QString& shownText);

// The texts of a list in list order, the members of groups (nested ones too) in place of their
// group; contacts count as texts.
[[nodiscard]] std::vector<TElemText*> TextsInListOrder(const TEditor& page);

// The link of the selected objects of a page (follow link, F8): the first selected text in list
// order that yields one: its external link if set; else its shown text when that is an external
// reference; else its link name, looked up among the targets. None when no selected text links.
[[nodiscard]] TLinkRequest SelectedObjectLink(const TEditor& page);

// The link of a text the user double-clicked, by the kind of text the page reports: 1 a jump target
// (its raw text is looked up by link name), 2 a text with a link name (the name is looked up among
// the targets), 3 an external link (its external link, or its shown text when it has none).
[[nodiscard]] TLinkRequest ClickedTextLink(const TElemText& text, int kind);

// Where a name was found: the page's index and the text; PageIndex -1 and no text when not found.
struct TLinkTargetFound {
    int PageIndex = -1;
    TElemText* Text = nullptr;
    [[nodiscard]] bool Found() const { return Text != nullptr; }
};

// Searches the pages from the first, each page's texts in list order including group members, for
// the first text that matches the name as the lookup says (exact comparison), skipping the text
// that was clicked (skip may be null).
[[nodiscard]] TLinkTargetFound FindLinkTarget(const std::vector<std::unique_ptr<TEditor>>& pages,
                                              const QString& name, TLinkLookup lookup, const TElement* skip);

// The information text when a lookup found nothing: "Not linked    " (four blanks) for a lookup by
// link name, else "Link not found: " + the name; in the user-interface language.
[[nodiscard]] QString LinkNotFoundMessage(TLinkLookup lookup, const QString& name);
// The question before an external link is opened: caption and text (the link and a line break).
[[nodiscard]] QString ExternalLinkQuestionCaption();
[[nodiscard]] QString ExternalLinkQuestionText(const QString& link);
// The information text when an external link cannot be opened: the link in double quotes after two
// carriage returns, and the reason on a line of its own when there is one.
[[nodiscard]] QString ExternalLinkFailedMessage(const QString& link, const QString& reason);

// Why an external link is refused.
enum class TLinkRefusal {
    None,
    Empty,
    CommandCharacters, // control characters or characters of a command line
    Scheme,            // a scheme other than http, https, mailto and file
    BadAddress,        // a web or mail address that does not parse or names no host or recipient
    NoFolder,          // a relative file and no document folder to resolve it against
    Missing,           // the file does not exist
    NotRegularFile,    // a folder, device or other special file
    Executable,        // a program, script or launcher
};

// The verdict on an external link.
struct TExternalLink {
    bool Allowed = false;
    // What to hand to the desktop (QDesktopServices::openUrl): the web or mail address, or the
    // file's URL.
    QUrl Url;
    // The absolute path of an allowed file; empty for addresses.
    QString Path;
    TLinkRefusal Refusal = TLinkRefusal::None;
    // The refusal in the user-interface language; empty when allowed.
    QString Reason;
};

// Decides whether an external link may be opened. Allowed: http and https addresses with a host
// (a text starting with "www." counts as http), mailto addresses, and existing regular files that
// are not executable, given as a path or a file URL; relative paths are resolved against the
// document's folder and symbolic links are followed to what they name. Everything else is refused
// with a reason. Nothing is run.
[[nodiscard]] TExternalLink ClassifyExternalLink(const QString& link, const QString& documentFolder);
// The text of a refusal in the user-interface language.
[[nodiscard]] QString LinkRefusalText(TLinkRefusal refusal);

} // namespace korvo
