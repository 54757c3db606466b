// Loading iNES images, rejecting bad ones, and the bank switching and
// mirroring of the mappers 0, 1, 2 and 4, through our own ROMs whose banks
// hold their own numbers (tests/kivo/roms).
#include <gtest/gtest.h>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

struct RejectCase {
  const char *what;
  std::vector<uint8_t> image;
};

std::vector<uint8_t> truncated(std::vector<uint8_t> image, size_t size) {
  image.resize(size);
  return image;
}

std::vector<uint8_t> with_byte(std::vector<uint8_t> image, size_t at, uint8_t value) {
  image[at] = value;
  return image;
}

TEST(KivoCartridge, RejectsBadImages) {
  const RejectCase cases[] = {
      {"empty", {}},
      {"shorter than a header", truncated(make_image(1, 1), 15)},
      {"no signature", with_byte(make_image(1, 1), 3, 0x1B)},
      {"lower-case signature", with_byte(make_image(1, 1), 0, 'n')},
      {"mapper 3", make_image(1, 1, 3)},
      {"mapper 16 from byte 7", make_image(1, 1, 16)},
      {"header only, one program bank declared", truncated(make_image(1, 0), 16)},
      {"program data one byte short", truncated(make_image(2, 0), 16 + 2 * 16384 - 1)},
      {"pattern data missing", truncated(make_image(1, 1), 16 + 16384)},
      {"trainer without its 512 bytes", with_byte(make_image(1, 0), 6, 0x04)},
      {"zero program banks", make_image(0, 1)},
      {"zero program banks, MMC3", make_image(0, 1, 4)},
  };
  for (const RejectCase &c : cases) {
    // The images are exactly as long as their vectors, so a read past the end
    // shows under the address sanitizer.
    Machine m;
    EXPECT_FALSE(m.load(c.image)) << c.what;
    // Stepping the unusable state by mistake reads no image.
    for (int i = 0; i < 100; i++) m.run_frames(1);
  }
}

TEST(KivoCartridge, AcceptsEachMapperAndTheTrainer) {
  for (int mapper : {0, 1, 2, 4}) {
    Machine m;
    EXPECT_TRUE(m.load(make_image(2, mapper == 2 ? 0 : 1, mapper))) << "mapper " << mapper;
    EXPECT_EQ(m.get()->cpu.pc, 0x8000);
    EXPECT_EQ(m.get()->cpu.sp, 0xFD);
    EXPECT_EQ(m.get()->cpu.i, 1);
  }
  Machine m;
  std::vector<uint8_t> image = make_image(1, 0, 0, 0x04);
  ASSERT_EQ(image.size(), 16u + 512 + 16384);
  ASSERT_TRUE(m.load(image));
  EXPECT_EQ(m.get()->cart.prg_offset, 528);
  // A NES 2.0 header is read as a plain iNES header.
  Machine nes2;
  EXPECT_TRUE(nes2.load(with_byte(make_image(1, 1), 7, 0x08)));
}

TEST(KivoCartridge, MirroringFromHeader) {
  const struct {
    uint8_t flags6;
    int mirroring;
  } cases[] = {
      {0x00, NES_MIRROR_HORIZONTAL},
      {0x01, NES_MIRROR_VERTICAL},
      {0x08, NES_MIRROR_FOUR},
      {0x09, NES_MIRROR_FOUR},
  };
  for (const auto &c : cases) {
    Machine m;
    ASSERT_TRUE(m.load(make_image(1, 1, 0, c.flags6)));
    EXPECT_EQ(m.get()->mirroring, c.mirroring) << int(c.flags6);
  }
}

struct OwnRomCase {
  const char *rom;
  std::vector<uint8_t> expected;  // the ROM's results, see its source
};

void PrintTo(const OwnRomCase &c, std::ostream *os) { *os << c.rom; }

class KivoOwnRom : public ::testing::TestWithParam<OwnRomCase> {};

