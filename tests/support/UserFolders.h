#pragma once
// Points the user's home and folders (XDG) at a fresh folder of this test
// process, so that no test, and no program a test starts, reads or writes
// the user's own files.
#include <string>

namespace qvtest {

// Sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR under one temporary folder, removed when the process
// ends, and returns that folder. The test entry point calls it first.
std::string IsolateHome();

// IsolateHome, and the system's configuration and data folders
// (XDG_CONFIG_DIRS, XDG_DATA_DIRS) empty folders beside it, so that no
// system-wide setting or desktop default plays in. Later calls return the
// same folder.
std::string IsolateUserFolders();

}  // namespace qvtest
