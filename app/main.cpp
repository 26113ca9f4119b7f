// The quorvane program.
#include <QApplication>
#include <csignal>

#include "app/QuorvaneApp.h"

int main(int argc, char** argv) {
    // A peer that hangs up (a web server, the bundled world server's client)
    // must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    // Not a static object: when the display goes away, the window system
    // ends the process with exit(), which runs static destructors, and
    // windows torn down without their display crash.
    CQuorvaneApp app;
    return app.Run(QApplication::arguments());
}
