#pragma once
// DEF names of a file being written: valid VRML97 names, kept as the scene
// has them where that is safe, reused only once no USE or ROUTE still needs
// the node that held them, and fresh unique ones where a node needs a name.
#include <set>
#include <string>

namespace vrml {

// The name with every character VRML97 does not allow in a name (and '+')
// replaced by '_', and a '_' in front when it would start with a digit or
// '-'. Empty for an empty name.
std::string validName(const std::string& name);

class WrittenNames {
  public:
    // Names that nodes of the file want; fresh names never take them.
    void reserve(const std::string& wanted);
    // The name to DEF a node with: wanted (made valid) unless a node that is
    // still referred to holds it, else a fresh one. Empty wanted: fresh.
    std::string claim(const std::string& wanted);
    // The node that held the name is not referred to any more.
    void release(const std::string& written);

  private:
    std::string fresh(const std::string& base);

    std::set<std::string> reserved_;
    std::set<std::string> held_;
};

}  // namespace vrml
