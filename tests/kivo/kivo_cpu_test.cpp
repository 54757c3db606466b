// The processor against the nestest log and the instruction test ROMs, plus
// the cycle counts and bus behaviour of the core's own description.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

#define SKIP_WITHOUT_SUITE() \
  if (!suite_present()) GTEST_SKIP() << "test ROM directory missing: " << KIVO_SUITE_DIR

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

TEST(KivoCpu, NestestMatchesLogForOfficialOpcodes) {
  SKIP_WITHOUT_SUITE();
  Machine m;
  ASSERT_TRUE(m.load_file(suite_rom("other/nestest.nes")));
  // Automated mode starts at 0xC000 with the reset sequence's 7 cycles counted.
  m.get()->cpu.pc = 0xC000;
  m.get()->cpu.cycles = 7;
  // The ROM writes an error code there only when a test fails.
  m.get()->ram[2] = m.get()->ram[3] = 0;
  std::ifstream log(suite_rom("other/nestest.log"));
  std::string expected;
  char trace[128];
  bool frame = false;
  for (int line = 1; line <= 5003 && std::getline(log, expected); line++) {
    nes_trace_line(m.get(), trace, sizeof trace);
    ASSERT_TRUE(parse(expected) == parse(trace)) << "first difference at line " << line << "\n  log:   "
                                                 << expected << "\n  core:  " << trace;
    ASSERT_EQ(nes_tick(m.get(), &frame), 1) << "stopped at line " << line << ": " << trace;
  }
  EXPECT_EQ(m.ram(0x02), 0) << "nestest error code of the official opcodes";
  EXPECT_EQ(m.ram(0x03), 0);
}

}  // namespace
