// Loading cartridge files and running them in the emulator core, shared by
// the emulator's tests.
#pragma once

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "needs.h"
#include "nes.h"

namespace kivo_test {

inline std::vector<uint8_t> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Path of a ROM of the shared suite, or of one built from tests/kivo/roms.
inline std::string suite_rom(const std::string &name) { return std::string(KIVO_SUITE_DIR) + "/" + name; }
inline std::string own_rom(const std::string &name) { return std::string(KIVO_OWN_ROM_DIR) + "/" + name; }
inline bool suite_present() { return !read_file(suite_rom("other/nestest.nes")).empty(); }
// Skips a test of the shared suite when it is missing; under CI, fails it.
#define KIVO_NEEDS_SUITE() QV_NEEDS(kivo_test::suite_present(), "test ROM directory " KIVO_SUITE_DIR)

struct StateDeleter {
  void operator()(nes_state *nes) const { nes_destroy(nes); }
};

// A loaded cartridge; the image lives as long as the state that refers to it.
struct Machine {
  std::vector<uint8_t> image;
  std::unique_ptr<nes_state, StateDeleter> nes{nes_make()};

  bool load(const std::vector<uint8_t> &data) {
    image = data;
    return nes_load_ines_data(nes.get(), image.data(), image.size()) == 1;
  }
  bool load_file(const std::string &path) { return load(read_file(path)); }
  nes_state *get() { return nes.get(); }

  // Runs up to `frames` frames; false when an opcode without an operation stopped it.
  bool run_frames(int frames) {
    for (int i = 0; i < frames; i++)
      if (!nes_next_frame(nes.get())) return false;
    return true;
  }
  uint8_t ram(uint16_t addr) const { return nes->ram[addr & 0x7FF]; }

  // Our own ROMs store 0xA5 at 0x0300 when they have finished and their
  // results from 0x0400 on (tests/kivo/roms/common.inc).
  bool run_own_rom(int max_frames = 10) {
    for (int i = 0; i < max_frames && ram(0x0300) != 0xA5; i++)
      if (!nes_next_frame(nes.get())) return false;
    return ram(0x0300) == 0xA5;
  }
  std::vector<uint8_t> results(size_t count) const {
    return std::vector<uint8_t>(nes->ram + 0x400, nes->ram + 0x400 + count);
  }
};

// An iNES image in memory: header, `prg_banks` x 16 KB program data filled
// with `fill`, `chr_banks` x 8 KB pattern data filled with `chr_fill`, the
// reset vector pointing at 0x8000. The vector's size is exactly the image's.
inline std::vector<uint8_t> make_image(int prg_banks, int chr_banks, int mapper = 0, uint8_t flags6 = 0,
                                       uint8_t fill = 0xEA, uint8_t chr_fill = 0) {
  std::vector<uint8_t> image = {'N', 'E', 'S', 0x1A, uint8_t(prg_banks), uint8_t(chr_banks),
                                uint8_t(((mapper & 0x0F) << 4) | flags6), uint8_t(mapper & 0xF0)};
  image.resize(16, 0);
  size_t prg = 16 + ((flags6 & 0x04) ? 512 : 0);
  image.resize(prg + prg_banks * 16384, fill);
  image.resize(image.size() + chr_banks * 8192, chr_fill);
  if (prg_banks > 0) {
    size_t last = prg + (prg_banks - 1) * 16384;
    image[last + 0x3FFC] = 0x00;
    image[last + 0x3FFD] = 0x80;
  }
  return image;
}

// An NROM-128 image whose program starts at 0x8000 with `code`.
inline std::vector<uint8_t> make_program(const std::vector<uint8_t> &code, uint8_t chr_fill = 0) {
  std::vector<uint8_t> image = make_image(1, 1, 0, 0, 0xEA, chr_fill);
  std::copy(code.begin(), code.end(), image.begin() + 16);
  return image;
}

}  // namespace kivo_test
