// One main() for every test program: an application object on the offscreen platform with a fixed
// locale, so fonts and images work without a display. Programs that test widgets get a
// QApplication; the others a QGuiApplication, so they prove that their libraries need no widget.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#ifdef KORVO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A home of its own for every test program: the test folders of QStandardPaths lie under the
    // home, and test programs that ctest runs side by side must not share their settings files.
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/korvo-test-home-XXXXXX"));
    if (home.isValid()) {
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    }
    QLocale::setDefault(QLocale::c());
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
