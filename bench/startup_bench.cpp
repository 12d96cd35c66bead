// Start-up time of the editor: from starting the korvo process to the first paint of its main
// window. Each iteration runs the program with KORVO_STARTUP_BENCH set, which makes it print the
// moment of its first paint and quit; the time is taken here, outside the process, from the start
// call to that line. The platform is the benchmark's own (offscreen unless QT_QPA_PLATFORM says
// otherwise). Needs the korvo target built beside this benchmark (or KORVO_PROGRAM naming it).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString KorvoProgram() {
    const QByteArray named = qgetenv("KORVO_PROGRAM");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/korvo")
                           : QString::fromLocal8Bit(named);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    const QString korvo = KorvoProgram();
    if (!QFile::exists(korvo)) {
        state.SkipWithError("the korvo program is missing: build the korvo target or set KORVO_PROGRAM");
        return;
    }
    // A fresh home for settings and data, as on a first start.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVO_STARTUP_BENCH"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    const QRegularExpression reported(QStringLiteral("first paint: ([0-9.]+) ms after main\\(\\)"));
    double inProcessTotal = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(korvo, {});
        QByteArray output;
        while (!output.contains('\n') && process.waitForReadyRead(30000)) {
            output += process.readAllStandardOutput();
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        process.waitForFinished(30000);
        const QRegularExpressionMatch match = reported.match(QString::fromLocal8Bit(output));
        if (!match.hasMatch()) {
            state.SkipWithError("korvo did not report its first paint");
            return;
        }
        inProcessTotal += match.captured(1).toDouble();
        state.SetIterationTime(seconds);
    }
    state.counters["ms_in_process"] = inProcessTotal / double(state.iterations());
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
