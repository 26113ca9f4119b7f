#include "vrml/SceneResources.h"

#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLAudioClip.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLMovieTexture.h>
#include <Inventor/VRMLnodes/SoVRMLSound.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoProto.h>

#include <unordered_set>

#include "vrml/Url.h"

namespace vrml {
namespace {

bool keepsItsText(const std::string& ref) {
    return ref.empty() || ref[0] == '#' || ref.rfind("javascript:", 0) == 0 ||
           ref.rfind("vrmlscript:", 0) == 0;
}

// Quietly: the engine has asked for the images already, while it parsed, and
// a change would make it ask again (and lose a Background's old faces).
void rewrite(SoMFString& field, const std::string& base) {
    if (base.empty()) {
        return;
    }
    const SbBool notified = field.enableNotify(FALSE);
    for (int i = 0; i < field.getNum(); ++i) {
        const std::string ref = field[i].getString();
        const std::string resolved = resourceAddress(base, ref);
        if (resolved != ref) {
            field.set1Value(i, resolved.c_str());
        }
    }
    field.enableNotify(notified);
}

std::string firstUrl(const SoMFString& field) {
    for (int i = 0; i < field.getNum(); ++i) {
        if (field[i].getLength() > 0) {
            return field[i].getString();
        }
    }
    return {};
}

class ResourceWalk {
  public:
    explicit ResourceWalk(const std::string& address) : base_(address) {}

    SceneResources run(SoNode* scene) {
        push(scene);
        while (!stack_.empty()) {
            SoNode* node = stack_.back();
            stack_.pop_back();
            visit(node);
        }
        return std::move(out_);
    }

  private:
    void push(SoNode* node) {
        if (node != nullptr) {
            stack_.push_back(node);
        }
    }

    void addImage(const SoMFString& field) {
        const std::string u = firstUrl(field);
        if (!u.empty() && images_.insert(u).second) {
            out_.images.push_back(u);
        }
    }

    void visit(SoNode* node) {
        const SoType type = node->getTypeId();
        if (type.isDerivedFrom(SoProto::getClassTypeId())) {
            return;  // a declaration: its instances are in the scene
        }
        inspect(node, type);
        if (type.isDerivedFrom(SoVRMLInline::getClassTypeId())) {
            return;  // its scene is walked when it arrives
        }
        if (type.isDerivedFrom(SoVRMLSound::getClassTypeId())) {
            push(static_cast<SoVRMLSound*>(node)->source.getValue());
        }
        const SoChildList* children = node->getChildren();
        if (children == nullptr || children->getLength() == 0 || !groups_.insert(node).second) {
            return;
        }
        for (int i = children->getLength() - 1; i >= 0; --i) {
            push((*children)[i]);
        }
    }

    void inspect(SoNode* node, SoType type) {
        if (type.isDerivedFrom(SoVRMLImageTexture::getClassTypeId())) {
            auto* t = static_cast<SoVRMLImageTexture*>(node);
            rewrite(t->url, base_);
            addImage(t->url);
        } else if (type.isDerivedFrom(SoVRMLInline::getClassTypeId())) {
            auto* n = static_cast<SoVRMLInline*>(node);
            rewrite(n->url, base_);
            if (inlines_.insert(n).second) {
                out_.inlines.push_back(n);
            }
        } else if (type.isDerivedFrom(SoVRMLAnchor::getClassTypeId())) {
            rewrite(static_cast<SoVRMLAnchor*>(node)->url, base_);
        } else if (type.isDerivedFrom(SoVRMLMovieTexture::getClassTypeId())) {
            rewrite(static_cast<SoVRMLMovieTexture*>(node)->url, base_);
        } else if (type.isDerivedFrom(SoVRMLAudioClip::getClassTypeId())) {
            rewrite(static_cast<SoVRMLAudioClip*>(node)->url, base_);
        } else if (type.isDerivedFrom(SoVRMLBackground::getClassTypeId())) {
            auto* bg = static_cast<SoVRMLBackground*>(node);
            for (SoMFString* f : {&bg->frontUrl, &bg->backUrl, &bg->leftUrl, &bg->rightUrl,
                                  &bg->topUrl, &bg->bottomUrl}) {
                rewrite(*f, base_);
                addImage(*f);
            }
        }
    }

    const std::string& base_;
    std::vector<SoNode*> stack_;
    std::unordered_set<SoNode*> groups_;  // shared groups are walked once
    std::unordered_set<SoVRMLInline*> inlines_;
    std::unordered_set<std::string> images_;
    SceneResources out_;
};

}  // namespace

std::string resourceAddress(const std::string& base, const std::string& ref) {
    return keepsItsText(ref) ? ref : resolveAddress(base, ref);
}

SceneResources collectResources(SoNode* scene, const std::string& address) {
    if (scene == nullptr) {
        return {};
    }
    return ResourceWalk(address).run(scene);
}

}  // namespace vrml
