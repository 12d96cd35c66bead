// The main window's commands: routing of menu items and tool buttons to the current page, the
// enabling of commands for the page's state, the drawing-mode tool bar, the pages and their tabs,
// the page's notifications, help and folders.
#include "document/parentchild.h"
#include "shell/mainwindow.h"

#include "objects/dimension.h"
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
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <array>

namespace korvo {

namespace {

// Commands reach a page through a table of handlers indexed by command id. Route stores one
// handler per command, enables the command's main and pop-up actions and connects them to
// RunCommand, while SetCommandEnabled only ever enables routed commands. Most handlers go through
// OnPage, which does nothing unless the tab bar's current index selects an entry of Pages.
// MakePage builds and wires a page, AddPage gives it a tab, and ShowPage, reached from the tab
// bar's currentChanged, hands the view to it and refreshes rulers, status bar and command states.
// Drawing modes map to tool-bar tags through kModeOfTag; SelectDrawingMode turns a tag into
// buttons, hints and a page mode, and SpaceDown and SpaceUp borrow the zoom tag and then restore
// the earlier mode.
constexpr int kMaxPageNameLength = 30;

// Page mode of each drawing-mode button tag (tag 1 has no button).
constexpr std::array<PageMode, 15> kModeOfTag = {
    PageMode::Edit,       PageMode::Edit,      PageMode::Rectangle, PageMode::Ellipse,
    PageMode::Polygon,    PageMode::Lines,     PageMode::Text,      PageMode::Zoom,
    PageMode::Connection, PageMode::Picture,   PageMode::TextBlock, PageMode::SpecialShape,
    PageMode::Bezier,     PageMode::Dimension, PageMode::Measure};
// Index 7 of kModeOfTag is PageMode::Zoom; SpaceDown selects this tag for the temporary zoom of
// the Space key.
constexpr int kZoomTag = 7;

// The button tag that chooses a page mode; -1 for a mode no button chooses.
int TagOfMode(PageMode mode) {
    // Tags are scanned in order and the first match wins, so Edit maps to tag 0. A mode listed
    // nowhere, such as FloatingPlacement, yields -1.
    for (std::size_t tag = 0; tag < kModeOfTag.size(); ++tag) {
        if (tag != 1 && kModeOfTag[tag] == mode) {
            return static_cast<int>(tag);
        }
    }
    return -1;
}

// Selected objects, counted by kind, for the enabling of commands.
struct TSelectionCounts {
    // Selected objects only; selected guides are counted apart in selectedGuides.
    int selected = 0;
    int components = 0;
    int groups = 0;
    int dimensions = 0;
    // Selected dimensions whose AutoValue is false, that is, those that keep a fixed value; never
    // more than dimensions.
    int fixedDimensions = 0;
    // Counts every Background object, selected or not, so the form-sheet commands follow the page,
    // not the selection.
    int formSheetObjects = 0;
    int selectedGuides = 0;
    // The first selected object in Objects order; stays null when nothing is selected.
    TElement* firstSelected = nullptr;
};

// One pass over the objects, then one over both guide lists. Example: a selected group, a selected
// dimension with AutoValue false and an unselected background object give selected 2, groups 1,
// dimensions 1, fixedDimensions 1, formSheetObjects 1.
TSelectionCounts CountSelection(const TEditor& page) {
    TSelectionCounts c;
    for (const TElementPtr& e : page.Objects) {
        if (e->Background) {
            ++c.formSheetObjects;
        }
        if (!e->Selected) {
            continue;
        }
        // The post-increment tests the count as it was before this object, so only the first
        // selected object is remembered.
        if (c.selected++ == 0) {
            c.firstSelected = e.get();
        }
        c.components += e->TypeCode == tcComponent;
        c.groups += e->TypeCode == tcGroup;
        if (e->TypeCode == tcDimension) {
            ++c.dimensions;
            // The cast relies on TypeCode tcDimension marking an object as a TElemDimension.
            c.fixedDimensions += !static_cast<const TElemDimension&>(*e).AutoValue;
        }
    }
    for (const TGuideList* guides : {&page.VerticalGuides, &page.HorizontalGuides}) {
        for (const auto& g : *guides) {
            // Highlighted marks a selected guide; each true adds one.
            c.selectedGuides += g->Highlighted;
        }
    }
    return c;
}

} // namespace

// commandActions_ is indexed by Index(id); the stored Main pointer is returned as it is, and Route
// treats it as possibly null.
QAction* TMainWindow::Action(CommandId id) const {
    return commandActions_[Index(id)].Main;
}

// Falls back to the main action when the command has no pop-up item of its own, so hiding a pop-up
// item then hides the main action.
QAction* TMainWindow::PopupAction(CommandId id) const {
    const TCommandActions& actions = commandActions_[Index(id)];
    return actions.Popup != nullptr ? actions.Popup : actions.Main;
}

QMenu* TMainWindow::Menu(CommandPlace place) const {
    return menus_[static_cast<std::size_t>(place)];
}

// Reads the id stored under kCommandProperty; a null action or one without the property gives no
// command.
std::optional<CommandId> TMainWindow::CommandOf(const QAction* action) {
    const QVariant id = action != nullptr ? action->property(kCommandProperty) : QVariant();
    if (!id.isValid()) {
        return std::nullopt;
    }
    return static_cast<CommandId>(id.toInt());
}

bool TMainWindow::IsRouted(CommandId id) const {
    return static_cast<bool>(handlers_[Index(id)]);
}

// Returns false without doing anything when no handler was routed for the command.
bool TMainWindow::RunCommand(CommandId id) {
    const std::function<void()>& handler = handlers_[Index(id)];
    if (!handler) {
        return false;
    }
    handler();
    return true;
}

// Null when the tab bar does not exist yet, when no tab is current (-1), or when the index lies
// outside Pages.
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

// Each command may be routed only once (asserted in debug builds). Routing enables the actions, so
// a command is usable until UpdateCommandStates disables it; main and pop-up actions run the same
// handler.
void TMainWindow::Route(CommandId id, std::function<void()> handler) {
    Q_ASSERT(!handlers_[Index(id)]); // one handler per command
    handlers_[Index(id)] = std::move(handler);
    const TCommandActions& actions = commandActions_[Index(id)];
    for (QAction* action : {actions.Main, actions.Popup}) {
        if (action != nullptr) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        }
    }
}

