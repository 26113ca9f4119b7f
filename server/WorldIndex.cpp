#include "server/WorldIndex.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "server/VrmlText.h"
#include "server/WorldInfoReader.h"

namespace worlds {
namespace fs = std::filesystem;
namespace {

// WorldInfo stands near the top of a world; more is not read.
constexpr size_t kHeadBytes = 64 * 1024;

bool isWorldFile(const fs::path& p) {
    const std::string name = lowerAscii(p.filename().string());
    auto endsWith = [&](std::string_view s) {
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".wrl") || endsWith(".wrz") || endsWith(".wrl.gz");
}

bool isHidden(const fs::path& relative) {
    for (const fs::path& name : relative) {
        if (name.string().front() == '.') {
            return true;
        }
    }
    return false;
}

// The first bytes of a world, plain or gzip-compressed.
std::string readHead(const fs::path& file) {
    std::string out(kHeadBytes, '\0');
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) {
        return {};
    }
    const int n = gzread(in, out.data(), static_cast<unsigned>(out.size()));
    gzclose(in);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string stemOf(const fs::path& file) {
    std::string name = file.filename().string();
    const size_t dot = name.find('.');
    return dot == 0 || dot == std::string::npos ? name : name.substr(0, dot);
}

WorldEntry entryFor(const fs::path& file, const std::string& urlPath) {
    const WorldInfoText info = readWorldInfo(readHead(file));
    WorldEntry e;
    std::error_code ec;
    e.modified = fs::last_write_time(file, ec);
    e.size = fs::file_size(file, ec);
    e.urlPath = urlPath;
    e.title = info.title.empty() ? stemOf(file) : info.title;
    std::string text = info.title + '\n' + urlPath;
    for (const std::string& line : info.info) {
        text += '\n' + line;
    }
    e.haystack = lowerAscii(text);
    return e;
}

std::vector<std::string> wordsOf(std::string_view term) {
    std::vector<std::string> words;
    const std::string lower = lowerAscii(term);
    size_t i = 0;
    while (i < lower.size()) {
        const size_t end = std::min(lower.find_first_of(" \t", i), lower.size());
        if (end > i) {
            words.push_back(lower.substr(i, end - i));
        }
        i = end + 1;
    }
    return words;
}

bool holdsAll(std::string_view text, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
        return text.find(w) != std::string_view::npos;
    });
}

// The earlier entry for a file when the file has not changed since.
const WorldEntry* unchanged(const std::unordered_map<std::string, const WorldEntry*>& earlier,
                            const std::string& urlPath, const fs::path& file) {
    const auto it = earlier.find(urlPath);
    std::error_code ec;
    if (it == earlier.end() || fs::last_write_time(file, ec) != it->second->modified ||
        fs::file_size(file, ec) != it->second->size) {
        return nullptr;
    }
    return it->second;
}

}  // namespace

WorldList scanWorlds(const PathResolver& resolver, size_t maxWorlds, const WorldList* earlier) {
    std::unordered_map<std::string, const WorldEntry*> before;
    if (earlier != nullptr) {
        for (const WorldEntry& e : *earlier) {
            before.emplace(e.urlPath, &e);
        }
    }
    WorldList list;
    std::error_code ec;
    fs::recursive_directory_iterator it(resolver.root(),
                                        fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator() && list.size() < maxWorlds;
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(resolver.root());
        if (isHidden(relative)) {
            if (it->is_directory(ec)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!isWorldFile(it->path())) {
            continue;
        }
        const std::string urlPath = "/" + relative.generic_string();
        const ResolvedPath resolved = resolver.resolve(urlPath);
        if (resolved.verdict != PathVerdict::File) {
            continue;
        }
        const WorldEntry* same = unchanged(before, urlPath, resolved.file);
        list.push_back(same != nullptr ? *same : entryFor(resolved.file, urlPath));
    }
    std::sort(list.begin(), list.end(),
              [](const WorldEntry& a, const WorldEntry& b) { return a.urlPath < b.urlPath; });
    return list;
}

std::vector<const WorldEntry*> findWorlds(const WorldList& worlds, std::string_view term,
                                          size_t limit) {
    const std::vector<std::string> words = wordsOf(term);
    std::vector<const WorldEntry*> inTitle;
    std::vector<const WorldEntry*> elsewhere;
    for (const WorldEntry& w : worlds) {
        if (holdsAll(w.haystack, words)) {
            (holdsAll(lowerAscii(w.title), words) ? inTitle : elsewhere).push_back(&w);
        }
    }
    inTitle.insert(inTitle.end(), elsewhere.begin(), elsewhere.end());
    if (inTitle.size() > limit) {
        inTitle.resize(limit);
    }
    return inTitle;
}

std::shared_ptr<const WorldList> WorldIndex::current() {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (!list_ || now - madeAt_ > ttl_) {
        list_ = std::make_shared<const WorldList>(scanWorlds(resolver_, maxWorlds_, list_.get()));
        madeAt_ = now;
    }
    return list_;
}

}  // namespace worlds
