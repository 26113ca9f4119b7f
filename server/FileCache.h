#pragma once
// Keeps the bytes of small, often asked files in memory; an entry is used
// only while the file's size, change time and inode are unchanged.
#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace worlds {

using FileBytes = std::shared_ptr<const std::string>;

class FileCache {
  public:
    FileCache(size_t maxEntryBytes, size_t maxTotalBytes)
        : maxEntry_(maxEntryBytes), maxTotal_(maxTotalBytes) {}

    // The file's bytes, from memory or read anew; null when it cannot be
    // read as a regular file (a link in its last name is not followed) or is
    // larger than an entry may be.
    FileBytes read(const std::filesystem::path& canonical);

  private:
    struct Stamp {
        long long size = 0;
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        FileBytes bytes;
        std::list<std::string>::iterator age;
    };

    FileBytes lookup(const std::string& key, const Stamp& stamp);
    void store(const std::string& key, const Stamp& stamp, const FileBytes& bytes);
    void evictTo(size_t total);
    static bool stampOf(int fd, Stamp& out);
    static bool stampOf(const std::string& path, Stamp& out);
    static FileBytes readAll(const std::string& path, Stamp& stamp);

    const size_t maxEntry_;
    const size_t maxTotal_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> ages_;  // most recently used first
    size_t total_ = 0;
};

}  // namespace worlds
