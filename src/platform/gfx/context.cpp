#include "platform/gfx/context.h"

#include <SDL.h>
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cstdlib>

#include "platform/core/startup_marks.h"
#include "platform/os/log.h"
#include "platform/os/stderr_hush_internal.h"

namespace vl::gfx {

struct Context::State {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool headless = false;
  bool fullscreen = false;
  // How the full screen was made: by the window system, or by the window
  // itself covering the display (no window manager to ask).
  enum class Way { none, system, covering } way = Way::none;
  int settleFrames = 0;           // frames left before the system's switch is judged
  glm::ivec2 windowedPos{0, 0};   // the window to go back to, in points
  glm::ivec2 windowedSize{0, 0};
  float pixelsPerPoint = 1;       // drawable / window before the switch
};

namespace {

constexpr const char* kTag = "Gfx";
// A window manager answers a full-screen request within a few frames.
constexpr int kFullscreenSettleFrames = 30;

std::string sdlError(const char* what) {
  std::string text = what;
  const char* detail = SDL_GetError();
  if (detail && *detail) text += std::string(": ") + detail;
  return text;
}

std::string glString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

Context::Context() = default;
Context::Context(Context&&) noexcept = default;
Context& Context::operator=(Context&& other) noexcept {
  if (this != &other) {
    destroy();
    state_ = std::move(other.state_);
    error_ = std::move(other.error_);
  }
  return *this;
}
Context::~Context() { destroy(); }

Context Context::create(const ContextOptions& options) {
  Context ctx;
  if (options.headless && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  // GLES through EGL on X11 too, as on Wayland, phones and off-screen: one
  // path, and EGL can tell the surface's real size (drawableSize()).
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
  // Probing window systems that are not there prints their own complaints
  // (Wayland's missing XDG_RUNTIME_DIR); the caller reports the outcome.
  int videoStatus = 0;
  {
    const StderrHush hush;
    videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (videoStatus != 0) {
    ctx.error_ = sdlError("cannot open a display");
    log::debug(kTag, ctx.error_);
    return ctx;
  }
  markStartup("video");
  auto state = std::make_unique<State>();
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  const bool surfaceOnly = driver == "offscreen" || driver == "dummy";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With no display SDL quietly falls back to a driver without a screen;
  // a windowed run must say so instead of playing to nobody.
  if (surfaceOnly && !options.headless && !(asked && driver == asked)) {
    ctx.error_ = "cannot open a display: no screen found (SDL fell back to its " + driver +
                 " driver)";
    log::debug(kTag, ctx.error_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ctx;
  }
  state->headless = driver == "offscreen";

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (state->headless) flags |= SDL_WINDOW_HIDDEN;
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                   flags);
  if (!state->window) {
    ctx.error_ = sdlError("cannot open a window");
    log::debug(kTag, ctx.error_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ctx;
  }
  markStartup("window");
  state->gl = SDL_GL_CreateContext(state->window);
  if (!state->gl) {
    ctx.error_ = sdlError("cannot create an OpenGL ES 3.0 context");
    log::debug(kTag, ctx.error_);
    SDL_DestroyWindow(state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ctx;
  }
  SDL_GL_MakeCurrent(state->window, state->gl);
  markStartup("gl context");
  ctx.state_ = std::move(state);
  if (!options.headless) ctx.setVsync(options.vsync);
  log::info(kTag, "context " + ctx.glVersion() + " on " + ctx.glRenderer() + " (" +
                      driver + ")");
  return ctx;
}

bool Context::isValid() const { return state_ && state_->gl; }
const std::string& Context::error() const { return error_; }
bool Context::headless() const { return state_ && state_->headless; }

glm::ivec2 Context::windowSize() const {
  if (!isValid()) return {0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(state_->window, &w, &h);
  return {w, h};
}

glm::ivec2 Context::drawableSize() const {
  if (!isValid()) return {0, 0};
  // What GL really draws into, when EGL can say: SDL's figure is what it
  // asked for, which the off-screen driver's surface never follows after it
  // was made, and a window manager may refuse (a fullscreen switch).
  // Viewports and read-backs must use what is really there.
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint ew = 0, eh = 0;
  if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &ew) &&
      eglQuerySurface(display, surface, EGL_HEIGHT, &eh) && ew > 0 && eh > 0)
    return {ew, eh};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(state_->window, &w, &h);
  return {w, h};
}

void Context::setWindowSize(int width, int height) {
  if (!isValid() || state_->fullscreen) return;
  if (state_->headless) {
    log::warn(kTag, "an off-screen surface keeps the size it was made with; start with --size instead");
    return;
  }
  SDL_SetWindowSize(state_->window, width, height);
}

void Context::setFullscreen(bool on) {
  if (!isValid() || state_->headless || on == state_->fullscreen) return;
  State& st = *state_;
  SDL_Window* w = st.window;
  if (on) {
    SDL_GetWindowPosition(w, &st.windowedPos.x, &st.windowedPos.y);
    st.windowedSize = windowSize();
    const glm::ivec2 px = drawableSize();
    st.pixelsPerPoint = st.windowedSize.x > 0 ? float(px.x) / float(st.windowedSize.x) : 1.0f;
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      log::warn(kTag, sdlError("fullscreen switch failed"));
      return;
    }
    st.way = State::Way::system;
    st.settleFrames = kFullscreenSettleFrames;
    st.fullscreen = true;
    return;
  }
  if (st.way == State::Way::covering) {
    SDL_SetWindowBordered(w, SDL_TRUE);
  } else if (SDL_SetWindowFullscreen(w, 0) != 0) {
    log::warn(kTag, sdlError("leaving the full screen failed"));
    return;
  }
  // Without a window manager nothing puts the window back, and SDL would go
  // on believing it covers the display; with one this is the size it restores.
  SDL_SetWindowSize(w, st.windowedSize.x, st.windowedSize.y);
  SDL_SetWindowPosition(w, st.windowedPos.x, st.windowedPos.y);
  st.way = State::Way::none;
  st.settleFrames = 0;
  st.fullscreen = false;
}

void Context::settleFullscreen() {
  if (!isValid() || state_->way != State::Way::system || state_->settleFrames <= 0) return;
  if (--state_->settleFrames > 0) return;
  State& st = *state_;
  const int display = SDL_GetWindowDisplayIndex(st.window);
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
  // The surface is what really changed size: SDL reports the display's size
  // for the window as soon as it asked, whether anyone resized it or not.
  const glm::ivec2 px = drawableSize();
  if (px.x + 1 >= int(float(bounds.w) * st.pixelsPerPoint) && px.y + 1 >= int(float(bounds.h) * st.pixelsPerPoint))
    return;
  log::info(kTag, "no window manager took the full screen; the window covers the display itself");
  SDL_SetWindowFullscreen(st.window, 0);
  SDL_SetWindowBordered(st.window, SDL_FALSE);
  SDL_SetWindowPosition(st.window, bounds.x, bounds.y);
  SDL_SetWindowSize(st.window, bounds.w, bounds.h);
  st.way = State::Way::covering;
}

bool Context::fullscreen() const { return isValid() && state_->fullscreen; }

bool Context::setVsync(bool on) {
  if (!isValid()) return false;
  // Adaptive vsync (late frames tear instead of waiting a whole refresh) is
  // not everywhere; plain vsync is the fallback.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  log::debug(kTag, sdlError("swap interval not set"));
  return false;
}

void Context::swap() {
  if (!isValid()) return;
  SDL_GL_SwapWindow(state_->window);
  // The off-screen driver's swap hands nothing to a display, so nothing ever
  // waits for the frame: without this the software rasterizer keeps every
  // frame queued, memory climbs with each one and the next read-back pays
  // for them all.
  if (state_->headless) glFinish();
}

SDL_Window* Context::window() const { return isValid() ? state_->window : nullptr; }
std::string Context::glVersion() const { return isValid() ? glString(GL_VERSION) : ""; }
std::string Context::glRenderer() const { return isValid() ? glString(GL_RENDERER) : ""; }

void Context::destroy() {
  if (!state_) return;
  if (state_->gl) SDL_GL_DeleteContext(state_->gl);
  if (state_->window) SDL_DestroyWindow(state_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state_.reset();
}

}  // namespace vl::gfx
