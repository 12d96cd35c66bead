/*
 * Builds the rows behind the component search, the contact list, the link list and the
 * parent/child tree by walking the document's pages, and turns rows into clipboard text. Search
 * rows carry a component serial: FindComponentBySerial maps it back to a page and a component, and
 * SetComponentValue uses that to change a value inside one page change. Label and contact texts
 * are re-expanded with RefreshShownText before their ShownText is read, so the lists show current
 * expansions. Page names all come from ListPageName, and the tree and its clipboard export share
 * TListNode.
 */
#include "library/componentlists.h"

#include "document/document.h"
#include "document/documentfile.h"
#include "editor/page.h"
#include "editor/pagechange.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/contact.h"
#include "objects/geometry.h"
#include "objects/text.h"

#include <QHash>

#include <algorithm>

namespace korvo {

namespace {

// Filters the page's objects by a kind mask holding only the component bit; the static_cast relies
// on that filter returning component objects alone.
std::vector<TElemComponent*> ComponentsOnPage(const TEditor& page) {
    std::vector<TElemComponent*> components;
    for (TElement* e : TEditor::ObjectsOfKinds(page.Objects, 1u << tcComponent, false)) {
        components.push_back(static_cast<TElemComponent*>(e));
    }
    return components;
}

// The contacts of the component's symbol in the order CollectContacts yields them; the cast relies
// on that function returning contacts only.
std::vector<TElemContact*> ContactsOf(const TElemComponent& component) {
    std::vector<TElemContact*> contacts;
    for (TElement* e : CollectContacts(component.Symbol->Children)) {
        contacts.push_back(static_cast<TElemContact*>(e));
    }
    return contacts;
}

// The middle cell that every link-list row puts between the linking text and its target.
const QString kArrow = QStringLiteral("->");

} // namespace

// Pages.at throws std::out_of_range for a bad index. Example: index 2 named "  Power " gives "3:
// Power" while TabPageNumbers is set, otherwise "Power".
QString ListPageName(const TDocument& document, std::size_t pageIndex) {
    const QString name = document.Pages.at(pageIndex)->PageName.trimmed();
    return document.TabPageNumbers ? QString::number(pageIndex + 1) + QStringLiteral(": ") + name : name;
}

// Example: rows {"a","b"} and {"c"} give "a\tb\r\nc\r\nInstead". An empty row still adds a lone CR
// LF, and an empty list gives an empty string.
QString TabSeparatedLines(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        text += row.join(u'\t');
        text += QStringLiteral("\r\n");
    }
    return text;
}

// --- Component search --------------------------------------------------------------------------------

QString TSearchRow::Text() const {
    // The serial and page index are written as decimal numbers, and the designator comes first, so
    // it decides the order before the other fields do.
    return QStringList{Designator, Value, PageName, QString::number(Component), QString::number(Page)}.join(
        u'|');
}

std::vector<TSearchRow> SearchComponents(TDocument& document, bool allPages, const QString& identifier,
                                         const QString& value) {
    std::vector<TSearchRow> rows;
    // A negative CurrentPageIndex is clamped to 0, so without a current page the first page is the
    // one searched.
    const std::size_t current = static_cast<std::size_t>(std::max(0, document.CurrentPageIndex));
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        if (!allPages && p != current) {
            continue;
        }
        for (TElemComponent* c : ComponentsOnPage(*document.Pages[p])) {
            // The designator label is re-expanded for every component, including those skipped
            // below, before its shown text is read.
            c->DesignatorText->RefreshShownText();
            if (!c->InPartsList) {
                continue;
            }
            const QString& designator = c->DesignatorText->ShownText;
            const QString& shownValue = c->ValueText->ShownText;
            // QString::contains is case-sensitive here, and an empty filter matches everything.
            // Example: identifier "R1" matches "R1" and "R10" but not "r1".
            if ((identifier.isEmpty() || designator.contains(identifier)) &&
                (value.isEmpty() || shownValue.contains(value))) {
                rows.push_back({designator, shownValue, ListPageName(document, p), c->Serial(), p});
            }
        }
    }
    // The rows are sorted through an index permutation with keys built once each, so Text() is not
    // rebuilt on every comparison. stable_sort keeps rows with equal keys in page order.
    std::vector<QString> keys;
    keys.reserve(rows.size());
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keys.push_back(rows[i].Text());
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        return CompareDesignators(keys[a], keys[b]) < 0;
    });
    std::vector<TSearchRow> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t i : order) {
        // Each index occurs exactly once in order, so every row is moved out only once.
        sorted.push_back(std::move(rows[i]));
    }
    return sorted;
}

