#pragma once
// Inside the scene renderer. One SceneRenderer object owns everything the
// renderer keeps between frames, in plain structs by the part that uses it:
//
//   scene_renderer.cpp    the frame: cameras in depth order, the UI, the
//                         read-backs; install, release, one camera to a picture
//   world_pass.cpp        one camera's pass: the walk of the world, meshes,
//                         then the 2D layers by sorting order
//   world_graphics.cpp    the draw function of each world component type
//   ui_pass.cpp           the canvases: walk, clip stack, draw order
//   ui_graphics.cpp       the draw function of each UI graphic type
//   scene_text_cache.cpp  fonts by resource path and laid-out texts
//   frame_capture.cpp     screenshots and captures after the frame is drawn
//   async_readback.cpp    pictures copied back through pixel buffers, handed
//                         over in a later frame: the share's and the script
//                         screenshots' screen, cameras, picture shots' tiles
//
// A component is drawn by the function its exact type registered in the
// world's or the UI's table (registerWorldGraphics, registerUiGraphics), so
// a new graphic adds one function and one line, and the walks never test
// types one by one.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/tasks.h"
#include "platform/gfx/async_readback_internal.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/layering.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"

namespace vl {
class Camera;
class GameObject;
struct Material;
class Picture;
}  // namespace vl

