// The main window's side of the transform commands: rotate by 90° and by an entered angle, scale,
// mirror, the align drop-down, recolour, and the node commands of the node pop-up. The page does
// the work; the window asks for values and colours.
#include "dialogs/valueinputdialog.h"
#include "editor/page.h"
#include "objects/canvas.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <utility>

namespace korvo {

void TMainWindow::RouteTransforms() {
    using enum CommandId;
    Route(Rotate90, [this] { OnPage([](TEditor& p) { p.RotateSelection(90); }); });
    Route(Rotate, [this] { onRotateDialog(); });
    Route(Scale, [this] { onScaleDialog(); });
    Route(MirrorHorizontal, [this] { OnPage([](TEditor& p) { p.MirrorSelectionHorizontal(); }); });
    Route(MirrorVertical, [this] { OnPage([](TEditor& p) { p.MirrorSelectionVertical(); }); });
    Route(ColorizeElements, [this] { onRecolour(); });

    // The items of the align drop-down, in the order of their codes.
    static constexpr std::array<CommandId, 6> kAlignments = {
        AlignTop, AlignBottom, AlignLeft, AlignRight, AlignHorizontalCentre, AlignVerticalCentre};
    for (std::size_t i = 0; i < kAlignments.size(); ++i) {
        const int code = static_cast<int>(i) + 1;
        Route(kAlignments[i], [this, code] { OnPage([code](TEditor& p) { p.AlignSelection(code); }); });
    }
    // The align button opens its drop-down; the command does the same from the keyboard.
    Route(Align, [this] {
        QWidget* button =
            commandToolBar_ != nullptr ? commandToolBar_->widgetForAction(Action(Align)) : nullptr;
        const QPoint at =
            button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
        PopupMenu(*Menu(CommandPlace::AlignPopup), at);
    });

    // The node pop-up's commands act on the node the right click was on.
    struct NodeCommand {
        CommandId command;
        bool (TEditor::*operation)();
    };
    static constexpr NodeCommand kNodeCommands[] = {
        {NewNode, &TEditor::InsertNode},        {DeleteNode, &TEditor::RemoveNode},
        {SplitLine, &TEditor::DivideCurve},     {AlignNodesToGrid, &TEditor::AllNodesToGrid},
        {MakeStraight, &TEditor::MakeStraight},
    };
    for (const NodeCommand& n : kNodeCommands) {
        Route(n.command, [this, n] { OnPage([n](TEditor& p) { (void)(p.*n.operation)(); }); });
    }
}

void TMainWindow::onRotateDialog() {
    TEditor* page = CurrentPage();
    if (page == nullptr || page->GestureInProgress()) {
        return;
    }
    ValueInputDialog dialog(TValueInput::RotateAngle, LastRotationAngle, this);
    dialog.ShowRefusal = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    LastRotationAngle = dialog.Value();
    page->RotateSelection(LastRotationAngle);
}

void TMainWindow::onScaleDialog() {
    TEditor* page = CurrentPage();
    if (page == nullptr || page->GestureInProgress()) {
        return;
    }
    ValueInputDialog dialog(TValueInput::ScalePercent, LastScalePercent, this);
    dialog.ShowRefusal = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    LastScalePercent = dialog.Value();
    page->ScaleSelection(LastScalePercent);
}

void TMainWindow::onRecolour() {
    TEditor* page = CurrentPage();
    if (page == nullptr || page->GestureInProgress() || page->SelectedCount() == 0) {
        return;
    }
    const TCustomColorFile customColors = CustomColors();
    customColors.Load();
    std::optional<TColor> chosen;
    if (ChooseRecolour) {
        chosen = ChooseRecolour();
    } else if (const QColor colour = QColorDialog::getColor(Qt::black, this); colour.isValid()) {
        chosen = FromQColor(colour);
    }
    if (!chosen) {
        return;
    }
    page->RecolourSelection(*chosen);
    // A file that cannot be written keeps the colours it had.
    (void)customColors.Save();
}

} // namespace korvo
