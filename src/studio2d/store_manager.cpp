/*
 * Runs one visit to the store. Decoded pictures are appended to parallel lists, and a design's
 * index in them also picks its shelf slot and its carousel item. update() watches where the
 * customer stands and starts the talk, which then goes on through delayed calls by name, as the
 * typed digits do; the hand-over is a coroutine that BtnOk starts. ConversationComplete opens the
 * shelf to taps, while sold and withdrawn decide what can still be bought. The strings bound in
 * awake() are the ones invoke and invokeRepeating use, so a method renamed there needs its string
 * changed everywhere.
 */
#include "studio2d/store_manager.h"

#include <algorithm>
#include <charconv>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/gfx/data_pictures.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"
#include "studio2d/customer.h"
#include "studio2d/drag_to_sell.h"
#include "studio2d/ui_element_tweener.h"

namespace vl {

namespace {

constexpr float kTalkStep = 2;
// The largest a design is shown is a 300-unit carousel card: pictures are
// read at up to 512 pixels a side, a quarter of the upload of a full save.
constexpr int kPictureSide = 512;
constexpr float kCarouselEase = 10;
// The first digit appears 4 s after a box is chosen and the second at 5 s, where EnterAmount ends
// the repetition.
constexpr float kFirstDigitDelay = 4;
constexpr float kDigitInterval = 1;
// The card slides in half a second after the OK key: 22000 samples at 44.1 kHz.
constexpr float kCardSlideDelay = 22000.0f / 44100.0f;

// A button's name as a whole decimal number; -1 when it is none.
int nameNumber(const GameObject* o) {
  if (!o) return -1;
  const std::string& n = o->name();
  int v = -1;
  // The whole name has to be the number: "12" gives 12, while "3a", an empty name, "-1" and a
  // number too large for int all give -1.
  const auto [end, err] = std::from_chars(n.data(), n.data() + n.size(), v);
  if (err != std::errc() || end != n.data() + n.size() || v < 0) return -1;
  return v;
}

void show(const Ref<GameObject>& o, bool shown) {
  if (o) o->setActive(shown);
}

bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

ui::RawImage* rawImageOf(GameObject* o) { return o ? o->getComponent<ui::RawImage>() : nullptr; }

}  // namespace

int drawAmountDigit(Random& rng) { return rng.range(5, 10); }

int amountOf(const std::string& text) {
  const auto dollar = text.find('$');
  if (dollar == std::string::npos) return 0;
  const std::string digits = text.substr(dollar + 1);
  int v = 0;
  // Reading stops at the first character that is no digit, so "$57 USD" gives 57. A "$" with
  // nothing after it, or a number too large for int, gives 0.
  const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return err == std::errc() ? v : 0;
}

void StoreManager::awake() {
  bind("AnimateSaleGirl", [this] { AnimateSaleGirl(); });
  bind("CustomerResponse", [this] { CustomerResponse(); });
  bind("SaleGirlResponse", [this] { SaleGirlResponse(); });
  bind("ConversationCheck", [this] { ConversationCheck(); });
  bind("OpenStore", [this] { OpenStore(); });
  bind("BtnNext", [this] { BtnNext(); });
  bind("BtnPrev", [this] { BtnPrev(); });
  bind("BuyShoes", [this] { BuyShoes(); });
  bind("AlignScroll", [this] { AlignScroll(); });
  bind("ChooseBox", [this] { ChooseBox(); });
  bind("EnterAmount", [this] { EnterAmount(); });
  bind("BtnOk", [this] { BtnOk(); });
  bind("Bought", [this] { Bought(); });
  bind("BtnBack", [this] { BtnBack(); });
  bind("Deactivate", [this] { Deactivate(); });
  bind("Exit", [this] { Exit(); });
  bind("CheckFiles", [this] { CheckFiles(); });
  bind("OpenQuickSell", [this] { OpenQuickSell(); });
  bind("CloseQuickSell", [this] { CloseQuickSell(); });
  // An argument that is not a string is dropped, and no scene is loaded.
  bind("ChangeScene", [this](const Arg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) ChangeScene(*s);
  });
}

