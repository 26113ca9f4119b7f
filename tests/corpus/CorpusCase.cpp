#include "corpus/CorpusCase.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/EngineParse.h"
#include "support/TempDir.h"
#include "vrml/Engine.h"
#include "vrml/Sanitizer.h"

namespace qvtest {
namespace {

constexpr const char* kManifest = "MANIFEST.tsv";
constexpr const char* kImageHeader = "(image/";
constexpr const char* kCorruptGzip = "corrupt gzip data";
constexpr const char* kNoScene = "the engine gave no scene";
constexpr int kHeaderColumn = 6;

bool isGzip(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

bool gunzip(const std::string& in, std::string& out) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buffer[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

std::string nameFor(const std::string& path, std::set<std::string>& used) {
    std::string name;
    for (char c : path) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    std::string unique = name;
    for (int n = 2; !used.insert(unique).second; ++n) {
        unique = name + "_" + std::to_string(n);
    }
    return unique;
}

}  // namespace

std::string corpusFolder() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("QUORVANE_CORPUS");
    const fs::path folder =
        env != nullptr ? fs::path(env) : fs::path(sourcePath("../shared/corpus"));
    return fs::exists(folder / kManifest) ? folder.string() : std::string();
}

std::vector<CorpusFile> corpusSceneFiles() {
    std::vector<CorpusFile> files;
    const std::string folder = corpusFolder();
    if (folder.empty()) {
        return files;
    }
    std::ifstream manifest(folder + "/" + kManifest);
    std::string line;
    std::getline(manifest, line);  // column names
    std::set<std::string> used;
    while (std::getline(manifest, line)) {
        const std::vector<std::string> cells = splitTabs(line);
        if (cells.size() <= kHeaderColumn || cells[kHeaderColumn].starts_with(kImageHeader)) {
            continue;
        }
        files.push_back({cells[0], nameFor(cells[0], used)});
    }
    return files;
}

CorpusOutcome runCorpusCase(const std::string& fullPath) {
    vrml::initEngine();
    CorpusOutcome out;
    std::string bytes = readFile(fullPath);
    if (isGzip(bytes)) {
        std::string plain;
        if (!gunzip(bytes, plain)) {
            out.reason = kCorruptGzip;
            return out;
        }
        bytes.swap(plain);
    }
    const vrml::SanitizeResult clean = vrml::sanitizeVrml(bytes);
    out.warnings = clean.warnings.size();
    if (!clean.ok) {
        out.reason = clean.error;
        return out;
    }
    const EngineParse parsed = parseWithEngine(clean.text, clean.version);
    out.scene = parsed.scene;
    out.nonEmpty = parsed.scene && !parsed.emptyBox;
    if (!parsed.scene) {
        out.reason = parsed.firstError.empty() ? kNoScene : parsed.firstError;
    }
    return out;
}

}  // namespace qvtest
