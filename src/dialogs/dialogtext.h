// The three-language texts of the dialogs: each dialog keeps its own small tables (German, English,
// French) and picks the entry of the user-interface language when it is created.
#pragma once

#include "objects/processstate.h"

#include <QString>

#include <array>
#include <cstddef>

namespace korvo {

using TDialogText = std::array<const char*, 3>;

// The entry of the user-interface language.
[[nodiscard]] inline QString DialogText(const TDialogText& texts) {
    return QString::fromUtf8(texts[static_cast<std::size_t>(LanguageIndex())]);
}

inline constexpr TDialogText kOkText{"&OK", "&OK", "&OK"};
inline constexpr TDialogText kCancelText{"&Abbrechen", "&Cancel", "&Annuler"};
inline constexpr TDialogText kHelpText{"&Hilfe", "&Help", "A&ide"};

} // namespace korvo
