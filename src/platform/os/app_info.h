#pragma once
// What the phone tells an app about itself and its neighbours: the game's
// identifier and product name, its store listing page, and the packages
// installed beside it.
//
// Identifier, name and listing come from the settings (platform/store/settings.h).
// The installed-packages list is the package manager's answer on a phone; on
// the desktop no phone app is ever installed, so it is empty. Tests (and the
// automation of a phone-like run) may put a list in its place.
//
// Frame thread only.
#include <optional>
#include <string>
#include <vector>

namespace vl {

const std::string& appIdentifier();
const std::string& productName();
// The store listing page: the configured prefix followed by the identifier.
std::string storeListingUrl();

// Package identifiers of the installed apps, in the package manager's order.
std::vector<std::string> installedPackages();
// Replaces the answer of installedPackages (nullopt: the platform's own).
void overrideInstalledPackages(std::optional<std::vector<std::string>> packages);

}  // namespace vl
