// The visit from the walk-in to the rack: the greeting, the choice panel and
// the camera moves between the counter and the rack.
#include "shop3d/seller.h"

#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"
#include "shop3d/card_machine.h"
#include "shop3d/shoe_rack.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

constexpr float kTurnInSeconds = 1;
constexpr float kTurnInDegrees = 40;
constexpr float kWalkInSeconds = 3.5f;
constexpr float kFaceCustomerSeconds = 0.5f;
constexpr float kPanelSeconds = 0.6f;
constexpr float kCameraSeconds = 1;
// A sweep between 0 and 100 takes about a second: at 0.1 s a frame the weight moves by 10, so ten
// frames.
constexpr float kMouthSpeed = 100;  // weight per second

// The text sits on the holder's first child. A null holder, one without children, or a child
// without a Text leaves the screen as it was.
void setText(GameObject* holder, std::string_view text) {
  GameObject* line = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
  if (auto* t = line ? line->getComponent<ui::Text>() : nullptr) t->text = std::string(text);
}

// Passes null through, so lookups nest without checks between them, as SelectShop does for a
// button inside the panel's button group.
GameObject* childOf(GameObject* o, int i) { return o && o->childCount() > i ? o->child(i) : nullptr; }

}  // namespace

// Tries the main camera's parent first, which costs no search, and walks the active scene only
// when that fails. Null when neither holds a Seller.
Seller* findSeller() {
  Camera* cam = Camera::main();
  GameObject* parent = cam ? cam->gameObject().parent() : nullptr;
  if (Seller* s = parent ? parent->getComponent<Seller>() : nullptr) return s;
  // After the hand-over the camera has left the shopkeeper.
  Seller* found = nullptr;
  // The walk does not stop at a hit; the test on `found` keeps the first Seller met.
  engine().activeScene().forEachObject([&](GameObject& o) {
    if (!found) found = o.getComponent<Seller>();
  });
  return found;
}

// Tween completions name their next step by these strings, so renaming one here means changing the
// matching onComplete calls too.
void Seller::awake() {
  bind("Moving", [this] { Moving(); });
  bind("Idle", [this] { Idle(); });
  bind("AnimeComplete", [this] { AnimeComplete(); });
  bind("MouthAnimation", [this] { MouthAnimation(); });
  bind("SelectShop", [this] { SelectShop(); });
  bind("SelectShoe", [this] { SelectShoe(); });
  bind("ShopToShoe", [this] { ShopToShoe(); });
  bind("closeSelect", [this] { closeSelect(); });
  bind("RateOn", [this] { RateOn(); });
  bind("ShoeStart", [this] { ShoeStart(); });
  bind("ReturnToCounter", [this] { ReturnToCounter(); });
  bind("DisableMoveToCounter", [this] { DisableMoveToCounter(); });
  bind("disableToCounter", [this] { disableToCounter(); });
  bind("CloseShoe", [this] { CloseShoe(); });
  bind("Pay", [this] { Pay(); });
  bind("stop", [this] { stop(); });
  bind("CardMachine", [this] { CardMachine(); });
  bind("startAnim", [this] { startAnim(); });
  bind("moveToShoe", [this] { moveToShoe(); });
  bind("startWalkToShoe", [this] { startWalkToShoe(); });
  bind("rotateToShoe", [this] { rotateToShoe(); });
  bind("GiftInit", [this] { GiftInit(); });
  bind("GiftInHand", [this] { GiftInHand(); });
  bind("giftPickR", [this] { giftPickR(); });
  bind("giftPickM", [this] { giftPickM(); });
  bind("ExitAnime", [this] { ExitAnime(); });
  bind("ShoeSold", [this] { ShoeSold(); });
  bind("returnShoe", [this] { returnShoe(); });
  bind("restart", [this] { restart(); });
  bind("exit", [this] { exit(); });
  // The one operation with an argument: it must arrive as an int, and an Arg holding another type
  // is ignored.
  bind("CalculatorSound", [this](const Arg& a) {
    if (const int* i = std::get_if<int>(&a)) CalculatorSound(*i);
  });
  bind("startAnimation", [this] { startAnimation(); });
}

