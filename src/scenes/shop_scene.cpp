// Scene 1, the 3D shop. The player looks along +X across the shop: the
// shopkeeper behind the counter (right), the customer in front of it (left),
// the shelf of stored designs on the far wall beyond, the card machine at the
// counter's far end. Objects that a component field refers to carry that
// field's name.
//
// Roots: the two halves of the room, the shelf (`shelve`) with the slot
// places (`NewPositions`, `Positions`), the counter with the gift box
// (`GiftBox`), the card machine, the card (`debitCard`), the customer, the
// shopkeeper (Seller, its animator, the blink and the gift relay; its
// children 0 to 5 are the figure, 6 the main camera with the rack, 7 the
// carried box `giftBox2`), the camera marks, the props, the sound source and
// the canvas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/anim/model_instance.h"
#include "platform/gfx/render_components.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "platform/gfx/picture.h"
#include "scenes/builders.h"
#include "scenes/scene_models.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_sounds.h"
#include "scenes/empty_room.h"
#include "scenes/shell_panels.h"
#include "shell/fade_in_out.h"
#include "shell/home_ui.h"
#include "shell/preference_keys.h"
#include "shell/rate_panel.h"
#include "shop3d/anchor_text.h"
#include "shop3d/card_machine.h"
#include "shop3d/seller.h"
#include "shop3d/shoe_rack.h"
#include "shop3d/shop_props.h"
#include "shop3d/shopkeeper_moves.h"
#include "studio3d/delete_model.h"

