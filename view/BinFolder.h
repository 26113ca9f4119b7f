#pragma once
// The bin folder beside the executable (a setting may point elsewhere) and
// the history file in it.
#include <string>

// The executable's folder followed by "/bin", without a trailing slash;
// creates nothing.
std::string GetBinFolder();
// The bin folder, created when missing (its parent is not), followed by
// "/history.txt".
std::string GetHistoryFilePath();
