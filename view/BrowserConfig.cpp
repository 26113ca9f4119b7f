#include "view/BrowserConfig.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

#include "view/AppSettings.h"

namespace {

constexpr char kCacheSubfolder[] = "/Quorvane/fetched";
constexpr long long kMB = 1024 * 1024;
constexpr long long kLargestMB = std::numeric_limits<long long>::max() / kMB;
constexpr long long kLargestInt = std::numeric_limits<int>::max();

// A positive number of the setting (at most largest), else fallback.
long long PositiveSetting(QSettings& settings, const char* key, long long fallback,
                          long long largest = kLargestInt) {
    bool ok = false;
    const long long value = settings.value(key).toLongLong(&ok);
    return ok && value > 0 ? std::min(value, largest) : fallback;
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
    f.maxBytes = PositiveSetting(*settings, kSettingMaxBytes, f.maxBytes / kMB, kLargestMB) * kMB;
    f.connectTimeoutMs =
        static_cast<int>(PositiveSetting(*settings, kSettingConnectTimeout,
                                         f.connectTimeoutMs / 1000, kLargestInt / 1000) *
                         1000);
    f.stallTimeoutMs =
        static_cast<int>(PositiveSetting(*settings, kSettingStallTimeout, f.stallTimeoutMs / 1000,
                                         kLargestInt / 1000) *
                         1000);
    f.totalTimeoutMs =
        static_cast<int>(PositiveSetting(*settings, kSettingTotalTimeout, f.totalTimeoutMs / 1000,
                                         kLargestInt / 1000) *
                         1000);
    f.maxRedirects =
        static_cast<int>(PositiveSetting(*settings, kSettingMaxRedirects, f.maxRedirects));
    s.maxWorldBytes =
        PositiveSetting(*settings, kSettingWorldBytes, s.maxWorldBytes / kMB, kLargestMB) * kMB;
    s.maxNodes = PositiveSetting(*settings, kSettingMaxNodes, s.maxNodes, kLargestMB);
    s.maxTriangles = PositiveSetting(*settings, kSettingMaxTriangles, s.maxTriangles, kLargestMB);
    s.maxProtoCopies =
        PositiveSetting(*settings, kSettingMaxProtoCopies, s.maxProtoCopies, kLargestMB);
    s.maxNestingDepth =
        static_cast<int>(PositiveSetting(*settings, kSettingMaxNesting, s.maxNestingDepth));
    s.maxInlines = static_cast<int>(PositiveSetting(*settings, kSettingMaxInlines, s.maxInlines));
    s.maxInlineDepth =
        static_cast<int>(PositiveSetting(*settings, kSettingMaxInlineDepth, s.maxInlineDepth));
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
