// The window's side of form sheets: the "Forms" menu (edit the form-sheet layer, save it to a form
// file, load one in its place, remove it) and the blinking banner over the drawing area that shows
// while the page shown edits its form sheet. The page switches layers and exchanges its form sheet;
// the document module reads and writes the files.
#include "dialogs/dialogtext.h"
#include "document/placeholders.h"
#include "editor/page.h"
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"
#include "shell/texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace korvo {

namespace {

// Form files in either case of their extension.
const TDialogText kFormSheetFilter{"Formblätter (*.sbk *.SBK)|*.sbk", "Forms (*.sbk *.SBK)|*.sbk",
                                   "Formulaires (*.sbk *.SBK)|*.sbk"};
const TDialogText kRemoveFormSheetQuestion{"Formblatt entfernen?", "Remove form?", "Enlever formulaire?"};

// The banner's colours: aqua and teal, in turn.
constexpr QRgb kBannerAqua = qRgb(0x00, 0xFF, 0xFF);
constexpr QRgb kBannerTeal = qRgb(0x00, 0x80, 0x80);
constexpr int kBannerBlinkMs = 500;

// The banner's label: a click on it switches the layer back, as the menu item does.
class TBannerLabel : public QLabel {
public:
    TBannerLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked_) {
            clicked_();
        }
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> clicked_;
};

bool HasFormSheet(const TEditor& page) {
    return std::ranges::any_of(page.Objects, [](const TElementPtr& e) { return e->Background; });
}

void SetTextColour(QLabel& label, QRgb colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label.setPalette(palette);
}

} // namespace

void TMainWindow::RouteFormSheets() {
    using enum CommandId;
    BuildFormSheetBanner();
    if (QAction* edit = Action(EditFormSheet)) {
        edit->setCheckable(true);
    }
    Route(EditFormSheet, [this] { onEditFormSheet(); });
    Route(SaveFormSheet, [this] { onSaveFormSheet(); });
    Route(LoadFormSheet, [this] { onLoadFormSheet(); });
    Route(RemoveFormSheet, [this] { onRemoveFormSheet(); });
    // The check mark follows the page shown as the menu opens.
    if (QMenu* menu = Menu(CommandPlace::FormsMenu)) {
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateFormSheetBanner(); });
    }
    connect(&formSheetBlink_, &QTimer::timeout, this, [this] {
        formSheetBlinkTeal_ = !formSheetBlinkTeal_;
        SetTextColour(*formSheetLabel_, formSheetBlinkTeal_ ? kBannerTeal : kBannerAqua);
    });
    formSheetBlink_.setInterval(kBannerBlinkMs);
    UpdateFormSheetBanner();
}

