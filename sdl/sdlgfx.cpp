#include "sdlgfx.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include "graphics/colorspace.h"
#include "sdl/TKeyboard.h"
#include "error.h"

SDLGFX disp;
SDL_Window *sdl_window;
SDL_Renderer *sdl_renderer;
// Window flags and size; the program's options set them before init.
uint32_t sdl_flags;
int sdl_user_w = 960, sdl_user_h = 540;
bool setmode_soft_reset;

SDL_Rect SDLGFX::m_viewport;
std::atomic<SDLGFX::overlay_fn> SDLGFX::overlay{nullptr};
int SDLGFX::mode_timeout_ms = 5000;

// Flags 2 marks a 16:9 mode; any non-zero low byte counts as 16:9.
const uint16_t SDLGFX::modes_pal[SDL_SCREEN_MODES][5] = {
  {460, 224, 0, 0, 0},  {436, 216, 0, 0, 0},  {320, 216, 0, 0, 0},   {320, 200, 0, 0, 0},
  {256, 224, 0, 0, 0},  {256, 192, 0, 0, 0},  {160, 200, 0, 0, 0},   {352, 240, 0, 0, 0},
  {282, 240, 0, 0, 0},  {508, 240, 0, 0, 0},  {320, 256, 0, 0, 0},   {320, 240, 0, 0, 0},
  {640, 256, 0, 0, 0},  {480, 270, 0, 0, 2},  {640, 480, 0, 0, 0},   {800, 600, 0, 0, 0},
  {1024, 768, 0, 0, 0}, {1280, 720, 0, 0, 2}, {1280, 1024, 0, 0, 0}, {1920, 1080, 0, 0, 2},
};

static const int mode_taken = 0x100;

static bool is_wide(uint16_t flags) { return (flags & 0xFF) != 0; }

static int64_t steady_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One frame tick of the render thread, in microseconds (60 per second).
static const int64_t frame_period_us = 16667;

static SDL_Surface *new_surface(int w, int h, uint32_t alpha_mask) {
  return SDL_CreateRGBSurface(0, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, alpha_mask);
}

void SDLGFX::init(const char *controller_db) {
  // SDL falls back to its offscreen driver when no display can be reached,
  // which would run the program in a window nobody sees. Only drivers that
  // show a window are tried, unless the user names one; Wayland only when a
  // compositor is named, as its library complains on standard error.
  if (!getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    const char *x = getenv("DISPLAY");
    if ((!x || !*x) && !getenv("WAYLAND_DISPLAY"))
      fprintf(stderr, "Cannot initialize SDL video: %s (no display: DISPLAY is not set)\n",
              SDL_GetError());
    else
      fprintf(stderr, "Cannot initialize SDL video: %s\n", SDL_GetError());
    exit(1);
  }
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    fprintf(stderr, "Cannot initialize SDL audio: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_TIMER) < 0)
    fprintf(stderr, "Cannot initialize SDL timer: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    fprintf(stderr, "Cannot initialize SDL game controller: %s\n", SDL_GetError());
  m_db_path = controller_db ? controller_db : "";
  if (!m_db_path.empty())
    SDL_GameControllerAddMappingsFromFile(m_db_path.c_str());
  SDL_GameControllerEventState(SDL_ENABLE);
}

void SDLGFX::createWindow() {
  sdl_window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                sdl_user_w, sdl_user_h, sdl_flags);
  if (!sdl_window) {
    // Nothing can be shown or typed without the window.
    fprintf(stderr, "Cannot create window: %s\n", SDL_GetError());
    exit(1);
  }
  if (sdl_flags & 0x1001)
    SDL_SetWindowKeyboardGrab(sdl_window, SDL_TRUE);
  SDL_StartTextInput();
}

void SDLGFX::destroyWindow() {
  // The renderer belongs to the render thread, which destroys it when it
  // stops; only the window is left here.
  if (sdl_window)
    SDL_DestroyWindow(sdl_window);
  sdl_window = nullptr;
}

void SDLGFX::startThread() {
  m_quit = false;
  m_renderer_state = 0;
  m_thread = SDL_CreateThread(gfx_thread, "gfx_thread", this);
  if (!m_thread) {
    fprintf(stderr, "Cannot start render thread: %s\n", SDL_GetError());
    return;
  }
  // The renderer is made on the render thread; without one nothing is ever
  // shown, so that failure ends the program like a missing window.
  std::unique_lock<std::mutex> lock(m_wake_lock);
  m_wake.wait(lock, [this] { return m_renderer_state.load() != 0; });
  if (m_renderer_state.load() < 0) {
    lock.unlock();
    SDL_WaitThread(m_thread, nullptr);
    m_thread = nullptr;
    exit(1);
  }
}

void SDLGFX::stopThread() {
  m_running = false;
  m_quit = true;
  wakeRenderThread();
  if (m_thread)
    SDL_WaitThread(m_thread, nullptr);
  m_thread = nullptr;
  m_next_frame_us = 0;
}

void SDLGFX::wakeRenderThread() {
  std::lock_guard<std::mutex> lock(m_wake_lock);
  m_wake.notify_all();
}

void SDLGFX::sleepUntil(int64_t deadline_us) {
  std::unique_lock<std::mutex> lock(m_wake_lock);
  auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline_us));
  m_wake.wait_until(lock, deadline, [this] {
    int posted = m_new_mode.load();
    return m_quit.load() || (posted >= 0 && !(posted & mode_taken));
  });
}

