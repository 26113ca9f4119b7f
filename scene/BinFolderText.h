#pragma once
// Files of the bin folder named inside VRML string literals.
#include <string>

#include "view/VrmlString.h"

// The file: URL of the folder's file (or of the shipped one, FindBinFile),
// escaped for a VRML string. A URL and
// not a path, so that it names the local file whatever the world's address:
// a path would be read relative to a world served over HTTP.
std::string BinFileReference(const std::string& binFolder, const std::string& fileName);
