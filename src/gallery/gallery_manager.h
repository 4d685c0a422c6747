#pragma once
// GalleryManager: the controller of "My Designs" (scene "Gallery"), a
// reading-only view of everything the player has made.
//
// At start it lists the stored 3D designs and the saved 2D pictures
// (gallery_items.h gives the order: two sections, each newest first) and
// lays one tile per item into the scroll view's `Content`, four to a row:
//   "d" + n   3D design n (its store index): a thumbnail of the shoe, built
//             by the shared shoe assembly on `ShoeStage` and photographed by
//             its own camera into a render target the tile shows
//   "p" + k   the picture "SavedShoes/k.png" (the file's stem), decoded in
//             the background (platform/gfx/data_pictures.h) and framed to
//             the shoe there: the designer's snapshot leaves it low and small
// each with an "Export" and a "Share" button (operations `Export` and
// `Share`, argument the tile's name). With nothing stored, `EmptyState`
// shows instead.
//
// Frames stay light: a shoe is built and photographed one per frame, in
// list order, and a thumbnail's camera draws only in the frames that need a
// new picture: its first, and every frame a drag turns its shoe (a drag
// across a thumbnail turns that shoe, thumbnail_turn.h). Pictures arrive as
// their decoding ends, one after another.
//
// Export is the design export (media/design_export.h): a 3D design as its
// thumbnail sees it, turned as the player left it, a saved picture scaled
// up, each 2048 x 2048 on a clear background in the player's Pictures
// folder; `Status` counts the progress and then, for a few seconds, says how
// it went. One export runs at a time in the whole game: a tap on Export
// while one started elsewhere is still running (a studio's, or one from an
// earlier visit here) starts nothing, and `Status` says kExportBusyLine
// (media/export_button.h) for a few seconds. Share goes through the scene's AppShare (media/app_share.h): a
// saved picture is shared as its own file with the image text, a 3D design
// as a picture of the shoe in "screenshot.png" with the quote and the store
// link, drawn as a picture shot (platform/gfx/picture_shot.h) in the frames
// after the tap.
//
// Nothing here writes the preference store or changes a saved file. The
// back button (`Back`) and the phone's back key lead home; while the share
// dialog is open the back key is the dialog's.
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/gfx/image.h"
#include "platform/core/ref.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/picture_shot.h"
#include "platform/gfx/render_components.h"
#include "studio3d/stored_design.h"

namespace vl {

class AppShare;
class Camera;
namespace ui {
class ScrollRect;
}

class GalleryManager : public Component {
 public:
  // Set by the scene.
  Ref<GameObject> Content;     // the scroll view's content, which the tiles fill
  Ref<ui::ScrollRect> Scroll;  // the view over it
  Ref<GameObject> EmptyState;  // shown when nothing is stored
  Ref<GameObject> ShoeStage;   // world root of the thumbnails' shoes and cameras
  Ref<GameObject> Status;      // a line that follows an export
  Ref<AppShare> Sharer;
  AudioClipPtr Click;         // played on the first sound source, as the menus do
  Material PatternMaterial;    // the pattern layer's base (lit)

  // Layout of the grid, canvas units.
  static constexpr int kColumns = 4;
  static constexpr float kTileWidth = 260, kTileHeight = 300;
  static constexpr float kColumnStep = 285, kRowStep = 320;
  static constexpr float kHeadingHeight = 64;
  static constexpr float kThumbSide = 210;
  // Thumbnail render targets, pixels.
  static constexpr int kThumbPixels = 256;
  // Degrees of turn per canvas unit of a sideways drag.
  static constexpr float kTurnPerUnit = 0.6f;
  // How long the line after an export stays.
  static constexpr float kStatusSeconds = 2.5f;

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

  void Export(const std::string& item);
  void Share(const std::string& item);
  void Back();

  // A drag turned the shoe of tile `item`: draw its thumbnail again.
  void turned(const std::string& item);

 private:
  struct DesignTile {
    StoredDesign design;
    Ref<GameObject> tile, shoe, camera, thumb;
    bool built = false;
    bool redraw = false;   // draw in this frame
    bool drawing = false;  // its camera is on for this frame
  };
  struct PictureTile {
    std::string file;  // "SavedShoes/3.png"
    Ref<GameObject> tile, thumb;
  };

  void layOut();
  static std::vector<std::string> modelFiles(const StoredDesign& d);
  static std::string patternFile(const StoredDesign& d);
  static bool filesArrived(const StoredDesign& d);
  void decodeNextPicture();
  GameObject& addTile(const std::string& name, float x, float top);
  void buildShoe(DesignTile& t, int slot);
  DesignTile* findDesign(const std::string& item);
  PictureTile* findPicture(const std::string& item);
  void followExport();
  // The line shows until the next one, or kStatusSeconds unless `lasting`.
  void setStatus(const std::string& line, bool lasting = false);
  void setExportable(const Ref<GameObject>& tile, bool on);
  void click();

  std::vector<DesignTile> designs_;
  std::vector<PictureTile> pictures_;
  std::size_t nextToBuild_ = 0;
  std::size_t nextToDecode_ = 0;
  std::string exportingItem_;  // the tile whose export the line follows
  ShotId shareShot_;
};

}  // namespace vl
