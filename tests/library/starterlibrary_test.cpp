// The starter library: three pages written into an empty folder, each read back whole, with the
// relay's contacts as children of its coil.
#include "library/starterlibrary.h"

#include "editor/page.h"
#include "library/libraryfile.h"
#include "objects/component.h"
#include "objects/processstate.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace korvo::test {
namespace {

// The folder is only a path inside the temporary directory and nothing here creates it, so the
// first check runs on a folder that does not exist yet.
TEST(StarterLibrary, ThreePagesOfComponentsThatReadBackWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("BIBO"));
    EXPECT_TRUE(HasNoLibraryPages(folder));
    const QStringList written = WriteStarterLibrary(folder);
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(QFileInfo(written[0]).fileName(), "LIB1.LIB");
    EXPECT_FALSE(HasNoLibraryPages(folder));

    // Indexed in the order WriteStarterLibrary returns its paths, so the page names and component
    // counts below depend on that order.
    const struct {
        const char* name;
        std::size_t components;
    } expected[] = {{"Passive", 7}, {"Semiconductors", 4}, {"Switches and relays", 6}};
    for (int i = 0; i < 3; ++i) {
        TEditor page;
        const TLibraryFileResult read = ReadLibraryPageFile(page, written[i]);
        ASSERT_TRUE(read.Ok) << read.Message.toStdString();
        EXPECT_FALSE(read.Partial);
        EXPECT_EQ(page.PageName, expected[i].name);
        ASSERT_EQ(page.Objects.size(), expected[i].components) << expected[i].name;
        for (const auto& object : page.Objects) {
            ASSERT_EQ(object->TypeCode, tcComponent);
            // The cast is reached only after the type code check, since a failed ASSERT ends the
            // test.
            const auto& c = static_cast<const TElemComponent&>(*object);
            EXPECT_FALSE(c.Description.isEmpty());
            EXPECT_FALSE(c.Symbol->Children.empty());
        }
        if (i == 2) {
            // On the third page the object at index 3 is the coil; its two contacts read back as
            // its children, and the first keeps the designator text "<PARENT_ID>" as stored rather
            // than the coil's "K".
            const auto& coil = static_cast<const TElemComponent&>(*page.Objects[3]);
            EXPECT_TRUE(coil.AcceptsChildren);
            EXPECT_EQ(coil.Designator, "K");
            ASSERT_EQ(coil.Children().size(), 2U);
            EXPECT_EQ(coil.Children()[0]->Designator, "<PARENT_ID>");
        }
    }

    // Written again, the pages take the next free names and replace no file.
    EXPECT_EQ(WriteStarterLibrary(folder).size(), 3);
    // The first write starts at LIB1.LIB with three pages, so a second write that reaches LIB6.LIB
    // has taken three further names.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/LIB6.LIB")));
}

} // namespace
} // namespace korvo::test
