#pragma once
// Runs a pass whenever the event loop has emptied its queue and is about
// to wait; a pass never runs inside itself.
#include <QObject>
#include <functional>

class CIdleUpdater : public QObject {
    Q_OBJECT
  public:
    explicit CIdleUpdater(std::function<void()> pass, QObject* parent = nullptr);

    long long PassCount() const { return m_passes; }

  private:
    void Run();

    std::function<void()> m_pass;
    bool m_bRunning = false;
    long long m_passes = 0;
};
