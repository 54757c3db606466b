// The processor against the nestest log and the instruction test ROMs, plus
// the cycle counts and bus behaviour of the core's own description.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

struct LogFields {
  std::string pc, a, x, y, p, sp, cyc;
  bool operator==(const LogFields &o) const {
    return pc == o.pc && a == o.a && x == o.x && y == o.y && p == o.p && sp == o.sp && cyc == o.cyc;
  }
};

std::string field(const std::string &line, const std::string &key) {
  size_t at = line.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  size_t end = line.find(' ', at);
  return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

LogFields parse(const std::string &line) {
  return {line.substr(0, 4), field(line, "A:"), field(line, "X:"), field(line, "Y:"),
          field(line, "P:"), field(line, "SP:"), field(line, "CYC:")};
}

// Also writes the core's whole trace to nestest.trace in the build directory;
// its columns are those of the log, so
//   diff <(cut -c1-19,48-73 nestest.log) <(cut -c1-19,48-73 nestest.trace)
// shows every instruction whose registers differ.
TEST(KivoCpu, NestestMatchesLogForOfficialOpcodes) {
  KIVO_NEEDS_SUITE();
  Machine m;
  ASSERT_TRUE(m.load_file(suite_rom("other/nestest.nes")));
  // Automated mode starts at 0xC000 with the reset sequence's 7 cycles counted.
  m.get()->cpu.pc = 0xC000;
  m.get()->cpu.cycles = 7;
  // The ROM writes an error code there only when a test fails.
  m.get()->ram[2] = m.get()->ram[3] = 0;
  std::ifstream log(suite_rom("other/nestest.log"));
  std::ofstream out(KIVO_TRACE_FILE);
  std::string expected, first_difference;
  char trace[128];
  bool frame = false;
  for (int line = 1; line <= 5003 && std::getline(log, expected); line++) {
    nes_trace_line(m.get(), trace, sizeof trace);
    out << trace << "\n";
    if (first_difference.empty() && !(parse(expected) == parse(trace)))
      first_difference = "first difference at line " + std::to_string(line) + "\n  log:   " + expected +
                         "\n  core:  " + trace;
    if (nes_tick(m.get(), &frame) != 1) {
      ADD_FAILURE() << "stopped at line " << line << ": " << trace;
      break;
    }
  }
  EXPECT_TRUE(first_difference.empty()) << first_difference << "\n  whole trace: " << KIVO_TRACE_FILE;
  EXPECT_EQ(m.ram(0x02), 0) << "nestest error code of the official opcodes";
  EXPECT_EQ(m.ram(0x03), 0);
}

// Runs one instruction and gives the cycles it took.
int step_cycles(nes_state *nes) {
  uint64_t before = nes->cpu.cycles;
  bool frame = false;
  EXPECT_EQ(nes_tick(nes, &frame), 1);
  return int(nes->cpu.cycles - before);
}

struct CycleCase {
  const char *what;
  std::vector<uint8_t> code;  // at 0x8000; the instruction measured comes last
  uint8_t x;
  int cycles;
};

TEST(KivoCpu, CycleCounts) {
  const CycleCase cases[] = {
      {"LDA abs,X without page cross", {0xBD, 0x00, 0x12}, 0x20, 4},
      {"LDA abs,X with page cross", {0xBD, 0xF0, 0x12}, 0x20, 5},
      {"STA abs,X, no cross", {0x9D, 0x00, 0x02}, 0x00, 5},
      {"STA abs,X, cross", {0x9D, 0xF0, 0x02}, 0x20, 5},
      {"INC abs,X with page cross", {0xFE, 0xF0, 0x02}, 0x20, 7},
      {"LDA (zp),Y with page cross", {0xB1, 0x10}, 0x00, 6},
      {"STA (zp),Y", {0x91, 0x10}, 0x00, 6},
      {"JMP (ind)", {0x6C, 0x00, 0x02}, 0x00, 5},
      {"BNE not taken (z = 1)", {0xD0, 0x10}, 0x00, 2},
      {"BRK", {0x00, 0x00}, 0x00, 7},
  };
  for (const CycleCase &c : cases) {
    Machine m;
    ASSERT_TRUE(m.load(make_program(c.code)));
    nes_state *nes = m.get();
    nes->cpu.x = c.x;
    nes->cpu.y = 0x20;
    nes->cpu.z = 1;
    nes->ram[0x10] = 0xF0;  // pointer 0x12F0 for (zp),Y
    nes->ram[0x11] = 0x12;
    EXPECT_EQ(step_cycles(nes), c.cycles) << c.what;
  }
}

TEST(KivoCpu, TakenBranchToAnotherPageCostsFour) {
  Machine m;
  ASSERT_TRUE(m.load(make_program({})));
  nes_state *nes = m.get();
  nes->ram[0x0FD] = 0xD0;  // BNE +2 at 0x10FD (work RAM mirror): target 0x1101
  nes->ram[0x0FE] = 0x02;
  nes->cpu.pc = 0x10FD;
  nes->cpu.z = 0;
  EXPECT_EQ(step_cycles(nes), 4);
  EXPECT_EQ(nes->cpu.pc, 0x1101);
  nes->ram[0x101] = 0xD0;  // BNE +1 at 0x1101: same page, 3 cycles
  nes->ram[0x102] = 0x01;
  EXPECT_EQ(step_cycles(nes), 3);
  EXPECT_EQ(nes->cpu.pc, 0x1104);
}

TEST(KivoCpu, AddressingWraps) {
  Machine m;
  // JMP (0x12FF): low byte from 0x12FF, high byte from 0x1200, not 0x1300.
  ASSERT_TRUE(m.load(make_program({0x6C, 0xFF, 0x12})));
  nes_state *nes = m.get();
  nes->ram[0x2FF] = 0x34;
  nes->ram[0x200] = 0x12;
  nes->ram[0x300] = 0x99;
  step_cycles(nes);
  EXPECT_EQ(nes->cpu.pc, 0x1234);

  Machine zp;
  // LDX #0x90; LDA 0x80,X reads 0x0010.
  ASSERT_TRUE(zp.load(make_program({0xA2, 0x90, 0xB5, 0x80})));
  zp.get()->ram[0x10] = 0x42;
  zp.get()->ram[0x110] = 0x99;
  step_cycles(zp.get());
  step_cycles(zp.get());
  EXPECT_EQ(zp.get()->cpu.a, 0x42);
}

TEST(KivoCpu, DecimalFlagDoesNotChangeArithmetic) {
  Machine m;
  // SED; CLC; LDA #9; ADC #1; SBC #0 (carry clear after ADC: subtracts 1).
  ASSERT_TRUE(m.load(make_program({0xF8, 0x18, 0xA9, 0x09, 0x69, 0x01, 0xE9, 0x00})));
  for (int i = 0; i < 4; i++) step_cycles(m.get());
  EXPECT_EQ(m.get()->cpu.a, 0x0A);
  EXPECT_EQ(m.get()->cpu.d, 1);
  step_cycles(m.get());
  EXPECT_EQ(m.get()->cpu.a, 0x09);
}

TEST(KivoCpu, OpcodeWithoutOperationStops) {
  Machine m;
  ASSERT_TRUE(m.load(make_program({0xEA, 0x02})));
  step_cycles(m.get());
  bool frame = false;
  EXPECT_EQ(nes_tick(m.get(), &frame), 0);
  EXPECT_EQ(m.get()->cpu.pc, 0x8001);
  EXPECT_EQ(nes_tick(m.get(), &frame), 0);
  EXPECT_EQ(m.get()->cpu.pc, 0x8001);
  EXPECT_EQ(nes_next_frame(m.get()), 0);
  EXPECT_EQ(std::string(instructions[0x02].name), "ILL");
}

TEST(KivoCpu, InstructionTableHoldsTheDocumentedOpcodes) {
  int documented = 0;
  for (int op = 0; op < 256; op++) {
    const nes_instruction &row = instructions[op];
    EXPECT_EQ(row.opcode, op);
    if (row.op) {
      documented++;
    } else {
      EXPECT_STREQ(row.name, "ILL");
      EXPECT_EQ(row.cycles, 1);
      EXPECT_EQ(row.mode, AM_IMP);
    }
  }
  EXPECT_EQ(documented, 151);
}

TEST(KivoCpu, InterruptEntryAndBrkPushStatus) {
  Machine m;
  ASSERT_TRUE(m.load(make_program({0xEA, 0x00, 0x00})));
  nes_state *nes = m.get();
  nes->cpu.c = 1;
  nes->cpu.interrupt = NES_INT_NMI;
  // The entry's 7 cycles are added to the first instruction of the handler,
  // here the NOP filler at the NMI vector's target 0xEAEA.
  EXPECT_EQ(step_cycles(nes), 7 + 2);
  EXPECT_EQ(nes->ram[0x1FD], 0x80);       // pc high
  EXPECT_EQ(nes->ram[0x1FC], 0x00);       // pc low
  EXPECT_EQ(nes->ram[0x1FB], 0x20 | 0x04 | 0x01) << "B clear, bit 5 set";  // i was set at load
  EXPECT_EQ(nes->cpu.i, 1);
  EXPECT_EQ(nes->cpu.interrupt, NES_INT_NONE);

  Machine brk;
  ASSERT_TRUE(brk.load(make_program({0x00, 0xFF})));
  step_cycles(brk.get());
  EXPECT_EQ(brk.get()->ram[0x1FD], 0x80);
  EXPECT_EQ(brk.get()->ram[0x1FC], 0x02) << "BRK skips its second byte";
  EXPECT_EQ(brk.get()->ram[0x1FB] & 0x30, 0x30);

  // A pending IRQ is taken although i is 1: the flag counts when it is requested.
  Machine irq;
  ASSERT_TRUE(irq.load(make_program({0xEA})));
  irq.get()->cpu.interrupt = NES_INT_IRQ;
  ASSERT_EQ(irq.get()->cpu.i, 1);
  step_cycles(irq.get());
  EXPECT_EQ(irq.get()->cpu.sp, 0xFA);
}

TEST(KivoCpu, ControllerReads) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("nrom_vertical.nes")));
  nes_buttons pad1{};
  pad1.a = pad1.start = true;
  nes_buttons pad2{};
  pad2.b = pad2.right = true;
  nes_set_input(m.get(), &pad1, &pad2);
  EXPECT_EQ(m.get()->controllers[0].buttons, 0x09);
  EXPECT_EQ(m.get()->controllers[1].buttons, 0x82);
  nes_set_input(m.get(), nullptr, nullptr);  // null leaves a controller as it is
  EXPECT_EQ(m.get()->controllers[0].buttons, 0x09);
  ASSERT_TRUE(m.run_own_rom());
  std::vector<uint8_t> r = m.results(28);
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 8, r.begin() + 17),
            (std::vector<uint8_t>{1, 0, 0, 1, 0, 0, 0, 0, 0}))
      << "A and Start, then zeros after the eighth read";
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 17, r.begin() + 25), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 25, r.begin() + 28), (std::vector<uint8_t>{1, 1, 1}))
      << "with the strobe on every read gives A";
}

