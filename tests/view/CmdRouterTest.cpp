#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/VrmlControl.h"
#include "view/CmdRouter.h"
#include "view/FrameHost.h"

namespace {

// A target with one table: every entry records its name when it runs.
class RecordingTarget : public CCmdTarget {
  public:
    RecordingTarget(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* ui) override {
        return DispatchCmdMap(*this, Map(), id, phase, ui);
    }
    void OnShared() { m_log->push_back(m_name); }
    void OnOwn() { m_log->push_back(m_name + " own"); }
    void OnThrow() { throw CVrmlControlError("the world is gone"); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(false); }

  private:
    static std::span<const CmdEntry<RecordingTarget>> Map() {
        static const CmdEntry<RecordingTarget> map[] = {
            {1, &RecordingTarget::OnShared},
            {2, &RecordingTarget::OnThrow},
            {3, &RecordingTarget::OnShared, &RecordingTarget::OnUpdateChecked},
            {4, &RecordingTarget::OnShared, &RecordingTarget::OnUpdateDisabled},
            {5, nullptr, &RecordingTarget::OnUpdateChecked},
        };
        return map;
    }
    std::string m_name;
    std::vector<std::string>* m_log;
};

class CmdRouterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previous = AfxSetMessageBoxHandler([this](const std::string& text, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
        router.SetChain({&view, &doc, &frame, &app});
    }
    void TearDown() override { AfxSetMessageBoxHandler(m_previous); }

    std::vector<std::string> log;
    std::vector<std::string> boxes;
    RecordingTarget view{"view", &log}, doc{"doc", &log}, frame{"frame", &log}, app{"app", &log};
    CCmdRouter router;
    MessageBoxHandler m_previous;
};

TEST_F(CmdRouterTest, TheFirstTargetInOrderHandlesTheCommand) {
    EXPECT_TRUE(router.Execute(1));
    router.SetChain({&doc, &frame, &app});
    EXPECT_TRUE(router.Execute(1));
    router.SetChain({nullptr, &app});
    EXPECT_TRUE(router.Execute(1));
    EXPECT_EQ(log, (std::vector<std::string>{"view", "doc", "app"}));
}

TEST_F(CmdRouterTest, UnhandledCommandsAreDisabledAndDoNothing) {
    CCmdUI ui(999);
    router.UpdateCmdUI(ui);
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_FALSE(router.Execute(999));
    EXPECT_TRUE(log.empty());
}

TEST_F(CmdRouterTest, UpdateHandlersDecideEnabledAndCheck) {
    struct Case {
        unsigned id;
        bool enabled;
        std::optional<int> check;
    };
    // 1: handler only; 3: update that checks; 4: update that disables;
    // 5: update without a command handler and without Enable.
    for (const Case& c :
         {Case{1, true, {}}, Case{3, true, 1}, Case{4, false, {}}, Case{5, false, 1}}) {
        SCOPED_TRACE(c.id);
        CCmdUI ui(c.id);
        router.UpdateCmdUI(ui);
        EXPECT_EQ(ui.IsEnabled(), c.enabled);
        EXPECT_EQ(ui.Check(), c.check);
    }
    EXPECT_FALSE(router.Execute(4));
    EXPECT_TRUE(log.empty());
}

TEST_F(CmdRouterTest, AThrowingHandlerEndsTheCommandWithAMessageBox) {
    EXPECT_FALSE(router.Execute(2));
    EXPECT_EQ(boxes, (std::vector<std::string>{"the world is gone"}));
    EXPECT_TRUE(router.Execute(1));  // the next command runs as usual
}

TEST(FrameHostTest, AStatusTextBeforeTheFrameShowsOnceTheFrameIsSet) {
    struct Frame : IFrameHost {
        void SetStatusText(const std::string& text) override { texts.push_back(text); }
        void ShowBrowserEvent(const vrml::BrowserEvent&) override {}
        QWidget* MainWindow() override { return nullptr; }
        std::vector<std::string> texts;
    } frame;
    AfxSetStatusText("Loading File...");
    AfxSetMainWnd(&frame);
    AfxSetStatusText("next");
    AfxSetMainWnd(nullptr);
    EXPECT_EQ(frame.texts, (std::vector<std::string>{"Loading File...", "next"}));
}

}  // namespace
