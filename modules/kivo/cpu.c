/* The 2A03 processor as a 6502 without decimal arithmetic, and the
 * processor's bus. Each nes_tick runs one whole instruction and then lets the
 * picture processor catch up by three dots per cycle. */
#include "nes.h"

/* Instruction length in bytes by addressing mode. */
const uint8_t nes_mode_length[15] = {
    0, 3, 3, 3, 1, 2, 1, 2, 3, 2, 2, 2, 2, 2, 2,
};

/* ---- bus ---- */

static uint8_t read_controller(nes_state *nes, int port) {
  nes_controller *pad = &nes->controllers[port];
  uint8_t value = nes->strobe ? pad->buttons : pad->shift;
  pad->shift = value >> 1;
  return value & 1;
}

uint8_t cpu_read8(nes_state *nes, uint16_t addr) {
  if (addr < 0x2000) return nes->ram[addr & 0x07FF];
  if (addr < 0x4000) return ppu_read_register(&nes->ppu, 0x2000 + (addr & 7));
  if (addr == 0x4016 || addr == 0x4017) return read_controller(nes, addr & 1);
  if (addr < 0x4020) return 0;
  return cart_cpu_read(nes, addr);
}

void cpu_sprite_dma(nes_state *nes, uint8_t page) {
  nes_ppu *ppu = &nes->ppu;
  for (int i = 0; i < 256; i++)
    ppu->oam[(uint8_t)(ppu->oam_addr + i)] = cpu_read8(nes, (uint16_t)(page * 256 + i));
  nes->cpu.stall = 513 + (int)(nes->cpu.cycles & 1);
}

void cpu_write8(nes_state *nes, uint16_t addr, uint8_t value) {
  if (addr < 0x2000) {
    nes->ram[addr & 0x07FF] = value;
  } else if (addr < 0x4000) {
    ppu_write_register(&nes->ppu, 0x2000 + (addr & 7), value);
  } else if (addr == 0x4014) {
    ppu_write_register(&nes->ppu, 0x4014, value);
  } else if (addr == 0x4016) {
    nes->strobe = value & 1;
    if (nes->strobe) {
      nes->controllers[0].shift = nes->controllers[0].buttons;
      nes->controllers[1].shift = nes->controllers[1].buttons;
    }
  } else if (addr >= 0x4020) {
    cart_cpu_write(nes, addr, value);
  }
}

/* A little-endian word whose high byte comes from `high`; the low byte is
 * read first, as the reads of some registers have side effects. */
static uint16_t read_pair(nes_state *nes, uint16_t low, uint16_t high) {
  uint8_t lo = cpu_read8(nes, low);
  return (uint16_t)(lo | cpu_read8(nes, high) << 8);
}

static uint16_t read16(nes_state *nes, uint16_t addr) { return read_pair(nes, addr, (uint16_t)(addr + 1)); }

/* ---- helpers ---- */

#define NES(cpu) ((cpu)->nes)

static void push(nes_cpu *cpu, uint8_t value) {
  cpu_write8(NES(cpu), (uint16_t)(0x0100 | cpu->sp), value);
  cpu->sp--;
}

static uint8_t pull(nes_cpu *cpu) {
  cpu->sp++;
  return cpu_read8(NES(cpu), (uint16_t)(0x0100 | cpu->sp));
}

static void push16(nes_cpu *cpu, uint16_t value) {
  push(cpu, (uint8_t)(value >> 8));
  push(cpu, (uint8_t)value);
}

static uint16_t pull16(nes_cpu *cpu) {
  uint16_t lo = pull(cpu);
  return (uint16_t)(lo | (pull(cpu) << 8));
}

uint8_t cpu_status(const nes_cpu *cpu, int brk) {
  return (uint8_t)(cpu->c | cpu->z << 1 | cpu->i << 2 | cpu->d << 3 | (brk ? 0x10 : 0) | 0x20 |
                   cpu->v << 6 | cpu->n << 7);
}

static void set_status(nes_cpu *cpu, uint8_t p) {
  cpu->c = p & 1;
  cpu->z = (p >> 1) & 1;
  cpu->i = (p >> 2) & 1;
  cpu->d = (p >> 3) & 1;
  cpu->v = (p >> 6) & 1;
  cpu->n = (p >> 7) & 1;
}

static void set_zn(nes_cpu *cpu, uint8_t value) {
  cpu->z = value == 0;
  cpu->n = value >> 7;
}

/* Sets z and n from a result and gives it back as a byte. */
static uint8_t zn(nes_cpu *cpu, unsigned value) {
  set_zn(cpu, (uint8_t)value);
  return (uint8_t)value;
}

static uint8_t load(nes_cpu *cpu, uint16_t addr) { return cpu_read8(NES(cpu), addr); }

/* ---- operations ---- */

