/*
 * Reads the app's names and store page from the settings, and answers the package list as empty
 * unless a replacement is set.
 */
#include "platform/os/app_info.h"

#include "platform/store/settings.h"

namespace vl {
namespace {
// An engaged but empty list still counts as a replacement; only nullopt brings back the platform's
// own answer.
std::optional<std::vector<std::string>>& packageOverride() {
  static std::optional<std::vector<std::string>> list;
  return list;
}
}  // namespace

const std::string& appIdentifier() { return settings().appIdentifier; }
const std::string& productName() { return settings().productName; }
std::string storeListingUrl() { return settings().storeListingPrefix + settings().appIdentifier; }

std::vector<std::string> installedPackages() {
  if (packageOverride()) return *packageOverride();
  // The desktop has no package manager and no phone apps.
  return {};
}

void overrideInstalledPackages(std::optional<std::vector<std::string>> packages) {
  packageOverride() = std::move(packages);
}

}  // namespace vl
