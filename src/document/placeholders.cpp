/*
 * Expands placeholders in texts and keeps what each text shows up to date. ResolveText is a pure
 * function of a raw string and a filled-in TPlaceholderContext. TPlaceholderResolver fills that
 * context from its document, the page holding the text and the text's parent component. The
 * resolver is reached through each page's OnResolveText hook, which AttachPage sets directly and
 * the CreatePage wrapper sets on pages made later. It caches page indexes and checks them again on
 * every lookup, while RefreshShownTexts walks every page to refresh each text.
 */
#include "document/placeholders.h"

#include "objects/component.h"
#include "objects/text.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTime>

namespace korvo {

namespace {

// Replaces every occurrence of the placeholder, ignoring case; the value is asked only when the
// placeholder occurs.
template <typename ValueF>
void ReplaceLazily(QString& text, QLatin1StringView placeholder, ValueF&& value) {
    // The contains check means the lambda runs only when needed, so the clock or the page count is
    // not read for texts that do not use them.
    if (text.contains(placeholder, Qt::CaseInsensitive)) {
        text.replace(placeholder, value(), Qt::CaseInsensitive);
    }
}

// For values already at hand no laziness is needed, and replace does nothing when the placeholder
// is absent.
void Replace(QString& text, QLatin1StringView placeholder, const QString& value) {
    text.replace(placeholder, value, Qt::CaseInsensitive);
}

QString FileNameOnly(const QString& path) {
    // lastIndexOf gives -1 without a slash, so mid(0) returns the whole path: "a.txt" stays
    // "a.txt" and "/x/a.txt" gives "a.txt". Only '/' counts as a separator.
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.mid(slash + 1);
}

} // namespace

QString ChildLetterCode(int d) {
    if (d < 0) {
        return {};
    }
    const QChar lower(u'a' + d % 26);
    if (d <= 25) {
        return QString(lower);
    }
    // The upper-case letter is code 64 + d/26: d = 27 gives 64 + 1 = 'A' and 'a' + 1 = 'b', so
    // "Ab".
    return QString(QChar(char16_t(64 + d / 26))) + lower;
}

QString FolderWithSeparator(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // In "/x/a.txt" the last slash is at 2, so left(3) gives "/x/" before it is converted to
    // native separators.
    return slash < 0 ? QString() : QDir::toNativeSeparators(path.left(slash + 1));
}

QString ResolveText(const QString& raw, const TPlaceholderContext& context) {
    QString text = raw;
    // Without any '<' no placeholder can occur, so the whole block is skipped.
    if (text.contains(u'<')) {
        ReplaceLazily(text, QLatin1StringView("<TIME>"), [&] {
            return context.TimeText ? context.TimeText()
                                    : QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
        });
        ReplaceLazily(text, QLatin1StringView("<DATE>"), [&] {
            return context.DateText ? context.DateText()
                                    : QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        });
        ReplaceLazily(text, QLatin1StringView("<FILENAME>"),
                      [&] { return FileNameOnly(context.DocumentFileName); });
        ReplaceLazily(text, QLatin1StringView("<FILEPATH>"),
                      [&] { return FolderWithSeparator(context.DocumentFileName); });
        Replace(text, QLatin1StringView("<VERSION>"), QStringLiteral("Korvo 7.0"));
        // Variables come after the built-in names, so a variable called TIME never replaces
        // <TIME>, and a value holding "<PAGENO>" is still expanded by the steps below.
        for (const TDocumentVariable& variable : context.Variables) {
            if (!variable.Name.isEmpty()) {
                text.replace(u'<' + variable.Name + u'>', variable.Value, Qt::CaseInsensitive);
            }
        }
        ReplaceLazily(text, QLatin1StringView("<PAGECOUNT>"),
                      [&] { return QString::number(context.PageCount); });
        ReplaceLazily(text, QLatin1StringView("<PAGENO>"),
                      [&] { return QString::number(context.PageIndex + 1); });
        Replace(text, QLatin1StringView("<PAGENAME>"), context.PageName);
    }
    // The page number goes in front of the whole expanded text, and only for designators of
    // components without a parent: page index 2 and text "R1" give "3R1".
    if (context.DesignatorPageNumbers && context.IsDesignator && !context.HasParent) {
        text.prepend(QString::number(context.PageIndex + 1));
    }
    // The '<' is checked again because the expansions above may have left none in the text.
    if (context.HasParent && text.contains(u'<')) {
        Replace(text, QLatin1StringView("<PARENT_ID>"), context.ParentDesignator);
        Replace(text, QLatin1StringView("<PARENT_VALUE>"), context.ParentValue);
        ReplaceLazily(text, QLatin1StringView("<CHILDNO>"), [&] {
            // A ChildIndex of -1, where the parent does not list the child, gives an empty
            // <CHILDNO>; otherwise the count starts at 1.
            return context.ChildIndex < 0 ? QString() : QString::number(context.ChildIndex + 1);
        });
        ReplaceLazily(text, QLatin1StringView("<CHILDCHAR>"),
                      [&] { return ChildLetterCode(context.ChildIndex); });
    }
    // truncate leaves shorter text unchanged.
    text.truncate(kMaxResolvedLength);
    return text;
}

// --- TPlaceholderResolver ----------------------------------------------------------------------------

TPlaceholderResolver::TPlaceholderResolver(TDocument& document) : document_(document) {}

void TPlaceholderResolver::AttachPage(TEditor& page) {
    // The resolver is captured by pointer and the page by reference, so both must still exist when
    // the page calls this. Elements that are not texts are ignored, and the page number passed in
    // is unused because the index comes from PageIndexOf.
    page.OnResolveText = [this, &page](TElement* element, int /*pageNumber*/) {
        if (auto* text = dynamic_cast<TElemText*>(element)) {
            Resolve(*text, &page);
        }
    };
}

void TPlaceholderResolver::AttachAllPages() {
    for (const std::unique_ptr<TEditor>& page : document_.Pages) {
        AttachPage(*page);
    }
}

void TPlaceholderResolver::AttachNewPages() {
    // The previous hook is captured by value so that the wrapper chains to it; without one, a page
    // is made here and appended to the document's pages.
    document_.CreatePage = [this, previous = document_.CreatePage](const QString& name) -> TEditor& {
        TEditor* page = nullptr;
        if (previous) {
            page = &previous(name);
        } else {
            auto created = std::make_unique<TEditor>();
            created->PageName = name;
            page = created.get();
            document_.Pages.push_back(std::move(created));
        }
        // The page is attached before it is returned, so its first texts already resolve.
        AttachPage(*page);
        return *page;
    };
}

void TPlaceholderResolver::Resolve(TElemText& text, const TEditor* asking) const {
    // Most texts hold no placeholder and are no numbered designator: they show what they hold.
    const bool numberedDesignator = text.IsDesignator && TDocument::DesignatorPageNumbers();
    // Raw mode and plain text both skip building a context.
    if (Mode == TExpansionMode::Raw || (!numberedDesignator && !text.Text.contains(u'<'))) {
        text.ShownText = text.Text;
        return;
    }
    // The page that holds the text: the asking page when it is one of the document's.
    int index = PageIndexOf(asking);
    // A page outside the document borrows the shown page's index only in OnInsertion mode and only
    // when a current page exists.
    if (index < 0 && Mode == TExpansionMode::OnInsertion && document_.CurrentPage() != nullptr) {
        index = document_.CurrentPageIndex;
    }
    // With no page found, the text shows its own content unexpanded.
    if (index < 0) {
        text.ShownText = text.Text;
        return;
    }
    const TEditor& page = *document_.Pages[static_cast<std::size_t>(index)];

    TPlaceholderContext context;
    context.Variables = document_.DocumentVariables;
    context.DocumentFileName = document_.DocumentFileName;
    // This uses PageCountForPlaceholders rather than the size of Pages, because while a document
    // is read the count may be the number of pages being read.
    context.PageCount = document_.PageCountForPlaceholders();
    context.PageIndex = index;
    context.PageName = PageNameOverride ? PageNameOverride() : page.PageName;
    context.IsDesignator = text.IsDesignator;
    context.DesignatorPageNumbers = TDocument::DesignatorPageNumbers();
    // Only a text whose ParentComponent is a TElemComponent gets the parent fields; otherwise
    // HasParent stays false and the child placeholders stay as written.
    if (const auto* parent = dynamic_cast<const TElemComponent*>(text.ParentComponent)) {
        context.HasParent = true;
        context.ParentDesignator = parent->DesignatorText->ShownText;
        context.ParentValue = parent->ValueText->ShownText;
        context.ChildIndex = parent->IndexOfChildOwning(&text);
    }
    context.TimeText = TimeText;
    context.DateText = DateText;
    text.ShownText = ResolveText(text.Text, context);
}

int TPlaceholderResolver::PageIndexOf(const TEditor* page) const {
    if (page == nullptr) {
        return -1;
    }
    const auto& pages = document_.Pages;
    // A cached index counts only if it is in range and still points at this very page.
    const auto valid = [&pages, page](int i) {
        return i >= 0 && std::size_t(i) < pages.size() && pages[std::size_t(i)].get() == page;
    };
    // While the cached index still matches, the lookup takes constant time, with no scan.
    if (const auto it = pageIndex_.constFind(page); it != pageIndex_.constEnd() && valid(*it)) {
        return *it;
    }
    // Pages were added, removed or moved, or the page is not one of the document's: learn the
    // order anew.
    pageIndex_.clear();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pageIndex_.insert(pages[i].get(), static_cast<int>(i));
    }
    const auto it = pageIndex_.constFind(page);
    return it == pageIndex_.constEnd() ? -1 : *it;
}

void RefreshShownTexts(TDocument& document) {
    for (const auto& page : document.Pages) {
        // One walk through groups and symbols; only texts holding placeholders do any work.
        ForEachObject(page->Objects, Descent::GroupsAndComponents, [](TElement& e) {
            // Contacts are handled as texts, and the dynamic_cast guards against a type code that
            // does not match the class.
            if (e.TypeCode == tcText || e.TypeCode == tcContact) {
                if (auto* text = dynamic_cast<TElemText*>(&e)) {
                    text->RefreshShownText();
                }
            } else if (e.TypeCode == tcComponent) {
                if (auto* component = dynamic_cast<TElemComponent*>(&e)) {
                    // A component's designator and value texts are refreshed through the
                    // component, whether it is shown or not.
                    component->DesignatorText->RefreshShownText();
                    component->ValueText->RefreshShownText();
                }
            }
        });
    }
}

} // namespace korvo