// An action ends up enabled only when enabling is asked for and the command has a handler;
// enabling an unrouted command leaves it disabled.
void TMainWindow::SetCommandEnabled(std::initializer_list<CommandId> ids, bool enabled) {
    for (const CommandId id : ids) {
        const TCommandActions& actions = commandActions_[Index(id)];
        for (QAction* action : {actions.Main, actions.Popup}) {
            if (action != nullptr) {
                action->setEnabled(enabled && IsRouted(id));
            }
        }
    }
}

// Acts on the main action for commands that have no separate pop-up action, through PopupAction's
// fallback.
void TMainWindow::SetPopupItemVisible(std::initializer_list<CommandId> ids, bool visible) {
    for (const CommandId id : ids) {
        if (QAction* action = PopupAction(id)) {
            action->setVisible(visible);
        }
    }
}

// Meant to run once: a second call would route each command again and trip the assertion in Route.
void TMainWindow::ConnectCommands() {
    using enum CommandId;
    // Page operations.
    Route(Delete, [this] { OnPage([](TEditor& p) { p.DeleteSelection(); }); });
    Route(SelectAll, [this] { OnPage([](TEditor& p) { p.SelectAll(); }); });
    Route(BringToFront, [this] { OnPage([](TEditor& p) { p.BringToFront(); }); });
    Route(SendToBack, [this] { OnPage([](TEditor& p) { p.SendToBack(); }); });
    Route(Group, [this] { OnPage([](TEditor& p) { p.GroupSelection(); }); });
    Route(Ungroup, [this] { OnPage([](TEditor& p) { p.UngroupSelection(); }); });
    Route(SplitComponent, [this] { OnPage([](TEditor& p) { p.DissolveComponents(); }); });
    Route(Copy, [this] { OnPage([](TEditor& p) { p.CopySelection(); }); });
    Route(Cut, [this] { OnPage([](TEditor& p) { p.CutSelection(); }); });
    Route(Paste, [this] { OnPage([](TEditor& p) { p.PasteClipboard(); }); });
    Route(Duplicate, [this] {
        OnPage([](TEditor& p) {
            // No duplicate is made while a gesture is under way.
            if (p.GestureInProgress()) {
                return;
            }
            // Ctrl on the duplicate button keeps duplicating after every placing click.
            p.DuplicatePlacement = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            p.DuplicateSelection();
            // DuplicatePlacement stays set only when duplicating started a floating placement;
            // otherwise it is cleared so it cannot affect a later placement.
            if (p.Mode() != PageMode::FloatingPlacement) {
                p.DuplicatePlacement = false;
            }
        });
    });
    Route(Undo, [this] {
        OnPage([](TEditor& p) {
            p.Undo();
            // Undo and Redo change the objects, so the page is repainted right after.
            p.Repaint();
        });
    });
    Route(Redo, [this] {
        OnPage([](TEditor& p) {
            p.Redo();
            p.Repaint();
        });
    });
    // CancelOperation and FollowSelectedLink are only filled when empty, so a function set before
    // ConnectCommands is kept.
    if (!CancelOperation) {
        CancelOperation = [this] { OnPage([](TEditor& p) { p.EndOrCancel(); }); };
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // A clipboard change, also from another program, re-evaluates the command states; this is
        // how Paste follows the clipboard.
        connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateCommandStates(CurrentPage()); });
    }

    // Document files.
    Route(NewDocument, [this] { onNewDocument(); });
    Route(OpenDocument, [this] { onOpenDocument(); });
    Route(SaveDocument, [this] { onSaveDocument(); });
    Route(SaveDocumentAs, [this] { onSaveDocumentAs(); });
    Route(SaveAsTemplate, [this] { onSaveAsTemplate(); });
    Route(OpenTemplateFolder, [this] { onOpenTemplateFolder(); });
    // The item holds the submenu of templates, filled as the template menu opens.
    Route(NewFromTemplate, [] {});
    // The NewFromTemplate handler does nothing, but routing it gives the item a handler, so it can
    // be enabled to hold its submenu.
    connect(Menu(CommandPlace::TemplateMenu), &QMenu::aboutToShow, this, [this] { onTemplateMenuShown(); });
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { onFileMenuShown(); });

    // Pages.
    Route(NewPage, [this] { onNewPage(); });
    Route(CopyPage, [this] { onCopyPage(); });
    Route(DeletePage, [this] { onDeletePage(); });
    Route(SortPages, [this] { onSortPages(); });
    Route(PageProperties, [this] { onPageProperties(); });
    Route(SavePageToFile, [this] { onSavePageToFile(); });
    Route(LoadPageFromFile, [this] { onLoadPageFromFile(); });
    if (!FollowSelectedLink) {
        FollowSelectedLink = [this] { onFollowLink(); };
    }
    // The menu item does what F8 does.
    Route(FollowLink, [this] {
        // FollowSelectedLink is tested at run time because it is a replaceable function object
        // that may have been cleared.
        if (FollowSelectedLink) {
            FollowSelectedLink();
        }
    });

    // Zoom commands; the zoom button repeats the zoom chosen last from its menu.
    struct Zoom {
        CommandId command;
        // A parameterless TEditor member, invoked on the current page with .* in the handler.
        void (TEditor::*operation)();
    };
    static constexpr Zoom kZooms[] = {
        {ZoomPage, &TEditor::ZoomPage},
        {ZoomElements, &TEditor::ZoomDrawing},
        {ZoomSelection, &TEditor::ZoomSelection},
    };
    // Each zoom handler zooms the current page and makes the repeat button copy its icon and store
    // its command in the action's data. Example: choosing ZoomSelection sets RepeatZoom's data to
    // ZoomSelection's id, so the next press of the button zooms the selection again.
    for (const Zoom& z : kZooms) {
        Route(z.command, [this, z] {
            OnPage([z](TEditor& p) { (p.*z.operation)(); });
            QAction* zoomButton = Action(RepeatZoom);
            zoomButton->setIcon(Action(z.command)->icon());
            zoomButton->setData(static_cast<int>(z.command));
        });
    }
    // Until a zoom is chosen from the menu the repeat button stands for ZoomPage.
    Action(RepeatZoom)->setData(static_cast<int>(ZoomPage));
    Route(RepeatZoom, [this] {
        const auto chosen = static_cast<CommandId>(Action(RepeatZoom)->data().toInt());
        // The remembered command fires through its own action, and only when that action is
        // enabled; RepeatZoom therefore does nothing for ZoomSelection while nothing is selected.
        if (QAction* item = Action(chosen); item != nullptr && item->isEnabled()) {
            item->trigger();
        }
    });

    ConnectSnapCommands();

    // Window, help and folder commands.
    Route(Exit, [this] { close(); });
    // Topic 0 is passed to HelpPageName for the contents page.
    Route(HelpContents, [this] { ShowHelpTopic(0); });
    Route(About, [this] { ShowAbout(); });
    Route(OpenLibraryFolder, [this] { OpenFolder(folders_.LibraryFolder); });

    // Menus rebuilt or updated as they open.
    for (const auto& [menu, gotoMenu] : {std::pair{CommandPlace::PageMenu, CommandPlace::GotoPageMenu},
                                         std::pair{CommandPlace::TabPopup, CommandPlace::TabGotoPageMenu}}) {
        // Before the page menu or the tab pop-up opens, its goto-page submenu is rebuilt from the
        // current pages.
        connect(Menu(menu), &QMenu::aboutToShow, this,
                [this, gotoMenu] { RebuildGotoPageMenu(Menu(gotoMenu)); });
    }
    connect(Menu(CommandPlace::EditMenu), &QMenu::aboutToShow, this, [this] {
        // The component editor does not refresh the edit commands when its edit menu opens.
        if (!IsComponentEditor) {
            UpdateCommandStates(CurrentPage());
        }
    });

    // The drawing-mode tool bar: only the modes whose gestures the page has can be chosen; the
    // temporary zoom of the Space key switches to the zoom mode all the same.
    availableModeTags_ = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // Only mode actions whose tag is in availableModeTags_ get a handler; tag 1 is missing from
    // the list, so its action stays unrouted and SetCommandEnabled can never enable it.
    for (QAction* action : modeGroup_->actions()) {
        const int tag = action->data().toInt();
        if (availableModeTags_.contains(tag)) {
            // Dereferencing CommandOf's result requires every mode action to carry a command id.
            Route(*CommandOf(action), [this, tag] { SelectDrawingMode(tag); });
        }
    }

    // Page tabs.
    connect(pageTabs_, &TPageTabs::currentChanged, this, [this](int index) { ShowPage(index); });
    // The tab under the right button is current before its pop-up opens.
    connect(pageTabs_, &TPageTabs::PopupRequested, this,
            [this](int, QPoint globalPos) { Menu(CommandPlace::TabPopup)->popup(globalPos); });
    // The remaining command groups are routed by their own methods; none of them may route a
    // command already routed above, since Route asserts one handler per command.
    RouteProperties();
    RouteTransforms();
    RouteDrawingTools();
    RouteFormSheets();
    RouteViewSwitches();
    RouteRulers();
    RouteSettingsDialog();
    RouteComponentCommands();
    RouteComponentEditor();
    RouteLibrary();
    RouteNumbering();
    RouteComponentLists();
    RoutePartsList();
    RoutePrint();
    RouteExport();
}

