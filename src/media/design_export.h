#pragma once
// Exporting a design as a large, clean picture: a 2048 x 2048 RGBA PNG with a
// transparent background, no studio set and no UI, saved where the player
// keeps pictures (the desktop's Pictures folder, found as the share sheet's
// "Save picture" finds it; on a phone the platform's media store), under a
// new name such as "Vorlanto 2027-01-01 21.30.05.png" (" (2)" and on when a
// name is taken).
//
// Three kinds of design:
//   exportShoe3D      the meshes below the root of an assembled 3D shoe (its
//                     gem included), as they stand at the call: a shoe that
//                     keeps turning on screen is exported in the pose it had.
//                     Seen from the viewer's position and direction with its
//                     field of view, lit as on screen, framed square around
//                     the shoe. Drawn at 4096 x 4096 in tiles, one tile a
//                     frame, and averaged 2 x 2: four shaded samples a pixel.
//   exportLayers2D    what a 2D designer's snapshot camera sees (its
//                     renderOnly object: the layers in their stack, masks and
//                     colours as on screen), drawn into 2048 x 2048 in tiles
//                     from the layer pictures themselves.
//   exportPictureFile a picture file already saved (a 2D design in
//                     SavedShoes/), scaled to 2048 x 2048.
//
// One export at a time: a start while one runs is refused (false) and
// changes nothing. The frame never waits for an export: the GPU's share is
// spread over frames and read back without stalling, and the averaging,
// encoding and file write run as background tasks (platform/core/tasks.h).
// An export belongs to the app, so it finishes even when the scene that
// started it ends; a 2D export whose camera goes with its scene fails.
//
// exportStatus() is the state a button shows: progress while running, then
// saved (with the written path) or failed (with a line for the player) until
// the next start.
//
// Frame thread only; needs the game's renderer (without one, as in unit
// tests without a GL context, a 3D or 2D export fails at once).
#include <chrono>
#include <string>

namespace vl {

class Camera;
class GameObject;

inline constexpr int kExportSide = 2048;

enum class ExportStage { idle, drawing, saving, saved, failed };

struct ExportStatus {
  ExportStage stage = ExportStage::idle;
  float progress = 0;   // 0 to 1 over the whole export (drawing and saving)
  std::string path;     // the written file, once saved
  std::string failure;  // what went wrong, once failed, for the player
  bool running() const { return stage == ExportStage::drawing || stage == ExportStage::saving; }
};

// `shoeRoot`: the object that holds the shoe's parts (e.g. the studio's
// showObjPanel, or a gallery's assembled shoe); `viewer`: the camera whose
// position, direction and field of view to use.
bool exportShoe3D(GameObject& shoeRoot, const Camera& viewer);
// `shoeCamera`: an orthographic camera that sees only the shoe (its
// renderOnly object) and frames it square, like the designer's ShoeCam.
bool exportLayers2D(Camera& shoeCamera);
// `file`: a full path to a PNG (or any picture the game decodes).
bool exportPictureFile(const std::string& file);

const ExportStatus& exportStatus();

// The name an export started at `time` gets (local time), before the
// Pictures folder adds " (2)" to a name already taken:
// "Vorlanto 2027-01-01 21.30.05.png".
std::string exportFileName(std::chrono::system_clock::time_point time);

}  // namespace vl
