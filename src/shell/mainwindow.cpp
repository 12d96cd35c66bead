// The main window's creation, layout, first show and splash, caption and shutdown.
#include "shell/mainwindow.h"
#include "document/parentchild.h"
#include "shell/pagetabs.h"

#include "editor/page.h"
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
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace korvo {

namespace {

constexpr int kRulerSize = 22;
constexpr int kLibraryPanelWidth = 190;

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// The place of a ruler (and of the corner between the rulers): the button face with a grey and a
// white line along its edges towards the page. The rulers' scales are drawn by the ruler feature.
class TRulerPlace : public QWidget {
public:
    TRulerPlace(Qt::Orientations edges, QWidget* parent) : QWidget(parent), edges_(edges) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor grey(128, 128, 128);
        if (edges_.testFlag(Qt::Horizontal)) {
            p.fillRect(0, 0, width(), 1, grey);
            p.fillRect(0, 1, width(), 1, Qt::white);
        }
        if (edges_.testFlag(Qt::Vertical)) {
            p.fillRect(0, 0, 1, height(), grey);
            p.fillRect(1, 1, 1, height() - 1, Qt::white);
        }
    }

private:
    Qt::Orientations edges_;
};

} // namespace

TMainWindow::TMainWindow(QWidget* parent) : TMainWindow(TStartOptions{}, parent) {}

TMainWindow::TMainWindow(const TStartOptions& options, QWidget* parent)
    : QMainWindow(parent), IsComponentEditor(options.ComponentEditor),
      splashMilliseconds_(options.SplashMilliseconds) {
    setObjectName(QStringLiteral("MainWindow"));
    // 1. The language, read before anything else.
    language_ = options.LanguageIndex
                    ? NormalizeLanguageIndex(*options.LanguageIndex)
                    : (IsComponentEditor ? State().LanguageIndex : ReadLanguageIndex(LanguageFileFolders()));
    if (!IsComponentEditor) {
        State().LanguageIndex = language_;
        InstallQtTranslations();
    }
    arguments_ = options.Arguments ? *options.Arguments : QCoreApplication::arguments().mid(1);

    // 3. The file version is the newest while nothing is read; the main window shows the splash.
    State().FileVersion = kNewestFileVersion;
    if (!IsComponentEditor) {
        splash_ = std::make_unique<TInfoDialog>(TInfoDialog::Role::Splash, this);
        splash_->show();
    }

    // 4. Tool images and the controls that show them.
    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildCentralArea();
    BuildStatusBar();
    BuildPopupMenus();
    ConnectCommands();

    // 5. Folders, and what the file commands keep in the settings.
    folders_ = DetermineFolders(language_);
    if (!IsComponentEditor) {
        ReadDocumentSettings();
    }

    // 6. The document starts with one page. Pages that a load creates come through AddPage too, so
    // that each is wired to the window; their texts expand placeholders from the document.
    resolver_ = std::make_unique<TPlaceholderResolver>(Document);
    Document.CreatePage = [this](const QString& name) -> TEditor& { return AddPage(name); };
    Document.RemoveAllPages = [this] { RemoveAllPages(); };
    Document.PagesRead = [this](std::size_t firstNewPage) { LinkLoadedPages(Pages, firstNewPage); };
    Document.AskYesNo = [this](const QString& text) {
        return Ask(text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    connect(&autoSaveTimer_, &QTimer::timeout, this, &TMainWindow::onAutoSaveTimer);
    AddPage(Text(TextId::NewPageName, language_));

    // 8. Caption, maximised window (with a sensible size for when it is restored, or for a desktop
    // without a window manager).
    UpdateCaption();
    if (const QScreen* screen = this->screen()) {
        resize(screen->availableGeometry().size() * 0.85);
    }
    setWindowState(windowState() | Qt::WindowMaximized);

    // 14. Status labels cleared, edit mode, no temporary zoom.
    labels_.value(Name("DesignatorLabel"))->clear();
    labels_.value(Name("ValueLabel"))->clear();
    ReturnToEditMode();
    SpaceZoomActive = false;

    splashTimer_.setSingleShot(true);
    splashTimer_.setInterval(splashMilliseconds_);
    connect(&splashTimer_, &QTimer::timeout, this, &TMainWindow::EndSplash);
    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
    if (pageView_ != nullptr) {
        pageView_->SetPage(nullptr);
    }
    Pages.clear();
}

void TMainWindow::InstallQtTranslations() {
    // Qt's own dialog texts (buttons, file dialogs) from Debian's Qt translations, when installed.
    static constexpr const char* kQtLocale[] = {"de", nullptr, "fr"};
    const char* locale = kQtLocale[language_];
    if (locale == nullptr) {
        return;
    }
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_") + QLatin1StringView(locale),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        qtTranslator_ = translator;
    } else {
        delete translator;
    }
}

// --- Layout ---------------------------------------------------------------------------------------

QAction* TMainWindow::MakeAction(const QString& name, const QString& image) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    const QString text = ControlText(name, language_);
    action->setText(text);
    if (!image.isEmpty()) {
        action->setIcon(ToolIcon(image));
    }
    action->setEnabled(false); // until a handler is routed to it
    actions_.insert(name, action);
    return action;
}

