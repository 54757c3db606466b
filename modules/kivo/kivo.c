/* The module glue of the emulator: the BASIC keywords KIVOLOAD, KIVOINPUT,
 * KIVULATE, KIVOEND, KIVOREAD and KIVOMOVE, and the drawing layer that
 * copies the emulated picture into the display's composition.
 *
 * Linked into the running system, the module reaches it only through the
 * export table: the keyword registry, qv_set_error, the drawing layers,
 * qv_rgb, qv_file_size and a few C library functions. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "nes.h"
#include "qv_basic.h"
#include "qv_system.h"

/* The system's "File open error", "File not open" and "File format error". */
#define KIVO_ERR_FILE_OPEN 33
#define KIVO_ERR_NOT_RUNNING 34
#define KIVO_ERR_FORMAT 53
#define KIVO_ERR_OOM 39

/* The running emulator, or null. The painter reads it on the render thread. */
nes_state *volatile nes = NULL;
/* The cartridge file as read; the state refers into it. */
uint8_t *rom = NULL;
int layer = -1;
volatile int pos_x = 0, pos_y = 0;
/* Controller 1: A, B, Select, Start, Up, Down, Left, Right (1 pressed). */
uint8_t input[8];

static const uint32_t syn_kivoload[] = {QV_TOK_STRING, QV_TOK_EOL};
static const uint32_t syn_kivoinput[] = {QV_TOK_NUMBER, QV_TOK_EOL};
static const uint32_t syn_void[] = {QV_TOK_EOL};
static const uint32_t syn_kivoread[] = {QV_TOK_LPAREN, QV_TOK_NUMBER, QV_TOK_RPAREN, QV_TOK_EOL};
static const uint32_t syn_kivomove[] = {QV_TOK_NUMBER, QV_TOK_COMMA, QV_TOK_NUMBER, QV_TOK_EOL};

static const char not_running[] = "emulator not running";

/* A number as an unsigned 64-bit integer; from 2^63 on the top bit is set
 * after subtracting 2^63. Values that have none (NaN, negative beyond the
 * signed range, 2^64 and more) give 0. */
static uint64_t to_u64(double d) {
  if (d >= 9223372036854775808.0 && d < 18446744073709551616.0)
    return (uint64_t)(d - 9223372036854775808.0) | (1ull << 63);
  if (d > -9223372036854775808.0 && d < 9223372036854775808.0) return (uint64_t)(int64_t)d;
  return 0;
}

/* The drawing layer, on the render thread: the 256 x 240 picture at
 * (pos_x, pos_y), clipped to the surface. The position and the state are
 * read for every pixel, since the interpreter may change them meanwhile;
 * each pixel is checked against the surface again for that reason. */
void painter(uint32_t *pixels, int width, int height, int pitch, void *user) {
  (void)user;
  long long px = pos_x, py = pos_y;
  long long y0 = py < 0 ? -py : 0, x0 = px < 0 ? -px : 0;
  long long y1 = height - py < 240 ? height - py : 240;
  long long x1 = width - px < 256 ? width - px : 256;
  for (long long y = y0; y < y1; y++) {
    for (long long x = x0; x < x1; x++) {
      nes_state *n = nes;
      if (!n) return;
      px = pos_x;
      py = pos_y;
      long long sx = x + px, sy = y + py;
      if (sx < 0 || sx >= width || sy < 0 || sy >= height) continue;
      const nes_color *c = &g_colors[n->ppu.screen[y * 256 + x] & 0x3F];
      pixels[sy * pitch + sx] = qv_rgb(c->r, c->g, c->b);
    }
  }
}

/* Stops the emulator: the layer goes first, so that no painter call can
 * see the state or the cartridge data after they are freed. */
static void stop(void) {
  if (layer >= 0) qv_remove_bg_layer(layer);
  layer = -1;
  nes_state *old = nes;
  nes = NULL;
  free(old);
  free(rom);
  rom = NULL;
}

