// The kivo module's picture in the display's composition: the module adds
// its drawing layer through the system's layer list, and the composition
// (which the render thread makes) draws it at the module's position.
#include <gtest/gtest.h>
#include <string>
#include "session.h"
#include "qv_basic.h"
#include "kivo_rom.h"
#include "sdl/sdlgfx.h"

using namespace kivo_test;

namespace {

uint32_t composed(int x, int y) {
  return ((uint32_t *)disp.composition()->pixels)[y * disp.composition()->pitch / 4 + x];
}

TEST(KivoDisplay, PictureIsComposedAtItsPositionUntilTheEnd) {
  ASSERT_TRUE(disp.prepareMode(11));  // 320 x 240, no window
  setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1);
  Session s;
  ASSERT_EQ(s.run("LOADMOD \"kivo\""), "OK\n");
  s.screen.cls();
  std::string rom = own_rom("render.nes");
  ASSERT_EQ(s.run("KIVOMOVE 10, 20 : KIVOLOAD \"" + rom + "\""), "OK\n");
  ASSERT_EQ(s.run("FOR I = 1 TO 30 : KIVULATE : NEXT"), "OK\n");
  nes_state *nes = *(nes_state *volatile *)Basic::get_symbol("nes");
  ASSERT_NE(nes, nullptr);

  disp.compose();
  for (int y : {0, 50, 219}) {
    for (int x : {0, 128, 255}) {
      if (x + 10 >= disp.width()) continue;
      const nes_color &c = g_colors[nes->ppu.screen[y * 256 + x] & 0x3F];
      EXPECT_EQ(composed(x + 10, y + 20), (uint32_t)(c.r | c.g << 8 | c.b << 16 | 0xFFu << 24))
          << x << "," << y;
    }
  }
  EXPECT_EQ(composed(9, 20), 0u);   // left of the picture: video memory
  EXPECT_EQ(composed(10, 19), 0u);  // above it

  // After KIVOEND the layer is gone before the state is freed: the next
  // composition shows video memory only.
  EXPECT_EQ(s.run("KIVOEND"), "OK\n");
  disp.setPixelsChanged();
  disp.compose();
  EXPECT_EQ(composed(10, 20), 0u);
  EXPECT_EQ(composed(138, 70), 0u);
}

}  // namespace
