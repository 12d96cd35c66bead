/*
 * Builds the information dialog for either role from one constructor. Both roles show the title
 * picture from the resources when it loads. The splash then becomes frameless, stays on top and is
 * centred on a screen. The About box instead adds a title, a version label and an OK button.
 */
#include "shell/splash.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace korvo {

QPixmap TInfoDialog::TitlePicture() {
    return QPixmap(QStringLiteral(":/korvo/splash.png"));
}

TInfoDialog::TInfoDialog(Role role, QWidget* parent) : QDialog(parent) {
    setObjectName(role == Role::Splash ? QStringLiteral("Splash") : QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    const QPixmap picture = TitlePicture();
    // Recorded so that ShowsPicture can report whether the image label was added.
    showsPicture_ = !picture.isNull();
    if (showsPicture_) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("SplashPicture"));
        image->setPixmap(picture);
        layout->addWidget(image);
    }
    if (role == Role::Splash) {
        // A missing picture leaves an empty borderless box; start-up goes on regardless.
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        layout->setContentsMargins(0, 0, 0, 0);
        if (!showsPicture_) {
            // Without a picture the layout has no content, so a fixed size keeps the box visible.
            setFixedSize(320, 120);
        }
        // In the middle of the screen: the main window is not placed yet when the splash shows.
        adjustSize();
        // If there is neither a parent screen nor a primary screen, the dialog keeps the position
        // Qt gives it.
        if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        // The splash stops here, so it gets no title, version label or button.
        return;
    }
    setWindowTitle(QStringLiteral("Korvo"));
    auto* version = new QLabel(QStringLiteral("Korvo 7.0"), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace korvo
