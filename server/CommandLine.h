#pragma once
// The options of the quorvane-worlds program.
#include <optional>
#include <string>
#include <vector>

namespace worlds {

struct CommandLine {
    std::optional<std::string> root;
    std::optional<std::string> address;
    std::optional<int> port;
    bool help = false;
    bool version = false;
    std::string error;  // not empty when the arguments are wrong
};

// args without the program name. Accepts "--name value" and "--name=value".
// Needs no application object.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text that --help prints.
std::string usageText(const std::string& program);

}  // namespace worlds
