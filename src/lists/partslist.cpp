/*
 * Builds the parts list from the components of chosen pages. GatherPartsListComponents reads each
 * component's prefix and its shown designator and value. BuildPartsList writes a title and,
 * optionally, a file-data block, then groups the listed components by prefix and orders the groups
 * by prefix or by size. Each group becomes plain or collected entries sorted by designator, and
 * each entry becomes one or more typed lines that carry their export cells. The title, the column
 * names and the date and time are filled in here too.
 */
#include "lists/partslist.h"

#include "document/documentfile.h"
#include "document/parentchild.h"
#include "editor/page.h"
#include "objects/component.h"
#include "objects/geometry.h"
#include "objects/text.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace korvo {

namespace {

// The components of one prefix, in gathered order.
struct PrefixGroup {
    // The exact prefix text that the group is keyed by; it may be empty.
    QString Prefix;
    // Points into the vector passed to GroupByPrefix, so that vector must outlive the group and
    // stay unchanged, as it does within BuildPartsList.
    std::vector<const TPartsListComponent*> Members;
};

// Groups the listed components by prefix (exact, case-sensitive) in order of first appearance.
std::vector<PrefixGroup> GroupByPrefix(const std::vector<TPartsListComponent>& components) {
    std::vector<PrefixGroup> groups;
    // Maps a prefix to its position in groups, so later components with that prefix join the
    // existing group; prefixes R, C, R give groups R (2 members) and C (1).
    QHash<QString, std::size_t> indexOf;
    for (const TPartsListComponent& c : components) {
        // A prefix whose components are all left out gets no group, and so no GroupStart line.
        if (!c.InPartsList) {
            continue;
        }
        const auto found = indexOf.constFind(c.Prefix);
        std::size_t index = 0;
        if (found == indexOf.constEnd()) {
            index = groups.size();
            indexOf.insert(c.Prefix, index);
            groups.push_back({c.Prefix, {}});
        } else {
            index = *found;
        }
        // Stores the address of the element in components, not a copy.
        groups[index].Members.push_back(&c);
    }
    return groups;
}

// The order the groups are written in.
std::vector<const PrefixGroup*> OrderGroups(const std::vector<PrefixGroup>& groups, bool byQuantity) {
    std::vector<const PrefixGroup*> ordered;
    for (const PrefixGroup& g : groups) {
        // A group without prefix has no name to stand under in a list by quantity.
        if (!byQuantity || !g.Prefix.isEmpty()) {
            ordered.push_back(&g);
        }
    }
    if (byQuantity) {
        // The largest first; equal counts keep the order of first appearance.
        std::stable_sort(ordered.begin(), ordered.end(), [](const PrefixGroup* a, const PrefixGroup* b) {
            // Descending count; R with 5, C with 2 and L with 5 give R, L, C.
            return a->Members.size() > b->Members.size();
        });
    } else {
        std::stable_sort(ordered.begin(), ordered.end(), [](const PrefixGroup* a, const PrefixGroup* b) {
            // stable_sort keeps first appearance for prefixes that CompareDesignators reports as
            // equal.
            return CompareDesignators(a->Prefix, b->Prefix) < 0;
        });
    }
    return ordered;
}

// Turns CompareDesignators into the less-than predicate that the standard sorts need.
bool DesignatorLess(const QString& a, const QString& b) {
    return CompareDesignators(a, b) < 0;
}

// One entry of a group before it becomes lines: the designator run (or designator) it is sorted by.
struct GroupEntry {
    QString Designators;
    TPartsListCells Cells;
};

// Builds the text after the designators. Collected cells {run, "3", "10k"} give "\t= 3 x 10k";
// plain cells {"R1", "10k", "metal"} give "\t= 10k (metal)", and an empty comment drops the
// parentheses. PartsListTableFromLines reads back exactly these shapes.
QString EntryTail(const TPartsListCells& cells, bool collected) {
    if (collected) {
        return QStringLiteral("\t= ") + cells[1] + QStringLiteral(" x ") + cells[2];
    }
    QString tail = QStringLiteral("\t= ") + cells[1];
    if (!cells[2].isEmpty()) {
        tail += QStringLiteral(" (") + cells[2] + u')';
    }
    return tail;
}

// One entry per member, keyed by its own designator; the cells are the designator, the value and
// the parts-list text.
std::vector<GroupEntry> PlainEntries(const PrefixGroup& group) {
    std::vector<GroupEntry> entries;
    entries.reserve(group.Members.size());
    for (const TPartsListComponent* c : group.Members) {
        entries.push_back({c->Designator, {c->Designator, c->Value, c->PartsListText}});
    }
    return entries;
}

// Members with exactly equal values merge. R1 10k, R3 1k, R2 10k give "R1,R2" with count 2 and
// value 10k, then "R3" with 1 and 1k. The count is written in decimal, and the commas have no
// blanks.
std::vector<GroupEntry> CollectedEntries(const PrefixGroup& group) {
    // The values in order of first appearance, each with its designators.
    std::vector<std::pair<QString, QStringList>> byValue;
    QHash<QString, std::size_t> indexOf;
    for (const TPartsListComponent* c : group.Members) {
        const auto found = indexOf.constFind(c->Value);
        if (found == indexOf.constEnd()) {
            indexOf.insert(c->Value, byValue.size());
            byValue.push_back({c->Value, {c->Designator}});
        } else {
            byValue[*found].second.append(c->Designator);
        }
    }
    std::vector<GroupEntry> entries;
    entries.reserve(byValue.size());
    for (auto& [value, designators] : byValue) {
        // Sorting before joining puts the lowest designator first, so the joined run also serves
        // as the entry's sort key in BuildPartsList.
        std::stable_sort(designators.begin(), designators.end(), DesignatorLess);
        const QString joined = designators.join(u',');
        entries.push_back({joined, {joined, QString::number(designators.size()), value}});
    }
    return entries;
}

// Appends the lines of one entry. A collected run of designators whose line would have its "=" after
// the 16th character is cut after the last comma within the first kCollectedLineWidth characters,
// again and again; a run without such a comma stays whole.
void AppendEntryLines(std::vector<TPartsListLine>& lines, const GroupEntry& entry, bool collected) {
    QString run = entry.Designators;
    if (collected) {
        // "=" stands at run.size() + 2 (1-based, after the TAB).
        while (run.size() + 2 > kCollectedLineWidth + 1) {
            const qsizetype comma = run.left(kCollectedLineWidth).lastIndexOf(u',');
            if (comma < 0) {
                // No comma in the first 15 characters means a single designator is that long; the
                // rest stays whole on the entry line.
                break;
            }
            lines.push_back({TPartsListLineKind::Continuation, run.left(comma + 1), {}});
            run = run.mid(comma + 1);
        }
    }
    // The entry line shows only the last piece of the run, but its cells hold the whole joined
    // run.
    lines.push_back({TPartsListLineKind::Entry, run + EntryTail(entry.Cells, collected), entry.Cells});
}

} // namespace

