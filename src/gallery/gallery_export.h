#pragma once
// Export of one gallery item: a PNG in the player's Pictures folder, the
// same folder as "Save picture" in the share dialog (platform/os/
// share_sheet.h), under the name gallery_items.h gives it (a name already
// taken gets " (2)", " (3)", ...).
//
// This is the gallery's one meeting point with the export path: the
// manager calls only these two functions, so a dedicated design export
// (larger, supersampled pictures, the phone's media store) replaces their
// bodies and nothing else.
//
//   exportRenderedDesign  a 3D design as the frame thread rendered it (rows
//                         top-down, transparent around the shoe); encoding
//                         and the writes run in the background.
//   exportSavedPicture    a saved 2D picture, copied as it is, in the
//                         background.
//
// Both are background tasks of `owner` (platform/core/tasks.h): `done`
// runs in the task completions phase with the new file's full path, or an
// empty text when nothing could be written (with a "[Gallery]" log line).
// The file passes through "Exports/" in the data folder, which is left
// empty again. Nothing runs after the owner's scene ends.
#include <functional>
#include <string>

#include "platform/gfx/image.h"

namespace vl {

class Component;

using ExportDone = std::function<void(const std::string& writtenPath)>;

void exportRenderedDesign(Component& owner, gfx::Image picture, std::string name, ExportDone done);
// `file` is relative to the data folder ("SavedShoes/3.png").
void exportSavedPicture(Component& owner, std::string file, std::string name, ExportDone done);

}  // namespace vl
