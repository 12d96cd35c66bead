// The small files and paths the start-up reads: the INI reader, the language choice, the folders,
// the document named on the command line and the help pages.
#include "shell/folders.h"
#include "shell/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace korvo {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(IniReader, FindsKeysIgnoringCaseAndKeepsValuesLiteral) {
    const TIniReader ini = TIniReader::FromBytes("; comment\r\n"
                                                 "[General]\r\n"
                                                 "  WindowX = 12 \r\n"
                                                 "Name=\"quoted value\"\r\n"
                                                 "Path=C:\\Korvo\\Files\\\r\n"
                                                 "windowx=99\r\n"
                                                 "Umlaut=\xE4\xF6\xFC\r\n"
                                                 "[general]\r\n"
                                                 "Later=1\r\n"
                                                 "[Other]\n"
                                                 "WindowX=5\n");
    EXPECT_EQ(ini.ReadInteger("GENERAL", "windowX", -1), 12); // the first occurrence wins
    EXPECT_EQ(ini.ReadString("general", "name", {}), QStringLiteral("quoted value"));
    EXPECT_EQ(ini.ReadString("General", "Path", {}), QStringLiteral("C:\\Korvo\\Files\\"));
    EXPECT_EQ(ini.ReadString("General", "Umlaut", {}), QStringLiteral("äöü")); // Windows-1252
    EXPECT_TRUE(ini.ReadBool("General", "Later", false)); // a repeated section adds to the first
    EXPECT_EQ(ini.ReadInteger("Other", "WindowX", -1), 5);
    EXPECT_EQ(ini.ReadInteger("Missing", "WindowX", -1), -1);
    EXPECT_FALSE(ini.HasKey("General", "Nothing"));
}

TEST(IniReader, ReadsTheLeadingIntegerLikeThePlatform) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"1", 1},
        {"+2", 2},
        {"-7", -7},
        {"12abc", 12},
        {"abc", -100},
        {"", -100},
        {"-", -100},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -100},
        {"99999999999999999999", -100},
    };
    for (const Case& c : cases) {
        const TIniReader ini = TIniReader::FromBytes(QByteArray("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", -100), c.expected) << c.value;
    }
    const TIniReader ini = TIniReader::FromBytes("[S]\nZero=0\nText=yes\n");
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Text", true)); // no digits: the fallback
    EXPECT_FALSE(ini.ReadBool("S", "Text", false));
}

TEST(IniReader, DamagedAndOversizedFilesKeepWhatWasRead) {
    // A header without its bracket owns no keys; the keys before it stay.
    const TIniReader damaged = TIniReader::FromBytes("[A]\nK=1\n[Broken\nK=2\n=3\nnoequals\n[B]\nK=4");
    EXPECT_EQ(damaged.ReadInteger("A", "K", 0), 1);
    EXPECT_EQ(damaged.ReadInteger("Broken", "K", 0), 0);
    EXPECT_EQ(damaged.ReadInteger("B", "K", 0), 4);

    // Only the first kMaxFileSize bytes of a file are read.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray big = "[S]\nFirst=1\n";
    big += QByteArray(TIniReader::kMaxFileSize, ';');
    big += "\nLast=2\n";
    WriteFile(dir.filePath("big.ini"), big);
    const TIniReader ini = TIniReader::FromFile(dir.filePath("big.ini"));
    EXPECT_EQ(ini.ReadInteger("S", "First", 0), 1);
    EXPECT_FALSE(ini.HasKey("S", "Last"));
    EXPECT_FALSE(TIniReader::FromFile(dir.filePath("missing.ini")).HasKey("S", "First"));
}

TEST(LanguageFile, ChoosesTheLanguageFromTheFirstFolderHoldingTheFile) {
    QTemporaryDir config, program;
    ASSERT_TRUE(config.isValid() && program.isValid());
    const QStringList folders = {config.path(), program.path()};
    EXPECT_EQ(ReadLanguageIndex(folders), 0); // no file: German

    WriteFile(program.filePath("SPRACHE.INI"), "[Sprache]\r\nSprache=1\r\n");
    EXPECT_EQ(ReadLanguageIndex(folders), 1);

    // The configuration folder comes first; file name, section and key are found ignoring case.
    WriteFile(config.filePath("sprache.ini"), "[SPRACHE]\nsprache=2\n");
    EXPECT_EQ(ReadLanguageIndex(folders), 2);

    for (const char* value : {"3", "-1", "255", "x"}) {
        WriteFile(config.filePath("sprache.ini"), QByteArray("[Sprache]\nSprache=") + value + "\n");
        EXPECT_EQ(ReadLanguageIndex(folders), 0) << value;
    }
    // A file without the key is German, though the next folder's file says otherwise.
    WriteFile(config.filePath("sprache.ini"), "[Other]\nSprache=1\n");
    EXPECT_EQ(ReadLanguageIndex(folders), 0);
}

TEST(Folders, DataFolderIsCreatedAndTheOthersLieInIt) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.filePath("share/korvo");
    const TFolders german = DetermineFolders(0, root.filePath("bin"), data);
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_EQ(german.DataFolder, data + "/");
    EXPECT_EQ(german.ProgramFolder, root.filePath("bin") + "/");
    EXPECT_EQ(german.TemplateFolder, data + "/Vorlagen/");
    EXPECT_EQ(german.LibraryFolder, data + "/BIBO/");
    EXPECT_TRUE(QDir(german.LibraryFolder).exists()); // from the first start on
    EXPECT_EQ(DetermineFolders(2, root.path(), data).TemplateFolder, data + "/Templates/");
    // Without a data folder the program folder serves.
    EXPECT_EQ(DetermineFolders(1, root.path(), {}).DataFolder, root.path() + "/");
}

TEST(CommandLine, ChoosesTheFirstArgumentOrTheJoinedArguments) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spaced = dir.filePath("my plan.krv7");
    const QString plain = dir.filePath("plan.krv7");
    WriteFile(spaced, "x");
    WriteFile(plain, "x");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a folder")));
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{plain}, plain},
        // An unquoted path with a blank arrives as two arguments.
        {{dir.filePath("my"), "plan.krv7"}, spaced},
        // The first argument wins when it is a file by itself.
        {{plain, "--extra"}, plain},
        {{dir.filePath("missing.krv7")}, {}},
        // Only regular files are documents.
        {{dir.filePath("a folder")}, {}},
        {{dir.filePath("a"), "folder"}, {}},
        {{fifo}, {}},
        {{"/dev/null"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseCommandLineDocument(c.arguments), c.expected) << c.arguments.join('|').toStdString();
    }
    // A symbolic link to a file is the file.
    ASSERT_TRUE(QFile::link(plain, dir.filePath("link.krv7")));
    EXPECT_EQ(ChooseCommandLineDocument({dir.filePath("link.krv7")}), dir.filePath("link.krv7"));
}

TEST(HelpPages, TheShippedContentsPageIsFound) {
    const QString folder = FindHelpFolder(QDir::tempPath() + "/no-such-program-folder");
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + HelpPageName(0)));
    EXPECT_EQ(HelpPageName(0), QStringLiteral("index.html"));
    EXPECT_EQ(HelpPageName(1400), QStringLiteral("1400.html"));
}

} // namespace
} // namespace korvo
