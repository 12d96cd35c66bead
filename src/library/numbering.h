// Automatic numbering of components: the automatically numbered components of chosen pages get
// consecutive numbers per designator prefix, page after page, in a geometric order of each page.
//
// A page is walked in windows of a square grid, by columns (left to right, each column top to
// bottom) or by rows (top to bottom, each row left to right), or as one window over the whole
// sheet. A window takes the components whose bounding-box centre lies in it, edges included, in
// the order the page collects them (object-list order, groups entered depth first); a centre on a
// grid line belongs to the first window of the walk that reaches it. A component takes the next
// number of its prefix, passing over every number whose label a component of the same page with a
// fixed designator already shows. Numbers run on from page to page in one run.
//
// Each component's window is found directly from its centre, so a page costs one pass over its
// components however fine the grid is.
#pragma once

#include "editor/page.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvo {

class TElemComponent;

// The geometric order of a page's numbering; the page keeps it as TEditor::NumberingOrder.
enum class TNumberingOrder : std::uint8_t { None = 0, Columns = 1, Rows = 2 };

// The grid steps the order dialog offers, in millimetres.
inline constexpr int kMinNumberingGridMm = 5;
inline constexpr int kMaxNumberingGridMm = 50;

// The next number of each designator prefix met in one run (prefixes compared case-sensitively),
// in the order the prefixes were met.
class TNumberingRecords {
public:
    struct Record {
        QString Prefix;
        std::int32_t NextNumber = 1;
    };
    // The number the prefix continues with: 1 for a prefix not met yet.
    [[nodiscard]] std::int32_t Next(const QString& prefix) const;
    // The prefix continues with `next` from now on.
    void Store(const QString& prefix, std::int32_t next);
    [[nodiscard]] const std::vector<Record>& Records() const { return records_; }

private:
    std::vector<Record> records_;
    QHash<QString, std::size_t> index_;
};

// Progress of a run: the title ("Page "<name>"" in the user-interface language) and the
// percentage the bar shows. Called with 0 when a page starts and again whenever the percentage
// changes; false cancels the run.
using TNumberingProgress = std::function<bool(const QString& title, int percent)>;

// The progress title of a page.
[[nodiscard]] QString NumberingProgressTitle(const QString& pageName);

// The components of the page in the order numbering walks them within a window: object-list
// order, groups entered depth first.
[[nodiscard]] std::vector<TElemComponent*> NumberingComponents(const TEditor& page);

// Numbers the automatically numbered components of one page with the records, in the page's own
// order and grid step (NumberingOrder, NumberingGrid), as one undo step of the page. The `Marked`
// flag of each collected component is cleared first and set on those that got a number. The
// labels of children are not refreshed here (NumberPages does it). False, with nothing changed,
// when a gesture owns the page.
bool NumberPage(TEditor& page, TNumberingRecords& records);

// A run of the numbering command over the pages: every page takes the order and the grid step
// (page units, at least 1); the chosen ones (indexes into pages), in page order, are numbered with
// one set of records, one undo step each. Afterwards the labels of the children of every
// component numbered show the parent's new designator. When the progress cancels, every page
// numbered so far in the run is put back as it was, without undo steps, and the family links are
// made again: the document is as it was before the run (the orders and grid steps stored stay).
// False when cancelled.
bool NumberPages(const std::vector<std::unique_ptr<TEditor>>& pages, const std::vector<int>& chosen,
                 TNumberingOrder order, std::int32_t grid, const TNumberingProgress& progress = {});

} // namespace korvo
