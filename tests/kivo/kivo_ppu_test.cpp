// The picture processor through its registers: palette and name-table
// memory, the read buffer, background and sprite rendering into the screen
// buffer and the flags of PPUSTATUS.
#include <gtest/gtest.h>

#include <cstring>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

// A machine whose program loops on itself, with pattern tile 1 solid in
// colour 3 and tile 0 transparent; registers are written from the test.
struct PpuMachine : Machine {
  PpuMachine() {
    std::vector<uint8_t> image = make_program({0x4C, 0x00, 0x80});
    std::fill(image.begin() + 16 + 16384 + 16, image.begin() + 16 + 16384 + 32, 0xFF);
    EXPECT_TRUE(load(image));
  }
  void reg(uint16_t addr, uint8_t value) { ppu_write_register(&nes->ppu, addr, value); }
  uint8_t read(uint16_t addr) { return ppu_read_register(&nes->ppu, addr); }
  void address(uint16_t addr) {
    read(0x2002);
    reg(0x2006, uint8_t(addr >> 8));
    reg(0x2006, uint8_t(addr));
  }
  void poke(uint16_t addr, uint8_t value) {
    address(addr);
    reg(0x2007, value);
  }
  uint8_t pixel(int x, int y) const { return nes->ppu.screen[y * 256 + x]; }
  // Scroll 0, name table 0: PPUADDR writes have left their address in t.
  void unscroll() {
    read(0x2002);
    reg(0x2005, 0);
    reg(0x2005, 0);
    reg(0x2000, 0);
  }
  void sprite(int n, int y, int tile, int attr, int x) {
    uint8_t *s = &nes->ppu.oam[n * 4];
    s[0] = uint8_t(y), s[1] = uint8_t(tile), s[2] = uint8_t(attr), s[3] = uint8_t(x);
  }
};

TEST(KivoPpu, PaletteMirrorsAndIsNotBuffered) {
  PpuMachine m;
  m.poke(0x3F10, 0x2A);
  m.address(0x3F00);
  EXPECT_EQ(m.read(0x2007), 0x2A) << "0x3F10 and 0x3F00 share a byte; palette reads are immediate";
  m.poke(0x3F04, 0x11);
  m.address(0x3F14);
  EXPECT_EQ(m.read(0x2007), 0x11);
  m.poke(0x3F21, 0x15);  // palette repeats every 32 bytes up to 0x3FFF
  m.address(0x3F01);
  EXPECT_EQ(m.read(0x2007), 0x15);
}

TEST(KivoPpu, DataReadsGoThroughTheBuffer) {
  PpuMachine m;
  m.poke(0x2108, 0x5A);
  m.poke(0x2000, 0x77);
  m.address(0x2000);
  m.read(0x2007);  // the buffer now holds 0x77
  m.read(0x2002);
  m.reg(0x2006, 0x21);
  m.reg(0x2006, 0x08);
  EXPECT_EQ(m.read(0x2007), 0x77) << "first read: the old buffer";
  EXPECT_EQ(m.read(0x2007), 0x5A) << "second read: the byte at 0x2108";
  // Increment 32 from PPUCTRL bit 2.
  m.reg(0x2000, 0x04);
  m.poke(0x2200, 0x01);
  EXPECT_EQ(m.get()->ppu.v, 0x2220);
}

TEST(KivoPpu, StatusShowsLowBitsOfLastWriteAndClearsToggle) {
  PpuMachine m;
  m.get()->ppu.vblank = 1;
  m.get()->ppu.sprite0_hit = 1;
  m.reg(0x2005, 0x3F);  // w becomes 1
  EXPECT_EQ(m.read(0x2002), 0x80 | 0x40 | 0x1F);
  EXPECT_EQ(m.get()->ppu.w, 0);
  EXPECT_EQ(m.read(0x2002) & 0x80, 0);
  EXPECT_EQ(m.read(0x2000), 0) << "write-only registers read as 0";
}

struct ScrollCase {
  int scroll_x;
  int first_column;
};

