#pragma once
// Pictures the player made, read from the data folder in the background: a
// scene that lists saved designs ("SavedShoes/0.png", ...) shows each one as
// soon as it is ready instead of stopping a frame to decode them all.
//
// decodeDataPictures(owner, paths, onEach): every path is relative to the
// data folder (platform/store/data_folder.h) and confined to it; give them in
// the order the scene lists them (listFiles' natural order). Each file is
// read and decoded as a background task of `owner` (platform/core/tasks.h),
// several at once on the pool. `onEach(index, picture)` runs on the frame
// thread, in the task completions phase, once per path and IN LIST ORDER:
// index 0 first, then 1, ... A picture that is ready before the ones listed
// ahead of it waits for them, so slots fill from the first one on and a
// list the scene keeps (pictures and names side by side) grows in step.
//
// The picture is a private, editable one (picture.h) named after the file,
// and its texture is uploaded in that completion when a GL context is
// current, so the first frame that shows it does not pay for it. Pictures
// are handed on one a frame, so nine that finish together reach the scene
// (and the GPU) over nine frames. With `maxSide`, the worker halves a picture until neither side
// is larger (a shelf does not need the full 1024 pixels the designer saves). A file
// that is missing, refused (a path that leaves the folder) or no picture
// comes as an empty picture (isValid() false) in its turn, with a log line.
// Nothing comes after `owner` is gone or its scene has ended.
//
// `stamp` is the stamp (platform/store/data_folder.h) of the very version of
// the file that was decoded, so a caller can tell later whether the file on
// disk is still the picture it shows; an empty stamp for a missing file.
//
// `prepare`, when given, runs on the worker on each decoded picture before
// it becomes a texture (a scene that shows a part of each, such as
// gfx::frameToContent, pays for that off the frame thread too).
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/gfx/image.h"
#include "platform/gfx/picture.h"
#include "platform/store/data_folder.h"

namespace vl {

class Component;

using DataPictureReady =
    std::function<void(std::size_t index, const EditablePicture& picture, const FileStamp& stamp)>;
using DataPicturePrepare = std::function<gfx::Image(gfx::Image decoded)>;

void decodeDataPictures(Component& owner, std::span<const std::string> paths, DataPictureReady onEach,
                        int maxSide = 0, DataPicturePrepare prepare = {});

}  // namespace vl
