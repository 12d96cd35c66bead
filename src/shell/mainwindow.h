// TMainWindow, Korvo's main window: it owns the document's pages, lays out the menus, the two tool bars,
// the drawing area with its rulers and page tabs, the library panel and the status bar, and routes
// every command, key and wheel turn to the page that is shown. The component editor is a second
// instance of this class with its page tabs hidden.
#pragma once

#include "dialogs/customcolors.h"
#include "dialogs/propertydialog.h"
#include "document/document.h"
#include "document/documentfile.h"
#include "document/pagelinks.h"
#include "document/placeholders.h"
#include "document/recentfiles.h"
#include "editor/snapsettings.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/ruler.h"
#include "shell/settings.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QScrollArea;
class QVBoxLayout;
class QDialog;
class QActionGroup;
class QLabel;
class QMenu;
class QMouseEvent;
class QToolBar;
class QTextDocument;
class QToolButton;
class QTranslator;

namespace korvo {

class ComponentDialog;
class ExtendedTextDialog;
class PartsListWindow;
class PrintPreview;
class ExportDialog;
class PenWidthDialog;
class SettingsDialog;
class SpecialShapeDialog;
class TEditor;
class TElemComponent;
class ComponentSearchWindow;
class ParentChildDialog;
class TElemContact;
class TLibraryDrag;
class TLibraryPages;
class TLibraryPanel;
class TLibraryPanelView;
struct TLibraryFileResult;
class TElement;
class TElemComponent;
class TElemText;
class TextBlockDialog;
class TextDialog;
class TInfoDialog;
class TPageTabs;
class TPageView;
class TRulerGuideDrag;
struct TSettingsDialogValues;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // How a window starts. The defaults are those of the program's main window.
    struct TStartOptions {
        // The language; unset reads SPRACHE.INI (the main window only).
        std::optional<int> LanguageIndex;
        // The command-line arguments after the program name; unset takes the application's.
        std::optional<QStringList> Arguments;
        // The component editor: page tabs hidden, no splash, no command line.
        bool ComponentEditor = false;
        int SplashMilliseconds = 900;
    };

