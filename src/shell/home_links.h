#pragma once
// Outside pages the home screen and the 2D hub open: the game's store
// listing (rate buttons) and the maker's page on a social network (page
// buttons), plus the phone's list of installed apps that decides how the
// maker's page opens.
//
// Opening goes through one function so the whole shell opens pages the same
// way; each opening writes "[Links] open URL ..." to the debug log, which is
// what a desktop run without a browser shows.
#include <string>
#include <string_view>
#include <vector>

namespace vl::links {

// The maker's page: its web address, the social app's own link to it, and
// that app's package identifier.
inline constexpr std::string_view kMakerPageWeb = "https://www.facebook.com/vorlanto.games";
inline constexpr std::string_view kMakerPageAppLink = "fb://page/vorlanto.games";
inline constexpr std::string_view kSocialAppPackage = "com.facebook.katana";
// The store listing page: a prefix followed by the game's identifier.
inline constexpr std::string_view kStoreListingPrefix = "market://details?id=";
inline constexpr std::string_view kAppIdentifier = "com.vorlanto.shoedesigner";

std::string storeListingUrl();
void openUrl(std::string_view url);
// Package identifiers of the installed apps, in the package manager's order
// (empty on the desktop).
std::vector<std::string> installedPackages();

}  // namespace vl::links
