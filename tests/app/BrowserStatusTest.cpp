#include <QProgressBar>

#include "AppFixture.h"
#include "app/BrowserStatus.h"
#include "app/MainFrame.h"
#include "app/StatusBar.h"

namespace apptest {
namespace {

using Kind = vrml::BrowserEvent::Kind;

vrml::BrowserEvent Event(Kind kind, std::string text = {}, std::int64_t received = 0,
                         std::int64_t total = -1) {
    return {kind, "http://h/w.wrl", std::move(text), received, total};
}

TEST_F(AppTest, ControlEventsShowInTheMessagePaneWithAProgressBarWhileFetching) {
    ASSERT_TRUE(Start());
    struct Step {
        vrml::BrowserEvent event;
        const char* text;
        bool progress;
    };
    const std::vector<Step> steps = {
        {Event(Kind::LoadStarted), "Opening http://h/w.wrl", true},
        {Event(Kind::Progress, "", 2048, 4096), "Loading http://h/w.wrl (2 of 4 KB)", true},
        {Event(Kind::Warning, "texture t.png skipped"), "Warning: texture t.png skipped", true},
        {Event(Kind::Loaded, "Loaded: 3 shapes"), "Loaded: 3 shapes", false},
        {Event(Kind::LinkHover), "http://h/w.wrl", false},
        {vrml::BrowserEvent{Kind::LinkHover, "", "", 0, -1}, "Ready", false},
        {Event(Kind::LoadStarted), "Opening http://h/w.wrl", true},
        {Event(Kind::Failed, "no such host"), "Could not load http://h/w.wrl: no such host", false},
        {Event(Kind::Failed, "Could not load http://h/w.wrl: connection refused"),
         "Could not load http://h/w.wrl: connection refused", false},
        {vrml::BrowserEvent{Kind::Failed, "", "no address given", 0, -1},
         "Could not load: no address given", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        Frame().ShowBrowserEvent(step.event);
        EXPECT_EQ(StatusText(), step.text);
        EXPECT_EQ(Frame().StatusBar()->ProgressBar()->isVisible(), step.progress);
        if (step.event.kind == Kind::Progress) {
            EXPECT_EQ(Frame().StatusBar()->ProgressBar()->value(), 500);  // of 1000
        }
    }
}

}  // namespace
}  // namespace apptest
