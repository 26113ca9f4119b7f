#pragma once
// Runs work with files limited to a few kilobytes, so that writing a
// larger file fails after the file was created.
#include <sys/resource.h>

#include <csignal>

namespace scenetest {

template <class F>
void WithSmallFiles(F&& work) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    work();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace scenetest
