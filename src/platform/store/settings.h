#pragma once
// The game's configuration: addresses of outside pages and identifiers,
// built in (platform/store/settings_defaults.h, which lists every key and its
// default) and overridden by one optional file, `settings.ini` in the data
// folder.
//
// File format: one `key = value` a line. Blank lines and lines whose first
// non-blank character is '#' or ';' are skipped. Blanks around the key and
// the value are dropped; a value in double quotes keeps its inner blanks.
// Keys are those of settings_defaults.h. Values are checked for their form:
//   - identifiers (app_id, social_app_package, promoted_app.N) are letters,
//     digits, '.', '_' and '-' only, so an identifier never changes the
//     address it is appended to;
//   - addresses and prefixes begin with a scheme ("https:", "fb:") and hold
//     no blanks or control characters;
//   - product_name is any text without control characters (it may be empty).
// A line that breaks a rule (no '=', an unknown key, a bad value) is skipped
// with one "[Settings] ..." log line naming its line number; the value before
// it stays. A key given twice takes the later line. A missing file is
// normal and quiet. A file larger than 64 KiB is ignored as a whole.
//
// Rules of use: read through settings(), which loads the file from
// dataFolder() on first use; reloadSettings() reads it again (the app after
// installing the data folder, tests). Frame thread only.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/settings_defaults.h"

namespace vl {

inline constexpr std::string_view kSettingsFile = "settings.ini";

struct Settings {
  std::string appIdentifier;
  std::string productName;
  std::string storeListingPrefix;
  std::string promoLinkPrefix;
  std::string makerPageUrl;
  std::string makerPageAppLink;
  std::string socialAppPackage;
  std::array<std::string, defaults::kPromotedAppCount> promotedApps;

  // The values of settings_defaults.h.
  static Settings builtIn();
};

// One skipped line of a settings text.
struct SettingsProblem {
  int line = 0;
  std::string message;
};

// `base` with the lines of `text` applied. Skipped lines go to `problems`
// (when given) and are not logged; the caller decides.
Settings parseSettings(std::string_view text, const Settings& base, std::vector<SettingsProblem>* problems = nullptr);

// The settings in force: built in, then the data folder's settings.ini.
const Settings& settings();
void reloadSettings();

}  // namespace vl
