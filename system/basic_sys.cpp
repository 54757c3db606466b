// Statements and functions that reach the host process: the environment,
// waiting, raw memory, date and time, system information, the shell and
// the hardware statements this host refuses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <SDL.h>
#include "basic.h"
#include "events.h"
#include "messages.h"
#include "output.h"
#include "screen/tvutil.h"
#include "sdl/sdlaudio.h"
#include "system/basic_sys.h"
#include "system/process_memory.h"
#include "utf8.h"

void basic_init_environment() {
  setenv("HOSTTYPE", "x86_64", 1);
  const char *home = getenv("HOME");
  const char *root = getenv("QUORVEL_ROOT");
  if (root && (!home || !strcmp(home, "/root") || !strcmp(home, "/")))
    setenv("HOME", root, 1);
  setenv("TERM", "cons25-debian", 1);
}

int shell_list(const std::vector<BString> &list) {
  BString line;
  for (size_t i = 0; i < list.size(); i++) {
    if (i) line += ' ';
    line += list[i];
  }
  // What BASIC printed to the host's output comes before the command's own.
  fflush(stdout);
  int status = system(line.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BString shell_quote(const char *word) {
  BString q("'");
  for (const char *p = word; *p; p++) {
    if (*p == '\'') q += "'\\''";
    else q += *p;
  }
  q += '\'';
  return q;
}

void c_puts_escaped(const char *text, uint8_t devno) {
  for (const char *p = text; *p; p++) {
    if (*p == '\\' && p[1]) c_putch(0x100000 + (unsigned char)*++p, devno);
    else c_putch((unsigned char)*p, devno);
  }
}

bool paren_open(Basic *b) {
  if (*b->cur_token != I_OPENPAR) { err = ERR_PAREN; return false; }
  b->cur_token++;
  return true;
}

bool paren_close(Basic *b) {
  if (*b->cur_token != I_CLOSEPAR) { err = ERR_PAREN; return false; }
  b->cur_token++;
  return true;
}

void skip_empty_parens(Basic *b) {
  if (b->cur_token[0] == I_OPENPAR && b->cur_token[1] == I_CLOSEPAR) b->cur_token += 2;
}

// ---- The environment and waiting ----

BString Basic::senviron() {
  if (!paren_open(this)) return BString();
  BString name = istrexp();
  if (err) return BString();
  if (!paren_close(this)) return BString();
  const char *v = getenv(name.c_str());
  return BString(v ? v : "");
}

void Basic::iwait() {
  uint32_t ms;
  if (getParam(ms, TOK_NONE)) return;
  qv_wait(ms);
}

// ---- Raw memory ----
// Addresses are process addresses truncated from the BASIC number.  An
// address the process cannot read or write is refused with Data Abort
// instead of ending the process.

namespace {

bool address_ok(uint64_t a, unsigned align, uint8_t misaligned = ERR_RANGE) {
  if (a == 0) { err = ERR_RANGE; return false; }
  if (a % align) {
    err = misaligned;
    err_expected = gettext("misaligned address");
    return false;
  }
  return true;
}

template <class T> double peek_value(Basic *b) {
  double v = b->getparam();
  if (err) return 0;
  uint64_t a = to_uint64(v);
  if (!address_ok(a, sizeof(T))) return 0;
  T x;
  if (!mem_read(a, &x, sizeof x)) { err = ERR_DATA_ABORT; return 0; }
  return x;
}

// POKE, POKEW and POKED: the values are read and stored one at a time.
template <class T> void poke_values(Basic *b) {
  double av;
  if (b->getParam(av, I_COMMA)) return;
  uint64_t a = to_uint64(av);
  if (!address_ok(a, sizeof(T))) return;
  for (;;) {
    double v = b->iexp();
    if (err) return;
    T x = (T)(uint64_t)to_int64(v);
    if (!mem_write(a, &x, sizeof x)) { err = ERR_DATA_ABORT; return; }
    a += sizeof x;
    if (*b->cur_token != I_COMMA) return;
    b->cur_token++;
  }
}

// The bytes from a up to the first zero byte, read a page at a time so
// that no read crosses into a page that may not exist.
bool read_zero_terminated(uint64_t a, BString &out) {
  const uint64_t page = 4096;
  char buf[4096];
  for (;;) {
    size_t part = (size_t)(page - a % page);
    if (!mem_read(a, buf, part)) { err = ERR_DATA_ABORT; return false; }
    const char *z = (const char *)memchr(buf, 0, part);
    size_t n = z ? (size_t)(z - buf) : part;
    if (!out.concat(buf, (unsigned)n) && n) { err = ERR_OOM; return false; }
    if (z) return true;
    a += part;
  }
}

}  // namespace

double Basic::npeek() { return peek_value<uint8_t>(this); }
double Basic::npeekw() { return peek_value<uint16_t>(this); }
double Basic::npeekd() { return peek_value<uint32_t>(this); }

BString Basic::speek() {
  if (!paren_open(this)) return BString();
  double av, lv;
  if (getParam(av, I_COMMA) || getParam(lv, I_CLOSEPAR)) return BString();
  uint64_t a = to_uint64(av);
  int len = to_int32(lv);
  if (a == 0 || len < 0) { err = ERR_RANGE; return BString(); }
  if (!address_ok(a, 2, ERR_VALUE)) return BString();
  BString out;
  if (len == 0) {
    if (!read_zero_terminated(a, out)) return BString();
    return out;
  }
  if (!out.reserve((unsigned)len)) { err = ERR_OOM; return BString(); }
  if (!mem_read(a, out.wbuffer(), (size_t)len)) { err = ERR_DATA_ABORT; return BString(); }
  out.setLength((unsigned)len);
  return out;
}

void Basic::ipoke() { poke_values<uint8_t>(this); }
void Basic::ipokew() { poke_values<uint16_t>(this); }
void Basic::ipoked() { poke_values<uint32_t>(this); }

void Basic::ipokestr() {
  double av;
  if (getParam(av, I_COMMA)) return;
  uint64_t a = to_uint64(av);
  if (!address_ok(a, 1)) return;
  BString s = istrexp();
  if (err) return;
  if (!mem_write(a, s.c_str(), s.length())) err = ERR_DATA_ABORT;
}

// SYS addr calls native code.  Only an address inside an executable mapping
// is called; anything else would end the process at once.
void Basic::isys() {
  double v = iexp();
  if (err) return;
  uint64_t a = to_uint64(v);
  if (!mem_executable(a)) { err = ERR_DATA_ABORT; return; }
  ((void (*)())(uintptr_t)a)();
}

// ---- System information ----

double Basic::nsys() {
  double v = getparam();
  if (err) return 0;
  int n = to_int32(v);
  switch (n) {
  case 0: return (double)(uintptr_t)program;
  case 1: return (double)((uintptr_t)tvfont + 3);
  case 2: return 6;
  default: E_VALUE(0, 2); return 0;
  }
}

BString Basic::ssys() {
  if (!paren_open(this)) return BString();
  int what;
  if (getParam(what, 0, 1, TOK_NONE)) return BString();
  BString name;
  if (what == 0) {
    name = audio.deviceName().c_str();
  } else {
    if (*cur_token != I_COMMA) {
      err = ERR_SYNTAX;
      err_expected = gettext("expected audio device ID");
      return BString();
    }
    cur_token++;
    int i;
    if (getParam(i, TOK_NONE)) return BString();
    // Without an audio subsystem the host has no device list.
    if (SDL_WasInit(SDL_INIT_AUDIO) && i >= 0 && i < SDL_GetNumAudioDevices(0)) {
      const char *n = SDL_GetAudioDeviceName(i, 0);
      if (n) name = n;
    }
  }
  if (!paren_close(this)) return BString();
  return name;
}

double Basic::nfree() {
  skip_empty_parens(this);
  return 18446744073709551616.0;
}

static void put_count(uint32_t n) {
  char b[16];
  snprintf(b, sizeof b, "%u", n);
  c_puts(b);
}

// Labels of one group line up their numbers: each is printed without its own
// trailing blanks and padded to the widest label of the group, counted in
// screen cells (one per code point), plus one blank. The English texts come
// out as they are written.
struct LabelColumn {
  size_t width = 0;
  explicit LabelColumn(std::initializer_list<const char *> labels) {
    for (const char *l : labels) width = std::max(width, cells(l));
  }
  static size_t bytes(const char *label) {
    size_t n = strlen(label);
    while (n && label[n - 1] == ' ') --n;
    return n;
  }
  static size_t cells(const char *label) { return utf8nlen(label, bytes(label)); }
  void put(const char *label) const {
    std::string text(label, bytes(label));
    text.append(width - cells(label) + 1, ' ');
    c_puts(text.c_str());
  }
};

// One row of the variable counts: plain variables, arrays and lists.
static void put_kind_counts(const LabelColumn &column, const char *label, uint32_t vars,
                            uint32_t arrays, uint32_t lists) {
  column.put(label);
  put_count(vars);
  c_puts(", ");
  put_count(arrays);
  c_puts(gettext_count(" arrays, ", arrays));
  put_count(lists);
  c_puts(gettext_count(" lists\n", lists));
}

void Basic::isysinfo() {
  c_puts(gettext("Program size: "));
  put_count((uint32_t)program_size);
  newline();
  newline();
  c_puts(gettext("Variables:\n"));
  const char *numerical = gettext(" Numerical: "), *strings = gettext(" Strings:   ");
  LabelColumn kinds{numerical, strings};
  put_kind_counts(kinds, numerical, nvar.count, num_arr.count, num_lst.count);
  put_kind_counts(kinds, strings, svar.count, str_arr.count, str_lst.count);
  newline();
  const char *loops = gettext("Loop stack:   "), *returns = gettext("Return stack: ");
  LabelColumn stacks{loops, returns};
  stacks.put(loops);
  put_count(loop_sp);
  newline();
  stacks.put(returns);
  put_count(gosub_sp);
  newline();
  newline();
  c_puts(gettext("CPU stack: "));
  int here = 0;
  putHexnum((uint32_t)(uintptr_t)&here, 8);
  newline();
}

// ---- Date and time ----

double Basic::ntick() {
  int unit = 0;
  if (*cur_token == I_OPENPAR) {
    if (cur_token[1] == I_CLOSEPAR) {
      cur_token += 2;
    } else {
      cur_token++;
      if (getParam(unit, 0, 1, I_CLOSEPAR)) return 0;
    }
  }
  uint32_t us = qv_utick();
  return unit ? us / 1000000 : us / 1000;
}

static struct tm utc_now() {
  time_t t = time(nullptr);
  struct tm tm;
  gmtime_r(&t, &tm);
  return tm;
}

// GET DATE y, m, d, w and GET TIME h, mi, s: plain numeric variables only,
// stored left to right until the first fault.
void Basic::iget() {
  struct tm tm = utc_now();
  int values[4];
  int count;
  if (*cur_token == I_DATE) {
    values[0] = tm.tm_year + 1900;
    values[1] = tm.tm_mon + 1;
    values[2] = tm.tm_mday;
    values[3] = tm.tm_wday + 1;
    count = 4;
  } else if (*cur_token == I_TIME) {
    values[0] = tm.tm_hour;
    values[1] = tm.tm_min;
    values[2] = tm.tm_sec;
    count = 3;
  } else {
    err = ERR_SYNTAX;
    err_expected = gettext("expected DATE or TIME");
    return;
  }
  cur_token++;
  for (int i = 0; i < count; i++) {
    if (i) {
      if (*cur_token != I_COMMA) { E_SYNTAX(I_COMMA); return; }
      cur_token++;
    }
    if (*cur_token != TOK_NUMVAR) {
      err = ERR_SYNTAX;
      err_expected = gettext("expected variable");
      return;
    }
    nvar.var[cur_token[1]] = values[i];
    cur_token += 2;
  }
}

void Basic::idate() {
  static const char *const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  struct tm tm = utc_now();
  c_printf("%04d/%02d/%02d [%s] %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
           tm.tm_mday, weekdays[tm.tm_wday % 7], tm.tm_hour, tm.tm_min, tm.tm_sec);
  newline();
}

// ---- Flags ----

void Basic::iset() {
  if (*cur_token == I_FLAGS) {
    cur_token++;
    int flag, value;
    if (getParam(flag, 0, 0, I_COMMA) || getParam(value, 0, 1, TOK_NONE)) return;
    ignore_math_errors = value != 0;
  } else if (*cur_token == I_DATE) {
    err = ERR_NOT_SUPPORTED;
  } else {
    err = ERR_SYNTAX;
    err_expected = gettext("expected DATE or FLAGS");
  }
}

// ---- The host shell ----

// A "#" line: its text is one counted string of one byte per word, handed
// to the shell as it stands.
void Basic::ihash() {
  uint32_t n = *cur_token++;
  BString text;
  if (!text.reserve(n)) { err = ERR_OOM; return; }
  for (uint32_t i = 0; i < n; i++) text += (char)cur_token[i];
  cur_token += n;
  shell_list({text});
}

void Basic::ixyzzy() {
  if (end_of_statement()) {
    c_puts("Nothing happens.\n");
    return;
  }
  BString story = getParamFname();
  if (err) return;
  struct stat st;
  if (stat(story.c_str(), &st) != 0) {
    err = ERR_FILE_OPEN;
    return;
  }
  // A relative name that starts with "-" would read as an option.
  BString path = story[0] == '-' ? BString("./") + story : story;
  shell_list({BString("frotz"), shell_quote(path.c_str())});
}

// ---- Credits and the statements this host does without ----

void Basic::icredits() {
  c_puts_escaped(
      "\\Fc" "Quorvel" "\\Ff is based on:\n"
      " * The interpreter, text screen, graphics, sprite and sound code of\n"
      "   Quorvel, by the Quorvel authors (\\Fpthe Quorvel licence\\Ff)\n"
      " * SDL 2, by Sam Lantinga and others (\\Fpzlib\\Ff)\n"
      " * FluidSynth, by Peter Hanappe and others (\\FpLGPL 2.1\\Ff)\n"
      " * libzip, by Dieter Baron and Thomas Klausner (\\FpBSD 3-clause\\Ff)\n"
      " * libffi, by Anthony Green, Red Hat and others (\\FpMIT\\Ff)\n"
      " * JSON for Modern C++, by Niels Lohmann (\\FpMIT\\Ff)\n"
      " * tcc, by Fabrice Bellard and others (\\FpLGPL\\Ff)\n"
      " * stb, by Sean Barrett (\\FpPublic domain\\Ff)\n");
}

void Basic::icpuspeed() {
  iexp();
}

void Basic::iboot() { err = ERR_NOT_SUPPORTED; }
void Basic::isystem() { err = ERR_NOT_SUPPORTED; }
void Basic::ishell() { err = ERR_NOT_SUPPORTED; }
void Basic::idtbload() { err = ERR_NOT_SUPPORTED; }
