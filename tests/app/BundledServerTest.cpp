// The world server started inside the program when nothing answers at the
// default web base, and the failure shown when a base answers nothing.
#include <httplib.h>
#include <QSettings>
#include <QTcpServer>

#include "AppFixture.h"
#include "app/AddressBar.h"
#include "app/BundledServer.h"
#include "app/MainFrame.h"
#include "view/AppSettings.h"
#include "view/CommandIds.h"
#include "vrml/Browser.h"

namespace apptest {
namespace {

// A loopback port that nothing listens on (free a moment ago).
int FreePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

std::string BaseAt(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

TEST(BundledServer, IsWantedWhenASettingNamesTheDefaultBaseAndAutoStartIsOn) {
    const std::string def = kDefaultWebBase;
    const std::string other = "http://example.org";
    EXPECT_TRUE(WantsBundledServer({def, def, def}, def, true));
    EXPECT_TRUE(WantsBundledServer({other, def, other}, def, true));
    EXPECT_FALSE(WantsBundledServer({other, other, other}, def, true));
    EXPECT_FALSE(WantsBundledServer({def, def, def}, def, false));
}

TEST(BundledServer, StartsWhereNothingAnswersAndServesTheBundledWorlds) {
    const std::string base = BaseAt(FreePort());
    EXPECT_FALSE(SomethingAnswersAt(base));
    CBundledServer server;
    ASSERT_TRUE(server.StartUnlessAnswered(base));
    EXPECT_TRUE(server.IsRunning());
    EXPECT_TRUE(SomethingAnswersAt(base));
    httplib::Client client(base);
    for (const char* path : {"/plat/mp3.wrl", "/vrml/wrl/index.wrl?t=1", "/hud.wrl"}) {
        const auto reply = client.Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
    }
    // A second start finds the first answering and leaves it alone.
    CBundledServer second;
    EXPECT_FALSE(second.StartUnlessAnswered(base));
    EXPECT_FALSE(second.IsRunning());
    server.Stop();
    EXPECT_FALSE(SomethingAnswersAt(base));
}

TEST_F(AppTest, WithAutoStartOffNoServerStarts) {
    ASSERT_TRUE(Start());
    ASSERT_NE(app->BundledServer(), nullptr);
    EXPECT_FALSE(app->BundledServer()->IsRunning());
}

TEST_F(AppTest, ABaseThatAnswersNothingGivesAClearFailureInTheStatusBar) {
    const std::string base = BaseAt(FreePort());
    OpenAppSettings()->setValue(kSettingLocalServer, QString::fromStdString(base));
    ASSERT_TRUE(Start());
    RunIdle();
    Frame().AddressBar()->ActionOf(ID_ADDRESS_GO)->trigger();  // the default world
    WaitForLoad();
    EXPECT_EQ(StatusText(), "Could not load " + base + "/plat/mp3.wrl: connection refused");
}

}  // namespace
}  // namespace apptest
