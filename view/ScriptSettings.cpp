#include "view/ScriptSettings.h"

#include "view/AppSettings.h"
#include "view/DataFolders.h"

constexpr char kScriptsFolder[] = "scripts";

std::string ScriptInterpreter() {
    return ReadSettingText(kSettingScriptInterpreter, kDefaultInterpreter);
}

std::string ScriptsFolder() {
    std::string shipped = FindSharedData(kScriptsFolder);
    if (shipped.empty()) {
        shipped = SharedDataFolders().front() + "/" + kScriptsFolder;
    }
    return ReadSettingText(kSettingScriptsFolder, shipped);
}

std::string ScriptFile(const std::string& name) {
    return ScriptsFolder() + "/" + name;
}

std::string QuoteCommandArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
        return argument;
    }
    return QuotedCommandArgument(argument);
}

// Backslashes double only before a quote (and before the closing quote).
std::string QuotedCommandArgument(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            quoted.append(slashes * 2 + 1, '\\');
        } else {
            quoted.append(slashes, '\\');
        }
        slashes = 0;
        quoted.push_back(c);
    }
    quoted.append(slashes * 2, '\\');
    quoted.push_back('"');
    return quoted;
}