// --- Command states ---------------------------------------------------------------------------------

void TMainWindow::UpdateCommandStates(TEditor* page) {
    // Without a page, or while a multi-point object is being built, the states stay as they were;
    // SetDrawingBusy disables the menus and bars during such a build.
    if (page == nullptr || page->CreationInProgress) {
        return;
    }
    using enum CommandId;
    const TSelectionCounts c = CountSelection(*page);
    const bool any = c.selected > 0;
    SetCommandEnabled({Cut, Copy, Duplicate, BringToFront, SendToBack, Rotate, Rotate90, Scale,
                       MirrorHorizontal, MirrorVertical, Properties, CreateComponent, ColorizeElements,
                       AdjustPenWidth, ZoomSelection},
                      any);
    // The pop-up item "Colorize elements..." is shown rather than enabled.
    SetPopupItemVisible({ColorizeElements}, any);
    // Delete also works when only guides are selected.
    SetCommandEnabled({Delete}, any || c.selectedGuides > 0);
    // These need objects on the page, whether selected or not.
    SetCommandEnabled({SelectAll, ExportImage, ClipboardExport, ZoomElements}, !page->Objects.empty());
    // Group and Align need at least two selected objects.
    SetCommandEnabled({Group, Align}, c.selected > 1);
    SetCommandEnabled({Ungroup}, c.groups > 0);
    SetCommandEnabled({Undo}, page->CanUndo());
    SetCommandEnabled({Redo}, page->CanRedo());
    // Paste takes the program's own format, plain text and images.
    const QMimeData* clip =
        QGuiApplication::clipboard() != nullptr ? QGuiApplication::clipboard()->mimeData() : nullptr;
    // Paste is enabled when the clipboard holds any of the three kinds; an empty clipboard or no
    // clipboard disables it.
    SetCommandEnabled({Paste}, clip != nullptr && (clip->hasFormat(ClipboardMimeType()) || clip->hasText() ||
                                                   clip->hasImage()));
    // Adding components to the library is not offered inside the component editor.
    const bool componentsToLibrary = c.components > 0 && !IsComponentEditor;
    // The menu item is enabled, the pop-up item shown.
    if (QAction* item = Action(AddComponentsToLibrary)) {
        // Set on the main action alone, because SetCommandEnabled would also enable the pop-up
        // item, which here is governed by visibility instead.
        item->setEnabled(componentsToLibrary && IsRouted(AddComponentsToLibrary));
    }
    SetPopupItemVisible({AddComponentsToLibrary}, componentsToLibrary);
    // Only a single selected component can be split; with one selection firstSelected is that
    // object.
    SetCommandEnabled({SplitComponent}, c.selected == 1 && c.firstSelected != nullptr &&
                                            c.firstSelected->TypeCode == tcComponent);
    SetCommandEnabled({SaveFormSheet, RemoveFormSheet}, c.formSheetObjects > 0);
    // Fixing acts on the dimensions that measure, unfixing on those that keep a value.
    SetPopupItemVisible({FixDimension, UnfixDimension}, c.dimensions > 0);
    // Example: three selected dimensions, one fixed: Fix is enabled (1 < 3) and Unfix too (1 > 0).
    // With no dimension selected both items are hidden, Fix is disabled because 0 < 0 fails, and
    // Unfix because 0 > 0 fails.
    SetCommandEnabled({FixDimension}, c.fixedDimensions < c.dimensions);
    SetCommandEnabled({UnfixDimension}, c.fixedDimensions > 0);
}

