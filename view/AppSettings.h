#pragma once
// The program's settings: organisation "Vexora", application "Quorvane",
// an INI file under the user's configuration folder.
#include <memory>
#include <string>

class QSettings;

constexpr char kSettingBinFolder[] = "paths/binFolder";
constexpr char kSettingLocalServer[] = "web/localServer";
constexpr char kSettingHomeSite[] = "web/homeSite";
constexpr char kSettingSearchService[] = "web/searchService";
constexpr char kSettingScriptInterpreter[] = "scripts/interpreter";
constexpr char kSettingScriptsFolder[] = "scripts/folder";
constexpr char kSettingServerAutoStart[] = "server/autoStart";
constexpr char kDefaultWebBase[] = "http://127.0.0.1:17480";

std::unique_ptr<QSettings> OpenAppSettings();
// The text of key, or fallback when the key is missing or empty.
std::string ReadSettingText(const char* key, const std::string& fallback);
// The whole number (0 or more) of key, or fallback when it holds none.
long long ReadSettingNumber(const char* key, long long fallback);

std::string LocalServerUrl();
std::string HomeSiteUrl();
std::string SearchServiceUrl();
