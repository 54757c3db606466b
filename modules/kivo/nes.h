/* The emulator core: one record holds the whole machine (processor, picture
 * processor, work RAM, cartridge, controllers, mapper). The same sources build
 * the static library that the tests link and the module object, so the core
 * calls nothing from the C library beyond malloc, realloc, free, memset,
 * memmove, strncmp, fopen, fread and fclose. */
#ifndef KIVO_NES_H
#define KIVO_NES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct nes_state nes_state;

/* Pending interrupt kinds of the processor. */
enum { NES_INT_NONE = 0, NES_INT_NMI = 1, NES_INT_IRQ = 2 };

/* Mirroring of the name tables. */
enum {
  NES_MIRROR_SINGLE_LOWER = 1,
  NES_MIRROR_SINGLE_UPPER = 2,
  NES_MIRROR_HORIZONTAL = 3,
  NES_MIRROR_VERTICAL = 4,
  NES_MIRROR_FOUR = 5,
};

typedef struct nes_cpu {
  nes_state *nes;
  uint16_t pc;
  uint8_t sp; /* the stack lives at 0x0100 + sp */
  uint8_t a, x, y;
  uint8_t c, z, i, d, v, n; /* flags, each 0 or 1 */
  int stall;                /* processor cycles still to wait after a sprite DMA */
  uint64_t cycles;          /* processor cycles executed */
  int interrupt;            /* NES_INT_* */
} nes_cpu;

typedef struct nes_ppu {
  nes_state *nes;
  uint8_t nametables[4096];
  uint8_t palette[32];
  uint8_t screen[256 * 240]; /* one palette value per pixel, row by row */
  int scanline;              /* 0..261: 240 idle, 241-260 vertical blank, 261 pre-render */
  int dot;                   /* 0..340 */
  uint8_t read_buffer;
  uint8_t last_written;
  uint16_t v, t;
  uint8_t x; /* fine X scroll */
  uint8_t w; /* write toggle of PPUSCROLL and PPUADDR */
  uint8_t show_left_bg, show_left_sprites, show_bg, show_sprites;
  uint8_t nt_byte, attr_latch, attr_loaded;
  uint16_t attr_shift;
  uint8_t pattern_high, pattern_low;
  uint16_t shift_high, shift_low;
  uint16_t increment;
  uint16_t sprite_table;
  uint16_t bg_table;
  uint8_t sprite_size; /* 1 for 8 x 16 sprites */
  uint8_t nmi_enable;
  uint8_t vblank, sprite_overflow, sprite0_hit;
  uint8_t oam_addr;
  uint8_t oam[256];
  uint8_t line_sprites[8][4];
  int line_sprite_index[8];
  int line_sprite_count;
} nes_ppu;

typedef struct nes_cart {
  const uint8_t *data; /* the caller's iNES image; never copied or freed */
  int prg_offset;      /* 16, or 528 with a trainer */
  int chr_offset;
  int prg_banks; /* 16 KB units */
  int chr_banks; /* 8 KB units; 0 means character RAM */
  uint8_t mapper;
} nes_cart;

typedef struct nes_controller {
  uint8_t buttons; /* bit 0 A, 1 B, 2 Select, 3 Start, 4 Up, 5 Down, 6 Left, 7 Right */
  uint8_t shift;
} nes_controller;

typedef struct nes_mapper0 {
  nes_state *nes;
  int prg_bank_offsets[2];
  bool use_chr_ram;
  uint8_t chr_ram[8192];
} nes_mapper0;

typedef struct nes_mapper1 {
  nes_state *nes;
  uint8_t shift;
  int count;
  uint8_t control;
  int prg_mode;
  int chr_mode;
  int chr_bank0, chr_bank1, prg_bank;
  int chr_offsets[2];
  int prg_offsets[2];
  bool use_chr_ram;
  uint8_t chr_ram[8192];
  uint8_t prg_ram[8192];
} nes_mapper1;

typedef struct nes_mapper2 {
  nes_state *nes;
  int prg_bank_offsets[2];
  uint8_t chr_ram[8192];
} nes_mapper2;

typedef struct nes_mapper4 {
  nes_state *nes;
  int prg_mode;
  int chr_mode;
  uint8_t irq_enabled;
  int select;
  uint8_t r[8];
  uint8_t irq_counter;
  uint8_t irq_latch;
  int chr_offsets[8];
  int prg_offsets[4];
  uint8_t prg_ram[8192];
  bool use_chr_ram;
  uint8_t chr_ram[8192];
} nes_mapper4;

struct nes_state {
  nes_cpu cpu;
  nes_ppu ppu;
  uint8_t ram[2048];
  nes_cart cart;
  nes_controller controllers[2];
  uint8_t strobe;
  union {
    nes_mapper0 m0;
    nes_mapper1 m1;
    nes_mapper2 m2;
    nes_mapper4 m4;
  } mapper;
  int mirroring; /* NES_MIRROR_* */
};

/* Buttons of one controller, in the order the console reads them. */
typedef struct nes_buttons {
  bool a, b, select, start, up, down, left, right;
} nes_buttons;

typedef struct nes_color {
  uint8_t r, g, b, a;
} nes_color;

extern const nes_color g_colors[64];
extern const uint8_t g_palette_addr_map[32];

