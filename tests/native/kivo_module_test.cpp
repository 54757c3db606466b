// The kivo module as the system loads it: LOADMOD links the module object
// from the root's module directory, and BASIC drives the emulator through
// its keywords.  The emulator library itself is the reference.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "session.h"
#include "qv_basic.h"
#include "kivo_rom.h"

using namespace kivo_test;

typedef void (*painter_fn)(uint32_t *, int, int, int, void *);

// The drawing layers, recorded instead of drawn: these definitions take the
// place of the system's for this test program.
namespace {
struct {
  std::vector<bool> active;
  std::vector<int> prio;
  int removals = 0, removals_of_a_live_state = 0;
} layers;
nes_state *module_state() { return *(nes_state *volatile *)Basic::get_symbol("nes"); }
}  // namespace

int qv_add_bg_layer(painter_fn painter, int prio, void *user) {
  layers.active.push_back(painter != nullptr);
  layers.prio.push_back(prio);
  return (int)layers.active.size() - 1;
}

void qv_remove_bg_layer(int index) {
  if (index < 0 || (size_t)index >= layers.active.size()) return;
  layers.active[index] = false;
  layers.removals++;
  // The state must still stand: the painter might be drawing from it.
  if (module_state()) layers.removals_of_a_live_state++;
}

namespace {

struct KivoModule : testing::Test {
  Session s;
  void SetUp() override {
    // The session starts from the built-in keyword tables; the records of
    // keywords that earlier tests registered go with them.
    custom_commands.clear();
    custom_numfuns.clear();
    custom_strfuns.clear();
    layers.active.clear();
    layers.prio.clear();
    layers.removals = layers.removals_of_a_live_state = 0;
    setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1);
    ASSERT_EQ(s.run("LOADMOD \"kivo\""), "OK\n");
    s.screen.cls();
  }
  // The running emulator, read from the module's own global.
  nes_state *running() { return module_state(); }
  std::string load(const std::string &path) { return s.run("KIVOLOAD \"" + path + "\""); }
  std::string write_file(const char *name, const std::vector<uint8_t> &data) {
    std::string path = testing::TempDir() + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (f) {
      if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
      fclose(f);
    }
    return path;
  }
};

TEST_F(KivoModule, KeywordsNeedARunningEmulator) {
  for (const char *line : {"KIVULATE", "KIVOINPUT 0", "KIVOEND", "PRINT KIVOREAD(0)"}) {
    std::string out = s.run(line);
    EXPECT_NE(out.find("File not open (emulator not running)"), std::string::npos) << line << out;
  }
  EXPECT_EQ(running(), nullptr);
}

TEST_F(KivoModule, RunsFramesLikeTheLibrary) {
  std::string rom = own_rom("render.nes");
  EXPECT_EQ(s.run("KIVOMOVE -16, 300"), "OK\n");  // accepted before a cartridge
  EXPECT_EQ(load(rom), "OK\n");
  ASSERT_NE(running(), nullptr);
  EXPECT_EQ(s.run("PRINT KIVOREAD($10000 + $0200)"), "255\nOK\n");  // work RAM after loading
  EXPECT_EQ(s.run("FOR I = 1 TO 60 : KIVULATE : NEXT"), "OK\n");

  Machine reference;
  ASSERT_TRUE(reference.load_file(rom));
  ASSERT_TRUE(reference.run_frames(60));
  EXPECT_EQ(memcmp(running()->ppu.screen, reference.get()->ppu.screen, sizeof reference.get()->ppu.screen), 0);
  EXPECT_EQ(running()->cpu.cycles, reference.get()->cpu.cycles);

  // A read has the side effects of the emulated program's reads: reading
  // the status register clears the vertical-blank flag.
  ASSERT_TRUE(running()->ppu.vblank);
  EXPECT_EQ(s.run("A = KIVOREAD($2002) : PRINT (A AND 128) > 0; (KIVOREAD($2002) AND 128) > 0"),
            "-10\nOK\n");

  EXPECT_EQ(s.run("KIVOEND"), "OK\n");
  EXPECT_EQ(running(), nullptr);
  EXPECT_NE(s.run("KIVULATE").find("emulator not running"), std::string::npos);
}

TEST_F(KivoModule, InputFromThePadMask) {
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  struct { const char *mask; uint8_t buttons; } cases[] = {
    {"$210", 0x09},  // A and Start
    {"$400", 0x00},  // the pad's B button is not the console's
    {"$10F", 0xF2},  // B and the four directions
    {"$20", 0x04},   // Select
    {"$FFFFFFFF", 0xFF},
  };
  for (auto &c : cases) {
    EXPECT_EQ(s.run(std::string("KIVOINPUT ") + c.mask), "OK\n");
    EXPECT_EQ(running()->controllers[0].buttons, c.buttons) << c.mask;
  }
  EXPECT_EQ(running()->controllers[1].buttons, 0);
}

