/*
 * Builds lists of picture paths and decodes nothing itself: the caller chooses whether a list is
 * preloaded, prefetched or uploaded ahead. Fixed paths are written out, the studio's menu paths
 * are counted out from its item counts, and the 2D rooms' larger sets come from whole resource
 * folders. A 2D room's pictures are split by when they are needed, so its first view can be made
 * ready without the rest. No state is kept between calls; each call returns a new vector that the
 * caller owns.
 */
#include "scenes/scene_pictures.h"

#include <initializer_list>
#include <string_view>

#include "platform/core/resources.h"
#include "studio2d/item_pictures.h"
#include "studio3d/game_manager.h"

namespace vl::scene_pictures {
namespace {

// A pointer to a string_view does not convert to a string, so the braces select vector's
// iterator-range constructor. That one builds an owning string from each view, which a list of
// views could not do implicitly.
std::vector<std::string> listOf(std::initializer_list<std::string_view> paths) {
  return {paths.begin(), paths.end()};
}

// Adds to the end and leaves what `out` already holds in place, so a caller can put its urgent
// paths first.
void appendFolder(std::vector<std::string>& out, const std::string& folder) {
  for (std::string& p : Resources::list(folder, ResourceKind::picture)) out.push_back(std::move(p));
}

// "3D/Menu/<category>/<item>", the first item of each category or the rest.
std::vector<std::string> studioMenu(bool firsts) {
  std::vector<std::string> out;
  // For a category of 5 items, `firsts` gives i = 0 with n = 1, so item 0 alone; otherwise i runs
  // from 1 to 4. A category of one item adds nothing to the rest, while the first pass lists item
  // 0 without asking for the count.
  for (int c = 0; c < GameManager::kCategoryCount; ++c)
    for (int i = firsts ? 0 : 1, n = firsts ? 1 : studioItemCount(c); i < n; ++i)
      out.push_back("3D/Menu/" + std::to_string(c) + "/" + std::to_string(i));
  return out;
}

// The rate prompt's panel, stars and answers, which the shop and both 2D
// rooms build at their load.
void appendRatePanel(std::vector<std::string>& out) {
  // emplace_back is needed here because a string is built from a string_view only explicitly;
  // push_back would not compile.
  for (std::string_view p : {"UI/Rate/Panel", "UI/Rate/StarFull", "UI/Rate/StarEmpty", "UI/Buttons/LabelRateNow",
                             "UI/Buttons/LabelLater", "UI/Buttons/LabelNever"})
    out.emplace_back(p);
}

}  // namespace

std::vector<std::string> homeFirstFrame() {
  return listOf({"UI/Home/Background", "UI/Buttons/SoundOn", "UI/Buttons/LabelMyDesigns", "UI/Buttons/Share",
                 "UI/Buttons/MoreGames", "UI/Panels/Toast"});
}

std::vector<std::string> home() {
  // Starting from the first frame's list keeps those six paths at the front, and the loop names
  // only what that list lacks.
  std::vector<std::string> out = homeFirstFrame();
  for (std::string_view p : {"UI/Buttons/Rate", "UI/Buttons/Like", "UI/Home/PlayButton", "UI/Home/TitleShoe",
                             "UI/Home/Subtitle", "UI/Home/Title", "UI/Home/Loading", "UI/Home/Play2D",
                             "UI/Home/Play3D", "UI/Buttons/Back",
                             "UI/Buttons/Close", "UI/Buttons/LabelLater", "UI/Buttons/LabelNever",
                             "UI/Buttons/LabelRateNow", "UI/Buttons/SoundOff", "UI/Promo/Panel", "UI/Rate/Panel",
                             "UI/Rate/StarEmpty", "UI/Rate/StarFull"})
    out.emplace_back(p);
  return out;
}

// Both sound pictures are listed because the button has an on and an off state. The toast is the
// strip of the loading dialog, which stays hidden until a room loads.
std::vector<std::string> hub() {
  return listOf({"UI/Hub/Background", "UI/Hub/DesignButton", "UI/Hub/StoreButton", "UI/Panels/Toast",
                 "UI/Buttons/Back", "UI/Buttons/SoundOn", "UI/Buttons/SoundOff", "UI/Buttons/Rate",
                 "UI/Buttons/Like"});
}

// The patterns worn by the rack's shoes are not here; the shop's build preloads them from
// scene_models::shopPictures().
std::vector<std::string> shop() {
  std::vector<std::string> out =
      listOf({"UI/Bubbles/Right", "UI/Bubbles/Left", "UI/Panels/Choice", "UI/Panels/Sold",
              "UI/Buttons/LabelShowcase", "UI/Buttons/LabelNewDesign", "UI/Buttons/LabelStart", "UI/Buttons/Home",
              "UI/Buttons/LabelCounter", "UI/Buttons/LabelNextCustomer", "UI/Buttons/LabelHome"});
  appendRatePanel(out);
  return out;
}

std::vector<std::string> studio() {
  std::vector<std::string> out = listOf(
      {"UI/Designer/ColorPanel", "UI/Designer/ItemSlot", "UI/Designer/CategoryPanel", "3D/UI_new/Main1_24",
       "3D/UI_new/Main1_23", "UI/Buttons/Done", "UI/Buttons/Save", "UI/Buttons/Exit", "UI/Buttons/Edit",
       "UI/Buttons/Store", "UI/Buttons/Design", "UI/Buttons/Palette", "UI/Buttons/Like", "UI/Buttons/Close",
       "UI/Buttons/Share", "UI/Panels/Panel", "UI/Studio/Part1", "UI/Studio/Part2", "UI/Studio/Part3",
       "UI/Panels/SaveDesign", "UI/Buttons/LabelYes", "UI/Buttons/LabelNo", "UI/Panels/Proceed",
       "UI/Buttons/LabelProceed", "UI/Buttons/LabelCancel", "UI/Panels/Toast", "UI/Buttons/Undo",
       "UI/Buttons/Redo"});
  // Only item 0 of each category goes in here. studioLater() starts at item 1, so the two lists
  // share no thumbnail.
  for (std::string& p : studioMenu(true)) out.push_back(std::move(p));
  return out;
}

std::vector<std::string> studioLater() { return studioMenu(false); }

std::vector<std::string> designerFirstView() {
  // What its first frame shows: the hub and the room's own build ready
  // these; the rest (designerHidden) decodes behind the build.
  std::vector<std::string> out = listOf(
      {"UI/Designer/Background", "Shoe2D/Sole", "Shoe2D/Foot", "mask/03", "items0/03", "items1/01",
       "UI/Designer/Trash", "UI/Designer/CategoryPanel", "UI/Designer/ItemPanel", "UI/Designer/ItemSlot",
       "UI/Designer/ItemSelected"});
  // The folder name is a lookup key, so its spelling must stay the same as the resource folder's.
  appendFolder(out, "catagory");
  // Menu folder 0 belongs to the first view; designerLater() takes up from folder 1.
  appendFolder(out, item_pictures::menuFolder(0));
  for (std::string_view p : {"UI/Buttons/Palette", "UI/Buttons/FootShow", "UI/Buttons/Done", "UI/Buttons/StepBack",
                             "UI/Buttons/StepForward", "UI/Designer/ColorPanel"})
    out.emplace_back(p);
  return out;
}

// The foot button's other picture, FootHide, waits here, while FootShow is in the first view.
std::vector<std::string> designerHidden() {
  std::vector<std::string> out =
      listOf({"UI/Designer/GemHint", "UI/Designer/Saved", "UI/Hint/Hand", "UI/Buttons/FootHide", "UI/Buttons/Save",
              "UI/Buttons/Undo", "UI/Panels/WhatNext", "UI/Buttons/LabelStore", "UI/Buttons/LabelNewDesign",
              "UI/Buttons/LabelHome", "UI/Panels/SaveDesign", "UI/Buttons/LabelYes", "UI/Buttons/LabelNo"});
  appendRatePanel(out);
  return out;
}

std::vector<std::string> designerLater() {
  std::vector<std::string> out;
  // The bounds are fixed: folder 0 is already in designerFirstView(), and a menu folder beyond 5
  // would need the upper bound raised to be read ahead.
  for (int c = 1; c <= 5; ++c) appendFolder(out, item_pictures::menuFolder(c));
  return out;
}

// Takes both folders whole, so it can name mask/03 again, which the first view also lists.
std::vector<std::string> designerMasks() {
  std::vector<std::string> out;
  appendFolder(out, "mask");
  appendFolder(out, "maskfoot");
  return out;
}

// The two shoe layers, items0/03 and items1/01, are also in designerFirstView(), and the hub asks
// for both lists one after the other.
std::vector<std::string> storeFirstView() {
  // The room as it opens first, its people as they stand and the shoe shown
  // on its counter; without designs, the empty shelf's notice and carousel.
  return listOf({"UI/Store/Background", "UI/Store/Shelf", "UI/Store/Counter", "UI/Store/SalesGirl/Idle",
                 "UI/Store/Customer/Walk0", "items0/03", "items1/01", "UI/Buttons/Exit", "UI/Buttons/Store",
                 "UI/Store/Empty", "UI/Buttons/Prev", "UI/Buttons/Next", "UI/Buttons/LabelBuy"});
}

std::vector<std::string> storeHidden() {
  // What its sale and its quick-sell tray show.
  std::vector<std::string> out = listOf(
      {"UI/Store/Machine", "UI/Store/Till", "UI/Store/MachineOk", "UI/Store/Card", "UI/Store/PriceTag",
       "UI/Store/BoxChoice1", "UI/Store/BoxChoice2",
       "UI/Store/BoxChoice3", "UI/Store/BoxChoice4", "UI/Store/BoxChoice5", "UI/Buttons/LabelNextCustomer",
       "UI/Buttons/LabelDesign", "UI/Store/Sold", "UI/Store/CarouselCard", "UI/Store/CarouselCardLifted",
       "UI/Buttons/Close"});
  appendRatePanel(out);
  // Read as a folder, so the set of boxes can change without an edit here.
  appendFolder(out, "Box");
  return out;
}

// Whole folders again, so the standing and first walking frames from storeFirstView() can come up
// a second time.
std::vector<std::string> storePeople() {
  std::vector<std::string> out;
  appendFolder(out, "UI/Store/Customer");
  appendFolder(out, "UI/Store/SalesGirl");
  return out;
}

}  // namespace vl::scene_pictures
