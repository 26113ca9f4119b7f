#pragma once
// Reading a whole local file for the fetcher.
#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <string>

namespace vrml {

// Reads the regular file at path into data. Refuses folders, devices and
// pipes, and files larger than maxBytes (checked before reading and while
// reading, for files that grow). Gives up early once cancelled turns true.
// The reason is in plain words: "no such file", "is a folder", ...
bool readLocalFile(const std::string& path, std::int64_t maxBytes, QByteArray* data,
                   std::string* reason, const std::atomic<bool>* cancelled = nullptr);

// The content type of a local file, judged by its name ("model/vrml").
std::string localContentType(const std::string& path);

}  // namespace vrml
