// The main window's creation, layout, first show and splash, caption and shutdown.
#include "shell/mainwindow.h"
#include "document/parentchild.h"
#include "shell/pagetabs.h"

#include "editor/page.h"
#include "editor/rulerguide.h"
#include "library/librarydrag.h"
#include "library/librarypages.h"
#include "library/librarypanel.h"
#include "objects/processstate.h"
#include "shell/pageview.h"
#include "shell/splash.h"
#include "shell/texts.h"
#include "shell/toolicons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace korvo {

namespace {

// The starting width in pixels of the library panel; the 1000 for the right side is only a share
// that QSplitter fits to the real width.
constexpr int kLibraryPanelWidth = 190;

} // namespace

TMainWindow::TMainWindow(QWidget* parent) : TMainWindow(TStartOptions{}, parent) {}

// The order below matters: the language comes first because every caption is read in it, and
// settings are read only once the controls exist.
TMainWindow::TMainWindow(const TStartOptions& options, QWidget* parent)
    : QMainWindow(parent), IsComponentEditor(options.ComponentEditor),
      splashMilliseconds_(options.SplashMilliseconds) {
    setObjectName(QStringLiteral("MainWindow"));
    // 1. The language, read before anything else.
    language_ = options.LanguageIndex
                    ? NormalizeLanguageIndex(*options.LanguageIndex)
                    : (IsComponentEditor ? State().LanguageIndex : ReadLanguageIndex(LanguageFileFolders()));
    // Only the main window writes the language into the shared state and installs Qt's
    // translations; the component editor takes them as they are.
    if (!IsComponentEditor) {
        State().LanguageIndex = language_;
        InstallQtTranslations();
    }
    // Without explicit arguments the process arguments are used, minus the program path.
    arguments_ = options.Arguments ? *options.Arguments : QCoreApplication::arguments().mid(1);

    // 3. The file version is the newest while nothing is read; the main window shows the splash.
    State().FileVersion = kNewestFileVersion;
    // The splash exists only in the main window and is destroyed in EndSplash or when the window
    // closes.
    if (!IsComponentEditor) {
        splash_ = std::make_unique<TInfoDialog>(TInfoDialog::Role::Splash, this);
        splash_->show();
    }

    // 4. Tool images and the controls that show them.
    BuildMenus();
    // Menus come first: actions are made once per command and cached, so tool bars, status bar and
    // pop-ups share the same QAction, and ConnectCommands runs after all of them exist.
    BuildToolBars();
    BuildCentralArea();
    BuildStatusBar();
    BuildPopupMenus();
    ConnectCommands();

    // 5. Folders, and the settings file.
    folders_ = DetermineFolders(language_);
    // Defaults come first; only the main window then overrides them from the settings file.
    settings_ = DefaultSettings(SettingsContext());
    if (!IsComponentEditor) {
        ReadSettingsFile();
    }

    // 6. The document starts with one page. Pages that a load creates are wired to the window too;
    // their texts expand placeholders from the document.
    resolver_ = std::make_unique<TPlaceholderResolver>(Document);
    // While readingPages_ is set MakePage is used, otherwise AddPage.
    Document.CreatePage = [this](const QString& name) -> TEditor& {
        return readingPages_ ? MakePage(name) : AddPage(name);
    };
    Document.RemoveAllPages = [this] { RemoveAllPages(); };
    Document.PagesRead = [this](std::size_t firstNewPage) { LinkLoadedPages(Pages, firstNewPage); };
    Document.AskYesNo = [this](const QString& text) {
        return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    // Connected here but not started.
    connect(&autoSaveTimer_, &QTimer::timeout, this, &TMainWindow::onAutoSaveTimer);
    AddPage(Text(TextId::NewPageName, language_));

    if (!IsComponentEditor) {
        StartLibrary();
    }

    // 8. Caption, the window maximised or where the settings put it.
    UpdateCaption();
    ApplyWindowGeometry();

    // 14. Status labels cleared, edit mode, no temporary zoom.
    status_.Designator->clear();
    status_.Value->clear();
    ReturnToEditMode();
    SpaceZoomActive = false;

    // Single-shot; showEvent starts it on the first show and its timeout ends the splash.
    splashTimer_.setSingleShot(true);
    splashTimer_.setInterval(splashMilliseconds_);
    connect(&splashTimer_, &QTimer::timeout, this, &TMainWindow::EndSplash);
    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);
    // Runs last, after every control it may change exists.
    SetUpComponentEditorMode();
}

