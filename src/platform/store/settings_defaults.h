#pragma once
// The built-in configuration of the game: every address of an outside page
// and every identifier the game names, in one place. A `settings.ini` in the
// data folder overrides any of them (platform/store/settings.h); these are what a
// fresh install uses.
//
//   key in settings.ini    default                                           what it is
//   app_id                 org.vorlanto.shoestudio                           the game's store identifier
//   product_name           Vorlanto                                          the game's name (first share's subject)
//   store_listing_prefix   https://play.google.com/store/apps/details?id=    our listing page = prefix + app_id
//   promo_link_prefix      https://play.google.com/store/apps/details?id=    a promoted app's page = prefix + its id
//   maker_page_url         https://vorlanto.example/maker                    the maker's social page, on the web
//   maker_page_app_link    fb://page/vorlanto.example                        the same page in the social app
//   social_app_package     com.facebook.katana                               that app's package identifier
//   promoted_app.N         kPromotedApps[N] below, N = 0..31                 the cross-promotion list, in order
//
// The maker's page lives under the reserved ".example" domain on purpose:
// nobody else's page is ever opened by accident, and a release sets the real
// address in its settings file. The promoted apps are our own made-up ones;
// their pictures are "Promos/" + N + "Ad", drawn in the same order.
#include <array>
#include <string_view>

namespace vl::defaults {

inline constexpr std::string_view appIdentifier = "org.vorlanto.shoestudio";
inline constexpr std::string_view productName = "Vorlanto";
inline constexpr std::string_view storeListingPrefix = "https://play.google.com/store/apps/details?id=";
inline constexpr std::string_view promoLinkPrefix = "https://play.google.com/store/apps/details?id=";
inline constexpr std::string_view makerPageUrl = "https://vorlanto.example/maker";
inline constexpr std::string_view makerPageAppLink = "fb://page/vorlanto.example";
inline constexpr std::string_view socialAppPackage = "com.facebook.katana";

inline constexpr int kPromotedAppCount = 32;
inline constexpr std::array<std::string_view, kPromotedAppCount> kPromotedApps = {
    "org.vorlanto.mippobakery",  "org.vorlanto.lumorocket",  "org.vorlanto.finnlyreef",
    "org.vorlanto.whiskerby",    "org.vorlanto.petalune",    "org.vorlanto.orbitop",
    "org.vorlanto.floatsy",      "org.vorlanto.tiarelle",    "org.vorlanto.gemzyvault",
    "org.vorlanto.tunetots",     "org.vorlanto.hueberry",    "org.vorlanto.pizzolo",
    "org.vorlanto.scoopsy",      "org.vorlanto.moonmellow",  "org.vorlanto.sunkin",
    "org.vorlanto.zoomblecars",  "org.vorlanto.treeva",      "org.vorlanto.hopplet",
    "org.vorlanto.flutterbee",   "org.vorlanto.puzzlyn",     "org.vorlanto.diceyduo",
    "org.vorlanto.boolio",       "org.vorlanto.botlings",    "org.vorlanto.donutzy",
    "org.vorlanto.cherriwink",   "org.vorlanto.brollyday",   "org.vorlanto.snowvy",
    "org.vorlanto.zappit",       "org.vorlanto.anchorly",    "org.vorlanto.mushmoo",
    "org.vorlanto.piccolu",      "org.vorlanto.kitewind",
};

}  // namespace vl::defaults
