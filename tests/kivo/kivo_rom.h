// Loading cartridge files and running them in the emulator core, shared by
// the emulator's tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
};

}  // namespace kivo_test
