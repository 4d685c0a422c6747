// The 2D store: the room on one canvas. Objects a StoreManager field refers
// to carry that field's name.
//
//   Background, ShoesStock (the shelf and its nine slots), EmptyShoes,
//   SalesGirl, Walkway/Customer (the walking figure; the walkway counts
//   Customer units of kUnit canvas units, so the figure's local x reads as
//   the flow's counter distance), Counter with the gift box ShoeBox0 (its
//   parts ShoeBox1, ShoeBox2 and the packed design BoughtShoes1), BoughtShoes0,
//   Machine (txtAmount, OkButton), Card, PriceTagObject/PriceTag, the two
//   bubbles, the display shoe, the carousel (scroll/ShoeContainer, BtnPrev,
//   BtnNext, BtnBuy), BoxContainer, BackBtn, BtnExit, Buttons, Sold, BG, Hand,
//   LoadingDialog and the rate prompt.
#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/picture.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "scenes/scene_pictures.h"
#include "shell/fade_in_out.h"
#include "shell/home_ui.h"
#include "shell/prepare_when_shown.h"
#include "shell/rate_panel.h"
#include "shell/scene_table.h"
#include "shell/shell_settings.h"
#include "studio2d/customer.h"
#include "studio2d/drag_to_sell.h"
#include "platform/input/physics.h"
#include "studio2d/store_manager.h"
#include "studio2d/ui_element_tweener.h"

