// The display device: window, renderer, video memory, the mode table and the
// render thread that composes and presents the picture.
#pragma once
#include <SDL.h>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include "graphics/bgengine.h"

#define SDL_SCREEN_MODES 20
// Screen mode of the settings when they name none or an impossible one.
#define SDL_DEFAULT_MODE 14

extern SDL_Window *sdl_window;
extern SDL_Renderer *sdl_renderer;
extern uint32_t sdl_flags;
extern int sdl_user_w, sdl_user_h;
// Set while a soft reset re-applies the current mode: surfaces, their
// contents, the colour space and the packer are kept.
extern bool setmode_soft_reset;

class SDLGFX : public BGEngine {
public:
  void init(const char *controller_db);
  // mode is the configured screen mode, 1..20; only lowpass of the first
  // three is used.
  void begin(bool interlace, bool lowpass, bool tv_norm, int mode = SDL_DEFAULT_MODE);
  void end();

  // Asks the render thread for mode index 0..19 and waits until it is
  // applied. Without a render thread the mode is applied at once.
  bool setMode(int index);
  int modeFromSize(int &w, int &h);
  void modeSize(int index, int &w, int &h);
  void reset() override;
  void setColorSpace(int cs) { Video::setColorSpace(cs); }
  void setBorder(int a, int b, int x, int w) {}
  void updateBg() {}
  void lockSprites() override;
  void unlockSprites() override;
  void toggleFullscreen();
  // Smooth scaling to a fixed logical size instead of whole factors, from
  // the next screen mode on.
  void setFilter(bool on) { m_filter = on; }

  // Rectangle copies and fills in video memory, interpreter thread.
  void blitRect(int sx, int sy, int dx, int dy, int w, int h);
  void blitRectAlpha(int sx, int sy, int dx, int dy, int w, int h);
  void fillRect(int x1, int y1, int x2, int y2, uint32_t color);

  // Interpreter thread: 0, or 0x40 plus the direction bits of b seen from
  // a, when the two pictures overlap in pixels of alpha 128 or more.
  uint8_t spriteCollision(uint8_t a, uint8_t b);

  void softReset();
  void restart();
  void createWindow();
  void destroyWindow();

  // Video memory: width x lastLine() pixels of 32 bits.
  uint32_t *pixels() const { return m_surface ? (uint32_t *)m_surface->pixels : nullptr; }
  SDL_Surface *videoMemory() const { return m_surface; }
  int pitch() const { return m_surface ? m_surface->pitch / 4 : 0; }
  void setPixelsChanged() { m_pixels_changed.store(true, std::memory_order_release); }
  // Any thread: the next frame is presented even when nothing in it changed
  // (the window was exposed, resized or switched to full screen).
  void requestPresent() { m_present_request.store(true, std::memory_order_release); }
  // Microseconds until the render thread counts the next frame: 0 when it
  // is due, -1 when no render thread runs.
  int64_t usUntilNextFrame() const;
  uint32_t currentMode() const { return m_current_mode; }

  // Geometry, surfaces, colour space and packer of mode index; the part of
  // a mode change that needs no renderer.
  bool prepareMode(int index);
  // Composes video memory, layers and sprites into the composition surface
  // when the frame skip allows it and something changed.
  void updateBgScale();
  // The composition itself, whatever the frame counter says. The render
  // thread shares it with up to composeWorkers() - 1 worker threads.
  void compose();
  // Threads that compose a frame, 1..8; 0 chooses the number of cores,
  // at most 8. The picture is the same for any number.
  void setComposeWorkers(int n);
  int composeWorkers() const;
  struct Composer;
  // Render thread and its workers: rows y0..y1-1 of one background layer
  // or sprite of the frame being composed into the composition surface.
  static void drawBg(const Composer &c, int index, int64_t y0, int64_t y1);
  static void drawSprite(const Composer &c, int index, int64_t y0, int64_t y1);
  SDL_Surface *composition() const { return m_composite; }
  // Copies w x h pixels of the last composed picture from (x, y) to out
  // (w pixels a row) under the frame mutex; false when the area does not
  // lie inside the composition surface.
  bool copyComposition(int x, int y, int w, int h, uint32_t *out);
  bool textureDirty() const { return m_texture_dirty.load(); }

  // Integer-scale search: factors for a w x h picture in a W x H output whose
  // aspect should stay near target. Returns false for the logical-size
  // fallback, else the viewport in *vp.
  static bool scaleSearch(int W, int H, int w, int h, float target, SDL_Rect *vp,
                          int *sx = nullptr, int *sy = nullptr);

  // Rows of width, height, vertical border, horizontal border, flags.
  static const uint16_t modes_pal[SDL_SCREEN_MODES][5];
  static SDL_Rect m_viewport;
  // Drawn over the picture once per frame on the render thread (the
  // keyboard overlay); null draws nothing. Set from the interpreter thread.
  typedef void (*overlay_fn)(SDL_Renderer *renderer, SDL_Rect *viewport);
  static std::atomic<overlay_fn> overlay;

  // How long setMode waits for the render thread before it gives up.
  static int mode_timeout_ms;

private:
  static int gfx_thread(void *arg);
  void renderLoop();
  void setModeInternal(int index);
  void applyScaling();
  void startThread();
  void stopThread();
  void applyModeThroughThread(int index);
  // Render thread: sleeps until deadline (steady clock, microseconds) unless
  // a mode request or the quit flag comes first.
  void sleepUntil(int64_t deadline_us);
  void wakeRenderThread();
  void presentFrame(bool show);

  std::atomic<bool> m_running{false};
  std::atomic<bool> m_quit{false};
  SDL_Surface *m_surface = nullptr;    // video memory
  SDL_Surface *m_composite = nullptr;  // composed picture, first height rows
  SDL_Texture *m_texture = nullptr;
  std::atomic<bool> m_pixels_changed{false};
  // -1 idle, else a posted mode index; the render thread marks a taken
  // request with mode_taken before it applies it.
  std::atomic<int> m_new_mode{-1};
  uint32_t m_current_mode = 0;
  SDL_Thread *m_thread = nullptr;
  std::string m_db_path;
  SDL_mutex *m_frame_lock = nullptr;
  SDL_mutex *m_sprite_lock = nullptr;
  std::atomic<bool> m_texture_dirty{false};
  std::atomic<bool> m_filter{false};
  uint32_t m_last_frame = 0;
  // The render thread presents a frame only when it shows something new:
  // a new composition, an overlay, or a request from the event pump.
  std::atomic<bool> m_present_request{true};
  bool m_overlay_was_visible = false;
  // Render thread: the renderer's output size that the viewport was last
  // chosen for; the window growing to full screen or shrinking back needs
  // the scale chosen again.
  int m_scaled_w = 0, m_scaled_h = 0;
  // The viewport is ours (whole-number factors), not SDL's logical size.
  bool m_own_viewport = false;
  void rescaleIfResized();
  // Steady-clock microseconds of the next frame tick; 0 without a thread.
  std::atomic<int64_t> m_next_frame_us{0};
  // 0 while the render thread makes its renderer, 1 made, -1 failed.
  std::atomic<int> m_renderer_state{0};
  std::mutex m_wake_lock;
  std::condition_variable m_wake;
  std::atomic<int> m_compose_workers{0};
  // Made by the first composition and kept: the sprites' pictures live in
  // it.
  Composer *m_composer = nullptr;
};

extern SDLGFX disp;
