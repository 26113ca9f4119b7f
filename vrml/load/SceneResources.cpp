#include "vrml/load/SceneResources.h"

#include <Inventor/VRMLnodes/SoVRMLAnchor.h>
#include <Inventor/VRMLnodes/SoVRMLAudioClip.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLMovieTexture.h>

#include <array>
#include <unordered_set>

#include "vrml/fetch/Url.h"
#include "vrml/load/SceneSearch.h"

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

enum Kind : std::size_t { kImageTexture, kInline, kAnchor, kMovieTexture, kAudioClip, kBackground };

class ResourceCollector {
  public:
    explicit ResourceCollector(const std::string& address) : base_(address) {}

    void found(std::size_t kind, SoNode* node) {
        switch (kind) {
            case kImageTexture: {
                auto* t = static_cast<SoVRMLImageTexture*>(node);
                rewrite(t->url, base_);
                addImage(t->url);
                break;
            }
            case kInline: {
                auto* n = static_cast<SoVRMLInline*>(node);
                rewrite(n->url, base_);
                out_.inlines.push_back(n);
                break;
            }
            case kAnchor:
                rewrite(static_cast<SoVRMLAnchor*>(node)->url, base_);
                break;
            case kMovieTexture:
                rewrite(static_cast<SoVRMLMovieTexture*>(node)->url, base_);
                break;
            case kAudioClip:
                rewrite(static_cast<SoVRMLAudioClip*>(node)->url, base_);
                break;
            case kBackground:
                for (SoMFString* f : skyFields(static_cast<SoVRMLBackground*>(node))) {
                    rewrite(*f, base_);
                    addImage(*f);
                }
                break;
            default:
                break;
        }
    }

    SceneResources take() { return std::move(out_); }

  private:
    static std::array<SoMFString*, 6> skyFields(SoVRMLBackground* bg) {
        return {&bg->frontUrl, &bg->backUrl, &bg->leftUrl,
                &bg->rightUrl, &bg->topUrl,  &bg->bottomUrl};
    }

    void addImage(const SoMFString& field) {
        const std::string u = firstUrl(field);
        if (!u.empty() && images_.insert(u).second) {
            out_.images.push_back(u);
        }
    }

    const std::string& base_;
    std::unordered_set<std::string> images_;
    SceneResources out_;
};

}  // namespace

std::string resourceAddress(const std::string& base, const std::string& ref) {
    return keepsItsText(ref) ? ref : resolveAddress(base, ref);
}

std::string firstUrl(const SoMFString& urls) {
    for (int i = 0; i < urls.getNum(); ++i) {
        if (urls[i].getLength() > 0) {
            return urls[i].getString();
        }
    }
    return {};
}

SceneResources collectResources(SoNode* scene, const std::string& address) {
    if (scene == nullptr) {
        return {};
    }
    // Inline scenes are walked when they arrive.
    SceneSearch search({SoVRMLImageTexture::getClassTypeId(), SoVRMLInline::getClassTypeId(),
                        SoVRMLAnchor::getClassTypeId(), SoVRMLMovieTexture::getClassTypeId(),
                        SoVRMLAudioClip::getClassTypeId(), SoVRMLBackground::getClassTypeId()},
                       false);
    ResourceCollector collector(address);
    search.run(scene, [&](std::size_t kind, SoNode* node, const ScenePlace&) {
        collector.found(kind, node);
    });
    return collector.take();
}

}  // namespace vrml