QAction* TMainWindow::MenuItem(QMenu* menu, const QString& name, const QKeySequence& shortcut) {
    QAction* action = actions_.value(name);
    if (action == nullptr) {
        action = MakeAction(name);
    }
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    menu->addAction(action);
    return action;
}

QMenu* TMainWindow::SubMenu(QMenu* parent, const QString& name) {
    auto* menu = parent->addMenu(ControlText(name, language_));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_.insert(name, menu->menuAction());
    menus_.insert(name, menu);
    return menu;
}

QMenu* TMainWindow::TopMenu(const QString& name) {
    auto* menu = menuBar()->addMenu(ControlText(name, language_));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_.insert(name, menu->menuAction());
    menus_.insert(name, menu);
    return menu;
}

QMenu* TMainWindow::PopupMenu(const QString& name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    menus_.insert(name, menu);
    return menu;
}

void TMainWindow::BuildActions() {
    // Actions that tool buttons and menu items share get their images here.
    struct Image {
        const char* name;
        const char* image;
    };
    static constexpr Image kImages[] = {
        {"NewDocument", "NEW"},
        {"OpenDocument", "OPEN"},
        {"SaveDocument", "SAVE"},
        {"Print", "PRINT"},
        {"Cut", "CUT"},
        {"Copy", "COPY"},
        {"Paste", "PASTE"},
        {"Delete", "DELETE"},
        {"Undo", "UNDO"},
        {"Redo", "REDO"},
        {"Duplicate", "DUPLICATE"},
        {"BringToFront", "TO_FRONT"},
        {"SendToBack", "TO_BACK"},
        {"MirrorHorizontal", "MIRROR_H"},
        {"MirrorVertical", "MIRROR_V"},
        {"Group", "GROUP"},
        {"Ungroup", "UNGROUP"},
        {"RenumberComponents", "RENUMBER"},
        {"PartsList", "PARTS_LIST"},
        {"SearchComponents", "SEARCH"},
        {"ContactList", "CONTACT_LIST"},
        {"ZoomPage", "ZOOM_PAGE"},
        {"ZoomElements", "ZOOM_ELEMENTS"},
        {"ZoomSelection", "ZOOM_SELECTION"},
        {"AlignTop", "ALIGN_TOP"},
        {"AlignBottom", "ALIGN_BOTTOM"},
        {"AlignLeft", "ALIGN_LEFT"},
        {"AlignRight", "ALIGN_RIGHT"},
        {"AlignHorizontalCentre", "ALIGN_HCENTRE"},
        {"AlignVerticalCentre", "ALIGN_VCENTRE"},
        {"DimensionNormal", "DIMENSION"},
        {"DimensionRadial", "DIMENSION_RADIAL"},
        {"DimensionDiameter", "DIMENSION_DIAMETER"},
        {"DimensionAngular", "DIMENSION_ANGLE"},
    };
    for (const Image& i : kImages) {
        MakeAction(Name(i.name), Name(i.image));
    }
}

