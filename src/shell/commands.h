// The main window's commands, typed: one row per command with its captions in the three
// languages, its tool-bar hint, image and shortcut, and whether it still waits for the feature
// that carries it out; and the places where commands sit (menus, pop-up menus, tool bars, the
// status bar), each an ordered list of entries. Menus, tool bars, keys, enabling and tests refer
// to commands by CommandId only.
#pragma once

#include "shell/texts.h"

#include <QKeyCombination>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvo {

enum class CommandId : std::uint8_t {
    // File menu
    NewDocument,
    OpenDocument,
    SaveDocument,
    SaveDocumentAs,
    NewFromTemplate,
    SaveAsTemplate,
    OpenTemplateFolder,
    ImportPicture,
    ExportImage,
    ClipboardExport,
    Print,
    Exit,
    // Edit menu
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Duplicate,
    Delete,
    SelectAll,
    // Page menu and the page tabs' pop-up
    NewPage,
    PageProperties,
    CopyPage,
    DeletePage,
    SortPages,
    SavePageToFile,
    LoadPageFromFile,
    // Forms menu
    EditFormSheet,
    SaveFormSheet,
    LoadFormSheet,
    RemoveFormSheet,
    // Functions menu and the command tool bar
    BringToFront,
    SendToBack,
    Rotate,
    Rotate90,
    Scale,
    MirrorHorizontal,
    MirrorVertical,
    Align,
    Group,
    Ungroup,
    NewVerticalGuide,
    NewHorizontalGuide,
    FixGuides,
    HideGuides,
    RenumberComponents,
    PartsList,
    ParentChildList,
    ContactList,
    LinkList,
    ColorizeElements,
    AdjustPenWidth,
    SearchComponents,
    FollowLink,
    ZoomPage,
    ZoomElements,
    ZoomSelection,
    RepeatZoom,
    Grid,
    ShowParentChild,
    ShowDimensions,
    // Options menu
    GeneralSettings,
    WorkingFolders,
    LinePreset,
    FillPreset,
    // Components menu
    CreateComponent,
    SplitComponent,
    AddComponentsToLibrary,
    Inscription,
    // Library menu, the library panel's pop-up and its buttons
    ManageLibraries,
    NewComponent,
    EditComponent,
    RemoveComponent,
    CopyComponent,
    NewLibraryPage,
    CopyLibraryPage,
    RenameLibraryPage,
    DeleteLibraryPage,
    LibraryPageInfo,
    OpenLibraryFolder,
    AddLibraryColumn,
    RemoveLibraryColumn,
    ComponentHint,
    PreviousLibrary,
    NextLibrary,
    // Help menu
    HelpContents,
    About,
    // Page pop-up
    Properties,
    AssignParent,
    FixDimension,
    UnfixDimension,
    // Node pop-up
    NewNode,
    DeleteNode,
    SplitLine,
    AlignNodesToGrid,
    MakeStraight,
    // Align pop-up
    AlignTop,
    AlignBottom,
    AlignLeft,
    AlignRight,
    AlignHorizontalCentre,
    AlignVerticalCentre,
    // Zero-point pop-up
    OriginTopLeft,
    OriginBottomLeft,
    OriginTopRight,
    OriginBottomRight,
    // Angle-snap pop-up
    AngleSnap5,
    AngleSnap10,
    AngleSnap15,
    AngleSnap30,
    AngleSnap45,
    AngleSnap90,
    AngleSnapOther,
    AngleSnapOff,
    // Dimension-kind pop-up
    DimensionNormal,
    DimensionRadial,
    DimensionDiameter,
    DimensionAngular,
    // Drawing-mode tool bar
    EditMode,
    RectangleMode,
    CircleMode,
    PolygonMode,
    LineMode,
    BezierMode,
    TextMode,
    TextBlockMode,
    SolderPointMode,
    PictureMode,
    SpecialShapeMode,
    DimensionMode,
    MeasureMode,
    ZoomMode,
    // Status bar
    SnapToGrid,
    RubberBand,
    SnapToConnections,
    AngleSnap,
    RotationSnap,
    // Component editor
    ComponentEditorOk,
    ComponentEditorCancel,
    ContactTool,
};

