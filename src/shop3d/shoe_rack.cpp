// The rack's build step, its taps, prices, buying and removal.
#include "shop3d/shoe_rack.h"

#include <algorithm>
#include <string>

#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/anim/model_instance.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "shell/global_values.h"
#include "shop3d/anchor_text.h"
#include "shop3d/seller.h"
#include "studio3d/color_text.h"
#include "studio3d/delete_model.h"
#include "studio3d/shoe_assembly.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

// Builds the shelf from the stored designs and carries a shoe from tap to sale or removal. On
// waking it binds its methods by name, clears the slot prices and builds one shoe per design;
// afterwards the tap handlers look up the rack on the main camera and drive it. A shoe tap records
// the slot in GlobalValues::destroyShoe and shows and prices its tag, the buy target moves that
// shoe into the gift box, and the end of the camera turn hands over to the Seller. Buying and
// removal both read destroyShoe again, so it must hold the tapped slot until the sale is over.
constexpr std::string_view kTag = "ShoeRack";
constexpr std::string_view kRackShoe = "3D/Prefabs/Shop_Prefab/0";
const Vec3 kBoughtShoeLocal{-0.061f, 0.037f, 0};
constexpr float kBuyMoveSeconds = 0.9f;
constexpr float kBuyTurnSeconds = 1.0f;
constexpr Vec3 kBuyTurn{9, 69, 0};
constexpr float kCloseTagSeconds = 0.5f;
constexpr Color kPriceInk{0.24f, 0.15f, 0.31f, 1};

// Tag placement away from the resource's own: world rotation and local place.
const Vec3 kSideTagRotation{0, -90, 0};
const Vec3 kSideTagNear{0.46f, 2.52f, 0};
const Vec3 kSideTagFar{-0.55f, 2.52f, 0.13f};

// Slot 3 gives "Price3". PriceOnOff puts this name on a tag when it shows it, and selectShoe finds
// the earlier tag again by building the same name from the old slot.
std::string priceTagName(int slot) { return "Price" + std::to_string(slot); }

// A tag counts as hidden by zero scale, not by being inactive. The exact comparison works because
// the rack's own hiding writes exactly Vec3(0).
bool hidden(const GameObject& tag) { return tag.transform().localScale() == Vec3(0); }

// The shoe's touch box, fitted to the parts it now holds (the resource's own
// box spans nothing until the parts are in).
void fitTouchBox(GameObject& shoe) {
  gfx::Bounds local;
  const Mat4 toLocal = shoe.transform().worldToLocal();
  for (int k = 0; k < kPartCount && k < shoe.childCount(); ++k) {
    for (MeshRenderer* r : shoe.child(k)->getComponentsInChildren<MeshRenderer>(true)) {
      const gfx::Bounds w = r->worldBounds();
      if (w.isEmpty()) continue;
      // The bits of c choose min or max per axis: c = 5 (binary 101) takes max x, min y, max z.
      // All eight corners are needed because, once turned into the shoe's space, any of them may
      // be the outermost.
      for (int c = 0; c < 8; ++c) {
        const Vec3 corner{c & 1 ? w.max.x : w.min.x, c & 2 ? w.max.y : w.min.y, c & 4 ? w.max.z : w.min.z};
        local.add(Vec3(toLocal * Vec4(corner, 1)));
      }
    }
  }
  // With nothing to measure, the shoe keeps whatever box it came with.
  if (local.isEmpty()) return;
  BoxCollider* box = shoe.getComponent<BoxCollider>();
  if (!box) box = &shoe.addComponent<BoxCollider>();
  box->center = local.center();
  box->size = local.size();
}

// The object below `root` (or root) tagged `tag`.
GameObject* findTagged(GameObject& root, std::string_view tag) {
  // Depth first, the object itself before its children, so the first match in child order wins.
  if (root.tag() == tag) return &root;
  for (const auto& c : root.children())
    if (GameObject* found = findTagged(*c, tag)) return found;
  return nullptr;
}

}  // namespace

// The paths are made with the same helpers buildDesign uses, so what is read ahead matches what
// the build asks for. Change the two together.
RackFiles rackFiles(const PreferenceStore& store) {
  RackFiles files;
  auto add = [](std::vector<std::string>& list, std::string path) {
    // Designs often share parts; the search keeps the first mention of a path and drops repeats,
    // leaving the list in order of first use.
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
  };
  add(files.models, std::string(kRackShoe));
  for (const StoredDesign& design : loadStoredDesigns(store)) {
    for (int k = 0; k < kPartCount; ++k) add(files.models, shoeMeshPath(k, design.parts[k]));
    if (design.diamond) add(files.models, shoeMeshPath(kDiamondCategory, design.diamond->index));
    add(files.pictures, shoeMeshPath(kPatternCategory, design.patternNum));
  }
  return files;
}

