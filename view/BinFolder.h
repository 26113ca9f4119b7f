#pragma once
// The bin folder: the user's data folder (a setting may point elsewhere),
// with the history file in it and the shipped files looked up after it.
#include <string>

// The paths/binFolder setting, else the user's data folder; without a
// trailing slash; creates nothing.
std::string GetBinFolder();
// The bin folder followed by "/history.txt". Creates the bin folder when
// missing (a folder set by the setting, not its missing parents) and carries
// over, once, the history file of the executable's own bin folder, where
// earlier versions kept it.
std::string GetHistoryFilePath();
// The file name of the bin folder when it exists there, else the shipped one
// (the textures folder of the shared data) when that exists, else the bin
// folder's.
std::string FindBinFile(const std::string& binFolder, const std::string& name);
