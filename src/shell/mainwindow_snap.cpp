// The main window's snap switches: the three toggles and the two angle-snap buttons of the status
// bar, the angle-snap menu they drop down, and the switches' keys in the settings file. Every page
// of the window reads the one SnapSettings the window keeps.
#include "shell/mainwindow.h"
#include "shell/texts.h"
#include "shell/toolicons.h"

#include <QAction>
#include <QCursor>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// The items of the angle-snap menu that stand for a value, in tenths of a degree.
struct TAngleItem {
    CommandId Command;
    std::int32_t Tenths;
};
constexpr TAngleItem kAngleItems[] = {
    {CommandId::AngleSnap5, 50},   {CommandId::AngleSnap10, 100}, {CommandId::AngleSnap15, 150},
    {CommandId::AngleSnap30, 300}, {CommandId::AngleSnap45, 450}, {CommandId::AngleSnap90, 900},
    {CommandId::AngleSnapOff, 0},
};

// The largest angle the value dialog takes, in degrees.
constexpr double kMaxAngleDegrees = 90;

} // namespace

void TMainWindow::ConnectSnapCommands() {
    using enum CommandId;
    for (const CommandId id : {SnapToGrid, RubberBand, SnapToConnections}) {
        Action(id)->setCheckable(true);
    }
    Route(SnapToGrid, [this] {
        snapSettings_.GridSnap = !snapSettings_.GridSnap;
        ShowSnapSettings();
    });
    Route(RubberBand, [this] {
        snapSettings_.RubberBand = !snapSettings_.RubberBand;
        ShowSnapSettings();
    });
    Route(SnapToConnections, [this] {
        snapSettings_.ConnectionSnap = !snapSettings_.ConnectionSnap;
        ShowSnapSettings();
    });
    Route(AngleSnap, [this] { OpenAngleSnapMenu(AngleSnap); });
    Route(RotationSnap, [this] { OpenAngleSnapMenu(RotationSnap); });
    for (const TAngleItem& item : kAngleItems) {
        Action(item.Command)->setCheckable(true);
        Route(item.Command, [this, tenths = item.Tenths] { ChooseAngleSnap(tenths); });
    }
    Action(AngleSnapOther)->setCheckable(true);
    Route(AngleSnapOther, [this] { AskAngleSnap(); });
    // The item of the value of the button pressed carries the check mark; "..." when none does.
    connect(Menu(CommandPlace::AngleSnapPopup), &QMenu::aboutToShow, this, [this] {
        const std::int32_t value = ChosenAngleSnap();
        bool found = false;
        for (const TAngleItem& item : kAngleItems) {
            Action(item.Command)->setChecked(item.Tenths == value);
            found = found || item.Tenths == value;
        }
        Action(AngleSnapOther)->setChecked(!found);
    });
    ShowSnapSettings();
}

std::int32_t& TMainWindow::ChosenAngleSnap() {
    return angleSnapButton_ == CommandId::RotationSnap ? snapSettings_.RotationAngleSnap
                                                       : snapSettings_.AngleSnap;
}

QString TMainWindow::AngleSnapCaption(std::int32_t tenths) const {
    if (tenths <= 0) {
        return Command(CommandId::AngleSnapOff).Caption.In(language_);
    }
    return QLocale().toString(double(tenths) / 10) + QStringLiteral("°");
}

void TMainWindow::ShowSnapSettings() {
    using enum CommandId;
    struct Toggle {
        CommandId command;
        bool on;
        const char* onImage;
        const char* offImage;
    };
    const Toggle toggles[] = {
        {SnapToGrid, snapSettings_.GridSnap, "SNAP_GRID", "SNAP_GRID_OFF"},
        {RubberBand, snapSettings_.RubberBand, "RUBBER_BAND_ON", "RUBBER_BAND_OFF"},
        {SnapToConnections, snapSettings_.ConnectionSnap, "SNAP_CONNECTIONS_ON", "SNAP_CONNECTIONS_OFF"},
    };
    for (const Toggle& t : toggles) {
        QAction* action = Action(t.command);
        action->setChecked(t.on);
        action->setIcon(ToolIcon(QString::fromLatin1(t.on ? t.onImage : t.offImage)));
    }
    Action(AngleSnap)->setIconText(AngleSnapCaption(snapSettings_.AngleSnap));
    Action(RotationSnap)->setIconText(AngleSnapCaption(snapSettings_.RotationAngleSnap));
}

void TMainWindow::PopupMenu(QMenu& menu, QPoint globalPos) {
    if (ShowPopupMenu) {
        ShowPopupMenu(menu, globalPos);
    } else {
        menu.popup(globalPos);
    }
}

void TMainWindow::OpenAngleSnapMenu(CommandId button) {
    angleSnapButton_ = button;
    // The menu drops down from the button that was pressed.
    QPoint at = QCursor::pos();
    for (QToolButton* b : statusButtons_) {
        if (b->defaultAction() == Action(button)) {
            at = b->mapToGlobal(QPoint(0, b->height()));
        }
    }
    PopupMenu(*Menu(CommandPlace::AngleSnapPopup), at);
}

void TMainWindow::ChooseAngleSnap(std::int32_t tenths) {
    ChosenAngleSnap() = tenths;
    ShowSnapSettings();
}

void TMainWindow::AskAngleSnap() {
    const bool rotation = angleSnapButton_ == CommandId::RotationSnap;
    const QString title =
        Text(rotation ? TextId::RotationSnapQuestion : TextId::AngleSnapQuestion, language_);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("AngleSnapDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(title);
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleRange(0, kMaxAngleDegrees);
    dialog.setDoubleDecimals(1);
    dialog.setDoubleValue(std::max(0, ChosenAngleSnap()) / 10.0);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const double degrees = std::clamp(dialog.doubleValue(), 0.0, kMaxAngleDegrees);
    ChooseAngleSnap(static_cast<std::int32_t>(std::nearbyint(degrees * 10)));
}

} // namespace korvo
