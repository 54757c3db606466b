#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "display_fixture.h"
#include "error_codes.h"

TEST(ScaleSearch, ViewportsOfTheModes) {
  struct {
    int W, H, mode;  // mode index
    bool integer;
    SDL_Rect vp;
  } cases[] = {
    {320, 240, 11, true, {0, 0, 320, 240}},      // output exactly the mode
    {1920, 1080, 11, true, {320, 60, 1280, 960}},
    {960, 540, 13, true, {0, 0, 960, 540}},
    {1920, 1080, 13, true, {0, 0, 1920, 1080}},
    {960, 540, 3, true, {160, 70, 640, 400}},
    {960, 540, 14, false, {}},                   // only 1 x 1 fits
    {300, 1000, 3, false, {}},                   // narrower than the mode
  };
  for (auto &c : cases) {
    const uint16_t *m = SDLGFX::modes_pal[c.mode];
    float target = m[4] ? 16.0f / 9.0f : 4.0f / 3.0f;
    SDL_Rect vp{-1, -1, -1, -1};
    bool integer = SDLGFX::scaleSearch(c.W, c.H, m[0], m[1], target, &vp);
    EXPECT_EQ(integer, c.integer) << c.W << "x" << c.H << " mode " << c.mode + 1;
    if (integer && c.integer) {
      EXPECT_TRUE(vp.x == c.vp.x && vp.y == c.vp.y && vp.w == c.vp.w && vp.h == c.vp.h)
          << c.W << "x" << c.H << " mode " << c.mode + 1 << ": " << vp.x << "," << vp.y << " "
          << vp.w << "x" << vp.h;
    }
  }
}

TEST(ScaleSearch, FactorsMayDifferPerAxis) {
  // Mode 1, 460 x 224, in 960 x 700: 2 x 3 brings the picture within 0.04
  // of 4:3, where 2 x 2 would be twice as wide as high.
  int sx = 0, sy = 0;
  SDL_Rect vp;
  ASSERT_TRUE(SDLGFX::scaleSearch(960, 700, 460, 224, 4.0f / 3.0f, &vp, &sx, &sy));
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 3);
  EXPECT_TRUE(vp.x == 20 && vp.y == 14 && vp.w == 920 && vp.h == 672);
}

TEST(ModeTable, SizesAndChecks) {
  int w = 300, h = 200;
  EXPECT_EQ(disp.modeFromSize(w, h), 3);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  w = h = 2000;
  EXPECT_EQ(disp.modeFromSize(w, h), 0);
  EXPECT_EQ(w, 460);
  EXPECT_EQ(h, 224);
  w = INT_MAX, h = INT_MAX;
  EXPECT_EQ(disp.modeFromSize(w, h), 0);
  w = INT_MIN, h = INT_MIN;
  EXPECT_EQ(disp.modeFromSize(w, h), 6);  // 160 x 200 is the smallest

  disp.modeSize(19, w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  for (int bad : {-1, 20, INT_MAX, INT_MIN}) {
    err = 0;
    disp.modeSize(bad, w, h);
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_EQ(w, 0);
    err = 0;
    EXPECT_FALSE(disp.setMode(bad));
    EXPECT_EQ(err, ERR_VALUE);
    EXPECT_STREQ(err_expected, "from 1 to 20");
  }
  err = 0;
}

class Blits : public VideoMemory {
protected:
  void pattern() {
    for (int y = 0; y < disp.lastLine(); y++)
      for (int x = 0; x < disp.width(); x++)
        at(x, y) = (uint32_t)(x * 7 + y * 1031) | ((uint32_t)((x + y) & 255) << 24);
  }
  // Expected result of a copy through a separate buffer, clipped to video
  // memory at both ends.
  static void reference(std::vector<uint32_t> &mem, long sx, long sy, long dx, long dy, long w,
                        long h, bool alpha) {
    std::vector<uint32_t> src = mem;
    int W = disp.width(), T = disp.lastLine();
    // Only offsets that can land inside video memory at both ends.
    long r0 = std::max({0L, -sy, -dy}), c0 = std::max({0L, -sx, -dx});
    long r1 = std::min({h, T - sy, T - dy}), c1 = std::min({w, W - sx, W - dx});
    for (long r = r0; r < r1; r++)
      for (long c = c0; c < c1; c++) {
        long x0 = sx + c, y0 = sy + r, x1 = dx + c, y1 = dy + r;
        if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x0 >= W || x1 >= W || y0 >= T || y1 >= T)
          continue;
        uint32_t f = src[y0 * W + x0], &b = mem[y1 * W + x1];
        if (!alpha) {
          b = f;
          continue;
        }
        uint32_t a = f >> 24, o = b & 0xFF000000;
        for (int s = 0; s < 24; s += 8) {
          uint32_t t = ((f >> s) & 255) * a + ((b >> s) & 255) * (255 - a) + 128;
          o |= ((t * 257) >> 16) << s;
        }
        b = o;
      }
  }
};

