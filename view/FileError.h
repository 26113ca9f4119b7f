#pragma once
// The framework's file exception: a failed file operation ends the command
// and its text is shown in a message box.
#include <stdexcept>
#include <string>

class CFileException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The framework's file-error text for an errno value, naming path.
std::string FileErrorText(int error, const std::string& path);
