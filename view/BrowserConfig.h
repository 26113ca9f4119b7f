#pragma once
// The browser control's limits, read from the program's settings.
#include "vrml/BrowserSettings.h"

constexpr char kSettingMaxBytes[] = "browser/maxMegabytes";
constexpr char kSettingConnectTimeout[] = "browser/connectSeconds";
constexpr char kSettingStallTimeout[] = "browser/stallSeconds";
constexpr char kSettingTotalTimeout[] = "browser/totalSeconds";
constexpr char kSettingMaxRedirects[] = "browser/maxRedirects";
constexpr char kSettingWorldBytes[] = "browser/worldMegabytes";
constexpr char kSettingMaxNodes[] = "browser/maxNodes";
constexpr char kSettingMaxTriangles[] = "browser/maxTriangles";
constexpr char kSettingMaxProtoCopies[] = "browser/maxProtoCopies";
constexpr char kSettingMaxNesting[] = "browser/maxNesting";
constexpr char kSettingMaxInlines[] = "browser/maxInlines";
constexpr char kSettingMaxInlineDepth[] = "browser/maxInlineDepth";
constexpr char kSettingRunScripts[] = "browser/runScripts";
constexpr char kSettingScriptMegabytes[] = "browser/scriptMegabytes";
constexpr char kSettingCacheMegabytes[] = "browser/cacheMegabytes";  // 0: keep nothing

// The defaults of vrml::BrowserSettings where a setting is missing or not a
// positive number; fetched answers kept in <XDG cache home>/Quorvane/fetched.
vrml::BrowserSettings BrowserSettingsFromConfig();