TEST_F(Blits, OverlappingCopiesMatchACopyThroughABuffer) {
  struct {
    int sx, sy, dx, dy, w, h;
  } cases[] = {
    {10, 10, 11, 10, 50, 20},   // one pixel right onto itself
    {10, 10, 9, 10, 50, 20},    // left
    {10, 10, 10, 11, 50, 20},   // down
    {10, 10, 10, 9, 50, 20},    // up
    {10, 10, 13, 12, 33, 17},   // down and right, odd sizes
    {40, 40, 35, 37, 31, 9},    // up and left
    {0, 0, 5, 0, 320, 480},     // whole width: clipped at the right edge
    {0, 0, -5, -3, 20, 10},     // negative target: the left and top parts fall away
    {300, 470, 310, 475, 50, 50},
    {0, 0, 0, 0, 0, 10},        // nothing
    {INT_MAX, 0, 0, 0, 10, 10}, {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {-10, -10, 0, 0, 20, 20},   {5, 5, 6, 6, -4, 10},
  };
  for (bool alpha : {false, true})
    for (auto &c : cases) {
      pattern();
      std::vector<uint32_t> want = snapshot();
      reference(want, c.sx, c.sy, c.dx, c.dy, c.w, c.h, alpha);
      if (alpha)
        disp.blitRectAlpha(c.sx, c.sy, c.dx, c.dy, c.w, c.h);
      else
        disp.blitRect(c.sx, c.sy, c.dx, c.dy, c.w, c.h);
      ASSERT_EQ(snapshot(), want) << (alpha ? "alpha " : "") << c.sx << "," << c.sy << " -> "
                                  << c.dx << "," << c.dy << " " << c.w << "x" << c.h;
    }
}

TEST_F(Blits, FillRect) {
  disp.fillRect(-5, -5, 3, 2, 1);  // clipped to the corner
  EXPECT_EQ(countOf(1), 6u);
  disp.fillRect(318, 478, 400, 500, 2);
  EXPECT_EQ(countOf(2), 4u);
  disp.fillRect(10, 10, 10, 20, 3);  // empty
  disp.fillRect(10, 10, 5, 20, 3);   // inverted
  EXPECT_EQ(countOf(3), 0u);
  // Coordinates are 16-bit: 65536 + 10 is 10.
  disp.fillRect(65536 + 10, 10, 65536 + 12, 11, 4);
  EXPECT_EQ(countOf(4), 2u);
  disp.fillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5);
  disp.fillRect(-32768, -32768, 32767, 32767, 6);
  EXPECT_EQ(countOf(6), 320u * 480u);
}

class Compositor : public VideoMemory {
protected:
  static std::string order;
  static void painter(uint32_t *px, int w, int h, int pitch, void *user) {
    order += (char)(intptr_t)user;
    px[0] = (uint32_t)(intptr_t)user;
  }
};
std::string Compositor::order;

