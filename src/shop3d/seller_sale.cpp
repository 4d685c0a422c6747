// The sale: the card into the machine, the hand-over of the gift box, the
// walk out and the sold panel, and the way back when the keypad is closed.
#include "platform/anim/animator.h"
#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/core/tween.h"
#include "shell/global_values.h"
#include "shop3d/seller.h"
#include "shop3d/shoe_rack.h"

namespace vl {
namespace {

constexpr float kStepSeconds = 1;
constexpr float kWalkOutSeconds = 4;
constexpr float kWalkOutX = 2;
constexpr float kSoldSeconds = 0.5f;
const Vec3 kCarriedShoeScale{-0.09f, 0.05f, 0.07f};  // negative x mirrors it

GameObject* mainCameraObject() {
  Camera* c = Camera::main();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace

void Seller::Pay() {
  if (debitCard) debitCard->setActive(true);
  if (!GlobalValues::AtCounter) return;
  setBool("AtCounter", true);
  GlobalValues::AtCounter = false;
  // A stopped animator cannot reach the pose's closing event, so a payment
  // after a wrong amount or a cancel puts the card in at once.
  if (GlobalValues::InvalidPriceEnter) {
    stop();
    GlobalValues::InvalidPriceEnter = false;
  }
}

void Seller::stop() {
  if (SellerAnime) SellerAnime->setEnabled(false);
  if (debitCard && cardIn) {
    tween::moveWorld(*debitCard, cardIn->transform().position(), kStepSeconds).replaceRunning();
    debitCard->transform().setRotation(cardIn->transform().rotation());
  }
  CalculatorSound(kClipCard);
  invoke("CardMachine", kStepSeconds);
}

void Seller::CardMachine() {
  GameObject* camera = mainCameraObject();
  if (!camera || !CardMachinePos) return;
  atMachine_ = true;
  tween::moveLocal(*camera, CardMachinePos->transform().localPosition(), kStepSeconds).replaceRunning();
  tween::rotateWorld(*camera, CardMachinePos->transform().eulerAngles(), kStepSeconds).replaceRunning();
}

void Seller::startAnim() {
  atMachine_ = false;
  if (SellerAnime) SellerAnime->setEnabled(true);
  setBool("AtCounter", false);
  invoke("moveToShoe", kStepSeconds);
}

void Seller::moveToShoe() {
  // The view stays where it is while the shopkeeper walks.
  if (GameObject* camera = mainCameraObject()) camera->setParent(gameObject().parent(), true);
  tween::rotateWorldY(gameObject(), -90, kStepSeconds).onComplete(*this, "startWalkToShoe");
}

void Seller::startWalkToShoe() {
  if (debitCard) debitCard->setActive(false);
  setBool("Counter", true);
  if (ShoePos) tween::moveWorld(gameObject(), ShoePos->transform().position(), kStepSeconds).onComplete(*this, "rotateToShoe");
}

void Seller::rotateToShoe() {
  setBool("Counter", false);
  tween::rotateWorldY(gameObject(), 0, kStepSeconds).onComplete(*this, "GiftInit");
}

void Seller::GiftInit() {
  if (GameObject* parent = Select ? Select->parent() : nullptr)
    if (GameObject* third = parent->childCount() > 2 ? parent->child(2) : nullptr) third->setActive(false);
  setBool("PayDone", true);
}

void Seller::GiftInHand() {
  if (giftBox2) giftBox2->setActive(true);
  if (GiftBox) GiftBox->setActive(false);
  setBool("PayDone", false);
  GameObject* bought = GiftBox && GiftBox->childCount() > 2 ? GiftBox->child(2) : nullptr;
  if (bought && giftBox2) {
    bought->setParent(giftBox2.get(), true);
    bought->transform().setRotation(giftBox2->transform().rotation());
    if (shoe) bought->transform().setPosition(shoe->transform().position());
    bought->transform().setLocalScale(kCarriedShoeScale);
  }
  invoke("giftPickR", kStepSeconds);
}

void Seller::giftPickR() {
  tween::rotateWorldY(gameObject(), -90, kStepSeconds).onComplete(*this, "giftPickM");
  CalculatorSound(kClipGift);
}

void Seller::giftPickM() {
  setBool("Counter", true);
  tween::moveWorldX(gameObject(), kWalkOutX, kWalkOutSeconds).onComplete(*this, "ExitAnime");
}

void Seller::ExitAnime() {
  setBool("Counter", false);
  if (ShoeRack* r = rack()) r->deleteModel();
  ShoeSold();
}

void Seller::ShoeSold() {
  if (!SoldPanel) return;
  SoldPanel->setActive(true);
  tween::scale(*SoldPanel, Vec3(1), kSoldSeconds).ease(Ease::easeSpring).replaceRunning();
}

void Seller::returnShoe() {
  GameObject* bought = GiftBox && GiftBox->childCount() > 2 ? GiftBox->child(2) : nullptr;
  ShoeRack* r = rack();
  GameObject* shelf = r ? r->container() : nullptr;
  const int slot = GlobalValues::destroyShoe;
  if (bought && shelf) {
    bought->setParent(shelf, true);
    // The shoe goes back to its own place among the others; a slot past the
    // end (fewer shoes than the slot) leaves it last.
    if (slot >= 0 && slot < shelf->childCount()) bought->setSiblingIndex(slot);
    if (Positions && slot >= 0 && slot < Positions->childCount())
      bought->transform().setPosition(Positions->child(slot)->transform().position());
  } else {
    log::info("Seller", "no bought shoe to put back");
  }
  CalculatorSound(kClipClick);
  if (GiftBox) GiftBox->setActive(false);
}

}  // namespace vl
