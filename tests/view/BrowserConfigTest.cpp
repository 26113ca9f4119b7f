// The browser's limits come from the settings, with the defaults for what is
// missing or makes no sense.
#include <gtest/gtest.h>

#include <QSettings>
#include <memory>

#include "support/UserFolders.h"
#include "view/AppSettings.h"
#include "view/BrowserConfig.h"

namespace {

TEST(BrowserConfig, SettingsOverrideTheDefaultsAndNonsenseIsIgnored) {
    qvtest::IsolateUserFolders();
    const vrml::BrowserSettings defaults;
    EXPECT_EQ(BrowserSettingsFromConfig().fetch.maxBytes, defaults.fetch.maxBytes);
    {
        auto settings = OpenAppSettings();
        settings->setValue(kSettingMaxBytes, 2);
        settings->setValue(kSettingStallTimeout, 3);
        settings->setValue(kSettingMaxRedirects, "many");
        settings->setValue(kSettingTotalTimeout, -5);
        settings->setValue(kSettingWorldBytes, 64);
        settings->setValue(kSettingMaxNodes, 5000);
        settings->setValue(kSettingMaxInlines, 0);
        settings->setValue(kSettingRunScripts, false);
        settings->setValue(kSettingScriptMegabytes, 64);
    }
    const vrml::BrowserSettings read = BrowserSettingsFromConfig();
    EXPECT_EQ(read.maxWorldBytes, 64 * 1024 * 1024);
    EXPECT_EQ(read.maxNodes, 5000);
    EXPECT_EQ(read.maxInlines, defaults.maxInlines);
    EXPECT_EQ(read.maxTriangles, defaults.maxTriangles);
    EXPECT_FALSE(read.scripts.enabled);
    EXPECT_EQ(read.scripts.memoryBytes, 64u * 1024 * 1024);
    EXPECT_TRUE(defaults.scripts.enabled);
    const vrml::FetchLimits f = read.fetch;
    EXPECT_EQ(f.maxBytes, 2 * 1024 * 1024);
    EXPECT_EQ(f.stallTimeoutMs, 3000);
    EXPECT_EQ(f.maxRedirects, defaults.fetch.maxRedirects);
    EXPECT_EQ(f.totalTimeoutMs, defaults.fetch.totalTimeoutMs);
    EXPECT_EQ(f.connectTimeoutMs, defaults.fetch.connectTimeoutMs);
    OpenAppSettings()->remove("browser");
}

TEST(BrowserConfig, FetchedAnswersAreKeptInTheUsersCacheFolderUnlessTheSizeIsZero) {
    qvtest::IsolateUserFolders();
    const vrml::FetchLimits f = BrowserSettingsFromConfig().fetch;
    EXPECT_EQ(f.cacheFolder,
              qEnvironmentVariable("XDG_CACHE_HOME").toStdString() + "/Quorvane/fetched");
    EXPECT_EQ(f.cacheMaxBytes, 100 * 1024 * 1024);
    OpenAppSettings()->setValue(kSettingCacheMegabytes, 5);
    EXPECT_EQ(BrowserSettingsFromConfig().fetch.cacheMaxBytes, 5 * 1024 * 1024);
    OpenAppSettings()->setValue(kSettingCacheMegabytes, 0);
    EXPECT_EQ(BrowserSettingsFromConfig().fetch.cacheFolder, "");
    OpenAppSettings()->remove("browser");
}

}  // namespace