int64_t SDLGFX::usUntilNextFrame() const {
  int64_t next = m_next_frame_us.load();
  if (!next)
    return -1;
  return std::max<int64_t>(0, next - steady_us());
}

void SDLGFX::begin(bool interlace, bool lowpass, bool tv_norm, int mode) {
  m_running = false;
  m_last_line = 0;
  if (mode < 1 || mode > SDL_SCREEN_MODES) {
    // A mode from config.ini that the table does not have: start in the
    // default mode and let the caller report the bad setting.
    mode = SDL_DEFAULT_MODE;
    E_VALUE(1, SDL_SCREEN_MODES);
  }
  const uint16_t *m = modes_pal[mode - 1];
  m_width = m[0];
  m_height = m[1];
  m_vert_border = m[2];
  m_horiz_border = m[3];
  m_flags = m[4];
  SDL_ShowCursor(SDL_DISABLE);
  if (!m_frame_lock)
    m_frame_lock = SDL_CreateMutex();
  if (!m_sprite_lock)
    m_sprite_lock = SDL_CreateMutex();
  m_frame = 0;
  m_new_mode = -1;
  m_quit = false;
  SDL_SetHint(SDL_HINT_VIDEO_DOUBLE_BUFFER, "1");
  createWindow();
  startThread();
  applyModeThroughThread(mode - 1);
  m_packer.Init(0, 0);
  reset();
  m_filter = lowpass;
  m_running = true;
}

void SDLGFX::end() {
  stopThread();
  destroyWindow();
  if (m_frame_lock)
    SDL_DestroyMutex(m_frame_lock);
  if (m_sprite_lock)
    SDL_DestroyMutex(m_sprite_lock);
  m_frame_lock = m_sprite_lock = nullptr;
  SDL_Quit();
  m_texture = nullptr;
}

void SDLGFX::applyModeThroughThread(int index) {
  int idle = -1;
  if (!m_thread) {
    setModeInternal(index);
    return;
  }
  if (!m_new_mode.compare_exchange_strong(idle, index)) {
    err = ERR_SYS;
    return;
  }
  wakeRenderThread();
  for (int waited = 0; m_new_mode.load() != -1; waited++) {
    if (waited >= mode_timeout_ms) {
      // Withdraw the request unless the render thread has taken it; a
      // taken request is applied in bounded time, so keep waiting then.
      int posted = index;
      if (m_new_mode.compare_exchange_strong(posted, -1)) {
        err = ERR_SYS;
        return;
      }
    }
    SDL_Delay(1);
  }
}

