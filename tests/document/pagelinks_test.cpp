/*
 * Tests the link handling of page texts. SelectedObjectLink picks one link request from what is
 * selected on a page, ClickedTextLink turns a clicked text and a number into a request, and
 * FindLinkTarget searches a list of pages in order for the text a request points to. The user
 * messages are checked in two languages. ClassifyExternalLink is checked against a real temporary
 * folder and decides whether an external link may be opened and to which URL. The requests carry a
 * type, a link string and a lookup mode, and FindLinkTarget takes that string and mode.
 */
#include "document/pagelinks.h"

#include "editor/page.h"
#include "objects/group.h"
#include "objects/processstate.h"
#include "objects/text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace korvo {
namespace {

struct TextFields {
    // Only the text is required, so a braced list can give just the text, or the text followed by
    // a link name, the target flag and an external link; anything left out stays empty or false.
    TextFields(QString text, QString linkTarget = {}, bool isLinkTarget = false, QString externalLink = {})
        : text(std::move(text)), linkTarget(std::move(linkTarget)), isLinkTarget(isLinkTarget),
          externalLink(std::move(externalLink)) {}
    QString text;
    QString linkTarget;
    bool isLinkTarget;
    QString externalLink;
};

std::unique_ptr<TElemText> MakeText(const TextFields& fields) {
    auto text = std::make_unique<TElemText>();
    // The text goes through SetText, while the link fields are assigned directly.
    text->SetText(fields.text);
    text->LinkTarget = fields.linkTarget;
    text->IsLinkTarget = fields.isLinkTarget;
    text->ExternalLink = fields.externalLink;
    return text;
}

TElemText& AddText(TEditor& page, const TextFields& fields) {
    // AddObject hands back the added object as its base type; the cast is valid only because a
    // TElemText was just added.
    return static_cast<TElemText&>(page.AddObject(MakeText(fields)));
}

// A group holding the texts, added to the page.
TElemGroup& AddGroup(TEditor& page, std::initializer_list<TextFields> fieldsList) {
    auto group = std::make_unique<TElemGroup>();
    for (const TextFields& fields : fieldsList) {
        group->Children.push_back(MakeText(fields));
    }
    // The same cast holds here for the group just built.
    return static_cast<TElemGroup&>(page.AddObject(std::move(group)));
}

class PageLinksTest : public testing::Test {
protected:
    // The fixture owns the pages, and FindLinkTarget receives this vector. References handed out
    // stay valid as more pages are pushed, because the vector moves only the unique_ptrs, not the
    // pages.
    TEditor& AddPage() {
        pages_.push_back(std::make_unique<TEditor>());
        return *pages_.back();
    }
    std::vector<std::unique_ptr<TEditor>> pages_;
};

TEST_F(PageLinksTest, SelectedObjectLinkTakesTheFirstSelectedTextThatLinks) {
    TEditor& page = AddPage();
    TElemText& plain = AddText(page, {QStringLiteral("plain")});
    TElemGroup& group =
        AddGroup(page, {{QStringLiteral("nothing")}, {QStringLiteral("jump"), QStringLiteral("Motor")}});
    TElemText& external =
        AddText(page, {QStringLiteral("see"), QStringLiteral("Other"), false, QStringLiteral("manual.pdf")});
    TElemText& web = AddText(page, {QStringLiteral("www.example.org"), QStringLiteral("Ignored")});

    // With nothing selected, the request is empty.
    EXPECT_TRUE(SelectedObjectLink(page).Empty());

    // "plain" has no link, so it is passed over, and "external" is the first selected text that
    // links.
    plain.Selected = true;
    external.Selected = true;
    web.Selected = true;
    // The external link wins over the link name of the same text.
    TLinkRequest link = SelectedObjectLink(page);
    EXPECT_EQ(link.Type, TLinkRequest::External);
    EXPECT_EQ(link.Link, QStringLiteral("manual.pdf"));

    // A selected group member comes before the later texts of the page.
    group.SetSelected(true);
    link = SelectedObjectLink(page);
    EXPECT_EQ(link.Type, TLinkRequest::Internal);
    EXPECT_EQ(link.Link, QStringLiteral("Motor"));
    // A link name gives an internal request that searches among the texts flagged as targets.
    EXPECT_EQ(link.Lookup, TLinkLookup::AmongTargets);

    // A shown text that is a web address is the link, before the text's link name.
    group.SetSelected(false);
    external.Selected = false;
    link = SelectedObjectLink(page);
    EXPECT_EQ(link.Type, TLinkRequest::External);
    EXPECT_EQ(link.Link, QStringLiteral("www.example.org"));
}

TEST_F(PageLinksTest, ClickedTextLinkByKind) {
    const auto source = MakeText({QStringLiteral("K1"), {}, true});
    const auto jump = MakeText({QStringLiteral("to K1"), QStringLiteral("K1")});
    const auto external = MakeText({QStringLiteral("doc"), {}, false, QStringLiteral("https://a.example/")});
    const auto web = MakeText({QStringLiteral("HTTP://b.example/")});

    // The target text asked with 1 gives an internal request that looks up its own text by link
    // name, so it finds the texts that jump to K1.
    TLinkRequest link = ClickedTextLink(*source, 1);
    EXPECT_EQ(link.Type, TLinkRequest::Internal);
    EXPECT_EQ(link.Lookup, TLinkLookup::ByLinkName);
    EXPECT_EQ(link.Link, QStringLiteral("K1"));

    // The jumping text asked with 2 gives a lookup among targets for its link name.
    link = ClickedTextLink(*jump, 2);
    EXPECT_EQ(link.Lookup, TLinkLookup::AmongTargets);
    EXPECT_EQ(link.Link, QStringLiteral("K1"));

    EXPECT_EQ(ClickedTextLink(*external, 3).Link, QStringLiteral("https://a.example/"));
    // "HTTP" in capitals still counts as a web address, and the link keeps its original case.
    EXPECT_EQ(ClickedTextLink(*web, 3).Type, TLinkRequest::External);
    EXPECT_EQ(ClickedTextLink(*web, 3).Link, QStringLiteral("HTTP://b.example/"));
    EXPECT_TRUE(ClickedTextLink(*jump, 4).Empty());
    EXPECT_TRUE(ClickedTextLink(*source, 2).Empty()); // no link name to look up
}

TEST_F(PageLinksTest, FindLinkTargetSearchesPagesInOrderAndSkipsTheClickedText) {
    TEditor& first = AddPage();
    TEditor& second = AddPage();
    TEditor& third = AddPage();
    // This first-page K1 is not a target. The lowercase k1 on the second page is not an exact
    // match. So the first hit in page order is the group member, on zero-based page 1.
    AddText(first, {QStringLiteral("K1"), {}, false}); // not a target: the flag is missing
    TElemText& source = AddText(first, {QStringLiteral("go"), QStringLiteral("K1")});
    AddText(second, {QStringLiteral("k1"), {}, true}); // comparison is exact
    TElemGroup& group = AddGroup(second, {{QStringLiteral("K1"), {}, true}});
    TElemText& laterTarget = AddText(third, {QStringLiteral("K1"), {}, true});
    TElemText& laterSource = AddText(third, {QStringLiteral("back"), QStringLiteral("K1")});

    TLinkTargetFound found = FindLinkTarget(pages_, QStringLiteral("K1"), TLinkLookup::AmongTargets, &source);
    ASSERT_TRUE(found.Found());
    EXPECT_EQ(found.PageIndex, 1);
    EXPECT_EQ(found.Text, group.Children[0].get());

    // The search starts again from the first page and only skips the clicked member. The next
    // match is on the third page, index 2.
    found = FindLinkTarget(pages_, QStringLiteral("K1"), TLinkLookup::AmongTargets, group.Children[0].get());
    EXPECT_EQ(found.PageIndex, 2);
    EXPECT_EQ(found.Text, &laterTarget);

    // By link name: the sources that jump to K1, the clicked one skipped.
    found = FindLinkTarget(pages_, QStringLiteral("K1"), TLinkLookup::ByLinkName, &source);
    EXPECT_EQ(found.PageIndex, 2);
    EXPECT_EQ(found.Text, &laterSource);
    // With nothing to skip, the first page's own source is the first text that jumps to K1.
    found = FindLinkTarget(pages_, QStringLiteral("K1"), TLinkLookup::ByLinkName, nullptr);
    EXPECT_EQ(found.Text, &source);

    found = FindLinkTarget(pages_, QStringLiteral("K2"), TLinkLookup::AmongTargets, nullptr);
    EXPECT_FALSE(found.Found());
    // A search that finds nothing reports page index -1.
    EXPECT_EQ(found.PageIndex, -1);
    // An empty name matches nothing, not even texts that have no link name.
    EXPECT_FALSE(FindLinkTarget(pages_, QString(), TLinkLookup::ByLinkName, nullptr).Found());
}

TEST_F(PageLinksTest, Messages) {
    // With index 1 the expected strings are English. The by-link-name message ignores the name and
    // ends in blanks, and the failure message separates its lines with carriage returns and quotes
    // the link.
    const ScopedValue english(State().LanguageIndex, 1);
    EXPECT_EQ(LinkNotFoundMessage(TLinkLookup::ByLinkName, QStringLiteral("X")),
              QStringLiteral("Not linked    "));
    EXPECT_EQ(LinkNotFoundMessage(TLinkLookup::AmongTargets, QStringLiteral("X")),
              QStringLiteral("Link not found: X"));
    EXPECT_EQ(ExternalLinkQuestionCaption(), QStringLiteral("Execute external link"));
    EXPECT_EQ(ExternalLinkQuestionText(QStringLiteral("a.pdf")), QStringLiteral("a.pdf\n"));
    EXPECT_EQ(ExternalLinkFailedMessage(QStringLiteral("a.pdf"), {}),
              QStringLiteral("Can not execute the external link:\r\r\"a.pdf\""));
    // With index 2 the same lookup message comes out in French, with the name still appended.
    const ScopedValue french(State().LanguageIndex, 2);
    EXPECT_EQ(LinkNotFoundMessage(TLinkLookup::AmongTargets, QStringLiteral("X")),
              QString::fromUtf8("Lien non trouvé: X"));
}

// A folder with an ordinary document, an executable file, a script by its ending, a subfolder and
// a symbolic link to the executable.
class ExternalLinkTest : public testing::Test {
protected:
    // ASSERT inside Write returns only from Write, so a failed write does not stop SetUp. The
    // missing file then shows up as failures in the cases instead.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Write(QStringLiteral("manual.pdf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Write(QStringLiteral("notes with blanks.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Write(QStringLiteral("tool"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Write(QStringLiteral("start.desktop"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
        Write(QStringLiteral("sub/part.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // QFile::link makes a symbolic link. A harmless name ending therefore points at the
        // executable file, and the case below expects the link's target, not its name, to decide.
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("tool")), Path(QStringLiteral("harmless.txt"))));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, QFileDevice::Permissions permissions) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Permissions are set only after the byte is written, because "tool" gets no write
        // permission and "manual.pdf" none for executing.
        ASSERT_TRUE(file.setPermissions(permissions));
    }
    QTemporaryDir dir_;
};

