#pragma once
// Where the program's files are: the user's own data folder (XDG) and the
// folders of the data the program ships, installed or in the build tree.
#include <string>
#include <vector>

// <XDG data home>/Quorvane (~/.local/share/Quorvane), without a trailing
// slash; the external scripts write there too. Creates nothing.
std::string UserDataFolder();

// The folders that may hold the shipped data, in lookup order: the share
// folder beside the executable's own folder (<exe>/../share/quorvane,
// installed or staged in the build tree), then quorvane under each XDG data
// folder (/usr/local/share, /usr/share, ...).
std::vector<std::string> SharedDataFolders();

// The first existing file or folder named relative in SharedDataFolders();
// empty when none holds it.
std::string FindSharedData(const std::string& relative);
