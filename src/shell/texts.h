// The user-interface texts of the main window in Korvo's three languages: the two hint lines of
// each drawing mode and the window's messages (the captions and hints of commands are in
// commands.h). Windows apply them when they are created, and the language stays fixed for the run.
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

namespace korvo {

enum TLanguage : int {
    lgGerman = 0,
    lgEnglish = 1,
    lgFrench = 2,
};

// A language index as read from the language file: 0, 1 and 2 stay, anything else is German.
[[nodiscard]] int NormalizeLanguageIndex(int value);

// One text in German, English and French (UTF-8 literals).
struct TText {
    std::string_view de;
    std::string_view en;
    std::string_view fr;
    [[nodiscard]] QString In(int language) const;
};

// The two status-bar hint lines of a drawing-mode button, by the button's tag (0..14).
struct TModeHints {
    QString Description;
    QString Keys;
};
[[nodiscard]] TModeHints ModeHints(int tag, int language);

// The window's other texts.
enum class TextId {
    NewPageName,        // name of the first page at start
    PageOneName,        // name of the page of a new document
    HelpPageMissing,    // %1: the path of the missing page
    HelpOpenFailed,     // %1: the path of the page
    FolderOpenFailed,   // %1: the folder
    ColourDepthWarning, // line breaks as carriage returns
    ZoomCaption,        // eight characters before the zoom value in the status bar
    TemplateFolderName, // subfolder of the data folder, with a trailing slash
    FilterOpenDocument, // file-dialog filters in the form "name|pattern|name|pattern"
    FilterSaveDocument,
    FilterFormSheets,
    FilterPages,
    NewPageDefaultName, // name of a page made by "new page"
    CopyOfPagePrefix,   // before the name of a copied page
    LastPageNotDeleted, // deleting the only page
    DeletePageQuestion, // %1: the page name
    FormSheetBanner,    // the banner over the page while its form sheet is edited
    AngleSnapQuestion,  // the value dialog of the angle snap, in degrees
    RotationSnapQuestion,
};
[[nodiscard]] QString Text(TextId id, int language);

// A menu caption made from text the user typed: '&' would mark a shortcut letter, so it doubles.
[[nodiscard]] QString MenuCaptionFromUserText(const QString& text);

// A file-dialog filter "name|pattern|name|pattern" in the form Qt's file dialogs take
// ("name;;name"; each name carries its patterns in parentheses).
[[nodiscard]] QString QtFileFilter(const QString& filter);

} // namespace korvo
