#pragma once
// A stand-in interpreter for tests of started scripts: a /bin/sh script that
// writes each argument it was given, NUL-terminated, to a file.
#include <string>
#include <vector>

namespace qvtest {

// Writes the stand-in at path, executable. It writes its arguments to
// argsFile (whole: through a temporary beside it), then sleeps for
// sleepSeconds so that a test can see nobody waits for it.
void writeStandIn(const std::string& path, const std::string& argsFile, int sleepSeconds = 5);

// The NUL-terminated arguments of a file the stand-in wrote.
std::vector<std::string> readArguments(const std::string& argsFile);
std::vector<std::string> splitArguments(const std::string& bytes);

}  // namespace qvtest
