// The system's one error channel: a code in `err` and an optional detail text.
#pragma once
#include <cstdint>

typedef uint32_t token_t;

enum {
  ERR_OK = 0,
  ERR_DIVBY0 = 1, ERR_FP, ERR_VOF, ERR_SOR, ERR_IBUFOF, ERR_GSTKOF, ERR_GSTKUF,
  ERR_ASTKOF, ERR_UNDEFARG, ERR_LSTKOF, ERR_LSTKUF, ERR_FORWOV, ERR_FORWOTO,
  ERR_LETWOV, ERR_IFWOC, ERR_IFSTKOF, ERR_IFSTKUF, ERR_ULN, ERR_PAREN, ERR_VWOEQ,
  ERR_COM, ERR_VALUE, ERR_RANGE, ERR_NOPRG, ERR_SYNTAX, ERR_SYS, ERR_CTR_C,
  ERR_LONG, ERR_FILE_WRITE, ERR_FILE_READ, ERR_GPIO, ERR_LONGPATH, ERR_FILE_OPEN,
  ERR_FILE_NOT_OPEN, ERR_SD_NOT_READY, ERR_BAD_FNAME, ERR_NOT_SUPPORTED,
  ERR_SCREEN_FULL, ERR_OOM, ERR_CONT, ERR_UNDEFARR, ERR_UNDEFPROC, ERR_UNDEFLABEL,
  ERR_DUPPROC, ERR_DUPLABEL, ERR_OOD, ERR_IO, ERR_TYPE, ERR_GLOBAL, ERR_EMPTY,
  ERR_NOENDIF, ERR_ARGS, ERR_FORMAT, ERR_USING, ERR_NETWORK, ERR_NOT_DIR,
  ERR_WHILEWOW, ERR_STACKOF, ERR_FILE_SEEK, ERR_TSF, ERR_UNK, ERR_PROCWOC,
  ERR_CHAIN, ERR_UNDEFSYM, ERR_COMPILE, ERR_FONT, ERR_NOEXIT, ERR_OS,
  ERR_DATA_ABORT,
  ERR_COUNT  // number of codes with a message (70)
};
static_assert(ERR_DATA_ABORT == 69, "error codes must match their messages");

extern uint8_t err;               // 0 = no error
extern const char *err_expected;  // borrowed detail text or null

// Scratch buffers shared by the interpreter: `tbuf` holds error details and the
// text of output device 3, `lbuf` the typed line and formatted numbers.
extern char tbuf[256];
extern char lbuf[256];

// Raise Illegal value with a "from %d to %d", "min %d" or "max %d" detail.
void E_VALUE(int low, int high);
// Raise Syntax error with an "expected" detail naming the keyword of token t.
void E_SYNTAX(token_t t);

// Translation of an English message for the configured language.  The
// declaration matches the C library's own gettext, so that both may be seen
// in one file; ours is the one the program links.
extern "C" char *gettext(const char *text) noexcept;
