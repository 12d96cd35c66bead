/*
 * Builds the text dialog's target menu from each page's marked texts, and turns a chosen item back
 * into its target name. A page without targets gets no group, so a group's position need not match
 * its page index.
 */
#include "document/linktargets.h"

#include "document/document.h"
#include "objects/geometry.h"
#include "objects/text.h"

#include <algorithm>

namespace korvo {

std::vector<TLinkTargetGroup> LinkTargets(const TDocument& document, const TElement* excluded,
                                          bool tabPageNumbers) {
    std::vector<TLinkTargetGroup> groups;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        const TEditor& page = *document.Pages[i];
        TLinkTargetGroup group;
        for (const TElement* e : TEditor::ObjectsOfKinds(page.Objects, 1u << tcText, false)) {
            const auto* text = dynamic_cast<const TElemText*>(e);
            if (text == nullptr || e == excluded || !text->IsLinkTarget) {
                continue;
            }
            QString item = text->Text;
            // A shown text is appended only when the raw text holds both '<' and '>'.
            if (text->Text.contains(u'<') && text->Text.contains(u'>')) {
                item += kLinkTargetShownSeparator;
                item += text->ShownText;
            }
            group.Items.append(item);
        }
        if (group.Items.isEmpty()) {
            continue;
        }
        // Stable sorting keeps items that compare equal in their list order.
        std::stable_sort(group.Items.begin(), group.Items.end(),
                         [](const QString& a, const QString& b) { return CompareDesignators(a, b) < 0; });
        // The number is one-based: the third page's caption starts with "3: ".
        group.Caption =
            tabPageNumbers ? QString::number(i + 1) + QStringLiteral(": ") + page.PageName : page.PageName;
        groups.push_back(std::move(group));
    }
    return groups;
}

QString LinkTargetName(const QString& item) {
    const qsizetype at = item.indexOf(kLinkTargetShownSeparator);
    return at < 0 ? item : item.left(at);
}

} // namespace korvo
