// The main window's commands: routing of menu items and tool buttons to the current page, the
// enabling of commands for the page's state, the drawing-mode tool bar, the pages and their tabs,
// the page's notifications, help and folders.
#include "shell/mainwindow.h"
#include "shell/pagetabs.h"

#include "editor/clipboardformat.h"
#include "editor/page.h"
#include "shell/pageview.h"
#include "shell/splash.h"
#include "shell/texts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <array>

namespace korvo {

namespace {

constexpr int kMaxPageNameLength = 30;

// Page mode of each drawing-mode button tag (tag 1 has no button).
constexpr std::array<PageMode, 15> kModeOfTag = {
    PageMode::Edit,       PageMode::Edit,      PageMode::Rectangle, PageMode::Ellipse,
    PageMode::Polygon,    PageMode::Lines,     PageMode::Text,      PageMode::Zoom,
    PageMode::Connection, PageMode::Picture,   PageMode::TextBlock, PageMode::SpecialShape,
    PageMode::Bezier,     PageMode::Dimension, PageMode::Measure};
constexpr int kZoomTag = 7;

// The button tag that chooses a page mode; -1 for a mode no button chooses.
int TagOfMode(PageMode mode) {
    for (std::size_t tag = 0; tag < kModeOfTag.size(); ++tag) {
        if (tag != 1 && kModeOfTag[tag] == mode) {
            return static_cast<int>(tag);
        }
    }
    return -1;
}

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* n : names) {
        list.push_back(QString::fromLatin1(n));
    }
    return list;
}

// Selected objects, counted by kind, for the enabling of commands.
struct TSelectionCounts {
    int selected = 0;
    int components = 0;
    int groups = 0;
    int dimensions = 0;
    int formSheetObjects = 0;
    int selectedGuides = 0;
    TElement* firstSelected = nullptr;
};

TSelectionCounts CountSelection(const TEditor& page) {
    TSelectionCounts c;
    for (const TElementPtr& e : page.Objects) {
        if (e->Background) {
            ++c.formSheetObjects;
        }
        if (!e->Selected) {
            continue;
        }
        if (c.selected++ == 0) {
            c.firstSelected = e.get();
        }
        c.components += e->TypeCode == tcComponent;
        c.groups += e->TypeCode == tcGroup;
        c.dimensions += e->TypeCode == tcDimension;
    }
    for (const TGuideList* guides : {&page.VerticalGuides, &page.HorizontalGuides}) {
        for (const auto& g : *guides) {
            c.selectedGuides += g->Highlighted;
        }
    }
    return c;
}

} // namespace

QAction* TMainWindow::Action(QStringView name) const {
    return actions_.value(name.toString());
}

TEditor* TMainWindow::CurrentPage() const {
    const int index = pageTabs_ != nullptr ? pageTabs_->currentIndex() : -1;
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return nullptr;
    }
    return Pages[static_cast<std::size_t>(index)].get();
}

void TMainWindow::OnPage(const std::function<void(TEditor&)>& operation) {
    if (TEditor* page = CurrentPage()) {
        operation(*page);
    }
}

void TMainWindow::Route(const QStringList& names, const std::function<void()>& handler) {
    for (const QString& name : names) {
        QAction* action = actions_.value(name);
        Q_ASSERT(action != nullptr);
        if (action == nullptr) {
            continue;
        }
        routed_.insert(name);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    }
}

void TMainWindow::SetCommandEnabled(const QStringList& names, bool enabled) {
    for (const QString& name : names) {
        if (QAction* action = actions_.value(name)) {
            action->setEnabled(enabled && routed_.contains(name));
        }
    }
}

void TMainWindow::SetCommandVisible(const QStringList& names, bool visible) {
    for (const QString& name : names) {
        if (QAction* action = actions_.value(name)) {
            action->setVisible(visible);
        }
    }
}

