#pragma once
// A probe is this program started again in a child process to make one
// measurement in a fresh process. It answers with "key=value" lines on its
// standard output; the exit code says how it went.
#include <map>
#include <optional>
#include <string>

namespace bench {

enum class ProbeKind { BrowserLoad, EngineLoad, BrowserFrames, EngineFrames, BrowserPing };

struct ProbeRequest {
    ProbeKind kind = ProbeKind::BrowserLoad;
    std::string world;
    int warmupFrames = 3;
    int frames = 30;
    int timeLimitSec = 180;
};

constexpr int kProbeOk = 0;
constexpr int kProbeFailed = 2;
constexpr int kProbeNoOpenGL = 3;

// Keys of the answer.
constexpr const char* kKeySeconds = "seconds";
constexpr const char* kKeyStartKb = "start_kb";
constexpr const char* kKeyPeakKb = "peak_kb";
constexpr const char* kKeySummary = "summary";
constexpr const char* kKeyMedianMs = "median_ms";
constexpr const char* kKeyMinMs = "min_ms";
constexpr const char* kKeyMaxMs = "max_ms";
constexpr const char* kKeyFirstMs = "first_ms";
constexpr const char* kKeyFrames = "frames";
constexpr const char* kKeyCoverage = "coverage_percent";
constexpr const char* kKeyRenderer = "renderer";
constexpr const char* kKeyError = "error";
constexpr const char* kKeyLongestWaitMs = "longest_wait_ms";
constexpr const char* kKeyPings = "pings";
constexpr const char* kKeyProgressReports = "progress_reports";
constexpr const char* kKeyLongestStillMs = "longest_still_ms";
constexpr const char* kKeyFirstFrameMs = "first_frame_ms";

const char* probeName(ProbeKind kind);
std::optional<ProbeKind> probeFromName(const std::string& name);
bool probeNeedsWindow(ProbeKind kind);

using ProbeAnswer = std::map<std::string, std::string>;

// Child side: one line of the answer, flushed at once.
void answer(const std::string& key, const std::string& value);
void answer(const std::string& key, double value);
// Parent side.
ProbeAnswer parseAnswer(const std::string& output);

// Runs the probe in this process; returns the exit code.
int runProbe(const ProbeRequest& request);

}  // namespace bench