// The application-wide filter goes first so no event reaches a window being torn down, and the
// view drops its page before the pages are destroyed.
TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
    rulerDrag_.reset(); // it takes its line away from a page that still exists
    libraryDrag_.reset();
    if (pageView_ != nullptr) {
        pageView_->SetPage(nullptr);
    }
    Pages.clear();
}

void TMainWindow::InstallQtTranslations() {
    // Qt's own dialog texts (buttons, file dialogs) from Debian's Qt translations, when installed.
    static constexpr const char* kQtLocale[] = {"de", nullptr, "fr"};
    // An entry of nullptr, as at index 1, installs no Qt translation.
    const char* locale = kQtLocale[language_];
    if (locale == nullptr) {
        return;
    }
    auto* translator = new QTranslator(this);
    // For "de" this loads qtbase_de from Qt's translations path; a failed load deletes the
    // translator again.
    if (translator->load(QStringLiteral("qtbase_") + QLatin1StringView(locale),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator_ = translator;
    } else {
        delete translator;
    }
}

// --- Layout ---------------------------------------------------------------------------------------

QAction* TMainWindow::NewCommandAction(CommandId id, const TText& caption) {
    // The caption falls back to the hint when it is empty in the current language; the command id
    // is stored as an int property on the action.
    const TCommand& command = Command(id);
    auto* action = new QAction(this);
    action->setProperty(kCommandProperty, static_cast<int>(id));
    const QString hint = command.Hint.In(language_);
    const QString text = caption.In(language_);
    action->setText(text.isEmpty() ? hint : text);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (!command.Icon.empty()) {
        action->setIcon(ToolIcon(QString::fromLatin1(command.Icon.data(), qsizetype(command.Icon.size()))));
    }
    action->setEnabled(false); // until a handler is routed to it
    return action;
}

// Creates the command's main action on first use and caches it; only this action carries the
// shortcut, so no copy registers it twice.
QAction* TMainWindow::CommandAction(CommandId id) {
    QAction*& action = commandActions_[Index(id)].Main;
    if (action == nullptr) {
        const TCommand& command = Command(id);
        action = NewCommandAction(id, command.Caption);
        if (command.HasShortcut()) {
            action->setShortcut(QKeySequence(command.Shortcut));
        }
    }
    return action;
}

// A separate pop-up action exists only for a command whose English pop-up caption is not empty; it
// stays disabled until routed like the main one.
QAction* TMainWindow::PopupCommandAction(CommandId id) {
    const TCommand& command = Command(id);
    if (command.PopupCaption.en.empty()) {
        return CommandAction(id); // the same item as in its menu
    }
    QAction*& action = commandActions_[Index(id)].Popup;
    if (action == nullptr) {
        action = NewCommandAction(id, command.PopupCaption);
        action->setIcon({}); // pop-up items of their own show no image
    }
    return action;
}

// Builds one menu and, recursively, its submenus: menu-bar menus go on the bar, submenus under
// their parent and every other place becomes a free menu owned by the window, recorded in menus_
// under its id.
QMenu* TMainWindow::BuildMenu(CommandPlace id, QMenu* parent) {
    const TPlace& place = korvo::Place(id);
    QMenu* menu = nullptr;
    const QString caption = place.Caption.In(language_);
    switch (place.Kind) {
    case PlaceKind::MenuBarMenu:
        menu = menuBar()->addMenu(caption);
        break;
    case PlaceKind::SubMenu:
        menu = parent->addMenu(caption);
        break;
    default:
        menu = new QMenu(this);
        break;
    }
    const QString name = QLatin1StringView(place.Name.data(), qsizetype(place.Name.size()));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menus_[static_cast<std::size_t>(id)] = menu;
    for (const TPlaceEntry& entry : place.Entries) {
        switch (entry.What) {
        case TPlaceEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case TPlaceEntry::Kind::SubMenu:
            BuildMenu(entry.SubMenu, menu);
            break;
        case TPlaceEntry::Kind::Command:
            // Entries of pop-up places take the pop-up variant of the action.
            menu->addAction(IsPopup(id) ? PopupCommandAction(entry.Command) : CommandAction(entry.Command));
            break;
        }
    }
    return menu;
}

// The component editor's menu is built in every window and stays in menus_; the main window only
// takes it off the bar.
void TMainWindow::BuildMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    for (const CommandPlace id : MenuBarMenus()) {
        BuildMenu(id, nullptr);
    }
    // The component editor's menu comes last, and only the editor shows it.
    QMenu* editorMenu = BuildMenu(CommandPlace::ComponentEditorMenu, nullptr);
    if (!IsComponentEditor) {
        menuBar()->removeAction(editorMenu->menuAction());
    }
    fileMenu_ = Menu(CommandPlace::FileMenu);
    exitItem_ = Action(CommandId::Exit);
    for (const CommandId id : {CommandId::FixGuides, CommandId::HideGuides}) {
        Action(id)->setCheckable(true);
    }
}

