#pragma once
// The 2D store: a sales girl behind the counter, a customer who walks in, and
// the sale of one of the designs saved in the data folder's "SavedShoes/".
//
// The visit:
//   empty      no design: no customer, the empty notice, an inert buy button
//   arriving   the customer walks in (local x below 80)
//   talking    from the counter: the greeting, 2 s later the customer's
//              wish, 2 s later the girl's answer, 2 s later the talk is over
//   waiting    the shelf answers taps (`OpenStore`); on the first visit
//              after the first save the hint points at it
//   browsing   the carousel (`BtnNext`, `BtnPrev`, a drag); `BtnBuy` leads on
//   choosing   the gift boxes; a box (`ChooseBox`) packs the design
//   paying     the machine types two digits, one a second after 4 s, from
//              $55 to $99, then shows its OK key
//   handing    `BtnOk` deletes the design's file and the 11 s hand-over runs
//   done       the sold notice, the end buttons, the rate prompt's moment
// The back key leads home at any point; `BtnBack` closes the carousel or the
// box choice.
//
// Pictures are read on background tasks (platform/gfx/data_pictures.h) in
// the folder's natural order and appear as each one is ready: the first nine
// fill the shelf, every one goes into the carousel. A file that is no picture
// is left out, so the lists, the shelf and the carousel stay in step. The
// lists are read once a visit: a sold design stays in the carousel but can
// not be sold again.
//
// The designer's ring of nine may put a new picture under a listed name
// while the store shows the old one (a save still being written when the
// store opened, or a second copy of the game). Each design keeps the stamp
// (size, modification time, file number) of the version it shows; a watch
// on a background task compares them every second, and the slot, the
// carousel and the sale check the chosen one again before acting. A design
// whose file changed or went is withdrawn: its pictures go, it can not be
// bought, and the sale deletes only the very version the player chose, so
// the new picture stays for the next visit.
//
// Fields carry the names the scene builder gives the objects they hold.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/tasks.h"
#include "platform/gfx/picture.h"
#include "platform/store/data_folder.h"
#include "shell/rate_prompt.h"

namespace vl {

class Animator;
class Customer;
class Random;
namespace ui {
class RawImage;
class ScrollRect;
class Text;
}  // namespace ui

// One digit the card machine types: 5 to 9, each equally likely.
int drawAmountDigit(Random& rng);
// The amount a "$..." text stands for; 0 when it holds no number.
int amountOf(const std::string& text);

class StoreManager : public Component {
 public:
  static constexpr int kShelfSlots = 9;
  static constexpr const char* kFolder = "SavedShoes/";

  // State.
  std::vector<PictureRef> ShoeTexture;
  std::vector<std::string> ShoesName;  // relative to the data folder, as read
  std::vector<PictureRef> Sp_Box;
  int CurrentShoe = 0;
  float ShoeNum = 0;
  float difference = 0;
  int CurrentBox = 0;
  bool ConversionDone = false;
  bool ConversationComplete = false;
  std::vector<FileStamp> ShoesStamp;  // the version of each file shown
  // Designs sold this visit, and those whose file changed on disk: neither
  // is for sale. A sale under way when its file changes still ends.
  std::vector<bool> sold, withdrawn;
  // Files listed; the decodes still out.
  int listed = 0;
  int pending = 0;

  // Scene references.
  std::array<Ref<GameObject>, kShelfSlots> img{};
  Ref<GameObject> ShoeContainer;
  std::function<GameObject&(GameObject& parent)> ShoeImage;  // one carousel picture
  Ref<ui::ScrollRect> scroll;
  Ref<GameObject> BoxContainer;
  Ref<ui::ScrollRect> boxScroll;
  std::array<Ref<GameObject>, 3> ShoeBox{};
  std::array<Ref<GameObject>, 2> BoughtShoes{};
  Ref<GameObject> Customer;
  Ref<Animator> SaleGirlAnim;
  Ref<GameObject> SaleGirlDialog, CustomerDialog;
  Ref<GameObject> BtnBuy, BackBtn;
  Ref<GameObject> Machine, Card, OkButton;
  Ref<ui::Text> txtAmount;
  Ref<ui::Text> PriceTag;
  Ref<GameObject> Buttons, Sold;
  Ref<GameObject> ShoesStock, EmptyShoes;
  Ref<GameObject> BG, Hand;
  Ref<AudioSource> ItemPack, PriceSfx, ClickSfx, CardSlide;
  Ref<GameObject> Sounds;
  Ref<GameObject> LoadingDialog;
  Ref<GameObject> RateusPanel;
  RatePrompt rate{*this, RatePromptVariant::store2D, RateusPanel};
  Ref<GameObject> Top, Heel, Pattern, shoeMask;
  // The quick-sell tray: the designs for sale as pictures to drag onto its
  // till (studio2d/drag_to_sell.h), each named by its file's path.
  Ref<GameObject> QuickSell, QuickSellItems, BtnQuickSell;
  std::function<GameObject&(GameObject& parent, int k)> QuickSellItem;
  static constexpr int kQuickSellItems = 9;
  // The developer key A works only where the build allows it.
  bool developerKeys = false;

  void awake() override;
  void start() override;
  void update() override;

  void LoadImages(const std::string& path);
  void AnimateSaleGirl();
  void CustomerResponse();
  void SaleGirlResponse();
  void ConversationCheck();
  void OpenStore();
  void BtnNext();
  void BtnPrev();
  void BuyShoes();
  void AlignScroll();
  void ChooseBox();
  void EnterAmount();
  void BtnOk();
  void Bought();
  void BtnBack();
  void Deactivate();
  void Exit();
  void ChangeScene(const std::string& name);
  // Opens the tray (not while a counter sale is under way), closes it.
  void OpenQuickSell();
  void CloseQuickSell();

  // Withdraws every design whose file is no longer the version shown.
  void CheckFiles();

  float carouselPosition() const;
  int designCount() const { return static_cast<int>(ShoeTexture.size()); }

 private:
  Routine TakeShoes();
  void addDesign(const std::string& name, const PictureRef& picture, const FileStamp& stamp);
  // False (and the design withdrawn) when design i may not be sold.
  bool forSale(int i);
  void withdraw(int i);
  GameObject* quickSellItem(int i) const;
  TaskId watch_;
  bool saleStarted_ = false;
  void finishListing();
  void setDifference();
  void play(const Ref<AudioSource>& source);
  void playTween(const Ref<GameObject>& element, int preset);
  void say(const Ref<GameObject>& bubble, const char* line);
  float customerX() const;
  class Customer* customer() const;
  void developerKey();
};

}  // namespace vl
