// The window's side of the drawing tools: what a tool asks of the window (the text dialog for a
// new text, a new text block's dialog, a picture file, the special-shape parameters, the kind of
// dimension), the special-shape dialog shown when its tool is chosen, the dimension kinds of the
// dimension button's drop-down, and importing a picture.
#include "shell/mainwindow.h"

#include "dialogs/specialshapedialog.h"
#include "dialogs/textblockdialog.h"
#include "dialogs/textdialog.h"
#include "editor/page.h"
#include "objects/text.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace korvo {

namespace {

// The picture files a picture object reads, in either case of their extensions.
const TDialogText kPictureFilter{"Bilder (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)",
                                 "Bitmaps (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)",
                                 "Images (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)"};

} // namespace

QString TMainWindow::ChoosePictureFile() {
    const QString folder =
        !pictureFolder_.isEmpty() && QFileInfo(pictureFolder_).isDir() ? pictureFolder_ : DialogFolder();
    const QString filter = DialogText(kPictureFilter);
    QString path;
    {
        const BusyScope busy(busyDepth_);
        path = ChooseOpenFile ? ChooseOpenFile(folder, filter)
                              : QFileDialog::getOpenFileName(this, {}, folder, filter);
    }
    if (!path.isEmpty()) {
        pictureFolder_ = QFileInfo(path).absolutePath();
    }
    return path;
}

bool TMainWindow::EditNewText(TElemText& text) {
    TextDialog& dialog = TextProperties();
    dialog.LoadFromObject(text);
    dialog.ClearChangeMarks();
    dialog.SetMultiEdit(false);
    if (RunDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    dialog.StoreToObject(text);
    return true;
}

void TMainWindow::WireDrawingTools(TEditor& page) {
    TEditor* p = &page;
    page.OnEditNewText = [this](TElemText& text) { return EditNewText(text); };
    page.OnEditTextBlock = [this, p](TElemTextBlock& block) {
        RunTextBlockDialog(*p, block, TextBlockProperties(), PropertyHooks());
    };
    page.OnChoosePictureFile = [this] { return ChoosePictureFile(); };
    page.OnGetSpecialShape = [this] { return SpecialShape().Params(); };
    page.OnGetDimensionKind = [this] { return static_cast<int>(DimensionKind); };
}

bool TMainWindow::ConfirmSpecialShape() {
    return RunDialog(SpecialShape()) == QDialog::Accepted;
}

void TMainWindow::SetDimensionKind(int kind) {
    using enum CommandId;
    static constexpr std::array<CommandId, 4> kKinds{DimensionNormal, DimensionRadial, DimensionDiameter,
                                                     DimensionAngular};
    DimensionKind = static_cast<std::uint8_t>(std::clamp(kind, 0, 3));
    QAction* chosen = Action(kKinds[DimensionKind]);
    for (const CommandId id : kKinds) {
        Action(id)->setChecked(id == kKinds[DimensionKind]);
    }
    // The tool button shows the kind it draws.
    Action(DimensionMode)->setIcon(chosen->icon());
}

void TMainWindow::RouteDrawingTools() {
    using enum CommandId;
    const CommandId kinds[] = {DimensionNormal, DimensionRadial, DimensionDiameter, DimensionAngular};
    for (int kind = 0; kind < 4; ++kind) {
        Route(kinds[kind], [this, kind] { SetDimensionKind(kind); });
    }
    SetDimensionKind(DimensionKind);
    if (auto* button = qobject_cast<QToolButton*>(modeToolBar_->widgetForAction(Action(DimensionMode)))) {
        button->setMenu(Menu(CommandPlace::DimensionKindPopup));
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    Route(ImportPicture, [this] {
        TEditor* page = CurrentPage();
        if (page == nullptr) {
            return;
        }
        page->DeselectAll();
        // A file that cannot be read is reported through the page's OnReadError.
        if (const QString path = ChoosePictureFile(); !path.isEmpty()) {
            page->ImportPicture(path);
        }
    });
}

} // namespace korvo
