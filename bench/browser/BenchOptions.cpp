#include "BenchOptions.h"

#include <charconv>
#include <cstring>

namespace bench {

const char* const kUsage =
    "usage: quorvane-bench-browser [options] [world.wrl ...]\n"
    "Measures load time, peak memory and frame time of the browser next to the\n"
    "bare scene engine. Without world files, two large worlds are generated.\n"
    "  --repeat N       load measurements per world and kind (default 3)\n"
    "  --frames N       timed frames (default 30)\n"
    "  --warmup N       frames drawn before timing (default 3)\n"
    "  --time-limit S   seconds allowed for one measurement (default 180)\n"
    "  --scale F        size of the generated worlds, 1 = full size (default 1)\n"
    "  --folder DIR     write the generated worlds here and keep them\n"
    "  --keep           keep the generated worlds in their temporary folder\n"
    "  --no-frames      measure loading only\n"
    "  --wait-only      measure only how long the window waits while each world loads\n";

namespace {

template <typename T>
bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, out);
    return r.ec == std::errc() && r.ptr == end;
}

struct Parser {
    int argc;
    char** argv;
    int i = 1;
    std::string* error;

    const char* value(const std::string& flag) {
        if (i + 1 >= argc) {
            *error = flag + " needs a value";
            return nullptr;
        }
        return argv[++i];
    }

    template <typename T>
    bool number(const std::string& flag, T& out, T least) {
        const char* v = value(flag);
        if (v == nullptr) {
            return false;
        }
        if (!parseNumber(v, out) || out < least) {
            *error = flag + ": not a valid number: " + v;
            return false;
        }
        return true;
    }
};

bool parseProbe(Parser& p, BenchOptions& o) {
    const char* name = p.value("--probe");
    if (name == nullptr) {
        return false;
    }
    const auto kind = probeFromName(name);
    if (!kind) {
        *p.error = std::string("unknown probe: ") + name;
        return false;
    }
    o.probe = ProbeRequest{};
    o.probe->kind = *kind;
    return true;
}

bool parseOne(Parser& p, BenchOptions& o) {
    const std::string arg = p.argv[p.i];
    if (arg == "--help" || arg == "-h") {
        o.help = true;
        return true;
    }
    if (arg == "--keep") {
        o.keep = true;
        return true;
    }
    if (arg == "--no-frames") {
        o.frames = false;
        return true;
    }
    if (arg == "--wait-only") {
        o.waitOnly = true;
        return true;
    }
    if (arg == "--probe") {
        return parseProbe(p, o);
    }
    if (arg == "--folder") {
        const char* v = p.value(arg);
        o.folder = v ? v : "";
        return v != nullptr;
    }
    if (arg == "--repeat") {
        return p.number(arg, o.repeat, 1);
    }
    if (arg == "--frames") {
        return p.number(arg, o.defaults.frames, 1);
    }
    if (arg == "--warmup") {
        return p.number(arg, o.defaults.warmupFrames, 0);
    }
    if (arg == "--time-limit") {
        return p.number(arg, o.defaults.timeLimitSec, 1);
    }
    if (arg == "--scale") {
        return p.number(arg, o.scale, 1e-6);
    }
    if (arg.rfind("--", 0) == 0) {
        *p.error = "unknown option: " + arg;
        return false;
    }
    o.worlds.push_back(arg);
    return true;
}

}  // namespace

std::optional<BenchOptions> parseOptions(int argc, char** argv, std::string* error) {
    BenchOptions o;
    Parser p{argc, argv, 1, error};
    for (; p.i < argc; ++p.i) {
        if (!parseOne(p, o)) {
            return std::nullopt;
        }
    }
    if (o.probe) {
        if (o.worlds.size() != 1) {
            *error = "a probe measures exactly one world";
            return std::nullopt;
        }
        const ProbeKind kind = o.probe->kind;
        *o.probe = o.defaults;
        o.probe->kind = kind;
        o.probe->world = o.worlds.front();
    }
    return o;
}

}  // namespace bench
