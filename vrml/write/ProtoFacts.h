#pragma once
// What writing a PROTO's instances needs to know of it: which interface
// fields carry URLs, and its interface. Both are read from a fresh
// instance, made for the purpose and dropped again.
#include <map>
#include <set>
#include <string>

class SoField;
class SoProto;

namespace vrml {

struct ProtoFacts {
    std::set<std::string> urlFields;
    std::set<std::string> interface;  // an interfaceEntry for each field
};

// The kind, type and name of an interface field, as one text.
std::string interfaceEntry(const SoField* field, const std::string& name);

class ProtoFactsCache {
  public:
    const ProtoFacts& of(SoProto* proto);

  private:
    std::map<SoProto*, ProtoFacts> facts_;
};

}  // namespace vrml
