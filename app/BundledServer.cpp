#include "app/BundledServer.h"

#include <QSettings>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <iostream>

#include "server/DefaultRoot.h"
#include "server/WorldServer.h"
#include "view/AppSettings.h"

namespace {

constexpr int kProbeTimeoutMs = 300;
constexpr int kServerThreads = 16;
constexpr char kCannotStart[] = "quorvane: the bundled world server did not start: ";

struct HostPort {
    std::string host;
    int port = 0;
};

HostPort HostPortOf(const std::string& base) {
    const QUrl url(QString::fromStdString(base));
    return {url.host().toStdString(), url.port(url.scheme() == "https" ? 443 : 80)};
}

}  // namespace

bool WantsBundledServer(const std::vector<std::string>& bases, const std::string& defaultBase,
                        bool autoStart) {
    return autoStart && std::find(bases.begin(), bases.end(), defaultBase) != bases.end();
}

bool SomethingAnswersAt(const std::string& base) {
    const HostPort where = HostPortOf(base);
    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(where.host), static_cast<quint16>(where.port));
    return socket.waitForConnected(kProbeTimeoutMs);
}

CBundledServer::CBundledServer() = default;

CBundledServer::~CBundledServer() {
    Stop();
}

bool CBundledServer::StartUnlessAnswered(const std::string& base) {
    if (SomethingAnswersAt(base)) {
        return false;
    }
    const HostPort where = HostPortOf(base);
    worlds::WorldServer::Options options;
    options.root = worlds::defaultWorldsRoot(worlds::programFolder()).string();
    options.address = where.host;
    options.port = where.port;
    options.threads = kServerThreads;
    options.log = [](const std::string&) {};  // the program keeps no log
    auto server = std::make_unique<worlds::WorldServer>();
    std::string error;
    if (!server->start(options, &error)) {
        std::cerr << kCannotStart << error << "\n";
        return false;
    }
    m_pServer = std::move(server);
    return true;
}

bool CBundledServer::StartIfNeeded() {
    const bool autoStart = OpenAppSettings()->value(kSettingServerAutoStart, true).toBool();
    const std::vector<std::string> bases = {LocalServerUrl(), HomeSiteUrl(), SearchServiceUrl()};
    return WantsBundledServer(bases, kDefaultWebBase, autoStart) &&
           StartUnlessAnswered(kDefaultWebBase);
}

void CBundledServer::Stop() {
    if (m_pServer) {
        m_pServer->stop();
        m_pServer.reset();
    }
}

bool CBundledServer::IsRunning() const {
    return m_pServer && m_pServer->running();
}