TEST_F(KivoModule, RejectedCartridgesLeaveNoEmulator) {
  std::vector<uint8_t> header = {'N', 'E', 'S', 0x1A, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct { const char *name; std::vector<uint8_t> data; const char *report; } cases[] = {
    {"qv_short.nes", header, "File format error"},          // one program bank declared, none there
    {"qv_empty.nes", {}, "File open error"},
    {"qv_text.nes", {'h', 'e', 'l', 'l', 'o'}, "File format error"},
  };
  for (auto &c : cases) {
    std::string out = load(write_file(c.name, c.data));
    EXPECT_NE(out.find(c.report), std::string::npos) << c.name << "\n" << out;
    EXPECT_EQ(running(), nullptr) << c.name;
  }
  EXPECT_NE(load("/no/such/cartridge.nes").find("File open error"), std::string::npos);

  // A missing file leaves a running emulator as it was.
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  nes_state *before = running();
  EXPECT_NE(load("/no/such/cartridge.nes").find("File open error"), std::string::npos);
  EXPECT_EQ(running(), before);
  // A second cartridge replaces the first.
  EXPECT_EQ(load(own_rom("nrom_vertical.nes")), "OK\n");
  EXPECT_NE(running(), nullptr);
}

TEST_F(KivoModule, PainterDrawsThePictureClipped) {
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  ASSERT_EQ(s.run("FOR I = 1 TO 30 : KIVULATE : NEXT"), "OK\n");
  auto painter = (painter_fn)Basic::get_symbol("painter");
  ASSERT_NE(painter, nullptr);
  const int w = 300, h = 270, pitch = 320;
  const uint32_t blank = 0x12345678;
  std::vector<uint32_t> surface(pitch * h, blank);

  // 300 rows down: nothing on a surface of 270 rows.
  s.run("KIVOMOVE -16, 300");
  painter(surface.data(), w, h, pitch, nullptr);
  EXPECT_EQ(std::count(surface.begin(), surface.end(), blank), (long)surface.size());

  // The left 16 columns are cut off; the picture starts 10 rows down.
  s.run("KIVOMOVE -16, 10");
  painter(surface.data(), w, h, pitch, nullptr);
  const uint8_t *screen = running()->ppu.screen;
  for (int y : {0, 100, 239}) {
    for (int x : {0, 100, 239}) {
      const nes_color &c = g_colors[screen[y * 256 + x + 16] & 0x3F];
      uint32_t want = c.r | c.g << 8 | c.b << 16 | 0xFFu << 24;
      EXPECT_EQ(surface[(y + 10) * pitch + x], want) << x << "," << y;
    }
    EXPECT_EQ(surface[(y + 10) * pitch + 240], blank);  // right of the picture
  }
  EXPECT_EQ(surface[9 * pitch], blank);
  EXPECT_EQ(surface[250 * pitch], blank);
  EXPECT_EQ(surface[(10) * pitch + w], blank);  // the pitch beyond the width
}

TEST_F(KivoModule, OnePictureLayerWhileRunning) {
  auto visible = [] { return std::count(layers.active.begin(), layers.active.end(), true); };
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  EXPECT_EQ(visible(), 1);
  EXPECT_EQ(layers.prio.back(), 0);
  // A cartridge that is rejected removes the old picture and adds none.
  std::vector<uint8_t> bad = {'N', 'E', 'S', 0x1A, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string path = write_file("qv_bad.nes", bad);
  EXPECT_NE(load(path).find("File format error"), std::string::npos);
  EXPECT_EQ(visible(), 0);
  ASSERT_EQ(load(own_rom("render.nes")), "OK\n");
  EXPECT_EQ(s.run("KIVOEND"), "OK\n");
  EXPECT_EQ(visible(), 0);
  EXPECT_EQ(layers.removals, 3);
  EXPECT_EQ(layers.removals_of_a_live_state, 3);
}

TEST_F(KivoModule, SuiteRomReportsPassed) {
  std::string rom = suite_rom("blargg_ppu_tests_2005.09.15b/palette_ram.nes");
  QV_NEEDS(!read_file(rom).empty(), "shared test ROM " << rom);
  ASSERT_EQ(load(rom), "OK\n");
  EXPECT_EQ(s.run("FOR I = 1 TO 300 : KIVULATE : NEXT : PRINT KIVOREAD($F0)"), "1\nOK\n");
}

}  // namespace
