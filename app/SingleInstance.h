#pragma once
// One running instance per user and settings folder: a later start with a
// file hands the file to the running one through a local socket. Only the
// process that owns the socket listens on it or removes it; a lock around
// the check and the listen makes starts at the same moment agree on one
// owner. Files that arrive together (a file manager opening three selected
// files starts three programs) are opened in the order the programs were
// started.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
  public:
    using OpenFile = std::function<void(const std::string& path)>;
    // The processes started together with this one that are still running.
    using Siblings = std::function<std::vector<long long>()>;

    explicit CSingleInstance(Siblings siblings = StartedTogether, QObject* parent = nullptr);
    static std::vector<long long> StartedTogether();
    ~CSingleInstance() override;

    // The socket name of this user and settings folder.
    static QString ServerName();
    // True when a running instance took path (an absolute path).
    static bool HandOver(const QString& serverName, const std::string& path);
    // Becomes the owner of the name and listens, unless a live instance
    // owns it: then false, and this process never listens or removes it.
    bool Claim(const QString& serverName);
    bool IsOwner() const;

    // Where files go; those that came before wait for it.
    void SetOpenFile(OpenFile open);
    // A file to open for the process pid (this one's own file too): files
    // are opened once none has come for a moment and every program started
    // together with this one has handed its file over or ended, lowest pid
    // (the program started first) first.
    void Queue(long long pid, const std::string& path);

  private:
    void OnConnection();
    void ReadRequest(QLocalSocket* socket);
    void RestartSettling();
    void Deliver();
    bool SiblingsOnTheWay() const;

    struct Request {
        long long pid;
        std::string path;
    };

    Siblings m_siblings;
    QLocalServer* m_server;
    OpenFile m_open;
    std::vector<Request> m_requests;
    QTimer m_settle;
    QElapsedTimer m_waited;  // since the files ready were first held back
};