// --- Drawing modes ----------------------------------------------------------------------------------

void TMainWindow::SelectDrawingMode(int tag) {
    // Tags outside kModeOfTag and tag 1 are ignored.
    if (tag < 0 || tag >= static_cast<int>(kModeOfTag.size()) || tag == 1) {
        return;
    }
    // The special shapes are chosen in their dialog before the tool starts; cancelled, the window
    // stays in (or returns to) edit mode.
    if (kModeOfTag[static_cast<std::size_t>(tag)] == PageMode::SpecialShape && !ConfirmSpecialShape()) {
        // A cancelled dialog turns the request into tag 0, and the rest of the method then runs
        // for edit mode.
        tag = 0;
    }
    if (const std::optional<CommandId> button = DrawingModeCommand(tag)) {
        // Checking the button keeps the tool bar in step when the mode is chosen by code, as
        // SpaceDown and ReturnToEditMode do.
        Action(*button)->setChecked(true);
    }
    // The dimension tool shows the dimensions it draws.
    if (kModeOfTag[static_cast<std::size_t>(tag)] == PageMode::Dimension &&
        !Action(CommandId::ShowDimensions)->isChecked()) {
        // trigger rather than setChecked, so that the ShowDimensions command's own handler runs as
        // well.
        Action(CommandId::ShowDimensions)->trigger();
    }
    const TModeHints hints = ModeHints(tag, language_);
    status_.ModeKeys->clear();
    status_.ModeHint->setText(hints.Description);
    status_.ModeKeys->setText(hints.Keys);
    // The page's mode is set last; without a page only the buttons and the status bar change.
    if (TEditor* page = CurrentPage()) {
        page->SetMode(kModeOfTag[static_cast<std::size_t>(tag)]);
    }
}