    explicit TMainWindow(QWidget* parent = nullptr);
    explicit TMainWindow(const TStartOptions& options, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // --- Document and state -----------------------------------------------------------------------
    const bool IsComponentEditor;
    // The language of this run (0 German, 1 English, 2 French).
    [[nodiscard]] int Language() const { return language_; }
    [[nodiscard]] const TFolders& Folders() const { return folders_; }
    // The document: its pages in tab order, variables, flags, file name and modified state.
    TDocument Document;
    std::vector<std::unique_ptr<TEditor>>& Pages = Document.Pages;
    QString& DocumentFileName = Document.DocumentFileName;
    bool& DocumentModified = Document.DocumentModified;
    // The page at the selected tab; null with no page.
    [[nodiscard]] TEditor* CurrentPage() const;
    // The recent-file list of the File menu.
    TRecentFiles RecentFiles;
    bool FirstShow = true;
    bool SpaceZoomActive = false;
    PageMode ModeBeforeSpaceZoom = PageMode::Edit;
    // What the dimension tool creates: 0 normal, 1 radial, 2 diameter, 3 angle.
    std::uint8_t DimensionKind = 0;

    // --- Pages ------------------------------------------------------------------------------------
    // Creates a page with the name (cut to 30 characters), wires it to the window, appends it and
    // its tab, and shows it.
    TEditor& AddPage(const QString& name);
    // Creates, wires and appends a page without a tab and without showing it (the pages a load
    // reads; their tabs are made together afterwards).
    TEditor& MakePage(const QString& name);
    void RemovePage(int index);
    void ShowPage(int index);
    void RebuildTabCaptions();

    // --- Document files --------------------------------------------------------------------------
    // The save-changes question; false when the user cancels (or a Yes was followed by a save that
    // did not happen), which stops the pending command.
    bool AskSaveChanges();
    void onNewDocument();
    void onOpenDocument();
    // Saves the document; false when it was not saved.
    bool onSaveDocument();
    bool onSaveDocumentAs();
    void onTemplateMenuShown();
    void onSaveAsTemplate();
    void onOpenTemplateFolder();
    void onRecentFile(const QString& path);
    void onFileMenuShown();
    void onAutoSaveTimer();
    // The automatic backup: on with an interval in minutes (1 to 60), or off.
    void SetAutoSave(bool enabled, int minutes);
    [[nodiscard]] bool AutoSaveActive() const { return autoSaveTimer_.isActive(); }
    [[nodiscard]] int AutoSaveIntervalMs() const { return autoSaveTimer_.interval(); }
    // Removes every page and its tab.
    void RemoveAllPages();
    // Loads a file into the document (the loader's messages are shown); true on success. A document
    // is read page by page: its stored page is shown as soon as it is read, the rest follows while
    // the window paints, and after OpenProgressDelayMs a progress window offers Cancel, which puts
    // back the document the window had before (false then, without a message).
    bool LoadFile(const QString& path, DocumentLoadMode mode);
    // How long a document is read before its progress window appears, in milliseconds.
    int OpenProgressDelayMs = 500;
    // Called after each page record an open reads (tests watch the open through it).
    std::function<void(const TPageRead& read)> OnPageRead;
    // The pages an open had read when the page it shows was first painted; -1 before that.
    [[nodiscard]] int PagesReadAtFirstPaint() const { return pagesReadAtFirstPaint_; }

    // --- Page commands ---------------------------------------------------------------------------
    void onNewPage();
    void onCopyPage();
    void onDeletePage();
    void onSortPages();
    void onPageProperties();
    void onSavePageToFile();
    void onLoadPageFromFile();
    void onFollowLink();
    // Shows the page at the zoom given with only the object selected, its frame shown and the view
    // centred on it.
    void ShowObjectOnPage(int pageIndex, TElement& object, float zoom);
    // Moves the page at `from` to `to` in the page list and the tab strip alike.
    void MovePage(int from, int to);
    // Every designator of every page expanded again (the page numbers in front changed).
    void RebuildDesignators();
    // The page just appended goes to the target index of the insert dialog and is shown; captions
    // and designators follow, and the document is modified. Answers the page.
    TEditor* PlaceLastPage(int target);

    // --- Commands ---------------------------------------------------------------------------------
    // Enables the commands for what the page holds and has selected.
    void UpdateCommandStates(TEditor* page);
    // The drawing-mode tool bar: presses the button of the tag and gives the page its mode.
    void SelectDrawingMode(int tag);
    // The item of a command in its menu, tool bar or status bar (null for a command the window
    // does not show), and its item in a pop-up menu (the same one unless the pop-up's caption
    // differs).
    [[nodiscard]] QAction* Action(CommandId id) const;
    [[nodiscard]] QAction* PopupAction(CommandId id) const;
    // A menu, pop-up menu or submenu of the window.
    [[nodiscard]] QMenu* Menu(CommandPlace place) const;
    // The command an item stands for; none for separators, submenus and the items made from the
    // document (recent files, templates, pages).
    [[nodiscard]] static std::optional<CommandId> CommandOf(const QAction* action);
    // Whether the window carries a command out; the others show, disabled.
    [[nodiscard]] bool IsRouted(CommandId id) const;
    // Carries a command out whatever its items' state (keys of the page); false when it is not
    // routed.
    bool RunCommand(CommandId id);
    // Opens the help page of a topic (0: the contents); a missing page gives a message.
    void ShowHelpTopic(int topic);
    // "Korvo 7.0", with " - [file]" while the document has a file.
    void UpdateCaption();

    [[nodiscard]] TPageView* PageView() const { return pageView_; }

    // --- The mouse on the page (mainwindow_mouse.cpp) ---------------------------------------------
    // The page's pop-up menu, or the node pop-up over a node of the selected polyline or polygon,
    // prepared for the page's state and opened at the device point of the drawing area.
    void OpenPagePopup(TEditor& page, PagePopup popup, TPoint device);
    // A double click on the linked text under the mouse (the page's HoverLink): the link is
    // followed as the kind of link says.
    void FollowHoveredLink(TEditor& page);
    // The hint of the page link under the mouse: the text that jumps to the hovered target.
    void SupplyLinkHint(TEditor& page);

    // --- Snap switches (mainwindow_snap.cpp) ------------------------------------------------------
    // The switches every page of the window snaps by.
    [[nodiscard]] const SnapSettings& Snap() const { return snapSettings_; }
    // The caption of an angle-snap button: the angle in degrees with "°", or "Off" for 0 or less.
    [[nodiscard]] QString AngleSnapCaption(std::int32_t tenths) const;
    [[nodiscard]] bool SplashVisible() const;
    [[nodiscard]] bool SplashEnded() const { return splashEnded_; }

    // --- Settings file (mainwindow_settings.cpp) ---------------------------------------------------
    // The settings file, KORVO70.INI in the program's configuration folder.
    [[nodiscard]] static QString SettingsFilePath();
    // The settings read at start (main window only; the component editor keeps the defaults). The
    // values the window does not use yet are written back as they were read.
    [[nodiscard]] const TSettings& Settings() const { return settings_; }
    [[nodiscard]] TSettings& Settings() { return settings_; }
    // The grid's look every page of the window paints with.
    [[nodiscard]] const DisplaySettings& Display() const { return display_; }
    [[nodiscard]] bool RulersShown() const { return rulersShown_; }
    void ShowRulers(bool shown);
    // Takes the window's state into the settings and writes the settings file in one piece; false
    // when it could not be written (the old file then stays as it was).
    bool WriteSettingsFile();

    // --- Library panel (mainwindow_library.cpp) ------------------------------------------------------
    [[nodiscard]] TLibraryPanel& LibraryPanel() { return *library_; }
    [[nodiscard]] TLibraryPages& LibraryPages() { return *libraryPages_; }
    [[nodiscard]] TLibraryPanelView* LibraryView() const { return libraryView_; }
    // Makes the library entry active and shows its first page.
    void ActivateLibrary(int entry);
    // Selects the library page and shows it.
    void ShowLibraryPage(int index);
    // A drag from the library panel over the current page at a device point of the drawing area:
    // the first drag-over reads the objects in, the following ones move them with the pointer;
    // false when the page refuses the drag.
    bool DragFromLibrary(QByteArrayView bytes, QPoint device, bool ctrl);
    // The drag left the page or was cancelled: what it read in goes again.
    void CancelLibraryDrag();
    // The drop at a device point; false when nothing was placed.
    bool DropFromLibrary(QByteArrayView bytes, QPoint device);

    // --- Hooks for the features that arrive later -------------------------------------------------
    // The save-changes question before the window closes; true lets it close (unset: AskSaveChanges).
    std::function<bool()> CloseQuery;
    // Writes the settings file at close.
    std::function<void()> WriteSettings;
    // Arrow keys: move the selection one step (direction 1 right, 2 left, 3 down, 4 up).
    std::function<void(int direction)> MoveSelection;
    // Escape: cancel the page's current operation.
    std::function<void()> CancelOperation;
    // Alt+Enter: properties of the object under the mouse cursor.
    std::function<void()> PropertiesAtCursor;
    // F8: follow the link of the selected object.
    std::function<void()> FollowSelectedLink;
    // Where messages go; unset shows a message box captioned "Korvo".
    std::function<void(QMessageBox::Icon icon, const QString& text)> MessageSink;
    // Opens a URL (help pages, folders); unset uses QDesktopServices.
    std::function<bool(const QUrl& url)> OpenUrl;
    // A question with its caption ("Korvo" but for a few) and the buttons given; unset shows a
    // message box.
    std::function<QMessageBox::StandardButton(const QString& caption, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        QuestionSink;
    // The open and save dialogs: the chosen path, or empty when cancelled; unset shows the
    // platform's file dialogs.
    std::function<QString(const QString& folder, const QString& filter)> ChooseOpenFile;
    std::function<QString(const QString& folder, const QString& fileName, const QString& filter,
                          const QString& defaultSuffix)>
        ChooseSaveFile;
    // Runs a modal dialog; unset: exec(). Tests fill the dialog and answer for the user.
    std::function<int(QDialog& dialog)> ExecDialog;
    // Opens a pop-up menu at a screen point; unset: QMenu::popup. Tests look at the menu instead.
    std::function<void(QMenu& menu, QPoint globalPos)> ShowPopupMenu;
    // A double click or the properties command asks for the property dialog of an object's kind
    // (the page's OnProperties, OpenObjectProperties). Set, it takes the place of the dialogs.
    std::function<void(TElement& object)> ObjectProperties;

    // --- Object property dialogs (mainwindow_properties.cpp) --------------------------------------
    // Opens the property dialog of the object's kind: lines, polylines and curves the line
    // dialog, texts the text dialog, text blocks and dimensions their own, every other kind but
    // components, contacts and pictures the pen and brush dialog. Confirmed, it is one change of
    // the page.
    void OpenObjectProperties(TEditor& page, TElement& object);
    // The properties command at a point of the drawing area: the innermost object there, else the
    // only selected object.
    void PropertiesAt(TEditor& page, TPoint device);
    // The dialogs that live for the whole run, made when first asked for.
    TextDialog& TextProperties();
    TextBlockDialog& TextBlockProperties();
    ExtendedTextDialog& ExtendedText();
    PenWidthDialog& PenWidth();
    SpecialShapeDialog& SpecialShape();
    ComponentDialog& ComponentProperties();
    // Whether the next dimension dialog opens with its style page shown.
    [[nodiscard]] bool DimensionDetailsShown() const { return dimensionDetailsShown_; }

    // --- Transform and node commands (mainwindow_transform.cpp) -----------------------------------
    // The colour "Colorize elements..." gives the selection, none when cancelled; unset shows the
    // platform's colour dialog. Its custom colours come from the data folder's file and go back
    // there once a colour was chosen.
    std::function<std::optional<TColor>()> ChooseRecolour;
    // The angle and percentage entered last, offered again by their dialogs.
    double LastRotationAngle = 90;
    double LastScalePercent = 100;

    // --- Settings dialog (mainwindow_settingsdialog.cpp) ------------------------------------------
    // Opens the settings dialog on one of its pages (0..9), or on the page shown last (-1); on OK
    // its values take effect.
    void OpenSettingsDialog(int pageIndex);

private:
    // Routes "General settings..." (the page shown last) and "Working directories..." (the folders).
    void RouteSettingsDialog();
    // The dialog, made when first opened; it lives for the run and keeps its working copies.
    SettingsDialog& SettingsDialogWindow();
    // Applies the values of a confirmed dialog (`before`: what it was opened with).
    void ApplySettingsDialog(const TSettingsDialogValues& before, const TSettingsDialogValues& values);
    // "Assign to all dimensions": the style becomes the default and goes to every dimension of the
    // page shown, as one change.
    void AssignDimensionStyleToAll(const TDimensionStyle& style);
    QPointer<SettingsDialog> settingsDialog_;

public:
    // --- Rulers, status labels, grid and zoom controls (mainwindow_rulers.cpp) ---------------------
    [[nodiscard]] TRuler* HorizontalRuler() const { return horizontalRuler_; }
    [[nodiscard]] TRuler* VerticalRuler() const { return verticalRuler_; }
    [[nodiscard]] TRulerCorner* RulerCorner() const { return rulerCorner_; }
    // Both rulers drawn again (zoom, scroll, scale, unit or zero point changed).
    void RepaintRulers();
    // The grid label for the page shown ("Grid:     2.5 mm"), and the scale and unit labels.
    void UpdateGridLabel();
    void UpdateScaleLabels();
    // The grid menu: spacings of 0.1 to 10 mm at the page's scale, the page's own checked. It is
    // also the drop-down of the grid button.
    [[nodiscard]] QMenu* GridMenu() const { return gridMenu_; }
    void OpenGridMenu(QPoint globalPos);
    // A grid spacing (page units) for the page shown; a hidden grid becomes visible.
    void ChooseGrid(std::int32_t spacing);
    // The zoom label's dialog: the zoom factor as the label shows it; OK zooms the page.
    void AskZoomFactor();
    // The cursor marks of both rulers at a pixel of the drawing area; none takes them away.
    void ShowCursorMarks(std::optional<TPoint> device);
    // The zero point of the page shown to a corner of its sheet: 0 top left, 1 bottom left, 2 top
    // right, 3 bottom right.
    void SetZeroPointCorner(int corner);

    // --- Form sheets (mainwindow_forms.cpp) -------------------------------------------------------
    // Whether the banner over the drawing area shows: exactly while the page shown edits its form
    // sheet.
    [[nodiscard]] bool FormSheetBannerShown() const;
    // The banner and the check mark of "Edit form" follow the page shown.
    void UpdateFormSheetBanner();

    // --- Component editor (mainwindow_componenteditor.cpp) ----------------------------------------
    // Opens the component editor on the component's symbol and runs it modally. Saved (OK, or Yes
    // to "Save changes?"), `beforeStore` runs first and the edited page becomes the symbol: true.
    // Otherwise the symbol is put back as it was: false. A library component reads its texts
    // unexpanded.
    bool EditComponentSymbol(TElemComponent& component, bool libraryComponent,
                             const std::function<void()>& beforeStore);
    // Runs the editor window; unset: shown application-modal until it closes. Tests act on the
    // editor instead; an editor their hook leaves open is closed as by its close button.
    std::function<void(TMainWindow& editor)> RunComponentEditor;
    // The editor's contact command: a new contact, named and numbered after the contacts of the
    // page, floats with the mouse for placing.
    void AddContact();

private:
    void RouteComponentEditor();
    // Hides what the component editor does not offer, or in the main window the editor's commands.
    void SetUpComponentEditorMode();
    // The editor is closing by "Save and Close".
    bool componentEditorSaving_ = false;

private:
    void RouteFormSheets();
    void BuildFormSheetBanner();
    void onEditFormSheet();
    void onSaveFormSheet();
    void onLoadFormSheet();
    void onRemoveFormSheet();
    // The folder the form dialogs start in: the folder of the form saved or read last, else the
    // document folder.
    [[nodiscard]] QString FormSheetDialogFolder() const;
    QWidget* formSheetBanner_ = nullptr;
    QLabel* formSheetLabel_ = nullptr;
    QTimer formSheetBlink_;
    bool formSheetBlinkTeal_ = false;

private:
    // Component commands and the parent/child submenus of the page pop-up
    // (mainwindow_components.cpp).
    void RouteComponentCommands();
    void RebuildFamilyMenus();
    QMenu* assignParentMenu_ = nullptr;
    QMenu* childrenMenu_ = nullptr;

private:
    // Guide-line menu, the show-dimensions and parent/child switches, the preset samples
    // (mainwindow_view.cpp).
    void RouteViewSwitches();
    // Draws the line and fill preset buttons' samples from the defaults.
    void ShowPresetSamples();

private:
    // Rulers and status labels (mainwindow_rulers.cpp): the rulers and the corner made for the
    // drawing area, and the routes of the labels, the grid and zero-point commands and menus.
    void BuildRulers(QWidget* drawingArea);
    void RouteRulers();
    void ZeroPointPressed(QMouseEvent* event);
    void ZeroPointMoved(QMouseEvent* event);
    void ZeroPointReleased(QMouseEvent* event);
    void ShowZeroPointLabels(const TEditor& page);
    // The label's colour: red while the mouse is over it.
    static void SetLabelHighlighted(QLabel* label, bool highlighted);
    QMenu* gridMenu_ = nullptr;
    // A drag of the zero-point button: whether the mouse reached the visible page yet, and the
    // cross-hair the page had before.
    struct TZeroPointDrag {
        bool Active = false;
        bool EnteredPage = false;
        bool CrossHairDrawn = false;
        TPointF CrossHairPosition;
    } zeroPointDrag_;

private:
    // "Renumber components..." (mainwindow_numbering.cpp).
    void RouteNumbering();
    void RenumberComponents();

public:
    // The component search and the contact, link and parent/child lists (mainwindow_lists.cpp).
    ComponentSearchWindow& SearchWindow();
    // Shows the component with the serial on its page; false when it is gone.
    bool ShowComponentBySerial(std::uint64_t serial);
    // How the lists reach the clipboard (tests replace it).
    std::function<void(const QString& text)> CopyListText;

private:
    // The contact dialog for a contact of the component editor's symbol (one undo step on OK).
    void EditContact(TEditor& page, TElemContact& contact);
    void RouteComponentLists();
    void ShowContactList();
    void ShowLinkList();
    void ShowParentChildList();
    ComponentSearchWindow* searchWindow_ = nullptr;
    ParentChildDialog* parentChildDialog_ = nullptr;

private:
    void RouteTransforms();
    void onRotateDialog();
    void onScaleDialog();
    void onRecolour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Creation, in the order the window is built.
    void BuildMenus();
    void BuildToolBars();
    void BuildCentralArea();
    void BuildStatusBar();
    void BuildPopupMenus();
    void ConnectCommands();

    // The item of a command: made with its caption, hint, image and shortcut, disabled.
    QAction* NewCommandAction(CommandId id, const TText& caption);
    QAction* CommandAction(CommandId id);
    QAction* PopupCommandAction(CommandId id);
    // Builds a menu and its submenus from its entries.
    QMenu* BuildMenu(CommandPlace id, QMenu* parent);
    QToolBar* BuildToolBar(CommandPlace id);
    // Connects a command to its handler, once; every command without one stays disabled.
    void Route(CommandId id, std::function<void()> handler);
    // Runs a page operation on the current page, if there is one.
    void OnPage(const std::function<void(TEditor&)>& operation);
    // Enables the items of routed commands.
    void SetCommandEnabled(std::initializer_list<CommandId> ids, bool enabled);
    // Shows or hides the pop-up items of commands.
    void SetPopupItemVisible(std::initializer_list<CommandId> ids, bool visible);

    void WirePage(TEditor& page);
    // Snap switches: the routes of their commands, and their buttons redrawn from the switches.
    void ConnectSnapCommands();
    void ShowSnapSettings();
    void OpenAngleSnapMenu(CommandId button);
    void ChooseAngleSnap(std::int32_t tenths);
    void AskAngleSnap();
    // Settings file (mainwindow_settings.cpp): read and applied at start; the window's size and
    // place set from them; the window's state taken into them at close.
    [[nodiscard]] TSettingsContext SettingsContext() const;
    void ReadSettingsFile();
    void ApplyWindowGeometry();
    void StoreSettings();
    TSettings settings_;
    DisplaySettings display_;
    bool rulersShown_ = true;
    // The value the angle-snap button pressed last stands for.
    [[nodiscard]] std::int32_t& ChosenAngleSnap();
    void PopupMenu(QMenu& menu, QPoint globalPos);
    // Follows a link: an external one after the question, an internal one to its target's page.
    void FollowLinkRequest(TEditor& page, const TLinkRequest& request, const TElement* clicked);
    void EndSplash();
    void OpenCommandLineDocument();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);
    void OpenFolder(const QString& folder);
    void ShowAbout();
    void RebuildGotoPageMenu(QMenu* menu);
    void SwitchPage(bool backwards);
    void SetDrawingBusy(bool busy);
    void ShowStatus(const QString& cursorX, const QString& cursorY, const QString& deltaX,
                    const QString& deltaY, float zoom);
    void ShowZoom(float zoom);
    void ReturnToEditMode();
    void InstallQtTranslations();

    // A guide line dragged from a ruler onto the page (mainwindow_mouse.cpp): the mouse events of
    // the rulers; true when the event was used.
    bool RulerMouse(QWidget* ruler, QMouseEvent* event);

    // Keyboard (key preview: the window sees keys before its controls).
    bool PreviewKey(QObject* watched, QKeyEvent* event);
    bool HandleShortcutKey(QKeyEvent* event);
    void SpaceDown();
    void SpaceUp();
    [[nodiscard]] bool OwnsKeyTarget(QObject* watched) const;

    int language_ = 0;
    TFolders folders_;
    QStringList arguments_;
    int splashMilliseconds_ = 900;
    bool splashEnded_ = false;

    // The property of an item that names its command.
    static constexpr const char* kCommandProperty = "korvoCommand";
    struct TCommandActions {
        QAction* Main = nullptr;
        QAction* Popup = nullptr; // an item of its own in a pop-up whose caption differs
    };
    std::array<TCommandActions, kCommandCount> commandActions_{};
    // The handlers of the routed commands.
    std::array<std::function<void()>, kCommandCount> handlers_{};
    std::array<QMenu*, kPlaceCount> menus_{};
    // The snap switches of every page of the window; the angle-snap button pressed last.
    SnapSettings snapSettings_;
    CommandId angleSnapButton_ = CommandId::AngleSnap;
    // A left press on a ruler, and the guide line it drags once the mouse is over the page.
    bool rulerPressed_ = false;
    bool rulerHorizontal_ = false;
    std::unique_ptr<TRulerGuideDrag> rulerDrag_;
    std::vector<QToolButton*> statusButtons_;
    QActionGroup* modeGroup_ = nullptr;
    QToolBar* commandToolBar_ = nullptr;
    QToolBar* modeToolBar_ = nullptr;
    QToolButton* zoomFunctionButton_ = nullptr;
    TPageTabs* pageTabs_ = nullptr;
    TPageView* pageView_ = nullptr;
    TRuler* horizontalRuler_ = nullptr;
    TRuler* verticalRuler_ = nullptr;
    TRulerCorner* rulerCorner_ = nullptr;
    QWidget* libraryPanel_ = nullptr;
    struct TStatusLabels {
        QLabel* CursorX = nullptr;
        QLabel* CursorY = nullptr;
        QLabel* DeltaX = nullptr;
        QLabel* DeltaY = nullptr;
        QLabel* Scale = nullptr;
        QLabel* Unit = nullptr;
        QLabel* Grid = nullptr;
        QLabel* Zoom = nullptr;
        QLabel* Designator = nullptr;
        QLabel* Value = nullptr;
        QLabel* ModeHint = nullptr;
        QLabel* ModeKeys = nullptr;
    } status_;
    std::unique_ptr<TInfoDialog> splash_;
    QTimer splashTimer_;
    QTranslator* qtTranslator_ = nullptr;
    // Modifiers of the last key the window previewed (Shift with Ctrl+Tab turns pages backwards).
    Qt::KeyboardModifiers lastKeyModifiers_;
    // Tags of the drawing-mode buttons whose page modes exist.
    QSet<int> availableModeTags_;

    // Library panel (mainwindow_library.cpp).
    void BuildLibraryPanel(QVBoxLayout& layout);
    void RouteLibrary();
    // At start: the stored columns, hint mode, active library and library page.
    void StartLibrary();
    void StoreLibrarySettings();
    void FillLibraryCombo();
    void FillLibrarySwitchMenu(QMenu& menu);
    void LibraryPageShown();
    void TurnLibraryPage(int step);
    // Writes the panel to its library page file (refused, with a message, for a page read in part).
    void SaveLibraryPage();
    void ShowLibraryResult(const TLibraryFileResult& result);
    std::optional<QString> AskLibraryPageName(const QString& name);
    void UpdateLibraryPopup();
    void RunLibraryComponentDialog(TElemComponent& component);
    void EditLibraryComponent();
    void DeleteLibraryComponent();
    std::unique_ptr<TLibraryPanel> library_;
    // The drag from the library panel over the current page, while one runs.
    std::unique_ptr<TLibraryDrag> libraryDrag_;
    std::unique_ptr<TLibraryPages> libraryPages_;
    TLibraryPanelView* libraryView_ = nullptr;
    QScrollArea* libraryScroll_ = nullptr;
    QComboBox* libraryCombo_ = nullptr;
    QToolButton* libraryButton_ = nullptr;

    // Drawing tools (mainwindow_tools.cpp).
    void RouteDrawingTools();
    void WireDrawingTools(TEditor& page);
    // The text dialog for a new text of the text tool; true when confirmed.
    bool EditNewText(TElemText& text);
    // The picture-open dialog in the last picture folder; the chosen path, empty when cancelled.
    QString ChoosePictureFile();
    // The special-shape dialog shown before its tool starts; false when cancelled.
    bool ConfirmSpecialShape();
    void SetDimensionKind(int kind);
    QString pictureFolder_;

    // Object property dialogs (mainwindow_properties.cpp).
    void RouteProperties();
    void PropertiesAtCursorPosition();
    void onLinePreset();
    void onFillPreset();
    void onInscription();
    [[nodiscard]] TPropertyDialogHooks PropertyHooks();
    [[nodiscard]] TCustomColorFile CustomColors() const;
    QPointer<TextDialog> textDialog_;
    QPointer<TextBlockDialog> textBlockDialog_;
    QPointer<ExtendedTextDialog> extendedTextDialog_;
    QPointer<PenWidthDialog> penWidthDialog_;
    QPointer<SpecialShapeDialog> specialShapeDialog_;
    QPointer<ComponentDialog> componentDialog_;
    bool dimensionDetailsShown_ = false;
    // Where the page's pop-up menu was opened (the properties command acts there).
    TPoint popupDevice_;

    // Document files (mainwindow_file.cpp).
    void BuildRecentFileItems();
    QMessageBox::StandardButton Ask(const QString& text, QMessageBox::StandardButtons buttons,
                                    const QString& caption = QStringLiteral("Korvo"));
    int RunDialog(QDialog& dialog);
    // The folder the file dialogs start in: the document folder, or home when it is gone.
    [[nodiscard]] QString DialogFolder() const;
    // The save dialog: the chosen path, with the default extension added when the name has none;
    // empty when cancelled.
    QString ChooseSavePath(const QString& folder, const QString& name, const QString& filter,
                           const QString& suffix);
    // Saves the document to a path through the .krv rule; true on success.
    bool SaveDocumentTo(const QString& path);
    std::unique_ptr<TPlaceholderResolver> resolver_;
    QTimer autoSaveTimer_;
    QMenu* fileMenu_ = nullptr;
    QAction* exitItem_ = nullptr;
    std::vector<QAction*> recentItems_;
    // Set while a load, a save or a modal question runs: the backup waits.
    int busyDepth_ = 0;
    // Keeps the backup away while a load, a save or a question runs.
    class BusyScope {
    public:
        explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
        ~BusyScope() { --depth_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        int& depth_;
    };
    // Set while a load reads pages: they are made without tabs and without being shown.
    bool readingPages_ = false;
    // Opening a document page by page (mainwindow_file.cpp).
    enum class OpenOutcome : std::uint8_t { Loaded, Failed, Abandoned };
    struct TKeptDocument;
    OpenOutcome OpenDocumentFile(const QString& path);
    // Reads the file, showing its stored page as soon as it is read and the progress after a while.
    TFileResult ReadDocumentInSteps(const QString& path);
    void ShowPageWhileReading(int index);
    // Takes the document aside before an open, and puts it back when the open is abandoned.
    [[nodiscard]] TKeptDocument TakeDocumentAside();
    void PutDocumentBack(TKeptDocument& kept);
    // The page view painted: the first paint of the page an open shows is counted (and reported
    // with KORVO_REPORT_FIRST_PAINT set).
    void PagePainted();
    bool openInProgress_ = false;
    bool openCancelRequested_ = false;
    bool awaitingFirstPaint_ = false;
    int pagesReadAtFirstPaint_ = -1;
    // Since the open began; with KORVO_REPORT_FIRST_PAINT set in the environment the open reports on
    // stderr when its page was first painted and when it ended (the benchmarks read it).
    QElapsedTimer openTimer_;
    bool reportFirstPaint_ = false;
    double openStartedAfterMs_ = 0; // the process time at which the open began
    // A failed backup is reported once, until one succeeds again.
    bool backupFailureShown_ = false;
    // Save as writes a template: the document keeps its name, state and histories.
    bool savingTemplate_ = false;

    // Parts list (mainwindow_partslist.cpp).
    void RoutePartsList();
    // Prints the parts list's text after the printer dialog, the borders in millimetres.
    void PrintPartsList(const QTextDocument& text, int topMm, int leftMm);
    void onPartsList();
    // The parts-list window, made when first asked for and kept for the run.
    PartsListWindow& PartsListView();
    QPointer<PartsListWindow> partsListWindow_;

    // Printing (mainwindow_print.cpp).
    void RoutePrint();
    void onPrint();

    // Picture export and clipboard copy (mainwindow_export.cpp).
    void RouteExport();
    void onExportImage();
    void onClipboardExport();

public:
    // The print preview, made when first asked for and kept for the run.
    PrintPreview& PrintPreviewWindow();

    // The export dialog, made when first asked for and kept for the run (its choices stay).
    ExportDialog& ExportDialogWindow();

private:
    QPointer<PrintPreview> printPreview_;
    QPointer<ExportDialog> exportDialog_;
};

} // namespace korvo
