#pragma once
// Pictures read back from the GPU without a frame waiting for them: the share
// button's picture of the screen, the designer's photograph of the shoe, any
// off-screen render a caller wants as pixels. A script's screenshots
// (screenshot.h) and the tiles of picture shots (picture_shot.h) come back
// through the same pixel buffers and fences (async_readback_internal.h).
//
// A request names what to read:
//   requestScreenReadback   the game's picture as this frame is drawn (in a
//                           letterboxed window only the game area, without
//                           the bars), cameras and UI included
//   requestCameraReadback   one camera drawn into its off-screen target in
//                           this frame's render step, enabled or not; a
//                           camera without a target size draws at the size
//                           of the game area
//
// What happens, frame by frame (engine.h's steps), without a step waiting:
//   frame N, render     after the cameras and the UI. A camera draws into its
//                       target, behind a fence. The screen's pixels are
//                       copied into a pixel buffer, behind a fence (its
//                       picture is gone after the swap).
//   a later frame, render, once a fence has passed (polled, never waited for)
//                       a drawn camera's pixels go into a pixel buffer behind
//                       a new fence; a filled buffer is mapped and a
//                       background task turns its rows into an Image.
//   a later frame, task completions
//                       the buffer is given back and `done` runs with the
//                       picture, rows top-down.
// A camera marked targetOnlyForReadbacks (camera.h) takes a frame more: once
// its draw has passed, its depth and stencil buffer goes first, its pixels
// are read in the next frame and its target goes with that copy, so the
// whole target and the copy are never held together.
// A request made after the render step of frame N (say at its end of frame)
// is served in frame N+1's. Headless frames are finished after the swap, so
// there every fence has passed by the next frame: the screen's picture is
// handed over two frames after the request at the earliest, a camera's three.
// On a GPU with memory of its own the copies are transfers it makes in its
// own time. The software rasterizer copies at once instead, after finishing
// what was drawn into the source: for a camera that was finished a frame
// earlier; for the screen it is the frame's own drawing, which the frame
// waits for at its end anyway.
//
// `done` runs on the frame thread. A request that cannot be served (a camera
// whose target cannot be made, a picture too large for memory) hands `done`
// an empty Image (isValid() false) with a "[Readback] ..." warning. Requests
// belong to the app: a scene change does not drop them, so `done` checks
// what it captured (a Ref) before touching it; cancelReadback drops one's
// `done`. Without a scene renderer (unit tests without a GL context) nothing
// is drawn: the request gives no id and `done` never runs.
//
// Costs: the frame of the request pays for recording a camera's draw calls
// and for issuing the screen's copy; the pixel buffers are kept and reused,
// so no frame allocates or touches the picture's memory. Turning the rows
// over and allocating the Image happen on a worker. --stats books the copy
// and map calls as GL's time.
//
// Frame thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/gfx/image.h"

namespace vl {

class Camera;

struct ReadbackId {
  std::uint64_t value = 0;  // 0: no request
  explicit operator bool() const { return value != 0; }
  friend bool operator==(ReadbackId, ReadbackId) = default;
};

ReadbackId requestScreenReadback(std::function<void(gfx::Image)> done);
// The same picture for a caller that only encodes it (the share): a worker
// runs `rows` on the mapped pixel buffer itself, rows bottom-up as GL reads
// them, width * 4 bytes each, instead of copying them into an Image, so no
// second screen's worth of memory is taken; `done(ok)` follows on the frame
// thread, false when the picture could not be read or `rows` threw.
using ReadbackRows = std::function<void(std::span<const std::uint8_t> bottomUp, int width, int height)>;
ReadbackId requestScreenRows(ReadbackRows rows, std::function<void(bool ok)> done);
ReadbackId requestCameraReadback(Camera& camera, std::function<void(gfx::Image)> done);
// A camera's picture for a caller that only encodes it (a saved design), its
// rows handed over in place as requestScreenRows does.
ReadbackId requestCameraRows(Camera& camera, ReadbackRows rows, std::function<void(bool ok)> done);
// Drops the request's `done`; its buffer comes back as usual. Unknown or
// finished requests are ignored.
void cancelReadback(ReadbackId id);
// Requests whose `done` has not run or been dropped yet.
std::size_t pendingReadbackCount();
// Bytes of pixel buffer storage held; none once no request is waiting or on
// its way (the buffers are reused only within a run of requests).
std::size_t readbackStorageBytes();

}  // namespace vl
