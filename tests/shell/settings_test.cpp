// The settings file: defaults, every key read back, the exact text written, old files from the
// other platform, limits on values that would break the program, and a failed write.
#include "shell/inifile.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace korvo::test {
namespace {

// The third field picks the language of the run. The tests show that 1 names the data subfolder
// Files, 0 names it Dateien and 2 names it Fichiers. /data/ is the base of the default document
// and form-sheet folders, and /data/BIBO/ is the base of the two default libraries.
const TSettingsContext kContext{QStringLiteral("/data/"), QStringLiteral("/data/BIBO/"), 1};

// The bytes go straight to the in-memory INI reader, so no file is touched. Empty text yields the
// full set of defaults, as the first test relies on.
TSettings FromText(const QByteArray& text, const TSettingsContext& context = kContext) {
    return ReadSettings(TIniReader::FromBytes(text), context);
}

// Every "section/key" of an INI text with its value.
std::map<QString, QString> KeyValues(const QByteArray& text) {
    // A key seen twice keeps its last value. A key before any section header is stored under an
    // empty section, as "/key".
    std::map<QString, QString> values;
    QString section;
    for (const QByteArray& line : text.split('\n')) {
        // Trimming also removes the trailing CR of CR LF lines, so the keys and values carry no
        // line-end characters.
        const QString l = QString::fromLatin1(line).trimmed();
        if (l.startsWith(u'[')) {
            // The first and last characters are dropped, so "[General]" of 9 characters gives
            // mid(1, 7) = "General". A header is assumed to end in "]".
            section = l.mid(1, l.size() - 2);
        } else if (const qsizetype eq = l.indexOf(u'='); eq > 0) {
            // Lines with no "=" or with "=" first are skipped, since eq must be above 0. The value
            // is everything after the first "=", so "WindowX=10" becomes "General/WindowX" with
            // the value "10".
            values[section + u'/' + l.left(eq)] = l.mid(eq + 1);
        }
    }
    return values;
}

TEST(Settings, NoFileGivesTheDefaults) {
    // Empty bytes stand for a missing file.
    const TSettings s = FromText({});
    EXPECT_TRUE(s.WindowMaximized);
    EXPECT_EQ(s.WindowGeometry, QRect(10, 10, 600, 400));
    EXPECT_TRUE(s.RulersShown);
    EXPECT_FALSE(s.RulersWhite);
    EXPECT_EQ(s.GridContrast, 2);
    EXPECT_EQ(s.GridMarking, 2);
    EXPECT_TRUE(s.DottedGrid);
    EXPECT_FALSE(s.AutoSave);
    EXPECT_EQ(s.AutoSaveMs, 300000);
    EXPECT_FALSE(s.RememberFonts);
    EXPECT_EQ(s.DocumentFolderPreset, "");
    EXPECT_EQ(s.FormSheetFolderPreset, "/data/Files/");
    // Both folders derive from the data folder plus the language's folder name. The document
    // preset and the export folder stay empty.
    EXPECT_EQ(s.DocumentFolder, "/data/Files/");
    EXPECT_EQ(s.ExportFolder, "");
    EXPECT_EQ(s.Snap, DefaultSnapSettings());
    EXPECT_TRUE(s.TextAntiAliasing);
    EXPECT_FALSE(s.KeepFileInfo);
    EXPECT_TRUE(s.CompressPictures);
    EXPECT_FALSE(s.ShowParentChild);
    EXPECT_TRUE(s.RecentFiles.empty());
    EXPECT_EQ(s.LibraryPanelWidth, 190);
    // The two default libraries sit in the library folder itself and in its USER subfolder.
    EXPECT_EQ(s.Libraries,
              (std::vector<TLibraryEntry>{{"Standard", "/data/BIBO/"}, {"User", "/data/BIBO/USER/"}}));
    EXPECT_EQ(s.ActiveLibrary, 0);
    EXPECT_EQ(s.LibraryColumns, 2);
    EXPECT_FALSE(s.LibraryHints);
    EXPECT_EQ(s.LineDefaults.SecondColor, 255);
    EXPECT_EQ(s.LineDefaults.LineWidth, 2);
    EXPECT_EQ(s.ShapeDefaults.FillColor, 16777215);
    EXPECT_TRUE(s.ShapeDefaults.NoFill);
    EXPECT_EQ(s.Font(FontSlot::Text), (TFontDefault{"Arial", 40, false, false, 0}));
    EXPECT_EQ(s.Font(FontSlot::Contact).Height, 18);
    EXPECT_EQ(s.Font(FontSlot::Designator).Height, 24);
    EXPECT_EQ(s.DimensionDefaults, TDimensionStyle{});
    EXPECT_EQ(s.DimensionDefaults.FontName, "ARIAL");
    // The folders for documents and form sheets are named in the language of the run.
    EXPECT_EQ(FromText({}, {"/d/", "/d/B/", 0}).DocumentFolder, "/d/Dateien/");
    EXPECT_EQ(FromText({}, {"/d/", "/d/B/", 2}).FormSheetFolderPreset, "/d/Fichiers/");
}

// The file written for the defaults, with two recent files, as a new file.
constexpr const char* kGolden =
    "[General]\r\n"
    "WindowX=10\r\nWindowY=10\r\nWindowW=600\r\nWindowH=400\r\nWindowMax=1\r\n"
    "Lineale=1\r\nLinealeWeiss=0\r\nKontrast=2\r\nMarkierung=2\r\nPunktraster=1\r\n"
    "Autospeichern=0\r\nDateiinfo=0\r\nBMPZLib=1\r\nAutospeichernMin=300000\r\n"
    "WinkelFang=450\r\nDrehWinkelFang=150\r\nRasterFang=1\r\nGummiband=1\r\n"
    "AnschlussFang=1\r\nTextAntiAliasing=1\r\nShowParentChild=0\r\nFontMerken=0\r\n"
    "KRV_Verz_Vorgabe=\r\nExport_Verz_Vorgabe=\r\n"
    "Formblatt_Verz_Vorgabe=/data/Files/\r\nKRV_Verz=/data/Files/\r\n"
    "Export_Verz=\r\nFormblatt_Verz=\r\nBitmap_Verz=\r\n"
    "[Text-Default]\r\nName=Arial\r\nHeight=40\r\nBold=0\r\nItalic=0\r\nColor=0\r\n"
    "[TextRect-Default]\r\nName=Arial\r\nHeight=40\r\nBold=0\r\nItalic=0\r\nColor=0\r\n"
    "[TextKontakt-Default]\r\nName=Arial\r\nHeight=18\r\nBold=0\r\nItalic=0\r\nColor=0\r\n"
    "[TextWert-Default]\r\nName=Arial\r\nHeight=24\r\nBold=0\r\nItalic=0\r\nColor=0\r\n"
    "[TextBez-Default]\r\nName=Arial\r\nHeight=24\r\nBold=0\r\nItalic=0\r\nColor=0\r\n"
    "[MRU]\r\nMRU0=/home/a.krv7\r\nMRU1=/home/b.krv7\r\n"
    "[BIBO]\r\nBIBONAME0=Standard\r\nBIBOPATH0=/data/BIBO/\r\n"
    "BIBONAME1=User\r\nBIBOPATH1=/data/BIBO/USER/\r\n"
    "BIBOEINTRAGAKTIV=0\r\nBIBOAKTIV=0\r\nBiboSpalten=2\r\nBiboHint=0\r\nBiboW=190\r\n"
    "[Default]\r\nLD_C1=0\r\nLD_C2=255\r\nLD_Breite=2\r\nLD_Stil=0\r\nLD_Zweifarbig=0\r\n"
    "LD_StartStyle=0\r\nLD_EndStyle=0\r\nLD_PfeilGroesse=1\r\n"
    "FD_LC=0\r\nFD_FC=16777215\r\nFD_Breite=2\r\nFD_Stil=0\r\nFD_Penstyle=0\r\n"
    "FD_Zweifarbig=0\r\nFD_PenColor2=255\r\nFD_NoLine=0\r\nFD_NoFill=1\r\n"
    "[Bemassung]\r\nPfeilwinkel=15\r\nPfeillaenge=28\r\nNK=10\r\nDezimalpunkt=1\r\n"
    "Col_Hilfslinie=8421504\r\nCol_Masslinie=8421504\r\nCol_Text=8421504\r\n"
    "Fontname=ARIAL\r\nFonthoehe=32\r\nFont_Bold=0\r\nFont_Italic=0\r\n";

TEST(Settings, TheDefaultsAreWrittenInTheirOrder) {
    TSettings s = DefaultSettings(kContext);
    // The defaults hold no recent files, so two are set to get an [MRU] section into the golden
    // text.
    s.RecentFiles = {"/home/a.krv7", "/home/b.krv7"};
    // The comparison is byte for byte. Any change in key order, spelling, CR LF line ends or the
    // empty values written as "Key=" breaks it.
    EXPECT_EQ(WriteSettingsText(s), QByteArray(kGolden));
}

TEST(Settings, EveryKeyReadsBackWhatWasWritten) {
    TSettings s = DefaultSettings(kContext);
    s.WindowMaximized = false;
    s.WindowGeometry = QRect(-20, 30, 800, 500);
    s.RulersShown = false;
    s.RulersWhite = true;
    s.GridContrast = 3;
    s.GridMarking = 1;
    s.DottedGrid = false;
    s.AutoSave = true;
    s.AutoSaveMs = 120000;
    s.RememberFonts = true;
    s.DocumentFolderPreset = "/p/doc/";
    s.ExportFolderPreset = "/p/exp/";
    s.FormSheetFolderPreset = "/p/form/";
    // The comma checks that a value holding a comma comes back whole.
    s.DocumentFolder = "/l/doc, old/";
    s.ExportFolder = "/l/exp/";
    s.FormSheetFolder = "/l/form/";
    s.BitmapFolder = "/l/bmp/";
    s.Snap = {false, false, false, 300, 0};
    s.TextAntiAliasing = false;
    s.KeepFileInfo = true;
    s.CompressPictures = false;
    s.ShowParentChild = true;
    s.RecentFiles = {"/r/1.krv7", "/r/2.krv7", "/r/3.krv7", "/r/4.krv7"};
    s.LibraryPanelWidth = 250;
    s.Libraries = {{"Relays", "/lib/relays/"}, {"Motors", "/lib/motors/"}, {"Mine", "/lib/mine/"}};
    s.ActiveLibrary = 2;
    s.LibraryPage = 3;
    s.LibraryColumns = 4;
    s.LibraryHints = true;
    s.LineDefaults = {7, 0x112233, 2, true, 0x445566, 3, 4, 5};
    s.ShapeDefaults = {0x010203, 0x040506, 0x070809, 9, 4, 2, true, true, false};
    s.Fonts = {TFontDefault{"Courier New", 50, true, true, 1}, TFontDefault{"Times", 60, true, true, 2},
               TFontDefault{"Sans", 19, true, true, 3}, TFontDefault{"Serif", 25, true, true, 4},
               TFontDefault{"Mono", 26, true, true, 5}};
    s.DimensionDefaults = {"Verdana", 40, true, true, 11, 30, 35, 12, 13, false, 1000};

    const QByteArray text = WriteSettingsText(s);
    const TSettings read = FromText(text);
    // Writing what was read must give the same bytes, so every written key is also read back.
    EXPECT_EQ(WriteSettingsText(read), text);
    EXPECT_EQ(read.WindowGeometry, s.WindowGeometry);
    EXPECT_EQ(read.Libraries, s.Libraries);
    EXPECT_EQ(read.Fonts, s.Fonts);
    EXPECT_EQ(read.DimensionDefaults, s.DimensionDefaults);
    EXPECT_EQ(read.Snap, s.Snap);
    // The values above differ from the defaults in every key.
    const std::map<QString, QString> defaults = KeyValues(WriteSettingsText(DefaultSettings(kContext)));
    const std::map<QString, QString> written = KeyValues(text);
    for (const auto& [key, value] : defaults) {
        ASSERT_TRUE(written.contains(key)) << key.toStdString();
        EXPECT_NE(written.at(key), value) << key.toStdString();
    }
}

TEST(Settings, WritingReplacesRecentFilesAndLibrariesAndKeepsOtherLines) {
    // The old text holds an unknown key, an unknown section and a stale MRU7 entry behind the gap
    // after MRU2.
    const QByteArray old = "[General]\r\nLineale=0\r\nOwnKey=kept\r\n"
                           "[MRU]\r\nMRU0=/a\r\nMRU1=/b\r\nMRU2=/c\r\nMRU7=/stale\r\n"
                           "[BIBO]\r\nBIBONAME0=A\r\nBIBOPATH0=/a/\r\nBIBONAME1=B\r\nBIBOPATH1=/b/\r\n"
                           "BIBONAME2=C\r\nBIBOPATH2=/c/\r\n"
                           "[Elsewhere]\r\nX=1\r\n";
    TSettings s = FromText(old);
    // MRU7 is not read, because numbering stops at the missing MRU3.
    EXPECT_EQ(s.RecentFiles, (std::vector<QString>{"/a", "/b", "/c"}));
    EXPECT_EQ(s.Libraries.size(), 3U);
    s.RecentFiles = {"/new"};
    s.Libraries.resize(1);
    // With the old text given, the known sections are merged into it instead of written fresh.
    const QByteArray text = WriteSettingsText(s, old);
    const std::map<QString, QString> values = KeyValues(text);
    // Lineale is "0" because s was read from the old text, not because the old line was copied.
    EXPECT_EQ(values.at("General/Lineale"), "0");
    EXPECT_EQ(values.at("General/OwnKey"), "kept");
    EXPECT_EQ(values.at("Elsewhere/X"), "1");
    EXPECT_EQ(values.at("MRU/MRU0"), "/new");
    // The surplus numbered MRU and BIBO keys, including the stale MRU7, are removed and not left
    // behind.
    for (const char* gone : {"MRU/MRU1", "MRU/MRU7", "BIBO/BIBONAME1", "BIBO/BIBOPATH2"}) {
        EXPECT_FALSE(values.contains(gone)) << gone;
    }
    // Written once more, nothing changes.
    EXPECT_EQ(WriteSettingsText(FromText(text), text), text);
}

TEST(Settings, AnOldFileFromTheOtherPlatformReads) {
    // CR LF line ends, keys and sections in other case, Windows-1252 text, commas in paths.
    const QByteArray legacy = "[general]\r\nwindowmax=0\r\nWINDOWX=40\r\nwindowy=50\r\nwindoww=900\r\n"
                              "windowh=700\r\nkrv_verz=C:\\Eigene Dateien\\Schaltpl\xe4ne, alt\\\r\n"
                              "lineale=0\r\nkontrast=1\r\n"
                              "[mru]\r\nmru0=C:\\Pl\xe4ne\\a, b.krv7\r\n"
                              "[bibo]\r\nbiboname0=Gr\xfc\xdf"
                              "e und Ma\xdf"
                              "e\r\nbibopath0=C:\\Bibo\\\r\n"
                              "[text-default]\r\nname=Arial Narrow\r\nheight=55\r\nbold=1\r\ncolor=255\r\n"
                              "[bemassung]\r\nfontname=Tahoma\r\nnk=100\r\n";
    // Sections and keys match whatever their case.
    const TSettings s = FromText(legacy);
    EXPECT_FALSE(s.WindowMaximized);
    EXPECT_EQ(s.WindowGeometry, QRect(40, 50, 900, 700));
    // The byte \xe4 comes back as ä, so the text is decoded as Windows-1252, not UTF-8. The comma
    // stays inside the path.
    EXPECT_EQ(s.DocumentFolder, QString::fromUtf8(u8"C:\\Eigene Dateien\\Schaltpläne, alt\\"));
    EXPECT_FALSE(s.RulersShown);
    EXPECT_EQ(s.GridContrast, 1);
    EXPECT_EQ(s.RecentFiles, (std::vector<QString>{QString::fromUtf8(u8"C:\\Pläne\\a, b.krv7")}));
    EXPECT_EQ(s.Libraries,
              (std::vector<TLibraryEntry>{{QString::fromUtf8(u8"Grüße und Maße"), "C:\\Bibo\\"}}));
    // Italic is absent from the old file and keeps its default of false.
    EXPECT_EQ(s.Font(FontSlot::Text), (TFontDefault{"Arial Narrow", 55, true, false, 255}));
    EXPECT_EQ(s.DimensionDefaults.FontName, "Tahoma");
    EXPECT_EQ(s.DimensionDefaults.Precision, 100);
    // Written back, the Windows-1252 text stays Windows-1252.
    EXPECT_TRUE(WriteSettingsText(s, legacy).contains("Schaltpl\xe4ne, alt"));
}

TEST(Settings, ValuesThatWouldBreakTheProgramAreLimited) {
    struct Case {
        // Each case is a one-key INI text with LF line ends, so the reader must accept those as
        // well as CR LF.
        const char* ini;
        std::function<int(const TSettings&)> value;
        int expected;
    };
    // The cases trace the limits. Columns 0 becomes 1 and 99 becomes 10. Active library 2 or -1
    // becomes 0 with two default libraries. An arrow angle of 400 becomes 90. AutospeichernMin
    // 99999999 becomes 3600000. The int extremes for WindowW and WindowX become 100000 and
    // -100000. LD_Stil 300 becomes 255.
    const Case cases[] = {
        {"[BIBO]\nBiboSpalten=0", [](const TSettings& s) { return s.LibraryColumns; }, 1},
        {"[BIBO]\nBiboSpalten=99", [](const TSettings& s) { return s.LibraryColumns; }, 10},
        {"[BIBO]\nBIBOEINTRAGAKTIV=2", [](const TSettings& s) { return s.ActiveLibrary; }, 0},
        {"[BIBO]\nBIBOEINTRAGAKTIV=-1", [](const TSettings& s) { return s.ActiveLibrary; }, 0},
        {"[Bemassung]\nPfeilwinkel=0", [](const TSettings& s) { return s.DimensionDefaults.ArrowAngle; }, 1},
        {"[Bemassung]\nPfeilwinkel=-30", [](const TSettings& s) { return s.DimensionDefaults.ArrowAngle; },
         1},
        {"[Bemassung]\nPfeilwinkel=400", [](const TSettings& s) { return s.DimensionDefaults.ArrowAngle; },
         90},
        {"[Bemassung]\nNK=0", [](const TSettings& s) { return s.DimensionDefaults.Precision; }, 1},
        {"[Bemassung]\nNK=37", [](const TSettings& s) { return s.DimensionDefaults.Precision; }, 10},
        {"[Bemassung]\nNK=100000", [](const TSettings& s) { return s.DimensionDefaults.Precision; }, 1000},
        {"[Bemassung]\nFonthoehe=0", [](const TSettings& s) { return s.DimensionDefaults.TextHeight; }, 1},
        {"[General]\nAutospeichernMin=0", [](const TSettings& s) { return s.AutoSaveMs; }, 60000},
        {"[General]\nAutospeichernMin=-5", [](const TSettings& s) { return s.AutoSaveMs; }, 60000},
        {"[General]\nAutospeichernMin=99999999", [](const TSettings& s) { return s.AutoSaveMs; }, 3600000},
        {"[General]\nKontrast=9", [](const TSettings& s) { return s.GridContrast; }, 3},
        {"[General]\nMarkierung=-1", [](const TSettings& s) { return s.GridMarking; }, 0},
        {"[General]\nWindowW=2147483647", [](const TSettings& s) { return s.WindowGeometry.width(); },
         100000},
        {"[General]\nWindowX=-2147483648", [](const TSettings& s) { return s.WindowGeometry.x(); }, -100000},
        {"[Text-Default]\nHeight=-4", [](const TSettings& s) { return s.Font(FontSlot::Text).Height; }, 1},
        {"[TextBez-Default]\nColor=-2147483643",
         [](const TSettings& s) { return s.Font(FontSlot::Designator).Color; }, 0},
        {"[Default]\nLD_Stil=300", [](const TSettings& s) { return int(s.LineDefaults.LineStyle); }, 255},
        {"[Default]\nFD_Breite=-3", [](const TSettings& s) { return s.ShapeDefaults.LineWidth; }, 0},
    };
    for (const Case& c : cases) {
        // The INI text is streamed with a failure so that the failing case is named.
        EXPECT_EQ(c.value(FromText(c.ini)), c.expected) << c.ini;
    }
    // Library names are cut to 30 characters; an entry needs both keys, and the list ends at the
    // first gap.
    const TSettings s = FromText("[BIBO]\nBIBONAME0=" + QByteArray(40, 'n') +
                                 "\nBIBOPATH0=/a/\nBIBONAME1=B\nBIBONAME2=C\nBIBOPATH2=/c/\n");
    // Entry 0 keeps its name cut to 30 and its path. Entry 1 lacks its path, so the list ends
    // there and entry 2 is dropped although it is complete.
    EXPECT_EQ(s.Libraries, (std::vector<TLibraryEntry>{{QString(30, u'n'), "/a/"}}));
}

TEST(Settings, TheWindowIsKeptOnAScreen) {
    // The two screens sit side by side, with the second one starting at x 1920.
    const std::vector<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect window;
        QRect expected;
    };
    const Case cases[] = {
        {QRect(10, 10, 600, 400), QRect(10, 10, 600, 400)},        // on the first screen
        {QRect(2000, 100, 800, 600), QRect(2000, 100, 800, 600)},  // on the second screen
        {QRect(5000, 5000, 600, 400), QRect(1320, 680, 600, 400)}, // off every screen
        {QRect(-700, 20, 600, 400), QRect(0, 20, 600, 400)},       // left of the first
        {QRect(100, 100, 5000, 3000), QRect(0, 0, 1920, 1080)},    // larger than the screen
        {QRect(50, 60, 0, 0), QRect(50, 60, 100, 100)},            // no size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepOnScreens(c.window, screens), c.expected);
    }
    // With no screens known, the window is returned as given.
    EXPECT_EQ(KeepOnScreens(QRect(5000, 5000, 10, 10), {}), QRect(5000, 5000, 10, 10));
}