/* Emulator state and cartridge loading. */
nes_state *nes_make(void);
int nes_load_ines_data(nes_state *nes, const uint8_t *image, size_t size);
int nes_next_frame(nes_state *nes);
void nes_set_input(nes_state *nes, const nes_buttons *pad1, const nes_buttons *pad2);
uint32_t nes_get_screen_pixel(const nes_state *nes, int x, int y);
size_t nes_state_size(void);
void nes_dump_state(const nes_state *nes, void *out);
int nes_restore_state(nes_state *nes, const void *saved, size_t size);
void nes_destroy(nes_state *nes);

/* Processor. */
int nes_tick(nes_state *nes, bool *frame);
uint8_t cpu_read8(nes_state *nes, uint16_t addr);
void cpu_write8(nes_state *nes, uint16_t addr, uint8_t value);
uint8_t cpu_status(const nes_cpu *cpu, int brk);
/* Copies page x 256 .. + 255 into OAM and stalls the processor. */
void cpu_sprite_dma(nes_state *nes, uint8_t page);

/* One row of the instruction table. */
typedef int (*nes_op)(nes_cpu *cpu, uint16_t addr, int mode);
typedef struct nes_instruction {
  const char *name;
  uint8_t opcode;
  uint8_t cycles;
  uint8_t page_penalty;
  int mode;
  nes_op op;
} nes_instruction;

enum {
  AM_ABS = 1, AM_ABX, AM_ABY, AM_ACC, AM_IMM, AM_IMP, AM_BRK,
  AM_IND, AM_IZX, AM_IZY, AM_REL, AM_ZP, AM_ZPX, AM_ZPY,
};
extern const nes_instruction instructions[256];
extern const uint8_t nes_mode_length[15];

/* Picture processor. */
void ppu_reset(nes_ppu *ppu, nes_state *nes);
uint8_t ppu_read8(nes_ppu *ppu, uint16_t addr);
uint8_t ppu_read_register(nes_ppu *ppu, uint16_t addr);
void ppu_write_register(nes_ppu *ppu, uint16_t addr, uint8_t value);
void ppu_tick(nes_ppu *ppu, bool *frame);
void ppu_run(nes_ppu *ppu, int dots, bool *frame); /* `dots` calls of ppu_tick */

/* Cartridge side of both buses, dispatched by mapper number. */
int cart_setup(nes_state *nes);
uint8_t cart_cpu_read(nes_state *nes, uint16_t addr);
void cart_cpu_write(nes_state *nes, uint16_t addr, uint8_t value);
uint8_t cart_ppu_read(nes_state *nes, uint16_t addr);
void cart_ppu_write(nes_state *nes, uint16_t addr, uint8_t value);
void cart_scanline(nes_state *nes);
int cart_state_ok(const nes_state *nes);

/* One file per mapper. */
void mapper0_setup(nes_state *nes);
uint8_t mapper0_cpu_read(nes_state *nes, uint16_t addr);
uint8_t mapper0_ppu_read(nes_state *nes, uint16_t addr);
void mapper0_ppu_write(nes_state *nes, uint16_t addr, uint8_t value);
int mapper0_state_ok(const nes_state *nes);

void mapper1_setup(nes_state *nes);
uint8_t mapper1_cpu_read(nes_state *nes, uint16_t addr);
void mapper1_cpu_write(nes_state *nes, uint16_t addr, uint8_t value);
uint8_t mapper1_ppu_read(nes_state *nes, uint16_t addr);
void mapper1_ppu_write(nes_state *nes, uint16_t addr, uint8_t value);
int mapper1_state_ok(const nes_state *nes);

void mapper2_setup(nes_state *nes);
uint8_t mapper2_cpu_read(nes_state *nes, uint16_t addr);
void mapper2_cpu_write(nes_state *nes, uint16_t addr, uint8_t value);
uint8_t mapper2_ppu_read(nes_state *nes, uint16_t addr);
void mapper2_ppu_write(nes_state *nes, uint16_t addr, uint8_t value);
int mapper2_state_ok(const nes_state *nes);

void mapper4_setup(nes_state *nes);
uint8_t mapper4_cpu_read(nes_state *nes, uint16_t addr);
void mapper4_cpu_write(nes_state *nes, uint16_t addr, uint8_t value);
uint8_t mapper4_ppu_read(nes_state *nes, uint16_t addr);
void mapper4_ppu_write(nes_state *nes, uint16_t addr, uint8_t value);
void mapper4_scanline(nes_state *nes);
int mapper4_state_ok(const nes_state *nes);

/* Bank arithmetic shared by the mappers: the byte offset of bank `bank` of
 * `size` bytes in data of `total` bytes, the bank number taken modulo the
 * banks that fit (0 when none fits). */
int cart_bank_offset(int bank, int size, int total);

/* A line of the processor trace in the layout of the well-known nestest log:
 * "C000  4C F5 C5  JMP $C5F5 ... A:00 X:00 Y:00 P:24 SP:FD CYC:7". Reads the
 * instruction bytes without side effects. Writes at most size bytes including
 * the terminating zero and returns the length. */
int nes_trace_line(nes_state *nes, char *out, int size);

#ifdef __cplusplus
}
#endif

#endif