TEST_F(Compositor, VisibleRowsAndLayersByPriority) {
  uint32_t *mem = disp.pixels();
  for (int y = 0; y < disp.lastLine(); y++)
    mem[y * disp.pitch()] = mem[y * disp.pitch() + 1] = 0x11000000u + y;
  disp.setPixelsChanged();
  int a = disp.addBgLayer(painter, 3, (void *)'a');
  int b = disp.addBgLayer(painter, 1, (void *)'b');
  int c = disp.addBgLayer(painter, 3, (void *)'c');
  int x = disp.addBgLayer(painter, 16, (void *)'x');  // outside 0..15: never called
  int y = disp.addBgLayer(painter, -1, (void *)'y');
  order.clear();
  disp.compose();
  EXPECT_EQ(order, "bac");
  uint32_t *comp = (uint32_t *)disp.composition()->pixels;
  int cp = disp.composition()->pitch / 4;
  EXPECT_EQ(comp[0], (uint32_t)'c');
  EXPECT_EQ(comp[1], 0x11000000u);
  EXPECT_EQ(comp[(disp.height() - 1) * cp + 1], 0x11000000u + disp.height() - 1);
  EXPECT_EQ(comp[disp.height() * cp + 1], 0u);  // the off-screen rows are not composed
  EXPECT_TRUE(disp.textureDirty());

  // With layers present every composition runs, removed ones stay silent
  // and keep their index.
  disp.removeBgLayer(a);
  disp.removeBgLayer(1000);
  order.clear();
  disp.compose();
  EXPECT_EQ(order, "bc");
  int last = disp.addBgLayer(painter, -1, nullptr);
  EXPECT_EQ(last, c + 3);
  // A layer left behind would have the render thread present every frame
  // in the tests that follow.
  for (int layer : {b, c, x, y, last}) disp.removeBgLayer(layer);
}

// The whole device on SDL's dummy driver: render thread, handshake,
// frame counter, shutdown.
class Device : public ::testing::Test {
protected:
  static std::atomic<bool> hold;
  static std::atomic<int> painted;
  static void blocker(uint32_t *, int, int, int, void *) {
    painted++;
    while (hold)
      SDL_Delay(1);
  }
  static void waitFrames(uint32_t n) {
    uint32_t start = disp.frame();
    for (int i = 0; i < 10000 && disp.frame() - start < n; i++)
      SDL_Delay(1);
  }
};
std::atomic<bool> Device::hold;
std::atomic<int> Device::painted;

