#include "Report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "FrameDriver.h"

namespace bench {
namespace {

constexpr const char* kTitle = "Quorvane browser benchmark: the browser next to the bare engine";
constexpr const char* kMet = "yes";
constexpr const char* kMissed = "NO";
constexpr const char* kNotMeasured = "n/a";
constexpr const char* kNoFigure = "-";

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string printed(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string figure(const std::optional<double>& value, const std::string& unit) {
    return value ? printed("%.3f %s", *value, unit.c_str()) : std::string(kNoFigure);
}

std::string verdict(const Comparison& c) {
    if (!c.measured()) {
        return kNotMeasured;
    }
    return c.met() ? kMet : kMissed;
}

std::string row(const std::string& world, const Comparison& c) {
    const std::string ratio = c.measured() && !c.limit ? printed("%.3fx", c.ratio()) : kNoFigure;
    const std::string goal =
        c.limit ? printed("<= %.0f %s", *c.limit, c.unit.c_str()) : printed("<= %.2fx", c.goal);
    return printed("%-10s %-20s %13s %13s %8s %9s  %s", world.c_str(), c.measure.c_str(),
                   figure(c.browser, c.unit).c_str(), figure(c.engine, c.unit).c_str(),
                   ratio.c_str(), goal.c_str(), verdict(c).c_str());
}

void printWorlds(std::ostream& out, const std::vector<WorldResult>& results) {
    for (const WorldResult& r : results) {
        out << printed("  %-10s %.1f MB, %s\n             %s\n", r.world.name.c_str(),
                       static_cast<double>(r.world.bytes) / 1e6, r.world.description.c_str(),
                       r.world.path.c_str());
    }
}

void printTable(std::ostream& out, const std::vector<WorldResult>& results) {
    out << printed("%-10s %-20s %13s %13s %8s %9s  %s\n", "world", "measure", "browser", "engine",
                   "ratio", "goal", "met");
    for (const WorldResult& r : results) {
        for (const Comparison& c : r.rows) {
            out << row(r.world.name, c) << "\n";
        }
    }
}

void printNotes(std::ostream& out, const std::vector<WorldResult>& results) {
    for (const WorldResult& r : results) {
        for (const Comparison& c : r.rows) {
            if (!c.missing.empty()) {
                out << "  " << r.world.name << ", " << c.measure << ": " << c.missing << "\n";
            }
        }
        for (const std::string& note : r.notes) {
            out << "  " << r.world.name << ": " << note << "\n";
        }
    }
}

}  // namespace

void printReport(std::ostream& out, const ReportHeader& header,
                 const std::vector<WorldResult>& results) {
    out << "\n" << kTitle << "\n";
    out << "  renderer   " << header.renderer << "\n";
    out << printed(
        "  method     every figure the median of %d runs, each in a fresh process; frames at\n"
        "             %dx%d, median of %d after %d warm-up, paintGL timed with glFinish\n",
        header.repeat, kFrameWidth, kFrameHeight, header.frames, header.warmupFrames);
    out << "  worlds in  " << header.folder << "\n";
    printWorlds(out, results);
    out << "\n";
    printTable(out, results);
    out << "\nNotes\n";
    printNotes(out, results);
    out.flush();
}

int reportStatus(const std::vector<WorldResult>& results) {
    int status = 0;
    for (const WorldResult& r : results) {
        for (const Comparison& c : r.rows) {
            if (c.measured() && !c.met()) {
                status = std::max(status, 1);
            }
        }
    }
    for (const WorldResult& r : results) {
        for (const Comparison& c : r.rows) {
            if (!c.measured() && !c.skipped) {
                status = 2;
            }
        }
    }
    return status;
}

}  // namespace bench
