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
constexpr std::array<std::uint8_t, 15> kModeOfTag = {0, 0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14};
constexpr int kZoomTag = 7;
constexpr std::uint8_t kZoomMode = 6;

// The button tag that chooses a page mode; -1 for a mode no button chooses.
int TagOfMode(std::uint8_t mode) {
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

QAction* TForm1::Action(QStringView name) const {
    return actions_.value(name.toString());
}

TEditor* TForm1::CurrentPage() const {
    const int index = blattTabs_ != nullptr ? blattTabs_->currentIndex() : -1;
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return nullptr;
    }
    return Pages[static_cast<std::size_t>(index)].get();
}

void TForm1::OnPage(const std::function<void(TEditor&)>& operation) {
    if (TEditor* page = CurrentPage()) {
        operation(*page);
    }
}

void TForm1::Route(const QStringList& names, const std::function<void()>& handler) {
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

void TForm1::SetCommandEnabled(const QStringList& names, bool enabled) {
    for (const QString& name : names) {
        if (QAction* action = actions_.value(name)) {
            action->setEnabled(enabled && routed_.contains(name));
        }
    }
}

void TForm1::SetCommandVisible(const QStringList& names, bool visible) {
    for (const QString& name : names) {
        if (QAction* action = actions_.value(name)) {
            action->setVisible(visible);
        }
    }
}

void TForm1::ConnectCommands() {
    // Page operations that exist.
    Route(Names({"Loeschen1", "Lschen1", "TB_Delete"}),
          [this] { OnPage([](TEditor& p) { p.DeleteSelection(); }); });
    Route(Names({"Allesmarkieren1"}), [this] { OnPage([](TEditor& p) { p.SelectAll(); }); });
    Route(Names({"Nachvornestellen1", "Nachvornestellen2", "TB_NachVorn"}),
          [this] { OnPage([](TEditor& p) { p.BringToFront(); }); });
    Route(Names({"Nachhintenstellen1", "Nachhintenstellen2", "TB_NachHinten"}),
          [this] { OnPage([](TEditor& p) { p.SendToBack(); }); });
    Route(Names({"Gruppebilden1", "Gruppebilden2", "TB_GruppEin"}),
          [this] { OnPage([](TEditor& p) { p.GroupSelection(); }); });
    Route(Names({"Gruppeauflsen1", "Gruppeauflsen2", "TB_GruppAus"}),
          [this] { OnPage([](TEditor& p) { p.UngroupSelection(); }); });
    Route(Names({"Bauteilauflsen1"}), [this] { OnPage([](TEditor& p) { p.DissolveComponents(); }); });
    Route(Names({"Kopieren1", "Kopieren2", "TB_Copy"}),
          [this] { OnPage([](TEditor& p) { p.CopySelection(); }); });
    Route(Names({"Ausschneiden1", "Ausschneiden2", "TB_Cut"}),
          [this] { OnPage([](TEditor& p) { p.CutSelection(); }); });
    Route(Names({"Einfuegen1", "Einfgen1", "TB_Paste"}),
          [this] { OnPage([](TEditor& p) { p.PasteClipboard(); }); });
    Route(Names({"Duplizieren1", "Duplizieren2", "TB_Duplizieren"}), [this] {
        OnPage([](TEditor& p) {
            // Ctrl on the duplicate button keeps duplicating after every placing click.
            p.DuplicatePlacement = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            p.DuplicateSelection();
            if (p.Mode != pmFloatingPlacement) {
                p.DuplicatePlacement = false;
            }
        });
    });
    if (!CancelOperation) {
        CancelOperation = [this] { OnPage([](TEditor& p) { p.EndOrCancel(); }); };
    }
    // Floating placement follows the mouse over the page; a left click puts the objects down and
    // a right click takes them away.
    connect(pageView_, &TPageView::PageMouseMoved, this, [this](const PagePointerEvent& e) {
        if (TEditor* page = CurrentPage(); page != nullptr && page->Mode == pmFloatingPlacement) {
            page->PlacingMoveTo(TPoint{e.Device.x(), e.Device.y()});
        }
    });
    connect(pageView_, &TPageView::PageMousePressed, this, [this](const PagePointerEvent& e) {
        TEditor* page = CurrentPage();
        if (page == nullptr || page->Mode != pmFloatingPlacement) {
            return;
        }
        if (e.Button == Qt::LeftButton) {
            page->PlacingClick(TPoint{e.Device.x(), e.Device.y()});
        } else if (e.Button == Qt::RightButton) {
            page->EndOrCancel();
        }
    });
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateCommandStates(CurrentPage()); });
    }
    // Document files.
    Route(Names({"Neu1", "TB_Neu"}), [this] { Neu1Click(); });
    Route(Names({"Oeffnen", "TB_Open"}), [this] { OeffnenClick(); });
    Route(Names({"Speichern", "TB_Save"}), [this] { SpeichernClick(); });
    Route(Names({"Speichernunter"}), [this] { SpeichernunterClick(); });
    Route(Names({"AlsVorlageSpeichern1"}), [this] { AlsVorlageSpeichern1Click(); });
    Route(Names({"Explorer2"}), [this] { Explorer2Click(); });
    Route(Names({"NeuvonVorlage1"}), [] {});
    if (QMenu* templates = menus_.value(QStringLiteral("Vorlage1"))) {
        connect(templates, &QMenu::aboutToShow, this, [this] { Vorlage1Click(); });
    }
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { Datei1Click(); });
    // Pages.
    Route(Names({"NeuesBlatt1", "NeuesBlatt2"}), [this] { NeuesBlatt1Click(); });
    Route(Names({"Blattkopieren1", "Blattkopieren2"}), [this] { Blattkopieren1Click(); });
    Route(Names({"Blattlschen1", "Blattlschen2"}), [this] { Blattlschen1Click(); });
    Route(Names({"Sortieren1"}), [this] { Sortieren1Click(); });
    Route(Names({"Blatteinrichten1", "Blatteinrichten2"}), [this] { Blatteinrichten1Click(); });
    Route(Names({"Blattspeichernunter1"}), [this] { Blattspeichernunter1Click(); });
    Route(Names({"Blattladen1"}), [this] { Blattladen1Click(); });
    if (!FollowSelectedLink) {
        FollowSelectedLink = [this] { LinkFolgen1Click(); };
    }
    Route(Names({"Undo", "TB_Undo"}), [this] {
        OnPage([](TEditor& p) {
            p.Undo();
            p.Repaint();
        });
    });
    Route(Names({"Redo", "TB_Redo"}), [this] {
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
        {"ZoomBlatt1", "FZOOMBLATT", &TEditor::ZoomPage},
        {"ZoomElemente1", "FZOOMELEMENTE", &TEditor::ZoomDrawing},
        {"ZoommarkierteElemente1", "FZOOMMARKIERTEELEMENTE", &TEditor::ZoomSelection},
    };
    for (const Zoom& z : kZooms) {
        const auto operation = z.operation;
        const QString name = QString::fromLatin1(z.name);
        Route({name}, [this, operation, name] {
            OnPage([operation](TEditor& p) { (p.*operation)(); });
            QAction* zoomButton = actions_.value(QStringLiteral("TB_ZoomFunction"));
            zoomButton->setIcon(actions_.value(name)->icon());
            zoomButton->setData(name);
        });
    }
    actions_.value(QStringLiteral("TB_ZoomFunction"))->setData(QStringLiteral("ZoomBlatt1"));
    Route(Names({"TB_ZoomFunction"}), [this] {
        const QString chosen = actions_.value(QStringLiteral("TB_ZoomFunction"))->data().toString();
        if (QAction* item = actions_.value(chosen); item != nullptr && item->isEnabled()) {
            item->trigger();
        }
    });

    // Window, help and folder commands.
    Route(Names({"Beenden1"}), [this] { close(); });
    Route(Names({"Inhalt1"}), [this] { ShowHelpTopic(0); });
    Route(Names({"Info1"}), [this] { ShowAbout(); });
    Route(Names({"Explorer1"}), [this] { OpenFolder(folders_.LibraryFolder); });
    Route(Names({"Explorer2"}), [this] { OpenFolder(folders_.TemplateFolder); });

    // Menus rebuilt or updated as they open.
    for (const char* name : {"Blatt1", "Popup_Tab"}) {
        QMenu* menu = menus_.value(QString::fromLatin1(name));
        const QString gotoName = QString::fromLatin1(name[0] == 'B' ? "GehezuBlatt1" : "GehezuBlatt2");
        routed_.insert(gotoName);
        actions_.value(gotoName)->setEnabled(true);
        connect(menu, &QMenu::aboutToShow, this,
                [this, gotoName] { RebuildGotoPageMenu(menus_.value(gotoName)); });
    }
    connect(menus_.value(QStringLiteral("Bearbeiten1")), &QMenu::aboutToShow, this, [this] {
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
    connect(blattTabs_, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });
    // The tab under the right button is current before its pop-up opens.
    connect(blattTabs_, &TPageTabs::PopupRequested, this,
            [this](int, QPoint globalPos) { menus_.value(QStringLiteral("Popup_Tab"))->popup(globalPos); });
    biboPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(biboPanel_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        menus_.value(QStringLiteral("Bibo_Popup"))->popup(biboPanel_->mapToGlobal(at));
    });
}

