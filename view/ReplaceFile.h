#pragma once
// Writing a file so that a failure leaves the old one as it was.
#include <string>

// Writes bytes whole or not at all: a failure leaves the old file as it
// was, a file that is not writable is never replaced, and a replaced file
// keeps its mode. Throws CFileException with the framework's file-error text.
void ReplaceFileContent(const std::string& path, const std::string& bytes);
