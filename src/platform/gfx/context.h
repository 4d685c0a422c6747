#pragma once
// Window and OpenGL ES 3.0 context: the one place that opens SDL's video.
//
// What it does
//   `Context::create(options)` opens an SDL window with a GLES 3.0 context
//   (depth 24, stencil 8, RGBA8 colour) and makes it current on the calling
//   thread. Every other gfx call needs a current context; they all run on the
//   thread that created it (the frame thread).
//
// Headless runs
//   `options.headless` selects SDL's offscreen driver (EGL, no display) by
//   setting SDL_VIDEODRIVER=offscreen before SDL starts, unless the variable
//   is already set (ctest sets it for every test program). The window then
//   exists only as an off-screen surface of the asked size. There, swap()
//   also waits for GL to finish the frame: nothing else would, and the
//   software rasterizer would keep queueing frames (memory grows with each).
//
// Failure
//   When no display can be opened the context comes back invalid with a
//   one-line reason in `error()`; the app prints it and suggests --headless.
//   An invalid context is safe to keep, query and destroy.
//
// Sizes
//   `windowSize()` is in screen points (what SDL's mouse events use);
//   `drawableSize()` is in pixels and is what viewports and read-backs use:
//   the GL surface's own size as EGL reports it (SDL's figure otherwise).
//   They differ on high-DPI screens, and for a moment while a window changes
//   size, so the app reads drawableSize() every frame.
//
// Lifetime
//   Move-only; the destructor deletes the context, closes the window and
//   releases SDL's video subsystem (other subsystems, such as audio, keep
//   their own reference). GL objects must be destroyed before their context.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace vl::gfx {

struct ContextOptions {
  std::string title = "Vorlanto";
  int width = 1280;   // landscape by default, the game's reference canvas
  int height = 720;
  bool headless = false;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;  // ignored headless: nothing to wait for
};

class Context {
 public:
  // Never throws; check isValid().
  static Context create(const ContextOptions& options = {});

  Context();
  Context(Context&&) noexcept;
  Context& operator=(Context&&) noexcept;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ~Context();

  bool isValid() const;
  // One line, empty when valid.
  const std::string& error() const;
  bool headless() const;

  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  // Asks the window for a new size in screen points (ignored when fullscreen).
  // Headless it does nothing: the off-screen surface cannot follow, so the
  // size given at creation stays (drawableSize() always reports the surface).
  void setWindowSize(int width, int height);

  // Desktop fullscreen (no mode change). Does nothing headless. The window
  // system is asked first; when the surface has not grown to the display
  // some frames later (an X server with no window manager ignores the
  // request, while SDL already reports the display's size for the window,
  // which would misplace every click), the window covers the display by
  // itself: no border, the display's position and size. Leaving puts the
  // window back at the size and place it had.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Once a frame (the app's event pump): judges a pending switch.
  void settleFullscreen();

  // Returns whether the swap interval could be set.
  bool setVsync(bool on);

  // Shows the back buffer (headless: also finishes the frame). Read the
  // screen back before this, not after.
  void swap();

  // For input and event code that needs the window (window id, text input).
  SDL_Window* window() const;
  // "OpenGL ES 3.2 Mesa 22.3.6" and the like; empty when invalid.
  std::string glVersion() const;
  std::string glRenderer() const;

  void destroy();

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string error_;
};

}  // namespace vl::gfx
