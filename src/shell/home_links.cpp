#include "shell/home_links.h"

#include "platform/log.h"

namespace vl::links {

std::string storeListingUrl() { return std::string(kStoreListingPrefix) + std::string(kAppIdentifier); }

void openUrl(std::string_view url) { log::info("Links", "open URL " + std::string(url)); }

std::vector<std::string> installedPackages() { return {}; }

}  // namespace vl::links
