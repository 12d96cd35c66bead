#include "library/numbering.h"

#include "document/parentchild.h"
#include "editor/pagechange.h"
#include "library/componentprops.h"
#include "objects/component.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace korvo {

namespace {

// Thrown when the progress asks to stop: the open page changes roll their pages back as it
// passes.
struct TNumberingCancelled {};

// Half-to-even rounding of a non-negative count.
std::int64_t RoundCount(double x) {
    return static_cast<std::int64_t>(std::nearbyint(x));
}

// The first cell of a row of count + 1 cells of `step` starting at 0 whose closed interval
// [i·step, i·step + step] holds v: a v on the border of two cells belongs to the earlier one.
std::optional<std::int64_t> FirstCell(double v, std::int64_t step, std::int64_t count) {
    if (!(v >= 0) || v > static_cast<double>(count * step + step)) {
        return std::nullopt; // also NaN
    }
    std::int64_t i =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(v / double(step))), 0, count);
    // The division may be off by one near a border: settle on the last cell starting at or before v.
    while (i > 0 && static_cast<double>(i * step) > v) {
        --i;
    }
    while (i < count && static_cast<double>((i + 1) * step) <= v) {
        ++i;
    }
    if (i > 0 && static_cast<double>(i * step) == v) {
        --i; // the earlier cell ends on v
    }
    return i;
}

// A window's place in the walk: the outer index (the column when walking by columns, the row when
// walking by rows) and the inner index within it.
using TWindowPlace = std::pair<std::int64_t, std::int64_t>;

// The windows of a page in walk order: which window takes a centre, and the percentage the
// progress shows after a window.
class TWindowWalk {
public:
    TWindowWalk(const TEditor& page, TNumberingOrder order, std::int32_t grid)
        : order_(order), step_(std::max<std::int64_t>(1, grid)), width_(10.0 * page.PageWidth),
          height_(10.0 * page.PageHeight) {
        columns_ = std::max<std::int64_t>(0, RoundCount(width_ / double(step_)));
        rows_ = std::max<std::int64_t>(0, RoundCount(height_ / double(step_)));
    }

    // The first window of the walk holding the centre; none when no window holds it.
    [[nodiscard]] std::optional<TWindowPlace> WindowOf(double cx, double cy) const {
        if (order_ == TNumberingOrder::None) {
            if (cx >= 0 && cx <= width_ && cy >= 0 && cy <= height_) {
                return TWindowPlace{0, 0};
            }
            return std::nullopt;
        }
        const std::optional<std::int64_t> i = FirstCell(cx, step_, columns_);
        const std::optional<std::int64_t> j = FirstCell(cy, step_, rows_);
        if (!i || !j) {
            return std::nullopt;
        }
        return order_ == TNumberingOrder::Columns ? TWindowPlace{*i, *j} : TWindowPlace{*j, *i};
    }

    [[nodiscard]] bool ShowsProgress() const { return order_ != TNumberingOrder::None; }
    [[nodiscard]] TWindowPlace LastWindow() const {
        return order_ == TNumberingOrder::Columns ? TWindowPlace{columns_, rows_}
                                                  : TWindowPlace{rows_, columns_};
    }

    // round((inner index + outer index × (inner count + 1)) / ((outer count + 1) × (inner count
    // + 1)) × 100).
    [[nodiscard]] int PercentAfter(TWindowPlace window) const {
        const double inner = double(order_ == TNumberingOrder::Columns ? rows_ : columns_);
        const double all = double(columns_ + 1) * double(rows_ + 1);
        const double walked = double(window.second) + double(window.first) * (inner + 1);
        return static_cast<int>(std::nearbyint(walked / all * 100.0));
    }

private:
    TNumberingOrder order_;
    std::int64_t step_;
    double width_;
    double height_;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
};

// Reports a percentage when it differs from the last one; throws when the progress cancels.
class TProgressReport {
public:
    TProgressReport(const TNumberingProgress& progress, QString title)
        : progress_(progress), title_(std::move(title)) {
        Report(0, true);
    }
    void Report(int percent, bool always = false) {
        if (!progress_ || (!always && percent == last_)) {
            return;
        }
        last_ = percent;
        if (!progress_(title_, percent)) {
            throw TNumberingCancelled{};
        }
    }

private:
    const TNumberingProgress& progress_;
    QString title_;
    int last_ = 0;
};

// What a designator label becomes when it is given the text.
QString LabelText(const QString& designator, std::int32_t number) {
    return MakeStorableText(designator + QString::number(number)).Text;
}

