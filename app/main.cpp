// The quorvane program.
#include <QApplication>
#include <csignal>

#include "app/BatchCapture.h"
#include "app/QuorvaneApp.h"

CQuorvaneApp theApp;

int main(int argc, char** argv) {
    // A peer that hangs up (a web server, the bundled world server's client)
    // must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (IsBatchCapture(argc, argv)) {
        PrepareBatchCapture();
    }
    QApplication application(argc, argv);
    return theApp.Run(QApplication::arguments());
}
