// What a test needs from outside the project (the shared test ROMs, a
// window system, an installed font): without it the test is skipped at a
// developer's desk, but fails under CI, where everything is installed and a
// skip would hide that the test never ran.
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace qv_test {
// CI set to anything but empty, false or 0; tests/unavailable.sh agrees.
inline bool under_ci() {
  const char *ci = getenv("CI");
  return ci && *ci && strcmp(ci, "false") != 0 && strcmp(ci, "0") != 0;
}
}  // namespace qv_test

// QV_NEEDS(present, what): when present is false, skips the test (GTEST_SKIP)
// or, under CI, fails it; `what` may stream more, as in << after FAIL().
#define QV_NEEDS(present, what)                                                     \
  if (present) {                                                                  \
  } else if (!qv_test::under_ci())                                                \
    GTEST_SKIP() << what << " missing";                                           \
  else                                                                            \
    FAIL() << what << " missing (CI is set: a missing test requisite is a failure)"
