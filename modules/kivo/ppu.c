/* The 2C02 picture processor, stepped one dot at a time: registers, the
 * background fetch pipeline, sprite evaluation, the pixel composition into the
 * 256 x 240 screen buffer, the vertical-blank NMI and the MMC3 line clock. */
#include <string.h>

#include "nes.h"

/* The per-dot steps are inlined into the dot loop: it runs 89342 times a
 * frame. */
#if defined(__GNUC__)
#define DOT_STEP static inline __attribute__((always_inline))
#else
#define DOT_STEP static inline
#endif

/* Palette addresses 0x10, 0x14, 0x18 and 0x1C share the bytes of 0x00, 0x04,
 * 0x08 and 0x0C. */
const uint8_t g_palette_addr_map[32] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x00, 0x11, 0x12, 0x13, 0x04, 0x15, 0x16, 0x17, 0x08, 0x19, 0x1A, 0x1B, 0x0C, 0x1D, 0x1E, 0x1F,
};

/* The colour of each of the 64 palette values. */
const nes_color g_colors[64] = {
    {124, 124, 124, 255}, {0, 0, 252, 255},     {0, 0, 188, 255},     {68, 40, 188, 255},
    {148, 0, 132, 255},   {168, 0, 32, 255},    {168, 16, 0, 255},    {136, 20, 0, 255},
    {80, 48, 0, 255},     {0, 120, 0, 255},     {0, 104, 0, 255},     {0, 88, 0, 255},
    {0, 64, 88, 255},     {0, 0, 0, 255},       {0, 0, 0, 255},       {0, 0, 0, 255},
    {188, 188, 188, 255}, {0, 120, 248, 255},   {0, 88, 248, 255},    {104, 68, 252, 255},
    {216, 0, 204, 255},   {228, 0, 88, 255},    {248, 56, 0, 255},    {228, 92, 16, 255},
    {172, 124, 0, 255},   {0, 184, 0, 255},     {0, 168, 0, 255},     {0, 168, 68, 255},
    {0, 136, 136, 255},   {0, 0, 0, 255},       {0, 0, 0, 255},       {0, 0, 0, 255},
    {248, 248, 248, 255}, {60, 188, 252, 255},  {104, 136, 252, 255}, {152, 120, 248, 255},
    {248, 120, 248, 255}, {248, 88, 152, 255},  {248, 120, 88, 255},  {252, 160, 68, 255},
    {248, 184, 0, 255},   {184, 248, 24, 255},  {88, 216, 84, 255},   {88, 248, 152, 255},
    {0, 232, 216, 255},   {120, 120, 120, 255}, {0, 0, 0, 255},       {0, 0, 0, 255},
    {252, 252, 252, 255}, {164, 228, 252, 255}, {184, 184, 248, 255}, {216, 184, 248, 255},
    {248, 184, 248, 255}, {248, 164, 192, 255}, {240, 208, 176, 255}, {252, 224, 168, 255},
    {248, 216, 120, 255}, {216, 248, 120, 255}, {184, 248, 184, 255}, {184, 248, 216, 255},
    {0, 252, 252, 255},   {248, 216, 248, 255}, {0, 0, 0, 255},       {0, 0, 0, 255},
};

/* Index into the 4 KB name-table RAM of a name-table address 0x2000-0x3EFF. */
static int nametable_index(int mirroring, uint16_t addr) {
  switch (mirroring) {
  case NES_MIRROR_SINGLE_LOWER: return addr & 0x3FF;
  case NES_MIRROR_SINGLE_UPPER: return 0x400 + (addr & 0x3FF);
  case NES_MIRROR_HORIZONTAL: return ((addr >> 1) & 0x400) + (addr & 0x3FF);
  case NES_MIRROR_VERTICAL: return addr & 0x7FF;
  case NES_MIRROR_FOUR: return (addr - 0x2000) & 0xFFF;
  default: return 0;
  }
}

uint8_t ppu_read8(nes_ppu *ppu, uint16_t addr) {
  addr &= 0x3FFF;
  if (addr >= 0x3F00) return ppu->palette[g_palette_addr_map[addr & 0x1F]];
  if (addr >= 0x2000) return ppu->nametables[nametable_index(ppu->nes->mirroring, addr)];
  return cart_ppu_read(ppu->nes, addr);
}

static void ppu_write8(nes_ppu *ppu, uint16_t addr, uint8_t value) {
  addr &= 0x3FFF;
  if (addr >= 0x3F00)
    ppu->palette[g_palette_addr_map[addr & 0x1F]] = value;
  else if (addr >= 0x2000)
    ppu->nametables[nametable_index(ppu->nes->mirroring, addr)] = value;
  else
    cart_ppu_write(ppu->nes, addr, value);
}

