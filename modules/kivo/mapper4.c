/* Mapper 4 (MMC3): eight bank registers for 8 KB program and 1 or 2 KB
 * pattern banks, mirroring control, 8 KB of program RAM at 0x6000 and a
 * scanline counter that raises an IRQ, clocked by the picture processor. */
#include "nes.h"

/* A bank number selects a bank modulo the banks of that size in the image, so
 * no offset ever lies outside it (or outside the 8 KB of pattern RAM). */
static void update_offsets(nes_state *nes) {
  nes_mapper4 *m = &nes->mapper.m4;
  int prg_total = nes->cart.prg_banks * 16384;
  int chr_total = m->use_chr_ram ? 8192 : nes->cart.chr_banks * 8192;
  int last = nes->cart.prg_banks * 2 - 1;
  int c[8];
  if (m->chr_mode == 0) {
    c[0] = m->r[0] & 0xFE; c[1] = m->r[0] | 1; c[2] = m->r[1] & 0xFE; c[3] = m->r[1] | 1;
    c[4] = m->r[2]; c[5] = m->r[3]; c[6] = m->r[4]; c[7] = m->r[5];
  } else {
    c[0] = m->r[2]; c[1] = m->r[3]; c[2] = m->r[4]; c[3] = m->r[5];
    c[4] = m->r[0] & 0xFE; c[5] = m->r[0] | 1; c[6] = m->r[1] & 0xFE; c[7] = m->r[1] | 1;
  }
  for (int i = 0; i < 8; i++) m->chr_offsets[i] = cart_bank_offset(c[i], 1024, chr_total);
  int p[4];
  if (m->prg_mode == 0) {
    p[0] = m->r[6]; p[1] = m->r[7]; p[2] = last - 1; p[3] = last;
  } else {
    p[0] = last - 1; p[1] = m->r[7]; p[2] = m->r[6]; p[3] = last;
  }
  for (int i = 0; i < 4; i++) m->prg_offsets[i] = cart_bank_offset(p[i], 8192, prg_total);
}

void mapper4_setup(nes_state *nes) {
  static const uint8_t initial[8] = {0, 2, 4, 5, 6, 7, 0, 1};
  nes_mapper4 *m = &nes->mapper.m4;
  m->nes = nes;
  m->prg_mode = 0;
  m->chr_mode = 0;
  m->irq_enabled = 0;
  m->select = 0;
  for (int i = 0; i < 8; i++) m->r[i] = initial[i];
  m->irq_counter = 0;
  m->irq_latch = 0;
  m->use_chr_ram = nes->cart.chr_banks == 0;
  update_offsets(nes);
}

uint8_t mapper4_cpu_read(nes_state *nes, uint16_t addr) {
  const nes_mapper4 *m = &nes->mapper.m4;
  if (addr >= 0x8000)
    return nes->cart.data[nes->cart.prg_offset + m->prg_offsets[(addr >> 13) & 3] + (addr & 0x1FFF)];
  if (addr >= 0x6000) return m->prg_ram[addr & 0x1FFF];
  return 0;
}

void mapper4_cpu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes_mapper4 *m = &nes->mapper.m4;
  if (addr < 0x6000) return;
  if (addr < 0x8000) {
    m->prg_ram[addr & 0x1FFF] = value;
    return;
  }
  int odd = addr & 1;
  switch (addr & 0xE000) {
  case 0x8000:
    if (!odd) {
      m->select = value & 7;
      m->prg_mode = (value >> 6) & 1;
      m->chr_mode = (value >> 7) & 1;
    } else {
      m->r[m->select] = value;
    }
    update_offsets(nes);
    break;
  case 0xA000:
    if (!odd && nes->mirroring != NES_MIRROR_FOUR)
      nes->mirroring = (value & 1) ? NES_MIRROR_HORIZONTAL : NES_MIRROR_VERTICAL;
    break;
  case 0xC000:
    if (!odd)
      m->irq_latch = value;
    else
      m->irq_counter = 0;
    break;
  default: /* 0xE000 */
    /* Disabling leaves an IRQ that is already pending in the processor. */
    m->irq_enabled = (uint8_t)odd;
    break;
  }
}

uint8_t mapper4_ppu_read(nes_state *nes, uint16_t addr) {
  const nes_mapper4 *m = &nes->mapper.m4;
  int o = m->chr_offsets[(addr >> 10) & 7] + (addr & 0x3FF);
  if (m->use_chr_ram) return m->chr_ram[o & 0x1FFF];
  return nes->cart.data[nes->cart.chr_offset + o];
}

void mapper4_ppu_write(nes_state *nes, uint16_t addr, uint8_t value) {
  nes_mapper4 *m = &nes->mapper.m4;
  if (m->use_chr_ram) m->chr_ram[(m->chr_offsets[(addr >> 10) & 7] + (addr & 0x3FF)) & 0x1FFF] = value;
}

void mapper4_scanline(nes_state *nes) {
  nes_mapper4 *m = &nes->mapper.m4;
  if (m->irq_counter == 0) {
    m->irq_counter = m->irq_latch;
  } else if (--m->irq_counter == 0 && m->irq_enabled && !nes->cpu.i) {
    nes->cpu.interrupt = NES_INT_IRQ;
  }
}

int mapper4_state_ok(const nes_state *nes) {
  const nes_mapper4 *m = &nes->mapper.m4;
  int prg_total = nes->cart.prg_banks * 16384;
  int chr_total = m->use_chr_ram ? 8192 : nes->cart.chr_banks * 8192;
  int ok = m->select >= 0 && m->select < 8 && m->use_chr_ram == (nes->cart.chr_banks == 0);
  for (int i = 0; i < 4; i++) ok &= m->prg_offsets[i] >= 0 && m->prg_offsets[i] + 8192 <= prg_total;
  for (int i = 0; i < 8; i++) ok &= m->chr_offsets[i] >= 0 && m->chr_offsets[i] + 1024 <= chr_total;
  return ok;
}