void TMainWindow::ReturnToEditMode() {
    SelectDrawingMode(0);
    // When Duplicate is a checkable button its check mark is cleared on the return to edit mode.
    if (QAction* duplicate = Action(CommandId::Duplicate); duplicate->isCheckable()) {
        duplicate->setChecked(false);
    }
    // Setting the cursor to where it is lets the new cursor shape show.
    QCursor::setPos(QCursor::pos());
}

void TMainWindow::SpaceDown() {
    TEditor* page = CurrentPage();
    // No temporary zoom when it is already active, without a page, during a multi-point build, in
    // zoom mode already, or while the left button is down.
    if (SpaceZoomActive || page == nullptr || page->CreationInProgress || page->Mode() == PageMode::Zoom ||
        page->LeftDown) {
        return;
    }
    // Remembered so that SpaceUp can restore this mode.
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
    // Modes that have a button go back through SelectDrawingMode so buttons and hints follow; a
    // mode without one, such as FloatingPlacement, is set on the page alone.
    const int tag = TagOfMode(ModeBeforeSpaceZoom);
    if (tag >= 0) {
        SelectDrawingMode(tag);
    } else if (TEditor* page = CurrentPage()) {
        page->SetMode(ModeBeforeSpaceZoom);
    }
    QCursor::setPos(QCursor::pos());
}

