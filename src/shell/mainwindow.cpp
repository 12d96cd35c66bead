#include "shell/mainwindow.h"

namespace korvo {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Korvo"));
    resize(1024, 768);
}

} // namespace korvo
