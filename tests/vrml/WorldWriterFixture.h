#pragma once
// A browser that saves the world it shows and loads the saved file again,
// and what the two showed, to compare.
#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "support/Images.h"
#include "vrml/Engine.h"
#include "vrml/scene/SceneStats.h"

namespace qvtest {

class WorldWriterFixture : public BrowserFixture {
  public:
    struct Shown {
        std::size_t nodes = 0;
        std::size_t inlines = 0;
        vrml::BoxRecord box{};
        std::vector<std::string> viewpoints;
        std::multiset<std::string> names;  // DEF names in the scene
    };

  protected:
    // Loads and waits until the Inlines and images are in too.
    bool loadAll(const std::string& address) {
        const bool ok = load(address);
        waitUntil([&] { return !browser->isBusy(); });
        return ok;
    }

    // Lets time pass for the engine's time sensors, as drawing a frame does.
    static void letTimePass(int ms) {
        runFor(ms);
        static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"))->setValue(SbTime::getTimeOfDay());
        vrml::processSensors();
    }

    std::string folder(const std::string& name) {
        QDir().mkpath(QString::fromStdString(dir.file(name)));
        return dir.file(name);
    }

    // Saves the shown world; the text written ("" when the save failed).
    std::string save(const std::string& path) {
        std::string error;
        const bool ok = browser->save(path, &error);
        EXPECT_TRUE(ok) << error;
        return ok ? readFile(path) : std::string();
    }

    // A fresh browser with the saved file.
    bool reload(const std::string& path) {
        make({});
        return loadAll(path);
    }

    Shown shown() const {
        Shown s;
        const vrml::SceneStats stats = vrml::sceneStats(browser->renderRoot());
        s.nodes = stats.nodes;
        s.inlines = stats.inlines;
        s.box = browser->boundingBox();
        s.viewpoints = browser->viewpointNames();
        for (SoNode* n : nodesOf(SoNode::getClassTypeId())) {
            if (n->getName().getLength() > 0) {
                s.names.insert(n->getName().getString());
            }
        }
        return s;
    }

    // Every node of the type the browser shows, Inline contents included.
    std::vector<SoNode*> nodesOf(SoType type) const {
        std::vector<SoNode*> out;
        std::set<SoNode*> seen;
        std::function<void(SoNode*)> visit = [&](SoNode* n) {
            if (!seen.insert(n).second) {
                return;
            }
            if (n->isOfType(type)) {
                out.push_back(n);
            }
            if (const SoChildList* children = n->getChildren()) {
                for (int i = 0; i < children->getLength(); ++i) {
                    visit((*children)[i]);
                }
            }
        };
        visit(browser->renderRoot());
        return out;
    }

    SoNode* named(const std::string& name) const {
        for (SoNode* n : nodesOf(SoNode::getClassTypeId())) {
            if (name == n->getName().getString()) {
                return n;
            }
        }
        return nullptr;
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.kind == vrml::BrowserEvent::Kind::Warning) {
                out.push_back(e.text);
            }
        }
        return out;
    }
};

inline void expectSameBox(const vrml::BoxRecord& a, const vrml::BoxRecord& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::abs(a[i]))) << "box coordinate " << i;
    }
}

// The same nodes, viewpoints, DEF names and bounding box.
inline void expectSameScene(const WorldWriterFixture::Shown& after,
                            const WorldWriterFixture::Shown& before) {
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.viewpoints, before.viewpoints);
    EXPECT_EQ(after.names, before.names);
    expectSameBox(after.box, before.box);
}

}  // namespace qvtest
