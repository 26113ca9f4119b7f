#include "app/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr char kNamePrefix[] = "quorvane-";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 3000;
constexpr qint64 kMaxMessage = 8192;
constexpr char kAccepted[] = "OK\n";

}  // namespace

CSingleInstance::CSingleInstance(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnConnection);
}

CSingleInstance::~CSingleInstance() = default;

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

bool CSingleInstance::Listen(const QString& serverName, OpenFile open) {
    m_open = std::move(open);
    if (m_server->listen(serverName)) {
        return true;
    }
    // A socket file left by an instance that died: nobody answers on it.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    QLocalServer::removeServer(serverName);
    return m_server->listen(serverName);
}

void CSingleInstance::OnConnection() {
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (socket == nullptr) {
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    if (socket->canReadLine()) {
        ReadRequest(socket);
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
    socket->write(kAccepted);
    socket->flush();
    socket->disconnectFromServer();
    if (!line.isEmpty() && m_open) {
        m_open(line.toStdString());
    }
}
