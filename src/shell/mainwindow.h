// The main window of the editor.
#pragma once

#include <QMainWindow>

namespace korvo {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

} // namespace korvo