void ppu_write_register(nes_ppu *ppu, uint16_t addr, uint8_t d) {
  ppu->last_written = d;
  switch (addr) {
  case 0x2000:
    ppu->increment = (d & 0x04) ? 32 : 1;
    ppu->sprite_table = (d & 0x08) ? 0x1000 : 0x0000;
    ppu->bg_table = (d & 0x10) ? 0x1000 : 0x0000;
    ppu->sprite_size = (d >> 5) & 1;
    ppu->nmi_enable = d >> 7;
    ppu->t = (uint16_t)((ppu->t & 0xF3FF) | ((d & 3) << 10));
    break;
  case 0x2001:
    ppu->show_left_bg = (d >> 1) & 1;
    ppu->show_left_sprites = (d >> 2) & 1;
    ppu->show_bg = (d >> 3) & 1;
    ppu->show_sprites = (d >> 4) & 1;
    break;
  case 0x2003:
    ppu->oam_addr = d;
    break;
  case 0x2004:
    ppu->oam[ppu->oam_addr++] = d;
    break;
  case 0x2005:
    if (ppu->w == 0) {
      ppu->t = (uint16_t)((ppu->t & 0xFFE0) | (d >> 3));
      ppu->x = d & 7;
      ppu->w = 1;
    } else {
      ppu->t = (uint16_t)((ppu->t & 0x8C1F) | ((d & 7) << 12) | ((d >> 3) << 5));
      ppu->w = 0;
    }
    break;
  case 0x2006:
    if (ppu->w == 0) {
      ppu->t = (uint16_t)((ppu->t & 0x80FF) | ((d & 0x3F) << 8));
      ppu->w = 1;
    } else {
      ppu->t = (uint16_t)((ppu->t & 0xFF00) | d);
      ppu->v = ppu->t;
      ppu->w = 0;
    }
    break;
  case 0x2007:
    ppu_write8(ppu, ppu->v, d);
    ppu->v = (uint16_t)(ppu->v + ppu->increment);
    break;
  case 0x4014:
    cpu_sprite_dma(ppu->nes, d);
    break;
  default:
    break;
  }
}

uint8_t ppu_read_register(nes_ppu *ppu, uint16_t addr) {
  uint8_t result = 0;
  switch (addr) {
  case 0x2002:
    result = (uint8_t)(ppu->vblank << 7 | ppu->sprite0_hit << 6 | ppu->sprite_overflow << 5 |
                       (ppu->last_written & 0x1F));
    ppu->vblank = 0;
    ppu->w = 0;
    break;
  case 0x2004:
    result = ppu->oam[ppu->oam_addr];
    break;
  case 0x2007: {
    uint8_t d = ppu_read8(ppu, ppu->v);
    if ((ppu->v & 0x3FFF) < 0x3F00) {
      result = ppu->read_buffer;
      ppu->read_buffer = d;
    } else {
      result = d;
      /* The buffer takes the name-table byte that lies under the palette. */
      ppu->read_buffer = ppu_read8(ppu, (uint16_t)(ppu->v - 0x1000));
    }
    ppu->v = (uint16_t)(ppu->v + ppu->increment);
    break;
  }
  default:
    break;
  }
  return result;
}

void ppu_reset(nes_ppu *ppu, nes_state *nes) {
  memset(ppu, 0, sizeof *ppu);
  ppu->nes = nes;
  ppu_write_register(ppu, 0x2000, 0);
  ppu_write_register(ppu, 0x2001, 0);
}

/* ---- rendering ---- */

static void increment_x(nes_ppu *ppu) {
  if ((ppu->v & 0x001F) == 31) {
    ppu->v &= (uint16_t)~0x001F;
    ppu->v ^= 0x0400;
  } else {
    ppu->v++;
  }
}

static void increment_y(nes_ppu *ppu) {
  if ((ppu->v & 0x7000) != 0x7000) {
    ppu->v += 0x1000;
    return;
  }
  ppu->v &= (uint16_t)~0x7000;
  int coarse_y = (ppu->v >> 5) & 31;
  if (coarse_y == 29) {
    coarse_y = 0;
    ppu->v ^= 0x0800;
  } else if (coarse_y == 31) {
    coarse_y = 0;
  } else {
    coarse_y++;
  }
  ppu->v = (uint16_t)((ppu->v & ~0x03E0) | (coarse_y << 5));
}

