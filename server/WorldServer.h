#pragma once
// The world server: serves a folder of worlds and the world search over
// HTTP/1.1 (GET and HEAD) on threads of its own.
#include <chrono>
#include <memory>
#include <string>

#include "server/AccessLog.h"

namespace worlds {

inline constexpr const char* kDefaultAddress = "127.0.0.1";
inline constexpr int kDefaultPort = 17480;

class WorldServer {
  public:
    struct Options {
        std::string root;  // the folder served
        std::string address = kDefaultAddress;
        int port = kDefaultPort;        // 0 takes any free port
        size_t threads = 0;             // event loops serving the connections; 0: one a core
        size_t maxConnections = 10000;  // open at once; beyond them a client is answered 503
        std::chrono::milliseconds readTimeout{5000};
        std::chrono::milliseconds writeTimeout{5000};
        std::chrono::milliseconds requestTimeout{10000};  // whole request head
        std::chrono::milliseconds keepAliveTimeout{5000};
        size_t maxRequestLine = 4096;
        size_t maxHeadBytes = 16384;
        size_t maxRequestsPerConnection = 1000;
        size_t maxWorlds = 10000;  // worlds the search looks at
        std::chrono::milliseconds indexTimeToLive{10000};
        LogSink log;  // access log; standard error when empty
    };

    WorldServer();
    ~WorldServer();
    WorldServer(const WorldServer&) = delete;
    WorldServer& operator=(const WorldServer&) = delete;

    // Binds and starts serving in the background; false with a reason when
    // the root is no folder or the address cannot be bound.
    bool start(const Options& options, std::string* error);
    // Stops serving and waits for the serving threads. Safe to call twice.
    void stop();
    bool running() const;
    int port() const { return port_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace worlds
