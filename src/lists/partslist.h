// The parts list: the components of chosen pages grouped by designator prefix, one line per
// component or, with collected values, one line per value with its count.
//
// The list is built as lines of text (exactly what the parts-list window shows) that keep what they
// were made from: an entry line carries its three export cells, so that the renderers (plain text,
// RTF, HTML) and the delimited export need not parse the text again. Nothing here needs a widget.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace korvo {

class TEditor;
class TElemComponent;

// What the list reads of one component.
struct TPartsListComponent {
    // The designator without its number: the designator itself with automatic numbering, else the
    // designator without its trailing run of digits.
    QString Prefix;
    // The designator and the value as they are shown (placeholders resolved).
    QString Designator;
    QString Value;
    QString PartsListText;
    bool InPartsList = true;
};

// The prefix a component is grouped under.
[[nodiscard]] QString PartsListPrefix(const TElemComponent& component);

// The components of the pages in page order, each page's in list order descending into groups.
// Each designator label is set to its own text again first and the value's placeholders are
// resolved again, so that what they show is current.
[[nodiscard]] std::vector<TPartsListComponent> GatherPartsListComponents(const std::vector<TEditor*>& pages);

struct TPartsListOptions {
    // The date, the file name and the chosen pages below the title.
    bool FileData = false;
    // Components of equal value in one line with their count.
    bool CollectValues = false;
    // Groups by falling count (groups without prefix left out) instead of by prefix.
    bool SortByQuantity = false;
    friend bool operator==(const TPartsListOptions&, const TPartsListOptions&) = default;
};

// The file data block, as the caller found it.
struct TPartsListFileData {
    // The current date in the short date format and the time in the long time format.
    QString Date;
    QString Time;
    // Full path of the document's file.
    QString FileName;
    // The names of the chosen pages in page order.
    QStringList PageNames;
};

// The date and time of now in the system's formats.
void SetPartsListTimeToNow(TPartsListFileData& data);

enum class TPartsListLineKind : std::uint8_t {
    Title,
    // The empty line that opens the file data.
    FileDataGap,
    DateLine,
    FileLine,
    PageLine,
    // The line holding one blank before each group.
    GroupStart,
    // The first lines of a wrapped run of designators, each ending with ",".
    Continuation,
    // A component (plain) or a value with its count (collected): the line that ends an entry.
    Entry,
};

// The three cells an entry exports: plain lists designator, value, comment (the parts-list text);
// collected lists designators, count, value.
using TPartsListCells = std::array<QString, 3>;

struct TPartsListLine {
    TPartsListLineKind Kind = TPartsListLineKind::Entry;
    // The line as shown, TAB included.
    QString Text;
    // Entry lines: the cells of the whole entry (a wrapped run of designators joined again).
    TPartsListCells Cells;
};

struct TPartsList {
    TPartsListOptions Options;
    std::vector<TPartsListLine> Lines;
    // The number of chosen pages named in the file data (0 without file data).
    int PageLineCount = 0;

    // Layout of the lines below the title, in points: the left indent of the group lines and the
    // one tab stop, which counts from the indent so that the values line up right of designators.
    [[nodiscard]] int GroupIndentPoints() const { return Options.CollectValues ? 80 : 50; }
    [[nodiscard]] int TabStopPoints() const { return Options.CollectValues ? 70 : 40; }
    // The lines' texts.
    [[nodiscard]] QStringList TextLines() const;
};

// Longest run of designators on one line of a collected list, the comma that ends it included.
inline constexpr int kCollectedLineWidth = 15;

// Builds the list; fileData is used with Options.FileData only.
[[nodiscard]] TPartsList BuildPartsList(const std::vector<TPartsListComponent>& components,
                                        const TPartsListOptions& options, const TPartsListFileData& fileData);

// The texts of the list in the user-interface language.
[[nodiscard]] QString PartsListTitle();
// The three column names of the export.
[[nodiscard]] TPartsListCells PartsListColumnNames(bool collectValues);

} // namespace korvo
