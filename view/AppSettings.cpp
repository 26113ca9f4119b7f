#include "view/AppSettings.h"

#include <QSettings>

constexpr char kOrganisation[] = "Vexora";
constexpr char kApplication[] = "Quorvane";

std::unique_ptr<QSettings> OpenAppSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation,
                                       kApplication);
}

std::string ReadSettingText(const char* key, const std::string& fallback) {
    const QString value = OpenAppSettings()->value(key).toString();
    return value.isEmpty() ? fallback : value.toStdString();
}

long long ReadSettingNumber(const char* key, long long fallback) {
    bool ok = false;
    const long long value = OpenAppSettings()->value(key).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
}

std::string LocalServerUrl() {
    return ReadSettingText(kSettingLocalServer, kDefaultWebBase);
}

std::string HomeSiteUrl() {
    return ReadSettingText(kSettingHomeSite, kDefaultWebBase);
}

std::string SearchServiceUrl() {
    return ReadSettingText(kSettingSearchService, kDefaultWebBase);
}
