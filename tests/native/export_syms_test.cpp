// The export table: its rows and the system headers that native code
// compiles against.
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include "session.h"
#include "graphics/qv_bg.h"
#include "graphics/qv_img.h"
#include "native/qv_tcc.h"
#include "error.h"
#include "output.h"
#include "graphics/qv_video.h"
#include "screen/qv_conio.h"
#include "screen/qv_input.h"
#include "sound/qv_sound.h"
#include "system/qv_io.h"

namespace {

TEST(ExportSyms, NamesAreDistinctAndResolved) {
  std::set<std::string> names;
  size_t rows = 0;
  for (const export_sym_t *e = export_syms; e->name; e++, rows++) {
    EXPECT_NE(e->addr, nullptr) << e->name;
    EXPECT_TRUE(names.insert(e->name).second) << "twice: " << e->name;
  }
  EXPECT_EQ(rows, 478u);
  for (const char *not_exported : {"tcc_enumerate_symbols", "qv_load_module", "qv_install_module",
                                   "qv_module_count", "qv_module_name", "qv_load_lang_resources",
                                   "qv_i2c_select_bus", "qv_spi_select_device"})
    EXPECT_EQ(names.count(not_exported), 0u) << not_exported;
}

TEST(ExportSyms, ReplacementsStandForTheHostFunctions) {
  Session s;
  EXPECT_EQ(Basic::get_symbol("printf"), (void *)&c_printf);
  EXPECT_STREQ(Basic::get_name((void *)&c_printf), "printf");
  EXPECT_EQ(Basic::get_symbol("malloc"), (void *)&malloc);
  EXPECT_EQ(Basic::get_symbol("no_such_symbol"), nullptr);
  // Rows of the C interface point at the host's functions, also where the
  // host's link name is a C++ one (the drawing layers).
  struct { const char *name; const void *addr; } rows[] = {
    {"qv_bg_set_size", (const void *)&qv_bg_set_size},
    {"qv_sprite_opaque", (const void *)&qv_sprite_opaque},
    {"qv_add_bg_layer", (const void *)&qv_add_bg_layer},
    {"qv_font", (const void *)&qv_font},
    {"qv_window_off", (const void *)&qv_window_off},
    {"qv_mouse_rel_y", (const void *)&qv_mouse_rel_y},
    {"qv_vsync", (const void *)&qv_vsync},
    {"qv_load_image_to", (const void *)&qv_load_image_to},
    {"qv_spi_write", (const void *)&qv_spi_write},
    {"qv_get_mixer", (const void *)&qv_get_mixer},
    {"sts_mixer_mix_audio", (const void *)&sts_mixer_mix_audio},
  };
  for (auto &r : rows) EXPECT_EQ(Basic::get_symbol(r.name), r.addr) << r.name;
}

TEST(ExportSyms, SystemHeadersMatchTheTable) {
  setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1);
  Session s;
  std::string out = s.run("TCC \"" QV_TEST_C_DIR "/headers.c\"\nTCCLINK \"headers\"");
  ASSERT_EQ(out, "OK\nOK\n");
  s.screen.cls();
  EXPECT_EQ(s.run("PRINT |headers(0)"), "10\nOK\n");
}

// One function of each group, called from C code compiled against the
// system headers, and the shared records laid out as on the host.
TEST(ExportSyms, GroupsAreCallableFromC) {
  setenv("QUORVEL_ROOT", QV_SOURCE_ROOT, 1);
  Session s;
  ASSERT_EQ(s.run("TCC \"" QV_TEST_C_DIR "/groups.c\"\nTCCLINK \"groups\""), "OK\nOK\n");
  s.screen.cls();
  int mode_w = 0, mode_h = 0;
  ASSERT_EQ(qv_mode_size(2, &mode_w, &mode_h), 0);
  ASSERT_GT(mode_w * mode_h, 0);
  struct { const char *expr; std::string out; } cases[] = {
    {"PRINT |layout(0)", std::to_string(sizeof(sts_mixer_t))},
    {"PRINT |layout(1)", std::to_string(offsetof(sts_mixer_t, voices))},
    {"PRINT |layout(2)", std::to_string(sizeof(sts_mixer_voice_t))},
    {"PRINT |layout(3)", std::to_string(sizeof(sts_mixer_stream_t))},
    {"PRINT |layout(4)", std::to_string(sizeof(qv_image_spec))},
    {"PRINT |layout(5)", std::to_string(offsetof(qv_image_spec, scale_x))},
    {"PRINT |layout(6)", std::to_string(offsetof(qv_image_spec, key))},
    {"PRINT |sprite_x_after_move(12)", "1209"},
    {"PRINT |load_missing_image(0)", std::to_string(ERR_FILE_OPEN)},
    {"PRINT |spi_mode(1)", "0"},
    {"PRINT |mixer_voices(0)", "1"},
    {"PRINT |mode_cells(2)", std::to_string(mode_w * 1000 + mode_h)},
    {"PRINT |mouse_after_warp(5)", "507"},
    {"PRINT |screen_width(0)", std::to_string(qv_psize_width())},
    // An error that a C interface function raises ends the call with its
    // report.
    {"PRINT |bg_out_of_range(99)",
     "\nIllegal value (from 0 to " + std::to_string(MAX_BG - 1) + ")"},
    {"PRINT |gpio_pin(4)", "\nNot supported"},
  };
  for (auto &c : cases) {
    EXPECT_EQ(s.run(c.expr), c.out + "\nOK\n") << c.expr;
    s.screen.cls();
  }
  // The number of fonts depends on what the session has loaded.
  EXPECT_EQ(s.run("PRINT |font_out_of_range(-1)").rfind("\nIllegal value (from 0 to ", 0), 0u);
}

}  // namespace
