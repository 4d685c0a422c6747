#include "gallery/gallery_manager.h"

#include <algorithm>
#include <cmath>

#include "gallery/gallery_items.h"
#include "gallery/thumbnail_turn.h"
#include "media/app_share.h"
#include "media/design_export.h"
#include "media/export_button.h"
#include "platform/anim/model_instance.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/data_pictures.h"
#include "platform/gfx/picture_shot.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "shell/home_sound.h"
#include "shell/home_ui.h"
#include "shell/scene_table.h"
#include "studio2d/snapshot_ring.h"
#include "studio3d/shoe_assembly.h"

namespace vl {
namespace {

constexpr const char* kTag = "Gallery";
const Color kInk{0.45f, 0.25f, 0.55f, 1};
const Color kCard{1, 1, 1, 0.78f};
const Color kThumbBack{0.97f, 0.93f, 0.99f, 1};  // the thumbnails' own backdrop, lighter than the card
const Color kWaiting{0.88f, 0.82f, 0.93f, 1};     // a thumbnail not drawn yet

// Where a shoe stands on the stage and how its camera sees it: the studio's
// scale and side view, the camera a little above, looking down at the shoe.
constexpr float kStageSpacing = 10;
constexpr float kShoeScale = 2.0f;
constexpr float kShoeYaw = 120;
constexpr float kCameraPitch = 14;
constexpr float kCameraFov = 24;
constexpr float kFrameMargin = 0.92f;  // the sphere is wider than any one view of the shoe
// A saved picture is the designer's whole snapshot, the shoe somewhere in
// it: its tile shows the shoe, framed with this share of the side free.
constexpr float kPictureMargin = 0.08f;
// A shared 3D design: 1024 x 1024 in four tiles, one drawn a frame after the
// tap and read back without waiting, so no frame copies more than 1 MiB.
constexpr ShotSize kSharePicture{1024, 1024, 1, 512};

// The shoe's bounds in the space of `root`.
gfx::Bounds boundsIn(GameObject& root, GameObject& shoe) {
  gfx::Bounds local;
  const Mat4 toLocal = root.transform().worldToLocal();
  for (MeshRenderer* r : shoe.getComponentsInChildren<MeshRenderer>(true)) {
    const gfx::Bounds w = r->worldBounds();
    if (w.isEmpty()) continue;
    for (int c = 0; c < 8; ++c) {
      const Vec3 corner{c & 1 ? w.max.x : w.min.x, c & 2 ? w.max.y : w.min.y, c & 4 ? w.max.z : w.min.z};
      local.add(Vec3(toLocal * Vec4(corner, 1)));
    }
  }
  return local;
}

// Stands the shoe with the middle of its footprint on the turntable's axis,
// so a turn keeps it in place.
void centreOnAxis(GameObject& turntable, GameObject& shoe) {
  const gfx::Bounds b = boundsIn(turntable, shoe);
  if (b.isEmpty()) return;
  const Vec3 c = b.center();
  shoe.transform().setLocalPosition(shoe.transform().localPosition() - Vec3(c.x, 0, c.z));
}

// The camera's place below the turntable's parent: looking at the shoe's
// middle height on the axis, far enough that the shoe fills the picture and
// stays in it however it is turned (a sphere round that point holds every
// turn: the widest reach from the axis and half the height).
Vec3 cameraPlace(GameObject& turntable, GameObject& shoe) {
  const gfx::Bounds local = boundsIn(turntable, shoe);
  float reach = 0.3f, middle = 0.25f, halfHeight = 0.25f;  // a shoe of the usual size when nothing loaded
  if (!local.isEmpty()) {
    reach = 0;
    for (float x : {local.min.x, local.max.x})
      for (float z : {local.min.z, local.max.z}) reach = std::max(reach, std::sqrt(x * x + z * z));
    middle = local.center().y;
    halfHeight = local.size().y * 0.5f;
  }
  const float radius = std::sqrt(reach * reach + halfHeight * halfHeight);
  const float distance = radius / std::sin(glm::radians(kCameraFov * 0.5f)) * kFrameMargin;
  const float pitch = glm::radians(kCameraPitch);
  return {0, middle + distance * std::sin(pitch), -distance * std::cos(pitch)};
}

Vec2 tileButtonSize() { return {72, 72}; }

}  // namespace

void GalleryManager::awake() {
  bind("Export", [this](const Arg& a) { Export(argText(a)); });
  bind("Share", [this](const Arg& a) { Share(argText(a)); });
  bind("Back", [this] { Back(); });
  bind("HideStatus", [this] { setStatus(""); });
}

void GalleryManager::onDestroy() { cancelShot(shareShot_); }

void GalleryManager::start() {
  for (StoredDesign& d : designsNewestFirst(loadStoredDesigns(preferences()))) {
    // Its models and pattern are read on the workers; the shoe is built once
    // they are in (lateUpdate).
    prefetchModels(modelFiles(d));
    requestPicture(patternFile(d));
    DesignTile t;
    t.design = std::move(d);
    designs_.push_back(std::move(t));
  }
  const std::string folder = std::string(kSavedShoesFolder) + "/";
  for (const std::string& name :
       picturesNewestFirst(dataFolder().listFiles(kSavedShoesFolder, "*.png"), readSaveRing(preferences()))) {
    PictureTile t;
    t.file = folder + name;
    pictures_.push_back(std::move(t));
  }
  layOut();

  decodeNextPicture();
}

// One picture at a time: each arrives (and its texture goes up) in a frame
// of its own, and the frames meanwhile do not share the cores with nine
// decodings at once.
void GalleryManager::decodeNextPicture() {
  if (nextToDecode_ >= pictures_.size()) return;
  const std::size_t i = nextToDecode_++;
  const std::string files[] = {pictures_[i].file};
  decodeDataPictures(*this, files, [this, i](std::size_t, const EditablePicture& picture, const FileStamp&) {
    auto* image = pictures_[i].thumb ? pictures_[i].thumb->getComponent<ui::Image>() : nullptr;
    if (image && picture && picture->isValid()) {
      image->sprite = picture;
      image->color = Color::white();
    } else {
      log::warn(kTag, pictures_[i].file + " is not a picture; its tile stays empty");
    }
    decodeNextPicture();
  }, 0, [](const gfx::Image& decoded) { return gfx::frameToContent(decoded, kPictureMargin); });
}

// --- Layout -----------------------------------------------------------------------

void GalleryManager::layOut() {
  if (EmptyState) EmptyState->setActive(designs_.empty() && pictures_.empty());
  if (!Content) return;
  GameObject& content = *Content;
  float top = 0;
  auto heading = [&](std::string name, std::string_view line) {
    GameObject& h = home_ui::text(content, std::move(name), {0, 0}, {kColumnStep * kColumns, kHeadingHeight}, line, 38,
                                  kInk);
    RectTransform& r = h.transform().makeRect();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    h.transform().setAnchoredPosition({0, -top});
    top += kHeadingHeight;
  };
  auto cellX = [](std::size_t i) { return (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kColumnStep; };
  auto rows = [](std::size_t n) { return static_cast<float>((n + kColumns - 1) / kColumns); };

  if (!designs_.empty()) {
    heading("Heading3D", "3D designs");
    for (std::size_t i = 0; i < designs_.size(); ++i) {
      DesignTile& t = designs_[i];
      const std::string name = "d" + std::to_string(t.design.number);
      GameObject& tile = addTile(name, cellX(i), top + static_cast<float>(i / kColumns) * kRowStep);
      GameObject& thumb = ui::createElement(tile, "Thumb", {0, 36}, {kThumbSide, kThumbSide});
      auto& raw = thumb.addComponent<ui::RawImage>();
      raw.color = kWaiting;  // a plain square until the first picture is drawn
      auto& turn = thumb.addComponent<ThumbnailTurn>();
      turn.scroll = Scroll;
      turn.gallery = this;
      turn.item = name;
      turn.degreesPerUnit = kTurnPerUnit;
      t.tile = &tile;
      t.thumb = &thumb;
    }
    top += rows(designs_.size()) * kRowStep;
  }
  if (!pictures_.empty()) {
    heading("Heading2D", "2D designs");
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
      PictureTile& t = pictures_[i];
      std::string stem = t.file.substr(t.file.find_last_of('/') + 1);
      stem.resize(stem.size() - 4);  // ".png"
      GameObject& tile = addTile("p" + stem, cellX(i), top + static_cast<float>(i / kColumns) * kRowStep);
      GameObject& thumb = ui::createElement(tile, "Thumb", {0, 36}, {kThumbSide, kThumbSide});
      auto& image = thumb.addComponent<ui::Image>();
      image.preserveAspect = true;
      image.color = kWaiting;
      t.tile = &tile;
      t.thumb = &thumb;
    }
    top += rows(pictures_.size()) * kRowStep;
  }
  if (RectTransform* r = content.transform().rect()) r->size.y = std::max(top, 1.0f);
  if (Scroll) Scroll->setVerticalNormalizedPosition(1);  // the newest at the top
}

GameObject& GalleryManager::addTile(const std::string& name, float x, float top) {
  GameObject& tile = ui::createElement(*Content, name, {x, 0}, {kTileWidth, kTileHeight});
  RectTransform& r = tile.transform().makeRect();
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 1};
  tile.transform().setAnchoredPosition({x, -top - (kRowStep - kTileHeight) * 0.5f});
  auto& card = tile.addComponent<ui::Image>();
  card.setSprite("UI/Panels/Panel");
  card.color = kCard;
  const float buttonsY = -kTileHeight * 0.5f + tileButtonSize().y * 0.5f + 8;
  home_ui::button(tile, "Export", {-52, buttonsY}, tileButtonSize(), "UI/Buttons/Download", action("Export", name));
  home_ui::button(tile, "Share", {52, buttonsY}, tileButtonSize(), "UI/Buttons/Share", action("Share", name));
  return tile;
}

