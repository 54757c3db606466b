// The export table: its rows and the system headers that native code
// compiles against.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include "session.h"
#include "native/qv_tcc.h"
#include "output.h"

namespace {

TEST(ExportSyms, NamesAreDistinctAndResolved) {
  std::set<std::string> names;
  size_t rows = 0;
  for (const export_sym_t *e = export_syms; e->name; e++, rows++) {
    EXPECT_NE(e->addr, nullptr) << e->name;
    EXPECT_TRUE(names.insert(e->name).second) << "twice: " << e->name;
  }
  // 478 when the C interface groups that are still to come have joined.
  EXPECT_EQ(rows, 350u);
  for (const char *not_exported : {"tcc_enumerate_symbols", "qv_load_module", "qv_install_module",
                                   "qv_module_count", "qv_module_name"})
    EXPECT_EQ(names.count(not_exported), 0u) << not_exported;
}

TEST(ExportSyms, ReplacementsStandForTheHostFunctions) {
  Session s;
  EXPECT_EQ(Basic::get_symbol("printf"), (void *)&c_printf);
  EXPECT_STREQ(Basic::get_name((void *)&c_printf), "printf");
  EXPECT_EQ(Basic::get_symbol("malloc"), (void *)&malloc);
  EXPECT_EQ(Basic::get_symbol("no_such_symbol"), nullptr);
}

TEST(ExportSyms, SystemHeadersMatchTheTable) {
  setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1);
  Session s;
  std::string out = s.run("TCC \"" QV_TEST_C_DIR "/headers.c\"\nTCCLINK \"headers\"");
  ASSERT_EQ(out, "OK\nOK\n");
  s.screen.cls();
  EXPECT_EQ(s.run("PRINT |headers(0)"), "10\nOK\n");
}

}  // namespace