void TMainWindow::ConnectCommands() {
    // Page operations that exist.
    Route(Names({"Delete", "PopupDelete", "DeleteTool"}),
          [this] { OnPage([](TEditor& p) { p.DeleteSelection(); }); });
    Route(Names({"SelectAll"}), [this] { OnPage([](TEditor& p) { p.SelectAll(); }); });
    Route(Names({"BringToFront", "PopupBringToFront", "BringToFrontTool"}),
          [this] { OnPage([](TEditor& p) { p.BringToFront(); }); });
    Route(Names({"SendToBack", "PopupSendToBack", "SendToBackTool"}),
          [this] { OnPage([](TEditor& p) { p.SendToBack(); }); });
    Route(Names({"Group", "PopupGroup", "GroupTool"}),
          [this] { OnPage([](TEditor& p) { p.GroupSelection(); }); });
    Route(Names({"Ungroup", "PopupUngroup", "UngroupTool"}),
          [this] { OnPage([](TEditor& p) { p.UngroupSelection(); }); });
    Route(Names({"SplitComponent"}), [this] { OnPage([](TEditor& p) { p.DissolveComponents(); }); });
    Route(Names({"Copy", "PopupCopy", "CopyTool"}),
          [this] { OnPage([](TEditor& p) { p.CopySelection(); }); });
    Route(Names({"Cut", "PopupCut", "CutTool"}), [this] { OnPage([](TEditor& p) { p.CutSelection(); }); });
    Route(Names({"Paste", "PopupPaste", "PasteTool"}),
          [this] { OnPage([](TEditor& p) { p.PasteClipboard(); }); });
    Route(Names({"Duplicate", "PopupDuplicate", "DuplicateTool"}), [this] {
        OnPage([](TEditor& p) {
            if (p.GestureInProgress()) {
                return;
            }
            // Ctrl on the duplicate button keeps duplicating after every placing click.
            p.DuplicatePlacement = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            p.DuplicateSelection();
            if (p.Mode() != PageMode::FloatingPlacement) {
                p.DuplicatePlacement = false;
            }
        });
    });
    if (!CancelOperation) {
        CancelOperation = [this] { OnPage([](TEditor& p) { p.EndOrCancel(); }); };
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateCommandStates(CurrentPage()); });
    }
    // Document files.
    Route(Names({"NewDocument", "NewDocumentTool"}), [this] { onNewDocument(); });
    Route(Names({"OpenDocument", "OpenDocumentTool"}), [this] { onOpenDocument(); });
    Route(Names({"SaveDocument", "SaveDocumentTool"}), [this] { onSaveDocument(); });
    Route(Names({"SaveDocumentAs"}), [this] { onSaveDocumentAs(); });
    Route(Names({"SaveAsTemplate"}), [this] { onSaveAsTemplate(); });
    Route(Names({"OpenTemplateFolder"}), [this] { onOpenTemplateFolder(); });
    Route(Names({"NewFromTemplate"}), [] {});
    if (QMenu* templates = menus_.value(QStringLiteral("TemplateMenu"))) {
        connect(templates, &QMenu::aboutToShow, this, [this] { onTemplateMenuShown(); });
    }
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { onFileMenuShown(); });
    // Pages.
    Route(Names({"NewPage", "TabNewPage"}), [this] { onNewPage(); });
    Route(Names({"TabCopyPage", "CopyPage"}), [this] { onCopyPage(); });
    Route(Names({"DeletePage", "TabDeletePage"}), [this] { onDeletePage(); });
    Route(Names({"TabSortPages"}), [this] { onSortPages(); });
    Route(Names({"PageProperties", "TabPageProperties"}), [this] { onPageProperties(); });
    Route(Names({"SavePageToFile"}), [this] { onSavePageToFile(); });
    Route(Names({"LoadPageFromFile"}), [this] { onLoadPageFromFile(); });
    if (!FollowSelectedLink) {
        FollowSelectedLink = [this] { onFollowLink(); };
    }
    Route(Names({"Undo", "UndoTool"}), [this] {
        OnPage([](TEditor& p) {
            p.Undo();
            p.Repaint();
        });
    });
    Route(Names({"Redo", "RedoTool"}), [this] {
        OnPage([](TEditor& p) {
            p.Redo();
            p.Repaint();
        });
    });

    // Zoom commands; the zoom button repeats the zoom chosen last from its menu.
    struct Zoom {
        const char* name;
        const char* image;
        void (TEditor::*operation)();
    };
    static constexpr Zoom kZooms[] = {
        {"ZoomPage", "ZOOM_PAGE", &TEditor::ZoomPage},
        {"ZoomElements", "ZOOM_ELEMENTS", &TEditor::ZoomDrawing},
        {"ZoomSelection", "ZOOM_SELECTION", &TEditor::ZoomSelection},
    };
    for (const Zoom& z : kZooms) {
        const auto operation = z.operation;
        const QString name = QString::fromLatin1(z.name);
        Route({name}, [this, operation, name] {
            OnPage([operation](TEditor& p) { (p.*operation)(); });
            QAction* zoomButton = actions_.value(QStringLiteral("ZoomTool"));
            zoomButton->setIcon(actions_.value(name)->icon());
            zoomButton->setData(name);
        });
    }
    actions_.value(QStringLiteral("ZoomTool"))->setData(QStringLiteral("ZoomPage"));
    Route(Names({"ZoomTool"}), [this] {
        const QString chosen = actions_.value(QStringLiteral("ZoomTool"))->data().toString();
        if (QAction* item = actions_.value(chosen); item != nullptr && item->isEnabled()) {
            item->trigger();
        }
    });

    // Window, help and folder commands.
    Route(Names({"Exit"}), [this] { close(); });
    Route(Names({"HelpContents"}), [this] { ShowHelpTopic(0); });
    Route(Names({"About"}), [this] { ShowAbout(); });
    Route(Names({"OpenLibraryFolder"}), [this] { OpenFolder(folders_.LibraryFolder); });
    Route(Names({"OpenTemplateFolder"}), [this] { OpenFolder(folders_.TemplateFolder); });

    // Menus rebuilt or updated as they open.
    for (const char* name : {"PageMenu", "TabPopup"}) {
        QMenu* menu = menus_.value(QString::fromLatin1(name));
        const QString gotoName = QString::fromLatin1(name[0] == 'P' ? "GotoPageMenu" : "TabGotoPageMenu");
        routed_.insert(gotoName);
        actions_.value(gotoName)->setEnabled(true);
        connect(menu, &QMenu::aboutToShow, this,
                [this, gotoName] { RebuildGotoPageMenu(menus_.value(gotoName)); });
    }
    connect(menus_.value(QStringLiteral("EditMenu")), &QMenu::aboutToShow, this, [this] {
        if (!IsComponentEditor) {
            UpdateCommandStates(CurrentPage());
        }
    });

    // The drawing-mode tool bar: only the modes whose gestures the page has can be chosen; the
    // temporary zoom of the Space key switches to the zoom mode all the same.
    availableModeTags_ = {0};
    for (QAction* action : modeGroup_->actions()) {
        const int tag = action->data().toInt();
        if (availableModeTags_.contains(tag)) {
            routed_.insert(action->objectName());
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, tag] { SelectDrawingMode(tag); });
        }
    }

    // Page tabs.
    connect(pageTabs_, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });
    // The tab under the right button is current before its pop-up opens.
    connect(pageTabs_, &TPageTabs::PopupRequested, this,
            [this](int, QPoint globalPos) { menus_.value(QStringLiteral("TabPopup"))->popup(globalPos); });
    libraryPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(libraryPanel_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        menus_.value(QStringLiteral("LibraryPopup"))->popup(libraryPanel_->mapToGlobal(at));
    });
}

