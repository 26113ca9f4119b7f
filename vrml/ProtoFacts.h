#pragma once
// What a written PROTO declaration needs that the engine does not write:
// the ROUTEs of its body (the engine keeps them only as connections inside
// each instance) and which interface fields carry URLs. Both are read from
// a fresh instance, made for the purpose and dropped again.
#include <map>
#include <set>
#include <string>
#include <vector>

class SoProto;

namespace vrml {

struct NamedRoute {
    std::string fromNode, fromField, toNode, toField;
};

struct ProtoFacts {
    std::vector<NamedRoute> bodyRoutes;
    std::set<std::string> urlFields;
    std::vector<SoProto*> uses;  // definitions of the PROTOs instanced in the body
};

class ProtoFactsCache {
  public:
    const ProtoFacts& of(SoProto* proto);
    // The URL fields of the PROTO of that name, once its facts were asked for.
    const std::set<std::string>* urlFields(const std::string& protoName) const;

  private:
    std::map<SoProto*, ProtoFacts> facts_;
    std::map<std::string, const ProtoFacts*> byName_;
};

}  // namespace vrml
