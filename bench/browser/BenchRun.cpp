#include "BenchRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FrameTimer.h"
#include "ProbeRunner.h"

namespace bench {
namespace {

constexpr const char* kLoadTime = "load time";
constexpr const char* kPeakMemory = "peak memory";
constexpr const char* kFrameTime = "frame time (median)";
constexpr double kLoadGoal = 1.2;
constexpr double kMemoryGoal = 1.5;
constexpr double kFrameGoal = 1.1;
constexpr const char* kNoDisplay =
    "no display to draw on (set DISPLAY, or run under tools/with-display.sh)";
constexpr const char* kNotAsked = "not measured (--no-frames)";
constexpr const char* kLongestWait = "window wait (worst)";
constexpr double kWaitLimitMs = 100.0;

// The figures of the load runs of one kind.
struct LoadRuns {
    std::vector<double> seconds;
    std::vector<double> peakMb;
    std::vector<double> startMb;
    std::string summary;
    std::string error;
};

double number(const ProbeAnswer& a, const char* key) {
    const auto it = a.find(key);
    return it == a.end() ? 0.0 : std::atof(it->second.c_str());
}

std::string text(const ProbeAnswer& a, const char* key) {
    const auto it = a.find(key);
    return it == a.end() ? std::string() : it->second;
}

void progress(const BenchWorld& world, const char* what, int run, int runs) {
    std::fprintf(stderr, "  %s: %s %d/%d\n", world.name.c_str(), what, run, runs);
}

ProbeRequest requestFor(ProbeKind kind, const BenchWorld& world, const BenchOptions& options) {
    ProbeRequest r = options.defaults;
    r.kind = kind;
    r.world = world.path;
    return r;
}

void addLoadRun(LoadRuns& runs, const ProbeRun& run) {
    if (!run.ok) {
        runs.error = run.error;
        return;
    }
    runs.seconds.push_back(number(run.answer, kKeySeconds));
    runs.peakMb.push_back(number(run.answer, kKeyPeakKb) / 1024.0);
    runs.startMb.push_back(number(run.answer, kKeyStartKb) / 1024.0);
    runs.summary = text(run.answer, kKeySummary);
}

std::optional<double> medianOf(const std::vector<double>& values) {
    return values.empty() ? std::nullopt : std::optional<double>(median(values));
}

std::string listed(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
        char t[32];
        std::snprintf(t, sizeof t, "%s%.3f", out.empty() ? "" : " ", v);
        out += t;
    }
    return out;
}

std::string whyMissing(const LoadRuns& browser, const LoadRuns& engine) {
    std::string why;
    if (!browser.error.empty()) {
        why = "browser: " + browser.error;
    }
    if (!engine.error.empty()) {
        why += (why.empty() ? "" : "; ") + std::string("engine: ") + engine.error;
    }
    return why;
}

Comparison compare(const char* measure, const char* unit, double goal, const LoadRuns& browser,
                   const LoadRuns& engine, std::vector<double> LoadRuns::*figures) {
    Comparison c;
    c.measure = measure;
    c.unit = unit;
    c.goal = goal;
    if (browser.error.empty() && engine.error.empty()) {
        c.browser = medianOf(browser.*figures);
        c.engine = medianOf(engine.*figures);
    } else {
        c.missing = whyMissing(browser, engine);
    }
    return c;
}

std::string growthNote(const LoadRuns& browser, const LoadRuns& engine) {
    const auto b = medianOf(browser.peakMb), bs = medianOf(browser.startMb);
    const auto e = medianOf(engine.peakMb), es = medianOf(engine.startMb);
    if (!b || !e) {
        return {};
    }
    const double bg = *b - *bs, eg = *e - *es;
    char t[256];
    std::snprintf(t, sizeof t,
                  "memory before the load: browser %.1f MiB, engine %.1f MiB; growth during it: "
                  "browser %.1f MiB, engine %.1f MiB (%.2fx)",
                  *bs, *es, bg, eg, eg > 0 ? bg / eg : 0.0);
    return t;
}

void measureLoads(const BenchWorld& world, const BenchOptions& options, WorldResult& result) {
    LoadRuns browser, engine;
    for (int i = 1; i <= options.repeat; ++i) {
        progress(world, "browser load", i, options.repeat);
        addLoadRun(browser, runInChild(requestFor(ProbeKind::BrowserLoad, world, options)));
        progress(world, "engine parse", i, options.repeat);
        addLoadRun(engine, runInChild(requestFor(ProbeKind::EngineLoad, world, options)));
    }
    result.rows.push_back(compare(kLoadTime, "s", kLoadGoal, browser, engine, &LoadRuns::seconds));
    result.rows.push_back(
        compare(kPeakMemory, "MiB", kMemoryGoal, browser, engine, &LoadRuns::peakMb));
    if (!browser.summary.empty()) {
        result.notes.push_back("browser says: " + browser.summary);
    }
    if (!browser.seconds.empty() || !engine.seconds.empty()) {
        result.notes.push_back("load runs (s): browser " + listed(browser.seconds) + "; engine " +
                               listed(engine.seconds));
    }
    if (const std::string g = growthNote(browser, engine); !g.empty()) {
        result.notes.push_back(g);
    }
}

// The figures of the frame runs of one kind.
struct FrameRuns {
    std::vector<double> medians;
    double fastest = 0;
    double slowest = 0;
    double first = 0;  // the first frame of the first run: caches are built there
    double coverage = 0;
    std::string renderer;
    std::string error;
    bool noOpenGL = false;
};

void addFrameRun(FrameRuns& runs, const ProbeRun& run) {
    if (!run.ok) {
        runs.error = run.error;
        runs.noOpenGL = run.noOpenGL;
        return;
    }
    const double fastest = number(run.answer, kKeyMinMs);
    const double slowest = number(run.answer, kKeyMaxMs);
    if (runs.medians.empty()) {
        runs.fastest = fastest;
        runs.first = number(run.answer, kKeyFirstMs);
        runs.coverage = number(run.answer, kKeyCoverage);
        runs.renderer = text(run.answer, kKeyRenderer);
    }
    runs.fastest = std::min(runs.fastest, fastest);
    runs.slowest = std::max(runs.slowest, slowest);
    runs.medians.push_back(number(run.answer, kKeyMedianMs));
}

std::string frameNote(const FrameRuns& browser, const FrameRuns& engine) {
    char t[320];
    std::snprintf(t, sizeof t,
                  "frames (ms): browser %.1f..%.1f, engine %.1f..%.1f; first frame: browser "
                  "%.1f, engine %.1f; picture covered: browser %.0f %%, engine %.0f %%",
                  browser.fastest, browser.slowest, engine.fastest, engine.slowest, browser.first,
                  engine.first, browser.coverage, engine.coverage);
    return t;
}

// Browser and engine take turns, so that a busy moment of the machine
// falls on both.
void runFrames(const BenchWorld& world, const BenchOptions& options, FrameRuns& browser,
               FrameRuns& engine) {
    for (int i = 1; i <= options.repeat; ++i) {
        progress(world, "browser frames", i, options.repeat);
        addFrameRun(browser, runInChild(requestFor(ProbeKind::BrowserFrames, world, options)));
        if (!browser.error.empty()) {
            return;
        }
        progress(world, "engine frames", i, options.repeat);
        addFrameRun(engine, runInChild(requestFor(ProbeKind::EngineFrames, world, options)));
        if (!engine.error.empty()) {
            return;
        }
    }
}

void measureFrames(const BenchWorld& world, const BenchOptions& options, FrameSetting& frames,
                   std::string& renderer, WorldResult& result) {
    Comparison c;
    c.measure = kFrameTime;
    c.unit = "ms";
    c.goal = kFrameGoal;
    FrameRuns browser, engine;
    if (frames.wanted && frames.unavailable.empty()) {
        runFrames(world, options, browser, engine);
    }
    if (browser.noOpenGL || engine.noOpenGL) {
        frames.unavailable = "OpenGL missing: " + (browser.noOpenGL ? browser : engine).error +
                             "; frames were not drawn";
    }
    if (!frames.wanted || !frames.unavailable.empty()) {
        c.skipped = true;
        c.missing = frames.wanted ? frames.unavailable : kNotAsked;
    } else if (!browser.error.empty() || !engine.error.empty()) {
        c.missing = browser.error.empty() ? "engine: " + engine.error : "browser: " + browser.error;
    } else {
        c.browser = median(browser.medians);
        c.engine = median(engine.medians);
        renderer = browser.renderer;
        result.notes.push_back("frame medians (ms): browser " + listed(browser.medians) +
                               "; engine " + listed(engine.medians));
        result.notes.push_back(frameNote(browser, engine));
    }
    result.rows.push_back(c);
}

// The window's answers while the world loads: in a fresh process each time,
// the worst of the runs.
void measurePing(const BenchWorld& world, const BenchOptions& options, const FrameSetting& frames,
                 WorldResult& result) {
    Comparison c;
    c.measure = kLongestWait;
    c.unit = "ms";
    c.limit = kWaitLimitMs;
    if (!frames.wanted || !frames.unavailable.empty()) {
        c.skipped = true;
        c.missing = frames.wanted ? frames.unavailable : kNotAsked;
        result.rows.push_back(c);
        return;
    }
    std::vector<double> waits, firstFrames, still, reports;
    for (int i = 1; i <= options.repeat; ++i) {
        progress(world, "window answers while loading", i, options.repeat);
        const ProbeRun run = runInChild(requestFor(ProbeKind::BrowserPing, world, options));
        if (!run.ok) {
            c.missing = run.error;
            break;
        }
        waits.push_back(number(run.answer, kKeyLongestWaitMs));
        firstFrames.push_back(number(run.answer, kKeyFirstFrameMs));
        still.push_back(number(run.answer, kKeyLongestStillMs));
        reports.push_back(number(run.answer, kKeyProgressReports));
    }
    if (c.missing.empty() && !waits.empty()) {
        c.browser = *std::max_element(waits.begin(), waits.end());
        result.notes.push_back("longest wait for the window while loading (ms): " + listed(waits) +
                               "; progress reports " + listed(reports) +
                               "; longest time the progress stood still (ms) " + listed(still) +
                               "; the first frame after the load (ms) " + listed(firstFrames));
    }
    result.rows.push_back(c);
}

}  // namespace

std::string displayMissing() {
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            return {};
        }
    }
    return kNoDisplay;
}

WorldResult measureWorld(const BenchWorld& world, const BenchOptions& options, FrameSetting& frames,
                         std::string& renderer) {
    WorldResult result;
    result.world = world;
    if (!options.waitOnly) {
        measureLoads(world, options, result);
        measureFrames(world, options, frames, renderer, result);
    }
    measurePing(world, options, frames, result);
    return result;
}

}  // namespace bench