// --- Thumbnails ---------------------------------------------------------------------

std::vector<std::string> GalleryManager::modelFiles(const StoredDesign& d) {
  std::vector<std::string> files;
  for (int k = 0; k < kPartCount; ++k) files.push_back(shoeMeshPath(k, d.parts[k]));
  if (d.diamond) files.push_back(shoeMeshPath(kDiamondCategory, d.diamond->index));
  return files;
}

std::string GalleryManager::patternFile(const StoredDesign& d) { return shoeMeshPath(kPatternCategory, d.patternNum); }

bool GalleryManager::filesArrived(const StoredDesign& d) {
  return modelsArrived(modelFiles(d)) && !requestPicture(patternFile(d))->arriving();
}

void GalleryManager::buildShoe(DesignTile& t, int slot) {
  t.built = true;
  if (!ShoeStage) return;
  GameObject& root = ShoeStage->createChild("Design" + std::to_string(t.design.number));
  root.transform().setLocalPosition({kStageSpacing * static_cast<float>(slot + 1), 0, 0});
  GameObject& turntable = root.createChild("Turntable");
  GameObject& shoe = turntable.createChild("Shoe");
  shoe.transform().setLocalScale(Vec3(kShoeScale));
  shoe.transform().setLocalEulerAngles({0, kShoeYaw, 0});
  const Material layer = patternLayer(PatternMaterial, loadPicture(shoeMeshPath(kPatternCategory, t.design.patternNum)),
                                      t.design.patternColor);
  const char* const holders[kPartCount] = {"Back", "Heel", "Front", "Sole"};
  GameObject* front = nullptr;
  for (int k = 0; k < kPartCount; ++k) {
    GameObject& model = placePartModel(shoe.createChild(holders[k]), k, t.design.parts[k]);
    colorSubMeshes(model, t.design.partColors[k]);
    if (k < kPatternedParts) layPattern(model, layer, PatternReach::firstSubMesh);
    if (k == kFrontPart) front = &model;
  }
  if (front && t.design.diamond) placeDiamond(*front, t.design.diamond->index, t.design.diamond->color);
  centreOnAxis(turntable, shoe);

  GameObject& camObject = root.createChild("Camera");
  camObject.transform().setLocalPosition(cameraPlace(turntable, shoe));
  camObject.transform().setLocalEulerAngles({kCameraPitch, 0, 0});
  auto& cam = camObject.addComponent<Camera>();
  cam.fieldOfView = kCameraFov;
  cam.nearClip = 0.05f;
  cam.farClip = 20;
  cam.clearColor = kThumbBack;
  cam.targetWidth = cam.targetHeight = kThumbPixels;
  cam.renderOnly = &turntable;
  cam.setEnabled(false);
  t.shoe = &turntable;
  t.camera = &camObject;
  if (t.thumb)
    if (auto* turn = t.thumb->getComponent<ThumbnailTurn>()) turn->shoe = &turntable;
  t.redraw = true;
}