void kivoload(qv_param_t *p) {
  const char *path = p[0].str;
  int size = qv_file_size(path);
  if (size < 1) {
    qv_set_error(KIVO_ERR_FILE_OPEN, NULL);
    return;
  }
  /* The new cartridge is read into a buffer of its own: a running
   * emulator keeps its data until the new file has been read whole. */
  FILE *f = fopen(path, "rb");
  if (!f) {
    qv_set_error(KIVO_ERR_FILE_OPEN, NULL);
    return;
  }
  uint8_t *data = malloc((size_t)size);
  if (!data) {
    fclose(f);
    qv_set_error(KIVO_ERR_OOM, NULL);
    return;
  }
  size_t got = fread(data, 1, (size_t)size, f);
  fclose(f);
  if (got != (size_t)size) {
    free(data);
    qv_set_error(KIVO_ERR_FILE_OPEN, NULL);
    return;
  }

  stop();
  rom = data;
  nes_state *n = malloc(sizeof *n);
  if (!n) {
    free(rom);
    rom = NULL;
    qv_set_error(KIVO_ERR_OOM, NULL);
    return;
  }
  memset(n, 0, sizeof *n);
  memset(n->ram, 0xFF, sizeof n->ram);
  if (!nes_load_ines_data(n, rom, (size_t)size)) {
    free(n);
    free(rom);
    rom = NULL;
    qv_set_error(KIVO_ERR_FORMAT, NULL);
    return;
  }
  nes = n;
  layer = qv_add_bg_layer(painter, 0, NULL);
}

void kivoinput(qv_param_t *p) {
  uint64_t mask = to_u64(p[0].num);
  if (!nes) {
    qv_set_error(KIVO_ERR_NOT_RUNNING, not_running);
    return;
  }
  input[0] = (mask & 0x200) != 0; /* A: the pad's A button, the keyboard's X */
  input[1] = (mask & 0x100) != 0; /* B: the pad's X button, the keyboard's Z */
  input[2] = (mask & 0x20) != 0;  /* Select */
  input[3] = (mask & 0x10) != 0;  /* Start */
  input[4] = (mask & 0x08) != 0;  /* Up */
  input[5] = (mask & 0x02) != 0;  /* Down */
  input[6] = (mask & 0x01) != 0;  /* Left */
  input[7] = (mask & 0x04) != 0;  /* Right */
  uint8_t b = 0;
  for (int i = 0; i < 8; i++) b |= (uint8_t)(input[i] << i);
  nes->controllers[0].buttons = b;
}

void kivulate(qv_param_t *p) {
  (void)p;
  if (!nes) {
    qv_set_error(KIVO_ERR_NOT_RUNNING, not_running);
    return;
  }
  /* Up to the start of the next vertical blank; an opcode without an
   * operation stops the processor where it is. */
  bool frame = false;
  while (!frame)
    if (!nes_tick(nes, &frame)) break;
}

void kivoend(qv_param_t *p) {
  (void)p;
  if (!nes) {
    qv_set_error(KIVO_ERR_NOT_RUNNING, not_running);
    return;
  }
  stop();
}

double kivoread(qv_param_t *p) {
  if (!nes) {
    qv_set_error(KIVO_ERR_NOT_RUNNING, not_running);
    return 0;
  }
  return cpu_read8(nes, (uint16_t)(to_u64(p[0].num) & 0xFFFF));
}

/* Truncated toward zero; values beyond an int are clamped. */
static int to_int(double d) {
  if (!(d > -2147483648.0)) return d != d ? 0 : -2147483647 - 1;
  if (!(d < 2147483647.0)) return 2147483647;
  return (int)d;
}

void kivomove(qv_param_t *p) {
  pos_x = to_int(p[0].num);
  pos_y = to_int(p[1].num);
}

void __initcall(void) {
  qv_add_command("KIVOLOAD", syn_kivoload, kivoload);
  qv_add_command("KIVOINPUT", syn_kivoinput, kivoinput);
  qv_add_command("KIVULATE", syn_void, kivulate);
  qv_add_command("KIVOEND", syn_void, kivoend);
  qv_add_numfun("KIVOREAD", syn_kivoread, kivoread);
  qv_add_command("KIVOMOVE", syn_kivomove, kivomove);
}