// --- Command states ---------------------------------------------------------------------------------

void TForm1::UpdateCommandStates(TEditor* page) {
    if (page == nullptr || page->CreationInProgress) {
        return;
    }
    const TSelectionCounts c = CountSelection(*page);
    const bool any = c.selected > 0;
    SetCommandEnabled(Names({"Ausschneiden1",
                             "Ausschneiden2",
                             "TB_Cut",
                             "Kopieren1",
                             "Kopieren2",
                             "TB_Copy",
                             "Duplizieren1",
                             "Duplizieren2",
                             "TB_Duplizieren",
                             "Nachvornestellen1",
                             "Nachvornestellen2",
                             "TB_NachVorn",
                             "Nachhintenstellen1",
                             "Nachhintenstellen2",
                             "TB_NachHinten",
                             "Rotieren1",
                             "Rotieren2",
                             "Rotieren3",
                             "TB_Rotieren",
                             "Skalieren1",
                             "Skalieren2",
                             "Horizontalspiegeln1",
                             "Horizontalspiegeln2",
                             "TB_SpiegelnH",
                             "Vertikalspiegeln1",
                             "Vertikalspiegeln2",
                             "TB_SpiegelnV",
                             "Eigenschaften1",
                             "Bauteilerstellen1",
                             "Einfrben1",
                             "Strichstaerkeveraendern1",
                             "ZoommarkierteElemente1"}),
                      any);
    SetCommandVisible(Names({"Elementeeinfrben1"}), any);
    SetCommandEnabled(Names({"Loeschen1", "Lschen1", "TB_Delete"}), any || c.selectedGuides > 0);
    SetCommandEnabled(Names({"Allesmarkieren1", "BitmapExport1", "Zwischenablage1", "ZoomElemente1"}),
                      !page->Objects.empty());
    SetCommandEnabled(Names({"Gruppebilden1", "Gruppebilden2", "TB_GruppEin", "TB_Ausrichten"}),
                      c.selected > 1);
    SetCommandEnabled(Names({"Gruppeauflsen1", "Gruppeauflsen2", "TB_GruppAus"}), c.groups > 0);
    SetCommandEnabled(Names({"Undo", "TB_Undo"}), page->CanUndo());
    SetCommandEnabled(Names({"Redo", "TB_Redo"}), page->CanRedo());
    // Paste takes the program's own format, plain text and images.
    const QMimeData* clip =
        QGuiApplication::clipboard() != nullptr ? QGuiApplication::clipboard()->mimeData() : nullptr;
    SetCommandEnabled(Names({"Einfuegen1", "Einfgen1", "TB_Paste"}),
                      clip != nullptr &&
                          (clip->hasFormat(ClipboardMimeType()) || clip->hasText() || clip->hasImage()));
    const bool componentsToLibrary = c.components > 0 && !IsComponentEditor;
    SetCommandEnabled(Names({"BauteilBiboCopy"}), componentsToLibrary);
    SetCommandVisible(Names({"BauteilBiboCopy2"}), componentsToLibrary);
    // Parent links of components arrive with the component properties.
    SetCommandEnabled(Names({"SetzeParent"}), false);
    SetCommandEnabled(Names({"Bauteilauflsen1"}), c.selected == 1 && c.firstSelected != nullptr &&
                                                      c.firstSelected->TypeCode == tcComponent);
    SetCommandEnabled(Names({"Hintergrundspeichern1", "Formblattentfernen1"}), c.formSheetObjects > 0);
    // Whether a dimension is fixed is known once dimensions exist; until then neither item acts.
    SetCommandVisible(Names({"M_BemFixieren", "M_BemFixierenAufheben"}), c.dimensions > 0);
    SetCommandEnabled(Names({"M_BemFixieren", "M_BemFixierenAufheben"}), false);
}

