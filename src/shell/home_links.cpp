/*
 * Forwards to the platform's settings and URL calls under one namespace.
 */
#include "shell/home_links.h"

#include "platform/os/app_info.h"
#include "platform/store/settings.h"
#include "platform/os/url_opener.h"

namespace vl::links {

// The vl:: qualifier matters: unqualified, the name would find this function itself and recurse
// forever.
std::string storeListingUrl() { return vl::storeListingUrl(); }
const std::string& makerPageWeb() { return settings().makerPageUrl; }
const std::string& makerPageAppLink() { return settings().makerPageAppLink; }
const std::string& socialAppPackage() { return settings().socialAppPackage; }

void openUrl(std::string_view url) { vl::openUrl(url); }

}  // namespace vl::links