// --- Command states ---------------------------------------------------------------------------------

void TMainWindow::UpdateCommandStates(TEditor* page) {
    if (page == nullptr || page->CreationInProgress) {
        return;
    }
    const TSelectionCounts c = CountSelection(*page);
    const bool any = c.selected > 0;
    SetCommandEnabled(Names({"Cut",
                             "PopupCut",
                             "CutTool",
                             "Copy",
                             "PopupCopy",
                             "CopyTool",
                             "Duplicate",
                             "PopupDuplicate",
                             "DuplicateTool",
                             "BringToFront",
                             "PopupBringToFront",
                             "BringToFrontTool",
                             "SendToBack",
                             "PopupSendToBack",
                             "SendToBackTool",
                             "Rotate",
                             "PopupRotate",
                             "Rotate90",
                             "Rotate90Tool",
                             "Scale",
                             "PopupScale",
                             "MirrorHorizontal",
                             "PopupMirrorHorizontal",
                             "MirrorHorizontalTool",
                             "MirrorVertical",
                             "PopupMirrorVertical",
                             "MirrorVerticalTool",
                             "Properties",
                             "CreateComponent",
                             "ColorizeElements",
                             "AdjustPenWidth",
                             "ZoomSelection"}),
                      any);
    SetCommandVisible(Names({"PopupColorizeElements"}), any);
    SetCommandEnabled(Names({"Delete", "PopupDelete", "DeleteTool"}), any || c.selectedGuides > 0);
    SetCommandEnabled(Names({"SelectAll", "ExportImage", "ClipboardExport", "ZoomElements"}),
                      !page->Objects.empty());
    SetCommandEnabled(Names({"Group", "PopupGroup", "GroupTool", "AlignTool"}), c.selected > 1);
    SetCommandEnabled(Names({"Ungroup", "PopupUngroup", "UngroupTool"}), c.groups > 0);
    SetCommandEnabled(Names({"Undo", "UndoTool"}), page->CanUndo());
    SetCommandEnabled(Names({"Redo", "RedoTool"}), page->CanRedo());
    // Paste takes the program's own format, plain text and images.
    const QMimeData* clip =
        QGuiApplication::clipboard() != nullptr ? QGuiApplication::clipboard()->mimeData() : nullptr;
    SetCommandEnabled(Names({"Paste", "PopupPaste", "PasteTool"}),
                      clip != nullptr &&
                          (clip->hasFormat(ClipboardMimeType()) || clip->hasText() || clip->hasImage()));
    const bool componentsToLibrary = c.components > 0 && !IsComponentEditor;
    SetCommandEnabled(Names({"AddComponentsToLibrary"}), componentsToLibrary);
    SetCommandVisible(Names({"PopupAddComponentsToLibrary"}), componentsToLibrary);
    // Parent links of components arrive with the component properties.
    SetCommandEnabled(Names({"AssignParent"}), false);
    SetCommandEnabled(Names({"SplitComponent"}), c.selected == 1 && c.firstSelected != nullptr &&
                                                     c.firstSelected->TypeCode == tcComponent);
    SetCommandEnabled(Names({"SaveFormSheet", "RemoveFormSheet"}), c.formSheetObjects > 0);
    // Whether a dimension is fixed is known once dimensions exist; until then neither item acts.
    SetCommandVisible(Names({"FixDimension", "UnfixDimension"}), c.dimensions > 0);
    SetCommandEnabled(Names({"FixDimension", "UnfixDimension"}), false);
}

