// The quorvane program.
#include <QApplication>
#include <csignal>
#include <optional>

#include "app/BatchCapture.h"
#include "app/CommandLine.h"
#include "app/QuorvaneApp.h"

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // A peer that hangs up (a web server, the bundled world server's client)
    // must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // --help, --version and --register-desktop need no display.
    if (const std::optional<int> status =
            RunWithoutDisplay(ParseCommandLine(ArgumentsOf(argc, argv)))) {
        return *status;
    }
    if (IsBatchCapture(argc, argv)) {
        PrepareBatchCapture();
    }
    QApplication application(argc, argv);
    // Not a static object: when the display goes away, the window system
    // ends the process with exit(), which runs static destructors, and
    // windows torn down without their display crash.
    CQuorvaneApp app;
    return app.Run(QApplication::arguments());
}
