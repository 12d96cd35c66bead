// The recent-file list: order, limit, pruning and the settings keys, of which only four are read
// back at start.
#include "document/recentfiles.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace korvo {
namespace {

// Turns literals into the QString vector that Items returns, newest first.
std::vector<QString> Paths(std::initializer_list<const char*> paths) {
    std::vector<QString> out;
    for (const char* p : paths) {
        out.push_back(QString::fromUtf8(p));
    }
    return out;
}

TEST(RecentFiles, AddingPutsThePathOnTopOnceAndDropsTheOldestBeyondThirty) {
    TRecentFiles recent;
    recent.Add(QStringLiteral("a"));
    recent.Add(QStringLiteral("b"));
    recent.Add(QStringLiteral("c"));
    // Adding a again moves it to the top instead of listing it twice, and the empty path after it
    // is ignored.
    recent.Add(QStringLiteral("a"));
    recent.Add(QString());
    EXPECT_EQ(recent.Items(), Paths({"a", "c", "b"}));

    // Forty more paths go over the limit of 30; the oldest drop off, so f0..f9 and a, c, b are
    // gone and f10 is last.
    for (int i = 0; i < 40; ++i) {
        recent.Add(QStringLiteral("f%1").arg(i));
    }
    ASSERT_EQ(recent.Items().size(), 30u);
    EXPECT_EQ(recent.Items().front(), QStringLiteral("f39"));
    EXPECT_EQ(recent.Items().back(), QStringLiteral("f10"));
}

TEST(RecentFiles, PruneRemovesFilesThatAreGone) {
    TRecentFiles recent;
    for (const char* p : {"gone1", "here1", "gone2", "here2"}) {
        recent.Add(QString::fromUtf8(p));
    }
    // The predicate says which paths still exist; the others go, and the ones left keep their
    // newest-first order.
    recent.Prune([](const QString& path) { return path.startsWith(QStringLiteral("here")); });
    EXPECT_EQ(recent.Items(), Paths({"here2", "here1"}));
    recent.Prune(); // the real file system: none of these exists
    EXPECT_TRUE(recent.Items().empty());
}

TEST(RecentFiles, SettingsKeepTheFourNewestAcrossARestart) {
    TRecentFiles recent;
    // Adding p9 down to p0 leaves p0 as the newest.
    for (int i = 9; i >= 0; --i) {
        recent.Add(QStringLiteral("/docs/p%1.krv7").arg(i));
    }
    std::map<QString, QString> ini;
    // Each entry is written under section MRU, from MRU0 for the newest up to MRU9.
    recent.WriteSettings([&](const QString& section, const QString& key, const QString& value) {
        EXPECT_EQ(section, QStringLiteral("MRU"));
        ini[key] = value;
    });
    ASSERT_EQ(ini.size(), 10u);
    EXPECT_EQ(ini[QStringLiteral("MRU0")], QStringLiteral("/docs/p0.krv7"));
    EXPECT_EQ(ini[QStringLiteral("MRU9")], QStringLiteral("/docs/p9.krv7"));

    TRecentFiles restarted;
    // The stale entry shows that reading replaces what the list held.
    restarted.Add(QStringLiteral("stale"));
    QStringList keysRead;
    // Only MRU3 down to MRU0 are asked for, oldest first, and each is added in turn, so MRU0 ends
    // on top and the list matches the first four written.
    restarted.ReadSettings([&](const QString& section, const QString& key) {
        EXPECT_EQ(section, QStringLiteral("MRU"));
        keysRead.append(key);
        return ini[key];
    });
    EXPECT_EQ(keysRead, (QStringList{QStringLiteral("MRU3"), QStringLiteral("MRU2"), QStringLiteral("MRU1"),
                                     QStringLiteral("MRU0")}));
    EXPECT_EQ(restarted.Items(), Paths({"/docs/p0.krv7", "/docs/p1.krv7", "/docs/p2.krv7", "/docs/p3.krv7"}));
}

TEST(RecentFiles, MissingKeysAtStartAreNoEntries) {
    TRecentFiles recent;
    // Keys with no value give an empty string, which adds no entry.
    recent.ReadSettings([](const QString&, const QString& key) {
        return key == QStringLiteral("MRU1") ? QStringLiteral("/docs/only.krv7") : QString();
    });
    EXPECT_EQ(recent.Items(), Paths({"/docs/only.krv7"}));
}

} // namespace
} // namespace korvo
