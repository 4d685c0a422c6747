/*
 * Gathers the paths of the models and pictures that the shop and the studio place, and starts
 * reading a list of models before its scene is entered.
 */
#include "scenes/scene_models.h"

#include "platform/anim/model_instance.h"
#include "platform/os/services.h"
#include "shop3d/shoe_rack.h"
#include "studio3d/shoe_assembly.h"

namespace vl::scene_models {

std::vector<std::string> shop() {
  std::vector<std::string> out = {
      "3D/Sets/ShopRoom",    "3D/Sets/Shelf",     "3D/Sets/Counter",  "3D/Sets/GiftBox/0", "3D/Sets/GiftBox/1",
      "3D/Sets/CardMachine", "3D/Sets/DebitCard", "3D/Sets/SpinHeel", "3D/Sets/SpinStar",  "3D/Sets/HangingLights",
      "3D/Characters/Customer", "3D/Characters/Shopkeeper"};
  // The preferences are passed in on each call, so the rack's part of the list can differ from one
  // call to the next.
  for (std::string& p : rackFiles(preferences()).models) out.push_back(std::move(p));
  return out;
}

std::vector<std::string> studio() {
  std::vector<std::string> out = {"3D/Sets/StudioBackdrop", "3D/Sets/StudioStand"};
  for (int k = 0; k < kPartCount; ++k) out.push_back(shoeMeshPath(k, 0));
  out.push_back(shoeMeshPath(kDiamondCategory, 0));
  return out;
}

std::vector<std::string> shopPictures() { return rackFiles(preferences()).pictures; }

// The span may view a temporary vector, as in the shop's build, so it is valid only until this
// call returns.
void readAhead(std::span<const std::string> models) {
  prefetchModels(models);
  uploadModelsAhead(models);
}

}  // namespace vl::scene_models