DOT_STEP void fetch(nes_ppu *ppu, int dot) {
  ppu->shift_high <<= 1;
  ppu->shift_low <<= 1;
  ppu->attr_shift = (uint16_t)(ppu->attr_shift << 2 | ppu->attr_loaded);
  uint16_t v = ppu->v;
  switch (dot & 7) {
  case 1:
    ppu->nt_byte = ppu->nametables[nametable_index(ppu->nes->mirroring, 0x2000 | (v & 0x0FFF))];
    break;
  case 3: {
    uint16_t at = (uint16_t)(0x23C0 | (v & 0x0C00) | ((v >> 4) & 0x38) | ((v >> 2) & 7));
    uint8_t attr = ppu->nametables[nametable_index(ppu->nes->mirroring, at)];
    if (v & 0x40) attr >>= 4;
    if (v & 0x02) attr >>= 2;
    ppu->attr_latch = attr;
    break;
  }
  case 5:
    ppu->pattern_low = cart_ppu_read(ppu->nes, (uint16_t)(ppu->bg_table + ppu->nt_byte * 16 + ((v >> 12) & 7)));
    break;
  case 7:
    ppu->pattern_high =
        cart_ppu_read(ppu->nes, (uint16_t)(ppu->bg_table + ppu->nt_byte * 16 + ((v >> 12) & 7) + 8));
    break;
  case 0:
    ppu->shift_low = (uint16_t)((ppu->shift_low & 0xFF00) | ppu->pattern_low);
    ppu->shift_high = (uint16_t)((ppu->shift_high & 0xFF00) | ppu->pattern_high);
    ppu->attr_loaded = ppu->attr_latch & 3;
    if (dot != 256) increment_x(ppu);
    break;
  }
}

/* Chooses the sprites of OAM that cover line `line`; they are drawn one line
 * lower, because a sprite's y is one less than its first screen line. */
static void evaluate_sprites(nes_ppu *ppu, int line) {
  int height = ppu->sprite_size ? 16 : 8;
  int count = 0;
  for (int i = 0; i < 64; i++) {
    const uint8_t *entry = &ppu->oam[i * 4];
    int y = entry[0];
    if (y > 239 || line - y < 0 || line - y >= height) continue;
    if (count == 8) {
      ppu->sprite_overflow = 1;
      break;
    }
    memmove(ppu->line_sprites[count], entry, 4);
    ppu->line_sprite_index[count] = i;
    count++;
  }
  ppu->line_sprite_count = count;
}

/* Pattern bits of a sprite pixel, 0 when it is transparent. */
static int sprite_colour(nes_ppu *ppu, const uint8_t *s, int offset, int y) {
  int height = ppu->sprite_size ? 16 : 8;
  int row = (s[2] & 0x80) ? height - (y - s[0]) : y - s[0] - 1;
  uint16_t addr;
  if (ppu->sprite_size) {
    uint16_t table = (s[1] & 1) ? 0x1000 : 0x0000;
    int tile = s[1] & 0xFE;
    if (row >= 8) {
      tile++;
      row -= 8;
    }
    addr = (uint16_t)(table + tile * 16 + row);
  } else {
    addr = (uint16_t)(ppu->sprite_table + s[1] * 16 + row);
  }
  /* Pattern addresses stay below 0x2000, so they go straight to the cartridge. */
  uint8_t lo = cart_ppu_read(ppu->nes, addr), hi = cart_ppu_read(ppu->nes, (uint16_t)(addr + 8));
  int bit = (s[2] & 0x40) ? offset : 7 - offset;
  return ((lo >> bit) & 1) | (((hi >> bit) & 1) << 1);
}

/* Composes one pixel. Colours are palette addresses below 0x3F00 + 0x20:
 * 0x00-0x0F background, 0x10-0x1F sprites, 0 where both are transparent.
 * Sprites are only looked at for x in sprites_from .. sprites_to, a range
 * that holds every line sprite. */
