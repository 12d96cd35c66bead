// The Korvo editor.
//
// With KORVO_STARTUP_BENCH set in the environment the program prints, at the first paint of its main
// window, the time since main() began and since the process started, and quits: the start-up
// benchmark runs it that way. Without the variable nothing of this is active.
#include "objects/objectpool.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <unistd.h>

namespace {

// Seconds since the process started, from the kernel's record of its start (clock ticks since boot).
double SecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.read(4096);
    // The fields after the command name, which ends with the last ')'; the start time is field 22.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTimeIndex = 22 - 3;
    if (fields.size() <= kStartTimeIndex) {
        return -1;
    }
    const double startTicks = fields[kStartTimeIndex].toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK));
}

// Reports the first paint of the main window and quits.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(const QWidget& window, const QElapsedTimer& sinceMain)
        : window_(window), sinceMain_(sinceMain) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget != nullptr && widget->window() == &window_) {
                reported_ = true;
                // Report once this paint is finished.
                QTimer::singleShot(0, qApp, [this] {
                    std::printf("korvo first paint: %.1f ms after main(), %.0f ms after process start\n",
                                double(sinceMain_.nsecsElapsed()) / 1e6, SecondsSinceProcessStart() * 1000);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                });
            }
        }
        return false;
    }

private:
    const QWidget& window_;
    const QElapsedTimer& sinceMain_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    korvo::TuneHeapForDrawings();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvo"));
    QApplication::setOrganizationName(QStringLiteral("korvo"));
    korvo::TMainWindow window;
    std::unique_ptr<FirstPaintProbe> probe;
    if (std::getenv("KORVO_STARTUP_BENCH") != nullptr) {
        probe = std::make_unique<FirstPaintProbe>(window, sinceMain);
        app.installEventFilter(probe.get());
    }
    window.show();
    return QApplication::exec();
}
