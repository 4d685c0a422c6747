// The settings file parser on any text: every value it keeps has the form
// its key demands, and each skipped line names a line of the text.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/store/settings.h"

namespace {

// An empty string passes, since all_of holds on no characters; the check covers the form, not
// whether a value is there.
bool identifier(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}
// Taking each char as unsigned keeps UTF-8 bytes from 0x80 up out of the control range; as a
// signed char they would be negative and count as below 0x20.
bool noControls(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}
// The colon is required, so unlike the other two checks this one fails on an empty string.
bool address(const std::string& s) {
  return noControls(s) && s.find(' ') == std::string::npos && s.find(':') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  const std::string_view text = fuzz::asText(data, size);
  std::vector<SettingsProblem> problems;
  const Settings s = parseSettings(text, Settings::builtIn(), &problems);
  // One more than the newlines: "a\nb" has 2 lines, empty text has 1, and a final newline opens
  // one more, empty line.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const SettingsProblem& p : problems)
    fuzz::require(p.line >= 1 && p.line <= lines && !p.message.empty(), "a problem names a line of the text");
  fuzz::require(identifier(s.appIdentifier) && identifier(s.socialAppPackage), "identifiers keep their form");
  for (const std::string& app : s.promotedApps) fuzz::require(identifier(app), "promoted apps are identifiers");
  fuzz::require(address(s.storeListingPrefix) && address(s.promoLinkPrefix) && address(s.makerPageUrl) &&
                    address(s.makerPageAppLink), "addresses keep their form");
  fuzz::require(noControls(s.productName), "the product name has no control characters");
  return 0;
}