void Seller::start() {
  SellerAnime = gameObject().getComponent<Animator>();
  playsfx = firstAudioSource();

  // Coming from the studio, the shopkeeper is put straight at the counter and the walk-in chain
  // below never starts. Discard is cleared as it is read, so it steers one visit only.
  if (GlobalValues::DesignToShop) {
    if (pos1) transform().setPosition(pos1->transform().position());
    if (GlobalValues::Discard) {
      GlobalValues::Discard = false;
      SelectShop();
    } else {
      ShopToShoe();
    }
    return;
  }
  // First link of the walk-in: this turn ends in Moving, whose walk ends in Idle. With 1 s and 3.5
  // s, Idle comes about 4.5 s after the start.
  tween::rotateAround(gameObject(), {0, 1, 0}, kTurnInDegrees, kTurnInSeconds).onComplete(*this, "Moving");
}

void Seller::update() {
  // The flag decides each frame whether the button shows, so a setActive elsewhere lasts only
  // until the next update unless shoeRack agrees with it.
  if (BackToCounter) BackToCounter->setActive(GlobalValues::shoeRack);
  if (input().keyPressed("back")) takeBackKey();
}

namespace {

// Shown and the first to take a tap at its centre: nothing lies over it.
bool uncovered(const GameObject* button) {
  if (!button || !button->activeInHierarchy()) return false;
  // The hit may land on a label or picture inside the button, so a descendant counts as the button
  // itself.
  const GameObject* taker = ui::hitTest(ui::screenCentre(*button));
  return taker && (taker == button || taker->isDescendantOf(*button));
}

}  // namespace

void Seller::takeBackKey() {
  // The machine comes first and uses up the key even when the close key is not found, so no button
  // behind it is clicked by mistake.
  if (atMachine_) {
    GameObject* closeKey = engine().activeScene().find("CardMachine/Keypad/Close");
    // The `vl::` is needed: inside Seller the plain name CardMachine means the member function,
    // not the keypad class.
    auto* key = closeKey ? closeKey->getComponent<vl::CardMachine>() : nullptr;
    if (key) key->press();
    return;
  }
  // The order is the priority. The first uncovered way ends the search, so one press of the key
  // clicks at most one button.
  for (GameObject* way : {BackToCounter.get(), childOf(SoldPanel.get(), 2), childOf(Select.get(), 3)}) {
    if (!uncovered(way)) continue;
    if (auto* button = way->getComponent<ui::Button>()) button->click();
    return;
  }
}

ShoeRack* Seller::rack() const { return findShoeRack(); }

void Seller::setBool(std::string_view parameter, bool value) {
  if (SellerAnime) SellerAnime->setBool(parameter, value);
}

void Seller::CalculatorSound(int i) {
  // An index outside the list or an empty slot plays nothing, so callers need not know which
  // sounds the scene has filled.
  if (!playsfx || i < 0 || i >= static_cast<int>(audios.size()) || !audios[i]) return;
  playsfx->playOneShot(audios[i]);
}

// --- Walk-in and greeting -------------------------------------------------------

void Seller::Moving() {
  setBool("Counter", true);
  // Idle is reached only through this tween's completion; without pos1 there is no walk and the
  // visit waits here.
  if (pos1) tween::moveWorld(gameObject(), pos1->transform().position(), kWalkInSeconds).onComplete(*this, "Idle");
}

void Seller::Idle() {
  setBool("Counter", false);
  tween::rotateWorldY(gameObject(), 0, kFaceCustomerSeconds);
  // Despite its name, the preference reads 0 until SelectShop has opened the panel once and
  // written 1. A visit left during the greeting therefore greets again next time.
  if (preferences().getInt(keys::isFirst) != 0)
    SelectShop();
  else
    AnimeComplete();
}

void Seller::AnimeComplete() { startRoutine(greeting()); }

void Seller::showLine(const GreetingLine& line) {
  GameObject* speaking = line.shopkeeper ? shopKText.get() : BuyerText.get();
  GameObject* other = line.shopkeeper ? BuyerText.get() : shopKText.get();
  if (speaking) speaking->setActive(true);
  setText(speaking, line.text);
  // The first line leaves the customer's bubble as the scene has it; a
  // replaced text keeps the bubble the line before showed.
  const bool first = &line == &kGreeting[0];
  const bool replaced = &line == &kGreeting[2] || &line == &kGreeting[6];
  if (!first && !replaced && other) other->setActive(false);
  if (line.mouth) MouthAnimation();
}