TEST(KivoPpu, BackgroundTileWithAttributeAndScroll) {
  for (ScrollCase c : {ScrollCase{0, 16}, ScrollCase{4, 12}, ScrollCase{12, 4}}) {
    PpuMachine m;
    m.poke(0x3F00, 0x0F);
    m.poke(0x3F0B, 0x16);               // palette 2, colour 3
    m.poke(0x2000 + 3 * 32 + 2, 0x01);  // tile column 2, row 3
    m.poke(0x23C0, 0x80);               // bottom-right quadrant of the first block: palette 2
    m.unscroll();
    m.reg(0x2005, uint8_t(c.scroll_x));
    m.reg(0x2005, 0);
    m.reg(0x2001, 0x0A);  // background on, also in the left 8 pixels
    ASSERT_TRUE(m.run_frames(2));
    for (int x = 0; x < 40; x++) {
      bool inside = x >= c.first_column && x < c.first_column + 8;
      EXPECT_EQ(m.pixel(x, 27), inside ? 0x16 : 0x0F) << "scroll " << c.scroll_x << " x " << x;
    }
    EXPECT_EQ(m.pixel(c.first_column, 23), 0x0F);
    EXPECT_EQ(m.pixel(c.first_column, 24), 0x16);
    EXPECT_EQ(m.pixel(c.first_column, 31), 0x16);
    EXPECT_EQ(m.pixel(c.first_column, 32), 0x0F);
  }
}

TEST(KivoPpu, EightSpritesPerLineAndOverflow) {
  PpuMachine m;
  m.poke(0x3F00, 0x0F);
  m.poke(0x3F13, 0x30);
  for (int i = 0; i < 64; i++) m.sprite(i, 0xF0, 0, 0, 0);  // off screen
  for (int i = 0; i < 9; i++) m.sprite(i, 50, 1, 0, 20 * i + 8);
  m.reg(0x2001, 0x14);  // sprites on, also in the left 8 pixels
  ASSERT_TRUE(m.run_frames(2));
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(m.pixel(20 * i + 8 + 3, 55), i < 8 ? 0x30 : 0x0F) << "sprite " << i;
  EXPECT_EQ(m.get()->ppu.sprite_overflow, 1);
}

TEST(KivoPpu, SpriteAtYZeroStartsOnLineOne) {
  PpuMachine m;
  m.poke(0x3F00, 0x0F);
  m.poke(0x3F17, 0x25);  // sprite palette 1, colour 3
  for (int i = 0; i < 64; i++) m.sprite(i, 0xF0, 0, 0, 0);
  m.sprite(0, 0, 1, 0x01, 100);
  m.reg(0x2001, 0x14);
  ASSERT_TRUE(m.run_frames(2));
  EXPECT_EQ(m.pixel(100, 0), 0x0F);
  for (int y = 1; y <= 8; y++) EXPECT_EQ(m.pixel(100, y), 0x25) << "line " << y;
  EXPECT_EQ(m.pixel(100, 9), 0x0F);
  EXPECT_EQ(m.pixel(99, 4), 0x0F);
  EXPECT_EQ(m.pixel(107, 4), 0x25);
  EXPECT_EQ(m.pixel(108, 4), 0x0F);
  EXPECT_EQ(m.get()->ppu.sprite_overflow, 0);
}

TEST(KivoPpu, SpritePriorityAgainstBackground) {
  const struct {
    int attr;
    bool background_tile;
    uint8_t expected;
  } cases[] = {
      {0x00, true, 0x30},   // in front of an opaque background
      {0x20, true, 0x16},   // behind it
      {0x20, false, 0x30},  // behind a transparent background: the sprite shows
  };
  for (const auto &c : cases) {
    PpuMachine m;
    m.poke(0x3F00, 0x0F);
    m.poke(0x3F03, 0x16);
    m.poke(0x3F13, 0x30);
    if (c.background_tile) m.poke(0x2000 + 10 * 32 + 10, 0x01);  // pixels 80-87, lines 80-87
    for (int i = 0; i < 64; i++) m.sprite(i, 0xF0, 0, 0, 0);
    m.sprite(5, 79, 1, c.attr, 80);
    m.unscroll();
    m.reg(0x2001, 0x1E);
    ASSERT_TRUE(m.run_frames(2));
    EXPECT_EQ(m.pixel(84, 84), c.expected) << "attributes " << c.attr;
    EXPECT_EQ(m.get()->ppu.sprite0_hit, 0) << "sprite 5 is not sprite 0";
  }
}

