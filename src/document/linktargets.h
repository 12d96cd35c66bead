// The jump targets a text can link to: every text of the document marked as a target, grouped by
// page. The text dialog offers them in its target menu; choosing one names the target by its raw
// text (LinkTargetName of the item).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korvo {

class TDocument;
class TElement;

// The targets of one page.
struct TLinkTargetGroup {
    // The page's name, after its number and ": " when the tabs show page numbers.
    QString Caption;
    // One per target text: its raw text, followed by " | " and what it shows when the raw text holds
    // a placeholder; in designator order.
    QStringList Items;
    friend bool operator==(const TLinkTargetGroup&, const TLinkTargetGroup&) = default;
};

// The separator between a target's raw text and its shown text in an item.
inline constexpr QStringView kLinkTargetShownSeparator = u" | ";

// For each page in document order that has one, the texts (not contacts) marked as targets, groups
// searched too, the excluded one (the text being edited) left out.
[[nodiscard]] std::vector<TLinkTargetGroup> LinkTargets(const TDocument& document, const TElement* excluded,
                                                        bool tabPageNumbers);

// The target name an item stands for: the item up to the first " | ".
[[nodiscard]] QString LinkTargetName(const QString& item);

} // namespace korvo
