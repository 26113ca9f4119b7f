#pragma once
// Module-level values shared by several view commands.
#include <string>

// "yes" while a viewpoint restore is due; "" otherwise.
extern std::string g_strRestorePending;