// --- Drawing modes ----------------------------------------------------------------------------------

void TForm1::SelectDrawingMode(int tag) {
    if (tag < 0 || tag >= static_cast<int>(kModeOfTag.size()) || tag == 1) {
        return;
    }
    for (QAction* action : modeGroup_->actions()) {
        if (action->data().toInt() == tag) {
            action->setChecked(true);
        }
    }
    const TModeHints hints = ModeHints(tag, language_);
    labels_.value(QStringLiteral("L_Hint2"))->clear();
    labels_.value(QStringLiteral("L_Hint1"))->setText(hints.Hint1);
    labels_.value(QStringLiteral("L_Hint2"))->setText(hints.Hint2);
    if (TEditor* page = CurrentPage()) {
        page->Mode = kModeOfTag[static_cast<std::size_t>(tag)];
    }
}

void TForm1::ReturnToEditMode() {
    SelectDrawingMode(0);
    if (QAction* duplicate = actions_.value(QStringLiteral("TB_Duplizieren")); duplicate->isCheckable()) {
        duplicate->setChecked(false);
    }
    // Setting the cursor to where it is lets the new cursor shape show.
    QCursor::setPos(QCursor::pos());
}

void TForm1::SpaceDown() {
    TEditor* page = CurrentPage();
    if (SpaceZoomActive || page == nullptr || page->CreationInProgress || page->Mode == kZoomMode ||
        page->LeftDown) {
        return;
    }
    ModeBeforeSpaceZoom = page->Mode;
    SelectDrawingMode(kZoomTag);
    SpaceZoomActive = true;
    QCursor::setPos(QCursor::pos());
}