Routine Seller::greeting() {
  // Iterates by reference because showLine compares addresses. Seven lines of 4 s bring the choice
  // panel up about 28 s after the greeting starts.
  for (const GreetingLine& line : kGreeting) {
    showLine(line);
    co_await waitSeconds(kGreetingLineSeconds);
  }
  MouthAnimation();
  if (shopKText) shopKText->setActive(false);
  SelectShop();
}

void Seller::MouthAnimation() { startRoutine(mouth()); }

Routine Seller::mouth() {
  GameObject* face = childOf(shopKeeper.get(), 3);
  BlendShapes* shapes = face ? face->getComponent<BlendShapes>() : nullptr;
  for (;;) {
    // The bubble is checked only between full open-and-close cycles, so the mouth finishes its
    // movement and can go on for about two seconds after the bubble is hidden.
    if (!shopKText || !shopKText->activeSelf()) co_return;
    float w = 0;
    for (;;) {
      if (shapes) shapes->setWeight(kMouthShape, w);
      w += kMouthSpeed * time().deltaTime;
      co_await endOfFrame();
      // Tested after the step, so the value that reaches 100 is not written here but by the first
      // pass of the closing loop, which starts from the same `w`.
      if (w >= 100) break;
    }
    co_await waitSeconds(0.005f);
    for (;;) {
      if (shapes) shapes->setWeight(kMouthShape, w);
      w -= kMouthSpeed * time().deltaTime;
      co_await endOfFrame();
      if (w <= 0) break;
    }
    co_await waitSeconds(0.2f * time().deltaTime);
  }
}

// --- Choice panel and the rack view -------------------------------------------------

void Seller::SelectShop() {
  if (!Select) return;
  PreferenceStore& prefs = preferences();
  GameObject* buttons = childOf(Select.get(), 1);
  GameObject* rackButton = childOf(buttons, 0);
  GameObject* studioButton = childOf(buttons, 1);
  // Counted by the designs that are there, so a damaged count alone never
  // discards one.
  const int stored = static_cast<int>(loadStoredDesigns(prefs).size());
  // Tested before the stored designs are looked at, so the very first visit leads to the studio
  // whatever the store holds. Writing 1 here is what makes later visits skip the greeting.
  if (prefs.getInt(keys::isFirst) == 0) {
    setText(Select.get(), "Lets Start Making Your Shoe!");
    if (ShopButton) ShopButton->setActive(true);
    if (rackButton) rackButton->setActive(false);
    prefs.setInt(keys::isFirst, 1);
  } else if (stored <= 0) {
    setText(Select.get(), "Let's Start Making a new Shoe!");
    if (rackButton) rackButton->setActive(false);
    if (buttons) buttons->setActive(true);
  } else if (stored > kMaxStoredDesigns) {
    // Strictly above the limit: a store with exactly kMaxStoredDesigns still gets the ordinary
    // choice below. This branch leaves the panel's message as it stands.
    if (ShoeRack* r = rack()) r->discardShoe();
    if (buttons) buttons->setActive(true);
  } else {
    setText(Select.get(), "Choose From ShowCase OR Design a new one!");
    if (studioButton) studioButton->setActive(true);
    if (buttons) buttons->setActive(true);
  }
  Select->setActive(true);
  // SelectShoe shrinks the panel to zero, so activating it is not enough and the scale has to be
  // brought back to 1. A shrink still running is replaced, so the two do not pull against each
  // other.
  tween::scale(*Select, Vec3(1), kPanelSeconds).ease(Ease::easeSpring).replaceRunning();
}

void Seller::SelectShoe() {
  CalculatorSound(kClipClick);
  // The camera sets off only after the shrink, 0.6 s later, because closeSelect hangs on its
  // completion.
  if (Select) tween::scale(*Select, Vec3(0), kPanelSeconds).replaceRunning().onComplete(*this, "closeSelect");
  if (BackToCounter) BackToCounter->setActive(true);
  GlobalValues::shoeRack = true;
}