TEST_P(KivoOwnRom, GivesItsResults) {
  const OwnRomCase &c = GetParam();
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom(std::string(c.rom) + ".nes"))) << c.rom;
  ASSERT_TRUE(m.run_own_rom());
  EXPECT_EQ(m.results(c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Mappers, KivoOwnRom,
    ::testing::Values(
        // $8000, $C000, pattern byte, $2000/$2400/$2800/$2C00, $3123
        OwnRomCase{"nrom_horizontal", {0x5A, 0x5A, 0xC3, 0x22, 0x22, 0x44, 0x44, 0x77}},
        OwnRomCase{"nrom_vertical", {0x5A, 0x5A, 0xC3, 0x33, 0x44, 0x33, 0x44, 0x77}},
        OwnRomCase{"nrom_four_screen", {0x5A, 0x5A, 0xC3, 0x11, 0x22, 0x33, 0x44, 0x77}},
        OwnRomCase{"uxrom", {0, 7, 1, 7, 5, 0xAB}},
        OwnRomCase{"mmc1", {0, 7, 1, 3, 7, 2, 3, 0, 2, 5, 2, 4, 5, 0x22, 0x22, 0x33, 0x77}},
        OwnRomCase{"mmc3", {0, 1, 14, 15, 3, 4, 14, 3, 4, 5, 9, 9, 4, 8, 0x11, 0x22, 0x66}}),
    [](const ::testing::TestParamInfo<OwnRomCase> &info) { return std::string(info.param.rom); });

TEST(KivoCartridge, Nrom128ShowsItsBankTwice) {
  Machine m;
  std::vector<uint8_t> image = make_image(1, 1);
  image[16 + 0x1234] = 0x42;
  ASSERT_TRUE(m.load(image));
  EXPECT_EQ(cpu_read8(m.get(), 0x9234), 0x42);
  EXPECT_EQ(cpu_read8(m.get(), 0xD234), 0x42);
  EXPECT_EQ(cpu_read8(m.get(), 0x6000), 0) << "NROM maps nothing below 0x8000";
}

TEST(KivoCartridge, Nrom256MapsBothBanks) {
  Machine m;
  std::vector<uint8_t> image = make_image(2, 1);
  image[16 + 5] = 0x11;
  image[16 + 16384 + 5] = 0x22;
  ASSERT_TRUE(m.load(image));
  EXPECT_EQ(cpu_read8(m.get(), 0x8005), 0x11);
  EXPECT_EQ(cpu_read8(m.get(), 0xC005), 0x22);
  cpu_write8(m.get(), 0x8000, 1);  // no registers
  EXPECT_EQ(cpu_read8(m.get(), 0x8005), 0x11);
}

TEST(KivoCartridge, PatternRamTakesWritesPatternRomDoesNot) {
  for (int mapper : {0, 1, 2, 4}) {
    for (int chr_banks : {0, 1}) {
      if (mapper == 2 && chr_banks) continue;  // UxROM always uses pattern RAM
      Machine m;
      ASSERT_TRUE(m.load(make_image(2, chr_banks, mapper, 0, 0xEA, 0x5C)));
      cart_ppu_write(m.get(), 0x1234, 0xA7);
      EXPECT_EQ(cart_ppu_read(m.get(), 0x1234), chr_banks ? 0x5C : 0xA7) << "mapper " << mapper;
    }
  }
}

TEST(KivoCartridge, Mmc1SerialResetInTheMiddle) {
  Machine m;
  ASSERT_TRUE(m.load(make_image(8, 0, 1)));
  nes_mapper1 &mmc1 = m.get()->mapper.m1;
  for (int bit : {1, 0, 0, 0, 0}) cpu_write8(m.get(), 0xE000, uint8_t(bit));
  EXPECT_EQ(mmc1.prg_bank, 1);
  EXPECT_EQ(mmc1.prg_offsets[0], 16384);
  cpu_write8(m.get(), 0x8000, 0x00);  // program mode 0 would need five writes
  cpu_write8(m.get(), 0x8000, 0x00);
  cpu_write8(m.get(), 0x8000, 0x80);
  EXPECT_EQ(mmc1.count, 0);
  EXPECT_EQ(mmc1.prg_mode, 3);
  EXPECT_EQ(mmc1.control & 0x0C, 0x0C);
  for (int bit : {0, 1, 0, 0, 0}) cpu_write8(m.get(), 0xE000, uint8_t(bit));
  EXPECT_EQ(mmc1.prg_offsets[0], 2 * 16384);
  EXPECT_EQ(mmc1.prg_offsets[1], 7 * 16384);
}

// Bank numbers are taken modulo the banks of that size in the image; an image
// smaller than one bank of the size a mode asks for maps its start instead of
// dividing by zero or reading past its end.
TEST(KivoCartridge, BankOffsetsStayInsideSmallImages) {
  EXPECT_EQ(cart_bank_offset(5, 32768, 16384), 0);
  EXPECT_EQ(cart_bank_offset(5, 4096, 0), 0);
  EXPECT_EQ(cart_bank_offset(9, 16384, 8 * 16384), 16384);

  Machine mmc1;
  ASSERT_TRUE(mmc1.load(make_image(1, 0, 1)));  // one 16 KB bank, pattern RAM
  for (int data : {0x00, 0x10}) {               // 32 KB program mode, both pattern modes
    for (int i = 0; i < 5; i++) cpu_write8(mmc1.get(), 0x8000, uint8_t(data >> i));
    for (int i = 0; i < 5; i++) cpu_write8(mmc1.get(), 0xA000, uint8_t(0x1F >> i));
    for (int i = 0; i < 5; i++) cpu_write8(mmc1.get(), 0xE000, uint8_t(0x0F >> i));
    EXPECT_EQ(mmc1.get()->mapper.m1.prg_offsets[0], 0);
    EXPECT_EQ(mmc1.get()->mapper.m1.prg_offsets[1], 0);
    EXPECT_EQ(cpu_read8(mmc1.get(), 0xFFFD), 0x80);
    EXPECT_TRUE(cart_state_ok(mmc1.get()));
  }

  Machine mmc3;
  ASSERT_TRUE(mmc3.load(make_image(1, 1, 4)));  // P = 16 KB: the fixed banks are 0 and 1
  for (int reg = 0; reg < 8; reg++) {
    cpu_write8(mmc3.get(), 0x8000, uint8_t(reg | 0x40));
    cpu_write8(mmc3.get(), 0x8001, 0xFF);
  }
  const nes_mapper4 &m4 = mmc3.get()->mapper.m4;
  for (int i = 0; i < 4; i++) {
    EXPECT_GE(m4.prg_offsets[i], 0);
    EXPECT_LE(m4.prg_offsets[i], 8192);
  }
  EXPECT_EQ(m4.prg_offsets[0], 0) << "the second-last 8 KB bank of a 16 KB image is its start";
  for (int i = 0; i < 8; i++) EXPECT_LT(m4.chr_offsets[i], 8192);
  EXPECT_TRUE(cart_state_ok(mmc3.get()));
}

TEST(KivoCartridge, Mmc3ScanlineCounter) {
  Machine m;
  ASSERT_TRUE(m.load(make_image(2, 1, 4)));
  nes_state *nes = m.get();
  cpu_write8(nes, 0xC000, 3);  // latch
  cpu_write8(nes, 0xE001, 0);  // enabled
  nes->cpu.i = 0;
  const int counters[] = {3, 2, 1, 0};
  for (int clock = 0; clock < 4; clock++) {
    mapper4_scanline(nes);
    EXPECT_EQ(nes->mapper.m4.irq_counter, counters[clock]);
    EXPECT_EQ(nes->cpu.interrupt, clock == 3 ? NES_INT_IRQ : NES_INT_NONE) << "clock " << clock;
  }
  // With the interrupt disable flag set the request is dropped, not deferred.
  nes->cpu.interrupt = NES_INT_NONE;
  nes->cpu.i = 1;
  for (int clock = 0; clock < 4; clock++) mapper4_scanline(nes);
  EXPECT_EQ(nes->cpu.interrupt, NES_INT_NONE);
  // Disabling leaves a pending IRQ pending.
  nes->cpu.interrupt = NES_INT_IRQ;
  cpu_write8(nes, 0xE000, 0);
  EXPECT_EQ(nes->cpu.interrupt, NES_INT_IRQ);
  EXPECT_EQ(nes->mapper.m4.irq_enabled, 0);
}

TEST(KivoCartridge, Mmc3IrqEveryFourthLineWhileRendering) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("mmc3.nes")));
  ASSERT_TRUE(m.run_own_rom());
  ASSERT_TRUE(m.run_frames(3));
  // Latch 3, counter reloaded in the NMI: IRQs on lines 2, 6, ..., 238.
  EXPECT_EQ(m.ram(0x0311), 60);
  nes_state *nes = m.get();
  bool frame = false;
  while (nes->cpu.interrupt != NES_INT_IRQ) ASSERT_EQ(nes_tick(nes, &frame), 1);
  EXPECT_EQ(nes->ppu.scanline, 2);
  EXPECT_GE(nes->ppu.dot, 270);
}

TEST(KivoCartridge, Mmc3CountsOnlyWithBackgroundAndSpritesOn) {
  for (uint8_t mask : {0x08, 0x10, 0x18}) {
    Machine m;
    ASSERT_TRUE(m.load(make_image(2, 1, 4)));
    cpu_write8(m.get(), 0xC000, 200);
    cpu_write8(m.get(), 0x2001, mask);
    ASSERT_TRUE(m.run_frames(2));
    // 241 clocks a frame while counting: reload to 200, then down.
    EXPECT_EQ(m.get()->mapper.m4.irq_counter != 0, mask == 0x18) << "mask " << int(mask);
  }
}

TEST(KivoCartridge, FourScreenIgnoresMmc3Mirroring) {
  Machine m;
  ASSERT_TRUE(m.load(make_image(2, 1, 4, 0x08)));
  cpu_write8(m.get(), 0xA000, 1);
  EXPECT_EQ(m.get()->mirroring, NES_MIRROR_FOUR);
}

}  // namespace