ShoeRack* findShoeRack() {
  Camera* cam = Camera::main();
  return cam ? cam->gameObject().getComponent<ShoeRack>() : nullptr;
}

std::optional<Color> ShoeRack::ParseColor(std::string_view colorString) { return parseColorText(colorString); }

GameObject* ShoeRack::container() const {
  // The child counts are checked at both levels, so an incomplete shelf gives null and callers
  // treat it as having no shoes.
  GameObject* rack = Shelve && Shelve->childCount() > 1 ? Shelve->child(1) : nullptr;
  return rack && rack->childCount() > 0 ? rack->child(0) : nullptr;
}

Seller* ShoeRack::seller() const {
  GameObject* parent = gameObject().parent();
  // A camera with a parent gets that parent's Seller or null; the search through findSeller
  // happens only when there is no parent at all.
  return parent ? parent->getComponent<Seller>() : findSeller();
}

void ShoeRack::sound(int clip) const {
  if (Seller* s = seller()) s->CalculatorSound(clip);
}

// Tween completions call back by name ("Pay", "InventoryOff"), so a renamed method needs its bound
// string and each use of it changed too.
void ShoeRack::awake() {
  bind("savedModel", [this] { savedModel(); });
  bind("Proceed", [this] { Proceed(); });
  // Only a non-zero int means buy. A missing argument or one of another type counts as false and
  // merely hides the tag.
  bind("priceTag", [this](const Arg& a) {
    const int* b = std::get_if<int>(&a);
    priceTag(b && *b != 0);
  });
  bind("BuyShoe", [this] { BuyShoe(); });
  bind("Pay", [this] { Pay(); });
  bind("deleteModel", [this] { deleteModel(); });
  bind("discardShoe", [this] { discardShoe(); });
  bind("CloseInventory", [this] { CloseInventory(); });
  bind("InventoryOff", [this] { InventoryOff(); });
  rate.clickSound = [this] { sound(Seller::kClipClick); };

  // The scene's load: the design count, and a fresh price for every slot.
  GlobalValues::ModelNumber = storedDesignCount(preferences());
  // An empty string marks a slot as not yet priced; Proceed fills it on first showing.
  GlobalValues::PriceRecord.assign(kRackSlots, std::string());
  // The shoes are built at the load, so the director's first steps (which
  // may already discard slot 0) find them.
  savedModel();
}

void ShoeRack::start() {
  // The one-finger rule of a shoe tap needs the second finger counted, so the
  // rack keeps multi-touch on (the studio turns it off).
  input().setMultiTouchEnabled(true);
  // With no first tag given by the scene, the scene-start pricing prices slot 0.
  if (!priceTagPrevious)
    if (GameObject* c = container(); c && c->childCount() > 0) priceTagPrevious = c->child(0)->child(kTagChild);
  Proceed();
}

void ShoeRack::update() {
  const bool rateShowing = RateUs && RateUs->parent() && RateUs->parent()->activeSelf();
  // True means shoe taps are refused: either the rack view has been left or the rate prompt's
  // parent is showing.
  GlobalValues::InventoryCheck = !GlobalValues::shoeRack || rateShowing;
}

// --- Building ---------------------------------------------------------------------

void ShoeRack::savedModel() {
  Shoe.clear();
  if (!container() || !NewPositions) {
    log::warn(kTag, "no shoe container or slot places; the rack stays empty");
    return;
  }
  // The count is read clamped (stored_design.h), and a design past the last
  // slot place is left off, so a tampered "ModelNo" never runs the loop long.
  for (const StoredDesign& design : loadStoredDesigns(preferences())) {
    if (design.number >= NewPositions->childCount()) {
      log::warn(kTag, "design " + std::to_string(design.number) + " has no slot on the shelf; left off");
      continue;
    }
    buildDesign(design.number, design);
  }
}

