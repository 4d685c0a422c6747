#pragma once
// What the renderer draws: components that put meshes, sprites, masks,
// particles and 3D texts into the world. UI lives in platform/ui/ui.h; cameras in
// platform/gfx/camera.h. The scene renderer (platform/gfx/scene_renderer.h) walks the
// running scenes every frame and draws what these components describe.
//
// Materials: a mesh renderer has a list. Material 0 is the base: its main
// color "_Color" times its main texture "_MainTex", lit by the scene's key
// light, ambient and rim. Every further material is drawn over the same
// geometry as a blended layer (the pattern layer of a shoe part).
//
// Sprites: a sprite's size in world units is its picture's pixels divided by
// `pixelsPerUnit`; sprites draw after the meshes of their camera, ordered by
// `sortingOrder` and then tree order. A sprite set to `visibleInside` a mask
// channel shows only where an active SpriteMask on that channel covers it,
// `visibleOutside` only where none does; a GroupAlpha above it fades it
// (platform/gfx/layering.h: channels, stencil bits, group alpha).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/gfx/font.h"
#include "platform/gfx/layering.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particles.h"
#include "platform/core/math.h"
#include "platform/gfx/picture.h"

namespace vl {

// Geometry shared by every renderer that shows it; uploaded on first draw.
// Once it is up, the normals, uvs and colours of a mesh without blend shapes
// are given back: only the GPU reads them. The positions and triangles stay
// for what measures or frames a mesh on the CPU (picture shots, bounds); a
// mesh with blend shapes keeps everything for the private copies it morphs.
class MeshAsset {
 public:
  MeshAsset() = default;
  MeshAsset(gfx::MeshData data, std::string name);
  // mutable: the upload trims it (see above).
  mutable gfx::MeshData data;
  std::string name;
  gfx::Bounds bounds;
  bool isValid() const { return valid_; }
  const gfx::Mesh* gpu() const;  // needs a current GL context
  void unload() const { gpu_.unload(); }

 private:
  mutable gfx::Mesh gpu_;
  mutable bool tried_ = false;
  bool valid_ = false;
};
using MeshRef = std::shared_ptr<const MeshAsset>;

struct Material {
  Color color = Color::white();  // "_Color"
  PictureRef mainTexture;        // "_MainTex"; none: white
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool lit = true;
  bool doubleSided = false;
  bool transparent = false;  // base material blended by alpha

  // The shader property names the game's design uses.
  void setColor(std::string_view property, Color c);
  Color getColor(std::string_view property) const;
  void setTexture(std::string_view property, PictureRef picture);
};

class MeshRenderer : public Component {
 public:
  MeshRef mesh;
  std::vector<Material> materials{Material{}};

  // Material 0, made when the list is empty.
  Material& material();
  // World-space bounds of the mesh under this object's transform.
  gfx::Bounds worldBounds() const;

  // Engine side: a private copy of the geometry when blend shapes move it.
  const gfx::Mesh* drawableMesh(const std::vector<float>& weights) const;

 private:
  mutable gfx::Mesh morphed_;
  mutable const MeshAsset* morphedFrom_ = nullptr;
};

class SpriteRenderer : public Component {
 public:
  PictureRef sprite;
  Color color = Color::white();
  int sortingOrder = 0;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
  MaskInteraction maskInteraction = MaskInteraction::none;
  int maskChannel = 0;  // 0 .. kMaskChannels - 1

  void setSprite(std::string_view path) { sprite = loadPicture(path); }
  // Size in local units (pixels / pixelsPerUnit); zero without a picture.
  Vec2 size() const;
};

class SpriteMask : public Component {
 public:
  PictureRef sprite;  // its alpha above the cutoff is the mask
  float alphaCutoff = 0.2f;
  int channel = 0;  // 0 .. kMaskChannels - 1
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  void setSprite(std::string_view path) { sprite = loadPicture(path); }
};

// Bursts and loops of small quads: confetti, sparkles.
class ParticleEmitter : public Component {
 public:
  explicit ParticleEmitter(gfx::ParticleSettings settings = {}) : system(std::move(settings)) {}
  gfx::ParticleSystem system;
  PictureRef texture;  // none: plain quads in the particles' colors (confetti)
  bool playOnAwake = false;
  bool billboard = true;
  bool additive = false;
  int sortingOrder = 0;

  void play() { system.play(); }
  void stop(bool clear = false) { system.stop(clear); }
  bool isPlaying() const { return system.isPlaying(); }
  void awake() override {
    if (playOnAwake) play();
  }
  void lateUpdate() override;
};

// Text standing in the world (a price tag, a sign), facing along -Z of its
// object so a camera looking along +Z reads it.
class TextMesh : public Component {
 public:
  std::string text;
  std::string font = "fonts/Comfortaa-Bold";
  float fontSize = 0.2f;  // world units
  Color color = Color::black();
  gfx::HAlign hAlign = gfx::HAlign::center;
  gfx::VAlign vAlign = gfx::VAlign::middle;
  float boxWidth = 0;  // 0: no wrapping
  int sortingOrder = 0;
};

// Drops every shared mesh's GPU copy (the app calls it before the context goes).
void releaseMeshes();
void trackMesh(const std::shared_ptr<const MeshAsset>& mesh);

}  // namespace vl
