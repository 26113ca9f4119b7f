#include "vrml/ProtoFacts.h"

#include <Inventor/SbName.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>

#include <functional>

#include "vrml/SceneRoutes.h"
#include "vrml/Vrml97Nodes.h"

namespace vrml {
namespace {

// The interface field of instance that feeds field, through any nested instances.
std::string interfaceSource(SoField* field, SoProtoInstance* instance) {
    SoField* master = nullptr;
    while (field->getConnectedField(master)) {
        SoFieldContainer* container = master->getContainer();
        if (container == nullptr || !container->isOfType(SoProtoInstance::getClassTypeId())) {
            return {};
        }
        if (container == instance) {
            SbName name;
            instance->getFieldName(master, name);
            return name.getString();
        }
        field = master;
    }
    return {};
}

// Reads a fresh instance's body: its root stands for itself there, while
// instances nested in it are written as instances, not their insides.
class FactsReader {
  public:
    FactsReader(ProtoFactsCache& cache, SoProtoInstance* instance)
        : cache_(cache), instance_(instance), root_(instance->getRootNode()) {
        collectNodes();
    }

    ProtoFacts read() {
        ProtoFacts facts;
        facts.bodyRoutes = routes();
        for (SoNode* node : nodes_) {
            urlsOf(node, facts);
        }
        return facts;
    }

  private:
    SoFieldContainer* fieldsOf(SoNode* node) const {
        return node == root_ ? node : writtenFieldsOf(node);
    }

    SoProtoInstance* nestedInstance(SoNode* node) const {
        return node == root_ ? nullptr : protoInstanceOf(node);
    }

    void collectNodes() {
        std::function<void(SoNode*)> visit = [&](SoNode* node) {
            if (members_.insert(node).second) {
                nodes_.push_back(node);
                forEachChildIn(fieldsOf(node), visit);
            }
        };
        // A body of several nodes has an engine group of its own around them.
        if (vrml97TypeName(root_).empty() && root_->getChildren() != nullptr) {
            const SoChildList& children = *root_->getChildren();
            for (int i = 0; i < children.getLength(); ++i) {
                visit(children[i]);
            }
        } else {
            visit(root_);
        }
    }

    SoNode* endOf(SoFieldContainer* c) const {
        SoNode* node = nullptr;
        if (c == instance_) {
            return nullptr;  // the interface: IS, not ROUTE
        }
        if (c->isOfType(SoProtoInstance::getClassTypeId())) {
            node = static_cast<SoProtoInstance*>(c)->getRootNode();
        } else if (c->isOfType(SoNode::getClassTypeId())) {
            node = static_cast<SoNode*>(c);
            if (nestedInstance(node) != nullptr) {
                return nullptr;  // inside a nested instance
            }
        }
        return node != nullptr && members_.count(node) != 0 ? node : nullptr;
    }

    std::vector<NamedRoute> routes() const {
        std::vector<SoFieldContainer*> sources;
        for (SoNode* node : nodes_) {
            sources.push_back(fieldsOf(node));
        }
        std::vector<NamedRoute> named;
        for (const SceneRoute& r :
             sceneRoutes(sources, [this](SoFieldContainer* c) { return endOf(c); })) {
            const std::string from = nameOf(r.from);
            const std::string to = nameOf(r.to);
            if (!from.empty() && !to.empty()) {
                named.push_back({from, r.fromField, to, r.toField});
            }
        }
        return named;
    }

    std::string nameOf(SoNode* node) const {
        return node == root_ ? node->getName().getString() : sceneNameOf(node);
    }

    void urlsOf(SoNode* node, ProtoFacts& facts) {
        const std::set<std::string>* urls = nullptr;
        if (SoProtoInstance* nested = nestedInstance(node)) {
            facts.uses.push_back(nested->getProtoDefinition());
            urls = &cache_.of(nested->getProtoDefinition()).urlFields;
        }
        const std::string type = node == root_ ? vrml97TypeName(node) : vrml97TypeOf(node);
        SoFieldContainer* fields = fieldsOf(node);
        const SoFieldData* data = fields->getFieldData();
        for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
            const std::string name = data->getFieldName(i).getString();
            const bool url = urls != nullptr ? urls->count(name) != 0 : isUrlField(type, name);
            if (!url) {
                continue;
            }
            const std::string source = interfaceSource(data->getField(fields, i), instance_);
            if (!source.empty()) {
                facts.urlFields.insert(source);
            }
        }
    }

    ProtoFactsCache& cache_;
    SoProtoInstance* instance_;
    SoNode* root_;
    std::vector<SoNode*> nodes_;
    std::set<SoNode*> members_;
};

ProtoFacts readFacts(ProtoFactsCache& cache, SoProto* proto) {
    SoProtoInstance* instance = proto->createProtoInstance();  // comes referenced
    SoNode* root = instance->getRootNode();
    if (root == nullptr) {
        instance->unref();
        return {};
    }
    root->ref();
    ProtoFacts facts = FactsReader(cache, instance).read();
    instance->unref();
    root->unref();
    return facts;
}

}  // namespace

const ProtoFacts& ProtoFactsCache::of(SoProto* proto) {
    if (auto it = facts_.find(proto); it != facts_.end()) {
        return it->second;
    }
    // Entered first, so a PROTO that instances itself stops here.
    ProtoFacts& facts = facts_[proto];
    byName_[proto->getProtoName().getString()] = &facts;
    facts = readFacts(*this, proto);
    return facts;
}

const std::set<std::string>* ProtoFactsCache::urlFields(const std::string& protoName) const {
    auto it = byName_.find(protoName);
    return it == byName_.end() ? nullptr : &it->second->urlFields;
}

}  // namespace vrml