void ShoeRack::buildDesign(int j, const StoredDesign& design) {
  GameObject& place = *NewPositions->child(j);
  GameObject& shoe = instantiateModel(kRackShoe, *container());
  // The place and the shoe hang from different parents, so world position and rotation are copied,
  // not local ones.
  shoe.transform().setPosition(place.transform().position());
  shoe.transform().setRotation(place.transform().rotation());
  Shoe.push_back(&shoe);
  shoe.addComponent<ShoeSelection>();
  if (GameObject* buy = shoe.find("PriceTag/BuyTarget")) buy->addComponent<PriceTagOn>();
  if (GameObject* close = shoe.find("PriceTag/CloseTarget")) close->addComponent<ClosePriceTag>();
  if (GameObject* text = shoe.find("PriceTag/Card/PriceText")) anchorText(*text, 0.2f, kPriceInk);
  if (GameObject* label = shoe.find("PriceTag/BuyTarget/Label")) anchorText(*label, 0.09f, Color::white()).text = "BUY";

  // Made once per shoe and shared by all its patterned parts.
  const Material layer =
      patternLayer(Mat1, loadPicture(shoeMeshPath(kPatternCategory, design.patternNum)), design.patternColor);
  for (int k = 0; k < kPartCount && k < shoe.childCount(); ++k) {
    GameObject& holder = *shoe.child(k);
    if (GameObject* placeholder = holder.childCount() > 0 ? holder.child(0) : nullptr) {
      placeholder->setActive(false);
      placeholder->destroy();
    }
    GameObject& model = placePartModel(holder, k, design.parts[k]);
    colorSubMeshes(model, design.partColors[k]);
    if (k < kPatternedParts) layPattern(model, layer, PatternReach::firstSubMesh);
  }
  // The front just placed, by its model's tag; it loses the tag at the end of
  // this design, so the next design's search finds its own front.
  GameObject* front = findTagged(shoe, "FrontTag" + std::to_string(design.parts[kFrontPart]));
  if (front) {
    if (design.diamond) placeDiamond(*front, design.diamond->index, design.diamond->color);
    front->setTag("Untagged");
  }
  // Comes last because it measures the renderers under the part holders, which must be in place by
  // then.
  fitTouchBox(shoe);
}

// --- Taps and prices -------------------------------------------------------------

void ShoeRack::selectShoe(GameObject& root) {
  sound(Seller::kClipShoe);
  // The click has already sounded, so a refused tap is heard but changes nothing.
  if (GlobalValues::InventoryCheck || input().touchCount() != 1) return;
  // destroyShoe still names the previously tapped slot here, so this must run before the new slot
  // is stored below.
  if (GameObject* previous = scene().findWithTag(priceTagName(GlobalValues::destroyShoe)))
    if (!hidden(*previous)) previous->transform().setLocalScale(Vec3(0));
  // Arms the pricing step: PriceOnOff ends in Proceed(), which returns at once unless this flag is
  // set.
  GlobalValues::Proceed = true;
  GlobalValues::destroyShoe = root.siblingIndex();
  PriceOnOff(root);
}

void ShoeRack::PriceOnOff(GameObject& temp) {
  // Hiding comes before showing, so tapping the same shoe again ends with its tag visible.
  if (priceTagPrevious && !hidden(*priceTagPrevious)) priceTagPrevious->transform().setLocalScale(Vec3(0));
  GameObject* tag = temp.childCount() > kTagChild ? temp.child(kTagChild) : nullptr;
  if (!tag) return;
  priceTagPrevious = tag;
  priceTagIndex = temp.siblingIndex();
  tag->setTag(priceTagName(priceTagIndex));
  tag->transform().setLocalScale(Vec3(1));
  placeTag(*tag, priceTagIndex);
  Proceed();
}

void ShoeRack::placeTag(GameObject& tag, int slot) const {
  const bool crowded = static_cast<int>(Shoe.size()) > kMaxStoredDesigns;
  const bool odd = slot % 2 != 0;
  if (!crowded && !odd) return;  // the resource's own place
  tag.transform().setEulerAngles(kSideTagRotation);
  // On an uncrowded shelf slot 2 keeps its own place and slot 3 goes near; on a crowded one slot 2
  // goes near and slot 3 far, so neighbouring tags stand apart.
  tag.transform().setLocalPosition(crowded && odd ? kSideTagFar : kSideTagNear);
}

void ShoeRack::Proceed() {
  // The flag works as a one-shot: it is cleared at the end, so another call without a new tap
  // prices nothing.
  if (!GlobalValues::Proceed) return;
  Inventory = priceTagPrevious;
  // The + 1 lets kPriceMax itself be drawn.
  const int drawn = random().range(kPriceMin, kPriceMax + 1);
  GlobalValues::Price = static_cast<float>(drawn);
  const int slot = priceTagIndex;
  if (slot >= 0) {
    // Slots past the initial kRackSlots grow the record: slot 8 resizes it to 9 entries, the new
    // one empty and so still unpriced.
    if (slot >= static_cast<int>(GlobalValues::PriceRecord.size())) GlobalValues::PriceRecord.resize(slot + 1);
    std::string& entry = GlobalValues::PriceRecord[slot];
    if (entry.empty()) entry = std::to_string(drawn);  // a slot keeps one price for the whole visit
    GameObject* card = Inventory && Inventory->childCount() > 0 ? Inventory->child(0) : nullptr;
    GameObject* line = card && card->childCount() > 0 ? card->child(0) : nullptr;
    Price = line ? line->getComponent<TextMesh>() : nullptr;
    if (Price) Price->text = "$" + entry;
  }
  GlobalValues::Proceed = false;
}

