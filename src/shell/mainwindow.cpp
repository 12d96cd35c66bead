// The main window's creation, layout, first show and splash, caption and shutdown.
#include "shell/mainwindow.h"
#include "document/parentchild.h"
#include "shell/pagetabs.h"

#include "editor/page.h"
#include "shell/pageview.h"
#include "objects/processstate.h"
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

TForm1::TForm1(QWidget* parent) : TForm1(TStartOptions{}, parent) {}

TForm1::TForm1(const TStartOptions& options, QWidget* parent)
    : QMainWindow(parent), IsComponentEditor(options.ComponentEditor),
      splashMilliseconds_(options.SplashMilliseconds) {
    setObjectName(QStringLiteral("Form1"));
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
    connect(&autoSaveTimer_, &QTimer::timeout, this, &TForm1::AutoSaveTimerTimer);
    AddPage(Text(TextId::NewPageName, language_));

    // 8. Caption, maximised window (with a sensible size for when it is restored, or for a desktop
    // without a window manager).
    UpdateCaption();
    if (const QScreen* screen = this->screen()) {
        resize(screen->availableGeometry().size() * 0.85);
    }
    setWindowState(windowState() | Qt::WindowMaximized);

    // 14. Status labels cleared, edit mode, no temporary zoom.
    labels_.value(Name("L_Bezeichner"))->clear();
    labels_.value(Name("L_Wert"))->clear();
    ReturnToEditMode();
    SpaceZoomActive = false;

    splashTimer_.setSingleShot(true);
    splashTimer_.setInterval(splashMilliseconds_);
    connect(&splashTimer_, &QTimer::timeout, this, &TForm1::EndSplash);
    // Key preview: the window sees every key before its controls.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    if (pageView_ != nullptr) {
        pageView_->SetPage(nullptr);
    }
    Pages.clear();
}