TEST(KivoCpu, NmiAtScanline241Dot1) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("timing.nes")));
  ASSERT_TRUE(m.run_own_rom());
  nes_state *nes = m.get();
  uint16_t handler = uint16_t(cpu_read8(nes, 0xFFFA) | cpu_read8(nes, 0xFFFB) << 8);
  for (int frame_no = 0; frame_no < 3; frame_no++) {
    bool frame = false;
    while (!frame) ASSERT_EQ(nes_tick(nes, &frame), 1);
    // The step that crossed dot 1 of line 241 raised the flag and the NMI;
    // a step covers at most 7 cycles, 21 dots.
    EXPECT_EQ(nes->ppu.scanline, 241);
    EXPECT_GE(nes->ppu.dot, 1);
    EXPECT_LE(nes->ppu.dot, 1 + 21);
    EXPECT_EQ(nes->ppu.vblank, 1);
    EXPECT_EQ(nes->cpu.interrupt, NES_INT_NMI);
    uint8_t count = m.ram(0x0310);
    bool next = false;
    step_cycles(nes);
    EXPECT_EQ(nes->cpu.pc, handler + 1) << "the next step enters the handler and runs its PHA";
    while (!next) nes_tick(nes, &next);  // the handler ends long before the next frame
    EXPECT_EQ(m.ram(0x0310), uint8_t(count + 1));
  }
  // The handler's first two reads of 0x2002: vertical blank set, then clear.
  EXPECT_EQ(m.ram(0x0311) & 0x80, 0x80);
  EXPECT_EQ(m.ram(0x0312) & 0x80, 0x00);
}

