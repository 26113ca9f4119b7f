#include "view/BrowserConfig.h"

#include <QSettings>
#include <QStandardPaths>

#include "view/AppSettings.h"

namespace {

constexpr char kCacheSubfolder[] = "/Quorvane/fetched";

// A positive number of the setting, else fallback.
long long PositiveSetting(QSettings& settings, const char* key, long long fallback) {
    bool ok = false;
    const long long value = settings.value(key).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

// A number of the setting, zero included, else fallback.
long long CountSetting(QSettings& settings, const char* key, long long fallback) {
    bool ok = false;
    const long long value = settings.value(key).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

}  // namespace

vrml::BrowserSettings BrowserSettingsFromConfig() {
    vrml::BrowserSettings s;
    const auto settings = OpenAppSettings();
    vrml::FetchLimits& f = s.fetch;
    constexpr long long kMB = 1024 * 1024;
    f.maxBytes = PositiveSetting(*settings, kSettingMaxBytes, f.maxBytes / kMB) * kMB;
    f.connectTimeoutMs = static_cast<int>(
        PositiveSetting(*settings, kSettingConnectTimeout, f.connectTimeoutMs / 1000) * 1000);
    f.stallTimeoutMs = static_cast<int>(
        PositiveSetting(*settings, kSettingStallTimeout, f.stallTimeoutMs / 1000) * 1000);
    f.totalTimeoutMs = static_cast<int>(
        PositiveSetting(*settings, kSettingTotalTimeout, f.totalTimeoutMs / 1000) * 1000);
    f.maxRedirects =
        static_cast<int>(PositiveSetting(*settings, kSettingMaxRedirects, f.maxRedirects));
    const long long cacheMB =
        CountSetting(*settings, kSettingCacheMegabytes, f.cacheMaxBytes / kMB);
    f.cacheMaxBytes = cacheMB * kMB;
    if (cacheMB > 0) {
        f.cacheFolder = (QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                         kCacheSubfolder)
                            .toStdString();
    }
    s.scripts.enabled = settings->value(kSettingRunScripts, s.scripts.enabled).toBool();
    s.scripts.memoryBytes = static_cast<std::size_t>(
        PositiveSetting(*settings, kSettingScriptMegabytes,
                        static_cast<long long>(s.scripts.memoryBytes) / kMB) *
        kMB);
    return s;
}