TEST(KivoPpu, RenderingOffKeepsThePicture) {
  PpuMachine m;
  m.poke(0x3F00, 0x21);
  m.reg(0x2001, 0x08);
  ASSERT_TRUE(m.run_frames(2));
  EXPECT_EQ(m.pixel(128, 120), 0x21);
  m.reg(0x2001, 0x00);
  m.poke(0x3F00, 0x05);
  ASSERT_TRUE(m.run_frames(2));
  EXPECT_EQ(m.pixel(128, 120), 0x21);
  // The colour of a pixel as the module draws it: r in the lowest byte, opaque.
  const nes_color &c = g_colors[0x21];
  EXPECT_EQ(nes_get_screen_pixel(m.get(), 128, 120), uint32_t(c.r | c.g << 8 | c.b << 16 | 0xFFu << 24));
  for (auto [x, y] : {std::pair{-1, 0}, {256, 0}, {0, -1}, {0, 240}, {100000, 100000}})
    EXPECT_EQ(nes_get_screen_pixel(m.get(), x, y), 0u) << x << "," << y;
}

TEST(KivoPpu, VblankFlagsSetAndClearedEvenWithRenderingOff) {
  PpuMachine m;
  ASSERT_TRUE(m.run_frames(1));
  EXPECT_EQ(m.get()->ppu.scanline, 241);
  EXPECT_EQ(m.get()->ppu.vblank, 1);
  m.get()->ppu.sprite0_hit = 1;
  bool frame = false;
  while (m.get()->ppu.scanline != 261 || m.get()->ppu.dot < 1) nes_tick(m.get(), &frame);
  EXPECT_EQ(m.get()->ppu.vblank, 0);
  EXPECT_EQ(m.get()->ppu.sprite0_hit, 0);
}

}  // namespace

namespace {

// The dot loop takes whole stretches of dots at once; it must end where the
// same number of single steps ends, from any dot and for any count.
TEST(KivoPpu, DotLoopMatchesSingleSteps) {
  for (const char *rom : {"render.nes", "mmc3.nes", "timing.nes"}) {
    Machine a, b;
    ASSERT_TRUE(a.load_file(own_rom(rom)));
    ASSERT_TRUE(b.load_file(own_rom(rom)));
    ASSERT_TRUE(a.run_frames(5));
    ASSERT_TRUE(b.run_frames(5));
    bool frame_a = false, frame_b = false;
    int chunk = 1;
    for (int dots = 0; dots < 3 * 262 * 341; dots += chunk) {
      chunk = chunk * 7 % 997 + 1;
      ppu_run(&a.get()->ppu, chunk, &frame_a);
      for (int i = 0; i < chunk; i++) ppu_tick(&b.get()->ppu, &frame_b);
      const uint8_t *pa = (const uint8_t *)&a.get()->ppu, *pb = (const uint8_t *)&b.get()->ppu;
      size_t at = offsetof(nes_ppu, nametables);  // past the back pointer
      while (at < sizeof(nes_ppu) && pa[at] == pb[at]) at++;
      ASSERT_EQ(at, sizeof(nes_ppu)) << rom << " after " << dots << " dots, chunk " << chunk
                                     << ": first differing byte at offset " << at;
      ASSERT_EQ(a.get()->cpu.interrupt, b.get()->cpu.interrupt);
      ASSERT_EQ(a.get()->mapper.m4.irq_counter, b.get()->mapper.m4.irq_counter);
      ASSERT_EQ(frame_a, frame_b);
    }
  }
}

}  // namespace