void StoreManager::start() {
  // With no stored setting the default of 1 leaves the sounds on; a stored value other than 1
  // switches them off.
  show(Sounds, preferences().getInt(keys::Sound, 1) == 1);
  Sp_Box.clear();
  // Shown once the customer has bought: they may still be arriving.
  for (const std::string& p : Resources::list("Box", ResourceKind::picture)) Sp_Box.push_back(requestPicture(p));
  LoadImages(kFolder);
  invokeRepeating("AnimateSaleGirl", 1, 5);
  invokeRepeating("CheckFiles", 1, 1);
}

void StoreManager::LoadImages(const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> names;
  // The folder is kept in front of each name because the stamp checks and the deletion look files
  // up relative to the data folder.
  for (const std::string& f : dataFolder().listFiles(path, "*.png")) names.push_back(path + f);
  listed = static_cast<int>(names.size());
  pending = listed;
  // The customer waits out of sight until addDesign has the first picture. If no file can be
  // shown, finishListing leaves them hidden.
  show(Customer, false);
  if (names.empty()) {
    finishListing();
    return;
  }
  // The callback keeps its own copy of the names, since the local list ends with this method while
  // decodes may still be out.
  decodeDataPictures(*this, names, [this, names](std::size_t i, const EditablePicture& picture, const FileStamp& stamp) {
    // Counted down for unreadable files as well; otherwise pending would not reach 0 and
    // finishListing would not run for a folder full of them.
    --pending;
    if (picture && picture->isValid()) {
      addDesign(names[i], picture, stamp);
    } else {
      log::warn("StoreManager", "skipped " + names[i] + ": not a picture");
    }
    if (pending == 0) finishListing();
  }, kPictureSide);
}

void StoreManager::addDesign(const std::string& name, const PictureRef& picture, const FileStamp& stamp) {
  // The count is taken before the push, so it is the index the new design gets. Skipped files
  // leave no gap: if the second of three files is unreadable, the third becomes design 1.
  const int i = designCount();
  ShoeTexture.push_back(picture);
  ShoesStamp.push_back(stamp);
  sold.push_back(false);
  withdrawn.push_back(false);
  if (i < kShelfSlots && img[i]) {
    if (auto* raw = rawImageOf(img[i].get())) {
      raw->texture = picture;
      raw->color = Color::white();
      raw->setEnabled(true);
    }
    // OpenStore reads the design's index back from this name, so it has to match the design the
    // slot shows.
    img[i]->setName(std::to_string(i));
  }
  if (ShoeContainer && ShoeImage) {
    // withdraw() finds this item as child i of the container, which holds as long as each design
    // adds one child and the order is kept.
    GameObject& item = ShoeImage(*ShoeContainer);
    item.transform().setLocalScale({1, 1, 1});
    if (auto* raw = item.getComponentInChildren<ui::RawImage>(true)) raw->texture = picture;
  }
  ShoesName.push_back(name);
  // The distance between neighbours shrinks with every design added, so it is worked out again
  // each time.
  setDifference();
  if (i == 0) show(Customer, true);
}

// The task works on copies of the folder, names and stamps, so the lists can grow while it runs.
// The indices it returns stay right because designs are appended and not removed. While one check
// is still out the next is skipped, so slow disks do not pile up tasks.
void StoreManager::CheckFiles() {
  if (ShoesName.empty() || taskPending(watch_)) return;
  watch_ = runTask(
      *this,
      [folder = dataFolder(), names = ShoesName, stamps = ShoesStamp] {
        std::vector<int> changed;
        for (std::size_t i = 0; i < names.size(); ++i)
          if (folder.stampOf(names[i]) != stamps[i]) changed.push_back(static_cast<int>(i));
        return changed;
      },
      [this](std::vector<int> changed) {
        // A design sold while the task ran has lost its file too; withdraw() passes over it.
        for (int i : changed) withdraw(i);
      });
}

bool StoreManager::forSale(int i) {
  if (i < 0 || i >= designCount() || sold[static_cast<std::size_t>(i)] || withdrawn[static_cast<std::size_t>(i)])
    return false;
  // The stamp is read again here because the watch runs once a second and may not have seen a
  // change yet.
  if (dataFolder().stampOf(ShoesName[static_cast<std::size_t>(i)]) == ShoesStamp[static_cast<std::size_t>(i)])
    return true;
  withdraw(i);
  return false;
}

