#pragma once
// Optional files in the bin folder whose content replaces a generated text.
#include <optional>
#include <string>

// The file's bytes up to its first zero byte (the control takes a
// zero-terminated text); nothing when it cannot be opened or read.
std::optional<std::string> ReadOverrideFile(const std::string& path);