namespace vl {
namespace {

// Where things stand (world, metres).
constexpr Vec3 kRoomCentre{2, 0, 1.5f};
constexpr Vec3 kShelfSpot{5.28f, 0, -0.3f};
constexpr float kShelfYaw = -90;   // its front faces the player
constexpr float kRackShoeYaw = -60; // shoes turned three quarters to the player
constexpr Vec3 kCounterSpot{4.9f, 0, 2.3f};
constexpr Vec3 kPos1{4.9f, 0, 1.8f};          // behind the counter
constexpr Vec3 kWalkInStart{2.6f, 0, 0.2f};
constexpr float kWalkInYaw = 15;              // 40 more after the first turn
constexpr Vec3 kCustomerSpot{4.9f, 0, 2.95f};

constexpr Vec3 kShoePos{4.65f, 0, 1.8f};      // where the box is picked up
// Camera places: local ones are relative to the shopkeeper at pos1.
constexpr Vec3 kCounterView{-2.3f, 1.55f, 0.3f};
constexpr Vec3 kCounterTurn{12, 90, 0};
constexpr Vec3 kRackView{-1.4f, 1.25f, -2.1f};
constexpr Vec3 kMachineView{0.3f, 1.24f, 0.55f};
constexpr Vec3 kMachineTurn{58, 90, 0};
constexpr Vec3 kBoughtShoeCam{3.73f, 1.19f, 1.995f};
constexpr Vec3 kAfterPayment{3.3f, 1.55f, -0.95f};
constexpr Vec3 kAfterPaymentTurn{10, 12, 0};

constexpr Color kInk{0.42f, 0.13f, 0.30f, 1};

GameObject& model(Scene& scene, std::string_view path, std::string name, Vec3 at, float yaw = 0) {
  GameObject& o = instantiateModel(path, scene);
  o.setName(std::move(name));
  o.transform().setPosition(at);
  o.transform().setEulerAngles({0, yaw, 0});
  return o;
}

GameObject& mark(Scene& scene, std::string name, Vec3 at, Vec3 euler = {0, 0, 0}) {
  GameObject& o = scene.createObject(std::move(name));
  o.transform().setPosition(at);
  o.transform().setEulerAngles(euler);
  return o;
}

struct ShopSet {
  GameObject* shelf = nullptr;
  GameObject* newPositions = nullptr;
  GameObject* positions = nullptr;
  GameObject* giftBox = nullptr;
  GameObject* machine = nullptr;
  GameObject* card = nullptr;
  GameObject* cardIn = nullptr;
};

ShopSet buildSet(Scene& scene) {
  ShopSet set;
  GameObject& room = model(scene, "3D/Sets/ShopRoom", "ShopRoom", kRoomCentre);
  // The room's plant would stand in front of the shelf.
  for (const char* name : {"Pot", "Leaves"})
    if (GameObject* o = room.find(name)) o->setActive(false);
  // The room's other two walls: the same set turned round, its floor a hair
  // lower so the two never fight.
  model(scene, "3D/Sets/ShopRoom", "ShopRoomFar", kRoomCentre - Vec3(0, 0.003f, 0), 180);

  GameObject& shelf = model(scene, "3D/Sets/Shelf", "shelve", kShelfSpot, kShelfYaw);
  set.shelf = &shelf;
  // Rack shoes a little under life size, so each price tag floats clear of
  // the board above its shoe.
  if (GameObject* container = shelf.find("Rack/ShoeContainer")) container->transform().setLocalScale(Vec3(1.0f / 7.5f));
  GameObject& newPositions = scene.createObject("NewPositions");
  GameObject& positions = scene.createObject("Positions");
  if (GameObject* slots = shelf.find("Slots")) {
    for (int j = 0; j < slots->childCount(); ++j) {
      const Vec3 p = slots->child(j)->transform().position();
      positions.createChild("Slot" + std::to_string(j)).transform().setPosition(p);
      GameObject& place = newPositions.createChild("Slot" + std::to_string(j));
      place.transform().setPosition(p);
      place.transform().setEulerAngles({0, kRackShoeYaw, 0});
    }
  }
  set.newPositions = &newPositions;
  set.positions = &positions;

  GameObject& counter = model(scene, "3D/Sets/Counter", "Counter", kCounterSpot);
  const Vec3 giftSpot = counter.find("GiftSpot")->transform().position();
  const Vec3 machineSpot = counter.find("MachineSpot")->transform().position();
  GameObject& giftBox = model(scene, "3D/Sets/GiftBox/0", "GiftBox", giftSpot, 90);
  // The lid leans open on the far side of the box, so the bought shoe shows inside.
  if (GameObject* lid = giftBox.child(1)) {
    lid->transform().setLocalPosition({0, 0.1f, 0.14f});
    lid->transform().setLocalEulerAngles({75, 0, 0});
  }
  giftBox.setActive(false);
  set.giftBox = &giftBox;

  GameObject& machine = model(scene, "3D/Sets/CardMachine", "CardMachine", machineSpot, -90);
  set.machine = &machine;
  // The close key moves below the keys, off the display it would cover.
  if (GameObject* close = machine.find("Keypad/Close")) close->transform().setLocalPosition({0, 0, 0.1f});
  if (GameObject* text = machine.find("Display/DisplayText")) anchorText(*text, 0.022f, {0.1f, 0.2f, 0.2f, 1}).text = "$";
  GameObject& cardIn = mark(scene, "cardIn", machine.find("CardSlot")->transform().position() + Vec3(0, 0.02f, 0),
                            {80, 0, 0});
  set.cardIn = &cardIn;
  GameObject& card = model(scene, "3D/Sets/DebitCard", "debitCard", giftSpot + Vec3(0.25f, 0.004f, 0.12f), 20);
  card.setActive(false);
  set.card = &card;

  // Props: a turning heel sign on the counter, a star on the shelf's top and
  // the paired lamps over the counter.
  GameObject& heel = model(scene, "3D/Sets/SpinHeel", "SpinHeel", kCounterSpot + Vec3(0.62f, 0.935f, 0.05f));
  heel.transform().setLocalScale(Vec3(0.6f));
  heel.addComponent<Rotate>();
  model(scene, "3D/Sets/SpinStar", "SpinStar", kShelfSpot + Vec3(-0.1f, 1.97f, 0)).addComponent<Rotate>();
  model(scene, "3D/Sets/HangingLights", "HangingLights", kCounterSpot + Vec3(0, 2.75f, -0.2f), 90)
      .addComponent<LightsMovement>();
  return set;
}

GameObject& figure(Scene& scene, std::string_view path, std::string name, Vec3 at, float yaw) {
  GameObject& o = model(scene, path, std::move(name), at, yaw);
  return o;
}

void buildSound(Scene& scene, Seller& seller) {
  GameObject& sound = scene.createObject("Sound");
  sound.addComponent<AudioSource>().setEnabled(preferences().getInt(keys::Sound, 1) != 0);
  const AudioClipPtr click = audio::clip("Sounds/Click");
  const auto& clips = scene_sounds::kShop;
  seller.audios = {audio::clip(clips[0]), click, click, click, audio::clip(clips[1]), click, audio::clip(clips[2])};
}

GameObject& bubble(GameObject& canvas, std::string name, Vec2 pos, std::string_view picture) {
  GameObject& b = home_ui::picture(canvas, std::move(name), pos, {448, 208}, picture);
  b.getComponent<ui::Image>()->raycastTarget = false;
  home_ui::text(b, "Text", {0, 14}, {380, 150}, "", 26, kInk);
  b.setActive(false);
  return b;
}

}  // namespace

void buildShopScene(Scene& scene) {
  // Read ahead by the scene before; what has not arrived yet is read here,
  // on several threads together, before the builders place it piece by piece.
  const std::vector<std::string> models = scene_models::shop();
  preloadModels(std::vector<std::string_view>(models.begin(), models.end()));
  preloadPictures(scene_pictures::shop());
  preloadPictures(scene_models::shopPictures());
  // The studio opens from here: its pictures are decoded and its models
  // read while the player is in the shop.
  prefetchPictures(scene_pictures::studio());
  scene_models::readAhead(scene_models::studio());
  audio::prefetchClips(scene_sounds::kStudio);
  const ShopSet set = buildSet(scene);

  GameObject& customer = figure(scene, "3D/Characters/Customer", "Customer", kCustomerSpot, 180);
  addCustomerMoves(customer.addComponent<Animator>());

  // The shopkeeper carries the director, the animation set, the blink and
  // the gift relay; the camera rides along as its child.
  GameObject& keeper = figure(scene, "3D/Characters/Shopkeeper", "ShopKeeper", kWalkInStart, kWalkInYaw);
  addShopkeeperMoves(keeper.addComponent<Animator>());
  Seller& seller = keeper.addComponent<Seller>();
  keeper.addComponent<ShopKeeper>();
  keeper.addComponent<GIftInHand>();
  seller.shopKeeper = &keeper;

  GameObject& camera = createMainCamera(scene);
  camera.setParent(&keeper, false);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 50;
  cam.nearClip = 0.05f;
  cam.farClip = 40;
  cam.clearColor = {0.99f, 0.90f, 0.93f, 1};
  camera.transform().setLocalPosition(kCounterView);
  camera.transform().setLocalEulerAngles(kCounterTurn);
  ShoeRack& rack = camera.addComponent<ShoeRack>();
  camera.addComponent<DeleteModel>();
  camera.addComponent<FadeInOut>();  // every scene's main camera carries the fades
  seller.cam = &camera;

  GameObject& carried = instantiateModel("3D/Sets/GiftBox/1", keeper);
  carried.setName("giftBox2");
  carried.transform().setLocalPosition({0, 0.93f, 0.32f});
  GameObject& shoeMark = carried.createChild("shoe");
  shoeMark.transform().setLocalPosition({0.061f, 0.04f, 0});
  carried.setActive(false);
  seller.giftBox2 = &carried;
  seller.shoe = &shoeMark;

  rack.Shelve = set.shelf;
  rack.NewPositions = set.newPositions;
  rack.Mat1.lit = true;
  rack.boughtShoeCam = &mark(scene, "boughtShoeCam", kBoughtShoeCam);
  rack.ShoeBox = set.giftBox;
  rack.giftBox2 = &carried;

  seller.pos1 = &mark(scene, "pos1", kPos1);
  seller.ShoePos = &mark(scene, "ShoePos", kShoePos);
  GameObject& cameraPositions = scene.createObject("cameraPositions");
  cameraPositions.createChild("RackView").transform().setLocalPosition(kRackView);
  seller.cameraPositions = &cameraPositions;
  // These marks are read as the camera's local place under the shopkeeper
  // and as a world turn.
  seller.BackToCounterPos = &mark(scene, "BackToCounterPos", kCounterView, kCounterTurn);
  seller.CardMachinePos = &mark(scene, "CardMachinePos", kMachineView, kMachineTurn);
  seller.debitCard = set.card;
  seller.cardIn = set.cardIn;
  seller.GiftBox = set.giftBox;
  seller.shelve = set.shelf;
  seller.Positions = set.positions;
  GameObject& afterPayment = mark(scene, "afterPaymentPos", kAfterPayment, kAfterPaymentTurn);

  GameObject& canvas = ui::createCanvas(scene, "Canvas");
  GameObject& notice = home_ui::picture(canvas, "ToastManager", {0, 296}, {640, 112}, "UI/Panels/Toast");
  notice.getComponent<ui::Image>()->raycastTarget = false;
  home_ui::text(notice, "Text", {0, 4}, {600, 80}, "", 30, Color::white()).getComponent<ui::Text>()->setEnabled(false);
  notice.setActive(false);

  // The keys of the machine: the first ten are the digits.
  if (GameObject* keypad = set.machine->find("Keypad")) {
    for (const auto& key : keypad->children()) {
      auto& k = key->addComponent<CardMachine>();
      k.priceTag = set.machine->find("Display");
      k.afterPaymentPos = &afterPayment;
      k.seller = &keeper;
      k.ToastManager = &notice;
    }
  }

  buildSound(scene, seller);
  seller.shopKText = &bubble(canvas, "shopKText", {300, 230}, "UI/Bubbles/Right");
  seller.BuyerText = &bubble(canvas, "BuyerText", {-300, 230}, "UI/Bubbles/Left");

  // The choice panel sits in its own group; the group's child 2, the share
  // button, goes away while the shopkeeper hands the box over.
  GameObject& group = ui::createElement(canvas, "ShopPanels", {0, 0}, {1280, 720});
  GameObject& select = home_ui::picture(group, "Select", {0, -20}, {600, 380}, "UI/Panels/Choice");
  home_ui::text(select, "Message", {0, 30}, {520, 110}, "", 32, kInk);
  GameObject& buttons = ui::createElement(select, "Buttons", {0, -95}, {560, 110});
  home_ui::button(buttons, "RackButton", {-135, 0}, {256, 96}, "UI/Buttons/LabelShowcase", seller.action("SelectShoe"));
  home_ui::button(buttons, "StudioButton", {135, 0}, {256, 96}, "UI/Buttons/LabelNewDesign", seller.action("ShoeStart"));
  buttons.setActive(false);
  GameObject& start = home_ui::button(select, "ShopButton", {0, -95}, {256, 96}, "UI/Buttons/LabelStart",
                                      seller.action("ShoeStart"));
  start.setActive(false);
  home_ui::button(select, "HomeButton", {262, 150}, {76, 76}, "UI/Buttons/Home", seller.action("exit"));
  select.transform().setLocalScale(Vec3(0));
  select.setActive(false);
  seller.Select = &select;
  seller.ShopButton = &start;

  GameObject& back = home_ui::button(group, "BackToCounter", {-500, 300}, {230, 86}, "UI/Buttons/LabelCounter",
                                     seller.action("ReturnToCounter"));
  back.setActive(false);
  seller.BackToCounter = &back;
  addShareButton(group, {568, 300}, {84, 84});

  GameObject& sold = home_ui::picture(canvas, "SoldPanel", {0, 0}, {560, 380}, "UI/Panels/Sold");
  home_ui::text(sold, "Message", {0, 40}, {480, 90}, "The customer loves her new shoes!", 28, kInk);
  home_ui::button(sold, "NextCustomer", {-125, -100}, {240, 90}, "UI/Buttons/LabelNextCustomer", seller.action("restart"));
  home_ui::button(sold, "Home", {125, -100}, {240, 90}, "UI/Buttons/LabelHome", seller.action("exit"));
  sold.transform().setLocalScale(Vec3(0));
  sold.setActive(false);
  seller.SoldPanel = &sold;

  // Last, so its overlay draws over everything and takes every tap.
  rack.RateUs = &buildRatePanel(canvas, rack, RatePromptVariant::rack3D);
}

}  // namespace vl
