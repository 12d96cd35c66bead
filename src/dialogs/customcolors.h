// The sixteen custom colours of the colour dialog, kept for the next run in a small text file in
// the data folder (one "ColorA=bbggrr" line per colour, A to P, six lowercase hexadecimal digits
// in $BBGGRR order). The style dialogs and the recolour command share it.
#pragma once

#include "objects/geometry.h"

#include <QString>

#include <array>
#include <optional>

namespace korvo {

inline constexpr int kCustomColorCount = 16;
inline constexpr const char* kCustomColorsFileName = "KORVO_COLORS.DAT";

// A colour for each slot that the text names; malformed lines and unknown names are skipped.
using TCustomColors = std::array<std::optional<TColor>, kCustomColorCount>;
[[nodiscard]] TCustomColors ParseCustomColors(const QString& text);
// Every slot, each as its line; an empty slot is written as white.
[[nodiscard]] QString FormatCustomColors(const TCustomColors& colors);

// The file of a data folder. Load gives the colour dialog the colours the file names (a missing
// or unreadable file leaves the dialog's own); Save writes the dialog's colours and reports
// whether the file was written (the dialogs ignore a failure and close anyway).
class TCustomColorFile {
public:
    TCustomColorFile() = default;
    explicit TCustomColorFile(QString dataFolder);

    [[nodiscard]] QString Path() const;
    void Load() const;
    bool Save() const;

private:
    QString folder_;
};

} // namespace korvo