// Any entry that is not a command becomes a separator.
QToolBar* TMainWindow::BuildToolBar(CommandPlace id) {
    const TPlace& place = korvo::Place(id);
    const QString name = QLatin1StringView(place.Name.data(), qsizetype(place.Name.size()));
    auto* bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    for (const TPlaceEntry& entry : place.Entries) {
        if (entry.What == TPlaceEntry::Kind::Command) {
            bar->addAction(CommandAction(entry.Command));
        } else {
            bar->addSeparator();
        }
    }
    return bar;
}

void TMainWindow::BuildToolBars() {
    commandToolBar_ = BuildToolBar(CommandPlace::CommandToolBar);
    addToolBar(commandToolBar_);
    for (const CommandId id : {CommandId::ShowParentChild, CommandId::ShowDimensions}) {
        Action(id)->setCheckable(true);
    }
    Action(CommandId::ShowDimensions)->setChecked(true);
    // qobject_cast gives null when the action has no tool button, which BuildPopupMenus checks.
    zoomFunctionButton_ =
        qobject_cast<QToolButton*>(commandToolBar_->widgetForAction(Action(CommandId::RepeatZoom)));

    // The drawing-mode tool bar: one group of buttons whose tags choose the page's mode.
    modeToolBar_ = BuildToolBar(CommandPlace::DrawingModeToolBar);
    modeToolBar_->setOrientation(Qt::Vertical);
    // Exclusive: checking one mode unchecks the others; each action's data holds its mode tag, 0
    // when it has none.
    modeGroup_ = new QActionGroup(this);
    modeGroup_->setExclusive(true);
    for (const TPlaceEntry& entry : korvo::Place(CommandPlace::DrawingModeToolBar).Entries) {
        QAction* action = Action(entry.Command);
        action->setCheckable(true);
        action->setData(DrawingModeTag(entry.Command).value_or(0));
        modeGroup_->addAction(action);
    }
    // The component editor's buttons: OK and Cancel in front of the command bar, the contact
    // button below the drawing modes; the main window makes them without showing them.
    QAction* first = commandToolBar_->actions().value(0);
    // The actions are made in every window so commands can be routed to them; only the component
    // editor shows them.
    for (const TPlaceEntry& entry : korvo::Place(CommandPlace::ComponentEditorButtons).Entries) {
        // QList::value gives nullptr on an empty bar, and inserting before nullptr appends.
        QAction* action = CommandAction(entry.Command);
        if (!IsComponentEditor) {
            continue;
        }
        if (entry.Command == CommandId::ContactTool) {
            modeToolBar_->addAction(action);
        } else {
            commandToolBar_->insertAction(first, action);
        }
    }
    if (IsComponentEditor) {
        commandToolBar_->insertSeparator(first);
    }
}

