#pragma once
// `CardMachine`: one key of the card machine's keypad. Every key has its own
// copy with the same references and a touch collider; a key acts when the
// finger lifts over it.
//
// The first ten children of the keypad are the digit keys, a key's place
// among its siblings being its digit; the command keys follow by name: "Del"
// takes the last digit back, "ok" confirms, "Close" cancels the sale. At most
// eight digits are typed (GlobalValues::CardButtons); the display shows "$"
// and the digits. On "ok" an amount equal to "$" + the slot's price
// (PriceRecord at destroyShoe) pays: the camera moves to `afterPaymentPos`
// and the director resumes (`startAnim`). Any other amount shows the notice
// "Shoe Price is $<price>" (fade in 1 s, hold 3 s, fade out 1 s) and then
// clears the typed amount and sets InvalidPriceEnter. "Close" sends the
// shoe back to the rack and the camera to the counter, and sets
// InvalidPriceEnter so the next payment skips the counter animation.
//
// While a notice runs a further "ok" does not start a second one: the
// notice already names the price, and two would fight over the panel's fade.
//
// Every key press plays the director's clip 4 first; a press while an
// on-screen control holds the input selection does nothing more.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/input/physics.h"
#include "platform/core/ref.h"

namespace vl {

class GameObject;
class TextMesh;
namespace ui {
class Graphic;
class Text;
}  // namespace ui

inline constexpr int kMaxTypedDigits = 8;
inline constexpr float kNoticeFadeSeconds = 1;
inline constexpr int kNoticeHoldSeconds = 3;

class CardMachine : public Component, public PointerListener3D {
 public:
  Ref<GameObject> priceTag;         // the display (its TextMesh shows the amount)
  Ref<GameObject> afterPaymentPos;  // the camera's place after paying
  Ref<GameObject> seller;           // the director's object
  Ref<GameObject> ToastManager;     // the notice: a picture with its text at #0
  std::string Price = "$";

  void onPointerUpAsButton() override;

  // The key's action, as a release over it runs it.
  void press();
  void showToast(std::string text, int duration);
  Routine showToastCOR(std::string text, int duration);
  Routine fadeInAndOut(Ref<ui::Graphic> targetText, Ref<ui::Text> text, bool fadeIn, float duration);

  // A notice runs exactly while its panel shows.
  bool noticeRunning() const;

 private:
  void refreshDisplay();
  void clearTyped();
};

}  // namespace vl