// --- Pages ------------------------------------------------------------------------------------------

TEditor& TMainWindow::MakePage(const QString& name) {
    // Read before the new page is added, so the mode comes from the page shown until now.
    const TEditor* previous = CurrentPage();
    auto page = std::make_unique<TEditor>();
    // Names longer than kMaxPageNameLength are cut to their first 30 characters.
    page->PageName = name.left(kMaxPageNameLength);
    // A new page takes the drawing mode of the page shown before (never a floating placement,
    // which belongs to the page whose paste floats).
    page->SetMode(previous != nullptr && previous->Mode() != PageMode::FloatingPlacement ? previous->Mode()
                                                                                         : PageMode::Edit);
    // The page gets its callbacks and shared settings before it is attached to the resolver and
    // stored.
    WirePage(*page);
    if (resolver_ != nullptr) {
        resolver_->AttachPage(*page);
    }
    Pages.push_back(std::move(page));
    TEditor& made = *Pages.back();
    // PageNumber is one-based: the first page gets 1.
    made.PageNumber = static_cast<int>(Pages.size());
    return made;
}

TEditor& TMainWindow::AddPage(const QString& name) {
    TEditor& added = MakePage(name);
    // The caption is the converted page name plus a trailing space; RebuildTabCaptions later
    // replaces all captions through SetPageNames.
    const int index = pageTabs_->addTab(MenuCaptionFromUserText(added.PageName) + u' ');
    // A tab bar that is not shown yet does not tell its layout that it grew.
    pageTabs_->updateGeometry();
    pageTabs_->setCurrentIndex(index); // shows the page
    if (CurrentPage() != &added) {
        ShowPage(index);
    }
    // The new page's commands are enabled for its empty state, then it is zoomed to its page.
    UpdateCommandStates(&added);
    added.ZoomPage();
    return added;
}