void TMainWindow::BuildCentralArea() {
    // From the left: library panel, splitter, drawing-mode panel, drawing area.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("LibrarySplitter"));
    // Neither side can be dragged down to zero width.
    splitter->setChildrenCollapsible(false);

    libraryPanel_ = new QFrame(splitter);
    libraryPanel_->setObjectName(QStringLiteral("LibraryPanel"));
    static_cast<QFrame*>(libraryPanel_)->setFrameShape(QFrame::StyledPanel);
    libraryPanel_->setMinimumWidth(120);
    auto* libraryLayout = new QVBoxLayout(libraryPanel_);
    libraryLayout->setContentsMargins(2, 2, 2, 2);
    BuildLibraryPanel(*libraryLayout);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* modePanel = new QWidget(right);
    modePanel->setObjectName(QStringLiteral("DrawingModePanel"));
    auto* modeLayout = new QVBoxLayout(modePanel);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->addWidget(modeToolBar_);
    modeLayout->addStretch(1);
    rightLayout->addWidget(modePanel);

    auto* drawingArea = new QWidget(right);
    drawingArea->setObjectName(QStringLiteral("DrawingArea"));
    auto* grid = new QGridLayout(drawingArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The rulers must exist before the grid takes them below.
    BuildRulers(drawingArea);
    pageView_ = new TPageView(drawingArea);
    pageView_->setObjectName(QStringLiteral("PageView"));
    pageView_->OnPainted = [this] { PagePainted(); };
    pageTabs_ = new TPageTabs(drawingArea);
    pageTabs_->setObjectName(QStringLiteral("PageTabs"));
    pageTabs_->setVisible(!IsComponentEditor);
    // An index outside the pages, such as -1, gets an empty description.
    pageTabs_->PageDescription = [this](int index) {
        return index >= 0 && index < static_cast<int>(Pages.size())
                   ? Pages[static_cast<std::size_t>(index)]->PageDescription
                   : QString();
    };
    // Ruler corner top-left, rulers along the top and left, the page view in the remaining cell;
    // the stretch on row 1 and column 1 gives it all extra space.
    grid->addWidget(rulerCorner_, 0, 0);
    grid->addWidget(horizontalRuler_, 0, 1);
    grid->addWidget(verticalRuler_, 1, 0);
    grid->addWidget(pageView_, 1, 1);
    // The page tabs run along the bottom of the drawing area from its left edge.
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    // The strip takes the whole row: its tabs start at the left and scroll only when the row is
    // full, whatever the captions' widths were when the layout last asked.
    tabRow->addWidget(pageTabs_, 1);
    // Row 2 spans both columns, so the tabs start under the vertical ruler.
    grid->addLayout(tabRow, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    rightLayout->addWidget(drawingArea, 1);

    splitter->addWidget(libraryPanel_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kLibraryPanelWidth, 1000});
    setCentralWidget(splitter);
}

void TMainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    auto* panels = new QWidget(bar);
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // A panel of the given width holding two labels one above the other.
    using NamedLabel = std::pair<QLabel**, const char*>;
    // A width of 0 means no fixed width and stretch 1, so that panel takes the rest of the row;
    // each new label is stored through its slot, and the colour is applied only when one is given.
    auto twoLabels = [&](int width, NamedLabel upper, NamedLabel lower, const QColor& colour = {}) {
        auto* panel = new QFrame(panels);
        panel->setFrameShape(QFrame::StyledPanel);
        if (width > 0) {
            panel->setFixedWidth(width);
        }
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(3, 0, 3, 0);
        column->setSpacing(0);
        for (const auto& [slot, name] : {upper, lower}) {
            auto* label = new QLabel(panel);
            label->setObjectName(QLatin1StringView(name));
            if (colour.isValid()) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, colour);
                label->setPalette(palette);
            }
            column->addWidget(label);
            *slot = label;
        }
        row->addWidget(panel, width > 0 ? 0 : 1);
        return panel;
    };
    // The groups of command buttons, each in a panel of the given width.
    auto buttons = [&](int width, std::span<const TPlaceEntry> entries) {
        // Each button is kept in statusButtons_ so the preset buttons can be resized afterwards.
        auto* panel = new QFrame(panels);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedWidth(width);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(2, 1, 2, 1);
        line->setSpacing(1);
        for (const TPlaceEntry& entry : entries) {
            QAction* action = CommandAction(entry.Command);
            auto* button = new QToolButton(panel);
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            line->addWidget(button);
            statusButtons_.push_back(button);
        }
        row->addWidget(panel);
    };
    twoLabels(54, {&status_.CursorX, "CursorXLabel"}, {&status_.CursorY, "CursorYLabel"});
    twoLabels(62, {&status_.DeltaX, "DeltaXLabel"}, {&status_.DeltaY, "DeltaYLabel"}, QColor(128, 0, 0));
    twoLabels(50, {&status_.Scale, "ScaleLabel"}, {&status_.Unit, "UnitLabel"});
    twoLabels(100, {&status_.Grid, "GridLabel"}, {&status_.Zoom, "ZoomLabel"});
    // The angle-snap buttons show the angle (none yet); the preset buttons show samples.
    const QString off = Command(CommandId::AngleSnapOff).Caption.In(language_);
    // The snap buttons start with the caption for no snap until an angle is chosen.
    for (const CommandId id : {CommandId::AngleSnap, CommandId::RotationSnap}) {
        CommandAction(id)->setIconText(off);
    }
    for (const CommandId id : {CommandId::LinePreset, CommandId::FillPreset}) {
        CommandAction(id)->setIconText(QStringLiteral(" "));
    }
    // The status-bar entries are runs of commands split by non-command entries, one panel per
    // width; C C S C S C C gives the runs 0 to 2, 3 and 5 to 7, and start skips each separator.
    const std::span<const TPlaceEntry> groups = korvo::Place(CommandPlace::StatusBar).Entries;
    const int widths[] = {178, 84, 90};
    std::size_t start = 0;
    for (const int width : widths) {
        std::size_t end = start;
        while (end < groups.size() && groups[end].What == TPlaceEntry::Kind::Command) {
            ++end;
        }
        buttons(width, groups.subspan(start, end - start));
        start = end + 1;
    }
    twoLabels(222, {&status_.Designator, "DesignatorLabel"}, {&status_.Value, "ValueLabel"});
    twoLabels(0, {&status_.ModeHint, "ModeHintLabel"}, {&status_.ModeKeys, "ModeKeysLabel"});
    // The preset buttons get a fixed 40x22 so their samples fit.
    for (QToolButton* button : statusButtons_) {
        if (button->defaultAction() == Action(CommandId::LinePreset) ||
            button->defaultAction() == Action(CommandId::FillPreset)) {
            button->setFixedSize(40, 22);
        }
    }
    bar->addWidget(panels, 1);
}