void TForm1::InstallQtTranslations() {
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

QAction* TForm1::MakeAction(const QString& name, const QString& image) {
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

QAction* TForm1::MenuItem(QMenu* menu, const QString& name, const QKeySequence& shortcut) {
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

QMenu* TForm1::SubMenu(QMenu* parent, const QString& name) {
    auto* menu = parent->addMenu(ControlText(name, language_));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_.insert(name, menu->menuAction());
    menus_.insert(name, menu);
    return menu;
}

QMenu* TForm1::TopMenu(const QString& name) {
    auto* menu = menuBar()->addMenu(ControlText(name, language_));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actions_.insert(name, menu->menuAction());
    menus_.insert(name, menu);
    return menu;
}

QMenu* TForm1::PopupMenu(const QString& name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    menus_.insert(name, menu);
    return menu;
}

void TForm1::BuildActions() {
    // Actions that tool buttons and menu items share get their images here.
    struct Image {
        const char* name;
        const char* image;
    };
    static constexpr Image kImages[] = {
        {"Neu1", "NEU"},
        {"Oeffnen", "OPEN"},
        {"Speichern", "SAVE"},
        {"Drucken1", "PRINT"},
        {"Ausschneiden1", "CUT"},
        {"Kopieren1", "COPY"},
        {"Einfuegen1", "PASTE"},
        {"Loeschen1", "DELETE"},
        {"Undo", "RUECKGNG"},
        {"Redo", "ANTIRUECK"},
        {"Duplizieren1", "DUPLIZ"},
        {"Nachvornestellen1", "NACHVORN"},
        {"Nachhintenstellen1", "NACHHINT"},
        {"Horizontalspiegeln1", "SPIEG_H"},
        {"Vertikalspiegeln1", "SPIEG_V"},
        {"Gruppebilden1", "GRUP_EIN"},
        {"Gruppeauflsen1", "GRUP_AUS"},
        {"Bauteilenumerieren1", "NEUNUM"},
        {"Stcklisteerstellen1", "SLIST"},
        {"Bauteilesuchen1", "SUCHEN"},
        {"Kontaktlisteerstellen1", "KONTAKTLISTE"},
        {"ZoomBlatt1", "FZOOMBLATT"},
        {"ZoomElemente1", "FZOOMELEMENTE"},
        {"ZoommarkierteElemente1", "FZOOMMARKIERTEELEMENTE"},
        {"Obenausrichten1", "A_OBEN"},
        {"Untenausrichten1", "A_UNTEN"},
        {"Linksausrichten1", "A_LINKS"},
        {"Rechtsausrichten1", "A_RECHTS"},
        {"HorizontalMittigausrichten1", "A_HMITTE"},
        {"VertikalMittigausrichten1", "A_VMITTE"},
        {"BEM_Standard", "BEMASSUNG"},
        {"BEM_Radial", "BEM_RADIAL"},
        {"BEM_Durchmesser", "BEM_DURCHMESSER"},
        {"BEM_Winkel", "BEM_WINKEL"},
    };
    for (const Image& i : kImages) {
        MakeAction(Name(i.name), Name(i.image));
    }
}

void TForm1::BuildMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = TopMenu(Name("Datei1"));
    fileMenu_ = file;
    MenuItem(file, Name("Neu1"), QKeySequence(Qt::CTRL | Qt::Key_N));
    MenuItem(file, Name("Oeffnen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuItem(file, Name("Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuItem(file, Name("Speichernunter"));
    file->addSeparator();
    QMenu* templates = SubMenu(file, Name("Vorlage1"));
    MenuItem(templates, Name("NeuvonVorlage1"));
    MenuItem(templates, Name("AlsVorlageSpeichern1"));
    templates->addSeparator();
    MenuItem(templates, Name("Explorer2"));
    file->addSeparator();
    MenuItem(file, Name("Bildeinfgen1"));
    MenuItem(file, Name("BitmapExport1"));
    MenuItem(file, Name("Zwischenablage1"), QKeySequence(Qt::CTRL | Qt::Key_B));
    file->addSeparator();
    MenuItem(file, Name("Drucken1"), QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    exitItem_ = MenuItem(file, Name("Beenden1"));

    QMenu* edit = TopMenu(Name("Bearbeiten1"));
    MenuItem(edit, Name("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuItem(edit, Name("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addSeparator();
    MenuItem(edit, Name("Ausschneiden1"), QKeySequence(Qt::CTRL | Qt::Key_X));
    MenuItem(edit, Name("Kopieren1"), QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuItem(edit, Name("Einfuegen1"), QKeySequence(Qt::CTRL | Qt::Key_V));
    MenuItem(edit, Name("Duplizieren1"), QKeySequence(Qt::CTRL | Qt::Key_D));
    // Delete is the page's own key (see the key preview); the menu only shows it.
    MenuItem(edit, Name("Loeschen1"), QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    MenuItem(edit, Name("Allesmarkieren1"), QKeySequence(Qt::CTRL | Qt::Key_A));

    QMenu* page = TopMenu(Name("Blatt1"));
    MenuItem(page, Name("NeuesBlatt1"));
    MenuItem(page, Name("Blatteinrichten1"));
    MenuItem(page, Name("Blattkopieren2"));
    MenuItem(page, Name("Blattlschen1"));
    MenuItem(page, Name("Sortieren2"));
    SubMenu(page, Name("GehezuBlatt1"));
    page->addSeparator();
    MenuItem(page, Name("Blattspeichernunter1"));
    MenuItem(page, Name("Blattladen1"));

    QMenu* forms = TopMenu(Name("Optionen1"));
    MenuItem(forms, Name("Hintergrundbearbeiten"));
    MenuItem(forms, Name("Hintergrundspeichern1"));
    MenuItem(forms, Name("Hintergrundladen1"));
    MenuItem(forms, Name("Formblattentfernen1"));

    QMenu* functions = TopMenu(Name("Funktionen1"));
    MenuItem(functions, Name("Nachvornestellen1"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    MenuItem(functions, Name("Nachhintenstellen1"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    functions->addSeparator();
    MenuItem(functions, Name("Rotieren1"));
    MenuItem(functions, Name("Skalieren1"));
    MenuItem(functions, Name("Horizontalspiegeln1"), QKeySequence(Qt::CTRL | Qt::Key_M));
    MenuItem(functions, Name("Vertikalspiegeln1"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    functions->addSeparator();
    MenuItem(functions, Name("Gruppebilden1"), QKeySequence(Qt::CTRL | Qt::Key_G));
    MenuItem(functions, Name("Gruppeauflsen1"), QKeySequence(Qt::CTRL | Qt::Key_U));
    functions->addSeparator();
    QMenu* guides = SubMenu(functions, Name("Magnetlinien1"));
    MenuItem(guides, Name("NeueHilfslinie1"));
    MenuItem(guides, Name("NeueHilfslinieHorizontal1"));
    guides->addSeparator();
    MenuItem(guides, Name("Magnetlinienfixieren1"))->setCheckable(true);
    MenuItem(guides, Name("Magnetlinienausblenden1"))->setCheckable(true);
    functions->addSeparator();
    MenuItem(functions, Name("Bauteilenumerieren1"));
    MenuItem(functions, Name("Stcklisteerstellen1"));
    MenuItem(functions, Name("ParentChildListeerstellen1"));
    MenuItem(functions, Name("Kontaktlisteerstellen1"));
    MenuItem(functions, Name("Linklisteerstellen1"));
    functions->addSeparator();
    MenuItem(functions, Name("Einfrben1"));
    MenuItem(functions, Name("Strichstaerkeveraendern1"));
    MenuItem(functions, Name("Bauteilesuchen1"));
    MenuItem(functions, Name("LinkFolgen1"), QKeySequence(Qt::Key_F8));
    functions->addSeparator();
    MenuItem(functions, Name("ZoomBlatt1"), QKeySequence(Qt::Key_F5));
    MenuItem(functions, Name("ZoomElemente1"), QKeySequence(Qt::Key_F6));
    MenuItem(functions, Name("ZoommarkierteElemente1"), QKeySequence(Qt::Key_F7));

    QMenu* options = TopMenu(Name("Optionen2"));
    MenuItem(options, Name("Grundeinstellungen1"));
    MenuItem(options, Name("Arbeitsverzeichnisse1"));
    options->addSeparator();
    MenuItem(options, Name("LinienVoreinstellung1"));
    MenuItem(options, Name("FlchenVoreinstellung1"));

    QMenu* components = TopMenu(Name("Bauteil1"));
    MenuItem(components, Name("Bauteilerstellen1"));
    MenuItem(components, Name("Bauteilauflsen1"));
    MenuItem(components, Name("BauteilBiboCopy"));
    components->addSeparator();
    MenuItem(components, Name("Beschriftung1"));

    QMenu* library = TopMenu(Name("Einstellungen1"));
    MenuItem(library, Name("Verwalten1"));
    library->addSeparator();
    MenuItem(library, Name("NeuesBauteilerstellen1"));
    MenuItem(library, Name("M_Bearbeiten"));
    MenuItem(library, Name("M_Loeschen"));
    library->addSeparator();
    MenuItem(library, Name("NeueSeiteerstellen1"));
    MenuItem(library, Name("Seiteumbenennen1"));
    MenuItem(library, Name("Seitelschen1"));
    MenuItem(library, Name("Information1"));
    library->addSeparator();
    MenuItem(library, Name("Explorer1"));

    QMenu* help = TopMenu(Name("Hilfe1"));
    MenuItem(help, Name("Inhalt1"), QKeySequence(Qt::Key_F1));
    MenuItem(help, Name("Info1"));

    // Rotate by 90 degrees has a hidden item for its shortcut.
    QAction* rotate90 = MakeAction(Name("Rotieren3"), Name("ROTIEREN"));
    rotate90->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(rotate90);
}

QAction* TForm1::ToolButton(QToolBar* bar, const QString& name, const QString& image) {
    QAction* action = MakeAction(name, image);
    action->setToolTip(ControlText(name, language_));
    action->setStatusTip(ControlText(name, language_));
    bar->addAction(action);
    if (QWidget* button = bar->widgetForAction(action)) {
        button->setObjectName(name + QStringLiteral("_Button"));
    }
    return action;
}

void TForm1::BuildToolBars() {
    toolBar1_ = addToolBar(QStringLiteral("ToolBar1"));
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setMovable(false);
    toolBar1_->setIconSize(QSize(24, 24));
    struct Button {
        const char* name;
        const char* image;
    };
    static constexpr Button kCommandButtons[] = {
        {"TB_Neu", "NEU"},
        {"TB_Open", "OPEN"},
        {"TB_Save", "SAVE"},
        {"TB_Print", "PRINT"},
        {nullptr, nullptr},
        {"TB_Undo", "RUECKGNG"},
        {"TB_Redo", "ANTIRUECK"},
        {nullptr, nullptr},
        {"TB_Cut", "CUT"},
        {"TB_Copy", "COPY"},
        {"TB_Paste", "PASTE"},
        {"TB_Duplizieren", "DUPLIZ"},
        {"TB_Delete", "DELETE"},
        {nullptr, nullptr},
        {"TB_NachVorn", "NACHVORN"},
        {"TB_NachHinten", "NACHHINT"},
        {"TB_Rotieren", "ROTIEREN"},
        {"TB_SpiegelnH", "SPIEG_H"},
        {"TB_SpiegelnV", "SPIEG_V"},
        {"TB_Ausrichten", "AUSRICHTEN"},
        {"TB_GruppEin", "GRUP_EIN"},
        {"TB_GruppAus", "GRUP_AUS"},
        {nullptr, nullptr},
        {"TB_ZoomFunction", "FZOOMBLATT"},
        {"TB_Raster", "RASTER"},
        {nullptr, nullptr},
        {"TB_SList", "SLIST"},
        {"TB_AutoNum", "NEUNUM"},
        {"TB_Suche", "SUCHEN"},
        {"TB_ShowParentChild", "SHOWPARENTCHILD"},
        {"TB_ShowBemassungen", "BEMASSUNG"},
    };
    for (const Button& b : kCommandButtons) {
        if (b.name == nullptr) {
            toolBar1_->addSeparator();
        } else {
            ToolButton(toolBar1_, Name(b.name), Name(b.image));
        }
    }
    actions_.value(Name("TB_ShowParentChild"))->setCheckable(true);
    QAction* showDimensions = actions_.value(Name("TB_ShowBemassungen"));
    showDimensions->setCheckable(true);
    showDimensions->setChecked(true);
    zoomFunctionButton_ =
        qobject_cast<QToolButton*>(toolBar1_->widgetForAction(actions_.value(Name("TB_ZoomFunction"))));

    // The drawing-mode tool bar: one group of buttons whose tags choose the page's mode.
    tbModus_ = new QToolBar(QStringLiteral("TB_Modus"), this);
    tbModus_->setObjectName(QStringLiteral("TB_Modus"));
    tbModus_->setOrientation(Qt::Vertical);
    tbModus_->setMovable(false);
    tbModus_->setIconSize(QSize(24, 24));
    modeGroup_ = new QActionGroup(this);
    modeGroup_->setExclusive(true);
    struct ModeButton {
        const char* name;
        const char* image;
        int tag;
    };
    static constexpr ModeButton kModeButtons[] = {
        {"TB_Standard", "PFEIL", 0},    {"TB_Rect", "RECT", 2},
        {"TB_Circle", "CIRCLE", 3},     {"TB_Polygon", "POLYGON", 4},
        {"TB_Polyline", "POLYLINE", 5}, {"TB_Bezier", "BEZIER", 12},
        {"TB_Text", "TEXT", 6},         {"TB_TextRect", "TEXTRECT", 10},
        {"TB_Loetpunkt", "LPUNKT", 8},  {"TB_PixelBitmap", "PIXELBITMAP", 9},
        {"TB_Vieleck", "VIELECK", 11},  {"TB_Bemassung", "BEMASSUNG", 13},
        {"TB_Messen", "MESSEN", 14},    {"TB_Zoom", "ZOOM", 7},
    };
    for (const ModeButton& b : kModeButtons) {
        QAction* action = ToolButton(tbModus_, Name(b.name), Name(b.image));
        action->setCheckable(true);
        action->setData(b.tag);
        modeGroup_->addAction(action);
    }
}

void TForm1::BuildCentralArea() {
    // From the left: library panel, splitter, drawing-mode panel, drawing area.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);

    biboPanel_ = new QFrame(splitter);
    biboPanel_->setObjectName(QStringLiteral("Bibo_panel"));
    static_cast<QFrame*>(biboPanel_)->setFrameShape(QFrame::StyledPanel);
    biboPanel_->setMinimumWidth(120);
    auto* biboLayout = new QVBoxLayout(biboPanel_);
    biboLayout->setContentsMargins(2, 2, 2, 2);
    auto* cbBibo = new QComboBox(biboPanel_);
    cbBibo->setObjectName(QStringLiteral("CB_Bibo"));
    cbBibo->setEnabled(false);
    biboLayout->addWidget(cbBibo);
    auto* scrollBoxBibo = new QFrame(biboPanel_);
    scrollBoxBibo->setObjectName(QStringLiteral("ScrollBox_Bibo"));
    scrollBoxBibo->setAutoFillBackground(true);
    scrollBoxBibo->setBackgroundRole(QPalette::Base);
    scrollBoxBibo->setFrameShape(QFrame::StyledPanel);
    biboLayout->addWidget(scrollBoxBibo, 1);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto* pModus = new QWidget(right);
    pModus->setObjectName(QStringLiteral("P_Modus"));
    auto* modusLayout = new QVBoxLayout(pModus);
    modusLayout->setContentsMargins(0, 0, 0, 0);
    modusLayout->addWidget(tbModus_);
    modusLayout->addStretch(1);
    rightLayout->addWidget(pModus);

    auto* drawingArea = new QWidget(right);
    drawingArea->setObjectName(QStringLiteral("P_Zeichenflaeche"));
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
    QWidget* pbCenter =
        makeRuler(QStringLiteral("PB_Center"), QSize(kRulerSize, kRulerSize), Qt::Horizontal | Qt::Vertical);
    pbHorz_ = makeRuler(QStringLiteral("PB_Horz"), QSize(0, kRulerSize), Qt::Horizontal);
    pbVert_ = makeRuler(QStringLiteral("PB_Vert"), QSize(kRulerSize, 0), Qt::Vertical);
    pageView_ = new TPageView(drawingArea);
    pageView_->setObjectName(QStringLiteral("ScrollBox_Editor"));
    blattTabs_ = new TPageTabs(drawingArea);
    blattTabs_->setObjectName(QStringLiteral("Blatt_Tabs"));
    blattTabs_->setVisible(!IsComponentEditor);
    blattTabs_->PageDescription = [this](int index) {
        return index >= 0 && index < static_cast<int>(Pages.size())
                   ? Pages[static_cast<std::size_t>(index)]->PageDescription
                   : QString();
    };
    grid->addWidget(pbCenter, 0, 0);
    grid->addWidget(pbHorz_, 0, 1);
    grid->addWidget(pbVert_, 1, 0);
    grid->addWidget(pageView_, 1, 1);
    // The page tabs run along the bottom of the drawing area from its left edge.
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    // The strip takes the whole row: its tabs start at the left and scroll only when the row is
    // full, whatever the captions' widths were when the layout last asked.
    tabRow->addWidget(blattTabs_, 1);
    grid->addLayout(tabRow, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    rightLayout->addWidget(drawingArea, 1);

    splitter->addWidget(biboPanel_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kLibraryPanelWidth, 1000});
    setCentralWidget(splitter);
}

void TForm1::BuildStatusBar() {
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
                button->setText(ControlText(Name("Aus1"), language_));
            }
            line->addWidget(button);
        }
        row->addWidget(panel);
    };
    twoLabels(54, "L_KX", "L_KY");
    twoLabels(62, "L_DX", "L_DY", QColor(128, 0, 0));
    twoLabels(50, "L_Massstab", "L_Einheit");
    twoLabels(100, "L_Raster", "L_Zoomfaktor");
    buttons(178, {{"SB_Rasterfang", "RASTERFANG"},
                  {"SB_Gummiband", "GUMMI_EIN"},
                  {"SB_AnschlussFang", "ANSCHLUSS_EIN"}});
    buttons(84, {{"SB_Winkelfang", nullptr}, {"SB_Drehwinkelfang", nullptr}});
    buttons(90, {{"SB_LineDefault", nullptr}, {"SB_FillDefault", nullptr}});
    twoLabels(222, "L_Bezeichner", "L_Wert");
    twoLabels(0, "L_Hint1", "L_Hint2");
    // The preset buttons show samples, not words.
    for (const char* name : {"SB_LineDefault", "SB_FillDefault"}) {
        if (auto* button = panels->findChild<QToolButton*>(Name(name))) {
            button->setText({});
            button->setFixedSize(40, 22);
        }
    }
    bar->addWidget(panels, 1);
}

void TForm1::BuildPopupMenus() {
    // The page's pop-up menu.
    QMenu* plan = PopupMenu(Name("Plan_Popup"));
    for (const char* name :
         {"Eigenschaften1", "Lschen1", "Einfgen1", "Ausschneiden2", "Kopieren2", "Duplizieren2"}) {
        MenuItem(plan, Name(name));
    }
    plan->addSeparator();
    for (const char* name : {"Nachvornestellen2", "Nachhintenstellen2", "Rotieren2", "Skalieren2",
                             "Horizontalspiegeln2", "Vertikalspiegeln2", "Gruppebilden2", "Gruppeauflsen2"}) {
        MenuItem(plan, Name(name));
    }
    plan->addSeparator();
    for (const char* name :
         {"SetzeParent", "BauteilBiboCopy2", "M_BemFixieren", "M_BemFixierenAufheben", "Elementeeinfrben1"}) {
        MenuItem(plan, Name(name));
    }

    QMenu* nodes = PopupMenu(Name("Knoten_Popup"));
    for (const char* name :
         {"NeuerKnoten1", "Knotenentfernen1", "Trennen1", "AlleKnotenamRasterausrichten1", "MachGerade1"}) {
        MenuItem(nodes, Name(name));
    }

    QMenu* tabs = PopupMenu(Name("Popup_Tab"));
    for (const char* name :
         {"NeuesBlatt2", "Blattlschen2", "Blatteinrichten2", "Blattkopieren1", "Sortieren1"}) {
        MenuItem(tabs, Name(name));
    }
    SubMenu(tabs, Name("GehezuBlatt2"));

    QMenu* library = PopupMenu(Name("Bibo_Popup"));
    for (const char* name : {"Bearbeiten2", "Neu2", "Bauteilkopieren1", "Loeschen2"}) {
        MenuItem(library, Name(name));
    }
    library->addSeparator();
    for (const char* name :
         {"NeueBibliotheksseiteerstellen1", "BibliothekSeitekopieren1", "Bibliotheksseiteumbenennen1",
          "Bibliotheksseitelschen1", "BibliothekSeiteInfo1"}) {
        MenuItem(library, Name(name));
    }
    library->addSeparator();
    library->addAction(actions_.value(Name("Explorer1")));

    QMenu* align = PopupMenu(Name("Popup_Ausrichten"));
    int tag = 1;
    for (const char* name : {"Obenausrichten1", "Untenausrichten1", "Linksausrichten1", "Rechtsausrichten1",
                             "HorizontalMittigausrichten1", "VertikalMittigausrichten1"}) {
        MenuItem(align, Name(name))->setData(tag++);
    }

    QMenu* zoom = PopupMenu(Name("Popup_Zoom"));
    for (const char* name : {"ZoomBlatt1", "ZoomElemente1", "ZoommarkierteElemente1"}) {
        zoom->addAction(actions_.value(Name(name)));
    }

    QMenu* angles = PopupMenu(Name("Popup_Winkel"));
    for (const int t : {50, 100, 150, 300, 450, 900}) {
        angles->addAction(QString::number(t / 10) + QStringLiteral("°"))->setEnabled(false);
    }
    angles->addAction(QStringLiteral("..."))->setEnabled(false);
    MenuItem(angles, Name("Aus1"));

    QMenu* origin = PopupMenu(Name("Popup_KoordinatenUrsprung"));
    for (const char* name : {"Obenlinks1", "Untenlinks1", "Obenrechts1", "Untenrechts1"}) {
        MenuItem(origin, Name(name));
    }

    QMenu* dimension = PopupMenu(Name("Pop_Bemassung"));
    tag = 1;
    for (const char* name : {"BEM_Standard", "BEM_Radial", "BEM_Durchmesser", "BEM_Winkel"}) {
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
            qobject_cast<QToolButton*>(toolBar1_->widgetForAction(actions_.value(Name("TB_Ausrichten"))))) {
        alignButton->setMenu(align);
        alignButton->setPopupMode(QToolButton::InstantPopup);
    }
}

// --- Show, splash, caption --------------------------------------------------------------------------

void TForm1::UpdateCaption() {
    if (IsComponentEditor) {
        return;
    }
    QString caption = QStringLiteral("Korvo 7.0");
    if (!DocumentFileName.isEmpty()) {
        caption += QStringLiteral(" - [") + DocumentFileName + u']';
    }
    setWindowTitle(caption);
}

bool TForm1::SplashVisible() const {
    return splash_ != nullptr && splash_->isVisible();
}

void TForm1::showEvent(QShowEvent* event) {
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

void TForm1::EndSplash() {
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
    pbHorz_->update();
    pbVert_->update();
}

void TForm1::OpenCommandLineDocument() {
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

void TForm1::ShowMessage(QMessageBox::Icon icon, const QString& text) {
    if (MessageSink) {
        MessageSink(icon, text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Korvo"), text, QMessageBox::Ok, this);
    box.exec();
}

// --- Shutdown ---------------------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    // The save-changes question decides whether the window may close.
    if (CloseQuery ? !CloseQuery() : !WillsteNeu()) {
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
