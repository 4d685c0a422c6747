/*
 * Builds the settings from built-in values overlaid with an optional file in the data folder.
 * settings() loads them on its first call and then keeps returning the same object.
 * reloadSettings() starts again from the built-in values, so a key taken out of the file falls
 * back to its default. parseSettings() works on text alone, without disk or shared state, and a
 * bad line costs only itself.
 */
#include "platform/store/settings.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/os/log.h"
#include "platform/os/services.h"

namespace vl {
namespace {

// That is 65536 bytes, and a file of exactly this size is still accepted. The log message in
// reloadSettings() spells the limit out and has to change with it.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kPromotedPrefix = "promoted_app.";

// Gives a view into the same text. '\r' is cut only at the end, which copes with Windows line
// ends.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool hasControl(std::string_view s) {
  // Unsigned, because bytes of UTF-8 letters could otherwise be negative and count as control
  // characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

// "scheme:" then anything without blanks or control characters.
bool isAddress(std::string_view s) {
  const auto colon = s.find(':');
  // A colon in first place means an empty scheme. Nothing is required behind the colon, so "abc:"
  // passes while "1a:b" fails on its first character.
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s.substr(0, colon))
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

enum class Form { identifier, address, text };

// One row ties a key to the member it fills and to the check its value must pass, so a plain text
// setting needs only a new row in kFields.
struct Field {
  std::string_view key;
  std::string Settings::*member;
  Form form;
};

constexpr Field kFields[] = {
    {"app_id", &Settings::appIdentifier, Form::identifier},
    {"product_name", &Settings::productName, Form::text},
    {"store_listing_prefix", &Settings::storeListingPrefix, Form::address},
    {"promo_link_prefix", &Settings::promoLinkPrefix, Form::address},
    {"maker_page_url", &Settings::makerPageUrl, Form::address},
    {"maker_page_app_link", &Settings::makerPageAppLink, Form::address},
    {"social_app_package", &Settings::socialAppPackage, Form::identifier},
};

bool fits(std::string_view value, Form form) {
  switch (form) {
    case Form::identifier: return isIdentifier(value);
    case Form::address: return isAddress(value);
    case Form::text: return !hasControl(value);
  }
  return false;
}

const char* formText(Form form) {
  switch (form) {
    case Form::identifier: return "an identifier (letters, digits, '.', '_', '-')";
    case Form::address: return "an address beginning with a scheme, without blanks";
    case Form::text: return "text without control characters";
  }
  return "";
}

// The slot promoted_app.N names, or nullopt when N is not 0..31.
std::optional<int> promotedIndex(std::string_view key) {
  // The caller has already matched the prefix, so the cut stays within the key.
  const std::string_view digits = key.substr(kPromotedPrefix.size());
  int n = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars() stops at the first character that does not belong to the number, so the end is
  // checked too: "3x" and an empty number are refused, "-1" parses but is below 0, and "07" is
  // taken as 7.
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n >= defaults::kPromotedAppCount)
    return std::nullopt;
  return n;
}

Settings& current() {
  static Settings s = Settings::builtIn();
  return s;
}
bool& loaded() {
  static bool l = false;
  return l;
}

}  // namespace

Settings Settings::builtIn() {
  Settings s;
  s.appIdentifier = defaults::appIdentifier;
  s.productName = defaults::productName;
  s.storeListingPrefix = defaults::storeListingPrefix;
  s.promoLinkPrefix = defaults::promoLinkPrefix;
  s.makerPageUrl = defaults::makerPageUrl;
  s.makerPageAppLink = defaults::makerPageAppLink;
  s.socialAppPackage = defaults::socialAppPackage;
  for (int i = 0; i < defaults::kPromotedAppCount; ++i) s.promotedApps[i] = defaults::kPromotedApps[i];
  return s;
}

Settings parseSettings(std::string_view text, const Settings& base, std::vector<SettingsProblem>* problems) {
  // Keys the text does not name keep their base value; of two valid lines for one key, the later
  // wins.
  Settings out = base;
  int lineNo = 0;
  auto problem = [&](std::string message) {
    if (problems) problems->push_back({lineNo, std::move(message)});
  };
  while (!text.empty()) {
    ++lineNo;
    const auto nl = text.find('\n');
    // Without a newline the length is npos, which takes all the remaining text, so the last line
    // needs no line end.
    std::string_view line = trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // '#' and ';' begin a comment only at the start of a line; further on they belong to the
    // value.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // Split at the first '=', so a value may contain more: "k = a=b" gives "a=b".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem("no '=' on the line");
      continue;
    }
    const std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    // One pair of quotes is removed after trimming, which lets a text keep blanks at its ends. The
    // size test stops a lone quote from counting as both.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);

    if (key.starts_with(kPromotedPrefix)) {
      const auto n = promotedIndex(key);
      if (!n) {
        problem("'" + std::string(key) + "': promoted apps are numbered 0 to " +
                std::to_string(defaults::kPromotedAppCount - 1));
      } else if (!isIdentifier(value)) {
        problem("'" + std::string(key) + "' needs " + formText(Form::identifier));
      } else {
        out.promotedApps[*n] = value;
      }
      continue;
    }
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (f.key == key) field = &f;
    if (!field) {
      problem("unknown key '" + std::string(key) + "'");
      continue;
    }
    if (!fits(value, field->form)) {
      problem("'" + std::string(key) + "' needs " + formText(field->form));
      continue;
    }
    out.*(field->member) = value;
  }
  return out;
}

void reloadSettings() {
  Settings s = Settings::builtIn();
  DataFolder& folder = dataFolder();
  // Having no file is normal and is not logged.
  if (folder.isValid() && folder.exists(kSettingsFile)) {
    const auto bytes = folder.readFile(kSettingsFile);
    if (!bytes) {
      log::warn("Settings", "settings.ini could not be read; the built-in settings apply");
    } else if (bytes->size() > kMaxFileBytes) {
      log::warn("Settings", "settings.ini is larger than 64 KiB and is ignored; the built-in settings apply");
    } else {
      // The view looks into bytes, which must outlive the parsing.
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      std::vector<SettingsProblem> problems;
      s = parseSettings(text, s, &problems);
      for (const SettingsProblem& p : problems)
        log::warn("Settings", "settings.ini line " + std::to_string(p.line) + " skipped: " + p.message);
    }
  }
  // Assigned in place: references from settings() stay valid and show the new values, but pointers
  // or views into the old texts must not be kept across a reload.
  current() = std::move(s);
  loaded() = true;
}

const Settings& settings() {
  if (!loaded()) reloadSettings();
  return current();
}

}  // namespace vl
