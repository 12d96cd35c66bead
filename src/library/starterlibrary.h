// The starter library Korvo writes into an empty library folder on its first start: common
// electrical symbols drawn with the page's own commands, on three library pages.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo {

// Writes the starter pages into the folder as LIB1.LIB, LIB2.LIB, ... (never over an existing
// file). Answers the paths written; a page that could not be written is left out.
QStringList WriteStarterLibrary(const QString& folder);

// Whether the folder holds no library page file (a missing folder holds none).
[[nodiscard]] bool HasNoLibraryPages(const QString& folder);

} // namespace korvo
