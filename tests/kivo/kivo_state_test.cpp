// Saving and restoring the emulator state: a restored state continues
// exactly as the saved one did, and records that do not fit are refused.
#include <gtest/gtest.h>

#include <cstring>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

// A record is nes_state_size() bytes long, which MakeFillsWorkRam holds equal to
// sizeof(nes_state), so the tests can copy it into a nes_state or compare two records byte by
// byte.
std::vector<uint8_t> dump(nes_state *nes) {
  std::vector<uint8_t> record(nes_state_size());
  nes_dump_state(nes, record.data());
  return record;
}

class KivoStateRoundTrip : public ::testing::TestWithParam<const char *> {};

// The record is taken at frame 30 and the reference at frame 50. Restoring goes back to frame 30,
// and another 20 frames must reach the same bytes as the first pass did.
TEST_P(KivoStateRoundTrip, ContinuesUnchanged) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom(std::string(GetParam()) + ".nes")));
  ASSERT_TRUE(m.run_frames(30));
  std::vector<uint8_t> saved = dump(m.get());
  ASSERT_TRUE(m.run_frames(20));
  std::vector<uint8_t> expected = dump(m.get());
  ASSERT_EQ(nes_restore_state(m.get(), saved.data(), saved.size()), 1);
  EXPECT_EQ(dump(m.get()), saved);
  ASSERT_TRUE(m.run_frames(20));
  EXPECT_EQ(dump(m.get()), expected) << "the restored state ran differently";
  // Dumps hold null in place of these pointers, so equal dumps say nothing about them; the live
  // state must refer to itself and to this machine's image after a restore.
  EXPECT_EQ(m.get()->cpu.nes, m.get());
  EXPECT_EQ(m.get()->ppu.nes, m.get());
  EXPECT_EQ(m.get()->cart.data, m.image.data());
}

INSTANTIATE_TEST_SUITE_P(Roms, KivoStateRoundTrip, ::testing::Values("render", "mmc3", "mmc1", "uxrom"));

TEST(KivoState, DumpClearsPointers) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("mmc3.nes")));
  std::vector<uint8_t> record = dump(m.get());
  nes_state copy;
  std::memcpy(&copy, record.data(), sizeof copy);
  EXPECT_EQ(copy.cpu.nes, nullptr);
  EXPECT_EQ(copy.ppu.nes, nullptr);
  EXPECT_EQ(copy.cart.data, nullptr);
  EXPECT_EQ(copy.mapper.m4.nes, nullptr);
}

// A record of another size, another mapper or cartridge, or with counters and
// bank offsets outside their arrays and the image is refused and the state
// stays as it was.
TEST(KivoState, RestoreRefusesRecordsThatDoNotFit) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("mmc3.nes")));
  ASSERT_TRUE(m.run_frames(5));
  std::vector<uint8_t> good = dump(m.get());
  Machine nrom;
  ASSERT_TRUE(nrom.load_file(own_rom("render.nes")));
  Machine other_size;
  // Mapper 4 with 16 x 16 KB of program and 4 x 8 KB of pattern data, so the record differs by
  // cartridge size and not by mapper.
  ASSERT_TRUE(other_size.load(make_image(16, 4, 4)));

  // Starts from a fresh copy of the good record, so a case differs from it by the one changed
  // field.
  auto corrupt = [&](void (*change)(nes_state &)) {
    std::vector<uint8_t> record = good;
    nes_state copy;
    std::memcpy(&copy, record.data(), sizeof copy);
    change(copy);
    std::memcpy(record.data(), &copy, sizeof copy);
    return record;
  };
  const struct {
    const char *what;
    std::vector<uint8_t> record;
    size_t size;
  } cases[] = {
      {"one byte short", good, good.size() - 1},
      {"one byte long", good, good.size() + 1},
      {"another mapper", dump(nrom.get()), good.size()},
      {"another cartridge size", dump(other_size.get()), good.size()},
      {"program offset past the image", corrupt([](nes_state &s) { s.mapper.m4.prg_offsets[2] = 1 << 20; }),
       good.size()},
      {"negative pattern offset", corrupt([](nes_state &s) { s.mapper.m4.chr_offsets[0] = -1024; }), good.size()},
      {"register select 8", corrupt([](nes_state &s) { s.mapper.m4.select = 8; }), good.size()},
      {"nine line sprites", corrupt([](nes_state &s) { s.ppu.line_sprite_count = 9; }), good.size()},
      {"scanline 262", corrupt([](nes_state &s) { s.ppu.scanline = 262; }), good.size()},
      {"fine X scroll 8", corrupt([](nes_state &s) { s.ppu.x = 8; }), good.size()},
  };
  // Moves the state past the good record; otherwise a restore that copied the data before refusing
  // it could leave the dump unchanged and go unnoticed.
  ASSERT_TRUE(m.run_frames(3));
  std::vector<uint8_t> before = dump(m.get());
  for (const auto &c : cases) {
    std::vector<uint8_t> record = c.record;
    // The "one byte long" case claims one byte more than the dump holds; growing the buffer keeps
    // a read of the claimed size inside it.
    record.resize(std::max(record.size(), c.size));
    EXPECT_EQ(nes_restore_state(m.get(), record.data(), c.size), 0) << c.what;
    EXPECT_EQ(dump(m.get()), before) << c.what;
  }
  EXPECT_EQ(nes_restore_state(m.get(), nullptr, good.size()), 0);
  // The unchanged record is accepted, so the refusals above come from what each case altered.
  EXPECT_EQ(nes_restore_state(m.get(), good.data(), good.size()), 1);
}

TEST(KivoState, MakeFillsWorkRam) {
  Machine m;
  EXPECT_EQ(nes_state_size(), sizeof(nes_state));
  for (uint8_t byte : m.get()->ram) ASSERT_EQ(byte, 0xFF);
  EXPECT_EQ(m.get()->ppu.scanline, 0);
  EXPECT_EQ(m.get()->cpu.pc, 0);
}

}  // namespace