void TForm1::SpaceUp() {
    if (!SpaceZoomActive) {
        return;
    }
    SpaceZoomActive = false;
    const int tag = TagOfMode(ModeBeforeSpaceZoom);
    if (tag >= 0) {
        SelectDrawingMode(tag);
    } else if (TEditor* page = CurrentPage()) {
        page->Mode = ModeBeforeSpaceZoom;
    }
    QCursor::setPos(QCursor::pos());
}

// --- Pages ------------------------------------------------------------------------------------------

TEditor& TForm1::AddPage(const QString& name) {
    const TEditor* previous = CurrentPage();
    auto page = std::make_unique<TEditor>();
    page->PageName = name.left(kMaxPageNameLength);
    page->Mode = previous != nullptr ? previous->Mode : std::uint8_t(0);
    WirePage(*page);
    if (resolver_ != nullptr) {
        resolver_->AttachPage(*page);
    }
    Pages.push_back(std::move(page));
    TEditor& added = *Pages.back();
    added.PageNumber = static_cast<int>(Pages.size());
    const int index = blattTabs_->addTab(MenuCaptionFromUserText(added.PageName) + u' ');
    // A tab bar that is not shown yet does not tell its layout that it grew.
    blattTabs_->updateGeometry();
    blattTabs_->setCurrentIndex(index); // shows the page
    if (CurrentPage() != &added) {
        ShowPage(index);
    }
    UpdateCommandStates(&added);
    added.ZoomPage();
    return added;
}

void TForm1::RemovePage(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return;
    }
    if (pageView_->Page() == Pages[static_cast<std::size_t>(index)].get()) {
        pageView_->SetPage(nullptr);
    }
    const QSignalBlocker block(blattTabs_);
    blattTabs_->removeTab(index);
    Pages.erase(Pages.begin() + index);
    RebuildTabCaptions();
    if (Pages.empty()) {
        pbHorz_->update();
        pbVert_->update();
        return;
    }
    ShowPage(blattTabs_->currentIndex());
}

void TForm1::ShowPage(int index) {
    if (index < 0 || index >= static_cast<int>(Pages.size())) {
        return;
    }
    TEditor* page = Pages[static_cast<std::size_t>(index)].get();
    Document.CurrentPageIndex = index;
    if (TEditor* shown = pageView_->Page(); shown != nullptr && shown != page) {
        shown->DeselectAll();
    }
    pageView_->SetPage(page);
    pbHorz_->update();
    pbVert_->update();
    UpdateCommandStates(page);
    ShowZoom(page->Zoom);
}