DOT_STEP void draw_pixel(nes_ppu *ppu, int x, int y, int sprites_from, int sprites_to) {
  int bg = 0, sprite = 0, sprite_slot = -1;
  if (ppu->show_bg && (x >= 8 || ppu->show_left_bg)) {
    int fine = ppu->x;
    int bit = 15 - fine;
    int colour = ((ppu->shift_low >> bit) & 1) | (((ppu->shift_high >> bit) & 1) << 1);
    if (colour) bg = (((ppu->attr_shift >> (14 - 2 * fine)) & 3) << 2) | colour;
  }
  if (x >= sprites_from && x <= sprites_to && ppu->show_sprites && (x >= 8 || ppu->show_left_sprites)) {
    for (int i = 0; i < ppu->line_sprite_count; i++) {
      const uint8_t *s = ppu->line_sprites[i];
      int offset = x - s[3];
      if (offset < 0 || offset > 7) continue;
      int colour = sprite_colour(ppu, s, offset, y);
      if (colour) {
        sprite_slot = i;
        sprite = 0x10 | ((s[2] & 3) << 2) | colour;
        break;
      }
    }
  }
  int colour = bg | sprite;
  if (bg && sprite) {
    if (ppu->line_sprite_index[sprite_slot] == 0 && x != 255) ppu->sprite0_hit = 1;
    colour = (ppu->line_sprites[sprite_slot][2] & 0x20) ? bg : sprite;
  }
  ppu->screen[y * 256 + x] = ppu->palette[g_palette_addr_map[colour]];
}

/* The MMC3 counts lines by the rise of pattern address bit 12: at dot 270
 * when the background uses the table at 0x0000, at 324 when it uses 0x1000. */
static void mmc3_clock(nes_ppu *ppu, uint16_t bg_table) {
  if (ppu->nes->cart.mapper == 4 && ppu->show_bg && ppu->show_sprites && ppu->bg_table == bg_table)
    cart_scanline(ppu->nes);
}

DOT_STEP void tick(nes_ppu *ppu, bool *frame) {
  if (++ppu->dot > 340) {
    ppu->dot = 0;
    if (++ppu->scanline > 261) ppu->scanline = 0;
    return;
  }
  int dot = ppu->dot, line = ppu->scanline;
  if ((ppu->show_bg || ppu->show_sprites) && (line < 240 || line == 261)) {
    if (dot <= 256) {
      if (line < 240) draw_pixel(ppu, dot - 1, line, 0, ppu->line_sprite_count ? 255 : -1);
      fetch(ppu, dot);
      if (dot == 256) increment_y(ppu);
    } else if (dot >= 321) {
      if (dot <= 336) fetch(ppu, dot);
      if (dot == 324) mmc3_clock(ppu, 0x1000);
    } else {
      if (dot == 257) {
        ppu->v = (uint16_t)((ppu->v & 0xFBE0) | (ppu->t & 0x041F));
        if (line < 240)
          evaluate_sprites(ppu, line);
        else
          ppu->line_sprite_count = 0;
      }
      if (line == 261 && dot >= 280 && dot <= 304)
        ppu->v = (uint16_t)((ppu->v & 0x841F) | (ppu->t & 0x7BE0));
      if (dot == 270) mmc3_clock(ppu, 0x0000);
    }
  }
  if (dot == 1) {
    if (line == 241) {
      ppu->vblank = 1;
      *frame = true;
      if (ppu->nmi_enable) ppu->nes->cpu.interrupt = NES_INT_NMI;
    } else if (line == 261) {
      ppu->vblank = 0;
      ppu->sprite0_hit = 0;
      ppu->sprite_overflow = 0;
    }
  }
}

void ppu_tick(nes_ppu *ppu, bool *frame) { tick(ppu, frame); }

/* Runs `dots` dots; the same as as many ppu_tick calls. Two stretches are
 * taken in one go: the pixels of a visible line (dots 1-256, where only the
 * pixel, the fetch and the vertical increment at 256 happen), and the quiet
 * part of a line without rendering work, where nothing happens between dot 1
 * and the wrap after dot 340. */
void ppu_run(nes_ppu *ppu, int dots, bool *frame) {
  while (dots > 0) {
    int line = ppu->scanline, dot = ppu->dot;
    bool rendering = ppu->show_bg || ppu->show_sprites;
    if (rendering && line < 240 && dot < 256) {
      int n = 256 - dot < dots ? 256 - dot : dots;
      dots -= n;
      /* The line sprites stay as they are until dot 257. */
      int from = 256, to = -1;
      for (int i = 0; i < ppu->line_sprite_count; i++) {
        int sx = ppu->line_sprites[i][3];
        if (sx < from) from = sx;
        if (sx + 7 > to) to = sx + 7;
      }
      while (n-- > 0) {
        dot = ++ppu->dot;
        draw_pixel(ppu, dot - 1, line, from, to);
        fetch(ppu, dot);
      }
      if (dot == 256) increment_y(ppu);
    } else if ((!rendering || (line >= 240 && line <= 260)) && dot >= 1 && dot < 340) {
      int n = 340 - dot < dots ? 340 - dot : dots;
      ppu->dot += n;
      dots -= n;
    } else {
      tick(ppu, frame);
      dots--;
    }
  }
}
