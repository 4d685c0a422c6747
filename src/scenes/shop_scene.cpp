// Scene 1, the 3D shop, as a lobby until the shopkeeper, the rack and the
// card machine move in: the shop room, a panel that counts the stored designs
// and offers the studio and the home screen, and the removal component on the
// main camera. It already honours the flags the studio leaves behind, so the
// studio's way out can be played end to end.
#include <string>

#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/anim/model_instance.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "shell/fade_in_out.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio3d/delete_model.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

constexpr Color kInk{0.42f, 0.13f, 0.30f, 1};
constexpr Color kSoftInk{0.55f, 0.30f, 0.45f, 1};

// The lobby's controller: reads the store at start, and the two ways out with
// the flags the shop's own buttons set.
class ShopLobby : public Component {
 public:
  Ref<GameObject> storedCount;
  Ref<GameObject> message;

  void awake() override {
    bind("ShoeStart", [this] { ShoeStart(); });
    bind("exit", [this] { exit(); });
  }

  void start() override {
    // More than six designs only when a save's removal did not happen: the
    // shop drops the oldest, as its rack would. Counted by the records that
    // are there, so a damaged count alone never costs a design.
    std::size_t count = loadStoredDesigns(preferences()).size();
    if (count > static_cast<std::size_t>(kMaxStoredDesigns)) {
      log::info("ShopLobby", "more than six designs stored; discarding design 0");
      GlobalValues::destroyShoe = 0;
      if (DeleteModel* remover = findDeleteModel()) {
        remover->call("delete");
        remover->call("Arrange");
      }
      count = loadStoredDesigns(preferences()).size();
    }
    const bool fromStudio = GlobalValues::DesignToShop;
    const bool discarded = GlobalValues::Discard;
    if (fromStudio && discarded) GlobalValues::Discard = false;

    setText(storedCount, "Stored designs: " + std::to_string(count));
    if (count == 0)
      setText(message, "Let's Start Making a new Shoe!");
    else if (fromStudio && !discarded)
      setText(message, "Your designs wait on the rack.");
    else
      setText(message, "Choose From ShowCase OR Design a new one!");
  }

  void ShoeStart() {
    GlobalValues::DesignToShop = false;
    engine().loadScene(scenes::kStudio);
  }

  void exit() {
    engine().loadScene(scenes::kHome);
    GlobalValues::destroyShoe = 0;
    GlobalValues::DesignToShop = false;
    GlobalValues::CardButtons.clear();
    GlobalValues::shoeRack = false;
  }

 private:
  static void setText(const Ref<GameObject>& o, std::string text) {
    if (o) o->getComponent<ui::Text>()->text = std::move(text);
  }
};

GameObject& textLine(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string line, float fontSize,
                     Color color) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, size);
  auto& t = o.addComponent<ui::Text>();
  t.text = std::move(line);
  t.fontSize = fontSize;
  t.color = color;
  return o;
}

GameObject& button(GameObject& parent, std::string name, Vec2 pos, std::string_view picture, ShopLobby& lobby,
                   std::string operation) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, {258, 98});
  auto& image = o.addComponent<ui::Image>();
  image.setSprite(picture);
  image.preserveAspect = true;
  o.addComponent<ui::Button>().addOnClick(Action{&lobby, std::move(operation)});
  return o;
}

}  // namespace

void buildShopScene(Scene& scene) {
  GameObject& camera = createMainCamera(scene);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 50;
  cam.clearColor = {0.99f, 0.90f, 0.93f, 1};
  camera.transform().setPosition({0, 1.45f, -2.6f});
  camera.transform().setEulerAngles({12, 0, 0});
  camera.addComponent<DeleteModel>();
  camera.addComponent<FadeInOut>();  // every scene's main camera carries the fades

  instantiateModel("3D/Sets/ShopRoom", scene);

  GameObject& lobbyObject = scene.createObject("ShopLobby");
  ShopLobby& lobby = lobbyObject.addComponent<ShopLobby>();

  GameObject& canvas = ui::createCanvas(scene, "Canvas");
  GameObject& panel = ui::createElement(canvas, "Panel", {0, 0}, {640, 480});
  panel.addComponent<ui::Image>().setSprite("UI/Panels/Panel");
  textLine(panel, "Title", {0, 160}, {560, 70}, "Shoe Shop", 54, kInk);
  lobby.storedCount = &textLine(panel, "StoredCount", {0, 70}, {560, 60}, "Stored designs: 0", 40, kInk);
  lobby.message = &textLine(panel, "Message", {0, -15}, {540, 90}, "", 28, kSoftInk);
  button(panel, "BtnDesign", {-140, -150}, "UI/Buttons/LabelDesign", lobby, "ShoeStart");
  button(panel, "BtnHome", {140, -150}, "UI/Buttons/LabelHome", lobby, "exit");
}

}  // namespace vl
