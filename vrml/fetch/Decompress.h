#pragma once
// Undoing gzip and bzip2 compression of fetched worlds and resources.
#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>

#include "vrml/fetch/ByteBudget.h"

namespace vrml {

// Detects gzip (1f 8b) and bzip2 ("BZh" and a block size digit) by their
// first bytes and decompresses in place, concatenated members or streams
// included; other data is left alone. Fails with a reason in plain words for
// corrupt or truncated data and when the output would pass maxBytes, or
// what is left of the world's budget (null: none); output is counted in the
// budget as it is made, and stops at once at either limit. The compressed
// bytes, once replaced, go back to the budget.
bool decompressIfNeeded(QByteArray& data, std::int64_t maxBytes, std::string* error,
                        const std::shared_ptr<ByteBudget>& budget = nullptr);

}  // namespace vrml
