// The relocatable object of the core, linked in memory the way modules are
// (with the compiler library), runs a ROM to the same picture as the static
// library.
#include <gtest/gtest.h>
#include <libtcc.h>

#include <cstring>

#include "kivo_rom.h"

using namespace kivo_test;

namespace {

TEST(KivoObject, LinksInMemoryAndRunsLikeTheLibrary) {
  TCCState *tcc = tcc_new();
  ASSERT_NE(tcc, nullptr);
  tcc_set_output_type(tcc, TCC_OUTPUT_MEMORY);
  ASSERT_EQ(tcc_add_file(tcc, KIVO_OBJECT), 0) << KIVO_OBJECT;
  ASSERT_GE(tcc_relocate(tcc, TCC_RELOCATE_AUTO), 0);
  auto make = reinterpret_cast<nes_state *(*)()>(tcc_get_symbol(tcc, "nes_make"));
  auto load = reinterpret_cast<int (*)(nes_state *, const uint8_t *, size_t)>(tcc_get_symbol(tcc, "nes_load_ines_data"));
  auto next = reinterpret_cast<int (*)(nes_state *)>(tcc_get_symbol(tcc, "nes_next_frame"));
  auto destroy = reinterpret_cast<void (*)(nes_state *)>(tcc_get_symbol(tcc, "nes_destroy"));
  ASSERT_TRUE(make && load && next && destroy);

  std::vector<uint8_t> image = read_file(own_rom("render.nes"));
  nes_state *linked = make();
  ASSERT_NE(linked, nullptr);
  ASSERT_EQ(load(linked, image.data(), image.size()), 1);
  Machine reference;
  ASSERT_TRUE(reference.load(image));
  for (int i = 0; i < 60; i++) {
    ASSERT_EQ(next(linked), 1);
    ASSERT_TRUE(reference.run_frames(1));
  }
  EXPECT_EQ(std::memcmp(linked->ppu.screen, reference.get()->ppu.screen, sizeof linked->ppu.screen), 0);
  EXPECT_EQ(linked->cpu.cycles, reference.get()->cpu.cycles);
  destroy(linked);
  tcc_delete(tcc);
}

}  // namespace
