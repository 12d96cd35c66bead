// The main window's key preview and mouse wheel: Space for the temporary zoom, the page's own keys
// (Tab, arrows, Delete, the keypad zoom keys, F5 to F8, Escape), keys swallowed while the page's
// left button is down. (The wheel zooms about the cursor in the page view itself.)
#include "shell/mainwindow.h"

#include "editor/page.h"
#include "shell/pageview.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korvo {

namespace {

// Direction codes of the selection-moving keys.
constexpr int kRight = 1;
constexpr int kLeft = 2;
constexpr int kDown = 3;
constexpr int kUp = 4;

// The unmodified keys that run a command of the page before the menus see them.
std::optional<CommandId> PageKeyCommand(int key) {
    for (const CommandId id : {CommandId::Delete, CommandId::ZoomPage, CommandId::ZoomElements,
                               CommandId::ZoomSelection, CommandId::FollowLink}) {
        if (Command(id).Shortcut == QKeyCombination(static_cast<Qt::Key>(key))) {
            return id;
        }
    }
    return std::nullopt;
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Widgets where typed keys belong to the text.
bool IsTextInput(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr ||
           qobject_cast<const QTextEdit*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

} // namespace

bool TMainWindow::OwnsKeyTarget(QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || IsTextInput(widget)) {
        return false;
    }
    // Keys go to the focus widget of the active window: a key for a widget of this window means
    // this window is the active one.
    return widget->window() == this;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched == horizontalRuler_ || watched == verticalRuler_) {
            return RulerMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        }
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (OwnsKeyTarget(watched)) {
            return PreviewKey(watched, static_cast<QKeyEvent*>(event));
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainWindow::PreviewKey(QObject*, QKeyEvent* event) {
    TEditor* page = CurrentPage();
    if (page == nullptr || !splashEnded_) {
        return false;
    }
    const int key = event->key();
    if (event->type() == QEvent::KeyPress) {
        lastKeyModifiers_ = event->modifiers();
    }
    if (key == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // Space is the page's, not a shortcut's
            return true;
        }
        if (!event->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) {
                SpaceDown();
            } else {
                SpaceUp();
            }
        }
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        return false;
    }
    // While the page's left button is down no shortcut acts and none reaches the menus; Escape
    // cancels the drag.
    if (page->LeftDown && !IsModifierKey(key)) {
        event->accept();
        if (event->type() == QEvent::KeyPress && key == Qt::Key_Escape && CancelOperation) {
            CancelOperation();
        }
        return true;
    }
    // While pasted objects are being placed only Escape acts.
    if (page->Mode() == PageMode::FloatingPlacement && !IsModifierKey(key)) {
        event->accept();
        if (event->type() == QEvent::KeyPress && key == Qt::Key_Escape && CancelOperation) {
            CancelOperation();
        }
        return true;
    }
    return HandleShortcutKey(event);
}

bool TMainWindow::HandleShortcutKey(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const bool plain = mods == Qt::NoModifier;
    std::function<void(TEditor&)> action;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool backwards = key == Qt::Key_Backtab || mods.testFlag(Qt::ShiftModifier);
        const bool switchPage = mods.testFlag(Qt::ControlModifier);
        action = [backwards, switchPage](TEditor& p) { p.SelectNext(backwards, switchPage); };
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::AltModifier) {
        action = [this](TEditor&) {
            if (PropertiesAtCursor) {
                PropertiesAtCursor();
            }
        };
    } else if (key == Qt::Key_Escape && plain) {
        action = [this](TEditor&) {
            if (CancelOperation) {
                CancelOperation();
            }
        };
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) &&
               (plain || keypad || mods == Qt::ControlModifier)) {
        // Ctrl makes the step one unit instead of the grid.
        const int direction = key == Qt::Key_Left    ? kLeft
                              : key == Qt::Key_Up    ? kUp
                              : key == Qt::Key_Right ? kRight
                                                     : kDown;
        action = [this, direction, key, mods](TEditor& p) {
            if (MoveSelection) {
                MoveSelection(direction);
            } else {
                p.KeyPress({key, mods});
            }
        };
    } else if (key == Qt::Key_Plus && keypad && plain) {
        action = [](TEditor& p) { p.ZoomIn(); };
    } else if (key == Qt::Key_Minus && keypad && plain) {
        action = [](TEditor& p) { p.ZoomOut(); };
    } else if (const std::optional<CommandId> command = PageKeyCommand(key); command && plain) {
        // Keys of commands that act on the page whatever their menu items show.
        action = [this, id = *command](TEditor&) { RunCommand(id); };
    } else {
        return false; // the menus' shortcuts take the rest
    }
    // The key is the page's: keep it from the menus' shortcuts, act on the key press itself.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        OnPage(action);
    }
    return true;
}

} // namespace korvo