// Example: a count of 3 in English gives " Found: 3 components".
QString FoundComponentsText(std::size_t count) {
    return DocText(u8" Gefunden: ", u8" Found: ", u8" Trouvé : ") + QString::number(count) +
           DocText(u8" Bauteile", u8" components", u8" composants");
}

QString ComponentGoneText() {
    return DocText(u8"Das Bauteil existiert nicht.", u8"The component does not exist.",
                   u8"Le composant n'existe pas.");
}

// Serial 0 names no component. Pages are walked in order, and the first component with a matching
// serial is returned.
TComponentPlace FindComponentBySerial(const TDocument& document, std::uint64_t serial) {
    if (serial == 0) {
        return {};
    }
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        for (TElemComponent* c : ComponentsOnPage(*document.Pages[p])) {
            if (c->Serial() == serial) {
                return {p, c};
            }
        }
    }
    return {};
}

bool SetComponentValue(TDocument& document, std::uint64_t serial, const QString& value) {
    const TComponentPlace place = FindComponentBySerial(document, serial);
    if (place.Component == nullptr) {
        return false;
    }
    // An unchanged text answers true without opening a page change, so no undo step is recorded.
    if (place.Component->ValueText->Text == value) {
        return true;
    }
    TEditor& page = *document.Pages[place.Page];
    TPageChange change(page);
    // A page change that tests false means the page refused the edit, and nothing is touched.
    if (!change) {
        return false;
    }
    // SetLabelText keeps the label's font height. The whole component is invalidated because the
    // value label belongs to it.
    SetLabelText(*place.Component->ValueText, value);
    page.InvalidateObject(*place.Component);
    return true;
}

// --- Contact list ------------------------------------------------------------------------------------

std::vector<QStringList> ContactListRows(TDocument& document, const std::vector<int>& pages) {
    // Sorting and removing duplicates lists each chosen page once and in page order, whatever
    // order and repeats the caller passed. Indices outside the document are skipped below.
    std::vector<int> chosen = pages;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::vector<QStringList> rows;
    for (const int p : chosen) {
        if (p < 0 || std::size_t(p) >= document.Pages.size()) {
            continue;
        }
        const QString pageName = ListPageName(document, std::size_t(p));
        for (TElemComponent* c : ComponentsOnPage(*document.Pages[std::size_t(p)])) {
            const std::vector<TElemContact*> contacts = ContactsOf(*c);
            // Only components that add rows get their designator re-expanded.
            if (!contacts.empty()) {
                c->DesignatorText->RefreshShownText();
            }
            for (TElemContact* contact : contacts) {
                contact->RefreshShownText();
                rows.push_back(
                    {pageName, c->DesignatorText->ShownText, contact->ContactName, contact->ShownText});
            }
        }
    }
    return rows;
}

// --- Link list ---------------------------------------------------------------------------------------

std::vector<QStringList> LinkListRows(const TDocument& document) {
    // The first target of every name, found once.
    struct Target {
        // The page index is kept so the target's page name can be shown; Text points into that
        // page's objects.
        std::size_t Page = 0;
        const TElemText* Text = nullptr;
    };
    QHash<QString, Target> targets;
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        // Contacts count as link targets too. The cast to TElemText relies on a contact being a
        // text. For duplicate raw texts, the first one in page order wins and later ones are
        // ignored.
        for (TElement* e : TEditor::PrimitivesOf(document.Pages[p]->Objects, false)) {
            if (e->TypeCode != tcText && e->TypeCode != tcContact) {
                continue;
            }
            const auto* text = static_cast<const TElemText*>(e);
            if (text->IsLinkTarget && !targets.contains(text->Text)) {
                targets.insert(text->Text, {p, text});
            }
        }
    }
    const QString unknown = QStringLiteral("???");
    std::vector<QStringList> rows;
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        const QString pageName = ListPageName(document, p);
        // This pass reads only top-level objects, so a linking text inside a group or component
        // gives no row.
        for (const TElementPtr& e : document.Pages[p]->Objects) {
            if (e->TypeCode != tcText) {
                continue;
            }
            const auto& text = static_cast<const TElemText&>(*e);
            // One text can give two rows: one for its link name and one for its external link.
            if (!text.LinkTarget.isEmpty()) {
                const auto it = targets.constFind(text.LinkTarget);
                if (it == targets.constEnd()) {
                    rows.push_back({pageName, text.ShownText, kArrow, unknown, unknown});
                } else {
                    rows.push_back({pageName, text.ShownText, kArrow, ListPageName(document, it->Page),
                                    it->Text->ShownText});
                }
            }
            if (!text.ExternalLink.isEmpty()) {
                rows.push_back(
                    {pageName, text.ShownText, kArrow, QStringLiteral("Extern"), text.ExternalLink});
            }
        }
    }
    return rows;
}

