#pragma once
// Keys of the preference store, as the game's saved data names them. Stored
// files rely on these exact texts: never rename one.
#include <string>
#include <string_view>

namespace vl::keys {

// 1 sounds on, 0 off; created with 1 when the home screen or the 2D menu starts.
inline constexpr std::string_view Sound = "Sound";
// 1 once the player went to rate the game or declined for good.
inline constexpr std::string_view Rated = "Rated";
// Qualifying moments since the last rate prompt (2D designer and 3D shop).
inline constexpr std::string_view RatePanelShown = "RatePanelShown";
// The same count for the 2D store.
inline constexpr std::string_view ShopRatePanelShown = "ShopRatePanelShown";
// Number of stored 3D designs, at most 6 once a save has finished.
inline constexpr std::string_view ModelNo = "ModelNo";
// 1 once the shop's first greeting was given.
inline constexpr std::string_view isFirst = "isFirst";
// Progress of the 2D hints: 1 after the first 2D save, 2 after the 2D store opened.
inline constexpr std::string_view firstTime = "firstTime";
// 1 once the decoration hint was shown.
inline constexpr std::string_view firstTimeGem = "firstTimeGem";
// Number of the next 2D picture file.
inline constexpr std::string_view fileName = "fileName";
// Number of the next 2D design record.
inline constexpr std::string_view Model2D = "Model2D";
// Order of the cross-promotion panel.
inline constexpr std::string_view LatestAds1 = "LatestAds1";

// "SavedShoes" + n: full path of the picture of 2D design record n.
inline std::string SavedShoes(int n) { return "SavedShoes" + std::to_string(n); }
// "AdsIndex" + i: entry i of the promotion order (absent reads as i).
inline std::string AdsIndex(int i) { return "AdsIndex" + std::to_string(i); }

// Stored 3D design n. k is a part (0 back and upper, 1 heel, 2 front, 3 sole),
// i a sub-mesh (0 to 2); numbers are plain decimals joined without separators,
// so part 0, sub-mesh 2 of design 3 is "PartColor02/3".
inline std::string PartColor(int k, int i, int n) {
  return "PartColor" + std::to_string(k) + std::to_string(i) + "/" + std::to_string(n);
}
inline std::string Part(int k, int n) { return "Part" + std::to_string(k) + "/" + std::to_string(n); }
// Present exactly when design n is.
inline std::string PatternNum(int n) { return "PatternNum/" + std::to_string(n); }
inline std::string PatternColor(int n) { return "PatternColor/" + std::to_string(n); }
inline std::string Diamond(int n) { return "Diamond/" + std::to_string(n); }
inline std::string DiamondColor(int n) { return "DiamondColor/" + std::to_string(n); }

}  // namespace vl::keys