bool SDLGFX::setMode(int index) {
  if (index < 0 || index >= SDL_SCREEN_MODES) {
    E_VALUE(1, SDL_SCREEN_MODES);
    return false;
  }
  uint8_t before = err;
  err = 0;
  applyModeThroughThread(index);
  bool ok = err == 0;
  if (ok)
    err = before;
  return ok;
}

int SDLGFX::modeFromSize(int &w, int &h) {
  int best = 0;
  long best_diff = -1;
  for (int i = 0; i < SDL_SCREEN_MODES; i++) {
    int mw = modes_pal[i][0], mh = modes_pal[i][1];
    if (mw >= w && mh >= h) {
      long diff = (long)(mw + mh) - ((long)w + h);
      if (best_diff < 0 || diff < best_diff) {
        best_diff = diff;
        best = i;
      }
    }
  }
  w = modes_pal[best][0];
  h = modes_pal[best][1];
  return best;
}

void SDLGFX::modeSize(int index, int &w, int &h) {
  if (index < 0 || index >= SDL_SCREEN_MODES) {
    E_VALUE(0, SDL_SCREEN_MODES - 1);
    w = h = 0;
    return;
  }
  w = modes_pal[index][0];
  h = modes_pal[index][1];
}

void SDLGFX::reset() {
  BGEngine::reset();
  setColorSpace(CS_TRUECOLOR);
}

void SDLGFX::lockSprites() {
  if (m_sprite_lock)
    SDL_LockMutex(m_sprite_lock);
}

void SDLGFX::unlockSprites() {
  if (m_sprite_lock)
    SDL_UnlockMutex(m_sprite_lock);
}

