// The user's preferences as the settings file KORVO70.INI keeps them: every key with its default,
// the rules by which a file is read (missing or unusable keys give the defaults, values used as
// indexes or divisors are limited to what they can be) and the text written back at exit. The
// model holds values only; the main window applies them to its controls and pages.
#pragma once

#include "editor/displaysettings.h"
#include "editor/snapsettings.h"
#include "library/libraryset.h"
#include "objects/processstate.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace korvo {

class TIniReader;

// The five default fonts in the order of their sections: text, text block, contact, value,
// designator.
enum class FontSlot : std::uint8_t { Text, TextBlock, Contact, Value, Designator };
inline constexpr std::size_t kFontSlotCount = 5;

struct TSettings {
    // --- Section General ---------------------------------------------------------------------------
    bool WindowMaximized = true;
    QRect WindowGeometry{10, 10, 600, 400};
    bool RulersShown = true;
    bool RulersWhite = false;
    // Grid contrast (0..3), subdivision marks (0..3) and dots or lines.
    int GridContrast = 2;
    int GridMarking = 2;
    bool DottedGrid = true;
    bool AutoSave = false;
    // The backup interval in milliseconds (one to sixty minutes).
    int AutoSaveMs = 300000;
    // The five fonts last used are written at exit (otherwise those of the settings dialog).
    bool RememberFonts = false;
    // Preset folders (empty: remember the last ones) and the last folders used.
    QString DocumentFolderPreset;
    QString ExportFolderPreset;
    QString FormSheetFolderPreset;
    QString DocumentFolder;
    QString ExportFolder;
    QString FormSheetFolder;
    QString BitmapFolder;
    // Angle snaps in tenths of a degree (0 or less: off) and the snap switches.
    SnapSettings Snap;
    bool TextAntiAliasing = true;
    bool KeepFileInfo = false;
    bool CompressPictures = true;
    bool ShowParentChild = false;

    // --- Section MRU: the recent files, newest first -------------------------------------------------
    std::vector<QString> RecentFiles;

    // --- Section BIBO: the library panel -------------------------------------------------------------
    int LibraryPanelWidth = 190;
    std::vector<TLibraryEntry> Libraries;
    int ActiveLibrary = 0;
    // The library page chosen in the panel's list (-1 or too large: the first page).
    int LibraryPage = 0;
    int LibraryColumns = 2;
    bool LibraryHints = false;

    // --- Sections Default, the font sections and Bemassung -------------------------------------------
    TLineDefaults LineDefaults;
    TShapeDefaults ShapeDefaults;
    std::array<TFontDefault, kFontSlotCount> Fonts{
        TFontDefault{}, TFontDefault{}, TFontDefault{QStringLiteral("Arial"), 18, false, false, clBlack},
        TFontDefault{QStringLiteral("Arial"), 24, false, false, clBlack},
        TFontDefault{QStringLiteral("Arial"), 24, false, false, clBlack}};
    TDimensionStyle DimensionDefaults;

    [[nodiscard]] TFontDefault& Font(FontSlot slot) { return Fonts[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] const TFontDefault& Font(FontSlot slot) const {
        return Fonts[static_cast<std::size_t>(slot)];
    }
    // The grid's look as the pages paint it.
    [[nodiscard]] DisplaySettings Display(DisplaySettings base = {}) const;
};

// What the defaults of the folder keys and the library entries are made from.
struct TSettingsContext {
    QString DataFolder;    // with a trailing slash
    QString LibraryFolder; // with a trailing slash
    int Language = 1;      // 0 German, 1 English, 2 French
};

// Limits of values the program divides by or uses as indexes.
inline constexpr int kMaxLibraryColumns = 10;
inline constexpr int kMinAutoSaveMs = 60 * 1000;
inline constexpr int kMaxAutoSaveMs = 60 * 60 * 1000;
inline constexpr int kMaxLibraryNameLength = 30;
inline constexpr int kMaxRecentFilesRead = 4;
inline constexpr int kMinFontHeight = 1;
inline constexpr int kMaxFontHeight = 5000;

// The default-folder name for documents and form sheets in the data folder, with a slash.
[[nodiscard]] QString FilesFolderName(int language);

// The settings with every key found in the file; missing or unusable values give the defaults.
[[nodiscard]] TSettings ReadSettings(const TIniReader& ini, const TSettingsContext& context);
// The defaults: the settings of a missing file.
[[nodiscard]] TSettings DefaultSettings(const TSettingsContext& context);

// The settings file's text after writing the settings into an old text (empty for a new file):
// the keys of General, Default, Bemassung and the five font sections are set in their order, each
// in its own line; sections MRU and BIBO are erased and written anew, so that entries of removed
// recent files and libraries go. Every other line stays. Windows-1252 text, CR LF line ends,
// Booleans as 1 and 0.
[[nodiscard]] QByteArray WriteSettingsText(const TSettings& settings, const QByteArray& oldText = {});

// Reads the settings file at the path (a missing file gives the defaults).
[[nodiscard]] TSettings ReadSettingsFile(const QString& path, const TSettingsContext& context);
// Writes the settings into the file at the path, keeping its other lines, all at once: the old
// file is replaced only when the whole new text was written, so a failure leaves it as it was.
// The folder is created when missing. False when the file could not be written.
bool WriteSettingsFile(const QString& path, const TSettings& settings);

// A window rectangle kept on the screens: a rectangle that lies mostly off every available screen
// area moves onto the first one, shrunk to fit it. No screens: the rectangle as it is.
[[nodiscard]] QRect KeepOnScreens(const QRect& window, const std::vector<QRect>& screens);

} // namespace korvo