static int op_adc(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = load(cpu, addr);
  unsigned sum = cpu->a + m + cpu->c;
  cpu->v = (~(cpu->a ^ m) & (cpu->a ^ sum) & 0x80) != 0;
  cpu->c = sum > 0xFF;
  cpu->a = (uint8_t)sum;
  set_zn(cpu, cpu->a);
  return 0;
}

static int op_sbc(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = load(cpu, addr);
  int diff = cpu->a - m - (1 - cpu->c);
  cpu->v = ((cpu->a ^ m) & (cpu->a ^ diff) & 0x80) != 0;
  cpu->c = diff >= 0;
  cpu->a = (uint8_t)diff;
  set_zn(cpu, cpu->a);
  return 0;
}

static int op_and(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, cpu->a & load(cpu, addr)); return 0; }
static int op_ora(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, cpu->a | load(cpu, addr)); return 0; }
static int op_eor(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, cpu->a ^ load(cpu, addr)); return 0; }

static int op_bit(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = load(cpu, addr);
  cpu->z = (cpu->a & m) == 0;
  cpu->v = (m >> 6) & 1;
  cpu->n = m >> 7;
  return 0;
}

static void compare(nes_cpu *cpu, uint8_t reg, uint8_t m) {
  cpu->c = reg >= m;
  set_zn(cpu, (uint8_t)(reg - m));
}

static int op_cmp(nes_cpu *cpu, uint16_t addr, int mode) {
  compare(cpu, cpu->a, load(cpu, addr));
  return 0;
}

static int op_cpx(nes_cpu *cpu, uint16_t addr, int mode) {
  compare(cpu, cpu->x, load(cpu, addr));
  return 0;
}

static int op_cpy(nes_cpu *cpu, uint16_t addr, int mode) {
  compare(cpu, cpu->y, load(cpu, addr));
  return 0;
}

/* Shifts and rotates work on A in accumulator mode, otherwise on memory. */
static uint8_t rmw_read(nes_cpu *cpu, uint16_t addr, int mode) {
  return mode == AM_ACC ? cpu->a : load(cpu, addr);
}

static void rmw_write(nes_cpu *cpu, uint16_t addr, int mode, uint8_t value) {
  if (mode == AM_ACC)
    cpu->a = value;
  else
    cpu_write8(NES(cpu), addr, value);
  set_zn(cpu, value);
}

static int op_asl(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = rmw_read(cpu, addr, mode);
  cpu->c = m >> 7;
  rmw_write(cpu, addr, mode, (uint8_t)(m << 1));
  return 0;
}

static int op_lsr(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = rmw_read(cpu, addr, mode);
  cpu->c = m & 1;
  rmw_write(cpu, addr, mode, m >> 1);
  return 0;
}

static int op_rol(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = rmw_read(cpu, addr, mode);
  uint8_t carry = cpu->c;
  cpu->c = m >> 7;
  rmw_write(cpu, addr, mode, (uint8_t)(m << 1 | carry));
  return 0;
}

static int op_ror(nes_cpu *cpu, uint16_t addr, int mode) {
  uint8_t m = rmw_read(cpu, addr, mode);
  uint8_t carry = cpu->c;
  cpu->c = m & 1;
  rmw_write(cpu, addr, mode, (uint8_t)(m >> 1 | carry << 7));
  return 0;
}

static int op_inc(nes_cpu *cpu, uint16_t addr, int mode) {
  cpu_write8(NES(cpu), addr, zn(cpu, load(cpu, addr) + 1));
  return 0;
}

static int op_dec(nes_cpu *cpu, uint16_t addr, int mode) {
  cpu_write8(NES(cpu), addr, zn(cpu, load(cpu, addr) - 1));
  return 0;
}

static int op_inx(nes_cpu *cpu, uint16_t addr, int mode) { cpu->x = zn(cpu, cpu->x + 1); return 0; }
static int op_iny(nes_cpu *cpu, uint16_t addr, int mode) { cpu->y = zn(cpu, cpu->y + 1); return 0; }
static int op_dex(nes_cpu *cpu, uint16_t addr, int mode) { cpu->x = zn(cpu, cpu->x - 1); return 0; }
static int op_dey(nes_cpu *cpu, uint16_t addr, int mode) { cpu->y = zn(cpu, cpu->y - 1); return 0; }

static int op_lda(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, load(cpu, addr)); return 0; }
static int op_ldx(nes_cpu *cpu, uint16_t addr, int mode) { cpu->x = zn(cpu, load(cpu, addr)); return 0; }
static int op_ldy(nes_cpu *cpu, uint16_t addr, int mode) { cpu->y = zn(cpu, load(cpu, addr)); return 0; }