// --- Drawing modes ----------------------------------------------------------------------------------

void TMainWindow::SelectDrawingMode(int tag) {
    if (tag < 0 || tag >= static_cast<int>(kModeOfTag.size()) || tag == 1) {
        return;
    }
    for (QAction* action : modeGroup_->actions()) {
        if (action->data().toInt() == tag) {
            action->setChecked(true);
        }
    }
    const TModeHints hints = ModeHints(tag, language_);
    labels_.value(QStringLiteral("ModeKeysLabel"))->clear();
    labels_.value(QStringLiteral("ModeHintLabel"))->setText(hints.Description);
    labels_.value(QStringLiteral("ModeKeysLabel"))->setText(hints.Keys);
    if (TEditor* page = CurrentPage()) {
        page->SetMode(kModeOfTag[static_cast<std::size_t>(tag)]);
    }
}

void TMainWindow::ReturnToEditMode() {
    SelectDrawingMode(0);
    if (QAction* duplicate = actions_.value(QStringLiteral("DuplicateTool")); duplicate->isCheckable()) {
        duplicate->setChecked(false);
    }
    // Setting the cursor to where it is lets the new cursor shape show.
    QCursor::setPos(QCursor::pos());
}

void TMainWindow::SpaceDown() {
    TEditor* page = CurrentPage();
    if (SpaceZoomActive || page == nullptr || page->CreationInProgress || page->Mode() == PageMode::Zoom ||
        page->LeftDown) {
        return;
    }
    ModeBeforeSpaceZoom = page->Mode();
    SelectDrawingMode(kZoomTag);
    SpaceZoomActive = true;
    QCursor::setPos(QCursor::pos());
}

