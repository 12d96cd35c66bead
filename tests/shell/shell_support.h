// Helpers for the main-window tests: a window started in a chosen language on the offscreen
// platform, with the splash shortened and messages collected instead of shown.
#pragma once

#include "editor/page.h"
#include "objects/processstate.h"
#include "shell/mainwindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korvo::test {

// Processes events until the condition holds or the time is up; answers the condition.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return condition();
}

// Lets events run for a while.
inline void Pause(int milliseconds) {
    WaitFor([] { return false; }, milliseconds);
}

// A key event delivered as the window system would deliver it to the focus widget (the
// application's event filters see it first).
inline void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    bool autoRepeat = false) {
    QKeyEvent event(type, key, mods, key == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

inline void KeyClick(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    SendKey(target, QEvent::KeyPress, key, mods);
    SendKey(target, QEvent::KeyRelease, key, mods);
}

// Whether the window claims a key before the menus' shortcuts see it.
inline bool ShortcutOverrideTaken(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::ShortcutOverride, key, mods);
    event.ignore();
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

class MainWindowTest : public ::testing::Test {
protected:
    // Every window starts without a settings file, unless the test writes one.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(TMainWindow::SettingsFilePath());
    }

    // A shown window past its splash. The window's language setting is undone after the test.
    TMainWindow& StartWindow(int language, QStringList arguments = {}, int splashMs = 20) {
        TMainWindow::TStartOptions options;
        options.LanguageIndex = language;
        options.Arguments = std::move(arguments);
        options.SplashMilliseconds = splashMs;
        window_ = std::make_unique<TMainWindow>(options);
        window_->MessageSink = [this](QMessageBox::Icon icon, const QString& text) {
            messages_.emplace_back(icon, text);
        };
        window_->setWindowState(Qt::WindowNoState);
        window_->resize(1280, 800);
        window_->show();
        EXPECT_TRUE(
            WaitFor([this] { return window_->windowHandle() && window_->windowHandle()->isExposed(); }));
        EXPECT_TRUE(WaitFor([this] { return window_->SplashEnded(); }));
        return *window_;
    }

    TEditor& Page() { return *window_->CurrentPage(); }

    // Guards the process-wide language, which a main window sets for the run.
    ScopedValue<int> languageGuard_{State().LanguageIndex, State().LanguageIndex};
    std::unique_ptr<TMainWindow> window_;
    std::vector<std::pair<QMessageBox::Icon, QString>> messages_;
};

} // namespace korvo::test