// The way to the rack without a click sound or a shrinking panel: closeSelect runs at once, so the
// camera moves immediately.
void Seller::ShopToShoe() {
  if (BackToCounter) BackToCounter->setActive(true);
  GlobalValues::shoeRack = true;
  closeSelect();
}

void Seller::closeSelect() {
  if (cam && cameraPositions && cameraPositions->childCount() > 0) {
    // RateOn hangs on the position tween alone, so it runs once per move although two tweens turn
    // and shift the camera together.
    tween::moveLocal(*cam, cameraPositions->child(0)->transform().localPosition(), kCameraSeconds)
        .replaceRunning()
        .onComplete(*this, "RateOn");
    tween::rotateWorldX(*cam, 0, kCameraSeconds).replaceRunning();
  }
  if (Select) Select->setActive(false);
}

void Seller::RateOn() {
  // Every camera move to the rack ends here, but the prompt is meant for visits that came from the
  // studio.
  if (!GlobalValues::DesignToShop) return;
  if (ShoeRack* r = rack()) r->rate.RateUsPanel();
}

void Seller::ShoeStart() {
  CalculatorSound(kClipClick);
  // Cleared before leaving, so the next shop visit starts with the walk-in unless the flag is set
  // again in between.
  GlobalValues::DesignToShop = false;
  engine().loadScene(scenes::kStudio);
}

void Seller::ReturnToCounter() {
  // From here the back key looks for on-screen buttons again instead of pressing the keypad's
  // close key.
  atMachine_ = false;
  CalculatorSound(kClipClick);
  if (cam && BackToCounterPos) {
    // The position is relative to the camera's parent while the rotation below is in world angles,
    // so BackToCounterPos must be placed with both in mind.
    tween::moveLocal(*cam, BackToCounterPos->transform().localPosition(), kCameraSeconds)
        .replaceRunning()
        .onComplete(*this, "DisableMoveToCounter");
    tween::rotateWorld(*cam, BackToCounterPos->transform().eulerAngles(), kCameraSeconds).replaceRunning();
  }
  // The panel opens while the camera is still on its way; nothing waits for the one-second move.
  SelectShop();
  if (ShoeRack* r = rack()) r->priceTag(false);
  GlobalValues::DeleteShoe = false;
  // With the flag down, the next update hides the back button, ahead of DisableMoveToCounter at
  // the end of the camera move.
  GlobalValues::shoeRack = false;
}

void Seller::DisableMoveToCounter() {
  if (BackToCounter) BackToCounter->setActive(false);
}

// Same effect as DisableMoveToCounter, kept under a second bound name that callers can use.
void Seller::disableToCounter() {
  if (BackToCounter) BackToCounter->setActive(false);
}

// Hides the panel at once, without the camera move and the rate prompt that closeSelect brings.
void Seller::CloseShoe() {
  if (Select) Select->setActive(false);
}

void Seller::restart() {
  engine().loadScene(scenes::kShop);
  GlobalValues::InventoryCheck = true;
  // These values are global and outlive the scene, so typed digits and the chosen shoe's price
  // would otherwise carry over into the next customer's visit.
  GlobalValues::CardButtons.clear();
  GlobalValues::destroyShoe = 0;
  GlobalValues::DesignToShop = false;
}

void Seller::exit() {
  GlobalValues::destroyShoe = 0;
  GlobalValues::DesignToShop = false;
  GlobalValues::CardButtons.clear();
  engine().loadScene(scenes::kHome);
  CalculatorSound(kClipClick);
  // Left set, the flag would show the back-to-counter button from the first update of the next
  // visit.
  GlobalValues::shoeRack = false;
}

void Seller::startAnimation() {
  if (SellerAnime) SellerAnime->setEnabled(true);
}

void GIftInHand::awake() {
  bind("test", [this] { test(); });
}

void GIftInHand::test() {
  // The lookup covers only the relay's own object, so the relay and the Seller must sit on the
  // same one; otherwise the event does nothing.
  if (Seller* s = gameObject().getComponent<Seller>()) s->GiftInHand();
}

}  // namespace vl
