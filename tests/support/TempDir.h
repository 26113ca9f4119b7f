#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <QTemporaryDir>
#include <string>

namespace qvtest {

class TempDir {
  public:
    TempDir() { dir_.setAutoRemove(true); }
    std::string path() const { return dir_.path().toStdString(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }
    // Writes bytes to name (inside the folder) and returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;

  private:
    QTemporaryDir dir_;
};

std::string readFile(const std::string& path);
std::string sourcePath(const std::string& relative);  // a file of the source tree

}  // namespace qvtest
