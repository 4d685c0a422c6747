#pragma once
// `Seller`: the 3D shop's director (scene 1), on the shopkeeper.
//
// One load of the shop is one customer's visit: the shopkeeper turns, walks
// to the counter (`Moving`, `Idle`), greets the customer on the very first
// visit (seven lines, 4 s each, the mouth moving on blend shape 3 of the
// face), opens the choice panel (`SelectShop`), takes the camera to the rack
// (`SelectShoe`, `ShopToShoe`, `closeSelect`, `RateOn`), and after the rack
// has shown the bought shoe takes the card to the machine (`Pay`, `stop`,
// `CardMachine`). On the right amount (`startAnim`) the shopkeeper walks to
// the gift box, picks it up (`GiftInHand` at the pick-up's animation event,
// through the `GIftInHand` relay), walks out and the sold panel shows
// (`ShoeSold`). `returnShoe` puts the shoe back when the keypad is closed;
// `restart` and `exit` leave the shop. A visit that starts with DesignToShop
// set skips the walk-in and the greeting and opens at the rack (or at the
// choice panel when the studio left nothing stored).
//
// The main camera is a child of the shopkeeper until `moveToShoe`, so the
// view follows the walk-in. The rack (`ShoeRack`) sits on the main camera;
// the director finds it there.
//
// Animator parameters: "Counter" (walking), "AtCounter" (the payment pose,
// whose closing event runs `stop`) and "PayDone" (picking up the gift box,
// whose event runs `test` on the relay).
//
// Sounds by slot of `audios`: 0 gift picked up, 3 click, 4 card and keypad,
// 6 shoe tapped (`CalculatorSound(i)` plays slot i).
//
// The phone's back key (Escape on the desktop) takes the way back the screen
// shows, as a tap on it would: the close key at the card machine, the
// back-to-counter button in the rack view, and the home button of the choice
// panel or the sold panel. A button under another panel (the rate prompt,
// the share dialog) is not reached; during the walk-in and the hand-over,
// when no way back shows, the key does nothing.
//
// Every operation is bound by its name at awake, so buttons, tween
// completions, delayed calls and animation events reach it. A reference the
// scene left empty makes the step that needs it do nothing. Frame thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vl {

class Animator;
class GameObject;
class ShoeRack;

// The greeting, line by line: which bubble speaks, its text, and whether the
// mouth starts with it.
struct GreetingLine {
  bool shopkeeper;  // false: the customer
  std::string_view text;
  bool mouth;
};
inline constexpr GreetingLine kGreeting[7] = {
    {true, "Hi Mam, How may I help you?", true},
    {false, "Hi, Can you please show me some latest shoe designs?", false},
    {false, " because I don't like these old fashion designs", false},
    {true, "Mam, May I know What are you looking for? ", true},
    {false, "I want to buy shoes that are exactly made on my perception.", false},
    {true, "No problem Mam, You are at the right place. ", true},
    {true, "We will make them according to your requirements.", false},
};
inline constexpr float kGreetingLineSeconds = 4;

class Seller : public Component {
 public:
  static constexpr int kClipGift = 0;
  static constexpr int kClipClick = 3;
  static constexpr int kClipCard = 4;
  static constexpr int kClipShoe = 6;
  static constexpr int kMouthShape = 3;

  Ref<Animator> SellerAnime;  // taken at start
  Ref<AudioSource> playsfx;   // the first sound source of the scene, at start
  std::vector<AudioClipPtr> audios;

  Ref<GameObject> pos1;
  Ref<GameObject> Select;  // #0 message text, #1 buttons (#0 rack, #1 studio)
  Ref<GameObject> ShopButton;
  Ref<GameObject> shopKText;  // #0 the text
  Ref<GameObject> BuyerText;  // #0 the text
  Ref<GameObject> shopKeeper; // #3 the face mesh
  Ref<GameObject> cam;
  Ref<GameObject> cameraPositions;  // #0 the rack view's local position
  Ref<GameObject> BackToCounter;
  Ref<GameObject> BackToCounterPos;
  Ref<GameObject> debitCard;
  Ref<GameObject> cardIn;
  Ref<GameObject> CardMachinePos;
  Ref<GameObject> ShoePos;
  Ref<GameObject> GiftBox;  // #2 the bought shoe
  Ref<GameObject> giftBox2;
  Ref<GameObject> shoe;
  Ref<GameObject> shelve;     // #1/#0 the rack's shoe container
  Ref<GameObject> Positions;  // #j slot j's world position
  Ref<GameObject> SoldPanel;

  void awake() override;
  void start() override;
  void update() override;

  void Moving();
  void Idle();
  void AnimeComplete();
  void MouthAnimation();
  void SelectShop();
  void SelectShoe();
  void ShopToShoe();
  void closeSelect();
  void RateOn();
  void ShoeStart();
  void ReturnToCounter();
  void DisableMoveToCounter();
  void disableToCounter();
  void CloseShoe();
  void Pay();
  void stop();
  void CardMachine();
  void startAnim();
  void moveToShoe();
  void startWalkToShoe();
  void rotateToShoe();
  void GiftInit();
  void GiftInHand();
  void giftPickR();
  void giftPickM();
  void ExitAnime();
  void ShoeSold();
  void returnShoe();
  void restart();
  void exit();
  void CalculatorSound(int i);
  void startAnimation();

 private:
  Routine greeting();
  Routine mouth();
  ShoeRack* rack() const;
  void setBool(std::string_view parameter, bool value);
  void showLine(const GreetingLine& line);
  void takeBackKey();
  bool atMachine_ = false;  // from the camera's move to the card machine until paid or closed
};

// `GIftInHand`: the relay on the shopkeeper that the pick-up animation's event
// reaches; its `test` runs the director's GiftInHand.
class GIftInHand : public Component {
 public:
  void awake() override;
  void test();
};

// The director of the running shop: the Seller on the main camera's parent.
Seller* findSeller();

}  // namespace vl