void SDLGFX::toggleFullscreen() {
  if (!sdl_window)
    return;
  if (!(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN)) {
    SDL_SetWindowFullscreen(sdl_window, (sdl_flags & 0x0001) ? sdl_flags : (uint32_t)SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowKeyboardGrab(sdl_window, SDL_TRUE);
  } else {
    SDL_SetWindowFullscreen(sdl_window, 0);
    SDL_SetWindowKeyboardGrab(sdl_window, SDL_FALSE);
  }
}

void SDLGFX::softReset() {
  stopThread();
  destroyWindow();
  createWindow();
  startThread();
  setmode_soft_reset = true;
  applyModeThroughThread(m_current_mode);
  setmode_soft_reset = false;
  m_running = true;
}

void SDLGFX::restart() {
  init(m_db_path.c_str());
  SDL_ShowCursor(SDL_DISABLE);
  if (!m_frame_lock)
    m_frame_lock = SDL_CreateMutex();
  if (!m_sprite_lock)
    m_sprite_lock = SDL_CreateMutex();
  m_quit = false;
  createWindow();
  startThread();
  applyModeThroughThread(m_current_mode);
  m_packer.Init(0, 0);
  reset();
  m_running = true;
}

// --- Mode changes ---------------------------------------------------------

bool SDLGFX::prepareMode(int index) {
  if (index < 0 || index >= SDL_SCREEN_MODES)
    return false;
  const uint16_t *m = modes_pal[index];
  if (!setmode_soft_reset || !m_surface) {
    // Make the new surfaces first so that a failure keeps the old mode.
    SDL_Surface *mem = new_surface(m[0], 2 * m[1], 0xFF000000);
    SDL_Surface *comp = new_surface(m[0], 2 * m[1], 0);
    if (!mem || !comp) {
      fprintf(stderr, "Cannot create video memory: %s\n", SDL_GetError());
      SDL_FreeSurface(mem);
      SDL_FreeSurface(comp);
      return false;
    }
    SDL_FreeSurface(m_surface);
    SDL_FreeSurface(m_composite);
    m_surface = mem;
    m_composite = comp;
  }
  m_last_line = 2 * m[1];
  m_width = m[0];
  m_height = m[1];
  m_vert_border = m[2];
  m_horiz_border = m[3];
  m_flags = m[4];
  m_current_mode = index;
  if (!setmode_soft_reset) {
    Video::setColorSpace(CS_TRUECOLOR);
    m_packer.Init(m_width, m_last_line - m_height);
  }
  m_pixels_changed = true;
  return true;
}

bool SDLGFX::scaleSearch(int W, int H, int w, int h, float target, SDL_Rect *vp, int *out_sx,
                         int *out_sy) {
  int fill_sx = 0, fill_sy = 0, aspect_sx = 0, aspect_sy = 0;
  float best_fill = 0, best_error = 42.0f;
  for (int sx = 10; sx >= 1; sx--) {
    if (w * sx > W)
      continue;
    for (int sy = 10; sy >= 1; sy--) {
      if (h * sy > H)
        continue;
      float error = fabsf((float)(w * sx) / (float)(h * sy) - target);
      float fill = (float)(w * sx) / (float)W + (float)(h * sy) / (float)H;
      if (error < best_error) {
        aspect_sx = sx;
        aspect_sy = sy;
      }
      if (error < 0.22f && fill > best_fill) {
        fill_sx = sx;
        fill_sy = sy;
        best_fill = fill;
      }
      best_error = std::min(best_error, error);
    }
  }
  int sx = 1, sy = 1;
  if (best_fill > 0) {
    sx = fill_sx;
    sy = fill_sy;
  } else if (best_error < 42.0f) {
    sx = aspect_sx;
    sy = aspect_sy;
  }
  if (out_sx)
    *out_sx = sx;
  if (out_sy)
    *out_sy = sy;
  if (sx == 1 && sy == 1 && !(W == w && H == h))
    return false;
  vp->w = sx * w;
  vp->h = sy * h;
  vp->x = (W - vp->w) / 2;
  vp->y = (H - vp->h) / 2;
  return true;
}

// Render thread: viewport or logical size for the current mode.
void SDLGFX::applyScaling() {
  const char *quality = "best";
  bool logical = true;
  SDL_GetRendererOutputSize(sdl_renderer, &m_scaled_w, &m_scaled_h);
  m_own_viewport = false;
  if (!m_filter) {
    int W = m_scaled_w, H = m_scaled_h;
    SDL_RenderSetLogicalSize(sdl_renderer, 0, 0);
    SDL_RenderSetScale(sdl_renderer, 1.0f, 1.0f);
    SDL_Rect vp;
    float target = is_wide(m_flags) ? 16.0f / 9.0f : 4.0f / 3.0f;
    if (scaleSearch(W, H, m_width, m_height, target, &vp)) {
      m_viewport = vp;
      SDL_RenderSetViewport(sdl_renderer, &vp);
      m_own_viewport = true;
      quality = "nearest";
      logical = false;
    }
  }
  if (logical) {
    int lw = is_wide(m_flags) ? 1920 : 1280, lh = is_wide(m_flags) ? 1080 : 1024;
    SDL_RenderSetLogicalSize(sdl_renderer, lw, lh);
    m_viewport = SDL_Rect{0, 0, lw, lh};
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
}

void SDLGFX::setModeInternal(int index) {
  m_running = false;
  if (m_frame_lock)
    SDL_LockMutex(m_frame_lock);
  if (sdl_renderer) {
    SDL_RenderClear(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
  }
  const uint16_t *m = modes_pal[index];
  printf("newmode %d %d %d %d\n", m[0] + 2 * m[3], m[1] + 2 * m[2], m[0] + 2 * m[3], 2 * m[1]);
  if (prepareMode(index) && sdl_renderer) {
    applyScaling();
    if (m_texture)
      SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ABGR8888,
                                  SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
    SDL_RenderClear(sdl_renderer);
  }
  m_running = true;
  m_pixels_changed = true;
  if (m_frame_lock)
    SDL_UnlockMutex(m_frame_lock);
}

// --- Render thread --------------------------------------------------------

int SDLGFX::gfx_thread(void *arg) {
  static_cast<SDLGFX *>(arg)->renderLoop();
  return 0;
}

void SDLGFX::renderLoop() {
  // The renderer and every texture live and die on this thread.
  if (sdl_window) {
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_renderer)
      fprintf(stderr, "Cannot create renderer: %s\n", SDL_GetError());
  }
  {
    std::lock_guard<std::mutex> lock(m_wake_lock);
    m_renderer_state = (sdl_renderer || !sdl_window) ? 1 : -1;
    m_wake.notify_all();
  }
  if (m_renderer_state.load() < 0)
    return;
  m_present_request = true;
  // The frame counter advances once per tick whether or not a frame is
  // presented; an unchanged picture is not presented again, so an idle
  // screen costs one wake-up per tick.
  int64_t next = steady_us();
  m_next_frame_us = next;
  while (!m_quit) {
    int posted = m_new_mode.load();
    if (posted >= 0 && !(posted & mode_taken) &&
        m_new_mode.compare_exchange_strong(posted, posted | mode_taken)) {
      setModeInternal(posted & 0xFF);
      m_new_mode = -1;
      m_present_request = true;
    }
    if (!m_running) {
      sleepUntil(steady_us() + 1000);
      continue;
    }
    SDL_LockMutex(m_frame_lock);
    updateBgScale();
    SDL_UnlockMutex(m_frame_lock);
    rescaleIfResized();
    bool show = m_present_request.exchange(false);
    if (m_texture_dirty.exchange(false)) {
      SDL_LockMutex(m_frame_lock);
      if (m_texture)
        SDL_UpdateTexture(m_texture, nullptr, m_composite->pixels, m_composite->pitch);
      SDL_UnlockMutex(m_frame_lock);
      show = true;
    }
    m_frame.fetch_add(1, std::memory_order_acq_rel);
    poll_counter.store(0, std::memory_order_release);
    presentFrame(show);
    // Presenting with vsync may already have waited for the display; the
    // tick keeps the count near 60 per second either way. The time of the
    // next count is published for the main thread, which sleeps until then.
    int64_t now = steady_us();
    next = std::max(next + frame_period_us, now);
    m_next_frame_us = next;
    if (now < next)
      sleepUntil(next);
  }
  if (m_texture)
    SDL_DestroyTexture(m_texture);
  m_texture = nullptr;
  if (sdl_renderer)
    SDL_DestroyRenderer(sdl_renderer);
  sdl_renderer = nullptr;
}

// Render thread. SDL puts the viewport back to the whole output when the
// window changes size (in the event pump, on the main thread, so possibly
// after the new size was seen here), which would stretch the picture
// unevenly.
void SDLGFX::rescaleIfResized() {
  int W = 0, H = 0;
  if (!sdl_renderer || !m_texture || SDL_GetRendererOutputSize(sdl_renderer, &W, &H) != 0)
    return;
  SDL_Rect vp;
  SDL_RenderGetViewport(sdl_renderer, &vp);
  bool moved = m_own_viewport && !SDL_RectEquals(&vp, &m_viewport);
  if (W == m_scaled_w && H == m_scaled_h && !moved)
    return;
  applyScaling();
  SDL_RenderClear(sdl_renderer);
  m_present_request = true;
}

// Render thread: presents the texture and the keyboard overlay when the
// picture changed, while the overlay is up, and once after it went away.
void SDLGFX::presentFrame(bool show) {
  bool overlay_visible = TKeyboard::layoutVisible();
  show = show || overlay_visible || m_overlay_was_visible;
  m_overlay_was_visible = overlay_visible;
  if (!show || !sdl_renderer)
    return;
  // Composed pixels with alpha below 255 are blended over black, not over
  // whatever an earlier frame left in the target.
  SDL_RenderClear(sdl_renderer);
  SDL_RenderCopy(sdl_renderer, m_texture, nullptr, nullptr);
  if (overlay_fn draw_overlay = overlay.load())
    draw_overlay(sdl_renderer, &m_viewport);
  SDL_RenderPresent(sdl_renderer);
}

// --- Composition ----------------------------------------------------------

void SDLGFX::updateBgScale() {
  uint32_t frame = m_frame.load();
  if (frame <= m_last_frame + m_frameskip.load())
    return;
  m_last_frame = frame;
  compose();
}
