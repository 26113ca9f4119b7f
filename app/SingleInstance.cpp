#include "app/SingleInstance.h"

#include "app/SiblingStarts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kNamePrefix[] = "quorvane-";
constexpr char kLockSuffix[] = ".lock";
constexpr int kConnectTimeoutMs = 1000;
// The running instance answers once its event loop runs: a start-up of
// its own may still be under way.
constexpr int kAnswerTimeoutMs = 20000;
constexpr int kSettleMs = 300;
// Starts within this of this program's own count as started together; their
// files are waited for this long at most.
constexpr int kSiblingWindowMs = 3000;
constexpr int kSiblingWaitMs = 10000;
constexpr qint64 kMaxMessage = 8192;
constexpr char kAccepted[] = "OK\n";

// An exclusive lock on a file beside the socket, held while this object
// lives; the file is removed when it is given back, and a lock on a file
// removed meanwhile is taken anew.
class CNameLock {
  public:
    explicit CNameLock(const QString& serverName)
        : m_path((QDir::tempPath() + "/" + serverName + kLockSuffix).toStdString()) {
        while (true) {
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0) {
                return;  // no lock to be had: go on unguarded
            }
            struct stat held {
            }, named{};
            if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &held) == 0 &&
                ::stat(m_path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev) {
                return;
            }
            ::close(m_fd);
        }
    }
    ~CNameLock() {
        if (m_fd >= 0) {
            ::unlink(m_path.c_str());
            ::close(m_fd);
        }
    }
    CNameLock(const CNameLock&) = delete;
    CNameLock& operator=(const CNameLock&) = delete;

  private:
    std::string m_path;
    int m_fd = -1;
};

// The socket this process owns, removed also when the process ends through
// exit() (the window system does so when the display goes away), which
// tears down no server object.
std::string& OwnedSocket() {
    static std::string path;
    return path;
}

void RemoveOwnedSocket() {
    if (!OwnedSocket().empty()) {
        ::unlink(OwnedSocket().c_str());
    }
}

void Own(const QString& fullName) {
    // The path first: it must outlive the handler, which runs at exit.
    OwnedSocket() = fullName.toStdString();
    static const bool registered = std::atexit(RemoveOwnedSocket) == 0;
    (void)registered;
}

bool Answers(const QString& serverName) {
    QLocalSocket probe;
    probe.connectToServer(serverName);
    return probe.waitForConnected(kConnectTimeoutMs);
}

// The process at the other end of a local socket; 0 when unknown.
long long PeerPid(const QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
}

}  // namespace

CSingleInstance::CSingleInstance(Siblings siblings, QObject* parent)
    : QObject(parent), m_siblings(std::move(siblings)), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CSingleInstance::Deliver);
}

CSingleInstance::~CSingleInstance() {
    if (IsOwner()) {
        OwnedSocket().clear();  // the server removes it as it closes
    }
}

std::vector<long long> CSingleInstance::StartedTogether() {
    return SiblingStarts(kSiblingWindowMs);
}

QString CSingleInstance::ServerName() {
    const QByteArray config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(config, QCryptographicHash::Sha1).toHex();
    return kNamePrefix + QString::number(::getuid()) + "-" + QString::fromLatin1(hash.left(12));
}

bool CSingleInstance::HandOver(const QString& serverName, const std::string& path) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(QByteArray::fromStdString(path) + "\n");
    socket.flush();
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
    }
    return socket.readLine() == kAccepted;
}

bool CSingleInstance::Claim(const QString& serverName) {
    const CNameLock lock(serverName);
    if (Answers(serverName)) {
        return false;
    }
    // Nobody answers: a socket file left by an instance that died.
    QLocalServer::removeServer(serverName);
    if (!m_server->listen(serverName)) {
        return false;
    }
    Own(m_server->fullServerName());
    return true;
}

bool CSingleInstance::IsOwner() const {
    return m_server->isListening();
}

void CSingleInstance::SetOpenFile(OpenFile open) {
    m_open = std::move(open);
    if (!m_requests.empty()) {
        RestartSettling();
    }
}

void CSingleInstance::Queue(long long pid, const std::string& path) {
    m_requests.push_back({pid, path});
    RestartSettling();
}

// The moment of quiet counts from when the event loop runs: while this
// program still starts up, the others have time to hand their files over.
void CSingleInstance::RestartSettling() {
    QMetaObject::invokeMethod(
        &m_settle, [this] { m_settle.start(); }, Qt::QueuedConnection);
}

// Files go out once every start begun at the same moment as this program
// has handed its file over or ended, or after a while in any case.
void CSingleInstance::Deliver() {
    if (!m_open) {
        return;
    }
    if (!m_waited.isValid()) {
        m_waited.start();
    }
    if (m_waited.elapsed() < kSiblingWaitMs && SiblingsOnTheWay()) {
        m_settle.start();
        return;
    }
    m_waited.invalidate();
    std::vector<Request> requests = std::move(m_requests);
    m_requests.clear();
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.pid < b.pid; });
    for (const Request& request : requests) {
        m_open(request.path);
    }
}

bool CSingleInstance::SiblingsOnTheWay() const {
    for (const long long pid : m_siblings ? m_siblings() : std::vector<long long>()) {
        const bool handed = std::any_of(m_requests.begin(), m_requests.end(),
                                        [pid](const Request& r) { return r.pid == pid; });
        if (!handed) {
            return true;
        }
    }
    return false;
}

void CSingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        if (socket->canReadLine()) {
            ReadRequest(socket);
        }
    }
}

void CSingleInstance::ReadRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage) {
            socket->abort();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxMessage);
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    const long long pid = PeerPid(socket);
    socket->write(kAccepted);
    socket->flush();
    socket->disconnectFromServer();
    if (!line.isEmpty()) {
        Queue(pid, line.toStdString());
    }
}
