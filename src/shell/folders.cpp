/*
 * Works out where the program reads and writes its files, and which language and document a run
 * starts with. DetermineFolders prefers the per-user application-data folder as data folder and
 * derives the template and library folders from it. FindFileIgnoringCase lets ReadLanguageIndex
 * find SPRACHE.INI however its name is cased. ChooseCommandLineDocument takes its file test as a
 * parameter, which defaults to IsRegularFile. The help functions locate the shipped pages and name
 * the page of each topic.
 */
#include "shell/folders.h"

#include "dialogs/clipboarddialog.h"
#include "dialogs/exportdialog.h"
#include "dialogs/pagepropertiesdialog.h"
#include "dialogs/settingsdialog.h"
#include "shell/inifile.h"
#include "shell/printpreview.h"
#include "shell/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace korvo {

QString WithTrailingSlash(const QString& folder) {
    QString result = folder;
    // Strips every trailing slash but keeps a lone "/", then adds exactly one: "a//" becomes "a/",
    // "/" stays "/", and "" becomes "/".
    while (result.endsWith(u'/') && result.size() > 1) {
        result.chop(1);
    }
    return result.endsWith(u'/') ? result : result + u'/';
}

TFolders DetermineFolders(int language, const QString& programFolder, const QString& appDataFolder) {
    TFolders folders;
    folders.ProgramFolder = WithTrailingSlash(programFolder);
    folders.DataFolder = folders.ProgramFolder;
    // mkpath also succeeds when the folder already exists, so only an empty path or a failed
    // create leaves the program folder as data folder.
    if (!appDataFolder.isEmpty() && QDir().mkpath(appDataFolder)) {
        folders.DataFolder = WithTrailingSlash(appDataFolder);
    }
    // The template folder's name depends on the language, so the language must be settled before
    // this call.
    folders.TemplateFolder = folders.DataFolder + Text(TextId::TemplateFolderName, language);
    folders.LibraryFolder = folders.DataFolder + QStringLiteral("BIBO/");
    // The library folder is there from the first start on, so that it can be opened and filled.
    QDir().mkpath(folders.LibraryFolder);
    return folders;
}

TFolders DetermineFolders(int language) {
    return DetermineFolders(language, QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString FindFileIgnoringCase(const QString& folder, const QString& name) {
    if (folder.isEmpty()) {
        return {};
    }
    const QDir dir(folder);
    // The exact name is tried first, so the usual case needs no listing; after that, the first
    // listed entry matching ignoring case wins.
    if (QFile::exists(dir.filePath(name))) {
        return dir.filePath(name);
    }
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

int ReadLanguageIndex(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString path = FindFileIgnoringCase(folder, QStringLiteral("SPRACHE.INI"));
        if (!path.isEmpty()) {
            const TIniReader ini = TIniReader::FromFile(path);
            // The first folder holding the file decides even when its key is missing or its value
            // is bad; later folders are not read.
            return NormalizeLanguageIndex(
                ini.ReadInteger(QStringLiteral("Sprache"), QStringLiteral("Sprache"), 0));
        }
    }
    return lgGerman;
}

QStringList LanguageFileFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
            QCoreApplication::applicationDirPath()};
}

bool IsRegularFile(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    std::error_code error;
    // The error_code overload returns false on failure instead of throwing; encodeName hands the
    // path over in the platform's local 8-bit encoding.
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                            error);
}

QString ChooseCommandLineDocument(const QStringList& arguments,
                                  const std::function<bool(const QString&)>& isRegularFile) {
    if (arguments.isEmpty()) {
        return {};
    }
    if (isRegularFile(arguments.front())) {
        return arguments.front();
    }
    // For the arguments "My" and "Plan.sch" this tries "My Plan.sch"; with a single argument the
    // joined text equals the first one, which has already failed.
    const QString joined = arguments.join(u' ');
    return arguments.size() > 1 && isRegularFile(joined) ? joined : QString();
}

QString FindHelpFolder(const QString& programFolder) {
    QStringList candidates = {programFolder + QStringLiteral("/help"),
                              programFolder + QStringLiteral("/../share/korvo/help")};
#ifdef KORVO_SOURCE_DATA_DIR
    candidates.push_back(QStringLiteral(KORVO_SOURCE_DATA_DIR "/help"));
#endif
    for (const QString& candidate : candidates) {
        if (QFile::exists(candidate + QStringLiteral("/index.html"))) {
            return WithTrailingSlash(QDir::cleanPath(candidate));
        }
    }
    return {};
}

QString HelpPageName(int topic) {
    // Topic 0 gives index.html, topic 12 gives 12.html.
    return topic == 0 ? QStringLiteral("index.html") : QString::number(topic) + QStringLiteral(".html");
}

std::vector<int> HelpTopics() {
    std::vector<int> topics{0, kPagePropertiesHelpTopic, kPrintPreviewHelpTopic, kExportHelpTopic,
                            kClipboardHelpTopic};
    topics.insert(topics.end(), kSettingsHelpTopics.begin(), kSettingsHelpTopics.end());
    return topics;
}

} // namespace korvo
