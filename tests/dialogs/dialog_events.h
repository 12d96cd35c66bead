// Mouse and key input for the dialog tests, delivered to the widgets as the window system would.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace korvo::test {

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapTo(target->window(), at)),
                      QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

inline void Press(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonPress, at, button, button, modifiers);
}

inline void MoveHeld(QWidget* target, QPoint at) {
    SendMouse(target, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

inline void Release(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

// A click near the left end of the widget's middle line, where a radio button has its mark and a
// push button its face.
inline void Click(QWidget* target) {
    const QPoint at(std::min(8, target->width() / 2), target->height() / 2);
    Press(target, at);
    Release(target, at);
}

// Shows the dialog and lets its layout give the controls their places.
inline void ShowLaidOut(QWidget* dialog) {
    dialog->show();
    QCoreApplication::processEvents();
}

// Types the characters one key at a time.
inline void Type(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}

inline void KeyClick(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace korvo::test