TEST(Settings, AFailedWriteLeavesTheOldFileAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("KORVO70.INI");
    // The comment line checks below that lines the settings do not know survive a successful
    // write.
    const QByteArray old = "[General]\r\nLineale=0\r\n; a comment\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const auto expectUnchanged = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        // Only one file may be in the folder, so a failed write leaves no second file behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KORVO70.INI"});
    };
    {
        // A full disk: writes beyond 200 bytes fail with EFBIG instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        // Only the soft limit is lowered to 200 bytes, and the defaults' text is far longer. The
        // limit and the signal handler are put back before any check runs, so a failing check
        // cannot leave the process limited.
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool written = WriteSettingsFile(path, DefaultSettings(kContext));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        expectUnchanged();
    }
    if (geteuid() != 0) { // root writes into read-only folders
        // The folder becomes read-only while the file keeps its own permissions, and the write
        // must still fail. Write permission is restored before the check so that the temporary
        // folder can be removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(WriteSettingsFile(path, DefaultSettings(kContext)));
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        expectUnchanged();
    }
    // Writable again, the file takes the settings and keeps its own lines.
    ASSERT_TRUE(WriteSettingsFile(path, DefaultSettings(kContext)));
    // The defaults' rulers replace the Lineale=0 line of the old file.
    EXPECT_TRUE(ReadSettingsFile(path, kContext).RulersShown);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old comment line is still in the file after the settings were merged in.
    EXPECT_TRUE(f.readAll().contains("; a comment\r\n"));
}

} // namespace
} // namespace korvo::test