void TMainWindow::SpaceUp() {
    if (!SpaceZoomActive) {
        return;
    }
    SpaceZoomActive = false;
    const int tag = TagOfMode(ModeBeforeSpaceZoom);
    if (tag >= 0) {
        SelectDrawingMode(tag);
    } else if (TEditor* page = CurrentPage()) {
        page->SetMode(ModeBeforeSpaceZoom);
    }
    QCursor::setPos(QCursor::pos());
}

// --- Pages ------------------------------------------------------------------------------------------

TEditor& TMainWindow::AddPage(const QString& name) {
    const TEditor* previous = CurrentPage();
    auto page = std::make_unique<TEditor>();
    page->PageName = name.left(kMaxPageNameLength);
    page->SetMode(previous != nullptr ? previous->Mode() : PageMode::Edit);
    WirePage(*page);
    if (resolver_ != nullptr) {
        resolver_->AttachPage(*page);
    }
    Pages.push_back(std::move(page));
    TEditor& added = *Pages.back();
    added.PageNumber = static_cast<int>(Pages.size());
    const int index = pageTabs_->addTab(MenuCaptionFromUserText(added.PageName) + u' ');
    // A tab bar that is not shown yet does not tell its layout that it grew.
    pageTabs_->updateGeometry();
    pageTabs_->setCurrentIndex(index); // shows the page
    if (CurrentPage() != &added) {
        ShowPage(index);
    }
    UpdateCommandStates(&added);
    added.ZoomPage();
    return added;
}

void TMainWindow::RemovePage(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return;
    }
    if (pageView_->Page() == Pages[static_cast<std::size_t>(index)].get()) {
        pageView_->SetPage(nullptr);
    }
    const QSignalBlocker block(pageTabs_);
    pageTabs_->removeTab(index);
    Pages.erase(Pages.begin() + index);
    RebuildTabCaptions();
    if (Pages.empty()) {
        horizontalRuler_->update();
        verticalRuler_->update();
        return;
    }
    ShowPage(pageTabs_->currentIndex());
}

void TMainWindow::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return;
    }
    TEditor* page = Pages[static_cast<std::size_t>(index)].get();
    Document.CurrentPageIndex = index;
    if (TEditor* shown = pageView_->Page(); shown != nullptr && shown != page) {
        shown->DeselectAll();
    }
    pageView_->SetPage(page);
    horizontalRuler_->update();
    verticalRuler_->update();
    UpdateCommandStates(page);
    ShowZoom(page->Zoom);
}

void TMainWindow::RebuildTabCaptions() {
    QStringList names;
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        Pages[i]->PageNumber = static_cast<int>(i) + 1;
        names << Pages[i]->PageName;
    }
    // The strip holds one tab per page; captions only change here.
    const QSignalBlocker block(pageTabs_);
    pageTabs_->SetPageNames(names, Document.TabPageNumbers);
}

void TMainWindow::RebuildGotoPageMenu(QMenu* menu) {
    menu->clear();
    for (int i = 0; i < static_cast<int>(Pages.size()); ++i) {
        QAction* item = menu->addAction(MenuCaptionFromUserText(TPageTabs::PageCaption(
            Pages[static_cast<std::size_t>(i)]->PageName, i, Document.TabPageNumbers)));
        item->setCheckable(true);
        item->setChecked(i == pageTabs_->currentIndex());
        connect(item, &QAction::triggered, this, [this, i] { pageTabs_->setCurrentIndex(i); });
    }
}

void TMainWindow::SwitchPage(bool backwards) {
    const int count = pageTabs_->count();
    if (count == 0) {
        return;
    }
    const int current = pageTabs_->currentIndex();
    pageTabs_->setCurrentIndex(backwards ? (current + count - 1) % count : (current + 1) % count);
}

// --- Notifications from a page ----------------------------------------------------------------------