// Numbers the page's components without the undo step around it; the components that got a
// number are appended to `numbered`.
void NumberPageContent(TEditor& page, TNumberingRecords& records, const TNumberingProgress& progress,
                       std::vector<TElemComponent*>& numbered) {
    TProgressReport report(progress, NumberingProgressTitle(page.PageName));
    const std::vector<TElemComponent*> components = NumberingComponents(page);
    const TWindowWalk walk(page, static_cast<TNumberingOrder>(page.NumberingOrder), page.NumberingGrid);

    // The labels that fixed designators of the page show, and the components to number by
    // (window, collected order).
    QSet<QString> fixedLabels;
    std::vector<std::pair<TWindowPlace, std::size_t>> queue;
    Canvas& canvas = page.SharedCanvas();
    for (std::size_t n = 0; n < components.size(); ++n) {
        TElemComponent& c = *components[n];
        c.Marked = false;
        if (!c.AutoNumber) {
            fixedLabels.insert(c.Designator);
            continue;
        }
        const TRectF box = c.GetBounds(&canvas);
        const double cx = (double(box.Left) + double(box.Right)) / 2;
        const double cy = (double(box.Top) + double(box.Bottom)) / 2;
        if (const std::optional<TWindowPlace> window = walk.WindowOf(cx, cy)) {
            queue.emplace_back(*window, n);
        }
    }
    std::sort(queue.begin(), queue.end());

    for (std::size_t q = 0; q < queue.size(); ++q) {
        TElemComponent& c = *components[queue[q].second];
        std::int32_t e = records.Next(c.Designator);
        while (fixedLabels.contains(LabelText(c.Designator, e))) {
            ++e;
        }
        c.SetNumber(e);
        c.Marked = true;
        records.Store(c.Designator, e + 1);
        numbered.push_back(&c);
        const bool windowDone = q + 1 == queue.size() || queue[q + 1].first != queue[q].first;
        if (walk.ShowsProgress() && windowDone) {
            report.Report(walk.PercentAfter(queue[q].first));
        }
    }
    if (walk.ShowsProgress()) {
        report.Report(walk.PercentAfter(walk.LastWindow()));
    }
}

// The labels of the children of the components show their parents' designators again.
void RefreshFamilies(const std::vector<TElemComponent*>& numbered) {
    for (TElemComponent* c : numbered) {
        if (c->AcceptsChildren) {
            RefreshChildLabels(*c);
        }
    }
}

} // namespace

std::int32_t TNumberingRecords::Next(const QString& prefix) const {
    const auto it = index_.constFind(prefix);
    return it == index_.constEnd() ? 1 : records_[*it].NextNumber;
}

void TNumberingRecords::Store(const QString& prefix, std::int32_t next) {
    const auto it = index_.constFind(prefix);
    if (it != index_.constEnd()) {
        records_[*it].NextNumber = next;
        return;
    }
    index_.insert(prefix, records_.size());
    records_.push_back({prefix, next});
}

QString NumberingProgressTitle(const QString& pageName) {
    static constexpr std::array<const char*, 3> kTitle{"Blatt \"%1\"", "Page \"%1\"", "Page \"%1\""};
    return QString::fromUtf8(kTitle[static_cast<std::size_t>(LanguageIndex())]).arg(pageName);
}

std::vector<TElemComponent*> NumberingComponents(const TEditor& page) {
    return ComponentsOf(page.Objects);
}

bool NumberPage(TEditor& page, TNumberingRecords& records) {
    TPageChange change(page);
    if (!change) {
        return false;
    }
    std::vector<TElemComponent*> numbered;
    NumberPageContent(page, records, {}, numbered);
    return true;
}

bool NumberPages(const std::vector<std::unique_ptr<TEditor>>& pages, const std::vector<int>& chosen,
                 TNumberingOrder order, std::int32_t grid, const TNumberingProgress& progress) {
    std::vector<bool> isChosen(pages.size(), false);
    for (const int i : chosen) {
        if (i >= 0 && static_cast<std::size_t>(i) < pages.size()) {
            isChosen[static_cast<std::size_t>(i)] = true;
        }
    }
    TNumberingRecords records;
    std::vector<TElemComponent*> numbered;
    std::vector<TEditor*> changed;
    // Pages put back from their snapshots hold new components, which find their families again.
    const auto relinkRestored = [&pages, &changed] {
        std::vector<TElemComponent*> restored;
        for (TEditor* page : changed) {
            const std::vector<TElemComponent*> some = ComponentsOf(page->Objects);
            restored.insert(restored.end(), some.begin(), some.end());
        }
        LinkParentsAndChildren(ComponentsOf(pages), restored);
    };
    try {
        // Every page numbered stays open as a change until the run is through, so that a cancel
        // takes all of them back with their histories.
        std::vector<std::unique_ptr<TPageChange>> open;
        for (const std::unique_ptr<TEditor>& page : pages) {
            page->NumberingOrder = static_cast<std::uint8_t>(order);
            page->NumberingGrid = std::max<std::int32_t>(1, grid);
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            TEditor& page = *pages[p];
            if (!isChosen[p]) {
                continue;
            }
            auto change = std::make_unique<TPageChange>(page);
            if (!*change) {
                continue; // a gesture owns the page
            }
            changed.push_back(&page);
            open.push_back(std::move(change));
            NumberPageContent(page, records, progress, numbered);
        }
        // The changes end here, the last page's first.
        while (!open.empty()) {
            open.pop_back();
        }
    } catch (const TNumberingCancelled&) {
        relinkRestored();
        return false;
    } catch (...) {
        relinkRestored();
        throw;
    }
    RefreshFamilies(numbered);
    return true;
}

} // namespace korvo
