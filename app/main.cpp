// The quorvane program.
#include <QApplication>
#include <csignal>

#include "app/QuorvaneApp.h"

CQuorvaneApp theApp;

int main(int argc, char** argv) {
    // A peer that hangs up (a web server, the bundled world server's client)
    // must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    return theApp.Run(QApplication::arguments());
}