TEST_F(ExternalLinkTest, Classification) {
    struct Case {
        QString link;
        bool allowed;
        TLinkRefusal refusal;
        QString url; // the address handed to the desktop, for allowed links
    };
    const QString folder = dir_.path();
    // The expected URL uses the canonical path, so it matches even when the temporary folder's own
    // path runs through a symbolic link.
    const QString manualUrl =
        QUrl::fromLocalFile(QFileInfo(Path(QStringLiteral("manual.pdf"))).canonicalFilePath()).toString();
    // Allowed file links come in several spellings: bare, padded with blanks, through "sub/..",
    // with a "file:" prefix, as a file URL and as an absolute path. All of them must end at the
    // same canonical URL. Cases with an empty URL check only that the link is allowed.
    const Case cases[] = {
        {QStringLiteral("http://example.org/a?b=1"), true, TLinkRefusal::None,
         QStringLiteral("http://example.org/a?b=1")},
        {QStringLiteral("HTTPS://example.org"), true, TLinkRefusal::None,
         QStringLiteral("https://example.org")},
        {QStringLiteral("www.example.org"), true, TLinkRefusal::None,
         QStringLiteral("http://www.example.org")},
        {QStringLiteral("mailto:someone@example.org"), true, TLinkRefusal::None,
         QStringLiteral("mailto:someone@example.org")},
        {QStringLiteral("manual.pdf"), true, TLinkRefusal::None, manualUrl},
        {QStringLiteral("  manual.pdf  "), true, TLinkRefusal::None, manualUrl},
        {QStringLiteral("sub/../manual.pdf"), true, TLinkRefusal::None, manualUrl},
        {QStringLiteral("file:manual.pdf"), true, TLinkRefusal::None, manualUrl},
        {QUrl::fromLocalFile(Path(QStringLiteral("manual.pdf"))).toString(), true, TLinkRefusal::None,
         manualUrl},
        {Path(QStringLiteral("manual.pdf")), true, TLinkRefusal::None, manualUrl},
        {QStringLiteral("notes with blanks.txt"), true, TLinkRefusal::None, {}},
        {QStringLiteral("sub/part.txt"), true, TLinkRefusal::None, {}},
        {QString(), false, TLinkRefusal::Empty, {}},
        {QStringLiteral("   "), false, TLinkRefusal::Empty, {}},
        {QStringLiteral("javascript:alert(1)"), false, TLinkRefusal::Scheme, {}},
        {QStringLiteral("smb://server/share/file.doc"), false, TLinkRefusal::Scheme, {}},
        {QStringLiteral("ftp://example.org/file"), false, TLinkRefusal::Scheme, {}},
        {QStringLiteral("C:\\Programme\\tool.exe"), false, TLinkRefusal::Missing, {}},
        {QStringLiteral("sub\\part.txt"), true, TLinkRefusal::None, {}},
        {QStringLiteral(";rm -rf"), false, TLinkRefusal::CommandCharacters, {}},
        {QStringLiteral("manual.pdf; rm -rf ~"), false, TLinkRefusal::CommandCharacters, {}},
        {QStringLiteral("$(reboot)"), false, TLinkRefusal::CommandCharacters, {}},
        {QStringLiteral("manual.pdf\nrm"), false, TLinkRefusal::CommandCharacters, {}},
        {QStringLiteral("http://"), false, TLinkRefusal::BadAddress, {}},
        {QStringLiteral("mailto:"), false, TLinkRefusal::BadAddress, {}},
        {QStringLiteral("file://otherhost/manual.pdf"), false, TLinkRefusal::BadAddress, {}},
        {QStringLiteral("missing.pdf"), false, TLinkRefusal::Missing, {}},
        {QStringLiteral("sub"), false, TLinkRefusal::NotRegularFile, {}},
        {QStringLiteral("tool"), false, TLinkRefusal::Executable, {}},
        {QStringLiteral("start.desktop"), false, TLinkRefusal::Executable, {}},
        {QStringLiteral("harmless.txt"), false, TLinkRefusal::Executable, {}}, // a link to the program
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the link being classified, since the loop covers many
        // cases.
        SCOPED_TRACE(c.link.toStdString());
        const TExternalLink verdict = ClassifyExternalLink(c.link, folder);
        EXPECT_EQ(verdict.Allowed, c.allowed);
        EXPECT_EQ(verdict.Refusal, c.refusal);
        // A reason text is present exactly when the link is refused.
        EXPECT_EQ(verdict.Reason.isEmpty(), c.allowed);
        if (c.allowed && !c.url.isEmpty()) {
            EXPECT_EQ(verdict.Url.toString(), c.url);
        }
        // For allowed local files, the path must be absolute and the URL must be built from that
        // same path.
        if (c.allowed && verdict.Url.isLocalFile()) {
            EXPECT_TRUE(QFileInfo(verdict.Path).isAbsolute());
            EXPECT_EQ(verdict.Url, QUrl::fromLocalFile(verdict.Path));
        }
        // A refused link carries neither a URL nor a path, so a caller cannot open it by mistake.
        if (!c.allowed) {
            EXPECT_TRUE(verdict.Url.isEmpty());
            EXPECT_TRUE(verdict.Path.isEmpty());
        }
    }
}

TEST_F(ExternalLinkTest, RelativeFileWithoutDocumentFolderIsRefused) {
    // A relative name has nothing to be resolved against when the document folder is empty, so it
    // is refused with its own reason rather than as missing.
    const TExternalLink verdict = ClassifyExternalLink(QStringLiteral("manual.pdf"), QString());
    EXPECT_FALSE(verdict.Allowed);
    EXPECT_EQ(verdict.Refusal, TLinkRefusal::NoFolder);
    // An absolute path needs no folder.
    EXPECT_TRUE(ClassifyExternalLink(Path(QStringLiteral("manual.pdf")), QString()).Allowed);
}

} // namespace
} // namespace korvo
