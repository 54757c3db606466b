/* The processor trace, one line per instruction in the column layout of the
 * nestest log, so that a run can be compared with that log by a diff. */
#include "nes.h"

/* len counts the characters asked for, not those stored, so it may grow past size while out is
   never overrun. */
typedef struct {
  char *out;
  int size, len;
} line_buf;

static void put(line_buf *b, char c) {
  /* The last byte stays reserved for the terminator. len advances even when the character is
     dropped, which keeps pad_to columns and the returned length independent of the buffer size. */
  if (b->len < b->size - 1) b->out[b->len] = c;
  b->len++;
}

static void put_text(line_buf *b, const char *s) {
  while (*s) put(b, *s++);
}

static void put_hex(line_buf *b, unsigned value, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; i--) put(b, hex[(value >> (4 * i)) & 15]);
}

static void put_dec(line_buf *b, uint64_t value) {
  char digits[24];
  int n = 0;
  /* Testing at the end gives zero its one digit. Digits arrive lowest first and are emitted
     backwards; 24 places hold the 20 digits of the largest 64-bit value. */
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) put(b, digits[--n]);
}

static void pad_to(line_buf *b, int column) {
  while (b->len < column) put(b, ' ');
}

/* Reads without the side effects of the register reads. */
static uint8_t peek(nes_state *nes, uint16_t addr) {
  /* The 2 KB of RAM repeat up to 0x1FFF: 0x0805 reads ram[5]. */
  if (addr < 0x2000) return nes->ram[addr & 0x07FF];
  if (addr < 0x4020) return 0;
  return cart_cpu_read(nes, addr);
}

int nes_trace_line(nes_state *nes, char *out, int size) {
  line_buf b = {out, size, 0};
  const nes_cpu *cpu = &nes->cpu;
  uint16_t pc = cpu->pc;
  const nes_instruction *ins = &instructions[peek(nes, pc)];
  /* An entry without an op is shown as a single byte with no operand, whatever its mode says. */
  int length = ins->op ? nes_mode_length[ins->mode] : 1;
  uint8_t op1 = peek(nes, (uint16_t)(pc + 1)), op2 = peek(nes, (uint16_t)(pc + 2));
  /* The low byte comes first: 0x34, 0x12 print as $1234. */
  unsigned word = (unsigned)(op1 | op2 << 8);

  put_hex(&b, pc, 4);
  put_text(&b, "  ");
  for (int i = 0; i < length; i++) {
    put_hex(&b, peek(nes, (uint16_t)(pc + i)), 2);
    put(&b, ' ');
  }
  pad_to(&b, 16);
  put_text(&b, ins->name);
  put(&b, ' ');
  switch (ins->op ? ins->mode : AM_IMP) {
  case AM_ABS: put(&b, '$'); put_hex(&b, word, 4); break;
  case AM_ABX: put(&b, '$'); put_hex(&b, word, 4); put_text(&b, ",X"); break;
  case AM_ABY: put(&b, '$'); put_hex(&b, word, 4); put_text(&b, ",Y"); break;
  case AM_ACC: put(&b, 'A'); break;
  case AM_IMM: put_text(&b, "#$"); put_hex(&b, op1, 2); break;
  case AM_IND: put_text(&b, "($"); put_hex(&b, word, 4); put(&b, ')'); break;
  case AM_IZX: put_text(&b, "($"); put_hex(&b, op1, 2); put_text(&b, ",X)"); break;
  case AM_IZY: put_text(&b, "($"); put_hex(&b, op1, 2); put_text(&b, "),Y"); break;
  /* The offset is signed and counts from the next instruction: at 0xC000, an operand of 0xFE is -2
     and prints $C000. */
  case AM_REL: put(&b, '$'); put_hex(&b, (uint16_t)(pc + 2 + (int8_t)op1), 4); break;
  case AM_ZP: put(&b, '$'); put_hex(&b, op1, 2); break;
  case AM_ZPX: put(&b, '$'); put_hex(&b, op1, 2); put_text(&b, ",X"); break;
  case AM_ZPY: put(&b, '$'); put_hex(&b, op1, 2); put_text(&b, ",Y"); break;
  default: break;
  }
  pad_to(&b, 48);
  put_text(&b, "A:"); put_hex(&b, cpu->a, 2);
  put_text(&b, " X:"); put_hex(&b, cpu->x, 2);
  put_text(&b, " Y:"); put_hex(&b, cpu->y, 2);
  put_text(&b, " P:"); put_hex(&b, cpu_status(cpu, 0), 2);
  put_text(&b, " SP:"); put_hex(&b, cpu->sp, 2);
  put_text(&b, " CYC:"); put_dec(&b, cpu->cycles);
  /* A cut line ends in its last byte. The full length is returned, so a result of size or more
     means truncation. */
  if (size > 0) out[b.len < size ? b.len : size - 1] = 0;
  return b.len;
}