TEST_F(Device, RenderThreadAppliesModesAndCountsFrames) {
  disp.init(nullptr);
  err = 0;
  disp.begin(false, false, false, 14);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(disp.width(), 480);
  EXPECT_EQ(disp.height(), 270);
  EXPECT_EQ(disp.lastLine(), 540);
  ASSERT_NE(disp.pixels(), nullptr);
  uint32_t f0 = disp.frame();
  waitFrames(3);
  EXPECT_GE(disp.frame() - f0, 3u);

  int ax, ay;
  ASSERT_TRUE(disp.allocBacking(50, 50, ax, ay));
  ASSERT_TRUE(disp.setMode(11));
  EXPECT_EQ(disp.currentMode(), 11u);
  EXPECT_EQ(disp.width(), 320);
  // The packer holds exactly the new off-screen rows; earlier allocations
  // are gone.
  ASSERT_EQ(disp.packer().freeCount(), 1);
  EXPECT_EQ(disp.packer().freeRect(0).width, 320);
  EXPECT_EQ(disp.packer().freeRect(0).height, 240);

  // The overlay is drawn on the render thread, into the viewport of the
  // scale search, once per presented frame. A frame is presented only when
  // its picture changed: an unchanged screen is not presented again, while
  // the frame counter keeps going.
  static std::atomic<int> overlays;
  static std::atomic<bool> on_main;
  static SDL_threadID main_thread;
  main_thread = SDL_ThreadID();
  overlays = 0;
  on_main = false;
  SDLGFX::overlay = [](SDL_Renderer *r, SDL_Rect *vp) {
    overlays++;
    if (SDL_ThreadID() == main_thread || !r || vp != &SDLGFX::m_viewport)
      on_main = true;
  };
  waitFrames(3);
  overlays = 0;
  uint32_t idle_from = disp.frame();
  waitFrames(6);
  EXPECT_GE(disp.frame() - idle_from, 6u);
  EXPECT_EQ(overlays.load(), 0) << "an unchanged picture was presented again";
  for (int i = 0; i < 3; i++) {
    disp.setPixelsChanged();
    waitFrames(2);
  }
  EXPECT_GE(overlays.load(), 2);
  overlays = 0;
  disp.requestPresent();
  waitFrames(2);
  EXPECT_GE(overlays.load(), 1) << "a requested frame was not presented";
  SDLGFX::overlay = nullptr;
  EXPECT_FALSE(on_main.load());

  // A render thread that never reaches the handshake: the request ends with
  // an error after the timeout and is withdrawn.
  hold = true;
  painted = 0;
  int layer = disp.addBgLayer(blocker, 0, nullptr);
  for (int i = 0; i < 5000 && painted == 0; i++)
    SDL_Delay(1);
  ASSERT_GT(painted.load(), 0);
  int timeout = SDLGFX::mode_timeout_ms;
  SDLGFX::mode_timeout_ms = 50;
  err = 0;
  EXPECT_FALSE(disp.setMode(3));
  EXPECT_EQ(err, ERR_SYS);
  err = 0;
  hold = false;
  disp.removeBgLayer(layer);
  SDLGFX::mode_timeout_ms = timeout;
  waitFrames(3);
  EXPECT_EQ(disp.currentMode(), 11u);
  EXPECT_TRUE(disp.setMode(3));
  EXPECT_EQ(disp.width(), 320);
  EXPECT_EQ(disp.height(), 200);

  // With a drawing layer every frame is composed, with frame skip 1 at most
  // every second one.
  struct Count {
    static void paint(uint32_t *, int, int, int, void *user) { ++*(std::atomic<int> *)user; }
  };
  std::atomic<int> composed{0};
  int counter = disp.addBgLayer(Count::paint, 5, &composed);
  waitFrames(2);
  for (uint32_t skip : {0u, 1u, 3u}) {
    disp.setFrameskip(skip);
    waitFrames(2);
    composed = 0;
    uint32_t f0 = disp.frame();
    waitFrames(24);
    uint32_t frames = disp.frame() - f0;
    int calls = composed.load();
    EXPECT_LE(calls, (int)(frames / (skip + 1) + 1)) << "frame skip " << skip;
    EXPECT_GE(calls, (int)(frames / (skip + 1)) - 2) << "frame skip " << skip;
  }
  disp.setFrameskip(0);
  disp.removeBgLayer(counter);

  // A soft reset makes window, renderer and texture anew and keeps video
  // memory, its contents and the packer.
  int x, y;
  ASSERT_TRUE(disp.allocBacking(100, 20, x, y));
  uint32_t *mem = disp.pixels();
  mem[5] = 0x12345678;
  disp.softReset();
  EXPECT_EQ(disp.pixels(), mem);
  EXPECT_EQ(disp.pixels()[5], 0x12345678u);
  EXPECT_EQ(disp.currentMode(), 3u);
  EXPECT_EQ(disp.packer().freeCount(), 2);
  EXPECT_FALSE(setmode_soft_reset);
  uint32_t f1 = disp.frame();
  waitFrames(3);
  EXPECT_GE(disp.frame() - f1, 3u);
  disp.end();
}

TEST_F(Device, BadConfiguredModeStartsInTheDefault) {
  disp.init(nullptr);
  err = 0;
  disp.begin(false, false, false, 0);
  EXPECT_EQ(err, ERR_VALUE);
  err = 0;
  EXPECT_EQ(disp.currentMode(), SDL_DEFAULT_MODE - 1u);
  disp.end();
}

TEST_F(Device, RestartAfterEnd) {
  disp.init(nullptr);
  disp.begin(false, false, false, 12);
  disp.end();
  disp.restart();
  EXPECT_EQ(disp.currentMode(), 11u);
  EXPECT_EQ(disp.width(), 320);
  EXPECT_EQ(disp.packer().freeCount(), 1);
  uint32_t f0 = disp.frame();
  waitFrames(3);
  EXPECT_GE(disp.frame() - f0, 3u);
  disp.end();
}