namespace vl::render {

// What to do with components of a type, looked up by the component's exact
// type: a subclass draws only when it registers itself too.
template <class Entry>
class TypeTable {
 public:
  template <class T>
  void add(Entry entry) {
    entries_.emplace_back(std::type_index(typeid(T)), entry);
  }
  const Entry* find(const Component& component) const {
    const std::type_index type(typeid(component));
    for (const auto& [key, entry] : entries_)
      if (key == type) return &entry;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::type_index, Entry>> entries_;
};

inline glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The texture coordinates (top-left u, v, width, height; negative to
// mirror) that show `uv` of a picture's canvas from the pixels a cropped
// picture kept (platform/gfx/picture.h). The quad stays the canvas's: beyond
// the crop it samples the clear pixel round it, clamped, and draws nothing,
// as the canvas's clear parts did.
glm::vec4 uvOnPixels(const Picture& picture, glm::vec4 uv);

// Stencil bits (platform/gfx/layering.h): the mask channels below, the UI's
// clip stack above.
constexpr std::uint8_t kChannelBits = 0x0F;
constexpr int kFirstClipBit = 4;
constexpr int kClipLevels = 4;
static_assert(kMaskChannels == kFirstClipBit && kFirstClipBit + kClipLevels == 8);

// The stencil state of a sprite or graphic masked by `channel`, inside the
// clip rectangles of `clipBits`.
gfx::SpriteState maskedState(MaskInteraction interaction, int channel, std::uint8_t clipBits = 0);
// The stencil bit of a mask channel.
int channelBit(int channel);

// The alpha of the groups on `object` (1 without one); of those above it.
float groupAlphaOn(const GameObject& object);
float groupAlphaAbove(const GameObject& object);

// Fonts by resource path and texts laid out once per change of their inputs.
struct TextCache {
  struct Entry {
    const gfx::Font* font = nullptr;
    std::string text;
    gfx::TextLayoutOptions options;
    gfx::TextLayout layout;
    std::uint64_t frame = 0;
  };
  gfx::FontLibrary fonts;
  // Sizes baked on the workers: a text asking for a size of a font that is
  // not baked yet shows at the nearest size that is (its layout follows
  // once the bake lands), so a new text size never stops a frame. The inbox
  // is shared with the bakes' completions, which may outlive this cache.
  struct Bake {
    std::string file;
    float pixelSize = 0;
    gfx::Font font;
  };
  struct BakeInbox {
    std::vector<Bake> done;
    std::map<std::pair<std::string, float>, TaskId> started;
  };
  std::shared_ptr<BakeInbox> bakes = std::make_shared<BakeInbox>();
  // Laid-out texts by the component that shows them; dropped when a frame
  // no longer draws them.
  std::unordered_map<const Component*, Entry> texts;
  // Font resource paths to files, found once.
  std::unordered_map<std::string, std::string> fontFiles;
  std::uint64_t frame = 1;

  // The font at `pixelSize`, baked in steps so near sizes share one atlas.
  const gfx::Font* font(const std::string& path, float pixelSize);
  // Starts the bake of that size on the workers unless it is baked or on
  // its way: a font's first size asked for later is then taken from the bake
  // instead of being baked in that frame.
  void prepare(const std::string& path, float pixelSize);
  // The file of a font's resource path, looked up once.
  const std::string& fontFile(const std::string& path);
  void startBake(const std::string& file, float pixelSize);
  // Moves the bakes that landed into the library.
  void takeBakes();
  // The layout `owner` shows this frame, laid out again only when its inputs changed.
  const gfx::TextLayout& layout(const Component* owner, const gfx::Font& font, const std::string& text,
                                const gfx::TextLayoutOptions& options);
  // Forgets the layouts this frame did not draw.
  void endFrame();
  void clear();
};

// The off-screen targets of cameras that draw into one, kept across frames.
struct CameraTargets {
  struct Target {
    Ref<Camera> camera;
    gfx::RenderTarget target;
  };
  std::vector<Target> list;
  // Milliseconds the driver spent making targets since the frame began: its
  // allocation of their memory, booked as GL's time like a texture upload.
  double makingMs = 0;
  // The camera's target at its current size; null when it draws to the screen.
  const gfx::RenderTarget* of(const Camera& camera);
  // Lets the camera's target go (and those of cameras that are gone).
  void release(const Camera& camera);
};

// Screenshots and captures asked for during a frame, served after it is drawn.
struct FrameCaptures {
  struct Shot {
    std::string file;
    std::function<void(bool)> done;
  };
  std::vector<Shot> shots;
  std::vector<std::function<void(gfx::Image)>> captures;

  // Reads the screen back for everything asked (before the frame is shown).
  void serve(gfx::Renderer& renderer);
};

struct SceneRenderer;

// --- The world --------------------------------------------------------------

// One camera's pass over the world: what the draw functions get.
struct WorldDraw {
  SceneRenderer& owner;
  gfx::Renderer& renderer;
};

struct WorldGraphic {
  enum class Layer : std::uint8_t { mesh, mask, sprite };
  Layer layer = Layer::sprite;
  int (*sortingOrder)(const Component&) = nullptr;  // sprite layer only
  void (*draw)(WorldDraw&, const Component&, float alpha) = nullptr;
};

// A component of one camera's world, in its layer.
struct WorldItem {
  const Component* component;
  const WorldGraphic* graphic;
  int order;
  float alpha;  // of its groups
};

struct WorldPass {
  TypeTable<WorldGraphic> table;
  // Scratch lists, kept to avoid allocating every frame.
  std::vector<WorldItem> meshes;  // MeshRenderers
  std::vector<WorldItem> masks;
  std::vector<WorldItem> layered;  // sprites, particles, texts
  std::vector<gfx::Material> materials;
};

void registerWorldGraphics(TypeTable<WorldGraphic>& table);
// A camera drawn somewhere else than its own target: into `target` (one
// tile of a picture shot) through `projection`, cleared to transparent.
struct CameraRedirect {
  const gfx::RenderTarget* target = nullptr;
  glm::mat4 projection{1};
};
// Draws `camera` into its target or the screen's game area (or as `redirect` says).
void drawCamera(SceneRenderer& owner, Camera& camera, const CameraRedirect* redirect = nullptr);
// The draw layer's materials for a mesh renderer's list (textures resolved).
void toDrawMaterials(const std::vector<Material>& materials, std::vector<gfx::Material>& out);

// --- The UI -----------------------------------------------------------------

// One canvas object as the UI pass draws it.
struct UiItem {
  Mat4 world;              // its rectangle's local space to canvas units
  Vec2 size;               // its rectangle
  Vec2 pivot;
  gfx::SpriteState state;  // the clip stack in force and the graphic's mask
  float alpha;             // of its groups
};

struct UiDraw {
  SceneRenderer& owner;
  gfx::Renderer& renderer;
  float canvasScale;  // pixels per canvas unit
};

// A graphic (a ui::Graphic: one per object, drawn in tree order) or a mask
// (any number, all drawn before the canvas's graphics).
struct UiGraphic {
  enum class Kind : std::uint8_t { graphic, mask };
  Kind kind = Kind::graphic;
  void (*draw)(UiDraw&, const Component&, const UiItem&) = nullptr;
};

struct UiPass {
  TypeTable<UiGraphic> table;
  // One canvas in drawing order, with the places where a scroll view's
  // clipping begins and ends. Kept to avoid allocating every frame.
  enum class Step : std::uint8_t { draw, clipBegin, clipEnd };
  struct Element {
    const GameObject* object;
    Step step;
    const Component* graphic;  // draw steps: the object's graphic or mask, or null
    const UiGraphic* entry;
    float alpha;
  };
  std::vector<Element> elements;
  std::vector<Element> masks;
  bool masked = false;  // some graphic of the canvas meets a mask channel
};

void registerUiGraphics(TypeTable<UiGraphic>& table);
// Draws every canvas over the game area.
void drawUi(SceneRenderer& owner);

// --- The owner --------------------------------------------------------------

struct SceneRenderer {
  gfx::Renderer* renderer = nullptr;
  gfx::Context* present = nullptr;
  TextCache text;
  CameraTargets targets;
  FrameCaptures captures;
  Readbacks readbacks;
  WorldPass world;
  UiPass ui;

  SceneRenderer();
};

// The one scene renderer of the run.
SceneRenderer& sceneRenderer();

// Picture shots (picture_shot.h): the next tile of the running one, after the
// frame's cameras, read back through the read-backs (async_readback_internal.h);
// returns the milliseconds spent making its target.
double advancePictureShots(gfx::Renderer& renderer);
void releasePictureShots();

// Viewport fractions of the game area as fractions of the whole screen.
Vec4 inGameArea(const Vec4& viewport);

// What a frame's deletes of dropped GL objects may spend after `ownMs` of
// its own draws: what they left of the upload budget, up to a millisecond
// (gl_object.h deletes one whatever the budget).
double deleteBudgetMs(double ownMs);

}  // namespace vl::render