void TForm1::RebuildTabCaptions() {
    QStringList names;
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        Pages[i]->PageNumber = static_cast<int>(i) + 1;
        names << Pages[i]->PageName;
    }
    // The strip holds one tab per page; captions only change here.
    const QSignalBlocker block(blattTabs_);
    blattTabs_->SetPageNames(names, Document.TabPageNumbers);
}

void TForm1::RebuildGotoPageMenu(QMenu* menu) {
    menu->clear();
    for (int i = 0; i < static_cast<int>(Pages.size()); ++i) {
        QAction* item = menu->addAction(MenuCaptionFromUserText(TPageTabs::PageCaption(
            Pages[static_cast<std::size_t>(i)]->PageName, i, Document.TabPageNumbers)));
        item->setCheckable(true);
        item->setChecked(i == blattTabs_->currentIndex());
        connect(item, &QAction::triggered, this, [this, i] { blattTabs_->setCurrentIndex(i); });
    }
}

void TForm1::SwitchPage(bool backwards) {
    const int count = blattTabs_->count();
    if (count == 0) {
        return;
    }
    const int current = blattTabs_->currentIndex();
    blattTabs_->setCurrentIndex(backwards ? (current + count - 1) % count : (current + 1) % count);
}

// --- Notifications from a page ----------------------------------------------------------------------

void TForm1::WirePage(TEditor& page) {
    TEditor* p = &page;
    page.OnRulersChanged = [this](bool horizontal, bool vertical) {
        if (horizontal) {
            pbHorz_->update();
        }
        if (vertical) {
            pbVert_->update();
        }
    };
    page.OnModeFinished = [this] { ReturnToEditMode(); };
    page.OnStatus = [this, p](const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                              TPoint, float zoom) {
        if (p == CurrentPage()) {
            ShowStatus(t1, t2, t3, t4, zoom);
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
        for (const auto& [name, text] :
             {std::pair{QStringLiteral("L_Bezeichner"), text1}, std::pair{QStringLiteral("L_Wert"), text2}}) {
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
    page.OnClearParentChild = [this] { blattTabs_->update(); };
    page.OnParentChildChanged = [this] { blattTabs_->update(); };
}

void TForm1::ShowStatus(const QString& t1, const QString& t2, const QString& t3, const QString& t4,
                        float zoom) {
    labels_.value(QStringLiteral("L_KX"))->setText(t1);
    labels_.value(QStringLiteral("L_KY"))->setText(t2);
    labels_.value(QStringLiteral("L_DX"))->setText(t3);
    labels_.value(QStringLiteral("L_DY"))->setText(t4);
    ShowZoom(zoom);
}

void TForm1::ShowZoom(float zoom) {
    labels_.value(QStringLiteral("L_Zoomfaktor"))
        ->setText(Text(TextId::ZoomCaption, language_) + QLocale().toString(double(zoom) * 3.33, 'f', 2));
}

void TForm1::SetDrawingBusy(bool busy) {
    // While a multi-point object is being built nothing else may start.
    for (QAction* menu : menuBar()->actions()) {
        menu->setEnabled(!busy);
    }
    toolBar1_->setEnabled(!busy);
    tbModus_->setEnabled(!busy);
    biboPanel_->setEnabled(!busy);
    statusBar()->setEnabled(!busy);
    blattTabs_->setEnabled(!busy);
}

// --- Help and folders -------------------------------------------------------------------------------

void TForm1::ShowHelpTopic(int topic) {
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

void TForm1::OpenFolder(const QString& folder) {
    const QUrl url = QUrl::fromLocalFile(folder);
    const bool opened = QDir(folder).exists() && (OpenUrl ? OpenUrl(url) : QDesktopServices::openUrl(url));
    if (!opened) {
        ShowMessage(QMessageBox::Information,
                    Text(TextId::FolderOpenFailed, language_).arg(QDir::toNativeSeparators(folder)));
    }
}

void TForm1::ShowAbout() {
    TInfoDialog about(TInfoDialog::Role::About, this);
    about.exec();
}

} // namespace korvo
