/*
 * Reads and writes the program's settings as INI-style text. ReadSettings takes every fallback
 * from a default-constructed TSettings and reads section by section through SectionReader,
 * clamping many numbers so that out-of-range file values are pulled back. DefaultSettings runs the
 * same path on an empty reader. WriteSettingsText collects each section's keys in a SectionWriter
 * and merges them into the old text: most sections go through SetIniValues, the recent-file and
 * library sections through ReplaceIniSection. WriteSettingsFile supplies that old text from disk,
 * and KeepOnScreens fits a saved window rectangle onto the available screens.
 */
#include "shell/settings.h"
#include "objects/savefile.h"

#include "document/recentfiles.h"
#include "shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

namespace korvo {

namespace {

// The General section receives two groups on writing, the window and switch keys first and the
// folder keys second.
const QString kGeneral = QStringLiteral("General");
const QString kLibrary = QStringLiteral("BIBO");
const QString kDefault = QStringLiteral("Default");
const QString kDimension = QStringLiteral("Bemassung");

// The font sections in the order of FontSlot.
const std::array<QString, kFontSlotCount> kFontSections = {
    QStringLiteral("Text-Default"),        QStringLiteral("TextRect-Default"),
    QStringLiteral("TextKontakt-Default"), QStringLiteral("TextWert-Default"),
    QStringLiteral("TextBez-Default"),
};

// Longest font name a font record holds.
constexpr qsizetype kMaxFontNameLength = 255;
// Window coordinates and sizes read are limited to this many pixels either way.
constexpr int kMaxWindowCoordinate = 100000;
// Library entries read at most; a file cannot make the list grow beyond this.
constexpr int kMaxLibraryEntries = 1000;

// Keys are the prefix plus the index, so entry 0 uses "BIBONAME0" and "BIBOPATH0".
QString LibraryNameKey(int index) {
    return QStringLiteral("BIBONAME") + QString::number(index);
}
QString LibraryPathKey(int index) {
    return QStringLiteral("BIBOPATH") + QString::number(index);
}

// Reads keys of one section with the defaults given.
class SectionReader {
public:
    // Holds a reference to the reader, so it must not outlive it; every use here is a local within
    // one call.
    SectionReader(const TIniReader& ini, QString section) : ini_(ini), section_(std::move(section)) {}
    [[nodiscard]] int Int(const char* key, int fallback) const {
        return ini_.ReadInteger(section_, QLatin1String(key), fallback);
    }
    // The clamp also applies to the fallback, so a default outside the range is pulled in too.
    [[nodiscard]] int Int(const char* key, int fallback, int low, int high) const {
        return std::clamp(Int(key, fallback), low, high);
    }
    [[nodiscard]] bool Bool(const char* key, bool fallback) const {
        return ini_.ReadBool(section_, QLatin1String(key), fallback);
    }
    [[nodiscard]] QString String(const char* key, const QString& fallback) const {
        return ini_.ReadString(section_, QLatin1String(key), fallback);
    }
    // A colour: a negative (system) colour becomes black.
    [[nodiscard]] TColor Color(const char* key, TColor fallback) const {
        const int value = Int(key, fallback);
        // This applies to the fallback as well: a negative default also yields clBlack.
        return value < 0 ? clBlack : value;
    }
    [[nodiscard]] std::uint8_t Byte(const char* key, std::uint8_t fallback) const {
        // Clamped before the cast, so 300 reads as 255 and -1 as 0 instead of wrapping.
        return static_cast<std::uint8_t>(Int(key, fallback, 0, std::numeric_limits<std::uint8_t>::max()));
    }

private:
    const TIniReader& ini_;
    QString section_;
};

// The number of decimals as a power of ten: 1, 10, 100 or 1000, the largest not above the value.
std::int32_t DecimalsPower(int value) {
    // For example, 50 gives 10, 5000 gives 1000, and 0 or a negative value gives 1.
    std::int32_t power = 1;
    while (power < 1000 && power * 10 <= value) {
        power *= 10;
    }
    return power;
}

TFontDefault ReadFont(const SectionReader& in, const TFontDefault& fallback) {
    TFontDefault font;
    // Name length and height are bounded; bold, italic and colour are read as they are.
    font.Name = in.String("Name", fallback.Name).left(kMaxFontNameLength);
    font.Height = in.Int("Height", fallback.Height, kMinFontHeight, kMaxFontHeight);
    font.Bold = in.Bool("Bold", fallback.Bold);
    font.Italic = in.Bool("Italic", fallback.Italic);
    font.Color = in.Color("Color", fallback.Color);
    return font;
}

using Entries = std::vector<std::pair<QString, QString>>;

// Collects the entries of one section in their order.
class SectionWriter {
public:
    void Int(const char* key, int value) {
        // Entries keep their call order; booleans are written as "1" and "0", colours and bytes as
        // plain integers.
        entries_.emplace_back(QLatin1String(key), QString::number(value));
    }
    void Bool(const char* key, bool value) {
        entries_.emplace_back(QLatin1String(key), value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void String(const char* key, const QString& value) { entries_.emplace_back(QLatin1String(key), value); }
    void String(const QString& key, const QString& value) { entries_.emplace_back(key, value); }
    [[nodiscard]] const Entries& Items() const { return entries_; }

private:
    Entries entries_;
};

} // namespace

QString FilesFolderName(int language) {
    // Only languages 0 and 2 have their own folder name; any other value gets "Files/".
    switch (language) {
    case 0:
        return QStringLiteral("Dateien/");
    case 2:
        return QStringLiteral("Fichiers/");
    default:
        return QStringLiteral("Files/");
    }
}

DisplaySettings TSettings::Display(DisplaySettings base) const {
    // Only the three grid fields are replaced; everything else in base is kept.
    base.GridContrast = GridContrast;
    base.GridMarking = GridMarking;
    base.DottedGrid = DottedGrid;
    return base;
}

TSettings DefaultSettings(const TSettingsContext& context) {
    // An empty reader makes every key fall back, so the defaults pass through the same clamps as
    // values read from a file.
    return ReadSettings(TIniReader(), context);
}

TSettings ReadSettings(const TIniReader& ini, const TSettingsContext& context) {
    TSettings s;
    const TSettings d;
    // Used as the default for the document folder and the form-sheet folder preset; the other
    // folders default to empty.
    const QString filesFolder = context.DataFolder + FilesFolderName(context.Language);

    // 1.-3. The window, the grid, the backup, the folders, the snaps and the switches.
    const SectionReader general(ini, kGeneral);
    s.WindowMaximized = general.Bool("WindowMax", d.WindowMaximized);
    // Bounded so that no corner of the rectangle overflows; the window keeps it on a screen.
    s.WindowGeometry =
        QRect(general.Int("WindowX", d.WindowGeometry.x(), -kMaxWindowCoordinate, kMaxWindowCoordinate),
              general.Int("WindowY", d.WindowGeometry.y(), -kMaxWindowCoordinate, kMaxWindowCoordinate),
              general.Int("WindowW", d.WindowGeometry.width(), 0, kMaxWindowCoordinate),
              general.Int("WindowH", d.WindowGeometry.height(), 0, kMaxWindowCoordinate));
    s.RulersShown = general.Bool("Lineale", d.RulersShown);
    s.RulersWhite = general.Bool("LinealeWeiss", d.RulersWhite);
    s.GridContrast = general.Int("Kontrast", d.GridContrast, 0, 3);
    s.GridMarking = general.Int("Markierung", d.GridMarking, 0, 3);
    s.DottedGrid = general.Bool("Punktraster", d.DottedGrid);
    s.AutoSave = general.Bool("Autospeichern", d.AutoSave);
    s.AutoSaveMs = general.Int("AutospeichernMin", d.AutoSaveMs, kMinAutoSaveMs, kMaxAutoSaveMs);
    s.RememberFonts = general.Bool("FontMerken", d.RememberFonts);
    s.DocumentFolderPreset = general.String("KRV_Verz_Vorgabe", {});
    s.ExportFolderPreset = general.String("Export_Verz_Vorgabe", {});
    s.FormSheetFolderPreset = general.String("Formblatt_Verz_Vorgabe", filesFolder);
    s.DocumentFolder = general.String("KRV_Verz", filesFolder);
    s.ExportFolder = general.String("Export_Verz", {});
    s.FormSheetFolder = general.String("Formblatt_Verz", {});
    s.BitmapFolder = general.String("Bitmap_Verz", {});
    s.Snap.AngleSnap = general.Int("WinkelFang", d.Snap.AngleSnap);
    s.Snap.RotationAngleSnap = general.Int("DrehWinkelFang", d.Snap.RotationAngleSnap);
    s.Snap.GridSnap = general.Bool("RasterFang", d.Snap.GridSnap);
    s.Snap.RubberBand = general.Bool("Gummiband", d.Snap.RubberBand);
    s.Snap.ConnectionSnap = general.Bool("AnschlussFang", d.Snap.ConnectionSnap);
    s.TextAntiAliasing = general.Bool("TextAntiAliasing", d.TextAntiAliasing);
    s.KeepFileInfo = general.Bool("Dateiinfo", d.KeepFileInfo);
    s.CompressPictures = general.Bool("BMPZLib", d.CompressPictures);
    s.ShowParentChild = general.Bool("ShowParentChild", d.ShowParentChild);

    // 4. The four newest recent files.
    TRecentFiles recent;
    // Each key is read as a string with an empty default; which keys are asked for and how many
    // are kept is up to TRecentFiles.
    recent.ReadSettings([&ini](const QString& section, const QString& key) {
        return ini.ReadString(section, key, QString());
    });
    s.RecentFiles = recent.Items();

    // 5. The library panel and its entries.
    const SectionReader library(ini, kLibrary);
    s.LibraryPanelWidth = std::max(0, library.Int("BiboW", d.LibraryPanelWidth));
    // Reading stops at the first index missing either key, or after 1000 entries. Entries 0, 1 and
    // 3 therefore yield only 0 and 1.
    for (int i = 0; i < kMaxLibraryEntries && ini.HasKey(kLibrary, LibraryNameKey(i)) &&
                    ini.HasKey(kLibrary, LibraryPathKey(i));
         ++i) {
        s.Libraries.push_back({ini.ReadString(kLibrary, LibraryNameKey(i), {}).left(kMaxLibraryNameLength),
                               ini.ReadString(kLibrary, LibraryPathKey(i), {})});
    }
    // With no entries read, two defaults take their place: "Standard" in LibraryFolder and "User"
    // in its "USER/" subfolder.
    if (s.Libraries.empty()) {
        s.Libraries = {{QStringLiteral("Standard"), context.LibraryFolder},
                       {QStringLiteral("User"), context.LibraryFolder + QStringLiteral("USER/")}};
    }
    s.ActiveLibrary = library.Int("BIBOEINTRAGAKTIV", d.ActiveLibrary);
    // Checked after the defaults are filled in, so the list is never empty here and index 0 always
    // exists.
    if (s.ActiveLibrary < 0 || s.ActiveLibrary >= static_cast<int>(s.Libraries.size())) {
        s.ActiveLibrary = 0;
    }
    s.LibraryPage = library.Int("BIBOAKTIV", d.LibraryPage);
    s.LibraryColumns = library.Int("BiboSpalten", d.LibraryColumns, 1, kMaxLibraryColumns);
    s.LibraryHints = library.Bool("BiboHint", d.LibraryHints);

    // 6. Defaults of new lines and closed shapes.
    const SectionReader defaults(ini, kDefault);
    TLineDefaults& line = s.LineDefaults;
    line.LineColor = defaults.Color("LD_C1", d.LineDefaults.LineColor);
    line.SecondColor = defaults.Color("LD_C2", d.LineDefaults.SecondColor);
    // Widths and arrow size are kept at 0 or more; styles and arrow kinds are limited to one byte.
    line.LineWidth = std::max(0, defaults.Int("LD_Breite", d.LineDefaults.LineWidth));
    line.LineStyle = defaults.Byte("LD_Stil", d.LineDefaults.LineStyle);
    line.TwoColour = defaults.Bool("LD_Zweifarbig", d.LineDefaults.TwoColour);
    line.StartArrow = defaults.Byte("LD_StartStyle", d.LineDefaults.StartArrow);
    line.EndArrow = defaults.Byte("LD_EndStyle", d.LineDefaults.EndArrow);
    line.ArrowSize = std::max(0, defaults.Int("LD_PfeilGroesse", d.LineDefaults.ArrowSize));
    TShapeDefaults& shape = s.ShapeDefaults;
    shape.LineColor = defaults.Color("FD_LC", d.ShapeDefaults.LineColor);
    shape.FillColor = defaults.Color("FD_FC", d.ShapeDefaults.FillColor);
    shape.LineWidth = std::max(0, defaults.Int("FD_Breite", d.ShapeDefaults.LineWidth));
    shape.FillStyle = defaults.Byte("FD_Stil", d.ShapeDefaults.FillStyle);
    shape.ShapeLineStyle =
        defaults.Byte("FD_Penstyle", static_cast<std::uint8_t>(d.ShapeDefaults.ShapeLineStyle));
    shape.TwoColour = defaults.Bool("FD_Zweifarbig", d.ShapeDefaults.TwoColour);
    shape.SecondColor = defaults.Color("FD_PenColor2", d.ShapeDefaults.SecondColor);
    shape.NoLine = defaults.Bool("FD_NoLine", d.ShapeDefaults.NoLine);
    shape.NoFill = defaults.Bool("FD_NoFill", d.ShapeDefaults.NoFill);

    // 7. The five default fonts.
    for (std::size_t i = 0; i < kFontSlotCount; ++i) {
        s.Fonts[i] = ReadFont(SectionReader(ini, kFontSections[i]), d.Fonts[i]);
    }

    // 8. The dimension defaults.
    const SectionReader dim(ini, kDimension);
    const TDimensionStyle& dd = d.DimensionDefaults;
    TDimensionStyle& ds = s.DimensionDefaults;
    // The arrow angle is clamped to 1–90 degrees and the arrow length to at least 1.
    ds.ArrowAngle = dim.Int("Pfeilwinkel", dd.ArrowAngle, 1, 90);
    ds.ArrowLength = std::max(1, dim.Int("Pfeillaenge", dd.ArrowLength));
    // The stored precision is rounded down to a power of ten, so 250 becomes 100.
    ds.Precision = DecimalsPower(dim.Int("NK", dd.Precision));
    ds.DecimalPoint = dim.Bool("Dezimalpunkt", dd.DecimalPoint);
    ds.ExtLineColor = dim.Color("Col_Hilfslinie", dd.ExtLineColor);
    ds.DimLineColor = dim.Color("Col_Masslinie", dd.DimLineColor);
    ds.TextColor = dim.Color("Col_Text", dd.TextColor);
    ds.FontName = dim.String("Fontname", dd.FontName).left(kMaxFontNameLength);
    ds.TextHeight = dim.Int("Fonthoehe", dd.TextHeight, kMinFontHeight, kMaxFontHeight);
    ds.Bold = dim.Bool("Font_Bold", dd.Bold);
    ds.Italic = dim.Bool("Font_Italic", dd.Italic);
    return s;
}

QByteArray WriteSettingsText(const TSettings& s, const QByteArray& oldText) {
    // Values are written as held, without the clamps applied on reading, so a later read may still
    // adjust them.
    QByteArray text = oldText;

    SectionWriter general;
    general.Int("WindowX", s.WindowGeometry.x());
    general.Int("WindowY", s.WindowGeometry.y());
    general.Int("WindowW", s.WindowGeometry.width());
    general.Int("WindowH", s.WindowGeometry.height());
    general.Bool("WindowMax", s.WindowMaximized);
    general.Bool("Lineale", s.RulersShown);
    general.Bool("LinealeWeiss", s.RulersWhite);
    general.Int("Kontrast", s.GridContrast);
    general.Int("Markierung", s.GridMarking);
    general.Bool("Punktraster", s.DottedGrid);
    general.Bool("Autospeichern", s.AutoSave);
    general.Bool("Dateiinfo", s.KeepFileInfo);
    general.Bool("BMPZLib", s.CompressPictures);
    general.Int("AutospeichernMin", s.AutoSaveMs);
    general.Int("WinkelFang", s.Snap.AngleSnap);
    general.Int("DrehWinkelFang", s.Snap.RotationAngleSnap);
    general.Bool("RasterFang", s.Snap.GridSnap);
    general.Bool("Gummiband", s.Snap.RubberBand);
    general.Bool("AnschlussFang", s.Snap.ConnectionSnap);
    general.Bool("TextAntiAliasing", s.TextAntiAliasing);
    general.Bool("ShowParentChild", s.ShowParentChild);
    general.Bool("FontMerken", s.RememberFonts);
    // Each call returns new text, which the next section builds on; the order of the calls is the
    // order of the merges.
    text = SetIniValues(text, kGeneral, general.Items());

    // The font sections hold the fonts the next start begins with: the fonts last used when they
    // are remembered, else those set in the settings dialog (the window keeps them unchanged).
    for (std::size_t i = 0; i < kFontSlotCount; ++i) {
        const TFontDefault& f = s.Fonts[i];
        SectionWriter font;
        font.String("Name", f.Name);
        font.Int("Height", f.Height);
        font.Bool("Bold", f.Bold);
        font.Bool("Italic", f.Italic);
        font.Int("Color", f.Color);
        text = SetIniValues(text, kFontSections[i], font.Items());
    }

    SectionWriter folders;
    folders.String("KRV_Verz_Vorgabe", s.DocumentFolderPreset);
    folders.String("Export_Verz_Vorgabe", s.ExportFolderPreset);
    folders.String("Formblatt_Verz_Vorgabe", s.FormSheetFolderPreset);
    folders.String("KRV_Verz", s.DocumentFolder);
    folders.String("Export_Verz", s.ExportFolder);
    folders.String("Formblatt_Verz", s.FormSheetFolder);
    folders.String("Bitmap_Verz", s.BitmapFolder);
    text = SetIniValues(text, kGeneral, folders.Items());

    SectionWriter recent;
    // At most kMaxEntries recent files are written, under the keys TRecentFiles::Key gives.
    const std::size_t recentCount =
        std::min(s.RecentFiles.size(), static_cast<std::size_t>(TRecentFiles::kMaxEntries));
    for (std::size_t i = 0; i < recentCount; ++i) {
        recent.String(TRecentFiles::Key(static_cast<int>(i)), s.RecentFiles[i]);
    }
    // The recent-file and library sections go to ReplaceIniSection instead of SetIniValues; their
    // key sets vary with the length of the lists.
    text = ReplaceIniSection(text, TRecentFiles::Section(), recent.Items());

    SectionWriter library;
    // Every library is written, although reading stops after 1000 entries.
    for (std::size_t i = 0; i < s.Libraries.size(); ++i) {
        library.String(LibraryNameKey(static_cast<int>(i)), s.Libraries[i].Name);
        library.String(LibraryPathKey(static_cast<int>(i)), s.Libraries[i].Folder);
    }
    library.Int("BIBOEINTRAGAKTIV", s.ActiveLibrary);
    library.Int("BIBOAKTIV", s.LibraryPage);
    library.Int("BiboSpalten", s.LibraryColumns);
    library.Bool("BiboHint", s.LibraryHints);
    library.Int("BiboW", s.LibraryPanelWidth);
    text = ReplaceIniSection(text, kLibrary, library.Items());

    SectionWriter defaults;
    const TLineDefaults& line = s.LineDefaults;
    defaults.Int("LD_C1", line.LineColor);
    defaults.Int("LD_C2", line.SecondColor);
    defaults.Int("LD_Breite", line.LineWidth);
    defaults.Int("LD_Stil", line.LineStyle);
    defaults.Bool("LD_Zweifarbig", line.TwoColour);
    defaults.Int("LD_StartStyle", line.StartArrow);
    defaults.Int("LD_EndStyle", line.EndArrow);
    defaults.Int("LD_PfeilGroesse", line.ArrowSize);
    const TShapeDefaults& shape = s.ShapeDefaults;
    defaults.Int("FD_LC", shape.LineColor);
    defaults.Int("FD_FC", shape.FillColor);
    defaults.Int("FD_Breite", shape.LineWidth);
    defaults.Int("FD_Stil", shape.FillStyle);
    // ShapeLineStyle goes through the int overload, the same integer that the Byte reader clamps
    // on the way back.
    defaults.Int("FD_Penstyle", shape.ShapeLineStyle);
    defaults.Bool("FD_Zweifarbig", shape.TwoColour);
    defaults.Int("FD_PenColor2", shape.SecondColor);
    defaults.Bool("FD_NoLine", shape.NoLine);
    defaults.Bool("FD_NoFill", shape.NoFill);
    text = SetIniValues(text, kDefault, defaults.Items());

    SectionWriter dim;
    const TDimensionStyle& ds = s.DimensionDefaults;
    dim.Int("Pfeilwinkel", ds.ArrowAngle);
    dim.Int("Pfeillaenge", ds.ArrowLength);
    dim.Int("NK", ds.Precision);
    dim.Bool("Dezimalpunkt", ds.DecimalPoint);
    dim.Int("Col_Hilfslinie", ds.ExtLineColor);
    dim.Int("Col_Masslinie", ds.DimLineColor);
    dim.Int("Col_Text", ds.TextColor);
    dim.String("Fontname", ds.FontName);
    dim.Int("Fonthoehe", ds.TextHeight);
    dim.Bool("Font_Bold", ds.Bold);
    dim.Bool("Font_Italic", ds.Italic);
    text = SetIniValues(text, kDimension, dim.Items());
    return text;
}

TSettings ReadSettingsFile(const QString& path, const TSettingsContext& context) {
    return ReadSettings(TIniReader::FromFile(path), context);
}

bool WriteSettingsFile(const QString& path, const TSettings& settings) {
    QByteArray old;
    // A missing or unreadable file leaves old empty, so the text is built from nothing. At most
    // kMaxFileSize bytes of an existing file are kept.
    if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        old = file.read(TIniReader::kMaxFileSize);
    }
    const QByteArray text = WriteSettingsText(settings, old);
    // The folder is created first; its result is not checked, and only the outcome of the write is
    // returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileWhole(path, text);
}

QRect KeepOnScreens(const QRect& window, const std::vector<QRect>& screens) {
    if (screens.empty()) {
        // With no screens known, the rectangle is returned unchanged.
        return window;
    }
    // The screen holding the window's centre, else the first one.
    QRect screen = screens.front();
    // For example, with one 1920×1080 screen at 0,0 and a 400×300 window at 1800,50, the centre
    // (2000, 200) lies on no screen, so the first screen is used and x becomes clamp(1800, 0,
    // 1520) = 1520.
    const QPoint centre(window.x() + window.width() / 2, window.y() + window.height() / 2);
    for (const QRect& s : screens) {
        if (s.contains(centre)) {
            screen = s;
            break;
        }
    }
    constexpr int kMinSide = 100;
    // Each side is at least 100 pixels, or the screen's size when the screen is smaller, and never
    // more than the screen.
    const int width = std::clamp(window.width(), std::min(kMinSide, screen.width()), screen.width());
    const int height = std::clamp(window.height(), std::min(kMinSide, screen.height()), screen.height());
    const int x = std::clamp(window.x(), screen.left(), screen.left() + screen.width() - width);
    const int y = std::clamp(window.y(), screen.top(), screen.top() + screen.height() - height);
    return {x, y, width, height};
}

} // namespace korvo
