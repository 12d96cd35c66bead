// Where Korvo finds and keeps its files: the program, data, template, library and help folders,
// the language choice in SPRACHE.INI, and the document named on the command line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korvo {

// Folders of the run; each ends with a slash.
struct TFolders {
    QString ProgramFolder;
    QString DataFolder;
    QString TemplateFolder;
    QString LibraryFolder;
};

// The data folder is the given per-user application-data folder, created when missing; when it is
// empty or cannot be created the program folder serves instead. The library folder in it is
// created too.
[[nodiscard]] TFolders DetermineFolders(int language, const QString& programFolder,
                                        const QString& appDataFolder);
// The folders of this run: the executable's folder and QStandardPaths::AppDataLocation.
[[nodiscard]] TFolders DetermineFolders(int language);

// A folder path with exactly one trailing slash.
[[nodiscard]] QString WithTrailingSlash(const QString& folder);

// The path of the file `name` in `folder`, matching the name ignoring case (the file names come
// from a case-blind platform); empty when there is none.
[[nodiscard]] QString FindFileIgnoringCase(const QString& folder, const QString& name);

// The language index (0 German, 1 English, 2 French) from SPRACHE.INI, section "Sprache", key
// "Sprache": the first of the folders that holds the file decides; no file, no key or a value other
// than 0..2 gives German.
[[nodiscard]] int ReadLanguageIndex(const QStringList& folders);
// The folders searched for SPRACHE.INI: the configuration folder, then the program folder.
[[nodiscard]] QStringList LanguageFileFolders();

// True for an existing regular file (symbolic links followed); folders, devices, pipes and sockets
// are not documents.
[[nodiscard]] bool IsRegularFile(const QString& path);

// The document named on the command line (the arguments after the program name): the first argument
// when it is a regular file, otherwise all arguments joined with single blanks (an unquoted path
// with blanks arrives split), otherwise none (an empty string).
[[nodiscard]] QString
ChooseCommandLineDocument(const QStringList& arguments,
                          const std::function<bool(const QString&)>& isRegularFile = IsRegularFile);

// The folder of the help pages shipped with the program (with a trailing slash): beside the program,
// in the installed share folder, or in the source tree's data folder; empty when none exists.
[[nodiscard]] QString FindHelpFolder(const QString& programFolder);
// The help page of a topic: the contents page index.html for topic 0, else "<topic>.html".
[[nodiscard]] QString HelpPageName(int topic);
// Every help topic the program opens: the contents (0) and the topic of each dialog's help button.
[[nodiscard]] std::vector<int> HelpTopics();

} // namespace korvo