void StoreManager::withdraw(int i) {
  // A design sold here is gone on purpose; nothing to take down.
  if (i < 0 || i >= designCount() || withdrawn[static_cast<std::size_t>(i)] || sold[static_cast<std::size_t>(i)]) return;
  log::info("StoreManager", ShoesName[static_cast<std::size_t>(i)] + " changed on disk: withdrawn");
  // The entry stays in the lists and only its pictures are switched off. Erasing it would shift
  // the indices that the slot names, the carousel order and CurrentShoe depend on.
  withdrawn[static_cast<std::size_t>(i)] = true;
  if (i < kShelfSlots)
    if (auto* raw = rawImageOf(img[i].get())) raw->setEnabled(false);
  if (ShoeContainer && i < ShoeContainer->childCount())
    if (auto* raw = ShoeContainer->child(i)->getComponentInChildren<ui::RawImage>(true)) raw->setEnabled(false);
  if (GameObject* item = quickSellItem(i)) item->setActive(false);
}

GameObject* StoreManager::quickSellItem(int i) const {
  // Items are found by name: a carried one comes to the front of its row.
  if (!QuickSellItems || i < 0 || i >= designCount()) return nullptr;
  // Null also means that the tray has not made this item yet, which is how OpenQuickSell knows to
  // create it.
  for (const auto& c : QuickSellItems->children())
    if (c->name() == ShoesName[static_cast<std::size_t>(i)]) return c.get();
  return nullptr;
}

// Reached when the folder lists no file or when the last decode is in. One readable picture is
// enough to leave at once, so the empty state also covers a folder in which no file could be
// decoded.
void StoreManager::finishListing() {
  if (!ShoeTexture.empty()) return;
  // Nothing to sell: the empty shelf, and no customer comes.
  show(Customer, false);
  if (scroll) scroll->gameObject().setActive(true);
  show(ShoesStock, false);
  show(EmptyShoes, true);
  show(BtnQuickSell, false);
  // The empty carousel is shown too; the notice stays readable over it.
  if (EmptyShoes && EmptyShoes->parent()) EmptyShoes->setSiblingIndex(EmptyShoes->parent()->childCount() - 1);
  if (BtnBuy)
    if (auto* b = BtnBuy->getComponent<ui::Button>()) b->interactable = false;
}

void StoreManager::setDifference() {
  const int n = designCount();
  // Carousel positions run from 0 to 1, so five designs lie 0.25 apart and design 2 sits at 0.5. A
  // single design would divide by zero; it gets 1, which does no harm because its index 0 still
  // gives position 0.
  difference = n == 0 ? 0.0f : n == 1 ? 1.0f : 1.0f / static_cast<float>(n - 1);
}

float StoreManager::carouselPosition() const { return scroll ? scroll->horizontalNormalizedPosition() : 0; }

Customer* StoreManager::customer() const { return Customer ? Customer->getComponent<class Customer>() : nullptr; }

float StoreManager::customerX() const { return Customer ? Customer->transform().localPosition().x : 0; }

void StoreManager::play(const Ref<AudioSource>& source) {
  if (source && source->isActiveAndEnabled()) source->play();
}

void StoreManager::playTween(const Ref<GameObject>& element, int preset) {
  if (!element) return;
  // The preset is an index into the element's own list, and PlayTween asserts that it exists.
  // Elements used here with preset 1 therefore need at least two.
  if (auto* t = element->getComponent<UIElementTweener>()) t->PlayTween(preset);
}

void StoreManager::say(const Ref<GameObject>& bubble, const char* line) {
  if (!bubble) return;
  if (auto* t = bubble->getComponentInChildren<ui::Text>()) t->text = line;
}

