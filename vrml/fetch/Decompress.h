#pragma once
// Undoing gzip and bzip2 compression of fetched worlds and resources.
#include <QByteArray>
#include <cstdint>
#include <string>

namespace vrml {

// Detects gzip (1f 8b) and bzip2 ("BZh" and a block size digit) by their
// first bytes and decompresses in place, concatenated members or streams
// included; other data is left alone. Fails with a reason in plain words for
// corrupt or truncated data and when the output would pass maxBytes.
bool decompressIfNeeded(QByteArray& data, std::int64_t maxBytes, std::string* error);

}  // namespace vrml