namespace vl {

namespace {

using Manager = StoreManager;

// The walkway is scaled up by this factor and the customer figure inside it down by the same
// factor, so positions on the walkway are counted in units of 30 while the figure's picture keeps
// its plain canvas size: 220 / 30 * 30 = 220 wide.
constexpr float kUnit = 30;          // canvas units per walkway unit
// Canvas x where the figure stands when its local x equals Customer::kCounterX. The walkway's
// origin is worked back from it, so moving the counter stop means changing this value, not the
// walkway.
constexpr float kCounterCanvasX = 150;
constexpr float kCustomerStartX = 70;
constexpr Vec2 kShelfPos{-390, 50};
// Slots are 118 wide, so a step of 138 leaves a gap of 20 between neighbours.
constexpr float kSlotStep = 138;
constexpr Vec2 kSlotSize{118, 118};
// Both the distance between carousel cards and the width of the content they sit in. Cards are 340
// wide, which leaves 60 between them.
constexpr float kCarouselStep = 400;
constexpr Color kInk{0.45f, 0.22f, 0.62f, 1};
// The bubbles sit under the store's sign, between the two heads.
constexpr Vec2 kSaleGirlBubblePos{170, 150};
constexpr Vec2 kCustomerBubblePos{110, 150};
// The display shoe stands in the counter's second window, clear of what the
// sale puts on the counter and of the quick-sell tray.
constexpr Vec2 kDisplayShoePos{181, -272};
constexpr float kDisplayShoeScale = 0.58f;
// The quick-sell tray along the floor, its till on the counter's left end.
constexpr Vec2 kQuickSellPos{-190, -280};
constexpr Vec2 kQuickSellSize{660, 140};
constexpr float kQuickSellStep = 68;
// With the tray at (-190, -280) this puts the till at (430, -280) on the canvas. It is an offset,
// so moving the tray moves the till too.
constexpr Vec2 kTillPos{620, 0};  // from the tray, over the counter's fourth window
// The till trails the finger at 10 world units a second; one unit is 100
// canvas units here.
constexpr float kTillSpeed = 1000;

// Hands back the object it was given, so a creation call can be wrapped and its result still
// stored in a manager field.
GameObject& hidden(GameObject& o) {
  o.setActive(false);
  return o;
}

// Dereferences the lookup without a check, so call it only on objects that carry a ui::Image.
ui::Image& imageOn(GameObject& o) { return *o.getComponent<ui::Image>(); }

// A picture that is only looked at: it is taken out of raycasts so that presses pass to whatever
// lies beneath it, and it keeps its proportions inside the given size.
GameObject& quietPicture(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view sprite) {
  GameObject& o = home_ui::picture(parent, std::move(name), pos, size, sprite);
  imageOn(o).raycastTarget = false;
  imageOn(o).preserveAspect = true;
  return o;
}

// Binds the press to a manager operation by its name. The name is plain text, so a renamed
// operation has to be changed here by hand; the compiler will not notice a mismatch.
GameObject& button(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view picture, Manager& m,
                   std::string op, Arg arg = {}) {
  return home_ui::button(parent, std::move(name), pos, size, picture, m.action(std::move(op), std::move(arg)));
}

// Builds a flip-book clip: picture i is announced by an event at i * step, and the length is count
// * step so that the last picture also gets its full time. The two-picture Idle clip at 1.6 has
// events at 0 and 1.6 and lasts 3.2 seconds before it loops.
AnimationClip frames(std::string name, std::initializer_list<const char*> pictures, float step, bool loop) {
  AnimationClip clip{std::move(name), step * static_cast<float>(pictures.size()), loop};
  float t = 0;
  for (const char* p : pictures) {
    clip.event(t, "ShowFrame", std::string(p));
    t += step;
  }
  return clip;
}

void buildShelf(GameObject& canvas, Manager& m) {
  GameObject& stock = ui::createElement(canvas, "ShoesStock", kShelfPos, {460, 460});
  stock.addComponent<ui::Image>().setSprite("UI/Store/Shelf");
  for (int i = 0; i < Manager::kShelfSlots; ++i) {
    // Fills the grid row by row from the top left. Slot 0 gives column -1 and row 1, so (-138,
    // 132); slot 5 gives column 1 and row 0, so (138, -6). The -6 lowers the whole grid a little
    // within the shelf picture.
    const Vec2 at{kSlotStep * static_cast<float>(i % 3 - 1), kSlotStep * static_cast<float>(1 - i / 3) - 6};
    GameObject& slot = ui::createElement(stock, "Slot" + std::to_string(i), at, kSlotSize);
    auto& raw = slot.addComponent<ui::RawImage>();
    // Zero alpha keeps a slot from covering the shelf picture until its colour is changed.
    raw.color = {1, 1, 1, 0};
    // The action carries no argument, so the operation is not told by it which slot was pressed.
    slot.addComponent<ui::Button>().addOnClick(m.action("OpenStore"));
    m.img[i] = &slot;
  }
  m.ShoesStock = &stock;
  // A child of the canvas, not of the shelf, so it is shown and hidden independently of
  // ShoesStock. Being built later, it lies over the shelf.
  m.EmptyShoes = &hidden(quietPicture(canvas, "EmptyShoes", kShelfPos, {420, 300}, "UI/Store/Empty"));
}

void buildPeople(GameObject& canvas, Manager& m) {
  GameObject& girl = quietPicture(canvas, "SalesGirl", {440, -10}, {260, 520}, "UI/Store/SalesGirl/Idle");
  girl.addComponent<FigureFrames>();
  auto& ga = girl.addComponent<Animator>();
  ga.addState("Idle", frames("Idle", {"UI/Store/SalesGirl/Idle", "UI/Store/SalesGirl/Blink"}, 1.6f, true));
  ga.addState("SalesGirl", frames("SalesGirl", {"UI/Store/SalesGirl/Wave", "UI/Store/SalesGirl/Wave2",
                                                "UI/Store/SalesGirl/Wave", "UI/Store/SalesGirl/Wave2",
                                                "UI/Store/SalesGirl/Idle"},
                                   0.25f, false));
  // The wave is five pictures of 0.25 seconds, and an exit time of 1.0 lets all 1.25 seconds play
  // before the girl returns to Idle. No transition here leads into SalesGirl, so that state has to
  // be started by name.
  ga.addTransition({.from = "SalesGirl", .to = "Idle", .exitTime = 1.0f});
  m.SaleGirlAnim = &ga;

  // Shifts the origin left by the counter distance in canvas units, so local x kCounterX comes out
  // at kCounterCanvasX whatever kCounterX is.
  GameObject& walkway = ui::createElement(canvas, "Walkway", {kCounterCanvasX - Customer::kCounterX * kUnit, -80}, {1, 1});
  walkway.transform().setLocalScale({kUnit, kUnit, 1});
  GameObject& figure = ui::createElement(walkway, "Customer", {kCustomerStartX, 0}, {220, 440});
  // Undoes the walkway's scale for the figure itself; without it the picture would be drawn 30
  // times too large.
  figure.transform().setLocalScale({1 / kUnit, 1 / kUnit, 1});
  auto& look = figure.addComponent<ui::Image>();
  look.setSprite("UI/Store/Customer/Walk0");
  look.raycastTarget = false;
  look.preserveAspect = true;
  figure.addComponent<FigureFrames>();
  auto& ca = figure.addComponent<Animator>();
  ca.addBool("Stop").addBool("Bought");
  ca.addState("Customer", frames("Customer", {"UI/Store/Customer/Walk0", "UI/Store/Customer/Walk1",
                                              "UI/Store/Customer/Walk2", "UI/Store/Customer/Walk3"},
                                 0.18f, true));
  ca.addState("Stop", frames("Stop", {"UI/Store/Customer/Stand"}, 1, false));
  ca.addState("Bought", frames("Bought", {"UI/Store/Customer/Carry0", "UI/Store/Customer/Carry1",
                                          "UI/Store/Customer/Carry2", "UI/Store/Customer/Carry3"},
                               0.18f, true));
  // One way only: no transition leads from Stop back to Customer, so clearing the flag does not by
  // itself make the figure walk again.
  ca.addTransition({.from = "Customer", .to = "Stop", .conditions = {{"Stop", true}}});
  // Starts from any state, so carrying begins whether the figure is still walking or already
  // standing.
  ca.addTransition({.from = std::string(kAnyState), .to = "Bought", .conditions = {{"Bought", true}}});
  figure.addComponent<Customer>();
  m.Customer = &figure;
}

// Builds a speech bubble whose text starts empty. With takesItAway the tween list gets a second
// entry that shrinks the bubble again; without it the list can only grow the bubble, and something
// else has to remove it.
GameObject& bubble(GameObject& canvas, std::string name, Vec2 pos, bool takesItAway) {
  GameObject& b = ui::createElement(canvas, std::move(name), pos, {400, 110});
  auto& img = b.addComponent<ui::Image>();
  img.raycastTarget = false;
  // The bubble stays active but has no size, so it is invisible until its first tween scales it
  // up.
  b.transform().setLocalScale({0, 0, 0});
  home_ui::text(b, "Text", {0, 0}, {370, 96}, "", 30, kInk);
  auto& t = b.addComponent<UIElementTweener>();
  t.tweenProperties = {scaleFromTo(0, 1, 0.4f, Ease::easeOutBack)};
  if (takesItAway) t.tweenProperties.push_back(scaleFromTo(1, 0, 0.3f, Ease::linear, 1.5f));
  return b;
}

// Stacks the shoe from equal 140 by 140 layers so that their outlines line up: heel, top, mask,
// pattern. The scale on the frame shrinks them together, to about 81 units, so the layers need no
// sizes of their own.
void buildDisplayShoe(GameObject& canvas, Manager& m) {
  GameObject& frame = ui::createElement(canvas, "DisplayShoe", kDisplayShoePos, {140, 140});
  frame.transform().setLocalScale({kDisplayShoeScale, kDisplayShoeScale, 1});
  m.Heel = &quietPicture(frame, "Heel", {0, 0}, {140, 140}, "items1/01");
  m.Top = &quietPicture(frame, "Top", {0, 0}, {140, 140}, "items0/03");
  GameObject& mask = ui::createElement(frame, "shoeMask", {0, 0}, {140, 140});
  auto& mk = mask.addComponent<ui::Mask>();
  // The mask has the same picture as Top, which confines the pattern to the top's outline. Whoever
  // changes Top's picture must change the mask's as well.
  mk.setSprite("items0/03");
  mk.channel = 1;
  m.shoeMask = &mask;
  m.Pattern = &quietPicture(frame, "Pattern", {0, 0}, {140, 140}, "");
  auto& pi = imageOn(*m.Pattern);
  pi.maskInteraction = MaskInteraction::visibleInside;
  // Must equal the mask's channel above, or the pattern would no longer be cut by that mask.
  pi.maskChannel = 1;
}

void buildCounter(GameObject& canvas, Manager& m) {
  quietPicture(canvas, "Counter", {330, -255}, {640, 230}, "UI/Store/Counter");
  buildDisplayShoe(canvas, m);

  GameObject& box = hidden(quietPicture(canvas, "ShoeBox0", {200, -150}, {150, 150}, ""));
  auto& boxTween = box.addComponent<UIElementTweener>();
  // Order matters to code that picks a tween by index: entry 0 pops the box up, entry 1 slides it
  // to (50, 55).
  boxTween.tweenProperties = {scaleFromTo(0, 1, 0.5f, Ease::easeOutBack), slideTo({50, 55}, 0.6f, Ease::linear)};
  // Added switched off, so it leaves the box alone until it is enabled.
  box.addComponent<BoxMovements>().setEnabled(false);
  // Built before ShoeBox1 and ShoeBox2, so the shoe is drawn over the box's own picture but
  // beneath those two parts. Reordering these children would put the shoe on top of the packed
  // box.
  m.BoughtShoes[1] = &hidden(ui::createElement(box, "BoughtShoes1", {0, 40}, {120, 120}));
  m.BoughtShoes[1]->addComponent<ui::RawImage>().raycastTarget = false;
  m.ShoeBox[0] = &box;
  m.ShoeBox[1] = &quietPicture(box, "ShoeBox1", {0, 0}, {150, 150}, "");
  m.ShoeBox[2] = &quietPicture(box, "ShoeBox2", {0, 0}, {150, 150}, "");

  GameObject& shown = hidden(ui::createElement(canvas, "BoughtShoes0", {40, -150}, {150, 150}));
  shown.addComponent<ui::RawImage>().raycastTarget = false;
  m.BoughtShoes[0] = &shown;

  GameObject& machine = hidden(quietPicture(canvas, "Machine", {470, -160}, {200, 280}, "UI/Store/Machine"));
  auto& mt = machine.addComponent<UIElementTweener>();
  TweenProperties in = slideTo({470, -160}, 0.6f, Ease::easeOutBack);
  in.SuddenMove = false;
  // Entry 0 ends at the machine's normal place, entry 1 takes it 440 units straight down.
  mt.tweenProperties = {in, slideTo({470, -600}, 0.5f, Ease::easeInBack)};
  GameObject& amount = home_ui::text(machine, "txtAmount", {0, 78}, {150, 54}, "$", 36, {0.1f, 0.3f, 0.1f, 1});
  m.txtAmount = amount.getComponent<ui::Text>();
  // Hidden inside the machine, so showing the machine does not show this button; it has to be
  // activated separately.
  m.OkButton = &hidden(button(machine, "OkButton", {0, -96}, {96, 64}, "UI/Store/MachineOk", m, "BtnOk"));

  GameObject& card = hidden(quietPicture(canvas, "Card", {250, -40}, {150, 96}, "UI/Store/Card"));
  // Ends at the machine's x of 470. The card is built after the machine and so passes over its
  // picture.
  card.addComponent<UIElementTweener>().tweenProperties = {slideTo({470, -60}, 0.6f, Ease::linear)};
  m.Card = &card;
  m.Machine = &machine;

  GameObject& tag = hidden(quietPicture(canvas, "PriceTagObject", {40, -30}, {170, 96}, "UI/Store/PriceTag"));
  // The field holds the text inside the tag, while the hidden object is its parent. Setting the
  // text alone shows nothing until PriceTagObject is activated.
  m.PriceTag = home_ui::text(tag, "PriceTag", {10, 0}, {120, 60}, "", 34, kInk).getComponent<ui::Text>();
}

void buildCarousel(GameObject& canvas, Manager& m) {
  GameObject& view = hidden(ui::createElement(canvas, "scroll", {0, 20}, {1000, 500}));
  view.addComponent<ui::Image>().color = {1, 0.97f, 1, 0.92f};
  // One card wide, so card 0 is centred in the view and card i lies i steps to its right.
  GameObject& content = ui::createElement(view, "ShoeContainer", {0, 20}, {kCarouselStep, 360});
  auto& sr = view.addComponent<ui::ScrollRect>();
  sr.content = &content;
  sr.vertical = false;
  sr.snapToItems = true;
  // Entry 0 opens the carousel and entry 1 closes it; the box panel below keeps the same order.
  view.addComponent<UIElementTweener>().tweenProperties = {scaleFromTo(0, 1, 0.5f, Ease::easeOutBack, 0, true),
                                                           scaleFromTo(1, 0, 0.4f, Ease::easeInBack)};
  m.scroll = &sr;
  m.ShoeContainer = &content;
  // Appends one card to the carousel and returns it; the caller fills in the picture.
  m.ShoeImage = [](GameObject& parent) -> GameObject& {
    // Read before the card is created, since creating it adds a child. With three cards present
    // the new one is named "3" and stands at x 1200. Taking a card out of the middle and adding
    // another would repeat a name and a place.
    const int i = parent.childCount();
    GameObject& card = ui::createElement(parent, std::to_string(i), {kCarouselStep * static_cast<float>(i), 0}, {340, 340});
    card.addComponent<ui::Image>().setSprite("UI/Store/CarouselCard");
    GameObject& pic = ui::createElement(card, "Picture", {0, 0}, {300, 300});
    pic.addComponent<ui::RawImage>().raycastTarget = false;
    return card;
  };
  // The buttons are children of the view, not of the content, so they stay put while the cards
  // scroll, and they are drawn over the cards.
  button(view, "BtnPrev", {-440, 20}, {96, 96}, "UI/Buttons/Prev", m, "BtnPrev");
  button(view, "BtnNext", {440, 20}, {96, 96}, "UI/Buttons/Next", m, "BtnNext");
  m.BtnBuy = &button(view, "BtnBuy", {0, -200}, {230, 86}, "UI/Buttons/LabelBuy", m, "BuyShoes");
}

void buildBoxChoice(GameObject& canvas, Manager& m) {
  GameObject& panel = hidden(ui::createElement(canvas, "BoxContainer", {0, 20}, {380, 540}));
  panel.addComponent<ui::Image>().color = {1, 0.95f, 0.98f, 0.95f};
  panel.addComponent<UIElementTweener>().tweenProperties = {scaleFromTo(0, 1, 0.5f, Ease::easeOutBack),
                                                            scaleFromTo(1, 0, 0.4f, Ease::easeInBack)};
  GameObject& view = ui::createElement(panel, "Scroll", {0, 0}, {340, 500});
  view.addComponent<ui::Image>().color = {1, 1, 1, 0};
  constexpr int kChoices = 5;
  constexpr float kStep = 180;
  // Five choices of 180 plus 20 make 920. Each button is 160 high, which leaves 20 between buttons
  // and at both ends.
  const float height = kStep * kChoices + 20;
  // Lines up the tops: the centre goes to 0.5 * (500 - 920) = -210, and half the height, 460,
  // above that is 250, the view's upper edge. The list therefore opens at its first choice.
  GameObject& content = ui::createElement(view, "Boxes", {0, 0.5f * (500 - height)}, {340, height});
  auto& sr = view.addComponent<ui::ScrollRect>();
  sr.content = &content;
  sr.horizontal = false;
  // Centres run from 460 - 100 = 360 down to -360, and the names are "0", "3", "6", "9" and "12".
  // All of them run ChooseBox without an argument, so the name must keep its meaning for the
  // choices to be told apart.
  for (int i = 0; i < kChoices; ++i) {
    // A choice is named by its offset into the "Box" pictures: it shows the
    // three after it (body, lid, bow).
    button(content, std::to_string(3 * i), {0, 0.5f * height - 100 - kStep * static_cast<float>(i)}, {160, 160},
           "UI/Store/BoxChoice" + std::to_string(i + 1), m, "ChooseBox");
  }
  m.BoxContainer = &panel;
  m.boxScroll = &sr;
}

void buildEnd(GameObject& canvas, Manager& m) {
  GameObject& buttons = hidden(ui::createElement(canvas, "Buttons", {0, -300}, {900, 100}));
  // Changes to the store's own scene, so the next customer starts from a freshly built room.
  button(buttons, "BtnNextCustomer", {-290, 0}, {256, 96}, "UI/Buttons/LabelNextCustomer", m, "ChangeScene",
         std::string(scenes::kStore2DName));
  button(buttons, "BtnDesign", {0, 0}, {256, 96}, "UI/Buttons/LabelDesign", m, "ChangeScene",
         std::string(scenes::kDesigner2DName));
  button(buttons, "BtnHome", {290, 0}, {256, 96}, "UI/Buttons/LabelHome", m, "Exit");
  m.Buttons = &buttons;
  // The hub, which the home button opens, is readied while the panel shows.
  buttons.addComponent<PrepareWhenShown>().pictures = scene_pictures::hub();
  // The stamp goes over the shelf, where nothing is left to do, clear of the
  // customer's thanks.
  m.Sold = &hidden(quietPicture(canvas, "Sold", {-390, 60}, {440, 240}, "UI/Store/Sold"));

  GameObject& bg = hidden(ui::createElement(canvas, "BG", {0, 0}, {kCanvasWidth, kCanvasHeight}));
  auto& dim = bg.addComponent<ui::Image>();
  dim.color = {0, 0, 0, 0.35f};
  // The dimming only darkens; presses go through it to the controls beneath.
  dim.raycastTarget = false;
  m.BG = &bg;
  // Built after BG, so the hand stays bright while the room is dimmed.
  GameObject& hand = hidden(quietPicture(canvas, "Hand", kShelfPos + Vec2{40, -60}, {120, 120}, "UI/Hint/Hand"));
  hand.addComponent<LeanAnim>().To = {1.15f, 1.15f, 1};
  m.Hand = &hand;

  m.BackBtn = &hidden(button(canvas, "BackBtn", shell_settings::kBackButtonPos, shell_settings::kRoundButtonSize,
                             "UI/Buttons/Back", m, "BtnBack"));
  button(canvas, "BtnExit", {568, 288}, shell_settings::kRoundButtonSize, "UI/Buttons/Exit", m, "Exit");

  // Unlike BG, its image is not taken out of raycasts, so while it is shown it keeps presses from
  // the controls built before it.
  GameObject& loading = hidden(ui::createElement(canvas, "LoadingDialog", {0, 0}, {kCanvasWidth, kCanvasHeight}));
  loading.addComponent<ui::Image>().color = {0, 0, 0, 0.5f};
  home_ui::text(loading, "Text", {0, 0}, {600, 100}, "Loading...", 48, Color::white());
  m.LoadingDialog = &loading;
}

// Builds the tray, its till and the recipe for its items. It needs the scene as well as the canvas
// because the DragManager stands outside the canvas.
void buildQuickSell(Scene& scene, GameObject& canvas, Manager& m) {
  scene.createObject("DragManager").addComponent<DragManager>();
  m.BtnQuickSell = &button(canvas, "BtnQuickSell", {-568, -288}, shell_settings::kRoundButtonSize, "UI/Buttons/Store",
                           m, "OpenQuickSell");
  GameObject& tray = hidden(ui::createElement(canvas, "QuickSell", kQuickSellPos, kQuickSellSize));
  tray.addComponent<ui::Image>().color = {1, 0.93f, 0.97f, 0.95f};
  GameObject& items = ui::createElement(tray, "Items", {-20, 0}, {kQuickSellStep * Manager::kQuickSellItems, 100});
  button(tray, "BtnClose", {0.5f * kQuickSellSize.x - 10, 0.5f * kQuickSellSize.y - 10}, {64, 64}, "UI/Buttons/Close", m,
         "CloseQuickSell");
  // A child of the tray, so the till appears and disappears with it.
  GameObject& till = ui::createElement(tray, "Till", kTillPos, {170, 170});
  auto& look = till.addComponent<ui::Image>();
  look.setSprite("UI/Store/Till");
  // Keeps the picture from taking the press, which has to reach the collider on the same object.
  look.raycastTarget = false;
  till.setTag("Finish");
  // A little smaller than the 170 picture, and 40 deep so that a ray along z has a solid to hit.
  till.addComponent<BoxCollider>().size = {150, 150, 40};
  till.addComponent<Drag>().speed = kTillSpeed;
  m.QuickSell = &tray;
  m.QuickSellItems = &items;
  // Makes item k and centres the row: the first item stands 34 * (kQuickSellItems - 1) left of the
  // middle and the last one equally far right. A step of 68 leaves 4 between items. All are named
  // "Item", so only their place tells them apart by k.
  m.QuickSellItem = [](GameObject& parent, int k) -> GameObject& {
    const float x = kQuickSellStep * (static_cast<float>(k) - 0.5f * (Manager::kQuickSellItems - 1));
    GameObject& item = ui::createElement(parent, "Item", {x, 0}, {64, 64});
    auto& frame = item.addComponent<ui::Image>();
    frame.setSprite("UI/Store/CarouselCard");
    item.addComponent<ui::Button>();
    item.addComponent<DragRelay>();
    GameObject& pic = ui::createElement(item, "Picture", {0, 2}, {56, 56});
    pic.addComponent<ui::RawImage>().raycastTarget = false;
    auto& tool = item.addComponent<MyTool>();
    // The "to" values are the lifted look and the "from" values the resting one: the 64 unit card
    // grows to about 102 and tilts by 12.
    tool.toRotate = 12;
    tool.toScale = 1.6f;
    tool.fromRotate = 0;
    tool.fromScale = 1;
    // The item serves as its own tip and its own press target, so the whole card is the handle.
    tool.tip = &item;
    tool.clickableObj = &item;
    tool.toolImg = &frame;
    // The same picture the frame starts with, so a card put back looks as it did before it was
    // lifted.
    tool.stillSprite = loadPicture("UI/Store/CarouselCard");
    tool.dragSprite = loadPicture("UI/Store/CarouselCardLifted");
    return item;
  };
}

}  // namespace

// Asks ahead for the same list that the build loads, so the build has less to wait for. Keep the
// two lists the same.
void prepareStore2DScene() { prefetchPictures(scene_pictures::storeFirstView()); }

// The manager is made before the canvas parts, because each builder stores its objects in the
// manager's fields and binds its buttons to it. The order of the builders is also the drawing
// order, so moving a call changes what covers what.
void buildStore2DScene(Scene& scene) {
  preloadPictures(scene_pictures::storeFirstView());
  // Its sale's pictures land while the first customer walks in.
  arriveAfterBuild(scene_pictures::storeHidden());
  // What the hub prepared for the designer is not wanted here.
  dropUploadsAhead();
  // Up a few a frame while the first customer walks in.
  uploadAhead(scene_pictures::storePeople(), AheadFor::thisScene);
  GameObject& camObject = createMainCamera(scene);
  // One world unit a canvas unit: the camera's rays through the canvas meet
  // the till's shape where the till is drawn.
  auto& cam = camObject.addComponent<Camera>();
  cam.clearColor = {0.93f, 0.84f, 0.97f, 1};
  cam.orthographic = true;
  // Orthographic size is half the visible height, so the view is exactly kCanvasHeight units high.
  cam.orthoSize = kCanvasHeight / 2;
  cam.farClip = 1000;
  // Stands back along z so that the till's shape, 20 units deep on either side of the canvas
  // plane, lies wholly in front of the camera and well within the far clip.
  camObject.transform().setLocalPosition({0, 0, -100});
  camObject.addComponent<FadeInOut>();

  GameObject& managerObject = scene.createObject("StoreManager");
  Manager& m = managerObject.addComponent<Manager>();
#ifndef NDEBUG
  m.developerKeys = true;
#endif

  // One parent for the four sources, so they can be reached together through m.Sounds as well as
  // singly.
  GameObject& sounds = scene.createObject("Sounds");
  m.ClickSfx = &sounds.createChild("ClickSfx").addComponent<AudioSource>(audio::clip("Sounds/Click"));
  m.ItemPack = &sounds.createChild("ItemPack").addComponent<AudioSource>(audio::clip("Sounds/BoxPack"));
  m.PriceSfx = &sounds.createChild("PriceSfx").addComponent<AudioSource>(audio::clip("Sounds/DigitEnter"));
  m.CardSlide = &sounds.createChild("CardSlide").addComponent<AudioSource>(audio::clip("Sounds/CardSlide"));
  m.Sounds = &sounds;

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  // Must be the canvas's first child; built any later it would cover what came before it.
  auto& background = ui::createElement(canvas, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight}).addComponent<ui::Image>();
  background.setSprite("UI/Store/Background");
  // The room's picture takes no touches, so a press reaches the till's shape.
  background.raycastTarget = false;
  buildShelf(canvas, m);
  buildPeople(canvas, m);
  buildCounter(canvas, m);
  m.SaleGirlDialog = &bubble(canvas, "SaleGirlDialog", kSaleGirlBubblePos, true);
  // The bubbles are 400 wide and only 60 apart, so they overlap when both are out, and this one
  // lies on top.
  m.CustomerDialog = &bubble(canvas, "CustomerDialog", kCustomerBubblePos, false);
  buildCarousel(canvas, m);
  buildBoxChoice(canvas, m);
  buildEnd(canvas, m);
  buildQuickSell(scene, canvas, m);
  // Built last, so the prompt lies over everything else on the canvas, the quick-sell tray
  // included.
  m.RateusPanel = &buildRatePanel(canvas, m, RatePromptVariant::store2D);
}

}  // namespace vl
