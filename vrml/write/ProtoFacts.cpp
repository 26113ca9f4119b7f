#include "vrml/write/ProtoFacts.h"

#include <Inventor/SbName.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoNode.h>

#include <functional>
#include <vector>

#include "vrml/write/Vrml97Nodes.h"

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
// instances nested in it are read through their own facts.
class FactsReader {
  public:
    FactsReader(ProtoFactsCache& cache, SoProtoInstance* instance)
        : cache_(cache), instance_(instance), root_(instance->getRootNode()) {
        collectNodes();
    }

    ProtoFacts read() {
        ProtoFacts facts;
        const SoFieldData* data = static_cast<SoFieldContainer*>(instance_)->getFieldData();
        for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
            facts.interface.insert(
                interfaceEntry(data->getField(instance_, i), data->getFieldName(i).getString()));
        }
        for (SoNode* node : nodes_) {
            urlsOf(node, facts);
        }
        return facts;
    }

  private:
    SoProtoInstance* nestedInstance(SoNode* node) const {
        return node == root_ ? nullptr : protoInstanceOf(node);
    }

    SoFieldContainer* fieldsOf(SoNode* node) const {
        SoProtoInstance* nested = nestedInstance(node);
        return nested != nullptr ? static_cast<SoFieldContainer*>(nested) : node;
    }

    void collectNodes() {
        std::function<void(SoNode*)> visit = [&](SoNode* node) {
            if (seen_.insert(node).second) {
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

    void urlsOf(SoNode* node, ProtoFacts& facts) {
        const std::set<std::string>* urls = nullptr;
        if (SoProtoInstance* nested = nestedInstance(node)) {
            urls = &cache_.of(nested->getProtoDefinition()).urlFields;
        }
        const std::string type = vrml97TypeName(node);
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
    std::set<SoNode*> seen_;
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

std::string interfaceEntry(const SoField* field, const std::string& name) {
    return std::to_string(field->getFieldType()) + " " + field->getTypeId().getName().getString() +
           " " + name;
}

const ProtoFacts& ProtoFactsCache::of(SoProto* proto) {
    if (auto it = facts_.find(proto); it != facts_.end()) {
        return it->second;
    }
    // Entered first, so a PROTO that instances itself stops here.
    ProtoFacts& facts = facts_[proto];
    facts = readFacts(*this, proto);
    return facts;
}

}  // namespace vrml
