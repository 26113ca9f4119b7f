#pragma once
// Points the user's configuration and data folders (XDG) at a fresh
// folder, so that a test never reads or writes the user's own files.
#include <string>

namespace qvtest {

// Sets XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CONFIG_DIRS and XDG_DATA_DIRS
// under one temporary folder of this process and returns that folder.
// Safe to call more than once: later calls return the same folder.
std::string IsolateUserFolders();

}  // namespace qvtest
