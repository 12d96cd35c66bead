// The command table: every command has its texts in the three languages, sits somewhere, and no
// two commands share a shortcut.
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <map>
#include <set>

namespace korvo {
namespace {

// The places a command sits in.
std::vector<CommandPlace> PlacesOf(CommandId id) {
    // Each match appends the place's id, so a command listed twice in one place shows up twice
    // here; entries of other kinds, such as submenu links, are skipped.
    std::vector<CommandPlace> places;
    for (const TPlace& place : Places()) {
        for (const TPlaceEntry& entry : place.Entries) {
            if (entry.What == TPlaceEntry::Kind::Command && entry.Command == id) {
                places.push_back(place.Id);
            }
        }
    }
    return places;
}

// A text filled in only some languages passes neither this check nor Empty, which is what the loop
// over optional fields relies on.
bool InAllLanguages(const TText& text) {
    return !text.de.empty() && !text.en.empty() && !text.fr.empty();
}

bool Empty(const TText& text) {
    return text.de.empty() && text.en.empty() && text.fr.empty();
}

TEST(Commands, EveryCommandSitsSomewhereWithItsTextsInAllThreeLanguages) {
    // ASSERT rather than EXPECT, so the loop below never walks a table whose size disagrees with
    // kCommandCount.
    ASSERT_EQ(Commands().size(), kCommandCount);
    for (const TCommand& command : Commands()) {
        const std::vector<CommandPlace> places = PlacesOf(command.Id);
        EXPECT_FALSE(places.empty()) << "command " << Index(command.Id) << " sits nowhere";
        for (const CommandPlace place : places) {
            // In a menu it needs a caption, on a bar a hint.
            const TText& text = Place(place).Kind == PlaceKind::ButtonBar ? command.Hint : command.Caption;
            EXPECT_TRUE(InAllLanguages(text))
                << "command " << Index(command.Id) << " in " << Place(place).Name;
        }
        // Each of the three texts must be all-or-nothing: German and English set with French empty
        // fails, all three empty passes.
        for (const TText* optional : {&command.Caption, &command.PopupCaption, &command.Hint}) {
            EXPECT_TRUE(Empty(*optional) || InAllLanguages(*optional)) << "command " << Index(command.Id);
        }
    }
}

TEST(Commands, NoTwoCommandsShareAShortcut) {
    // Keyed by the parsed QKeySequence, so two commands that spell the same combination
    // differently still collide.
    std::map<QKeySequence, CommandId> taken;
    for (const TCommand& command : Commands()) {
        if (!command.HasShortcut()) {
            continue;
        }
        // On a repeat, emplace keeps the first entry, so `at` points at the command that took the
        // shortcut first and the message names both owners.
        const auto [at, fresh] = taken.emplace(QKeySequence(command.Shortcut), command.Id);
        EXPECT_TRUE(fresh) << QKeySequence(command.Shortcut).toString().toStdString() << " of command "
                           << Index(command.Id) << " belongs to command " << Index(at->second);
    }
    // Counts distinct shortcuts among commands that have one; a duplicate adds no entry, so it
    // makes this count fail as well as the check above.
    EXPECT_EQ(taken.size(), 25u);
}

TEST(Commands, PlacesHoldEachCommandOnceAndEverySubmenuHasAParent) {
    // Counts, for each place, how many submenu entries anywhere point at it.
    std::map<CommandPlace, int> parents;
    for (const TPlace& place : Places()) {
        // Reset for each place, so one command may sit in several places but only once in each.
        std::set<CommandId> seen;
        for (const TPlaceEntry& entry : place.Entries) {
            if (entry.What == TPlaceEntry::Kind::Command) {
                EXPECT_TRUE(seen.insert(entry.Command).second)
                    << Index(entry.Command) << " twice in " << place.Name;
            } else if (entry.What == TPlaceEntry::Kind::SubMenu) {
                // A submenu entry must lead to a place of kind SubMenu, never to a top-level menu
                // or bar.
                EXPECT_EQ(Place(entry.SubMenu).Kind, PlaceKind::SubMenu) << place.Name;
                ++parents[entry.SubMenu];
            }
        }
    }
    for (const TPlace& place : Places()) {
        // operator[] yields 0 for places no entry points at, so a submenu nobody links to fails (0
        // against 1), as does a menu or bar used as a submenu.
        EXPECT_EQ(parents[place.Id], place.Kind == PlaceKind::SubMenu ? 1 : 0) << place.Name;
    }
    EXPECT_EQ(MenuBarMenus().size(), 9u);
}

TEST(Commands, CaptionsAndHintsOfTheThreeLanguages) {
    struct Case {
        CommandId id;
        // Picks which text of the command a case checks; the lambdas below have no captures, and
        // unary + turns them into plain function pointers of this type.
        const TText& (*field)(const TCommand&);
        const char* de;
        const char* en;
        const char* fr;
    };
    const auto caption = +[](const TCommand& c) -> const TText& { return c.Caption; };
    const auto popup = +[](const TCommand& c) -> const TText& { return c.PopupCaption; };
    const auto hint = +[](const TCommand& c) -> const TText& { return c.Hint; };
    // Each expected string is matched character for character, mnemonic ampersands, dots and
    // trailing spaces included.
    const Case cases[] = {
        {CommandId::OpenDocument, caption, "Ö&ffnen...", "&Open...", "&Ouvrir..."},
        {CommandId::NewPage, caption, "&Neues Blatt erstellen...", "&Create new page..",
         "&Créer une nouvelle page..."},
        {CommandId::NewPage, popup, "&Neues Blatt erstellen...", "Create &new page...",
         "Créer une &nouvelle page..."},
        {CommandId::NewVerticalGuide, caption, "Neue Magnetlinie v&ertikal", "New magnetic line v&ertical ",
         "Nouvelle ligne magnétique v&erticale"},
        {CommandId::Group, caption, "&Gruppe bilden", "B&uild group", "&Grouper"},
        {CommandId::Group, popup, "Gruppe bilden", "Build group", "Grouper"},
        {CommandId::Rotate90, hint, "Um 90° drehen", "Rotate 90°", "Rotation de 90°"},
        {CommandId::SnapToGrid, hint, "Rasterfang ein/aus", "Snap to grid on/off",
         "Magnétisme de la grille oui/non"},
        {CommandId::FollowLink, caption, "Link folgen", "Follow link", "Suivre le lien"},
    };
    for (const Case& c : cases) {
        const TText& text = c.field(Command(c.id));
        // Index 0 is German, 1 English, 2 French; fromUtf8 keeps the umlauts, accents and degree
        // sign of the literals intact.
        EXPECT_EQ(text.In(0), QString::fromUtf8(c.de)) << Index(c.id);
        EXPECT_EQ(text.In(1), QString::fromUtf8(c.en)) << Index(c.id);
        EXPECT_EQ(text.In(2), QString::fromUtf8(c.fr)) << Index(c.id);
    }
    // Values other than 0..2 are German; menus have captions of their own.
    EXPECT_EQ(Place(CommandPlace::FileMenu).Caption.In(7), QStringLiteral("&Datei"));
    EXPECT_EQ(Place(CommandPlace::EditMenu).Caption.In(-1), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(Place(CommandPlace::EditMenu).Caption.In(2), QStringLiteral("É&dition"));
    // Compared as key sequences, so the stored shortcut only has to mean Ctrl+Alt+M, whatever form
    // it is stored in.
    EXPECT_EQ(QKeySequence(Command(CommandId::MirrorVertical).Shortcut),
              QKeySequence(QStringLiteral("Ctrl+Alt+M")));
}

TEST(Commands, DrawingModeButtonsAndTheirTags) {
    // Every entry of this toolbar is taken to be a command: entry.Command is read without looking
    // at entry.What.
    for (const TPlaceEntry& entry : Place(CommandPlace::DrawingModeToolBar).Entries) {
        const std::optional<int> tag = DrawingModeTag(entry.Command);
        // ASSERT stops before *tag would read an empty optional.
        ASSERT_TRUE(tag.has_value()) << Index(entry.Command);
        // The tag must lead back to the same command, so the two lookups are inverses for every
        // button.
        EXPECT_EQ(DrawingModeCommand(*tag), entry.Command);
    }
    EXPECT_EQ(DrawingModeTag(CommandId::EditMode), 0);
    EXPECT_EQ(DrawingModeTag(CommandId::ZoomMode), 7);
    // Tags 0 and 7 exist but 1 maps to no command, so the tags are not a gapless range.
    EXPECT_FALSE(DrawingModeCommand(1).has_value());
    // Commands that are not drawing modes have no tag at all.
    EXPECT_FALSE(DrawingModeTag(CommandId::Cut).has_value());
}

} // namespace
} // namespace korvo
