#pragma once
// Files of the bin folder named inside VRML string literals.
#include <string>

// The text with '"' and '\' escaped, so it stays one VRML string.
std::string EscapeVrmlString(const std::string& text);
// The escaped folder, '/', then the file name.
std::string BinFileReference(const std::string& binFolder, const std::string& fileName);