void ShoeRack::priceTag(bool shoeSelected) {
  // Both targets on the tag close it; only the buy target goes on to the purchase.
  if (priceTagPrevious) priceTagPrevious->transform().setLocalScale(Vec3(0));
  if (shoeSelected) BuyShoe();
}

// --- Buying ------------------------------------------------------------------------

void ShoeRack::BuyShoe() {
  sound(Seller::kClipClick);
  GameObject* c = container();
  const int slot = GlobalValues::destroyShoe;
  // Checked before anything moves, so a stale slot or an empty shelf leaves the scene as it was.
  GameObject* bought = c && slot >= 0 && slot < c->childCount() ? c->child(slot) : nullptr;
  if (!bought || !ShoeBox) {
    log::warn(kTag, "no shoe at slot " + std::to_string(slot) + " to buy");
    return;
  }
  ShoeBox->setActive(true);
  // Leaving the container shifts the later shoes down one child index. Seller::returnShoe undoes
  // this by inserting the shoe at destroyShoe again.
  bought->setParent(ShoeBox.get(), true);
  bought->transform().setLocalPosition(kBoughtShoeLocal);

  GameObject& camera = gameObject();
  if (boughtShoeCam) tween::moveWorld(camera, boughtShoeCam->transform().position(), kBuyMoveSeconds).replaceRunning();
  const Vec3 now = camera.transform().eulerAngles();
  // The turn lasts 1.0 s against 0.9 s for the move, so the camera has arrived when "Pay" runs.
  // The current z angle is kept.
  tween::rotateWorld(camera, {kBuyTurn.x, kBuyTurn.y, now.z}, kBuyTurnSeconds).replaceRunning().onComplete(*this, "Pay");
  if (Seller* s = seller()) s->disableToCounter();
  // From the next update this sets InventoryCheck, which blocks shoe taps during the sale.
  GlobalValues::shoeRack = false;
}

void ShoeRack::Pay() {
  // Must be set first: Seller::Pay returns early without it and clears it once used.
  GlobalValues::AtCounter = true;
  if (Seller* s = seller()) s->Pay();
}

// --- Removal -----------------------------------------------------------------------

void ShoeRack::deleteModel() {
  DeleteModel* remover = gameObject().getComponent<DeleteModel>();
  if (remover) remover->deleteDesign();
  const int slot = GlobalValues::destroyShoe;
  GameObject* gone = nullptr;
  // DeleteShoe chooses where the shoe is: set, it is still on the shelf at destroyShoe; clear, it
  // was sold and Seller::GiftInHand has moved it into the carried box.
  if (GlobalValues::DeleteShoe) {
    GameObject* c = container();
    gone = c && slot >= 0 && slot < c->childCount() ? c->child(slot) : nullptr;
  } else {
    gone = giftBox2 && giftBox2->childCount() > 3 ? giftBox2->child(3) : nullptr;
  }
  if (gone) gone->destroy();
  if (remover) remover->Arrange();
}

void ShoeRack::discardShoe() {
  // Set before deleteModel, which takes its slot from here and not from an argument.
  GlobalValues::destroyShoe = 0;
  ShoeSelect(0);
  deleteModel();
}

void ShoeRack::ShoeSelect(int model) {
  if (model < 0 || model >= static_cast<int>(Shoe.size()) || !Shoe[model]) {
    log::info(kTag, "no rack shoe " + std::to_string(model) + " to take off the shelf");
    return;
  }
  Shoe[model]->destroy();
  // Later entries move down one, so the old Shoe[1] becomes Shoe[0]. The shorter list also feeds
  // the crowding test in placeTag.
  Shoe.erase(Shoe.begin() + model);
}

void ShoeRack::CloseInventory() {
  if (!Inventory) return;
  // The tag shrinks first and is switched off only when the tween completes, otherwise the
  // shrinking would not be seen.
  tween::scale(*Inventory, Vec3(0), kCloseTagSeconds).replaceRunning().onComplete(*this, "InventoryOff");
}

void ShoeRack::InventoryOff() {
  if (!Inventory) return;
  Inventory->setActive(false);
  if (GameObject* parent = Inventory->parent()) parent->setActive(false);
}

// --- Tap handlers ----------------------------------------------------------------------

void ShoeSelection::onPointerDown() {
  // The handler sits on the shoe's root, whose sibling index selectShoe takes as the slot. Without
  // a rack on the main camera the tap is ignored.
  if (ShoeRack* rack = findShoeRack()) rack->selectShoe(gameObject());
}

void PriceTagOn::onPointerDown() {
  if (ShoeRack* rack = findShoeRack()) rack->priceTag(true);
}

void ClosePriceTag::onPointerDown() {
  if (ShoeRack* rack = findShoeRack()) rack->priceTag(false);
}

}  // namespace vl
