/* Mapper 2 (UxROM): a switchable 16 KB program bank at 0x8000, the last bank
 * fixed at 0xC000, and 8 KB of pattern RAM. */
#include "nes.h"

/* Maps the two 16 KB halves of 0x8000-0xFFFF through two byte offsets into the program data;
   writes move only the first, and reads add the address within the bank. */
void mapper2_setup(nes_state *nes) {
  nes_mapper2 *m = &nes->mapper.m2;
  m->nes = nes;
  m->prg_bank_offsets[0] = 0;
  /* The loader rejects images with zero program banks, so this is never negative. */
  m->prg_bank_offsets[1] = (nes->cart.prg_banks - 1) * 16384;
}

uint8_t mapper2_cpu_read(nes_state *nes, uint16_t addr) {
  if (addr < 0x8000) return 0;
  const nes_mapper2 *m = &nes->mapper.m2;
  /* Bit 14 picks the half: 0xC123 uses slot 1 and byte 0x123. */
  return nes->cart.data[nes->cart.prg_offset + m->prg_bank_offsets[(addr >> 14) & 1] + (addr & 0x3FFF)];
}

void mapper2_cpu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  if (addr < 0x8000) return;
  /* The bank number wraps: with 8 banks, 9 selects bank 1, offset 16384. */
  nes->mapper.m2.prg_bank_offsets[0] = cart_bank_offset(value, 16384, nes->cart.prg_banks * 16384);
}

uint8_t mapper2_ppu_read(nes_state *nes, uint16_t addr) {
  return nes->mapper.m2.chr_ram[addr & 0x1FFF];
}

void mapper2_ppu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes->mapper.m2.chr_ram[addr & 0x1FFF] = value;
}

int mapper2_state_ok(const nes_state *nes) {
  const nes_mapper2 *m = &nes->mapper.m2;
  int ok = 1;
  /* Reads use these offsets unchecked, so a restored state must keep both whole banks inside the
     program data. */
  for (int i = 0; i < 2; i++)
    ok &= m->prg_bank_offsets[i] >= 0 && m->prg_bank_offsets[i] + 16384 <= nes->cart.prg_banks * 16384;
  return ok;
}