void TMainWindow::WirePage(TEditor& page) {
    TEditor* p = &page;
    page.OnRulersChanged = [this](bool horizontal, bool vertical) {
        if (horizontal) {
            horizontalRuler_->update();
        }
        if (vertical) {
            verticalRuler_->update();
        }
    };
    page.OnModeFinished = [this] { ReturnToEditMode(); };
    page.OnModified = [this] { DocumentModified = true; };
    page.OnStatus = [this, p](const QString& cursorX, const QString& cursorY, const QString& deltaX,
                              const QString& deltaY, TPoint, float zoom) {
        if (p == CurrentPage()) {
            ShowStatus(cursorX, cursorY, deltaX, deltaY, zoom);
        }
    };
    page.OnStateChanged = [this, p] {
        if (p == CurrentPage()) {
            UpdateCommandStates(p);
        }
    };
    page.OnDrawingBusy = [this, p] { SetDrawingBusy(p->CreationInProgress); };
    page.OnHintText = [this](const QString& text1, TColor colour, const QString& text2) {
        const QColor c(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        for (const auto& [name, text] : {std::pair{QStringLiteral("DesignatorLabel"), text1},
                                         std::pair{QStringLiteral("ValueLabel"), text2}}) {
            QLabel* label = labels_.value(name);
            if (label->text() != text) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, c);
                label->setPalette(palette);
                label->setText(text);
            }
        }
    };
    page.OnSettingsChanged = [this, p] {
        if (p == CurrentPage()) {
            ShowZoom(p->Zoom);
        }
    };
    page.OnSwitchPage = [this] {
        SwitchPage((QGuiApplication::keyboardModifiers() | lastKeyModifiers_).testFlag(Qt::ShiftModifier));
    };
    page.OnReadError = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    page.OnClearParentChild = [this] { pageTabs_->update(); };
    page.OnParentChildChanged = [this] { pageTabs_->update(); };
}

void TMainWindow::ShowStatus(const QString& cursorX, const QString& cursorY, const QString& deltaX,
                             const QString& deltaY, float zoom) {
    labels_.value(QStringLiteral("CursorXLabel"))->setText(cursorX);
    labels_.value(QStringLiteral("CursorYLabel"))->setText(cursorY);
    labels_.value(QStringLiteral("DeltaXLabel"))->setText(deltaX);
    labels_.value(QStringLiteral("DeltaYLabel"))->setText(deltaY);
    ShowZoom(zoom);
}

void TMainWindow::ShowZoom(float zoom) {
    labels_.value(QStringLiteral("ZoomLabel"))
        ->setText(Text(TextId::ZoomCaption, language_) + QLocale().toString(double(zoom) * 3.33, 'f', 2));
}

void TMainWindow::SetDrawingBusy(bool busy) {
    // While a multi-point object is being built nothing else may start.
    for (QAction* menu : menuBar()->actions()) {
        menu->setEnabled(!busy);
    }
    commandToolBar_->setEnabled(!busy);
    modeToolBar_->setEnabled(!busy);
    libraryPanel_->setEnabled(!busy);
    statusBar()->setEnabled(!busy);
    pageTabs_->setEnabled(!busy);
}

// --- Help and folders -------------------------------------------------------------------------------

void TMainWindow::ShowHelpTopic(int topic) {
    const QString folder = FindHelpFolder(QCoreApplication::applicationDirPath());
    const QString page = HelpPageName(topic);
    const QString path = folder.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + page
                             : folder + page;
    if (folder.isEmpty() || !QFile::exists(path)) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::HelpPageMissing, language_).arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::HelpOpenFailed, language_).arg(QDir::toNativeSeparators(path)));
    }
}

void TMainWindow::OpenFolder(const QString& folder) {
    const QUrl url = QUrl::fromLocalFile(folder);
    const bool opened = QDir(folder).exists() && (OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url));
    if (!opened) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::FolderOpenFailed, language_).arg(QDir::toNativeSeparators(folder)));
    }
}

void TMainWindow::ShowAbout() {
    TInfoDialog about(TInfoDialog::Role::About, this);
    about.exec();
}

} // namespace korvo
