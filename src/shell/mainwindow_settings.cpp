// The main window and the settings file: what it reads at start goes to the controls, the pages
// and the defaults of new objects; at close the window's state goes back into the settings, which
// are written in one piece.
#include "editor/page.h"
#include "library/starterlibrary.h"
#include "shell/mainwindow.h"
#include "shell/pageview.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>

#include <algorithm>

namespace korvo {

QString TMainWindow::SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/KORVO70.INI");
}

TSettingsContext TMainWindow::SettingsContext() const {
    return {folders_.DataFolder, folders_.LibraryFolder, language_};
}

void TMainWindow::ReadSettingsFile() {
    // The first start (no settings yet) fills an empty library folder with the starter library.
    if (!QFileInfo::exists(SettingsFilePath()) && HasNoLibraryPages(folders_.LibraryFolder)) {
        WriteStarterLibrary(folders_.LibraryFolder);
    }
    settings_ = korvo::ReadSettingsFile(SettingsFilePath(), SettingsContext());
    const TSettings& s = settings_;

    // The rulers and the grid's look.
    ShowRulers(s.RulersShown);
    display_ = s.Display(display_);
    pageView_->update();

    // The backup timer keeps the interval even while it is off.
    autoSaveTimer_.setInterval(s.AutoSaveMs);
    if (s.AutoSave) {
        autoSaveTimer_.start();
    } else {
        autoSaveTimer_.stop();
    }

    // The last folders of the file dialogs.
    Document.DocumentFolder = s.DocumentFolder;
    Document.FormSheetFolder = s.FormSheetFolder;
    pictureFolder_ = s.BitmapFolder;

    snapSettings_ = s.Snap;
    ShowSnapSettings();

    ProcessState& state = State();
    state.TextAntiAliasing = s.TextAntiAliasing;
    state.CompressPictures = s.CompressPictures;
    state.ShowParentChild = s.ShowParentChild;
    Action(CommandId::ShowParentChild)->setChecked(s.ShowParentChild);

    // The recent files: the oldest first, so that the newest ends on top.
    RecentFiles.Clear();
    for (auto path = s.RecentFiles.rbegin(); path != s.RecentFiles.rend(); ++path) {
        RecentFiles.Add(*path);
    }

    // The library panel's width.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("LibrarySplitter"))) {
        splitter->setSizes({std::max(s.LibraryPanelWidth, libraryPanel_->minimumWidth()), 1000});
    }

    // Defaults of new objects.
    state.LineDefaults = s.LineDefaults;
    state.ShapeDefaults = s.ShapeDefaults;
    state.TextDefaults = s.Font(FontSlot::Text);
    state.TextBlockDefaults = s.Font(FontSlot::TextBlock);
    state.ContactDefaults = s.Font(FontSlot::Contact);
    state.ValueDefaults = s.Font(FontSlot::Value);
    state.DesignatorDefaults = s.Font(FontSlot::Designator);
    state.DimensionDefaults = s.DimensionDefaults;
    ShowPresetSamples();
}

void TMainWindow::ApplyWindowGeometry() {
    // A sensible size for when a maximised window is restored, or for a desktop without a window
    // manager.
    if (const QScreen* screen = this->screen()) {
        resize(screen->availableGeometry().size() * 0.85);
    }
    if (IsComponentEditor || settings_.WindowMaximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(screen->availableGeometry());
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(KeepOnScreens(settings_.WindowGeometry, screens));
}

void TMainWindow::ShowRulers(bool shown) {
    rulersShown_ = shown;
    for (const char* name : {"RulerCorner", "HorizontalRuler", "VerticalRuler"}) {
        if (auto* ruler = findChild<QWidget*>(QLatin1String(name))) {
            ruler->setVisible(shown);
        }
    }
}

void TMainWindow::StoreSettings() {
    StoreLibrarySettings();
    TSettings& s = settings_;
    // A maximised window keeps the place it had in the file, where it opens when it starts
    // normal again.
    s.WindowMaximized = isMaximized();
    if (!s.WindowMaximized) {
        s.WindowGeometry = geometry();
    }
    s.RulersShown = rulersShown_;
    s.GridContrast = display_.GridContrast;
    s.GridMarking = display_.GridMarking;
    s.DottedGrid = display_.DottedGrid;
    s.AutoSave = autoSaveTimer_.isActive();
    s.AutoSaveMs = std::clamp(autoSaveTimer_.interval(), kMinAutoSaveMs, kMaxAutoSaveMs);
    s.DocumentFolder = Document.DocumentFolder;
    s.FormSheetFolder = Document.FormSheetFolder;
    s.BitmapFolder = pictureFolder_;
    s.Snap = snapSettings_;
    const ProcessState& state = State();
    s.TextAntiAliasing = state.TextAntiAliasing;
    s.CompressPictures = state.CompressPictures;
    s.ShowParentChild = state.ShowParentChild;
    s.RecentFiles = RecentFiles.Items();
    if (libraryPanel_->isVisible() && libraryPanel_->width() > 0) {
        s.LibraryPanelWidth = libraryPanel_->width();
    }
    s.LineDefaults = state.LineDefaults;
    s.ShapeDefaults = state.ShapeDefaults;
    // The fonts last used are kept only when they are to be remembered; otherwise the next start
    // begins with the fonts the file holds.
    if (s.RememberFonts) {
        s.Font(FontSlot::Text) = state.TextDefaults;
        s.Font(FontSlot::TextBlock) = state.TextBlockDefaults;
        s.Font(FontSlot::Contact) = state.ContactDefaults;
        s.Font(FontSlot::Value) = state.ValueDefaults;
        s.Font(FontSlot::Designator) = state.DesignatorDefaults;
    }
    s.DimensionDefaults = state.DimensionDefaults;
}

bool TMainWindow::WriteSettingsFile() {
    StoreSettings();
    return korvo::WriteSettingsFile(SettingsFilePath(), settings_);
}

} // namespace korvo
