#pragma once
// The scene renderer: once a frame (the engine's render phase) it draws what
// the running scenes hold.
//
// Order: every enabled Camera by `depth` (lower first), each drawing into its
// off-screen target or the screen: opaque meshes, then blended meshes, then
// sprites, particles and 3D texts by sortingOrder (then tree order), clipped
// by the sprite masks of their channel. Then the UI canvases over the whole
// screen, in canvas order (platform/ui/ui.h). A frame with no camera still
// clears the screen and draws the UI. Mask channels, the stencil bits that
// world masks, UI masks and scroll views share, and group alpha are
// described in platform/gfx/layering.h.
//
// Off-screen cameras (targetWidth > 0) keep their target across frames; a
// RawImage whose sourceCamera names such a camera shows it. A camera's
// picture as pixels (a design photographed for saving) comes through
// platform/gfx/async_readback.h, a frame or two later.
//
// Depends on the gfx layer, which needs the GL context current on the frame
// thread. PlatformSystems (platform/os/platform_systems.h) installs it after
// the UI.
#include "platform/core/hook_id.h"
#include "platform/gfx/image.h"

namespace vl {

class Engine;
class Camera;
class GameObject;
namespace gfx {
class Renderer;
class Context;
}  // namespace gfx

// With `present`, every frame ends by swapping it (the GPU keeps working on
// the frame while the next one is prepared); without, by waiting for GL to
// finish (tests, benchmarks), so timings still split our work from GL's.
HookId installSceneRenderer(Engine& engine, gfx::Renderer& renderer, gfx::Context* present = nullptr);
// Bakes ahead, on the workers, the font sizes the texts below `root` (shown
// or hidden) ask for when drawn where they stand now: a panel shown later
// (a heading that appears with a choice) finds its fonts ready, where a
// font's first size would otherwise be baked in the frame it first shows.
void prepareTextsBelow(const GameObject& root);
// Forgets render targets and fonts (before the GL context goes).
void releaseSceneRenderer();
// Everything the run copied to the GPU: the scene renderer's targets and
// fonts, the pictures' textures, the meshes and the models. Called once the
// scenes are gone and before the renderer and its context go.
void releaseGpuCopies();

}  // namespace vl
