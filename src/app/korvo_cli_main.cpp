// korvo-cli: Korvo's documents from the command line, without a display.
// Exit codes: 0 success, 1 a file that cannot be read or written, 2 a usage error.
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* to) {
    std::fputs("usage: korvo-cli COMMAND [ARGS]\n"
               "\n"
               "commands:\n"
               "  help    show this text\n",
               to);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.isEmpty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    if (args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")) {
        PrintUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "korvo-cli: unknown command '%s'\n", qPrintable(args.first()));
    PrintUsage(stderr);
    return kExitUsage;
}