void StoreManager::update() {
  if (developerKeys && input().keyHeld("a")) developerKey();

  if (scroll && scroll->gameObject().activeInHierarchy() && designCount() > 0) {
    // Each frame covers a share of the remaining way. With a 0.02 s frame k is 0.2, so a move from
    // 0 to 0.5 goes to 0.1 and then 0.18. The cap at 1 makes a frame longer than 0.1 s land on the
    // target instead of beyond it.
    const float k = std::min(1.0f, kCarouselEase * time().deltaTime);
    const float x = carouselPosition();
    scroll->setHorizontalNormalizedPosition(x + (ShoeNum - x) * k);
  }

  const float x = customerX();
  const bool here = Customer && Customer->activeSelf();
  if (here && x > vl::Customer::kGoneX) show(Buttons, true);
  // The hint is switched on again every frame while this holds; it ends when OpenStore stores 2
  // and hides both objects.
  if (here && x >= vl::Customer::kCounterX && preferences().getInt(keys::firstTime) == 1 &&
      !(scroll && scroll->gameObject().activeInHierarchy()) && ConversationComplete) {
    show(BG, true);
    show(Hand, true);
  }
  if (here && x >= vl::Customer::kCounterX && !ConversionDone) {
    // Set at once, because the customer stands at the counter for many frames and each would start
    // the greeting again.
    ConversionDone = true;
    say(SaleGirlDialog, "Hello Ma'am! How may I help you Madam?");
    playTween(SaleGirlDialog, 0);
    invoke("CustomerResponse", kTalkStep);
  }

  if (input().keyHeld("back")) engine().loadScene(scenes::kHomeName);
}

void StoreManager::developerKey() {
  auto pick = [](const char* folder) -> std::string {
    const auto all = Resources::list(folder, ResourceKind::picture);
    // An empty folder gives an empty string, which setImage ignores, so the old picture stays.
    return all.empty() ? std::string() : all[static_cast<std::size_t>(random().range(0, static_cast<int>(all.size())))];
  };
  auto setImage = [](const Ref<GameObject>& o, const std::string& p) {
    if (o && !p.empty())
      if (auto* i = o->getComponent<ui::Image>()) i->setSprite(p);
  };
  const std::string top = pick("items0");
  setImage(Top, top);
  setImage(Heel, pick("items1"));
  setImage(Pattern, pick("items3"));
  // The mask takes the sprite drawn for Top and not a draw of its own, so the two keep the same
  // outline.
  if (shoeMask && !top.empty())
    if (auto* m = shoeMask->getComponent<ui::Mask>()) m->setSprite(top);
}

void StoreManager::AnimateSaleGirl() {
  if (SaleGirlAnim) SaleGirlAnim->play("SalesGirl");
}

void StoreManager::CustomerResponse() {
  // The girl's bubble is hidden by its scale and stays active, ready for her answer in the next
  // step.
  if (SaleGirlDialog) SaleGirlDialog->transform().setLocalScale({0, 0, 0});
  say(CustomerDialog, "I want a pair of shoes.");
  playTween(CustomerDialog, 0);
  invoke("SaleGirlResponse", kTalkStep);
}

void StoreManager::SaleGirlResponse() {
  if (CustomerDialog) CustomerDialog->transform().setLocalScale({0, 0, 0});
  say(SaleGirlDialog, "Sure, You can chose from shelves.");
  playTween(SaleGirlDialog, 0);
  // Both presets start now, and each first waits out its own waitInStart. What is seen first is
  // set by the presets, not by the order of these two calls.
  playTween(SaleGirlDialog, 1);
  invoke("ConversationCheck", kTalkStep);
}

// From here on OpenStore accepts taps and update() may show the first-visit hint.
void StoreManager::ConversationCheck() { ConversationComplete = true; }

void StoreManager::OpenStore() {
  if (customerX() < vl::Customer::kCounterX || !ConversationComplete) return;
  // The tapped slot is known by the name addDesign gave it. A selection that names no listed
  // design is refused.
  const int slot = nameNumber(ui::currentSelected());
  if (slot < 0 || slot >= designCount()) return;
  // A slot whose file changed loses its pictures here; like a sold one it
  // still opens the carousel, where it can not be bought.
  forSale(slot);
  PreferenceStore& prefs = preferences();
  if (prefs.getInt(keys::firstTime) == 1) {
    prefs.setInt(keys::firstTime, 2);
    show(Hand, false);
    show(BG, false);
  }
  play(ClickSfx);
  show(QuickSell, false);
  show(BackBtn, true);
  if (scroll) scroll->gameObject().setActive(true);
  CurrentShoe = slot;
  // Only the target is set; update() eases the view towards it. With nine designs, slot 4 gives 4
  // x 0.125 = 0.5.
  ShoeNum = difference * static_cast<float>(CurrentShoe);
  if (auto* c = customer()) c->MoveToCounter = false;
}