// Tags count from 1 in entry order, so the first align item has data 1.
void TMainWindow::BuildPopupMenus() {
    for (const TPlace& place : Places()) {
        if (place.Kind == PlaceKind::PopupMenu) {
            BuildMenu(place.Id, nullptr);
        }
    }
    int tag = 1;
    for (const TPlaceEntry& entry : korvo::Place(CommandPlace::AlignPopup).Entries) {
        Action(entry.Command)->setData(tag++);
    }
    tag = 1;
    for (const TPlaceEntry& entry : korvo::Place(CommandPlace::DimensionKindPopup).Entries) {
        QAction* item = Action(entry.Command);
        item->setCheckable(true);
        item->setData(tag++);
    }

    // Drop-downs of tool buttons.
    if (zoomFunctionButton_ != nullptr) {
        // MenuButtonPopup lets the button run the action and its arrow open the zoom menu; the
        // align button opens its menu on any click.
        zoomFunctionButton_->setMenu(Menu(CommandPlace::ZoomPopup));
        zoomFunctionButton_->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (auto* alignButton =
            qobject_cast<QToolButton*>(commandToolBar_->widgetForAction(Action(CommandId::Align)))) {
        alignButton->setMenu(Menu(CommandPlace::AlignPopup));
        alignButton->setPopupMode(QToolButton::InstantPopup);
    }
}

// --- Show, splash, caption --------------------------------------------------------------------------

void TMainWindow::UpdateCaption() {
    // The component editor keeps the caption its owner gave it.
    if (IsComponentEditor) {
        return;
    }
    QString caption = QStringLiteral("Korvo 7.0");
    if (!DocumentFileName.isEmpty()) {
        // With a file open the caption reads "Korvo 7.0 - [name]".
        caption += QStringLiteral(" - [") + DocumentFileName + u']';
    }
    setWindowTitle(caption);
}

bool TMainWindow::SplashVisible() const {
    return splash_ != nullptr && splash_->isVisible();
}

// Only the first show hides the page behind the splash; the editor has no splash and paints at
// once. Every show puts the focus on the page view in the main window.
void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FirstShow) {
        // The page stays hidden behind the splash until the timer ends.
        if (TEditor* page = CurrentPage()) {
            page->NoPaint = true;
        }
        if (!IsComponentEditor) {
            splashTimer_.start();
        } else {
            splashEnded_ = true;
            if (TEditor* page = CurrentPage()) {
                page->NoPaint = false;
            }
        }
        FirstShow = false;
    }
    if (!IsComponentEditor) {
        pageView_->setFocus();
    }
}