void GalleryManager::turned(const std::string& item) {
  if (DesignTile* t = findDesign(item)) t->redraw = true;
}

void GalleryManager::update() {
  if (input().keyPressed("back")) Back();
  followExport();
}

void GalleryManager::lateUpdate() {
  // Cameras that drew last frame rest again; their targets keep the picture.
  for (DesignTile& t : designs_)
    if (t.drawing) {
      if (auto* cam = t.camera ? t.camera->getComponent<Camera>() : nullptr) cam->setEnabled(false);
      t.drawing = false;
    }
  // One new shoe a frame, so a full gallery never builds and draws six at
  // once, and only once its files are read: no file is read on this thread.
  if (nextToBuild_ < designs_.size() && filesArrived(designs_[nextToBuild_].design)) {
    buildShoe(designs_[nextToBuild_], static_cast<int>(nextToBuild_));
    ++nextToBuild_;
  }
  for (DesignTile& t : designs_) {
    if (!t.redraw) continue;
    t.redraw = false;
    auto* cam = t.camera ? t.camera->getComponent<Camera>() : nullptr;
    if (!cam) continue;
    cam->setEnabled(true);
    t.drawing = true;
    if (auto* raw = t.thumb ? t.thumb->getComponent<ui::RawImage>() : nullptr) {
      raw->sourceCamera = t.camera;
      raw->color = Color::white();
    }
  }
}

