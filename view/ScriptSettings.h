#pragma once
// Where the external scripts are: the interpreter (a setting, "perl" on the
// PATH by default) and the scripts folder (a setting, by default the
// shipped "scripts" folder of the shared data).
#include <string>

constexpr char kDefaultInterpreter[] = "perl";

std::string ScriptInterpreter();
std::string ScriptsFolder();
// A file of the scripts folder.
std::string ScriptFile(const std::string& name);

// The argument as a command line word that SplitCommandLine gives back
// unchanged: as it is when it holds no blank, tab or quote, else quoted.
std::string QuoteCommandArgument(const std::string& argument);
// The argument between double quotes, always, so that SplitCommandLine
// gives it back unchanged.
std::string QuotedCommandArgument(const std::string& argument);
