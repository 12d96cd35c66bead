// The Korvo editor.
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo"));
    QApplication::setOrganizationName(QStringLiteral("korvo"));
    korvo::TForm1 window;
    window.show();
    return QApplication::exec();
}
