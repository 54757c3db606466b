// Tables of programs and what a run prints, for the language tests.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "session.h"

// Stores the program, runs it and returns the screen.
inline std::string runProgram(const std::string &prog) {
  Session s;
  s.typeAll(prog);
  return s.run("RUN");
}

struct Case { const char *prog, *out; };

template <size_t N> void expectAll(const Case (&cases)[N]) {
  for (const Case &c : cases) EXPECT_EQ(runProgram(c.prog), c.out) << c.prog;
}
