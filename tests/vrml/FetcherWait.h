#pragma once
// Runs fetches to their end from a test, the event loop turning meanwhile.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vrml/fetch/Fetcher.h"

namespace qvtest {

using ProgressLog = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Limits small enough that time-outs and size refusals happen within a second.
inline vrml::FetchLimits quickLimits() {
    vrml::FetchLimits limits;
    limits.maxBytes = 1024 * 1024;
    limits.connectTimeoutMs = 300;
    limits.stallTimeoutMs = 300;
    limits.totalTimeoutMs = 5000;
    limits.maxRedirects = 3;
    return limits;
}

// Several fetches at once; results in the order of the addresses.
inline std::vector<vrml::FetchResult> fetchAll(vrml::Fetcher& fetcher,
                                               const std::vector<std::string>& addresses) {
    std::vector<std::optional<vrml::FetchResult>> got(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        fetcher.fetch(addresses[i], [&got, i](const vrml::FetchResult& r) { got[i] = r; });
    }
    const bool all = QTest::qWaitFor(
        [&] {
            for (const auto& g : got) {
                if (!g) {
                    return false;
                }
            }
            return true;
        },
        20000);
    EXPECT_TRUE(all) << "fetches did not end";
    if (!all) {
        fetcher.cancelAll();  // their callbacks point into this frame
    }
    std::vector<vrml::FetchResult> results;
    for (auto& g : got) {
        results.push_back(g.value_or(vrml::FetchResult{}));
    }
    return results;
}

inline vrml::FetchResult fetchOne(vrml::Fetcher& fetcher, const std::string& address,
                                  ProgressLog* progress = nullptr) {
    std::optional<vrml::FetchResult> got;
    vrml::Fetcher::Progress onProgress;
    if (progress) {
        onProgress = [progress](std::int64_t r, std::int64_t t) { progress->emplace_back(r, t); };
    }
    fetcher.fetch(
        address, [&got](const vrml::FetchResult& r) { got = r; }, onProgress);
    const bool ended = QTest::qWaitFor([&] { return got.has_value(); }, 20000);
    EXPECT_TRUE(ended) << address;
    if (!ended) {
        fetcher.cancelAll();
    }
    return got.value_or(vrml::FetchResult{});
}

}  // namespace qvtest