// With AutoNumber the whole designator is the prefix. Otherwise the trailing digits are stripped:
// "R12" gives "R", "IC4B" stays "IC4B", and "12" gives the empty prefix.
QString PartsListPrefix(const TElemComponent& component) {
    if (component.AutoNumber) {
        return component.Designator;
    }
    qsizetype end = component.Designator.size();
    while (end > 0 && component.Designator[end - 1] >= u'0' && component.Designator[end - 1] <= u'9') {
        --end;
    }
    return component.Designator.left(end);
}

std::vector<TPartsListComponent> GatherPartsListComponents(const std::vector<TEditor*>& pages) {
    std::vector<TPartsListComponent> out;
    for (TEditor* page : pages) {
        for (TElemComponent* c : ComponentsOf(page->Objects)) {
            // Re-set and refreshed before ShownText is read, so the list takes the currently
            // resolved text; this changes the page's labels, which is why the pages are not const.
            c->DesignatorText->SetText(c->DesignatorText->Text);
            c->DesignatorText->RefreshShownText();
            c->ValueText->RefreshShownText();
            out.push_back({PartsListPrefix(*c), c->DesignatorText->ShownText, c->ValueText->ShownText,
                           c->PartsListText, c->InPartsList});
        }
    }
    return out;
}

// Follows the system locale, not the document's language.
void SetPartsListTimeToNow(TPartsListFileData& data) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    data.Date = locale.toString(now.date(), QLocale::ShortFormat);
    data.Time = locale.toString(now.time(), QLocale::LongFormat);
}