TEST(KivoCpu, SpriteDmaCopiesAndStalls) {
  Machine m;
  ASSERT_TRUE(m.load_file(own_rom("timing.nes")));
  ASSERT_TRUE(m.run_own_rom());
  nes_state *nes = m.get();
  // The third NMI copies page 2 (0..255) from OAM address 4 on.
  bool frame = false;
  uint64_t cycles_before = 0;
  while (nes->cpu.stall == 0) {
    cycles_before = nes->cpu.cycles;
    ASSERT_EQ(nes_tick(nes, &frame), 1);
  }
  int stall = nes->cpu.stall;
  EXPECT_EQ(stall, 513 + int(cycles_before & 1));
  for (int i = 0; i < 256; i++) EXPECT_EQ(nes->ppu.oam[(4 + i) & 0xFF], i);
  uint64_t cycles = nes->cpu.cycles;
  int dots = nes->ppu.scanline * 341 + nes->ppu.dot;
  int steps = 0;
  while (nes->cpu.stall > 0) {
    ASSERT_EQ(nes_tick(nes, &frame), 1);
    steps++;
  }
  EXPECT_EQ(steps, stall);
  EXPECT_EQ(nes->cpu.cycles, cycles) << "stalled cycles are not counted";
  EXPECT_EQ((nes->ppu.scanline * 341 + nes->ppu.dot - dots + 262 * 341) % (262 * 341), 3 * stall);
}

}  // namespace
