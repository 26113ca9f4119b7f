// A large world loads in slices: the event loop runs while the pre-pass and
// the parse go on, the progress moves through the text, and another load
// asked for in between cancels it.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>

#include "BrowserFixture.h"

namespace {

using Kind = vrml::BrowserEvent::Kind;

// Some megabytes of shapes, each with its own face set.
std::string LargeWorld() {
    std::string points;
    for (int i = 0; i < 60; ++i) {
        points += std::to_string(i % 7) + ".125 " + std::to_string(i % 5) + ".5 0.25, ";
    }
    std::string w;
    for (int n = 0; n < 3000; ++n) {
        w += "Transform { translation " + std::to_string(n % 50) + " 0 " + std::to_string(n / 50) +
             " children Shape { geometry IndexedFaceSet { coord Coordinate { point [ " + points +
             "] } coordIndex [ 0 1 2 -1 3 4 5 -1 6 7 8 -1 ] } } }\n";
    }
    return w;
}

class SlicedLoadTest : public qvtest::BrowserFixture {
  protected:
    // Counts turns of the event loop while it runs.
    void startTicking() {
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
        ticker.start(5);
    }
    QTimer ticker;
    int ticks = 0;
};

TEST_F(SlicedLoadTest, TheLoopRunsAndTheProgressMovesWhileALargeWorldLoads) {
    const std::string big = world("big.wrl", LargeWorld());
    int ticksWhileLoading = 0;
    browser->setEventCallback([&](const vrml::BrowserEvent& e) {
        events.push_back(e);
        if (e.kind == Kind::Progress) {
            ticksWhileLoading = ticks;
        }
    });
    startTicking();
    ASSERT_TRUE(load(big, 120000));
    EXPECT_GT(ticksWhileLoading, 0);  // timers fired between the slices
    std::int64_t before = 0;
    int reports = 0;
    for (const auto& e : events) {
        if (e.kind != Kind::Progress) {
            continue;
        }
        ++reports;
        EXPECT_GE(e.received, before);
        EXPECT_LE(e.received, e.total);
        before = e.received;
    }
    EXPECT_GE(reports, 3);
    EXPECT_EQ(browser->url().substr(browser->url().size() - 7), "big.wrl");
}

TEST_F(SlicedLoadTest, AnotherLoadBetweenTheSlicesCancelsTheFirst) {
    const std::string big = world("big.wrl", LargeWorld());
    const std::string small = world("small.wrl", "Shape { geometry Box { } }\n");
    bool asked = false;
    browser->setEventCallback([&](const vrml::BrowserEvent& e) {
        events.push_back(e);
        if (e.kind == Kind::Progress && !asked && e.total > 0 && e.received > e.total / 2) {
            asked = true;  // the parse is under way
            browser->load(small);
        }
    });
    browser->load(big);
    ASSERT_TRUE(qvtest::waitUntil([&] { return count(Kind::Loaded) > 0; }, 120000));
    qvtest::runFor(200);
    ASSERT_TRUE(asked);
    EXPECT_EQ(count(Kind::Loaded), 1);
    EXPECT_EQ(count(Kind::UrlChanged), 1);
    EXPECT_NE(last(Kind::UrlChanged)->url.find("small.wrl"), std::string::npos);
    EXPECT_NE(browser->url().find("small.wrl"), std::string::npos);
    EXPECT_EQ(count(Kind::Failed), 0);
    EXPECT_EQ(browser->boundingBox()[3], 1.0f);  // the small world's box, not the big one's
}

}  // namespace
