#pragma once
// A browser without a window, with its events recorded, and a folder for worlds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "vrml/Browser.h"

namespace qvtest {

class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override { make({}); }

    void make(vrml::BrowserSettings settings) {
        browser = std::make_unique<vrml::Browser>(settings);
        events.clear();
        browser->setEventCallback([this](const vrml::BrowserEvent& e) { events.push_back(e); });
    }

    int count(vrml::BrowserEvent::Kind kind) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }

    const vrml::BrowserEvent* last(vrml::BrowserEvent::Kind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == kind) {
                return &*it;
            }
        }
        return nullptr;
    }

    // Loads and waits until the world and everything it needs are in, or it failed.
    bool load(const std::string& address, int timeoutMs = 10000) {
        const int loaded = count(vrml::BrowserEvent::Kind::Loaded);
        const int failed = count(vrml::BrowserEvent::Kind::Failed);
        browser->load(address);
        waitUntil([&] {
            return count(vrml::BrowserEvent::Kind::Loaded) > loaded ||
                   count(vrml::BrowserEvent::Kind::Failed) > failed;
        }, timeoutMs);
        return count(vrml::BrowserEvent::Kind::Loaded) > loaded;
    }

    std::string world(const std::string& name, const std::string& body) {
        return dir.write(name, "#VRML V2.0 utf8\n" + body);
    }

    TempDir dir;
    std::unique_ptr<vrml::Browser> browser;
    std::vector<vrml::BrowserEvent> events;
};

}  // namespace qvtest
