// The program information window. At start it is the splash: without border, above the main window,
// showing the title picture until the splash timer ends. From the Help menu it is the About box.
#pragma once

#include <QDialog>

namespace korvo {

class TInfoDialog : public QDialog {
    Q_OBJECT
public:
    enum class Role { Splash, About };
    TInfoDialog(Role role, QWidget* parent = nullptr);

    // The title picture shipped in the program's resources; null when it is missing.
    [[nodiscard]] static QPixmap TitlePicture();
    [[nodiscard]] bool ShowsPicture() const { return showsPicture_; }

private:
    bool showsPicture_ = false;
};

} // namespace korvo