void TMainWindow::BuildFormSheetBanner() {
    // The banner is a black strip across the top of the drawing area, above the horizontal ruler:
    // the drawing area moves into a column beneath it.
    auto* drawingArea = findChild<QWidget*>(QStringLiteral("DrawingArea"));
    QWidget* holder = drawingArea != nullptr ? drawingArea->parentWidget() : nullptr;
    QLayout* holderLayout = holder != nullptr ? holder->layout() : nullptr;
    auto* column = new QWidget(holder != nullptr ? holder : this);
    column->setObjectName(QStringLiteral("DrawingColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    formSheetBanner_ = new QWidget(column);
    formSheetBanner_->setObjectName(QStringLiteral("FormSheetBanner"));
    formSheetBanner_->setAutoFillBackground(true);
    QPalette palette = formSheetBanner_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    formSheetBanner_->setPalette(palette);
    auto* bannerLayout = new QHBoxLayout(formSheetBanner_);
    bannerLayout->setContentsMargins(6, 2, 6, 2);
    formSheetLabel_ = new TBannerLabel(
        Text(TextId::FormSheetBanner, language_), [this] { onEditFormSheet(); }, formSheetBanner_);
    formSheetLabel_->setObjectName(QStringLiteral("FormSheetBannerLabel"));
    QFont font = formSheetLabel_->font();
    font.setBold(true);
    formSheetLabel_->setFont(font);
    SetTextColour(*formSheetLabel_, kBannerAqua);
    bannerLayout->addWidget(formSheetLabel_);
    bannerLayout->addStretch(1);
    formSheetBanner_->hide();
    columnLayout->addWidget(formSheetBanner_);

    // The column takes the drawing area's place (and stretch) in its row.
    if (QLayoutItem* replaced =
            holderLayout != nullptr ? holderLayout->replaceWidget(drawingArea, column) : nullptr) {
        delete replaced;
        columnLayout->addWidget(drawingArea, 1);
    }
}

bool TMainWindow::FormSheetBannerShown() const {
    return formSheetBanner_ != nullptr && !formSheetBanner_->isHidden();
}

void TMainWindow::UpdateFormSheetBanner() {
    if (formSheetBanner_ == nullptr) {
        return;
    }
    const TEditor* page = CurrentPage();
    const bool editing = page != nullptr && page->FormSheetMode;
    if (QAction* edit = Action(CommandId::EditFormSheet)) {
        edit->setChecked(editing);
    }
    if (editing == FormSheetBannerShown()) {
        return;
    }
    formSheetBanner_->setVisible(editing);
    formSheetBlinkTeal_ = false;
    SetTextColour(*formSheetLabel_, kBannerAqua);
    if (editing) {
        formSheetBlink_.start();
    } else {
        formSheetBlink_.stop();
    }
}

QString TMainWindow::FormSheetDialogFolder() const {
    const QString& folder = Document.FormSheetFolder;
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : DialogFolder();
}

void TMainWindow::onEditFormSheet() {
    if (TEditor* page = CurrentPage()) {
        // A gesture under way refuses the switch: the banner and the check mark keep the layer.
        page->SetFormSheetMode(!page->FormSheetMode);
    }
    UpdateFormSheetBanner();
}

void TMainWindow::onSaveFormSheet() {
    const TEditor* page = CurrentPage();
    if (page == nullptr || !HasFormSheet(*page)) {
        return;
    }
    const QString path =
        ChooseSavePath(FormSheetDialogFolder(), {}, DialogText(kFormSheetFilter), QStringLiteral("sbk"));
    if (path.isEmpty()) {
        return;
    }
    Document.CurrentPageIndex = pageTabs_->currentIndex();
    RefreshShownTexts(Document);
    const TFileResult result = SaveDocumentFile(Document, path, DocumentFileMode::FormSheet);
    if (!result.Ok) {
        ShowMessage(QMessageBox::Information, result.Message);
    }
}

void TMainWindow::onLoadFormSheet() {
    TEditor* page = CurrentPage();
    if (page == nullptr) {
        return;
    }
    // Pasted objects still floating are taken away first, as Escape does.
    if (page->Mode() == PageMode::FloatingPlacement) {
        page->EndOrCancel();
    }
    const QString folder = FormSheetDialogFolder();
    const QString filter = DialogText(kFormSheetFilter);
    QString path;
    {
        const BusyScope busy(busyDepth_);
        path = ChooseOpenFile ? ChooseOpenFile(folder, filter)
                              : QFileDialog::getOpenFileName(this, {}, folder, QtFileFilter(filter));
    }
    if (path.isEmpty()) {
        return;
    }
    Document.CurrentPageIndex = pageTabs_->currentIndex();
    LoadFile(path, DocumentLoadMode::FormSheet);
}

void TMainWindow::onRemoveFormSheet() {
    TEditor* page = CurrentPage();
    if (page == nullptr || !HasFormSheet(*page)) {
        return;
    }
    if (Ask(DialogText(kRemoveFormSheetQuestion), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    page->RemoveFormSheet();
    UpdateCommandStates(page);
}

} // namespace korvo