static int op_sta(nes_cpu *cpu, uint16_t addr, int mode) { cpu_write8(NES(cpu), addr, cpu->a); return 0; }
static int op_stx(nes_cpu *cpu, uint16_t addr, int mode) { cpu_write8(NES(cpu), addr, cpu->x); return 0; }
static int op_sty(nes_cpu *cpu, uint16_t addr, int mode) { cpu_write8(NES(cpu), addr, cpu->y); return 0; }

/* Every transfer but TXS sets z and n. */
static int op_tax(nes_cpu *cpu, uint16_t addr, int mode) { cpu->x = zn(cpu, cpu->a); return 0; }
static int op_tay(nes_cpu *cpu, uint16_t addr, int mode) { cpu->y = zn(cpu, cpu->a); return 0; }
static int op_txa(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, cpu->x); return 0; }
static int op_tya(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, cpu->y); return 0; }
static int op_tsx(nes_cpu *cpu, uint16_t addr, int mode) { cpu->x = zn(cpu, cpu->sp); return 0; }
static int op_txs(nes_cpu *cpu, uint16_t addr, int mode) { cpu->sp = cpu->x; return 0; }

static int op_pha(nes_cpu *cpu, uint16_t addr, int mode) { push(cpu, cpu->a); return 0; }
static int op_php(nes_cpu *cpu, uint16_t addr, int mode) { push(cpu, cpu_status(cpu, 1)); return 0; }
static int op_pla(nes_cpu *cpu, uint16_t addr, int mode) { cpu->a = zn(cpu, pull(cpu)); return 0; }
static int op_plp(nes_cpu *cpu, uint16_t addr, int mode) { set_status(cpu, pull(cpu)); return 0; }

static int op_jmp(nes_cpu *cpu, uint16_t addr, int mode) {
  cpu->pc = addr;
  return 0;
}

static int op_jsr(nes_cpu *cpu, uint16_t addr, int mode) {
  push16(cpu, (uint16_t)(cpu->pc - 1));
  cpu->pc = addr;
  return 0;
}

static int op_rts(nes_cpu *cpu, uint16_t addr, int mode) {
  cpu->pc = (uint16_t)(pull16(cpu) + 1);
  return 0;
}

static int op_rti(nes_cpu *cpu, uint16_t addr, int mode) {
  set_status(cpu, pull(cpu));
  cpu->pc = pull16(cpu);
  return 0;
}

static int op_brk(nes_cpu *cpu, uint16_t addr, int mode) {
  push16(cpu, cpu->pc);
  push(cpu, cpu_status(cpu, 1));
  cpu->i = 1;
  cpu->pc = read16(NES(cpu), 0xFFFE);
  return 0;
}

static int op_nop(nes_cpu *cpu, uint16_t addr, int mode) { return 0; }

/* A taken branch costs one cycle, two when the target lies in another page
 * than the instruction that follows the branch. */
static int branch(nes_cpu *cpu, uint16_t target, int taken) {
  if (!taken) return 0;
  int extra = (target & 0xFF00) != (cpu->pc & 0xFF00) ? 2 : 1;
  cpu->pc = target;
  return extra;
}

static int op_bcc(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, !cpu->c); }
static int op_bcs(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, cpu->c); }
static int op_bne(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, !cpu->z); }
static int op_beq(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, cpu->z); }
static int op_bpl(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, !cpu->n); }
static int op_bmi(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, cpu->n); }
static int op_bvc(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, !cpu->v); }
static int op_bvs(nes_cpu *cpu, uint16_t addr, int mode) { return branch(cpu, addr, cpu->v); }

static int op_clc(nes_cpu *cpu, uint16_t addr, int mode) { cpu->c = 0; return 0; }
static int op_cld(nes_cpu *cpu, uint16_t addr, int mode) { cpu->d = 0; return 0; }
static int op_cli(nes_cpu *cpu, uint16_t addr, int mode) { cpu->i = 0; return 0; }
static int op_clv(nes_cpu *cpu, uint16_t addr, int mode) { cpu->v = 0; return 0; }
static int op_sec(nes_cpu *cpu, uint16_t addr, int mode) { cpu->c = 1; return 0; }
static int op_sed(nes_cpu *cpu, uint16_t addr, int mode) { cpu->d = 1; return 0; }
static int op_sei(nes_cpu *cpu, uint16_t addr, int mode) { cpu->i = 1; return 0; }

/* ---- the instruction table: {mnemonic, opcode, base cycles, page-cross
 * penalty, addressing mode, operation} ---- */

