#include "server/FileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace worlds {
namespace {

template <class Stat, class Stamp>
void fillStamp(const Stat& st, Stamp& out) {
    out.size = static_cast<long long>(st.st_size);
    out.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out.inode = static_cast<unsigned long long>(st.st_ino);
}

}  // namespace

bool FileCache::stampOf(int fd, Stamp& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    fillStamp(st, out);
    return true;
}

bool FileCache::stampOf(const std::string& path, Stamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    fillStamp(st, out);
    return true;
}

FileBytes FileCache::readAll(const std::string& path, Stamp& stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return nullptr;
    }
    auto bytes = std::make_shared<std::string>();
    bool ok = stampOf(fd, stamp);
    if (ok) {
        bytes->resize(static_cast<size_t>(stamp.size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            ok = n > 0;
            done += ok ? static_cast<size_t>(n) : 0;
        }
    }
    ::close(fd);
    return ok ? bytes : nullptr;
}

FileBytes FileCache::read(const std::filesystem::path& canonical) {
    const std::string key = canonical.string();
    Stamp stamp;
    if (!stampOf(key, stamp) || static_cast<size_t>(stamp.size) > maxEntry_) {
        return nullptr;
    }
    if (FileBytes hit = lookup(key, stamp)) {
        return hit;
    }
    FileBytes bytes = readAll(key, stamp);
    if (bytes) {
        store(key, stamp, bytes);
    }
    return bytes;
}

FileBytes FileCache::lookup(const std::string& key, const Stamp& stamp) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || !(it->second.stamp == stamp)) {
        return nullptr;
    }
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.bytes;
}

void FileCache::store(const std::string& key, const Stamp& stamp, const FileBytes& bytes) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        total_ -= it->second.bytes->size();
        ages_.erase(it->second.age);
        entries_.erase(it);
    }
    evictTo(maxTotal_ - std::min(maxTotal_, bytes->size()));
    ages_.push_front(key);
    entries_.emplace(key, Entry{stamp, bytes, ages_.begin()});
    total_ += bytes->size();
}

void FileCache::evictTo(size_t total) {
    while (total_ > total && !ages_.empty()) {
        auto it = entries_.find(ages_.back());
        total_ -= it->second.bytes->size();
        entries_.erase(it);
        ages_.pop_back();
    }
}

}  // namespace worlds
