#include "Probe.h"

#include "Probes.h"

#include <cstdio>
#include <sstream>

namespace bench {
namespace {

const struct {
    ProbeKind kind;
    const char* name;
} kProbeNames[] = {
    {ProbeKind::BrowserLoad, "browser-load"},     {ProbeKind::EngineLoad, "engine-load"},
    {ProbeKind::BrowserFrames, "browser-frames"}, {ProbeKind::EngineFrames, "engine-frames"},
    {ProbeKind::BrowserPing, "browser-ping"},
};

// Values stay on one line.
std::string oneLine(std::string value) {
    for (char& c : value) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return value;
}

}  // namespace

const char* probeName(ProbeKind kind) {
    for (const auto& p : kProbeNames) {
        if (p.kind == kind) {
            return p.name;
        }
    }
    return "";
}

std::optional<ProbeKind> probeFromName(const std::string& name) {
    for (const auto& p : kProbeNames) {
        if (name == p.name) {
            return p.kind;
        }
    }
    return std::nullopt;
}

bool probeNeedsWindow(ProbeKind kind) {
    return kind == ProbeKind::BrowserFrames || kind == ProbeKind::EngineFrames ||
           kind == ProbeKind::BrowserPing;
}

void answer(const std::string& key, const std::string& value) {
    std::printf("%s=%s\n", key.c_str(), oneLine(value).c_str());
    std::fflush(stdout);
}

void answer(const std::string& key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    answer(key, std::string(text));
}

ProbeAnswer parseAnswer(const std::string& output) {
    ProbeAnswer out;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && eq > 0) {
            out[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return out;
}

int runProbe(const ProbeRequest& request) {
    switch (request.kind) {
        case ProbeKind::BrowserLoad:
            return browserLoadProbe(request);
        case ProbeKind::EngineLoad:
            return engineLoadProbe(request);
        case ProbeKind::BrowserFrames:
            return browserFramesProbe(request);
        case ProbeKind::EngineFrames:
            return engineFramesProbe(request);
        case ProbeKind::BrowserPing:
            return browserPingProbe(request);
    }
    return kProbeFailed;
}

}  // namespace bench
