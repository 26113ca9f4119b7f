// quorvane-worlds: serves a folder of worlds and the world search.
#include <sys/resource.h>
#include <QCoreApplication>
#include <QSettings>

#include <csignal>
#include <iostream>

#include "server/CommandLine.h"
#include "server/DefaultRoot.h"
#include "server/WorldServer.h"

namespace {

constexpr const char* kOrganisation = "Vexora";
constexpr const char* kApplication = "Quorvane";
constexpr const char* kRootKey = "server/root";
constexpr const char* kAddressKey = "server/address";
constexpr const char* kPortKey = "server/port";
constexpr const char* kServing = "Serving ";
constexpr const char* kServingAt = " at http://";
constexpr const char* kVersion = "quorvane-worlds ";

// Settings first, then the command line over them. The settings file is
// the browser's: opened the same way, an INI file in the user's
// configuration folder.
worlds::WorldServer::Options optionsFrom(const worlds::CommandLine& cl) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    worlds::WorldServer::Options o;
    o.root = settings
                 .value(kRootKey, QString::fromStdString(
                                      worlds::defaultWorldsRoot(worlds::programFolder()).string()))
                 .toString()
                 .toStdString();
    o.address = settings.value(kAddressKey, worlds::kDefaultAddress).toString().toStdString();
    o.port = settings.value(kPortKey, worlds::kDefaultPort).toInt();
    o.root = cl.root.value_or(o.root);
    o.address = cl.address.value_or(o.address);
    o.port = cl.port.value_or(o.port);
    return o;
}

// Blocks the stop signals in every thread so that main can wait for them.
sigset_t blockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

// Each connection takes a file descriptor; the usual soft limit of 1024
// would turn clients away long before the server is busy.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const worlds::CommandLine cl = worlds::parseCommandLine({argv + 1, argv + argc});
    if (cl.version) {
        std::cout << kVersion << QV_VERSION << "\n";
        return 0;
    }
    if (cl.help || !cl.error.empty()) {
        if (!cl.error.empty()) {
            std::cerr << argv[0] << ": " << cl.error << "\n";
        }
        (cl.help ? std::cout : std::cerr) << worlds::usageText(argv[0]);
        return cl.help ? 0 : 2;
    }
    QCoreApplication app(argc, argv);
    const sigset_t stopSignals = blockStopSignals();
    raiseOpenFileLimit();
    const worlds::WorldServer::Options options = optionsFrom(cl);
    worlds::WorldServer server;
    std::string error;
    if (!server.start(options, &error)) {
        std::cerr << argv[0] << ": " << error << "\n";
        return 1;
    }
    std::cerr << kServing << options.root << kServingAt << options.address << ":" << server.port()
              << "/\n";
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
