// One window per user: the owner of the instance socket alone listens on it
// and removes it; later starts hand their files over, in the order they
// were started.
#include <QCoreApplication>
#include <QLocalServer>
#include <QSettings>
#include <algorithm>
#include <atomic>
#include <thread>

#include "AppFixture.h"
#include "ProgramWindows.h"
#include "app/RecentFileList.h"
#include "app/SingleInstance.h"
#include "view/AppSettings.h"

namespace apptest {
namespace {

// Other test programs run beside this one: none is a start of the program.
std::vector<long long> NoSiblings() {
    return {};
}

TEST(SingleInstanceTest, OnlyTheOwnerListensAndALaterClaimLeavesItsSocketAlone) {
    const QString name = "quorvane-test-" + QString::number(QCoreApplication::applicationPid());
    std::vector<std::string> opened;
    CSingleInstance owner(NoSiblings);
    ASSERT_TRUE(owner.Claim(name));
    owner.SetOpenFile([&](const std::string& path) { opened.push_back(path); });
    {
        CSingleInstance later(NoSiblings);  // a second start that failed or ended
        EXPECT_FALSE(later.Claim(name));
        EXPECT_FALSE(later.IsOwner());
    }
    EXPECT_TRUE(owner.IsOwner());
    // Files still reach the owner, answered while this thread's loop runs.
    std::atomic<bool> handed = false;
    std::thread start([&] { handed = CSingleInstance::HandOver(name, "/w/after.wrl"); });
    EXPECT_TRUE(WaitFor([&] { return !opened.empty(); }));
    start.join();
    EXPECT_TRUE(handed);
    EXPECT_EQ(opened, std::vector<std::string>{"/w/after.wrl"});
}

TEST(SingleInstanceTest, FilesThatComeTogetherOpenLowestProcessFirst) {
    const QString name = "quorvane-order-" + QString::number(QCoreApplication::applicationPid());
    std::vector<std::string> opened;
    std::vector<long long> onTheWay = {200};  // started together, not handed over yet
    CSingleInstance owner([&] { return onTheWay; });
    ASSERT_TRUE(owner.Claim(name));
    owner.Queue(300, "/w/c.wrl");
    owner.Queue(100, "/w/a.wrl");
    owner.SetOpenFile([&](const std::string& path) { opened.push_back(path); });
    RunIdle(1000);
    EXPECT_TRUE(opened.empty());  // process 200 is still on its way
    owner.Queue(200, "/w/b.wrl");
    EXPECT_TRUE(WaitFor([&] { return opened.size() == 3; }));
    EXPECT_EQ(opened, (std::vector<std::string>{"/w/a.wrl", "/w/b.wrl", "/w/c.wrl"}));
}

// Real programs against this test's settings, on the display.
class InstanceTest : public AppTest {
  protected:
    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                CloseWindows(process->processId());
                if (!process->waitForFinished(20000)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
        AppTest::TearDown();
    }
    QProcess& Run(const QStringList& arguments) {
        processes.push_back(StartProgram(arguments));
        return *processes.back();
    }
    static std::vector<std::string> Recent() {
        OpenAppSettings()->sync();
        CRecentFileList list(8);
        list.ReadList();
        return list.Files();
    }
    QString World(const std::string& name) const {
        return QString::fromStdString(WriteWorld(name));
    }
    int Running() const {
        return static_cast<int>(
            std::count_if(processes.begin(), processes.end(),
                          [](const auto& p) { return p->state() != QProcess::NotRunning; }));
    }

    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(InstanceTest, ThreeStartsAtTheSameMomentGiveOneWindowWithTheWorldsInOrder) {
    const QString a = World("a.wrl"), b = World("b.wrl"), c = World("c.wrl");
    Run({a});
    Run({b});
    Run({c});
    ASSERT_TRUE(WaitFor([&] { return Running() == 1; }, 60000)) << Running() << " running";
    QProcess* owner = nullptr;
    for (auto& process : processes) {
        if (process->state() != QProcess::NotRunning) {
            owner = process.get();
        } else {
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
    }
    ASSERT_NE(owner, nullptr);
    const std::vector<std::string> newestFirst = {c.toStdString(), b.toStdString(),
                                                  a.toStdString()};
    EXPECT_TRUE(WaitFor([&] { return Recent() == newestFirst; }, 30000));
    EXPECT_EQ(Recent(), newestFirst);
    EXPECT_TRUE(WaitFor([&] { return HasWindow(owner->processId()); }));
}

TEST_F(InstanceTest, ASecondWindowClosedLeavesTheFirstOneReceivingFiles) {
    const QString a = World("a.wrl"), c = World("c.wrl");
    QProcess& first = Run({a});
    ASSERT_TRUE(
        WaitFor([&] { return Recent() == std::vector<std::string>{a.toStdString()}; }, 60000));
    QProcess& second = Run({});  // its own window, as a start without a file has
    ASSERT_TRUE(WaitFor([&] { return HasWindow(second.processId()); }, 60000));
    CloseWindows(second.processId());
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);

    QProcess& third = Run({c});
    ASSERT_TRUE(third.waitForFinished(60000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
    EXPECT_TRUE(
        WaitFor([&] { return !Recent().empty() && Recent().front() == c.toStdString(); }, 30000));
    EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
}  // namespace apptest
