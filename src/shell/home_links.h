#pragma once
// Outside pages the home screen and the 2D hub open: the game's store
// listing (rate buttons) and the maker's page on a social network (page
// buttons), with the answer that decides how the maker's page opens.
//
// The addresses are configuration (platform/store/settings.h: built-in defaults,
// overridden by the data folder's settings.ini); pages open through the
// platform's URL opener (platform/os/url_opener.h), which records every address
// and opens nothing in headless runs.
#include <string>
#include <string_view>

namespace vl::links {

// The store listing: the configured prefix followed by the game's identifier.
std::string storeListingUrl();
// The maker's page: its web address, the social app's own link to it, and
// that app's package identifier.
const std::string& makerPageWeb();
const std::string& makerPageAppLink();
const std::string& socialAppPackage();

void openUrl(std::string_view url);

}  // namespace vl::links
