#include "vrml/write/ProtoDeclarations.h"

#include <Inventor/SbName.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include "vrml/write/EngineText.h"
#include "vrml/write/EngineTextFixes.h"
#include "vrml/write/ScopeWriter.h"
#include "vrml/write/Vrml97Nodes.h"
#include "vrml/write/Vrml97Writer.h"

namespace vrml {
namespace {

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    const auto end = text.find_last_not_of(" \t\r\n,");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// Whether one of the quoted URLs of an EXTERNPROTO has no "#name".
bool hasUrlWithoutFragment(const std::string& text) {
    std::size_t open = text.find('"');
    while (open != std::string::npos) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) {
            return false;
        }
        if (text.find('#', open) > close) {
            return true;
        }
        open = text.find('"', close + 1);
    }
    return false;
}

// The statements of an instance's body: a body of several nodes has an
// engine group of its own around them.
std::vector<SoNode*> bodyStatements(SoNode* root) {
    if (!vrml97TypeName(root).empty() || !root->isOfType(SoGroup::getClassTypeId())) {
        return {root};
    }
    std::vector<SoNode*> nodes;
    const SoChildList& children = *root->getChildren();
    for (int i = 0; i < children.getLength(); ++i) {
        if (!children[i]->isOfType(SoProto::getClassTypeId())) {
            nodes.push_back(children[i]);
        }
    }
    return nodes;
}

}  // namespace

void ProtoDeclarations::addTopLevel(SoProto* proto) {
    topLevel_.insert(proto->getProtoName().getString());
    if (isExternal(proto)) {
        externals_.push_back(proto);
    }
}

bool ProtoDeclarations::isDeclared(SoProto* proto) const {
    return declared_.count(proto->getProtoName().getString()) != 0;
}

void ProtoDeclarations::declare(SoProto* proto, std::string& out) {
    if (!declared_.insert(proto->getProtoName().getString()).second) {
        return;  // the engine, too, keeps the first of two
    }
    if (isExternal(proto)) {
        out += externalText(proto);
        return;
    }
    const std::string text = protoText(proto, out);  // after what it needs
    out += text;
}

std::string ProtoDeclarations::externalText(SoProto* proto) {
    EngineTextFixOptions options;
    options.urls = &urls_;
    options.isUrl = &isUrlField;
    return trimmed(fixEngineText(engineTextOf(proto), options)) + "\n";
}

// The declaration from a fresh instance; PROTOs its body needs go to
// declarations first.
std::string ProtoDeclarations::protoText(SoProto* proto, std::string& declarations) {
    SoProtoInstance* instance = proto->createProtoInstance();  // comes referenced
    SoNode* root = instance->getRootNode();
    if (root == nullptr) {
        instance->unref();
        return externalText(proto);
    }
    root->ref();
    const ProtoFacts& facts = facts_.of(proto);
    ScopeWriter scope(*this, instance, 1);
    const std::vector<SoNode*> statements = bodyStatements(root);
    bool ok = true;
    for (SoNode* node : statements) {
        ok = ok && scope.count(node);
    }
    const SoFieldData* data = static_cast<SoFieldContainer*>(instance)->getFieldData();
    for (int i = 0; ok && data != nullptr && i < data->getNumFields(); ++i) {
        SoField* field = data->getField(instance, i);
        if (isNodeField(field) && !isEventField(field)) {
            ok = scope.countValues(field);
        }
    }
    std::string text;
    if (ok) {
        scope.findRoutes();
        text = "PROTO " + std::string(proto->getProtoName().getString()) + " [\n";
        for (int i = 0; data != nullptr && i < data->getNumFields(); ++i) {
            SoField* field = data->getField(instance, i);
            const std::string name = data->getFieldName(i).getString();
            text += std::string("  ") + fieldKindKeyword(field->getFieldType()) + " " +
                    field->getTypeId().getName().getString() + " " + name;
            if (!isEventField(field)) {
                text += " ";
                scope.interfaceValue(field, facts.urlFields.count(name) != 0, declarations, text);
            }
            text += "\n";
        }
        text += "]\n{\n";
        for (SoNode* node : statements) {
            scope.statement(node, declarations, text);
        }
        scope.routes(text);
        text += "}\n";
    }
    instance->unref();
    root->unref();
    return ok ? text : externalText(proto);
}

const std::string& ProtoDeclarations::engineTextOf(SoProto* proto) {
    auto it = engineTexts_.find(proto);
    if (it == engineTexts_.end()) {
        it = engineTexts_.emplace(proto, trimmed(engineText(proto, kVrml97Header))).first;
    }
    return it->second;
}

bool ProtoDeclarations::isExternal(SoProto* proto) {
    return engineTextOf(proto).rfind("EXTERNPROTO", 0) == 0;
}

// An instance of a PROTO that came through an EXTERNPROTO names the
// definition the engine fetched; the file names it as its EXTERNPROTO.
SoProto* ProtoDeclarations::writtenProtoOf(SoProto* definition) {
    if (topLevel_.count(definition->getProtoName().getString()) != 0) {
        return definition;
    }
    auto it = writtenAs_.find(definition);
    if (it == writtenAs_.end()) {
        SoProto* best = definition;
        int bestScore = 0;
        for (SoProto* external : externals_) {
            const int score = match(external, definition);
            if (score > bestScore) {
                best = external;
                bestScore = score;
            }
        }
        it = writtenAs_.emplace(definition, best).first;
    }
    return it->second;
}

// 2: the EXTERNPROTO names the definition; 1: it takes the first PROTO of a
// file, with an interface the definition has; 0: it does not stand for it.
int ProtoDeclarations::match(SoProto* external, SoProto* definition) {
    const std::set<std::string>& wanted = facts_.of(external).interface;
    const std::set<std::string>& offered = facts_.of(definition).interface;
    for (const std::string& entry : wanted) {
        if (offered.count(entry) == 0) {
            return 0;
        }
    }
    const std::string& text = engineTextOf(external);
    const std::string fragment = std::string("#") + definition->getProtoName().getString() + "\"";
    if (text.find(fragment) != std::string::npos) {
        return 2;
    }
    return hasUrlWithoutFragment(text) ? 1 : 0;
}

}  // namespace vrml