void StoreManager::BtnNext() {
  play(ClickSfx);
  // The position on screen trails ShoeNum, so quick taps can all pass the first test. The bound on
  // CurrentShoe stops them: with three designs, a third quick tap from design 0 finds CurrentShoe
  // at 2 and changes nothing.
  if (carouselPosition() <= 0.9f && CurrentShoe < designCount() - 1) {
    ShoeNum += difference;
    ++CurrentShoe;
  }
}

void StoreManager::BtnPrev() {
  play(ClickSfx);
  // The mirror of BtnNext: CurrentShoe > 0 keeps the target from dropping below 0.
  if (carouselPosition() > 0.1f && CurrentShoe > 0) {
    ShoeNum -= difference;
    --CurrentShoe;
  }
}

void StoreManager::BuyShoes() {
  // A design sold earlier in this visit stays on show but is not for sale.
  if (!forSale(CurrentShoe)) return;
  play(ClickSfx);
  show(BoxContainer, true);
  if (scroll) playTween(Ref<GameObject>(&scroll->gameObject()), 1);
  playTween(BoxContainer, 0);
  invoke("AlignScroll", 1.5f);
}

void StoreManager::AlignScroll() {
  if (boxScroll) boxScroll->setVerticalNormalizedPosition(1);
}

void StoreManager::ChooseBox() {
  // One box a sale: a second tap while the machine works is dropped.
  if (isInvoking("EnterAmount") || !forSale(CurrentShoe)) return;
  const int k = nameNumber(ui::currentSelected());
  if (k < 0) return;
  play(ClickSfx);
  // Nothing in this class sets it back, so the quick-sell tray can not be opened again during this
  // visit.
  saleStarted_ = true;
  show(QuickSell, false);
  show(BtnQuickSell, false);
  playTween(BoxContainer, 1);
  CurrentBox = k;
  for (int i = 0; i < 3; ++i) {
    // Box k uses the three pictures after index k: choice 2 takes Sp_Box[3], [4] and [5]. An index
    // past the list clears the sprite and logs a warning, and the sale goes on.
    const std::size_t entry = static_cast<std::size_t>(CurrentBox + i + 1);
    if (!ShoeBox[i]) continue;
    if (auto* image = ShoeBox[i]->getComponent<ui::Image>()) image->sprite = entry < Sp_Box.size() ? Sp_Box[entry] : nullptr;
    if (entry >= Sp_Box.size()) log::warn("StoreManager", "box choice " + std::to_string(k) + " has no picture " + std::to_string(entry));
  }
  // The index is in range because forSale() has just checked it.
  const PictureRef& design = ShoeTexture[static_cast<std::size_t>(CurrentShoe)];
  for (int i : {1, 0})
    if (auto* raw = rawImageOf(BoughtShoes[i].get())) raw->texture = design;
  show(BoughtShoes[0], true);
  show(BoughtShoes[1], true);
  // Designs from the tenth on have no shelf slot to clear.
  if (CurrentShoe < kShelfSlots)
    if (auto* raw = rawImageOf(img[CurrentShoe].get())) raw->setEnabled(false);
  show(ShoeBox[0], true);
  playTween(ShoeBox[0], 0);
  show(Machine, true);
  playTween(Machine, 0);
  show(BackBtn, false);
  invokeRepeating("EnterAmount", kFirstDigitDelay, kDigitInterval);
  play(ItemPack);
}

void StoreManager::EnterAmount() {
  if (!txtAmount) return;
  txtAmount->text += std::to_string(drawAmountDigit(random()));
  play(PriceSfx);
  // With "$" as the starting text, one digit gives 5 to 9 and the typing goes on; two give at
  // least 55 and it stops. The dollar sign is needed: without it amountOf() returns 0 and the
  // digits would not end.
  if (amountOf(txtAmount->text) > 10) {
    cancelInvoke("EnterAmount");
    show(OkButton, true);
  }
}

