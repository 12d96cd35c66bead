// The main window and its settings file: what it reads takes effect at start, what it writes at
// close holds every section, and a failed write leaves the old file alone with a message.
#include "shell/inifile.h"
#include "shell_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace korvo::test {
namespace {

class SettingsWindow : public MainWindowTest {
protected:
    // The window is destroyed before the process state is put back. The settings file is removed
    // last, so the next test starts without one.
    void TearDown() override {
        window_.reset();
        State() = saved_;
        QFile::remove(TMainWindow::SettingsFilePath());
    }

    // The folder is created first, because QFile does not create missing folders. The ASSERT only
    // leaves this helper, not the test.
    static void WriteIni(const QByteArray& text) {
        const QString path = TMainWindow::SettingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A missing or unreadable file gives empty bytes.
    static QByteArray IniBytes() {
        QFile f(TMainWindow::SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void CloseWindow() {
        // CloseQuery is replaced to return true, so the close goes ahead.
        window_->CloseQuery = [] { return true; };
        window_->close();
    }

    // The state is taken when the fixture is built, before the test changes anything.
    const ProcessState saved_ = State();
};

// These are the ten sections, in the order the writer puts them. The tests only check that each
// one is present.
constexpr const char* kSections[] = {"General",
                                     "Text-Default",
                                     "TextRect-Default",
                                     "TextKontakt-Default",
                                     "TextWert-Default",
                                     "TextBez-Default",
                                     "MRU",
                                     "BIBO",
                                     "Default",
                                     "Bemassung"};

TEST_F(SettingsWindow, WhatTheFileHoldsTakesEffectAtStartAndIsWrittenBackAtClose) {
    // Both passes run in one test, so each pass writes its own file and puts back the window and
    // the state itself at its end.
    for (const bool rememberFonts : {false, true}) {
        SCOPED_TRACE(rememberFonts);
        WriteIni(QByteArray("[General]\r\nWindowMax=0\r\nWindowX=30\r\nWindowY=40\r\nWindowW=700\r\n"
                            "WindowH=500\r\nLineale=0\r\nKontrast=1\r\nMarkierung=3\r\nPunktraster=0\r\n"
                            "Autospeichern=1\r\nAutospeichernMin=90000\r\nTextAntiAliasing=0\r\nBMPZLib=0\r\n"
                            "ShowParentChild=1\r\nOwnKey=kept\r\nFontMerken=") +
                 (rememberFonts ? "1" : "0") +
                 "\r\n[MRU]\r\nMRU0=/x/a.krv7\r\n"
                 "[BIBO]\r\nBIBONAME0=Mine\r\nBIBOPATH0=/lib/mine/\r\nBIBONAME3=stale\r\nBiboSpalten=3\r\n"
                 "[Default]\r\nLD_Breite=7\r\nFD_FC=255\r\n[Text-Default]\r\nHeight=55\r\n"
                 "[Bemassung]\r\nPfeilwinkel=20\r\n");
        // Before the test's own placing of the window: the place of the file, not maximised.
        window_ = std::make_unique<TMainWindow>(TMainWindow::TStartOptions{1, QStringList{}, false, 20});
        TMainWindow& w = *window_;
        // Messages are collected instead of shown, so the tests can check that none or exactly one
        // appeared.
        w.MessageSink = [this](QMessageBox::Icon icon, const QString& text) {
            messages_.emplace_back(icon, text);
        };
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.geometry(), QRect(30, 40, 700, 500));
        EXPECT_FALSE(w.RulersShown());
        EXPECT_TRUE(w.findChild<QWidget*>("HorizontalRuler")->isHidden());
        EXPECT_EQ(w.Display().GridContrast, 1);
        EXPECT_EQ(w.Display().GridMarking, 3);
        EXPECT_FALSE(w.Display().DottedGrid);
        EXPECT_EQ(w.CurrentPage()->Display, &w.Display());
        EXPECT_TRUE(w.AutoSaveActive());
        EXPECT_EQ(w.AutoSaveIntervalMs(), 90000);
        EXPECT_FALSE(State().TextAntiAliasing);
        EXPECT_FALSE(State().CompressPictures);
        EXPECT_TRUE(State().ShowParentChild);
        EXPECT_TRUE(w.CurrentPage()->ParentChildDisplay);
        EXPECT_EQ(State().LineDefaults.LineWidth, 7);
        EXPECT_EQ(State().ShapeDefaults.FillColor, 255);
        EXPECT_EQ(State().TextDefaults.Height, 55);
        EXPECT_EQ(State().DimensionDefaults.ArrowAngle, 20);
        EXPECT_EQ(w.RecentFiles.Items(), std::vector<QString>{"/x/a.krv7"});
        EXPECT_EQ(w.Settings().Libraries, (std::vector<TLibraryEntry>{{"Mine", "/lib/mine/"}}));

        // Changes of the run go back into the file; the fonts last used only when remembered.
        State().LineDefaults.LineWidth = 9;
        // The text height reaches the file only when FontMerken=1; otherwise the 55 from the file
        // is written back, as checked below.
        State().TextDefaults.Height = 99;
        // The newly added file becomes the first entry, MRU0.
        w.RecentFiles.Add("/x/b.krv7");
        CloseWindow();
        const QByteArray text = IniBytes();
        const TIniReader ini = TIniReader::FromBytes(text);
        for (const char* section : kSections) {
            EXPECT_TRUE(text.contains(QByteArray("[") + section + "]\r\n")) << section;
        }
        EXPECT_EQ(ini.ReadString("General", "OwnKey", {}), "kept");
        EXPECT_EQ(ini.ReadInteger("General", "WindowW", 0), 700);
        EXPECT_EQ(ini.ReadInteger("General", "Kontrast", 0), 1);
        EXPECT_EQ(ini.ReadInteger("General", "AutospeichernMin", 0), 90000);
        EXPECT_EQ(ini.ReadInteger("Default", "LD_Breite", 0), 9);
        EXPECT_EQ(ini.ReadInteger("Text-Default", "Height", 0), rememberFonts ? 99 : 55);
        EXPECT_EQ(ini.ReadString("MRU", "MRU0", {}), "/x/b.krv7");
        EXPECT_EQ(ini.ReadString("BIBO", "BIBONAME0", {}), "Mine");
        EXPECT_EQ(ini.ReadInteger("BIBO", "BiboSpalten", 0), 3);
        // The stale BIBONAME3 is dropped when the library section is rewritten.
        EXPECT_FALSE(ini.HasKey("BIBO", "BIBONAME3"));
        // The end of each pass mirrors TearDown, so the second pass starts from the saved state.
        window_.reset();
        State() = saved_;
    }
}

TEST_F(SettingsWindow, WithoutAFileTheDefaultsAreUsedAndEverySectionIsWritten) {
    // No settings file exists, so the window starts on the defaults.
    TMainWindow& w = StartWindow(1);
    EXPECT_TRUE(w.RulersShown());
    EXPECT_EQ(w.Display(), DefaultDisplaySettings());
    EXPECT_FALSE(w.AutoSaveActive());
    EXPECT_EQ(w.Settings().Libraries.size(), 2U);
    CloseWindow();
    const QByteArray text = IniBytes();
    for (const char* section : kSections) {
        EXPECT_TRUE(text.contains(QByteArray("[") + section + "]\r\n")) << section;
    }
    const TIniReader ini = TIniReader::FromBytes(text);
    // 450 is the written default of WinkelFang, as in the golden text of the settings tests.
    EXPECT_EQ(ini.ReadInteger("General", "WinkelFang", 0), 450);
    EXPECT_EQ(ini.ReadString("BIBO", "BIBONAME1", {}), "User");
    // A successful write produces no message.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsWindow, AFailedWriteAtCloseIsReportedAndKeepsTheOldFile) {
    const QByteArray old = "[General]\r\nLineale=1\r\n";
    WriteIni(old);
    TMainWindow& w = StartWindow(1);
    for (int i = 0; i < 30; ++i) {
        w.RecentFiles.Add(QStringLiteral("/a/long/folder/name/for/document%1.krv7").arg(i));
    }
    {
        // A full disk: writes beyond 500 bytes fail with EFBIG instead of ending the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 500;
        setrlimit(RLIMIT_FSIZE, &small);
        // Closing writes the settings while writes past 500 bytes fail. The limit and the handler
        // are put back right after.
        CloseWindow();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    // The old file still holds exactly its old bytes.
    EXPECT_EQ(IniBytes(), old);
    ASSERT_EQ(messages_.size(), 1U);
    // There is exactly one message, an information message naming the settings file's path.
    EXPECT_EQ(messages_[0].first, QMessageBox::Information);
    EXPECT_EQ(messages_[0].second,
              QStringLiteral("The file \"%1\" can not be written.").arg(TMainWindow::SettingsFilePath()));
}

} // namespace
} // namespace korvo::test