// Painting is turned back on and the page zoomed before the command-line document opens; the
// splash is destroyed only after that load.
void TMainWindow::EndSplash() {
    splashTimer_.stop();
    if (TEditor* page = CurrentPage()) {
        page->NoPaint = false;
        page->ZoomPage();
    }
    OpenCommandLineDocument();
    splash_.reset();
    splashEnded_ = true;
    const QScreen* screen = this->screen();
    // Screens of 8 bits or fewer get a warning whose carriage returns become line breaks.
    if (screen != nullptr && screen->depth() <= 8) {
        QString warning = Text(TextId::ColourDepthWarning, language_);
        warning.replace(u'\r', u'\n');
        ShowMessage(QMessageBox::Warning, warning);
    }
    pageView_->viewport()->update();
    horizontalRuler_->update();
    verticalRuler_->update();
}

void TMainWindow::OpenCommandLineDocument() {
    const QString path = ChooseCommandLineDocument(arguments_);
    if (path.isEmpty()) {
        return; // no argument, or nothing of that name: the empty first page stays
    }
    // Only a successful load enters the recent files, but the caption is refreshed either way.
    if (LoadFile(path, DocumentLoadMode::Document)) {
        RecentFiles.Add(path);
    }
    UpdateCaption();
}

// When MessageSink is set it replaces the modal box.
void TMainWindow::ShowMessage(QMessageBox::Icon icon, const QString& text) {
    if (MessageSink) {
        MessageSink(icon, text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Korvo"), text, QMessageBox::Ok, this);
    box.exec();
}

// --- Shutdown ---------------------------------------------------------------------------------------

void TMainWindow::closeEvent(QCloseEvent* event) {
    // Closing during an open only requests the cancel; a later close has to try again.
    if (openInProgress_) {
        // An open in progress is abandoned first; the window stays.
        openCancelRequested_ = true;
        event->ignore();
        return;
    }
    // The save-changes question decides whether the window may close.
    if (CloseQuery ? !CloseQuery() : !AskSaveChanges()) {
        // CloseQuery, when set, replaces the save-changes question.
        event->ignore();
        return;
    }
    // The timer and splash go before the pages are removed, and settings are written last; the
    // WriteSettings hook replaces the file, the component editor writes no file, and a failed
    // write only informs while the window still closes.
    splashTimer_.stop();
    splash_.reset();
    RemoveAllPages();
    if (WriteSettings) {
        WriteSettings();
    } else if (!IsComponentEditor && !WriteSettingsFile()) {
        ShowMessage(QMessageBox::Information, CannotWriteMessage(SettingsFilePath()));
    }
    event->accept();
}

} // namespace korvo
