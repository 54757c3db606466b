/* Mapper 0 (NROM): 16 or 32 KB of program data and 8 KB of pattern data or
 * pattern RAM, no registers. */
#include "nes.h"

void mapper0_setup(nes_state *nes) {
  nes_mapper0 *m = &nes->mapper.m0;
  m->nes = nes;
  m->prg_bank_offsets[0] = 0;
  /* With a single 16 KB bank both halves of 0x8000-0xFFFF use offset 0, so the bank appears twice. */
  m->prg_bank_offsets[1] = nes->cart.prg_banks >= 2 ? 16384 : 0;
  m->use_chr_ram = nes->cart.chr_banks == 0;
}

uint8_t mapper0_cpu_read(nes_state *nes, uint16_t addr) {
  if (addr < 0x8000) return 0;
  const nes_mapper0 *m = &nes->mapper.m0;
  /* Bit 14 picks the half: 0xC123 reads at prg_bank_offsets[1] + 0x0123. */
  return nes->cart.data[nes->cart.prg_offset + m->prg_bank_offsets[(addr >> 14) & 1] + (addr & 0x3FFF)];
}

uint8_t mapper0_ppu_read(nes_state *nes, uint16_t addr) {
  const nes_mapper0 *m = &nes->mapper.m0;
  if (m->use_chr_ram) return m->chr_ram[addr & 0x1FFF];
  return nes->cart.data[nes->cart.chr_offset + (addr & 0x1FFF)];
}

void mapper0_ppu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes_mapper0 *m = &nes->mapper.m0;
  /* With pattern ROM the write is dropped, leaving the cartridge data unchanged. */
  if (m->use_chr_ram) m->chr_ram[addr & 0x1FFF] = value;
}

/* The read functions index without bounds checks and rely on what is tested here; zero program
   banks fail, since 0 + 16384 exceeds 0. */
int mapper0_state_ok(const nes_state *nes) {
  const nes_mapper0 *m = &nes->mapper.m0;
  int ok = 1;
  for (int i = 0; i < 2; i++)
    ok &= m->prg_bank_offsets[i] >= 0 && m->prg_bank_offsets[i] + 16384 <= nes->cart.prg_banks * 16384;
  return ok && m->use_chr_ram == (nes->cart.chr_banks == 0);
}
