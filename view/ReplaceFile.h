#pragma once
// Writing a file so that a failure leaves the old one as it was.
#include <string>

// Writes bytes to a temporary file in path's folder and renames it over
// path. Throws CFileException with the framework's file-error text.
void ReplaceFileContent(const std::string& path, const std::string& bytes);