void StoreManager::BtnOk() {
  // A second tap finds the design sold already, so the file is removed and the hand-over started
  // once. A withdrawn design is let through on purpose, so that a sale under way can end.
  if (designCount() == 0 || sold[static_cast<std::size_t>(CurrentShoe)]) return;
  play(ClickSfx);
  show(OkButton, false);
  if (PriceTag && txtAmount) {
    PriceTag->text = txtAmount->text;
    PriceTag->gameObject().parent()->setActive(true);
  }
  show(Card, true);
  playTween(Card, 0);
  if (CardSlide && CardSlide->isActiveAndEnabled()) CardSlide->playDelayed(kCardSlideDelay);
  playTween(Machine, 1);
  const auto i = static_cast<std::size_t>(CurrentShoe);
  sold[i] = true;
  // Only the version the player chose goes: a picture the designer put
  // under the same name meanwhile is another design and stays.
  if (dataFolder().removeFileIfSame(ShoesName[i], ShoesStamp[i]) != RemoveIfSame::removed)
    log::info("StoreManager", ShoesName[i] + " was no longer the design sold; nothing deleted");
  startRoutine(TakeShoes());
}

// Counted from the OK key: the bought animation at 4 s, the box handed over at 5, the thanks at
// 7.1, the walk out at 9 and the sold notice at 11. A change to one wait moves everything after
// it.
Routine StoreManager::TakeShoes() {
  co_await waitSeconds(4);
  if (Customer)
    if (auto* a = Customer->getComponent<Animator>()) a->setBool("Bought", true);
  co_await waitSeconds(1);
  if (ShoeBox[0] && Customer) {
    // As a child of the customer, the box moves along when they walk out.
    ShoeBox[0]->setParent(Customer.get(), true);
    playTween(ShoeBox[0], 1);
  }
  co_await waitSeconds(2);
  invoke("Bought", 0.1f);
  co_await waitSeconds(2);
  show(Buttons, true);
  // The thanks said, the customer walks out with the box.
  if (auto* c = customer()) c->MovetoExit = true;
  co_await waitSeconds(2);
  show(Sold, true);
  rate.RateUsPanel();
}

void StoreManager::Bought() {
  say(CustomerDialog, "Thanks!");
  playTween(CustomerDialog, 0);
}

void StoreManager::BtnBack() {
  play(ClickSfx);
  show(BackBtn, false);
  if (scroll && scroll->gameObject().activeInHierarchy()) playTween(Ref<GameObject>(&scroll->gameObject()), 1);
  if (shown(BoxContainer)) playTween(BoxContainer, 1);
  // The objects are switched off a second later, which leaves the closing tweens time to run; an
  // inactive object would vanish at once.
  invoke("Deactivate", 1);
}

void StoreManager::Deactivate() {
  show(BoxContainer, false);
  if (scroll) scroll->gameObject().setActive(false);
}

void StoreManager::OpenQuickSell() {
  if (saleStarted_ || !QuickSell || !QuickSellItems || !QuickSellItem) return;
  if (shown(BoxContainer) || (scroll && scroll->gameObject().activeInHierarchy())) return;
  play(ClickSfx);
  // One picture a design, made the first time the tray shows it; a design
  // sold or withdrawn since is left out.
  const int n = std::min(designCount(), kQuickSellItems);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    GameObject* item = quickSellItem(i);
    if (!item) {
      item = &QuickSellItem(*QuickSellItems, i);
      // quickSellItem() searches by this name. Without it, each opening of the tray would add the
      // same design again.
      item->setName(ShoesName[at]);
      if (auto* raw = item->getComponentInChildren<ui::RawImage>(true)) raw->texture = ShoeTexture[at];
      if (auto* tool = item->getComponent<MyTool>()) tool->fileVersion = ShoesStamp[at];
    }
    const auto* tool = item->getComponent<MyTool>();
    // Items are kept between openings, so soldHere still tells what was sold from the tray; such a
    // sale is not recorded in sold by this class.
    item->setActive(!(sold[at] || withdrawn[at] || (tool && tool->soldHere)));
  }
  QuickSell->setActive(true);
}

void StoreManager::CloseQuickSell() {
  play(ClickSfx);
  show(QuickSell, false);
}

void StoreManager::Exit() {
  play(ClickSfx);
  engine().loadScene(scenes::kHub2D);
}

void StoreManager::ChangeScene(const std::string& name) {
  play(ClickSfx);
  show(LoadingDialog, true);
  engine().loadScene(name);
}

}  // namespace vl
