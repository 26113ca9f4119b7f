#pragma once
// One running instance per user and settings folder: a second start with a
// file hands the file to the running one through a local socket.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
  public:
    using OpenFile = std::function<void(const std::string& path)>;

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    // The socket name of this user and settings folder.
    static QString ServerName();
    // True when a running instance took path (an absolute path).
    static bool HandOver(const QString& serverName, const std::string& path);
    // Accepts files handed over by later starts; false when the name is taken.
    bool Listen(const QString& serverName, OpenFile open);

  private:
    void OnConnection();
    void ReadRequest(QLocalSocket* socket);

    QLocalServer* m_server;
    OpenFile m_open;
};