QString PartsListTitle() {
    // DocText takes the German, English and French wording, in that order.
    return DocText(u8"Stückliste", u8"Component list", u8"Liste des composants");
}

// The names follow the cell order: identifier, count, value when collected; identifier, value,
// comment when plain.
TPartsListCells PartsListColumnNames(bool collectValues) {
    const QString identifier = DocText(u8"Bezeichner", u8"Identifier", u8"Repère");
    if (collectValues) {
        return {identifier, DocText(u8"Anzahl", u8"Number", u8"Nombre"),
                DocText(u8"Wert", u8"Value", u8"Valeur")};
    }
    return {identifier, DocText(u8"Wert", u8"Value", u8"Valeur"),
            DocText(u8"Kommentar", u8"Comment", u8"Commentaire")};
}

QStringList TPartsList::TextLines() const {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(Lines.size()));
    for (const TPartsListLine& line : Lines) {
        texts.append(line.Text);
    }
    return texts;
}

// Lines come in this order: the title; with file data, a gap, a date line, a file line and one
// line per page; then, per group, one GroupStart line followed by its entry lines.
// PartsListTableFromLines skips 1 + 3 + PageLineCount + 1 lines, which relies on this order.
TPartsList BuildPartsList(const std::vector<TPartsListComponent>& components,
                          const TPartsListOptions& options, const TPartsListFileData& fileData) {
    TPartsList list;
    list.Options = options;
    std::vector<TPartsListLine>& lines = list.Lines;
    lines.push_back({TPartsListLineKind::Title, PartsListTitle(), {}});
    if (options.FileData) {
        lines.push_back({TPartsListLineKind::FileDataGap, QString(), {}});
        // The date label is the German word in every language.
        lines.push_back({TPartsListLineKind::DateLine,
                         QStringLiteral("Datum:\t") + fileData.Date +
                             DocText(u8" Zeit: ", u8" Time: ", u8" Heure: ") + fileData.Time,
                         {}});
        lines.push_back({TPartsListLineKind::FileLine,
                         DocText(u8"Datei:", u8"File:", u8"Fichier:") + u'\t' + fileData.FileName,
                         {}});
        const QString pageLabel = DocText(u8"Blatt:", u8"Page:", u8"Page:") + QStringLiteral("\t\"");
        for (const QString& name : fileData.PageNames) {
            lines.push_back({TPartsListLineKind::PageLine, pageLabel + name + u'"', {}});
        }
        // Stays 0 without file data, which matches the 0 page lines the reader then skips.
        list.PageLineCount = static_cast<int>(fileData.PageNames.size());
    }

    const std::vector<PrefixGroup> groups = GroupByPrefix(components);
    for (const PrefixGroup* group : OrderGroups(groups, options.SortByQuantity)) {
        // Holds a single blank rather than nothing. PartsListTable turns every GroupStart after
        // the first into an empty row.
        lines.push_back({TPartsListLineKind::GroupStart, QStringLiteral(" "), {}});
        std::vector<GroupEntry> entries =
            options.CollectValues ? CollectedEntries(*group) : PlainEntries(*group);
        // Orders the entries by designator key; entries with equal keys keep the order in which
        // they were made.
        std::stable_sort(entries.begin(), entries.end(), [](const GroupEntry& a, const GroupEntry& b) {
            return DesignatorLess(a.Designators, b.Designators);
        });
        for (const GroupEntry& entry : entries) {
            AppendEntryLines(lines, entry, options.CollectValues);
        }
    }
    return list;
}

} // namespace korvo
