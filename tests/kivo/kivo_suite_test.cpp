// The emulator core against the shared suite of third-party test ROMs. Each
// ROM runs for a bounded number of frames; then its result is read where the
// ROM reports it. Cases with `expected_failure` set keep the core's designed
// behaviour, which differs from the console's there; they assert the result
// that behaviour gives, so that any change shows up.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

enum class Report {
  ProgramRam,    // 0x6000: 0x80 while running, then the code (0 = passed), after DE B0 61
  ScreenPassed,  // the text "Passed" in the name table (the ROM has no RAM at 0x6000 on mapper 0)
  ZeroPage,      // the zero-page byte given, 1 = passed
  Stops,         // runs into an opcode that the core does not emulate
};

struct SuiteCase {
  const char *rom;
  int frames;
  Report report;
  uint16_t zp;                   // for Report::ZeroPage
  int expected;                  // the result the core gives
  const char *expected_failure;  // why that result differs from the console's, or null
};

const char *const kUndocumented = "the ROM also runs undocumented opcodes, which the core leaves out";

const SuiteCase kCases[] = {
    {"instr_test-v5/official_only.nes", 3000, Report::ProgramRam, 0, 0, nullptr},
    {"instr_test-v5/rom_singles/01-basics.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/02-implied.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/03-immediate.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/04-zero_page.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/05-zp_xy.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/06-absolute.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/07-abs_xy.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/08-ind_x.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/09-ind_y.nes", 600, Report::Stops, 0, 1, kUndocumented},
    {"instr_test-v5/rom_singles/10-branches.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/11-stack.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/12-jmp_jsr.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/13-rts.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/14-rti.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/15-brk.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"instr_test-v5/rom_singles/16-special.nes", 600, Report::ScreenPassed, 0, 1, nullptr},
    {"blargg_ppu_tests_2005.09.15b/palette_ram.nes", 300, Report::ZeroPage, 0xF0, 1, nullptr},
    {"blargg_ppu_tests_2005.09.15b/sprite_ram.nes", 300, Report::ZeroPage, 0xF0, 1, nullptr},
    {"blargg_ppu_tests_2005.09.15b/vram_access.nes", 300, Report::ZeroPage, 0xF0, 1, nullptr},
    {"blargg_ppu_tests_2005.09.15b/vbl_clear_time.nes", 300, Report::ZeroPage, 0xF0, 3,
     "code 3, cleared too late: the picture processor catches up after each whole instruction, "
     "so a read of 0x2002 sees it a few cycles behind"},
    {"blargg_ppu_tests_2005.09.15b/power_up_palette.nes", 300, Report::ZeroPage, 0xF0, 2,
     "code 2: the core starts with palette RAM cleared, not with one console's power-up values"},
    {"sprite_hit_tests_2005.10.05/01.basics.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/02.alignment.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/03.corners.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/04.flip.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/05.left_clip.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/06.right_edge.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/07.screen_bottom.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/08.double_height.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/09.timing_basics.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/10.timing_order.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"sprite_hit_tests_2005.10.05/11.edge_timing.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"branch_timing_tests/1.Branch_Basics.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"branch_timing_tests/2.Backward_Branch.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"branch_timing_tests/3.Forward_Branch.nes", 300, Report::ZeroPage, 0xF8, 1, nullptr},
    {"cpu_timing_test6/cpu_timing_test.nes", 1200, Report::ScreenPassed, 0, 1, nullptr},
};

void PrintTo(const SuiteCase &c, std::ostream *os) { *os << c.rom; }

bool screen_says_passed(const nes_state *nes) {
  std::string text;
  for (uint8_t tile : nes->ppu.nametables) text += (tile >= 32 && tile < 127) ? char(tile) : ' ';
  return text.find("Passed") != std::string::npos || text.find("PASSED") != std::string::npos;
}

class KivoSuite : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(KivoSuite, ReportsExpectedResult) {
  const SuiteCase &c = GetParam();
  KIVO_NEEDS_SUITE();
  if (c.expected_failure) RecordProperty("expected_failure", c.expected_failure);
  Machine m;
  ASSERT_TRUE(m.load_file(suite_rom(c.rom))) << c.rom;
  bool ran = m.run_frames(c.frames);
  nes_state *nes = m.get();
  switch (c.report) {
  case Report::ProgramRam:
    ASSERT_TRUE(ran);
    ASSERT_EQ(cpu_read8(nes, 0x6001), 0xDE);
    ASSERT_EQ(cpu_read8(nes, 0x6002), 0xB0);
    ASSERT_EQ(cpu_read8(nes, 0x6003), 0x61);
    EXPECT_EQ(cpu_read8(nes, 0x6000), c.expected) << "text: " << (const char *)&nes->mapper.m1.prg_ram[4];
    break;
  case Report::ScreenPassed:
    ASSERT_TRUE(ran);
    EXPECT_TRUE(screen_says_passed(nes));
    break;
  case Report::ZeroPage:
    ASSERT_TRUE(ran);
    EXPECT_EQ(m.ram(c.zp), c.expected) << (c.expected_failure ? c.expected_failure : "");
    break;
  case Report::Stops:
    // The core stops on the first opcode it has no operation for.
    EXPECT_FALSE(ran) << c.expected_failure;
    EXPECT_EQ(instructions[cpu_read8(nes, nes->cpu.pc)].op, nullptr);
    break;
  }
}

std::string case_name(const ::testing::TestParamInfo<SuiteCase> &info) {
  std::string name = info.param.rom;
  name = name.substr(name.find('/') + 1);
  for (char &ch : name)
    if (!isalnum((unsigned char)ch)) ch = '_';
  return name + (info.param.expected_failure ? "_expected_failure" : "");
}

INSTANTIATE_TEST_SUITE_P(Roms, KivoSuite, ::testing::ValuesIn(kCases), case_name);

}  // namespace
