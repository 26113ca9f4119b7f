#pragma once
// Texts the program puts inside VRML string literals.
#include <string>

// The text with '"' and '\' escaped, so it stays one VRML string.
std::string EscapeVrmlString(const std::string& text);

// The file: URL of a local file. A URL and not a path, so that it names the
// local file whatever the world's own address: a path would be read
// relative to a world served over HTTP.
std::string LocalFileUrl(const std::string& path);