// --- Parent/child tree -------------------------------------------------------------------------------

std::vector<TListNode> ParentChildTree(TDocument& document, bool onlyCurrentPage, bool showContacts) {
    // The page of every component, to tell children that lie elsewhere.
    QHash<const TElemComponent*, std::size_t> pageOf;
    // Each page's components are collected once. pageOf records every component's page, which is
    // how a child placed elsewhere is recognised.
    std::vector<std::vector<TElemComponent*>> components(document.Pages.size());
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        components[p] = ComponentsOnPage(*document.Pages[p]);
        for (const TElemComponent* c : components[p]) {
            pageOf.insert(c, p);
        }
    }
    // As in the search, a negative current page index falls back to the first page.
    const std::size_t current = static_cast<std::size_t>(std::max(0, document.CurrentPageIndex));
    std::vector<TListNode> tree;
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        if ((onlyCurrentPage && p != current) || components[p].empty()) {
            continue;
        }
        TListNode pageNode{ListPageName(document, p), {}};
        for (TElemComponent* parent : components[p]) {
            // Parents are the components whose Children() is not empty; others add no node.
            const std::vector<TElemComponent*> children = parent->Children();
            if (children.empty()) {
                continue;
            }
            // A parent with a hidden designator gets an empty node text.
            TListNode parentNode{parent->ShowDesignator ? parent->DesignatorText->ShownText : QString(), {}};
            for (TElemComponent* child : children) {
                // Both labels are re-expanded so that placeholders show the parent's current
                // designator and value.
                child->DesignatorText->RefreshShownText();
                child->ValueText->RefreshShownText();
                QString text;
                if (child->ShowDesignator) {
                    text += child->DesignatorText->ShownText;
                }
                // Example: designator "R1" and value "10k" both shown give "R1 / 10k"; with
                // neither shown the text is empty.
                if (child->ShowDesignator && child->ShowValue) {
                    text += QStringLiteral(" / ");
                }
                if (child->ShowValue) {
                    text += child->ValueText->ShownText;
                }
                // A child found on no page gets no page note. One on another page gets, for
                // example, ` auf Seite "2: Power"`.
                const auto at = pageOf.constFind(child);
                if (at != pageOf.constEnd() && *at != p) {
                    text += QStringLiteral(" auf Seite \"") + ListPageName(document, *at) + u'"';
                }
                TListNode childNode{text, {}};
                if (showContacts) {
                    for (TElemContact* contact : ContactsOf(*child)) {
                        contact->RefreshShownText();
                        childNode.Children.push_back({contact->ShownText, {}});
                    }
                }
                parentNode.Children.push_back(std::move(childNode));
            }
            pageNode.Children.push_back(std::move(parentNode));
        }
        // A page whose components have no children adds no node.
        if (pageNode.Children.empty()) {
            continue;
        }
        // Only the parent nodes are sorted; the children keep the order their parent gives.
        std::stable_sort(
            pageNode.Children.begin(), pageNode.Children.end(),
            [](const TListNode& a, const TListNode& b) { return CompareDesignators(a.Text, b.Text) < 0; });
        tree.push_back(std::move(pageNode));
    }
    return tree;
}

// Each line has four cells when the child has contact nodes and three when it has none. A parent
// without child nodes adds no line.
QString ParentChildClipboardText(const std::vector<TListNode>& tree) {
    std::vector<QStringList> rows;
    for (const TListNode& page : tree) {
        for (const TListNode& parent : page.Children) {
            for (const TListNode& child : parent.Children) {
                if (child.Children.empty()) {
                    rows.push_back({page.Text, parent.Text, child.Text});
                    continue;
                }
                for (const TListNode& contact : child.Children) {
                    rows.push_back({page.Text, parent.Text, child.Text, contact.Text});
                }
            }
        }
    }
    return TabSeparatedLines(rows);
}

// --- Window texts ------------------------------------------------------------------------------------

QString ContactsCopiedText() {
    return DocText(u8"Die Kontaktdaten sind jetzt in der Zwischenablage.",
                   u8"The contact data is now in the clipboard",
                   u8"Les données des contacts sont maintenant dans le presse-papiers.");
}

QString LinksCopiedText() {
    return DocText(u8"Die Linkliste ist jetzt in der Zwischenablage.",
                   u8"The link list is now in the clipboard",
                   u8"La liste des liens est maintenant dans le presse-papiers.");
}

QString TreeCopiedText() {
    return DocText(u8"Die Daten sind jetzt in der Zwischenablage.", u8"The data is now in the clipboard",
                   u8"Les données sont maintenant dans le presse-papiers.");
}

} // namespace korvo
