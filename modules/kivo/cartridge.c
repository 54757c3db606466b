/* The cartridge side of both buses, handed to the mapper of the loaded
 * image, and the bank arithmetic the mappers share. */
#include "nes.h"

int cart_bank_offset(int bank, int size, int total) {
  int count = total / size;
  if (count <= 0 || bank < 0) return 0;
  return (bank % count) * size;
}

int cart_setup(nes_state *nes) {
  switch (nes->cart.mapper) {
  case 0: mapper0_setup(nes); return 1;
  case 1: mapper1_setup(nes); return 1;
  case 2: mapper2_setup(nes); return 1;
  case 4: mapper4_setup(nes); return 1;
  default: return 0;
  }
}

/* A state without a cartridge (never loaded, or its image was rejected) maps
 * nothing, so stepping it by mistake reads zeros instead of a null image. */
uint8_t cart_cpu_read(nes_state *nes, uint16_t addr) {
  if (!nes->cart.data) return 0;
  switch (nes->cart.mapper) {
  case 0: return mapper0_cpu_read(nes, addr);
  case 1: return mapper1_cpu_read(nes, addr);
  case 2: return mapper2_cpu_read(nes, addr);
  case 4: return mapper4_cpu_read(nes, addr);
  default: return 0;
  }
}

void cart_cpu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  switch (nes->cart.mapper) {
  case 1: mapper1_cpu_write(nes, addr, value); break;
  case 2: mapper2_cpu_write(nes, addr, value); break;
  case 4: mapper4_cpu_write(nes, addr, value); break;
  default: break; /* NROM has no registers */
  }
}

uint8_t cart_ppu_read(nes_state *nes, uint16_t addr) {
  if (!nes->cart.data) return 0;
  switch (nes->cart.mapper) {
  case 0: return mapper0_ppu_read(nes, addr);
  case 1: return mapper1_ppu_read(nes, addr);
  case 2: return mapper2_ppu_read(nes, addr);
  case 4: return mapper4_ppu_read(nes, addr);
  default: return 0;
  }
}

void cart_ppu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  switch (nes->cart.mapper) {
  case 0: mapper0_ppu_write(nes, addr, value); break;
  case 1: mapper1_ppu_write(nes, addr, value); break;
  case 2: mapper2_ppu_write(nes, addr, value); break;
  case 4: mapper4_ppu_write(nes, addr, value); break;
  default: break;
  }
}

void cart_scanline(nes_state *nes) {
  if (nes->cart.mapper == 4) mapper4_scanline(nes);
}

int cart_state_ok(const nes_state *nes) {
  switch (nes->cart.mapper) {
  case 0: return mapper0_state_ok(nes);
  case 1: return mapper1_state_ok(nes);
  case 2: return mapper2_state_ok(nes);
  case 4: return mapper4_state_ok(nes);
  default: return 0;
  }
}
