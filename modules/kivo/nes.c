/* The emulator state as a whole: creation, loading of iNES images, frame
 * stepping, input, the screen's colours and saving and restoring the state. */
#include <stdlib.h>
#include <string.h>

#include "nes.h"

nes_state *nes_make(void) {
  nes_state *nes = malloc(sizeof *nes);
  if (!nes) return NULL;
  memset(nes, 0, sizeof *nes);
  memset(nes->ram, 0xFF, sizeof nes->ram);
  return nes;
}

void nes_destroy(nes_state *nes) { free(nes); }

size_t nes_state_size(void) { return sizeof(nes_state); }

static void reset_cpu(nes_state *nes) {
  nes_cpu *cpu = &nes->cpu;
  memset(cpu, 0, sizeof *cpu);
  cpu->nes = nes;
  cpu->pc = (uint16_t)(cart_cpu_read(nes, 0xFFFC) | cart_cpu_read(nes, 0xFFFD) << 8);
  cpu->sp = 0xFD;
  cpu->i = 1;
}

int nes_load_ines_data(nes_state *nes, const uint8_t *image, size_t size) {
  if (!image || size <= 15 || strncmp((const char *)image, "NES\x1A", 4) != 0) return 0;
  int prg_banks = image[4], chr_banks = image[5];
  int trainer = (image[6] >> 2) & 1;
  uint8_t mapper = (uint8_t)((image[7] & 0xF0) | (image[6] >> 4));
  /* An image without program data has no reset vector and no bank to map. */
  if (prg_banks == 0) return 0;
  if (mapper != 0 && mapper != 1 && mapper != 2 && mapper != 4) return 0;
  int prg_offset = 16 + (trainer ? 512 : 0);
  int chr_offset = prg_offset + prg_banks * 16384;
  if (size < (size_t)chr_offset + (size_t)chr_banks * 8192) return 0;

  nes->mirroring = (image[6] & 0x08)   ? NES_MIRROR_FOUR
                   : (image[6] & 0x01) ? NES_MIRROR_VERTICAL
                                       : NES_MIRROR_HORIZONTAL;
  nes->cart.data = image;
  nes->cart.prg_offset = prg_offset;
  nes->cart.chr_offset = chr_offset;
  nes->cart.prg_banks = prg_banks;
  nes->cart.chr_banks = chr_banks;
  nes->cart.mapper = mapper;
  memset(&nes->mapper, 0, sizeof nes->mapper);
  cart_setup(nes);
  reset_cpu(nes);
  ppu_reset(&nes->ppu, nes);
  return 1;
}

int nes_next_frame(nes_state *nes) {
  bool frame = false;
  while (!frame)
    if (!nes_tick(nes, &frame)) return 0;
  return 1;
}

static uint8_t pack_buttons(const nes_buttons *b) {
  return (uint8_t)(b->a | b->b << 1 | b->select << 2 | b->start << 3 | b->up << 4 | b->down << 5 |
                   b->left << 6 | b->right << 7);
}

void nes_set_input(nes_state *nes, const nes_buttons *pad1, const nes_buttons *pad2) {
  if (pad1) nes->controllers[0].buttons = pack_buttons(pad1);
  if (pad2) nes->controllers[1].buttons = pack_buttons(pad2);
}

/* A point outside the 256 x 240 picture has no colour: it gives 0
 * (transparent) instead of reading outside the screen buffer. */
uint32_t nes_get_screen_pixel(const nes_state *nes, int x, int y) {
  if (x < 0 || x > 255 || y < 0 || y > 239) return 0;
  const nes_color *c = &g_colors[nes->ppu.screen[y * 256 + x] & 0x3F];
  return (uint32_t)c->r | (uint32_t)c->g << 8 | (uint32_t)c->b << 16 | (uint32_t)c->a << 24;
}

/* The saved copy carries no pointers: they are cleared here and set again on
 * restoring, so a record is only meaningful to the same build. */
void nes_dump_state(const nes_state *nes, void *out) {
  static const size_t pointers[] = {
      offsetof(nes_state, cpu.nes),
      offsetof(nes_state, ppu.nes),
      offsetof(nes_state, cart.data),
      offsetof(nes_state, mapper), /* every mapper record starts with its back pointer */
  };
  memmove(out, nes, sizeof *nes);
  for (size_t i = 0; i < sizeof pointers / sizeof pointers[0]; i++)
    memset((char *)out + pointers[i], 0, sizeof(void *));
}

/* Takes a record only when it has the size of a state and comes from the
 * same cartridge layout and mapper, and when every counter and bank offset
 * in it stays inside the arrays and the image it indexes. */
static int saved_state_ok(const nes_state *saved, const nes_state *nes) {
  const nes_cart *a = &saved->cart, *b = &nes->cart;
  if (a->mapper != b->mapper || a->prg_banks != b->prg_banks || a->chr_banks != b->chr_banks ||
      a->prg_offset != b->prg_offset || a->chr_offset != b->chr_offset)
    return 0;
  const nes_ppu *ppu = &saved->ppu;
  if (ppu->scanline < 0 || ppu->scanline > 261 || ppu->dot < 0 || ppu->dot > 340 ||
      ppu->line_sprite_count < 0 || ppu->line_sprite_count > 8 || ppu->x > 7)
    return 0;
  return cart_state_ok(saved);
}

int nes_restore_state(nes_state *nes, const void *saved, size_t size) {
  if (!saved || size != sizeof *nes || !nes->cart.data) return 0;
  nes_state *copy = malloc(sizeof *copy);
  if (!copy) return 0;
  memmove(copy, saved, sizeof *copy);
  copy->cart.data = nes->cart.data;
  int ok = saved_state_ok(copy, nes);
  if (ok) {
    copy->cpu.nes = nes;
    copy->ppu.nes = nes;
    copy->mapper.m0.nes = nes;
    memmove(nes, copy, sizeof *nes);
  }
  free(copy);
  return ok;
}
