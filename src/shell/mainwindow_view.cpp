// The window's view switches: the guide-line menu (new lines, fix, hide), showing dimensions, the
// parent/child colouring, and the samples on the two preset buttons of the status bar.
#include "dialogs/presets.h"
#include "editor/page.h"
#include "editor/rulerguide.h"
#include "objects/canvas.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korvo {

void TMainWindow::RouteViewSwitches() {
    using enum CommandId;
    // The new-line items only while guide lines are neither hidden nor fixed; the two switches
    // carry check marks.
    Action(FixGuides)->setCheckable(true);
    Action(HideGuides)->setCheckable(true);
    connect(Menu(CommandPlace::GuidesMenu), &QMenu::aboutToShow, this, [this] {
        const bool open = !display_.GuidesHidden && !display_.GuidesFixed;
        SetCommandEnabled({NewVerticalGuide, NewHorizontalGuide}, open);
        Action(FixGuides)->setChecked(display_.GuidesFixed);
        Action(HideGuides)->setChecked(display_.GuidesHidden);
    });
    Route(NewVerticalGuide, [this] { OnPage([](TEditor& p) { AddGuideLine(p, false); }); });
    Route(NewHorizontalGuide, [this] { OnPage([](TEditor& p) { AddGuideLine(p, true); }); });
    const auto toggleGuides = [this](bool DisplaySettings::*setting) {
        display_.*setting = !(display_.*setting);
        Action(FixGuides)->setChecked(display_.GuidesFixed);
        Action(HideGuides)->setChecked(display_.GuidesHidden);
        OnPage([](TEditor& p) {
            p.DeselectAll();
            p.RepaintView();
        });
    };
    Route(FixGuides, [toggleGuides] { toggleGuides(&DisplaySettings::GuidesFixed); });
    Route(HideGuides, [toggleGuides] { toggleGuides(&DisplaySettings::GuidesHidden); });

    // Dimensions hidden are neither drawn nor hit: nothing of them may stay selected.
    Route(ShowDimensions, [this] {
        State().DimensionsShown = Action(ShowDimensions)->isChecked();
        OnPage([](TEditor& p) {
            p.DeselectAll();
            p.Repaint();
        });
    });
    // The parent/child colouring of every page and of the page tabs.
    Route(ShowParentChild, [this] {
        State().ShowParentChild = !IsComponentEditor && Action(ShowParentChild)->isChecked();
        for (const std::unique_ptr<TEditor>& page : Pages) {
            page->ParentChildDisplay = State().ShowParentChild;
        }
        OnPage([](TEditor& p) { p.Repaint(); });
        pageTabs_->update();
    });

    ShowPresetSamples();
}

void TMainWindow::ShowPresetSamples() {
    for (QToolButton* button : statusButtons_) {
        const bool line = button->defaultAction() == Action(CommandId::LinePreset);
        if (!line && button->defaultAction() != Action(CommandId::FillPreset)) {
            continue;
        }
        // The sample covers the button but for its frame.
        const QSize size = button->size() - QSize(6, 6);
        const TColor face = FromQColor(button->palette().color(QPalette::Button));
        const QImage sample = line ? LinePresetSample(size, face, State().LineDefaults)
                                   : FillPresetSample(size, face, State().ShapeDefaults);
        button->setIconSize(size);
        button->setIcon(QIcon(QPixmap::fromImage(sample)));
    }
}

} // namespace korvo