void TMainWindow::RemovePage(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return;
    }
    // The view drops the page before erase destroys it.
    if (pageView_->Page() == Pages[static_cast<std::size_t>(index)].get()) {
        pageView_->SetPage(nullptr);
    }
    // Signals stay blocked while the tab and the page are removed, so currentChanged cannot call
    // ShowPage with an index into a Pages that still holds the removed page; ShowPage is called
    // explicitly at the end.
    const QSignalBlocker block(pageTabs_);
    pageTabs_->removeTab(index);
    Pages.erase(Pages.begin() + index);
    // Renumbers the remaining pages and refreshes every caption.
    RebuildTabCaptions();
    // With no page left the view stays empty and only the rulers repaint.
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
    // The document remembers the index of the page shown.
    Document.CurrentPageIndex = index;
    // Only when switching away from another page; showing the page already in the view skips this
    // block.
    if (TEditor* shown = pageView_->Page(); shown != nullptr && shown != page) {
        // A paste or duplicate that still floats over the page left is taken away first, as
        // Escape does: what was placed keeps its undo steps, and nothing stays behind that no
        // undo step records.
        if (shown->Mode() == PageMode::FloatingPlacement) {
            shown->EndOrCancel();
        }
        shown->DeselectAll();
        // The page shown next takes over the drawing mode.
        page->SetMode(shown->Mode());
    }
    // Everything below refreshes for the new page: rulers, command states, banner, zoom, grid and
    // scale labels.
    pageView_->SetPage(page);
    horizontalRuler_->update();
    verticalRuler_->update();
    UpdateCommandStates(page);
    UpdateFormSheetBanner();
    ShowZoom(page->Zoom);
    UpdateGridLabel();
    UpdateScaleLabels();
}

void TMainWindow::RebuildTabCaptions() {
    QStringList names;
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        // Page numbers follow the order of Pages, starting at 1.
        Pages[i]->PageNumber = static_cast<int>(i) + 1;
        names << Pages[i]->PageName;
    }
    // The strip holds one tab per page; captions only change here.
    const QSignalBlocker block(pageTabs_);
    pageTabs_->SetPageNames(names, Document.TabPageNumbers);
}

void TMainWindow::RebuildGotoPageMenu(QMenu* menu) {
    // Rebuilt from scratch on every opening, so the captured index i always matches the current
    // Pages; each item switches tabs, which goes through ShowPage.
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
    // Wraps around: with 3 pages, backwards from 0 gives (0 + 3 - 1) % 3 = 2 and forwards from 2
    // gives 0; adding count before the modulo keeps the result non-negative.
    pageTabs_->setCurrentIndex(backwards ? (current + count - 1) % count : (current + 1) % count);
}

// --- Notifications from a page ----------------------------------------------------------------------