const nes_instruction instructions[256] = {
    {"BRK", 0x00, 7, 0, AM_BRK, op_brk},           /* BRK: software interrupt */
    {"ORA", 0x01, 6, 0, AM_IZX, op_ora},           /* ORA (zp,X): or with accumulator */
    {"ILL", 0x02, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x03, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x04, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ORA", 0x05, 3, 0, AM_ZP, op_ora},            /* ORA zp: or with accumulator */
    {"ASL", 0x06, 5, 0, AM_ZP, op_asl},            /* ASL zp: shift left */
    {"ILL", 0x07, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"PHP", 0x08, 3, 0, AM_IMP, op_php},           /* PHP: push status */
    {"ORA", 0x09, 2, 0, AM_IMM, op_ora},           /* ORA #imm: or with accumulator */
    {"ASL", 0x0A, 2, 0, AM_ACC, op_asl},           /* ASL A: shift left */
    {"ILL", 0x0B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x0C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ORA", 0x0D, 4, 0, AM_ABS, op_ora},           /* ORA abs: or with accumulator */
    {"ASL", 0x0E, 6, 0, AM_ABS, op_asl},           /* ASL abs: shift left */
    {"ILL", 0x0F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BPL", 0x10, 2, 1, AM_REL, op_bpl},           /* BPL rel: branch if positive, +1 taken, +2 to another page */
    {"ORA", 0x11, 5, 1, AM_IZY, op_ora},           /* ORA (zp),Y: or with accumulator, +1 on page cross */
    {"ILL", 0x12, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x13, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x14, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ORA", 0x15, 4, 0, AM_ZPX, op_ora},           /* ORA zp,X: or with accumulator */
    {"ASL", 0x16, 6, 0, AM_ZPX, op_asl},           /* ASL zp,X: shift left */
    {"ILL", 0x17, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CLC", 0x18, 2, 0, AM_IMP, op_clc},           /* CLC: clear carry */
    {"ORA", 0x19, 4, 1, AM_ABY, op_ora},           /* ORA abs,Y: or with accumulator, +1 on page cross */
    {"ILL", 0x1A, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x1B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x1C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ORA", 0x1D, 4, 1, AM_ABX, op_ora},           /* ORA abs,X: or with accumulator, +1 on page cross */
    {"ASL", 0x1E, 7, 0, AM_ABX, op_asl},           /* ASL abs,X: shift left */
    {"ILL", 0x1F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"JSR", 0x20, 6, 0, AM_ABS, op_jsr},           /* JSR abs: jump to subroutine */
    {"AND", 0x21, 6, 0, AM_IZX, op_and},           /* AND (zp,X): and with accumulator */
    {"ILL", 0x22, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x23, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BIT", 0x24, 3, 0, AM_ZP, op_bit},            /* BIT zp: test bits */
    {"AND", 0x25, 3, 0, AM_ZP, op_and},            /* AND zp: and with accumulator */
    {"ROL", 0x26, 5, 0, AM_ZP, op_rol},            /* ROL zp: rotate left */
    {"ILL", 0x27, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"PLP", 0x28, 4, 0, AM_IMP, op_plp},           /* PLP: pull status */
    {"AND", 0x29, 2, 0, AM_IMM, op_and},           /* AND #imm: and with accumulator */
    {"ROL", 0x2A, 2, 0, AM_ACC, op_rol},           /* ROL A: rotate left */
    {"ILL", 0x2B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BIT", 0x2C, 4, 0, AM_ABS, op_bit},           /* BIT abs: test bits */
    {"AND", 0x2D, 4, 0, AM_ABS, op_and},           /* AND abs: and with accumulator */
    {"ROL", 0x2E, 6, 0, AM_ABS, op_rol},           /* ROL abs: rotate left */
    {"ILL", 0x2F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BMI", 0x30, 2, 1, AM_REL, op_bmi},           /* BMI rel: branch if negative, +1 taken, +2 to another page */
    {"AND", 0x31, 5, 1, AM_IZY, op_and},           /* AND (zp),Y: and with accumulator, +1 on page cross */
    {"ILL", 0x32, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x33, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x34, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"AND", 0x35, 4, 0, AM_ZPX, op_and},           /* AND zp,X: and with accumulator */
    {"ROL", 0x36, 6, 0, AM_ZPX, op_rol},           /* ROL zp,X: rotate left */
    {"ILL", 0x37, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"SEC", 0x38, 2, 0, AM_IMP, op_sec},           /* SEC: set carry */
    {"AND", 0x39, 4, 1, AM_ABY, op_and},           /* AND abs,Y: and with accumulator, +1 on page cross */
    {"ILL", 0x3A, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x3B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x3C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"AND", 0x3D, 4, 1, AM_ABX, op_and},           /* AND abs,X: and with accumulator, +1 on page cross */
    {"ROL", 0x3E, 7, 0, AM_ABX, op_rol},           /* ROL abs,X: rotate left */
    {"ILL", 0x3F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"RTI", 0x40, 6, 0, AM_IMP, op_rti},           /* RTI: return from interrupt */
    {"EOR", 0x41, 6, 0, AM_IZX, op_eor},           /* EOR (zp,X): exclusive or with accumulator */
    {"ILL", 0x42, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x43, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x44, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"EOR", 0x45, 3, 0, AM_ZP, op_eor},            /* EOR zp: exclusive or with accumulator */
    {"LSR", 0x46, 5, 0, AM_ZP, op_lsr},            /* LSR zp: shift right */
    {"ILL", 0x47, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"PHA", 0x48, 3, 0, AM_IMP, op_pha},           /* PHA: push accumulator */
    {"EOR", 0x49, 2, 0, AM_IMM, op_eor},           /* EOR #imm: exclusive or with accumulator */
    {"LSR", 0x4A, 2, 0, AM_ACC, op_lsr},           /* LSR A: shift right */
    {"ILL", 0x4B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"JMP", 0x4C, 3, 0, AM_ABS, op_jmp},           /* JMP abs: jump */
    {"EOR", 0x4D, 4, 0, AM_ABS, op_eor},           /* EOR abs: exclusive or with accumulator */
    {"LSR", 0x4E, 6, 0, AM_ABS, op_lsr},           /* LSR abs: shift right */
    {"ILL", 0x4F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BVC", 0x50, 2, 1, AM_REL, op_bvc},           /* BVC rel: branch if overflow clear, +1 taken, +2 to another page */
    {"EOR", 0x51, 5, 1, AM_IZY, op_eor},           /* EOR (zp),Y: exclusive or with accumulator, +1 on page cross */
    {"ILL", 0x52, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x53, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x54, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"EOR", 0x55, 4, 0, AM_ZPX, op_eor},           /* EOR zp,X: exclusive or with accumulator */
    {"LSR", 0x56, 6, 0, AM_ZPX, op_lsr},           /* LSR zp,X: shift right */
    {"ILL", 0x57, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CLI", 0x58, 2, 0, AM_IMP, op_cli},           /* CLI: clear interrupt disable */
    {"EOR", 0x59, 4, 1, AM_ABY, op_eor},           /* EOR abs,Y: exclusive or with accumulator, +1 on page cross */
    {"ILL", 0x5A, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x5B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x5C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"EOR", 0x5D, 4, 1, AM_ABX, op_eor},           /* EOR abs,X: exclusive or with accumulator, +1 on page cross */
    {"LSR", 0x5E, 7, 0, AM_ABX, op_lsr},           /* LSR abs,X: shift right */
    {"ILL", 0x5F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"RTS", 0x60, 6, 0, AM_IMP, op_rts},           /* RTS: return from subroutine */
    {"ADC", 0x61, 6, 0, AM_IZX, op_adc},           /* ADC (zp,X): add with carry */
    {"ILL", 0x62, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x63, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x64, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ADC", 0x65, 3, 0, AM_ZP, op_adc},            /* ADC zp: add with carry */
    {"ROR", 0x66, 5, 0, AM_ZP, op_ror},            /* ROR zp: rotate right */
    {"ILL", 0x67, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"PLA", 0x68, 4, 0, AM_IMP, op_pla},           /* PLA: pull accumulator */
    {"ADC", 0x69, 2, 0, AM_IMM, op_adc},           /* ADC #imm: add with carry */
    {"ROR", 0x6A, 2, 0, AM_ACC, op_ror},           /* ROR A: rotate right */
    {"ILL", 0x6B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"JMP", 0x6C, 5, 0, AM_IND, op_jmp},           /* JMP (abs): jump */
    {"ADC", 0x6D, 4, 0, AM_ABS, op_adc},           /* ADC abs: add with carry */
    {"ROR", 0x6E, 6, 0, AM_ABS, op_ror},           /* ROR abs: rotate right */
    {"ILL", 0x6F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BVS", 0x70, 2, 1, AM_REL, op_bvs},           /* BVS rel: branch if overflow set, +1 taken, +2 to another page */
    {"ADC", 0x71, 5, 1, AM_IZY, op_adc},           /* ADC (zp),Y: add with carry, +1 on page cross */
    {"ILL", 0x72, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x73, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x74, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ADC", 0x75, 4, 0, AM_ZPX, op_adc},           /* ADC zp,X: add with carry */
    {"ROR", 0x76, 6, 0, AM_ZPX, op_ror},           /* ROR zp,X: rotate right */
    {"ILL", 0x77, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"SEI", 0x78, 2, 0, AM_IMP, op_sei},           /* SEI: set interrupt disable */
    {"ADC", 0x79, 4, 1, AM_ABY, op_adc},           /* ADC abs,Y: add with carry, +1 on page cross */
    {"ILL", 0x7A, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x7B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x7C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ADC", 0x7D, 4, 1, AM_ABX, op_adc},           /* ADC abs,X: add with carry, +1 on page cross */
    {"ROR", 0x7E, 7, 0, AM_ABX, op_ror},           /* ROR abs,X: rotate right */
    {"ILL", 0x7F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x80, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"STA", 0x81, 6, 0, AM_IZX, op_sta},           /* STA (zp,X): store accumulator */
    {"ILL", 0x82, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x83, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"STY", 0x84, 3, 0, AM_ZP, op_sty},            /* STY zp: store Y */
    {"STA", 0x85, 3, 0, AM_ZP, op_sta},            /* STA zp: store accumulator */
    {"STX", 0x86, 3, 0, AM_ZP, op_stx},            /* STX zp: store X */
    {"ILL", 0x87, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"DEY", 0x88, 2, 0, AM_IMP, op_dey},           /* DEY: decrement Y */
    {"ILL", 0x89, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"TXA", 0x8A, 2, 0, AM_IMP, op_txa},           /* TXA: X to A */
    {"ILL", 0x8B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"STY", 0x8C, 4, 0, AM_ABS, op_sty},           /* STY abs: store Y */
    {"STA", 0x8D, 4, 0, AM_ABS, op_sta},           /* STA abs: store accumulator */
    {"STX", 0x8E, 4, 0, AM_ABS, op_stx},           /* STX abs: store X */
    {"ILL", 0x8F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BCC", 0x90, 2, 1, AM_REL, op_bcc},           /* BCC rel: branch if carry clear, +1 taken, +2 to another page */
    {"STA", 0x91, 6, 0, AM_IZY, op_sta},           /* STA (zp),Y: store accumulator */
    {"ILL", 0x92, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x93, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"STY", 0x94, 4, 0, AM_ZPX, op_sty},           /* STY zp,X: store Y */
    {"STA", 0x95, 4, 0, AM_ZPX, op_sta},           /* STA zp,X: store accumulator */
    {"STX", 0x96, 4, 0, AM_ZPY, op_stx},           /* STX zp,Y: store X */
    {"ILL", 0x97, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"TYA", 0x98, 2, 0, AM_IMP, op_tya},           /* TYA: Y to A */
    {"STA", 0x99, 5, 0, AM_ABY, op_sta},           /* STA abs,Y: store accumulator */
    {"TXS", 0x9A, 2, 0, AM_IMP, op_txs},           /* TXS: X to stack pointer */
    {"ILL", 0x9B, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x9C, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"STA", 0x9D, 5, 0, AM_ABX, op_sta},           /* STA abs,X: store accumulator */
    {"ILL", 0x9E, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0x9F, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"LDY", 0xA0, 2, 0, AM_IMM, op_ldy},           /* LDY #imm: load Y */
    {"LDA", 0xA1, 6, 0, AM_IZX, op_lda},           /* LDA (zp,X): load accumulator */
    {"LDX", 0xA2, 2, 0, AM_IMM, op_ldx},           /* LDX #imm: load X */
    {"ILL", 0xA3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"LDY", 0xA4, 3, 0, AM_ZP, op_ldy},            /* LDY zp: load Y */
    {"LDA", 0xA5, 3, 0, AM_ZP, op_lda},            /* LDA zp: load accumulator */
    {"LDX", 0xA6, 3, 0, AM_ZP, op_ldx},            /* LDX zp: load X */
    {"ILL", 0xA7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"TAY", 0xA8, 2, 0, AM_IMP, op_tay},           /* TAY: A to Y */
    {"LDA", 0xA9, 2, 0, AM_IMM, op_lda},           /* LDA #imm: load accumulator */
    {"TAX", 0xAA, 2, 0, AM_IMP, op_tax},           /* TAX: A to X */
    {"ILL", 0xAB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"LDY", 0xAC, 4, 0, AM_ABS, op_ldy},           /* LDY abs: load Y */
    {"LDA", 0xAD, 4, 0, AM_ABS, op_lda},           /* LDA abs: load accumulator */
    {"LDX", 0xAE, 4, 0, AM_ABS, op_ldx},           /* LDX abs: load X */
    {"ILL", 0xAF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BCS", 0xB0, 2, 1, AM_REL, op_bcs},           /* BCS rel: branch if carry set, +1 taken, +2 to another page */
    {"LDA", 0xB1, 5, 1, AM_IZY, op_lda},           /* LDA (zp),Y: load accumulator, +1 on page cross */
    {"ILL", 0xB2, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xB3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"LDY", 0xB4, 4, 0, AM_ZPX, op_ldy},           /* LDY zp,X: load Y */
    {"LDA", 0xB5, 4, 0, AM_ZPX, op_lda},           /* LDA zp,X: load accumulator */
    {"LDX", 0xB6, 4, 0, AM_ZPY, op_ldx},           /* LDX zp,Y: load X */
    {"ILL", 0xB7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CLV", 0xB8, 2, 0, AM_IMP, op_clv},           /* CLV: clear overflow */
    {"LDA", 0xB9, 4, 1, AM_ABY, op_lda},           /* LDA abs,Y: load accumulator, +1 on page cross */
    {"TSX", 0xBA, 2, 0, AM_IMP, op_tsx},           /* TSX: stack pointer to X */
    {"ILL", 0xBB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"LDY", 0xBC, 4, 1, AM_ABX, op_ldy},           /* LDY abs,X: load Y, +1 on page cross */
    {"LDA", 0xBD, 4, 1, AM_ABX, op_lda},           /* LDA abs,X: load accumulator, +1 on page cross */
    {"LDX", 0xBE, 4, 1, AM_ABY, op_ldx},           /* LDX abs,Y: load X, +1 on page cross */
    {"ILL", 0xBF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPY", 0xC0, 2, 0, AM_IMM, op_cpy},           /* CPY #imm: compare with Y */
    {"CMP", 0xC1, 6, 0, AM_IZX, op_cmp},           /* CMP (zp,X): compare with accumulator */
    {"ILL", 0xC2, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xC3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPY", 0xC4, 3, 0, AM_ZP, op_cpy},            /* CPY zp: compare with Y */
    {"CMP", 0xC5, 3, 0, AM_ZP, op_cmp},            /* CMP zp: compare with accumulator */
    {"DEC", 0xC6, 5, 0, AM_ZP, op_dec},            /* DEC zp: decrement memory */
    {"ILL", 0xC7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"INY", 0xC8, 2, 0, AM_IMP, op_iny},           /* INY: increment Y */
    {"CMP", 0xC9, 2, 0, AM_IMM, op_cmp},           /* CMP #imm: compare with accumulator */
    {"DEX", 0xCA, 2, 0, AM_IMP, op_dex},           /* DEX: decrement X */
    {"ILL", 0xCB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPY", 0xCC, 4, 0, AM_ABS, op_cpy},           /* CPY abs: compare with Y */
    {"CMP", 0xCD, 4, 0, AM_ABS, op_cmp},           /* CMP abs: compare with accumulator */
    {"DEC", 0xCE, 6, 0, AM_ABS, op_dec},           /* DEC abs: decrement memory */
    {"ILL", 0xCF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BNE", 0xD0, 2, 1, AM_REL, op_bne},           /* BNE rel: branch if not zero, +1 taken, +2 to another page */
    {"CMP", 0xD1, 5, 1, AM_IZY, op_cmp},           /* CMP (zp),Y: compare with accumulator, +1 on page cross */
    {"ILL", 0xD2, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xD3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xD4, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CMP", 0xD5, 4, 0, AM_ZPX, op_cmp},           /* CMP zp,X: compare with accumulator */
    {"DEC", 0xD6, 6, 0, AM_ZPX, op_dec},           /* DEC zp,X: decrement memory */
    {"ILL", 0xD7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CLD", 0xD8, 2, 0, AM_IMP, op_cld},           /* CLD: clear decimal */
    {"CMP", 0xD9, 4, 1, AM_ABY, op_cmp},           /* CMP abs,Y: compare with accumulator, +1 on page cross */
    {"ILL", 0xDA, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xDB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xDC, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CMP", 0xDD, 4, 1, AM_ABX, op_cmp},           /* CMP abs,X: compare with accumulator, +1 on page cross */
    {"DEC", 0xDE, 7, 0, AM_ABX, op_dec},           /* DEC abs,X: decrement memory */
    {"ILL", 0xDF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPX", 0xE0, 2, 0, AM_IMM, op_cpx},           /* CPX #imm: compare with X */
    {"SBC", 0xE1, 6, 0, AM_IZX, op_sbc},           /* SBC (zp,X): subtract with borrow */
    {"ILL", 0xE2, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xE3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPX", 0xE4, 3, 0, AM_ZP, op_cpx},            /* CPX zp: compare with X */
    {"SBC", 0xE5, 3, 0, AM_ZP, op_sbc},            /* SBC zp: subtract with borrow */
    {"INC", 0xE6, 5, 0, AM_ZP, op_inc},            /* INC zp: increment memory */
    {"ILL", 0xE7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"INX", 0xE8, 2, 0, AM_IMP, op_inx},           /* INX: increment X */
    {"SBC", 0xE9, 2, 0, AM_IMM, op_sbc},           /* SBC #imm: subtract with borrow */
    {"NOP", 0xEA, 2, 0, AM_IMP, op_nop},           /* NOP: no operation */
    {"ILL", 0xEB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"CPX", 0xEC, 4, 0, AM_ABS, op_cpx},           /* CPX abs: compare with X */
    {"SBC", 0xED, 4, 0, AM_ABS, op_sbc},           /* SBC abs: subtract with borrow */
    {"INC", 0xEE, 6, 0, AM_ABS, op_inc},           /* INC abs: increment memory */
    {"ILL", 0xEF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"BEQ", 0xF0, 2, 1, AM_REL, op_beq},           /* BEQ rel: branch if zero, +1 taken, +2 to another page */
    {"SBC", 0xF1, 5, 1, AM_IZY, op_sbc},           /* SBC (zp),Y: subtract with borrow, +1 on page cross */
    {"ILL", 0xF2, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xF3, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xF4, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"SBC", 0xF5, 4, 0, AM_ZPX, op_sbc},           /* SBC zp,X: subtract with borrow */
    {"INC", 0xF6, 6, 0, AM_ZPX, op_inc},           /* INC zp,X: increment memory */
    {"ILL", 0xF7, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"SED", 0xF8, 2, 0, AM_IMP, op_sed},           /* SED: set decimal */
    {"SBC", 0xF9, 4, 1, AM_ABY, op_sbc},           /* SBC abs,Y: subtract with borrow, +1 on page cross */
    {"ILL", 0xFA, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xFB, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"ILL", 0xFC, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
    {"SBC", 0xFD, 4, 1, AM_ABX, op_sbc},           /* SBC abs,X: subtract with borrow, +1 on page cross */
    {"INC", 0xFE, 7, 0, AM_ABX, op_inc},           /* INC abs,X: increment memory */
    {"ILL", 0xFF, 1, 0, AM_IMP, NULL},             /* undocumented, not emulated */
};

/* ---- stepping ---- */

/* Effective address of the instruction at pc by its mode; sets *crossed
 * when indexing moved the address into another page. */
static uint16_t effective_address(nes_state *nes, uint16_t pc, int mode, int *crossed) {
  nes_cpu *cpu = &nes->cpu;
  uint16_t base, addr, ptr;
  uint8_t zp;
  switch (mode) {
  case AM_ABS:
    return read16(nes, (uint16_t)(pc + 1));
  case AM_ABX:
  case AM_ABY:
    base = read16(nes, (uint16_t)(pc + 1));
    addr = (uint16_t)(base + (mode == AM_ABX ? cpu->x : cpu->y));
    *crossed = (addr & 0xFF00) != (base & 0xFF00);
    return addr;
  case AM_IMM:
    return (uint16_t)(pc + 1);
  case AM_IND:
    ptr = read16(nes, (uint16_t)(pc + 1));
    return read_pair(nes, ptr, (uint16_t)((ptr & 0xFF00) | ((ptr + 1) & 0xFF)));
  case AM_IZX:
    zp = (uint8_t)(cpu_read8(nes, (uint16_t)(pc + 1)) + cpu->x);
    return read_pair(nes, zp, (uint8_t)(zp + 1));
  case AM_IZY:
    zp = cpu_read8(nes, (uint16_t)(pc + 1));
    base = read_pair(nes, zp, (uint8_t)(zp + 1));
    addr = (uint16_t)(base + cpu->y);
    *crossed = (addr & 0xFF00) != (base & 0xFF00);
    return addr;
  case AM_REL:
    return (uint16_t)(pc + 2 + (int8_t)cpu_read8(nes, (uint16_t)(pc + 1)));
  case AM_ZP:
    return cpu_read8(nes, (uint16_t)(pc + 1));
  case AM_ZPX:
    return (uint8_t)(cpu_read8(nes, (uint16_t)(pc + 1)) + cpu->x);
  case AM_ZPY:
    return (uint8_t)(cpu_read8(nes, (uint16_t)(pc + 1)) + cpu->y);
  default: /* accumulator, implied, BRK */
    return 0;
  }
}

static void run_ppu(nes_state *nes, int cycles, bool *frame) { ppu_run(&nes->ppu, 3 * cycles, frame); }

int nes_tick(nes_state *nes, bool *frame) {
  nes_cpu *cpu = &nes->cpu;
  if (cpu->stall > 0) {
    cpu->stall--;
    run_ppu(nes, 1, frame);
    return 1;
  }
  int cycles = 0;
  if (cpu->interrupt == NES_INT_NMI || cpu->interrupt == NES_INT_IRQ) {
    push16(cpu, cpu->pc);
    push(cpu, cpu_status(cpu, 0));
    cpu->i = 1;
    cpu->pc = read16(nes, cpu->interrupt == NES_INT_NMI ? 0xFFFA : 0xFFFE);
    cpu->interrupt = NES_INT_NONE;
    cycles = 7;
  }
  const nes_instruction *ins = &instructions[cpu_read8(nes, cpu->pc)];
  if (!ins->op) {
    cpu->cycles += (uint64_t)cycles;
    run_ppu(nes, cycles, frame);
    return 0;
  }
  int crossed = 0;
  uint16_t addr = effective_address(nes, cpu->pc, ins->mode, &crossed);
  cpu->pc = (uint16_t)(cpu->pc + nes_mode_length[ins->mode]);
  cycles += ins->cycles + ins->op(cpu, addr, ins->mode);
  if (crossed && ins->page_penalty) cycles++;
  cpu->cycles += (uint64_t)cycles;
  run_ppu(nes, cycles, frame);
  return 1;
}