// --- Buttons --------------------------------------------------------------------------

GalleryManager::DesignTile* GalleryManager::findDesign(const std::string& item) {
  for (DesignTile& t : designs_)
    if (t.tile && t.tile->name() == item) return &t;
  return nullptr;
}

GalleryManager::PictureTile* GalleryManager::findPicture(const std::string& item) {
  for (PictureTile& t : pictures_)
    if (t.tile && t.tile->name() == item) return &t;
  return nullptr;
}

void GalleryManager::setStatus(const std::string& line, bool lasting) {
  if (!Status) return;
  cancelInvoke("HideStatus");
  Status->setActive(!line.empty());
  if (auto* text = Status->getComponentInChildren<ui::Text>()) text->text = line;
  if (!lasting) invoke("HideStatus", kStatusSeconds);
}

void GalleryManager::setExportable(const Ref<GameObject>& tile, bool on) {
  if (GameObject* b = tile ? tile->find("Export") : nullptr)
    if (auto* button = b->getComponent<ui::Button>()) button->interactable = on;
}

// The export runs on its own (media/design_export.h); the line follows it
// while it runs and says how it went, as a studio's Export button does.
void GalleryManager::followExport() {
  if (exportingItem_.empty()) return;
  const ExportStatus& st = exportStatus();
  if (st.running()) {
    setStatus("Exporting " + exportPercent(st), true);
    return;
  }
  if (DesignTile* t = findDesign(exportingItem_)) setExportable(t->tile, true);
  if (PictureTile* t = findPicture(exportingItem_)) setExportable(t->tile, true);
  exportingItem_.clear();
  setStatus(exportOutcome(st));
}

void GalleryManager::Export(const std::string& item) {
  click();
  // One export at a time, in the whole game: a tap meanwhile starts nothing.
  // While ours runs the line counts it; one started elsewhere (a studio's,
  // or this view's from an earlier visit, which go on after their scene)
  // gets a line of its own, so the tap does not look lost.
  if (exportStatus().running()) {
    if (exportingItem_.empty()) setStatus(kExportBusyLine);
    return;
  }
  Ref<GameObject> tile;
  if (DesignTile* t = findDesign(item)) {
    auto* viewer = t->camera ? t->camera->getComponent<Camera>() : nullptr;
    if (!t->shoe || !viewer) {
      log::warn(kTag, "design " + std::to_string(t->design.number) + " is not on the stage yet; no export");
      return;
    }
    // Seen as its thumbnail sees it, turned as the player left it.
    exportShoe3D(*t->shoe, *viewer);
    tile = t->tile;
  } else if (PictureTile* t = findPicture(item)) {
    exportPictureFile(dataFolder().pathOf(t->file));
    tile = t->tile;
  } else {
    log::warn(kTag, "no tile '" + item + "' to export");
    return;
  }
  // A start that failed at once is reported by the next update as well.
  exportingItem_ = item;
  setExportable(tile, false);
  followExport();
}

void GalleryManager::Share(const std::string& item) {
  click();
  if (!Sharer) return;
  if (PictureTile* t = findPicture(item)) {
    Sharer->Share_Image(t->file);
    return;
  }
  DesignTile* t = findDesign(item);
  if (!t) {
    log::warn(kTag, "no tile '" + item + "' to share");
    return;
  }
  auto* viewer = t->camera ? t->camera->getComponent<Camera>() : nullptr;
  if (!t->shoe || !viewer) {
    log::warn(kTag, "design " + std::to_string(t->design.number) + " is not on the stage yet; no picture");
    return;
  }
  if (shotRunning(shareShot_)) return;  // the last tap's picture is still on its way
  const ShotView view = squareViewOfMeshes(*viewer, *t->shoe);
  shareShot_ = startMeshShot(*t->shoe, view, kSharePicture, [sharer = Sharer](gfx::Image picture) {
    if (sharer && picture.isValid()) sharer->ShareScreenshotWithText(&picture);
  });
}

void GalleryManager::Back() {
  click();
  engine().loadScene(scenes::kHomeName);
}

void GalleryManager::click() { playClick(firstSoundSource(), Click); }

}  // namespace vl
