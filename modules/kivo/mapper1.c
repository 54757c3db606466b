/* Mapper 1 (MMC1): registers loaded one bit at a time through a five-write
 * serial port; 16 or 32 KB program banking, 4 or 8 KB pattern banking,
 * mirroring control and 8 KB of program RAM at 0x6000. */
#include "nes.h"

/* Mirroring by the two low bits of the control register. */
static const int mmc1_mirroring[4] = {
    NES_MIRROR_SINGLE_LOWER, NES_MIRROR_SINGLE_UPPER, NES_MIRROR_VERTICAL, NES_MIRROR_HORIZONTAL,
};

static void update_offsets(nes_state *nes) {
  nes_mapper1 *m = &nes->mapper.m1;
  int prg_total = nes->cart.prg_banks * 16384, chr_total = nes->cart.chr_banks * 8192;
  if (m->chr_mode == 0) {
    m->chr_offsets[0] = cart_bank_offset(m->chr_bank0 & ~1, 4096, chr_total);
    m->chr_offsets[1] = cart_bank_offset(m->chr_bank0 | 1, 4096, chr_total);
  } else {
    m->chr_offsets[0] = cart_bank_offset(m->chr_bank0, 4096, chr_total);
    m->chr_offsets[1] = cart_bank_offset(m->chr_bank1, 4096, chr_total);
  }
  switch (m->prg_mode) {
  case 0:
  case 1: /* one 32 KB bank, taken as its two halves so that a 16 KB image maps too */
    m->prg_offsets[0] = cart_bank_offset(m->prg_bank & ~1, 16384, prg_total);
    m->prg_offsets[1] = cart_bank_offset(m->prg_bank | 1, 16384, prg_total);
    break;
  case 2: /* first bank fixed at 0x8000 */
    m->prg_offsets[0] = 0;
    m->prg_offsets[1] = cart_bank_offset(m->prg_bank, 16384, prg_total);
    break;
  default: /* last bank fixed at 0xC000 */
    m->prg_offsets[0] = cart_bank_offset(m->prg_bank, 16384, prg_total);
    m->prg_offsets[1] = prg_total - 16384;
    break;
  }
}

void mapper1_setup(nes_state *nes) {
  nes_mapper1 *m = &nes->mapper.m1;
  m->nes = nes;
  m->shift = 0;
  m->count = 0;
  m->control = 0;
  m->prg_mode = 3;
  m->chr_mode = 0;
  m->chr_bank0 = m->chr_bank1 = m->prg_bank = 0;
  m->use_chr_ram = nes->cart.chr_banks == 0;
  update_offsets(nes);
}

uint8_t mapper1_cpu_read(nes_state *nes, uint16_t addr) {
  const nes_mapper1 *m = &nes->mapper.m1;
  if (addr >= 0x8000)
    return nes->cart.data[nes->cart.prg_offset + m->prg_offsets[(addr >> 14) & 1] + (addr & 0x3FFF)];
  if (addr >= 0x6000) return m->prg_ram[addr & 0x1FFF];
  return 0;
}

static void write_register(nes_state *nes, int reg, uint8_t data) {
  nes_mapper1 *m = &nes->mapper.m1;
  switch (reg) {
  case 0:
    m->control = data;
    nes->mirroring = mmc1_mirroring[data & 3];
    m->prg_mode = (data >> 2) & 3;
    m->chr_mode = data >> 4;
    break;
  case 1: m->chr_bank0 = data; break;
  case 2: m->chr_bank1 = data; break;
  default: m->prg_bank = data & 0x0F; break;
  }
}

void mapper1_cpu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes_mapper1 *m = &nes->mapper.m1;
  if (addr < 0x6000) return;
  if (addr < 0x8000) {
    m->prg_ram[addr & 0x1FFF] = value;
    return;
  }
  if (value & 0x80) {
    /* A reset restarts the sequence and fixes the last bank at 0xC000. */
    m->shift = 0;
    m->count = 0;
    m->control |= 0x0C;
    m->prg_mode = 3;
    m->chr_mode = (m->control >> 4) & 1;
    nes->mirroring = mmc1_mirroring[m->control & 3];
  } else {
    m->shift = (uint8_t)((m->shift >> 1) | ((value & 1) << 4));
    if (++m->count < 5) return;
    uint8_t data = m->shift & 0x1F;
    m->shift = 0;
    m->count = 0;
    write_register(nes, (addr >> 13) & 3, data);
  }
  update_offsets(nes);
}

uint8_t mapper1_ppu_read(nes_state *nes, uint16_t addr) {
  const nes_mapper1 *m = &nes->mapper.m1;
  if (m->use_chr_ram) return m->chr_ram[addr & 0x1FFF];
  return nes->cart.data[nes->cart.chr_offset + m->chr_offsets[(addr >> 12) & 1] + (addr & 0x0FFF)];
}

void mapper1_ppu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes_mapper1 *m = &nes->mapper.m1;
  if (m->use_chr_ram) m->chr_ram[addr & 0x1FFF] = value;
}

int mapper1_state_ok(const nes_state *nes) {
  const nes_mapper1 *m = &nes->mapper.m1;
  int prg_total = nes->cart.prg_banks * 16384, chr_total = nes->cart.chr_banks * 8192;
  int ok = m->count >= 0 && m->count < 5 && m->use_chr_ram == (nes->cart.chr_banks == 0);
  for (int i = 0; i < 2; i++) {
    ok &= m->prg_offsets[i] >= 0 && m->prg_offsets[i] + 16384 <= prg_total;
    ok &= m->use_chr_ram || (m->chr_offsets[i] >= 0 && m->chr_offsets[i] + 4096 <= chr_total);
  }
  return ok;
}