void TMainWindow::WirePage(TEditor& page) {
    // The callbacks keep the page's address; Pages holds unique_ptrs, so erasing or moving entries
    // does not move the page objects themselves.
    TEditor* p = &page;
    // Every page points to the window's one snap settings and display settings.
    page.Snap = &snapSettings_;
    page.Display = &display_;
    // The parent-child display is off in the component editor whatever the setting says.
    page.ParentChildDisplay = !IsComponentEditor && State().ShowParentChild;
    page.OnPopup = [this, p](PagePopup popup, TPoint device) { OpenPagePopup(*p, popup, device); };
    page.OnFollowLink = [this, p] { FollowHoveredLink(*p); };
    page.OnLinkHover = [this, p] { SupplyLinkHint(*p); };
    page.OnProperties = [this, p](TElement* object) {
        if (object != nullptr) {
            OpenObjectProperties(*p, *object);
        }
    };
    page.OnRulersChanged = [this](bool horizontal, bool vertical) {
        if (horizontal) {
            horizontalRuler_->update();
        }
        if (vertical) {
            verticalRuler_->update();
        }
    };
    page.OnModeFinished = [this] {
        ReturnToEditMode();
        pageView_->SyncMouseGrab();
    };
    // Any page's change marks the whole document as modified.
    page.OnModified = [this] { DocumentModified = true; };
    page.OnStatus = [this, p](const QString& cursorX, const QString& cursorY, const QString& deltaX,
                              const QString& deltaY, TPoint cursor, float zoom) {
        // Status reports from a page that is not shown are dropped.
        if (p == CurrentPage()) {
            ShowStatus(cursorX, cursorY, deltaX, deltaY, zoom);
            ShowCursorMarks(cursor);
        }
    };
    page.OnStateChanged = [this, p] {
        if (p == CurrentPage()) {
            UpdateCommandStates(p);
            // A paste or duplicate may have begun or ended a floating placement.
            pageView_->SyncMouseGrab();
        }
    };
    WireDrawingTools(page);
    // Menus, bars, panel and tabs are disabled exactly while the page builds an object.
    page.OnDrawingBusy = [this, p] { SetDrawingBusy(p->CreationInProgress); };
    page.OnHintText = [this](const QString& designator, TColor colour, const QString& value) {
        // TColor is read with red in the lowest byte, then green, then blue.
        const QColor c(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
        for (const auto& [label, text] :
             {std::pair{status_.Designator, designator}, std::pair{status_.Value, value}}) {
            // A label is repainted, colour included, only when its text changes.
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
        ShowSnapSettings();
    };
    page.OnSwitchPage = [this] {
        // Shift, held now or present in lastKeyModifiers_, makes the switch go backwards.
        SwitchPage((QGuiApplication::keyboardModifiers() | lastKeyModifiers_).testFlag(Qt::ShiftModifier));
    };
    page.OnReadError = [this](const QString& message) { ShowMessage(QMessageBox::Information, message); };
    // Pasted components and those undo or redo brought back find their families again.
    page.OnObjectsInserted = [this, &page](std::size_t first) { LinkInsertedObjects(Pages, page, first); };
    page.OnObjectsRestored = [this, &page] { LinkInsertedObjects(Pages, page); };
    // The tabs repaint when parent-child markings are cleared or change.
    page.OnClearParentChild = [this] { pageTabs_->update(); };
    page.OnParentChildChanged = [this] { pageTabs_->update(); };
}

void TMainWindow::ShowStatus(const QString& cursorX, const QString& cursorY, const QString& deltaX,
                             const QString& deltaY, float zoom) {
    status_.CursorX->setText(cursorX);
    status_.CursorY->setText(cursorY);
    status_.DeltaX->setText(deltaX);
    status_.DeltaY->setText(deltaY);
    ShowZoom(zoom);
}

void TMainWindow::ShowZoom(float zoom) {
    // The zoom shown is the page's Zoom times 3.33 with two decimals in the user's locale; a Zoom
    // of 30 shows as 99.90.
    status_.Zoom->setText(Text(TextId::ZoomCaption, language_) +
                          QLocale().toString(double(zoom) * 3.33, 'f', 2));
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
    // When no help folder is found, the message names the path the page would have under the
    // application's help folder.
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
    // OpenUrl, when set, replaces QDesktopServices for opening the page.
    const bool opened = OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::HelpOpenFailed, language_).arg(QDir::toNativeSeparators(path)));
    }
}

void TMainWindow::OpenFolder(const QString& folder) {
    const QUrl url = QUrl::fromLocalFile(folder);
    // A folder that does not exist is reported like one that failed to open; the URL is only
    // opened when the folder exists.
    const bool opened = QDir(folder).exists() && (OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url));
    if (!opened) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::FolderOpenFailed, language_).arg(QDir::toNativeSeparators(folder)));
    }
}

void TMainWindow::ShowAbout() {
    TInfoDialog about(TInfoDialog::Role::About, this);
    // Shown modally; the call returns when the dialog closes.
    about.exec();
}

} // namespace korvo
