#pragma once
// The bundled world server inside the program: started on the default web
// base when a web setting names that base and nothing answers there.
#include <memory>
#include <string>
#include <vector>

namespace worlds {
class WorldServer;
}

// True when one of bases is defaultBase and the auto-start setting is on.
bool WantsBundledServer(const std::vector<std::string>& bases, const std::string& defaultBase,
                        bool autoStart);
// True when something accepts a TCP connection at base's host and port
// within a short time.
bool SomethingAnswersAt(const std::string& base);

class CBundledServer {
  public:
    CBundledServer();
    ~CBundledServer();
    CBundledServer(const CBundledServer&) = delete;
    CBundledServer& operator=(const CBundledServer&) = delete;

    // Starts the server on base's host and port, serving the bundled worlds,
    // unless something answers there already. True when it started.
    bool StartUnlessAnswered(const std::string& base);
    // The settings' decision, then StartUnlessAnswered(the default base).
    bool StartIfNeeded();
    void Stop();
    bool IsRunning() const;

  private:
    std::unique_ptr<worlds::WorldServer> m_pServer;
};