// The feature a command waits for: until it arrives the command shows, disabled. None: the
// window carries the command out now.
enum class Pending : std::uint8_t {
    None,
    PropertyDialogs, // object property dialogs
    DrawingTools,    // drawing tools, transform and node commands
    ViewControls,    // rulers, status-bar controls, grid, guide lines, form sheets, settings
    Library,         // library files and panel, component properties, component editor
    Lists,           // numbering, parts list, search and the lists of components
    Output,          // printing, image and clipboard export
};

struct TCommand {
    CommandId Id;
    // The caption in a menu ('&' marks the shortcut letter); empty for a button of a bar only.
    TText Caption;
    // The caption in a pop-up menu where it differs from the menu's; empty: the same item.
    TText PopupCaption;
    // The hint of its tool-bar or status-bar button; empty when it has none.
    TText Hint;
    // The tool image (toolicons.h); empty: none.
    std::string_view Icon;
    QKeyCombination Shortcut;
    Pending WaitsFor = Pending::None;

    [[nodiscard]] bool HasShortcut() const { return Shortcut.key() != Qt::Key_unknown; }
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::ContactTool) + 1;

// Every command, in CommandId order.
[[nodiscard]] std::span<const TCommand> Commands();
[[nodiscard]] const TCommand& Command(CommandId id);
[[nodiscard]] constexpr std::size_t Index(CommandId id) {
    return static_cast<std::size_t>(id);
}

// Where commands sit.
enum class CommandPlace : std::uint8_t {
    // The menu bar's menus and their submenus
    FileMenu,
    TemplateMenu,
    EditMenu,
    PageMenu,
    GotoPageMenu,
    FormsMenu,
    FunctionsMenu,
    GuidesMenu,
    OptionsMenu,
    ComponentsMenu,
    LibraryMenu,
    HelpMenu,
    ComponentEditorMenu,
    // Pop-up menus
    PagePopup,
    NodePopup,
    TabPopup,
    TabGotoPageMenu,
    LibraryPopup,
    AlignPopup,
    ZoomPopup,
    AngleSnapPopup,
    OriginPopup,
    DimensionKindPopup,
    // Bars of buttons
    CommandToolBar,
    DrawingModeToolBar,
    StatusBar,
    // The component editor's buttons: OK and Cancel in front of the command bar, the contact
    // button below the drawing modes
    ComponentEditorButtons,
    LibraryPanel,
};

inline constexpr std::size_t kPlaceCount = static_cast<std::size_t>(CommandPlace::LibraryPanel) + 1;

enum class PlaceKind : std::uint8_t { MenuBarMenu, SubMenu, PopupMenu, ButtonBar };

// One entry of a place: a command, a separator (in a bar of buttons: the end of a group), or a
// submenu.
struct TPlaceEntry {
    enum class Kind : std::uint8_t { Command, Separator, SubMenu } What = Kind::Separator;
    CommandId Command = CommandId::NewDocument;
    CommandPlace SubMenu = CommandPlace::FileMenu;
};

struct TPlace {
    CommandPlace Id;
    PlaceKind Kind;
    // The object name of the menu or bar.
    std::string_view Name;
    // The menu's caption (empty for pop-ups and bars).
    TText Caption;
    std::span<const TPlaceEntry> Entries;
};

// Every place, in CommandPlace order.
[[nodiscard]] std::span<const TPlace> Places();
[[nodiscard]] const TPlace& Place(CommandPlace id);
// The menus of the menu bar, from the left.
[[nodiscard]] std::span<const CommandPlace> MenuBarMenus();
// Whether a place is a pop-up menu (pop-up captions apply there).
[[nodiscard]] bool IsPopup(CommandPlace place);

// The drawing-mode tag of a button of the drawing-mode tool bar (0 edit ... 14 measure), and the
// button of a tag.
[[nodiscard]] std::optional<int> DrawingModeTag(CommandId id);
[[nodiscard]] std::optional<CommandId> DrawingModeCommand(int tag);

} // namespace korvo