void TMainWindow::BuildMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu"));

    QMenu* file = TopMenu(Name("FileMenu"));
    fileMenu_ = file;
    MenuItem(file, Name("NewDocument"), QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuItem(file, Name("OpenDocument"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuItem(file, Name("SaveDocument"), QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuItem(file, Name("SaveDocumentAs"));
    file->addSeparator();
    QMenu* templates = SubMenu(file, Name("TemplateMenu"));
    MenuItem(templates, Name("NewFromTemplate"));
    MenuItem(templates, Name("SaveAsTemplate"));
    templates->addSeparator();
    MenuItem(templates, Name("OpenTemplateFolder"));
    file->addSeparator();
    MenuItem(file, Name("ImportPicture"));
    MenuItem(file, Name("ExportImage"));
    MenuItem(file, Name("ClipboardExport"), QKeySequence(Qt::CTRL | Qt::Key_B));
    file->addSeparator();
    MenuItem(file, Name("Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    exitItem_ = MenuItem(file, Name("Exit"));

    QMenu* edit = TopMenu(Name("EditMenu"));
    MenuItem(edit, Name("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuItem(edit, Name("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addSeparator();
    MenuItem(edit, Name("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    MenuItem(edit, Name("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuItem(edit, Name("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    MenuItem(edit, Name("Duplicate"), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Delete is the page's own key (see the key preview); the menu only shows it.
    MenuItem(edit, Name("Delete"), QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    MenuItem(edit, Name("SelectAll"), QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* page = TopMenu(Name("PageMenu"));
    MenuItem(page, Name("NewPage"));
    MenuItem(page, Name("PageProperties"));
    MenuItem(page, Name("CopyPage"));
    MenuItem(page, Name("DeletePage"));
    MenuItem(page, Name("SortPages"));
    SubMenu(page, Name("GotoPageMenu"));
    page->addSeparator();
    MenuItem(page, Name("SavePageToFile"));
    MenuItem(page, Name("LoadPageFromFile"));

    QMenu* forms = TopMenu(Name("FormsMenu"));
    MenuItem(forms, Name("EditFormSheet"));
    MenuItem(forms, Name("SaveFormSheet"));
    MenuItem(forms, Name("LoadFormSheet"));
    MenuItem(forms, Name("RemoveFormSheet"));

    QMenu* functions = TopMenu(Name("FunctionsMenu"));
    MenuItem(functions, Name("BringToFront"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    MenuItem(functions, Name("SendToBack"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    functions->addSeparator();
    MenuItem(functions, Name("Rotate"));
    MenuItem(functions, Name("Scale"));
    MenuItem(functions, Name("MirrorHorizontal"), QKeySequence(Qt::CTRL | Qt::Key_M));
    MenuItem(functions, Name("MirrorVertical"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    functions->addSeparator();
    MenuItem(functions, Name("Group"), QKeySequence(Qt::CTRL | Qt::Key_G));
    MenuItem(functions, Name("Ungroup"), QKeySequence(Qt::CTRL | Qt::Key_U));
    functions->addSeparator();
    QMenu* guides = SubMenu(functions, Name("GuidesMenu"));
    MenuItem(guides, Name("NewVerticalGuide"));
    MenuItem(guides, Name("NewHorizontalGuide"));
    guides->addSeparator();
    MenuItem(guides, Name("FixGuides"))->setCheckable(true);
    MenuItem(guides, Name("HideGuides"))->setCheckable(true);
    functions->addSeparator();
    MenuItem(functions, Name("RenumberComponents"));
    MenuItem(functions, Name("PartsList"));
    MenuItem(functions, Name("ParentChildList"));
    MenuItem(functions, Name("ContactList"));
    MenuItem(functions, Name("LinkList"));
    functions->addSeparator();
    MenuItem(functions, Name("ColorizeElements"));
    MenuItem(functions, Name("AdjustPenWidth"));
    MenuItem(functions, Name("SearchComponents"));
    MenuItem(functions, Name("FollowLink"), QKeySequence(Qt::Key_F8));
    functions->addSeparator();
    MenuItem(functions, Name("ZoomPage"), QKeySequence(Qt::Key_F5));
    MenuItem(functions, Name("ZoomElements"), QKeySequence(Qt::Key_F6));
    MenuItem(functions, Name("ZoomSelection"), QKeySequence(Qt::Key_F7));

    QMenu* options = TopMenu(Name("OptionsMenu"));
    MenuItem(options, Name("GeneralSettings"));
    MenuItem(options, Name("WorkingFolders"));
    options->addSeparator();
    MenuItem(options, Name("LinePreset"));
    MenuItem(options, Name("FillPreset"));

    QMenu* components = TopMenu(Name("ComponentsMenu"));
    MenuItem(components, Name("CreateComponent"));
    MenuItem(components, Name("SplitComponent"));
    MenuItem(components, Name("AddComponentsToLibrary"));
    components->addSeparator();
    MenuItem(components, Name("Inscription"));

    QMenu* library = TopMenu(Name("LibraryMenu"));
    MenuItem(library, Name("ManageLibraries"));
    library->addSeparator();
    MenuItem(library, Name("NewComponent"));
    MenuItem(library, Name("EditComponent"));
    MenuItem(library, Name("RemoveComponent"));
    library->addSeparator();
    MenuItem(library, Name("NewLibraryPage"));
    MenuItem(library, Name("RenameLibraryPage"));
    MenuItem(library, Name("DeleteLibraryPage"));
    MenuItem(library, Name("LibraryPageInfo"));
    library->addSeparator();
    MenuItem(library, Name("OpenLibraryFolder"));

    QMenu* help = TopMenu(Name("HelpMenu"));
    MenuItem(help, Name("HelpContents"), QKeySequence(Qt::Key_F1));
    MenuItem(help, Name("About"));

    // Rotate by 90 degrees has a hidden item for its shortcut.
    QAction* rotate90 = MakeAction(Name("Rotate90"), Name("ROTATE90"));
    rotate90->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(rotate90);
}

QAction* TMainWindow::ToolButton(QToolBar* bar, const QString& name, const QString& image) {
    QAction* action = MakeAction(name, image);
    action->setToolTip(ControlText(name, language_));
    action->setStatusTip(ControlText(name, language_));
    bar->addAction(action);
    if (QWidget* button = bar->widgetForAction(action)) {
        button->setObjectName(name + QStringLiteral("_Button"));
    }
    return action;
}

void TMainWindow::BuildToolBars() {
    commandToolBar_ = addToolBar(QStringLiteral("CommandToolBar"));
    commandToolBar_->setObjectName(QStringLiteral("CommandToolBar"));
    commandToolBar_->setMovable(false);
    commandToolBar_->setIconSize(QSize(24, 24));
    struct Button {
        const char* name;
        const char* image;
    };
    static constexpr Button kCommandButtons[] = {
        {"NewDocumentTool", "NEW"},
        {"OpenDocumentTool", "OPEN"},
        {"SaveDocumentTool", "SAVE"},
        {"PrintTool", "PRINT"},
        {nullptr, nullptr},
        {"UndoTool", "UNDO"},
        {"RedoTool", "REDO"},
        {nullptr, nullptr},
        {"CutTool", "CUT"},
        {"CopyTool", "COPY"},
        {"PasteTool", "PASTE"},
        {"DuplicateTool", "DUPLICATE"},
        {"DeleteTool", "DELETE"},
        {nullptr, nullptr},
        {"BringToFrontTool", "TO_FRONT"},
        {"SendToBackTool", "TO_BACK"},
        {"Rotate90Tool", "ROTATE90"},
        {"MirrorHorizontalTool", "MIRROR_H"},
        {"MirrorVerticalTool", "MIRROR_V"},
        {"AlignTool", "ALIGN"},
        {"GroupTool", "GROUP"},
        {"UngroupTool", "UNGROUP"},
        {nullptr, nullptr},
        {"ZoomTool", "ZOOM_PAGE"},
        {"GridTool", "GRID"},
        {nullptr, nullptr},
        {"PartsListTool", "PARTS_LIST"},
        {"RenumberTool", "RENUMBER"},
        {"SearchComponentsTool", "SEARCH"},
        {"ShowParentChildTool", "PARENT_CHILD"},
        {"ShowDimensionsTool", "DIMENSION"},
    };
    for (const Button& b : kCommandButtons) {
        if (b.name == nullptr) {
            commandToolBar_->addSeparator();
        } else {
            ToolButton(commandToolBar_, Name(b.name), Name(b.image));
        }
    }
    actions_.value(Name("ShowParentChildTool"))->setCheckable(true);
    QAction* showDimensions = actions_.value(Name("ShowDimensionsTool"));
    showDimensions->setCheckable(true);
    showDimensions->setChecked(true);
    zoomFunctionButton_ =
        qobject_cast<QToolButton*>(commandToolBar_->widgetForAction(actions_.value(Name("ZoomTool"))));

    // The drawing-mode tool bar: one group of buttons whose tags choose the page's mode.
    modeToolBar_ = new QToolBar(QStringLiteral("DrawingModeToolBar"), this);
    modeToolBar_->setObjectName(QStringLiteral("DrawingModeToolBar"));
    modeToolBar_->setOrientation(Qt::Vertical);
    modeToolBar_->setMovable(false);
    modeToolBar_->setIconSize(QSize(24, 24));
    modeGroup_ = new QActionGroup(this);
    modeGroup_->setExclusive(true);
    struct ModeButton {
        const char* name;
        const char* image;
        int tag;
    };
    static constexpr ModeButton kModeButtons[] = {
        {"EditModeTool", "ARROW", 0},
        {"RectangleModeTool", "RECT", 2},
        {"CircleModeTool", "CIRCLE", 3},
        {"PolygonModeTool", "POLYGON", 4},
        {"LineModeTool", "POLYLINE", 5},
        {"BezierModeTool", "BEZIER", 12},
        {"TextModeTool", "TEXT", 6},
        {"TextBlockModeTool", "TEXT_BLOCK", 10},
        {"SolderPointModeTool", "SOLDER_POINT", 8},
        {"PictureModeTool", "PICTURE", 9},
        {"SpecialShapeModeTool", "SPECIAL_SHAPE", 11},
        {"DimensionModeTool", "DIMENSION", 13},
        {"MeasureModeTool", "MEASURE", 14},
        {"ZoomModeTool", "ZOOM", 7},
    };
    for (const ModeButton& b : kModeButtons) {
        QAction* action = ToolButton(modeToolBar_, Name(b.name), Name(b.image));
        action->setCheckable(true);
        action->setData(b.tag);
        modeGroup_->addAction(action);
    }
}

void TMainWindow::BuildCentralArea() {
    // From the left: library panel, splitter, drawing-mode panel, drawing area.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("LibrarySplitter"));
    splitter->setChildrenCollapsible(false);

    libraryPanel_ = new QFrame(splitter);
    libraryPanel_->setObjectName(QStringLiteral("LibraryPanel"));
    static_cast<QFrame*>(libraryPanel_)->setFrameShape(QFrame::StyledPanel);
    libraryPanel_->setMinimumWidth(120);
    auto* libraryLayout = new QVBoxLayout(libraryPanel_);
    libraryLayout->setContentsMargins(2, 2, 2, 2);
    auto* libraryCombo = new QComboBox(libraryPanel_);
    libraryCombo->setObjectName(QStringLiteral("LibraryCombo"));
    libraryCombo->setEnabled(false);
    libraryLayout->addWidget(libraryCombo);
    auto* libraryArea = new QFrame(libraryPanel_);
    libraryArea->setObjectName(QStringLiteral("LibraryArea"));
    libraryArea->setAutoFillBackground(true);
    libraryArea->setBackgroundRole(QPalette::Base);
    libraryArea->setFrameShape(QFrame::StyledPanel);
    libraryLayout->addWidget(libraryArea, 1);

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
    auto makeRuler = [&](const QString& name, QSize fixed, Qt::Orientations edges) {
        auto* ruler = new TRulerPlace(edges, drawingArea);
        ruler->setObjectName(name);
        if (fixed.width() > 0) {
            ruler->setFixedWidth(fixed.width());
        }
        if (fixed.height() > 0) {
            ruler->setFixedHeight(fixed.height());
        }
        return ruler;
    };
    QWidget* rulerCorner = makeRuler(QStringLiteral("RulerCorner"), QSize(kRulerSize, kRulerSize),
                                     Qt::Horizontal | Qt::Vertical);
    horizontalRuler_ = makeRuler(QStringLiteral("HorizontalRuler"), QSize(0, kRulerSize), Qt::Horizontal);
    verticalRuler_ = makeRuler(QStringLiteral("VerticalRuler"), QSize(kRulerSize, 0), Qt::Vertical);
    pageView_ = new TPageView(drawingArea);
    pageView_->setObjectName(QStringLiteral("PageView"));
    pageTabs_ = new TPageTabs(drawingArea);
    pageTabs_->setObjectName(QStringLiteral("PageTabs"));
    pageTabs_->setVisible(!IsComponentEditor);
    pageTabs_->PageDescription = [this](int index) {
        return index >= 0 && index < static_cast<int>(Pages.size())
                   ? Pages[static_cast<std::size_t>(index)]->PageDescription
                   : QString();
    };
    grid->addWidget(rulerCorner, 0, 0);
    grid->addWidget(horizontalRuler_, 0, 1);
    grid->addWidget(verticalRuler_, 1, 0);
    grid->addWidget(pageView_, 1, 1);
    // The page tabs run along the bottom of the drawing area from its left edge.
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    // The strip takes the whole row: its tabs start at the left and scroll only when the row is
    // full, whatever the captions' widths were when the layout last asked.
    tabRow->addWidget(pageTabs_, 1);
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
    auto twoLabels = [&](int width, const char* upper, const char* lower, const QColor& colour = {}) {
        auto* panel = new QFrame(panels);
        panel->setFrameShape(QFrame::StyledPanel);
        if (width > 0) {
            panel->setFixedWidth(width);
        }
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(3, 0, 3, 0);
        column->setSpacing(0);
        for (const char* name : {upper, lower}) {
            auto* label = new QLabel(panel);
            label->setObjectName(Name(name));
            if (colour.isValid()) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, colour);
                label->setPalette(palette);
            }
            column->addWidget(label);
            labels_.insert(Name(name), label);
        }
        row->addWidget(panel, width > 0 ? 0 : 1);
        return panel;
    };
    auto buttons = [&](int width, std::initializer_list<std::pair<const char*, const char*>> list) {
        auto* panel = new QFrame(panels);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedWidth(width);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(2, 1, 2, 1);
        line->setSpacing(1);
        for (const auto& [name, image] : list) {
            auto* button = new QToolButton(panel);
            button->setObjectName(Name(name));
            button->setToolTip(ControlText(Name(name), language_));
            button->setAutoRaise(true);
            button->setEnabled(false); // snapping and presets come with their settings
            if (image != nullptr) {
                button->setIcon(ToolIcon(Name(image)));
            } else {
                button->setText(ControlText(Name("AngleSnapOff"), language_));
            }
            line->addWidget(button);
        }
        row->addWidget(panel);
    };
    twoLabels(54, "CursorXLabel", "CursorYLabel");
    twoLabels(62, "DeltaXLabel", "DeltaYLabel", QColor(128, 0, 0));
    twoLabels(50, "ScaleLabel", "UnitLabel");
    twoLabels(100, "GridLabel", "ZoomLabel");
    buttons(178, {{"SnapToGridButton", "SNAP_GRID"},
                  {"RubberBandButton", "RUBBER_BAND_ON"},
                  {"SnapToConnectionsButton", "SNAP_CONNECTIONS_ON"}});
    buttons(84, {{"AngleSnapButton", nullptr}, {"RotationSnapButton", nullptr}});
    buttons(90, {{"LinePresetButton", nullptr}, {"FillPresetButton", nullptr}});
    twoLabels(222, "DesignatorLabel", "ValueLabel");
    twoLabels(0, "ModeHintLabel", "ModeKeysLabel");
    // The preset buttons show samples, not words.
    for (const char* name : {"LinePresetButton", "FillPresetButton"}) {
        if (auto* button = panels->findChild<QToolButton*>(Name(name))) {
            button->setText({});
            button->setFixedSize(40, 22);
        }
    }
    bar->addWidget(panels, 1);
}

void TMainWindow::BuildPopupMenus() {
    // The page's pop-up menu.
    QMenu* plan = PopupMenu(Name("PagePopup"));
    for (const char* name :
         {"Properties", "PopupDelete", "PopupPaste", "PopupCut", "PopupCopy", "PopupDuplicate"}) {
        MenuItem(plan, Name(name));
    }
    plan->addSeparator();
    for (const char* name : {"PopupBringToFront", "PopupSendToBack", "PopupRotate", "PopupScale",
                             "PopupMirrorHorizontal", "PopupMirrorVertical", "PopupGroup", "PopupUngroup"}) {
        MenuItem(plan, Name(name));
    }
    plan->addSeparator();
    for (const char* name : {"AssignParent", "PopupAddComponentsToLibrary", "FixDimension", "UnfixDimension",
                             "PopupColorizeElements"}) {
        MenuItem(plan, Name(name));
    }

    QMenu* nodes = PopupMenu(Name("NodePopup"));
    for (const char* name : {"NewNode", "DeleteNode", "SplitLine", "AlignNodesToGrid", "MakeStraight"}) {
        MenuItem(nodes, Name(name));
    }

    QMenu* tabs = PopupMenu(Name("TabPopup"));
    for (const char* name :
         {"TabNewPage", "TabDeletePage", "TabPageProperties", "TabCopyPage", "TabSortPages"}) {
        MenuItem(tabs, Name(name));
    }
    SubMenu(tabs, Name("TabGotoPageMenu"));

    QMenu* library = PopupMenu(Name("LibraryPopup"));
    for (const char* name :
         {"PopupEditComponent", "PopupNewComponent", "PopupCopyComponent", "PopupDeleteComponent"}) {
        MenuItem(library, Name(name));
    }
    library->addSeparator();
    for (const char* name : {"PopupNewLibraryPage", "PopupCopyLibraryPage", "PopupRenameLibraryPage",
                             "PopupDeleteLibraryPage", "PopupLibraryPageInfo"}) {
        MenuItem(library, Name(name));
    }
    library->addSeparator();
    library->addAction(actions_.value(Name("OpenLibraryFolder")));

    QMenu* align = PopupMenu(Name("AlignPopup"));
    int tag = 1;
    for (const char* name : {"AlignTop", "AlignBottom", "AlignLeft", "AlignRight", "AlignHorizontalCentre",
                             "AlignVerticalCentre"}) {
        MenuItem(align, Name(name))->setData(tag++);
    }

    QMenu* zoom = PopupMenu(Name("ZoomPopup"));
    for (const char* name : {"ZoomPage", "ZoomElements", "ZoomSelection"}) {
        zoom->addAction(actions_.value(Name(name)));
    }

    QMenu* angles = PopupMenu(Name("AngleSnapPopup"));
    for (const int t : {50, 100, 150, 300, 450, 900}) {
        angles->addAction(QString::number(t / 10) + QStringLiteral("°"))->setEnabled(false);
    }
    angles->addAction(QStringLiteral("..."))->setEnabled(false);
    MenuItem(angles, Name("AngleSnapOff"));

    QMenu* origin = PopupMenu(Name("OriginPopup"));
    for (const char* name : {"OriginTopLeft", "OriginBottomLeft", "OriginTopRight", "OriginBottomRight"}) {
        MenuItem(origin, Name(name));
    }

    QMenu* dimension = PopupMenu(Name("DimensionKindPopup"));
    tag = 1;
    for (const char* name : {"DimensionNormal", "DimensionRadial", "DimensionDiameter", "DimensionAngular"}) {
        QAction* item = MenuItem(dimension, Name(name));
        item->setCheckable(true);
        item->setData(tag++);
    }

    // Drop-downs of tool buttons.
    if (zoomFunctionButton_ != nullptr) {
        zoomFunctionButton_->setMenu(zoom);
        zoomFunctionButton_->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (auto* alignButton =
            qobject_cast<QToolButton*>(commandToolBar_->widgetForAction(actions_.value(Name("AlignTool"))))) {
        alignButton->setMenu(align);
        alignButton->setPopupMode(QToolButton::InstantPopup);
    }
}

// --- Show, splash, caption --------------------------------------------------------------------------

void TMainWindow::UpdateCaption() {
    if (IsComponentEditor) {
        return;
    }
    QString caption = QStringLiteral("Korvo 7.0");
    if (!DocumentFileName.isEmpty()) {
        caption += QStringLiteral(" - [") + DocumentFileName + u']';
    }
    setWindowTitle(caption);
}

bool TMainWindow::SplashVisible() const {
    return splash_ != nullptr && splash_->isVisible();
}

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
    RemoveAllPages();
    if (LoadFile(path, DocumentLoadMode::Document)) {
        RecentFiles.Add(path);
    }
    UpdateCaption();
}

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
    // The save-changes question decides whether the window may close.
    if (CloseQuery ? !CloseQuery() : !AskSaveChanges()) {
        event->ignore();
        return;
    }
    splashTimer_.stop();
    splash_.reset();
    RemoveAllPages();
    if (WriteSettings) {
        WriteSettings();
    } else if (!IsComponentEditor && !WriteRecentFiles()) {
        ShowMessage(QMessageBox::Information, CannotWriteMessage(SettingsFilePath()));
    }
    event->accept();
}

} // namespace korvo
