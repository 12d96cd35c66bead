// The small decisions of the file commands: where Save writes an old document, the backup's name
// and interval, and whether a command goes on after the save-changes question.
#include "document/document.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(DocumentHelpers, OldDocumentsAreSavedBesideThemAsKrv7) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ada/plan.krv", "/home/ada/plan.krv7"},    {"/home/ada/PLAN.KRV", "/home/ada/PLAN.krv7"},
        {"/home/ada/plan.Krv", "/home/ada/plan.krv7"},    {"/home/ada/plan.krv7", "/home/ada/plan.krv7"},
        {"/home/ada/plan.krvx", "/home/ada/plan.krvx"},   {"/home/ada/krv", "/home/ada/krv"},
        {"/home/a.krv/plan.blt", "/home/a.krv/plan.blt"}, {"", ""},
    };
    for (const auto& [path, target] : cases) {
        EXPECT_EQ(KrvSaveTarget(QString::fromUtf8(path)), QString::fromUtf8(target)) << path;
    }
}

// Only the last extension is replaced, so a.b.krv7 gives a.b.bak. A name with no extension gets
// .bak appended. A document that is itself a .bak, in any case, gets an empty path, as does an
// empty name.
TEST(DocumentHelpers, BackupReplacesTheExtensionUnlessTheDocumentIsABackup) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ada/x.krv7", "/home/ada/x.bak"},
        {"/home/ada/x.krv", "/home/ada/x.bak"},
        {"/home/ada/a.b.krv7", "/home/ada/a.b.bak"},
        {"/home/ada/noext", "/home/ada/noext.bak"},
        {"/home/ada/x.bak", ""},
        {"/home/ada/X.BAK", ""},
        {"", ""},
    };
    for (const auto& [name, backup] : cases) {
        EXPECT_EQ(BackupPathFor(QString::fromUtf8(name)), QString::fromUtf8(backup)) << name;
    }
}

TEST(DocumentHelpers, BackupIntervalLiesBetweenOneAndSixtyMinutes) {
    // Values below 1 go up to 1 and values above 60 come down to 60, so -5 gives 1 and 100000
    // gives 60.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {10, 10}, {60, 60}, {61, 60}, {100000, 60}};
    for (const auto& [minutes, clamped] : cases) {
        EXPECT_EQ(ClampBackupMinutes(minutes), clamped) << minutes;
    }
}

// A clean document always goes on. A dirty one goes on after No, stops after Cancel, and after Yes
// goes on only when the save reports Saved. Untitled never changes the result in these rows.
TEST(DocumentHelpers, SaveQuestionLetsTheCommandGoOnOnlyWhenNothingIsLost) {
    struct Case {
        bool Dirty;
        bool Untitled;
        SaveAnswer Answer;
        SaveOutcome Save;
        bool Proceeds;
    };
    using enum SaveAnswer;
    const Case cases[] = {
        // A clean document is not asked about, whatever else.
        {false, false, Cancel, SaveOutcome::Failed, true},
        {false, true, Yes, SaveOutcome::Cancelled, true},
        {true, false, No, SaveOutcome::Cancelled, true},
        {true, true, No, SaveOutcome::Failed, true},
        {true, false, Cancel, SaveOutcome::Saved, false},
        {true, false, Yes, SaveOutcome::Saved, true},
        {true, true, Yes, SaveOutcome::Saved, true},
        // Yes, then the save failed or its dialog was cancelled: the document stays.
        {true, false, Yes, SaveOutcome::Failed, false},
        {true, true, Yes, SaveOutcome::Cancelled, false},
        {true, true, Yes, SaveOutcome::Failed, false},
    };
    for (const Case& c : cases) {
        // The inputs are printed as numbers so a failing row can be found.
        EXPECT_EQ(SaveQuestionProceeds(c.Dirty, c.Untitled, c.Answer, c.Save), c.Proceeds)
            << c.Dirty << c.Untitled << static_cast<int>(c.Answer) << static_cast<int>(c.Save);
    }
}

TEST(DocumentHelpers, SaveQuestionNamesTheFileWithoutItsFolder) {
    struct Case {
        int Language;
        const char* Titled;
        const char* Untitled;
    };
    const Case cases[] = {
        {0, "Änderungen an \"plan.krv7\" speichern ?", "Änderungen speichern?"},
        {1, "Save changes to \"plan.krv7\" ?", "Save changes?"},
        {2, "Sauvegarder changement en \"plan.krv7\" ?", "Sauvegarder les changements ?"},
    };
    for (const Case& c : cases) {
        // Languages 0 to 2 each have their own wording. Only the file name plan.krv7 appears,
        // without /home/ada. A null path gives the untitled question.
        ScopedValue language(State().LanguageIndex, c.Language);
        EXPECT_EQ(SaveQuestionText(QStringLiteral("/home/ada/plan.krv7")), QString::fromUtf8(c.Titled));
        EXPECT_EQ(SaveQuestionText(QString()), QString::fromUtf8(c.Untitled));
    }
}

TEST(DocumentHelpers, DirtyMeansModifiedOrSomethingToUndo) {
    TDocument document;
    TEditor& page = document.AddPage(QStringLiteral("A"));
    document.AddPage(QStringLiteral("B"));
    EXPECT_FALSE(document.IsDirty());
    // One undo entry on page A alone is enough to make the whole document dirty.
    page.PushUndo();
    EXPECT_TRUE(document.IsDirty());
    // Clearing every page's history makes it clean again, until DocumentModified is set directly.
    document.ClearHistories();
    EXPECT_FALSE(document.IsDirty());
    document.DocumentModified = true;
    EXPECT_TRUE(document.IsDirty());
}

} // namespace
} // namespace korvo
