#pragma once
// Compressed fixtures: the bytes of a .gz or .bz2 file holding the given bytes.
#include <string>

namespace qvtest {

std::string gzipBytes(const std::string& bytes);   // one gzip member
std::string bzip2Bytes(const std::string& bytes);  // one bzip2 stream

}  // namespace qvtest
